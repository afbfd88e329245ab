/*
 * Computes the picker's geometry once, in the constructor, and then answers pointer events from it
 * with no drawing of its own. Moves set m_hot, a press freezes it, and the release turns it into a
 * Reaction that the caller carries out, calling startEyedropper or choose in turn. While the
 * eyedropper runs, moves are ignored and sampled replaces m_selColor until the next press ends it.
 */
#include "ColorPicker.h"

namespace {

// The palette, row by row.
constexpr std::array<const char *, ColorPicker::PaletteCount> paletteColours = {
    "#FFFFFF", "#FFC0C0", "#FFE0C0", "#FFFFC0", "#C0FFC0", "#C0FFFF", "#C0C0FF", "#FFC0FF",
    "#E0E0E0", "#FF8080", "#FFC080", "#FFFF80", "#80FF80", "#80FFFF", "#8080FF", "#FF80FF",
    "#C0C0C0", "#FF0000", "#FF8000", "#FFFF00", "#00FF00", "#00FFFF", "#0000FF", "#FF00FF",
    "#808080", "#C00000", "#C04000", "#C0C000", "#00C000", "#00C0C0", "#0000C0", "#C000C0",
    "#404040", "#800000", "#804000", "#808000", "#008000", "#008080", "#000080", "#800080",
    "#000000", "#400000", "#804040", "#404000", "#004000", "#004040", "#000040", "#400040",
};

// Pixels of the layout.
constexpr int Width = 144;
constexpr int Margin = 8;
constexpr int SwatchStep = 17;
constexpr int SwatchSpan = 9;
constexpr int RecentOffset = 106;
constexpr int EntryGapBelowRecent = 14;
constexpr int MarkBefore = 3;
constexpr int MarkAfter = 4;
const QRect invisibleEntry(QPoint(7, 7), QPoint(137, 20));

QRect swatchRect(int left, int top)
{
    // Both corners belong to the rectangle, so a span of 9 makes a swatch 10 pixels wide and high.
    return QRect(QPoint(left, top), QPoint(left + SwatchSpan, top + SwatchSpan));
}

} // namespace

ColorPicker::ColorPicker(RecentColors recent, InvisibleEntry invisible, Colour selColor)
    : m_recentColors(std::move(recent))
    , m_invisible(invisible)
    , m_selColor(selColor)
{
    layOut();
}

void ColorPicker::layOut()
{
    // y0 is the top of the palette, and everything below hangs on it: 8 without the invisible
    // entry, 20 + 8 = 28 with it. The window's height follows, 157 or 177 pixels.
    int y0 = Margin;
    if (showsInvisible()) {
        m_invisibleRect = invisibleEntry;
        y0 = m_invisibleRect.bottom() + Margin;
    }
    for (int i = 0; i < PaletteCount; ++i) {
        // The text is RRGGBB and the stored value BBGGRR: "#FF8000" becomes 0x000080FF. Index 10
        // lies in row 1, column 2, so its left is 8 + 2 * 17 = 42 and its top y0 + 17.
        m_palette[i] = {swatchRect(Margin + (i % SwatchesPerRow) * SwatchStep, y0 + (i / SwatchesPerRow) * SwatchStep),
                        HTMLToColor(QString::fromLatin1(paletteColours[i]))};
    }
    // The recent colours are copied here once; a later choose changes m_recentColors but not these
    // swatches.
    for (int i = 0; i < RecentColors::Count; ++i)
        m_recent[i] = {swatchRect(Margin + i * SwatchStep, y0 + RecentOffset), m_recentColors.at(i)};
    const int b = m_recent.back().rect.bottom() + EntryGapBelowRecent;
    m_moreColorsRect = QRect(QPoint(7, b - 1), QPoint(117, b + 12));
    m_eyedropperRect = QRect(QPoint(124, b - 1), QPoint(137, b + 12));
    m_size = QSize(Width, m_moreColorsRect.bottom() + Margin);
}

