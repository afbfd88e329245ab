#include "WholeHeight.h"

#include "MeasuredNumbers.h"
#include "MeasuredPictures.h"
#include "TypedToken.h"
#include "WorstSheets.h"
#include "WorstStyle.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// The page's font size.
constexpr double MediumFont = 16;
// A line of a font, in its size, at most: its normal line height, and the
// room its letters take above and below the baseline where fonts of other
// proportions share the line.
constexpr double NormalLine = 1.5;
constexpr double FontHeight = 1.5;
// How wide a character is at most, in its font's size: an ASCII one, one
// of the widest ASCII ones, any other; a tab.
constexpr double NarrowGlyph = 1.2;
constexpr double WideGlyph = 1.6;
constexpr double OtherGlyph = 2;
constexpr double TabGlyph = 8;
// A field's rows and frame at most: each row a line, and its paddings,
// borders and scroll bar.
constexpr double FieldFrame = 24;
constexpr int DefaultAreaRows = 2;
constexpr int DefaultListRows = 4;
constexpr double CheckBoxHeight = 20;
constexpr double MeterHeight = 20;
constexpr double AudioHeight = 54;
// A frame, a video, a canvas, an embedded object: 300 x 150 unless sized;
// a marquee that scrolls up or down is 200 high.
constexpr double DefaultBoxWidth = 300;
constexpr double DefaultBoxHeight = 150;
constexpr double UpDownMarqueeHeight = 200;
// The sizes of <font size="1"> to <font size="7">.
constexpr double FontTagSizes[7] = {10, 13, 16, 18, 24, 32, 48};
// A width nothing may reach: a float whose width is unknown leaves no
// width known beside it.
constexpr double Unknown = std::numeric_limits<double>::infinity();

// The browser's own rules, as far as they size an element: the rendering
// rules of HTML (in quirks mode, a form keeps a margin below it and a
// table sets its font anew).
const char *const BrowserRules = R"css(
address, blockquote, center, dialog, div, figure, figcaption, footer, form, header, hr, legend, listing, main, p,
plaintext, pre, search, xmp, article, aside, h1, h2, h3, h4, h5, h6, hgroup, nav, section, dir, dd, dl, dt, menu,
ol, ul, li, details, summary, fieldset, optgroup, table, caption, thead, tbody, tfoot, tr, td, th, rt, rtc,
math, mrow, mfrac, msub, msup, msubsup, munder, mover, munderover, mtable, mtr, mtd, mroot, msqrt
{ display: block }
button, marquee, meter, progress { display: inline-block }
blockquote, figure { margin: 1em 40px }
p, dl, listing, plaintext, pre, xmp { margin: 1em 0 }
dir, menu, ol, ul { margin: 1em 0; padding-left: 40px }
dd { margin-left: 40px }
h1 { margin: 0.67em 0; font-size: 2em }
h2 { margin: 0.83em 0; font-size: 1.5em }
h3 { margin: 1em 0; font-size: 1.17em }
h4 { margin: 1.33em 0 }
h5 { margin: 1.67em 0 }
h6 { margin: 2.33em 0 }
hr { margin: 0.5em 0; border-width: 1px }
fieldset { margin: 0 2px; border: 2px groove; padding: 0.35em 0.75em 0.625em }
legend { padding: 0 2px }
form { margin-bottom: 1em }
pre, listing, plaintext, xmp, textarea { white-space: pre }
table { border-spacing: 2px; font-size: medium }
td, th { padding: 1px }
big { font-size: larger }
sub, sup { vertical-align: super }
iframe { border: 2px inset }
)css";

const WorstSheets &browserSheet()
{
    static const WorstSheets sheet = [] {
        WorstSheets rules;
        rules.read(QString::fromLatin1(BrowserRules));
        return rules;
    }();
    return sheet;
}

