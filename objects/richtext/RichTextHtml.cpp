#include "RichTextHtml.h"

#include "AppError.h"
#include "BuildContext.h"
#include "Cp1252.h"
#include "GifWriter.h"
#include "HtmlRoutines.h"
#include "ImageSurface.h"
#include "ImageSurfaceScope.h"
#include "Numeric.h"
#include "RichTextPictures.h"
#include "RichTextReader.h"
#include "ScriptEscaping.h"
#include "StringRoutines.h"
#include "Twips.h"
#include "TypedFontFamilies.h"
#include "TypedFragment.h"
#include "TypedPieceCutter.h"
#include "TypedHtmlStyle.h"
#include "TypedMarkup.h"

#include <QPainter>

namespace {

const QString PictureFolder = QStringLiteral("images/");
// A block that lays its content out as its own formatting root, in the
// font the measurer takes for a page's own (the visitor's browser may have
// another, and the site then carries this one); the site's style sheet
// ends it with its text.
const QString FormattingRoot =
    QStringLiteral("<div class=\"%1\" style=\"display:flow-root; font-family:'Times New Roman'; line-height:1.125; "
                   "padding-bottom:1px\">")
        .arg(TypedHtmlStyle::ClassName);
const QString AutomaticColour = QStringLiteral("#000000");
const QString NoLinkAnchor = QStringLiteral("<a href=\"#\">");
constexpr int CounterDigits = 2;
constexpr int PlaceholderSize = 32;
constexpr int PlaceholderCrossInset = 9;
constexpr QRgb PlaceholderBack = 0xFFF0F0F0u;
constexpr QRgb PlaceholderFrame = 0xFF808080u;
constexpr QRgb PlaceholderCross = 0xFFC00000u;

QString closeTag(int tag)
{
    static const char *const tags[] = {"</b>", "</i>", "</u>", "</sup>", "</sub>"};
    return QString::fromLatin1(tags[tag]);
}

// First letter of every word upper case, the rest lower case.
QString properCase(const QString &name)
{
    QString out;
    out.reserve(name.size());
    bool wordStart = true;
    for (const QChar c : name) {
        out += wordStart ? c.toUpper() : c.toLower();
        wordStart = c == QLatin1Char(' ');
    }
    return out;
}

// Characters the site's code page cannot hold, as numeric references.
QString referencesForUnencodable(const QString &text)
{
    if (Cp1252::canEncode(text))
        return text;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (Cp1252::fromUnicode(c.unicode()) >= 0) {
            out += c;
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text[++i]);
        out += QStringLiteral("&#%1;").arg(quint32(code));
    }
    return out;
}

QString encoded(QString text, TextMarkup markup)
{
    HTMLEncode(text, markup == TextMarkup::Kept);
    return referencesForUnencodable(text);
}

QString fontStyle(const RichTextFormat &format)
{
    const int points = int(Numeric::roundHalfEven(format.halfPoints / 2.0));
    return QStringLiteral("font:%1pt %2")
        .arg(QString::number(points), encoded(properCase(format.fontName), TextMarkup::Encoded));
}

QString colourStyle(const RichTextFormat &format)
{
    return QStringLiteral("color:") + (format.colour ? ColorToHTML(*format.colour) : AutomaticColour);
}

std::vector<int> tagsOf(const RichTextFormat &format)
{
    std::vector<int> tags;
    if (format.bold)
        tags.push_back(0);
    if (format.italic)
        tags.push_back(1);
    if (format.underline == RichTextUnderline::Single)
        tags.push_back(2);
    if (format.offset == RichTextOffset::Superscript)
        tags.push_back(3);
    if (format.offset == RichTextOffset::Subscript)
        tags.push_back(4);
    return tags;
}

// A picture stands on the bottom of its line, not on the baseline: the room
// below the baseline of a line that holds only pictures differs between
// browsers (one gives it the descent of the text's font, another none).
QString imgTag(const QString &relative, QSize size)
{
    return QStringLiteral(" <img src=\"%1\" height=\"%2\" width=\"%3\" border=\"0\" galleryimg=\"no\" "
                          "style=\"vertical-align:bottom\"> ")
        .arg(relative, QString::number(size.height()), QString::number(size.width()));
}

