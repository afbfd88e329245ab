/*
 * Builds and runs the modal dialog that edits one slide's caption and link. showModal() copies the
 * caller's texts into the boxes, runs the dialog and reads the boxes back. The link itself travels
 * apart from the texts: it comes in through SetLink(), ChooseLink() edits the dialog's own copy,
 * and GetLink() hands that copy out.
 */
#include "SlideWindow.h"

#include "ItemDialogControls.h"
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

} // namespace

using namespace ItemDialogControls;

SlideWindow::SlideWindow(QWidget *owner)
    : ItemDialog(QStringLiteral("Opzioni immagine"), HelpTopic, owner)
    , m_description(new PlainTextBox(this))
    , m_linkBox(new QLineEdit(this))
    , m_linkButton(new QPushButton(QStringLiteral("..."), this))
{
    setClientSize(clientTwips);
    drawBackground(backgroundTwips);

    Label(*this, QStringLiteral("Collegamento:"), linkLabelTwips)->setBuddy(m_linkButton);
    SetUpLinkControls(*m_linkBox, *m_linkButton, linkBoxTwips, linkButtonTwips);

    Label(*this, QStringLiteral("Descrizione:"), descriptionLabelTwips)->setBuddy(m_description);
    SetUpDescriptionBox(*m_description, MaxDescriptionLength, descriptionTwips);

    placeButtons(okTwips, cancelTwips);
    connect(m_linkButton, &QPushButton::clicked, this, &SlideWindow::ChooseLink);

    setTabOrder(m_linkButton, m_description);
    setTabOrder(m_description, &okButton());
    setTabOrder(&okButton(), &cancelButton());
}

QString SlideWindow::showModal(Controls &controls)
{
    // Held until the function returns, so it spans the whole modal run.
    const ShownOver over(*this, MainWindow());
    setControls(controls);
    m_description->setFocus();
    const QString tag = ItemDialog::showModal();
    // The boxes are read back whatever the tag is, so the caller's texts also change when the
    // dialog was cancelled; the tag has to decide whether they are used.
    controls = this->controls();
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
    // The namespace has to be written out: inside the class the plain name finds this method and
    // hides the free function.
    ItemDialogControls::ChooseLink(*this, m_link, m_site, *m_linkBox);
}
