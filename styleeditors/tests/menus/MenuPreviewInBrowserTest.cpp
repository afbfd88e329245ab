/*
 * Checks the menu previews against a real browser. The suite set-up lets both editors write their
 * pages, loads copies of them in frames of one driver page, and parses the JSON its script leaves
 * in the document. The test then opens each editor again on an equal style and compares the pixels
 * its preview view draws with those computed values. Both halves must use levelStyle() and
 * subStyle(), or they would compare different menus. Without Chromium the test is skipped; a
 * failed browser run fails it with the reason.
 */
#include "EditedObject.h"
#include "HeadlessChromium.h"
#include "LevelMenuStyleEditor.h"
#include "MenuLevelStyle.h"
#include "PreviewFolder.h"
#include "PreviewView.h"
#include "ScriptedPrompter.h"
#include "StyleEditorTesting.h"
#include "SubMenuStyle.h"
#include "SubMenuStyleEditor.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

// The preview pages of the two menu editors in the visitors' browser: one
// headless Chromium reads the computed styles of the sample items of both
// pages, and what the preview view drew must agree with them.
namespace {

using namespace StyleEditorTesting;

// The five colours all differ, so a pixel found in one of them can belong to one part of the item
// only.
MenuLevelStyle levelStyle()
{
    MenuLevelStyle style;
    style.setBorderWidth(2);
    style.setBorderColor(RGBColour(0xC0, 0, 0));
    style.setBackColor(RGBColour(0xC0, 0xFF, 0xFF));
    style.setBackOverColor(RGBColour(0, 0x40, 0x40));
    style.setFontColor(RGBColour(0, 0, 0x80));
    style.setFontOverColor(RGBColour(0xFF, 0xFF, 0));
    style.Font() = Font{QStringLiteral("Verdana"), 9, true, false};
    style.setWidth(100);
    return style;
}

// The bullet's path is a parameter because its folder exists only at run time. Its blue differs
// from the five colours here, so blue pixels can only come from the picture.
SubMenuStyle subStyle(const QString &bullet)
{
    SubMenuStyle style;
    style.setLineWidth(3);
    style.setLineColor(RGBColour(0, 0x80, 0));
    style.setBackColor(RGBColour(0xFF, 0xFF, 0xC0));
    style.setBackOverColor(RGBColour(0x40, 0, 0x40));
    style.setFontColor(RGBColour(0x80, 0, 0));
    style.setFontOverColor(RGBColour(0xFF, 0xFF, 0xFF));
    style.Font() = Font{QStringLiteral("Times New Roman"), 10, false, true};
    style.setBullet(bullet);
    return style;
}

// A driver page holding both previews in frames of the views' sizes; its
// script writes what the browser computed for the first sample item of
// each page, and the hover rule of each style sheet, into the document.
const char *const DriverPage = R"(<html><body>
<iframe id="level" src="level.htm" width="253" height="229"></iframe>
<iframe id="sub" src="sub.htm" width="253" height="229"></iframe>
<script>
window.onload = function () {
  var out = {};
  [['level', 'a.levelMenu'], ['sub', 'a.subMenu']].forEach(function (which) {
    var doc = document.getElementById(which[0]).contentDocument;
    var items = doc.querySelectorAll(which[1]);
    var style = doc.defaultView.getComputedStyle(items[0]);
    var result = {count: items.length};
    ['color', 'backgroundColor', 'borderTopWidth', 'borderLeftWidth', 'borderRightWidth', 'borderBottomWidth',
     'borderTopColor', 'borderLeftColor', 'borderBottomColor', 'paddingTop', 'paddingLeft', 'paddingRight',
     'paddingBottom', 'width', 'fontSize', 'fontFamily', 'fontWeight', 'fontStyle'].forEach(function (name) {
      result[name] = style[name];
    });
    result.lastBottom = doc.defaultView.getComputedStyle(items[items.length - 1]).borderBottomWidth;
    var rules = doc.styleSheets[0].cssRules;
    for (var i = 0; i < rules.length; ++i) {
      if (rules[i].selectorText.indexOf(':hover') >= 0) {
        result.hoverColor = rules[i].style.color;
        result.hoverBackground = rules[i].style.backgroundColor;
      }
    }
    var bullet = doc.querySelector('img');
    result.bulletWidth = bullet ? bullet.naturalWidth : -1;
    out[which[0]] = result;
  });
  var pre = document.createElement('pre');
  pre.id = 'computed';
  pre.textContent = JSON.stringify(out);
  document.body.appendChild(pre);
};
</script>
</body></html>)";

