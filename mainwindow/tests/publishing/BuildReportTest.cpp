/*
 * Checks how the failures and warnings of a site build become the rows of a report, and how the
 * report window shows them. In the build tests a small site with planted faults goes through
 * Build_All, OfBuild turns what the site collected into rows, and these are compared with the
 * expected kind, object, file and reason. The window tests start from rows written by hand. The
 * window is inspected inside a callback queued in the prompter, which has to be there before Show
 * is called.
 */
#include "BuildReport.h"

#include "AppFolders.h"
#include "BuildReportWindow.h"
#include "BuiltSiteText.h"
#include "ErrorWords.h"
#include "GalleryItem.h"
#include "GalleryObject.h"
#include "ImageObject.h"
#include "IntroPage.h"
#include "PageObjectKinds.h"
#include "ProcessReads.h"
#include "QStringPrinter.h"
#include "ScriptedPrompter.h"
#include "SiteBuildFixture.h"
#include "SiteTestPages.h"
#include "SlideItem.h"
#include "SlideShowObject.h"
#include "SubMenuStyle.h"
#include "TestPictures.h"
#include "TextHeightRows.h"
#include "TextObject.h"
#include "UiTexts.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <algorithm>

// Beside the row's own type, where Google Test looks for it to print a row.
std::ostream &operator<<(std::ostream &out, const BuildReport::Row &row)
{
    // Joins the four fields with bars in the order of the report's columns, so that a failed
    // comparison can be read row by row.
    return out << row.kind.toStdString() << " | " << row.object.toStdString() << " | " << row.file.toStdString()
               << " | " << row.reason.toStdString();
}

