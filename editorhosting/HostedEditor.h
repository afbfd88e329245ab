#pragma once

#include "ColorValues.h"

#include <QRect>
#include <QWidget>

class EditedObject;
class QLabel;

// An editor hosted in the frame's client area in place of the main form: the
// editors of the page objects, of their boxes, of the page effect, of the
// site-wide styles and of the special pages.  The host (EditorHosting)
// creates one for each opening, fills it, shows it and drops it again; the
// editor gives the host exactly these calls:
//
//   SetData         once, right after the editor was made and while it is
//                   still out of sight: make the working copy (a new object
//                   of the model's class, then its CopyProperties of the
//                   object) and load the controls from it.  Nothing reaches
//                   the model object before GetData.
//   StorePanelData  on Ok, before GetData: true lets the data be stored;
//                   false keeps the editor open after the editor has told
//                   the user why (message box, focus).
//   GetData         on Ok, after StorePanelData: the controls into the
//                   working copy (the page-object editors also set its
//                   Filled from its content and its ReBuild), then the
//                   model object's CopyProperties of the copy.
//
// What every editor shares is done here and by the host: the back colour and
// font, the title and the explanation under it (from the host's table), F1
// (the editor's help topic) and Esc (Annulla) from any of its controls but
// one that claims Esc for itself, as a control claims a key before it acts
// as a shortcut (QEvent::ShortcutOverride): a table cell being typed into
// closes on it, a box of a font toolbar drops its typing and hands the
// keyboard back.  The editor releases its working copy when it is destroyed.
// An editor that needs more of the site than its object (the menu type, for
// the main menu's style) takes it from the site its maker is given
// (EditorTable).
class HostedEditor : public QWidget
{
    Q_OBJECT
public:
    // The back colour of every hosted editor, which the controls painted on
    // it (tab buttons, sliders, previews) take too; the frame and the main
    // form's panels around the editors share it.
    static constexpr Colour EditorBackColor = 0x00F8F8F8;

    explicit HostedEditor(QWidget *parent = nullptr);

    virtual void SetData(const EditedObject &object) = 0;
    [[nodiscard]] virtual bool StorePanelData() { return true; }
    virtual void GetData(const EditedObject &object) = 0;

    // The title [lblTitle] and the explanation [lblPanel], set by the host.
    void setTexts(const QString &title, const QString &explanation);
    QLabel &titleLabel() const { return *m_title; }
    QLabel &explanationLabel() const { return *m_explanation; }

protected:
    // Puts child at a place given in twips on the editor.
    static void place(QWidget &child, const QRect &twips);

private:
    QLabel *m_title;
    QLabel *m_explanation;
};
