#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QTransform>
#include <QString>

#include <optional>

class QIODevice;
struct PictureHeader;

// The imaging surface that the site build, the page objects and the editors
// share: one picture, a selection, a blend setting, a back colour and the
// error code of the last load or save, named after the calls its callers make
// (LoadPath, FXError, PictureWidth, RotateImage ...).
//
// Pictures are held as 24-bit RGB; the transparent parts of a loaded picture
// are put on white.  A file is judged on its header before the rest of it is
// read (PictureProbe): one that is no picture the probe can judge, a picture
// of more pixels than the program works (PictureTooLarge) and a file far
// larger than its pixels could fill are refused at once, whatever the file's
// size.  The editors' previews and the build read their pictures here, so
// what an editor accepts the build can build.  Loads and saves report through
// FXError(), as their callers expect.  Every other operation throws AppError: InvalidCall for a
// size of 0 or below, InvalidPicture when there is no picture to work on,
// OutOfMemory for a picture too large to hold.  The process goes on: the
// caller fails the one object that drew the picture.
//
// A JPEG file is decoded when its pixels are first needed.  When that first
// need is a reduction (ResizeImage), the decoder works at the smallest of its
// own scales (1/2, 1/4, 1/8) that still gives at least the wanted size, so a
// camera photo shown at page width costs a fraction of a full decode.  A JPEG
// whose header reads but whose data do not then throws AppError(InvalidPicture).
//
// The colour operations, fills and blends act on the selection when there is
// one and on the whole picture otherwise; the geometry operations (rotate,
// mirror, flip, crop, resize) always act on the whole picture.  Selection,
// blending and back colour stay as set until changed; a surface that several
// callers share is used inside an ImageSurfaceScope, which resets them.
class ImageSurface
{
public:
    // Error codes that FXError() reports; 0 means the last load or save succeeded.
    enum Error : int {
        NoError = 0,
        FileNotFound = 53,
        // "Path/File access error": a device or folder where a picture was
        // expected, or a file that cannot be written.
        NotARegularFile = 75,
        CannotWrite = 75,
        // The file's extension names no format the surface writes.
        UnsupportedFormat = 380,
        InvalidPicture = 481,
        // More pixels than the program works (PictureProbe::MaxPixels).
        PictureTooLarge = 10001,
    };

    // The JPEG quality of every writer whose own settings name none.
    static constexpr int DefaultJpegQuality = 85;

    // How a picture handed over while blending is mixed into the selection:
    // evenly, or graded from the first value at the left (top) edge of the
    // selection to the second at its right (bottom) edge.  A value is the
    // share in percent that the surface's own pixel keeps: 100 leaves it
    // untouched, 0 shows only the other picture.
    enum class BlendKind { Uniform = 5, LeftToRight = 6, TopToBottom = 10 };

    ImageSurface() = default;
    ImageSurface(const ImageSurface &) = delete;
    ImageSurface &operator=(const ImageSurface &) = delete;

    // --- Loading and saving -------------------------------------------------

    // Loads that file, a relative name from the current folder; "" empties the
    // surface.  A failed load leaves the surface empty and sets FXError().
    // A camera's orientation tag is applied: the picture is read upright.
    void LoadPath(const QString &path);
    // The same load of a file already opened and judged, whose header the
    // judgement gave (PictureProbe): the file (or its bytes, already read) is
    // read once, from where its judgement left it, and judged no second time.
    void LoadJudged(QIODevice &file, const PictureHeader &header);
    int FXError() const { return m_error; }
    // Whether the file last loaded had to be turned or mirrored to stand
    // upright.  A copy of such a file shows otherwise wherever the tag is
    // ignored (and pages size it as read), so callers write the picture
    // instead of copying the file; what SaveImage writes carries no tag.
    bool LoadedTurned() const { return m_loadedTurned; }

    // Writes the picture to path (relative names from the current folder) in
    // the format its extension names: ".jpg"/".jpeg" at jpegQuality (1 to 99,
    // values outside taken as the nearest end), ".gif" with pixels of exactly
    // gifTransparentColor transparent, ".png", ".bmp".  Every save names its
    // quality, so no file depends on what an earlier caller set.  The file is
    // replaced whole or not at all.  Sets FXError().
    void SaveImage(const QString &path, int jpegQuality,
                   std::optional<QRgb> gifTransparentColor = std::nullopt);

    // Replaces the picture; an empty picture empties the surface.
    void PictureObject(const QImage &picture);
    // An independent copy of the picture, for PictureHandle of another surface.
    QImage PictureCopyHandle() const;
    // Replaces the picture or, while blending, mixes it into the selection
    // (BlendKind).  A picture smaller than the selection repeats across it.
    void PictureHandle(const QImage &picture);

    int PictureWidth() const;
    int PictureHeight() const;
    bool isEmpty() const { return m_image.isNull() && !m_pendingJpeg; }
    // The picture's pixels (decoded now if they were not yet).
    const QImage &image() const { return pixels(); }

