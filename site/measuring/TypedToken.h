#pragma once

#include <QString>

#include <vector>

// The token that starts at a "<" of typed text where a browser reads
// markup (not inside a tag, a comment or the text of a script): a start or
// end tag, a comment, a declaration, or no token at all ("<" then a blank
// or a digit is text).  Measured as an HTML tokenizer measures it: a quote
// opens an attribute's value only right after its "=", so "l'ape" in
// <img alt=l'ape> is a word, and a comment ends at "-->" or "--!>".
//
// And where the text of a script, a style sheet, a text area and the like
// ends, which holds no tokens.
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
        // "<![CDATA[" up to "]]>", in a picture or a formula: text.
        CharacterData,
    };

    // Where the "<" stands: in the page's own markup, or in a picture or a
    // formula (SVG, MathML), where a character data section may open.
    enum class Content { Html, Foreign };

    // How the text of an element with no tags in it ends.
    enum class RawText {
        // At its end tag (a style sheet, a text area, a title...).
        UpToEndTag,
        // At its end tag outside a comment that holds a script's start tag.
        Script,
        // Never (<plaintext>).
        Endless,
    };

    struct Attribute
    {
        QString name;
        QString value;
        bool operator==(const Attribute &) const = default;
        bool operator<(const Attribute &other) const
        {
            return name != other.name ? name < other.name : value < other.value;
        }
    };

    Kind kind = Kind::Text;
    // Just past the token's last character; -1 when the text ends first.
    qsizetype end = -1;
    // A tag's name in lower case.
    QString name;
    // A start tag ends with "/>".
    bool selfClosing = false;

    [[nodiscard]] bool complete() const { return end >= 0; }

    [[nodiscard]] static TypedToken at(const QString &typed, qsizetype lessThan, Content content = Content::Html);

    // A blank between a tag's attributes, or of text that shows nothing.
    [[nodiscard]] static bool isBlank(QChar c);

    // A tag's attributes, the first of each name, names in lower case,
    // values as typed.
    [[nodiscard]] static std::vector<Attribute> attributesAt(const QString &typed, qsizetype lessThan);

    // Where each attribute of a tag (a start tag, or an end tag, whose
    // attributes a tokenizer reads and a browser then drops) stands, from
    // its name to the end of its value, in order, those of a name already
    // read too.
    struct AttributePlace
    {
        QString name; // in lower case
        qsizetype start = 0;
        qsizetype end = 0;
    };
    [[nodiscard]] static std::vector<AttributePlace> attributePlacesAt(const QString &typed, qsizetype lessThan);

    // Where the raw text of the element `name` that starts at `from` ends:
    // the "<" of the end tag that ends it, or the text's size.
    [[nodiscard]] static qsizetype rawTextEnd(const QString &typed, qsizetype from, const QString &name,
                                              RawText kind);
};
