/*
 * Plays a file through Qt Multimedia and paints the video frames itself. The sink hands frames to
 * showFrame, which keeps the latest in m_frame for paintEvent, while the player's signals drive
 * the button, the slider and the time label. play fills m_media and stop empties it; an empty file
 * name there means nothing is playing and silences late failures. Player errors and an invalid
 * media status both end in reportFailure, which emits failed at most once for each play.
 */
#include "MultimediaPreviewPlayer.h"

#include "VideoFramePicture.h"

#include <QAudioOutput>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

const QColor Screen(Qt::black);
const QColor BarFace(0xE4, 0xE8, 0xEE);

// Minutes are not carried into hours: 3725000 ms gives "62:05". Fractions of a second are dropped.
QString minutesAndSeconds(qint64 milliseconds)
{
    const qint64 seconds = milliseconds / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

MultimediaPreviewPlayer::MultimediaPreviewPlayer(QWidget *parent)
    : PreviewPlayer(parent)
    , m_player(new QMediaPlayer(this))
    , m_audio(new QAudioOutput(this))
    , m_sink(new QVideoSink(this))
    , m_bar(new QWidget(this))
    , m_playPause(new QToolButton(m_bar))
    , m_position(new QSlider(Qt::Horizontal, m_bar))
    , m_time(new QLabel(m_bar))
{
    m_player->setAudioOutput(m_audio);
    m_player->setVideoSink(m_sink);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &MultimediaPreviewPlayer::showFrame);
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError)
            reportFailure();
    });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &MultimediaPreviewPlayer::statusChanged);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &MultimediaPreviewPlayer::stateChanged);
    connect(m_player, &QMediaPlayer::positionChanged, this, &MultimediaPreviewPlayer::showPosition);
    connect(m_player, &QMediaPlayer::durationChanged, this, &MultimediaPreviewPlayer::showPosition);

    m_bar->setObjectName(QStringLiteral("controlBar"));
    m_bar->setAutoFillBackground(true);
    QPalette face = m_bar->palette();
    face.setColor(QPalette::Window, BarFace);
    m_bar->setPalette(face);
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(4, 0, 6, 0);
    row->setSpacing(6);
    m_playPause->setObjectName(QStringLiteral("playPause"));
    m_playPause->setAutoRaise(true);
    m_playPause->setToolTip(QStringLiteral("Riproduci o metti in pausa"));
    connect(m_playPause, &QToolButton::clicked, this, &MultimediaPreviewPlayer::playOrPause);
    m_position->setObjectName(QStringLiteral("position"));
    m_position->setToolTip(QStringLiteral("Posizione"));
    // sliderMoved comes only from the user's dragging, so the setValue in showPosition does not
    // seek the player.
    connect(m_position, &QSlider::sliderMoved, m_player, &QMediaPlayer::setPosition);
    m_time->setObjectName(QStringLiteral("time"));
    row->addWidget(m_playPause);
    row->addWidget(m_position, 1);
    row->addWidget(m_time);
    // Called by hand so that the button has an icon and the label a time before the player's first
    // signal.
    stateChanged(QMediaPlayer::StoppedState);
    showPosition();
}

void MultimediaPreviewPlayer::play(const Media &media)
{
    m_player->stop();
    // The media and the failure flag are set before setSource, so that a failure while opening the
    // new file is reported and not taken for the previous one's.
    m_media = media;
    m_frame = QImage();
    m_failureReported = false;
    setGeometry(QRect(QPoint(0, 0), media.size));
    m_bar->setVisible(media.controls);
    // setGeometry brings no resize event when the size stays the same, yet the bar may have been
    // switched on or off since the last file.
    placeBar();
    show();
    raise();
    update();
    m_player->setLoops(media.loop ? QMediaPlayer::Infinite : QMediaPlayer::Once);
    m_player->setSource(QUrl::fromLocalFile(media.file));
    m_player->play();
}

