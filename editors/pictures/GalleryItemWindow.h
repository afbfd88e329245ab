#pragma once

#include "GalleryItemDialog.h"
#include "ItemDialog.h"

class PlainTextBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Opzioni miniatura": the program's GalleryItemDialog, in which the user
// gives one picture of a gallery its title, the description of its pop-up
// window and its link.  The link button ("...") opens the link editor,
// without its tool-tip tab, on the dialog's own copy of the link; only Ok
// hands it back.
//
// The title takes up to 255 characters and Enter in it presses Ok; the
// description up to 1024 on several lines (Enter starts a new line there).
// Neither takes <, >, the double quote, \ or /.  The description and its
// label are out of reach while the gallery makes no pop-ups: the text stays
// and is given back unchanged.  F1 opens the gallery editor's help topic.
class GalleryItemWindow : public ItemDialog, public GalleryItemDialog
{
    Q_OBJECT
public:
    static constexpr int HelpTopic = 5555;

    explicit GalleryItemWindow(QWidget *owner = nullptr);

    QString showModal(QWidget *owner, Controls &controls) override;

    void setControls(const Controls &controls);
    Controls controls() const;

    // The link button: the link editor on the private link.
    void ChooseLink();

    QLineEdit &titleBox() const { return *m_title; }
    QLineEdit &linkBox() const { return *m_linkBox; }
    QPushButton &linkButton() const { return *m_linkButton; }
    QLabel &descriptionLabel() const { return *m_descriptionLabel; }
    PlainTextBox &descriptionBox() const { return *m_description; }

private:
    QLineEdit *m_title;
    QLineEdit *m_linkBox;
    QPushButton *m_linkButton;
    QLabel *m_descriptionLabel;
    PlainTextBox *m_description;
};
