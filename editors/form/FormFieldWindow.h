#pragma once

#include "FormFieldDialog.h"
#include "ItemDialog.h"

class NumberBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Campo del modulo": the program's FormFieldDialog, in which the user
// edits one field of an e-mail form: its caption, its kind, whether it must
// be filled, and either the settings of a text field (lines, size, whether
// it holds an e-mail address) or the answers of a list or choice (added
// and renamed through the input box, removed, moved).  The answers lie over
// the text settings while the kind lists answers; a multiple choice, which
// is never checked, cannot be made required, but keeps the tick it had.
//
// Ok is refused (FormChecks::CheckField) without a caption (text 1123) and
// for a list or choice without answers (text 1122); the box at fault then
// takes the focus.  F1 opens the form editor's help topic.
class FormFieldWindow : public ItemDialog, public FormFieldDialog
{
    Q_OBJECT
public:
    static constexpr int HelpTopic = 5558;
    static constexpr int FirstTypeText = 3110;
    static constexpr int FirstSizeText = 3130;
    static constexpr int AnswerPromptText = 3300;

    explicit FormFieldWindow(QWidget *owner = nullptr);

    QString showModal(QWidget *owner, Controls &controls) override;

    // The controls as the caller sets and reads them.
    void setControls(const Controls &controls);
    Controls controls() const;

    QLineEdit &descriptionBox() const { return *m_description; }
    QComboBox &typeList() const { return *m_type; }
    QCheckBox &neededBox() const { return *m_needed; }
    NumberBox &rowsBox() const { return *m_rows; }
    QComboBox &sizeList() const { return *m_size; }
    QCheckBox &mailBox() const { return *m_mail; }
    QWidget &answerPanel() const { return *m_answerPanel; }
    QListWidget &answerList() const { return *m_answers; }
    QPushButton &addButton() const { return *m_add; }
    QPushButton &renameButton() const { return *m_rename; }
    QPushButton &removeButton() const { return *m_remove; }
    QPushButton &upButton() const { return *m_up; }
    QPushButton &downButton() const { return *m_down; }

protected:
    bool AcceptOk() override;

private:
    void typeChosen(int type);
    void setAnswerButtons();
    void addAnswer();
    void renameAnswer();
    void removeAnswer();
    void moveAnswer(int step);

    QLineEdit *m_description;
    QComboBox *m_type;
    QCheckBox *m_needed;
    NumberBox *m_rows;
    QComboBox *m_size;
    QCheckBox *m_mail;
    QWidget *m_answerPanel;
    QListWidget *m_answers;
    QPushButton *m_add;
    QPushButton *m_rename;
    QPushButton *m_remove;
    QPushButton *m_up;
    QPushButton *m_down;
};
