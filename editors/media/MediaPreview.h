#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

// The rules of the Flash and video editors that need no window: how the
// stored size meets the width the object's box leaves, and the page their
// preview shows.
namespace MediaPreview {

// The size of the preview area, in pixels; the player in the preview plays
// at this size, not at the object's.
inline constexpr int Width = 281;
inline constexpr int Height = 237;

// The sizes the editors offer for width and height.
inline constexpr qint16 MinSize = 1;
inline constexpr qint16 MaxSize = 800;

// What the width and height boxes start on for an object of width x height
// whose box leaves allowance pixels for its content.
struct Sizes
{
    // The width box's highest value, shown as "(max N pixel)".
    int maxWidth = 0;
    int width = 0;
    int height = 0;
    // False when the box leaves no room at all: the width box is disabled
    // on the smallest width.
    bool widthEnabled = true;

    bool operator==(const Sizes &) const = default;
};
// A width above the allowance is lowered to it and the height scaled by the
// same factor, the fraction dropped.  The highest width is the allowance,
// but no more than the editors' largest size (a wider one would not survive
// the project file); an allowance of 0 or less leaves the smallest width.
Sizes FitToAllowance(int width, int height, int allowance);
// The same for a file's own size: first brought within the editors'
// largest size on both sides, its shape kept, then fitted to the
// allowance.
Sizes FitOwnSize(QSize own, int allowance);

// The preview of an animation: the player markup, at the preview's size,
// for the file at its full path (HTML-escaped in the page).
QString FlashSnippet(const QString &file);

// Whether the file is a sound ("wav", "mp3", "wma", "mid", "m4a", "ogg",
// "oga", any case).
bool IsSound(const QString &file);
// The height of the player in the preview: a sound's control bar (45) or
// nothing (0) without it; a video the whole preview.
int VideoPlayerHeight(const QString &file, bool showControls);
// The preview of a video or sound: its player, centred, at the preview's
// width and VideoPlayerHeight.
QString VideoSnippet(const QString &file, bool doLoop, bool showControls);

// The preview page: the program's blank page ("_blank.html" in "res") with
// snippet inserted right after its "<body>"; the snippet alone when the
// blank page cannot be read.
QString Page(const QString &snippet);

} // namespace MediaPreview
