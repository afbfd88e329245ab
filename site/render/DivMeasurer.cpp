#include "DivMeasurer.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QFontMetricsF>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextOption>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Lengths are pixels at the browser's 96 dots per inch, whatever the screen.
// The layout runs at three times that: Qt rounds a font to whole pixels,
// and 8 points are 10.67 pixels in the browser but exactly 32 at this scale.
constexpr int Scale = 3;
constexpr int DotsPerMeterScaled = 3780 * Scale;

// What a browser gives these tags by default and QTextDocument does not.
const char *const BrowserDefaults =
    "p { margin-top: 16px; margin-bottom: 16px; }\n";

// A document that never reaches outside: no picture, style sheet or page
// named by the content is loaded.
class ClosedDocument : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

struct Box
{
    std::optional<qreal> width;
    qreal left = 0, right = 0, top = 0, bottom = 0; // padding
    QString innerStyle;                             // everything else, for the content
};

// A CSS length in pixels; a number without a unit is pixels, as in quirks mode.
std::optional<qreal> pixels(const QString &value)
{
    static const QRegularExpression length(
        QStringLiteral("^\\s*([-+]?(?:\\d+\\.?\\d*|\\.\\d+))\\s*(px|pt|pc|in|cm|mm|%)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = length.match(value);
    if (!m.hasMatch())
        return std::nullopt;
    const qreal n = m.captured(1).toDouble();
    const QString unit = m.captured(2).toLower();
    if (unit.isEmpty() || unit == QLatin1String("px"))
        return n;
    if (unit == QLatin1String("pt"))
        return n * 96.0 / 72.0;
    if (unit == QLatin1String("pc"))
        return n * 16.0;
    if (unit == QLatin1String("in"))
        return n * 96.0;
    if (unit == QLatin1String("cm"))
        return n * 96.0 / 2.54;
    if (unit == QLatin1String("mm"))
        return n * 96.0 / 25.4;
    return n * DivMeasurer::PageWidth / 100.0; // %
}

// The padding shorthand: one to four lengths, top right bottom left.
bool setPadding(Box &box, const QString &value)
{
    const QStringList parts = value.simplified().split(QLatin1Char(' '));
    std::vector<qreal> v;
    for (const QString &part : parts) {
        const auto px = pixels(part);
        if (!px)
            return false;
        v.push_back(std::max(0.0, *px));
    }
    switch (v.size()) {
    case 1: box.top = box.right = box.bottom = box.left = v[0]; return true;
    case 2: box.top = box.bottom = v[0]; box.right = box.left = v[1]; return true;
    case 3: box.top = v[0]; box.right = box.left = v[1]; box.bottom = v[2]; return true;
    case 4: box.top = v[0]; box.right = v[1]; box.bottom = v[2]; box.left = v[3]; return true;
    default: return false;
    }
}

// Bare numbers in the content's own length properties become pixels too.
QString withUnits(const QString &name, const QString &value)
{
    static const QRegularExpression bare(QStringLiteral("^\\s*[-+]?(?:\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    const bool length = name == QLatin1String("font-size") || name.startsWith(QLatin1String("margin"));
    return length && bare.match(value).hasMatch() ? value.trimmed() + QStringLiteral("px") : value;
}

Box parseStyle(const QString &style)
{
    Box box;
    QStringList inner;
    for (const QString &declaration : style.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int colon = declaration.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString name = declaration.left(colon).trimmed().toLower();
        const QString value = declaration.mid(colon + 1).trimmed();
        bool taken = false;
        if (name == QLatin1String("width")) {
            if (const auto px = pixels(value)) {
                box.width = std::max(0.0, *px);
                taken = true;
            }
        } else if (name == QLatin1String("padding")) {
            taken = setPadding(box, value);
        } else if (name.startsWith(QLatin1String("padding-"))) {
            if (const auto px = pixels(value)) {
                const qreal p = std::max(0.0, *px);
                const QString side = name.mid(8);
                if (side == QLatin1String("top")) box.top = p;
                else if (side == QLatin1String("right")) box.right = p;
                else if (side == QLatin1String("bottom")) box.bottom = p;
                else if (side == QLatin1String("left")) box.left = p;
                taken = true;
            }
        }
        if (!taken)
            inner << name + QLatin1Char(':') + withUnits(name, value);
    }
    box.innerStyle = inner.join(QStringLiteral("; "));
    return box;
}

QString styleSheetOf(const QString &page)
{
    static const QRegularExpression style(QStringLiteral("<style[^>]*>(.*?)</style>"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    QString sheet;
    auto it = style.globalMatch(page);
    while (it.hasNext())
        sheet += it.next().captured(1) + QLatin1Char('\n');
    return sheet;
}

QString escapedAttribute(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('"'), QStringLiteral("&quot;"));
}

// The margin of the first or last block.  The layout leaves it out, as a
// browser does when it collapses through the edge of a block without
// padding; with padding the browser keeps it inside.
qreal edgeMargin(const QTextDocument &doc, bool top)
{
    const QTextBlock block = top ? doc.firstBlock() : doc.lastBlock();
    if (!block.isValid() || doc.frameAt(block.position()) != doc.rootFrame())
        return 0;
    return top ? block.blockFormat().topMargin() : block.blockFormat().bottomMargin();
}

qint16 tableValue(const QByteArray &table, int offset)
{
    if (table.size() < offset + 2)
        return 0;
    return qint16((quint8(table[offset]) << 8) | quint8(table[offset + 1]));
}

// The browser's normal line height for a font: ascent, descent and line gap
// of the font file (the OS/2 typographic ones when the font asks for them),
// each rounded to whole pixels.
int browserLineHeight(const QFont &font, qreal pixelSize)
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
        return int(std::lround(m.ascent()) + std::lround(m.descent()) + std::lround(std::max(0.0, m.leading())));
    }
    const bool useTypo = os2.size() >= 74 && (tableValue(os2, 62) & 0x80);
    const int ascent = useTypo ? tableValue(os2, 68) : tableValue(hhea, 4);
    const int descent = -(useTypo ? tableValue(os2, 70) : tableValue(hhea, 6));
    const int gap = useTypo ? tableValue(os2, 72) : tableValue(hhea, 8);
    const qreal k = pixelSize / unitsPerEm;
    return int(std::lround(ascent * k) + std::lround(descent * k) + std::lround(std::max(0, gap) * k));
}

// Browser-sized pixels of a character format's font.
qreal pixelSizeOf(const QFont &font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() * 96.0 / 72.0 : font.pixelSize();
}

// Brings the parsed document to the browser's rules: font sizes given in
// pixels scale with the layout like everything else, and a line break at
// the end of a block adds no line.
void adjustToBrowser(QTextDocument &doc)
{
    QTextCursor cursor(&doc);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QFont font = fragment.charFormat().font();
            if (font.pixelSize() > 0) {
                QTextCharFormat points;
                points.setFontPointSize(font.pixelSize() * 72.0 / 96.0);
                cursor.setPosition(fragment.position());
                cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
                cursor.mergeCharFormat(points);
            }
        }
        while (block.text().endsWith(QChar::LineSeparator) && block.length() > 1) {
            cursor.setPosition(block.position() + block.length() - 2);
            cursor.deleteChar();
        }
    }
}

bool onlyLineBreaks(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == QChar::LineSeparator; });
}

