#pragma once

#include "ColorValues.h"
#include "Font.h"
#include "PreviewPicture.h"

#include <QRect>
#include <array>

class Button3DWidget;
class TextMeter;

// The live preview of the main menu's buttons [picPreview]: four items
// "Pagina 1" to "Pagina 4", stacked for a vertical menu and side by side
// for a horizontal one.  In line mode each item is a filled box with its
// border bands and caption, drawn on the picture, and the item under the
// pointer takes the over colours; in image mode the four 3-D buttons on the
// picture show the pictures the build writes for the same settings.
//
// The preview keeps no settings of its own: every DrawPreview is given
// what the editor's controls hold.  Hiding the picture makes the next
// DrawPreview clear it and lay it and its buttons out again; otherwise it
// draws over what is there.
class MenuButtonPreview : public PreviewPicture
{
    Q_OBJECT
public:
    static constexpr int ItemCount = 4;
    // Each item and the room after it take one cell of a horizontal menu.
    static constexpr int CellTwips = 1800;

    // What the preview reads of the editor's controls.
    struct Settings
    {
        qint32 menuType = 0;  // 1 horizontal, anything else vertical
        int borderWidth = 0;  // pixels
        int margin = 0;       // pixels
        Font font;
        Colour back = 0;
        Colour over = 0;
        Colour border = 0;
        Colour text = 0;
        Colour textOver = 0;
        int align = 0;        // 0 left, 1 centre, 2 right
        bool image = false;
        // The 3-D button settings of image mode.
        Colour transparent = 0;
        bool swapColor = false;
        int shape = 0;
        int style = 0;
        int buttonBorder = 0;
        int light = 0;
        int corner = 100;
        int gradient = 1;
        int fontStyle = 0;
        bool antiAlias = false;
        bool oneShape = false; // "Unisci forma" offered and ticked
    };

    // Lengths in twips, computed afresh by every DrawPreview.
    struct Geometry
    {
        int B = 0; // border
        int M = 0; // margin
        int H = 0; // item height: a line of the font and 120
        int W = 0; // item width
        bool horizontal = false;
        int top(int item) const { return horizontal ? 0 : item * (H + M); }
        int left(int item) const { return horizontal ? item * CellTwips : 0; }
    };

    MenuButtonPreview(TextMeter &meter, QWidget *parent = nullptr);
    ~MenuButtonPreview() override;

    // The frame the picture is centred in [shpPreview], in its parent's twips.
    void setFrame(const QRect &twips) { m_frame = twips; }
    const QRect &frame() const { return m_frame; }

    void DrawPreview(const Settings &settings);
    // Prints an item's caption in the normal or the over text colour.
    void DrawItemText(int item, bool over);
    // The pointer at a point of the picture, in twips (outside it too): the
    // hover highlight of line mode.
    void MouseMove(const QPoint &twips);

    // The item under the pointer: -1 for none, ItemCount over no item.
    int hoveredItem() const { return m_hovered; }
    const Geometry &itemGeometry() const { return m_geometry; }
    Button3DWidget &button(int item) const { return *m_buttons[static_cast<std::size_t>(item)]; }
    // "Pagina" and the item's number from 1.
    static QString Caption(int item);
    // Calls the clean-up of each button.
    void cleanUpButtons();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void layOut();
    void drawImageItem(int item, bool place);
    void drawLineItem(int item);
    void paintInnerArea(int item, Colour colour);
    QColor shown(Colour colour) const;

    TextMeter &m_meter;
    QRect m_frame;
    Settings m_settings;
    Geometry m_geometry;
    int m_hovered = -1;
    std::array<Button3DWidget *, ItemCount> m_buttons{};
};
