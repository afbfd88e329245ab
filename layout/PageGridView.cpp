/*
 * Draws the grid and the object palette in one widget and translates between the panel's twips,
 * the grid surface's twips and the view's pixels. Painting reads everything from the PageGrid,
 * which also holds the drag state, so a mouse event changes the grid first and then asks for a
 * repaint. A press on the palette or on the grid's window starts the sequence, moves are passed on
 * in grid twips, and the release ends it and is reported by a signal. The view itself remembers
 * just whether the last press fell on the grid.
 */
#include "PageGridView.h"

#include "ControlColors.h"
#include "GridPictures.h"
#include "PageGrid.h"
#include "PageObject.h"
#include "Twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <array>

namespace {

constexpr Colour GridBackColor = 0x00F1F1F1;
constexpr Colour GridLineColor = 0x00C0C0C0;
constexpr Colour FilledFrameColor = 0x00F2E5DA;
constexpr Colour EmptyFrameColor = 0x00FFFFFF;
constexpr Colour FrameBorderColor = 0x008B8B8B;
constexpr Colour SelectedBorderColor = 0x000000C0;
constexpr Colour TargetFillColor = 0x00E3E3FF;
constexpr Colour TargetBorderColor = 0x00000080;

// The palette in three rows of three: each kind, its caption, and where its
// picture stands on the panel (twips).
struct PaletteEntry
{
    qint32 kind;
    const char *caption;
    QPoint iconTwips;
};
// Looked up by kind and not by position, so the order here matters only for painting and hit
// testing.
const std::array<PaletteEntry, ObjKind::Count> paletteEntries{{
    {ObjKind::Text, "Testo", {5880, 1380}},
    {ObjKind::Image, "Immagine", {7020, 1380}},
    {ObjKind::Table, "Tabella", {8160, 1380}},
    {ObjKind::Flash, "Animazione Flash", {5880, 2580}},
    {ObjKind::Video, "Video/Suono", {6990, 2640}},
    {ObjKind::SlideShow, "SlideShow", {8175, 2640}},
    {ObjKind::Browser, "Browser immagini", {5865, 3900}},
    {ObjKind::HTML, "Codice HTML", {7065, 3900}},
    {ObjKind::Form, "Modulo invio e-mail", {8160, 3900}},
}};
// The caption under its picture, room for two lines: a little narrower than
// a column of the palette, so that the longest captions break between words.
constexpr int CaptionGap = 45;
constexpr int CaptionWidth = 1050;
constexpr int CaptionHeight = 480;

// Null for a kind that is not on the palette; the callers then return an empty rectangle.
const PaletteEntry *entryOf(qint32 kind)
{
    for (const PaletteEntry &entry : paletteEntries) {
        if (entry.kind == kind)
            return &entry;
    }
    return nullptr;
}

const QPixmap &pictureOf(qint32 kind)
{
    // Built on the first call and not at program start, because a QPixmap needs the running
    // application. The pictures then last until the program ends, so the returned reference stays
    // valid.
    static const std::array<QPixmap, ObjKind::Count> pictures = [] {
        std::array<QPixmap, ObjKind::Count> drawn;
        for (qint32 each = 0; each < ObjKind::Count; ++each)
            drawn[static_cast<size_t>(each)] = GridPictures::PaletteIcon(each);
        return drawn;
    }();
    static const QPixmap none;
    // A kind out of range, such as -1, gets a null pixmap, which draws nothing.
    return kind >= 0 && kind < ObjKind::Count ? pictures[static_cast<size_t>(kind)] : none;
}

// A rectangle shape: filled, its border one pixel inside its place.
void drawShape(QPainter &painter, const QRect &place, Colour fill, Colour border)
{
    painter.fillRect(place, ControlColor(fill));
    painter.setPen(ControlColor(border));
    painter.setBrush(Qt::NoBrush);
    // A place 20 pixels wide starting at 10 gets an outline of width 19, which covers the pixels
    // 10 to 29 and so stays on the filled area.
    painter.drawRect(place.adjusted(0, 0, -1, -1));
}

} // namespace

PageGridView::PageGridView(PageGrid &grid, QWidget *parent)
    : QWidget(parent)
    , m_grid(grid)
{
    setObjectName(QStringLiteral("picPgStr"));
    setGeometry(TwipsToPixels(ViewTwips));
    // With tracking on, moves arrive without a button held too, so the grid also hears of a
    // pointer that just passes over it.
    setMouseTracking(true);
}

// ---------------------------------------------------------------- places

QRect PageGridView::PanelToView(const QRect &twips) const
{
    // Twips count from the panel's corner, so the view has to be a direct child of the panel for
    // pos() to be the right shift. At 15 twips to the pixel the view stands at (1, 92) and the
    // grid's window at (1, 93), which becomes (0, 1) here.
    return TwipsToPixels(twips).translated(-pos());
}

QRect PageGridView::GridWindow() const
{
    return PanelToView(GridWindowTwips);
}

