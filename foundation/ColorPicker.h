#pragma once

#include "ColorValues.h"
#include "RecentColors.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <optional>

// The rules of the colour picker, without its window: where its entries lie
// (a palette of 48 colours, the 8 recent colours, an optional "Invisibile"
// entry for no colour, "Altri colori..." and the eyedropper), which entry the
// pointer is on, what a press and a release do, and the choice.  Rectangles
// hold their corner pixels (QRect(QPoint(left, top), QPoint(right, bottom))).
class ColorPicker
{
public:
    enum class InvisibleEntry { Hidden, Shown };
    enum class EntryKind { None, Invisible, Palette, Recent, MoreColors, Eyedropper };
    struct Entry
    {
        EntryKind kind = EntryKind::None;
        int index = -1; // the swatch's position for Palette and Recent

        bool operator==(const Entry &) const = default;
    };
    struct Swatch
    {
        QRect rect;
        Colour colour = 0;
    };

    static constexpr int PaletteCount = 48;
    static constexpr int SwatchesPerRow = 8;
    // The marker of the "Invisibile" entry as the current colour.
    static constexpr Colour InvisibleMark = 0xFFFFFFFFu;

    // What the window must do after a press or a release.
    enum class Action { None, Choose, OpenColorDialog, StartEyedropper, Close };
    struct Reaction
    {
        Action action = Action::None;
        Colour colour = 0; // for Choose

        bool operator==(const Reaction &) const = default;
    };

    ColorPicker(RecentColors recent, InvisibleEntry invisible, Colour selColor);

    // Layout.
    QSize size() const { return m_size; }
    bool showsInvisible() const { return m_invisible == InvisibleEntry::Shown; }
    QRect invisibleRect() const { return m_invisibleRect; }
    QRect moreColorsRect() const { return m_moreColorsRect; }
    QRect eyedropperRect() const { return m_eyedropperRect; }
    const std::array<Swatch, PaletteCount> &palette() const { return m_palette; }
    const std::array<Swatch, RecentColors::Count> &recent() const { return m_recent; }
    // Where an entry's mark is drawn: around a swatch, on the other entries.
    QRect markRect(const Entry &entry) const;
    // The entry at a point; None outside every entry.
    Entry hitTest(const QPoint &point) const;
    // The mark of the current colour: the first palette swatch holding it,
    // else the first recent one; the "Invisibile" entry for InvisibleMark.
    std::optional<QRect> currentMark() const;

    // State.
    Colour SelColor() const { return m_selColor; }
    Entry hot() const { return m_hot; }
    bool pressed() const { return m_pressed; }
    bool eyedropperRunning() const { return m_eyedropper; }
    // The pressed mark: on "Invisibile", "Altri colori..." and the eyedropper
    // while a button is down on them.
    std::optional<QRect> pressedMark() const;

    // Events.
    void mouseMove(const QPoint &point);
    Reaction mousePress(const QPoint &point);
    Reaction mouseRelease();
    void startEyedropper() { m_eyedropper = true; }
    // A sample of the screen under the pointer while the eyedropper runs.
    void sampled(Colour colour);
    // The user's choice: the current colour, and a recent colour unless it is no colour.
    void choose(Colour colour);

private:
    void layOut();
    const Swatch &swatchOf(const Entry &entry) const;

    RecentColors m_recentColors;
    InvisibleEntry m_invisible;
    Colour m_selColor;
    QSize m_size;
    QRect m_invisibleRect;
    QRect m_moreColorsRect;
    QRect m_eyedropperRect;
    std::array<Swatch, PaletteCount> m_palette;
    std::array<Swatch, RecentColors::Count> m_recent;
    Entry m_hot;
    bool m_pressed = false;
    bool m_eyedropper = false;
};
