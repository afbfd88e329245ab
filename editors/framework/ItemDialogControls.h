#pragma once

#include <QRect>
#include <QString>

class Link;
class PlainTextBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class Site;

// The controls the item dialogs of the picture editors share (a slide's,
// a gallery picture's), each at a place given in twips.
namespace ItemDialogControls {

// The longest link description the link box takes.
inline constexpr int MaxLinkTextLength = 255;

// A caption.
QLabel *Label(QWidget &parent, const QString &text, const QRect &twips);

// The link box "txtLink", which names the link's kind, only the program
// writing it and a click alone focusing it, and the link button "cmdLink"
// ("...") beside it, which does not take Enter.
void SetUpLinkControls(QLineEdit &box, QPushButton &button, const QRect &boxTwips, const QRect &buttonTwips);

// The description box "txtDescr": up to maxLength characters on several
// lines, markup characters refused, Tab moving on, its scroll bar always
// shown.
void SetUpDescriptionBox(PlainTextBox &box, int maxLength, const QRect &twips);

// The link button's work: the link editor without its tool-tip tab on link
// (the dialog's own copy), over dialog; when confirmed, box names the new
// link's kind.  Nothing without a site.
void ChooseLink(QWidget &dialog, Link &link, Site *site, QLineEdit &box);

// While it lives, dialog stands over owner (none: on its own); then it is
// on its own again.
class ShownOver
{
public:
    ShownOver(QDialog &dialog, QWidget *owner);
    ~ShownOver();
    ShownOver(const ShownOver &) = delete;
    ShownOver &operator=(const ShownOver &) = delete;

private:
    QDialog &m_dialog;
    QWidget *m_owner;
};

} // namespace ItemDialogControls
