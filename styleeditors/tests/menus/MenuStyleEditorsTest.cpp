/*
 * Works the two menu style editors through their named widgets as a user would, with dialog
 * answers scripted beforehand. SetData() fills an editor from a style and shows its preview page;
 * later changes stay in the editor, tick the custom box where they count, and may refresh the
 * page. Only GetData() writes back to the style, so dropping an editor without it is how the tests
 * cancel. The tests observe the box texts, the preview's load signals, the page written and the
 * pixels drawn.
 */
#include "AppError.h"
#include "AppFolders.h"
#include "ColorButton.h"
#include "EditedObject.h"
#include "ErrorWords.h"
#include "FontChoosing.h"
#include "LevelMenuStyleEditor.h"
#include "MenuLevelStyle.h"
#include "MenuPreviewBlocks.h"
#include "NumberBar.h"
#include "PreviewFolder.h"
#include "PreviewPage.h"
#include "PreviewView.h"
#include "ProcessReads.h"
#include "ScriptedPrompter.h"
#include "StyleEditorTesting.h"
#include "SubMenuStyle.h"
#include "SubMenuStyleEditor.h"
#include "TestEnvironment.h"
#include "TestPictures.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace StyleEditorTesting;
using Load = PreviewView::Load;

const Colour Blue = RGBColour(0, 0, 0xFF);
const Colour Red = RGBColour(0xFF, 0, 0);

// An editor on a style, open as the host opens it, with a scripted
// prompter for its pickers and choosers.
template <typename Editor, typename Style>
class OpenEditor
{
public:
    explicit OpenEditor(Style &style)
    {
        editor.resize(604, 436);
        editor.setTexts(QStringLiteral("Titolo"), QStringLiteral("Spiegazione"));
        editor.show();
        // The spy must be connected before SetData(), which shows the first page; otherwise the
        // opening Navigate would be missed and every count would be one short.
        shown = std::make_unique<QSignalSpy>(&view(), &PreviewView::pageShown);
        editor.SetData(EditedObject(style));
    }

    PreviewView &view() { return child<PreviewView>(editor, "wbrBrowser"); }
    QCheckBox &custom() { return child<QCheckBox>(editor, "chkMenuDefault"); }
    QLineEdit &box(const char *name) { return child<QLineEdit>(editor, name); }
    NumberBar &bar(const char *name) { return child<NumberBar>(editor, name); }
    ColorButton &colour(const char *name) { return child<ColorButton>(editor, name); }
    QPushButton &button(const char *name) { return child<QPushButton>(editor, name); }
    // How the previews so far were shown.
    QList<Load> loads() const
    {
        // The signal's first argument tells whether the page was navigated to or refreshed.
        QList<Load> list;
        for (const QList<QVariant> &signal : *shown)
            list << signal.at(0).value<Load>();
        return list;
    }

    // These members are destroyed from the last to the first: the spy goes before the view it
    // watches, and the editor before the scope and the prompter it may ask.
    ScriptedPrompter prompter;
    PrompterScope scope{prompter};
    Editor editor;
    std::unique_ptr<QSignalSpy> shown;
};

using LevelEditor = OpenEditor<LevelMenuStyleEditor, MenuLevelStyle>;
using SubEditor = OpenEditor<SubMenuStyleEditor, SubMenuStyle>;

// One thing the user does, whether it ticks the custom box, and whether it
// shows the preview again.
template <typename Open>
struct Change
{
    const char *name;
    std::function<void(Open &)> act;
    // The state expected of the custom box afterwards, starting from unticked.
    bool ticks;
    // True when exactly one more page must be shown, on top of the one from opening.
    bool previews;
};

// Every change gets a new style and a new editor, so a tick left by one cannot hide that the next
// fails to set it.
template <typename Open, typename Style>
void checkCustomFlag(const std::vector<Change<Open>> &changes)
{
    for (const Change<Open> &change : changes) {
        SCOPED_TRACE(change.name);
        Style style;
        Open open(style);
        // The starting state is asserted, since a box already ticked would make the check after
        // the change worthless.
        ASSERT_FALSE(open.custom().isChecked()) << "opening ticks nothing";
        ASSERT_EQ(open.loads(), QList<Load>{Load::Navigate});
        change.act(open);
        EXPECT_EQ(open.custom().isChecked(), change.ticks);
        // One load comes from opening, so 2 means that the change caused exactly one more.
        EXPECT_EQ(open.loads().size(), change.previews ? 2 : 1);
    }
}