bool isAsciiAlphanumeric(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// How wide a character is at most, in its font's size.
double glyphWidth(QChar c)
{
    if (c.unicode() >= 0x80)
        return OtherGlyph;
    static const QString wide = QStringLiteral("%@mMwW");
    return wide.contains(c) ? WideGlyph : NarrowGlyph;
}

bool isTag(const QString &name, std::initializer_list<const char *> tags)
{
    for (const char *tag : tags)
        if (name == QLatin1String(tag))
            return true;
    return false;
}

bool isVoid(const QString &name)
{
    return isTag(name, {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "image", "img",
                        "input", "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

// Elements whose content the page does not show (their own box aside).
bool hidesContent(const QString &name)
{
    return isTag(name, {"select", "datalist", "template", "video", "audio", "canvas", "iframe", "meter", "progress"});
}

// Elements that stand in a line as a box of a size of their own.
bool isReplaced(const QString &name)
{
    return isTag(name, {"img", "image", "svg", "iframe", "embed", "object", "applet", "video", "canvas", "audio",
                        "input", "select", "textarea", "meter", "progress"});
}

// The raw text an element holds, as a browser that runs scripts reads it;
// none for an element that holds markup.
std::optional<TypedToken::RawText> rawTextOf(const QString &name)
{
    if (name == QLatin1String("script"))
        return TypedToken::RawText::Script;
    if (name == QLatin1String("plaintext"))
        return TypedToken::RawText::Endless;
    if (isTag(name, {"style", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "noscript"}))
        return TypedToken::RawText::UpToEndTag;
    return std::nullopt;
}

// An attribute's number as browsers read it (MeasuredNumbers), as typed or
// as the engine is given it; none where they read none.
std::optional<QString> attributeNumber(const QString &tag, const QString &name, const QString &value)
{
    const std::string typed = value.toStdString();
    const MeasuredNumbers::Attribute read = MeasuredNumbers::measuredAttribute(tag.toStdString(), name.toStdString(), typed);
    if (read.reading == MeasuredNumbers::Attribute::Reading::Dropped)
        return std::nullopt;
    return read.reading == MeasuredNumbers::Attribute::Reading::Replaced ? QString::fromStdString(read.value) : value;
}

// An attribute's whole number of pixels as browsers read it; none where
// they read none.
std::optional<double> attributePixels(const QString &tag, const QString &name, const QString &value)
{
    const std::optional<QString> number = attributeNumber(tag, name, value);
    const std::optional<qint64> whole = number ? MeasuredNumbers::htmlInteger(number->toStdString()) : std::nullopt;
    if (!whole)
        return std::nullopt;
    return double(std::max<qint64>(0, *whole));
}

// An SVG picture's viewBox: its height over its width; none when it is
// not four numbers, the last two above 0.
std::optional<double> heightPerWidthOf(const QString &viewBox)
{
    const QStringList numbers = viewBox.simplified().replace(QLatin1Char(','), QLatin1Char(' ')).split(
        QLatin1Char(' '), Qt::SkipEmptyParts);
    if (numbers.size() != 4)
        return std::nullopt;
    bool wide = false;
    bool high = false;
    const double width = numbers[2].toDouble(&wide);
    const double height = numbers[3].toDouble(&high);
    if (!wide || !high || !(width > 0) || !(height > 0) || !std::isfinite(height / width))
        return std::nullopt;
    return height / width;
}

struct Attributes
{
    QHash<QString, QString> values;
    qsizetype characters = 0;

    [[nodiscard]] QString value(const char *name) const { return values.value(QLatin1String(name)); }
    [[nodiscard]] bool has(const char *name) const { return values.contains(QLatin1String(name)); }
};

Attributes attributesAt(const QString &content, qsizetype lessThan)
{
    Attributes attributes;
    for (TypedToken::Attribute &attribute : TypedToken::attributesAt(content, lessThan)) {
        attributes.characters += attribute.value.size();
        attributes.values.insert(attribute.name, std::move(attribute.value));
    }
    return attributes;
}

// The walk through a text, each element at the most it may take.
class Walk
{
public:
    Walk(const QString &blockStyle, const QString &content)
        : m_content(content)
    {
        readSheets();
        WorstStyle root;
        root.read(blockStyle);
        WorstStyle generated;
        m_sheets.addTo(root, generated, QStringLiteral("div"), {}, {});
        browserSheet().addTo(root, generated, QStringLiteral("div"), {}, {});
        // The page's font and line height, which the box inherits.
        WorstStyle page;
        for (const QString &around : {QStringLiteral("html"), QStringLiteral("body")})
            m_sheets.addTo(page, generated, around, {}, {});
        const double pageFont = std::max(MediumFont * std::max(1.0, page.fontFactor), page.fontPixels);
        Open box;
        box.name = QStringLiteral("div");
        box.block = true;
        box.font = std::max(pageFont * std::max(1.0, root.fontFactor), root.fontPixels);
        box.lineFactor = std::max({NormalLine, root.lineHeightFactor, page.lineHeightFactor});
        box.linePixels = std::max(root.lineHeightPixels, page.lineHeightPixels);
        box.fontHeight = FontHeight * box.font;
        box.line = lineOf(box);
        box.keepsLineEnds = root.keepsLineEnds;
        box.breaksWords = root.breaksWords;
        box.vertical = root.vertical;
        const double width = root.width.pixels + root.width.ems * box.font;
        // A block whose width is not set in pixels may be as narrow as its
        // words, and as wide as a window.
        const bool set = width > 0 && root.width.percent == 0 && !root.shrinksToContent;
        box.widthAtMost = (set ? width : WorstStyle::ViewportPixels) + root.widening.in(box.font, width);
        box.width = set ? std::max(0.0, width - edgesBeside(root, box.font, width)) : 0;
        m_widest = std::max(m_widest, box.widthAtMost);
        m_boxEdges = edgesAbove(root, box.font, box.widthAtMost) + root.height.pixels;
        m_open.push_back(box);
    }

    qint64 height()
    {
        walk();
        while (m_open.size() > 1)
            close();
        Open &box = m_open.front();
        placeUnit();
        closeLine(box);
        const double deferred = m_deferredWidths * m_widest;
        const double whole = std::ceil(box.content + m_boxEdges + deferred);
        return std::isfinite(whole) ? qint64(std::clamp(whole, 0.0, double(MeasuredNumbers::MaxLength)))
                                    : MeasuredNumbers::MaxLength;
    }

private:
    // An element open, with what it passes on to what it holds; a block
    // adds up what it holds, line by line.
    struct Open
    {
        QString name;
        bool block = false;
        // A table row: the tallest of its cells counts.
        bool row = false;
        bool cell = false;
        bool table = false;
        bool hidden = false;
        bool foreign = false;
        // It may stand in a line as a box of its own.
        bool inlineBox = false;
        // Its font size, line height (the largest part of the font and in
        // pixels) and the line it gives its text at most, the height of
        // the tallest font around it, and how far its baseline shifts.
        double font = MediumFont;
        double lineFactor = NormalLine;
        double linePixels = 0;
        double fontHeight = FontHeight * MediumFont;
        double shift = 0;
        double line = 0;
        double letterSpacing = 0;
        double wordSpacing = 0;
        // How much it and what is around it is zoomed.
        double scale = 1;
        double tab = 0;
        bool keepsLineEnds = false;
        bool breaksWords = false;
        bool vertical = false;
        // A block: the width its lines have at least (0: unknown, as
        // narrow as a word) and at most (0: unknown), what it holds so
        // far, its own height and its edges.
        double width = 0;
        double widthAtMost = 0;
        double content = 0;
        double tallestCell = 0;
        double ownHeight = 0;
        double heightPerWidth = 0;
        double edges = 0;
        double perBox = 0;
        int boxes = 0;
        // A table: the spacing of its rows, and the padding and border its
        // cells get.
        double rowSpacing = 0;
        double cellPadding = 0;
        double cellBorder = 0;
        // A row: how wide its cells' widest words make it.
        double cellsWidth = 0;
        // The widest word or box it holds, and its edges beside.
        double widest = 0;
        double besides = 0;
        // The line under way: how much of its width is taken, how high it
        // is.
        bool lineOpen = false;
        double lineTaken = 0;
        double lineHeight = 0;
        bool blankBefore = true;
        size_t blockAt = 0;
    };

    // A word under way: what cannot break from what comes before.
    struct Unit
    {
        double width = 0;
        double textWidth = 0;
        double textLine = 0;
        qint64 breaks = 0;
        double boxes = 0;
        double tallestBox = 0;
        bool any = false;
    };

    // Every style sheet of the text, wherever it stands.
    void readSheets()
    {
        for (qsizetype at = m_content.indexOf(QLatin1Char('<')); at >= 0;) {
            const TypedToken token = TypedToken::at(m_content, at);
            if (!token.complete())
                break;
            qsizetype next = token.end;
            if (token.kind == TypedToken::Kind::StartTag && !token.selfClosing) {
                if (const std::optional<TypedToken::RawText> raw = rawTextOf(token.name)) {
                    next = TypedToken::rawTextEnd(m_content, token.end, token.name, *raw);
                    if (token.name == QLatin1String("style"))
                        m_sheets.read(QStringView(m_content).mid(token.end, next - token.end));
                }
            }
            at = m_content.indexOf(QLatin1Char('<'), next);
        }
        if (m_content.contains(QLatin1String("var("), Qt::CaseInsensitive))
            WorstStyle::setLargestCustomLength(largestCustomLength());
        else
            WorstStyle::setLargestCustomLength(0);
    }

    // The largest length any custom property of the text holds, each read
    // from its "--" up to its end or the next one.
    double largestCustomLength() const
    {
        double largest = 0;
        for (qsizetype at = m_content.indexOf(QLatin1String("--")); at >= 0;) {
            const qsizetype next = m_content.indexOf(QLatin1String("--"), at + 2);
            const qsizetype end = next < 0 ? m_content.size() : next;
            largest = std::max(largest, WorstStyle::customLengthAt(QStringView(m_content).mid(at, end - at)));
            at = next;
        }
        return largest;
    }

    void walk()
    {
        qsizetype text = 0;
        for (qsizetype at = m_content.indexOf(QLatin1Char('<')); at >= 0;) {
            const TypedToken token = TypedToken::at(m_content, at, top().foreign ? TypedToken::Content::Foreign
                                                                                   : TypedToken::Content::Html);
            if (token.kind == TypedToken::Kind::Text) {
                at = m_content.indexOf(QLatin1Char('<'), at + 1);
                continue;
            }
            addText(QStringView(m_content).mid(text, at - text));
            if (!token.complete()) {
                // What a tag never closed holds is text to a browser.
                text = at;
                break;
            }
            text = token.end;
            if (token.kind == TypedToken::Kind::StartTag)
                text = startTag(at, token);
            else if (token.kind == TypedToken::Kind::EndTag)
                endTag(token.name);
            else if (token.kind == TypedToken::Kind::CharacterData)
                addText(QStringView(m_content).mid(at, token.end - at));
            at = m_content.indexOf(QLatin1Char('<'), text);
        }
        addText(QStringView(m_content).mid(text));
    }

    // Where the text goes on after a start tag.
    qsizetype startTag(qsizetype at, const TypedToken &token)
    {
        const QString &name = token.name;
        const Attributes attributes = attributesAt(m_content, at);
        if (isTag(name, {"html", "body"}) && !top().foreign) {
            // Their attributes go to the page's, around the text.
            WorstStyle page;
            page.read(attributes.value("style"));
            Open &box = m_open.front();
            box.font = std::max(box.font, page.fontPixels);
            box.lineFactor = std::max(box.lineFactor, page.lineHeightFactor);
            box.linePixels = std::max(box.linePixels, page.lineHeightPixels);
            return token.end;
        }
        if (name == QLatin1String("br")) {
            forcedBreak();
            return token.end;
        }
        const bool foreign = top().foreign || name == QLatin1String("svg") || name == QLatin1String("math");
        const bool selfClosed = isVoid(name) || (foreign && token.selfClosing);
        open(name, attributes, foreign);
        if (selfClosed) {
            close();
            return token.end;
        }
        if (foreign)
            return token.end;
        const std::optional<TypedToken::RawText> raw = rawTextOf(name);
        if (!raw)
            return token.end;
        const qsizetype end = TypedToken::rawTextEnd(m_content, token.end, name, *raw);
        // Text shown as typed, lines and all.
        if (isTag(name, {"xmp", "plaintext"}))
            addText(QStringView(m_content).mid(token.end, end - token.end));
        return end;
    }

    void endTag(const QString &name)
    {
        if (name == QLatin1String("br")) {
            forcedBreak();
            return;
        }
        if (m_openCount.value(name) == 0) {
            // A browser makes an empty paragraph of a </p> that closes none.
            if (name == QLatin1String("p")) {
                open(name, {}, false);
                close();
            }
            return;
        }
        while (m_open.size() > 1 && top().name != name)
            close();
        if (m_open.size() > 1)
            close();
    }

    Open &top() { return m_open.back(); }
    Open &block() { return m_open[top().blockAt]; }

    // The worst of the element: the browser's rules, the text's, its
    // attributes and its style.
    WorstStyle worstOf(const QString &name, const Attributes &attributes, WorstStyle &generated) const
    {
        WorstStyle worst;
        const QString id = attributes.value("id").toLower();
        const QStringList classes =
            attributes.value("class").simplified().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        browserSheet().addTo(worst, generated, name, id, classes);
        m_sheets.addTo(worst, generated, name, id, classes);
        addPresentation(worst, name, attributes);
        worst.read(attributes.value("style"));
        return worst;
    }

    void addPresentation(WorstStyle &worst, const QString &name, const Attributes &attributes) const
    {
        for (const char *side : {"width", "height"}) {
            if (!attributes.has(side))
                continue;
            const std::optional<QString> number = attributeNumber(name, QLatin1String(side), attributes.value(side));
            if (!number)
                continue;
            // A bare number of an HTML attribute is pixels; an SVG picture's
            // is a length of CSS (where a bare number is pixels too).
            const bool bare = !number->isEmpty() && (number->back().isDigit() || number->back() == QLatin1Char('.'));
            worst.readDeclaration(QLatin1String(side), bare ? *number + QStringLiteral("px") : *number);
        }
        if (const std::optional<double> border = attributePixels(name, QStringLiteral("border"), attributes.value("border"));
            border && attributes.has("border"))
            worst.read(QStringLiteral("border-width:%1px").arg(*border));
        for (const auto &[attribute, property] : {std::pair{"vspace", "margin-top"}, std::pair{"vspace", "margin-bottom"},
                                                  std::pair{"hspace", "margin-left"}, std::pair{"hspace", "margin-right"}})
            if (const std::optional<double> space = attributePixels(name, QLatin1String(attribute), attributes.value(attribute)))
                worst.read(QStringLiteral("%1:%2px").arg(QLatin1String(property)).arg(*space));
        const QString align = attributes.value("align").trimmed().toLower();
        if ((align == QLatin1String("left") || align == QLatin1String("right"))
            && (isReplaced(name) || name == QLatin1String("table")))
            worst.read(QStringLiteral("float:left"));
        if (name == QLatin1String("font") && attributes.has("size"))
            worst.fontPixels = std::max(worst.fontPixels, fontTagSize(attributes.value("size")));
        if (name == QLatin1String("hr"))
            if (const std::optional<double> size = attributePixels(name, QStringLiteral("size"), attributes.value("size")))
                worst.height.takeMax({*size, 0, 0});
    }

    static double fontTagSize(const QString &value)
    {
        const QString typed = value.trimmed();
        const std::optional<qint64> number = MeasuredNumbers::htmlInteger(typed.toStdString());
        if (!number)
            return 0;
        qint64 size = *number;
        if (typed.startsWith(QLatin1Char('+')) || typed.startsWith(QLatin1Char('-')))
            size += 3;
        return FontTagSizes[std::clamp<qint64>(size, 1, 7) - 1];
    }

    // A length in pixels: its part of a width it may know, or none.
    double pixelsOf(const WorstStyle::Length &length, double font, double width)
    {
        if (length.percent > 0 && width <= 0)
            m_deferredWidths += length.percent / 100;
        return length.pixels + length.ems * font + (width > 0 ? length.percent / 100 * width : 0);
    }

    double edgesAbove(const WorstStyle &worst, double font, double width)
    {
        double edges = 0;
        for (const WorstStyle::Length *length : {&worst.marginTop, &worst.marginBottom, &worst.paddingTop,
                                                 &worst.paddingBottom, &worst.borderTop, &worst.borderBottom,
                                                 &worst.offsetTop, &worst.offsetBottom})
            edges += pixelsOf(*length, font, width);
        return edges;
    }

    static double edgesBeside(const WorstStyle &worst, double font, double width)
    {
        double edges = 0;
        for (const WorstStyle::Length *length : {&worst.marginLeft, &worst.marginRight, &worst.paddingLeft,
                                                 &worst.paddingRight, &worst.borderLeft, &worst.borderRight})
            edges += length->in(font, width);
        return edges;
    }

    static double lineOf(const Open &open) { return std::max(open.lineFactor * open.font, open.linePixels) + open.fontHeight + open.shift; }

    void open(const QString &name, const Attributes &attributes, bool foreign)
    {
        const Open parent = top();
        const double containing = block().width;
        const double containingAtMost = block().widthAtMost;
        WorstStyle generated;
        const WorstStyle worst = worstOf(name, attributes, generated);
        Open element;
        element.name = name;
        element.foreign = foreign;
        element.hidden = parent.hidden || hidesContent(name);
        const double zoom = std::max(1.0, worst.zoom);
        element.scale = parent.scale * zoom;
        const double scale = element.scale;
        element.font = std::max(parent.font * std::max(1.0, worst.fontFactor), worst.fontPixels * parent.scale) * zoom;
        element.lineFactor = std::max(parent.lineFactor, worst.lineHeightFactor);
        element.linePixels = std::max(parent.linePixels * zoom, worst.lineHeightPixels * scale);
        element.fontHeight = std::max(parent.fontHeight, FontHeight * element.font);
        element.keepsLineEnds = parent.keepsLineEnds || worst.keepsLineEnds;
        element.breaksWords = parent.breaksWords || worst.breaksWords;
        element.vertical = parent.vertical || worst.vertical;
        element.letterSpacing = std::max(parent.letterSpacing, worst.letterSpacing.in(element.font, 0) * scale);
        element.wordSpacing = std::max(parent.wordSpacing, worst.wordSpacing.in(element.font, 0) * scale);
        element.tab = std::max(parent.tab, worst.tab.in(element.font, 0) * scale);
        const bool replaced = isReplaced(name) && !parent.foreign;
        element.table = name == QLatin1String("table");
        element.cell = isTag(name, {"td", "th"});
        element.row = name == QLatin1String("tr") && !worst.inlineBox;
        element.block = !replaced && (worst.block || element.table || element.cell);
        element.inlineBox = worst.inlineBox;
        if (element.table) {
            element.rowSpacing =
                std::max(worst.rowSpacing.in(element.font, 0),
                         attributePixels(name, QStringLiteral("cellspacing"), attributes.value("cellspacing")).value_or(0))
                * scale;
            element.cellPadding = attributePixels(name, QStringLiteral("cellpadding"), attributes.value("cellpadding")).value_or(0);
            element.cellBorder = attributes.has("border") ? 1 : 0;
        } else {
            element.rowSpacing = parent.rowSpacing;
            element.cellPadding = parent.cellPadding;
            element.cellBorder = parent.cellBorder;
        }
        if (!element.block)
            element.shift = parent.shift + pixelsOf(worst.verticalShift, element.font, 0) * scale;
        element.line = lineOf(element);
        const double above = (edgesAbove(worst, element.font, containingAtMost)
                              + (element.cell ? 2 * (element.cellPadding + element.cellBorder) : 0))
                             * scale;
        const double beside = edgesBeside(worst, element.font, containingAtMost) * scale;
        const double ownHeight = pixelsOf({worst.height.pixels, worst.height.ems, 0}, element.font, 0) * scale;
        const double ownWidth = (worst.width.pixels + worst.width.ems * element.font) * scale;
        m_widest = std::max(m_widest, ownWidth);
        if (worst.floats)
            m_floatsBeside += ownWidth > 0 && worst.width.percent == 0 ? ownWidth + beside : Unknown;
        ++m_openCount[name];
        if (replaced) {
            // A picture, a field, a frame: a box in the line.
            element.blockAt = parent.blockAt;
            m_open.push_back(element);
            if (!parent.hidden) {
                const Box box = boxOf(name, attributes, worst, m_open.back(), containingAtMost);
                placeBox({box.height * scale, box.width * scale + beside}, above + element.shift);
            }
            return;
        }
        if (!element.block) {
            element.blockAt = parent.blockAt;
            // An inline element's edges above and below hang out of its
            // lines; beside, they take room in them.
            if (!element.hidden)
                block().content += above;
            m_unit.width += beside;
            m_open.push_back(element);
            addGenerated(generated, attributes);
            return;
        }
        placeUnit();
        closeLine(block());
        element.edges = above;
        element.besides = beside;
        element.ownHeight = ownHeight;
        element.heightPerWidth = worst.heightPerWidth;
        element.perBox = pixelsOf(worst.perBox, element.font, 0) * scale;
        // A box as wide as its content may be wider than what it stands in,
        // and as narrow as its widest word.
        const bool shrinks = worst.shrinksToContent || element.table || element.cell;
        const bool narrow = shrinks || containing <= 0;
        double width = narrow ? 0 : containing - beside;
        if (ownWidth > 0 && worst.width.percent == 0)
            width = std::min(width, ownWidth - beside);
        else if (worst.width.percent > 0 && worst.width.percent < 100)
            width = std::min(width, containing * worst.width.percent / 100 - beside);
        element.width = std::max(0.0, width);
        if (!shrinks && containingAtMost > 0)
            element.widthAtMost = std::max({containingAtMost, ownWidth, containingAtMost * worst.width.percent / 100})
                                  + worst.widening.in(element.font, containingAtMost) * scale;
        m_widest = std::max(m_widest, element.widthAtMost);
        element.blockAt = m_open.size();
        m_open.push_back(element);
        // Its list marker may take room in its first line.
        if (worst.markerInside && name == QLatin1String("li"))
            top().content += top().line;
        if (name == QLatin1String("marquee")) {
            const QString direction = attributes.value("direction").toLower();
            if (direction == QLatin1String("up") || direction == QLatin1String("down"))
                top().ownHeight = std::max(top().ownHeight, UpDownMarqueeHeight * scale);
        }
        addGenerated(generated, attributes);
    }

    // What ::before and ::after add to an element just opened: their text
    // and edges.
    void addGenerated(const WorstStyle &generated, const Attributes &attributes)
    {
        const double characters = generated.generatedCharacters
                                  + (generated.generatesAttributeText ? double(attributes.characters) : 0);
        if (characters <= 0 && !generated.generatesPicture && !generated.height.isSet())
            return;
        const Open &element = top();
        if (element.hidden)
            return;
        const double font = std::max(element.font * std::max(1.0, generated.fontFactor), generated.fontPixels);
        const double line = std::max({generated.lineHeightFactor * font, generated.lineHeightPixels, element.line})
                            + FontHeight * font;
        Open &container = block();
        // Its edges and height, a picture it shows, and its text before and
        // after the content, each character wide and a place to break.
        container.content += 2 * (edgesAbove(generated, font, container.widthAtMost) + generated.height.in(font, 0))
                             + (generated.generatesPicture ? 2 * (MeasuredPictures::BrokenPictureSize + line) : 0);
        if (characters > 0) {
            const double width = 2 * characters * (OtherGlyph * font + element.letterSpacing);
            m_unit.any = true;
            m_unit.width += width;
            m_unit.textWidth += width;
            m_unit.textLine = std::max(m_unit.textLine, line);
            m_unit.breaks += qint64(std::min(2 * characters, 1e15));
            placeUnit();
        }
    }

    // A box in a line: its height (its edges apart) and its width.
    struct Box
    {
        double height = 0;
        double width = 0;
    };

    // The widest it may be is containing (0: unknown).
    Box boxOf(const QString &name, const Attributes &attributes, const WorstStyle &worst, const Open &element,
              double containing)
    {
        const double font = element.font;
        const double setHeight = worst.height.pixels + worst.height.ems * font;
        double setWidth = worst.width.pixels + worst.width.ems * font;
        if (setWidth <= 0 && worst.width.percent > 0)
            setWidth = containing > 0 ? containing * worst.width.percent / 100 : m_widest * worst.width.percent / 100;
        const double line = element.line;
        if (isTag(name, {"img", "image"}) || (name == QLatin1String("input") && attributes.value("type").toLower() == QLatin1String("image")))
            return pictureOf(attributes, setWidth, setHeight, worst.width.percent > 0 && containing <= 0, line);
        if (name == QLatin1String("svg")) {
            const std::optional<double> proportions = heightPerWidthOf(attributes.has("viewBox") ? attributes.value("viewBox")
                                                                                               : attributes.value("viewbox"));
            if (setHeight > 0)
                return {setHeight, setWidth > 0 ? setWidth : proportions ? setHeight / *proportions : DefaultBoxWidth};
            if (!proportions)
                return {DefaultBoxHeight, setWidth > 0 ? setWidth : DefaultBoxWidth};
            if (setWidth > 0 && worst.width.percent == 0)
                return {setWidth * *proportions, setWidth};
            // As wide as what it stands in, which may be as wide as the
            // widest the text lays out.
            const double percent = worst.width.percent > 0 ? worst.width.percent / 100 : 1;
            if (containing > 0)
                return {containing * percent * *proportions, containing * percent};
            m_deferredWidths += percent * *proportions;
            return {0, Unknown};
        }
        if (name == QLatin1String("input")) {
            const QString type = attributes.value("type").trimmed().toLower();
            if (type == QLatin1String("hidden"))
                return {};
            if (type == QLatin1String("checkbox") || type == QLatin1String("radio"))
                return {CheckBoxHeight, CheckBoxHeight};
            return {std::max(setHeight, line + FieldFrame), setWidth > 0 ? setWidth : Unknown};
        }
        if (name == QLatin1String("textarea")) {
            const double rows = attributePixels(name, QStringLiteral("rows"), attributes.value("rows")).value_or(DefaultAreaRows);
            return {std::max(setHeight, std::max(1.0, rows) * line + FieldFrame), setWidth > 0 ? setWidth : Unknown};
        }
        if (name == QLatin1String("select")) {
            double rows = attributePixels(name, QStringLiteral("size"), attributes.value("size")).value_or(0);
            if (attributes.has("multiple") && rows <= 0)
                rows = DefaultListRows;
            return {std::max(setHeight, std::max(1.0, rows) * (line + 4) + FieldFrame), setWidth > 0 ? setWidth : Unknown};
        }
        if (isTag(name, {"meter", "progress"}))
            return {std::max(setHeight, MeterHeight), setWidth > 0 ? setWidth : DefaultBoxWidth};
        if (name == QLatin1String("audio"))
            return attributes.has("controls") ? Box{std::max(setHeight, AudioHeight), setWidth > 0 ? setWidth : DefaultBoxWidth}
                                              : Box{};
        // A frame, a video, a canvas, an embedded object.
        return {setHeight > 0 ? setHeight : DefaultBoxHeight, setWidth > 0 ? setWidth : DefaultBoxWidth};
    }

    Box pictureOf(const Attributes &attributes, double setWidth, double setHeight, bool widthUnknown, double line)
    {
        if (setHeight > 0)
            return {setHeight, setWidth > 0 ? setWidth : Unknown};
        const QString src = attributes.value("src");
        auto known = m_pictures.constFind(src);
        if (known == m_pictures.constEnd())
            known = m_pictures.insert(src, MeasuredPictures::sizeOf(src));
        const QSize file = *known;
        if (!file.isValid() || file.isEmpty()) {
            // The sign of a missing picture, and the text it names beside
            // it, a line for each of its words.
            const qsizetype words = attributes.value("alt").split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
            return {MeasuredPictures::BrokenPictureSize + double(words) * line, setWidth > 0 ? setWidth : Unknown};
        }
        const double proportions = double(file.height()) / file.width();
        if (widthUnknown) {
            m_deferredWidths += proportions;
            return {double(file.height()), Unknown};
        }
        if (setWidth > 0)
            return {std::ceil(setWidth * proportions) + 1, setWidth};
        return {double(file.height()), double(file.width())};
    }

    // A box of the element just opened, in the line under way.
    void placeBox(const Box &box, double edges)
    {
        const Open &element = top();
        m_unit.any = true;
        m_unit.width += box.width;
        const double height = box.height + edges + element.line;
        m_unit.boxes += height;
        m_unit.tallestBox = std::max(m_unit.tallestBox, height);
        m_widest = std::max(m_widest, std::isfinite(box.width) ? box.width : 0.0);
    }

    void close()
    {
        Open element = std::move(m_open.back());
        m_open.pop_back();
        --m_openCount[element.name];
        if (!element.block)
            return;
        placeUnit(element);
        closeLine(element);
        double content = element.content + element.perBox * element.boxes;
        if (element.row)
            content += element.tallestCell;
        if (element.table)
            content += element.rowSpacing;
        double height = std::max({content, element.ownHeight, element.heightPerWidth * element.widthAtMost});
        if (element.heightPerWidth > 0 && element.widthAtMost <= 0)
            m_deferredWidths += element.heightPerWidth;
        height += element.edges;
        // As a box in a line, it makes the line as high as itself and the
        // line around it.
        if (element.inlineBox)
            height += top().line;
        m_widest = std::max(m_widest, element.widest + element.besides);
        Open &parent = block();
        ++parent.boxes;
        parent.widest = std::max(parent.widest, element.widest + element.besides);
        if (element.hidden || top().hidden)
            return;
        if (parent.row && element.cell) {
            parent.tallestCell = std::max(parent.tallestCell, height);
            parent.cellsWidth += element.widest + element.besides;
            m_widest = std::max(m_widest, parent.cellsWidth);
            return;
        }
        if (element.row)
            height += parent.rowSpacing;
        parent.content += height;
    }

    // Text in the element on top.
    void addText(QStringView text)
    {
        const Open &element = top();
        if (element.hidden || text.isEmpty())
            return;
        for (const QChar c : text) {
            if (TypedToken::isBlank(c)) {
                if (element.keepsLineEnds && (c == QLatin1Char('\n') || c == QLatin1Char('\r'))) {
                    forcedBreak();
                    continue;
                }
                placeUnit();
                Open &container = block();
                if (element.keepsLineEnds || !container.blankBefore) {
                    const double blank = (c == QLatin1Char('\t') ? std::max(TabGlyph * element.font, element.tab) : element.font)
                                         + element.wordSpacing + element.letterSpacing;
                    container.lineTaken += blank;
                    if (element.vertical)
                        container.content += blank;
                }
                container.blankBefore = true;
                continue;
            }
            // A character reference in text that keeps its line ends may
            // be one.
            if (element.keepsLineEnds && c == QLatin1Char('&'))
                forcedBreak();
            block().blankBefore = false;
            const double width = glyphWidth(c) * element.font + element.letterSpacing;
            m_unit.any = true;
            m_unit.width += width;
            m_unit.textWidth += width;
            m_unit.textLine = std::max(m_unit.textLine, element.line);
            if (element.breaksWords || !isAsciiAlphanumeric(c))
                ++m_unit.breaks;
        }
    }

    void forcedBreak()
    {
        if (top().hidden)
            return;
        placeUnit();
        Open &container = block();
        if (!container.lineOpen)
            container.content += top().line;
        closeLine(container);
        container.blankBefore = true;
    }

    void placeUnit() { placeUnit(block()); }

    // The word under way in the lines of container, where it fits, or on
    // lines of its own; a word wider than its line, which a browser may
    // break wherever it allows, takes no more than two lines for each
    // line it is wide, and one more, nor more than the pieces it may be
    // broken into.
    void placeUnit(Open &container)
    {
        if (!m_unit.any)
            return;
        const Unit unit = m_unit;
        m_unit = {};
        container.widest = std::max(container.widest, std::isfinite(unit.width) ? unit.width : 0.0);
        if (container.vertical) {
            container.content += unit.textWidth + unit.boxes;
            return;
        }
        const double width = container.width - m_floatsBeside;
        const double tallest = std::max(unit.textLine, unit.tallestBox);
        if (!(width > 0)) {
            // As narrow as a word: each piece a browser may break it at on
            // a line of its own.
            closeLine(container);
            container.content += double(unit.breaks + 1) * unit.textLine + unit.boxes;
            return;
        }
        if (container.lineOpen && container.lineTaken + unit.width <= width) {
            container.lineTaken += unit.width;
            container.lineHeight = std::max(container.lineHeight, tallest);
            return;
        }
        closeLine(container);
        if (unit.width <= width) {
            container.lineOpen = true;
            container.lineTaken = unit.width;
            container.lineHeight = tallest;
            return;
        }
        const double lines = std::min(std::floor(2 * unit.textWidth / width) + 2, double(unit.breaks + 1));
        container.content += lines * unit.textLine + unit.boxes;
    }

    static void closeLine(Open &container)
    {
        if (!container.lineOpen)
            return;
        container.content += container.lineHeight;
        container.lineOpen = false;
        container.lineTaken = 0;
        container.lineHeight = 0;
    }

    const QString &m_content;
    WorstSheets m_sheets;
    std::vector<Open> m_open;
    QHash<QString, int> m_openCount;
    Unit m_unit;
    // The box's own edges and height.
    double m_boxEdges = 0;
    // The widest the text may be laid out, and the parts of it that
    // heights take which depend on a width not known where they stand (a
    // picture's proportions, a padding in percent, in a table's cell).
    double m_widest = 0;
    double m_deferredWidths = 0;
    // How much of the width floats may take beside the lines after them.
    double m_floatsBeside = 0;
    // The sizes of the pictures read, by the address that names them.
    QHash<QString, QSize> m_pictures;
};

} // namespace

namespace WholeHeight {

qint64 of(const QString &blockStyle, const QString &content)
{
    return Walk(blockStyle, content).height();
}

} // namespace WholeHeight
