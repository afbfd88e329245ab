/*
 * Paints a button's looks onto a kept image and turns mouse events and the window's Enter and Esc
 * into clicks. State changes, hovering, presses and releases draw the frame first and the picture
 * after it, since the frame covers the whole control; paintEvent merely copies m_surface to the
 * screen. m_state and m_value hold the lasting settings, m_pressed and m_hovering how far the
 * mouse has got. Clicks by mouse and by key both end in raiseClick, whose handler may destroy the
 * button.
 */
#include "QxButton.h"

#include "AppError.h"
#include "ControlColors.h"
#include "ErrorLog.h"
#include "NinePieceFrame.h"
#include "Numeric.h"
#include "PropertyBag.h"
#include "ResourcePictures.h"
#include "Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QSize ButtonPlacedTwips(1290, 915);
constexpr double CaptionPoints = 8.25;
// The value a saved bag without TextDelta stands for. A new button starts with 0 instead, so
// WriteProperties stores that 0.
constexpr qint16 SavedTextDelta = 15;
constexpr qint16 NewTextWidth = 810;
constexpr Colour NewBackColor = 0x00E0E0E0;

// In the order of the Look values, which DrawButtonFrame uses as the index.
const std::array<const char *, 4> frameBitmaps = {"BMP_BTN_Up", "BMP_BTN_Down", "BMP_BTN_Over", "BMP_BTN_Disabled"};

// Shared by the constructor, ReadProperties and WriteProperties, so that a font left out of the
// bag is the one read back.
Font captionFontDefault()
{
    Font font;
    font.name = QStringLiteral("Tahoma");
    font.size = CaptionPoints;
    return font;
}

// The picture of a look: down falls back to over, then to up; over to up;
// disabled has no fallback.
QPixmap pictureOf(const std::array<QPixmap, 4> &images, qint32 look)
{
    switch (look) {
    case QxButton::LookUp: return images[QxButton::LookUp];
    case QxButton::LookOver:
        return images[QxButton::LookOver].isNull() ? images[QxButton::LookUp] : images[QxButton::LookOver];
    case QxButton::LookDown: {
        // With only the up picture set, down finds no over picture either and ends at up.
        const QPixmap chosen = images[QxButton::LookDown].isNull() ? images[QxButton::LookOver]
                                                                   : images[QxButton::LookDown];
        return chosen.isNull() ? images[QxButton::LookUp] : chosen;
    }
    case QxButton::LookDisabled: return images[QxButton::LookDisabled];
    default: return {};
    }
}

// Adds in 32 bits, so that a sum outside qint16 is noticed: 32760 + 15 gives 32775, above 32767,
// and throws. ShowPicture catches this and leaves the picture out.
qint16 offsetPlace(qint16 place, qint16 offset)
{
    const qint32 sum = qint32(place) + offset;
    if (!Numeric::fitsInt16(sum))
        throw AppError(AppError::Overflow);
    return static_cast<qint16>(sum);
}

// Decides both the caption's colour and whether the widget is enabled; a state value outside the
// enum counts as disabled.
bool usable(qint32 state)
{
    return state == QxButton::NormalState || state == QxButton::CurrentState;
}

} // namespace

QxButton::QxButton(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(QStringLiteral("QxButton"), this))
    , m_font(captionFontDefault())
    , m_backColor(NewBackColor)
    , m_textWidth(NewTextWidth)
{
    m_label->setObjectName(QStringLiteral("caption"));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The label lies over the button and would otherwise take the presses and moves meant for it.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setFont(m_font.toQFont());
    setLabelColour(m_foreColor);
    // Without tracking, moves arrive only while a mouse button is held, and hoverAt would miss the
    // pointer coming in.
    setMouseTracking(true);
    // paintEvent covers the whole widget with the surface, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(TwipsToPixel(ButtonPlacedTwips));
    placeLabel(m_textX, m_textY);
}

// ---------------------------------------------------------------- painting

