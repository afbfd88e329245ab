#include "MeasuringContainer.h"

#include "MeasuredNumbers.h"

#include "MeasuredPictures.h"

#include <QFontMetricsF>
#include <QRawFont>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Lengths are pixels at the browser's 96 dots per inch, whatever the screen.
constexpr double PixelsPerPoint = 96.0 / 72.0;
// The most word widths a font keeps.
constexpr qsizetype MaxKnownWordWidths = 65536;
constexpr int DotsPerMeter = 3780;
// The browser's "medium" font size and its standard and generic fonts.
constexpr int MediumFontSize = 16;
const char *const StandardFont = "Times New Roman";
const char *const SansSerifFont = "Arial";
const char *const MonospaceFont = "Monospace";
// The whole pixel size text widths are taken at before they are scaled to
// the exact size (10pt is 13.33 pixels, which the engine would draw at 13).
constexpr int WidthReferencePixels = 512;

struct FcPatternDeleter
{
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, FcPatternDeleter>;

QString familyOf(FcPattern *pattern, int index)
{
    FcChar8 *name = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, index, &name) != FcResultMatch)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(name));
}

// The family fontconfig gives for one name, or "" when the browser would
// not take it: as the browser does, only the names the configuration binds
// strongly (the name itself and the pinned substitutes) may match; the weak
// defaults that fontconfig adds after them do not count.
QString matchedFamily(const QString &name)
{
    Pattern pattern(FcPatternCreate());
    const QByteArray utf8 = name.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(utf8.constData()));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    int lastStrong = -1;
    int count = 0;
    for (;; ++count) {
        FcValue value;
        FcValueBinding binding;
        if (FcPatternGetWithBinding(pattern.get(), FC_FAMILY, count, &value, &binding) != FcResultMatch)
            break;
        if (binding == FcValueBindingStrong)
            lastStrong = count;
    }
    for (int i = count - 1; i > lastStrong; --i)
        FcPatternRemove(pattern.get(), FC_FAMILY, i);

    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match)
        return {};
    const QString found = familyOf(match.get(), 0);
    for (int i = 0; i <= lastStrong; ++i)
        if (familyOf(pattern.get(), i).compare(found, Qt::CaseInsensitive) == 0)
            return found;
    return {};
}

QString genericFamily(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("serif"))
        return QString::fromLatin1(StandardFont);
    if (lower == QLatin1String("sans-serif"))
        return QString::fromLatin1(SansSerifFont);
    if (lower == QLatin1String("monospace"))
        return QString::fromLatin1(MonospaceFont);
    return name;
}

qint16 tableValue(const QByteArray &table, int offset)
{
    if (table.size() < offset + 2)
        return 0;
    return qint16((quint8(table[offset]) << 8) | quint8(table[offset + 1]));
}

// A font's ascent, descent and line gap in pixels, as the font file gives
// them (the OS/2 typographic ones when the font asks for them).
struct LineMetrics
{
    double ascent = 0;
    double descent = 0;
    double gap = 0;
    bool typographic = false;
};

LineMetrics fileMetrics(const QFont &font, double pixelSize)
{
    QFont unhinted(font);
    unhinted.setHintingPreference(QFont::PreferNoHinting);
    const QRawFont raw = QRawFont::fromFont(unhinted);
    const QByteArray head = raw.fontTable("head");
    const QByteArray hhea = raw.fontTable("hhea");
    const QByteArray os2 = raw.fontTable("OS/2");
    const int unitsPerEm = quint16(tableValue(head, 18));
    if (unitsPerEm <= 0 || hhea.size() < 10) {
        const QFontMetricsF m(font);
        return {m.ascent(), m.descent(), std::max(0.0, m.leading())};
    }
    const bool useTypo = os2.size() >= 74 && (tableValue(os2, 62) & 0x80);
    const int ascent = useTypo ? tableValue(os2, 68) : tableValue(hhea, 4);
    const int descent = -(useTypo ? tableValue(os2, 70) : tableValue(hhea, 6));
    const int gap = useTypo ? tableValue(os2, 72) : tableValue(hhea, 8);
    const double k = pixelSize / unitsPerEm;
    return {ascent * k, descent * k, std::max(0, gap) * k, useTypo};
}

