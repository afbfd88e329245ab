/*
 * Holds one field of an e-mail form, lets the user edit it and moves it to and from the project
 * file. Both editing and loading pass numbers through the same small converters, which keep sizes
 * and rows in range. The field's members change after an edit only when the dialog was confirmed.
 */
#include "FormFieldItem.h"

#include "AppError.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "FormFieldDialog.h"
#include "ProjectString.h"
#include "SiteValidation.h"
#include "StringRoutines.h"

#include <algorithm>

namespace {

// The least bytes an option takes in the file: its character count.
constexpr qint64 OptionRecordSize = 4;

// An unknown type is refused, not clamped: a wrong value here suggests that the reader is not at a
// field at all. Sizes and rows below are merely brought into range.
FormFieldType TypeFrom(qint32 value)
{
    if (value < FormFieldText || value > FormFieldSingleChoice)
        throw AppError(AppError::BadFileHeader);
    return static_cast<FormFieldType>(value);
}

FormFieldSize SizeFrom(qint32 value)
{
    return static_cast<FormFieldSize>(std::clamp<qint32>(value, FormFieldLong, FormFieldShort));
}

qint16 RowsFrom(qint32 value)
{
    // Clamping happens at 32 bits, before the narrowing, so a large value such as 70000 becomes
    // MaxRows and does not wrap around.
    return static_cast<qint16>(std::clamp<qint32>(value, FormFieldItem::MinRows, FormFieldItem::MaxRows));
}

} // namespace

void FormFieldItem::CopyProperties(const FormFieldItem &source)
{
    *this = source;
}

bool FormFieldItem::ShowDialog(QWidget *owner)
{
    const std::unique_ptr<FormFieldDialog> dialog = FormFieldDialog::load();
    // The dialog works on this copy, so cancelling leaves the field untouched.
    FormFieldDialog::Controls controls;
    controls.txtDescription = m_description;
    controls.cboType = m_itemType;
    controls.chkNeeded = BoolToCheck(m_needed);
    controls.vsbRows = m_rows;
    controls.cboItemSize = m_itemSize;
    controls.chkMail = BoolToCheck(m_mail);
    controls.lstSubItem = m_subItem;
    if (dialog->showModal(owner, controls) != QLatin1String("1"))
        return false;
    m_description = controls.txtDescription;
    // Clamped here, unlike in a file: a list position of -1, meaning no selection, becomes the
    // text type and raises no error.
    m_itemType = static_cast<FormFieldType>(std::clamp<int>(controls.cboType, FormFieldText, FormFieldSingleChoice));
    m_needed = CheckToBool(controls.chkNeeded);
    m_rows = RowsFrom(controls.vsbRows);
    m_itemSize = SizeFrom(controls.cboItemSize);
    m_mail = CheckToBool(controls.chkMail);
    m_subItem = controls.lstSubItem;
    return true;
}

void FormFieldItem::PutInFile(ByteWriter &file) const
{
    PutString(file, m_description);
    file.writeInt32(m_itemType);
    file.writeBool16(m_needed);
    file.writeInt16(m_itemSize);
    file.writeInt16(m_rows);
    file.writeBool16(m_mail);
    // The count precedes the options because the reader needs it to know where the list ends.
    file.writeInt16(static_cast<qint16>(m_subItem.size()));
    for (const QString &option : m_subItem)
        PutString(file, option);
}

void FormFieldItem::GetFromFile(ByteReader &file)
{
    GetString(file, m_description);
    m_itemType = TypeFrom(file.readInt32());
    m_needed = file.readBool16();
    m_itemSize = SizeFrom(file.readInt16());
    m_rows = RowsFrom(file.readInt16());
    m_mail = file.readBool16();
    const qint16 count = file.readInt16();
    // Checked before the loop, so that a damaged count is caught early: 10 options need at least
    // 40 bytes.
    ValidateLoadedCount(file, count, OptionRecordSize);
    for (qint16 n = 0; n < count; ++n) {
        QString option;
        GetString(file, option);
        // Options are added to the list as it stands, so loading expects an item that has none
        // yet.
        m_subItem.append(option);
    }
}
