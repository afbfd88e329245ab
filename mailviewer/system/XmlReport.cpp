/*
 * Builds a system-information report as text lines: a header that opens the root element, data
 * lines, and a footer that closes it. The header and footer are appended to the caller's list,
 * while the data-line functions return a string that the caller has to add between them. All data
 * lines are put together by dataLine, and texts that may hold special characters go through
 * XMLEscape first. Since that leaves plain ASCII, the encoding named in the declaration does not
 * change how escaped text reads.
 */
#include "XmlReport.h"

#include "SystemRoutines.h"

namespace {

const QString ComponentName = QStringLiteral("Tarsk System Information Component");
const QString ComponentVersion = QStringLiteral("8.7.0");
const QString ComponentCopyright = QStringLiteral("Copyright (C) Tarsk. All rights reserved.");
constexpr char16_t FirstPlainCharacter = 32;
constexpr char16_t FirstReferencedCharacter = 128;
constexpr char32_t ReplacementCharacter = 0xFFFD;

bool isXmlCharacter(char32_t codePoint)
{
    return codePoint != 0xFFFE && codePoint != 0xFFFF && !QChar::isSurrogate(codePoint);
}

} // namespace

QString XMLEncodingFor(const QLocale &locale)
{
    struct Row
    {
        QLocale::Language language;
        QLocale::Territory territory; // AnyTerritory: every territory of the language
        const char *encoding;
    };
    static const Row rows[] = {
        {QLocale::Chinese, QLocale::Taiwan, "Big5"},
        {QLocale::Czech, QLocale::CzechRepublic, "windows-1250"},
        {QLocale::Hebrew, QLocale::Israel, "hebrew"},
        {QLocale::Japanese, QLocale::Japan, "Shift_JIS"},
        {QLocale::Korean, QLocale::SouthKorea, "korean"},
        {QLocale::Russian, QLocale::Russia, "KOI8-R"},
        {QLocale::Chinese, QLocale::China, "GB2312"},
    };
    for (const Row &row : rows) {
        // Language and territory must both match, which is what tells the two Chinese rows apart;
        // Chinese in a third territory gets iso-8859-1.
        if (locale.language() == row.language && locale.territory() == row.territory)
            return QString::fromLatin1(row.encoding);
    }
    return QStringLiteral("iso-8859-1");
}

void WriteXMLHeader(QStringList &lines)
{
    lines.append(QStringLiteral(R"(<?xml version="1.0" encoding="%1" standalone="yes"?>)")
                     .arg(XMLEncodingFor(QLocale::system())));
    // The raw strings need the delimiter "xml" because the text holds a bracket followed by a
    // quote after %7, which would end a plain raw string. One arg() call fills all the places at
    // once, so a "%1" inside the machine name is not taken for a place to fill.
    lines.append(QStringLiteral(R"xml(<classes componentname="%1" version="%2" copyright="%3" )xml"
                                R"xml(os="%4 (%5.%6.%7)" machine="%8">)xml")
                     .arg(XMLEscape(ComponentName), ComponentVersion, XMLEscape(ComponentCopyright),
                          XMLEscape(OSName()), QString::number(OSMajorVersion()), QString::number(OSMinorVersion()),
                          QString::number(OSBuildNumber()), XMLEscape(MachineName())));
}

void WriteXMLFooter(QStringList &lines)
{
    lines.append(QStringLiteral("</classes>"));
}

QString XMLEscape(const QString &text)
{
    QString entities = text;
    // The ampersand must go first: done after "<", it would turn "&lt;" into "&amp;lt;". CR and LF
    // must go before the loop, which would make them "_".
    entities.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"))
        .replace(QLatin1Char('\''), QLatin1String("&apos;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .remove(QLatin1Char('\r'))
        .remove(QLatin1Char('\n'));

    QString out;
    out.reserve(entities.size());
    for (qsizetype i = 0; i < entities.size(); ++i) {
        const char16_t unit = entities.at(i).unicode();
        if (unit < FirstPlainCharacter) {
            out += QLatin1Char('_');
        } else if (unit < FirstReferencedCharacter) {
            out += QChar(unit);
        } else {
            char32_t codePoint = unit;
            // A pair is joined into one code point and ++i steps over its second half: D83D DE00
            // gives "&#128512;". An unpaired half stays a surrogate and ends as "&#65533;".
            if (QChar::isHighSurrogate(unit) && i + 1 < entities.size() && entities.at(i + 1).isLowSurrogate())
                codePoint = QChar::surrogateToUcs4(unit, entities.at(++i).unicode());
            if (!isXmlCharacter(codePoint))
                codePoint = ReplacementCharacter;
            out += QStringLiteral("&#%1;").arg(uint(codePoint));
        }
    }
    return out;
}

namespace {

QString dataLine(const QString &name, const QString &type, const QString &source, const QString &unit,
                 const QString &extra, const QString &value)
{
    // name, type, source and unit are put in unescaped, so callers must pass text that is fit for
    // an attribute; value must be escaped already. extra brings its own leading blank.
    QString line = QStringLiteral(R"(<data name="%1" type="%2" source="%3")").arg(name, type, source);
    if (!unit.isEmpty())
        line += QStringLiteral(R"( unit="%1")").arg(unit);
    return line + extra + QLatin1Char('>') + value + QStringLiteral("</data>");
}

} // namespace

QString XMLStringLine(const QString &name, const QString &source, const QString &value)
{
    return dataLine(name, QStringLiteral("string"), source, {}, {}, XMLEscape(value));
}

QString XMLIntegerLine(const QString &name, const QString &source, qint64 value, const QString &unit)
{
    return dataLine(name, QStringLiteral("integer"), source, unit, {}, QString::number(value));
}

QString XMLBooleanLine(const QString &name, const QString &source, bool value)
{
    return dataLine(name, QStringLiteral("boolean"), source, {}, {}, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString XMLUnavailableLine(const QString &name, const QString &type, const QString &source, const QString &unit)
{
    // The attribute is what tells a missing value from an empty string, whose line has nothing
    // between its tags either.
    return dataLine(name, type, source, unit, QStringLiteral(R"( available="no")"), {});
}
