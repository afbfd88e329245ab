/*
 * Checks how the text of Plugin.ini becomes menu entries, first on strings alone through Parse,
 * then through Read, which adds finding and decoding the file. Entries are compared whole, caption
 * and target, in line order.
 */
#include "PluginList.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using Entry = PluginList::Entry;

struct ParseCase
{
    const char *name;
    const char *text;
    QList<Entry> entries;
};

class PluginListParsing : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(PluginListParsing, GivesTheMenusEntriesInTheOrderOfTheLines)
{
    EXPECT_EQ(PluginList::Parse(QString::fromUtf8(GetParam().text)), GetParam().entries);
}

// The result expected whenever no line yields an entry. It stands above the cases that copy it, as
// objects at file scope are initialised in the order they are defined.
const Entry none{QString(), QString()};

// Only the first colon divides a line, so "uno:due:tre" gives "uno" and "due:tre" and a port
// number survives. Spaces around both halves are trimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, PluginListParsing,
    ::testing::Values(
        ParseCase{"WebAddressesKeepTheirColon",
                  "Validatore: https://validator.w3.org/\r\nGuida : http://example.org:8080/guida \r\n",
                  {{"Validatore", "https://validator.w3.org/"}, {"Guida", "http://example.org:8080/guida"}}},
        ParseCase{"ThreeWordsTwoColons", "uno:due:tre", {{"uno", "due:tre"}}},
        ParseCase{"BlankLinesBetweenAreSkipped", "a: x\r\n   \r\n\r\nb: y", {{"a", "x"}, {"b", "y"}}},
        ParseCase{"ALineWithoutColonHasNoTarget", "  Solo titolo  \r\nc: z", {{"Solo titolo", ""}, {"c", "z"}}},
        ParseCase{"NoLineBreakIsOneEntry", "Documenti: /usr/share/doc", {{"Documenti", "/usr/share/doc"}}},
        ParseCase{"ABlankFileWithoutLineBreakIsOneEmptyEntry", "   ", {none}},
        ParseCase{"OnlyBlankLinesGiveOneEmptyEntry", "\r\n   \r\n", {none}},
        ParseCase{"EmptyText", "", {none}},
        ParseCase{"LinuxLineEnds", "a: x\nb: y\n", {{"a", "x"}, {"b", "y"}}}),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

TEST(PluginList, AMissingFileGivesOneEmptyEntryAndALogLine)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("Plugin.ini"));
    EXPECT_EQ(PluginList::Read(path), QList<Entry>{none});
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("ReadStringFromFile: ") + path));
}

TEST(PluginList, ReadsTheFileInTheWindowsCodePage)
{
    TestFolder folder;
    // The byte e0 is "à" in the Windows code page but no valid character by itself in UTF-8, so
    // decoding the file as UTF-8 would spoil the caption.
    const QString path = folder.write(QStringLiteral("Plugin.ini"), "Citt\xe0: https://example.org/\r\n");
    const QList<Entry> expected{{QStringLiteral("Città"), QStringLiteral("https://example.org/")}};
    EXPECT_EQ(PluginList::Read(path), expected);
}

TEST(PluginList, TheShippedListHasEntriesWithTargets)
{
    const QList<Entry> shipped = PluginList::Read();
    // At least two entries are asked for because a missing or blank file would still give one, the
    // empty entry.
    ASSERT_GE(shipped.size(), 2);
    for (const Entry &each : shipped) {
        EXPECT_FALSE(each.caption.isEmpty());
        EXPECT_TRUE(each.target.startsWith(QStringLiteral("https://"))) << each.target.toStdString();
    }
}

} // namespace
