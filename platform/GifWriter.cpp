/*
 * Turns a picture into a single-image GIF in memory. encode() checks the size, converts to 32-bit
 * pixels and lets quantise() replace each pixel by a palette index; giflib then compresses the
 * rows and hands its output to a callback that appends to a QByteArray. Up to 255 distinct opaque
 * colours are kept exactly, while more go through median cut, refinement and a nearest-entry
 * lookup. save() encodes before it opens the file, so a picture that cannot be encoded leaves the
 * disk untouched.
 */
#include "GifWriter.h"

#include "AppError.h"

#include <QHash>
#include <QSaveFile>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace GifWriter {

namespace {

constexpr int PaletteSize = 256;
constexpr int MaxOpaqueColours = PaletteSize - 1; // one index stays for transparency
// Being the last index, it leaves 0 to 254 as an unbroken run for the opaque entries.
constexpr int TransparentIndex = PaletteSize - 1;

struct ColourCount
{
    QRgb rgb;
    qint64 count;
};

int channel(QRgb rgb, int which)
{
    return which == 0 ? qRed(rgb) : which == 1 ? qGreen(rgb) : qBlue(rgb);
}

// One box of the median cut: a run of the colour list.
struct Box
{
    // These point into the vector given to medianCut(), which may be sorted in place but must not
    // change size while boxes exist.
    std::vector<ColourCount>::iterator begin, end;

    // The range starts at -1 so that even a one-colour box, whose spread is 0, reports a real
    // range; on a tie the earlier channel wins.
    int widestChannel(int *range) const
    {
        int best = 0;
        *range = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (auto it = begin; it != end; ++it) {
                lo = std::min(lo, channel(it->rgb, c));
                hi = std::max(hi, channel(it->rgb, c));
            }
            if (hi - lo > *range) {
                *range = hi - lo;
                best = c;
            }
        }
        return best;
    }
    qint64 pixels() const
    {
        qint64 n = 0;
        for (auto it = begin; it != end; ++it)
            n += it->count;
        return n;
    }
    // Weighted by pixels: 30 pixels of red 10 and 10 of red 20 give 500 / 40 = 12.5, stored as 13.
    // An empty box would divide by zero, so both halves of a cut must hold a colour.
    QRgb average() const
    {
        double r = 0, g = 0, b = 0, n = 0;
        for (auto it = begin; it != end; ++it) {
            r += double(qRed(it->rgb)) * it->count;
            g += double(qGreen(it->rgb)) * it->count;
            b += double(qBlue(it->rgb)) * it->count;
            n += it->count;
        }
        return qRgb(int(r / n + 0.5), int(g / n + 0.5), int(b / n + 0.5));
    }
};

// Splits the box that holds the most weighted spread until the palette is
// full; a box is cut at the pixel-weighted median of its widest channel,
// which keeps many entries where a gradient spends many pixels.
std::vector<QRgb> medianCut(std::vector<ColourCount> &colours, int maxColours)
{
    std::vector<Box> boxes{{colours.begin(), colours.end()}};
    while (int(boxes.size()) < maxColours) {
        int chosen = -1;
        double bestScore = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            int range = 0;
            boxes[i].widestChannel(&range);
            // A range of 10 over 1000 pixels (10000) is thus cut before a range of 200 over 40
            // pixels (8000).
            const double score = double(range) * double(boxes[i].pixels());
            if (range > 0 && score > bestScore) {
                bestScore = score;
                chosen = i;
            }
        }
        if (chosen < 0)
            break;
        // Copied, because boxes[chosen] is overwritten below before box.end is used for the second
        // half.
        Box box = boxes[chosen];
        int range = 0;
        const int c = box.widestChannel(&range);
        // Sorting stays inside this box's run, so the other boxes keep their colours.
        std::sort(box.begin, box.end, [c](const ColourCount &a, const ColourCount &b) {
            return channel(a.rgb, c) < channel(b.rgb, c);
        });
        const qint64 half = box.pixels() / 2;
        qint64 seen = 0;
        auto cut = box.begin;
        // Counts 5, 3, 2 have half = 5: the first colour is passed, the second would make 8, so
        // the cut is 5 | 3, 2. Stopping at the last colour keeps the second half filled; the step
        // after the loop does so for the first, as with counts 9, 1, 1.
        while (cut != box.end - 1 && seen + cut->count <= half)
            seen += (cut++)->count;
        if (cut == box.begin)
            ++cut;
        boxes[chosen] = {box.begin, cut};
        boxes.push_back({cut, box.end});
    }
    std::vector<QRgb> palette;
    for (const Box &box : boxes)
        palette.push_back(box.average());
    return palette;
}

