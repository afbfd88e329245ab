/*
 * Drives the custom model panel through its widgets, inside a real wizard with a scripted prompter
 * in place of the dialogs. The panel edits one area at a time: choosing another area on the sketch
 * first puts the shown values into the model and then loads those of the new area, and
 * Panels_GetData does the same for the area still shown. The tests therefore change the widgets,
 * switch area or collect the data, and only then read the model. Each test has to call open()
 * first, as the fixture's constructor loads no site.
 */
#include "CustomModelPanel.h"

#include "ColorButton.h"
#include "CurrentFolder.h"
#include "FontChoosing.h"
#include "MessageBoxPrompter.h"
#include "NumberBar.h"
#include "ProcessReads.h"
#include "QStringPrinter.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "Twips.h"
#include "UiTexts.h"
#include "WizardDoubles.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

using A = CustomArea;
using P = PanelNumber;

// A wait that only a hang outlasts.
constexpr int HangGuardMs = 60'000;

// Where the tests leave pictures of the panel, to be looked at.
QString screenshot(const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // mkpath creates the missing parents too and succeeds when the folder is already there, so
    // repeated runs need no check.
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

// A point inside each area of the sketch, in pixels.
QPoint inside(A area, int menuType = 0)
{
    const QRect twips = CustomModelDesign::AreaRects(area, menuType).first();
    return TwipsToPixel(twips.center());
}

// Holds the wizard, the panel and the doubles they talk to. The order of the members matters,
// since they are built from top to bottom and destroyed in reverse.
class CustomModelPanelTest : public ::testing::Test
{
protected:
    CustomModelPanelTest()
    {
        wizard.addPanel(panel);
        // isVisible() is true only when the parents are shown as well, so the visibility checks
        // below depend on both the panel and its host being shown.
        panel.show();
        host.resize(TwipsToPixel(QSize(9180, 6480)));
        host.show();
    }

    // Loads a new site and enters the panel. The menu type is set before the site is handed over,
    // because the wizard owns it from then on. A test may call this again to start over with
    // another menu type.
    void open(int menuType = 0)
    {
        auto site = std::make_unique<Site>();
        site->setMenuType(menuType);
        wizard.OpenSite(std::move(site));
        wizard.LoadSiteIntoPanels();
        wizard.ShowPanel(P::CustomModel);
        // Both flags are cleared last, after loading and showing, so that whatever a test finds
        // set comes from its own changes.
        wizard.SetModified(false);
        site_().setReBuild(false);
    }

    // Asks the wizard each time instead of keeping a reference, which a second open() would leave
    // pointing at the earlier site.
    Site &site_() { return *wizard.site(); }
    CustomModel &custom() { return site_().Custom(); }
    void clickArea(A area, int menuType = 0)
    {
        QTest::mouseClick(&panel.sketch(), Qt::LeftButton, {}, inside(area, menuType));
    }
    // Sends the focus-out event straight to the box, so its handling of being left runs even when
    // the window is not active or the box never had the focus.
    static void leave(QWidget &box)
    {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(&box, &out);
    }
    static void retype(QLineEdit &box, const QString &text)
    {
        // With everything selected, the first character accepted replaces the old text instead of
        // being added to it.
        box.selectAll();
        QTest::keyClicks(&box, text);
        leave(box);
    }

    // A picture of 40 x 30 the build takes, in the test's folder.
    QString picture(const QString &name)
    {
        const QString path = files.file(name);
        QImage made(40, 30, QImage::Format_RGB32);
        made.fill(Qt::darkCyan);
        // An empty string means the picture could not be saved; a test that needs the file can
        // check for that.
        return made.save(path) ? path : QString();
    }

    // Clicks into the picture's box, as the user does before typing (the
    // focus selects what it holds; where the box kept the focus, Ctrl+A
    // does), types path and leaves the box with key, if any.
    void typeImage(const QString &path, std::optional<Qt::Key> key)
    {
        QLineEdit &box = panel.imageBox();
        const bool focused = box.hasFocus();
        QTest::mouseClick(&box, Qt::LeftButton);
        // An ASSERT here ends only this helper, not the test that called it. The focus can be in
        // the box only while the host is the active window, so the caller has to activate it
        // first.
        ASSERT_EQ(QApplication::focusWidget(), &box);
        if (focused)
            QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        // The selection may arrive after the click, and typing too early would mix the new path
        // with the old one. An empty box passes at once, since both strings are empty.
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.selectedText() == box.text(); }, HangGuardMs));
        QTest::keyClicks(&box, path);
        // Without a key the typed path stays in the box, not yet confirmed, so that the caller's
        // next click is what takes it.
        if (key)
            QTest::keyClick(&box, *key);
    }

    QStringList messages() const
    {
        QStringList texts;
        for (const auto &shown : prompter.shown())
            texts << shown.text;
        return texts;
    }

    // The message that path is refused for error, which means why.
    static QString refusal(const QString &path, int error, const char *why)
    {
        // The expected text ends with the number and the reason, for example "53 (il file non
        // esiste).". The reason is decoded as UTF-8 because some of them contain accented letters.
        return FileMessage(path, GetResText(12)) + QString::number(error) + QStringLiteral(" (")
               + QString::fromUtf8(why) + QStringLiteral(").");
    }

    TestFolder files;
    ScriptedPrompter prompter;
    // Declared after the prompter it refers to, so that it is destroyed before it.
    PrompterScope prompterScope{prompter};
    RecordingFrame frame;
    RecordingView view;
    PanelWizard wizard{frame, view, [](int) {}};
    QWidget host;
    // Declared after its parent so that it is destroyed first and leaves the host's list of
    // children. The other way round, the host would try to delete a child that was never allocated
    // with new.
    CustomModelPanel panel{wizard, &host};
};

