/*
 * Draws four sample menu items on one picture, either as painted boxes or as child 3-D buttons,
 * and highlights the painted item under the pointer. DrawPreview stores the settings, derives the
 * item geometry from them, lays the picture out if it is hidden, and then draws the items in
 * ascending order. Mouse events are converted to twips and end in MouseMove, which repaints from
 * the stored settings and geometry, so it works with what the last DrawPreview left.
 */
#include "MenuButtonPreview.h"

#include "Button3DWidget.h"
#include "ControlColors.h"
#include "HostedEditor.h"
#include "MenuButtonStyle.h"
#include "RenderHost.h"
#include "TextMeter.h"
#include "Twips.h"
#include "UiTexts.h"

#include <QMouseEvent>

namespace {

constexpr int PageText = 3022;
constexpr int TextMargin = 120;

} // namespace

MenuButtonPreview::MenuButtonPreview(TextMeter &meter, QWidget *parent)
    : PreviewPicture(HostedEditor::EditorBackColor, parent)
    , m_meter(meter)
{
    setObjectName(QStringLiteral("picPreview"));
    // Without tracking, Qt sends move events only while a mouse button is held, and the hover
    // highlight would not follow a free pointer.
    setMouseTracking(true);
    for (int i = 0; i < ItemCount; ++i) {
        // The picture is the Qt parent and so deletes the buttons; the array only points at them.
        auto *made = new Button3DWidget(this);
        made->setObjectName(QStringLiteral("btnButton%1").arg(i));
        made->hide();
        m_buttons[static_cast<std::size_t>(i)] = made;
    }
}

MenuButtonPreview::~MenuButtonPreview() = default;

QString MenuButtonPreview::Caption(int item)
{
    return GetResText(PageText) + QLatin1Char(' ') + QString::number(item + 1);
}

void MenuButtonPreview::cleanUpButtons()
{
    for (Button3DWidget *each : m_buttons)
        each->cleanUp();
}

