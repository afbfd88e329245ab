#pragma once

#include <QByteArray>
#include <QImageIOHandler>
#include <QSize>

class QFile;
class QIODevice;

// What the start of a picture file tells of its picture: the format, the
// size and the turn a camera's orientation tag asks for, or why the picture
// is refused (AppError's numbers).
struct PictureHeader
{
    // 0 when the picture may be read; else why it may not.
    int error = 0;
    // Qt's name of the format ("jpeg", "png", "gif" ...).
    QByteArray format;
    // As the picture is stored, before any turn; invalid for a format that
    // tells its size only once read.
    QSize size;
    // How the stored picture is turned to stand upright.
    QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone;

    bool accepted() const { return error == 0; }
    bool isJpeg() const;
    // The size as the picture stands upright.
    QSize uprightSize() const;
};

// The one look every reader of the program's pictures takes before it reads
// a picture file (the imaging surface, and with it the editors and the
// build; the text's pictures; the picture lists' thumbnails; the intro
// page's picture size): a copy of the file's first megabyte, so that a file
// of gigabytes costs no more than a small one, whatever it holds.
//
// It refuses what names no picture format it can judge (InvalidPicture), a
// picture of more pixels than the program works (PictureTooLarge,
// MaxPixels()), and a file larger than its picture (InvalidPicture): such a
// file can only be damaged, or padded, and would be read, copied into the
// site and published whole.  A file is its picture's as far as its own
// structure goes (its chunks up to the end chunk, its blocks up to the
// trailer, its RIFF length, its icons, its pixels after its header, its end
// marker where the first megabyte reaches it), with a little room after
// that; and never more than the largest real file of its format takes for
// its pixels, for each frame an animation holds (found by walking the
// lengths the file's blocks give, never its pixels, nor the count it
// announces), with room for what it tells of itself besides.  What a
// picture accepted here costs to read is then bounded by its pixels.
//
// Formats taken: JPEG, PNG (animated too), GIF, BMP, WebP, Windows icons and
// cursors, PBM, PGM, PPM, WBMP, XBM and XPM, each of which tells its size
// before its pixels.  Refused: SVG, whose file no pixels bound; MNG; TIFF,
// whose directory may stand anywhere in the file; Apple's icons; and any
// format a plug-in may add.
namespace PictureProbe {

// The most pixels a picture may have: 64 megapixels, 256 MB at the four
// bytes a pixel the imaging surface holds, which a turn doubles for a
// moment.  Cameras of up to 64 megapixels fit.
constexpr qint64 DefaultMaxPixels = 64'000'000;
qint64 MaxPixels();
// Sets the limit (tests stand a small picture for a big one with it) and
// gives back the one before.
qint64 setMaxPixels(qint64 pixels);
// Whether a picture of that size has more pixels than MaxPixels() (an
// unknown size has not): what every reader of pictures refuses, from the
// header or, for a format that tells its size only once read, after.
bool tooManyPixels(QSize size);
// Raises Qt's own limit on what one picture reader may allocate to what a
// picture of MaxPixels() needs (a higher limit stays), so that Qt never
// refuses a picture the limit lets through.  Done as the program starts and
// whenever the limit is set; a reader that decodes later checks it here.
void letReadersReachTheLimit();

// Enough of a file for the header of any picture, what it tells of itself
// before its pixels (camera data, colour profiles) included; a JPEG that
// tells more before its frame is looked at as far as its header goes, up to
// 16 MB.
constexpr qint64 LookBytes = 1024 * 1024;

// The picture on device, open for reading and able to seek, judged from
// the bytes at its position; the position stays (only a copy of the start is
// shown to Qt's readers: some, GIF's, go through the whole file to tell a
// size).
[[nodiscard]] PictureHeader judge(QIODevice &device);

// Opens file (named, not yet open) for reading and judges its picture; also
// FileNotFound when there is no such file and PathFileAccessError when it is
// no plain file (a device or a pipe may never end) or cannot be opened.  An
// accepted file stays open at its start for the reading that follows.
[[nodiscard]] PictureHeader judgeFile(QFile &file);

// The format judgePointerFile gives a Windows animated cursor.
inline constexpr char AnimatedCursorFormat[] = "ani";

// judgeFile for a mouse pointer's file, which may also be a Windows
// animated cursor (AnimatedCursorFormat, a RIFF file of icons that no reader
// here reads): judged by the icons its frames hold, up to where its RIFF
// header ends it.  Its size is left unknown.
[[nodiscard]] PictureHeader judgePointerFile(QFile &file);

} // namespace PictureProbe
