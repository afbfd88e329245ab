#include "DivMeasurer.h"

#include "AppError.h"
#include "BrowserStyleSheet.h"
#include "InlineShortcuts.h"
#include "MeasuredNumbers.h"
#include "MeasuringContainer.h"
#include "MeasuringDocument.h"
#include "MeasuringElements.h"
#include "MeasuringMargins.h"
#include "MeasuringWork.h"
#include "ShownAttributes.h"
#include "WholeHeight.h"

#include <litehtml/litehtml.h>

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char *const MeasuredId = "myCode";
// The content stands this deep in the measured page: in the measured block
// in the body.
constexpr int ContentDepth = 3;

QString escapedAttribute(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('"'), QStringLiteral("&quot;"));
}

bool isBlockTag(const QString &name)
{
    static const QRegularExpression blocks(QStringLiteral(
        "^(address|article|aside|blockquote|body|caption|center|dd|details|dialog|dir|div|dl|dt|fieldset|figcaption|"
        "figure|footer|form|h[1-6]|header|hgroup|hr|legend|li|listing|main|marquee|menu|nav|ol|p|plaintext|pre|"
        "section|summary|table|tbody|td|tfoot|th|thead|tr|ul|xmp)$"));
    return blocks.match(name).hasMatch();
}

bool isContentTag(const QString &name)
{
    static const QRegularExpression contents(
        QStringLiteral("^(img|input|select|textarea|button|object|embed|iframe|applet)$"));
    return contents.match(name).hasMatch();
}