// Reads the form "rgb(192, 0, 0)" in which browsers report computed colours; an alpha value is
// dropped. Any other text gives an invalid colour, which equals no drawn pixel, so a search for it
// finds nothing.
QColor cssColour(const QString &text)
{
    static const QRegularExpression rgb(QStringLiteral("rgba?\\((\\d+), (\\d+), (\\d+)"));
    const QRegularExpressionMatch m = rgb.match(text);
    return m.hasMatch() ? QColor(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QColor();
}

// Turns "2px" into 2. A fraction is cut off, so "12.5px" would give 12, and a name missing from
// the object gives 0.
int pixels(const QJsonObject &style, const char *name)
{
    return style.value(QLatin1String(name)).toString().remove(QStringLiteral("px")).toDouble();
}

// What one Chromium run computed, shared by the tests of this binary.
class MenuPreviewInBrowserTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Nothing is set in this case, neither results nor error; SetUp() asks the same question
        // and skips.
        if (!HeadlessChromium::present())
            return;
        s_folder = new TestFolder;
        // The width of 8 is what the browser must report for the bullet later, and the blue is
        // what the drawn image is searched for.
        QImage dot(8, 8, QImage::Format_RGB32);
        dot.fill(QColor(0, 0, 0xFF));
        s_bullet = s_folder->file(QStringLiteral("punto.png"));
        dot.save(s_bullet);
        // Each editor writes its page; a copy of each, with the bullet's
        // copy beside it, is what the browser reads.
        {
            MenuLevelStyle style = levelStyle();
            LevelMenuStyleEditor editor;
            editor.SetData(EditedObject(style));
            // The frames of the driver page ask for the copies by these fixed names, level.htm and
            // sub.htm.
            QFile::copy(child<PreviewView>(editor, "wbrBrowser").location(), s_folder->file(QStringLiteral("level.htm")));
        }
        {
            SubMenuStyle style = subStyle(s_bullet);
            SubMenuStyleEditor editor;
            editor.SetData(EditedObject(style));
            const PreviewView &view = child<PreviewView>(editor, "wbrBrowser");
            QFile::copy(view.location(), s_folder->file(QStringLiteral("sub.htm")));
            // The page refers to its bullet by this bare name, so the copy must keep it and lie in
            // the same folder.
            QFile::copy(QDir(PreviewFolder::process().path()).filePath(QStringLiteral("~qxbullet.png")),
                        s_folder->file(QStringLiteral("~qxbullet.png")));
        }
        const QString driver = s_folder->write(QStringLiteral("driver.htm"), DriverPage);
        HeadlessChromium::Options options;
        // Chromium treats files as separate origins. Without this option the driver's script could
        // not reach into the documents of its frames.
        options.allowFileAccessFromFiles = true;
        // Gives the frames time to load and the onload script time to add its result before the
        // document is read.
        options.virtualTimeBudgetMs = 2000;
        const HeadlessChromium::Page page = HeadlessChromium::load(driver, options);
        s_error = page.error;
        // The dot does not match a line break, which is enough because JSON.stringify() without an
        // indent writes a single line.
        static const QRegularExpression computed(QStringLiteral("<pre id=\"computed\">(.*)</pre>"));
        const QRegularExpressionMatch m = computed.match(page.dom);
        if (m.hasMatch())
            s_computed = QJsonDocument::fromJson(m.captured(1).toUtf8()).object();
        else if (s_error.isEmpty())
            s_error = QStringLiteral("no computed styles in the page: ") + page.dom.left(500);
    }
    static void TearDownTestSuite()
    {
        // Still null when Chromium was absent, and deleting null does nothing.
        delete s_folder;
        s_folder = nullptr;
    }
    void SetUp() override
    {
        if (!HeadlessChromium::present())
            GTEST_SKIP() << "Chromium is not installed";
        // Without this stop the checks would run on an empty object and fail one by one without
        // telling why.
        ASSERT_TRUE(s_error.isEmpty()) << s_error.toStdString();
    }

    static QJsonObject computed(const char *page) { return s_computed.value(QLatin1String(page)).toObject(); }

    // The prompter must be declared before the scope that refers to it, so that it also outlives
    // it.
    ScriptedPrompter prompter;
    PrompterScope scope{prompter};

    // Static because the set-up and tear-down of a suite run without a fixture object.
    static TestFolder *s_folder;
    static QString s_bullet;
    static QString s_error;
    static QJsonObject s_computed;
};

