#include "DivMeasurer.h"

#include "CurrentFolder.h"
#include "MeasuredNumbers.h"
#include "ProcessMemory.h"
#include "TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <new>

// Named: the tests of the library are compiled together.
namespace HugeNumbersMeasured {

const QString BlankPage = QStringLiteral(LUMBRA_SOURCE_DIR "/data/res/_blank.html");

// Numbers a browser does not lay out as typed, and what it lays out: the
// same as another text, or the longest length it lays out.
struct HugeNumber
{
    const char *name;
    QString typed;
    // Measured as this is, or, when empty, as long as the longest length.
    QString sameAs = {};
    // The width of the block, not its height.
    bool width = false;
};

// Boxes of the longest length, stacked far past what the engine's
// integers hold.
const QString StackedBoxes = QStringLiteral("<style>.alta { height: 1e9px }</style>")
                             + QStringLiteral("<div class=alta>x</div>").repeated(100);

const HugeNumber HugeNumbers[] = {
    {"a cell of 100,000,000 columns", "<table><tr><td colspan=100000000>x</td></tr></table>",
     "<table><tr><td>x</td></tr></table>"},
    {"a cell of 0 and of -3 columns", "<table border=1><tr><td colspan=0>x<td colspan=-3>y</table>",
     "<table border=1><tr><td>x<td>y</table>"},
    {"a cell of 1000 columns beside a row of three",
     "<table border=1 cellspacing=10><tr><td colspan=1000>x<td>y<tr><td>a<td>b<td>c</table>",
     "<table border=1 cellspacing=10><tr><td colspan=3>x<td>y<tr><td>a<td>b<td>c</table>", true},
    {"2000 cells of 1000 columns", QStringLiteral("<table><tr>") + QStringLiteral("<td colspan=1000>x").repeated(2000),
     QStringLiteral("<table><tr>") + QStringLiteral("<td>x").repeated(2000), true},
    {"a cell of 0 rows: to the end of its rows",
     "<table border=1><tr><td rowspan=0>x<td>a<tr><td>b<tr><td>c</table>",
     "<table border=1><tr><td rowspan=3>x<td>a<tr><td>b<tr><td>c</table>"},
    {"a cell of 100,000,000 rows", "<table border=1><tr><td rowspan=100000000>x<td>a<tr><td>b</table>",
     "<table border=1><tr><td rowspan=2>x<td>a<tr><td>b</table>"},
    {"rows that end with their row group",
     "<table border=1><tbody><tr><td rowspan=5>x<td>a<tr><td>b</tbody><tbody><tr><td>c<td>d</table>",
     "<table border=1><tbody><tr><td rowspan=2>x<td>a<tr><td>b</tbody><tbody><tr><td>c<td>d</table>"},
    {"a picture 100,000,000 pixels high", "<img width=100000000 height=100000000>"},
    {"a picture higher than 32 bits hold", "<img width=10000000000 height=10000000000>"},
    {"a table 100,000,000 pixels high", "<table width=100000000 height=100000000><tr><td>x</table>"},
    {"a cell 100,000,000 pixels high", "<table><tr><td width=100000000 height=100000000>x</table>"},
    {"a frame 100,000,000 pixels high", "<iframe width=100000000 height=100000000></iframe>"},
    {"an SVG picture 100,000,000 pixels high", "<svg width=100000000 height=100000000></svg>"},
    {"a rule 100,000,000 pixels high", "<hr size=100000000>"},
    {"a rule 100,000,000 pixels wide", "<hr width=100000000>", {}, true},
    {"a font of size 100,000,000", "<font size=100000000>x</font>", "<font size=7>x</font>"},
    {"a list of 100,000,000 rows", "<select size=100000000><option>a</select>"},
    {"a field of 100,000,000 characters", "<input size=100000000>", {}, true},
    {"a text area of 100,000,000 rows", "<textarea cols=100000000 rows=100000000></textarea>"},
    {"a list numbered from 10,000,000,000", "<ol start=10000000000><li>x</ol>", "<ol><li>x</ol>"},
    {"width:1e9px", "<div style=\"width:1e9px\">x y z</div>", "<div style=\"width:2000px\">x y z</div>"},
    {"height:1e9px", "<div style=\"height:1e9px\">x</div>"},
    {"height:100000000000px", "<div style=\"height:100000000000px\">x</div>"},
    {"a length in a style sheet", "<style>.hoch { height: 1E12PX }</style><div class=hoch>x</div>"},
    {"border-width:1e9px", "<div style=\"border:1e9px solid\">x</div>"},
    {"column-count:1000000000", "<div style=\"column-count:1000000000\">x y z</div>", "<div>x y z</div>"},
    {"tab-size:1000000000", "<pre style=\"tab-size:1000000000\">a\tb</pre>", "<pre>a\tb</pre>"},
    {"boxes of the longest length stacked", StackedBoxes},
};

// What the measurer is to give the number's text.
int expectedOf(const DivMeasurer &measurer, const QString &style, const HugeNumber &number)
{
    return number.sameAs.isEmpty() ? MeasuredNumbers::MaxLength : measurer.measure(style, number.sameAs, !number.width);
}

// The address space the process may take while it lives: what it holds
// now and a gigabyte, so that a measurement asking for gigabytes fails at
// once rather than after minutes.
class AddressSpaceLimit
{
public:
    AddressSpaceLimit()
    {
        getrlimit(RLIMIT_AS, &m_before);
        const qint64 now = ProcessMemory::figure("VmSize:");
        if (now <= 0)
            return;
        rlimit limit = m_before;
        limit.rlim_cur = rlim_t(now) + (rlim_t(1) << 30);
        if (m_before.rlim_max != RLIM_INFINITY)
            limit.rlim_cur = std::min(limit.rlim_cur, m_before.rlim_max);
        setrlimit(RLIMIT_AS, &limit);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_before); }
    AddressSpaceLimit(const AddressSpaceLimit &) = delete;
    AddressSpaceLimit &operator=(const AddressSpaceLimit &) = delete;

private:
    rlimit m_before{};
};

