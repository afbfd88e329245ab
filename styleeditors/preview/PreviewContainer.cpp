/*
 * Answers the layout engine's requests for one page at a time. Fonts and text widths come from
 * m_measure, painting goes to the QPainter whose address the engine passes back as its drawing
 * handle, and each picture or style sheet is read after allowedFile has accepted its name.
 * Pictures pass through one cache that sizing and drawing share. startDocument empties the fonts
 * and pictures, so it has to run between the end of one document and the parsing of the next;
 * setViewport supplies the size that layout and media queries see.
 */
#include "PreviewContainer.h"

#include "Cp1252.h"
#include "MeasuringElements.h"

#include <litehtml/el_anchor.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPolygon>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace {

// The width the measurer lays out on; the preview lays out on its own
// viewport instead (get_client_rect), so this only sizes what the measurer
// would answer for media queries.
constexpr int MeasuringWidth = 1024;
// A picture that cannot be read takes the place of the browser's
// broken-picture sign.
constexpr int BrokenPictureSize = 16;
// A style sheet larger than this is not read.
constexpr qint64 MaxStyleSheetBytes = 1024 * 1024;

QColor toColor(const litehtml::web_color &color)
{
    return QColor(color.red, color.green, color.blue, color.alpha);
}

// QRect counts its last pixel as inside: x 10 and width 20 give right() 29, where the engine's
// position gives 30. Code that loops or draws to an edge has to know which of the two it holds.
QRect toRect(const litehtml::position &pos)
{
    return QRect(pos.x, pos.y, pos.width, pos.height);
}

// The colour a side of a 3-D border is drawn in: the lit sides of an
// inset border and the shaded sides of an outset one are darker.
QColor sideColor(const litehtml::border &side, bool topOrLeft)
{
    // Groove and ridge are drawn flat, with the shading of inset and outset. darker(150) divides
    // the brightness by 1.5, so 240 becomes 160, while black stays black.
    const QColor color = toColor(side.color);
    const bool darker = (side.style == litehtml::border_style_inset && topOrLeft)
                        || (side.style == litehtml::border_style_outset && !topOrLeft)
                        || (side.style == litehtml::border_style_groove && topOrLeft)
                        || (side.style == litehtml::border_style_ridge && !topOrLeft);
    return darker ? color.darker(150) : color;
}

// Old browsers gave an inline element that has a width of its own the box
// of an inline block, and the program's preview pages rely on it: a menu
// item is a link as wide as its style says, one under the other.
class SizedLink final : public litehtml::el_anchor
{
public:
    using el_anchor::el_anchor;

    void parse_styles(bool isReparse) override
    {
        // The base class has to run first, because it sets the display and the width tested next.
        // A width without a number, such as "auto", counts as predefined and leaves the link
        // inline; a link with another display keeps it.
        el_anchor::parse_styles(isReparse);
        if (m_display == litehtml::display_inline && !m_css_width.is_predefined())
            m_display = litehtml::display_inline_block;
    }
};

// draw_borders asks this both for the width a side takes at the corners and for whether to paint
// it, so the two answers agree.
bool drawn(const litehtml::border &side)
{
    return side.width > 0 && side.style != litehtml::border_style_none
           && side.style != litehtml::border_style_hidden;
}

} // namespace

bool PreviewContainer::insideFolder(const QString &file, const QString &folder)
{
    if (file.isEmpty() || folder.isEmpty())
        return false;
    // Both paths are made canonical before they are compared, so ".." and links are gone by then;
    // a path that does not exist comes back empty.
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString inside = QFileInfo(file).canonicalFilePath();
    // The added slash keeps a sibling with the same beginning out: "/tmp/page2/a.png" is not
    // inside "/tmp/page". The folder itself does not count as inside either.
    return !root.isEmpty() && !inside.isEmpty() && inside.startsWith(root + QLatin1Char('/'));
}

PreviewContainer::PreviewContainer()
    : m_measure(MeasuringWidth)
{
}

