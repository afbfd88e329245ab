#pragma once

#include "Font.h"

#include <QString>
#include <QtGlobal>

// What the table grid's rules ask of the widget that shows the grid: its
// in-place cell editor, the laying out of a cell's text in its width,
// redrawing, and the event that refreshes the host's toolbars.
//
// This base is a grid shown nowhere: no editor is ever open, a text breaks
// only at its own line breaks, nothing is drawn and nobody is told.
class TableGridView
{
public:
    // Whether DrawAll paints the current cell's text or leaves it to the
    // editor open over it.
    enum class CurrentText { Shown, Hidden };

    struct WrappedText
    {
        QString text; // each line the layout wrapped ends in CR CR LF
        qint16 lineCount = 1;
    };

    virtual ~TableGridView() = default;

    // The in-place editor is open over the current cell.
    virtual bool EditorVisible() const { return false; }
    // The open editor's text, each line it wrapped ending in CR CR LF, and
    // the number of lines it shows.
    virtual QString EditorText() const { return {}; }
    virtual qint16 EditorLineCount() const { return 1; }
    virtual void HideEditor() {}

    // text (without the marks of wrapped lines) laid out as the editor lays
    // it out in a text area width twips wide, in font.
    virtual WrappedText WrapText(const QString &text, const ::Font &font, int width) const;

    virtual void DrawAll(CurrentText) {}
    // The current cell is (row, col) after a change of the table or of the
    // current cell.
    virtual void UpdateToolBar(int, int) {}
};
