/*
 * Checks the pieces of an XML system report: escaping of values, the encoding named for a locale,
 * and the opening and closing lines. The last test puts them together, with header, data and
 * footer appended to one list in that order, and lets an XML checker judge the result.
 */
#include "SystemRoutines.h"
#include "XmlLint.h"
#include "XmlReport.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *name;
    QString input;
    QString expected;
};

} // namespace

TEST(XMLEscape, MakesTextSafeAsAttributeContent)
{
    // An ampersand that the escaping writes is not escaped again, but one in the input is. The
    // pair D83D DE00 becomes 61 * 1024 + 512 + 65536 = 128512; D83D alone becomes 65533, the
    // replacement character.
    const Case cases[] = {
        {"entities", "R & D <x>", "R &amp; D &lt;x&gt;"},
        {"quotes", "\"a\" 'b'", "&quot;a&quot; &apos;b&apos;"},
        {"an entity is escaped once", "&amp;", "&amp;amp;"},
        {"line breaks go", "one\r\ntwo\nthree", "onetwothree"},
        {"control characters become _", QStringLiteral("a\tb\x01"), "a_b_"},
        {"latin letters become references", QStringLiteral("\u00e9\u00e9"), "&#233;&#233;"},
        {"beyond the basic plane, one reference", QStringLiteral("\U0001F600"), "&#128512;"},
        {"references are not escaped again", QStringLiteral("\u00e9&"), "&#233;&amp;"},
        {"a lone surrogate is replaced", QString(QChar(0xD83D)) + "x", "&#65533;x"},
        {"non-characters are replaced", QString(QChar(0xFFFF)), "&#65533;"},
        {"plain text stays", "Pentium III ~ 866 MHz", "Pentium III ~ 866 MHz"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(XMLEscape(c.input), c.expected) << c.name;
}

TEST(XMLEncodingFor, FollowsTheUserLanguage)
{
    // Language and country both count: Russian in Russia gives KOI8-R, Russian in Ukraine the
    // fallback iso-8859-1.
    const std::pair<QLocale, QString> cases[] = {
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "Big5"},
        {QLocale(QLocale::Czech, QLocale::CzechRepublic), "windows-1250"},
        {QLocale(QLocale::Hebrew, QLocale::Israel), "hebrew"},
        {QLocale(QLocale::Japanese, QLocale::Japan), "Shift_JIS"},
        {QLocale(QLocale::Korean, QLocale::SouthKorea), "korean"},
        {QLocale(QLocale::Russian, QLocale::Russia), "KOI8-R"},
        {QLocale(QLocale::Chinese, QLocale::China), "GB2312"},
        {QLocale(QLocale::Russian, QLocale::Ukraine), "iso-8859-1"},
        {QLocale(QLocale::Italian, QLocale::Italy), "iso-8859-1"},
        {QLocale::c(), "iso-8859-1"},
    };
    for (const auto &[locale, encoding] : cases)
        EXPECT_EQ(XMLEncodingFor(locale), encoding) << locale.name().toStdString();
}

TEST(WriteXMLHeader, FramesAWellFormedReport)
{
    QStringList lines;
    WriteXMLHeader(lines);
    lines.append(QStringLiteral("<data name=\"Text\" type=\"string\" source=\"API\">%1</data>")
                     .arg(XMLEscape(QStringLiteral("<\u00e9 & \U0001F600 \"\x01\">"))));
    WriteXMLFooter(lines);

    // Two lines of header, one of data and one of footer.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral(R"(<?xml version="1.0" encoding="%1" standalone="yes"?>)")
                            .arg(XMLEncodingFor(QLocale::system())));
    EXPECT_TRUE(lines[1].startsWith(R"(<classes componentname="Tarsk System Information Component" version="8.7.0" )"));
    // The xml delimiter is needed because the text itself contains a closing bracket followed by a
    // quote, which would end a plain raw string.
    EXPECT_TRUE(lines[1].contains(QStringLiteral(R"xml( os="%1 (%2.%3.%4)" machine="%5">)xml")
                                      .arg(XMLEscape(OSName()))
                                      .arg(OSMajorVersion())
                                      .arg(OSMinorVersion())
                                      .arg(OSBuildNumber())
                                      .arg(XMLEscape(MachineName()))))
        << lines[1].toStdString();
    EXPECT_EQ(lines[3], "</classes>");
    EXPECT_EQ(XmlLintProblems(lines), "");
}
