/*
 * Checks two helpers behind the table editor's font controls: one that recases font names word by
 * word, and one that builds a font from the typed name, the typed size and two style flags,
 * falling back on the cell's current font where a box gives nothing usable.
 */
#include "TableToolbarState.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(TableToolbarState, FontNamesShowEachWordWithACapital)
{
    EXPECT_EQ(ProperCase(QStringLiteral("TAHOMA")), QStringLiteral("Tahoma"));
    EXPECT_EQ(ProperCase(QStringLiteral("MS Sans Serif")), QStringLiteral("Ms Sans Serif"));
    EXPECT_EQ(ProperCase(QStringLiteral("courier new")), QStringLiteral("Courier New"));
    // Runs of spaces stay as they are, the leading ones included, and capitals inside a word are
    // lowered.
    EXPECT_EQ(ProperCase(QStringLiteral("  dejaVu  SANS")), QStringLiteral("  Dejavu  Sans"));
    EXPECT_EQ(ProperCase(QString()), QString());
}

TEST(TableToolbarState, TheToolbarFontTakesNameSizeAndStylesOnly)
{
    ::Font current;
    current.name = QStringLiteral("Tahoma");
    current.size = 9.75;
    current.underline = true;
    current.strikethrough = true;

    ::Font font = ToolbarFont(QStringLiteral("Verdana"), QStringLiteral("14"), true, false, current);
    EXPECT_EQ(font.name, QStringLiteral("Verdana"));
    EXPECT_EQ(font.size, 14);
    EXPECT_TRUE(font.bold);
    EXPECT_EQ(font.weight, 700);
    EXPECT_FALSE(font.italic);
    EXPECT_FALSE(font.underline);
    EXPECT_FALSE(font.strikethrough);

    // Nothing usable in a box keeps the cell's own.
    font = ToolbarFont(QStringLiteral("  "), QString(), false, true, current);
    EXPECT_EQ(font.name, QStringLiteral("Tahoma"));
    EXPECT_EQ(font.size, 9.75);
    EXPECT_TRUE(font.italic);
    // Sizes may be typed with a decimal comma, so "10,5" gives 10.5; below 1 or from 1000 up the
    // current 9.75 stays.
    const std::pair<const char *, double> sizes[] = {{"0", 9.75},    {"0,5", 9.75}, {"1", 1},      {"10,5", 10.5},
                                                     {"999", 999},   {"1000", 9.75}, {"12345", 9.75}};
    for (const auto &[typed, size] : sizes)
        EXPECT_EQ(ToolbarFont(QStringLiteral("Arial"), QString::fromLatin1(typed), false, false, current).size, size)
            << typed;
}

} // namespace
