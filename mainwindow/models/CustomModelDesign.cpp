/*
 * Works out, without touching a widget, where the areas of a page sketch lie and which controls
 * and values go with them. One set of border constants feeds the outline, the fills and the hit
 * test, so moving a border there moves all three. Nothing is kept between calls: area and menu
 * type come in as arguments and answers go back by value. Load and Store are the pair that works
 * on the model, and they must be given the same area for an edit to return to the fields it came
 * from.
 */
#include "CustomModelDesign.h"

#include "CustomModel.h"
#include "Numeric.h"

namespace CustomModelDesign {

namespace {

// The area's number is added to this, so the six captions take 3025 to 3030 in the order of
// CustomArea; renumbering the enum would move the captions too.
constexpr int FirstCaptionText = 3025;
constexpr int BackgroundNoteText = 3031;
constexpr int AreaNoteText = 3032;

// The page's frame and the lines between its areas.
constexpr int PageLeft = 480;
constexpr int PageTop = 480;
constexpr int PageRight = 4110;
constexpr int PageBottom = 3330;
constexpr int TopBarBottom = 1140;
constexpr int FooterTop = 3150;
constexpr int MenuBarBottom = 1320;   // horizontal menu
constexpr int MenuColumnRight = 1320; // vertical menu
// The background reaches the mouse a little left of the sketch's edge only.
constexpr int BackgroundLeft = 150;
// The fills keep clear of the outline.
constexpr int Gap = 15;

// The two menu types that have a layout. For another value the sketch has neither a menu nor a
// content area.
constexpr int VerticalMenu = 0;
constexpr int HorizontalMenu = 1;

QRect corners(int left, int top, int right, int bottom)
{
    // A QRect made from two points holds both, so right() gives back the value passed here and the
    // width is one more than the difference: 480 to 4110 is 3631 wide.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool within(const QPoint &point, int left, int top, int right, int bottom)
{
    // Both ends count, so neighbouring areas share the points of their border; the order of the
    // tests in HitTest settles who gets them.
    return point.x() >= left && point.x() <= right && point.y() >= top && point.y() <= bottom;
}

// Copies four fields instead of assigning the whole font, so anything else the target holds stays
// as it was.
void setFont(::Font &target, const ::Font &source)
{
    target.name = source.name;
    target.size = source.size;
    target.bold = source.bold;
    target.italic = source.italic;
}

} // namespace

CustomArea AreaOf(int number)
{
    // The range is checked before the cast, so that -1 or 6 cannot become an area without a name.
    return number >= 0 && number <= static_cast<int>(CustomArea::Bottom) ? static_cast<CustomArea>(number)
                                                                          : CustomArea::NoArea;
}

int CaptionText(CustomArea area)
{
    // NoArea has no caption: its 255 would give text 3280, so a caller has to rule it out first.
    return FirstCaptionText + static_cast<int>(area);
}

QRect OutlineFrame()
{
    return corners(PageLeft, PageTop, PageRight, PageBottom);
}

QList<QLine> OutlineLines(int menuType)
{
    QList<QLine> lines{QLine(PageLeft, TopBarBottom, PageRight, TopBarBottom),
                       QLine(PageLeft, FooterTop, PageRight, FooterTop)};
    // The bar's line crosses the whole page at y 1320; the column's line stands at x 1320 and runs
    // from the top bar (1140) to the footer (3150).
    if (menuType == HorizontalMenu)
        lines.append(QLine(PageLeft, MenuBarBottom, PageRight, MenuBarBottom));
    else if (menuType == VerticalMenu)
        lines.append(QLine(MenuColumnRight, TopBarBottom, MenuColumnRight, FooterTop));
    return lines;
}

QList<QRect> AreaRects(CustomArea area, int menuType)
{
    const int width = SketchTwips.width();
    const int height = SketchTwips.height();
    const int inLeft = PageLeft + Gap;
    const int inRight = PageRight - Gap;
    switch (area) {
    case CustomArea::Body:
        // The background surrounds the page, so it takes four strips: one above over the full
        // width, one down either side, and one below between the page's sides.
        return {corners(0, 0, width, PageTop - Gap), corners(0, PageTop - Gap, PageLeft - Gap, height),
                corners(PageRight + Gap, PageTop - Gap, width, height),
                corners(PageLeft, PageBottom + Gap, PageRight, height)};
    case CustomArea::Top: return {corners(inLeft, PageTop + Gap, inRight, TopBarBottom - Gap)};
    case CustomArea::MenuVertical:
        if (menuType != VerticalMenu)
            return {};
        // Borders at 480, 1140, 1320 and 3150 become a fill from (495, 1155) to (1305, 3135),
        // which leaves the outline visible around it.
        return {corners(inLeft, TopBarBottom + Gap, MenuColumnRight - Gap, FooterTop - Gap)};
    case CustomArea::MenuHorizontal:
        if (menuType != HorizontalMenu)
            return {};
        return {corners(inLeft, TopBarBottom + Gap, inRight, MenuBarBottom - Gap)};
    case CustomArea::Main:
        // The content begins where the menu ends: at x 1335 beside the column, or at y 1335 under
        // the bar.
        if (menuType == VerticalMenu)
            return {corners(MenuColumnRight + Gap, TopBarBottom + Gap, inRight, FooterTop - Gap)};
        if (menuType == HorizontalMenu)
            return {corners(inLeft, MenuBarBottom + Gap, inRight, FooterTop - Gap)};
        return {};
    case CustomArea::Bottom: return {corners(inLeft, FooterTop + Gap, inRight, PageBottom - Gap)};
    case CustomArea::NoArea: break;
    }
    return {};
}

// The first match wins, and the inner areas are tested up to the outline itself, not to the
// smaller fills of AreaRects, so no dead strip lies between them. With a vertical menu, (1320,
// 2000) is on the border of menu and content and goes to the menu; (1000, 1140) goes to the top
// bar.
CustomArea HitTest(const QPoint &point, int menuType)
{
    const int width = SketchTwips.width();
    const int height = SketchTwips.height();
    if (within(point, BackgroundLeft, 0, width, PageTop - Gap)
        || within(point, BackgroundLeft, PageTop - Gap, PageLeft - Gap, height)
        || within(point, PageRight + Gap, PageTop - Gap, width, height) || within(point, 0, PageBottom, width, height))
        return CustomArea::Body;
    if (within(point, PageLeft, PageTop, PageRight, TopBarBottom))
        return CustomArea::Top;
    if (menuType == VerticalMenu && within(point, PageLeft, TopBarBottom, MenuColumnRight, FooterTop))
        return CustomArea::MenuVertical;
    if (menuType == HorizontalMenu && within(point, PageLeft, TopBarBottom, PageRight, MenuBarBottom))
        return CustomArea::MenuHorizontal;
    if ((menuType == VerticalMenu && within(point, MenuColumnRight, TopBarBottom, PageRight, FooterTop))
        || (menuType == HorizontalMenu && within(point, PageLeft, MenuBarBottom, PageRight, FooterTop)))
        return CustomArea::Main;
    if (within(point, PageLeft, FooterTop, PageRight, PageBottom))
        return CustomArea::Bottom;
    return CustomArea::NoArea;
}

AreaControls ControlsOf(CustomArea area)
{
    AreaControls shown;
    // Has to come before the comparison with MenuVertical below, which NoArea's 255 would pass.
    if (area == CustomArea::NoArea)
        return shown;
    shown.shadow = area == CustomArea::Body;
    shown.height = area == CustomArea::Top || area == CustomArea::Bottom;
    // One caption serves both width boxes, the top bar's own and the greyed one, and an area shows
    // at most one of the two.
    shown.widthLabel = area != CustomArea::Body;
    shown.width = area == CustomArea::Top;
    shown.widthShown = static_cast<int>(area) >= static_cast<int>(CustomArea::MenuVertical);
    shown.font = area == CustomArea::Top || area == CustomArea::Bottom;
    return shown;
}

// For the menu, the menu type decides and not which of the two menu areas is asked for. With a
// page width of 1000, a vertical menu gives 130 for the menu and 870 for the content; a horizontal
// one gives 1000 for both.
int ShownWidth(CustomArea area, int menuType, int topWidth)
{
    switch (area) {
    case CustomArea::MenuVertical:
    case CustomArea::MenuHorizontal: return menuType == VerticalMenu ? MenuColumnWidth : topWidth;
    case CustomArea::Main: return menuType == VerticalMenu ? topWidth - MenuColumnWidth : topWidth;
    default: return topWidth;
    }
}

int NoteText(CustomArea area)
{
    return area == CustomArea::Body ? BackgroundNoteText : AreaNoteText;
}

AreaValues Load(const CustomModel &model, CustomArea area, const AreaValues &held)
{
    // Starting from a copy of held means the result can be put into all the controls at once,
    // hidden ones included, without clearing what the area lacks.
    AreaValues values = held;
    switch (area) {
    case CustomArea::Body:
        values.type = model.BodyType();
        values.image = model.BodyImage();
        values.color = model.BodyColor();
        values.shadow = model.BodyShadow();
        values.shadowColor = model.BodyShadowColor();
        break;
    case CustomArea::Top:
        values.type = model.TopType();
        values.image = model.TopImage();
        values.color = model.TopColor();
        values.height = model.TopHeight();
        values.width = model.TopWidth();
        values.font = model.TopFont();
        values.fontColor = model.TopFontColor();
        break;
    case CustomArea::MenuVertical:
    case CustomArea::MenuHorizontal:
        values.type = model.MenuType();
        values.image = model.MenuImage();
        values.color = model.MenuColor();
        break;
    case CustomArea::Main:
        values.type = model.MainType();
        values.image = model.MainImage();
        values.color = model.MainColor();
        break;
    case CustomArea::Bottom:
        values.type = model.BottomType();
        values.image = model.BottomImage();
        values.color = model.BottomColor();
        values.height = model.BottomHeight();
        values.font = model.BottomFont();
        values.fontColor = model.BottomFontColor();
        break;
    case CustomArea::NoArea: break;
    }
    return values;
}

// The mirror of Load: a field added to a case there needs its line here, or the edit made in the
// controls would be lost.
void Store(CustomModel &model, CustomArea area, const AreaValues &values)
{
    switch (area) {
    case CustomArea::Body:
        model.setBodyType(values.type);
        model.setBodyImage(values.image);
        model.setBodyColor(values.color);
        model.setBodyShadow(values.shadow);
        model.setBodyShadowColor(values.shadowColor);
        break;
    case CustomArea::Top:
        model.setTopType(values.type);
        model.setTopImage(values.image);
        model.setTopColor(values.color);
        model.setTopHeight(Numeric::toInt16(values.height));
        model.setTopWidth(Numeric::toInt16(values.width));
        // The font is changed in place through the reference TopFont gives, while the other fields
        // go through setters.
        setFont(model.TopFont(), values.font);
        model.setTopFontColor(values.fontColor);
        break;
    case CustomArea::MenuVertical:
    case CustomArea::MenuHorizontal:
        model.setMenuType(values.type);
        model.setMenuImage(values.image);
        model.setMenuColor(values.color);
        break;
    case CustomArea::Main:
        model.setMainType(values.type);
        model.setMainImage(values.image);
        model.setMainColor(values.color);
        break;
    case CustomArea::Bottom:
        model.setBottomType(values.type);
        model.setBottomImage(values.image);
        model.setBottomColor(values.color);
        model.setBottomHeight(Numeric::toInt16(values.height));
        setFont(model.BottomFont(), values.font);
        model.setBottomFontColor(values.fontColor);
        break;
    case CustomArea::NoArea: break;
    }
}

QString FontCaption(const ::Font &font, bool withSize)
{
    if (!withSize)
        return font.name;
    // Arial at 12 points gives "Arial, 12". The rounding affects the text alone; font.size keeps
    // its fraction.
    return font.name + QStringLiteral(", ") + QString::number(static_cast<int>(Numeric::roundHalfEven(font.size)));
}

} // namespace CustomModelDesign