// The engine's parser puts the text that follows a formatted word inside a
// form after the form ("<form><b>a</b> b</form>" gives "b" a line of its own
// below the form's margin), which the browser never does.  A division that
// stands for the form keeps its text inside; it gets the form's margin.
QString withFormsAsDivisions(QString content)
{
    static const QRegularExpression formStart(QStringLiteral("<\\s*form(?=[\\s/>])"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression formEnd(QStringLiteral("<\\s*/\\s*form\\s*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    return content.replace(formStart, QStringLiteral("<div data-form")).replace(formEnd, QStringLiteral("</div>"));
}

// Options for the matches over content: it is checked once, not at every
// match, where each check would read it from the start, which a long text
// pays for thousands of times.
QRegularExpression::MatchOptions checkedOnce(const QString &content)
{
    return content.isValidUtf16() ? QRegularExpression::DontCheckSubjectStringMatchOption
                                  : QRegularExpression::NoMatchOption;
}

// A comment is no element to the browser, but one to the engine: after a
// text's last block it would keep that block from being the last child.
// Comments in scripts, styles, text areas and the raw text of a noscript are
// their text, and stay.
QString withoutComments(const QString &content)
{
    static const QRegularExpression commentOrRawText(
        QStringLiteral("<!--(?:-?>|.*?--!?>)|<(script|style|textarea|noembed)(?=[\\s/>])"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression rawTextEnd(QStringLiteral("</(script|style|textarea|noembed)\\s*>"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression::MatchOptions checked = checkedOnce(content);
    QString out;
    qsizetype from = 0;
    for (;;) {
        const QRegularExpressionMatch m =
            commentOrRawText.match(content, from, QRegularExpression::NormalMatch, checked);
        if (!m.hasMatch())
            break;
        if (m.capturedLength(1) == 0) {
            out += content.mid(from, m.capturedStart() - from);
            from = m.capturedEnd();
            continue;
        }
        const QRegularExpressionMatch end =
            rawTextEnd.match(content, m.capturedEnd(), QRegularExpression::NormalMatch, checked);
        const qsizetype stop = end.hasMatch() ? end.capturedEnd() : content.size();
        out += content.mid(from, stop - from);
        from = stop;
    }
    return out + content.mid(from);
}

// The visitors' browser runs scripts: it reads what a <noscript> holds as
// raw text up to its first end tag, and hides it.  The engine's parser,
// which runs none, would read it as markup (whose blocks close the
// paragraph around it and show); it reads a <noembed> as the browser reads
// the <noscript>.
QString withNoscriptsAsRawText(QString content)
{
    static const QRegularExpression noscript(QStringLiteral("<(/?)noscript(?=[\\s/>])"),
                                             QRegularExpression::CaseInsensitiveOption);
    return content.replace(noscript, QStringLiteral("<\\1noembed"));
}

// The browser gives a line that holds only a line break the height of a
// line, and a line where an inline element (a span of a larger font, say)
// starts with a break the height of that element's line; the engine gives
// either none.  A zero-width space before each such break makes the line
// hold text in the element's font, and changes nothing else.  What a
// <noembed> holds, the raw text of a <noscript>, is no text on the line.
QString withLinesOfBreaks(const QString &content)
{
    static const QRegularExpression tag(QStringLiteral("<(/?)([a-zA-Z][a-zA-Z0-9]*)[^>]*>"));
    static const QRegularExpression scriptEnd(QStringLiteral("</(script|style|textarea|noembed)\\s*>"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression::MatchOptions checked = checkedOnce(content);
    auto tagFrom = [&](int at) { return tag.match(content, at, QRegularExpression::NormalMatch, checked); };
    QString out;
    bool atLineStart = true;
    bool inlineOpened = false; // an inline element opened since the last text
    int from = 0;
    while (from < content.size()) {
        const QRegularExpressionMatch m = tagFrom(from);
        const int textEnd = m.hasMatch() ? int(m.capturedStart()) : int(content.size());
        const QString text = content.mid(from, textEnd - from);
        if (!text.trimmed().isEmpty()) {
            atLineStart = false;
            inlineOpened = false;
        }
        out += text;
        if (!m.hasMatch())
            break;
        const QString name = m.captured(2).toLower();
        from = int(m.capturedEnd());
        const bool opening = m.captured(1).isEmpty();
        if (name == QLatin1String("br")) {
            if (atLineStart || inlineOpened)
                out += QStringLiteral("&#8203;");
            atLineStart = true;
            inlineOpened = false;
        } else if (isBlockTag(name)) {
            atLineStart = true;
            inlineOpened = false;
        } else if (isContentTag(name) && opening) {
            atLineStart = false;
            inlineOpened = false;
        } else if (opening) {
            inlineOpened = true;
        }
        out += m.captured(0);
        if (opening
            && (name == QLatin1String("script") || name == QLatin1String("style") || name == QLatin1String("textarea")
                || name == QLatin1String("noembed"))) {
            // Their text is no markup: copied as it stands up to their end.
            const QRegularExpressionMatch end =
                scriptEnd.match(content, from, QRegularExpression::NormalMatch, checked);
            const int stop = end.hasMatch() ? int(end.capturedStart()) : int(content.size());
            out += content.mid(from, stop - from);
            from = stop;
        }
    }
    return out;
}

// From how deep the measured page may leave out formatting that repeats
// its parent's (MeasuringDocument::create): all through the content, for
// content that brings no style sheet of its own (the page's pick no
// formatting element by its place).
int mergedFormattingDepth(const QString &content)
{
    if (content.contains(QStringLiteral("<style"), Qt::CaseInsensitive)
        || content.contains(QStringLiteral("<link"), Qt::CaseInsensitive))
        return MeasuringDocument::KeepsAllElements;
    return ContentDepth;
}

// The right edge of what an element and its descendants show, in page
// coordinates: lines that overflow a narrow block count.
int rightmostEdge(const litehtml::element::ptr &element)
{
    if (!element->is_visible())
        return 0;
    const litehtml::position box = element->get_placement();
    int right = box.right() + element->padding_right() + element->border_right();
    for (size_t i = 0; i < element->get_children_count(); ++i)
        right = std::max(right, rightmostEdge(element->get_child(int(i))));
    return right;
}

// The bottom edge of what the descendants of an element show, in page
// coordinates: a box that a negative margin pulls up, or one lower than
// its content, leaves what follows or what it holds hanging below it,
// which the browser shows.  What a box clips, and what stands out of the
// flow (placed by the page's own positions), is no part of it.
int lowestEdge(const litehtml::element::ptr &element)
{
    int lowest = 0;
    std::vector<litehtml::element::ptr> pending;
    for (size_t i = 0; i < element->get_children_count(); ++i)
        pending.push_back(element->get_child(int(i)));
    while (!pending.empty()) {
        const litehtml::element::ptr box = pending.back();
        pending.pop_back();
        const litehtml::element_position position = box->get_element_position();
        if (!box->is_visible() || position == litehtml::element_position_absolute
            || position == litehtml::element_position_fixed)
            continue;
        // The engine's coordinates of a captioned table's rows lie lower
        // than the rows it lays the table out around: a table's own box
        // holds what it lays out, its rows grown to hold their cells.
        const litehtml::style_display display = box->get_display();
        const bool table = display == litehtml::display_table || display == litehtml::display_inline_table;
        const litehtml::position placed = box->get_placement();
        lowest = std::max(lowest, placed.bottom() + box->padding_bottom() + box->border_bottom());
        if (table || box->get_overflow() != litehtml::overflow_visible)
            continue;
        for (size_t i = 0; i < box->get_children_count(); ++i)
            pending.push_back(box->get_child(int(i)));
    }
    return lowest;
}

// A length laid out, as a browser gives it: no longer than the longest
// it lays out.
int measuredLength(qint64 laidOut)
{
    return MeasuredNumbers::clampedLength(laidOut);
}

// Whether the lengths laid out in element may have run past the engine's
// integers: its boxes are each no longer than the longest length a
// browser lays out, but where dozens of them stand one after another
// their sum wraps (to nothing, at worst), which a browser's never does:
// it stops at its longest length.  Looks for boxes whose children add up
// to a good part of what the integers hold.
bool mayHaveWrapped(const litehtml::element::ptr &element, bool height)
{
    constexpr qint64 Wrapping = qint64(1) << 30;
    std::vector<litehtml::element::ptr> pending{element};
    while (!pending.empty()) {
        const litehtml::element::ptr box = pending.back();
        pending.pop_back();
        qint64 children = 0;
        for (size_t i = 0; i < box->get_children_count(); ++i) {
            const litehtml::element::ptr child = box->get_child(int(i));
            children += height ? child->height() : child->width();
            pending.push_back(child);
        }
        if (children >= Wrapping)
            return true;
    }
    return false;
}

} // namespace

DivMeasurer::DivMeasurer(const QString &blankPage)
    : m_context(std::make_unique<litehtml::context>())
    , m_container(std::make_unique<MeasuringContainer>(PageWidth))
{
    QFile file(blankPage);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(AppError::FileNotFound,
                       AppError::standardDescription(AppError::FileNotFound) + QStringLiteral(": ") + blankPage);
    const QString page = QString::fromUtf8(file.readAll());
    static const QRegularExpression bodyStart(QStringLiteral("<body[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bodyEnd(QStringLiteral("</body\\s*>"), QRegularExpression::CaseInsensitiveOption);
    const auto start = bodyStart.match(page);
    const auto end = start.hasMatch() ? bodyEnd.match(page, start.capturedEnd()) : QRegularExpressionMatch();
    if (start.hasMatch() && end.hasMatch()) {
        m_pageStart = page.left(start.capturedEnd());
        m_pageEnd = page.mid(end.capturedStart());
    } else {
        // A page without a body still gets one from the browser.
        m_pageStart = page + QStringLiteral("<body>");
        m_pageEnd = QStringLiteral("</body>");
    }
    m_context->load_master_stylesheet(BrowserStyleSheet::text());
}

DivMeasurer::~DivMeasurer() = default;

int DivMeasurer::measure(const QString &style, const QString &content, bool height) const
{
    return measured(style, content, height).pixels;
}

DivMeasurer::Size DivMeasurer::measured(const QString &style, const QString &content, bool height) const
{
    // The block stands for the cell of the page's box, a formatting root of
    // its own that holds the floats in it, unless the caller shows it
    // otherwise.
    const QString blockStyle = QStringLiteral("display:flow-root; ")
                               + MeasuringElements::withFontLonghands(
                                   QString::fromStdString(MeasuredNumbers::measuredCss(style.toStdString())));
    const QString page = m_pageStart + QStringLiteral("<div id=\"") + QLatin1String(MeasuredId)
                         + QStringLiteral("\" style=\"") + escapedAttribute(blockStyle) + QStringLiteral("\">")
                         + withLinesOfBreaks(withFormsAsDivisions(
                             withoutComments(ShownAttributes::withUnshownBlanked(withNoscriptsAsRawText(content)))))
                         + QStringLiteral("</div>")
                         + m_pageEnd;
    m_container->startDocument();
    const litehtml::document::ptr doc =
        MeasuringDocument::create(page.toUtf8(), *m_container, *m_context, mergedFormattingDepth(content));
    const litehtml::element::ptr block = doc->root()->select_one(std::string("#") + MeasuredId);
    if (!block)
        return {};
    InlineShortcuts::take(doc->root());
    if (!MeasuringWork::spent()) {
        MeasuringMargins::resolve(block);
        MeasuringElements::layOut(*doc, PageWidth);
    }
    if (MeasuringWork::spent())
        return {height ? measuredLength(WholeHeight::of(style, content)) : PageWidth, true};
    if (mayHaveWrapped(block, height))
        return {MeasuredNumbers::MaxLength, false};
    const litehtml::margins padding = block->get_paddings();
    const litehtml::margins borders = block->get_borders();
    const litehtml::position box = block->get_position();
    if (height) {
        const qint64 laidOut = qint64(box.height) + padding.top + padding.bottom + borders.top + borders.bottom;
        const qint64 shown = qint64(lowestEdge(block)) + padding.bottom + borders.bottom - block->get_placement().y;
        return {measuredLength(std::max(laidOut, shown)), false};
    }
    // A block too narrow for a line that cannot break grows to hold it.
    const int left = block->get_placement().x;
    int inner = box.width;
    for (size_t i = 0; i < block->get_children_count(); ++i)
        inner = std::max(inner, rightmostEdge(block->get_child(int(i))) - left);
    return {measuredLength(qint64(inner) + padding.left + padding.right + borders.left + borders.right), false};
}
