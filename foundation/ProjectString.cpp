#include "ProjectString.h"

#include "AppError.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "Cp1252.h"
#include "ErrorLog.h"
#include "Numeric.h"

#include <QtEndian>
#include <cstring>

namespace {

LostCharactersRecord *currentRecord = nullptr;

} // namespace

LostCharactersRecord::LostCharactersRecord()
    : m_previous(currentRecord)
{
    currentRecord = this;
}

LostCharactersRecord::~LostCharactersRecord()
{
    currentRecord = m_previous;
}

LostCharactersRecord *LostCharactersRecord::current()
{
    return currentRecord;
}

void LostCharactersRecord::add(const QString &text)
{
    if (!m_texts.contains(text))
        m_texts.append(text);
}

void PutString(ByteWriter &file, const QString &text)
{
    // The count and the characters in one step, straight into the file's
    // buffer: no text of its own for each string.
    const qsizetype size = text.size();
    const float count = static_cast<float>(size);
    quint32 bits;
    std::memcpy(&bits, &count, sizeof bits);
    char *at = file.grow(sizeof bits + size);
    qToLittleEndian(bits, at);
    if (size == 0)
        return;
    const bool whole = Cp1252::encodeInto(text, at + sizeof bits);
    if (whole)
        return;
    WriteLog(QStringLiteral("PutString: characters Windows-1252 cannot hold were written as \"?\""));
    if (LostCharactersRecord *record = LostCharactersRecord::current())
        record->add(text);
}

void GetString(ByteReader &file, QString &target)
{
    const float count = file.readFloat();
    if (!(count > 0)) // also false for NaN
        return;
    // Checked as a double first: a damaged count may be far beyond any integer.
    const double length = Numeric::roundHalfEven(count);
    if (length > static_cast<double>(file.remaining()))
        throw AppError(AppError::InputPastEnd);
    target = Cp1252::decode(file.readBytes(static_cast<qint64>(length)));
}
