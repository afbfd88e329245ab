/*
 * Paints a private copy of a surface's picture, so work on the surface stays off screen until
 * Refresh takes a new copy. change() wraps that: it holds redraw off, runs the steps under
 * ImagingGuard, sets or clears the message and refreshes. paintEvent reads only the copy, the
 * message, the mode and the back colour, never the surface.
 */
#include "ImagingView.h"

#include "ImageSurface.h"
#include "ImagingGuard.h"

#include <QPaintEvent>
#include <QPainter>

ImagingView::ImagingView(QWidget *parent)
    : QWidget(parent)
    , m_own(std::make_unique<ImageSurface>())
    , m_surface(m_own.get())
{
}

ImagingView::ImagingView(ImageSurface &shown, QWidget *parent)
    : QWidget(parent)
    , m_surface(&shown)
{
}

ImagingView::~ImagingView() = default;

bool ImagingView::hasPicture() const
{
    return !m_surface->isEmpty();
}

void ImagingView::setDisplayMode(DisplayMode mode)
{
    m_mode = mode;
    m_fitted = QPixmap();
    update();
}

void ImagingView::setRedraw(bool on)
{
    m_redraw = on;
}

void ImagingView::Refresh()
{
    if (!m_redraw)
        return;
    // Every picture the views are given is decoded already; one that is not
    // and fails to decode shows as no picture.
    QImage now;
    const std::optional<int> failure = ImagingGuard::Run(QStringLiteral("ImagingView.Refresh"), [&] {
        now = m_surface->isEmpty() ? QImage() : m_surface->PictureCopyHandle();
    });
    if (failure)
        now = QImage();
    // The same picture (shared, unchanged) needs neither a new scaling nor a repaint.
    if (now.cacheKey() == m_shown.cacheKey() && now.isNull() == m_shown.isNull())
        return;
    m_shown = now;
    // paintEvent rescales only when the size differs, so a new picture in a view of unchanged size
    // would still paint the old scaled one if this were kept.
    m_fitted = QPixmap();
    update();
}

void ImagingView::Clear()
{
    m_surface->PictureObject(QImage());
    Refresh();
}

void ImagingView::setBackColor(Colour colour)
{
    m_backColor = colour;
    update();
}

void ImagingView::setMessage(const QString &text)
{
    m_message = text;
    update();
}

bool ImagingView::change(const QString &label, const std::function<void(ImageSurface &)> &steps)
{
    setRedraw(false);
    const std::optional<int> failure = ImagingGuard::Run(label, [&] { steps(*m_surface); });
    // Steps that failed midway may leave a half-worked picture; emptying the surface lets the
    // message show, as paintEvent draws it only without a picture.
    if (failure)
        m_surface->PictureObject(QImage());
    setMessage(failure ? ImagingGuard::FailureText(*failure) : QString());
    // Refresh returns at once while redraw is off, so this comes first; redraw ends up on even if
    // the caller had it off.
    setRedraw(true);
    Refresh();
    return !failure;
}

void ImagingView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_backColor != NoColor)
        painter.fillRect(rect(), ToQColor(m_backColor));
    if (m_shown.isNull()) {
        if (!m_message.isEmpty())
            painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, m_message);
        return;
    }
    if (m_mode == DisplayMode::ActualSize) {
        painter.drawImage(0, 0, m_shown);
        return;
    }
    if (m_fitted.size() != size())
        m_fitted = QPixmap::fromImage(m_shown.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    painter.drawPixmap(0, 0, m_fitted);
}
