#include "SlideWindow.h"

#include "PlainTextBox.h"
#include "ProgramWindow.h"
#include "Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Places in twips.
const QSize clientTwips(4125, 3195);
const QRect backgroundTwips(60, 60, 4005, 2550);
const QRect linkLabelTwips(240, 210, 3645, 255);
const QRect linkBoxTwips(240, 465, 3195, 315);
const QRect linkButtonTwips(3495, 450, 390, 345);
const QRect descriptionLabelTwips(240, 900, 3645, 255);
const QRect descriptionTwips(240, 1155, 3645, 1290);
const QRect okTwips(1560, 2700, 1215, 375);
const QRect cancelTwips(2850, 2700, 1215, 375);

QLabel *label(QWidget &parent, const QString &text, const QRect &twips)
{
    auto *made = new QLabel(text, &parent);
    made->setGeometry(TwipsToPixels(twips));
    return made;
}

} // namespace

SlideWindow::SlideWindow(QWidget *owner)
    : ItemDialog(QStringLiteral("Opzioni immagine"), HelpTopic, owner)
    , m_description(new PlainTextBox(this))
    , m_linkBox(new QLineEdit(this))
    , m_linkButton(new QPushButton(QStringLiteral("..."), this))
{
    setClientSize(clientTwips);
    drawBackground(backgroundTwips);

    label(*this, QStringLiteral("Collegamento:"), linkLabelTwips)->setBuddy(m_linkButton);
    m_linkBox->setObjectName(QStringLiteral("txtLink"));
    m_linkBox->setReadOnly(true);
    m_linkBox->setMaxLength(MaxLinkTextLength);
    m_linkBox->setFocusPolicy(Qt::ClickFocus);
    place(*m_linkBox, linkBoxTwips);
    m_linkButton->setObjectName(QStringLiteral("cmdLink"));
    m_linkButton->setToolTip(QStringLiteral("Scegli..."));
    m_linkButton->setAutoDefault(false);
    place(*m_linkButton, linkButtonTwips);

    label(*this, QStringLiteral("Descrizione:"), descriptionLabelTwips)->setBuddy(m_description);
    m_description->setObjectName(QStringLiteral("txtDescr"));
    m_description->setKeyFilter(KeyFilterValidator::MarkupRefused);
    m_description->setMaxLength(MaxDescriptionLength);
    m_description->setTabChangesFocus(true);
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(*m_description, descriptionTwips);

    placeButtons(okTwips, cancelTwips);
    connect(m_linkButton, &QPushButton::clicked, this, &SlideWindow::ChooseLink);

    setTabOrder(m_linkButton, m_description);
    setTabOrder(m_description, &okButton());
    setTabOrder(&okButton(), &cancelButton());
}

QString SlideWindow::showModal(Controls &controls)
{
    QWidget *owner = MainWindow();
    if (owner != nullptr)
        setParent(owner, windowFlags());
    setControls(controls);
    m_description->setFocus();
    const QString tag = ItemDialog::showModal();
    controls = this->controls();
    if (owner != nullptr)
        setParent(nullptr, windowFlags());
    return tag;
}

void SlideWindow::setControls(const Controls &controls)
{
    m_description->setText(controls.txtDescr);
    m_linkBox->setText(controls.txtLink);
}

SlideDialog::Controls SlideWindow::controls() const
{
    return {m_description->text(), m_linkBox->text()};
}

void SlideWindow::ChooseLink()
{
    if (m_site == nullptr)
        return;
    // The link editor without its tool-tip tab; a cancelled one leaves the
    // link as it was.
    if (m_link.ShowDialog(this, *m_site, false))
        m_linkBox->setText(m_link.GetDescription());
}
