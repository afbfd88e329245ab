#pragma once

#include "ColorValues.h"
#include "Font.h"

#include <QPixmap>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <array>

class QLabel;
class QxButtonArray;

// The program's own picture button.  It paints, on a surface that keeps what
// was painted until it is painted over, a rounded frame stretched from the
// program's frame bitmaps (unless flat or XPStyle is off) and a picture
// chosen by its look (up, down, over, disabled), with its caption in a label
// above.  It behaves as a push button, a flat picture button, a toggle
// button or one option of a QxButtonArray, and raises Click and DblClick.
// Positions and sizes of its picture and caption are in twips.
class QxButton : public QWidget
{
    Q_OBJECT
public:
    enum Look : qint32 { LookUp = 0, LookDown = 1, LookOver = 2, LookDisabled = 3 };
    enum ButtonStyle : qint32 { PushStyle = 0, FlatStyle = 1, ToggleStyle = 2, OptionStyle = 3 };
    enum ButtonState : qint32 { NormalState = 0, DisabledState = 1, CurrentState = 2 };

    // A button as placed anew: caption "QxButton", no frame, 1290 x 915 twips.
    explicit QxButton(QWidget *parent = nullptr);

    QString MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QString &name);
    QPixmap ImageUp() const { return m_images[LookUp]; }
    void setImageUp(const QPixmap &picture);
    QPixmap ImageDown() const { return m_images[LookDown]; }
    void setImageDown(const QPixmap &picture);
    QPixmap ImageOver() const { return m_images[LookOver]; }
    void setImageOver(const QPixmap &picture);
    QPixmap ImageDisabled() const { return m_images[LookDisabled]; }
    void setImageDisabled(const QPixmap &picture);
    QString Caption() const;
    void setCaption(const QString &caption);
    // The caption's font (its "Font" setting): a copy to read, copied in when set.
    Font CaptionFont() const { return m_font; }
    qint32 State() const { return m_state; }
    // 0 usable, 1 disabled, 2 current (a flat button only: painted over and
    // still usable; any other style beeps and changes nothing); any other
    // value paints nothing and disables the button.
    void setState(qint32 state);
    qint32 Style() const { return m_style; }
    void setStyle(qint32 style);
    Colour BackColor() const { return m_backColor; }
    void setBackColor(Colour colour);
    Colour ForeColor() const { return m_foreColor; }
    void setForeColor(Colour colour);
    Colour DisabledColor() const { return m_disabledColor; }
    void setDisabledColor(Colour colour);
    qint16 ImageX() const { return m_imageX; }
    qint16 ImageY() const { return m_imageY; }
    qint16 TextX() const { return m_textX; }
    void setTextX(qint16 twips);
    qint16 TextY() const { return m_textY; }
    qint16 TextWidth() const { return m_textWidth; }
    qint16 TextDelta() const { return m_textDelta; }
    bool UnderlineOver() const { return m_underlineOver; }
    void setUnderlineOver(bool underline);
    bool XPStyle() const { return m_xpStyle; }
    void setXPStyle(bool frame);
    bool CheckMouseUp() const { return m_checkMouseUp; }
    void setCheckMouseUp(bool check);
    bool Value() const { return m_value; }
    void setValue(bool pressed);
    // Whether the button takes input; made usable again only while its State
    // is not 1.  (QWidget::setEnabled obeys the same rule.)
    bool Enabled() const { return isEnabled(); }

    // The form's default button answers Enter, its cancel button Esc, with
    // Click, wherever the focus is in the window.
    void setDefault(bool isDefault);
    void setCancel(bool isCancel);

    // The control array the button belongs to, and its index there.
    QxButtonArray *array() const { return m_array; }
    int Index() const { return m_index; }

    // The stored settings: ReadProperties takes a bag of saved values
    // (each missing one taking its default) and applies the State; the bag
    // WriteProperties gives holds only the values that differ from the defaults.
    void ReadProperties(const QVariantMap &bag);
    QVariantMap WriteProperties() const;

    // The caption label, for hosts and tests.
    QLabel &label() const { return *m_label; }

signals:
    void Click();
    void DblClick();
    // An option-style button was turned on by the user: its control array
    // turns the other options off, before Click.
    void optionTurnedOn();
    // A setting changed (for hosts that save the settings), by its name.
    void PropertyChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class QxButtonArray;
    void joinArray(QxButtonArray *array, int index);

    void fitSurface();
    void DrawButtonFrame(qint32 look);
    void ShowPicture(qint32 look, qint16 offset);
    void DrawValue(bool pressed);
    void applyState(qint32 state);
    void placeLabel(int leftTwips, int topTwips);
    void setLabelColour(Colour colour);
    void setCaptionUnderlined(bool underlined);
    bool captionUnderlined() const;
    void hoverAt(const QPointF &point);
    void leaveHover();
    bool isInside(const QPointF &point) const;
    void raiseClick();
    void watchWindowKeys();
    void report(const char *name) { emit PropertyChanged(QString::fromLatin1(name)); }

    QImage m_surface;
    QLabel *m_label;
    QPoint m_labelPlace; // twips
    std::array<QPixmap, 4> m_images;
    QString m_mouseIcon;
    Font m_font;
    qint32 m_state = NormalState;
    qint32 m_style = PushStyle;
    Colour m_backColor = 0x00E0E0E0;
    Colour m_foreColor = 0;
    Colour m_disabledColor = 0;
    qint16 m_imageX = 0;
    qint16 m_imageY = 0;
    qint16 m_textX = 0;
    qint16 m_textY = 0;
    qint16 m_textWidth = 810;
    qint16 m_textDelta = 0;
    bool m_underlineOver = false;
    bool m_xpStyle = false;
    bool m_checkMouseUp = false;
    bool m_value = false;
    bool m_pressed = false;
    bool m_hovering = false;
    bool m_default = false;
    bool m_cancel = false;
    QPointer<QWidget> m_keyWindow;
    QPointer<QxButtonArray> m_array;
    int m_index = -1;
};
