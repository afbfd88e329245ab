/*
 * Draws the preview of a four-item menu into an image and checks single pixels, sizes and
 * positions. Each drawing test changes the shared settings, then calls draw(), which hides the
 * preview first so that DrawPreview() lays it out afresh; on a preview already showing it repaints
 * at the old size. Expected positions are worked out from the item height, which depends on the
 * font of the moment, so they hold for whatever font metrics the machine has.
 */
#include "MenuButtonPreview.h"

#include "Button3DWidget.h"
#include "RenderHost.h"
#include "StyleEditorTesting.h"
#include "TextMeter.h"
#include "Twips.h"

#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace StyleEditorTesting;

namespace {

// Expected wherever no item paints, in gaps and margins. Unlike the colours below it is not passed
// in through the settings.
constexpr Colour PictureBack = 0x00F8F8F8;
const Colour Back = RGBColour(240, 230, 200);
const Colour Over = RGBColour(250, 120, 20);
const Colour Border = RGBColour(200, 0, 0);
const Colour Text = RGBColour(0, 0, 90);
const Colour TextOver = RGBColour(255, 255, 255);

// The preview alone on a form, in the vertical editor's frame.
class MenuButtonPreviewTest : public ::testing::Test
{
protected:
    MenuButtonPreviewTest()
    {
        form.resize(630, 389);
        // At 15 twips to the pixel this is x 404, y 96 and 133 by 181 pixels. The layout later
        // replaces the size; a vertical menu keeps the x.
        preview.setGeometry(TwipsToPixels(QRect(6060, 1440, 1995, 2715)));
        // A child hidden explicitly stays hidden when its form is shown, so the first
        // DrawPreview() of a test starts from a hidden preview.
        preview.hide();
        preview.setFrame(QRect(4800, 960, 4215, 3855));
        form.show();
        settings.font.name = QStringLiteral("Arial");
        settings.font.size = 8;
        settings.back = Back;
        settings.over = Over;
        settings.border = Border;
        settings.text = Text;
        settings.textOver = TextOver;
    }

    // The item height in pixels: a line of the font and 8.
    int itemHeight() { return TwipsToPixel(meter.TextHeight(settings.font, QStringLiteral("X"))) + 8; }
    void draw()
    {
        preview.hide();
        preview.DrawPreview(settings);
    }
    Colour at(int x, int y) const { return pixelColour(preview.image(), x, y); }
    void moveTo(const QPoint &pixel)
    {
        // The event is sent straight to the widget and handled before sendEvent() returns, so the
        // real pointer plays no part and the result can be read at once.
        QMouseEvent move(QEvent::MouseMove, pixel, preview.mapToGlobal(pixel), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&preview, &move);
    }

    RenderHost host;
    // The order of these members matters: the preview is built from the meter and the form, and is
    // destroyed before both.
    TextMeter meter{&host};
    QWidget form;
    MenuButtonPreview preview{meter, &form};
    MenuButtonPreview::Settings settings;
};

} // namespace

TEST_F(MenuButtonPreviewTest, ItemsAreCaptionedPaginaAndTheirNumber)
{
    EXPECT_EQ(MenuButtonPreview::Caption(0), QStringLiteral("Pagina 1"));
    EXPECT_EQ(MenuButtonPreview::Caption(3), QStringLiteral("Pagina 4"));
}

TEST_F(MenuButtonPreviewTest, VerticalTouchingItemsShareTheirBands)
{
    settings.borderWidth = 2;
    draw();
    const int h = itemHeight();
    // The 2 extra rows are the closing band of the last item: 30 twips are 2 pixels, the border
    // width set above.
    ASSERT_EQ(preview.size(), QSize(120, 4 * h + 2)) << "W wide and 4 H + 30 twips high";
    EXPECT_EQ(preview.pos().x(), TwipsToPixel(6060)) << "left where it stood";
    for (int i = 0; i < 4; ++i) {
        // Without a margin the items follow each other every h pixels, so the top band of one item
        // also closes the item above it.
        const int top = i * h;
        SCOPED_TRACE(i);
        EXPECT_EQ(at(60, top), Border) << "top band";
        EXPECT_EQ(at(60, top + 1), Border);
        EXPECT_EQ(at(0, top + h / 2), Border) << "left band";
        EXPECT_EQ(at(1, top + h / 2), Border);
        EXPECT_EQ(at(118, top + h / 2), Border) << "right band";
        EXPECT_EQ(at(119, top + h / 2), Border);
        EXPECT_EQ(at(2, top + 2), Back) << "inside the bands";
        // Column 117 is the last one before the right band at 118 and 119.
        EXPECT_EQ(at(117, top + h - 1), Back) << "no band of its own below";
    }
    EXPECT_EQ(at(60, 4 * h), Border) << "only the last item gets a closing band";
    EXPECT_EQ(at(60, 4 * h + 1), Border);
}

TEST_F(MenuButtonPreviewTest, VerticalItemsWithRoomBetweenHaveBandsOfTheirOwn)
{
    settings.borderWidth = 2;
    settings.margin = 4;
    draw();
    const int h = itemHeight();
    // The margin is counted after the last item too, and the border width is added once more.
    ASSERT_EQ(preview.height(), 4 * (h + 4) + 2);
    for (int i = 0; i < 4; ++i) {
        const int top = i * (h + 4);
        SCOPED_TRACE(i);
        EXPECT_EQ(at(60, top), Border);
        // The bottom band is drawn in the margin: of its 4 rows the band takes 2 and 2 remain as
        // gap.
        EXPECT_EQ(at(60, top + h), Border) << "its own bottom band, just below its box";
        EXPECT_EQ(at(60, top + h + 1), Border);
        EXPECT_EQ(at(60, top + h + 2), PictureBack) << "the rest of the gap";
        EXPECT_EQ(at(60, top + h + 3), PictureBack);
        EXPECT_EQ(at(60, top + h - 1), Back);
    }
}

