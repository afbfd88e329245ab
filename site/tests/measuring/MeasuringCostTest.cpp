#include "DivMeasurer.h"

#include "CurrentFolder.h"
#include "MeasuredNumbers.h"
#include "MeasuringPageInBrowsers.h"
#include "MeasuringWork.h"
#include "ProcessMemory.h"
#include "TestEnvironment.h"
#include "WholeHeight.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

const QString CostBox = QStringLiteral("width:400");

// The opening, then words up to about size characters.
QString wordsAfterOpening(const QString &opening, qsizetype size)
{
    const QString word = QStringLiteral("parola ");
    return opening + word.repeated(std::max<qsizetype>(0, (size - opening.size()) / word.size()));
}

// Tags numberedTags from 0, as pattern makes them.
QString numberedTags(int count, const std::function<QString(int)> &pattern)
{
    QString tags;
    for (int i = 0; i < count; ++i)
        tags += pattern(i);
    return tags;
}

// A typed text of about size characters.
using TypedShape = std::function<QString(qsizetype size)>;

struct CostlyShapeCase
{
    const char *name;
    TypedShape shape;
};

const CostlyShapeCase ShapesOfIssue[] = {
    {"a class rule for each paragraph",
     [](qsizetype size) {
         const int count = int(size / 32);
         return QStringLiteral("<style>") + numberedTags(count, [](int i) { return QStringLiteral(".c%1{color:red}").arg(i); })
                + QStringLiteral("</style>") + numberedTags(count, [](int i) { return QStringLiteral("<p class=c%1>x").arg(i); });
     }},
    // In a span, as the text's pictures stand in the span of their font.
    {"SVG pictures", [](qsizetype size) { return QStringLiteral("<span>") + QStringLiteral("<svg></svg>").repeated(size / 11); }},
    {"pictures", [](qsizetype size) { return QStringLiteral("<span>") + QStringLiteral("<img src=a.gif>").repeated(size / 15); }},
};

// Formatting nested hundreds deep, each level setting something, and the
// same formatting once, with words after it.
struct NestingCase
{
    const char *name;
    QString nested;
    QString once;
};

const NestingCase NestingsOfIssue[] = {
    {"colours", numberedTags(500, [](int i) { return QStringLiteral("<span style=\"color:#%1\">").arg(i * 97 % 1000, 3, 10, QLatin1Char('0')); }),
     QStringLiteral("<span style=\"color:#123\">")},
    {"bold and italic", QStringLiteral("<b><i>").repeated(250), QStringLiteral("<b><i>")},
    {"font sizes", numberedTags(500, [](int i) { return QStringLiteral("<font size=%1>").arg(i % 7 + 1); }),
     QStringLiteral("<font size=3>")},
    {"faces", numberedTags(500, [](int i) { return QStringLiteral("<font face=F%1>").arg(i); }),
     QStringLiteral("<font face=F1>")},
};

class MeasuringCost : public testing::Test
{
protected:
    // The work measuring content counted, the budget's own count.
    qint64 workOf(const QString &content)
    {
        (void)m_measurer.measure(CostBox, content, true);
        return MeasuringWork::used();
    }

    TestFolder m_folder;
    CurrentFolderScope m_scope{m_folder.path()};
    DivMeasurer m_measurer{MeasuringPageInBrowsers::blankPage()};
};

} // namespace

TEST_F(MeasuringCost, EachShapeCostsInProportionToItsText)
{
    // Thousands of rules each tried on thousands of paragraphs, thousands
    // of pictures each looking through all the others of their paragraph:
    // four times the text cost sixteen times the work.
    constexpr qsizetype Size = 16 * 1024;
    for (const CostlyShapeCase &c : ShapesOfIssue) {
        const qint64 small = workOf(c.shape(Size));
        const qint64 large = workOf(c.shape(4 * Size));
        EXPECT_LT(double(large) / double(small), 5.0) << c.name << ": " << small << " then " << large;
    }
}

