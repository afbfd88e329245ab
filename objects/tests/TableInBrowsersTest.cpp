// Table objects built in the site's four models, in a wide box and in a
// narrow one, as Chromium (with the program's fonts) and Firefox ESR (with
// the machine's fonts and the site's own) lay them out: each cell holds its
// text, and each box holds its table whole.  Texts that wrap in their cells
// onto more lines than the grid's rows hold must grow the rows they end in,
// as the browser's own table would.

#include "BuildTestSite.h"
#include "BuiltPageCheck.h"
#include "PageObjectKinds.h"
#include "PhpServer.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "TableObject.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <map>

namespace {

using BuiltPageCheck::Browser;

struct TableModel
{
    const char *folder;
    qint32 menuType;
    const char *path;
    const char *colour;
};

const TableModel TableModels[] = {
    {"essenziale", 0, "Moderni\\Essenziale", "#2E6DA4"},
    {"lavagna", 0, "Moderni\\Lavagna", "#2FA3C7"},
    {"orizzonte", 1, "Moderni\\Orizzonte", "#1F5F8B"},
    {"carta", 1, "Moderni\\Carta", "#34495E"},
};

// The home page's grid: the wide box over two of its three columns in a row
// of its own, the narrow box in one column of the next row, so that each
// box is as high as its table was measured.
constexpr qint16 PageColumns = 3;
const QString WideKey = QStringLiteral("4_01");
const QString NarrowKey = QStringLiteral("4_02");

// Four rows of 450 twips and four columns of 1,500 and 1,200 twips, the
// cells (0, 1) and (0, 2) one, and (1, 0) and (2, 0) one; rows made for one
// line of text each, as a table is whose texts were given outside the grid's
// editor.  The last cell's text, and the one of the cell two rows high,
// wrap onto more lines than the rows hold; the one two rows high is placed
// in the middle of its free height.  A narrow box leaves out the last
// columns (in a vertical model's all but the first: the cell across the
// second and third ends past it).
void fillTable(TableObject &table)
{
    TableGrid &grid = table.Grid();
    TableFrame frame = grid.Frame();
    frame.ColPos = {0, 1500, 2700, 3900, 5100};
    frame.RowPos = {0, 450, 900, 1350, 1800};
    frame.BorderWidth = 15;
    frame.MARGIN = 60;
    grid.SetFrame(frame);
    EXPECT_EQ(grid.Merge(TableGrid::Direction::Across, 0, 1), TableGrid::Edit::Ok);
    EXPECT_EQ(grid.Merge(TableGrid::Direction::Down, 1, 0), TableGrid::Edit::Ok);
    const QStringList texts{"Giorno", "Orario unito", "", "Note",
                            "Aperto tutti i giorni della settimana, festivi compresi", "9-13", "15-19", "si",
                            "", "9-12", "chiuso", "no",
                            "Domenica", "-", "-", "Un testo lungo che va a capo pi\u00f9 volte nella cella"};
    for (int row = 0; row < grid.Rows(); ++row)
        for (int col = 0; col < grid.Cols(); ++col)
            grid.Cell(row, col).Text = texts[row * grid.Cols() + col];
    grid.Cell(1, 0).AlignVertical = 1;
}

QString homePage(const TableModel &model)
{
    return QString::fromLatin1(model.folder) + QStringLiteral("/home.html");
}

// For each table box of a page: its height, the height its content takes,
// and the cells whose text needs more room than their block gives it.
const char *TableCollect = R"js(
function collect(page, d, out) {
  var blocks = d.getElementsByTagName('div');
  for (var i = 0; i < blocks.length; ++i) {
    var box = blocks[i];
    if (!/^4_\d\d+$/.test(box.id)) continue;
    var cut = [], cells = box.querySelectorAll('div[style*="absolute"]');
    for (var c = 0; c < cells.length; ++c)
      if (cells[c].scrollHeight > cells[c].clientHeight)
        cut.push(cells[c].textContent.substring(0, 14) + ' ' + cells[c].scrollHeight + '/' + cells[c].clientHeight);
    out.push([page, box.id, box.clientHeight, box.scrollHeight, cells.length, cut.join(', ')].join('|'));
  }
}
)js";

struct TableReading
{
    int box = 0;
    int content = 0;
    int cells = 0;
    QString cutCells;
};