// What a text shows where a picture could not be written: nothing (the
// build's failures name the file).
const QString NotSaved;

QImage placeholderPicture()
{
    QImage image(PlaceholderSize, PlaceholderSize, QImage::Format_RGB32);
    image.fill(PlaceholderBack);
    QPainter painter(&image);
    painter.setPen(QColor::fromRgb(PlaceholderFrame));
    painter.drawRect(0, 0, PlaceholderSize - 1, PlaceholderSize - 1);
    QPen cross(QColor::fromRgb(PlaceholderCross));
    cross.setWidth(2);
    painter.setPen(cross);
    const int far = PlaceholderSize - 1 - PlaceholderCrossInset;
    painter.drawLine(PlaceholderCrossInset, PlaceholderCrossInset, far, far);
    painter.drawLine(PlaceholderCrossInset, far, far, PlaceholderCrossInset);
    return image;
}

// The characters of a text's runs, as typed; a line of the editor ends
// with a line feed.
QString typedText(const RichTextDocument &document)
{
    QString typed;
    for (const RichTextParagraph &paragraph : document.paragraphs) {
        for (const RichTextItem &item : paragraph.items)
            if (item.kind == RichTextItem::Kind::Text)
                typed += item.text;
        if (paragraph.ended)
            typed += QLatin1Char('\n');
    }
    return typed;
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

QString RichTextHtml::openTag(int tag) const
{
    static const char *const tags[] = {"<b>", "<i>", "<u>", "<sup>", "<sub>"};
    static const char *const keepingNormalLines[] = {"<b>", "<i>", "<u>", "<sup style=\"line-height:normal\">",
                                                     "<sub style=\"line-height:normal\">"};
    return QString::fromLatin1(givesLineHeights() ? keepingNormalLines[tag] : tags[tag]);
}

bool RichTextHtml::givesLineHeights() const
{
    // Markup typed into the text may set a larger font inside a span, whose
    // lines must then grow with it.
    return m_lineHeight && m_markup == TextMarkup::Encoded;
}

QString RichTextHtml::spanStyle(const RichTextFormat &format)
{
    const QString font = fontStyle(format);
    const int line = givesLineHeights() ? m_lineHeight(font) : 0;
    const QString lineStyle = line > 0 ? QStringLiteral("line-height:%1px; ").arg(line) : QString();
    return font + QStringLiteral("; ") + lineStyle + colourStyle(format);
}


RichTextHtml::RichTextHtml(BuildContext &context, ImageSurface &surface, LinkAnchor linkAnchor)
    : m_context(context)
    , m_surface(surface)
    , m_linkAnchor(std::move(linkAnchor))
{
}

ConvertedText RichTextHtml::convert(const QString &rtf, const QString &pictureStem, TextMarkup markup)
{
    return convert(RichTextReader::read(rtf), pictureStem, markup);
}

ConvertedText RichTextHtml::convert(const RichTextDocument &document, const QString &pictureStem,
                                    TextMarkup markup)
{
    ConvertedText text = converted(document, pictureStem, markup);
    // Typed markup names faces the visitor's system picks for it (a serif,
    // a monospaced face): the page names the site's own instead, and the
    // measurer measures the page's text.
    if (markup == TextMarkup::Kept)
        text.html = TypedFontFamilies::withSiteFaces(text.html);
    return text;
}

ConvertedText RichTextHtml::converted(const RichTextDocument &document, const QString &pictureStem,
                                      TextMarkup markup)
{
    m_markup = markup;
    m_stem = pictureStem.toLower();
    m_pictureCount = 0;
    m_files.clear();
    m_anchors.clear();

    // Typed blocks stand in a formatting root of their own: in the table
    // cell of the page's box (a page in quirks mode) the browsers treat the
    // margins of the blocks at its top and end each their own way, inside
    // a root every browser keeps them as in standards mode, and the
    // measurer with them.  The lines of list items and of typed blocks
    // without a font of their own are as high as the page's font makes
    // them: it is named, with a line height that every browser lays out
    // alike (left normal, Firefox lays that font's lines out a fraction of
    // a pixel taller).  A pixel below leaves the fractions that remain (a
    // table's lines, which quirks mode keeps normal) room before they cut
    // what the box shows.
    if (markup == TextMarkup::Kept) {
        const QString typed = typedText(document);
        const TypedFragment fragment(typed);
        const TypedPieces pieces = TypedPieceCutter::cut(document, fragment);
        if (fragment.opensBlocks())
            return {FormattingRoot + convertTypedBlocks(pieces.pieces, true) + QStringLiteral("</div>") + CRLF, m_files};
        // Markup that must be mended to stand on its own is written piece by
        // piece; the rest as typed, line by line.
        if (pieces.mended)
            return {convertTypedBlocks(pieces.pieces, false) + CRLF, m_files};
    }

    QString html;
    std::vector<const RichTextParagraph *> run;
    const auto &paragraphs = document.paragraphs;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        run.push_back(&paragraphs[i]);
        const bool last = i + 1 == paragraphs.size();
        if (last || paragraphs[i + 1].alignment != paragraphs[i].alignment) {
            const QString content = ConvertRtfRun(run, last);
            if (!content.isEmpty())
                html += QStringLiteral("<p style=\"text-align:%1\">").arg(HAlignName(qint16(run.front()->alignment)))
                        + content + QStringLiteral("</p>");
            run.clear();
        }
    }
    return {html + CRLF, m_files};
}

