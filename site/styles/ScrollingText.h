#pragma once

#include <QString>
#include <QtGlobal>

class ByteReader;
class ByteWriter;
class QWidget;

// The scrolling-text effect of a text object: its HTML wrapped in a marquee
// element that scrolls it up, down, left or right.
class ScrollingText
{
public:
    // Code wrapped in the marquee element; Enabled is the caller's business.
    QString Build_HTML(const QString &Code) const;

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Height of the scrolling area in pixels; used for the directions up and down.
    qint16 Height() const { return m_height; }
    void setHeight(qint16 height) { m_height = height; }
    // 0 continuous scrolling, 1 a single pass, 2 bouncing.
    qint16 Mode() const { return m_mode; }
    void setMode(qint16 mode) { m_mode = mode; }
    // 0 up, 1 down, 2 left, 3 right.
    qint16 Direction() const { return m_direction; }
    void setDirection(qint16 direction) { m_direction = direction; }
    // The movement stops while the mouse pointer is over the text.
    bool MouseStop() const { return m_mouseStop; }
    void setMouseStop(bool mouseStop) { m_mouseStop = mouseStop; }
    // Pixels moved per step.
    qint16 Speed() const { return m_speed; }
    void setSpeed(qint16 speed) { m_speed = speed; }

    // Runs the scrolling-text dialog over owner; True when confirmed, and then
    // the fields hold the dialog's values; False leaves them unchanged.
    bool ShowDialog(QWidget *owner);

    // Six 16-bit fields; the same in the previous project-file layout.  Values
    // read are clamped to the ranges the dialog offers.
    void PutInFile(ByteWriter &file) const;
    void GetFromFile(ByteReader &file);

    void CopyProperties(const ScrollingText &source);

    // What the dialog offers.
    static constexpr qint16 MinHeight = 10;
    static constexpr qint16 MaxHeight = 1024;
    static constexpr qint16 MinSpeed = 1;
    static constexpr qint16 MaxSpeed = 48;

private:
    bool m_enabled = false;
    qint16 m_height = 150;
    qint16 m_mode = 0;
    qint16 m_direction = 0;
    bool m_mouseStop = false;
    qint16 m_speed = 5;
};