PreviewContainer::~PreviewContainer() = default;

void PreviewContainer::startDocument(const QStringList &allowedFolders, const QString &pageFolder)
{
    m_allowed = allowedFolders;
    m_pageFolder = pageFolder;
    m_measure.startDocument();
    // The handles the engine holds are addresses of these DrawFont objects, so no document of the
    // previous page may be measured or drawn after this.
    m_fonts.clear();
    m_images.clear();
    m_cursor.clear();
}

void PreviewContainer::draw(QPainter &painter, litehtml::document &doc, const QRect &clip)
{
    // set_clip and del_clip are called without a drawing handle and find the painter here. Outside
    // a draw the pointer is null and both do nothing.
    m_painter = &painter;
    m_clips = 0;
    const litehtml::position area(clip.x(), clip.y(), clip.width(), clip.height());
    doc.draw(reinterpret_cast<litehtml::uint_ptr>(&painter), 0, 0, &area);
    // Each open clip holds one save() of the painter. Closing those the engine left open gives the
    // caller its painter back in the state it came in.
    while (m_clips > 0)
        del_clip();
    m_painter = nullptr;
}

// Turns a name into a path in three steps: a "file:" address is taken as it is, another name is
// joined to its base folder, and the result is resolved and compared with m_allowed. Each step
// that fails returns an empty string.
QString PreviewContainer::allowedFile(const QString &name, const QString &baseUrl) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    QString path;
    if (trimmed.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(trimmed);
        if (!url.isLocalFile() || !url.host().isEmpty())
            return {};
        path = url.toLocalFile();
    } else {
        // An address with a scheme ("http:", "data:") or a host ("//...")
        // is never fetched.
        const int colon = int(trimmed.indexOf(QLatin1Char(':')));
        const int slash = int(trimmed.indexOf(QLatin1Char('/')));
        if ((colon > 0 && (slash < 0 || colon < slash)) || trimmed.startsWith(QLatin1String("//")))
            return {};
        // The fragment is cut before decoding, so an encoded "#" stays part of the name:
        // "a%23b.png#top" becomes "a#b.png".
        const QString decoded = QUrl::fromPercentEncoding(trimmed.section(QLatin1Char('#'), 0, 0).toUtf8());
        QString base = m_pageFolder;
        if (!baseUrl.isEmpty()) {
            // Names inside a style sheet start from the sheet's own folder. The inner call has no
            // base of its own, so the recursion ends after one step; a base that is refused leaves
            // the page folder in place.
            const QString baseFile = allowedFile(baseUrl);
            if (!baseFile.isEmpty())
                base = QFileInfo(baseFile).absolutePath();
        }
        if (!QDir::isAbsolutePath(decoded) && base.isEmpty())
            return {};
        path = QDir::isAbsolutePath(decoded) ? decoded : QDir(base).filePath(decoded);
    }
    // Resolved before the folder check, so that a name like "../../x" or a link is judged by where
    // it really leads. A missing file gives an empty path, and a folder is refused as well.
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return {};
    for (const QString &folder : m_allowed)
        if (insideFolder(file, folder))
            return file;
    return {};
}

litehtml::uint_ptr PreviewContainer::create_font(const litehtml::tchar_t *faceName, int size, int weight,
                                                 litehtml::font_style italic, unsigned int decoration,
                                                 litehtml::font_metrics *fm)
{
    litehtml::font_metrics metrics;
    // The handle returned is the address of this object. It is held by pointer, so it keeps its
    // address while m_fonts grows.
    auto made = std::make_unique<DrawFont>();
    // The metrics go into a local first, since the ascent is needed for drawing even when the
    // caller passes no fm.
    made->measured = m_measure.create_font(faceName, size, weight, italic, decoration, &metrics);
    made->font = MeasuringContainer::fontOf(made->measured);
    // decoration is a set of bit flags, so one font can carry several lines at once.
    made->font.setUnderline(decoration & litehtml::font_decoration_underline);
    made->font.setStrikeOut(decoration & litehtml::font_decoration_linethrough);
    made->font.setOverline(decoration & litehtml::font_decoration_overline);
    made->ascent = metrics.ascent;
    if (fm)
        *fm = metrics;
    m_fonts.push_back(std::move(made));
    return reinterpret_cast<litehtml::uint_ptr>(m_fonts.back().get());
}

