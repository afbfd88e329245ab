#pragma once

#include "ColorValues.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class ImageSurface;

// The imaging control the editors place on their panels: a view of the
// picture an ImageSurface holds.  Operations go to surface(); the view shows
// the picture as it was at the last Refresh, so a change of several steps
// shows once, when it is done.  With redraw off (setRedraw) a Refresh shows
// nothing new until redraw is on again.
//
// A view either holds a surface of its own or shows one held elsewhere (the
// image editor's views show the surfaces of its widget-free views), which
// must outlive it.
//
// change() is the safe way to work on the picture: steps run with redraw
// off, and a failure of the surface (ImagingGuard) leaves the view empty
// with the failure's text in its place instead of ending the program.
class ImagingView : public QWidget
{
    Q_OBJECT
public:
    enum class DisplayMode {
        ActualSize, // pixel for pixel from the top-left corner
        Fitted,     // the picture scaled to the view [display mode 2]
    };

    explicit ImagingView(QWidget *parent = nullptr);
    explicit ImagingView(ImageSurface &shown, QWidget *parent = nullptr);
    ~ImagingView() override;

    ImageSurface &surface() const { return *m_surface; }
    // Whether the surface holds a picture.
    bool hasPicture() const;

    void setDisplayMode(DisplayMode mode);
    DisplayMode displayMode() const { return m_mode; }
    void setRedraw(bool on);
    bool redraw() const { return m_redraw; }
    // Shows what the surface holds now (unless redraw is off).
    void Refresh();
    // Empties the surface and the view [file name ""].
    void Clear();

    // The background around and under the picture; NoColor lets the parent's show.
    void setBackColor(Colour colour);
    Colour BackColor() const { return m_backColor; }

    // The picture on screen, as of the last Refresh.
    const QImage &shownPicture() const { return m_shown; }

    // A text shown in place of a picture, while the view shows none.
    void setMessage(const QString &text);
    const QString &message() const { return m_message; }

    // Runs steps on the surface with redraw off, then shows the result; a
    // failure of the surface empties the view and shows its text instead
    // (logged under label).  False after a failure.
    bool change(const QString &label, const std::function<void(ImageSurface &)> &steps);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<ImageSurface> m_own;
    ImageSurface *m_surface;
    QImage m_shown;
    QPixmap m_fitted;
    DisplayMode m_mode = DisplayMode::ActualSize;
    bool m_redraw = true;
    Colour m_backColor = NoColor;
    QString m_message;
};
