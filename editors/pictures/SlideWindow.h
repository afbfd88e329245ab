#pragma once

#include "ItemDialog.h"
#include "Link.h"
#include "SlideDialog.h"

class PlainTextBox;
class QLineEdit;
class QPushButton;

// "Opzioni immagine": the program's SlideDialog, in which the user gives
// one slide its caption and its link.  The link button ("...") opens the
// link editor, without its tool-tip tab, on the dialog's own copy of the
// slide's link; the box beside it names the link's kind.  Only Ok hands the
// copy back, so Annulla leaves the slide as it was, also after the link
// editor was confirmed.
//
// The caption takes up to 1024 characters on several lines (Enter starts a
// new line there); <, >, the double quote, \ and / are refused with a beep.
// F1 opens the slide-show editor's help topic.
class SlideWindow : public ItemDialog, public SlideDialog
{
    Q_OBJECT
public:
    static constexpr int HelpTopic = 5556;
    static constexpr int MaxDescriptionLength = 1024;

    explicit SlideWindow(QWidget *owner = nullptr);

    void setSite(Site &site) override { m_site = &site; }
    void SetLink(const Link &link) override { m_link.CopyProperties(link); }
    void GetLink(Link &link) const override { link.CopyProperties(m_link); }
    // Shown over the program's frame.
    QString showModal(Controls &controls) override;

    void setControls(const Controls &controls);
    Controls controls() const;

    // The link button: the link editor on the private link.
    void ChooseLink();

    PlainTextBox &descriptionBox() const { return *m_description; }
    QLineEdit &linkBox() const { return *m_linkBox; }
    QPushButton &linkButton() const { return *m_linkButton; }
    const Link &privateLink() const { return m_link; }

private:
    PlainTextBox *m_description;
    QLineEdit *m_linkBox;
    QPushButton *m_linkButton;
    Link m_link;
    Site *m_site = nullptr;
};
