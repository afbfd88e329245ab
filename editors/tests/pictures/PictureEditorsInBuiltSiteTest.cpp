// A slide show and a gallery of forty photos each, made only through their
// editors' controls and item dialogs as a user makes them, built into a
// whole site on the shipped model: every page the build writes (the two
// pages, the full-screen show, every pop-up) loads in headless Chromium
// without a script error or a missing picture, and the gallery's link to
// the slide show opens the full-screen page that was built.

#include "GalleryEditor.h"
#include "SlideShowEditor.h"

#include "BuildTestSite.h"
#include "EditorHostFixture.h"
#include "EditorMakers.h"
#include "GalleryItemWindow.h"
#include "GalleryObject.h"
#include "HeadlessChromium.h"
#include "NumberBox.h"
#include "PictureListPanel.h"
#include "PlainTextBox.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "ScriptedLinkEditor.h"
#include "SiteTestPages.h"
#include "SlideShowObject.h"
#include "SlideWindow.h"
#include "TestEnvironment.h"
#include "TestPictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Used for making the files as well as for the expected counts, so the two cannot drift apart.
constexpr int PhotoCount = 40;

class PictureEditorsInBuiltSite : public EditorHostFixture
{
protected:
    PictureEditorsInBuiltSite()
    {
        RegisterEditors();
        site().setMenuType(0);
        site().setModelPath(QStringLiteral("Moderni\\Essenziale"));
        site().setModelColor(QStringLiteral("#2E6DA4"));
        site().setTitle(QStringLiteral("Foto del circolo"));
        // Wider than the 340 typed for the slide show's width below.
        setColumnWidth(360);
    }

    // Forty small photos, in the order a chooser lists them; a name with a
    // blank and one with a bar among them.
    QStringList photos(const QString &folder)
    {
        QStringList files;
        // The subfolder has to exist before the photos are saved into it.
        QDir().mkpath(sources.file(folder));
        for (int i = 1; i <= PhotoCount; ++i) {
            // Numbers have two digits, as in foto03.jpg, so that order by name is order by number.
            // The two special names are the 7th and the 9th, which means the one with the bar is
            // at index 8 in the lists.
            const QString name = i == 7 ? QStringLiteral("foto del porto.jpg")
                                 : i == 9 ? QStringLiteral("foto|faro.jpg")
                                          : QStringLiteral("foto%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
            files.append(sources.file(folder + QLatin1Char('/') + name));
        }
        TestPictures::savePhotos(files, 120, 90, 80);
        return files;
    }

    static void click(QxButton &button) { QTest::mouseClick(&button, Qt::LeftButton); }
    // The old text is selected so that the keys replace it, and the commit makes the box take the
    // number before the next step.
    static void type(NumberBox &box, const QString &text)
    {
        box.box().setFocus();
        box.box().selectAll();
        QTest::keyClicks(&box.box(), text);
        box.commitTypedText();
    }
    static void tick(QCheckBox &box) { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 5)); }

    // Each page the build wrote, relative to output.
    QStringList builtPages() const
    {
        QStringList pages;
        // Subfolders are searched too, so pages the build puts below the top folder are also
        // loaded.
        QDirIterator it(output.path(), {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            pages.append(QDir(output.path()).relativeFilePath(it.next()));
        // The directory iterator promises no order; sorting keeps the frames and the report the
        // same from run to run.
        pages.sort();
        return pages;
    }

    RenderHostScope host;
    ScriptedLinkEditor linkEditor;
    TestFolder sources;
    TestFolder output;
};

} // namespace