TEST_F(CustomModelPanelTest, EnteringStartsOnTheTopBarWithItsValues)
{
    open();
    EXPECT_EQ(panel.CustomAreaCurrent(), A::Top);
    EXPECT_EQ(panel.drawnCurrent(), A::Top);
    EXPECT_EQ(panel.drawnHovered(), A::NoArea);
    EXPECT_EQ(panel.areaCaption().text(), GetResText(3026));
    EXPECT_EQ(panel.note().text(), GetResText(3032));
    EXPECT_TRUE(panel.imageOption().isChecked());
    EXPECT_EQ(panel.colorButton().BackColor(), 0xC0C0C0u);
    EXPECT_EQ(panel.widthBox().text(), QStringLiteral("776"));
    EXPECT_EQ(panel.heightBox().text(), QStringLiteral("100"));
    EXPECT_EQ(panel.fontBox().text(), QStringLiteral("Tahoma"));
    // The top bar is where the width is edited; other areas with a width show the resulting number
    // in shownWidthBox instead.
    EXPECT_TRUE(panel.widthBox().isVisible());
    EXPECT_FALSE(panel.shownWidthBox().isVisible());
    EXPECT_TRUE(panel.fontButton().isVisible());
    EXPECT_FALSE(panel.shadowBox().isVisible());
}

TEST_F(CustomModelPanelTest, TheAreaUnderTheMouseLightsUpAndAClickChoosesIt)
{
    open();
    panel.SketchMouseMove(inside(A::Main));
    EXPECT_EQ(panel.drawnHovered(), A::Main);
    panel.SketchMouseMove(inside(A::Top));
    EXPECT_EQ(panel.drawnHovered(), A::NoArea) << "the current area is not lit twice";
    panel.SketchMouseMove(inside(A::Bottom));
    // Leaving has to clear a highlight that is really there, so the mouse is first put over the
    // footer, which is not the current area.
    panel.SketchLeave();
    EXPECT_EQ(panel.drawnHovered(), A::NoArea);

    // The sketch shows it: the current area in light blue, the hovered one
    // in light pink, the outline in grey.
    panel.SketchMouseMove(inside(A::MenuVertical));
    const QImage picture = panel.sketch().grab().toImage();
    EXPECT_EQ(picture.pixelColor(inside(A::Top)), QColor(0xCD, 0xDB, 0xED));
    EXPECT_EQ(picture.pixelColor(inside(A::MenuVertical)), QColor(0xFF, 0xE3, 0xE3));
    EXPECT_EQ(picture.pixelColor(inside(A::Main)), QColor(Qt::white));
    // x = 480 is the page's left border; the fills start at 495, so this point shows the outline's
    // colour.
    EXPECT_EQ(picture.pixelColor(TwipsToPixel(QPoint(480, 2000))), QColor(0xC0, 0xC0, 0xC0));

    clickArea(A::Bottom);
    EXPECT_EQ(panel.CustomAreaCurrent(), A::Bottom);
    EXPECT_EQ(panel.drawnCurrent(), A::Bottom);
    EXPECT_EQ(panel.areaCaption().text(), GetResText(3030));
    EXPECT_EQ(panel.heightBox().text(), QStringLiteral("20"));
    EXPECT_EQ(panel.fontBox().text(), QStringLiteral("Tahoma"));
    EXPECT_FALSE(panel.widthBox().isVisible());
    EXPECT_TRUE(panel.shownWidthBox().isVisible());
    // The footer spans the page, so it shows the top bar's full width of 776.
    EXPECT_EQ(panel.shownWidthBox().text(), QStringLiteral("776"));

    clickArea(A::Body);
    EXPECT_EQ(panel.note().text(), GetResText(3031));
    EXPECT_TRUE(panel.shadowBox().isVisible());
    EXPECT_FALSE(panel.heightBox().isVisible());
    EXPECT_EQ(panel.colorButton().BackColor(), 0xFFFFFFu);

    // At 96 dpi a pixel is 15 twips, so this point is (30, 1500): in the strip left of x = 150,
    // where the hit test finds no area.
    panel.SketchClick(QPoint(2, 100));
    EXPECT_EQ(panel.CustomAreaCurrent(), A::Body) << "beside every area a click changes nothing";
}

