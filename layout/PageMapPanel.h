#pragma once

#include "PageMap.h"
#include "PageMapHost.h"
#include "PanelWidget.h"

#include <array>
#include <optional>

class MapTreeView;
class QAction;
class QCheckBox;
class QMenu;
class QxButton;

// Panel 5: the page map, the tree of menu levels and pages of the site, with
// its buttons, its two check boxes, its pop-up menu, its keys and dragging.
// Every rule is the map's (PageMap); the panel shows it and passes the
// user's actions on, and answers the map for the main form.
class PageMapPanel : public PanelWidget, private PageMapHost
{
    Q_OBJECT
public:
    // The buttons of the panel, in their order from the top.
    enum class Button { AddLevel, AddPage, Delete, Rename, MoveUp, MoveDown };
    static constexpr int ButtonCount = 6;

    PageMapPanel(PanelWizard &wizard, QWidget *parent);

    // The map built from the site's pages [FillMapFromPages].
    void LoadSite(Site &site) override;
    // The selected node passed to the node click; focus to the map.
    void EnterPanel() override;
    // The visible-page and depth checks (texts 1006, 2007), then the site's
    // page list rewritten from the map.
    bool StorePanel() override;
    // The map's commands, each only while its button is usable.
    void RunKeyCommand(PanelKeyCommand command) override;

    PageMap &map() { return m_map; }
    MapTreeView &tree() const { return *m_tree; }
    QxButton &button(Button which) const;
    QCheckBox &hiddenBox() const { return *m_hidden; }
    QCheckBox &lockedBox() const { return *m_locked; }
    // The pop-up menu [mnuPage] and its commands: cut, copy, paste, delete.
    QMenu &popUpMenu() const { return *m_popUp; }
    enum class MenuCommand { Cut, Copy, Paste, Delete };
    QAction &menuAction(MenuCommand command) const;

private:
    // PageMapHost
    Site *site() const override;
    Page *CurrentPage() const override;
    void setCurrentPage(Page *page) override;
    void SetModified() override;
    bool StorePanelFirst() override;
    void ShowPageGrid() override;

    void buildButtons();
    void buildCheckBoxes();
    void buildPopUpMenu();
    void connectTree();
    // Shows the map after a command that changed it: the tree anew, the
    // node click for the selected node, the focus on the tree.
    void ShowChange() { ShowChangeIf(true); }
    // The same after a command that may have changed nothing: then only the
    // node click and the focus.
    void ShowChangeIf(bool changed);
    void NodeClick();
    void ButtonClicked(Button which);
    void ShowPopUpMenu(const QPoint &globalPosition);

    PageMap m_map;
    MapTreeView *m_tree;
    std::array<QxButton *, ButtonCount> m_buttons{};
    QCheckBox *m_hidden = nullptr;
    QCheckBox *m_locked = nullptr;
    QMenu *m_popUp = nullptr;
    std::array<QAction *, 4> m_menuActions{};
};