// The browser's height of the block's text between two positions: that of
// the highest font on it.
int browserLineHeight(const QTextBlock &block, int from, int to)
{
    int height = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = fragment.position() - block.position();
        if (start >= to || start + fragment.length() <= from || onlyLineBreaks(fragment.text()))
            continue;
        const QFont font = fragment.charFormat().font();
        height = std::max(height, browserLineHeight(font, pixelSizeOf(font)));
    }
    if (height == 0) {
        const QFont font = block.charFormat().font();
        height = browserLineHeight(font, pixelSizeOf(font));
    }
    return height;
}

// Gives every line the height the browser gives it.  A block takes the
// height of its highest line; in the flow of the measured block (not inside
// a table, where cells stand side by side) the lower lines are then
// accounted one by one.  Returns what that accounting takes off the
// layout's height, in browser pixels.
qreal applyBrowserLineHeights(QTextDocument &doc)
{
    struct Heights { QTextBlock block; std::vector<int> lines; };
    std::vector<Heights> all;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        Heights h{block, {}};
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            h.lines.push_back(browserLineHeight(block, line.textStart(), line.textStart() + line.textLength()));
        }
        if (h.lines.empty())
            h.lines.push_back(browserLineHeight(block, 0, block.length()));
        all.push_back(std::move(h));
    }
    qreal saved = 0;
    QTextCursor cursor(&doc);
    for (const Heights &h : all) {
        const int highest = *std::max_element(h.lines.begin(), h.lines.end());
        if (doc.frameAt(h.block.position()) == doc.rootFrame())
            for (int line : h.lines)
                saved += highest - line;
        QTextBlockFormat format;
        format.setLineHeight(highest, QTextBlockFormat::FixedHeight); // the layout scales it
        cursor.setPosition(h.block.position());
        cursor.mergeBlockFormat(format);
    }
    return saved;
}

} // namespace

DivMeasurer::DivMeasurer(const QString &blankPage)
{
    QFile file(blankPage);
    if (file.open(QIODevice::ReadOnly))
        m_baseStyleSheet = styleSheetOf(QString::fromUtf8(file.readAll()));
}

int DivMeasurer::measure(const QString &style, const QString &content, bool height) const
{
    const Box box = parseStyle(style);

    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(DotsPerMeterScaled);
    device.setDotsPerMeterY(DotsPerMeterScaled);

    ClosedDocument doc;
    doc.documentLayout()->setPaintDevice(&device);
    doc.setUseDesignMetrics(true);
    doc.setDocumentMargin(0);
    // Lines break at blanks only, never inside a word that does not fit.
    QTextOption wrapping = doc.defaultTextOption();
    wrapping.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(wrapping);
    doc.setDefaultStyleSheet(QString::fromLatin1(BrowserDefaults) + m_baseStyleSheet);
    doc.setHtml(QStringLiteral("<html><body><div style=\"") + escapedAttribute(box.innerStyle)
                + QStringLiteral("\">") + content + QStringLiteral("</div></body></html>"));
    adjustToBrowser(doc);
    const qreal available = box.width ? *box.width : PageWidth - box.left - box.right;
    doc.setTextWidth(std::max(0.0, available) * Scale);

    if (height) {
        const qreal saved = applyBrowserLineHeights(doc);
        qreal h = doc.documentLayout()->documentSize().height() / Scale - saved;
        if (box.top > 0)
            h += edgeMargin(doc, true) / Scale;
        if (box.bottom > 0)
            h += edgeMargin(doc, false) / Scale;
        return int(std::lround(h + box.top + box.bottom));
    }
    // A block too narrow for an unbreakable line grows to hold it.
    const qreal inner = box.width ? std::max(*box.width, doc.idealWidth() / Scale) : available;
    return int(std::ceil(inner - 0.01) + box.left + box.right);
}
