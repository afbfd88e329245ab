/*
 * Breaks cell text into lines by letting a QTextDocument lay it out, then reads the lines, line
 * numbers and sizes back. Prepare has to set the font, wrapping and width before Wrapped or LineOf
 * reads a document; Wrap does both on a document of its own. Sizes come in and go out in twips,
 * while Qt works in pixels.
 */
#include "CellTextLayout.h"

#include "Numeric.h"
#include "TableCell.h"
#include "Twips.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

namespace {

const QString HardBreak = QStringLiteral("\r\n");

// Lays the whole document out now, as a change of its text leaves it to be
// laid out when it is next shown.
void LayOut(const QTextDocument &document)
{
    document.documentLayout()->blockBoundingRect(document.lastBlock());
}

// A block with no lines laid out counts as one, as it does in Wrapped, so LineOf and the line
// count agree.
int LinesOf(const QTextBlock &block)
{
    const QTextLayout *layout = block.layout();
    return layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
}

} // namespace

namespace CellTextLayout {

void Prepare(QTextDocument &document, const ::Font &font, int width)
{
    document.setDocumentMargin(0);
    document.setDefaultFont(font.toQFont());
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setTextWidth(TwipsToPixel(width));
}

void SetLines(QTextDocument &document, int lineHeight, qint16 alignment)
{
    QTextBlockFormat format;
    // Divided as a double, so a height that is no whole number of pixels keeps its fraction.
    format.setLineHeight(lineHeight / double(TwipsPerPixel), QTextBlockFormat::FixedHeight);
    format.setAlignment(alignment == 1 ? Qt::AlignHCenter : alignment == 2 ? Qt::AlignRight : Qt::AlignLeft);
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
}

TableGridView::WrappedText Wrapped(const QTextDocument &document)
{
    LayOut(document);
    QString text;
    int count = 0;
    // A first paragraph wrapped into "ab " and "cd", then a second "ef", gives "ab " CR CR LF "cd"
    // CR LF "ef" and a count of 3.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            text += HardBreak;
        const QString blockText = block.text();
        const QTextLayout *layout = block.layout();
        if (!layout || layout->lineCount() == 0) {
            text += blockText;
            ++count;
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (i > 0)
                text += SoftBreak;
            text += blockText.mid(line.textStart(), line.textLength());
        }
        count += layout->lineCount();
    }
    return {text, Numeric::clampToInt16(count)};
}

TableGridView::WrappedText Wrap(const QString &text, const ::Font &font, int width)
{
    QTextDocument document;
    Prepare(document, font, width);
    // No SetLines here: line height and alignment move no line break.
    document.setPlainText(ToDocumentText(text));
    return Wrapped(document);
}

int LineOf(const QTextDocument &document, int position)
{
    LayOut(document);
    const QTextBlock at = document.findBlock(position);
    int line = 0;
    // Sums the lines of the blocks before the position's own. A position past the end finds no
    // block, so the result is the number of all lines.
    for (QTextBlock block = document.begin(); block.isValid() && block != at; block = block.next())
        line += LinesOf(block);
    if (const QTextLayout *layout = at.layout(); layout && layout->lineCount() > 0)
        line += std::max(0, layout->lineForTextPosition(position - at.position()).lineNumber());
    return line;
}

qint16 LineHeight(const ::Font &font)
{
    QTextLayout layout(QStringLiteral("X"), font.toQFont());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // Read after endLayout, which lays out the line that was given no width. A part of a pixel
    // rounds up: 13.2 becomes 14 pixels.
    return Numeric::clampToInt16(qCeil(line.height()) * TwipsPerPixel);
}

int LineWidth(const QString &line, const ::Font &font)
{
    const double pixels = QFontMetricsF(font.toQFont()).horizontalAdvance(line);
    return static_cast<int>(Numeric::roundHalfEven(pixels * TwipsPerPixel));
}

QString ToDocumentText(const QString &cellText)
{
    QString text = cellText;
    // CR LF goes first: were the lone CR replaced before it, each CR LF would become two breaks.
    text.replace(HardBreak, QStringLiteral("\n"));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QString FromDocumentText(const QString &documentText)
{
    QString text = documentText;
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // Both separators are plain line feeds by now, so one replacement gives each of them its CR
    // LF.
    return text.replace(QLatin1Char('\n'), HardBreak);
}

} // namespace CellTextLayout