TEST(MeasuredNumbers, NumbersNoBrowserLaysOutAreMeasuredAsBrowsersClampThem)
{
    // Colspan from 1 to 1000, rowspan to the end of its row group, lengths
    // no longer than the longest a browser lays out, an exponent read as
    // one; what a browser takes for no number is no number.  Each text is
    // measured in memory that does not grow with the number typed.
    constexpr qint64 MostMemory = 64 * 1024 * 1024;
    TestFolder folder;
    CurrentFolderScope scope(folder.path());
    const DivMeasurer measurer(BlankPage);
    const QString style = QStringLiteral("width:500");
    measurer.measure(style, QStringLiteral("x"), true);
    const bool peaks = ProcessMemory::restartPeak();
    std::printf("%-46s %10s %10s %8s\n", "case", "measured", "expected", "peak KB");
    for (const HugeNumber &number : HugeNumbers) {
        const int expected = expectedOf(measurer, style, number);
        ProcessMemory::restartPeak();
        const qint64 before = ProcessMemory::resident();
        int measured = -1;
        try {
            AddressSpaceLimit limit;
            measured = measurer.measure(style, number.typed, !number.width);
        } catch (const std::bad_alloc &) {
            ADD_FAILURE() << number.name << ": the measurer ran out of memory";
        }
        const qint64 peak = ProcessMemory::peak() - before;
        std::printf("%-46s %10d %10d %8lld\n", number.name, measured, expected, peak / 1024);
        EXPECT_EQ(measured, expected) << number.name;
        if (peaks) {
            EXPECT_LT(peak, MostMemory) << number.name << ": " << peak / (1024 * 1024) << " MB at the peak";
        }
    }
}

TEST(MeasuredNumbers, TheEngineReadsEachNumberAsABrowserDoes)
{
    // The engine reads no exponent ("1e3px" would be 1 pixel), nor a bare
    // font size; it would lay out a negative size.  What needs nothing
    // stays as typed: colours, names, addresses, small lengths, negative
    // margins and offsets, selectors.
    const struct
    {
        const char *css;
        const char *engineGets;
    } cases[] = {
        {"width:1e3px", "width:1000px"},
        {"margin:-2.5E2px 1e-1em", "margin:-250px 0.1em"},
        {"height:1e12px", "height:33554431px"},
        {"height: 100000000000", "height: 33554431px"},
        {"width:1e9em", "width:2097151em"},
        {"width:1e9%", "width:6400%"},
        {"width:33554431px; color:#1e9; background:url(1e9.png)", "width:33554431px; color:#1e9; background:url(1e9.png)"},
        {".c1e9, h1 { font-size: 12pt }", ".c1e9, h1 { font-size: 12pt }"},
        {"font-size:30; margin:5 -2; line-height:1.5", "font-size:30px; margin:5px -2px; line-height:1.5"},
        {"height:-5px; color:red", "; color:red"},
        {"padding:10px -5px;top:-3px", ";top:-3px"},
        {"p{border:-1px solid}a:hover{margin-top:-1em}", "p{}a:hover{margin-top:-1em}"},
        {"@media (min-width:-5px){.x{line-height:-2}}", "@media (min-width:-5px){.x{}}"},
        {"font-family:\"-5 Sans\"; background:url(-5.png)", "font-family:\"-5 Sans\"; background:url(-5.png)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MeasuredNumbers::measuredCss(c.css), c.engineGets) << c.css;
}

} // namespace HugeNumbersMeasured