namespace {

using Kind = BuildContext::WarningKind;

TEST(BuildReport, ListsWhatBrokeTheSiteBeforeWhatItWentWithout)
{
    ProgramFolderFixture program;
    RenderHostScope renderHost;
    ScriptedPrompter prompter;
    PrompterScope prompterScope(prompter);
    TestFolder output;
    Site site;
    ProgramFolderFixture::useModel(site);
    // The icon file is never written, which gives the build a warning beside the failure planted
    // below.
    site.setIcon(output.file("manca.ico"));
    Place(site.PageHome(), QStringLiteral("0_01"), 0, 20);
    // A page file that cannot be written: a folder stands in its place.
    QDir().mkpath(output.file("sito/home.html/occupato"));
    site.setBuildTest(false);
    // The unwritable page makes the result false, but warnings are collected in the same build, so
    // the report has rows of both sorts.
    ASSERT_FALSE(site.Build_All(output.file("sito"), QString()));

    const BuildReport report = BuildReport::OfBuild(site, false);
    EXPECT_EQ(report.heading(), GetResText(8));
    ASSERT_EQ(report.rows().size(), site.BuildFailures().size() + site.BuildWarnings().size());
    ASSERT_FALSE(site.BuildFailures().isEmpty());
    // A failure puts its whole text in the file column and leaves object and reason empty.
    EXPECT_EQ(report.rows().first(), (BuildReport::Row{"Errore", "", site.BuildFailures().first(), ""}));
    // Failures come first, so their number is the index of the first warning: with one failure,
    // the warning is at row 1.
    const qsizetype failures = site.BuildFailures().size();
    EXPECT_EQ(report.rows().at(failures).kind, BuildReport::KindName(site.BuildWarnings().first().kind));
    // Searches all rows, since the place of the icon among the warnings is not what this test
    // fixes.
    const bool iconListed = std::any_of(report.rows().cbegin(), report.rows().cend(), [&](const BuildReport::Row &row) {
        return row.kind == BuildReport::KindName(Kind::Icon) && row.file == output.file("manca.ico");
    });
    EXPECT_TRUE(iconListed);
    site.Reset();
}

TEST(BuildReport, TellsAFailedPictureByItsPageAndPlaceAndWhyInWords)
{
    ProgramFolderFixture program;
    RenderHostScope renderHost;
    ScriptedPrompter prompter;
    PrompterScope prompterScope(prompter);
    RegisterPageObjectKinds();
    TestFolder sources;
    TestFolder output;
    Site site;
    ProgramFolderFixture::useModel(site);
    Page &about = AddPage(site, QStringLiteral("pg001"), QStringLiteral("menu"), 0, QStringLiteral("Chi siamo"));
    about.setRows(2);
    about.setCols(2);
    // A picture too large to work (a small limit makes it so) and a damaged
    // one, the second row's second column.
    const TestPictures::PixelLimitScope limit(5'000);
    const QString large = sources.write(QStringLiteral("panorama.jpg"), TestPictures::jpegWithOrientation(
                                                                             TestPictures::photo(120, 80), 0));
    const QString damaged = sources.write(QStringLiteral("ritratto.jpg"), TestPictures::damagedJpeg());
    placeOn<ImageObject>(about, QStringLiteral("1_00"), 0).setFileName(large);
    // Cells are counted from zero along the rows. In a grid of two columns, index 3 is row 3 / 2 =
    // 1 and column 3 % 2 = 1, told to the user as row 2, column 2.
    placeOn<ImageObject>(about, QStringLiteral("1_01"), 3).setFileName(damaged);
    site.PageIntro().setDefault(false);
    // Just the path is set, no file is written, so the intro page contributes the row about a file
    // that does not exist.
    site.PageIntro().setFileName(sources.file(QStringLiteral("benvenuti.png")));
    site.setBuildTest(false);
    // Pictures that cannot be used are warnings: the build still succeeds, unlike one with a page
    // it cannot write.
    ASSERT_TRUE(site.Build_All(output.path(), QString()));

    const BuildReport report = BuildReport::OfBuild(site, true);
    // The whole list is compared, so the order counts too: the intro page first, then the objects
    // by their place on the page.
    EXPECT_EQ(report.rows(),
              (QList<BuildReport::Row>{
                  {BuildReport::KindName(Kind::IntroFile), "", sources.file(QStringLiteral("benvenuti.png")),
                   QStringLiteral("il file non esiste")},
                  {BuildReport::KindName(Kind::ObjectFile),
                   QStringLiteral("Oggetto Immagine, riga 1, colonna 1, della pagina \"Chi siamo\""), large,
                   ErrorWords::Of(AppError::PictureTooLarge)},
                  {BuildReport::KindName(Kind::ObjectFile),
                   QStringLiteral("Oggetto Immagine, riga 2, colonna 2, della pagina \"Chi siamo\""), damaged,
                   QStringLiteral("il file non è un'immagine in un formato riconosciuto oppure è danneggiato")}}));
    // 5,000 pixels are 0.005 megapixels, written with a decimal comma as in Italian.
    EXPECT_TRUE(report.rows().at(1).reason.contains(QStringLiteral("fino a 0,005 megapixel")));
    // Nothing of it in the pages a visitor reads.
    EXPECT_EQ(BuiltSiteText::ErrorTexts(output.path()), QStringList());

    // The callback runs while Show has the dialog open. It captures the report and the paths by
    // reference, which holds because they live until the end of the test.
    prompter.scriptDialog([&](QDialog &dialog) {
        auto &window = static_cast<BuildReportWindow &>(dialog);
        // Selecting a row is what fills the details below the list. Row 1 is the picture that is
        // too large, with all four fields present.
        window.list().setCurrentItem(window.list().topLevelItem(1));
        EXPECT_EQ(window.details().text(),
                  report.rows().at(1).kind + ": " + report.rows().at(1).object + "\nFile: " + large + "\nMotivo: "
                      + report.rows().at(1).reason);
        // Beside the test program, to be looked at.
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        // Lets pending layout and paint events run, so that the grabbed picture shows the selected
        // row and its details.
        QCoreApplication::processEvents();
        dialog.grab().save(folder + QStringLiteral("/build-report-pictures.png"));
        // Show returns true for a report that was shown, so the dialog has to be closed here for
        // the test to go on.
        dialog.accept();
    });
    EXPECT_TRUE(BuildReportWindow::Show(report, prompter));
    site.Reset();
}

TEST(BuildReport, APictureReplacedByAFileOfGigabytesIsLeftOutFromItsHeaderAndTold)
{
    ProgramFolderFixture program;
    RenderHostScope renderHost;
    ScriptedPrompter prompter;
    PrompterScope prompterScope(prompter);
    RegisterPageObjectKinds();
    TestFolder sources;
    // Each turn has its own site and output folder, so neither warnings nor written files carry
    // over from one kind of file to the next.
    for (const TestPictures::HugeFile &huge : TestPictures::hugeFiles()) {
        SCOPED_TRACE(huge.what);
        // Every picture the project chose, replaced since by such a file.
        const QString file = TestPictures::sparseFile(sources.file(QString::fromLatin1(huge.name)), huge.head);
        ASSERT_FALSE(file.isEmpty());
        Site site;
        ProgramFolderFixture::useModel(site);
        Page &about = AddPage(site, QStringLiteral("pg001"), QStringLiteral("menu"), 0, QStringLiteral("Chi siamo"));
        about.setRows(2);
        about.setCols(2);
        placeOn<ImageObject>(about, QStringLiteral("1_00"), 0).setFileName(file);
        auto slide = std::make_unique<SlideItem>();
        slide->setFileName(file);
        SlideShowObject &show = placeOn<SlideShowObject>(about, QStringLiteral("6_00"), 1);
        // After the move the list owns the slide, and the local pointer is empty.
        show.ListItem().push_back(std::move(slide));
        // Without the control bar, whose pictures the program folder here lacks.
        show.setAutoStart(true);
        auto picture = std::make_unique<GalleryItem>();
        picture->setFileName(file);
        placeOn<GalleryObject>(about, QStringLiteral("5_00"), 2).ListItem().push_back(std::move(picture));
        site.PageIntro().setDefault(false);
        site.PageIntro().setFileName(file);
        // A flag, shown as it is, from a file of its own.
        const QString flag =
            TestPictures::sparseFile(sources.file(QStringLiteral("bandiera-") + QString::fromLatin1(huge.name)), huge.head);
        ASSERT_FALSE(flag.isEmpty());
        site.PageIntro().setLangEnabled(0, true);
        site.PageIntro().setLangFile(0, flag);
        site.MenuSub().setEnabled(true);
        // The user's own settings, which the model's do not replace.
        site.MenuSub().setCustom(true);
        site.MenuSub().setBullet(file);
        site.setBuildTest(false);
        TestFolder output;
        // Created right before the build, so that the bytes spent on preparing the files are not
        // counted.
        const ReadCounter building;
        ASSERT_TRUE(site.Build_All(output.path(), QString())) << site.BuildFailures().join('\n').toStdString();
        // The intro page's picture and flag, the bullet, the three objects.
        constexpr int Roads = 6;
        // The bound is six times what one look may read. Reading even one of these files whole
        // would go far beyond it.
        EXPECT_LT(building.bytesRead(), Roads * TestPictures::OneLook) << "a look on each road";

        const QString why = ErrorWords::Of(huge.error);
        // Builds the expected wording from the object's name and its place, with row and column
        // counted from one.
        const auto object = [](const char *kind, int row, int column) {
            return QString::fromUtf8(kind)
                   + QStringLiteral(", riga %1, colonna %2, della pagina \"Chi siamo\"").arg(row).arg(column);
        };
        // Five of the six rows name the same file. Rows are not merged by path, so the user sees
        // each place that needs another picture. The slide show at index 1 is row 1, column 2; the
        // gallery at index 2 is row 2, column 1.
        EXPECT_EQ(BuildReport::OfBuild(site, true).rows(),
                  (QList<BuildReport::Row>{
                      {BuildReport::KindName(Kind::IntroFile), "", file, why},
                      {BuildReport::KindName(Kind::IntroFile), "", flag, why},
                      {BuildReport::KindName(Kind::Bullet), "", file, why},
                      {BuildReport::KindName(Kind::ObjectFile), object("Oggetto Immagine", 1, 1), file, why},
                      {BuildReport::KindName(Kind::ObjectFile), object("Oggetto SlideShow Immagini", 1, 2), file, why},
                      {BuildReport::KindName(Kind::ObjectFile), object("Oggetto Browser immagini", 2, 1), file, why}}));
        // Adds up the sizes of all files under the output folder. QFileInfo gives the full length
        // even of a sparse file, so a copied picture could not hide.
        qint64 written = 0;
        QDirIterator each(output.path(), QDir::Files, QDirIterator::Subdirectories);
        while (each.hasNext())
            written += QFileInfo(each.next()).size();
        EXPECT_LT(written, BoundedReading) << "nothing of the file in the site";
        site.Reset();
    }
}

TEST(BuildReport, NamesAnObjectTheSiteNoLongerHoldsAsTheBuildDid)
{
    Site site;
    // An empty site has no page pg009, and its home page holds no object 1_00. In both cases the
    // build's own name comes back unchanged, and a null name gives an empty text.
    EXPECT_EQ(BuildReport::ObjectDescription(site, QStringLiteral("pg009/1_00")), QStringLiteral("pg009/1_00"));
    EXPECT_EQ(BuildReport::ObjectDescription(site, QStringLiteral("home/1_00")), QStringLiteral("home/1_00"));
    EXPECT_EQ(BuildReport::ObjectDescription(site, QString()), QString());
}

TEST(BuildReport, GivesEveryKindOfWarningANameOfItsOwn)
{
    QStringList names;
    // The kinds are listed by hand, as an enum cannot be walked through. A new kind has to be
    // added here or its name goes unchecked.
    for (const Kind kind : {Kind::Icon, Kind::Cursor, Kind::Bullet, Kind::LinkedFile, Kind::IntroFile,
                            Kind::ModelPicture, Kind::ObjectFile, Kind::ObjectContent, Kind::LostCharacters,
                            Kind::TextPicture, Kind::TableColumns, Kind::NoBrowserPlays, Kind::ManualOnlyLink,
                            Kind::DeletedPage, Kind::TextHeight, Kind::TextHeightInOneBrowser,
                            Kind::TypedRulesReachOut}) {
        const QString name = BuildReport::KindName(kind);
        EXPECT_FALSE(name.isEmpty());
        // On a QStringList, contains() compares whole strings, so one name may be part of another
        // but not equal to it.
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names << name;
    }
}

TEST(BuildReportWindow, ShowsEveryRowAndClosesWithOk)
{
    // No build is needed: the rows are given directly, two of them with an empty object and each
    // with a different kind.
    const BuildReport report(GetResText(1152),
                             {{BuildReport::KindName(Kind::ObjectFile), "pg002/3_01",
                               "/home/anna/Video/vacanze al mare 2023.avi", "53: File not found"},
                              {BuildReport::KindName(Kind::Icon), "", "/home/anna/Immagini/logo.ico",
                               "70: Permission denied"},
                              {BuildReport::KindName(Kind::LostCharacters), "", "pg004.html", "€ ≠ ✓"}});
    ScriptedPrompter prompter;
    // Set inside the callback and checked after Show, so the test also fails if the callback never
    // runs or leaves early.
    bool closedByOk = false;
    prompter.scriptDialog([&](QDialog &dialog) {
        auto &window = static_cast<BuildReportWindow &>(dialog);
        EXPECT_EQ(window.heading().text(), GetResText(1152));
        // An ASSERT in a lambda leaves just the lambda. It still protects the item lookups below
        // from a missing row.
        ASSERT_EQ(window.list().topLevelItemCount(), 3);
        EXPECT_EQ(window.list().topLevelItem(0)->text(1), QStringLiteral("pg002/3_01"));
        EXPECT_EQ(window.list().topLevelItem(1)->text(3), QStringLiteral("70: Permission denied"));
        window.grab().save(AppFolders::programFolder() + QStringLiteral("/lumbra-build-report.png"));
        // The click is handled before mouseClick returns, so the next line can already see the
        // window hidden and its result set.
        QTest::mouseClick(&window.okButton(), Qt::LeftButton);
        closedByOk = !window.isVisible() && window.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(BuildReportWindow::Show(report, prompter));
    EXPECT_TRUE(closedByOk);
    // A report without rows returns false and opens no window, which is why the count of dialogs
    // below stays at one.
    EXPECT_FALSE(BuildReportWindow::Show(BuildReport(GetResText(1152), {}), prompter)) << "nothing to report";
    EXPECT_EQ(prompter.dialogsShown().size(), 1);
}

// A report's texts are read whole in the list: a long kind, an object told
// in words, a deep path and a reason of a full sentence are never cut.
TEST(BuildReportWindow, ShowsEveryTextWholeInItsColumn)
{
    // The rows put a long text in each column in turn, among them a path that offers few places to
    // break and reasons of a full sentence.
    const BuildReport report(
        GetResText(1152),
        {{BuildReport::KindName(Kind::DeletedPage),
          QStringLiteral("Oggetto Immagine, riga 12, colonna 3, della pagina \"Le nostre ricette di stagione\""),
          QStringLiteral("/home/anna/Documenti/Siti/Cucina di casa/immagini/primavera/asparagi e uova.jpg"),
          ErrorWords::Of(AppError::PictureTooLarge)},
         {BuildReport::KindName(Kind::ManualOnlyLink), QString(), QStringLiteral("pg004.html"),
          QStringLiteral("il collegamento aggiunge la pagina ai preferiti, cosa che i browser lasciano al visitatore")},
         {BuildReport::KindName(Kind::TextHeightInOneBrowser),
          QStringLiteral("Oggetto Testo, riga 2, colonna 1, della pagina \"Orari e prezzi\""), QStringLiteral("pg002.html"),
          TextHeightRows::oneBrowserReason(QStringLiteral("Firefox non è installato (lo installa il pacchetto firefox-esr)"))},
         {QStringLiteral("Errore"), QString(), QStringLiteral("/home/anna/file/sito"),
          QStringLiteral("al posto della cartella /home/anna/file c'è un file")}});
    ScriptedPrompter prompter;
    prompter.scriptDialog([&](QDialog &dialog) {
        auto &window = static_cast<BuildReportWindow &>(dialog);
        // The row heights depend on the final column widths, so the layout has to settle before
        // anything is measured.
        QCoreApplication::processEvents();
        QTreeWidget &list = window.list();
        // The room the style gives a cell's text on each side.
        const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
        for (int row = 0; row < list.topLevelItemCount(); ++row) {
            for (int column = 0; column < list.columnCount(); ++column) {
                const QTreeWidgetItem *item = list.topLevelItem(row);
                // This is the rectangle of the row; its height is the room that every column of
                // the row shares.
                const QRect cell = list.visualItemRect(item);
                // The margin is taken off on both sides: a column of 200 with a margin of 3 leaves
                // 194 for the text.
                const int width = list.columnWidth(column) - 2 * margin;
                // Measures the text as wrapped to that width. The height of 10,000 is mere room to
                // grow, and breaking anywhere lets a long path wrap inside a word.
                const QRect needed = list.fontMetrics().boundingRect(
                    QRect(0, 0, width, 10'000), Qt::TextWordWrap | Qt::TextWrapAnywhere, item->text(column));
                EXPECT_LE(needed.height(), cell.height())
                    << "row " << row << ", column " << column << ": " << item->text(column).toStdString();
                // Height alone would miss a text that sticks out sideways, so the wrapped width is
                // checked as well.
                EXPECT_LE(needed.width(), width) << item->text(column).toStdString();
            }
        }
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        // Taken before the dialog is accepted, while the window is still on show.
        window.grab().save(folder + QStringLiteral("/build-report-long-texts.png"));
        dialog.accept();
    });
    EXPECT_TRUE(BuildReportWindow::Show(report, prompter));
}

} // namespace
