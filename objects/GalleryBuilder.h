#pragma once

#include "BuildContext.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class AppError;
class GalleryItem;
class GalleryObject;
class ImageSurface;
class RenderHost;

// Builds an image gallery into the site: a folder of its own, named by its
// page's key and its own ("pg001/5_00"), emptied first, holding a JPEG
// thumbnail of every picture, for the pictures that get a pop-up window
// the enlarged picture and the small page that shows it, and, when the
// cells have a rendered background, that picture ("qxbrwbg.gif"); and the
// table of thumbnails that becomes the gallery's content.
//
// Pictures go through the render host's work surface one at a time; the
// titles and the pop-ups' descriptions are measured by the render host and
// the background is drawn on its 3-D button.  A picture that cannot be read
// is logged, reported as a warning and leaves an empty cell in its place;
// a thumbnail or a pop-up picture that cannot be written is logged and
// reported, and the table still refers to it.
class GalleryBuilder
{
public:
    // Space between the cells and around them.
    static constexpr qint32 CellSpacing = 3;
    // The narrowest thumbnail box the cells accept before the rows get
    // fewer pictures.
    static constexpr qint32 MinThumbnailWidth = 48;
    // The height of a line of title or description when it cannot be
    // measured.  What overflows the room they may take is cut to whole
    // lines, of the height the visitors' browser gives them.
    static constexpr qint32 DefaultLineHeight = 14;
    static inline const QString BackgroundName = QStringLiteral("qxbrwbg.gif");

    // The cells for a gallery width: pictures per row (R), the side of the
    // square cells (C) and the width of the box a thumbnail must fit (T).
    struct Cells
    {
        qint16 perRow;
        qint32 cell;
        qint32 thumbnailWidth;
        bool operator==(const Cells &) const = default;
    };
    // imagePerRow pictures per row as long as the thumbnail box stays at
    // least MinThumbnailWidth wide, else one fewer at a time until it is
    // wider than that; never fewer than one (a narrow column then keeps its
    // small cells), also when imagePerRow itself is below one.
    [[nodiscard]] static Cells CellsFor(qint32 width, qint16 imagePerRow, qint16 borderWidth);

    // A picture's names in the gallery's folder, from its web name: the
    // JPEG name (the web name itself for a ".jpg", else the stem, the
    // extension and ".jpg": "photo.png" gives "photopng.jpg") and its
    // pop-up page ("pop_photopng.html").  The thumbnail is "p_" and the
    // JPEG name.
    struct PictureNames
    {
        QString web;
        QString jpeg;
        QString popUpPage;
        bool operator==(const PictureNames &) const = default;
    };
    [[nodiscard]] static PictureNames NamesFor(const QString &webName);

    struct Result
    {
        QString html;
        qint32 height;
        // No picture, pop-up or background failed.
        bool whole;
    };

    // The height in pixels of <div style="«style»">«content»</div> as the
    // visitors' browser lays it out.
    using Measure = std::function<qint32(const QString &style, const QString &content)>;

    // Measures with the render host's GetDivSize unless measure is given.
    GalleryBuilder(const GalleryObject &gallery, BuildContext &context, RenderHost &host, Measure measure = {});

    // Builds the gallery for a content width.  Throws AppError when its
    // folder cannot be made (the folder's creation has told the user).
    [[nodiscard]] Result Build(qint16 width);

private:
    struct Thumbnail
    {
        qint32 width;
        qint32 height;
    };

    void PrepareFolder() const;
    void DrawBackground();
    QString PictureCell(int position, const GalleryItem &item);
    QString CellText(int position, const GalleryItem &item, const PictureNames &names, Thumbnail thumbnail,
                     qint32 titleHeight, bool popUp) const;
    QString FrameLine() const;
    QString FillerCell() const;
    void WritePopUp(const GalleryItem &item, const PictureNames &names, ImageSurface &image);
    Thumbnail WriteThumbnail(const GalleryItem &item, const PictureNames &names, ImageSurface &image,
                             qint32 boxHeight);
    void SaveJpeg(const GalleryItem &item, ImageSurface &image, const QString &name);
    // The height of a title's box: the whole title's where its lines fit
    // under the picture, else one line's.
    qint32 TitleHeight(const QString &title);
    // The height of text in a box of width; 0 when it cannot be measured.
    qint32 MeasuredHeight(qint32 width, const QString &text);
    // The same, cut to whole lines within room.
    qint32 FittedHeight(qint32 width, const QString &text, qint32 room);
    // Measures m_lineHeight, once per build.
    void MeasureLineHeight();
    // The titles' and descriptions' font and line height.
    QString TextStyle() const;
    qint32 WholeLines(qint32 room) const;
    QString InFolder(const QString &name) const;
    void ReportPicture(const GalleryItem &item, const AppError &e);

    const GalleryObject &m_gallery;
    BuildContext &m_context;
    RenderHost &m_host;
    Measure m_measure;
    // The height of one line of the titles' and descriptions' font; 0 until measured.
    qint32 m_lineHeight = 0;
    // The gallery's folder under the output root ("pg001/5_00").
    QString m_folder;
    Cells m_cells{};
    // The width of every table cell in percent.
    qint32 m_percent = 0;
    bool m_whole = true;
};
