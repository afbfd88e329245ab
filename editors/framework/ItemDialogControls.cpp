/*
 * Sets up controls that several item dialogs have in common, runs the link editor for them and
 * lends a dialog an owner for a while. The set-up functions work on controls the calling dialog
 * already has, except for captions, which are made here. ShownOver attaches the dialog in its
 * constructor and detaches it in its destructor, so its scope has to enclose the showing.
 */
#include "ItemDialogControls.h"

#include "KeyFilterValidator.h"
#include "Link.h"
#include "PlainTextBox.h"
#include "Twips.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ItemDialogControls {

QLabel *Label(QWidget &parent, const QString &text, const QRect &twips)
{
    // The parent owns the label and deletes it.
    auto *made = new QLabel(text, &parent);
    made->setGeometry(TwipsToPixels(twips));
    return made;
}

void SetUpLinkControls(QLineEdit &box, QPushButton &button, const QRect &boxTwips, const QRect &buttonTwips)
{
    box.setObjectName(QStringLiteral("txtLink"));
    box.setReadOnly(true);
    // Qt cuts text set by the program to this length too, so it also bounds what ChooseLink
    // writes.
    box.setMaxLength(MaxLinkTextLength);
    box.setFocusPolicy(Qt::ClickFocus);
    box.setGeometry(TwipsToPixels(boxTwips));
    button.setObjectName(QStringLiteral("cmdLink"));
    button.setToolTip(QStringLiteral("Scegli..."));
    button.setAutoDefault(false);
    button.setGeometry(TwipsToPixels(buttonTwips));
}

void SetUpDescriptionBox(PlainTextBox &box, int maxLength, const QRect &twips)
{
    box.setObjectName(QStringLiteral("txtDescr"));
    box.setKeyFilter(KeyFilterValidator::MarkupRefused);
    box.setMaxLength(maxLength);
    box.setTabChangesFocus(true);
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.setGeometry(TwipsToPixels(twips));
}

void ChooseLink(QWidget &dialog, Link &link, Site *site, QLineEdit &box)
{
    if (site == nullptr)
        return;
    // A cancelled link editor leaves the link as it was.
    if (link.ShowDialog(&dialog, *site, false))
        box.setText(link.GetDescription());
}

ShownOver::ShownOver(QDialog &dialog, QWidget *owner)
    : m_dialog(dialog)
    , m_owner(owner)
{
    // Passing the flags again keeps the dialog a window; setParent with a parent alone would turn
    // it into a child widget embedded in the owner.
    if (m_owner != nullptr)
        m_dialog.setParent(m_owner, m_dialog.windowFlags());
}

ShownOver::~ShownOver()
{
    if (m_owner != nullptr)
        m_dialog.setParent(nullptr, m_dialog.windowFlags());
}

} // namespace ItemDialogControls
