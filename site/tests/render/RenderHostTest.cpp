/*
 * Drives RenderHost along two roads: drawing a button into a GIF and measuring a piece of HTML.
 * The drawing tests put settings on a Button3D with Button3D_Set or its setters, then save it or
 * take its picture and look at the control or the pixels. The measuring tests mostly compare
 * results with one another, so they depend little on the pixel widths of the installed fonts.
 * Tests that write files use a folder of their own; the last test also changes the process
 * environment and the shared MeasuringProcess, and has to put both back.
 */
#include "RenderHost.h"

#include "AppError.h"
#include "CurrentFolder.h"
#include "MeasuringProcess.h"
#include "TestEnvironment.h"

#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

const Colour White = RGBColour(255, 255, 255);
const Colour Black = RGBColour(0, 0, 0);

// Fixes everything but shape, style and font, so a test varies one code at a time. The first White
// is the transparent colour, and the face is a dark blue in both states, so neither clashes until
// a test changes the back colour.
void applyTitleStyle(Button3D &control, qint16 shape, qint16 style, const Font *font)
{
    RenderHost::Button3D_Set(control, White, RGBColour(30, 60, 150), RGBColour(30, 60, 150), false, shape, style,
                           1, 0, 85, 1, QStringLiteral("Titolo"), font, White, White, 1, 0, true);
}

} // namespace

// The saving itself moves the transparent colour, so each row sets five colours, saves once and
// reads the control back. Row four shows the chain: blue 30 equals the back colour and drops to
// 26, which is now the caption colour, so it drops again to 22.
TEST(RenderHost, TransparentColourMovesOffTheStatesColours)
{
    struct Case
    {
        Colour transparent, back, backOver, font, fontOver;
        // 0 compares with back and font, 1 with backOver and fontOver.
        qint32 state;
        Colour expected;
    };
    // The limit is blue 0 itself: 4 may still go down to 0, while 2 would reach -2 and so goes up
    // to 6.
    const Case cases[] = {
        // back colour equal: blue down by 4, or up when it would go below 0
        {RGBColour(10, 20, 30), RGBColour(10, 20, 30), Black, Black, Black, 0, RGBColour(10, 20, 26)},
        {RGBColour(10, 20, 2), RGBColour(10, 20, 2), Black, Black, Black, 0, RGBColour(10, 20, 6)},
        {RGBColour(10, 20, 4), RGBColour(10, 20, 4), Black, Black, Black, 0, RGBColour(10, 20, 0)},
        // then off the caption colour, compared with the colour as it now stands
        {RGBColour(10, 20, 30), RGBColour(10, 20, 30), Black, RGBColour(10, 20, 26), Black, 0, RGBColour(10, 20, 22)},
        {RGBColour(10, 20, 30), Black, Black, RGBColour(10, 20, 30), Black, 0, RGBColour(10, 20, 26)},
        // the mouse-over state looks at the over colours only
        {RGBColour(10, 20, 30), RGBColour(10, 20, 30), Black, Black, Black, 1, RGBColour(10, 20, 30)},
        {RGBColour(10, 20, 30), Black, RGBColour(10, 20, 30), Black, Black, 1, RGBColour(10, 20, 26)},
        {RGBColour(10, 20, 30), Black, Black, Black, RGBColour(10, 20, 30), 1, RGBColour(10, 20, 26)},
        // nothing equal: unchanged
        {RGBColour(10, 20, 30), White, White, Black, Black, 0, RGBColour(10, 20, 30)},
    };
    TestFolder folder;
    for (const Case &c : cases) {
        // A new host for each row, because a save leaves the moved colour in the control and it
        // would carry over into the next row.
        RenderHost host;
        host.btnButton.resize(40, 16);
        host.btnButton.setTransparentColor(c.transparent);
        host.btnButton.setBackColor(c.back);
        host.btnButton.setBackOverColor(c.backOver);
        host.btnButton.setFontColor(c.font);
        host.btnButton.setFontOverColor(c.fontOver);
        qint32 state = c.state;
        host.Button3D_Save(folder.file(QStringLiteral("b.gif")), state);
        EXPECT_EQ(host.btnButton.transparentColor(), c.expected)
            << std::hex << c.transparent << " back " << c.back << " state " << c.state;
    }
}

