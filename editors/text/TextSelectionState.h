#pragma once

#include "RichTextDocument.h"

#include <QString>
#include <QTextCharFormat>

#include <optional>

class QTextCursor;
class TextDocumentBridge;

// What the text editor's toolbars show of the selection, and what their
// buttons make of it, without the toolbars.
//
// The selection's characters decide each format; a format they do not share
// is mixed.  Without a selection the format at the caret decides, the one
// the next typed character takes.  The alignment comes from every paragraph
// the selection touches.  The link is the one of the selection's first
// character (without a selection, of the caret's format).
struct TextSelectionState
{
    enum class Flag { Off, On, Mixed };
    enum class Offset { None, Superscript, Subscript, Mixed };

    bool hasSelection = false;
    // Nothing when mixed.
    std::optional<QString> fontName;
    std::optional<int> halfPoints;
    Flag bold = Flag::Off;
    Flag italic = Flag::Off;
    // On for a link's underline as for the user's own.
    Flag underline = Flag::Off;
    Offset offset = Offset::None;
    bool colourMixed = false;
    // Nothing: the automatic colour.
    std::optional<Colour> colour;
    // Nothing when the paragraphs mix alignments.
    std::optional<RichTextAlignment> alignment = RichTextAlignment::Left;
    qint16 linkId = 0;

    bool operator==(const TextSelectionState &) const = default;

    // The state of the cursor's selection in the bridge's document;
    // caretFormat is the format typing at the caret would give.
    [[nodiscard]] static TextSelectionState of(const QTextCursor &cursor, const QTextCharFormat &caretFormat,
                                               const TextDocumentBridge &bridge);

    // Bold, italic and underline buttons: off becomes on, on off, and mixed
    // on for the whole selection.
    [[nodiscard]] static bool Toggled(Flag flag) { return flag != Flag::On; }
    // The "Sup" and "Sub" buttons: the offset a press gives, from the
    // selection's; a mixed selection goes back to normal.
    [[nodiscard]] static RichTextOffset AfterSuperscript(Offset offset);
    [[nodiscard]] static RichTextOffset AfterSubscript(Offset offset);

    // The size box's text for a size (empty when mixed), and the size a text
    // typed or chosen there asks for: whole points from 1 to 1638 (a decimal
    // comma is rounded, halves to even); nothing when the box refuses it.
    [[nodiscard]] static QString SizeText(std::optional<int> halfPoints);
    [[nodiscard]] static std::optional<int> SizeFromText(const QString &text);
    static constexpr int LargestPoints = 1638;

    // A font name as the name box shows it: the first letter of every word
    // upper case, the others lower case.
    [[nodiscard]] static QString ProperCase(const QString &name);
};
