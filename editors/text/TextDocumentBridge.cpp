/*
 * Turns a RichTextDocument into the content of a QTextDocument and back. Writing goes through
 * insertItems, which gives characters their look with charFormat and makes inline images with
 * imageFormat; reading walks blocks and fragments and rebuilds the items with appendCharacters and
 * format. A picture or object itself stays in m_pictures or m_objects, and its image in the box
 * carries just an index into that list. Such an index holds until the next load, which empties
 * both lists, so images have to be read by the bridge that put them in. The link functions work on
 * the character properties that charFormat sets.
 */
#include "TextDocumentBridge.h"

#include "RichTextPictures.h"
#include "Twips.h"

#include <QFont>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

// insertText starts a new block at a newline, while this character stays inside the block, so a
// break does not become a paragraph.
constexpr QChar LineBreak = QChar::LineSeparator;
// Qt stores this character where an inline image stands. It can also occur in ordinary text, so
// the reader checks the format as well.
constexpr QChar ObjectMark = QChar::ObjectReplacementCharacter;
// The weight from which a character counts as bold (Qt's DemiBold, which
// pasted markup may carry).
constexpr int BoldWeight = QFont::DemiBold;
// The underline the box draws under a link's text.
const QColor LinkUnderlineColour(0x2F, 0x6C, 0xB5);

constexpr int PlaceholderSize = 32;
const QColor PlaceholderBack(0xF0, 0xF0, 0xF0);
const QColor PlaceholderFrame(0x80, 0x80, 0x80);
const QColor PlaceholderCross(0xC0, 0x00, 0x00);

// The far edge is PlaceholderSize - 1 because a one pixel pen draws drawRect's right and bottom
// lines at x + width and y + height: 31 is the last pixel of 32. The cross runs from 9 to 22,
// which leaves nine pixels on either side.
QImage placeholder()
{
    QImage image(PlaceholderSize, PlaceholderSize, QImage::Format_RGB32);
    image.fill(PlaceholderBack);
    QPainter painter(&image);
    painter.setPen(PlaceholderFrame);
    painter.drawRect(0, 0, PlaceholderSize - 1, PlaceholderSize - 1);
    painter.setPen(QPen(PlaceholderCross, 2));
    painter.drawLine(9, 9, PlaceholderSize - 10, PlaceholderSize - 10);
    painter.drawLine(9, PlaceholderSize - 10, PlaceholderSize - 10, 9);
    return image;
}

// A side that comes out as zero or less becomes 1, so 0 x 5 is shown as 1 x 5 and the image keeps
// a place in the line.
QSize atLeastOnePixel(QSize size)
{
    return {std::max(1, size.width()), std::max(1, size.height())};
}

// A link is either an id of ours or an anchor with an address. intProperty gives 0 for a property
// that is not set, so an absent id and an id of 0 count alike.
bool carriesLink(const QTextCharFormat &format)
{
    return format.intProperty(TextDocumentBridge::LinkIdProperty) != 0 || format.isAnchor();
}

// Two formats without any link also compare equal here, so typingFormat asks carriesLink first.
bool sameLink(const QTextCharFormat &a, const QTextCharFormat &b)
{
    return a.intProperty(TextDocumentBridge::LinkIdProperty) == b.intProperty(TextDocumentBridge::LinkIdProperty)
           && a.isAnchor() == b.isAnchor() && a.anchorHref() == b.anchorHref();
}

// The look of the character right after position, the first of the next
// paragraph when position ends one; nothing at the end of the text.
std::optional<QTextCharFormat> formatAfter(QTextDocument &document, int position)
{
    QTextBlock block = document.findBlock(position);
    // A block's length counts its paragraph mark. A block at 10 holding "abc" has length 4, so 13
    // is the position after its last character, and what follows is in the next block.
    if (block.isValid() && position == block.position() + block.length() - 1) {
        block = block.next();
        // A length of 1 is the mark alone: an empty paragraph has no character that could carry a
        // link on.
        if (!block.isValid() || block.length() == 1)
            return std::nullopt;
        position = block.position();
    }
    if (!block.isValid())
        return std::nullopt;
    QTextCursor after(&document);
    // A cursor's format is that of the character before it.
    after.setPosition(position + 1);
    return after.charFormat();
}