TEST_F(CustomModelPanelTest, TheHorizontalMenuIsABarAboveTheContent)
{
    open(1);
    clickArea(A::MenuHorizontal, 1);
    EXPECT_EQ(panel.CustomAreaCurrent(), A::MenuHorizontal);
    EXPECT_EQ(panel.areaCaption().text(), GetResText(3028));
    // The bar and the content below it both take the site's full width, 776.
    EXPECT_EQ(panel.shownWidthBox().text(), QStringLiteral("776"));
    clickArea(A::Main, 1);
    EXPECT_EQ(panel.shownWidthBox().text(), QStringLiteral("776"));

    open(0);
    clickArea(A::MenuVertical);
    EXPECT_EQ(panel.shownWidthBox().text(), QStringLiteral("130"));
    clickArea(A::Main);
    // The content gets what the 130 wide column leaves: 776 - 130 = 646.
    EXPECT_EQ(panel.shownWidthBox().text(), QStringLiteral("646"));
}

TEST_F(CustomModelPanelTest, NumbersAreHeldToTheirRanges)
{
    open();
    // The typed number reaches the bar when the box is left. It is held between 768 and 1280, and
    // the box is rewritten with the value kept, so 2000 becomes 1280 and 500 becomes 768.
    retype(panel.widthBox(), QStringLiteral("2000"));
    EXPECT_EQ(panel.widthBar().value(), 1280);
    EXPECT_EQ(panel.widthBox().text(), QStringLiteral("1280"));
    retype(panel.widthBox(), QStringLiteral("500"));
    EXPECT_EQ(panel.widthBar().value(), 768);
    EXPECT_EQ(panel.widthBox().text(), QStringLiteral("768"));
    retype(panel.heightBox(), QStringLiteral("0"));
    EXPECT_EQ(panel.heightBar().value(), 1);
    // The letter and the dash are dropped while typing, which leaves 9 and 9, read as 99.
    retype(panel.heightBox(), QStringLiteral("a9-9"));
    EXPECT_EQ(panel.heightBar().value(), 99) << "only digits reach the box";
    EXPECT_TRUE(wizard.ProjectModified());
}

TEST_F(CustomModelPanelTest, OnlyANewWidthRebuildsTheSite)
{
    open();
    panel.colorOption().setChecked(true);
    SetColorButton(panel.colorButton(), 0x112233);
    // Writes the shown area's values into the model without leaving the panel. The new type and
    // colour arrive there, yet the rebuild flag stays as open() left it.
    ASSERT_TRUE(wizard.Panels_GetData(PanelWizard::ExportAction::Skip));
    EXPECT_EQ(custom().TopType(), CustomModel::ColorBackground);
    EXPECT_EQ(custom().TopColor(), 0x112233u);
    EXPECT_FALSE(site_().ReBuild());

    // The width is the only thing changed since the last collection, so the flag can be set by
    // nothing else.
    panel.widthBar().setValue(1000);
    ASSERT_TRUE(wizard.Panels_GetData(PanelWizard::ExportAction::Skip));
    EXPECT_EQ(custom().TopWidth(), 1000);
    EXPECT_TRUE(site_().ReBuild());
}