RichTextHtml::Shows RichTextHtml::showsOf(const TypedPiece &piece)
{
    switch (piece.kind) {
    case TypedPiece::Kind::Text:
        return isBlank(piece.text) ? Shows::Nothing : Shows::Line;
    case TypedPiece::Kind::Tag:
        switch (piece.tagKind) {
        case TypedMarkup::TagKind::Block:
            return Shows::Block;
        case TypedMarkup::TagKind::Inline:
            return Shows::Line;
        case TypedMarkup::TagKind::Silent:
        case TypedMarkup::TagKind::Hidden:
            return Shows::Nothing;
        }
        break;
    case TypedPiece::Kind::Picture:
    case TypedPiece::Kind::Object:
        return Shows::Line;
    case TypedPiece::Kind::Raw:
    case TypedPiece::Kind::Mark:
    case TypedPiece::Kind::LineBreak:
        break;
    }
    return Shows::Nothing;
}

std::vector<RichTextHtml::Shows> RichTextHtml::nextShown(const std::vector<TypedPiece> &pieces)
{
    std::vector<Shows> next(pieces.size(), Shows::End);
    for (size_t i = pieces.size(); i-- > 1;) {
        const Shows shows = showsOf(pieces[i]);
        next[i - 1] = shows != Shows::Nothing ? shows : next[i];
    }
    return next;
}

QString RichTextHtml::convertTypedBlocks(const std::vector<TypedPiece> &pieces, bool rooted)
{
    m_rooted = rooted;
    m_out.clear();
    m_spanOpen = false;
    m_link = 0;
    m_hyperlink.clear();
    m_tags.clear();
    m_paragraph.reset();
    m_lastShown = Shows::Nothing;
    TypedFragment::Blocks blocks;
    const std::vector<Shows> next = nextShown(pieces);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const TypedPiece &piece = pieces[i];
        switch (piece.kind) {
        case TypedPiece::Kind::Mark:
        case TypedPiece::Kind::LineBreak:
            typedMark(piece, blocks.inside, blocks.holdText, next[i]);
            break;
        case TypedPiece::Kind::Tag:
            if (showsOf(piece) == Shows::Block) {
                // A typed block closes the paragraph of the text around it,
                // and what we opened in the block it stands in.
                if (m_paragraph)
                    closeParagraph();
                closeAll();
                blocks = piece.after;
                m_out += piece.text;
                m_lastShown = Shows::Block;
            } else if (showsOf(piece) == Shows::Line) {
                typedLine(piece, blocks.inside);
            } else if (piece.tagKind == TypedMarkup::TagKind::Hidden) {
                typedHidden(piece, blocks.inside);
            } else {
                m_out += piece.text;
            }
            break;
        case TypedPiece::Kind::Text:
            // Blanks between typed blocks show nothing; in a line they part
            // words.
            if (showsOf(piece) == Shows::Line || (m_paragraph || (blocks.inside && blocks.holdText)))
                typedLine(piece, blocks.inside);
            else
                m_out += text(piece.text);
            break;
        case TypedPiece::Kind::Raw:
            typedHidden(piece, blocks.inside);
            break;
        case TypedPiece::Kind::Picture:
        case TypedPiece::Kind::Object:
            typedLine(piece, blocks.inside);
            break;
        }
    }
    if (m_paragraph)
        closeParagraph();
    closeAll();
    return m_out;
}

