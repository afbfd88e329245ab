/*
 * Plays a transition as a run of still pictures: play() keeps the two pages and starts a clock and
 * a timer, and tick() turns the elapsed time into a progress, has that picture made and asks for a
 * repaint. Because progress comes from the clock and not from a count of ticks, a late tick skips
 * pictures instead of lengthening the play.
 */
#include "TransitionPlayer.h"

#include "TransitionFrames.h"

#include <QPainter>

namespace {

// About sixty pictures a second.
constexpr int FrameMs = 16;

} // namespace

TransitionPlayer::TransitionPlayer(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.setInterval(FrameMs);
    connect(&m_timer, &QTimer::timeout, this, &TransitionPlayer::tick);
    hide();
}

void TransitionPlayer::play(const QImage &from, const QImage &to, const TransitionShapes::Shape &shape, int durationMs)
{
    stop();
    m_shape = shape;
    m_durationMs = durationMs;
    // Comes after stop(), so a refused play still ends the one under way. Past this test the
    // duration is above 0, which the division in tick() needs.
    if (shape.kind == TransitionShapes::Kind::None || shape.kind == TransitionShapes::Kind::Random || durationMs <= 0)
        return;
    m_from = from;
    m_to = to;
    m_frame = frameAt(0);
    m_clock.start();
    m_timer.start();
    show();
    raise();
    update();
}

void TransitionPlayer::stop()
{
    m_timer.stop();
    m_from = QImage();
    m_to = QImage();
    m_frame = QImage();
    hide();
}

QImage TransitionPlayer::frameAt(double t) const
{
    return TransitionFrames::Frame(m_from, m_to, m_shape, t);
}

void TransitionPlayer::tick()
{
    const double t = double(m_clock.elapsed()) / m_durationMs;
    if (t >= 1) {
        stop();
        return;
    }
    m_frame = frameAt(t);
    update();
}

void TransitionPlayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // WA_OpaquePaintEvent leaves the whole area to this method, so what the picture does not cover
    // has to be filled too.
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(QPoint(0, 0), m_frame);
}
