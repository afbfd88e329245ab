#pragma once

#include <QRect>
#include <QSize>
#include <QStringList>
#include <Qt>

// The rules of the title-bar editor's preview, without its widgets: the
// alignments its list offers and where the two sample lines stand.
namespace TitleBarPreview {

// The list's entries, by the style's Align: "Sinistra", "Centro", "Destra".
QStringList AlignCaptions();
// How the sample lines are aligned for an entry of the list; left for a
// number the list does not hold.
Qt::Alignment LabelAlignment(int align);

// Where the title line and the path line stand in the preview picture: both
// as wide as the picture, 2 pixels apart, the pair centred top to bottom.
// The block keeps room for both lines even when one of them is hidden, so
// that hiding a line never moves the other.
struct Lines
{
    QRect title;
    QRect path;

    bool operator==(const Lines &) const = default;
};
Lines LayOut(const QSize &picture, int titleHeight, int pathHeight);

} // namespace TitleBarPreview