// The largest distance is 9 * 255 * 255 = 585225, well within int. Equal distances go to the lower
// index.
int nearest(const std::vector<QRgb> &palette, QRgb rgb)
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < int(palette.size()); ++i) {
        const int dr = qRed(palette[i]) - qRed(rgb);
        const int dg = qGreen(palette[i]) - qGreen(rgb);
        const int db = qBlue(palette[i]) - qBlue(rgb);
        const int d = 2 * dr * dr + 4 * dg * dg + 3 * db * db; // eye weights
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// A few rounds of moving each entry to the mean of the colours nearest to
// it: median cut places the entries well, this settles them.
void refine(std::vector<QRgb> &palette, const std::vector<ColourCount> &colours)
{
    for (int round = 0; round < 4; ++round) {
        std::vector<std::array<double, 4>> sums(palette.size(), {0, 0, 0, 0});
        for (const ColourCount &c : colours) {
            // Every colour of a round is matched against the palette as the round began; entries
            // move only after all sums are complete.
            auto &sum = sums[size_t(nearest(palette, c.rgb))];
            sum[0] += double(qRed(c.rgb)) * c.count;
            sum[1] += double(qGreen(c.rgb)) * c.count;
            sum[2] += double(qBlue(c.rgb)) * c.count;
            sum[3] += double(c.count);
        }
        // An entry that no colour chose keeps its value, which also avoids dividing by zero.
        for (size_t i = 0; i < palette.size(); ++i)
            if (sums[i][3] > 0)
                palette[i] = qRgb(int(sums[i][0] / sums[i][3] + 0.5), int(sums[i][1] / sums[i][3] + 0.5),
                                  int(sums[i][2] / sums[i][3] + 0.5));
    }
}

struct Indexed
{
    std::vector<QRgb> palette;           // opaque entries, at most 255
    // Each is an index into palette or TransparentIndex.
    std::vector<GifByteType> pixels;     // row by row
};

Indexed quantise(const QImage &image, std::optional<QRgb> transparentColour)
{
    const int w = image.width(), h = image.height();
    // GIF pixels are either opaque or transparent, so alpha 127 becomes transparent and 128 fully
    // opaque. The chosen colour is compared without its alpha.
    auto isTransparent = [&](QRgb px) {
        return qAlpha(px) < 128
            || (transparentColour && (px & 0xFFFFFF) == (*transparentColour & 0xFFFFFF));
    };

    // Keys have their alpha forced to 255, so pixels differing only in alpha share an entry. The
    // last loop must build the same key, since a missing one would silently yield index 0.
    QHash<QRgb, qint64> histogram;
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (!isTransparent(line[x]))
                ++histogram[line[x] | 0xFF000000];
    }

    Indexed out;
    QHash<QRgb, int> indexOf;
    // A wholly transparent picture also comes here, with an empty palette.
    if (histogram.size() <= MaxOpaqueColours) {
        for (auto it = histogram.cbegin(); it != histogram.cend(); ++it) {
            indexOf.insert(it.key(), int(out.palette.size()));
            out.palette.push_back(it.key());
        }
    } else {
        std::vector<ColourCount> colours;
        colours.reserve(histogram.size());
        for (auto it = histogram.cbegin(); it != histogram.cend(); ++it)
            colours.push_back({it.key(), it.value()});
        out.palette = medianCut(colours, MaxOpaqueColours);
        refine(out.palette, colours);
        // The palette is searched once per distinct colour rather than once per pixel.
        for (auto it = histogram.cbegin(); it != histogram.cend(); ++it)
            indexOf.insert(it.key(), nearest(out.palette, it.key()));
    }

    // Computed in size_t because the largest picture encode() admits, 65535 by 65535, overflows
    // int.
    out.pixels.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            out.pixels[size_t(y) * w + x] = GifByteType(
                isTransparent(line[x]) ? TransparentIndex : indexOf.value(line[x] | 0xFF000000));
    }
    return out;
}

