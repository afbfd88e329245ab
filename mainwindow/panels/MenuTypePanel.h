#pragma once

#include "PanelWidget.h"

class QCheckBox;
class QRadioButton;

// Panel 3: vertical or horizontal menu, and the sub-menu column.
class MenuTypePanel : public PanelWidget
{
    Q_OBJECT
public:
    MenuTypePanel(PanelWizard &wizard, QWidget *parent);

    // The menu type and the sub-menu box from the site.
    void LoadSite(Site &site) override;
    // The horizontal menu's capacity question (text 1002), the menu type
    // with its model settings, the sub-menu switch (MenuTypeChoice).
    bool StorePanel() override;

    // The option of a menu type [optMenuType(menuType)].
    QRadioButton &option(int menuType) const;
    QCheckBox &subMenuBox() const { return *m_subMenu; }
    // The menu type whose option is selected; 0 when none is.
    int chosenMenuType() const;

private:
    QRadioButton *m_vertical;
    QRadioButton *m_horizontal;
    QCheckBox *m_subMenu;
};