TEST(LevelMenuStyleEditor, WhatTicksTheCustomSettings)
{
    using O = LevelEditor;
    // Opacity ticks the box without a new preview, as the page has no opacity in it. Typing in the
    // width and opacity boxes ticks at the first key, while the border box waits until it is left,
    // and then only a different value counts.
    checkCustomFlag<O, MenuLevelStyle>({
        {"width bar moved", [](O &o) { o.bar("vsbWidth").setValue(100); }, true, true},
        {"border bar moved", [](O &o) { o.bar("vsbBorderWidth").setValue(3); }, true, true},
        {"opacity bar moved", [](O &o) { o.bar("vsbMenuAlpha").setValue(50); }, true, false},
        {"width typed", [](O &o) { QTest::keyClicks(&o.box("txtWidth"), QStringLiteral("0")); }, true, false},
        {"opacity typed", [](O &o) { QTest::keyClicks(&o.box("txtMenuAlpha"), QStringLiteral("9")); }, true, false},
        {"border typed, not left",
         [](O &o) {
             // The box opens on 1, so it is emptied first to make the text 4 rather than a number
             // with both digits.
             o.box("txtBorderWidth").clear();
             QTest::keyClicks(&o.box("txtBorderWidth"), QStringLiteral("4"));
         },
         false, false},
        {"border typed and left", [](O &o) { typeAndLeave(o.box("txtBorderWidth"), QStringLiteral("4")); }, true,
         true},
        {"border left on the same value", [](O &o) { typeAndLeave(o.box("txtBorderWidth"), QStringLiteral("1")); },
         false, false},
        {"colour chosen",
         [](O &o) {
             // The answer has to be scripted before the click, because click() runs the picker
             // before it returns.
             scriptSwatch(o.prompter, Blue);
             o.colour("cmdBorderColor").click();
         },
         true, true},
        {"no colour chosen for the background",
         [](O &o) {
             // Choosing no colour is a choice like any other and counts as a change, unlike
             // closing the picker below.
             scriptNoColour(o.prompter);
             o.colour("cmdMenuBack").click();
         },
         true, true},
        {"colour picker closed",
         [](O &o) {
             // Closing the picker must leave both the flag and the page alone.
             scriptColourCancelled(o.prompter);
             o.colour("cmdMenuFontOver").click();
         },
         false, false},
        {"font chosen",
         [](O &o) {
             FontChoosing::ScriptChoice(o.prompter, QFont(QStringLiteral("Verdana"), 10));
             o.button("cmdMenuFontName").click();
         },
         true, true},
        {"font dialog cancelled",
         [](O &o) {
             // The cancelled dialog must not be taken for a choice of the font already set.
             FontChoosing::ScriptCancelled(o.prompter);
             o.button("cmdMenuFontName").click();
         },
         false, false},
        {"ticked by hand", [](O &o) { o.custom().click(); }, true, false},
    });
}

TEST(SubMenuStyleEditor, WhatTicksTheCustomSettings)
{
    using O = SubEditor;
    TestFolder pictures;
    QImage dot(8, 8, QImage::Format_RGB32);
    dot.fill(Qt::red);
    const QString bullet = pictures.file(QStringLiteral("punto.png"));
    // It has to be a real picture: a chosen file that cannot be read is refused and would change
    // nothing.
    ASSERT_TRUE(dot.save(bullet));
    // The line width follows the rule of the border box, counting only once it is left. The bullet
    // chooser with nothing scripted behaves as cancelled, and one press of Delete in its box
    // counts as a change.
    checkCustomFlag<O, SubMenuStyle>({
        {"line bar moved", [](O &o) { o.bar("vsbLineWidth").setValue(4); }, true, true},
        {"line typed, not left",
         [](O &o) {
             o.box("txtLineWidth").clear();
             QTest::keyClicks(&o.box("txtLineWidth"), QStringLiteral("3"));
         },
         false, false},
        {"line typed and left", [](O &o) { typeAndLeave(o.box("txtLineWidth"), QStringLiteral("3")); }, true, true},
        {"colour chosen",
         [](O &o) {
             scriptSwatch(o.prompter, Red);
             o.colour("cmdLineColor").click();
         },
         true, true},
        {"colour picker closed",
         [](O &o) {
             scriptColourCancelled(o.prompter);
             o.colour("cmdMenuBackOver").click();
         },
         false, false},
        {"font chosen",
         [](O &o) {
             FontChoosing::ScriptChoice(o.prompter, QFont(QStringLiteral("Tahoma"), 9));
             o.button("cmdFont").click();
         },
         true, true},
        {"bullet chosen",
         [&bullet](O &o) {
             // The reference to the path stays valid because the changes run within this call.
             o.prompter.scriptOpenFiles({bullet});
             o.button("cmdBullet").click();
         },
         true, true},
        {"bullet chooser cancelled", [](O &o) { o.button("cmdBullet").click(); }, false, false},
        {"Delete in the bullet box", [](O &o) { QTest::keyClick(&o.box("txtBullet"), Qt::Key_Delete); }, true, true},
        {"ticked by hand", [](O &o) { o.custom().click(); }, true, false},
    });
}

