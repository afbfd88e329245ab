#pragma once

#include "TransitionShapes.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

// Plays a page transition over the view it lies on: from the picture the
// view showed before to the one it shows now, with the transition's shape,
// linearly over its duration, as the built site plays it.  Hidden while
// nothing plays; lets the mouse through to the view below.
class TransitionPlayer : public QWidget
{
    Q_OBJECT
public:
    explicit TransitionPlayer(QWidget *parent = nullptr);

    // Starts playing (a play under way stops); a shape without a reveal
    // (Kind::None) or no duration shows nothing.
    void play(const QImage &from, const QImage &to, const TransitionShapes::Shape &shape, int durationMs);
    void stop();

    bool isPlaying() const { return m_timer.isActive(); }
    const TransitionShapes::Shape &shape() const { return m_shape; }
    int durationMs() const { return m_durationMs; }
    // The picture shown at progress t (0 to 1) of the play.
    QImage frameAt(double t) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void tick();

    QImage m_from;
    QImage m_to;
    TransitionShapes::Shape m_shape;
    int m_durationMs = 0;
    QElapsedTimer m_clock;
    QTimer m_timer;
    QImage m_frame;
};