// Shape 1 rounds all four corners, so each corner pixel lies outside the outline and must come out
// transparent, while points well inside must be opaque.
TEST(RenderHost, SavedPictureIsTheControlsSizeWithTransparentCorners)
{
    TestFolder folder;
    // Has to be in place before the save below, which passes a bare file name.
    CurrentFolderScope scope(folder.path());
    RenderHost host;
    host.btnButton.resize(210, 24);
    Font font;
    font.name = QStringLiteral("Tahoma");
    applyTitleStyle(host.btnButton, 1, 0, &font);
    qint32 state = 0;
    // A relative name is resolved against the current folder.
    host.Button3D_Save(QStringLiteral("tbg.gif"), state);

    QImageReader reader(folder.file(QStringLiteral("tbg.gif")), "gif");
    // A GIF is read as a palette image; converting to ARGB32 gives each pixel an alpha value. A
    // failed read stays null through the conversion, so the check below still catches it.
    const QImage picture = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(picture.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(picture.size(), QSize(210, 24));
    // The last pixel is size minus one: 209 of 210 across and 23 of 24 down.
    for (QPoint corner : {QPoint(0, 0), QPoint(209, 0), QPoint(0, 23), QPoint(209, 23)})
        EXPECT_EQ(qAlpha(picture.pixel(corner)), 0) << corner.x() << "," << corner.y();
    // The middle of the picture, then a point near the left end at half height, where the rounding
    // no longer cuts in.
    EXPECT_EQ(qAlpha(picture.pixel(105, 12)), 255);
    EXPECT_EQ(qAlpha(picture.pixel(20, 12)), 255);
}

// Button3D_Picture must give the same image as a save, including the moved transparent colour, but
// without changing the control it is handed.
TEST(RenderHost, PictureIsWhatTheSavedFileHolds)
{
    TestFolder folder;
    Font font;
    font.name = QStringLiteral("Tahoma");
    // The back colour equals the transparent colour, so the save moves it.
    for (const Colour back : {RGBColour(30, 60, 150), White}) {
        RenderHost host;
        host.btnButton.resize(150, 22);
        // The back colour is set after this call because Button3D_Set writes a back colour too and
        // would overwrite it.
        applyTitleStyle(host.btnButton, 1, 4, &font);
        host.btnButton.setBackColor(back);
        const Button3D before = host.btnButton;
        // Taken before the save: in the White round the save changes the control's transparent
        // colour, and the picture would then start from a different control.
        const QImage shown = RenderHost::Button3D_Picture(host.btnButton, Button3D::Normal);
        EXPECT_EQ(host.btnButton.transparentColor(), before.transparentColor()) << "the control is left alone";
        qint32 state = 0;
        host.Button3D_Save(folder.file(QStringLiteral("b.gif")), state);
        const QImage saved(folder.file(QStringLiteral("b.gif")));
        // Without this, two images that both failed to load would compare as equal.
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown, saved);
        EXPECT_EQ(qAlpha(shown.pixel(75, 11)), 255) << "the face stays opaque";
    }
}

