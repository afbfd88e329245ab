/*
 * Gives each wizard panel its common look: fixed place and size, background colour, object names
 * built from the panel number, and a wrapped help line whose height follows its text.
 */
#include "PanelWidget.h"

#include "ControlColors.h"
#include "HostedEditor.h"
#include "Twips.h"

#include "WrappedLabel.h"

namespace {

// The height of 0 is a placeholder; setCaption works out the real one.
const QRect captionTwips(0, 90, 9120, 0);

} // namespace

PanelWidget::PanelWidget(PanelNumber number, PanelWizard &wizard, QWidget *parent)
    : QWidget(parent)
    , m_number(number)
    , m_wizard(wizard)
    , m_caption(new WrappedLabel(QString(), this))
{
    // The leading :: is needed because the parameter hides the function of the same name.
    setObjectName(QStringLiteral("picPanel%1").arg(::number(number)));
    setGeometry(TwipsToPixels(PanelTwips));
    QPalette shade = palette();
    shade.setColor(QPalette::Window, ControlColor(HostedEditor::EditorBackColor));
    setPalette(shade);
    setAutoFillBackground(true);
    m_caption->setObjectName(QStringLiteral("lblPanel%1").arg(::number(number)));
    // An explicit hide keeps the panel out of sight when its parent is shown, until the wizard
    // makes it visible.
    hide();
}

void PanelWidget::setCaption(const QString &caption)
{
    // The text goes in first, since the height below is measured from it.
    m_caption->setText(caption);
    const QPoint topLeft = TwipsToPixel(captionTwips.topLeft());
    const int width = TwipsToPixel(captionTwips.width());
    m_caption->setGeometry(topLeft.x(), topLeft.y(), width, m_caption->heightForWidth(width));
}

void PanelWidget::place(QWidget &child, const QRect &twips)
{
    child.setGeometry(TwipsToPixels(twips));
}
