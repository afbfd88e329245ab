#include "TextClipboard.h"

#include "Cp1252.h"
#include "RichTextReader.h"
#include "RichTextWriter.h"
#include "TextDocumentBridge.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

namespace {

const QString OwnerType = QStringLiteral("application/x-lumbra-richtext-owner");
const QString RtfTypes[] = {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                            QStringLiteral("text/richtext")};
constexpr char16_t Bullet = 0x2022;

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

RichTextDocument withoutLinks(RichTextDocument text)
{
    const auto unlink = [](RichTextFormat &format) {
        format.linkId = 0;
        if (format.underline == RichTextUnderline::Link)
            format.underline = RichTextUnderline::None;
    };
    for (RichTextParagraph &paragraph : text.paragraphs) {
        unlink(paragraph.markFormat);
        for (RichTextItem &item : paragraph.items)
            unlink(item.format);
    }
    return text;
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
    if (data.hasFormat(ownType()) || data.hasHtml() || data.hasText())
        return true;
    for (const QString &type : RtfTypes) {
        if (data.hasFormat(type))
            return true;
    }
    return false;
}

RichTextDocument pasted(const QMimeData &data, quint64 owner, const RichTextFormat &caret)
{
    if (data.hasFormat(ownType())) {
        const RichTextDocument text = RichTextReader::read(Cp1252::decode(data.data(ownType())));
        const bool sameText = data.data(OwnerType) == QByteArray::number(owner);
        return sameText ? text : withoutLinks(text);
    }
    for (const QString &type : RtfTypes) {
        if (data.hasFormat(type))
            return basicFormattingOnly(RichTextReader::read(Cp1252::decode(data.data(type))), caret);
    }
    if (data.hasHtml())
        return fromHtml(data.html(), caret);
    return plainParagraphs(data.text(), caret);
}

RichTextDocument basicFormattingOnly(const RichTextDocument &text, const RichTextFormat &caret)
{
    RichTextDocument kept;
    for (const RichTextParagraph &paragraph : text.paragraphs) {
        RichTextParagraph own;
        own.ended = paragraph.ended;
        own.markFormat = caret;
        for (const RichTextItem &item : paragraph.items) {
            if (item.kind != RichTextItem::Kind::Text && item.kind != RichTextItem::Kind::LineBreak)
                continue;
            RichTextFormat format = caret;
            format.bold = item.format.bold;
            format.italic = item.format.italic;
            // Inside a link the text joins the link, as typed text does.
            if (caret.underline != RichTextUnderline::Link)
                format.underline = item.format.underline == RichTextUnderline::None ? RichTextUnderline::None
                                                                                     : RichTextUnderline::Single;
            RichTextItem piece;
            piece.kind = item.kind;
            piece.format = format;
            piece.text = item.text;
            std::vector<RichTextItem> &items = own.items;
            if (piece.kind == RichTextItem::Kind::Text && !items.empty()
                && items.back().kind == RichTextItem::Kind::Text && items.back().format == format)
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

RichTextDocument fromHtml(const QString &html, const RichTextFormat &caret)
{
    InertDocument document;
    document.setHtml(html);
    const TextDocumentBridge bridge(document);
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
    return basicFormattingOnly(text, caret);
}

} // namespace TextClipboard