void RichTextHtml::typedLine(const TypedPiece &piece, bool insideBlock)
{
    if (!insideBlock && (!m_paragraph || *m_paragraph != piece.paragraph->alignment)) {
        if (m_paragraph)
            closeParagraph();
        openParagraph(piece.paragraph->alignment);
    }
    reach(piece.item->format, Opening::Open, insideBlock ? Spans::None : Spans::Open);
    switch (piece.kind) {
    case TypedPiece::Kind::Text:
        m_out += text(piece.text);
        break;
    case TypedPiece::Kind::Tag:
        m_out += piece.text;
        break;
    case TypedPiece::Kind::Picture:
        m_out += SaveRtfPicture(*piece.item->picture, nextStem());
        break;
    case TypedPiece::Kind::Object:
        m_out += SaveRtfObject(*piece.item->object, nextStem());
        break;
    case TypedPiece::Kind::Raw:
    case TypedPiece::Kind::Mark:
    case TypedPiece::Kind::LineBreak:
        break;
    }
    if (showsOf(piece) == Shows::Line)
        m_lastShown = Shows::Line;
}

void RichTextHtml::typedHidden(const TypedPiece &piece, bool insideBlock)
{
    // In the cell of the page's box Firefox keeps the top margin of a
    // paragraph that a script or a style sheet stands before: they stand in
    // the paragraph, as a line that shows nothing.
    if (!m_rooted && !insideBlock && !m_paragraph) {
        openParagraph(piece.paragraph->alignment);
        m_lastShown = Shows::Nothing;
    }
    // A script's or a style sheet's text is no markup: as typed, out of
    // our spans and lines.
    m_out += piece.kind == TypedPiece::Kind::Raw ? referencesForUnencodable(piece.text) : piece.text;
}

void RichTextHtml::typedMark(const TypedPiece &piece, bool insideBlock, bool holdsText, Shows next)
{
    // A line of the editor breaks a line of text; next to a block it
    // breaks nothing, and between a list's items or a table's rows it
    // would stand outside them, a blank line of its own.
    const RichTextFormat &format = piece.item ? piece.item->format : piece.paragraph->markFormat;
    if (insideBlock) {
        if (holdsText && m_lastShown == Shows::Line && next == Shows::Line) {
            reach(format, Opening::CloseOnly, Spans::None);
            m_out += QStringLiteral("<br>");
        }
        return;
    }
    if (!m_paragraph)
        return;
    // The mark before a change of alignment ends the paragraph instead.
    if (piece.following && piece.following->alignment != *m_paragraph)
        closeParagraph();
    else if (next != Shows::Block && m_lastShown != Shows::Nothing) {
        reach(format, Opening::CloseOnly);
        m_out += QStringLiteral("<br>");
        m_lastShown = Shows::Line;
    }
}

void RichTextHtml::openParagraph(RichTextAlignment alignment)
{
    m_out += QStringLiteral("<p style=\"text-align:%1\">").arg(HAlignName(qint16(alignment)));
    m_paragraph = alignment;
}

void RichTextHtml::closeParagraph()
{
    closeAll();
    m_out += QStringLiteral("</p>");
    m_paragraph.reset();
}

