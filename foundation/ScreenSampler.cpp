/*
 * Reads the pointer's place and the colour of a screen pixel through the sampler in use. One
 * static pointer decides which that is: install sets it, and current returns it or, while it is
 * null, a DesktopSampler made at first need.
 */
#include "ScreenSampler.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace {

// Reads one pixel of the screen under a point.
class DesktopSampler : public ScreenSampler
{
public:
    QPoint pointerPosition() const override { return QCursor::pos(); }

    QColor colourAt(const QPoint &globalPosition) const override
    {
        QScreen *screen = QGuiApplication::screenAt(globalPosition);
        if (!screen)
            return {};
        // grabWindow counts from the screen's own corner: on a screen that starts at x 1920,
        // global x 2000 is local x 80.
        const QPoint local = globalPosition - screen->geometry().topLeft();
        const QImage pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
        return pixel.isNull() ? QColor() : pixel.pixelColor(0, 0);
    }
};

ScreenSampler *&installedSampler()
{
    static ScreenSampler *sampler = nullptr;
    return sampler;
}

} // namespace

ScreenSampler &ScreenSampler::current()
{
    if (installedSampler())
        return *installedSampler();
    static DesktopSampler desktop;
    return desktop;
}

void ScreenSampler::install(ScreenSampler *sampler)
{
    installedSampler() = sampler;
}

ScreenSampler *ScreenSampler::installed()
{
    return installedSampler();
}