// The height Chromium gives a line of the font: ascent, descent and line
// gap each rounded to whole pixels.
struct RoundedMetrics
{
    int ascent = 0;
    int descent = 0;
    int gap = 0;
};

RoundedMetrics browserMetrics(const LineMetrics &exact)
{
    return {int(std::lround(exact.ascent)), int(std::lround(exact.descent)), int(std::lround(exact.gap))};
}

// The height Firefox gives a line of the font at its normal line height:
// the line holds the font's box of the normal height, its metrics taken as
// they stand (the line gap once more for a font that asks for its
// typographic metrics), centred on the font's ascent and descent rounded
// to whole pixels; and it holds those, rounded or as they stand, the
// larger.  Firefox lays out in sixtieths of a pixel.
double normalFirefoxLine(const LineMetrics &exact)
{
    constexpr double FirefoxUnitsPerPixel = 60;
    const RoundedMetrics rounded = browserMetrics(exact);
    const double normal = exact.ascent + exact.descent + exact.gap + (exact.typographic ? exact.gap : 0);
    const double above = (normal + rounded.ascent - rounded.descent) / 2;
    const double below = normal - above;
    const double line = std::max({above, exact.ascent, double(rounded.ascent)})
                        + std::max({below, exact.descent, double(rounded.descent)});
    return std::ceil(line * FirefoxUnitsPerPixel) / FirefoxUnitsPerPixel;
}

} // namespace

MeasuringContainer::MeasuringContainer(int pageWidth)
    : m_pageWidth(pageWidth)
    , m_device(1, 1, QImage::Format_ARGB32)
{
    m_device.setDotsPerMeterX(DotsPerMeter);
    m_device.setDotsPerMeterY(DotsPerMeter);
}

MeasuringContainer::~MeasuringContainer()
{
    for (const auto &face : m_faces)
        if (face.second)
            FT_Done_Face(face.second);
    if (m_freetype)
        FT_Done_FreeType(m_freetype);
}

void MeasuringContainer::startDocument()
{
    m_exactSizes.clear();
}

QString MeasuringContainer::familyFor(const QString &familyList)
{
    static QHash<QString, QString> resolved;
    const auto known = resolved.constFind(familyList);
    if (known != resolved.constEnd())
        return *known;
    QString family;
    for (QString name : familyList.split(QLatin1Char(','))) {
        name = name.trimmed();
        if (name.size() >= 2 && (name.startsWith(QLatin1Char('"')) || name.startsWith(QLatin1Char('\''))))
            name = name.mid(1, name.size() - 2).trimmed();
        if (name.isEmpty())
            continue;
        family = matchedFamily(genericFamily(name));
        if (!family.isEmpty())
            break;
    }
    if (family.isEmpty())
        family = matchedFamily(QString::fromLatin1(StandardFont));
    resolved.insert(familyList, family);
    return family;
}

double MeasuringContainer::exactPixels(int size) const
{
    const auto exact = m_exactSizes.find(size);
    return exact != m_exactSizes.end() ? exact->second : size;
}