void PreviewContainer::delete_font(litehtml::uint_ptr)
{
    // The fonts live until the next page starts.
}

int PreviewContainer::text_width(const litehtml::tchar_t *text, litehtml::uint_ptr font)
{
    const auto *drawFont = reinterpret_cast<const DrawFont *>(font);
    // The measurer knows only its own handle, kept in measured; the handle the engine holds must
    // not be passed on to it.
    return drawFont ? m_measure.text_width(text, drawFont->measured) : 0;
}

void PreviewContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t *text, litehtml::uint_ptr font,
                                 litehtml::web_color color, const litehtml::position &pos)
{
    auto *painter = reinterpret_cast<QPainter *>(hdc);
    const auto *drawFont = reinterpret_cast<const DrawFont *>(font);
    if (!painter || !drawFont)
        return;
    painter->save();
    painter->setFont(drawFont->font);
    painter->setPen(toColor(color));
    // pos is the top of the text's box, but drawText at a point takes the baseline: a box at y 20
    // with an ascent of 11 draws at y 31.
    painter->drawText(QPointF(pos.x, pos.y + drawFont->ascent), QString::fromUtf8(text));
    painter->restore();
}

int PreviewContainer::pt_to_px(int pt) const
{
    return m_measure.pt_to_px(pt);
}

int PreviewContainer::get_default_font_size() const
{
    return m_measure.get_default_font_size();
}

const litehtml::tchar_t *PreviewContainer::get_default_font_name() const
{
    return m_measure.get_default_font_name();
}

void PreviewContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker &marker)
{
    auto *painter = reinterpret_cast<QPainter *>(hdc);
    if (!painter)
        return;
    const QRect box = toRect(marker.pos);
    // A marker picture wins over the marker type; one that is refused or cannot be read falls
    // through to the drawn shape.
    if (!marker.image.empty()) {
        const QImage *picture =
            image(QString::fromUtf8(marker.image.c_str()), QString::fromUtf8(marker.baseurl ? marker.baseurl : ""));
        if (picture && !picture->isNull()) {
            painter->drawImage(box, *picture);
            return;
        }
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(toColor(marker.color));
    switch (marker.marker_type) {
    case litehtml::list_style_type_circle:
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(box);
        break;
    case litehtml::list_style_type_disc:
        painter->setBrush(toColor(marker.color));
        painter->drawEllipse(box);
        break;
    // fillRect takes its colour directly and needs neither pen nor brush. Types without a case
    // here draw nothing.
    case litehtml::list_style_type_square: painter->fillRect(box, toColor(marker.color)); break;
    default: break;
    }
    painter->restore();
}

// Gives null for a name that may not be read, and a null image for a file that cannot be decoded,
// so callers that use the result test for both. The pointer leads into m_images and holds only
// until the next insertion or clear(): use it at once and do not keep it.
const QImage *PreviewContainer::image(const QString &src, const QString &baseUrl)
{
    const QString file = allowedFile(src, baseUrl);
    if (file.isEmpty())
        return nullptr;
    auto found = m_images.find(file);
    if (found == m_images.end()) {
        QImageReader reader(file);
        // A failed read is stored too, so a broken file is tried once a page and not at each
        // drawing.
        found = m_images.insert(file, reader.read());
    }
    return &*found;
}

void PreviewContainer::load_image(const litehtml::tchar_t *src, const litehtml::tchar_t *baseurl, bool)
{
    // Called only to fill the cache. The picture is read before this returns, so no later redraw
    // has to be asked for and the flag is ignored.
    image(QString::fromUtf8(src), QString::fromUtf8(baseurl ? baseurl : ""));
}

void PreviewContainer::get_image_size(const litehtml::tchar_t *src, const litehtml::tchar_t *baseurl,
                                      litehtml::size &sz)
{
    const QImage *picture = image(QString::fromUtf8(src), QString::fromUtf8(baseurl ? baseurl : ""));
    if (picture && !picture->isNull()) {
        sz.width = picture->width();
        sz.height = picture->height();
    } else {
        sz.width = BrokenPictureSize;
        sz.height = BrokenPictureSize;
    }
}

void PreviewContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint &bg)
{
    auto *painter = reinterpret_cast<QPainter *>(hdc);
    if (!painter)
        return;
    // The root's background covers the whole canvas, not just the root's box, so a short page is
    // coloured down to the bottom of the window.
    const QRect clip = bg.is_root ? painter->window() : toRect(bg.clip_box);
    painter->save();
    // A clip already set by set_clip must go on holding, so this one narrows it; it replaces only
    // when no clip is in force.
    painter->setClipRect(clip, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    if (bg.color.alpha > 0)
        painter->fillRect(clip, toColor(bg.color));
    const QImage *picture =
        bg.image.empty() ? nullptr
                         : image(QString::fromUtf8(bg.image.c_str()), QString::fromUtf8(bg.baseurl.c_str()));
    // The size test also protects the loops below, which step by the tile's size and would never
    // end with a step of zero.
    if (picture && !picture->isNull() && bg.image_size.width > 0 && bg.image_size.height > 0) {
        const QSize tile(bg.image_size.width, bg.image_size.height);
        // Scaled once here rather than at each tile.
        const QImage scaled =
            tile == picture->size() ? *picture : picture->scaled(tile, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const bool repeatX =
            bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
        const bool repeatY =
            bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
        int startX = bg.position_x;
        int startY = bg.position_y;
        // A repeated picture has to cover the area before its position too, so the start moves
        // back by whole tiles. With the clip from 0 to 99, a tile 40 wide and position 10, it
        // starts at -30 and is drawn at -30, 10, 50 and 90.
        if (repeatX)
            while (startX > clip.left())
                startX -= tile.width();
        if (repeatY)
            while (startY > clip.top())
                startY -= tile.height();
        // right() and bottom() of a QRect are the last pixels inside, hence "<=". On an axis that
        // does not repeat, the loop is left after one tile.
        for (int y = startY; y <= clip.bottom(); y += tile.height()) {
            for (int x = startX; x <= clip.right(); x += tile.width()) {
                painter->drawImage(QPoint(x, y), scaled);
                if (!repeatX)
                    break;
            }
            if (!repeatY)
                break;
        }
    }
    painter->restore();
}

void PreviewContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders &borders,
                                    const litehtml::position &drawPos, bool)
{
    auto *painter = reinterpret_cast<QPainter *>(hdc);
    if (!painter)
        return;
    // Taken from the engine's position, whose right and bottom are one past the last pixel, as the
    // corners of the polygons need.
    const int left = drawPos.left();
    const int top = drawPos.top();
    const int right = drawPos.right();
    const int bottom = drawPos.bottom();
    // A side that is not drawn counts as 0 wide, so its neighbours end square. In a box 100 wide
    // with 2-pixel sides the top's lower edge runs from x 2 to 98; without a left side it runs
    // from 0 to 98.
    const int l = drawn(borders.left) ? borders.left.width : 0;
    const int t = drawn(borders.top) ? borders.top.width : 0;
    const int r = drawn(borders.right) ? borders.right.width : 0;
    const int b = drawn(borders.bottom) ? borders.bottom.width : 0;
    // Each side is a trapezoid whose ends meet the next side on the
    // diagonal of the corner, as the browser draws them.
    const auto side = [painter](const litehtml::border &border, bool topOrLeft, const QPolygon &shape) {
        if (!drawn(border))
            return;
        painter->setBrush(sideColor(border, topOrLeft));
        painter->drawPolygon(shape);
    };
    painter->save();
    // Smoothed edges would let the background show through along the diagonals where two sides
    // meet, and a pen would make each shape larger than its side.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    side(borders.top, true,
         QPolygon({QPoint(left, top), QPoint(right, top), QPoint(right - r, top + t), QPoint(left + l, top + t)}));
    side(borders.bottom, false,
         QPolygon({QPoint(left + l, bottom - b), QPoint(right - r, bottom - b), QPoint(right, bottom),
                   QPoint(left, bottom)}));
    side(borders.left, true,
         QPolygon({QPoint(left, top), QPoint(left + l, top + t), QPoint(left + l, bottom - b), QPoint(left, bottom)}));
    side(borders.right, false,
         QPolygon({QPoint(right - r, top + t), QPoint(right, top), QPoint(right, bottom), QPoint(right - r, bottom - b)}));
    painter->restore();
}

