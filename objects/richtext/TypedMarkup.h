#pragma once

#include <QString>

#include <vector>

// Markup that an author typed into a text, read as a browser reads it, as
// far as writing the text around it needs: which tags open or close a
// block, and whether the place reached lies inside a block the author
// opened.  A browser closes some blocks by itself (a paragraph at the next
// block, a list item at the next item, a cell at the next cell or row);
// so does this, so that a text typed without those end tags is followed
// alike.  An end tag that closes nothing open is left as it is (the
// writer leaves such tags out: TypedFragment).
class TypedMarkup
{
public:
    enum class TagKind {
        // A tag that stands in a line of text: b, font, a, img, br, input...
        Inline,
        // A tag that opens or closes a block: p, ul, li, h2, table, td...
        Block,
        // A comment, or a declaration: shows nothing and stands nowhere.
        Silent,
        // A script or a style sheet: shows nothing, and stands where it was
        // typed, in the line or between the blocks there.
        Hidden,
    };

    // Whether typed text holds a tag that opens a block (a paragraph,
    // list, heading, quotation, division, rule, table, form and the like).
    [[nodiscard]] static bool opensBlocks(const QString &typed);

    // Where a tag begins: "<" and an ASCII letter, "/", "!" or "?"; what
    // else follows "<" is text.
    [[nodiscard]] static bool startsTag(QChar lessThan, QChar next);

    // The kind of a whole tag ("<ul class=x>", "</LI>", "<!-- x -->") as
    // the author typed it.
    [[nodiscard]] static TagKind kindOf(const QString &tag);

    // Follows a whole tag: the blocks it opens and closes.
    void take(const QString &tag);

    // The place reached lies inside a block the author opened.
    [[nodiscard]] bool insideBlock() const { return !m_open.empty(); }
    // The innermost block open there holds lines of text, not only other
    // blocks (as a list holds items, a table rows).
    [[nodiscard]] bool holdsText() const;

private:
    void open(const QString &name);
    void close(const QString &name);
    // Closes the open block named by one of names, and what it holds,
    // unless one of the blocks in stops lies in between.
    void closeWithin(const QStringList &names, const QStringList &stops);

    std::vector<QString> m_open;
};
