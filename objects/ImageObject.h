#pragma once

#include "ImageBorder.h"
#include "ImageFilter.h"
#include "Link.h"
#include "PageObjectBase.h"

#include <QSize>
#include <QString>
#include <QtGlobal>

class ImageSurface;
class ProjectFileCollector;

// One picture on a page.  The object keeps the path of the user's picture
// with what the image editor chose to do to it (rotation, mirroring,
// flipping, a crop, colour filters, a border, a JPEG quality), an
// alternative text and a link.  The build puts the picture into the site's
// "images" folder under the page's and the object's key: the file itself
// when nothing changes it, so that a GIF's animation and a PNG's
// transparency survive, otherwise a JPEG processed in the editor's order and
// scaled down to the width the object's box offers.
class ImageObject : public PageObjectBase
{
public:
    static constexpr qint32 TypeCode = ObjKind::Image;
    // The ranges the image editor offers, and a new object's quality.
    static constexpr qint16 MaxRotate = 360;
    static constexpr qint16 MinJpgFactor = 1;
    static constexpr qint16 MaxJpgFactor = 99;
    static constexpr qint16 DefaultJpgFactor = 80;
    static constexpr qint16 MinBorderWidth = 1;
    static constexpr qint16 MaxBorderWidth = 15;
    static constexpr qint16 MaxBorderInWidth = 15;

    ImageObject();

    // The picture's full path on the user's machine; "" for none.
    const QString &FileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    // The alternative text, written into the tag as it stands.
    const QString &Description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    // Degrees the picture is turned counter-clockwise (the editor's "90
    // gradi" stores 270); 0 for none.  Below 0 nothing is turned.
    qint16 Rotate() const { return m_rotate; }
    void setRotate(qint16 rotate) { m_rotate = rotate; }
    // The quality of a processed picture, 1 to 99.
    qint16 JPGFactor() const { return m_jpgFactor; }
    void setJPGFactor(qint16 jpgFactor) { m_jpgFactor = jpgFactor; }
    // False asks the browser for no image toolbar over the picture.
    bool GalleryImg() const { return m_galleryImg; }
    void setGalleryImg(bool galleryImg) { m_galleryImg = galleryImg; }
    // The crop rectangle in pixels of the turned, mirrored and flipped
    // picture; a width or height of 0 means no crop.
    qint16 CropX() const { return m_cropX; }
    void setCropX(qint16 cropX) { m_cropX = cropX; }
    qint16 CropY() const { return m_cropY; }
    void setCropY(qint16 cropY) { m_cropY = cropY; }
    qint16 CropW() const { return m_cropW; }
    void setCropW(qint16 cropW) { m_cropW = cropW; }
    qint16 CropH() const { return m_cropH; }
    void setCropH(qint16 cropH) { m_cropH = cropH; }
    bool Mirror() const { return m_mirror; } // left-right
    void setMirror(bool mirror) { m_mirror = mirror; }
    bool Flip() const { return m_flip; } // top-bottom
    void setFlip(bool flip) { m_flip = flip; }
    // The colour filters and effects (Flt_BrightnessChk ... Flt_Sharpen).
    const ImageFilterSettings &Filters() const { return m_filters; }
    ImageFilterSettings &Filters() { return m_filters; }
    // The border drawn into the picture (BorderType ... BorderColor).
    const ImageBorderSettings &Border() const { return m_border; }
    ImageBorderSettings &Border() { return m_border; }
    // What a click on the picture does; action None for no link.
    const ::Link &Link() const { return m_link; }
    ::Link &Link() { return m_link; }

    // The filters and the border as the build draws them, for the image
    // editor's previews on its own surfaces (ImageFilter, ImageBorder).
    static void Create_Filter(ImageSurface &surface, const ImageFilterSettings &filters);
    static void Create_Border(ImageSurface &surface, ImageSurface &cache, qint16 width, qint16 height,
                              const ImageBorderSettings &border);

    // The picture itself keeps the object's own name; its link's file is
    // copied under its web name.
    void ClaimWebNames(BuildContext &context) const override;
    // The picture and the link's file go into the group folder; FileName
    // and the link name the copies.
    void GroupFile(ProjectFileCollector &collector) override;
    // The page the link names.
    QStringList NamedPageKeys() const override { return {m_link.NamedPageKey()}; }

    // Whether a picture of width x height, as loaded, goes into the site as
    // it is; otherwise it is processed into a JPEG.
    [[nodiscard]] bool CopiedUnchanged(int width, int height, qint16 objectWidth) const;
    // The picture's name in "images": the page's key, "_", the object's key
    // and the source's extension ("home_1_00.gif"); "jpg" for a processed one.
    [[nodiscard]] QString OutputName(bool processed) const;

protected:
    // Without FileName: no markup and False, Height_Content as it was.
    // Otherwise the picture, copied or processed, and its tag, wrapped in
    // the link, at the picture's height; True.  A picture that cannot be
    // loaded, copied or saved leaves the content empty, with a warning, and
    // gives False.
    bool BuildContent(BuildContext &context) override;
    void CopyOwnProperties(const PageObject &source) override;
    // The link, FileName, Description, Rotate, JPGFactor, GalleryImg, the
    // crop, Mirror, Flip, the filters, the border; the previous layout holds
    // the link, FileName, Description, JPGFactor and two numbers it drops.
    void PutOwnFields(ByteWriter &file) const override;
    void GetOwnFields(ByteReader &file) override;
    void GetOwnFields_v3(ByteReader &file) override;

private:
    bool Fail(BuildContext &context, const QString &errorText);
    // Turns, mirrors, flips, crops and scales the picture on surface, then
    // draws the filters and the border; the final size.
    [[nodiscard]] QSize Process(ImageSurface &surface, RenderHost &host, qint16 objectWidth) const;
    [[nodiscard]] QString ImageTag(BuildContext &context, const QString &relative, int width, int height) const;

    ::Link m_link;
    QString m_fileName;
    QString m_description;
    qint16 m_rotate = 0;
    qint16 m_jpgFactor = DefaultJpgFactor;
    bool m_galleryImg = false;
    qint16 m_cropX = 0;
    qint16 m_cropY = 0;
    qint16 m_cropW = 0;
    qint16 m_cropH = 0;
    bool m_mirror = false;
    bool m_flip = false;
    ImageFilterSettings m_filters;
    ImageBorderSettings m_border;
};
