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
    sizes.widthEnabled = allowance >= MinSize;
    sizes.maxWidth = std::clamp<int>(allowance, MinSize, MaxSize);
    sizes.width = std::clamp<int>(width, MinSize, MaxSize);
    sizes.height = std::clamp<int>(height, MinSize, MaxSize);
    if (sizes.width > sizes.maxWidth) {
        // Whole numbers throughout, so that no rounding of a fraction makes
        // the height one pixel short.
        sizes.height = std::clamp<int>(static_cast<int>(qint64(sizes.maxWidth) * sizes.height / sizes.width),
                                       MinSize, MaxSize);
        sizes.width = sizes.maxWidth;
    }
    return sizes;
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