// The list of families comes first, then the older single name. A stored format has room for one
// name, so further families in the list are dropped.
QString familyOf(const QTextCharFormat &format)
{
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty() && !families.constFirst().isEmpty())
        return families.constFirst();
    return format.stringProperty(QTextFormat::FontFamily);
}

} // namespace

// The bridge keeps a reference, so the document has to outlive it.
TextDocumentBridge::TextDocumentBridge(QTextDocument &document)
    : m_document(document)
{
}

// ------------------------------------------------------------------ formats

QTextCharFormat TextDocumentBridge::charFormat(const RichTextFormat &format)
{
    QTextCharFormat chars;
    chars.setFontFamilies({format.fontName});
    chars.setFontPointSize(format.halfPoints / 2.0);
    // Without a colour the foreground stays unset, which format() reads back as no colour. Setting
    // black here would turn the automatic colour into a fixed one.
    if (format.colour)
        chars.setForeground(ToQColor(*format.colour));
    chars.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    chars.setFontItalic(format.italic);
    switch (format.underline) {
    case RichTextUnderline::None:
        chars.setUnderlineStyle(QTextCharFormat::NoUnderline);
        break;
    case RichTextUnderline::Single:
        chars.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        break;
    case RichTextUnderline::Link:
        chars.setUnderlineStyle(QTextCharFormat::DashUnderline);
        chars.setUnderlineColor(LinkUnderlineColour);
        // The dashed style alone would not tell a link's underline from another dashed one;
        // format() and withoutLink go by this mark.
        chars.setProperty(LinkUnderlineProperty, true);
        break;
    }
    switch (format.offset) {
    case RichTextOffset::None:
        chars.setVerticalAlignment(QTextCharFormat::AlignNormal);
        break;
    case RichTextOffset::Superscript:
        chars.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        break;
    case RichTextOffset::Subscript:
        chars.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        break;
    }
    if (format.linkId != 0)
        chars.setProperty(LinkIdProperty, int(format.linkId));
    if (!format.hyperlink.isEmpty()) {
        chars.setAnchor(true);
        chars.setAnchorHref(format.hyperlink);
    }
    return chars;
}

// Properties are tested with hasProperty where an unset one would otherwise read as a real value:
// fontPointSize, for one, gives 0 when no size is set.
RichTextFormat TextDocumentBridge::format(const QTextCharFormat &chars) const
{
    const QFont fallback = m_document.defaultFont();
    RichTextFormat format;
    const QString family = familyOf(chars);
    format.fontName = !family.isEmpty() ? family : fallback.family();
    if (format.fontName.isEmpty())
        format.fontName = RichTextFormat::DefaultFontName;
    // pointSizeF is -1 for a default font sized in pixels; the next line then takes
    // DefaultHalfPoints.
    const double points = chars.hasProperty(QTextFormat::FontPointSize) ? chars.fontPointSize() : fallback.pointSizeF();
    // Sizes are rounded to half points and kept at 1 or more: 10.3 points gives 20.6, stored as
    // 21, which is shown as 10.5.
    format.halfPoints = points > 0 ? std::max(1, qRound(points * 2)) : RichTextFormat::DefaultHalfPoints;
    const QBrush foreground = chars.foreground();
    if (chars.hasProperty(QTextFormat::ForegroundBrush) && foreground.style() != Qt::NoBrush)
        format.colour = FromQColor(foreground.color());
    format.bold = chars.hasProperty(QTextFormat::FontWeight) ? chars.fontWeight() >= BoldWeight : fallback.bold();
    format.italic = chars.hasProperty(QTextFormat::FontItalic) ? chars.fontItalic() : fallback.italic();
    // Any style but NoUnderline counts, waves and dots too; without the link mark they all become
    // Single.
    const bool underlined = chars.hasProperty(QTextFormat::TextUnderlineStyle)
                                ? chars.underlineStyle() != QTextCharFormat::NoUnderline
                                : chars.fontUnderline();
    if (underlined)
        format.underline = chars.boolProperty(LinkUnderlineProperty) ? RichTextUnderline::Link
                                                                      : RichTextUnderline::Single;
    switch (chars.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript:
        format.offset = RichTextOffset::Superscript;
        break;
    case QTextCharFormat::AlignSubScript:
        format.offset = RichTextOffset::Subscript;
        break;
    default:
        break;
    }
    // The id must fit a qint16: 40000 becomes 32767, and a negative value becomes 0, which means
    // no link.
    format.linkId = qint16(std::clamp(chars.intProperty(LinkIdProperty), 0, 0x7FFF));
    if (chars.isAnchor())
        format.hyperlink = chars.anchorHref();
    return format;
}

