#pragma once

#include "TypedMarkup.h"

#include <QString>

#include <utility>
#include <vector>

// Markup typed into a text, read once by an HTML parser on its own, as the
// body of a page without a doctype reads it: what the text makes of itself,
// whatever stands around it in the page.  A text box's markup must stand
// on its own there: a tag that closes nothing the text opened (or that
// means nothing inside a body) would close the box's own element, the
// box, or the cell of the page's layout that holds it; an element left
// open would take in the next boxes and the footer.
//
// The parse alone tells where every tag, comment and raw text stands, so
// that what is written of the text and what is mended in it never
// disagree.  What the parse will build is worked out before the parser
// sees the text (TypedParse): tags that would nest deeper than a browser
// follows are text, and so is the rest of a text once the parse has built
// as much as the text's length allows; an end tag that only stops a
// formatting element from being reopened, of which the parse keeps no
// trace, is kept.  A text of any length costs in proportion to it.
//
// Places are indexes into the typed text, each line of the editor ended
// by a line feed.
class TypedFragment
{
public:
    // The blocks open at a place of the text.
    struct Blocks
    {
        // The place lies inside a block the text opened.
        bool inside = false;
        // The innermost of them holds lines of text, not only other blocks.
        bool holdText = true;
    };

    struct Segment
    {
        enum class Kind {
            // Text, written as typed.
            Text,
            // A tag, a comment, a character data section: written as typed
            // (but for `written`).
            Markup,
            // A tag that makes nothing of the text: left out.
            LeftOut,
            // The text of a script, a style sheet, a text area and the like,
            // which is no markup: written as typed, lines and all.
            RawText,
            // Markup shown as the characters typed: a tag or a comment
            // never closed.
            ShownMarkup,
            // The text after a <plaintext> tag, shown as typed, lines and all.
            ShownRawText,
        };
        Segment(Kind of, qsizetype from, qsizetype to)
            : kind(of)
            , start(from)
            , end(to)
        {
        }
        Segment(Kind of, qsizetype from, qsizetype to, TypedMarkup::TagKind shows, Blocks blocksAfter,
                QString writtenAs = {})
            : kind(of)
            , start(from)
            , end(to)
            , tagKind(shows)
            , after(blocksAfter)
            , written(std::move(writtenAs))
        {
        }

        Kind kind = Kind::Text;
        qsizetype start = 0;
        qsizetype end = 0;
        // Markup: what it shows where it stands, and the blocks open after
        // it (a comment: those open before it).
        TypedMarkup::TagKind tagKind = TypedMarkup::TagKind::Silent;
        Blocks after;
        // Markup written otherwise than typed, or written in where nothing
        // was typed (start == end); empty: as typed.
        QString written;
        // It stands in a picture or a formula (SVG, MathML), which only
        // what was typed may stand in.
        bool foreign = false;
    };

    // An end tag the text lacks, written after it.
    struct Closing
    {
        QString text;
        TypedMarkup::TagKind tagKind = TypedMarkup::TagKind::Inline;
        Blocks after;
    };

    explicit TypedFragment(const QString &typed);

    // The typed text from its start to its end, in order.
    [[nodiscard]] const std::vector<Segment> &segments() const { return m_segments; }

    // The "<" at that place is written "&lt;", wherever it stands: a tag a
    // browser would read where the parser reads text.
    [[nodiscard]] bool escapes(qsizetype at) const { return m_escapes[size_t(at)]; }

    // The end tags of the elements the text leaves open, the innermost
    // first ("</td>", "</tr>", "</table>").
    [[nodiscard]] const std::vector<Closing> &closings() const { return m_closings; }

    // The text opens a block of its own (a paragraph, list, heading,
    // quotation, division, rule, table, form and the like).
    [[nodiscard]] bool opensBlocks() const { return m_opensBlocks; }

    // The text is written as typed: every tag and comment it opens closes
    // in it, it leaves nothing open, and it holds no tag that closes
    // nothing of its own or that a browser reads otherwise than the parser.
    [[nodiscard]] bool needsNoMending() const;

    // What the parse of the text took: the most memory it held at once,
    // the blocks of memory it asked for, the elements it built and those
    // worked out before it; and where the rest of the text became text, as
    // the parse had built enough (-1: nowhere).
    struct ParseCost
    {
        qint64 peakBytes = 0;
        qint64 blocks = 0;
        qsizetype elements = 0;
        qsizetype foreseenElements = 0;
        qsizetype cutAt = -1;
    };
    [[nodiscard]] ParseCost parseCost() const { return m_parseCost; }

    // An element the parser closed at a token that closes nothing of its
    // own (as a <select> in a select closes it), which the page does not
    // get: a browser closes it where the closing is written.
    struct ClosedElsewhere
    {
        qsizetype at = 0;
        // Where the element was opened.
        qsizetype opened = 0;
        Closing closing;
    };

private:
    void readAsText(const std::vector<qsizetype> &places);
    void placeSegments(const QString &typed, std::vector<Segment> places, std::vector<ClosedElsewhere> closed);
    void addGap(const QString &typed, qsizetype from, qsizetype to);
    [[nodiscard]] bool forgetsFormatting(qsizetype at) const;
    void markForeign(std::vector<std::pair<qsizetype, qsizetype>> &texts);
    // The raw text of each <noscript> (its start and end), but markup that
    // stands on its own there.
    void escapeRawNoscripts(const QString &typed, const std::vector<std::pair<qsizetype, qsizetype>> &texts);

    std::vector<Segment> m_segments;
    std::vector<bool> m_escapes;
    std::vector<Closing> m_closings;
    std::vector<qsizetype> m_forgetting;
    bool m_opensBlocks = false;
    ParseCost m_parseCost;
};