QString RichTextHtml::ConvertRtfRun(const std::vector<const RichTextParagraph *> &paragraphs, bool lastRun)
{
    m_out.clear();
    m_spanOpen = false;
    m_link = 0;
    m_hyperlink.clear();
    m_tags.clear();
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        const RichTextParagraph &paragraph = *paragraphs[i];
        for (const RichTextItem &piece : paragraph.items)
            item(piece);
        // The mark before a change of alignment ends the <p> instead.
        const bool lastOfRun = i + 1 == paragraphs.size();
        if (paragraph.ended && (!lastOfRun || lastRun)) {
            reach(paragraph.markFormat, Opening::CloseOnly);
            m_out += QStringLiteral("<br>");
        }
    }
    closeAll();
    return m_out;
}

void RichTextHtml::item(const RichTextItem &piece)
{
    switch (piece.kind) {
    case RichTextItem::Kind::Text:
        reach(piece.format, Opening::Open);
        m_out += text(piece.text);
        break;
    case RichTextItem::Kind::LineBreak:
        reach(piece.format, Opening::CloseOnly);
        m_out += QStringLiteral("<br>");
        break;
    case RichTextItem::Kind::Picture:
        reach(piece.format, Opening::Open);
        m_out += SaveRtfPicture(*piece.picture, nextStem());
        break;
    case RichTextItem::Kind::Object:
        reach(piece.format, Opening::Open);
        m_out += SaveRtfObject(*piece.object, nextStem());
        break;
    }
}

void RichTextHtml::reach(const RichTextFormat &format, Opening opening, Spans spans)
{
    const QString style = spans == Spans::Open ? spanStyle(format) : QString();
    if (spans == Spans::Open && (!m_spanOpen || m_spanStyle != style)) {
        closeAll();
        m_out += QStringLiteral("<span style=\"%1\">").arg(style);
        m_spanOpen = true;
        m_spanStyle = style;
    }
    // A link of the text object's own wins over a field's hyperlink.
    const QString hyperlink = format.linkId != 0 ? QString() : format.hyperlink;
    if (m_link != format.linkId || m_hyperlink != hyperlink) {
        closeLink();
        if (format.linkId != 0 && opening == Opening::Open) {
            m_out += anchorFor(format.linkId);
            m_link = format.linkId;
        } else if (!hyperlink.isEmpty() && opening == Opening::Open) {
            m_out += QStringLiteral("<a href=\"") + EscapeHtmlAttribute(hyperlink) + QStringLiteral("\">");
            m_hyperlink = hyperlink;
        }
    }
    const std::vector<int> wanted = tagsOf(format);
    size_t common = 0;
    while (common < m_tags.size() && common < wanted.size() && int(m_tags[common]) == wanted[common])
        ++common;
    closeTags(common);
    if (opening == Opening::CloseOnly)
        return;
    for (size_t i = common; i < wanted.size(); ++i) {
        m_out += openTag(wanted[i]);
        m_tags.push_back(Tag(wanted[i]));
    }
}

void RichTextHtml::closeTags(size_t keep)
{
    while (m_tags.size() > keep) {
        m_out += closeTag(int(m_tags.back()));
        m_tags.pop_back();
    }
}

void RichTextHtml::closeLink()
{
    closeTags(0);
    if (m_link != 0 || !m_hyperlink.isEmpty())
        m_out += QStringLiteral("</a>");
    m_link = 0;
    m_hyperlink.clear();
}

void RichTextHtml::closeAll()
{
    closeLink();
    if (m_spanOpen)
        m_out += QStringLiteral("</span>");
    m_spanOpen = false;
}

QString RichTextHtml::anchorFor(qint16 id)
{
    auto known = m_anchors.find(id);
    if (known == m_anchors.end()) {
        const std::optional<QString> anchor = m_linkAnchor ? m_linkAnchor(id) : std::nullopt;
        known = m_anchors.emplace(id, anchor.value_or(NoLinkAnchor)).first;
    }
    return known->second;
}

