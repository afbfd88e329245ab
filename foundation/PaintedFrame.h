#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

// Where a group frame stands on its container, in pixels, from the frame's
// place in twips (each edge rounded, halves to even) and the size of its
// caption in the container's font.  The frame's top line runs through the
// middle of the caption, which starts 9 pixels right of the frame's left
// edge; the line is cleared behind it from 7 pixels on.  Without a caption
// the frame is the whole rectangle and caption and gap are empty.
struct GroupFrameLayout
{
    QRect bounds;  // the whole place of the frame
    QRect frame;   // where the edge runs
    QRect caption; // where the caption is drawn
    QRect gap;     // cleared in the container's back colour behind the caption

    static GroupFrameLayout compute(const QRect &twips, const QSize &captionSize);
};

// A frame painted on its container where a frame shape stands: an
// etched group frame with an optional caption ("&" marks the mnemonic
// letter), or a raised edge.  It sits behind the container's controls and
// lets the mouse through.
class PaintedFrame : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Group, Raised };

    PaintedFrame(QWidget &container, const QRect &twips, Kind kind, const QString &caption = {});

    Kind kind() const { return m_kind; }
    QString caption() const { return m_caption; }
    // The layout in the container's coordinates.
    const GroupFrameLayout &layout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    QString m_caption;
    GroupFrameLayout m_layout;
};
