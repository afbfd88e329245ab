#include "TextClipboard.h"

#include "AppError.h"
#include "Cp1252.h"
#include "DataAddress.h"
#include "PathRoutines.h"
#include "RichTextPictures.h"
#include "RichTextReader.h"
#include "RichTextWriter.h"
#include "TextDocumentBridge.h"
#include "TextPictureFile.h"
#include "Twips.h"
#include "UiTexts.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

namespace {

const QString OwnerType = QStringLiteral("application/x-lumbra-richtext-owner");
const QString RtfTypes[] = {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                            QStringLiteral("text/richtext")};
constexpr char16_t Bullet = 0x2022;
constexpr char16_t Ellipsis = 0x2026;
// Why a picture markup names on the network, or by a bare name, is left out.
constexpr int NotOnThisComputerText = 2060;
// A CSS pixel is 1/96 inch, a point 1/72.
constexpr double PointsPerPixel = 0.75;

// A document that never loads what its markup names: pasted markup may name
// pictures in files or on the network.
class InertDocument : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

QString ownType()
{
    return QString::fromLatin1(TextClipboard::OwnType);
}

// format without a link of ours and its underline.
void unlink(RichTextFormat &format)
{
    format.linkId = 0;
    if (format.underline == RichTextUnderline::Link)
        format.underline = RichTextUnderline::None;
}

RichTextDocument withoutLinks(RichTextDocument text)
{
    for (RichTextParagraph &paragraph : text.paragraphs) {
        unlink(paragraph.markFormat);
        for (RichTextItem &item : paragraph.items)
            unlink(item.format);
    }
    return text;
}

// What another program's text takes from the caret: its look, never the
// link the caret may stand in.
RichTextFormat outsideLinks(RichTextFormat caret)
{
    unlink(caret);
    caret.hyperlink.clear();
    return caret;
}

QString listMarker(const QTextBlock &block)
{
    QTextList *list = block.textList();
    if (!list)
        return {};
    switch (list->format().style()) {
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
        return QString(QChar(Bullet)) + QLatin1Char(' ');
    default:
        break;
    }
    const QString marker = list->itemText(block);
    return marker.isEmpty() ? QString() : marker + QLatin1Char(' ');
}

// The look of another program's characters as the text keeps them.
RichTextFormat keptFormat(const RichTextFormat &other, const RichTextFormat &caret)
{
    RichTextFormat format = other;
    if (!other.hyperlink.isEmpty()) {
        // A link comes as plain text: without the link and its look.
        format.hyperlink.clear();
        format.underline = RichTextUnderline::None;
        format.colour = caret.colour;
    }
    if (!format.colour)
        format.colour = caret.colour;
    // Another program's text never joins a link of ours.
    format.linkId = 0;
    if (format.underline == RichTextUnderline::Link)
        format.underline = RichTextUnderline::Single;
    return format;
}

// Another program's picture as the "Image" button stores one, at the size
// the other text shows it; nothing when it cannot be drawn.
std::optional<RichTextPicture> keptPicture(const RichTextPicture &other)
{
    QByteArray bytes = other.data;
    const QImage drawn = RichTextPictures::image(other);
    if (drawn.isNull())
        return std::nullopt;
    if (other.format != RichTextPicture::Format::Jpeg && other.format != RichTextPicture::Format::Png) {
        bytes.clear();
        QBuffer png(&bytes);
        png.open(QIODevice::WriteOnly);
        drawn.save(&png, "PNG");
    }
    RichTextPicture picture;
    try {
        picture = TextPictureFile::fromBytes(bytes);
    } catch (const AppError &) {
        return std::nullopt;
    }
    const QSize shown = RichTextPictures::cappedSize(RichTextPictures::shownSize(other, drawn.size()), 0);
    picture.wantedWidth = shown.width();
    picture.wantedHeight = shown.height();
    picture.goalWidth = PixelToTwips(shown.width());
    picture.goalHeight = PixelToTwips(shown.height());
    return picture;
}

// A text of one paragraph, not ended, holding picture.
RichTextDocument pictureText(const RichTextPicture &picture, const RichTextFormat &format)
{
    RichTextItem item;
    item.kind = RichTextItem::Kind::Picture;
    item.format = format;
    item.picture = picture;
    RichTextParagraph paragraph;
    paragraph.ended = false;
    paragraph.markFormat = format;
    paragraph.items.push_back(std::move(item));
    RichTextDocument text;
    text.paragraphs.push_back(std::move(paragraph));
    return text;
}

// Markup gives sizes in pixels as often as in points; the text holds points.
void pointSizesFromPixels(QTextDocument &document)
{
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat chars = fragment.charFormat();
            if (!chars.hasProperty(QTextFormat::FontPixelSize) || chars.hasProperty(QTextFormat::FontPointSize))
                continue;
            QTextCharFormat points;
            points.setFontPointSize(chars.intProperty(QTextFormat::FontPixelSize) * PointsPerPixel);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(points);
        }
    }
}