TEST_F(MeasuringCost, WordsDeepInFormattingCostWhatWordsInItOnceCost)
{
    // The engine looks up from each word through every inline element it
    // stands in: words under 500 elements that each set something cost
    // hundreds of steps each, unless the elements that add nothing to
    // the line are passed over.
    constexpr qsizetype Size = 32 * 1024;
    for (const NestingCase &c : NestingsOfIssue) {
        const qint64 nested = workOf(wordsAfterOpening(c.nested, Size));
        const qint64 once = workOf(wordsAfterOpening(c.once, Size));
        EXPECT_LT(double(nested) / double(once), 1.5) << c.name << ": " << nested << " against " << once;
    }
}

namespace {

// A text of a shape too costly to lay out at its full count of some part
// that repeats, each repeat adding as much to its height in a browser.
struct CostlyCountCase
{
    const char *name;
    std::function<QString(int count)> text;
    int costly;
};

const CostlyCountCase CostlyCounts[] = {
    // Words under 500 padded elements, each of which the engine must look
    // at for every word, a word a line.
    {"words under padded elements",
     [](int count) {
         return QStringLiteral("<span style=\"padding:1px\">").repeated(500) + QStringLiteral("parola<br>").repeated(count);
     },
     12000},
    // Rules of one class, each picking every paragraph; among them one that
    // pads, which the sheet left out for its cost still gives; then an SVG
    // picture as high as its proportions make it at the box's width.
    {"rules of one class over paragraphs",
     [](int count) {
         return QStringLiteral("<style>") + QStringLiteral(".a{color:red}").repeated(count) + QStringLiteral("</style>")
                + QStringLiteral("<p class=a>x").repeated(count);
     },
     4000},
    {"rules of one class, one of them a padding",
     [](int count) {
         return QStringLiteral("<style>") + QStringLiteral(".c{color:red}").repeated(count)
                + QStringLiteral(".c{padding-top:500px}</style>") + QStringLiteral("<p class=c>x").repeated(count);
     },
     2000},
    {"empty rules of one class, then an SVG of proportions",
     [](int count) {
         return QStringLiteral("<style>") + QStringLiteral(".a{}").repeated(count) + QStringLiteral("</style>")
                + QStringLiteral("<p class=a>x").repeated(count) + QStringLiteral("<svg viewBox=\"0 0 1 2000\"></svg>");
     },
     4000},
    // One long row over as many short ones, whose grid the engine would
    // hold whole (gigabytes past a hundred KB), and tens of thousands of
    // rows, for each cell of which the engine would look up through every
    // row above.
    {"one long row over short rows",
     [](int count) {
         return QStringLiteral("<table><tr>") + QStringLiteral("<td>x").repeated(count)
                + QStringLiteral("<tr><td>x").repeated(count) + QStringLiteral("</table>");
     },
     2000},
    {"tens of thousands of rows",
     [](int count) { return QStringLiteral("<table>") + QStringLiteral("<tr><td>x").repeated(count) + QStringLiteral("</table>"); },
     60000},
};

// The counts each text is read at in a browser: pages a browser lays out
// at once.
constexpr int FewRepeats = 10;
constexpr int MoreRepeats = 20;

} // namespace

