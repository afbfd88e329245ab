/*
 * Keeps the look of the drop-down menu levels and moves it between a binary file, the script lines
 * and a model's ini defaults. PutInFile and GetFromFile mirror each other field by field, and both
 * readers take the common front of the record through readSharedFields. LoadSettings fills the
 * fields only while the custom flag is off, so a flag loaded from the file decides whether the
 * model's defaults apply. GetJSCode turns the current fields into script assignments and changes
 * nothing.
 */
#include "MenuLevelStyle.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "FontRecord.h"
#include "ModelSettings.h"
#include "ProjectString.h"
#include "ScriptEscaping.h"
#include "StringRoutines.h"
#include "StyleText.h"

namespace {

const QString LevelMenuSection = QStringLiteral("Level Menu");

QString numberLine(const char *name, qint64 value)
{
    return QLatin1String(name) + QStringLiteral(" = ") + QString::number(value) + QLatin1Char(';') + CRLF;
}

// Values come from the user's styles: escaped so that no font name can break the script.
QString textLine(const char *name, const QString &value)
{
    // The quotes are added here, so callers pass bare text. Only the value is escaped; the name
    // goes out as given.
    return QLatin1String(name) + QStringLiteral(" = \"") + EscapeJsString(value) + QStringLiteral("\";") + CRLF;
}

} // namespace

void MenuLevelStyle::CopyProperties(const MenuLevelStyle &source)
{
    *this = source;
}

void MenuLevelStyle::PutInFile(ByteWriter &file) const
{
    // The fields are written without names or tags, so their order and widths are the file layout.
    // A change here needs the same change in the readers.
    file.writeBool16(m_custom);
    file.writeInt16(m_borderWidth);
    file.writeUInt32(m_borderColor);
    file.writeUInt32(m_backColor);
    file.writeUInt32(m_backOverColor);
    file.writeUInt32(m_fontColor);
    file.writeUInt32(m_fontOverColor);
    PutFontRecord(file, m_font);
    file.writeInt16(m_alpha);
    file.writeInt16(m_width);
}

// Stops after the font because the two layouts part there: the current one goes straight on to
// alpha, the previous one has a string first.
void MenuLevelStyle::readSharedFields(ByteReader &file)
{
    m_custom = file.readBool16();
    m_borderWidth = file.readInt16();
    m_borderColor = file.readUInt32();
    m_backColor = file.readUInt32();
    m_backOverColor = file.readUInt32();
    m_fontColor = file.readUInt32();
    m_fontOverColor = file.readUInt32();
    GetFontRecord(file, m_font);
}

void MenuLevelStyle::GetFromFile(ByteReader &file)
{
    readSharedFields(file);
    m_alpha = file.readInt16();
    m_width = file.readInt16();
}

void MenuLevelStyle::GetFromFile_v3(ByteReader &file)
{
    readSharedFields(file);
    QString dropped;
    // The string is not kept, but it must be read to bring the reader to the alpha value behind
    // it.
    GetString(file, dropped);
    m_alpha = file.readInt16();
}

// The cast keeps the low 16 bits of the menu type, so 65537 goes out as 1. Colours and font values
// become quoted strings, widths and opacity bare numbers.
QString MenuLevelStyle::GetJSCode(qint32 eMenuType) const
{
    // The menu type goes out as the 16-bit number the script expects.
    return numberLine("menuType", static_cast<qint16>(eMenuType)) + numberLine("menuWidth", m_width)
           + QStringLiteral("childOverTop = 0;") + CRLF + QStringLiteral("childOverLeft = 1;") + CRLF
           + QStringLiteral("secondsVisible = 1;") + CRLF + numberLine("borWid", m_borderWidth)
           + textLine("borCol", ColorToHTML(m_borderColor)) + textLine("fntCol", ColorToHTML(m_fontColor))
           + textLine("fntOverCol", ColorToHTML(m_fontOverColor)) + textLine("backCol", ColorToHTML(m_backColor))
           + textLine("overCol", ColorToHTML(m_backOverColor))
           + textLine("fntSiz", WholePoints(m_font) + QStringLiteral("pt"))
           + textLine("fntSty", m_font.italic ? QStringLiteral("italic") : QStringLiteral("normal"))
           + textLine("fntWeight", m_font.bold ? QStringLiteral("bold") : QStringLiteral("normal"))
           + textLine("fntFam", m_font.name) + numberLine("opacity", m_alpha)
           + textLine("imgSrc", QStringLiteral("images/ar_menu0.gif"));
}

void MenuLevelStyle::LoadSettings(const QString &sFileName)
{
    // The user's own style wins: nothing is read from the model, not even the font.
    if (m_custom)
        return;
    // One character is read, so the width is a single digit: "12" is cut to "1". The colours below
    // take seven characters, just enough for "#" and six hex digits.
    m_borderWidth = ReadIniWholeNumber(LevelMenuSection, QStringLiteral("BorWid"), QStringLiteral("1"), 1, sFileName);
    m_borderColor = ReadIniColour(LevelMenuSection, QStringLiteral("BorCol"), QStringLiteral("#000000"), 7, sFileName);
    m_backColor = ReadIniColour(LevelMenuSection, QStringLiteral("BackCol"), QStringLiteral("#FFFFFF"), 7, sFileName);
    m_backOverColor = ReadIniColour(LevelMenuSection, QStringLiteral("BackOverCol"), QStringLiteral("#000000"), 7, sFileName);
    m_fontColor = ReadIniColour(LevelMenuSection, QStringLiteral("FntCol"), QStringLiteral("#000000"), 7, sFileName);
    m_fontOverColor = ReadIniColour(LevelMenuSection, QStringLiteral("FntOverCol"), QStringLiteral("#FFFFFF"), 7, sFileName);
    ReadIniFont(LevelMenuSection, sFileName, m_font);
    // ReadIniFont sets only name and size, so italic or bold left from earlier would survive
    // without these two resets.
    m_font.italic = false;
    m_font.bold = false;
    // A model without this key gives 95, while a style that was never loaded keeps the member's
    // initial 85.
    m_alpha = ReadIniWholeNumber(LevelMenuSection, QStringLiteral("Alpha"), QStringLiteral("95"), 3, sFileName);
    m_width = ReadIniWholeNumber(LevelMenuSection, QStringLiteral("Width"), QStringLiteral("120"), 3, sFileName);
}
