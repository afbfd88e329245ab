// Built sites holding every kind of page object, opened as their visitors
// open them: in Chromium with the program's font set-up (the fonts the
// program measures with) and in Chromium and Firefox ESR with only the
// machine's fonts and the site's own: every entry of the main menu stays on
// its line, no script fails, and no object's content is taller than its
// box.  One browser run reads all pages for each test.

#include "richtext/RichTextFixtures.h"
#include "BuildTestSite.h"
#include "BuiltPageCheck.h"
#include "FlashObject.h"
#include "FormFixtures.h"
#include "FormObject.h"
#include "GalleryFixtures.h"
#include "GalleryObject.h"
#include "HTMLObject.h"
#include "ImageObject.h"
#include "PageObjectKinds.h"
#include "PhpServer.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "SlideShowObject.h"
#include "TableObject.h"
#include "TestEnvironment.h"
#include "TextObject.h"
#include "VideoObject.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using BuiltPageCheck::Browser;

// A picture of one colour with a darker frame, so that a screenshot shows
// where it lies.
QString picture(TestFolder &sources, const QString &name, int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour.darker(150));
    QPainter painter(&image);
    painter.fillRect(4, 4, width - 8, height - 8, colour);
    painter.end();
    const QString path = sources.file(name);
    QByteArray format = QFileInfo(name).suffix().toLower().toLatin1();
    EXPECT_TRUE(image.save(path, format == "jpg" ? "jpeg" : format.constData())) << name.toStdString();
    return path;
}

// A text in the fonts the program pins, with the words that a wider face
// would push onto another line.
QString TextRtf()
{
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl\r\n{\\f0\\fswiss Tahoma;}\r\n{\\f1\\fswiss Verdana;}\r\n"
                          "{\\f2\\fswiss Arial;}\r\n{\\f3\\froman Times New Roman;}\r\n}\r\n"
                          "{\\colortbl\\red0\\green0\\blue0;\\red128\\green0\\blue0;}\r\n"
                          "\\f0\\fs16 Benvenuti nel nostro sito: qui trovate gli orari, i prezzi e le novit\\'e0 della "
                          "settimana, con le foto degli ultimi lavori.\\par\r\n"
                          "\\f1\\fs18\\b Verdana in grassetto\\b0 per i titoli e un testo che va a capo.\\par\r\n"
                          "\\f2\\fs20\\i Arial in corsivo,\\i0  con qualche parola in pi\\'f9 per riempire la riga.\\par\r\n"
                          "\\f3\\fs24 Times New Roman per finire, gjpqy.\\par}");
}

// Lines that hold several fonts and sizes at once, with raised and lowered
// letters: each line is as high as its tallest font.
QString MixedLinesRtf()
{
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl\r\n{\\f0\\fswiss Tahoma;}\r\n{\\f1\\fswiss Verdana;}\r\n"
                          "{\\f2\\fswiss Arial;}\r\n{\\f3\\froman Times New Roman;}\r\n"
                          "{\\f4\\fmodern Courier New;}\r\n}\r\n"
                          "\\f0\\fs16 Tahoma piccolo \\f1\\fs28 Verdana grande \\f3\\fs20 e Times, "
                          "\\f4\\fs18 Courier x\\super 2\\nosupersub  \\f2\\fs22 Arial y\\sub 3\\nosupersub  "
                          "\\f0\\fs36 Tahoma \\f3\\fs14 minuscolo, \\f1\\fs16\\b grassetto\\b0 , "
                          "\\f2\\fs16\\i corsivo\\i0  e ancora parole per andare a capo.\\par\r\n"
                          "\\f3\\fs48 Grande\\f0\\fs16  e piccolo\\line\r\n"
                          "\\f4\\fs20 Riga nuova\\f1\\fs24  alta\\par}");
}

// Every kind of field, with captions at the left or above and the
// conditions to accept.
void fillForm(FormObject &form, bool captionsLeft)
{
    form.setMailTo(QStringLiteral("info@esempio.it"));
    form.setLeftLabel(captionsLeft);
    FormFieldItem mail = field(QStringLiteral("Posta elettronica"), FormFieldText, true);
    mail.setMail(true);
    FormFieldItem notes = field(QStringLiteral("Messaggio"), FormFieldText, false);
    notes.setRows(4);
    FormFieldItem city = field(QStringLiteral("Citt\u00e0"), FormFieldText, false);
    city.setItemSize(FormFieldMedium);
    FormFieldItem code = field(QStringLiteral("CAP"), FormFieldText, false);
    code.setItemSize(FormFieldShort);
    form.setListItem({field(QStringLiteral("Nome e cognome"), FormFieldText, true), mail, city, code, notes,
                      field(QStringLiteral("Provincia"), FormFieldList, true, {"Roma", "Milano", "Napoli"}),
                      field(QStringLiteral("Interessi"), FormFieldMultipleChoice, false, {"Sport", "Musica", "Viaggi"}),
                      field(QStringLiteral("Contatto preferito"), FormFieldSingleChoice, true,
                            {"Telefono", "Posta elettronica"})});
    form.setAcceptEnable(true);
    form.setAcceptTitle(QStringLiteral("Privacy"));
    form.setAcceptMsg(QStringLiteral("I dati sono trattati secondo la legge sulla privacy e non sono ceduti a terzi."));
}