QColor MenuButtonPreview::shown(Colour colour) const
{
    // No colour is the window's background; any other value is the colour
    // of its low three bytes, as the style sheet writes it.
    return colour == NoColor ? ControlColor(NoColor) : QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

void MenuButtonPreview::DrawPreview(const Settings &settings)
{
    // Settings and geometry are stored before anything else, because layOut and both draw methods
    // read the members and take no settings of their own.
    m_settings = settings;
    Geometry &g = m_geometry;
    g.horizontal = settings.menuType == 1;
    g.B = settings.borderWidth * TwipsPerPixel;
    g.M = settings.margin * TwipsPerPixel;
    // A text height of 240 twips gives an item height of 360. The horizontal width below leaves
    // the margin inside the cell: a margin of 150 gives 1800 - 150 = 1650.
    g.H = m_meter.TextHeight(settings.font, QStringLiteral("X")) + 120;
    g.W = g.horizontal ? CellTwips - g.M : CellTwips;

    // isHidden tells the picture's own state, not its parent's. It is read once, before show()
    // below, so that layOut and the placing of each image button follow the same answer.
    const bool relayout = isHidden();
    if (relayout)
        layOut();
    for (int i = 0; i < ItemCount; ++i) {
        if (settings.image)
            drawImageItem(i, relayout);
        else
            drawLineItem(i);
    }
    if (relayout)
        show();
}

void MenuButtonPreview::layOut()
{
    const Geometry &g = m_geometry;
    QRect twips;
    if (g.horizontal) {
        // The four cells are centred without the extra border width, which only makes room for the
        // closing band at the right: a frame 9000 wide leaves (9000 - 7200) / 2 = 900 before the
        // first cell.
        twips = QRect(m_frame.left() + (m_frame.width() - ItemCount * CellTwips) / 2,
                      m_frame.top() + (m_frame.height() - g.H) / 2, ItemCount * CellTwips + g.B, g.H);
    } else {
        // A vertical menu keeps its horizontal position and is centred in height only. Here too
        // the added border width holds the band below the last item.
        twips = QRect(PixelToTwips(x()), m_frame.top() + (m_frame.height() - ItemCount * (g.H + g.M)) / 2, g.W,
                      ItemCount * (g.H + g.M) + g.B);
    }
    setGeometry(QRect(TwipsToPixel(twips.topLeft()), TwipsToPixel(twips.size())));
    clear();
}

void MenuButtonPreview::drawImageItem(int item, bool place)
{
    const Settings &s = m_settings;
    const Geometry &g = m_geometry;
    Button3DWidget &shownButton = button(item);
    shownButton.setRedraw(false);
    if (place)
        shownButton.setGeometry(QRect(TwipsToPixel(QPoint(g.left(item), g.top(item))), TwipsToPixel(QSize(g.W, g.H))));
    Button3D &control = shownButton.control();
    RenderHost::Button3D_Set(control, s.transparent, s.back, s.over, s.swapColor, static_cast<qint16>(s.shape),
                             static_cast<qint16>(s.style), static_cast<qint16>(s.buttonBorder),
                             static_cast<qint16>(s.light), static_cast<qint16>(s.corner),
                             static_cast<qint16>(s.gradient), Caption(item), &s.font, s.text, s.textOver,
                             static_cast<qint16>(s.align), static_cast<qint16>(s.fontStyle), s.antiAlias);
    // Corners are handed on from button to button, so this relies on DrawPreview drawing item 0
    // first and going upwards.
    if (s.oneShape) {
        // The build draws every button on one control, so a button starts
        // from the corners the one before it was left with.
        if (item > 0)
            control.setCorners(button(item - 1).control().corners());
        // The control's corner values are copied out, adjusted by SetOneShape, which gets the
        // item's position counted from 1, and written back below.
        ButtonCorners corners{static_cast<qint16>(control.cornerFactor()), control.corners()};
        MenuButtonStyle::SetOneShape(corners, static_cast<qint16>(s.shape), static_cast<qint16>(s.corner),
                                     s.menuType, static_cast<qint16>(item + 1), ItemCount);
        control.setCornerFactor(corners.cornerFactor);
        control.setCorners(corners.cornerSet);
    }
    shownButton.setRedraw(true);
    shownButton.show();
}

void MenuButtonPreview::drawLineItem(int item)
{
    const Settings &s = m_settings;
    const Geometry &g = m_geometry;
    // An earlier drawing in image mode may have left this button shown over the picture.
    button(item).hide();
    const QColor back = shown(s.back);
    const QColor border = shown(s.border);
    // One pixel less than the border width, so a 3-pixel border gives the twips of 2 pixels.
    // Without a border it is negative, which is why both branches test B before using it.
    const int band = g.B - TwipsPerPixel;
    const bool last = item == ItemCount - 1;
    if (!g.horizontal) {
        const int t = g.top(item);
        // The background goes first, since the bands and then the caption are painted over it.
        fillExtent(0, t, g.W, g.H, back);
        if (g.B > 0) {
            fillExtent(0, t, g.W, band, border);
            // Touching items share a band: the next item's top closes this
            // one, and only the last one gets a band of its own.
            if (g.M > 0)
                fillExtent(0, t + g.H, g.W, band, border);
            else if (last)
                fillExtent(0, PixelToTwips(height()) - g.B, g.W, g.B, border);
            // Both side bands lie within the item's width, while the closing band at the bottom
            // starts below its height, at t + H.
            fillExtent(0, t, band, g.H, border);
            fillExtent(g.W - g.B, t, band, g.H, border);
        }
    } else {
        const int x = g.left(item);
        fillExtent(x, 0, g.W, g.H, back);
        if (g.B > 0) {
            fillExtent(x, 0, g.W, band, border);
            fillExtent(x, g.H - g.B, g.W, band, border);
            fillExtent(x, 0, band, g.H, border);
            // The closing band starts beyond the item's width. Without a margin the picture is
            // 7200 + B wide, so the last band starts at 7200, which is 5400 + 1800, the end of the
            // fourth item.
            if (g.M > 0)
                fillExtent(x + g.W, 0, band, g.H, border);
            else if (last)
                fillExtent(PixelToTwips(width()) - g.B, 0, g.B, g.H, border);
        }
    }
    DrawItemText(item, false);
}

void MenuButtonPreview::DrawItemText(int item, bool over)
{
    const Settings &s = m_settings;
    const Geometry &g = m_geometry;
    const QString caption = Caption(item);
    const int textWidth = m_meter.TextWidth(s.font, caption);
    const int textHeight = m_meter.TextHeight(s.font, caption);
    const int pictureWidth = PixelToTwips(width());
    int x = 0;
    int y = 0;
    if (!g.horizontal) {
        // With a picture 1800 wide, a text of 900 and a border of 30, centre gives x = 450, right
        // gives 1800 - 900 - 120 - 30 = 750, and any other value falls back to left, 150.
        switch (s.align) {
        case 1: x = (pictureWidth - textWidth) / 2; break;
        case 2: x = pictureWidth - textWidth - TextMargin - g.B; break;
        default: x = g.B + TextMargin; break;
        }
        // The border is added because the bottom band lies below H: with H 360, B 30 and a text of
        // 240 the caption starts 75 below the item's top. In the horizontal case both bands are
        // inside H, so B is left out.
        y = ((g.H + g.B) - textHeight) / 2 + g.top(item);
    } else {
        const int left = g.left(item);
        switch (s.align) {
        case 1: x = left + g.B + (g.W - textWidth) / 2; break;
        case 2: x = left + g.B + g.W - textWidth - TextMargin; break;
        default: x = left + g.B + TextMargin; break;
        }
        y = (g.H - textHeight) / 2;
    }
    print(caption, {x, y}, s.font, shown(over ? s.textOver : s.text));
}

// Refills an item between its bands, leaving the border as it is. The width and height subtract B
// twice only where both bands lie inside the item. The fill also covers the caption, so
// DrawItemText has to follow.
void MenuButtonPreview::paintInnerArea(int item, Colour colour)
{
    const Geometry &g = m_geometry;
    if (!g.horizontal)
        fillExtent(g.B, g.top(item) + g.B, g.W - 2 * g.B - TwipsPerPixel, g.H - g.B - TwipsPerPixel, shown(colour));
    else
        fillExtent(g.left(item) + g.B, g.B, g.W - g.B - TwipsPerPixel, g.H - 2 * g.B - TwipsPerPixel, shown(colour));
}

void MenuButtonPreview::MouseMove(const QPoint &twips)
{
    if (m_settings.image)
        return;
    // Both special values, -1 and ItemCount, fail this test, so only a real item is restored.
    const bool wasOnItem = m_hovered >= 0 && m_hovered < ItemCount;
    const int w = PixelToTwips(width());
    const int h = PixelToTwips(height());
    if (twips.x() < 0 || twips.x() > w || twips.y() < 0 || twips.y() > h) {
        if (wasOnItem) {
            paintInnerArea(m_hovered, m_settings.back);
            DrawItemText(m_hovered, false);
        }
        m_hovered = -1;
        return;
    }
    const Geometry &g = m_geometry;
    // Stays at ItemCount when the pointer is on the picture but in a margin.
    int under = ItemCount;
    for (int i = 0; i < ItemCount; ++i) {
        // Only the menu's own direction is tested, as an item spans the picture in the other. Both
        // ends count as inside; with H 360 and no margin, y = 360 fits items 0 and 1, and the
        // first one found wins.
        const bool inside = g.horizontal ? g.left(i) <= twips.x() && twips.x() <= g.left(i) + g.W
                                         : g.top(i) <= twips.y() && twips.y() <= g.top(i) + g.H;
        if (inside) {
            under = i;
            break;
        }
    }
    // The old item is restored before the new one is highlighted. When both are the same item, the
    // reverse order would leave it in its normal colours.
    if (wasOnItem) {
        paintInnerArea(m_hovered, m_settings.back);
        DrawItemText(m_hovered, false);
    }
    m_hovered = under;
    if (under < ItemCount) {
        paintInnerArea(under, m_settings.over);
        DrawItemText(under, true);
    }
}

void MenuButtonPreview::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    MouseMove(QPoint(PixelToTwips(at.x()), PixelToTwips(at.y())));
    PreviewPicture::mouseMoveEvent(event);
}

void MenuButtonPreview::leaveEvent(QEvent *event)
{
    // The pointer left the picture: as a move outside it.
    MouseMove(QPoint(-1, -1));
    PreviewPicture::leaveEvent(event);
}