// Two editors in turn work on one style: the first is changed and dropped, the second is read back
// without a change. Every field must survive the second trip, including a background without
// colour.
TEST(LevelMenuStyleEditor, OkRightAfterOpeningStoresTheSameValuesAndAnnullaNothing)
{
    MenuLevelStyle style;
    style.setCustom(true);
    style.setBorderWidth(2);
    style.setBorderColor(Blue);
    style.setBackColor(NoColor);
    style.setBackOverColor(0x00C0C0);
    style.setFontColor(Red);
    style.setFontOverColor(0x808080);
    style.Font() = Font{QStringLiteral("Tahoma"), 9, true, true};
    // The lowest opacity and, below, the lowest width the editor accepts, so both sit right at the
    // edge of being adjusted.
    style.setAlpha(1);
    style.setWidth(30);
    // Copied before an editor touches the style, to compare with afterwards.
    MenuLevelStyle stored;
    stored.CopyProperties(style);
    {
        LevelEditor open(style);
        EXPECT_EQ(open.box("txtWidth").text(), QStringLiteral("30"));
        EXPECT_EQ(open.box("txtMenuAlpha").text(), QStringLiteral("1"));
        EXPECT_EQ(open.box("txtBorderWidth").text(), QStringLiteral("2"));
        EXPECT_EQ(open.box("txtMenuFontName").text(), QStringLiteral("Tahoma, 9"));
        EXPECT_TRUE(open.custom().isChecked());
        // This 90 must be lost with the editor; the width of 30 checked below shows that it was.
        open.bar("vsbWidth").setValue(90);
        // Annulla: the editor goes without GetData.
    }
    MenuLevelStyle untouched;
    untouched.CopyProperties(stored);
    EXPECT_EQ(style.Width(), 30);

    LevelEditor open(style);
    // Writes every field back although nothing was changed, so a value altered while loading would
    // show here.
    open.editor.GetData(EditedObject(style));
    EXPECT_EQ(style.Custom(), true);
    EXPECT_EQ(style.BorderWidth(), 2);
    EXPECT_EQ(style.BorderColor(), Blue);
    EXPECT_EQ(style.BackColor(), NoColor);
    EXPECT_EQ(style.BackOverColor(), Colour(0x00C0C0));
    EXPECT_EQ(style.FontColor(), Red);
    EXPECT_EQ(style.FontOverColor(), Colour(0x808080));
    // Compared with the copy because GetData() has just written the style's own font.
    EXPECT_EQ(style.Font(), untouched.Font());
    EXPECT_EQ(style.Alpha(), 1);
    EXPECT_EQ(style.Width(), 30);
}