litehtml::uint_ptr MeasuringContainer::create_font(const litehtml::tchar_t *faceName, int size, int weight,
                                                   litehtml::font_style italic, unsigned int,
                                                   litehtml::font_metrics *fm)
{
    const QString family = familyFor(QString::fromUtf8(faceName));
    // A browser draws no font larger than its largest size.
    const double pixels = exactPixels(std::min(size, MeasuredNumbers::MaxFontSize));
    const QString key = family + QLatin1Char('|') + QString::number(pixels) + QLatin1Char('|')
                        + QString::number(weight) + QLatin1Char('|') + QString::number(int(italic));
    std::shared_ptr<LoadedFont> &loaded = m_fonts[key];
    if (!loaded) {
        loaded = std::make_shared<LoadedFont>();
        loaded->font = QFont(family);
        loaded->font.setPointSizeF(pixels / PixelsPerPoint);
        loaded->font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
        loaded->font.setItalic(italic == litehtml::fontStyleItalic);
        loaded->font.setHintingPreference(QFont::PreferNoHinting);
        loaded->font.setKerning(true);
        loaded->pixels = pixels;
        loaded->widthFont = loaded->font;
        loaded->widthFont.setPixelSize(WidthReferencePixels);
        loaded->widthScale = pixels / WidthReferencePixels;
        findBitmaps(*loaded, family, weight, italic == litehtml::fontStyleItalic);
        const LineMetrics metrics = fileMetrics(loaded->font, pixels);
        const RoundedMetrics rounded = browserMetrics(metrics);
        loaded->ascent = rounded.ascent;
        loaded->descent = rounded.descent;
        loaded->gap = rounded.gap;
        // Firefox draws a font that carries bitmaps for the size in whole
        // pixels at that whole size.
        loaded->firefoxLineHeight = normalFirefoxLine(
            loaded->bitmapFace ? fileMetrics(loaded->font, loaded->bitmapSize) : metrics);
    }
    if (fm) {
        // The layout engine puts a line's whole gap above the baseline;
        // browsers put half of it on each side, and an odd pixel's half
        // shows below.  Where the baseline lies decides the room a picture
        // standing on it leaves under it.
        fm->ascent = loaded->ascent + loaded->gap / 2;
        fm->descent = loaded->descent + (loaded->gap - loaded->gap / 2);
        fm->height = loaded->ascent + loaded->descent + loaded->gap;
        fm->x_height = int(std::lround(QFontMetricsF(loaded->widthFont, &m_device).xHeight() * loaded->widthScale));
        fm->draw_spaces = false;
    }
    return reinterpret_cast<litehtml::uint_ptr>(loaded.get());
}

QFont MeasuringContainer::fontOf(litehtml::uint_ptr font)
{
    const auto *loaded = reinterpret_cast<const LoadedFont *>(font);
    return loaded ? loaded->font : QFont();
}

double MeasuringContainer::firefoxLineHeight(litehtml::uint_ptr font) const
{
    const auto *loaded = reinterpret_cast<const LoadedFont *>(font);
    return loaded ? loaded->firefoxLineHeight : 0;
}

void MeasuringContainer::delete_font(litehtml::uint_ptr)
{
    // The fonts stay cached for the next measurement.
}

int MeasuringContainer::text_width(const litehtml::tchar_t *text, litehtml::uint_ptr font)
{
    auto *loaded = reinterpret_cast<LoadedFont *>(font);
    if (!loaded)
        return 0;
    const QString word = QString::fromUtf8(text);
    if (const auto known = loaded->wordWidths.constFind(word); known != loaded->wordWidths.constEnd())
        return *known;
    const int width =
        loaded->bitmapFace
            ? bitmapTextWidth(*loaded, word)
            : int(std::lround(QFontMetricsF(loaded->widthFont, &m_device).horizontalAdvance(word) * loaded->widthScale));
    if (loaded->wordWidths.size() >= MaxKnownWordWidths)
        loaded->wordWidths.clear();
    loaded->wordWidths.insert(word, width);
    return width;
}

