/*
 * Keeps the settings of an e-mail form through copying, saving and loading, and works out what the
 * form's mail needs from them. PutOwnFields and GetOwnFields walk the same members in the same
 * order; the record carries no tags, so a change to one needs the same change in the other.
 * Loading writes the members directly and therefore applies the address and line break rules
 * itself. ConfirmationField turns the saved index into a field position on each call, so it
 * follows the list as it stands.
 */
#include "FormObject.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "ErrorLog.h"
#include "FontRecord.h"
#include "Page.h"
#include "ProjectString.h"
#include "SiteValidation.h"
#include "StringRoutines.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The least bytes a field takes in the file: an empty caption's count, the
// kind (32-bit), five 16-bit numbers and the option count.
constexpr qint64 FieldRecordSize = 4 + 4 + 5 * 2;

// RFC 5321 and 5322 limits, as PHP's FILTER_VALIDATE_EMAIL keeps them.
constexpr qsizetype MaxLocalPart = 64;
constexpr qsizetype MaxAddress = 254;

} // namespace

FormObject::FormObject()
    : PageObjectBase(TypeCode)
{
}

// Breaks are taken out with nothing put in their place: "A", CR, LF, "B" becomes "AB".
QString FormObject::WithoutLineBreaks(const QString &text)
{
    QString single = text;
    single.remove(QLatin1Char('\r'));
    single.remove(QLatin1Char('\n'));
    return single;
}

bool FormObject::IsValidMailTo(const QString &address)
{
    // A dot-atom name (letters, digits and the address characters, dots
    // between them) and a host name of two or more labels.
    static const QRegularExpression pattern(QStringLiteral(
        "^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
        "@[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)+\\z"));
    // The index of the first @ equals the length of the name before it, so 64 characters pass and
    // 65 fail. Without an @ the index is -1, which passes here and fails at the pattern.
    if (address.size() > MaxAddress || address.indexOf(QLatin1Char('@')) > MaxLocalPart)
        return false;
    // The pattern ends in \z because $ would also match before a closing line feed.
    return IsValidEmail(address) && pattern.match(address).hasMatch();
}

// With mail flags no, yes, no, yes and index 1, position 1 raises the count to 1 and position 3 is
// returned. Fields without the flag never count, so adding one leaves the index valid.
qsizetype FormObject::ConfirmationField() const
{
    if (!m_userEmail || m_userEmailIndex < 0)
        return -1;
    qint32 count = 0;
    for (qsizetype position = 0; position < qsizetype(m_listItem.size()); ++position) {
        if (!m_listItem[position].mail())
            continue;
        if (count == m_userEmailIndex)
            return position;
        ++count;
    }
    return -1;
}

QString FormObject::ScriptFileName() const
{
    // Without a page the key is empty and the name starts with "mail__".
    const QString pageKey = Page() ? Page()->Key() : QString();
    return QStringLiteral("mail_") + pageKey + QLatin1Char('_') + Key() + QStringLiteral(".php");
}

// A member added to the class must be added here too, or a copy keeps its own old value.
void FormObject::CopyOwnProperties(const PageObject &source)
{
    const auto &same = SourceOfKind<FormObject>(source);
    m_listItem = same.m_listItem;
    m_pageToJump = same.m_pageToJump;
    m_mailTo = same.m_mailTo;
    m_subject = same.m_subject;
    m_msg = same.m_msg;
    m_acceptEnable = same.m_acceptEnable;
    m_acceptMsg = same.m_acceptMsg;
    m_acceptTitle = same.m_acceptTitle;
    m_userEmail = same.m_userEmail;
    m_userEmailIndex = same.m_userEmailIndex;
    m_userSubject = same.m_userSubject;
    m_userMsg = same.m_userMsg;
    m_alsoData = same.m_alsoData;
    m_leftLabel = same.m_leftLabel;
    CopyFont(same.m_font, m_font);
    m_fontColor = same.m_fontColor;
    m_backColor = same.m_backColor;
    m_btnFontColor = same.m_btnFontColor;
    m_btnBackColor = same.m_btnBackColor;
}

void FormObject::PutOwnFields(ByteWriter &file) const
{
    file.writeInt16(static_cast<qint16>(m_listItem.size()));
    for (const FormFieldItem &field : m_listItem)
        field.PutInFile(file);
    PutString(file, m_pageToJump);
    PutString(file, m_mailTo);
    PutString(file, m_subject);
    PutString(file, m_msg);
    file.writeBool16(m_acceptEnable);
    PutString(file, m_acceptMsg);
    PutString(file, m_acceptTitle);
    file.writeBool16(m_userEmail);
    file.writeInt16(m_userEmailIndex);
    PutString(file, m_userSubject);
    PutString(file, m_userMsg);
    file.writeBool16(m_alsoData);
    file.writeBool16(m_leftLabel);
    PutFontRecord(file, m_font);
    file.writeUInt32(m_fontColor);
    file.writeUInt32(m_backColor);
    file.writeUInt32(m_btnFontColor);
    file.writeUInt32(m_btnBackColor);
}

void FormObject::GetOwnFields(ByteReader &file)
{
    const qint16 count = file.readInt16();
    // The check comes before the list is cleared and filled. A field takes at least 18 bytes, so a
    // count of 10 needs 180.
    ValidateLoadedCount(file, count, FieldRecordSize);
    m_listItem.clear();
    for (qint16 n = 0; n < count; ++n) {
        FormFieldItem field;
        field.GetFromFile(file);
        m_listItem.push_back(std::move(field));
    }
    GetString(file, m_pageToJump);
    QString mailTo;
    GetString(file, mailTo);
    // Blanks around the address are cut first, as the pattern would refuse them. An empty
    // recipient is kept without a log entry, and a refused one does not stop the load.
    m_mailTo = mailTo.trimmed();
    if (!m_mailTo.isEmpty() && !IsValidMailTo(m_mailTo)) {
        WriteLog(QStringLiteral("FormObject.GetFromFile: ") + ObjectName()
                 + QStringLiteral(": the recipient is no valid address and was dropped"));
        m_mailTo.clear();
    }
    GetString(file, m_subject);
    m_subject = WithoutLineBreaks(m_subject);
    GetString(file, m_msg);
    m_acceptEnable = file.readBool16();
    GetString(file, m_acceptMsg);
    GetString(file, m_acceptTitle);
    m_userEmail = file.readBool16();
    // Anything below -1 becomes -1, no field. An index that is too high stays, and
    // ConfirmationField answers it with -1.
    m_userEmailIndex = std::max<qint16>(file.readInt16(), -1);
    GetString(file, m_userSubject);
    m_userSubject = WithoutLineBreaks(m_userSubject);
    GetString(file, m_userMsg);
    m_alsoData = file.readBool16();
    m_leftLabel = file.readBool16();
    GetFontRecord(file, m_font);
    m_fontColor = file.readUInt32();
    m_backColor = file.readUInt32();
    m_btnFontColor = file.readUInt32();
    m_btnBackColor = file.readUInt32();
}
