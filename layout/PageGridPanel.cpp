#include "PageGridPanel.h"

#include "Page.h"
#include "PanelWizard.h"
#include "WindowHelpers.h"

#include <QLabel>

namespace {

const QRect pagePathTwips(1320, 660, 7800, 240);
const QRect paletteFrameTwips(5640, 900, 3435, 5085);
const QString pathSeparator = QStringLiteral("\\");

} // namespace

PageGridPanel::PageGridPanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::PageGrid, wizard, parent)
    , m_pagePath(new QLabel(this))
{
    m_pagePath->setObjectName(QStringLiteral("lblCurPage"));
    m_pagePath->setTextFormat(Qt::PlainText);
    QFont bold = m_pagePath->font();
    bold.setBold(true);
    m_pagePath->setFont(bold);
    place(*m_pagePath, pagePathTwips);
}

void PageGridPanel::DrawPanelFrames()
{
    DrawFrame(*this, paletteFrameTwips, QStringLiteral("Oggetti disponibili"));
}

void PageGridPanel::EnterPanel()
{
    const Page *page = wizard().CurrentPage();
    m_pagePath->setText(page ? page->GetFullPath(pathSeparator, true) : QString());
    QPalette shade = m_pagePath->palette();
    shade.setColor(QPalette::WindowText, page && page->Locked() ? LockedPageColor : QColor(Qt::black));
    m_pagePath->setPalette(shade);
    // Not built yet: DrawPageGrid, the scroll bar and the "Effect" tool.
}

void PageGridPanel::SetupOnLoad()
{
    // Not built yet.
}

bool PageGridPanel::StorePanel()
{
    // Not built yet.
    return true;
}

void PageGridPanel::RunKeyCommand(PanelKeyCommand)
{
    // Not built yet.
}
