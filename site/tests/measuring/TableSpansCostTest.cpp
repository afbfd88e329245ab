// Tables whose row spans make their grid wider than their rows' cells:
// measuring them costs in proportion to the text, or is counted and gives
// the text its bound height; the columns that row spans cover are looked
// through as one where they end on the same row, and cells stand where a
// browser puts them.

#include "CurrentFolder.h"
#include "DivMeasurer.h"
#include "TestEnvironment.h"
#include "ProcessorTime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

const QString SpansPage = QStringLiteral(LUMBRA_SOURCE_DIR "/data/res/_blank.html");

// A row span in every row: each row's cell stands right of all those
// above, so that the grid is as wide as the table is long.
QString rowSpanInEveryRow(qsizetype size)
{
    return QStringLiteral("<table>") + QStringLiteral("<tr><td rowspan=65534>x").repeated(size / 23);
}

// A first row of cells that each span to the table's end, over as many rows.
QString rowSpansToTheEnd(qsizetype size)
{
    const qsizetype cells = size / 24;
    return QStringLiteral("<table><tr>") + QStringLiteral("<td rowspan=0>").repeated(cells)
           + QStringLiteral("<tr><td>x").repeated(cells);
}

class TableSpansCost : public testing::Test
{
protected:
    // The processor time of this thread that measuring content takes, the
    // least of a few tries.
    double cost(const QString &content)
    {
        return leastThreadProcessorSeconds(Tries,
                                           [&] { (void)m_measurer.measured(QStringLiteral("width:400"), content, true); });
    }

    static constexpr int Tries = 3;

    TestFolder m_folder;
    CurrentFolderScope m_scope{m_folder.path()};
    DivMeasurer m_measurer{SpansPage};
};

} // namespace

TEST_F(TableSpansCost, FourTimesTheTableCostsAboutFourTimesTheProcessorTime)
{
    // A ratio within one run, the least processor time of this thread of a
    // few tries at each size: four times as much text in proportion costs
    // four times, in its square sixteen; one try on a shared machine read
    // 9.8 times, the least of three never above 5.3.  The covered ranges of
    // the row spans to the end cost a megabyte two minutes when each row
    // looked through all of them.
    struct Case
    {
        const char *name;
        std::function<QString(qsizetype)> table;
        qsizetype smaller;
    };
    const Case cases[] = {{"a row span in every row", rowSpanInEveryRow, 16 * 1024},
                          {"row spans to the end", rowSpansToTheEnd, 128 * 1024}};
    constexpr double MostRatio = 10;
    for (const Case &c : cases) {
        const double smaller = cost(c.table(c.smaller));
        const double larger = cost(c.table(4 * c.smaller));
        std::printf("%s: %.3f s, at four times the size %.3f s\n", c.name, smaller, larger);
        EXPECT_LT(larger, MostRatio * smaller + 0.05) << c.name << ": " << smaller << " s, then " << larger << " s";
    }
}

TEST_F(TableSpansCost, AGridWidenedByRowSpansCountsAllItsSlots)
{
    // 2,800 rows each a column wider than the one above: the engine would
    // build millions of slots, which the text's length does not allow.
    const DivMeasurer::Size size = m_measurer.measured(QStringLiteral("width:400"), rowSpanInEveryRow(64 * 1024), true);
    EXPECT_TRUE(size.bounded);
}

TEST_F(TableSpansCost, ACellBetweenColumnsCoveredDownToItsOwnLastRowStandsWhereTheBrowserPutsIt)
{
    // The cell "d" takes the column between two that row spans cover down
    // to its own last row: the three become one covered range, and "f"
    // stands right of it, as it does where the spans are counted out.
    const QString toTheEnd = QStringLiteral("<table border=1><tr><td rowspan=0>a<td>b<td rowspan=0>c"
                                            "<tr><td rowspan=0>d<td>e<tr><td>f</table>");
    const QString counted = QStringLiteral("<table border=1><tr><td rowspan=3>a<td>b<td rowspan=3>c"
                                           "<tr><td rowspan=2>d<td>e<tr><td>f</table>");
    for (const char *width : {"width:400", "width:0"}) {
        const QString style = QString::fromLatin1(width);
        EXPECT_EQ(m_measurer.measure(style, toTheEnd, true), m_measurer.measure(style, counted, true)) << width;
        EXPECT_EQ(m_measurer.measure(style, toTheEnd, false), m_measurer.measure(style, counted, false)) << width;
    }
}