// The path of a file on this machine that a "file:" address names; ""
// for any other address (one on another machine included).
QString localPath(const QString &address)
{
    const QUrl url(address);
    if (!url.isLocalFile())
        return {};
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return {};
    return url.path(QUrl::FullyDecoded);
}

// The picture that markup names by address: the one a "data:" address
// carries in itself, or the one in a local file, taken as the "Image"
// button takes it.  An address on the network is never fetched.  What
// cannot be taken is told in refused, as the "Image" button tells it.
std::optional<RichTextPicture> markupPicture(const QString &address, QStringList &refused)
{
    const std::optional<QByteArray> carried = DataAddress::bytes(address);
    const QString path = localPath(address);
    // The data of a "data:" address tell the user nothing; an address or a
    // path of any length is quoted in part.
    const QString source = carried ? DataAddress::head(address) + QChar(Ellipsis) : ShownPath(path);
    try {
        if (carried)
            return TextPictureFile::fromBytes(*carried);
        if (!path.isEmpty())
            return TextPictureFile::load(path);
    } catch (const AppError &error) {
        refused.append(TextPictureFile::refusal(source, error));
        return std::nullopt;
    }
    if (!address.isEmpty())
        refused.append(FileMessage(ShownPath(address), GetResText(NotOnThisComputerText)));
    return std::nullopt;
}

// Puts the pictures the markup carries in itself or names in local files
// into the document as the bridge's own, at the size the markup gives them,
// so that the bridge reads them back; the others it leaves out, told in
// refused.
void embedMarkupPictures(QTextDocument &document, TextDocumentBridge &bridge, QStringList &refused)
{
    QList<int> positions;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                positions.append(it.fragment().position());
        }
    }
    QTextCursor cursor(&document);
    for (const int position : positions) {
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        const QTextImageFormat image = cursor.charFormat().toImageFormat();
        std::optional<RichTextPicture> picture = markupPicture(image.name(), refused);
        if (!picture)
            continue;
        if (image.width() > 0 && image.height() > 0) {
            picture->wantedWidth = qRound(image.width());
            picture->wantedHeight = qRound(image.height());
        }
        // One character for one: the positions after it stay where they are.
        bridge.insert(cursor, pictureText(*picture, bridge.format(image)), TextDocumentBridge::Alignment::Kept);
    }
}

} // namespace

