/*
 * Checks the functions that lay out the custom model sketch and move values between an area and
 * the model. Points and rectangles are in twips, and the results depend on the menu type, since a
 * vertical menu is a column beside the content and a horizontal one a bar above it. The hit test,
 * the fills and the outline have to agree on the same borders, so the expected numbers recur
 * across the tests. The later tests store values through one area and load them back through each
 * area in turn.
 */
#include "CustomModelDesign.h"

#include "CustomModel.h"
#include "UiTexts.h"

#include <gtest/gtest.h>

namespace {

using namespace CustomModelDesign;
using A = CustomArea;

constexpr int Vertical = 0;
constexpr int Horizontal = 1;

// One point with the area expected under it for each of the two menu types. The name becomes the
// suffix of the test's name, so it has to be unique and made of letters, digits or underscores.
struct HitCase
{
    const char *name;
    QPoint twips;
    A vertical;
    A horizontal;
};

class CustomModelHitTest : public ::testing::TestWithParam<HitCase>
{
};

TEST_P(CustomModelHitTest, FindsTheAreaUnderThePoint)
{
    EXPECT_EQ(HitTest(GetParam().twips, Vertical), GetParam().vertical);
    EXPECT_EQ(HitTest(GetParam().twips, Horizontal), GetParam().horizontal);
}

// The cases come in pairs around the borders to fix which side owns them: a border belongs to the
// area above it or to its left. So y = 1140 is still the top bar and 1141 is not, x = 1320 is
// still the menu column and 1321 is content, y = 3150 belongs above the footer and 3151 to it. The
// page's bottom edge at 3330 is the exception, as it counts as background.
INSTANTIATE_TEST_SUITE_P(
    Borders, CustomModelHitTest,
    ::testing::Values(HitCase{"TopLeftCorner", {0, 0}, A::NoArea, A::NoArea},
                      HitCase{"BackgroundFromItsLeftEdgeOn", {150, 0}, A::Body, A::Body},
                      HitCase{"LeftStripBesideThePage", {149, 2000}, A::NoArea, A::NoArea},
                      HitCase{"LeftStripWithinReach", {300, 2000}, A::Body, A::Body},
                      HitCase{"LeftEdgeBelowThePage", {0, 3330}, A::Body, A::Body},
                      HitCase{"GapLeftOfThePage", {470, 2000}, A::NoArea, A::NoArea},
                      HitCase{"RightOfThePage", {4125, 2000}, A::Body, A::Body},
                      HitCase{"TopBarCorner", {480, 480}, A::Top, A::Top},
                      HitCase{"BorderUnderTheTopBar", {2000, 1140}, A::Top, A::Top},
                      HitCase{"JustUnderTheTopBar", {2000, 1141}, A::Main, A::MenuHorizontal},
                      HitCase{"MenuColumn", {600, 2000}, A::MenuVertical, A::Main},
                      HitCase{"ColumnBorder", {1320, 2000}, A::MenuVertical, A::Main},
                      HitCase{"RightOfTheColumnBorder", {1321, 2000}, A::Main, A::Main},
                      HitCase{"MenuBarBorder", {3000, 1320}, A::Main, A::MenuHorizontal},
                      HitCase{"FooterBorderBelongsAbove", {2000, 3150}, A::Main, A::Main},
                      HitCase{"FooterBorderInTheColumn", {600, 3150}, A::MenuVertical, A::Main},
                      HitCase{"Footer", {2000, 3151}, A::Bottom, A::Bottom},
                      HitCase{"PageBottomIsBackground", {2000, 3330}, A::Body, A::Body},
                      HitCase{"RightEdgeOfTheSketch", {4650, 3825}, A::Body, A::Body},
                      HitCase{"OutsideTheSketch", {4651, 1000}, A::NoArea, A::NoArea}),
    [](const ::testing::TestParamInfo<HitCase> &info) { return std::string(info.param.name); });

TEST(CustomModelDesign, EachMenuTypeDrawsItsOwnMenuArea)
{
    // The fills stop 15 twips short of the border lines on each side: the column between x = 480
    // and 1320 is filled from 495 to 1305. The QRect made from two points includes both of them.
    EXPECT_EQ(AreaRects(A::MenuVertical, Vertical), (QList<QRect>{QRect(QPoint(495, 1155), QPoint(1305, 3135))}));
    EXPECT_TRUE(AreaRects(A::MenuHorizontal, Vertical).isEmpty());
    EXPECT_EQ(AreaRects(A::MenuHorizontal, Horizontal), (QList<QRect>{QRect(QPoint(495, 1155), QPoint(4095, 1305))}));
    EXPECT_TRUE(AreaRects(A::MenuVertical, Horizontal).isEmpty());
    EXPECT_EQ(AreaRects(A::Main, Vertical), (QList<QRect>{QRect(QPoint(1335, 1155), QPoint(4095, 3135))}));
    EXPECT_EQ(AreaRects(A::Main, Horizontal), (QList<QRect>{QRect(QPoint(495, 1335), QPoint(4095, 3135))}));
    // A menu type that is neither 0 nor 1 gives no rectangles instead of falling back to one of
    // the layouts.
    EXPECT_TRUE(AreaRects(A::Main, 7).isEmpty());
    EXPECT_EQ(AreaRects(A::Body, Vertical).size(), 4);
    EXPECT_TRUE(AreaRects(A::NoArea, Vertical).isEmpty());
    // The last outline line is the one that depends on the menu type: the column's right border or
    // the bar's lower border. Code that adds lines has to keep it last.
    EXPECT_EQ(OutlineLines(Vertical).last(), QLine(1320, 1140, 1320, 3150));
    EXPECT_EQ(OutlineLines(Horizontal).last(), QLine(480, 1320, 4110, 1320));
}

// Every point an area fills is a point of that area: what lights up under
// the mouse is what a click chooses.
TEST(CustomModelDesign, TheFillsLieInsideTheirAreas)
{
    for (const int menuType : {Vertical, Horizontal}) {
        for (int number = 0; number <= 5; ++number) {
            const A area = AreaOf(number);
            // An area that the menu type does not draw has no rectangles, so this loop is skipped
            // for it.
            for (const QRect &rect : AreaRects(area, menuType)) {
                // Two opposite corners are enough for a rectangle checked against straight
                // borders; bottomRight() is itself a filled point.
                for (const QPoint corner : {rect.topLeft(), rect.bottomRight()}) {
                    if (corner.x() < 150)
                        continue; // the background reaches the mouse from 150 on
                    SCOPED_TRACE(number);
                    EXPECT_EQ(HitTest(corner, menuType), area) << corner.x() << "," << corner.y();
                }
            }
        }
    }
}

TEST(CustomModelDesign, ControlsAndTextsOfEachArea)
{
    // The flags are given by position, so reordering the fields of AreaControls changes what these
    // lines mean.
    EXPECT_EQ(ControlsOf(A::Body), (AreaControls{true, false, false, false, false, false}));
    EXPECT_EQ(ControlsOf(A::Top), (AreaControls{false, true, true, true, false, true}));
    EXPECT_EQ(ControlsOf(A::MenuVertical), (AreaControls{false, false, true, false, true, false}));
    EXPECT_EQ(ControlsOf(A::Main), (AreaControls{false, false, true, false, true, false}));
    EXPECT_EQ(ControlsOf(A::Bottom), (AreaControls{false, true, true, false, true, true}));
    EXPECT_EQ(GetResText(CaptionText(A::Bottom)), GetResText(3030));
    EXPECT_EQ(NoteText(A::Body), 3031);
    EXPECT_EQ(NoteText(A::Main), 3032);
    // The menu column has a fixed width of 130 and the content gets the rest: 900 - 130 = 770.
    // With a horizontal menu both take the full 900.
    EXPECT_EQ(ShownWidth(A::MenuVertical, Vertical, 900), 130);
    EXPECT_EQ(ShownWidth(A::MenuHorizontal, Horizontal, 900), 900);
    EXPECT_EQ(ShownWidth(A::Main, Vertical, 900), 770);
    EXPECT_EQ(ShownWidth(A::Main, Horizontal, 900), 900);
    EXPECT_EQ(ShownWidth(A::Bottom, Vertical, 900), 900);
}

// Values stored into an area come back when the area is loaded, and no
// other area changes.
TEST(CustomModelDesign, EachAreaKeepsItsOwnValues)
{
    for (int number = 0; number <= 5; ++number) {
        SCOPED_TRACE(number);
        const A area = AreaOf(number);
        AreaValues values;
        values.type = CustomModel::ColorBackground;
        // The number goes into the path and the colour so that each area stores values of its own,
        // and a mix-up between areas cannot pass unseen.
        values.image = QStringLiteral("/home/u/sfondo%1.png").arg(number);
        values.color = 0x123456 + number;
        values.shadow = true;
        values.shadowColor = 0x0000FF;
        values.width = 1000;
        values.height = 222;
        values.font = ::Font{QStringLiteral("Arial"), 12, true, true};
        values.fontColor = 0x00FF00;

        CustomModel model;
        const CustomModel untouched;
        Store(model, area, values);
        // Loading starts from fresh AreaValues, so what comes back was read from the model and not
        // left over from the values stored.
        const AreaValues loaded = Load(model, area, AreaValues{});
        EXPECT_EQ(loaded.type, values.type);
        EXPECT_EQ(loaded.image, values.image);
        EXPECT_EQ(loaded.color, values.color);
        // Type, picture and colour are compared for each area; the remaining values only where the
        // area has a control for them, as the others need not survive the trip.
        if (ControlsOf(area).shadow) {
            EXPECT_TRUE(loaded.shadow && loaded.shadowColor == values.shadowColor);
        }
        if (ControlsOf(area).height) {
            EXPECT_EQ(loaded.height, values.height);
        }
        if (ControlsOf(area).width) {
            EXPECT_EQ(loaded.width, values.width);
        }
        if (ControlsOf(area).font) {
            EXPECT_EQ(loaded.font.name, values.font.name);
            EXPECT_EQ(loaded.font.size, values.font.size);
            EXPECT_TRUE(loaded.font.bold && loaded.font.italic);
            EXPECT_EQ(loaded.fontColor, values.fontColor);
        }
        for (int other = 0; other <= 5; ++other) {
            const A otherArea = AreaOf(other);
            // Areas 2 and 3 are left out against each other because they share their fields in the
            // model: storing into one is expected to show in the other.
            const bool sameFields = (number == 2 || number == 3) && (other == 2 || other == 3);
            if (other != number && !sameFields) {
                EXPECT_EQ(Load(model, otherArea, AreaValues{}), Load(untouched, otherArea, AreaValues{})) << other;
            }
        }
    }
}

TEST(CustomModelDesign, LoadingKeepsWhatTheAreaDoesNotHave)
{
    AreaValues held;
    held.width = 1111;
    held.height = 44;
    held.font = ::Font{QStringLiteral("Verdana"), 9};
    // The third argument supplies what the area lacks. The content area leaves width, height and
    // font as held, while the colour is replaced by the new model's white.
    const AreaValues loaded = Load(CustomModel(), A::Main, held);
    EXPECT_EQ(loaded.width, 1111);
    EXPECT_EQ(loaded.height, 44);
    EXPECT_EQ(loaded.font.name, QStringLiteral("Verdana"));
    EXPECT_EQ(loaded.color, 0xFFFFFFu);
    // A size of 16.5 is shown as 16, where qRound would give 17.
    EXPECT_EQ(FontCaption(::Font{QStringLiteral("Tahoma"), 16.5}, true), QStringLiteral("Tahoma, 16"));
    EXPECT_EQ(FontCaption(::Font{QStringLiteral("Tahoma"), 16.5}, false), QStringLiteral("Tahoma"));
}

} // namespace