void QxButton::fitSurface()
{
    if (m_surface.size() == size())
        return;
    // The surface keeps what it shows; new room takes the back colour.
    QImage surface(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    surface.fill(ControlColor(m_backColor));
    if (!m_surface.isNull())
        QPainter(&surface).drawImage(0, 0, m_surface);
    m_surface = surface;
}

// Draws nothing for a flat button or with XPStyle off; what the surface shows then stays. The look
// has to be 0 to 3, as at() throws for any other index.
void QxButton::DrawButtonFrame(qint32 look)
{
    if (!m_xpStyle || m_style == FlatStyle)
        return;
    fitSurface();
    const QPixmap frame = LoadResPic(QString::fromLatin1(frameBitmaps.at(look))).pixmap;
    QPainter painter(&m_surface);
    for (const FramePiece &piece : NinePieces(size())) {
        // A control 20 pixels wide or narrower has edge pieces with no width to fill.
        if (!piece.target.isEmpty())
            painter.drawPixmap(piece.target, frame, piece.source);
    }
    update();
}

// The offset, in twips, moves the picture right and down for the pressed look. A missing picture
// is no error: the frame or back colour just stays bare.
void QxButton::ShowPicture(qint32 look, qint16 offset)
{
    fitSurface();
    // A flat button has no frame to cover its last picture, so the surface is cleared first.
    if (m_style == FlatStyle)
        m_surface.fill(ControlColor(m_backColor));
    const QPixmap picture = pictureOf(m_images, look);
    if (!picture.isNull()) {
        try {
            const QPoint place(TwipsToPixel(offsetPlace(m_imageX, offset)), TwipsToPixel(offsetPlace(m_imageY, offset)));
            QPainter painter(&m_surface);
            painter.drawPixmap(place, picture);
        } catch (const AppError &error) {
            WriteLog(QStringLiteral("ShowPicture: ") + objectName(), error);
        }
    }
    update();
}

// Paints a toggle or option button as on or off without touching m_value, so mouseReleaseEvent can
// show it pressed before the value is decided. Other styles are left alone.
void QxButton::DrawValue(bool pressed)
{
    if (m_style != ToggleStyle && m_style != OptionStyle)
        return;
    if (pressed) {
        DrawButtonFrame(LookDown);
        ShowPicture(LookDown, m_textDelta);
        placeLabel(m_textX + m_textDelta, m_textY + m_textDelta);
        return;
    }
    // Off has no look of its own on a disabled button, whose disabled look stays.
    if (m_state == DisabledState)
        return;
    DrawButtonFrame(LookUp);
    ShowPicture(LookUp, 0);
    placeLabel(m_textX, m_textY);
}

void QxButton::applyState(qint32 state)
{
    const bool pushLike = m_style == PushStyle || m_style == ToggleStyle || m_style == OptionStyle;
    // Refused before anything is painted or stored, so the old state stays in force.
    if (state == CurrentState && pushLike) {
        QApplication::beep();
        return;
    }
    switch (m_style) {
    case PushStyle:
        if (state == NormalState || state == DisabledState) {
            const qint32 look = state == NormalState ? LookUp : LookDisabled;
            DrawButtonFrame(look);
            ShowPicture(look, 0);
        }
        break;
    case FlatStyle:
        if (state == NormalState)
            ShowPicture(LookUp, 0);
        else if (state == DisabledState)
            ShowPicture(LookDisabled, 0);
        else if (state == CurrentState)
            ShowPicture(LookOver, 0);
        break;
    case ToggleStyle:
    case OptionStyle:
        if (state == NormalState) {
            DrawValue(m_value);
        } else if (state == DisabledState) {
            DrawButtonFrame(LookDisabled);
            ShowPicture(LookDisabled, 0);
        }
        break;
    default: break;
    }
    setLabelColour(usable(state) ? m_foreColor : m_disabledColor);
    // Stored before setEnabled: changeEvent reads m_state while the widget is being enabled, and
    // would disable it again if it still found DisabledState there.
    m_state = state;
    QWidget::setEnabled(usable(state));
    // Reported even when the state is the same as before, as after a resize.
    report("State");
}

// Takes plain ints, so a text place plus TextDelta may pass the qint16 range here, unlike the
// picture's place. The place is remembered for setCaption.
void QxButton::placeLabel(int leftTwips, int topTwips)
{
    m_labelPlace = QPoint(leftTwips, topTwips);
    const int width = std::max(0, TwipsToPixel(m_textWidth));
    // The caption wraps, so its height follows from the width; with no width to wrap in, the
    // label's own size hint gives the height.
    const int height = width > 0 ? m_label->heightForWidth(width) : m_label->sizeHint().height();
    m_label->setGeometry(TwipsToPixel(leftTwips), TwipsToPixel(topTwips), width, std::max(0, height));
}

void QxButton::setLabelColour(Colour colour)
{
    QPalette palette = m_label->palette();
    // The disabled group is set too, or Qt would show its own grey in place of the colour chosen
    // by applyState.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, ControlColor(colour));
    m_label->setPalette(palette);
}

bool QxButton::captionUnderlined() const
{
    return m_label->font().underline();
}

// Changes the label's font only. m_font stays as set, so an underline shown while hovering is
// never saved.
void QxButton::setCaptionUnderlined(bool underlined)
{
    QFont font = m_label->font();
    font.setUnderline(underlined);
    m_label->setFont(font);
}

void QxButton::paintEvent(QPaintEvent *)
{
    fitSurface();
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface);
}

