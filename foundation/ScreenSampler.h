#pragma once

#include <QColor>
#include <QPoint>

// Where the pointer is on the screen and what colour the screen shows there,
// for the colour picker's eyedropper.  Tests install a scripted sampler.
class ScreenSampler
{
public:
    virtual ~ScreenSampler() = default;
    virtual QPoint pointerPosition() const = 0;
    // An invalid colour where the screen cannot be read.
    virtual QColor colourAt(const QPoint &globalPosition) const = 0;

    // The sampler in use: the desktop's unless one was installed.
    static ScreenSampler &current();
    // Installs a sampler (the caller keeps it alive); nullptr restores the default.
    static void install(ScreenSampler *sampler);
    static ScreenSampler *installed();
};

// Installs a sampler for the lifetime of the scope, then gives back the one
// it replaced.
class ScreenSamplerScope
{
public:
    explicit ScreenSamplerScope(ScreenSampler &sampler) : m_previous(ScreenSampler::installed())
    {
        ScreenSampler::install(&sampler);
    }
    ~ScreenSamplerScope() { ScreenSampler::install(m_previous); }
    ScreenSamplerScope(const ScreenSamplerScope &) = delete;
    ScreenSamplerScope &operator=(const ScreenSamplerScope &) = delete;

private:
    ScreenSampler *m_previous;
};
