#pragma once

#include "ColorValues.h"
#include "Font.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <optional>

// What the table grid's rules ask of the widget that shows the grid: its
// in-place cell editor, the measuring and laying out of a cell's text,
// redrawing, the mouse pointer, the clipboard and the event that refreshes
// the host's toolbars.  Places and sizes are in twips, in the coordinates of
// the whole table picture (its top-left corner is the table's).
//
// This base is a grid shown nowhere: no editor is ever open, a text breaks
// only at its own line breaks, every line is one default line high, nothing
// is drawn, the clipboard holds nothing and nobody is told.
class TableGridView
{
public:
    // Whether DrawAll paints the current cell's text or leaves it to the
    // editor open over it.
    enum class CurrentText { Shown, Hidden };

    // The mouse pointers over the picture.
    enum class Pointer { Default, IBeam, SizeRow, SizeColumn, Link };

    struct WrappedText
    {
        QString text; // each line the layout wrapped ends in CR CR LF
        qint16 lineCount = 1;
    };

    // How the editor opens over the current cell.
    struct EditorPlacement
    {
        QString text; // without the marks of wrapped lines; CR LF between the user's lines
        ::Font font;
        Colour foreColor = 0;
        Colour backColor = 0;
        qint16 alignment = 0; // the cell's AlignHorizontal: 0 left, 1 centre, 2 right
        qint16 lineHeight = 0;
        QRect rect;
        // The caret goes to the character nearest this point of the editor;
        // none: after the last character.
        std::optional<QPoint> caretAt;
    };

    // Where the caret (the start of the editor's selection) stands.
    struct Caret
    {
        bool atStart = true;
        bool atEnd = true;
        int line = 0; // the line it is on, counted from 0 over wrapped lines
    };

    virtual ~TableGridView() = default;

    // The in-place editor is open over the current cell.
    virtual bool EditorVisible() const { return false; }
    // The open editor's text, each line it wrapped ending in CR CR LF, and
    // the number of lines it shows.
    virtual QString EditorText() const { return {}; }
    virtual qint16 EditorLineCount() const { return 1; }
    // Shows the editor as placed and gives it the keyboard.  Setting its text
    // is a change of the text like any other: the model ignores it.
    virtual void OpenEditor(const EditorPlacement &) {}
    virtual void MoveEditor(const QRect &) {}
    virtual void HideEditor() {}
    virtual Caret EditorCaret() const { return {}; }
    virtual QString EditorSelectedText() const { return {}; }
    // Takes the selected text out of the editor.
    virtual void RemoveEditorSelection() {}
    // Inserts text (CR LF between lines) at the start of the selection and
    // puts the caret right after it; the selected text stays, after it.
    virtual void InsertIntoEditor(const QString &) {}
    // Puts back the editor's text and caret as they were before its last
    // change.
    virtual void RefuseEditorChange() {}
    // The editor's own undo of its last change.
    virtual void UndoInEditor() {}
    // Scrolls the picture so that area is in sight; true when it moved.
    virtual bool ScrollToShow(const QRect &) { return false; }

    // text (without the marks of wrapped lines) laid out as the editor lays
    // it out in a text area width twips wide, in font.
    virtual WrappedText WrapText(const QString &text, const ::Font &font, int width) const;
    // The height of one line of text in font, in whole twips.
    virtual qint16 LineHeightOf(const ::Font &font) const;

    virtual void DrawAll(CurrentText) {}
    // Cell (row, col), a cell of its own, is to be painted again.
    virtual void DrawCell(int, int) {}
    // The guide lines of a resize moved, appeared or went.
    virtual void DrawGuides() {}
    virtual void SetPointer(Pointer) {}

    virtual QString ClipboardText() const { return {}; }
    virtual void SetClipboardText(const QString &) {}

    // The event UpdateToolBar: the current cell is (row, col) after a change
    // of the table or of the current cell.
    virtual void RaiseUpdateToolBar(int, int) {}
};