TEST_F(MeasuringCost, ATextTooCostlyToLayOutGetsAHeightThatHoldsItWhole)
{
    // Past what its length allows, each text is not laid out but given the
    // height that holds it whole (and the build report says so).  How high
    // a browser lays it out is read of small copies of it, which a browser
    // lays out at once, each repeat adding the same: the height holds the
    // whole text in both browsers.
    QStringList blocks;
    for (const CostlyCountCase &c : CostlyCounts)
        for (const int count : {FewRepeats, MoreRepeats})
            blocks << MeasuringPageInBrowsers::block(CostBox, c.text(count), true);
    const QString page = MeasuringPageInBrowsers::measuringPage(blocks, true);
    QString error;
    const QList<int> chromium = MeasuringPageInBrowsers::browserMeasures(m_folder.path(), page, &error);
    ASSERT_EQ(chromium.size(), blocks.size()) << "Chromium: " << error.toStdString();
    const QList<int> firefox = MeasuringPageInBrowsers::browserMeasures(m_folder.path(), page, &error,
                                                                         MeasuringPageInBrowsers::visitorsFirefoxDom);
    ASSERT_EQ(firefox.size(), blocks.size()) << "Firefox: " << error.toStdString();
    std::printf("%-52s %9s %9s %9s\n", "text", "given", "Chromium", "Firefox");
    for (size_t i = 0; i < std::size(CostlyCounts); ++i) {
        const CostlyCountCase &c = CostlyCounts[i];
        const DivMeasurer::Size size = m_measurer.measured(CostBox, c.text(c.costly), true);
        EXPECT_TRUE(size.bounded) << c.name;
        const auto atCostly = [&](const QList<int> &heights) {
            const qint64 few = heights[int(2 * i)];
            const qint64 perRepeat = (heights[int(2 * i + 1)] - few) / (MoreRepeats - FewRepeats);
            return few + perRepeat * (c.costly - FewRepeats);
        };
        const qint64 inChromium = std::min<qint64>(atCostly(chromium), MeasuredNumbers::MaxLength);
        const qint64 inFirefox = std::min<qint64>(atCostly(firefox), MeasuredNumbers::MaxLength);
        std::printf("%-52s %9d %9lld %9lld\n", c.name, size.pixels, static_cast<long long>(inChromium),
                    static_cast<long long>(inFirefox));
        EXPECT_GE(size.pixels, std::max(inChromium, inFirefox)) << c.name;
    }
}

namespace {

// A megabyte of crafted markup of a shape, about.
QString megabyteOf(const std::function<QString(int)> &unit)
{
    QString text;
    for (int i = 0; text.size() < 1024 * 1024; ++i)
        text += unit(i);
    return text;
}

} // namespace

TEST_F(MeasuringCost, AHeightThatHoldsATextWholeTakesMemoryInProportionToIt)
{
    // Read once without a parse tree: a megabyte of tags nested a hundred
    // thousand deep, of attributes on one start or end tag, of rules of a
    // style sheet or of classes of one element, holds a few hundred bytes
    // for each tag at most.
    const auto attribute = [](int i) { return QStringLiteral(" a%1=%1").arg(i); };
    const struct
    {
        const char *name;
        QString text;
    } cases[] = {
        {"nested tags", QStringLiteral("<div>").repeated(200000) + QStringLiteral("x")},
        {"attributes of a start tag", QStringLiteral("<b") + megabyteOf(attribute) + QStringLiteral(">x</b>")},
        {"attributes of an end tag", QStringLiteral("<b>x</b") + megabyteOf(attribute) + QStringLiteral(">y")},
        {"a style sheet", QStringLiteral("<style>") + megabyteOf([](int i) { return QStringLiteral(".c%1{padding:%1px}").arg(i); })
                              + QStringLiteral("</style><p class=c1>x")},
        {"classes of an element",
         QStringLiteral("<p class=\"") + megabyteOf([](int i) { return QStringLiteral("c%1 ").arg(i); }) + QStringLiteral("\">x")},
    };
    constexpr qint64 MostMemory = 160 * 1024 * 1024;
    (void)WholeHeight::of(CostBox, QStringLiteral("x"));
    if (!ProcessMemory::restartPeak())
        GTEST_SKIP() << "the system keeps no peak of the memory that can be restarted";
    for (const auto &c : cases) {
        ProcessMemory::restartPeak();
        const qint64 before = ProcessMemory::resident();
        const qint64 height = WholeHeight::of(CostBox, c.text);
        const qint64 peak = ProcessMemory::peak() - before;
        std::printf("%-28s %8lld chars %8lld KB at the peak, height %lld\n", c.name, static_cast<long long>(c.text.size()),
                    static_cast<long long>(peak / 1024), static_cast<long long>(height));
        EXPECT_GT(height, 0) << c.name;
        EXPECT_LT(peak, MostMemory) << c.name << ": " << peak / (1024 * 1024) << " MB at the peak";
    }
}