QRect ColorPicker::markRect(const Entry &entry) const
{
    switch (entry.kind) {
    case EntryKind::Palette:
    case EntryKind::Recent: {
        const QRect r = swatchOf(entry).rect;
        // A mark is 3 + 10 + 4 = 17 pixels wide, equal to SwatchStep, so neighbouring marks touch
        // without gap or overlap and hitTest finds an entry for each point inside the grid.
        return QRect(QPoint(r.left() - MarkBefore, r.top() - MarkBefore),
                     QPoint(r.right() + MarkAfter, r.bottom() + MarkAfter));
    }
    case EntryKind::Invisible: return m_invisibleRect;
    case EntryKind::MoreColors: return m_moreColorsRect;
    case EntryKind::Eyedropper: return m_eyedropperRect;
    case EntryKind::None: break;
    }
    return {};
}

ColorPicker::Entry ColorPicker::hitTest(const QPoint &point) const
{
    if (showsInvisible() && m_invisibleRect.contains(point))
        return {EntryKind::Invisible};
    for (int i = 0; i < PaletteCount; ++i) {
        if (markRect({EntryKind::Palette, i}).contains(point))
            return {EntryKind::Palette, i};
    }
    for (int i = 0; i < RecentColors::Count; ++i) {
        if (markRect({EntryKind::Recent, i}).contains(point))
            return {EntryKind::Recent, i};
    }
    if (m_moreColorsRect.contains(point))
        return {EntryKind::MoreColors};
    if (m_eyedropperRect.contains(point))
        return {EntryKind::Eyedropper};
    return {};
}

std::optional<QRect> ColorPicker::currentMark() const
{
    if (m_selColor == InvisibleMark)
        return showsInvisible() ? std::optional<QRect>(m_invisibleRect) : std::nullopt;
    for (int i = 0; i < PaletteCount; ++i) {
        if (m_palette[i].colour == m_selColor)
            return markRect({EntryKind::Palette, i});
    }
    for (int i = 0; i < RecentColors::Count; ++i) {
        if (m_recent[i].colour == m_selColor)
            return markRect({EntryKind::Recent, i});
    }
    return std::nullopt;
}

std::optional<QRect> ColorPicker::pressedMark() const
{
    const bool marked = m_hot.kind == EntryKind::Invisible || m_hot.kind == EntryKind::MoreColors
                        || m_hot.kind == EntryKind::Eyedropper;
    if (!m_pressed || !marked)
        return std::nullopt;
    return markRect(m_hot);
}

void ColorPicker::mouseMove(const QPoint &point)
{
    // With a button down the hot entry stays as pressed, so the release acts on it even when the
    // pointer has moved away.
    if (m_pressed || m_eyedropper)
        return;
    m_hot = hitTest(point);
}

ColorPicker::Reaction ColorPicker::mousePress(const QPoint &point)
{
    if (m_eyedropper) {
        // This press only ends the sampling and takes the last sampled colour, wherever it falls.
        // m_pressed stays false, so its release does nothing.
        m_eyedropper = false;
        return {Action::Choose, m_selColor};
    }
    // The entry under the pointer, should no move have told it yet.
    mouseMove(point);
    m_pressed = true;
    return {};
}

ColorPicker::Reaction ColorPicker::mouseRelease()
{
    if (!m_pressed)
        return {};
    m_pressed = false;
    switch (m_hot.kind) {
    case EntryKind::Invisible: return {Action::Choose, NoColor};
    case EntryKind::Palette:
    case EntryKind::Recent: return {Action::Choose, swatchOf(m_hot).colour};
    case EntryKind::MoreColors: return {Action::OpenColorDialog};
    case EntryKind::Eyedropper: return {Action::StartEyedropper};
    case EntryKind::None: break;
    }
    // The press met no entry, inside the window or outside it.
    return {Action::Close};
}

void ColorPicker::sampled(Colour colour)
{
    // A sample that arrives after the eyedropper has ended must not change the chosen colour.
    if (m_eyedropper)
        m_selColor = colour;
}

void ColorPicker::choose(Colour colour)
{
    m_selColor = colour;
    if (colour != NoColor)
        m_recentColors.AddRecentColor(colour);
}

const ColorPicker::Swatch &ColorPicker::swatchOf(const Entry &entry) const
{
    // Only for Palette and Recent entries: another kind with its default index -1 would go to the
    // palette, where at() throws.
    return entry.kind == EntryKind::Recent ? m_recent.at(entry.index) : m_palette.at(entry.index);
}