// Codes 1 to 9 and 10 to 18 run through the same nine corner sets, first rounded, then cut: code 3
// and code 12 both mean the bottom corners. Codes 19 to 21 set all corners.
TEST(RenderHost, ShapeAndStyleCodesBecomeTheControlsSettings)
{
    struct ShapeCase { qint16 code; int shape; int corners; };
    const ShapeCase shapes[] = {
        {1, Button3D::ShapeRounded, Button3D::AllCorners}, {2, Button3D::ShapeRounded, Button3D::TopCorners},
        {3, Button3D::ShapeRounded, Button3D::BottomCorners}, {4, Button3D::ShapeRounded, Button3D::LeftCorners},
        {5, Button3D::ShapeRounded, Button3D::RightCorners}, {6, Button3D::ShapeRounded, Button3D::TopLeftCorner},
        {7, Button3D::ShapeRounded, Button3D::BottomLeftCorner}, {8, Button3D::ShapeRounded, Button3D::TopRightCorner},
        {9, Button3D::ShapeRounded, Button3D::BottomRightCorner}, {10, Button3D::ShapeCut, Button3D::AllCorners},
        {11, Button3D::ShapeCut, Button3D::TopCorners}, {12, Button3D::ShapeCut, Button3D::BottomCorners},
        {13, Button3D::ShapeCut, Button3D::LeftCorners}, {14, Button3D::ShapeCut, Button3D::RightCorners},
        {15, Button3D::ShapeCut, Button3D::TopLeftCorner}, {16, Button3D::ShapeCut, Button3D::BottomLeftCorner},
        {17, Button3D::ShapeCut, Button3D::TopRightCorner}, {18, Button3D::ShapeCut, Button3D::BottomRightCorner},
        {19, Button3D::ShapeCircle, Button3D::AllCorners}, {20, Button3D::ShapeHexagonHorizontal, Button3D::AllCorners},
        {21, Button3D::ShapeHexagonVertical, Button3D::AllCorners},
    };
    Font font;
    for (const ShapeCase &c : shapes) {
        Button3D b;
        // Starts from a single corner so that a code which fails to write its corner set shows up,
        // except for 7 and 16, which expect this same corner.
        b.setCorners(Button3D::BottomLeftCorner);
        applyTitleStyle(b, c.code, 0, &font);
        EXPECT_EQ(b.shape(), c.shape) << c.code;
        EXPECT_EQ(b.corners(), c.corners) << c.code;
    }
    // Shapes 0, 22 and 23 leave the corner set alone.
    const std::pair<qint16, int> keepCorners[] = {
        {0, Button3D::ShapeRectangle}, {22, Button3D::ShapeQuatrefoil}, {23, Button3D::ShapeQuatrefoilDiagonal}};
    for (auto [code, shape] : keepCorners) {
        Button3D b;
        b.setCorners(Button3D::TopRightCorner);
        applyTitleStyle(b, code, 0, &font);
        EXPECT_EQ(b.shape(), shape) << code;
        EXPECT_EQ(b.corners(), Button3D::TopRightCorner) << code;
    }
    // Indexed by style code. Codes 0 to 5 give faces 1 to 6, then the numbering jumps: code 6
    // gives 9 and code 8 gives 11.
    const int faces[] = {1, 2, 3, 4, 5, 6, 9, 10, 11};
    for (qint16 code = 0; code < 9; ++code) {
        Button3D b;
        applyTitleStyle(b, 0, code, &font);
        EXPECT_EQ(b.face(), faces[code]) << code;
    }
}

// Each setting is checked by itself, and a bad code is dropped rather than clamped to the nearest
// valid one.
TEST(RenderHost, OutOfRangeCodesLeaveThePreviousSettings)
{
    Font font;
    Button3D b;
    // The valid starting point: shape 10 is cut with all corners, style 5 is the glossy face, and
    // the other numbers reappear unchanged in the checks below.
    RenderHost::Button3D_Set(b, White, Black, Black, false, 10, 5, 2, 4, 40, 3, QStringLiteral("x"), &font, White,
                           White, 2, 3, true);
    // The first row steps just past the known codes, with shape 24 after 23 and style 9 after 8.
    // Corner factor is refused at 0 and 101, gradient at 0 and 7.
    const struct { qint16 shape, style, border, light, corner, gradient, align, fontStyle; } bad[] = {
        {24, 9, 4, 9, 0, 0, 3, 4}, {-1, -1, -1, -1, 101, 7, -1, -1}, {32767, 32767, 32767, 32767, -5, 100, 9, 9}};
    // The same button takes all three rows, so the first settings must survive every call.
    for (const auto &c : bad) {
        RenderHost::Button3D_Set(b, White, Black, Black, false, c.shape, c.style, c.border, c.light, c.corner,
                               c.gradient, QStringLiteral("x"), &font, White, White, c.align, c.fontStyle, true);
        EXPECT_EQ(b.shape(), Button3D::ShapeCut);
        EXPECT_EQ(b.corners(), Button3D::AllCorners);
        EXPECT_EQ(b.face(), Button3D::FaceGlossy);
        EXPECT_EQ(b.border(), 2);
        EXPECT_EQ(b.light(), 4);
        EXPECT_EQ(b.cornerFactor(), 40);
        EXPECT_EQ(b.gradientFactor(), 3);
        EXPECT_EQ(b.align(), 2);
        EXPECT_EQ(b.captionEffect(), 3);
    }
}

