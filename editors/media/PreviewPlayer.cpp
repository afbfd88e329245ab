#include "PreviewPlayer.h"

#include "MultimediaPreviewPlayer.h"

namespace {

PreviewPlayer::Maker &installedMaker()
{
    static PreviewPlayer::Maker maker;
    return maker;
}

} // namespace

PreviewPlayer::PreviewPlayer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("previewPlayer"));
    hide();
}

PreviewPlayer *PreviewPlayer::create(QWidget *parent)
{
    if (installedMaker())
        return installedMaker()(parent);
    return new MultimediaPreviewPlayer(parent);
}

void PreviewPlayer::setMaker(Maker maker)
{
    installedMaker() = std::move(maker);
}