TEST(LevelMenuStyleEditor, NumbersAreHeldToTheirRanges)
{
    MenuLevelStyle style;
    // These three values lie outside the ranges and are adjusted on opening: width 200 to 150,
    // border 9 to 5, opacity 0 to 1.
    style.setWidth(200);
    style.setBorderWidth(9);
    style.setAlpha(0);
    LevelEditor open(style);
    EXPECT_EQ(open.box("txtWidth").text(), QStringLiteral("150"));
    EXPECT_EQ(open.box("txtBorderWidth").text(), QStringLiteral("5"));
    EXPECT_EQ(open.box("txtMenuAlpha").text(), QStringLiteral("1"));

    struct Typed
    {
        QString text;
        int value;
        QString shown;
    };
    // One value above the range, one below, an empty text and one within. The empty text follows
    // the 10 that ended as 30, and the box shows 30 again.
    for (const Typed &typed : {Typed{QStringLiteral("200"), 150, QStringLiteral("150")},
                               Typed{QStringLiteral("10"), 30, QStringLiteral("30")},
                               Typed{QString(), 30, QStringLiteral("30")},
                               Typed{QStringLiteral("75"), 75, QStringLiteral("75")}}) {
        // The number is brought into range when the box is left, so bar and box are compared after
        // that.
        typeAndLeave(open.box("txtWidth"), typed.text);
        EXPECT_EQ(open.bar("vsbWidth").value(), typed.value) << typed.text.toStdString();
        EXPECT_EQ(open.box("txtWidth").text(), typed.shown) << typed.text.toStdString();
    }
    QTest::keyClicks(&open.box("txtMenuAlpha"), QStringLiteral("x"));
    EXPECT_EQ(open.box("txtMenuAlpha").text(), QStringLiteral("1")) << "letters are refused";

    // The adjusted numbers are what gets stored, also for the border, which was never touched
    // after opening.
    open.editor.GetData(EditedObject(style));
    EXPECT_EQ(style.Width(), 75);
    EXPECT_EQ(style.BorderWidth(), 5);
    EXPECT_EQ(style.Alpha(), 1);
}

TEST(LevelMenuStyleEditor, ThePreviewPageIsTheTemplateWithTheEditorsBlocks)
{
    MenuLevelStyle style;
    LevelEditor open(style);
    FontChoosing::ScriptChoice(open.prompter, QFont(QStringLiteral("Verdana"), 10));
    open.button("cmdMenuFontName").click();
    EXPECT_EQ(open.box("txtMenuFontName").text(), QStringLiteral("Verdana, 10"));
    // Built independently of the editor with the values it should now hold. Custom is set because
    // choosing a font ticks the box.
    MenuLevelStyle look;
    look.setCustom(true);
    look.Font().name = QStringLiteral("Verdana");
    look.Font().size = 10;
    // Compares the whole page, so the template and the place of both blocks are checked along with
    // their content.
    EXPECT_EQ(shownPage(open.view()),
              PreviewPage::WithBlocks(MenuPreviewBlocks::LevelHead(look), MenuPreviewBlocks::LevelBody(look)));
    EXPECT_TRUE(PreviewFolder::process().holds(open.view().location()));
    EXPECT_EQ(style.Font().name, QStringLiteral("Arial")) << "nothing reaches the style before Ok";
}

TEST(MenuStyleEditors, EachEditorNavigatesOnceThenRefreshes)
{
    MenuLevelStyle level;
    {
        LevelEditor open(level);
        open.bar("vsbWidth").setValue(60);
        open.bar("vsbBorderWidth").setValue(2);
        // One page from opening and one refresh for each of the two bars moved.
        EXPECT_EQ(open.loads(), (QList<Load>{Load::Navigate, Load::Refresh, Load::Refresh}));
    }
    // The first editor is gone by now, and its Navigate does not carry over although the style is
    // the same object.
    LevelEditor again(level);
    EXPECT_EQ(again.loads(), QList<Load>{Load::Navigate}) << "an editor opened again navigates again";

    SubMenuStyle sub;
    SubEditor open(sub);
    open.bar("vsbLineWidth").setValue(3);
    EXPECT_EQ(open.loads(), (QList<Load>{Load::Navigate, Load::Refresh}));
}