void PreviewContainer::set_cursor(const litehtml::tchar_t *cursor)
{
    m_cursor = QString::fromUtf8(cursor ? cursor : "");
}

void PreviewContainer::transform_text(litehtml::tstring &text, litehtml::text_transform transform)
{
    m_measure.transform_text(text, transform);
}

void PreviewContainer::import_css(litehtml::tstring &text, const litehtml::tstring &url, litehtml::tstring &baseurl)
{
    // Each early return leaves text and baseurl as the caller passed them.
    const QString file = allowedFile(QString::fromUtf8(url.c_str()), QString::fromUtf8(baseurl.c_str()));
    if (file.isEmpty() || QFileInfo(file).size() > MaxStyleSheetBytes)
        return;
    QFile sheet(file);
    if (!sheet.open(QIODevice::ReadOnly))
        return;
    // Sheets are decoded from Windows-1252 and handed over as UTF-8, the encoding in which strings
    // pass to and from the engine here.
    text = Cp1252::decode(sheet.readAll()).toStdString();
    // From here on the sheet itself is the base, so allowedFile resolves the names written in it
    // from the sheet's folder.
    baseurl = QUrl::fromLocalFile(file).toString().toStdString();
}

void PreviewContainer::set_clip(const litehtml::position &pos, const litehtml::border_radiuses &, bool, bool)
{
    if (!m_painter)
        return;
    // One save() for each clip, undone by one restore() in del_clip; m_clips counts those still
    // open. Nested clips narrow each other.
    m_painter->save();
    m_painter->setClipRect(toRect(pos), m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    ++m_clips;
}

void PreviewContainer::del_clip()
{
    // Without the count, a del_clip too many would undo a save() that belongs to someone else.
    if (!m_painter || m_clips == 0)
        return;
    m_painter->restore();
    --m_clips;
}

void PreviewContainer::get_client_rect(litehtml::position &client) const
{
    client = litehtml::position(0, 0, m_viewport.width(), m_viewport.height());
}

std::shared_ptr<litehtml::element> PreviewContainer::create_element(const litehtml::tchar_t *tagName,
                                                                    const litehtml::string_map &attributes,
                                                                    const std::shared_ptr<litehtml::document> &doc)
{
    // Links get the class that can turn into an inline block; other tags are left to the
    // measurer's own choice of element.
    if (tagName && std::strcmp(tagName, "a") == 0)
        return std::make_shared<SizedLink>(doc);
    return MeasuringElements::create(tagName, attributes, doc);
}

void PreviewContainer::get_media_features(litehtml::media_features &media) const
{
    // Must come first: it fills in the measurer's sizes, which the viewport's then replace.
    m_measure.get_media_features(media);
    media.width = media.device_width = m_viewport.width();
    media.height = media.device_height = m_viewport.height();
}

void PreviewContainer::get_language(litehtml::tstring &language, litehtml::tstring &culture) const
{
    m_measure.get_language(language, culture);
}
