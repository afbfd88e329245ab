#pragma once

#include "PageGridCommands.h"
#include "PanelWidget.h"

#include <QColor>
#include <memory>

class EditorOpener;
class PageGrid;
class PageGridView;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QScrollBar;
class QToolBar;

// Panel 7: the grid of the current page, onto which page objects are placed
// from the palette, moved, sized, copied and deleted, with the toolbar of
// the grid's commands and the object menu of the right button.  Next and
// Back walk through the pages in the map's order; the panel shows the path
// of the page it is on.
//
// The rules live in PageGrid and PageGridCommands; the panel holds their
// widgets and wires them.  Every change marks the project modified.
class PageGridPanel : public PanelWidget
{
    Q_OBJECT
public:
    // The colour of a page of the reserved area's path.
    static inline const QColor LockedPageColor{0xC0, 0x00, 0x00};

    PageGridPanel(PanelWizard &wizard, QWidget *parent);
    ~PageGridPanel() override;

    QLabel &pagePath() const { return *m_pagePath; }
    PageGrid &grid() const { return *m_grid; }
    PageGridCommands &commands() const { return *m_commands; }
    PageGridView &view() const { return *m_view; }
    QToolBar &toolbar() const { return *m_toolbar; }
    QAction &tool(GridTool tool) const;
    QScrollBar &scrollBar() const { return *m_scrollBar; }
    // The object menu [mnuPopUpObj] and the alignment menu [mnuAlignObj].
    QMenu &objectMenu() const { return *m_objectMenu; }
    QMenu &alignMenu() const { return *m_alignMenu; }

    // The toolbar's pictures [SetupToolbars].
    void SetupOnLoad() override;
    // The frame "Oggetti disponibili".
    void DrawPanelFrames() override;
    // The current page's path; the grid drawn [DrawPageGrid] at the page's
    // scroll position; the "Effect" tool's picture from the page.
    void EnterPanel() override;
    // The grid into the current page [StorePageGrid].
    bool StorePanel() override;
    // Del deletes the selected object after question 2004; Ctrl+A opens its
    // box's editor.
    void RunKeyCommand(PanelKeyCommand command) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildToolbar();
    void buildMenus();
    void runTool(GridTool tool);
    void showAlignMenu();
    void alignmentChosen();
    void gridReleased(Qt::MouseButton button, const QPoint &globalPosition, bool frameUnderPointer);
    void runMenuCommand(void (PageGridCommands::*command)());
    void refresh();

    QLabel *m_pagePath;
    std::unique_ptr<PageGrid> m_grid;
    std::unique_ptr<PageGridCommands> m_commands;
    std::unique_ptr<EditorOpener> m_editors;
    QToolBar *m_toolbar;
    QList<QAction *> m_tools;
    PageGridView *m_view;
    QScrollBar *m_scrollBar;
    QMenu *m_alignMenu;
    QActionGroup *m_alignVertical;
    QActionGroup *m_alignHorizontal;
    QMenu *m_objectMenu;
    QAction *m_cut = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_paste = nullptr;
    QAction *m_delete = nullptr;
    QMenu *m_aspectMenu = nullptr;
    QAction *m_copyStyle = nullptr;
    QAction *m_pasteStyle = nullptr;
};