void QxButton::resizeEvent(QResizeEvent *)
{
    fitSurface();
    // The frame is stretched to the control's size, so it has to be drawn again for the new one.
    applyState(m_state);
}

// ---------------------------------------------------------------- settings

void QxButton::setMouseIcon(const QString &name)
{
    // Only the name is kept here; showEvent loads the pointer the next time the button is shown.
    m_mouseIcon = name;
    report("MouseIcon");
}

void QxButton::setImageUp(const QPixmap &picture)
{
    m_images[LookUp] = picture;
    // Repaints at once, so PropertyChanged comes for "State" before "ImageUp". The other three
    // pictures wait until their look is next drawn.
    applyState(m_state);
    report("ImageUp");
}

void QxButton::setImageDown(const QPixmap &picture)
{
    m_images[LookDown] = picture;
    report("ImageDown");
}

void QxButton::setImageOver(const QPixmap &picture)
{
    m_images[LookOver] = picture;
    report("ImageOver");
}

void QxButton::setImageDisabled(const QPixmap &picture)
{
    m_images[LookDisabled] = picture;
    report("ImageDisabled");
}

QString QxButton::Caption() const
{
    return m_label->text();
}

void QxButton::setCaption(const QString &caption)
{
    m_label->setText(caption);
    // A new text may wrap to another height. The label is placed where it last was, which for a
    // pressed button is the shifted place.
    placeLabel(m_labelPlace.x(), m_labelPlace.y());
    report("Caption");
}

void QxButton::setState(qint32 state)
{
    applyState(state);
}

void QxButton::setStyle(qint32 style)
{
    m_style = style;
    report("Style");
}

void QxButton::setBackColor(Colour colour)
{
    m_backColor = colour;
    fitSurface();
    m_surface.fill(ControlColor(colour));
    update();
    report("BackColor");
}

void QxButton::setForeColor(Colour colour)
{
    m_foreColor = colour;
    setLabelColour(colour);
    report("ForeColor");
}

void QxButton::setDisabledColor(Colour colour)
{
    m_disabledColor = colour;
    report("DisabledColor");
}

void QxButton::setTextX(qint16 twips)
{
    m_textX = twips;
    placeLabel(m_textX, m_textY);
    report("TextX");
}

void QxButton::setUnderlineOver(bool underline)
{
    m_underlineOver = underline;
    report("UnderlineOver");
}

void QxButton::setXPStyle(bool frame)
{
    m_xpStyle = frame;
    report("XPStyle");
}

void QxButton::setCheckMouseUp(bool check)
{
    m_checkMouseUp = check;
    report("CheckMouseUp");
}

// Paints and reports the value but raises neither Click nor optionTurnedOn; those come from the
// user's release of the mouse.
void QxButton::setValue(bool pressed)
{
    m_value = pressed;
    DrawValue(pressed);
    report("Value");
}

// Disabling the widget again brings a nested change event, which finds isEnabled() false and so
// goes no deeper.
void QxButton::changeEvent(QEvent *event)
{
    // A disabled State keeps the button disabled, whoever enables it.
    if (event->type() == QEvent::EnabledChange && isEnabled() && m_state == DisabledState)
        QWidget::setEnabled(false);
    QWidget::changeEvent(event);
}

void QxButton::setDefault(bool isDefault)
{
    m_default = isDefault;
    watchWindowKeys();
}

void QxButton::setCancel(bool isCancel)
{
    m_cancel = isCancel;
    watchWindowKeys();
}

void QxButton::joinArray(QxButtonArray *array, int index)
{
    m_array = array;
    m_index = index;
}

