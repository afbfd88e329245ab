/*
 * Starts a player hidden, and keeps the installed maker in a function-local static, empty until
 * setMaker() fills it.
 */
#include "PreviewPlayer.h"

PreviewPlayer::PreviewPlayer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("previewPlayer"));
    hide();
}

void PreviewPlayer::setMaker(Maker maker)
{
    installedMaker() = std::move(maker);
}

PreviewPlayer::Maker &PreviewPlayer::installedMaker()
{
    static Maker maker;
    return maker;
}
