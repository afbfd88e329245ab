#pragma once

#include "FontNameBox.h"
#include "FontSizeBox.h"
#include "ObjectEditor.h"
#include "TableObject.h"
#include "TableToolbarState.h"

class QAction;
class QActionGroup;
class QComboBox;
class QToolBar;
class QxTable;

// The editor of a table object: the table grid (QxTable) under two
// toolbars that drive it.  The first holds the clipboard, Undo, the rows
// and columns, the cells' margin and the border's width and colour; the
// second the cells' font (name, size, bold, italic), text and background
// colours, link, merging and splitting, and the horizontal and vertical
// alignment.  The toolbars follow the grid's current cell and table, and
// enable only what the grid can carry out (TableToolbarState).
//
// The grid owns the cells while the editor is open; the working copy's
// links are edited directly (the link editor with its tool-tip tab), and
// those no cell points at any more are dropped the next time the editor
// opens.  The grid hatches what lies beyond the width the page cell leaves
// for the table and shows the box's background behind the cells; Ok asks
// (text 1115) before storing a table that holds text and is wider than
// that.  The object has content when some cell holds text.
class TableEditor : public ObjectEditorOf<TableObject>
{
    Q_OBJECT
public:
    TableEditor(Site &site, QWidget *parent);

    // The width question: true when it need not be asked or the user goes on.
    bool StorePanelData() override;

    // What a click on the button of key does, on either toolbar.
    void RunCommand(const QString &key);
    // The font of the font boxes and the bold and italic buttons to the
    // selected cells and the current cell; the toolbars then show the
    // current cell's font, the one asked for or, when the size box or the
    // grid refused it, the one the cell kept.
    void FontRebuild();
    // The toolbars brought in step with the grid.
    void UpdateToolBar();

    QxTable &grid() const { return *m_grid; }
    QToolBar &toolbar1() const { return *m_toolbar1; }
    QToolBar &toolbar2() const { return *m_toolbar2; }
    QComboBox &fontNameBox() const { return *m_fontName; }
    QComboBox &fontSizeBox() const { return *m_fontSize; }
    // The button of key on either toolbar; nullptr when none has it.
    QAction *button(const QString &key) const;

    // The sizes the size box offers, in order.
    static const QStringList &FontSizes();

protected:
    void LoadControls() override;
    bool StoreControls() override;

private:
    void addButtons(QToolBar &toolbar, const QStringList &keys);
    void askNumber(int promptText, int lowPixels, int highPixels, bool margin);
    void pickColour(const QString &key);
    void editLink();
    void press(QActionGroup &group, std::optional<int> pressed);
    // The left edge of the button of key on its toolbar, in twips.
    int buttonLeftTwips(const QString &key) const;

    QToolBar *m_toolbar1;
    QToolBar *m_toolbar2;
    FontNameBox *m_fontName;
    FontSizeBox *m_fontSize;
    QActionGroup *m_horizontal;
    QActionGroup *m_vertical;
    QxTable *m_grid;
};
