/*
 * Flattens a document into plain characters and gathers the link ids its items carry. Both walks
 * go through paragraphs and items in order, change nothing and build their result anew at each
 * call.
 */
#include "RichTextDocument.h"

namespace {

constexpr QChar ObjectReplacement(0xFFFC);

} // namespace

const QString RichTextFormat::DefaultFontName = QStringLiteral("Arial");

QString RichTextDocument::plainText() const
{
    QString text;
    for (const RichTextParagraph &paragraph : paragraphs) {
        for (const RichTextItem &item : paragraph.items) {
            switch (item.kind) {
            case RichTextItem::Kind::Text:
                text += item.text;
                break;
            case RichTextItem::Kind::LineBreak:
                text += QLatin1Char('\n');
                break;
            case RichTextItem::Kind::Picture:
            case RichTextItem::Kind::Object:
                text += ObjectReplacement;
                break;
            }
        }
        // An ended paragraph "ab" gives three characters, one without its mark two.
        if (paragraph.ended)
            text += QLatin1Char('\n');
    }
    return text;
}

QList<qint16> RichTextDocument::linkIds() const
{
    QList<qint16> ids;
    for (const RichTextParagraph &paragraph : paragraphs) {
        for (const RichTextItem &item : paragraph.items) {
            // Items with the ids 5, 0, 3, 5 give 5, 3.
            if (item.format.linkId != 0 && !ids.contains(item.format.linkId))
                ids.append(item.format.linkId);
        }
    }
    return ids;
}
