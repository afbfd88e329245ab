#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>

class QPushButton;

// The base of the modal dialogs that edit one item for an object editor
// (a slide, a gallery picture, a form field, a hit counter).
//
// The caller's side [Tag protocol]: it makes a fresh dialog for each use,
// fills its controls, calls showModal, and reads the controls back only
// when the result is "1"; then it drops the dialog, so that the next use
// starts from a freshly made one and shows nothing of this one.
//
// The dialog's side: a fixed window over the frame, without minimise and
// maximise buttons, centred on the screen.  Its Tag is "2" from the start.
// "&Ok" (also Enter, unless a multi-line box has the focus) takes what was
// typed into its number boxes (NumberBox), then sets the Tag to "1" and
// hides the dialog when AcceptOk agrees; "&Annulla", Esc and the
// window's close button set it to "2" and hide it.  F1 opens the help topic
// of the editor that uses it.
//
// A dialog derives from it, places its controls in twips (place) inside the
// raised background it draws (drawBackground), sets its client size and
// the places of the two buttons (placeButtons).
class ItemDialog : public QDialog
{
    Q_OBJECT
public:
    // The dialog's outcome: "1" after Ok, "2" otherwise.
    static inline const QString TagOk = QStringLiteral("1");
    static inline const QString TagCancel = QStringLiteral("2");

    ItemDialog(const QString &caption, int helpTopic, QWidget *owner);

    const QString &Tag() const { return m_tag; }
    int HelpTopic() const { return m_helpTopic; }

    // Shows the dialog modally (through the prompter, so that tests drive
    // it) until it hides itself; its Tag.
    QString showModal();

    QPushButton &okButton() const { return *m_ok; }
    QPushButton &cancelButton() const { return *m_cancel; }

protected:
    // Whether Ok may close the dialog; a dialog that checks its fields tells
    // the user why not itself.  True by default.
    virtual bool AcceptOk();

    // The size of the dialog's inside, in twips.
    void setClientSize(const QSize &twips);
    void placeButtons(const QRect &okTwips, const QRect &cancelTwips);
    // The raised edge behind the controls [shpBG].
    void drawBackground(const QRect &twips);
    // Puts child at a place given in twips.
    static void place(QWidget &child, const QRect &twips);

    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void confirm();

    int m_helpTopic;
    QString m_tag = TagCancel;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