TestFolder *MenuPreviewInBrowserTest::s_folder = nullptr;
QString MenuPreviewInBrowserTest::s_bullet;
QString MenuPreviewInBrowserTest::s_error;
QJsonObject MenuPreviewInBrowserTest::s_computed;

// The first box of the colour, scanning rows from the top: its top left
// corner, and how far it runs right and down from there.
struct ColourRun
{
    // A negative corner means that the colour was not found; both lengths are then 0.
    QPoint corner{-1, -1};
    int across = 0;
    int down = 0;
};
// The width is measured along the top row and the height down the left column from the corner. For
// a bordered box that gives its full outer width, and for a plain line its length and thickness.
ColourRun firstRun(const QImage &image, const QColor &colour)
{
    ColourRun run;
    for (int y = 0; y < image.height() && run.corner.x() < 0; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) {
                run.corner = QPoint(x, y);
                break;
            }
    // Going on with a corner of -1 would read pixels outside the image.
    if (run.corner.x() < 0)
        return run;
    // The bound is tested before the pixel, so a run that reaches the edge ends there.
    while (run.corner.x() + run.across < image.width()
           && image.pixelColor(run.corner.x() + run.across, run.corner.y()) == colour)
        ++run.across;
    while (run.corner.y() + run.down < image.height()
           && image.pixelColor(run.corner.x(), run.corner.y() + run.down) == colour)
        ++run.down;
    return run;
}