QRect PageGridView::SurfaceToView(const QRect &twips) const
{
    // Scrolling moves the surface up: with an offset of 1000 twips its top lands at 1395 - 1000 =
    // 395 on the panel, above the window, where the clipping in PaintGrid hides it.
    const int top = GridWindowTwips.y() - GridGeometry::ScrollOffset(m_grid.ScrollValue());
    return PanelToView(twips.translated(GridWindowTwips.x(), top));
}

// Does for a single point what SurfaceToView does for a rectangle, but keeps fractions of a twip
// until the rounding.
QPoint PageGridView::ViewPoint(const QPointF &gridTwips) const
{
    const double top = GridWindowTwips.y() - GridGeometry::ScrollOffset(m_grid.ScrollValue());
    const QPoint panel(TwipsToPixel(qRound(gridTwips.x() + GridWindowTwips.x())), TwipsToPixel(qRound(gridTwips.y() + top)));
    return panel - pos();
}

QPointF PageGridView::GridPoint(const QPoint &viewPixels) const
{
    if (!GridWindow().contains(viewPixels))
        return {-1, -1}; // outside the grid area
    // Reverses ViewPoint: at 15 twips to the pixel and with no scrolling, the view's pixel (0, 1)
    // is (1, 93) on the panel and so (0, 0) on the grid.
    const QPoint panel = viewPixels + pos();
    return QPointF(PixelToTwips(panel.x()) - GridWindowTwips.x(),
                   PixelToTwips(panel.y()) - GridWindowTwips.y() + GridGeometry::ScrollOffset(m_grid.ScrollValue()));
}

QRect PageGridView::PaletteIconRect(qint32 kind) const
{
    const PaletteEntry *entry = entryOf(kind);
    if (!entry)
        return {};
    const QRect twips(entry->iconTwips, QSize(GridGeometry::IconSide, GridGeometry::IconSide));
    // Only the corner comes from twips. The size is that of the picture in pixels, so the area
    // that reacts to the mouse matches what is drawn.
    return QRect(PanelToView(twips).topLeft(), QSize(GridPictures::PaletteSide, GridPictures::PaletteSide));
}

QRect PageGridView::PaletteCaptionRect(qint32 kind) const
{
    const PaletteEntry *entry = entryOf(kind);
    if (!entry)
        return {};
    // The caption is centred on the picture and is wider or narrower by equal parts on both sides.
    const int centre = entry->iconTwips.x() + GridGeometry::IconSide / 2;
    return PanelToView(QRect(centre - CaptionWidth / 2, entry->iconTwips.y() + GridGeometry::IconSide + CaptionGap,
                             CaptionWidth, CaptionHeight));
}

// A caption counts as part of its entry, so a drag can start from it as well; -1 means that no
// entry is under the point.
qint32 PageGridView::PaletteKindAt(const QPoint &point) const
{
    for (const PaletteEntry &entry : paletteEntries) {
        if (PaletteIconRect(entry.kind).contains(point) || PaletteCaptionRect(entry.kind).contains(point))
            return entry.kind;
    }
    return -1;
}

// --------------------------------------------------------------- painting

void PageGridView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintGrid(painter);
    PaintPalette(painter);
}

void PageGridView::PaintGrid(QPainter &painter) const
{
    painter.save();
    const QRect window = GridWindow();
    // Frames and lines scrolled out of the window would otherwise be painted over the rest of the
    // view. The clip has to be undone on both ways out, because PaintPalette goes on with the same
    // painter.
    painter.setClipRect(window);
    painter.fillRect(window, ControlColor(GridBackColor));
    if (!m_grid.CurrentPage()) {
        painter.restore();
        return;
    }
    const GridGeometry geometry = m_grid.Geometry();
    const auto at = [this](double x, double y) { return ViewPoint(QPointF(x, y)); };

    painter.setPen(ControlColor(GridLineColor));
    const int left = GridGeometry::Left;
    const int right = GridGeometry::Right;
    const int top = GridGeometry::Top;
    const int bottom = geometry.Bottom();
    painter.drawLine(at(left, top), at(right, top));
    painter.drawLine(at(left, top), at(left, bottom));
    painter.drawLine(at(right, top), at(right, bottom));
    // Column lines run from 1 to Cols() - 1, since both sides are already drawn; four columns need
    // three. Row lines include Rows(), which is the bottom edge.
    for (int i = 1; i < geometry.Cols(); ++i)
        painter.drawLine(at(geometry.ColumnLine(i), top), at(geometry.ColumnLine(i), bottom));
    for (int i = 1; i <= geometry.Rows(); ++i)
        painter.drawLine(at(left, geometry.RowLine(i)), at(right, geometry.RowLine(i)));

    // Row numbers, each about the middle of its row.
    painter.setPen(palette().color(QPalette::WindowText));
    const int halfTextHeight = qRound(PixelToTwips(fontMetrics().height()) / 2.0);
    for (int i = 1; i <= geometry.Rows(); ++i) {
        // RowLine(i) is the lower edge of row i. In a row 1000 twips high with text 200 high,
        // halfTextHeight is 100 and the number starts 550 above that edge.
        const double y = geometry.RowLine(i) - (geometry.RowHeight() + halfTextHeight) / 2.0;
        const QPoint place = at(0, y);
        painter.drawText(QRect(place, QSize(TwipsToPixel(left), fontMetrics().height())),
                         Qt::AlignLeft | Qt::AlignTop, QString::number(i));
    }

    const std::vector<GridFrame> &frames = m_grid.Frames();
    // Counted by index because the selection is known by its index in this same list, hidden
    // frames included.
    for (size_t index = 0; index < frames.size(); ++index) {
        const GridFrame &frame = frames[index];
        if (!frame.shown)
            continue;
        const bool selected = static_cast<int>(index) == m_grid.SelectedFrame();
        drawShape(painter, SurfaceToView(frame.rect), frame.filled ? FilledFrameColor : EmptyFrameColor,
                  selected ? SelectedBorderColor : FrameBorderColor);
    }
    // The pictures follow in a second pass, so the fill of a later frame cannot cover the picture
    // of an earlier one.
    for (const GridFrame &frame : frames) {
        if (frame.shown)
            painter.drawPixmap(ViewPoint(GridGeometry::IconRect(frame.rect).topLeft()), pictureOf(frame.picture));
    }
    // Drawn last so that the drop target lies above the frames and pictures it crosses.
    if (m_grid.SelectionFrameShown())
        drawShape(painter, SurfaceToView(m_grid.SelectionFrame()), TargetFillColor, TargetBorderColor);
    painter.restore();
}