// A table of three columns and three rows in the grid's own font: the cells
// (0, 1) and (0, 2) are one, and the last row holds a line that fills its
// cell in the pinned face.
void fillTable(TableObject &table)
{
    TableGrid &grid = table.Grid();
    TableFrame frame = grid.Frame();
    frame.ColPos = {0, 1200, 2250, 3300};
    frame.RowPos = {0, 450, 900, 1350};
    frame.BorderWidth = 15;
    frame.MARGIN = 45;
    grid.SetFrame(frame);
    EXPECT_EQ(grid.Merge(TableGrid::Direction::Across, 0, 1), TableGrid::Edit::Ok);
    const QStringList texts{"Giorno", "Orario unito", "", "Luned\u00ec", "9-13", "15-19", "Sabato", "chiuso il",
                            "pomeriggio"};
    for (int row = 0; row < grid.Rows(); ++row)
        for (int col = 0; col < grid.Cols(); ++col)
            grid.Cell(row, col).Text = texts[row * 3 + col];
}

// The pages of one site: every kind of object on the home page, a page of
// its own for the form with captions above, a gallery and a slide show.
void fillSite(Site &site, TestFolder &sources)
{
    site.setTitle(QStringLiteral("Tutti gli oggetti"));
    Page &home = site.PageHome();
    home.setRows(5);
    home.setCols(3);

    TextObject &text = placeOn<TextObject>(home, QStringLiteral("0_01"), 0);
    text.setText(TextRtf());
    // A title and a description of several lines each.
    text.Aspect()->setTitle(
        QStringLiteral("Benvenuti nel sito del circolo fotografico, aperto a tutti gli appassionati"));
    text.Aspect()->setDescription(QStringLiteral("Aggiornato ogni settimana, anche la domenica, con le notizie del "
                                                 "circolo, gli orari delle uscite e le foto dei soci"));

    ImageObject &image = placeOn<ImageObject>(home, QStringLiteral("1_01"), 1);
    image.setFileName(picture(sources, QStringLiteral("negozio.jpg"), 400, 300, QColor(70, 130, 180)));
    image.setDescription(QStringLiteral("Il negozio"));

    HTMLObject &code = placeOn<HTMLObject>(home, QStringLiteral("7_01"), 2);
    code.setText(QStringLiteral("<b>Codice</b> scritto a mano"));
    code.setHeight(40);

    TableObject &table = placeOn<TableObject>(home, QStringLiteral("4_01"), 3);
    fillTable(table);
    table.Aspect()->setTitle(QStringLiteral("Orari"));

    GalleryObject &gallery = placeOn<GalleryObject>(home, QStringLiteral("5_01"), 4);
    gallery.setCreatePopUp(true);
    gallery.ListItem().push_back(MakeGalleryItem(
        picture(sources, QStringLiteral("mare.jpg"), 800, 600, QColor(30, 110, 200)), QStringLiteral("Il mare d'inverno"),
        QStringLiteral("Onde alte sulla spiaggia")));
    gallery.ListItem().push_back(MakeGalleryItem(picture(sources, QStringLiteral("monti.png"), 300, 500, Qt::darkGreen),
                                                 QStringLiteral("Monti")));
    gallery.ListItem().push_back(MakeGalleryItem(picture(sources, QStringLiteral("lago.bmp"), 200, 120, Qt::cyan)));

    SlideShowObject &show = placeOn<SlideShowObject>(home, QStringLiteral("6_01"), 5);
    for (const auto &[name, colour] : {std::pair{"uno.png", QColor(Qt::red)}, std::pair{"due.jpg", QColor(Qt::darkYellow)}}) {
        auto slide = std::make_unique<SlideItem>();
        slide->setFileName(picture(sources, QString::fromLatin1(name), 640, 480, colour));
        slide->setDescription(QStringLiteral("Diapositiva ") + QString::fromLatin1(name));
        show.ListItem().push_back(std::move(slide));
    }
    show.setEnableFullScreen(true);

    FormObject &form = placeOn<FormObject>(home, QStringLiteral("8_01"), 6);
    form.setHor(2);
    fillForm(form, true);
    form.Aspect()->setTitle(QStringLiteral("Scriveteci"));

    placeOn<FlashObject>(home, QStringLiteral("2_01"), 9).setFileName(sources.write("film.swf", "FWS movie"));
    VideoObject &video = placeOn<VideoObject>(home, QStringLiteral("3_01"), 10);
    video.setFileName(sources.write("film.mov", "moov"));
    video.setWidth(240);
    video.setHeight(180);

    Page &about = AddPage(site, QStringLiteral("pg001"), QStringLiteral("menu"), 0, QStringLiteral("Chi siamo"));
    about.setCols(2);
    TextObject &story = placeOn<TextObject>(about, QStringLiteral("0_01"), 0);
    story.setText(RichTextFixtures::fixtureRtf(QStringLiteral("lettera")));
    placeOn<TableObject>(about, QStringLiteral("4_01"), 1).Grid() = table.Grid();

    Page &contact = AddPage(site, QStringLiteral("pg002"), QStringLiteral("menu"), 1, QStringLiteral("Contatti (modulo)"));
    contact.setCols(3);
    FormObject &narrow = placeOn<FormObject>(contact, QStringLiteral("8_01"), 0);
    fillForm(narrow, false);

    // Every text the word processor wrote, and one that mixes fonts, sizes,
    // raised and lowered letters on its lines: each in the first of three
    // columns of a row of its own, which is as high as the text.
    Page &texts = AddPage(site, QStringLiteral("pg003"), QStringLiteral("menu"), 2, QStringLiteral("Dove siamo"));
    texts.setCols(3);
    texts.setRows(4);
    QStringList rtfs;
    for (const QString &name : RichTextFixtures::wordProcessorFixtures())
        rtfs << RichTextFixtures::fixtureRtf(name);
    rtfs << MixedLinesRtf();
    for (qsizetype i = 0; i < rtfs.size(); ++i)
        placeOn<TextObject>(texts, QStringLiteral("0_%1").arg(i + 10), qint16(3 * i)).setText(rtfs[i]);
    AddPage(site, QStringLiteral("pg004"), QStringLiteral("menu"), 3, QStringLiteral("Prodotti e servizi"));
}

