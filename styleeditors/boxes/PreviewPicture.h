#pragma once

#include "ColorValues.h"
#include "Font.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

// The picture box an editor draws its preview on.  It keeps what is drawn on
// it until it is cleared (persistent drawing), and draws at the browser's
// 96 dots per inch whatever the screen, so that a point size gives the same
// pixels as in the built page.  Places are given in twips, 15 to a pixel.
class PreviewPicture : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewPicture(Colour backColor, QWidget *parent = nullptr);

    Colour backColor() const { return m_backColor; }

    // Clears the picture to the back colour [Cls].
    void clear();

    // A filled rectangle that holds both its corners, each edge of the
    // twips rounded to its pixel: from (15, 15) to (45, 30) fills three
    // pixels across and two down.
    void fillBox(const QPoint &from, const QPoint &to, const QColor &colour);
    // The same by a corner and an extent, which it spans plus one pixel.
    void fillExtent(int x, int y, int width, int height, const QColor &colour);
    // A rectangle's outline, one pixel wide, holding both its corners.
    void drawBox(const QPoint &from, const QPoint &to, const QColor &colour);
    // Text whose line starts at the point (its top left), in font.
    void print(const QString &text, const QPoint &at, const Font &font, const QColor &colour);

    // The picture as drawn so far: the widget's size.
    const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitImage();

    Colour m_backColor;
    QImage m_image;
};

// A font as the previews draw it: its point size at 96 dots per inch.
QFont PreviewFont(const Font &font);
