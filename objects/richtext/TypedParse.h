#pragma once

#include <QString>

#include <utility>
#include <vector>

// What an HTML parser builds of a typed text, worked out before the parser
// is given it, so that what the parser is given costs it no more than the
// text's length allows, and nests no deeper than a browser follows.
//
// Follows the parser's tree construction as a page's body holds the text
// (quirks mode, scripts on): the open elements and the formatting elements
// a parser reopens in every new paragraph or cell, the elements it adds
// (a table's body, a row), its rules for misnested formatting, the tags it
// leaves out, the text of scripts and style sheets.  It weighs what the
// parse builds: every element, a reopened one each time again, weighs the
// characters of the tag it is made from, so that a long tag reopened a
// thousand times weighs a thousand times its length.
//
// What it finds, by the place of a tag's "<" in the typed text:
// - the tags the parser is to read as text: a start or end tag that would
//   open an element deeper than MaxNesting levels, and, once the parse has
//   built more than BuiltPerCharacter times the text (and BuiltFloor),
//   every tag after it: the rest of the text is text;
// - the end tags of formatting that close nothing but stop the element
//   from being reopened further on (the </i> of <b><i>x</b></i>), of which
//   a parser's tree keeps no trace;
// - the <noscript> tags whose content a browser that runs scripts reads as
//   raw text, up to the first </noscript>, as it reads a <noembed>'s.
class TypedParse
{
public:
    static constexpr int MaxNesting = 512;
    static constexpr qsizetype BuiltPerCharacter = 4;
    static constexpr qsizetype BuiltFloor = 64 * 1024;

    explicit TypedParse(const QString &typed);

    struct Found
    {
        // The "<" the parser is to read as text, in order.
        std::vector<qsizetype> readAsText;
        // The end tags that only stop a formatting element from being
        // reopened, in order.
        std::vector<qsizetype> forgetting;
        // The <noscript> start tags that open raw text and the end tags
        // that end it, in order.
        std::vector<qsizetype> rawNoscripts;
        // The end tags that close the form the parser fills, of which its
        // tree keeps no trace (it takes the form out wherever it stands):
        // the place of the form's start tag and of the end tag, in order.
        std::vector<std::pair<qsizetype, qsizetype>> formEnds;
        // The attributes of the tags read that the parser is not shown
        // (ShownAttributes), in order.
        std::vector<std::pair<qsizetype, qsizetype>> unshownAttributes;
        // The weight of what the parse builds, in characters of tags, and
        // the elements it builds.
        qsizetype built = 0;
        qsizetype elements = 0;
        // Where the rest of the text became text; -1: nowhere.
        qsizetype cutAt = -1;
    };

    [[nodiscard]] const Found &found() const { return m_found; }

private:
    Found m_found;
};