TEST(SubMenuStyleEditor, TheBulletComesFromAnywhereThroughACopyInThePreviewFolder)
{
    TestFolder pictures;
    QImage dot(8, 8, QImage::Format_RGB32);
    dot.fill(Qt::red);
    // A name that would break out of the attribute if it were written as it is.
    const QString bullet = pictures.file(QStringLiteral("a\"b<script>.png"));
    ASSERT_TRUE(dot.save(bullet, "PNG"));

    SubMenuStyle style;
    SubEditor open(style);
    open.prompter.scriptOpenFiles({bullet});
    open.button("cmdBullet").click();
    ASSERT_EQ(open.prompter.openRequests().size(), 1);
    const Prompter::OpenFileRequest &request = open.prompter.openRequests().constFirst();
    // The chooser must start in the Bullets folder of the program, not where the current picture
    // lies.
    EXPECT_EQ(request.folder, AppFolders::programFolder() + QStringLiteral("/Bullets"));
    EXPECT_EQ(request.title, QStringLiteral("Immagine da utilizzare a lato delle scritte"));
    EXPECT_TRUE(request.filter.contains(QStringLiteral("*.gif *.jpg *.png"))) << request.filter.toStdString();

    EXPECT_EQ(open.box("txtBullet").text(), bullet);
    const QString page = shownPage(open.view());
    EXPECT_FALSE(page.contains(QStringLiteral("<script"))) << "the path is not in the page";
    // The page names only the copy, whose name is the same whatever the chosen file is called.
    EXPECT_TRUE(page.contains(QStringLiteral("<img src=\"~qxbullet.png\" align=\"left\" border=\"0\">")));
    // Five items with a picture of 8 by 8 give at least 320 pixels of pure red, if it is drawn at
    // its own size.
    EXPECT_GE(pixelsOf(open.view().rendered(), qRgb(0xFF, 0, 0)), 5 * 8 * 8) << "five red bullets drawn";

    // Cancelling the chooser keeps the bullet; Backspace removes it.
    open.button("cmdBullet").click();
    EXPECT_EQ(open.box("txtBullet").text(), bullet);
    // One press removes the whole path, not its last character.
    QTest::keyClick(&open.box("txtBullet"), Qt::Key_Backspace);
    EXPECT_TRUE(open.box("txtBullet").text().isEmpty());
    EXPECT_FALSE(shownPage(open.view()).contains(QStringLiteral("<img")));
    EXPECT_EQ(pixelsOf(open.view().rendered(), qRgb(0xFF, 0, 0)), 0);

    // The bullet was chosen and removed again, so the style ends without one but with the custom
    // flag set.
    open.editor.GetData(EditedObject(style));
    EXPECT_TRUE(style.Bullet().isEmpty());
    EXPECT_TRUE(style.Custom());
}

// A red dot of 8 x 8 pixels saved as name in pictures; its path.
QString redDot(const TestFolder &pictures, const QString &name)
{
    QImage dot(8, 8, QImage::Format_RGB32);
    dot.fill(Qt::red);
    const QString path = pictures.file(name);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(dot.save(path));
    return path;
}

TEST(SubMenuStyleEditor, ABulletThatCannotBeReadShowsNoOlderCopy)
{
    TestFolder pictures;
    const QString good = redDot(pictures, QStringLiteral("uno.png"));
    SubMenuStyle style;
    SubEditor open(style);
    open.prompter.scriptOpenFiles({good});
    open.button("cmdBullet").click();
    // Makes sure that the bullet was shown, and so copied, before its source is removed.
    ASSERT_GT(pixelsOf(open.view().rendered(), qRgb(0xFF, 0, 0)), 0);
    ASSERT_TRUE(QFile::remove(good));
    // Any change that refreshes the page would do. It must look at the source again instead of
    // showing the copy made before.
    open.bar("vsbLineWidth").setValue(2);
    EXPECT_EQ(pixelsOf(open.view().rendered(), qRgb(0xFF, 0, 0)), 0);
}

TEST(SubMenuStyleEditor, ABulletReplacedByAFileOfGigabytesIsNeitherReadNorCopiedForThePreview)
{
    TestFolder pictures;
    for (const TestPictures::HugeFile &huge : TestPictures::everyHugeFile()) {
        SCOPED_TRACE(huge.what);
        // A sparse file reports its full size but takes up hardly any disk space, so the test can
        // afford files of gigabytes.
        const QString file = TestPictures::sparseFile(pictures.file(QString::fromLatin1(huge.name)), huge.head);
        ASSERT_FALSE(file.isEmpty());
        SubMenuStyle style;
        // Set in the style directly, so the file reaches the preview without passing the check
        // made on a chosen one.
        style.setBullet(file);
        // Counts from before the opening, so the limit below covers the first preview and the
        // refresh together.
        const ReadCounter opening;
        SubEditor open(style);
        open.bar("vsbLineWidth").setValue(2);
        EXPECT_LT(opening.bytesRead(), TestPictures::OneLook) << "read once, not at every change";
        EXPECT_FALSE(shownPage(open.view()).contains(QStringLiteral("<img"))) << "left out, as the pages leave it";
        qint64 copied = 0;
        // Adds up every file in the folder, so a copy under any name would be noticed.
        for (const QFileInfo &each : QDir(PreviewFolder::process().path()).entryInfoList(QDir::Files))
            copied += each.size();
        EXPECT_LT(copied, BoundedReading);
    }
}

