#pragma once

#include <QPointF>

// The moving preview of the scrolling-text dialog without its window: where
// the word "Anteprima" stands in the preview box, step after step of the
// dialog's timer, for the chosen settings.  Places and sizes are in twips.
//
// Each step moves the word by the speed in pixels.  Continuous scrolling
// lets it leave one edge and come back in at the other; a single pass stops
// the timer once the word would leave the box, leaving it where it was last
// drawn; bouncing turns it round near either edge.  With the effect off, or
// no direction chosen, the word stands still and the timer stops.
class ScrollingPreview
{
public:
    enum Mode : int { Continuous = 0, SinglePass = 1, Bounce = 2 };
    enum Direction : int { Up = 0, Down = 1, Left = 2, Right = 3 };

    // The inner size of the preview box and of the word in the dialog's font.
    struct Box
    {
        int width = 0;
        int height = 0;
        int textWidth = 0;
        int textHeight = 0;
    };
    // What the dialog's controls say.  A mode that is none of the three
    // moves as continuous scrolling, which Ok stores for it.
    struct Settings
    {
        bool enabled = false;
        int mode = Continuous;
        int direction = Up;
        int speed = 5; // pixels a step
    };
    enum class Restart { No, Yes };

    // One step (Restart::Yes: the first of a new movement): true when the
    // word is drawn anew at TextPosition(), false when it stays where it was.
    bool Step(const Box &box, const Settings &settings, Restart restart);

    // Where the word's top-left corner was last drawn.
    QPointF TextPosition() const { return m_drawnAt; }
    // Whether the timer goes on ticking after the last step.
    bool TimerRunning() const { return m_timerRunning; }
    int pos() const { return m_pos; }
    int sign() const { return m_sign; }

private:
    int m_pos = 0;
    int m_sign = 1;
    bool m_timerRunning = false;
    QPointF m_drawnAt;
};