void PageGridView::PaintPalette(QPainter &painter) const
{
    painter.setPen(palette().color(QPalette::WindowText));
    for (const PaletteEntry &entry : paletteEntries) {
        painter.drawPixmap(PaletteIconRect(entry.kind).topLeft(), pictureOf(entry.kind));
        painter.drawText(PaletteCaptionRect(entry.kind), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         QString::fromUtf8(entry.caption));
    }
}

// ------------------------------------------------------------------ mouse

bool PageGridView::Dragging() const
{
    return m_grid.DraggingNew() || m_grid.DraggingFrame();
}

void PageGridView::mousePressEvent(QMouseEvent *event)
{
    // Another button pressed during a drag must not start a second one.
    if (Dragging())
        return;
    const QPoint point = event->position().toPoint();
    const qint32 kind = PaletteKindAt(point);
    if (kind >= 0) {
        // Other buttons on the palette do nothing, and as m_pressOnGrid stays false their release
        // is ignored too.
        if (event->button() == Qt::LeftButton) {
            m_grid.PalettePress(kind);
            setCursor(GridPictures::DragPointer(kind));
        }
        return;
    }
    if (!GridWindow().contains(point))
        return;
    // Set for any button, so that the release reaches the grid even when the press starts no drag.
    m_pressOnGrid = true;
    const QPointF at = GridPoint(point);
    m_grid.GridPress(at.x(), at.y(), event->button());
    // Whether a press starts a drag is decided by GridPress, so the pointer can be chosen only
    // after it.
    if (m_grid.DraggingFrame())
        setCursor(GridPictures::DragPointer(m_grid.DragKind()));
    update();
}

void PageGridView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    // During a drag, moves outside the window are passed on as well; GridPoint turns them into
    // (-1, -1), which tells the grid that the pointer has left it.
    if (!Dragging() && !GridWindow().contains(point))
        return;
    const QPointF at = GridPoint(point);
    m_grid.GridMove(at.x(), at.y());
    if (Dragging())
        update();
}

void PageGridView::mouseReleaseEvent(QMouseEvent *event)
{
    // Has to be read before GridRelease, after which the drag state may be gone. It is false for a
    // release whose press was not the grid's, such as a right click on the palette.
    const bool forGrid = Dragging() || m_pressOnGrid;
    m_pressOnGrid = false;
    if (!forGrid)
        return;
    const QPointF at = GridPoint(event->position().toPoint());
    const PageGrid::Release release = m_grid.GridRelease(at.x(), at.y(), event->button());
    unsetCursor();
    update();
    // Sent last, when the flag, the pointer and the grid are settled, because the receiver may
    // open a menu.
    emit released(event->button(), event->globalPosition().toPoint(), release.frameUnderPointer);
}

void PageGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    // Qt reports the second of two quick presses as a double click instead of a press, so for the
    // other buttons it is handled as the press it stands for.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    // The second click of a double click is no press: it starts no drag.
    if (Dragging() || !GridWindow().contains(point))
        return;
    // The release that follows this double click is still the grid's. The flag is set before the
    // signal, because the receiver may open an editor.
    m_pressOnGrid = true;
    emit doubleClicked();
}

void PageGridView::wheelEvent(QWheelEvent *event)
{
    if (!GridWindow().contains(event->position().toPoint())) {
        // Left unaccepted, the event goes on to the parent widget.
        event->ignore();
        return;
    }
    // The event lives only during this call, so a receiver has to use it at once and not through a
    // queued connection.
    emit wheelOverGrid(event);
}
