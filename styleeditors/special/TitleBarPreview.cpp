/*
 * Turns alignment numbers into captions and Qt flags, and computes the places of two sample lines
 * from plain sizes, keeping no state.
 */
#include "TitleBarPreview.h"

#include "Twips.h"

#include <array>

namespace TitleBarPreview {

namespace {

struct AlignEntry
{
    const char *caption;
    Qt::Alignment alignment;
};

// The position in this table is the alignment number.
const std::array<AlignEntry, 3> alignEntries{{
    {"Sinistra", Qt::AlignLeft},
    {"Centro", Qt::AlignHCenter},
    {"Destra", Qt::AlignRight},
}};

constexpr int LineGapTwips = 30;

} // namespace

QStringList AlignCaptions()
{
    QStringList captions;
    for (const AlignEntry &entry : alignEntries)
        captions.append(QString::fromUtf8(entry.caption));
    return captions;
}

Qt::Alignment LabelAlignment(int align)
{
    if (align < 0 || align >= static_cast<int>(alignEntries.size()))
        return Qt::AlignLeft;
    return alignEntries[static_cast<std::size_t>(align)].alignment;
}

Lines LayOut(const QSize &picture, int titleHeight, int pathHeight)
{
    // In a picture 200 high, lines of 30 and 20 give (200 - 50) / 2 = 75 for the title; the path
    // starts at 105 plus the gap.
    const int titleTop = (picture.height() - titleHeight - pathHeight) / 2;
    const int pathTop = titleTop + titleHeight + TwipsToPixel(LineGapTwips);
    return {QRect(0, titleTop, picture.width(), titleHeight), QRect(0, pathTop, picture.width(), pathHeight)};
}

} // namespace TitleBarPreview