QString RichTextHtml::text(const QString &characters) const
{
    QString blanks = characters;
    blanks.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return encoded(blanks, m_markup);
}

QString RichTextHtml::nextStem()
{
    return m_stem + QLatin1Char('_') + QStringLiteral("%1").arg(m_pictureCount++, CounterDigits, 10, QLatin1Char('0'));
}

QString RichTextHtml::SaveRtfPicture(const RichTextPicture &picture, const QString &stem)
{
    if (picture.data.isEmpty())
        return {}; // an empty picture group shows nothing
    const QImage image = RichTextPictures::image(picture);
    if (image.isNull())
        return placeholder(stem, QStringLiteral("picture that cannot be drawn"));
    const QString relative = PictureFolder + stem + QStringLiteral(".jpg");
    const QString path = m_context.outputPath(relative);
    if (path.isEmpty()) {
        m_context.addFailure(relative);
        return NotSaved;
    }
    int surfaceError = ImageSurface::NoError;
    QSize saved;
    try {
        ImageSurfaceScope scope(m_surface, ImageSurfaceScope::EmptySurface);
        m_surface.PictureObject(image);
        const QSize shown = RichTextPictures::cappedSize(RichTextPictures::shownSize(picture, image.size()),
                                                         m_maxPictureWidth);
        if (m_surface.PictureWidth() != shown.width() || m_surface.PictureHeight() != shown.height())
            m_surface.ResizeImage(shown.width(), shown.height());
        m_surface.SaveImage(path, ImageSurface::DefaultJpegQuality);
        surfaceError = m_surface.FXError();
        saved = QSize(m_surface.PictureWidth(), m_surface.PictureHeight());
    } catch (const AppError &error) {
        m_context.addWarning(BuildContext::WarningKind::TextPicture, relative, error.description());
        return NotSaved;
    }
    if (surfaceError != ImageSurface::NoError) {
        m_context.addFailure(relative);
        return NotSaved;
    }
    m_files.append(relative);
    return imgTag(relative, saved);
}

QString RichTextHtml::SaveRtfObject(const RichTextObject &object, const QString &stem)
{
    const QImage presentation = object.result ? RichTextPictures::image(*object.result) : QImage();
    if (presentation.isNull()) {
        const QString what = object.objectClass.isEmpty() ? QStringLiteral("object") : object.objectClass;
        return placeholder(stem, what + QStringLiteral(" that cannot be drawn"));
    }
    QSize shown = RichTextPictures::shownSize(*object.result, presentation.size());
    if (object.result->goalWidth <= 0 && object.result->wantedWidth <= 0 && object.width > 0 && object.height > 0)
        shown = QSize(TwipsToPixel(object.width), TwipsToPixel(object.height));
    shown = RichTextPictures::cappedSize(shown, m_maxPictureWidth);
    const QString relative = PictureFolder + stem + QStringLiteral(".gif");
    const QString path = m_context.outputPath(relative);
    if (path.isEmpty()) {
        m_context.addFailure(relative);
        return NotSaved;
    }
    try {
        QImage drawn(shown, QImage::Format_ARGB32);
        if (drawn.isNull())
            throw AppError(AppError::OutOfMemory);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(drawn.rect(), presentation);
        painter.end();
        GifWriter::save(drawn, path);
    } catch (const AppError &error) {
        m_context.addFailure(relative);
        return NotSaved;
    }
    m_files.append(relative);
    return imgTag(relative, shown);
}

QString RichTextHtml::placeholder(const QString &stem, const QString &reason)
{
    const QString relative = PictureFolder + stem + QStringLiteral(".gif");
    m_context.addWarning(BuildContext::WarningKind::TextPicture, relative, reason);
    const QString path = m_context.outputPath(relative);
    try {
        if (path.isEmpty())
            throw AppError(AppError::BadFileName);
        GifWriter::save(placeholderPicture(), path);
    } catch (const AppError &error) {
        m_context.addFailure(relative);
        return NotSaved;
    }
    m_files.append(relative);
    return imgTag(relative, QSize(PlaceholderSize, PlaceholderSize));
}