TEST_F(CustomModelPanelTest, TheFontDialogSetsTheAreasFont)
{
    open();
    QFont chosen(QStringLiteral("Arial"));
    chosen.setPointSize(14);
    chosen.setBold(true);
    // The answer is queued before the click, because the dialog asks for it while the click is
    // being handled.
    FontChoosing::ScriptChoice(prompter, chosen);
    QTest::mouseClick(&panel.fontButton(), Qt::LeftButton);
    EXPECT_EQ(panel.fontBox().text(), QStringLiteral("Arial, 14"));
    EXPECT_TRUE(wizard.ProjectModified());

    // Changing area is what stores the font: the top bar's values are read from the model only
    // after this click.
    clickArea(A::Bottom);
    EXPECT_EQ(custom().TopFont().name, QStringLiteral("Arial"));
    EXPECT_EQ(custom().TopFont().size, 14);
    EXPECT_TRUE(custom().TopFont().bold);
    EXPECT_EQ(panel.fontBox().text(), QStringLiteral("Tahoma"));
    clickArea(A::Top);
    // The size appears only right after a choice. Coming back to the area loads the font from the
    // model and shows "Arial" instead of "Arial, 14".
    EXPECT_EQ(panel.fontBox().text(), QStringLiteral("Arial")) << "the name alone once loaded";

    FontChoosing::ScriptCancelled(prompter);
    QTest::mouseClick(&panel.fontButton(), Qt::LeftButton);
    EXPECT_EQ(panel.fontBox().text(), QStringLiteral("Arial")) << "a cancelled dialog changes nothing";
}

TEST_F(CustomModelPanelTest, TheImageButtonChoosesTheImageTypeEvenWhenCancelled)
{
    open();
    panel.colorOption().setChecked(true);
    // No file has been scripted, so the dialog ends as cancelled: the type still changes to
    // picture while the box stays empty.
    QTest::mouseClick(&panel.imageButton(), Qt::LeftButton);
    EXPECT_TRUE(panel.imageOption().isChecked());
    ASSERT_EQ(prompter.openRequests().size(), 1);
    EXPECT_EQ(prompter.openRequests().first().title, GetResText(3008));
    EXPECT_TRUE(prompter.openRequests().first().filter.contains(QStringLiteral("*.swf"))) << "the top bar takes Flash";
    EXPECT_TRUE(panel.imageBox().text().isEmpty());

    clickArea(A::Main);
    const QString paper = picture(QStringLiteral("carta.png"));
    prompter.scriptOpenFiles({paper});
    QTest::mouseClick(&panel.imageButton(), Qt::LeftButton);
    // The filter depends on the current area: on the content area it no longer offers Flash files.
    EXPECT_FALSE(prompter.openRequests().last().filter.contains(QStringLiteral("*.swf")));
    EXPECT_EQ(panel.imageBox().text(), paper);
    panel.imageBox().setFocus();
    // A single press of Delete empties the box, however long the path is.
    QTest::keyClick(&panel.imageBox(), Qt::Key_Delete);
    EXPECT_TRUE(panel.imageBox().text().isEmpty());

    // The picture type is still chosen from the step above, so the click on the colour button has
    // something to change.
    QTest::mouseClick(&panel.colorButton(), Qt::LeftButton);
    EXPECT_TRUE(panel.colorOption().isChecked()) << "the colour button chooses the colour type";
}

