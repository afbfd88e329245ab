#include "ProjectString.h"

#include "AppError.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "Cp1252.h"
#include "Numeric.h"

void PutString(ByteWriter &file, const QString &text)
{
    file.writeFloat(static_cast<float>(text.size()));
    if (!text.isEmpty())
        file.writeBytes(Cp1252::encode(text));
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
