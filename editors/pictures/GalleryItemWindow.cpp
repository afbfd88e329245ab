/*
 * Fills the modal dialog for one picture's title, link and pop-up description, and reads it back.
 * The constructor sets the controls at the twip places below; showModal puts the caller's Controls
 * in the boxes, runs ItemDialog's showModal and then copies the boxes out again. That copy is made
 * whatever the dialog returned, so the returned tag has to tell the caller how it ended.
 */
#include "GalleryItemWindow.h"

#include "ItemDialogControls.h"
#include "LineBoxValidator.h"
#include "PlainTextBox.h"
#include "Twips.h"
#include "WindowHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Places in twips.
const QSize clientTwips(4125, 4185);
const QRect backgroundTwips(60, 60, 4005, 3540);
const QRect titleLabelTwips(240, 210, 3645, 255);
const QRect titleTwips(240, 465, 3645, 315);
const QRect linkLabelTwips(240, 900, 3645, 255);
const QRect linkBoxTwips(240, 1155, 3195, 315);
// The link box and its button together span the title's width: 240 + 3195 = 3435, a gap of 60,
// then 3495 + 390 = 3885, which is also 240 + 3645.
const QRect linkButtonTwips(3495, 1140, 390, 345);
const QRect descriptionLabelTwips(240, 1590, 3645, 450);
const QRect descriptionTwips(240, 2085, 3645, 1350);
const QRect okTwips(1560, 3690, 1215, 375);
const QRect cancelTwips(2850, 3690, 1215, 375);

} // namespace

using namespace ItemDialogControls;

GalleryItemWindow::GalleryItemWindow(QWidget *owner)
    : ItemDialog(QStringLiteral("Opzioni miniatura"), HelpTopic, owner)
    , m_title(new QLineEdit(this))
    , m_linkBox(new QLineEdit(this))
    , m_linkButton(new QPushButton(QStringLiteral("..."), this))
    , m_descriptionLabel(Label(*this,
                               QStringLiteral("Descrizione PopUp (solo se l'opzione 'Crea collegamento all'immagine "
                                              "ingrandita' è attiva)"),
                               descriptionLabelTwips))
    , m_description(new PlainTextBox(this))
{
    setClientSize(clientTwips);
    drawBackground(backgroundTwips);

    Label(*this, QStringLiteral("Titolo:"), titleLabelTwips)->setBuddy(m_title);
    m_title->setObjectName(QStringLiteral("txtTitle"));
    m_title->setMaxLength(MaxTitleLength);
    FilterLineBox(*m_title, KeyFilterValidator::MarkupRefused);
    SelectAllOnFocus(*m_title);
    place(*m_title, titleTwips);

    // The buddy is the button and not the box, so the label leads to the control that opens the
    // link editor; the tab chain below passes over the box as well.
    Label(*this, QStringLiteral("Collegamento:"), linkLabelTwips)->setBuddy(m_linkButton);
    SetUpLinkControls(*m_linkBox, *m_linkButton, linkBoxTwips, linkButtonTwips);

    m_descriptionLabel->setObjectName(QStringLiteral("lblDescr"));
    m_descriptionLabel->setWordWrap(true);
    m_descriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_descriptionLabel->setBuddy(m_description);
    SetUpDescriptionBox(*m_description, MaxDescriptionLength, descriptionTwips);

    placeButtons(okTwips, cancelTwips);
    connect(m_linkButton, &QPushButton::clicked, this, &GalleryItemWindow::ChooseLink);

    setTabOrder(m_title, m_linkButton);
    setTabOrder(m_linkButton, m_description);
    setTabOrder(m_description, &okButton());
    setTabOrder(&okButton(), &cancelButton());
}

QString GalleryItemWindow::showModal(QWidget *owner, Controls &controls)
{
    const ShownOver over(*this, owner);
    setControls(controls);
    m_title->setFocus();
    // Both calls need their qualifier: this class's showModal hides the base's, and the parameter
    // hides the member controls().
    const QString tag = ItemDialog::showModal();
    controls = this->controls();
    return tag;
}

void GalleryItemWindow::setControls(const Controls &controls)
{
    // setText does not run a line box's validator, so control characters are taken out of the
    // title here.
    m_title->setText(LineBoxValidator::WithoutControlCharacters(controls.txtTitle));
    m_description->setText(controls.txtDescr);
    m_linkBox->setText(controls.txtLink);
    m_descriptionLabel->setEnabled(controls.descriptionEnabled);
    m_description->setEnabled(controls.descriptionEnabled);
}

GalleryItemDialog::Controls GalleryItemWindow::controls() const
{
    Controls shown;
    shown.txtTitle = m_title->text();
    shown.txtDescr = m_description->text();
    shown.txtLink = m_linkBox->text();
    shown.descriptionEnabled = m_description->isEnabled();
    return shown;
}

void GalleryItemWindow::ChooseLink()
{
    // Unqualified, the name would find this member again and not the shared helper.
    ItemDialogControls::ChooseLink(*this, privateLink(), site(), *m_linkBox);
}
