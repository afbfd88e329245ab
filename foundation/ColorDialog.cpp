/*
 * Keeps one process-wide table of custom colours, turns it to and from text in the settings file,
 * and lends it to the colour dialog. The table starts white and LoadCustomColors fills it from the
 * file. ShowColorDialog writes the whole table back whatever the user does, so loading has to come
 * first, or the stored colours are replaced by white.
 */
#include "ColorDialog.h"

#include "AppFolders.h"
#include "IniFile.h"
#include "Numeric.h"
#include "Prompter.h"
#include "StringRoutines.h"

#include <QRegularExpression>
#include <optional>

namespace {

const QString section = QStringLiteral("Custom Colors");
const QString whiteValue = QStringLiteral("255,255,255,0");
constexpr int valueLength = 255;

CustomColorTable &table()
{
    static CustomColorTable colours = [] {
        CustomColorTable white;
        white.fill(RGBColour(255, 255, 255));
        return white;
    }();
    return colours;
}

QString keyName(int n)
{
    return QStringLiteral("Color_") + QString::number(n);
}

// One byte of a stored colour: the number the field starts with (a missing or
// empty field is 0); nothing when the field holds no number or one outside
// 0..255.
std::optional<quint8> fieldByte(const QString &field)
{
    if (IsBlank(field))
        return quint8(0);
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*([+-]?\\d+(\\.\\d*)?)"));
    const QRegularExpressionMatch match = leadingNumber.match(field);
    if (!match.hasMatch())
        return std::nullopt;
    // Rounding comes before the range check: "255.4" becomes 255 and passes, "255.5" goes to the
    // even 256 and is refused.
    const double value = Numeric::roundHalfEven(match.captured(1).toDouble());
    if (value < 0 || value > 255)
        return std::nullopt;
    return static_cast<quint8>(value);
}

Colour storedColour(const QString &value)
{
    Colour colour = 0;
    for (int k = 0; k < 4; ++k) {
        const std::optional<quint8> byte = fieldByte(GetField(value, k + 1, QStringLiteral(",")));
        if (!byte)
            return RGBColour(255, 255, 255);
        // The fields fill the value from the low byte up: "255,128,0,0" gives 0x000080FF.
        colour |= static_cast<Colour>(*byte) << (8 * k);
    }
    return colour;
}

QString storedValue(Colour colour)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(RedOf(colour))
        .arg(GreenOf(colour))
        .arg(BlueOf(colour))
        .arg((colour >> 24) & 0xFF);
}

void SaveCustomColors()
{
    const QString file = AppFolders::settingsFilePath();
    for (int n = 0; n < int(table().size()); ++n)
        WriteIni(section, keyName(n), storedValue(table()[n]), file);
}

QColor dialogColour(Colour colour)
{
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

} // namespace

const CustomColorTable &CustomColors()
{
    return table();
}

void LoadCustomColors()
{
    const QString file = AppFolders::settingsFilePath();
    for (int n = 0; n < int(table().size()); ++n)
        table()[n] = storedColour(ReadIni(section, keyName(n), whiteValue, valueLength, file));
}

qint32 ShowColorDialog(Colour initial)
{
    QList<QColor> customColors;
    for (const Colour colour : table())
        customColors.append(dialogColour(colour));
    const std::optional<QColor> chosen = Prompter::current().chooseColor(dialogColour(initial), customColors);
    if (chosen) {
        // chooseColor hands the custom colours back in the same list; its length need not match
        // the table's, so both sizes bound the loop.
        for (int n = 0; n < int(table().size()) && n < customColors.size(); ++n)
            table()[n] = RGBColour(customColors[n].red(), customColors[n].green(), customColors[n].blue());
    }
    SaveCustomColors();
    if (!chosen || !chosen->isValid())
        return -1;
    // RGBColour leaves the high byte 0, so a real colour is never negative and cannot be taken for
    // the -1 of a cancelled dialog.
    return static_cast<qint32>(RGBColour(chosen->red(), chosen->green(), chosen->blue()));
}
