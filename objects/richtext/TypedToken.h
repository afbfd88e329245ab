#pragma once

#include <QString>

// The token that starts at a "<" of typed text where a browser reads
// markup (not inside a tag, a comment or the text of a script): a start or
// end tag, a comment, a declaration, or no token at all ("<" then a blank
// or a digit is text).  Measured as an HTML tokenizer measures it: a quote
// opens an attribute's value only right after its "=", so "l'ape" in
// <img alt=l'ape> is a word, and a comment ends at "-->" or "--!>".
//
// The parser tells which tokens make something; this only tells where one
// ends, for the tokens the parser leaves out of its tree.
struct TypedToken
{
    enum class Kind {
        // No token starts here: the "<" is text.
        Text,
        StartTag,
        EndTag,
        // A comment, a declaration, a processing instruction, "</>" and the
        // like: whatever a tokenizer reads up to a ">" without a tag name.
        Other,
    };

    Kind kind = Kind::Text;
    // Just past the token's last character; -1 when the text ends first.
    qsizetype end = -1;
    // A tag's name in lower case.
    QString name;

    [[nodiscard]] bool complete() const { return end >= 0; }

    [[nodiscard]] static TypedToken at(const QString &typed, qsizetype lessThan);
};
