/*
 * Gives ColorPicker a window: mouse events go in, its reactions are carried out, and its
 * rectangles are painted. PickColor builds the window on the stack, runs it modally and reads the
 * colour from it after acceptance. The grab and m_holdsMouse change together in holdMouse and
 * letMouseGo; the flag lets activation renew a refused grab and makes a second letMouseGo do
 * nothing. A chosen colour passes through react and choose into m_picker, which also records it as
 * recent.
 */
#include "ColorPickerWindow.h"

#include "AppFolders.h"
#include "ColorButton.h"
#include "ColorDialog.h"
#include "ControlColors.h"
#include "Prompter.h"
#include "ResourcePictures.h"
#include "ScreenSampler.h"
#include "Twips.h"
#include "UiTexts.h"
#include "WindowHelpers.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int SamplingMs = 100;
constexpr int InvisibleText = 3148;
constexpr int MoreColorsText = 3149;
constexpr int InvisibleTextRight = 136;
// Both offsets keep the etched lines clear of the marks. With the recent swatches' top at 114, the
// upper line takes rows 107 and 108, between a palette mark ending at 106 and a recent mark
// starting at 111.
constexpr int EtchAbove = 7;
constexpr int EtchBelow = 15;

const QColor grey(128, 128, 128);
const QColor white(255, 255, 255);

using Entry = ColorPicker::Entry;
using EntryKind = ColorPicker::EntryKind;

// A one-pixel edge ring on a rectangle given with its corner pixels, right
// and bottom not included (as an edge is drawn around a rectangle).
void drawEdge(QPainter &painter, const QRect &corners, const QColor &topLeft, const QColor &bottomRight)
{
    const QRect r = corners.adjusted(0, 0, -1, -1);
    painter.setPen(topLeft);
    // The first pen stops one pixel short of the far corners, so the top right and bottom left
    // pixels belong to the second.
    painter.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    painter.setPen(bottomRight);
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

void drawRaised(QPainter &painter, const QRect &corners)
{
    drawEdge(painter, corners, white, grey);
}

void drawSunken(QPainter &painter, const QRect &corners)
{
    drawEdge(painter, corners, grey, white);
}

void drawSwatch(QPainter &painter, const QRect &rect, const QColor &colour)
{
    painter.setPen(grey);
    painter.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // so moving only the top left corner frames the swatch on all four sides: swatch 8 to 17,
    // frame 7 to 18.
    painter.drawRect(rect.adjusted(-1, -1, 0, 0));
    painter.fillRect(rect, colour);
}

void drawEtchedLine(QPainter &painter, int left, int right, int y)
{
    painter.setPen(grey);
    painter.drawLine(left, y, right, y);
    painter.setPen(white);
    painter.drawLine(left, y + 1, right, y + 1);
}

} // namespace

ColorPickerWindow::ColorPickerWindow(QWidget *owner, const QString &settingsFile,
                                     ColorPicker::InvisibleEntry invisible, Colour selColor)
    : QDialog(owner, Qt::Tool | Qt::FramelessWindowHint)
    , m_picker(RecentColors(settingsFile), invisible, selColor)
{
    setFont(WindowFont());
    setFixedSize(m_picker.size());
    // Without tracking, moves arrive only while a button is down, and no entry would get its
    // raised mark under a free pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_sampling.setInterval(SamplingMs);
    connect(&m_sampling, &QTimer::timeout, this, &ColorPickerWindow::sample);
}

void ColorPickerWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    holdMouse(QCursor(Qt::ArrowCursor));
}

void ColorPickerWindow::hideEvent(QHideEvent *event)
{
    // Runs for acceptance, rejection and a plain hide alike, so neither the timer nor the grab
    // outlives the visible window.
    m_sampling.stop();
    letMouseGo();
    QDialog::hideEvent(event);
}

void ColorPickerWindow::holdMouse(const QCursor &cursor)
{
    m_holdCursor = cursor;
    m_holdsMouse = true;
    grabMouse(cursor);
}

bool ColorPickerWindow::event(QEvent *event)
{
    // A window system may refuse the grab until the window is on the screen:
    // take it again once the window is active.
    if (event->type() == QEvent::WindowActivate && m_holdsMouse)
        grabMouse(m_holdCursor);
    return QDialog::event(event);
}

void ColorPickerWindow::letMouseGo()
{
    if (m_holdsMouse)
        releaseMouse();
    m_holdsMouse = false;
}

void ColorPickerWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const ColorPicker &p = m_picker;
    const QFontMetrics metrics(font());
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // drawEdge leaves out the right and bottom, so one pixel is added to put the frame on the
    // window's outermost pixels.
    drawRaised(painter, rect().adjusted(0, 0, 1, 1));

    if (p.showsInvisible()) {
        const QRect entry = p.invisibleRect();
        painter.setPen(grey);
        // Less 2, because drawRect adds a pixel: the frame ends one pixel inside the corner, on
        // the same ring that drawEdge uses for this entry's marks.
        painter.drawRect(entry.adjusted(0, 0, -2, -2));
        const QString text = GetResText(InvisibleText);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QPoint((InvisibleTextRight - metrics.horizontalAdvance(text)) / 2,
                                entry.top() + metrics.ascent()),
                         text);
    }
    for (const ColorPicker::Swatch &swatch : p.palette())
        drawSwatch(painter, swatch.rect, ControlColor(swatch.colour));

    const QRect firstRecent = p.recent().front().rect;
    const QRect lastRecent = p.recent().back().rect;
    const int left = firstRecent.left() - 3;
    const int right = lastRecent.right() + 4;
    drawEtchedLine(painter, left, right, firstRecent.top() - EtchAbove);
    for (const ColorPicker::Swatch &swatch : p.recent())
        drawSwatch(painter, swatch.rect, ControlColor(swatch.colour));
    drawEtchedLine(painter, left, right, firstRecent.top() + EtchBelow);

    const QRect more = p.moreColorsRect();
    const QString moreText = GetResText(MoreColorsText);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QPoint((more.right() - metrics.horizontalAdvance(moreText)) / 2, more.top() + metrics.ascent()),
                     moreText);

    const QRect eyedropper = p.eyedropperRect();
    if (p.eyedropperRunning()) {
        drawSwatch(painter, eyedropper, ControlColor(p.SelColor()));
    } else {
        painter.drawPixmap(eyedropper.topLeft() - QPoint(1, 2), LoadResPic(QStringLiteral("ICO_PICKER")).pixmap);
    }

    // Drawn first: a raised mark on the same entry then covers the sunken one, as both use the
    // same rectangle.
    if (const std::optional<QRect> current = p.currentMark())
        drawSunken(painter, *current);
    if (const std::optional<QRect> pressed = p.pressedMark())
        drawSunken(painter, *pressed);
    else if (!p.pressed() && !p.eyedropperRunning() && p.hot().kind != EntryKind::None)
        drawRaised(painter, p.markRect(p.hot()));
}

void ColorPickerWindow::mouseMoveEvent(QMouseEvent *event)
{
    const Entry before = m_picker.hot();
    m_picker.mouseMove(event->position().toPoint());
    if (m_picker.hot() != before)
        update();
}

void ColorPickerWindow::mousePressEvent(QMouseEvent *event)
{
    // Read before mousePress, which clears the flag.
    const bool sampling = m_picker.eyedropperRunning();
    const ColorPicker::Reaction reaction = m_picker.mousePress(event->position().toPoint());
    if (sampling) {
        m_sampling.stop();
        letMouseGo();
    }
    update();
    react(reaction);
}

void ColorPickerWindow::mouseReleaseEvent(QMouseEvent *)
{
    // The release of another button, still down when sampling began, must not drop the
    // eyedropper's grab.
    if (m_picker.eyedropperRunning())
        return;
    // Has to come before react: afterwards it would undo the grab of an eyedropper just started,
    // and the colour dialog would open while this window still held the mouse.
    letMouseGo();
    const ColorPicker::Reaction reaction = m_picker.mouseRelease();
    update();
    react(reaction);
}

void ColorPickerWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        letMouseGo();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ColorPickerWindow::react(const ColorPicker::Reaction &reaction)
{
    switch (reaction.action) {
    case ColorPicker::Action::Choose: choose(reaction.colour); break;
    case ColorPicker::Action::StartEyedropper: startEyedropper(); break;
    case ColorPicker::Action::Close: reject(); break;
    case ColorPicker::Action::OpenColorDialog: {
        // Cancelled, the picker stays open, no longer holding the mouse.
        const qint32 chosen = ShowColorDialog(m_picker.SelColor());
        if (chosen != -1)
            choose(static_cast<Colour>(chosen));
        break;
    }
    case ColorPicker::Action::None: break;
    }
}

void ColorPickerWindow::choose(Colour colour)
{
    // m_picker takes the colour before accept ends the modal run, as PickColor reads it right
    // after.
    m_picker.choose(colour);
    accept();
}

void ColorPickerWindow::startEyedropper()
{
    m_picker.startEyedropper();
    holdMouse(LoadResPic(QStringLiteral("CUR_PICKER")).cursor());
    m_sampling.start();
    update();
}

void ColorPickerWindow::sample()
{
    const ScreenSampler &sampler = ScreenSampler::current();
    const QColor colour = sampler.colourAt(sampler.pointerPosition());
    // No colour could be read; the previous sample stays.
    if (!colour.isValid())
        return;
    m_picker.sampled(RGBColour(colour.red(), colour.green(), colour.blue()));
    update();
}

std::optional<Colour> PickColor(QWidget *owner, QWidget &anchor, ColorPicker::InvisibleEntry invisible,
                                Colour colour, int offsetTwips)
{
    ColorPickerWindow picker(owner, AppFolders::settingsFilePath(), invisible, colour);
    picker.move(anchor.mapToGlobal(QPoint(TwipsToPixel(offsetTwips), anchor.height())));
    // Escape during sampling leaves the last sample in SelColor, so the colour is read only after
    // acceptance.
    if (Prompter::current().showModal(picker) != QDialog::Accepted)
        return std::nullopt;
    // An anchor of another class gives null here and is left as it is.
    if (auto *button = qobject_cast<ColorButton *>(&anchor))
        SetColorButton(*button, picker.SelColor());
    // NoColor is returned as a value, so choosing no colour differs from closing the picker.
    return picker.SelColor();
}

bool PickButtonColor(ColorButton &button, ColorPicker::InvisibleEntry invisible)
{
    return PickColor(button.window(), button, invisible, button.BackColor()).has_value();
}
