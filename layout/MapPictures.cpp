#include "MapPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace {

// Hidden entries are drawn faint, as the menu will not show them.
constexpr qreal HiddenOpacity = 0.35;
const QColor Ink(0x5B, 0x6B, 0x7F);
const QColor Sheet(Qt::white);
const QColor Fold(0xDD, 0xE3, 0xEA);
const QColor Lines(0x9A, 0xB3, 0xD5);
const QColor FolderEdge(0xB0, 0x84, 0x1E);
const QColor FolderBack(0xF2, 0xC5, 0x4B);
const QColor FolderFront(0xFB, 0xDD, 0x7E);
const QColor Roof(0xC8, 0x55, 0x3D);
const QColor RoofEdge(0x8E, 0x3A, 0x28);
const QColor Walls(0xF4, 0xE8, 0xCF);
const QColor WallEdge(0x8A, 0x7A, 0x5A);
const QColor Door(0x2F, 0x6C, 0xB5);
const QColor Brass(0xE8, 0xB9, 0x23);
const QColor BrassEdge(0x7A, 0x5C, 0x00);
const QColor Refusal(0xD0, 0x24, 0x1C);
const QPoint PointerTip(1, 1);

QPixmap blank(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    return picture;
}

void drawSheet(QPainter &painter)
{
    painter.setPen(QPen(Ink, 1));
    painter.setBrush(Sheet);
    painter.drawPolygon(QPolygonF{QPointF(3.5, 1.5), QPointF(10.5, 1.5), QPointF(13.5, 4.5), QPointF(13.5, 14.5),
                                  QPointF(3.5, 14.5)});
    painter.setBrush(Fold);
    painter.drawPolygon(QPolygonF{QPointF(10.5, 1.5), QPointF(10.5, 4.5), QPointF(13.5, 4.5)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(Lines);
    for (const int top : {6, 8, 10, 12})
        painter.drawRect(QRectF(5, top, top == 12 ? 4 : 6.5, 1));
}

void drawPadlock(QPainter &painter)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(BrassEdge, 1.4));
    painter.drawArc(QRectF(8.6, 6.8, 4.8, 6.4), 0, 180 * 16);
    painter.setPen(QPen(BrassEdge, 1));
    painter.setBrush(Brass);
    painter.drawRoundedRect(QRectF(7.5, 9.5, 7, 6), 1, 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BrassEdge);
    painter.drawEllipse(QPointF(11, 12.2), 1, 1);
}

void drawHouse(QPainter &painter)
{
    painter.setPen(QPen(WallEdge, 1));
    painter.setBrush(Walls);
    painter.drawRect(QRectF(3.5, 7.5, 9, 7));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Door);
    painter.drawRect(QRectF(7, 10, 2.5, 5));
    painter.setPen(QPen(RoofEdge, 1));
    painter.setBrush(Roof);
    painter.drawPolygon(QPolygonF{QPointF(1, 8.5), QPointF(8, 1.5), QPointF(15, 8.5)});
}

void drawFolder(QPainter &painter, bool open)
{
    painter.setPen(QPen(FolderEdge, 1));
    painter.setBrush(FolderBack);
    painter.drawPolygon(QPolygonF{QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5), QPointF(14.5, 5),
                                  QPointF(14.5, 13.5), QPointF(1.5, 13.5)});
    if (open) {
        painter.setBrush(FolderFront);
        painter.drawPolygon(QPolygonF{QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)});
    }
}

using Drawing = void (*)(QPainter &);

QPixmap paint(std::initializer_list<std::pair<Drawing, qreal>> layers)
{
    QPixmap picture = blank(MapPictures::NodeSize);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto &[draw, opacity] : layers) {
        painter.save();
        painter.setOpacity(opacity);
        draw(painter);
        painter.restore();
    }
    return picture;
}

QPixmap drawNode(MapNodeImage image)
{
    switch (image) {
    case MapNodeImage::Home: return paint({{&drawHouse, 1}});
    case MapNodeImage::HiddenHome: return paint({{&drawHouse, HiddenOpacity}});
    case MapNodeImage::FolderOpen: return paint({{[](QPainter &p) { drawFolder(p, true); }, 1}});
    case MapNodeImage::FolderClose: return paint({{[](QPainter &p) { drawFolder(p, false); }, 1}});
    case MapNodeImage::Page: return paint({{&drawSheet, 1}});
    case MapNodeImage::HiddenPage: return paint({{&drawSheet, HiddenOpacity}});
    case MapNodeImage::Lock: return paint({{&drawSheet, 1}, {&drawPadlock, 1}});
    case MapNodeImage::HiddenLock: return paint({{&drawSheet, HiddenOpacity}, {&drawPadlock, 1}});
    }
    return blank(MapPictures::NodeSize);
}

constexpr std::array allImages{MapNodeImage::Home,       MapNodeImage::HiddenHome, MapNodeImage::FolderOpen,
                               MapNodeImage::FolderClose, MapNodeImage::Page,       MapNodeImage::HiddenPage,
                               MapNodeImage::Lock,        MapNodeImage::HiddenLock};

void drawArrow(QPainter &painter)
{
    const QPointF tip(PointerTip);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF{tip + QPointF(0.5, 0.5), tip + QPointF(0.5, 16.5), tip + QPointF(4.5, 12.5),
                                  tip + QPointF(7.5, 19.5), tip + QPointF(9.5, 18.5), tip + QPointF(6.5, 11.5),
                                  tip + QPointF(11.5, 11.5)});
}

void drawNoEntry(QPainter &painter)
{
    const QPointF centre(22, 22);
    constexpr qreal radius = 7;
    painter.setBrush(Qt::white);
    painter.setPen(QPen(Refusal, 2.5));
    painter.drawEllipse(centre, radius, radius);
    painter.drawLine(centre + QPointF(-4.8, -4.8), centre + QPointF(4.8, 4.8));
}

} // namespace

namespace MapPictures {

QPixmap NodePicture(MapNodeImage image)
{
    return drawNode(image);
}

QIcon NodeIcon(MapNodeImage image)
{
    static const std::array icons = [] {
        std::array<QIcon, allImages.size()> made;
        for (std::size_t i = 0; i < allImages.size(); ++i)
            made[i] = QIcon(drawNode(allImages[i]));
        return made;
    }();
    return icons.at(static_cast<std::size_t>(image));
}

QPixmap DragPicture(PageMap::DragIcon icon)
{
    QPixmap picture = blank(PointerSize);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (icon == PageMap::DragIcon::DragOK) {
        painter.drawPixmap(PointerSize - NodeSize - 1, PointerSize - NodeSize - 1, NodePicture(MapNodeImage::Page));
        painter.setPen(QPen(Ink, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(PointerSize - NodeSize - 2.5, PointerSize - NodeSize - 2.5, NodeSize + 2, NodeSize + 2));
    } else {
        drawNoEntry(painter);
    }
    drawArrow(painter);
    return picture;
}

QCursor DragCursor(PageMap::DragIcon icon)
{
    return QCursor(DragPicture(icon), PointerTip.x(), PointerTip.y());
}

} // namespace MapPictures
