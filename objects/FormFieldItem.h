#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class ByteReader;
class ByteWriter;
class QWidget;

// The kind of control of a form field (ItemType), as the dialog lists them.
enum FormFieldType : qint32 {
    FormFieldText = 0,           // a text line, or an area of Rows lines
    FormFieldList = 1,           // a drop-down list of the options
    FormFieldMultipleChoice = 2, // one check box per option
    FormFieldSingleChoice = 3,   // one radio button per option
};

// The width of a text control (ItemSize): the form's field column divided
// by the size + 1.
enum FormFieldSize : qint16 {
    FormFieldLong = 0,
    FormFieldMedium = 1,
    FormFieldShort = 2,
};

// One field of an e-mail form: its caption, the kind of control, whether the
// visitor must fill it, the size and lines of a text control, whether it
// holds the visitor's e-mail address, and the options of the choice kinds.
// A plain value: a copy shares nothing with its source.
//
// The rows, size, required and e-mail settings stay whatever the kind; only
// a text field uses Rows and ItemSize, and a multiple-choice field is never
// checked, whatever Needed says.
class FormFieldItem
{
public:
    static constexpr qint16 MinRows = 1;
    static constexpr qint16 MaxRows = 30;

    // The answer options, in display order (kinds 1 to 3).
    const QStringList &SubItem() const { return m_subItem; }
    QStringList &SubItem() { return m_subItem; }
    void setSubItem(const QStringList &options) { m_subItem = options; }
    // The caption before the control; it also names the field in the
    // validator's alerts and in the mail.
    const QString &Description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    FormFieldType ItemType() const { return m_itemType; }
    void setItemType(FormFieldType type) { m_itemType = type; }
    bool Needed() const { return m_needed; }
    void setNeeded(bool needed) { m_needed = needed; }
    FormFieldSize ItemSize() const { return m_itemSize; }
    void setItemSize(FormFieldSize size) { m_itemSize = size; }
    // Lines of a text control: 1 gives a one-line input, more an area.
    qint16 Rows() const { return m_rows; }
    void setRows(qint16 rows) { m_rows = rows; }
    // The field holds an e-mail address.
    bool mail() const { return m_mail; }
    void setMail(bool mail) { m_mail = mail; }

    // Whether the validator and the mail script check the field: it is
    // required and not a multiple choice.
    bool IsChecked() const { return m_needed && m_itemType != FormFieldMultipleChoice; }
    // Whether its value comes from a control of more than one line.
    bool IsMultiLine() const { return m_itemType == FormFieldText && m_rows != 1; }

    // Every member from source, the options as a list of their own.
    void CopyProperties(const FormFieldItem &source);

    // Edits the field in a freshly loaded form-field dialog over owner.  True
    // after Ok, the field then holding the dialog's values; False after
    // Annulla, the field unchanged.  No dialog installed: AppError.
    bool ShowDialog(QWidget *owner);

    // Description (string), ItemType (32-bit), Needed, ItemSize, Rows, mail
    // (16-bit each), the option count (16-bit) and the options (strings).
    void PutInFile(ByteWriter &file) const;
    // Reads that record into this field, appending the options to SubItem.
    // ItemSize and Rows are clamped to what the dialog offers; a kind or an
    // option count it cannot take is AppError(BadFileHeader).
    void GetFromFile(ByteReader &file);

private:
    QStringList m_subItem;
    QString m_description;
    FormFieldType m_itemType = FormFieldText;
    bool m_needed = false;
    FormFieldSize m_itemSize = FormFieldLong;
    qint16 m_rows = 1;
    bool m_mail = false;
};