// A typed path is taken as a chosen one: when the box is left with Tab or
// Enter, or another area is clicked at once; judged as the build judges the
// model's pictures, its refusal said with why, the picture before kept.
TEST_F(CustomModelPanelTest, ATypedPathIsTakenAsAChosenPictureOrRefusedWithWhy)
{
    open();
    host.activateWindow();
    // The focus moves between widgets only in an active window, and typeImage() relies on it to
    // select the old path and to leave the box with Tab.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host, HangGuardMs));
    const QString sky = picture(QStringLiteral("cielo.png"));
    const QString sea = picture(QStringLiteral("mare.png"));
    const QString menu = picture(QStringLiteral("menu.png"));
    // A short header followed by 40 zero bytes is enough for the top bar to take the file as an
    // animation.
    const QString movie = files.write(QStringLiteral("Intro.swf"), QByteArray("FWS\x06", 4) + QByteArray(40, 0));
    ASSERT_FALSE(sky.isEmpty() || sea.isEmpty() || menu.isEmpty());

    // Taken: left with Tab, with Enter, and by a click on another area.
    typeImage(sky, Qt::Key_Tab);
    EXPECT_EQ(panel.imageBox().text(), sky);
    clickArea(A::Main);
    // Switches to the colour type first, so that the check below proves that taking the picture
    // switched it back.
    panel.colorOption().setChecked(true);
    typeImage(sea, Qt::Key_Return);
    EXPECT_EQ(panel.imageBox().text(), sea);
    EXPECT_TRUE(panel.imageOption().isChecked()) << "a picture taken chooses the picture background";
    clickArea(A::MenuVertical);
    typeImage(menu, std::nullopt);
    // The menu's path is still unconfirmed in the box. This click has to take it for the menu
    // before the top bar's values are loaded, which the check of MenuImage() confirms.
    clickArea(A::Top);
    typeImage(movie, Qt::Key_Tab);
    EXPECT_EQ(panel.imageBox().text(), movie) << "the top bar takes a Flash animation";
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(wizard.Panels_GetData(PanelWizard::ExportAction::Skip));
    EXPECT_EQ(custom().TopImage(), movie);
    EXPECT_EQ(custom().MainImage(), sea);
    EXPECT_EQ(custom().MainType(), CustomModel::ImageBackground);
    EXPECT_EQ(custom().MenuImage(), menu);

    // Refused, typed or chosen.
    const QString folder = files.file(QStringLiteral("Sfondi.png"));
    // The folder's name ends in .png, so it can be refused only for being a folder and not for its
    // extension.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString huge = files.file(QStringLiteral("enorme.png"));
    {
        QFile sparse(huge);
        // Resizing gives the file its length without writing the data. The LL suffix is needed
        // because 6 x 1024 x 1024 x 1024 does not fit in a 32-bit int. The inner block closes the
        // file before the panel looks at it.
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(6LL * 1024 * 1024 * 1024));
    }
    // Named like a picture but holding text, so the refusal has to come from the contents.
    const QString notes = files.write(QStringLiteral("appunti.png"), "Appunti per il sito\n");
    // Makes the pictures' folder the current one, where cielo.png does exist. The bare name is
    // still expected to be refused with 53, which shows that a path is not completed from the
    // current folder.
    const CurrentFolderScope inFiles(files.path());
    ASSERT_TRUE(inFiles.changed());
    const char *const notAPicture = "il file non è un'immagine in un formato riconosciuto oppure è danneggiato";
    const struct
    {
        const char *what;
        A area;
        QString path;
        int error;
        const char *why;
    } refused[] = {
        {"no file", A::Main, files.file(QStringLiteral("sparita.png")), 53, "il file non esiste"},
        {"a folder", A::Main, folder, 75, "il percorso indicato è una cartella, non un file"},
        {"six gigabytes of nothing", A::Main, huge, 481, notAPicture},
        {"a text", A::Main, notes, 481, notAPicture},
        {"a name without its folder", A::Main, QStringLiteral("cielo.png"), 53, "il file non esiste"},
        {"no animation", A::Top, files.file(QStringLiteral("sparita.swf")), 53, "il file non esiste"},
        {"an animation's name on another area", A::Main, movie, 481, notAPicture},
    };
    // The ways of giving a path, each run against the whole table of refusals: typing and choosing
    // have to lead to the same message and the same picture kept.
    const struct
    {
        const char *name;
        std::function<void(const QString &)> give;
    } ways[] = {
        {"typed, then Tab", [this](const QString &path) { typeImage(path, Qt::Key_Tab); }},
        {"typed, then Enter", [this](const QString &path) { typeImage(path, Qt::Key_Return); }},
        {"chosen with ...", [this](const QString &path) {
             prompter.scriptOpenFiles({path});
             QTest::mouseClick(&panel.imageButton(), Qt::LeftButton);
         }},
    };
    std::optional<Prompter::Message> folderRefusal;
    for (const auto &way : ways) {
        for (const auto &row : refused) {
            SCOPED_TRACE(std::string(way.name) + ": " + row.what);
            // Cleared before the area is clicked, so a message raised late, by the box losing the
            // focus to that click, would be counted with this row's and fail it.
            prompter.clear();
            clickArea(row.area);
            const QString before = row.area == A::Top ? movie : sea;
            // The picture taken earlier has to be back in the box before each row; this also shows
            // that the refusal before it left nothing behind in the model.
            ASSERT_EQ(panel.imageBox().text(), before);
            // Starts counting right before the path is given. The limit is what the six gigabyte
            // file tests: it has to be refused without being read through.
            const ReadCounter judging;
            way.give(row.path);
            EXPECT_LT(judging.bytesRead(), BoundedReading);
            // Comparing the whole list also demands exactly one message: a path confirmed with
            // Enter must not be refused again when the box is left.
            EXPECT_EQ(messages(), QStringList{refusal(row.path, row.error, row.why)});
            EXPECT_EQ(panel.imageBox().text(), before);
            // Only the first refusal of the folder is kept, since the later ways give the same
            // message and the list is cleared for each row.
            if (row.error == 75 && !folderRefusal) {
                panel.grab().save(screenshot(QStringLiteral("custom-model-folder-refused.png")));
                folderRefusal = prompter.shown().value(0);
            }
        }
    }
    ASSERT_TRUE(wizard.Panels_GetData(PanelWizard::ExportAction::Skip));
    EXPECT_EQ(custom().MainImage(), sea);
    EXPECT_EQ(custom().TopImage(), movie);
    // The message as the user reads it (shown last: it takes the focus).
    ASSERT_TRUE(folderRefusal.has_value());
    const std::unique_ptr<QMessageBox> notice = MessageBoxPrompter::MessageBox(*folderRefusal, nullptr);
    // show() returns at once, where exec() would wait for someone to close the box. The box has no
    // parent, so the unique_ptr is what deletes it.
    notice->show();
    notice->grab().save(screenshot(QStringLiteral("custom-model-folder-refused-message.png")));
}