TEST(SubMenuStyleEditor, AChosenBulletThatCannotBeReadIsToldAtOnceAndTheBulletStays)
{
    TestFolder pictures;
    const QString good = redDot(pictures, QStringLiteral("uno.png"));
    const QString damaged = pictures.write(QStringLiteral("rotto.jpg"), TestPictures::damagedJpeg());
    SubMenuStyle style;
    // The style starts with a readable bullet, to tell a kept bullet from an emptied box.
    style.setBullet(good);
    SubEditor open(style);
    open.prompter.scriptOpenFiles({damaged});
    open.button("cmdBullet").click();
    ASSERT_EQ(open.prompter.shown().size(), 1);
    // The message names the refused file, not the bullet that stays.
    EXPECT_EQ(open.prompter.shown()[0].text, ErrorWords::PictureNotLoaded(damaged, AppError::InvalidPicture));
    EXPECT_EQ(open.box("txtBullet").text(), good);
    EXPECT_FALSE(open.custom().isChecked()) << "nothing changed";
}

TEST(SubMenuStyleEditor, OkStoresEveryFieldButTheColumnSwitch)
{
    SubMenuStyle style;
    // The editor must leave this switch as it finds it. It is turned on so that a GetData()
    // resetting it would show.
    style.setEnabled(true);
    // No such file exists. A path already in the style is kept as text and stored again; only a
    // newly chosen file has to be readable.
    style.setBullet(QStringLiteral("/non/esiste.gif"));
    SubEditor open(style);
    EXPECT_FALSE(open.custom().isChecked());
    EXPECT_EQ(open.box("txtBullet").text(), QStringLiteral("/non/esiste.gif"));
    scriptNoColour(open.prompter);
    open.colour("cmdMenuBackOver").click();
    open.bar("vsbLineWidth").setValue(0);
    open.editor.GetData(EditedObject(style));
    EXPECT_TRUE(style.Enabled());
    EXPECT_TRUE(style.Custom());
    EXPECT_EQ(style.BackOverColor(), NoColor);
    EXPECT_EQ(style.LineWidth(), 0);
    EXPECT_EQ(style.Bullet(), QStringLiteral("/non/esiste.gif"));
    // A field nobody touched is written back with the value it had on opening.
    EXPECT_EQ(style.LineColor(), Colour(0xC0C0C0));
}

// Makes pictures of both editors for people to look at; nothing in them is compared.
TEST(MenuStyleEditors, Screenshots)
{
    TestFolder pictures;
    QImage dot(9, 9, QImage::Format_ARGB32);
    // Transparent around the dot, so the item's background shows at its corners.
    dot.fill(Qt::transparent);
    {
        // The block ends the painter before the image is saved.
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x1F, 0x4E, 0x8C));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(1, 1, 7, 7));
    }
    const QString bullet = pictures.file(QStringLiteral("punto.png"));
    ASSERT_TRUE(dot.save(bullet));

    MenuLevelStyle level;
    LevelEditor levelOpen(level);
    levelOpen.editor.setTexts(QStringLiteral("Stile menu a comparsa"),
                              QStringLiteral("Le opzioni presenti in questa sezione consentono di modificare lo stile "
                                             "grafico delle voci del menu a comparsa."));
    // The middle of the 253 by 229 view, where the page centres its column of items, so that the
    // picture can show the hover colours.
    QTest::mouseMove(&levelOpen.view(), QPoint(126, 114));
    screenshot(levelOpen.editor, QStringLiteral("level-menu-style-editor"));

    SubMenuStyle sub;
    sub.setBullet(bullet);
    SubEditor subOpen(sub);
    subOpen.editor.setTexts(QStringLiteral("Stile sotto menu"),
                            QStringLiteral("Le opzioni presenti in questa sezione consentono di modificare lo stile "
                                           "grafico delle voci del sotto menu."));
    screenshot(subOpen.editor, QStringLiteral("sub-menu-style-editor"));
}

} // namespace