// The bottom and right of a QRect are its last row and column, hence the inclusive loops. One
// pixel of exactly this colour is enough, so blended edges of letters do not disturb the search.
bool holdsColour(const QImage &image, const QRect &area, const QColor &colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

void checkPopUpMenu(const QJsonObject &style)
{
    EXPECT_EQ(style.value(QStringLiteral("count")).toInt(), 5);
    EXPECT_TRUE(style.value(QStringLiteral("fontFamily")).toString().contains(QStringLiteral("Verdana")));
    // Browsers report bold as the number 700.
    EXPECT_EQ(style.value(QStringLiteral("fontWeight")).toString(), QStringLiteral("700"));
    // 9 points at 96 pixels to the inch: 9 * 96 / 72 = 12.
    EXPECT_EQ(style.value(QStringLiteral("fontSize")).toString(), QStringLiteral("12px"));
    EXPECT_EQ(pixels(style, "borderBottomWidth"), 0) << "the first items have no bottom border";
    EXPECT_EQ(style.value(QStringLiteral("lastBottom")).toString(), QStringLiteral("2px"));

    MenuLevelStyle level = levelStyle();
    LevelMenuStyleEditor editor;
    // This window size gives the view the 253 by 229 pixels of the driver's frames, so both sides
    // lay out the same area.
    editor.resize(604, 436);
    editor.show();
    editor.SetData(EditedObject(level));
    PreviewView &view = child<PreviewView>(editor, "wbrBrowser");
    ASSERT_EQ(view.size(), QSize(253, 229));
    const QImage drawn = view.rendered();

    const QColor border = cssColour(style.value(QStringLiteral("borderTopColor")).toString());
    EXPECT_EQ(border, cssColour(style.value(QStringLiteral("borderLeftColor")).toString()));
    const ColourRun box = firstRun(drawn, border);
    ASSERT_GE(box.corner.x(), 0) << "the border is drawn in the browser's colour";
    const int left = pixels(style, "borderLeftWidth");
    const int top = pixels(style, "borderTopWidth");
    // The computed width is that of the content alone. With a style width of 100, padding of 3 and
    // borders of 2 the box is 2 + 3 + 100 + 3 + 2 = 110 pixels across.
    EXPECT_EQ(box.across, left + pixels(style, "paddingLeft") + pixels(style, "width") + pixels(style, "paddingRight")
                              + pixels(style, "borderRightWidth"));
    // The left border is as wide as the browser's.
    const QPoint inside = box.corner + QPoint(left, top);
    EXPECT_EQ(drawn.pixelColor(inside - QPoint(1, 0)), border);
    EXPECT_NE(drawn.pixelColor(inside), border);
    EXPECT_EQ(drawn.pixelColor(box.corner + QPoint(box.across / 2, top - 1)), border);
    EXPECT_NE(drawn.pixelColor(box.corner + QPoint(box.across / 2, top)), border);
    // The inside is the browser's background, with text in its colour.
    EXPECT_EQ(drawn.pixelColor(inside + QPoint(1, 1)), cssColour(style.value(QStringLiteral("backgroundColor")).toString()));
    const QRect item(box.corner, QSize(box.across, 20));
    EXPECT_TRUE(holdsColour(drawn, item, cssColour(style.value(QStringLiteral("color")).toString())));

    // Under the mouse, the hover rule's colours.
    QTest::mouseMove(&view, inside + QPoint(box.across / 2, 5));
    const QImage hovered = view.rendered();
    // The pixel that held the normal background before the move.
    EXPECT_EQ(hovered.pixelColor(inside + QPoint(1, 1)), cssColour(style.value(QStringLiteral("hoverBackground")).toString()));
    EXPECT_TRUE(holdsColour(hovered, item, cssColour(style.value(QStringLiteral("hoverColor")).toString())));
}

void checkSubMenu(const QJsonObject &style, const QString &bullet)
{
    EXPECT_EQ(style.value(QStringLiteral("count")).toInt(), 5);
    EXPECT_TRUE(style.value(QStringLiteral("fontFamily")).toString().contains(QStringLiteral("Times New Roman")));
    EXPECT_EQ(style.value(QStringLiteral("fontStyle")).toString(), QStringLiteral("italic"));
    // The script gives -1 for a page without a picture, and a picture that failed to load has a
    // natural width of 0.
    EXPECT_EQ(style.value(QStringLiteral("bulletWidth")).toInt(), 8) << "the browser shows the bullet's copy";

    SubMenuStyle sub = subStyle(bullet);
    SubMenuStyleEditor editor;
    editor.resize(604, 439);
    editor.show();
    editor.SetData(EditedObject(sub));
    PreviewView &view = child<PreviewView>(editor, "wbrBrowser");
    const QImage drawn = view.rendered();

    const QColor line = cssColour(style.value(QStringLiteral("borderBottomColor")).toString());
    // The first pixel of this colour is the left end of the line under the first item, so points
    // above it lie in that item.
    const ColourRun rule = firstRun(drawn, line);
    ASSERT_GE(rule.corner.x(), 0) << "the line is drawn in the browser's colour";
    EXPECT_EQ(rule.down, pixels(style, "borderBottomWidth"));
    // There are no side borders to add, as there were for the pop-up menu.
    EXPECT_EQ(rule.across, pixels(style, "paddingLeft") + pixels(style, "width") + pixels(style, "paddingRight"));
    const QColor back = cssColour(style.value(QStringLiteral("backgroundColor")).toString());
    // Two pixels in from the right end and two rows above the line, away from text and bullet.
    EXPECT_EQ(drawn.pixelColor(rule.corner + QPoint(rule.across - 2, -2)), back);
    // The 18 rows just above the line; the line itself is left out.
    const QRect item(rule.corner - QPoint(0, 18), QSize(rule.across, 18));
    EXPECT_TRUE(holdsColour(drawn, item, cssColour(style.value(QStringLiteral("color")).toString())));
    EXPECT_TRUE(holdsColour(drawn, item, QColor(0, 0, 0xFF))) << "the bullet";

    // The item is a block, so its empty right end reacts to the pointer as the text does.
    QTest::mouseMove(&view, rule.corner + QPoint(rule.across - 4, -4));
    EXPECT_EQ(view.rendered().pixelColor(rule.corner + QPoint(rule.across - 2, -2)),
              cssColour(style.value(QStringLiteral("hoverBackground")).toString()));
}

// One test, so that one browser serves both pages also when each test runs
// in a process of its own.
TEST_F(MenuPreviewInBrowserTest, TheSampleItemsAreDrawnAsTheBrowserComputesThem)
{
    {
        SCOPED_TRACE("pop-up menu");
        // A failed ASSERT in a helper leaves only that helper, so the sub-menu is still checked
        // after a failure here.
        checkPopUpMenu(computed("level"));
    }
    {
        SCOPED_TRACE("sub-menu");
        checkSubMenu(computed("sub"), s_bullet);
    }
}

} // namespace