Qt::Alignment TextDocumentBridge::qtAlignment(RichTextAlignment alignment)
{
    switch (alignment) {
    case RichTextAlignment::Center:
        return Qt::AlignHCenter;
    case RichTextAlignment::Right:
        return Qt::AlignRight;
    case RichTextAlignment::Justify:
        return Qt::AlignJustify;
    case RichTextAlignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

// The flags are tested bit by bit, so a format with none of the tested ones set reads as left.
RichTextAlignment TextDocumentBridge::alignmentOf(const QTextBlockFormat &format)
{
    const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignJustify)
        return RichTextAlignment::Justify;
    if (horizontal & Qt::AlignHCenter)
        return RichTextAlignment::Center;
    if (horizontal & (Qt::AlignRight | Qt::AlignTrailing))
        return RichTextAlignment::Right;
    return RichTextAlignment::Left;
}

// ------------------------------------------------------------------ pictures

QImage TextDocumentBridge::pictureImage(const RichTextPicture &picture, QSize *shown)
{
    // shown is written on both paths and must not be null.
    const QImage image = RichTextPictures::image(picture);
    if (image.isNull()) {
        *shown = QSize(PlaceholderSize, PlaceholderSize);
        return placeholder();
    }
    *shown = atLeastOnePixel(RichTextPictures::shownSize(picture, image.size()));
    return image;
}

QImage TextDocumentBridge::objectImage(const RichTextObject &object, QSize *shown)
{
    const QImage presentation = object.result ? RichTextPictures::image(*object.result) : QImage();
    if (presentation.isNull()) {
        *shown = QSize(PlaceholderSize, PlaceholderSize);
        return placeholder();
    }
    QSize size = RichTextPictures::shownSize(*object.result, presentation.size());
    // The size stored with the presentation wins. The object's own size is used when the
    // presentation names neither a goal nor a wanted width and both sides of the object are
    // positive.
    if (object.result->goalWidth <= 0 && object.result->wantedWidth <= 0 && object.width > 0 && object.height > 0)
        size = QSize(TwipsToPixel(object.width), TwipsToPixel(object.height));
    *shown = atLeastOnePixel(size);
    return presentation;
}

QTextImageFormat TextDocumentBridge::imageFormat(const RichTextItem &item)
{
    QTextImageFormat image;
    // The look is merged in first so that the image also carries the font, link and offset of its
    // item, which format() reads back later.
    image.merge(charFormat(item.format));
    QSize shown;
    QImage picture;
    if (item.kind == RichTextItem::Kind::Picture) {
        picture = pictureImage(*item.picture, &shown);
        // The index is taken before the push, so the first picture gets 0. Since 0 is a valid
        // index, the reader has to tell it from a property that is not set.
        image.setProperty(PictureProperty, int(m_pictures.size()));
        m_pictures.push_back(*item.picture);
    } else {
        picture = objectImage(*item.object, &shown);
        image.setProperty(ObjectProperty, int(m_objects.size()));
        m_objects.push_back(*item.object);
    }
    // The counter is not reset by load, so a name is not used twice by one bridge and a new image
    // cannot replace the resource of an earlier one.
    const QString name = QStringLiteral("lumbra-text-image:%1").arg(++m_resourceCount);
    // The resource is added before the caller inserts the image, so the document finds the picture
    // under its name instead of trying to load it.
    m_document.addResource(QTextDocument::ImageResource, QUrl(name), picture);
    image.setName(name);
    image.setWidth(shown.width());
    image.setHeight(shown.height());
    return image;
}

// ------------------------------------------------------------------ writing into the box

void TextDocumentBridge::insertItems(QTextCursor &cursor, const std::vector<RichTextItem> &items)
{
    for (const RichTextItem &item : items) {
        switch (item.kind) {
        case RichTextItem::Kind::Text:
            cursor.insertText(item.text, charFormat(item.format));
            break;
        case RichTextItem::Kind::LineBreak:
            cursor.insertText(QString(LineBreak), charFormat(item.format));
            break;
        case RichTextItem::Kind::Picture:
        case RichTextItem::Kind::Object:
            // imageFormat dereferences the picture or object, so an item that lacks the one its
            // kind calls for is skipped here.
            if ((item.kind == RichTextItem::Kind::Picture && item.picture)
                || (item.kind == RichTextItem::Kind::Object && item.object))
                cursor.insertImage(imageFormat(item));
            break;
        }
    }
}

void TextDocumentBridge::load(const RichTextDocument &text)
{
    // The lists are emptied along with the document because its images hold indices into them.
    m_document.clear();
    m_pictures.clear();
    m_objects.clear();
    QTextCursor cursor(&m_document);
    cursor.beginEditBlock();
    const auto blockFormat = [](const RichTextParagraph &paragraph) {
        QTextBlockFormat format;
        format.setAlignment(qtAlignment(paragraph.alignment));
        return format;
    };
    for (size_t i = 0; i < text.paragraphs.size(); ++i) {
        const RichTextParagraph &paragraph = text.paragraphs[i];
        // A cleared document still has one empty block. The first paragraph takes it over;
        // inserting a block here would leave an empty paragraph at the top.
        if (i == 0) {
            cursor.setBlockFormat(blockFormat(paragraph));
            cursor.setBlockCharFormat(charFormat(paragraph.markFormat));
        } else {
            cursor.insertBlock(blockFormat(paragraph), charFormat(paragraph.markFormat));
        }
        insertItems(cursor, paragraph.items);
    }
    // After a last paragraph mark the text goes on in an empty paragraph.
    if (!text.paragraphs.empty() && text.paragraphs.back().ended)
        cursor.insertBlock(blockFormat(text.paragraphs.back()), charFormat(text.paragraphs.back().markFormat));
    cursor.endEditBlock();
}

void TextDocumentBridge::insert(QTextCursor &cursor, const RichTextDocument &text, Alignment alignment)
{
    cursor.beginEditBlock();
    // The selection goes first, since the test for an empty paragraph below must see the block as
    // it is without it.
    cursor.removeSelectedText();
    for (size_t i = 0; i < text.paragraphs.size(); ++i) {
        const RichTextParagraph &paragraph = text.paragraphs[i];
        // The first paragraph joins the one at the cursor, unless that one
        // is empty: then it is the pasted paragraph.
        const bool own = i > 0 || cursor.block().length() == 1;
        if (own && alignment == Alignment::Kept) {
            // Starting from the block's present format changes the alignment and leaves its other
            // settings, such as margins, as they were.
            QTextBlockFormat format = cursor.blockFormat();
            format.setAlignment(qtAlignment(paragraph.alignment));
            cursor.setBlockFormat(format);
        }
        insertItems(cursor, paragraph.items);
        // Breaking the block moves the text behind the cursor into the new one. Inserting "x" with
        // its mark and then "y" between "ab" and "cd" gives "abx" and "ycd". A paragraph without a
        // mark adds no block, so the text behind the cursor goes on in it.
        if (paragraph.ended)
            cursor.insertBlock(cursor.blockFormat(), charFormat(paragraph.markFormat));
    }
    cursor.endEditBlock();
}

// ------------------------------------------------------------------ reading the box

void TextDocumentBridge::appendCharacters(RichTextParagraph &paragraph, const QString &characters,
                                          const QTextCharFormat &chars) const
{
    const RichTextFormat look = format(chars);
    std::vector<RichTextItem> &items = paragraph.items;
    QString run;
    // Text with an equal look joins the item before it. Qt may split fragments over properties the
    // stored format does not hold, and without this such text would come back in pieces.
    const auto flush = [&] {
        if (run.isEmpty())
            return;
        if (!items.empty() && items.back().kind == RichTextItem::Kind::Text && items.back().format == look) {
            items.back().text += run;
        } else {
            RichTextItem item;
            item.format = look;
            item.text = run;
            items.push_back(std::move(item));
        }
        run.clear();
    };
    for (const QChar c : characters) {
        if (c == LineBreak) {
            // The collected text has to go out before the break, or the items would change order:
            // "a", break, "b" must give three items in that sequence.
            flush();
            RichTextItem item;
            item.kind = RichTextItem::Kind::LineBreak;
            item.format = look;
            items.push_back(std::move(item));
        } else if (c == ObjectMark && chars.isImageFormat()) {
            flush();
            RichTextItem item;
            item.format = look;
            // -1 stands for an absent property, as intProperty would give 0 and so point at the
            // first picture.
            const int picture = chars.hasProperty(PictureProperty) ? chars.intProperty(PictureProperty) : -1;
            const int object = chars.hasProperty(ObjectProperty) ? chars.intProperty(ObjectProperty) : -1;
            if (picture >= 0 && size_t(picture) < m_pictures.size()) {
                item.kind = RichTextItem::Kind::Picture;
                item.picture = m_pictures[size_t(picture)];
                items.push_back(std::move(item));
            } else if (object >= 0 && size_t(object) < m_objects.size()) {
                item.kind = RichTextItem::Kind::Object;
                item.object = m_objects[size_t(object)];
                items.push_back(std::move(item));
            }
            // An image of no picture of ours (none can arrive) is left out.
        } else {
            run += c;
        }
    }
    flush();
}

RichTextDocument TextDocumentBridge::read() const
{
    // characterCount includes the mark of the last block, which is no content, so the range stops
    // before it.
    return read(0, m_document.characterCount() - 1);
}

RichTextDocument TextDocumentBridge::read(int from, int to) const
{
    RichTextDocument text;
    if (to < from)
        std::swap(from, to);
    // A block that starts exactly at to is visited as well; it yields no characters and is dropped
    // after the loop.
    for (QTextBlock block = m_document.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        RichTextParagraph paragraph;
        paragraph.alignment = alignmentOf(block.blockFormat());
        paragraph.markFormat = format(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // A fragment may begin before the range or end after it, so it is cut to the part
            // inside.
            const int start = std::max(fragment.position(), from);
            const int end = std::min(fragment.position() + fragment.length(), to);
            if (start < end)
                appendCharacters(paragraph, fragment.text().mid(start - fragment.position(), end - start),
                                 fragment.charFormat());
        }
        // The mark stands right after the block's characters.
        paragraph.ended = block.position() + block.length() - 1 < to;
        text.paragraphs.push_back(std::move(paragraph));
    }
    // With blocks "ab" at 0 and "cd" at 3, reading 1 to 3 gives "b" with its mark, as the mark at
    // 2 lies before 3, and then an empty paragraph without one, which is removed here. Empty
    // paragraphs in the middle have their mark and stay.
    if (!text.paragraphs.empty() && !text.paragraphs.back().ended && text.paragraphs.back().items.empty())
        text.paragraphs.pop_back();
    return text;
}

QList<TextDocumentBridge::Run> TextDocumentBridge::linkRuns(qint16 id) const
{
    QList<Run> runs;
    // Text without a link also reads as id 0, so searching for 0 would return all of it.
    if (id == 0)
        return runs;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().intProperty(LinkIdProperty) != id)
                continue;
            // A link from 4 to 8 that ends its paragraph has the mark at 8, so a linked fragment
            // at 9 that starts the next block extends the run. With an empty paragraph between
            // them the next fragment starts at 10 and begins a new run.
            const int start = fragment.position();
            const int end = start + fragment.length();
            // Next to the run before it, or only a paragraph mark apart.
            if (!runs.isEmpty() && (runs.last().end == start || (runs.last().end + 1 == start
                                                                 && block.position() == start)))
                runs.last().end = end;
            else
                runs.append({start, end});
        }
    }
    return runs;
}