// Runs in one line from the editors to the browser, and later steps need earlier ones: the show
// must exist for the gallery to link to it, both must be stored before the build, and the list of
// pages must be taken before the driver page is written among them.
TEST_F(PictureEditorsInBuiltSite, FortyPhotosEachMadeThroughTheEditorsBuildIntoPagesThatLoadCleanly)
{
    // Asked first, so that a machine without the browser spends no time on making photos and
    // building.
    if (!HeadlessChromium::present())
        GTEST_SKIP() << "chromium is not installed";
    Page &photosPage = AddPage(site(), QStringLiteral("pg001"), QStringLiteral("menu"), 0, QStringLiteral("Galleria"));
    photosPage.setCols(1);

    // ---- the slide show on the home page
    SlideShowObject &show = place<SlideShowObject>(QStringLiteral("6_00"));
    SlideShowEditor *showEditor = open<SlideShowEditor>(show);
    ASSERT_NE(showEditor, nullptr);
    const QStringList slides = photos(QStringLiteral("mare"));
    // File choosers and dialogs take their answers from scripts, so each script is set before the
    // click that needs it.
    prompter.scriptOpenFiles(slides);
    click(showEditor->pictures().addButton());
    ASSERT_EQ(showEditor->pictures().count(), PhotoCount);
    // The settings button opens the selected picture, and the checks below expect the caption in
    // the first one.
    showEditor->pictures().selectRow(0);
    prompter.scriptDialog([](QDialog &dialog) {
        auto &window = dynamic_cast<SlideWindow &>(dialog);
        QTest::keyClicks(&window.descriptionBox(), QStringLiteral("Il porto all'alba, con le barche"));
        QTest::mouseClick(&window.okButton(), Qt::LeftButton);
    });
    click(showEditor->pictures().settingsButton());
    click(showEditor->panelButton(SlideShowEditor::SettingsPanel));
    type(showEditor->marginBox(), QStringLiteral("8"));
    type(showEditor->widthBox(), QStringLiteral("340"));
    type(showEditor->heightBox(), QStringLiteral("260"));
    type(showEditor->delayBox(), QStringLiteral("2"));
    showEditor->effectList().setCurrentIndex(12);
    // Needed for the rest of the test: the full-screen page it turns on is the target of the
    // gallery's link.
    tick(showEditor->fullScreenCheck());
    ASSERT_TRUE(ok());
    ASSERT_EQ(show.ListItem().size(), std::size_t(PhotoCount));
    EXPECT_EQ(show.ListItem()[0]->Description(), QStringLiteral("Il porto all'alba, con le barche"));
    // Index 8 is the ninth photo, foto|faro.jpg.
    EXPECT_EQ(show.ListItem()[8]->FileName(), slides[8]) << "a name with a bar stays whole";
    EXPECT_TRUE(show.EnableFullScreen());

    // ---- the gallery on the second page, its first picture linking to the show
    auto made = std::make_unique<GalleryObject>();
    made->setKey(QStringLiteral("5_00"));
    made->setPage(&photosPage);
    // Taken before the move. Only the ownership changes hands there, so the reference stays good
    // while made becomes empty.
    GalleryObject &gallery = *made;
    photosPage.Objects().Add(std::move(made));
    GalleryEditor *galleryEditor = open<GalleryEditor>(gallery);
    ASSERT_NE(galleryEditor, nullptr);
    prompter.scriptOpenFiles(photos(QStringLiteral("monti")));
    click(galleryEditor->pictures().addButton());
    ASSERT_EQ(galleryEditor->pictures().count(), PhotoCount);
    click(galleryEditor->panelButton(GalleryEditor::SettingsPanel));
    type(galleryEditor->perRowBox(), QStringLiteral("5"));
    // Must come before the picture's dialog, whose description can be written only while the
    // pop-ups are on.
    tick(galleryEditor->popUpCheck());
    // Shape 20 in the list. Choosing it also ticks the background picture, so the build has to
    // write button pictures as well.
    galleryEditor->shapeList().setCurrentIndex(19);
    ASSERT_TRUE(galleryEditor->backImageCheck().isChecked());
    click(galleryEditor->panelButton(GalleryEditor::ListPanel));
    galleryEditor->pictures().selectRow(0);
    ScriptedLinkEditor::Session toShow;
    toShow.action = Link::SlideShow;
    // A link to a slide show is given by the key of the page that holds it, here the home page.
    toShow.data = site().PageHome().Key();
    linkEditor.add(toShow);
    prompter.scriptDialog([](QDialog &dialog) {
        auto &window = dynamic_cast<GalleryItemWindow &>(dialog);
        // The link has to be chosen before the Return below, which confirms and closes the dialog.
        // The scripted link editor answers at once, so the next line already runs with the link
        // chosen.
        QTest::mouseClick(&window.linkButton(), Qt::LeftButton);
        window.descriptionBox().setText(QStringLiteral("Le cime all'alba"));
        window.titleBox().setFocus();
        QTest::keyClicks(&window.titleBox(), QStringLiteral("Le cime"));
        // Enter in the title works as Ok, so the Ok button is not clicked.
        QTest::keyClick(&window.titleBox(), Qt::Key_Return);
    });
    click(galleryEditor->pictures().settingsButton());
    ASSERT_TRUE(ok());
    ASSERT_EQ(gallery.ListItem().size(), std::size_t(PhotoCount));
    EXPECT_EQ(gallery.ListItem()[0]->Title(), QStringLiteral("Le cime"));
    EXPECT_EQ(gallery.ListItem()[0]->Link().Action(), Link::SlideShow);
    EXPECT_TRUE(gallery.CreatePopUp());
    EXPECT_EQ(gallery.Shape(), 19);

    // ---- built
    site().setBuildTest(false);
    // Should the build fail, its own list of failures becomes the test's message.
    ASSERT_TRUE(site().Build_All(output.path(), QString())) << site().BuildFailures().join('\n').toStdString();
    EXPECT_TRUE(site().BuildFailures().isEmpty()) << site().BuildFailures().join('\n').toStdString();
    const QString fullScreen = show.FullScreenPage();
    ASSERT_TRUE(QFile::exists(output.file(fullScreen))) << fullScreen.toStdString();
    // Looks for the page's name in the built HTML, which ties the link to the file found on the
    // line above.
    EXPECT_TRUE(output.read(QStringLiteral("pg001.html")).contains(fullScreen.toUtf8()))
        << "the gallery's link opens the show's full-screen page";
    const QStringList pages = builtPages();
    // The two pages, the full-screen show and one pop-up per picture at least.
    EXPECT_GE(pages.size(), 3 + PhotoCount) << pages.join(' ').toStdString();

    // ---- loaded: every page in a frame of its own; each reports its
    // pictures once loaded, and the console carries any script error.
    QString frames;
    // The relative page names work as addresses because the driver page is written to the top of
    // the same output folder.
    for (const QString &page : pages)
        frames += QStringLiteral("<iframe src=\"%1\" width=\"900\" height=\"700\"></iframe>\n").arg(page);
    // The window's load event comes after the frames have loaded, so the images can be judged
    // then. A picture that failed has a natural width of 0 and counts as broken. The last frame
    // checked replaces PENDING with the report, one line for each page between RESULT and END.
    output.write(QStringLiteral("driver.html"), (QStringLiteral(R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<pre id="out">PENDING</pre>
)") + frames + QStringLiteral(R"(<script>
var frames = document.getElementsByTagName('iframe'), report = [], left = frames.length;
function check(frame) {
  var doc = frame.contentDocument, broken = 0, images = doc.images;
  for (var i = 0; i < images.length; ++i)
    if (!(images[i].complete && images[i].naturalWidth > 0)) ++broken;
  report.push(frame.getAttribute('src') + ' images=' + images.length + ' broken=' + broken);
  if (--left === 0)
    document.getElementById('out').textContent = 'RESULT\n' + report.join('\n') + '\nEND';
}
window.onload = function () { for (var i = 0; i < frames.length; ++i) check(frames[i]); };
</script></body></html>)")).toUtf8());
    HeadlessChromium::Options options;
    options.captureConsole = true;
    // Chromium treats pages opened from files as strangers to each other, and without this the
    // driver could not look into its frames.
    options.allowFileAccessFromFiles = true;
    options.virtualTimeBudgetMs = 5000;
    const HeadlessChromium::Page loaded = HeadlessChromium::load(output.file(QStringLiteral("driver.html")), options);
    ASSERT_TRUE(loaded.finished) << loaded.error.toStdString();
    // Chromium marks what pages write to the console with this word, so any such message fails the
    // test, not only errors.
    EXPECT_FALSE(loaded.console.contains(QStringLiteral("CONSOLE"))) << loaded.console.toStdString();
    // The words RESULT and END also occur in the driver's script. The report stands before the
    // script in the page, so the first RESULT found is the report's, and END is looked for only
    // from there on.
    const qsizetype start = loaded.dom.indexOf(QStringLiteral("RESULT"));
    ASSERT_GE(start, 0) << loaded.dom.left(2000).toStdString();
    const QStringList lines =
        loaded.dom.mid(start, loaded.dom.indexOf(QStringLiteral("END"), start) - start).split('\n', Qt::SkipEmptyParts);
    // One line more than there are pages, for the word RESULT itself, which the loop below skips.
    // The empty piece before END is dropped by the split.
    EXPECT_EQ(lines.size(), pages.size() + 1);
    for (const QString &line : lines.mid(1))
        EXPECT_TRUE(line.endsWith(QStringLiteral(" broken=0"))) << line.toStdString();
}
