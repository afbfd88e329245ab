#include "DivMeasurer.h"

#include "CurrentFolder.h"
#include "HeadlessChromium.h"
#include "MeasuringWork.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString CostlyBlankPage = QStringLiteral(LUMBRA_SOURCE_DIR "/data/res/_blank.html");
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
    DivMeasurer m_measurer{CostlyBlankPage};
};

// The height Chromium gives content in the box, as a visitor sees it.
int chromiumHeightOf(const QString &folder, const QString &content, QString *error)
{
    QFile file(CostlyBlankPage);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QString page = QString::fromUtf8(file.readAll());
    page.replace(QStringLiteral("<body></body>"),
                 QStringLiteral("<body><div id=\"m\" style=\"width:400px\">") + content
                     + QStringLiteral("</div><script>window.onload=function(){document.body.setAttribute("
                                      "'data-result',document.getElementById('m').offsetHeight);};</script></body>"));
    const QString path = folder + QStringLiteral("/costly.html");
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(page.toUtf8());
    out.close();
    const QString dom = HeadlessChromium::dumpDom(path, error);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("data-result=\"([0-9]+)\"")).match(dom);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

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

TEST_F(MeasuringCost, ATextTooCostlyToLayOutGetsAHeightThatHoldsItWhole)
{
    // Words under 500 padded elements, each of which the engine must look
    // at for every word, and rules of one class each picking every
    // paragraph: past what their length allows, they are not laid out but
    // given a height that holds them whole in a browser.
    const QString padded = wordsAfterOpening(QStringLiteral("<span style=\"padding:1px\">").repeated(500), 64 * 1024);
    const QString oneClass = QStringLiteral("<style>") + QStringLiteral(".a{color:red}").repeated(4000)
                             + QStringLiteral("</style>") + QStringLiteral("<p class=a>x").repeated(4000);
    // One long row over thousands of short ones, whose grid the engine
    // would hold whole (gigabytes past a hundred KB), and tens of thousands
    // of rows, for each cell of which the engine would look up through
    // every row above.
    const QString longRow = QStringLiteral("<table><tr>") + QStringLiteral("<td>x").repeated(2000)
                            + QStringLiteral("<tr><td>x").repeated(2000) + QStringLiteral("</table>");
    const QString rows = QStringLiteral("<table>") + QStringLiteral("<tr><td>x").repeated(60000) + QStringLiteral("</table>");
    for (const QString &content : {padded, oneClass, longRow, rows}) {
        const DivMeasurer::Size size = m_measurer.measured(CostBox, content, true);
        EXPECT_TRUE(size.bounded) << content.left(60).toStdString();
        if (!HeadlessChromium::present())
            continue;
        QString error;
        const int browser = chromiumHeightOf(m_folder.path(), content, &error);
        ASSERT_GT(browser, 0) << error.toStdString();
        EXPECT_GE(size.pixels, browser) << content.left(60).toStdString();
    }
}
