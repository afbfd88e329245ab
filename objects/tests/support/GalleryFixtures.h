#pragma once

#include "GalleryObject.h"

#include <QImage>
#include <QString>

#include <memory>

// Galleries and pictures for the gallery's tests.  Header only.

// A gallery item with a file, a title, a description and a link.
inline std::unique_ptr<GalleryItem> MakeGalleryItem(const QString &fileName, const QString &title = QString(),
                                                    const QString &description = QString(),
                                                    qint32 action = Link::None, const QString &data = QString())
{
    auto item = std::make_unique<GalleryItem>();
    item->setFileName(fileName);
    item->setTitle(title);
    item->setDescription(description);
    item->Link().setAction(action);
    item->Link().setData(data);
    return item;
}

// A gallery whose every own field differs from a new one's, with three
// pictures (one of them linked); the head is left to the caller.
inline void FillGallery(GalleryObject &gallery)
{
    gallery.ListItem().push_back(MakeGalleryItem("/home/anna/Foto/mare.jpg", "Il mare", "Onde \"alte\" – è così"));
    gallery.ListItem().push_back(MakeGalleryItem("/home/anna/Foto/monti.png", "", "Neve", Link::Url,
                                                 "http://example.com/monti|1"));
    gallery.ListItem().push_back(MakeGalleryItem("/home/anna/Foto/lago.gif", "Lago", ""));
    gallery.ListItem()[1]->Link().setDescription("Vai al sito");
    gallery.setCreatePopUp(true);
    gallery.setPopWidth(640);
    gallery.setPopHeight(480);
    gallery.setImagePerRow(3);
    gallery.setBackImage(true);
    gallery.setShape(19);
    gallery.setStyle(6);
    gallery.setBorder(2);
    gallery.setBorderWidth(7);
    gallery.setBackColor(0x336699);
    gallery.setDescriptionColor(0x0000FF);
    gallery.setPopBgColor(0x101010);
    gallery.setPopTxtColor(0xEEEEEE);
}

// A picture of width x height in flat colours, as a camera's JPEG or any
// other format the name's extension gives.
inline QImage GalleryPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(40, 120, 200));
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(230, 200, 60));
    return image;
}
