/*
 * Checks how the JSON readings of one page by several browsers are merged into one answer for each
 * box. Heights and growths take the largest value among the browsers, the names of rules that
 * reach out are joined, and the whole is valid only if every browser gives a height for each
 * expected box.
 */
#include "PageReadings.h"

#include <gtest/gtest.h>

namespace {

// One browser's reading of a page's boxes, as the measuring script writes it.
QString reading(const QString &boxes)
{
    return QStringLiteral("{\"boxes\":[") + boxes + QStringLiteral("]}");
}

} // namespace

TEST(PageReadings, TheTallerBrowserGivesEachHeight)
{
    // Chromium lays the typed text out taller, Firefox grows Lumbra's own
    // text more under the typed rules: each is the taller's.
    const PageReadings readings(
        {reading(R"({"id":"0_01","box":230,"boxWithout":200},{"id":"0_02","box":130,"boxWithout":120})"),
         reading(R"({"id":"0_01","box":225,"boxWithout":195},{"id":"0_02","box":150,"boxWithout":121})")},
        {QStringLiteral("0_01"), QStringLiteral("0_02")});
    ASSERT_TRUE(readings.valid());
    EXPECT_EQ(readings.heightOf(QStringLiteral("0_01")), 230);
    // Growth is box less boxWithout within one browser: 130 - 120 = 10 in the first, 150 - 121 =
    // 29 in the second, and the larger wins.
    EXPECT_EQ(readings.growthOf(QStringLiteral("0_02")), 29);
}

TEST(PageReadings, ABoxTheTypedRulesMakeLowerShrinks)
{
    const PageReadings readings(
        {reading(R"({"id":"0_02","box":100,"boxWithout":140})")},
        {QStringLiteral("0_02")});
    // 100 - 140 = -40: a negative growth is kept, not raised to zero.
    EXPECT_EQ(readings.growthOf(QStringLiteral("0_02")), -40);
}

TEST(PageReadings, NamesTheRulesThatReachOutOnce)
{
    const PageReadings readings(
        {reading(R"({"id":"0_01","box":1,"reach":["body","p"]})"),
         reading(R"({"id":"0_01","box":1,"reach":["p","pre"]})")},
        {QStringLiteral("0_01")});
    // Both browsers name p, yet it appears once in the joined list.
    EXPECT_EQ(readings.reachingOut(QStringLiteral("0_01")),
              (QStringList{QStringLiteral("body"), QStringLiteral("p"), QStringLiteral("pre")}));
}

TEST(PageReadings, AReadingThatMissesABoxIsNone)
{
    struct Case
    {
        const char *name;
        QStringList browsers;
    };
    const Case cases[] = {
        {"no browser", {}},
        {"not JSON", {QStringLiteral("Uncaught TypeError")}},
        {"a box missing", {reading(R"({"id":"0_01","box":10})")}},
        {"a box without its height", {reading(R"({"id":"0_01","box":10},{"id":"0_02"})")}},
        {"the second browser misses one",
         {reading(R"({"id":"0_01","box":10},{"id":"0_02","box":10})"),
          reading(R"({"id":"0_01","box":10})")}},
    };
    // Both boxes are expected each time, so in the last case the first browser's complete reading
    // doesn't make up for the second's gap.
    for (const Case &c : cases)
        EXPECT_FALSE(PageReadings(c.browsers, {QStringLiteral("0_01"), QStringLiteral("0_02")}).valid()) << c.name;
}