void MeasuringContainer::findBitmaps(LoadedFont &loaded, const QString &family, int weight, bool italic)
{
    Pattern pattern(FcPatternCreate());
    const QByteArray utf8 = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(utf8.constData()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    // The browser draws with the bitmaps also where fontconfig would turn
    // them off (a slanted regular face standing in for a missing italic).
    FcChar8 *file = nullptr;
    int index = 0;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    const QString path = QString::fromUtf8(reinterpret_cast<const char *>(file));
    const QString key = path + QLatin1Char('#') + QString::number(index);
    if (!m_faces.count(key)) {
        FT_Face face = nullptr;
        if (!m_freetype && FT_Init_FreeType(&m_freetype) != 0)
            m_freetype = nullptr;
        if (m_freetype && FT_New_Face(m_freetype, reinterpret_cast<const char *>(file), index, &face) != 0)
            face = nullptr;
        m_faces[key] = face;
    }
    FT_Face face = m_faces[key];
    if (!face)
        return;
    const int whole = int(std::lround(loaded.pixels));
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        if ((face->available_sizes[i].y_ppem + 32) / 64 == whole) {
            loaded.bitmapFace = face;
            loaded.bitmapSize = whole;
            return;
        }
    }
}

int MeasuringContainer::bitmapTextWidth(const LoadedFont &loaded, const QString &text)
{
    FT_Face face = loaded.bitmapFace;
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(loaded.bitmapSize)) != 0)
        return int(std::lround(QFontMetricsF(loaded.font, &m_device).horizontalAdvance(text)));
    double width = 0;
    for (const uint code : text.toUcs4()) {
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_DEFAULT) == 0)
            width += face->glyph->advance.x / 64.0;
    }
    return int(std::lround(width * loaded.pixels / loaded.bitmapSize));
}

int MeasuringContainer::pt_to_px(int pt) const
{
    const double exact = pt * PixelsPerPoint;
    const int whole = int(std::lround(exact));
    if (whole != exact)
        m_exactSizes[whole] = exact;
    return whole;
}

int MeasuringContainer::get_default_font_size() const
{
    return MediumFontSize;
}

const litehtml::tchar_t *MeasuringContainer::get_default_font_name() const
{
    return StandardFont;
}

void MeasuringContainer::get_image_size(const litehtml::tchar_t *src, const litehtml::tchar_t *, litehtml::size &sz)
{
    const QSize size = MeasuredPictures::sizeOf(QString::fromUtf8(src));
    if (size.isValid() && !size.isEmpty()) {
        sz.width = size.width();
        sz.height = size.height();
    } else {
        sz.width = MeasuredPictures::BrokenPictureSize;
        sz.height = MeasuredPictures::BrokenPictureSize;
    }
}

bool MeasuringContainer::readsPicture(const char *src) const
{
    const QSize size = MeasuredPictures::sizeOf(QString::fromUtf8(src));
    return size.isValid() && !size.isEmpty();
}

void MeasuringContainer::transform_text(litehtml::tstring &text, litehtml::text_transform transform)
{
    QString t = QString::fromUtf8(text.c_str());
    switch (transform) {
    case litehtml::text_transform_uppercase: t = t.toUpper(); break;
    case litehtml::text_transform_lowercase: t = t.toLower(); break;
    case litehtml::text_transform_capitalize:
        if (!t.isEmpty())
            t[0] = t[0].toUpper();
        break;
    default: return;
    }
    text = t.toStdString();
}

void MeasuringContainer::get_client_rect(litehtml::position &client) const
{
    client = litehtml::position(0, 0, m_pageWidth, m_pageWidth);
}

std::shared_ptr<litehtml::element> MeasuringContainer::create_element(const litehtml::tchar_t *tagName,
                                                                      const litehtml::string_map &attributes,
                                                                      const std::shared_ptr<litehtml::document> &doc)
{
    return MeasuringElements::create(tagName, attributes, doc);
}

void MeasuringContainer::get_media_features(litehtml::media_features &media) const
{
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = m_pageWidth;
    media.height = media.device_height = m_pageWidth;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

void MeasuringContainer::get_language(litehtml::tstring &language, litehtml::tstring &culture) const
{
    language = "it";
    culture.clear();
}
