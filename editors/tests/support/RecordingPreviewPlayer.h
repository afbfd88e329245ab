#pragma once

#include "PreviewPlayer.h"

#include <optional>
#include <vector>

// A preview player that plays nothing and records what the editor tells it:
// each play() as its media, each stop() as nothing.  It shows and hides
// itself as the program's player does, and fail() reports the file as one
// that cannot be played.
class RecordingPreviewPlayer : public PreviewPlayer
{
    Q_OBJECT
public:
    explicit RecordingPreviewPlayer(QWidget *parent) : PreviewPlayer(parent) {}

    void play(const Media &media) override
    {
        told.push_back(media);
        setGeometry(QRect(QPoint(0, 0), media.size));
        show();
    }
    void stop() override
    {
        told.push_back(std::nullopt);
        hide();
    }
    void fail() { emit failed(); }

    std::vector<std::optional<Media>> told;
};

// Makes every preview player a recording one for the lifetime of the scope;
// last() is the one made last.
class RecordingPreviewPlayers
{
public:
    RecordingPreviewPlayers()
    {
        PreviewPlayer::setMaker([this](QWidget *parent) {
            m_last = new RecordingPreviewPlayer(parent);
            return m_last;
        });
    }
    ~RecordingPreviewPlayers() { PreviewPlayer::setMaker({}); }
    RecordingPreviewPlayers(const RecordingPreviewPlayers &) = delete;
    RecordingPreviewPlayers &operator=(const RecordingPreviewPlayers &) = delete;

    RecordingPreviewPlayer *last() const { return m_last; }

private:
    RecordingPreviewPlayer *m_last = nullptr;
};
