#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <set>

// Markup typed into a text, read by an HTML parser on its own, as the body
// of a page without a doctype reads it: what the text makes of itself,
// whatever stands around it in the page.  A text box's markup must stand
// on its own there: a tag that closes nothing the text opened (or that
// means nothing inside a body) would close the box's own element, the
// box, or the cell of the page's layout that holds it; an element left
// open would take in the next boxes and the footer.
//
// Places are indexes into the typed text, each line of the editor ended
// by a line feed.
class TypedFragment
{
public:
    explicit TypedFragment(const QString &typed);

    // The tag or comment that starts at tagStart makes something of the
    // text: it opens, closes or breaks an element, or is a comment.  The
    // others are left out of the page.
    [[nodiscard]] bool keeps(qsizetype tagStart) const;

    // Where the text of a script, a style sheet, a text area and the like
    // (which is no markup) that starts at textStart ends: at its end tag,
    // or at the end of the typed text; textStart itself when none starts
    // there.
    [[nodiscard]] qsizetype rawTextEnd(qsizetype textStart) const;

    // The end tags of the elements the text leaves open, the innermost
    // first ("</td>", "</tr>", "</table>").
    [[nodiscard]] const QStringList &endTags() const { return m_endTags; }

private:
    std::set<qsizetype> m_kept;
    std::map<qsizetype, qsizetype> m_rawTexts;
    QStringList m_endTags;
};
