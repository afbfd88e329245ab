#pragma once

#include "PanelWidget.h"

#include <QColor>

class QLabel;

// Panel 7: the grid of the current page, onto which page objects are placed.
// Next and Back walk through the pages in the map's order; the panel shows
// the path of the page it is on.
//
// Not built yet: the grid, the object palette and the toolbar, and the
// bodies of the entry points below, as each one says.
class PageGridPanel : public PanelWidget
{
    Q_OBJECT
public:
    // The colour of a page of the reserved area's path.
    static inline const QColor LockedPageColor{0xC0, 0x00, 0x00};

    PageGridPanel(PanelWizard &wizard, QWidget *parent);

    QLabel &pagePath() const { return *m_pagePath; }

    // The toolbars bound to their pictures [SetupToolbars].
    void SetupOnLoad() override;
    // The frame "Oggetti disponibili".
    void DrawPanelFrames() override;
    // The current page's path; the grid drawn [DrawPageGrid], the scroll
    // bar and the "Effect" tool set from the page.
    void EnterPanel() override;
    // The grid into the current page [StorePageGrid].
    bool StorePanel() override;
    // Del deletes the selected object after question 2004; Ctrl+A opens its
    // box's editor.
    void RunKeyCommand(PanelKeyCommand command) override;

private:
    QLabel *m_pagePath;
};
