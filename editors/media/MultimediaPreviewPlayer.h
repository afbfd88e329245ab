#pragma once

#include "PreviewPlayer.h"

#include <QImage>
#include <QMediaPlayer>

class QAudioOutput;
class QLabel;
class QSlider;
class QToolButton;
class QVideoFrame;
class QVideoSink;

// The preview's player through Qt Multimedia (on Debian 12 its GStreamer
// back end, with the GStreamer decoders of the formats the built site
// plays): the picture of a video drawn over the whole player, or above the
// control bar when the bar is shown; a sound shows only its bar.  The bar
// has a play-pause button, the position, which can be dragged, and the time.
// It starts playing at once, as the page's player does.
class MultimediaPreviewPlayer : public PreviewPlayer
{
    Q_OBJECT
public:
    explicit MultimediaPreviewPlayer(QWidget *parent);

    void play(const Media &media) override;
    void stop() override;

    // The height of the control bar under a video; a sound's bar takes the
    // whole player, which is no taller than LargestBarOnly.
    static constexpr int VideoBarHeight = 28;
    static constexpr int LargestBarOnly = 60;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showFrame(const QVideoFrame &frame);
    void reportFailure();
    void statusChanged(QMediaPlayer::MediaStatus status);
    void stateChanged(QMediaPlayer::PlaybackState state);
    void playOrPause();
    void showPosition();
    void placeBar();
    // The control bar's height: none without it.
    int barHeight() const;
    // The part of the player the picture fills.
    QRect pictureArea() const;

    QMediaPlayer *m_player;
    QAudioOutput *m_audio;
    QVideoSink *m_sink;
    QWidget *m_bar;
    QToolButton *m_playPause;
    QSlider *m_position;
    QLabel *m_time;
    Media m_media;
    QImage m_frame;
    // failed() is sent once for each file played.
    bool m_failureReported = false;
};