const QStringList PageFiles{QStringLiteral("home.html"), QStringLiteral("pg001.html"), QStringLiteral("pg002.html"),
                            QStringLiteral("pg003.html")};

// Two sites, one on a model with a vertical menu and one on a model with a
// horizontal menu, built once for every test and served by PHP's server.
class BuiltSiteInBrowsers : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegisterPageObjectKinds();
        s_root = new TestFolder;
        s_problems = new QStringList;
        buildSite(QStringLiteral("verticale"), 0, QStringLiteral("Moderni\\Essenziale"), QStringLiteral("#2E6DA4"));
        buildSite(QStringLiteral("orizzontale"), 1, QStringLiteral("Moderni\\Orizzonte"), QStringLiteral("#1F5F8B"));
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

    static void buildSite(const QString &folder, qint32 menuType, const QString &model, const QString &colour)
    {
        RenderHostScope host;
        ScriptedPrompter prompter;
        PrompterScope prompterScope{prompter};
        TestFolder sources;
        Site site;
        site.setMenuType(menuType);
        site.setModelPath(model);
        site.setModelColor(colour);
        fillSite(site, sources);
        QDir(s_root->path()).mkpath(folder);
        if (!site.Build_All(s_root->file(folder), QString()))
            *s_problems << folder + QStringLiteral(": ") + site.BuildFailures().join(QStringLiteral(", "));
        // The Flash movie and the ".mov" video are there for their boxes;
        // that no browser plays them is told, and expected.
        for (const BuildContext::Warning &warning : site.BuildWarnings())
            if (warning.kind != BuildContext::WarningKind::NoBrowserPlays)
                *s_problems << folder + QStringLiteral(": ") + warning.file + QStringLiteral(" ") + warning.reason;
        site.Reset();
    }

    static QStringList pages()
    {
        QStringList all;
        for (const QString &folder : {QStringLiteral("verticale"), QStringLiteral("orizzontale")})
            for (const QString &page : PageFiles)
                all << folder + QLatin1Char('/') + page;
        return all;
    }

    // What browser found in every page, read once for all the tests.
    static const BuiltPageCheck::Report &reportOf(Browser browser)
    {
        static std::map<Browser, BuiltPageCheck::Report> read;
        auto found = read.find(browser);
        if (found == read.end())
            found = read.emplace(browser, BuiltPageCheck::inspect(s_root->path(), s_server->base(), pages(), browser))
                        .first;
        return found->second;
    }

    // The pages ran without a script error, every box was read and every
    // entry of the main menu lies on one line.
    static void expectMenusOnOneLine(Browser browser)
    {
        if (!BuiltPageCheck::present(browser))
            GTEST_SKIP() << BuiltPageCheck::nameOf(browser) << " is not installed";
        ASSERT_TRUE(s_problems->isEmpty()) << s_problems->join('\n').toStdString();
        ASSERT_FALSE(s_server->base().isEmpty()) << s_server->log().toStdString();
        const BuiltPageCheck::Report &report = reportOf(browser);
        ASSERT_TRUE(report.error.isEmpty()) << report.error.toStdString();
        // Nine kinds on the home page, two objects, one and four texts on
        // the others, twice.
        EXPECT_EQ(report.boxes.size(), 2 * (9 + 2 + 1 + 4)) << BuiltPageCheck::nameOf(browser);
        for (const BuiltPageCheck::Box &box : report.boxes)
            std::printf("%-22s %-5s %5d %5d\n", box.page.toUtf8().constData(), box.id.toUtf8().constData(),
                        box.scrollHeight, box.clientHeight);
        EXPECT_EQ(report.menu.size(), 2 * 4 * 5) << "five entries a page";
        for (const BuiltPageCheck::MenuEntry &entry : report.menu)
            EXPECT_EQ(entry.lines, 1) << BuiltPageCheck::nameOf(browser) << ": " << entry.page.toStdString() << " \""
                                      << entry.text.toStdString() << "\"";
        EXPECT_FALSE(report.console.contains(QStringLiteral("Uncaught"))) << report.console.toStdString();
    }

    // No object's content is taller than its box.
    static void expectWhole(Browser browser)
    {
        if (!BuiltPageCheck::present(browser))
            GTEST_SKIP() << BuiltPageCheck::nameOf(browser) << " is not installed";
        const BuiltPageCheck::Report &report = reportOf(browser);
        ASSERT_TRUE(report.error.isEmpty()) << report.error.toStdString();
        for (const BuiltPageCheck::Box &box : report.boxes)
            EXPECT_FALSE(box.overflows()) << BuiltPageCheck::nameOf(browser) << ": " << box.page.toStdString() << " "
                                          << box.id.toStdString() << " holds " << box.scrollHeight << " px in "
                                          << box.clientHeight;
    }

    static TestFolder *s_root;
    static QStringList *s_problems;
    static PhpServer *s_server;
};