// Fills the members directly instead of calling the setters, so hosts hear a single "State" from
// applyState and not one report for each setting. Some fallbacks differ from a new button's
// values: XPStyle is on here and off there.
void QxButton::ReadProperties(const QVariantMap &bag)
{
    m_checkMouseUp = valueOr(bag, "CheckMouseUp", false);
    m_xpStyle = valueOr(bag, "XPStyle", true);
    m_imageX = valueOr<qint16>(bag, "ImageX", 0);
    m_imageY = valueOr<qint16>(bag, "ImageY", 0);
    m_textX = valueOr<qint16>(bag, "TextX", 0);
    m_textY = valueOr<qint16>(bag, "TextY", 0);
    m_textWidth = valueOr<qint16>(bag, "TextWidth", NewTextWidth);
    m_textDelta = valueOr<qint16>(bag, "TextDelta", SavedTextDelta);
    m_underlineOver = valueOr(bag, "UnderlineOver", false);
    m_label->setText(valueOr(bag, "Caption", QStringLiteral("QxButton")));
    CopyFont(valueOr(bag, "Font", captionFontDefault()), m_font);
    m_label->setFont(m_font.toQFont());
    m_state = valueOr<qint32>(bag, "State", NormalState);
    m_style = valueOr<qint32>(bag, "Style", PushStyle);
    m_value = valueOr(bag, "Value", false);
    m_mouseIcon = valueOr(bag, "MouseIcon", QString());
    m_images[LookUp] = valueOr(bag, "ImageUp", QPixmap());
    m_images[LookDown] = valueOr(bag, "ImageDown", QPixmap());
    m_images[LookOver] = valueOr(bag, "ImageOver", QPixmap());
    m_images[LookDisabled] = valueOr(bag, "ImageDisabled", QPixmap());
    m_backColor = valueOr<Colour>(bag, "BackColor", ButtonFaceColor);
    fitSurface();
    // Wipes what was painted under the old settings, so applyState has to come after it.
    m_surface.fill(ControlColor(m_backColor));
    m_foreColor = valueOr<Colour>(bag, "ForeColor", 0);
    m_disabledColor = valueOr<Colour>(bag, "DisabledColor", ButtonFaceColor);
    placeLabel(m_textX, m_textY);
    // As when the form sizes its controls after reading them.
    applyState(m_state);
}

QVariantMap QxButton::WriteProperties() const
{
    QVariantMap bag;
    // Each fallback has to match the one in ReadProperties, or a value left out here would come
    // back as another.
    auto keep = [&bag](const char *name, const QVariant &value, const QVariant &fallback) {
        if (value != fallback)
            bag.insert(QString::fromLatin1(name), value);
    };
    auto keepPicture = [&bag](const char *name, const QPixmap &picture) {
        if (!picture.isNull())
            bag.insert(QString::fromLatin1(name), picture);
    };
    keep("CheckMouseUp", m_checkMouseUp, false);
    keep("XPStyle", m_xpStyle, true);
    keep("ImageX", m_imageX, qint16(0));
    keep("ImageY", m_imageY, qint16(0));
    keep("TextX", m_textX, qint16(0));
    keep("TextY", m_textY, qint16(0));
    keep("TextWidth", m_textWidth, NewTextWidth);
    keep("TextDelta", m_textDelta, SavedTextDelta);
    keep("UnderlineOver", m_underlineOver, false);
    keep("Caption", Caption(), QStringLiteral("QxButton"));
    keep("Font", QVariant::fromValue(m_font), QVariant::fromValue(captionFontDefault()));
    keep("State", m_state, NormalState);
    keep("Style", m_style, PushStyle);
    keep("Value", m_value, false);
    keep("MouseIcon", m_mouseIcon, QString());
    keepPicture("ImageUp", m_images[LookUp]);
    keepPicture("ImageDown", m_images[LookDown]);
    keepPicture("ImageOver", m_images[LookOver]);
    keepPicture("ImageDisabled", m_images[LookDisabled]);
    keep("BackColor", m_backColor, ButtonFaceColor);
    keep("ForeColor", m_foreColor, Colour(0));
    keep("DisabledColor", m_disabledColor, ButtonFaceColor);
    return bag;
}

// ---------------------------------------------------------------- input

void QxButton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The button may have been moved to another window since setDefault or setCancel was called.
    watchWindowKeys();
    if (m_mouseIcon.isEmpty())
        return;
    try {
        const ResourcePicture pointer = LoadResPic(m_mouseIcon);
        if (pointer.isNull())
            unsetCursor();
        else
            setCursor(pointer.cursor());
    } catch (const AppError &error) {
        WriteLog(QStringLiteral("MouseIcon: ") + objectName(), error);
        unsetCursor();
    }
}

