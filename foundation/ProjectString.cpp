#include "ProjectString.h"

#include "AppError.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "Cp1252.h"
#include "ErrorLog.h"
#include "Numeric.h"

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
    file.writeFloat(static_cast<float>(text.size()));
    if (text.isEmpty())
        return;
    // Straight into the file's buffer: no text of its own for each string.
    const bool whole = Cp1252::encodeInto(text, file.grow(text.size()));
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