TestFolder *BuiltSiteInBrowsers::s_root = nullptr;
QStringList *BuiltSiteInBrowsers::s_problems = nullptr;
PhpServer *BuiltSiteInBrowsers::s_server = nullptr;

TEST_F(BuiltSiteInBrowsers, MenuEntriesStayOnTheirLinesInChromiumWithTheProgramsFonts)
{
    expectMenusOnOneLine(Browser::Chromium);
}

TEST_F(BuiltSiteInBrowsers, MenuEntriesStayOnTheirLinesInChromiumWithTheVisitorsFonts)
{
    expectMenusOnOneLine(Browser::ChromiumVisitor);
}

TEST_F(BuiltSiteInBrowsers, MenuEntriesStayOnTheirLinesInFirefoxWithTheVisitorsFonts)
{
    expectMenusOnOneLine(Browser::FirefoxVisitor);
}

TEST_F(BuiltSiteInBrowsers, EveryObjectIsWholeInChromiumWithTheProgramsFonts)
{
    expectWhole(Browser::Chromium);
}

TEST_F(BuiltSiteInBrowsers, EveryObjectIsWholeInChromiumWithTheVisitorsFonts)
{
    expectWhole(Browser::ChromiumVisitor);
}

TEST_F(BuiltSiteInBrowsers, EveryObjectIsWholeInFirefoxWithTheVisitorsFonts)
{
    expectWhole(Browser::FirefoxVisitor);
}

TEST_F(BuiltSiteInBrowsers, TheHomePageSideBySideInBothBrowsers)
{
    if (!BuiltPageCheck::present(Browser::ChromiumVisitor) || !BuiltPageCheck::present(Browser::FirefoxVisitor))
        GTEST_SKIP() << "Chromium or Firefox is not installed";
    const QSize size(1100, 1500);
    // A server of its own: PHP's serves one request at a time, and a browser
    // may still hold a stream of a video an earlier test's pages opened.
    const PhpServer server(s_root->path());
    ASSERT_FALSE(server.base().isEmpty()) << server.log().toStdString();
    const QString url = server.base() + QStringLiteral("orizzontale/home.html");
    const QString sheet = QCoreApplication::applicationDirPath() + QStringLiteral("/built-site-chromium-firefox.png");
    EXPECT_EQ(BuiltPageCheck::sideBySide(url, size, Browser::ChromiumVisitor, Browser::FirefoxVisitor, s_root->path(),
                                         sheet),
              QString());
}

} // namespace