TEST_F(MenuButtonPreviewTest, HorizontalItemsFillCellsOf120Pixels)
{
    settings.menuType = 1;
    settings.borderWidth = 2;
    settings.margin = 10;
    preview.setFrame(QRect(120, 960, 9015, 1200));
    draw();
    const int h = itemHeight();
    ASSERT_EQ(preview.size(), QSize(480 + 2, h)) << "7200 + B twips wide";
    // The four cells take 7200 twips, so (9015 - 7200) / 2 = 907 twips are left on either side.
    // The border width is not part of the centring.
    EXPECT_EQ(preview.geometry().topLeft(), TwipsToPixel(QPoint(120 + (9015 - 7200) / 2, 960 + (1200 - h * 15) / 2)));
    for (int i = 0; i < 4; ++i) {
        const int left = i * 120;
        SCOPED_TRACE(i);
        EXPECT_EQ(at(left, h / 2), Border) << "left band";
        EXPECT_EQ(at(left + 50, 0), Border) << "top band";
        EXPECT_EQ(at(left + 50, h - 1), Border) << "bottom band";
        // A cell of 120 less the margin of 10 puts the right band at 110 and 111, inside the
        // margin, so 8 columns of it stay bare. Top and bottom bands lie within the item height
        // here.
        EXPECT_EQ(at(left + 110, h / 2), Border) << "right band, after 1650 twips";
        EXPECT_EQ(at(left + 111, h / 2), Border);
        EXPECT_EQ(at(left + 109, h / 2), Back);
        EXPECT_EQ(at(left + 112, h / 2), PictureBack) << "the margin after the item";
    }
}

TEST_F(MenuButtonPreviewTest, WithoutABorderOnlyBackgroundsAndCaptions)
{
    draw();
    const QImage &shown = preview.image();
    int text = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const Colour c = pixelColour(shown, x, y);
            ASSERT_NE(c, Border) << x << "," << y;
            // Blended edge pixels of the letters count as well, since anything but the background
            // does.
            text += c != Back ? 1 : 0;
        }
    EXPECT_GT(text, 40) << "the captions";
    EXPECT_EQ(at(0, 0), Back);
    EXPECT_EQ(at(119, shown.height() - 1), Back);
}

TEST_F(MenuButtonPreviewTest, TheItemUnderThePointerTakesTheOverColours)
{
    settings.borderWidth = 1;
    settings.margin = 2;
    draw();
    const int h = itemHeight();
    // Items repeat every h + 2 rows, so this is the middle of the item with index 1.
    const QPoint second(60, (h + 2) + h / 2);
    moveTo(second);
    EXPECT_EQ(preview.hoveredItem(), 1);
    EXPECT_EQ(at(5, h + 2 + 1), Over) << "the inner area";
    EXPECT_EQ(at(0, h + 2 + h / 2), Border) << "the bands keep their colour";
    EXPECT_EQ(at(119, h + 2 + h / 2), Border);
    EXPECT_EQ(at(60, h + 2), Border);
    EXPECT_EQ(at(5, 1), Back) << "the others stay";

    // Over the gap between two items no item is highlighted.
    moveTo(QPoint(60, 2 * (h + 2) - 1));
    // Inside the picture but on no item gives 4, one past the last index; -1 is kept for a pointer
    // outside.
    EXPECT_EQ(preview.hoveredItem(), 4);
    EXPECT_EQ(at(5, h + 2 + 1), Back);

    moveTo(QPoint(60, h / 2));
    EXPECT_EQ(preview.hoveredItem(), 0);
    EXPECT_EQ(at(5, 1), Over);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&preview, &leave);
    EXPECT_EQ(preview.hoveredItem(), -1) << "leaving the picture";
    EXPECT_EQ(at(5, 1), Back);
}

TEST_F(MenuButtonPreviewTest, ImageModeShowsTheButtonsAndNoHighlight)
{
    settings.image = true;
    settings.style = 4;
    settings.shape = 1;
    settings.transparent = RGBColour(178, 178, 184);
    draw();
    const int h = itemHeight();
    for (int i = 0; i < 4; ++i) {
        const Button3DWidget &shown = preview.button(i);
        EXPECT_FALSE(shown.isHidden());
        EXPECT_EQ(shown.geometry(), QRect(0, i * h, 120, h));
        EXPECT_EQ(shown.control().caption(), MenuButtonPreview::Caption(i));
        ASSERT_FALSE(shown.picture().isNull());
    }
    moveTo(QPoint(60, h / 2));
    EXPECT_EQ(preview.hoveredItem(), -1);

    // The buttons have to disappear although the preview is not hidden before this drawing.
    settings.image = false;
    preview.DrawPreview(settings);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(preview.button(i).isHidden());
}

TEST_F(MenuButtonPreviewTest, ANewFontChangesTheItemHeightAtTheNextLayout)
{
    draw();
    const int small = preview.height();
    settings.font.size = 16;
    preview.DrawPreview(settings);
    EXPECT_EQ(preview.height(), small) << "drawn in place, the picture keeps its size";
    // Hidden and drawn again, the preview takes its height from the new font, which itemHeight()
    // also reads from the settings.
    draw();
    EXPECT_EQ(preview.height(), 4 * itemHeight());
    EXPECT_GT(preview.height(), small);
}
