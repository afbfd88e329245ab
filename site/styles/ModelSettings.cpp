/*
 * Turns ini text into the numbers, colours and fonts of the menu styles. The readers get their
 * text from ReadIni, and numeric text passes through toNumber, which throws when the text is not a
 * finite number.
 */
#include "ModelSettings.h"

#include "AppError.h"
#include "IniFile.h"
#include "Numeric.h"

#include <QLocale>
#include <cmath>

namespace {

double toNumber(const QString &text)
{
    // The C locale keeps the decimal sign a point whatever the user's system uses, and rejecting
    // group separators makes "1,000" fail instead of reading as 1000.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        throw AppError(AppError::TypeMismatch);
    return value;
}

} // namespace

qint16 ReadIniWholeNumber(const QString &section, const QString &key, const QString &defaultValue, int length,
                          const QString &file)
{
    return Numeric::toInt16(toNumber(ReadIni(section, key, defaultValue, length, file)));
}

Colour ReadIniColour(const QString &section, const QString &key, const QString &defaultValue, int length,
                     const QString &file)
{
    return HTMLToColor(ReadIni(section, key, defaultValue, length, file));
}

void ReadIniFont(const QString &section, const QString &file, Font &font)
{
    font.name = ReadIni(section, QStringLiteral("FntName"), QStringLiteral("Arial"), 75, file);
    const double size = toNumber(ReadIni(section, QStringLiteral("FntSize"), QStringLiteral("8"), 3, file));
    if (size <= 0)
        throw AppError(AppError::InvalidCall);
    font.size = size;
}