TEST_F(CustomModelPanelTest, EachAreaKeepsWhatWasSetOnIt)
{
    open();
    panel.heightBar().setValue(150);
    panel.widthBar().setValue(900);
    // Each click on the sketch from here on stores the area being left, so the values set above
    // are in the model before the next area's are loaded.
    clickArea(A::Body);
    panel.colorOption().setChecked(true);
    SetColorButton(panel.colorButton(), 0x0000FF);
    panel.shadowBox().setChecked(true);
    SetColorButton(panel.shadowButton(), 0x808080);
    clickArea(A::Bottom);
    panel.heightBar().setValue(40);
    SetColorButton(panel.fontColorButton(), 0x00FF00);
    clickArea(A::MenuVertical);
    // Set by code and not typed, so the path reaches the model as it stands, without a picture
    // having to exist there.
    panel.imageBox().setText(QStringLiteral("/home/u/menu.gif"));
    // The menu area is still shown and no further click stores it, so its picture reaches the
    // model through this call.
    ASSERT_TRUE(wizard.Panels_GetData(PanelWizard::ExportAction::Skip));

    EXPECT_EQ(custom().TopHeight(), 150);
    EXPECT_EQ(custom().TopWidth(), 900);
    EXPECT_EQ(custom().BodyType(), CustomModel::ColorBackground);
    EXPECT_EQ(custom().BodyColor(), 0x0000FFu);
    EXPECT_TRUE(custom().BodyShadow());
    EXPECT_EQ(custom().BodyShadowColor(), 0x808080u);
    EXPECT_EQ(custom().BottomHeight(), 40);
    EXPECT_EQ(custom().BottomFontColor(), 0x00FF00u);
    EXPECT_EQ(custom().MenuImage(), QStringLiteral("/home/u/menu.gif"));
    // The menu's picture must not spill into the content area, which was never opened up to this
    // point.
    EXPECT_EQ(custom().MainImage(), QString());

    clickArea(A::Body);
    EXPECT_TRUE(panel.colorOption().isChecked());
    EXPECT_TRUE(panel.shadowBox().isChecked());
    clickArea(A::Main);
    // The width set on the top bar carries over to the other areas: 900 less the 130 of the column
    // is 770.
    EXPECT_EQ(panel.shownWidthBox().text(), QStringLiteral("770"));
    clickArea(A::Top);
    EXPECT_EQ(panel.heightBox().text(), QStringLiteral("150"));
}

} // namespace