// The home page of each model, built once for every test and served by
// PHP's server; each browser reads every page in one run.
class TableInBrowsers : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegisterPageObjectKinds();
        s_root = new TestFolder;
        s_problems = new QStringList;
        QStringList pages;
        for (const TableModel &model : TableModels) {
            build(model);
            pages << homePage(model);
        }
        s_root->write(QStringLiteral("driver.html"),
                      BuiltPageCheck::driverPage(pages, QString::fromUtf8(TableCollect)).toUtf8());
        s_server = new PhpServer(s_root->path());
    }

    static void TearDownTestSuite()
    {
        delete s_server;
        delete s_problems;
        delete s_root;
        s_server = nullptr;
        s_problems = nullptr;
        s_root = nullptr;
    }

    static void build(const TableModel &model)
    {
        RenderHostScope host;
        ScriptedPrompter prompter;
        PrompterScope prompterScope{prompter};
        Site site;
        site.setMenuType(model.menuType);
        site.setModelPath(QString::fromLatin1(model.path));
        site.setModelColor(QString::fromLatin1(model.colour));
        site.setTitle(QStringLiteral("Orari"));
        Page &home = site.PageHome();
        home.setCols(PageColumns);
        home.setRows(2);
        TableObject &wide = placeOn<TableObject>(home, WideKey, 0);
        wide.setHor(2);
        fillTable(wide);
        fillTable(placeOn<TableObject>(home, NarrowKey, PageColumns));
        const QString folder = QString::fromLatin1(model.folder);
        QDir(s_root->path()).mkpath(folder);
        if (!site.Build_All(s_root->file(folder), QString()))
            *s_problems << folder + QStringLiteral(": ") + site.BuildFailures().join(QStringLiteral(", "));
        // The narrow box leaves the last columns out, and says so.
        for (const BuildContext::Warning &warning : site.BuildWarnings())
            if (warning.kind != BuildContext::WarningKind::TableColumns || warning.object != "home/" + NarrowKey)
                *s_problems << folder + QStringLiteral(": ") + warning.object + QStringLiteral(" ") + warning.reason;
        site.Reset();
    }

    // By page and box ("carta/home.html|4_01"), or why there is nothing.
    static const std::map<QString, TableReading> &readingsOf(Browser browser, QString *error)
    {
        static std::map<Browser, std::map<QString, TableReading>> read;
        static std::map<Browser, QString> errors;
        if (!read.contains(browser)) {
            const BuiltPageCheck::DriverRun run =
                BuiltPageCheck::runDriver(s_server->base() + QStringLiteral("driver.html"), browser, 10000);
            std::map<QString, TableReading> &readings = read[browser];
            if (const std::optional<QString> result = run.result()) {
                for (const QString &line : result->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                    const QStringList parts = line.split(QLatin1Char('|'));
                    if (parts.size() == 6)
                        readings[parts[0] + QLatin1Char('|') + parts[1]] = {parts[2].toInt(), parts[3].toInt(),
                                                                           parts[4].toInt(), parts[5]};
                }
            } else {
                errors[browser] = run.whyNoResult();
            }
        }
        *error = errors[browser];
        return read[browser];
    }

    static TestFolder *s_root;
    static QStringList *s_problems;
    static PhpServer *s_server;
};

TestFolder *TableInBrowsers::s_root = nullptr;
QStringList *TableInBrowsers::s_problems = nullptr;
PhpServer *TableInBrowsers::s_server = nullptr;

TEST_F(TableInBrowsers, EveryCellAndEveryTableIsWholeInWideAndNarrowBoxesInBothBrowsers)
{
    ASSERT_TRUE(s_problems->isEmpty()) << s_problems->join('\n').toStdString();
    ASSERT_FALSE(s_server->base().isEmpty()) << s_server->log().toStdString();
    for (const Browser browser : {Browser::Chromium, Browser::FirefoxVisitor}) {
        const char *name = BuiltPageCheck::nameOf(browser);
        if (!BuiltPageCheck::present(browser)) {
            ADD_FAILURE() << name << " is not installed";
            continue;
        }
        QString error;
        const std::map<QString, TableReading> &readings = readingsOf(browser, &error);
        ASSERT_TRUE(error.isEmpty()) << name << ": " << error.toStdString();
        ASSERT_EQ(readings.size(), 2 * std::size(TableModels)) << name;
        std::printf("%s\n%-30s %5s %8s\n", name, "box", "high", "content");
        for (const auto &[where, table] : readings) {
            std::printf("%-30s %5d %8d  %s\n", where.toUtf8().constData(), table.box, table.content,
                        table.cutCells.toUtf8().constData());
            // Fourteen cells of their own; a narrow box leaves the last
            // columns out, or more, but shows the first.
            if (where.endsWith(WideKey)) {
                EXPECT_EQ(table.cells, 14) << name << ", " << where.toStdString();
            } else {
                EXPECT_GE(table.cells, 3) << name << ", " << where.toStdString();
                EXPECT_LT(table.cells, 14) << name << ", " << where.toStdString();
            }
            EXPECT_LE(table.content, table.box) << name << ", " << where.toStdString() << ": the table takes "
                                                << table.content << " px in a box of " << table.box;
            EXPECT_EQ(table.cutCells, QString()) << name << ", " << where.toStdString() << ": cells too low";
        }
    }
}

TEST_F(TableInBrowsers, TheTablesSideBySideInBothBrowsers)
{
    if (!BuiltPageCheck::present(Browser::Chromium) || !BuiltPageCheck::present(Browser::FirefoxVisitor))
        GTEST_SKIP() << "Chromium or Firefox is not installed";
    for (const TableModel &model : {TableModels[0], TableModels[3]}) {
        const QString picture = QCoreApplication::applicationDirPath() + QStringLiteral("/table-")
                                + QString::fromLatin1(model.folder) + QStringLiteral("-chromium-firefox.png");
        EXPECT_EQ(BuiltPageCheck::sideBySide(s_server->base() + homePage(model), QSize(1100, 700), Browser::Chromium,
                                             Browser::FirefoxVisitor, s_root->path(), picture),
                  QString())
            << model.folder;
    }
}

} // namespace