// UserData is the array passed to EGifOpen(); returning the full length tells giflib that
// everything was written.
int appendToBuffer(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

[[noreturn]] void fail(const QString &what, int gifError)
{
    throw AppError(AppError::DeviceIoError,
                   what + QStringLiteral(": ") + QString::fromLatin1(GifErrorString(gifError)));
}

} // namespace

QByteArray encode(const QImage &source, std::optional<QRgb> transparentColour)
{
    if (source.isNull() || source.width() <= 0 || source.height() <= 0)
        throw AppError(AppError::InvalidCall, QStringLiteral("GIF: empty picture"));
    // GIF stores width and height in 16 bits each.
    if (source.width() > 0xFFFF || source.height() > 0xFFFF)
        throw AppError(AppError::Overflow, QStringLiteral("GIF: picture too large"));

    // quantise() reads the scan lines as QRgb, which needs this format.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const Indexed indexed = quantise(image, transparentColour);

    ColorMapObject *map = GifMakeMapObject(PaletteSize, nullptr);
    if (!map)
        throw AppError(AppError::DeviceIoError, QStringLiteral("GIF: out of memory"));
    // Entries beyond the palette become black; no pixel refers to them.
    for (int i = 0; i < PaletteSize; ++i) {
        QRgb rgb = i < int(indexed.palette.size()) ? indexed.palette[i] : 0;
        if (i == TransparentIndex && transparentColour)
            rgb = *transparentColour; // what a viewer without transparency shows
        map->Colors[i] = {GifByteType(qRed(rgb)), GifByteType(qGreen(rgb)), GifByteType(qBlue(rgb))};
    }

    QByteArray bytes;
    int error = 0;
    GifFileType *gif = EGifOpen(&bytes, appendToBuffer, &error);
    if (!gif) {
        GifFreeMapObject(map);
        fail(QStringLiteral("GIF"), error);
    }
    // Transparency needs the GIF89 version, chosen before the header is written.
    EGifSetGifVersion(gif, true);
    // The error code is read first because closing frees gif. fail() throws, so nothing after a
    // failed step runs.
    auto closeAndFail = [&](const char *step) {
        const int e = gif->Error;
        EGifCloseFile(gif, nullptr);
        GifFreeMapObject(map);
        fail(QString::fromLatin1(step), e);
    };

    const int w = image.width(), h = image.height();
    // giflib keeps its own copy of the map, so map must still be freed here.
    if (EGifPutScreenDesc(gif, w, h, 8, TransparentIndex, map) == GIF_ERROR)
        closeAndFail("GIF screen");

    // The control block applies to the image that follows, so it must precede the image
    // descriptor. It is written even without transparent pixels, as no opaque pixel uses its
    // index.
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.DelayTime = 0;
    gcb.TransparentColor = TransparentIndex;
    GifByteType extension[4];
    const size_t extLength = EGifGCBToExtension(&gcb, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(extLength), extension) == GIF_ERROR)
        closeAndFail("GIF control block");

    // Not interlaced, so rows go out top to bottom; without a local map the image uses the
    // screen's.
    if (EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_ERROR)
        closeAndFail("GIF image");
    for (int y = 0; y < h; ++y) {
        auto *row = const_cast<GifByteType *>(indexed.pixels.data() + size_t(y) * w);
        if (EGifPutLine(gif, row, w) == GIF_ERROR)
            closeAndFail("GIF data");
    }
    // Closing writes the GIF trailer, so bytes is complete only after this succeeds.
    if (EGifCloseFile(gif, &error) == GIF_ERROR) {
        GifFreeMapObject(map);
        fail(QStringLiteral("GIF"), error);
    }
    GifFreeMapObject(map);
    return bytes;
}

void save(const QImage &image, const QString &path, std::optional<QRgb> transparentColour)
{
    const QByteArray bytes = encode(image, transparentColour);
    // QSaveFile replaces path only on commit(), which is reached only after a full write; a
    // failure before that keeps the previous file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(AppError::PathFileAccessError, path + QStringLiteral(": ") + file.errorString());
}

} // namespace GifWriter