QTextCharFormat TextDocumentBridge::typingFormat(const QTextCursor &caret)
{
    const QTextCharFormat format = caret.charFormat();
    if (caret.hasSelection() || !carriesLink(format) || !caret.document())
        return format;
    // In a linked "link" at 0 to 4, a caret at 2 has the same link on both sides and keeps it; at
    // 4, before plain text or the end of the document, it loses it.
    const std::optional<QTextCharFormat> after = formatAfter(*caret.document(), caret.position());
    if (after && sameLink(*after, format))
        return format;
    return withoutLink(format);
}

// The format is taken by value, so the caller's own stays as it is.
QTextCharFormat TextDocumentBridge::withoutLink(QTextCharFormat format)
{
    format.clearProperty(LinkIdProperty);
    format.setAnchor(false);
    format.clearProperty(QTextFormat::AnchorHref);
    format.clearProperty(QTextFormat::AnchorName);
    // An underline that does not come from a link stays. For a link's own, the mark has to go too,
    // or format() would read a later underline as a link's, and the colour would stick to it.
    if (format.boolProperty(LinkUnderlineProperty)) {
        format.clearProperty(LinkUnderlineProperty);
        format.setUnderlineStyle(QTextCharFormat::NoUnderline);
        format.clearProperty(QTextFormat::TextUnderlineColor);
    }
    return format;
}
