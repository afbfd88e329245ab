/*
 * Makes the two pieces of HTML from the editor's choices: the transition's tag by way of a
 * PageTransition filled for the call, the sample picture by way of an encoded file address.
 */
#include "TransitionPreviewBlocks.h"

#include "AppFolders.h"
#include "PageTransition.h"
#include "PreviewPage.h"

#include <QUrl>

namespace TransitionPreviewBlocks {

QString Head(int index, int halfSeconds)
{
    if (index <= 0)
        return {};
    PageTransition effect;
    effect.setIndex(static_cast<qint16>(index));
    effect.setTime(static_cast<qint16>(halfSeconds));
    return effect.Build_HTML().trimmed();
}

QString Body(int picture)
{
    // Every picture other than 0 gives the second file, so 5 also ends in QxPv1.jpg.
    const QString file = AppFolders::programResource(QStringLiteral("QxPv%1.jpg").arg(picture == 0 ? 0 : 1));
    return QStringLiteral("<img src=\"") + PreviewPage::AttributeText(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded))
           + QStringLiteral("\" galleryimg=\"no\">");
}

} // namespace TransitionPreviewBlocks