// A null font stops the caption part early: the text becomes empty, while colours, font,
// alignment, effect and smoothing stay as the first call left them.
TEST(RenderHost, WithoutAFontOnlyTheCaptionIsCleared)
{
    Button3D b;
    Font font;
    font.name = QStringLiteral("Arial");
    font.size = 12;
    RenderHost::Button3D_Set(b, White, Black, Black, false, 0, 0, 0, 0, 30, 1, QStringLiteral("Foto"), &font,
                           RGBColour(1, 2, 3), RGBColour(4, 5, 6), 2, 1, false);
    // Every caption argument differs from the first call, so a value that slipped through would be
    // seen.
    RenderHost::Button3D_Set(b, White, Black, Black, false, 0, 0, 0, 0, 30, 1, QStringLiteral("ignored"), nullptr,
                           White, White, 0, 0, true);
    EXPECT_EQ(b.caption(), QString());
    EXPECT_EQ(b.fontColor(), RGBColour(1, 2, 3));
    EXPECT_EQ(b.fontOverColor(), RGBColour(4, 5, 6));
    EXPECT_EQ(b.font().name, QStringLiteral("Arial"));
    EXPECT_EQ(b.align(), 2);
    EXPECT_EQ(b.captionEffect(), 1);
    EXPECT_FALSE(b.antiAlias());
}

TEST(RenderHost, OnlyTheTwoStatesCanBeSaved)
{
    TestFolder folder;
    RenderHost host;
    // The first number after normal (0) and mouse-over (1).
    qint32 state = 2;
    EXPECT_THROW(host.Button3D_Save(folder.file(QStringLiteral("x.gif")), state), AppError);
}

// With false as last argument GetDivSize returns a width. A block 0 pixels wide breaks wherever it
// can, so what is left is the longest piece that cannot break.
TEST(RenderHost, WidthModeGivesTheWidestUnbreakableLine)
{
    RenderHost host;
    const QString style = QStringLiteral("font:8pt Tahoma; width: 0px");
    const int a = host.GetDivSize(style, QStringLiteral("Nome"), false);
    const int b = host.GetDivSize(style, QStringLiteral("Indirizzo_di_posta_elettronica"), false);
    const int c = host.GetDivSize(style, QStringLiteral("Messaggio"), false);
    EXPECT_GT(b, a);
    EXPECT_GT(b, c);
    EXPECT_EQ(host.GetDivSize(style, QStringLiteral("Nome<br>Indirizzo_di_posta_elettronica<br>Messaggio"), false), b);
    // A line with blanks breaks at them: the widest word counts.
    EXPECT_EQ(host.GetDivSize(style, QStringLiteral("Nome Indirizzo_di_posta_elettronica Messaggio"), false), b);
    // Padding adds to the width; a block wider than its lines keeps its width.
    EXPECT_EQ(host.GetDivSize(style + QStringLiteral("; padding: 0px 7px"), QStringLiteral("Nome"), false), a + 14);
    // A width without a unit counts as pixels, and 300 is wider than the word.
    EXPECT_EQ(host.GetDivSize(QStringLiteral("font:8pt Tahoma; width: 300"), QStringLiteral("Nome"), false), 300);
}