void MultimediaPreviewPlayer::stop()
{
    m_player->stop();
    // An empty source makes the player drop the file and end its reading; stop alone would keep it
    // loaded.
    m_player->setSource(QUrl());
    m_media = Media();
    m_frame = QImage();
    hide();
}

void MultimediaPreviewPlayer::showFrame(const QVideoFrame &frame)
{
    // An invalid frame carries no picture, so the last one stays on screen.
    if (!frame.isValid())
        return;
    m_frame = VideoFramePicture::of(frame);
    // Only the picture is repainted, not the bar below it.
    update(pictureArea());
}

void MultimediaPreviewPlayer::reportFailure()
{
    // One bad file can raise both an error and an invalid status; the flag lets the first through.
    // The empty name covers signals that come after stop.
    if (m_failureReported || m_media.file.isEmpty())
        return;
    // Set before the signal, since a receiver may call stop or play from within it.
    m_failureReported = true;
    emit failed();
}

void MultimediaPreviewPlayer::statusChanged(QMediaPlayer::MediaStatus status)
{
    if (status == QMediaPlayer::InvalidMedia)
        reportFailure();
}

void MultimediaPreviewPlayer::stateChanged(QMediaPlayer::PlaybackState state)
{
    // Paused and stopped both show the play icon, matching playOrPause, which plays from either
    // state.
    const bool playing = state == QMediaPlayer::PlayingState;
    m_playPause->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}

void MultimediaPreviewPlayer::playOrPause()
{
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
    else
        m_player->play();
}

void MultimediaPreviewPlayer::showPosition()
{
    const qint64 duration = m_player->duration();
    const qint64 position = m_player->position();
    // Until the duration is known it is 0 and the slider has nowhere to move. The range is set
    // before the value, which QSlider would otherwise clamp to the old range.
    m_position->setRange(0, int(std::max<qint64>(duration, 0)));
    // While the user drags, playback must not pull the handle away; the label still follows the
    // real position.
    if (!m_position->isSliderDown())
        m_position->setValue(int(position));
    m_time->setText(minutesAndSeconds(position) + QStringLiteral(" / ") + minutesAndSeconds(duration));
}

// pictureArea and placeBar both take their split from here, so picture and bar fill the widget
// without overlapping. It reads m_media and the current height, so both must be up to date first.
int MultimediaPreviewPlayer::barHeight() const
{
    if (!m_media.controls)
        return 0;
    // A player no taller than a sound's bar is all bar.
    return height() <= LargestBarOnly ? height() : VideoBarHeight;
}

QRect MultimediaPreviewPlayer::pictureArea() const
{
    return QRect(0, 0, width(), height() - barHeight());
}

void MultimediaPreviewPlayer::placeBar()
{
    m_bar->setGeometry(0, height() - barHeight(), width(), barHeight());
}

void MultimediaPreviewPlayer::resizeEvent(QResizeEvent *event)
{
    PreviewPlayer::resizeEvent(event);
    placeBar();
}

void MultimediaPreviewPlayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = pictureArea();
    painter.fillRect(area, Screen);
    // Before the first frame the area stays black. When the bar takes the whole height there is no
    // area to scale into.
    if (m_frame.isNull() || area.isEmpty())
        return;
    QSize shown = m_frame.size();
    // A 640 x 480 frame in 281 x 237 becomes 281 x 210, and the offset (237 - 210) / 2 = 13 leaves
    // black strips above and below.
    shown.scale(area.size(), Qt::KeepAspectRatio);
    const QRect target(area.left() + (area.width() - shown.width()) / 2,
                       area.top() + (area.height() - shown.height()) / 2, shown.width(), shown.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_frame);
}

// The program's player is the default, made here so that the interface
// knows nothing of Qt Multimedia.
PreviewPlayer *PreviewPlayer::create(QWidget *parent)
{
    // An installed maker takes precedence, and the Qt Multimedia player is then not constructed.
    if (const Maker &maker = installedMaker())
        return maker(parent);
    return new MultimediaPreviewPlayer(parent);
}
