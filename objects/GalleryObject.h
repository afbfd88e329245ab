#pragma once

#include "ColorValues.h"
#include "GalleryItem.h"
#include "PageObjectBase.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class ProjectFileCollector;

// An image gallery on a page: a table of square cells of one size, each with
// the thumbnail of one picture, framed by a plain border or by a rendered
// background picture, with the picture's title under it.  A click on a
// thumbnail follows the picture's link or, when the gallery makes pop-ups
// and the picture has no link, opens a small window with the enlarged
// picture and its description.  GalleryBuilder writes the gallery's folder
// and its table.
class GalleryObject : public PageObjectBase
{
public:
    static constexpr qint32 TypeCode = ObjKind::Browser;

    // What the gallery editor offers, and a new gallery's values.
    static constexpr qint16 MinImagePerRow = 1;
    static constexpr qint16 MaxImagePerRow = 10;
    static constexpr qint16 DefaultImagePerRow = 4;
    static constexpr qint16 MinBorderWidth = 0;
    static constexpr qint16 MaxBorderWidth = 20;
    static constexpr qint16 DefaultBorderWidth = 10;
    static constexpr qint16 MinPopWidth = 200;
    static constexpr qint16 MaxPopWidth = 1280;
    static constexpr qint16 MinPopHeight = 200;
    static constexpr qint16 MaxPopHeight = 1024;
    static constexpr qint16 DefaultPopSize = 500;
    // The codes of the rendered background's shape, look and border
    // (RenderHost::Button3D_Set).
    static constexpr qint16 MaxShape = 23;
    static constexpr qint16 MaxStyle = 8;
    static constexpr qint16 MaxBorder = 3;
    static constexpr Colour DefaultBackColor = 0xE0E0E0;
    static constexpr Colour White = 0xFFFFFF;
    static constexpr Colour Black = 0;

    using Items = std::vector<std::unique_ptr<GalleryItem>>;

    GalleryObject();
    ~GalleryObject() override;

    // The pictures in display order.  The gallery editor adds, removes and
    // reorders them in place; the project grouping rewrites their files.
    Items &ListItem() { return m_listItem; }
    const Items &ListItem() const { return m_listItem; }

    // Pictures per table row; the build uses fewer when the cells would
    // get too small.
    qint16 ImagePerRow() const { return m_imagePerRow; }
    void setImagePerRow(qint16 imagePerRow) { m_imagePerRow = imagePerRow; }
    // Margin in pixels between a cell's edge and its thumbnail and title;
    // 0 also takes away the plain cell's border.
    qint16 BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(qint16 borderWidth) { m_borderWidth = borderWidth; }
    // The cells' colour: a plain cell's back colour, or the rendered
    // background's colour; NoColor for none.
    Colour BackColor() const { return m_backColor; }
    void setBackColor(Colour colour) { m_backColor = colour; }
    // The cells get a rendered background picture ("qxbrwbg.gif") in place
    // of a plain border and back colour.
    bool BackImage() const { return m_backImage; }
    void setBackImage(bool backImage) { m_backImage = backImage; }
    // Shape (0 to 23), look (0 to 8) and border (0 to 3) of the rendered
    // background.
    qint16 Shape() const { return m_shape; }
    void setShape(qint16 shape) { m_shape = shape; }
    qint16 Style() const { return m_style; }
    void setStyle(qint16 style) { m_style = style; }
    qint16 Border() const { return m_border; }
    void setBorder(qint16 border) { m_border = border; }
    // Colour of the titles and of the border of thumbnails with a link.
    Colour DescriptionColor() const { return m_descriptionColor; }
    void setDescriptionColor(Colour colour) { m_descriptionColor = colour; }
    // Thumbnails without a link open a pop-up window with the enlarged
    // picture and its description.
    bool CreatePopUp() const { return m_createPopUp; }
    void setCreatePopUp(bool createPopUp) { m_createPopUp = createPopUp; }
    // The pop-up window's size in pixels and its page's colours.
    qint16 PopWidth() const { return m_popWidth; }
    void setPopWidth(qint16 popWidth) { m_popWidth = popWidth; }
    qint16 PopHeight() const { return m_popHeight; }
    void setPopHeight(qint16 popHeight) { m_popHeight = popHeight; }
    Colour PopBgColor() const { return m_popBgColor; }
    void setPopBgColor(Colour colour) { m_popBgColor = colour; }
    Colour PopTxtColor() const { return m_popTxtColor; }
    void setPopTxtColor(Colour colour) { m_popTxtColor = colour; }

    // Each picture's file, then its link's file, in display order.
    void ClaimWebNames(BuildContext &context) const override;
    // Each picture's file and its link's file go into the group folder.
    void GroupFile(ProjectFileCollector &collector) override;
    // The pages the pictures' links name.
    QStringList NamedPageKeys() const override;

protected:
    // The gallery's folder, its pictures and pop-ups and its table
    // (GalleryBuilder).  The table is built also when single pictures
    // fail (they are warnings and keep their cells empty), but then the
    // result is False, so that the next Test build tries them again.  A
    // gallery without pictures has no content.  Needs the page and its
    // site's render host (else AppError(InvalidCall)); a folder that cannot
    // be made is an AppError.
    bool BuildContent(BuildContext &context) override;
    // Every field; the copy gets items and links of its own.
    void CopyOwnProperties(const PageObject &source) override;
    // The picture count (16-bit) and each picture's record, CreatePopUp,
    // PopWidth, PopHeight, ImagePerRow, BackImage, Shape, Style, Border,
    // BorderWidth (16-bit each), BackColor, DescriptionColor, PopBgColor,
    // PopTxtColor (32-bit each).  Numbers are clamped to the editor's
    // ranges; a negative count reads as no picture.
    void PutOwnFields(ByteWriter &file) const override;
    void GetOwnFields(ByteReader &file) override;
    // The same without BackImage, Shape, Style and Border, which keep a new
    // gallery's values.
    void GetOwnFields_v3(ByteReader &file) override;

private:
    // The builder copies pictures as the object's own files.
    friend class GalleryBuilder;

    void GetItems(ByteReader &file);

    Items m_listItem;
    qint16 m_imagePerRow = DefaultImagePerRow;
    qint16 m_borderWidth = DefaultBorderWidth;
    Colour m_backColor = DefaultBackColor;
    bool m_backImage = false;
    qint16 m_shape = 0;
    qint16 m_style = 0;
    qint16 m_border = 0;
    Colour m_descriptionColor = Black;
    bool m_createPopUp = false;
    qint16 m_popWidth = DefaultPopSize;
    qint16 m_popHeight = DefaultPopSize;
    Colour m_popBgColor = White;
    Colour m_popTxtColor = Black;
};
