/*
 * Moves the word one step along a single axis and centres it on the other. The position and the
 * sign of the movement carry over from step to step, so a new movement has to begin with
 * Restart::Yes. The caller redraws when Step returns true and keeps its timer going while
 * TimerRunning holds.
 */
#include "ScrollingPreview.h"

#include "Twips.h"

#include <cmath>

namespace {

// The word stops or turns this far from the far edge, and turns this close
// to the near one.
constexpr int FarMargin = 30;
constexpr int NearMargin = 15;

bool isHorizontal(int direction)
{
    return direction == ScrollingPreview::Left || direction == ScrollingPreview::Right;
}

bool isVertical(int direction)
{
    return direction == ScrollingPreview::Up || direction == ScrollingPreview::Down;
}

// Halves go to the even neighbour, as the twips of a window are rounded.
int nearestTwip(double value)
{
    // Under the default rounding mode 382.5 gives 382 and 383.5 gives 384.
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

bool ScrollingPreview::Step(const Box &box, const Settings &settings, Restart restart)
{
    const int direction = settings.direction;
    if (restart == Restart::Yes) {
        // Up and Left start at the far end and run backwards; the others start at 0. The first
        // step is added before anything is drawn.
        switch (direction) {
        case Up:
            m_sign = -1;
            m_pos = box.height - box.textHeight - FarMargin;
            break;
        case Left:
            m_sign = -1;
            m_pos = box.width - box.textWidth - FarMargin;
            break;
        default:
            m_sign = 1;
            m_pos = 0;
            break;
        }
    }

    const double middleY = (box.height - box.textHeight) / 2.0;
    const double middleX = (box.width - box.textWidth) / 2.0;
    if (settings.enabled && (isHorizontal(direction) || isVertical(direction))) {
        const int extent = isHorizontal(direction) ? box.width : box.height;
        const int size = isHorizontal(direction) ? box.textWidth : box.textHeight;
        m_pos += m_sign * settings.speed * TwipsPerPixel;
        switch (settings.mode) {
        case SinglePass:
            // With an extent of 1800 and a word of 600, the last place drawn is at most 1170.
            if (m_pos > extent - size - FarMargin || m_pos < 0) {
                m_timerRunning = false;
                return false;
            }
            break;
        case Bounce:
            // Turning changes the sign for the next step; the place just reached is still drawn.
            if (m_pos > extent - size - FarMargin)
                m_sign = -1;
            if (m_pos < NearMargin)
                m_sign = 1;
            break;
        default:
            // The word jumps to just outside the opposite edge: with an extent of 1800 and a size
            // of 600, 1850 becomes -600.
            if (m_pos > extent)
                m_pos = -size;
            if (m_pos < -size)
                m_pos = extent;
            break;
        }
        m_timerRunning = true;
    } else {
        m_pos = nearestTwip(middleY);
        m_timerRunning = false;
    }

    if (isHorizontal(direction))
        m_drawnAt = QPointF(m_pos, middleY);
    else if (isVertical(direction))
        m_drawnAt = QPointF(middleX, m_pos);
    else
        m_drawnAt = QPointF(middleX, middleY);
    return true;
}