    // --- Geometry: the whole picture ----------------------------------------

    // Turns the picture counter-clockwise by degrees (270 turns it a quarter
    // clockwise).  Quarter turns are exact; other angles give the bounding box
    // of the turned picture, its corners white.
    void RotateImage(int degrees);
    // The size a width x height picture takes after RotateImage(degrees),
    // worked out without turning one: what a view of a reduced copy needs to
    // keep the original's units.
    static QSize RotatedSize(QSize size, int degrees);
    void MirrorImage(); // left-right
    void FlipImage();   // top-bottom
    // Keeps the rectangle's part of the picture.  Throws InvalidCall for a
    // width or height of 0 or below, or when no part of it lies on the picture.
    void CropImage(int x, int y, int width, int height);
    // Scales the picture to exactly width x height pixels.
    void ResizeImage(int width, int height);
    // A new picture of that size in one colour (the selection stays as set).
    void CreateBlankImage(int width, int height, QRgb colour);

    // --- Selection, blending, back colour -----------------------------------

    // Later colour operations, fills and blends act on this rectangle only,
    // clipped to the picture.  A width or height of 0 selects nothing; below
    // 0 throws InvalidCall.
    void SelectRect(int x, int y, int width, int height);
    // Later operations act on the whole picture again.
    void ClearSelection();
    bool hasSelection() const { return m_selection.has_value(); }

    // While on, PictureHandle mixes instead of replacing.
    void SetBlend(BlendKind kind, int first, int second = 0);
    void EndBlend();
    bool isBlending() const { return m_blend.has_value(); }

    // The mortar colour of BrickEffect; white until set.
    void setBackColor(QRgb colour) { m_backColor = colour; }
    QRgb BackColor() const { return m_backColor; }

    // --- Colour operations and effects: the selection -----------------------

    // Adds amount percent (-100 to 100) of full brightness to every channel.
    void AdjustBrightness(int amount);
    // Stretches (amount > 0) or flattens (amount < 0) every channel around
    // the middle grey by amount percent (-100 to 100; -100 gives flat grey).
    void AdjustContrast(int amount);
    // Adds the amounts to the channels, each result kept within 0 to 255.
    // Every mode adds.
    void ShiftColors(int mode, int red, int green, int blue);
    // Softens by level passes of a small smoothing kernel (0 or below: none;
    // more than 10 counts as 10).
    void SoftenImage(int level);
    // Sharpens edges by level steps (0 or below: none; more than 10 counts as 10).
    void SharpenImage(int level);
    // Turns the selection grey (Rec. 601 luma).  The arguments are the depth,
    // method and palette flag callers pass; every call gives the same grey.
    void MakeGrey(int bits, int method, int flag);
    void FillSelection(QRgb colour);
    // Blurs the selection with a box length pixels across (at most 256),
    // along the rows when horizontal is not 0 and along the columns when
    // vertical is not 0 (their signs do not matter).  Only the selection's
    // own pixels are mixed, so a band keeps to itself.
    void BlurEffect(int length, int horizontal, int vertical);
    // Squares of size x size pixels, from the selection's top-left corner,
    // each in its mean colour.
    void MosaicEffect(int size);
    // A frosted scatter: about share / 256 of the pixels take the colour of a
    // pixel of the selection up to reach / 4 pixels away.  The same arguments
    // always scatter the same way.
    void FancyEffect(int reach, int share);
    // A brick wall laid over the selection from its top-left corner: bricks
    // brickLength pixels long and half as high, every other course shifted
    // by half a brick, joints in the back colour, each brick lit on its
    // leading edges and shaded on its trailing ones by relief percent.
    // Orientation 0 lays the courses across, 1 upright.
    void BrickEffect(int brickLength, int relief, int orientation);

    // Empty, no selection, no blending, white back colour, FXError() 0.
    void Reset();

private:
    // A JPEG file read but not decoded yet.
    struct PendingJpeg
    {
        QByteArray bytes;
        // As the picture stands upright.
        QSize size;
        // How the stored picture is turned to stand upright.
        QImageIOHandler::Transformations turn;
    };

    // No picture and no error, as a load starts.
    void emptyForLoad();
    static QTransform turnFor(int angle);
    static int normalAngle(int degrees);
    const QImage &pixels() const;
    QImage &editablePixels();
    void decodePending(QSize atLeast) const;
    void replace(QImage picture);
    // The part of the picture the colour operations act on (may be empty).
    QRect target() const;
    void blendIn(const QImage &picture);

    mutable QImage m_image;
    mutable std::optional<PendingJpeg> m_pendingJpeg;
    bool m_loadedTurned = false;
    std::optional<QRect> m_selection;
    struct Blend
    {
        BlendKind kind;
        int first;
        int second;
    };
    std::optional<Blend> m_blend;
    QRgb m_backColor = 0xFFFFFFFFu;
    int m_error = NoError;
};