// Both edges count as inside: in a button 100 pixels wide, x = 0 and x = 100 are in, -1 is out.
bool QxButton::isInside(const QPointF &point) const
{
    return point.x() >= 0 && point.x() <= width() && point.y() >= 0 && point.y() <= height();
}

// Toggle and option buttons do nothing until the release. For a push button, m_pressed also keeps
// hoverAt from painting over the pressed look.
void QxButton::mousePressEvent(QMouseEvent *)
{
    if (m_style == PushStyle) {
        DrawButtonFrame(LookDown);
        ShowPicture(LookDown, m_textDelta);
        placeLabel(m_textX + m_textDelta, m_textY + m_textDelta);
        m_pressed = true;
    } else if (m_style == FlatStyle) {
        m_pressed = true;
    }
}

void QxButton::mouseMoveEvent(QMouseEvent *event)
{
    hoverAt(event->position());
}

void QxButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // Leaving has no position of its own, so a point outside the button stands for it.
    if (m_hovering)
        hoverAt(QPointF(-1, -1));
}

void QxButton::hoverAt(const QPointF &point)
{
    if (m_style != PushStyle || m_pressed)
        return;
    if (!isInside(point)) {
        leaveHover();
        return;
    }
    // The over look is painted once on entry, not again with every move.
    if (m_hovering)
        return;
    m_hovering = true;
    DrawButtonFrame(LookOver);
    ShowPicture(LookOver, 0);
    if (m_underlineOver && !captionUnderlined())
        setCaptionUnderlined(true);
}

void QxButton::leaveHover()
{
    DrawButtonFrame(LookUp);
    ShowPicture(LookUp, 0);
    if (m_underlineOver && captionUnderlined())
        setCaptionUnderlined(false);
    m_hovering = false;
}

void QxButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool inside = isInside(event->position());
    bool click = false;
    switch (m_style) {
    case PushStyle:
        // A double click brings a second release with no mousePressEvent before it, so m_pressed
        // is false then. CheckMouseUp makes a push button ignore that release; without it, the
        // release clicks again.
        if (m_checkMouseUp && !m_pressed)
            return;
        DrawButtonFrame(LookUp);
        ShowPicture(LookUp, 0);
        placeLabel(m_textX, m_textY);
        m_pressed = false;
        click = inside;
        break;
    case FlatStyle:
        click = inside && m_pressed;
        m_pressed = false;
        break;
    case ToggleStyle:
    case OptionStyle:
        // An off button is shown pressed first. Released inside, it stays so, turns on and clicks;
        // released outside, it is drawn off again. A toggle that was on turns off and clicks,
        // while an option that was on does neither.
        if (!m_value)
            DrawValue(true);
        if (!inside) {
            if (!m_value)
                DrawValue(false);
        } else if (m_value && m_style == ToggleStyle) {
            DrawValue(false);
            m_value = false;
            click = true;
        } else if (!m_value) {
            m_value = true;
            click = true;
            if (m_style == OptionStyle)
                emit optionTurnedOn();
        }
        break;
    default: break;
    }
    if (captionUnderlined())
        setCaptionUnderlined(false);
    // Last, because the handler may destroy the button and no member may be used after that.
    if (click)
        raiseClick();
}

void QxButton::mouseDoubleClickEvent(QMouseEvent *)
{
    emit DblClick();
}

void QxButton::raiseClick()
{
    // The handler sees UnderlineOver off; it may also close the button's window.
    const QPointer<QxButton> alive(this);
    const bool underlineOver = m_underlineOver;
    m_underlineOver = false;
    emit Click();
    if (alive)
        m_underlineOver = underlineOver;
}

// Default and cancel share one event filter on the window, taken off only when neither is set. The
// window last watched is let go if the button now has another.
void QxButton::watchWindowKeys()
{
    QWidget *keyWindow = window();
    if (m_keyWindow && m_keyWindow != keyWindow)
        m_keyWindow->removeEventFilter(this);
    m_keyWindow = keyWindow;
    if (m_default || m_cancel)
        keyWindow->installEventFilter(this);
    else
        keyWindow->removeEventFilter(this);
}

bool QxButton::eventFilter(QObject *watched, QEvent *event)
{
    // A hidden or disabled button lets the key go on to others.
    if (watched != m_keyWindow || event->type() != QEvent::KeyPress || !isEnabled() || !isVisible())
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if ((enter && m_default) || (key == Qt::Key_Escape && m_cancel)) {
        raiseClick();
        // Stops the key here. No member is touched after raiseClick, which may have destroyed the
        // button.
        return true;
    }
    return false;
}
