#pragma once

#include "ColorValues.h"
#include "Font.h"

#include <QLine>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

class CustomModel;

// The six areas of the custom model as its designer shows them.  The two
// menu areas are the one menu of the model, drawn as a column or as a bar by
// the site's menu type.
enum class CustomArea : int {
    Body = 0,
    Top = 1,
    MenuVertical = 2,
    MenuHorizontal = 3,
    Main = 4,
    Bottom = 5,
    NoArea = 255,
};

// The rules of the custom model designer, without its widgets: the sketch of
// the page (its outline, each area's rectangles and which area lies under a
// point, all in twips on the sketch), the controls each area shows, and the
// values of an area as the controls hold them, loaded from and stored into
// the custom model.
namespace CustomModelDesign {

// The sketch, in twips.
inline const QSize SketchTwips(4650, 3825);
// The ranges of the number boxes, in pixels.
inline constexpr int MinTopWidth = 768;
inline constexpr int MaxTopWidth = 1280;
inline constexpr int MinAreaHeight = 1;
inline constexpr int MaxAreaHeight = 500;
// The width of the vertical menu column.
inline constexpr int MenuColumnWidth = 130;

// Colours of the sketch (0x00BBGGRR): the outline, the current area and
// the area under the mouse.
inline constexpr Colour OutlineColor = 0xC0C0C0;
inline constexpr Colour CurrentAreaColor = 0xEDDBCD;
inline constexpr Colour HoveredAreaColor = 0xE3E3FF;

// The area of a number (0 to 5), NoArea for any other.
CustomArea AreaOf(int number);
// The caption's text number of an area (3025 and up).
int CaptionText(CustomArea area);

// The outline of the page for a menu type: the page's frame and the lines
// between its areas.  A rectangle holds both its corners.
QRect OutlineFrame();
QList<QLine> OutlineLines(int menuType);
// The rectangles an area fills, 15 twips inside the outline; none for an
// area that has no place in the menu type's page (and for NoArea).
QList<QRect> AreaRects(CustomArea area, int menuType);
// The area under a point of the sketch; NoArea outside every area.  Points
// on a shared border belong to the area found first: the background, the
// top bar, the menu, the content, the footer.
CustomArea HitTest(const QPoint &twips, int menuType);

// Which controls an area shows besides its image and colour.
struct AreaControls
{
    bool shadow = false;     // the background's shadow and its colour
    bool height = false;     // height box
    bool widthLabel = false; // the caption "Larghezza:"
    bool width = false;      // the width box of the top bar
    bool widthShown = false; // the greyed width of the other areas
    bool font = false;       // font and font colour

    bool operator==(const AreaControls &) const = default;
};
AreaControls ControlsOf(CustomArea area);
// The width the greyed box shows for an area: the menu column's width or
// the page's width, less the column for the vertical menu's content.
int ShownWidth(CustomArea area, int menuType, int topWidth);
// The information text number of an area (3031 for the background, 3032 else).
int NoteText(CustomArea area);

// The values of one area as the panel's controls hold them; the fields an
// area does not have keep what the controls showed before.
struct AreaValues
{
    qint16 type = 0; // CustomModel::ImageBackground or ColorBackground
    QString image;
    Colour color = 0;
    bool shadow = false;
    Colour shadowColor = 0;
    int width = MinTopWidth;
    int height = MinAreaHeight;
    ::Font font;
    Colour fontColor = 0;

    bool operator==(const AreaValues &) const = default;
};
// The values of area from the model, over what the controls held.
AreaValues Load(const CustomModel &model, CustomArea area, const AreaValues &held);
// Writes the values into the fields of area (nothing for NoArea).  A font
// keeps its name, size, bold and italic.
void Store(CustomModel &model, CustomArea area, const AreaValues &values);
// The font box's text: the name, and after a choice in the font dialog ", "
// and the size rounded to whole points.
QString FontCaption(const ::Font &font, bool withSize);

} // namespace CustomModelDesign