// With true the result is a height. At 2000 pixels the text stays on one line; at 100 it wraps to
// more than twice that height.
TEST(RenderHost, HeightModeFollowsWidthPaddingAndUnitlessLengths)
{
    RenderHost host;
    const QString text = QStringLiteral("Una riga di testo abbastanza lunga da andare a capo nella casella stretta");
    const int wide = host.GetDivSize(QStringLiteral("width:2000; font:8pt Arial"), text, true);
    const int narrow = host.GetDivSize(QStringLiteral("width:100; font:8pt Arial"), text, true);
    EXPECT_GT(narrow, 2 * wide);
    EXPECT_EQ(host.GetDivSize(QStringLiteral("width:100px; font:8pt Arial"), text, true), narrow);
    // 3 pixels above and 3 below make 6; the block is still wide enough for one line.
    EXPECT_EQ(host.GetDivSize(QStringLiteral("padding: 3px; width:2000; font:8pt Arial"), text, true), wide + 6);
    // Every call starts from an empty page: nothing of an earlier content stays.
    EXPECT_EQ(host.GetDivSize(QStringLiteral("width:2000; font:8pt Arial"), text, true), wide);
}

TEST(RenderHost, HeightsBeyondSixteenBitsAreMeasuredWhole)
{
    // A long text is many thousands of pixels high: two thousand lines are
    // two thousand times one.
    RenderHost host;
    const QString style = QStringLiteral("width:100; font:12pt Arial");
    const qint32 line = host.GetDivSize(style, QStringLiteral("x<br>"), true);
    EXPECT_EQ(host.GetDivSize(style, QStringLiteral("x<br>").repeated(2000), true), 2000 * line);
    // Proves that the test passes the 16-bit limit: it needs lines of at least 17 pixels, as 2000
    // x 16 is only 32000.
    EXPECT_GT(2000 * line, 32767);
}

TEST(RenderHost, AHostThatLaysTypedHtmlOutInItsOwnEngineNeverAsksTheBrowser)
{
    // Where no browser can be started, the browser's road says so; a host
    // whose typed HTML goes to Lumbra's own engine lays it out there, to the
    // pixel of what Lumbra wrote.
    TestFolder folder;
    const CurrentFolderScope scope(folder.path());
    // Names a file that is never created in the fresh folder, so starting the browser fails.
    qputenv("LUMBRA_MEASURING_BROWSER", folder.file(QStringLiteral("chromium")).toLocal8Bit());
    // Ends a browser an earlier test may have left running; it could otherwise still answer.
    MeasuringProcess::shared().end();
    const QString box = QStringLiteral("width:300");
    const QString typedTexts[] = {
        QStringLiteral("<p>Il comando <code>prova</code> legge il file indicato.</p>"),
        QStringLiteral("<h2>Capitolo</h2><table border=1><tr><td>-v</td><td>descrive ogni passo</td></tr></table>"
                       "<ul><li>primo</li><li>secondo</li></ul><pre>$ prova -v\nletti 12 record</pre>"),
    };
    RenderHost browser;
    RenderHost own(RenderHost::TypedLayout::OwnEngine);
    for (const QString &typed : typedTexts) {
        // The reference height: the same HTML measured as text that Lumbra wrote.
        const RenderHost::DivSize written = own.MeasureDiv(box, typed, true, RenderHost::Written::ByLumbra);
        const RenderHost::DivSize byOwnEngine = own.MeasureDiv(box, typed, true, RenderHost::Written::Typed);
        EXPECT_EQ(browser.MeasureDiv(box, typed, true, RenderHost::Written::Typed).found,
                  RenderHost::DivSize::Found::NoBrowser)
            << typed.toStdString();
        EXPECT_EQ(byOwnEngine.found, RenderHost::DivSize::Found::LaidOut) << typed.toStdString();
        EXPECT_EQ(byOwnEngine.pixels, written.pixels) << typed.toStdString();
        // Keeps two equal but empty results from passing.
        EXPECT_GT(byOwnEngine.pixels, 10) << typed.toStdString();
    }
    // The variable goes first, then the process, so that the next measurement starts afresh with
    // the normal browser. The checks above are all EXPECT, so a failed one still reaches this
    // point.
    qunsetenv("LUMBRA_MEASURING_BROWSER");
    MeasuringProcess::shared().end();
}