namespace TextClipboard {

std::unique_ptr<QMimeData> mimeFor(const RichTextDocument &fragment, quint64 owner)
{
    auto data = std::make_unique<QMimeData>();
    const QByteArray rtf = Cp1252::encode(RichTextWriter::write(fragment));
    data->setData(ownType(), rtf);
    data->setData(OwnerType, QByteArray::number(owner));
    data->setData(QStringLiteral("text/rtf"), rtf);
    QString plain = fragment.plainText();
    plain.remove(QChar(QChar::ObjectReplacementCharacter));
    data->setText(plain);
    return data;
}

bool canPaste(const QMimeData &data)
{
    if (data.hasFormat(ownType()) || data.hasHtml() || data.hasText() || data.hasImage())
        return true;
    for (const QString &type : RtfTypes) {
        if (data.hasFormat(type))
            return true;
    }
    return false;
}

RichTextDocument pasted(const QMimeData &data, quint64 owner, const RichTextFormat &caret, QStringList *refused)
{
    if (data.hasFormat(ownType())) {
        const RichTextDocument text = RichTextReader::read(Cp1252::decode(data.data(ownType())));
        const bool sameText = data.data(OwnerType) == QByteArray::number(owner);
        return sameText ? text : withoutLinks(text);
    }
    const RichTextFormat typing = outsideLinks(caret);
    for (const QString &type : RtfTypes) {
        if (data.hasFormat(type))
            return keptFromOtherProgram(RichTextReader::read(Cp1252::decode(data.data(type))), typing);
    }
    // A picture copied alone (its markup, when any, only names it).
    if (data.hasImage() && data.text().trimmed().isEmpty()) {
        const RichTextDocument picture = fromImage(qvariant_cast<QImage>(data.imageData()), typing);
        if (!picture.paragraphs.empty())
            return picture;
    }
    if (data.hasHtml())
        return fromHtml(data.html(), typing, refused);
    return plainParagraphs(data.text(), typing);
}

RichTextDocument keptFromOtherProgram(const RichTextDocument &text, const RichTextFormat &caret)
{
    RichTextDocument kept;
    for (const RichTextParagraph &paragraph : text.paragraphs) {
        RichTextParagraph own;
        own.alignment = paragraph.alignment;
        own.ended = paragraph.ended;
        own.markFormat = keptFormat(paragraph.markFormat, caret);
        for (const RichTextItem &item : paragraph.items) {
            RichTextItem piece;
            piece.kind = item.kind;
            piece.format = keptFormat(item.format, caret);
            if (item.kind == RichTextItem::Kind::Object)
                continue;
            if (item.kind == RichTextItem::Kind::Picture) {
                piece.picture = item.picture ? keptPicture(*item.picture) : std::nullopt;
                if (!piece.picture)
                    continue;
            }
            piece.text = item.text;
            std::vector<RichTextItem> &items = own.items;
            if (piece.kind == RichTextItem::Kind::Text && !items.empty()
                && items.back().kind == RichTextItem::Kind::Text && items.back().format == piece.format)
                items.back().text += piece.text;
            else
                items.push_back(std::move(piece));
        }
        kept.paragraphs.push_back(std::move(own));
    }
    return kept;
}

RichTextDocument plainParagraphs(const QString &text, const RichTextFormat &caret)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    RichTextDocument document;
    const QStringList paragraphs = lines.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        RichTextParagraph paragraph;
        paragraph.markFormat = caret;
        paragraph.ended = i + 1 < paragraphs.size();
        QString characters;
        for (const QChar c : paragraphs[i]) {
            if (c == QLatin1Char('\t') || c.unicode() >= 0x20)
                characters += c;
        }
        if (!characters.isEmpty()) {
            RichTextItem item;
            item.format = caret;
            item.text = characters;
            paragraph.items.push_back(std::move(item));
        }
        if (paragraph.ended || !paragraph.items.empty())
            document.paragraphs.push_back(std::move(paragraph));
    }
    return document;
}

RichTextDocument fromHtml(const QString &html, const RichTextFormat &caret, QStringList *refused)
{
    QStringList untold;
    InertDocument document;
    // What the markup leaves open is the caret's.
    QFont caretFont(caret.fontName);
    caretFont.setPointSizeF(caret.halfPoints / 2.0);
    document.setDefaultFont(caretFont);
    document.setHtml(html);
    pointSizesFromPixels(document);
    TextDocumentBridge bridge(document);
    embedMarkupPictures(document, bridge, refused ? *refused : untold);
    RichTextDocument text = bridge.read();
    // Paragraph i of the text is block i of the document.
    size_t i = 0;
    for (QTextBlock block = document.begin(); block.isValid() && i < text.paragraphs.size();
         block = block.next(), ++i) {
        const QString marker = listMarker(block);
        if (marker.isEmpty())
            continue;
        RichTextItem item;
        item.format = text.paragraphs[i].items.empty() ? text.paragraphs[i].markFormat
                                                        : text.paragraphs[i].items.front().format;
        item.text = marker;
        std::vector<RichTextItem> &items = text.paragraphs[i].items;
        items.insert(items.begin(), std::move(item));
    }
    return keptFromOtherProgram(text, caret);
}

RichTextDocument fromImage(const QImage &image, const RichTextFormat &caret)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return {};
    try {
        return pictureText(TextPictureFile::fromBytes(png), caret);
    } catch (const AppError &) {
        return {};
    }
}

} // namespace TextClipboard
