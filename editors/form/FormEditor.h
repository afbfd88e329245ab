#pragma once

#include "Font.h"
#include "FormObject.h"
#include "ObjectEditor.h"

class ColorButton;
class FormFieldListModel;
class PlainTextBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;
class QxButton;

// The editor of an e-mail form object, on two panels.
//
// "Elenco": the form's fields in a list (caption, kind, required), with
// buttons to add a field, remove, move and edit the chosen one, each field
// in the dialog "Campo del modulo" (FormFieldDialog).  The list shows the
// working copy's fields through FormFieldListModel, so the two never part.
//
// "Impostazioni": the confirmation page (chosen in the page picker and
// named as the picker names it), the recipient (the site author's address
// when the form has none), subject and message of the mail with the data;
// the conditions the visitor must accept; captions above or left of the
// fields, the font and the four colours; and the confirmation mail to the
// visitor, sent to the field chosen among those with the e-mail flag (kept
// by the field itself through every change of the list, and refreshed each
// time the panel is shown).  A confirmation page that no longer exists is
// said so when the editor opens, and the home page takes its place.
//
// Ok is refused (FormChecks::CheckSettings) without a valid recipient, and
// with conditions to accept that lack their text or title; the box at fault
// takes the focus while the settings are shown.  What is typed or pasted
// into the text boxes is held to their key filters; the recipient can only
// ever be the one address the author typed.  The object has content when
// it has at least one field.
class FormEditor : public ObjectEditorOf<FormObject>
{
    Q_OBJECT
public:
    static constexpr int ListPanel = 0;
    static constexpr int SettingsPanel = 1;
    static constexpr int SecondHelpLine = 6158;
    static constexpr int PageGoneText = 1180;

    FormEditor(Site &site, QWidget *parent);

    // The checks before Ok.
    bool StorePanelData() override;

    // What the buttons do.
    void AddField();
    void RemoveField();
    void MoveField(int step);
    void FieldProperties();
    void ChoosePage();
    void ChooseFont();

    // The chosen row of the field list; -1 for none.
    int SelectedRow() const;
    void selectRow(int row);

    // The key of the confirmation page the editor holds.
    const QString &PageKey() const { return m_pageKey; }
    // The font the form's captions and controls take.
    const ::Font &FormFont() const { return m_font; }

    FormFieldListModel &fields() const { return *m_fields; }
    QTreeView &fieldList() const { return *m_list; }
    QxButton &addButton() const { return *m_add; }
    QxButton &removeButton() const { return *m_remove; }
    QxButton &upButton() const { return *m_up; }
    QxButton &downButton() const { return *m_down; }
    QxButton &settingsButton() const { return *m_settings; }
    QLineEdit &pageBox() const { return *m_page; }
    QPushButton &pageButton() const { return *m_pageButton; }
    QLineEdit &mailToBox() const { return *m_mailTo; }
    QLineEdit &subjectBox() const { return *m_subject; }
    PlainTextBox &messageBox() const { return *m_message; }
    QCheckBox &acceptCheck() const { return *m_acceptEnable; }
    QLineEdit &acceptTitleBox() const { return *m_acceptTitle; }
    PlainTextBox &acceptBox() const { return *m_accept; }
    QRadioButton &labelOption(int k) const { return *m_labelOptions[k]; }
    QLineEdit &fontBox() const { return *m_fontBox; }
    QPushButton &fontButton() const { return *m_fontButton; }
    ColorButton &colourButton(int k) const { return *m_colours[k]; }
    QCheckBox &userEmailCheck() const { return *m_userEmail; }
    QComboBox &userEmailList() const { return *m_userEmailField; }
    QLineEdit &userSubjectBox() const { return *m_userSubject; }
    PlainTextBox &userMessageBox() const { return *m_userMessage; }
    QCheckBox &alsoDataCheck() const { return *m_alsoData; }

    // The colour buttons, in the order of colourButton: text, field
    // background, button text, button background.
    enum ColourKind { FontColour, BackColour, ButtonFontColour, ButtonBackColour, ColourCount };

protected:
    void LoadControls() override;
    bool StoreControls() override;
    void RefreshPanel(int k) override;

private:
    void buildListPanel();
    void buildSettingsPanel();
    void setListButtons();
    void fillMailFieldList();
    void pickColour(int kind);
    void loadPage();

    QTreeView *m_list;
    FormFieldListModel *m_fields = nullptr;
    QxButton *m_add;
    QxButton *m_remove;
    QxButton *m_up;
    QxButton *m_down;
    QxButton *m_settings;

    QLineEdit *m_page;
    QPushButton *m_pageButton;
    QLineEdit *m_mailTo;
    QLineEdit *m_subject;
    PlainTextBox *m_message;
    QCheckBox *m_acceptEnable;
    QLineEdit *m_acceptTitle;
    PlainTextBox *m_accept;
    QRadioButton *m_labelOptions[2];
    QLineEdit *m_fontBox;
    QPushButton *m_fontButton;
    ColorButton *m_colours[ColourCount];
    QCheckBox *m_userEmail;
    QComboBox *m_userEmailField;
    QLineEdit *m_userSubject;
    PlainTextBox *m_userMessage;
    QCheckBox *m_alsoData;

    QString m_pageKey;
    ::Font m_font;
};
