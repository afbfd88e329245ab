/*
 * Fits sizes to their limits and builds the preview's markup, without touching a widget.
 * FitOwnSize ends in FitToAllowance, so both give sizes from MinSize to MaxSize.
 */
#include "MediaPreview.h"

#include "AppFolders.h"
#include "FileRoutines.h"
#include "FlashObject.h"
#include "HtmlRoutines.h"
#include "PreviewPage.h"
#include "StringRoutines.h"
#include "VideoObject.h"

#include <algorithm>

namespace MediaPreview {

Sizes FitToAllowance(int width, int height, int allowance)
{
    Sizes sizes;
    // With an allowance of 0, maxWidth becomes 1 and the width box is disabled; 400 x 300 then
    // gives a height of 300 / 400 = 0, which the clamp raises to 1.
    sizes.widthEnabled = allowance >= MinSize;
    sizes.maxWidth = std::clamp<int>(allowance, MinSize, MaxSize);
    sizes.width = std::clamp<int>(width, MinSize, MaxSize);
    sizes.height = std::clamp<int>(height, MinSize, MaxSize);
    // For 400 x 300 and an allowance of 320 the height becomes 320 * 300 / 400 = 240. It is
    // computed before the width is overwritten, since it needs the old one.
    if (sizes.width > sizes.maxWidth) {
        // Whole numbers throughout, so that no rounding of a fraction makes
        // the height one pixel short.
        sizes.height = std::clamp<int>(static_cast<int>(qint64(sizes.maxWidth) * sizes.height / sizes.width),
                                       MinSize, MaxSize);
        sizes.width = sizes.maxWidth;
    }
    return sizes;
}

Sizes FitOwnSize(QSize own, int allowance)
{
    // An invalid QSize holds -1 on both sides and counts as 1 x 1. 64 bits keep the products below
    // from overflowing.
    qint64 width = std::max(own.width(), 1);
    qint64 height = std::max(own.height(), 1);
    // A side beyond the largest size: the longer side at the largest, the
    // other scaled by the same factor, the fraction dropped.
    if (width > MaxSize && width >= height) {
        // 1600 x 1200 becomes 800 x 600. A very flat 10000 x 5 gives height 0 here, which
        // FitToAllowance raises to 1.
        height = height * MaxSize / width;
        width = MaxSize;
    } else if (height > MaxSize) {
        width = width * MaxSize / height;
        height = MaxSize;
    }
    return FitToAllowance(static_cast<int>(width), static_cast<int>(height), allowance);
}

QString FlashSnippet(const QString &file)
{
    return FlashObject::PlayerHTML(PreviewPage::AttributeText(file), Width, Height);
}

bool IsSound(const QString &file)
{
    return VideoObject::IsSound(file);
}

int VideoPlayerHeight(const QString &file, bool showControls)
{
    if (IsSound(file))
        return showControls ? VideoObject::SoundBarHeight : 0;
    return Height;
}

QString VideoSnippet(const QString &file, bool doLoop, bool showControls)
{
    const auto height = static_cast<qint16>(VideoPlayerHeight(file, showControls));
    const QString player = GetVideoHTML(PreviewPage::AttributeText(file), Width, height, doLoop, showControls);
    return QStringLiteral("<center>") + player + QStringLiteral("</center>");
}

QString Page(const QString &snippet)
{
    QString page = ReadStringFromFile(AppFolders::programResource(QStringLiteral("_blank.html")));
    InsertText(page, snippet, QStringLiteral("<body>"), true);
    return page;
}

} // namespace MediaPreview
