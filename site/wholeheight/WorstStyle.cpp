/*
 * Reads CSS declarations into the largest sizes they may give, without resolving the cascade. A
 * value is split into tokens, each token becomes a Length of pixels, ems and percent kept apart,
 * and readDeclaration() hands it to the field or reader for its property. Fields only grow or turn
 * true, so declarations and whole styles can be merged in any order. The parts of a Length are
 * added up in in(), once font size and width are known. Values with var() use a length held for
 * the thread, which must be set before they are read.
 */
#include "WorstStyle.h"

#include "TypedToken.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// The root's font size, which a rem is a part of: the browser's medium.
constexpr double RootFontSize = 16;
// Widths of "thin", "medium" and "thick" borders, and a border drawn of
// a style whose width is left to the browser.
constexpr double ThinBorder = 1;
constexpr double MediumBorder = 3;
constexpr double ThickBorder = 5;
// How much larger "larger" makes a font at most.
constexpr double LargerFactor = 1.5;
// A length of a line, in ems: what a line height of its own gives a
// "lh" or a percentage of the line height at most.
constexpr double LineInEms = 2;
// A counter's text at most, in characters, and a quotation mark's.
constexpr double CounterCharacters = 24;
constexpr double QuoteCharacters = 2;
// A multiplication in calc() is counted up to this much.
constexpr double LargestFactor = 1e12;

// Pixels counted for each var(). It is kept per thread, so that texts read on different threads do
// not mix, and it stays until setLargestCustomLength() is called again on the same thread.
thread_local double largestCustomLength = 0;

bool isDigit(QChar c)
{
    // Only the ASCII digits, since QChar::isDigit() also takes digits of other scripts, which
    // start no CSS number.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool continuesValueName(QChar c)
{
    // Tells a digit inside a name from the start of a number: the 2 of --gap2 follows a name
    // character and is no length.
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c.unicode() >= 0x80;
}

// The tokens of a value at its top level: apart at blanks, commas and
// slashes (a slash kept as a token of its own); a function with what it
// holds, and a string, are one token.  "!important" is no token.
QList<QStringView> tokensOf(QStringView value)
{
    // "12px/1.5 Arial, serif !important" gives 12px, /, 1.5, Arial and serif.
    QList<QStringView> tokens;
    qsizetype start = -1;
    int depth = 0;
    auto end = [&](qsizetype at) {
        if (start >= 0 && at > start)
            tokens << value.mid(start, at - start);
        start = -1;
    };
    for (qsizetype at = 0; at < value.size(); ++at) {
        const QChar c = value[at];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            if (start < 0)
                start = at;
            // A string is stepped over whole, so that blanks, commas and parentheses in it neither
            // split the token nor change the depth.
            at = WorstStyle::pastString(value, at) - 1;
        } else if (c == QLatin1Char('(')) {
            if (start < 0)
                start = at;
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // Held at zero, so that a stray closing parenthesis does not keep later blanks from
            // splitting.
            depth = std::max(0, depth - 1);
        } else if (depth == 0 && (TypedToken::isBlank(c) || c == QLatin1Char(',') || c == QLatin1Char('/') || c == QLatin1Char('!'))) {
            end(at);
            if (c == QLatin1Char('/'))
                tokens << value.mid(at, 1);
            if (c == QLatin1Char('!'))
                break;
        } else if (start < 0) {
            start = at;
        }
    }
    // Ends the last token. After "!" no token is open, so nothing is added.
    end(value.size());
    return tokens;
}

// A number at the start of text and where it ends; none where none starts.
std::optional<double> numberAt(QStringView text, qsizetype &end)
{
    qsizetype at = 0;
    if (at < text.size() && (text[at] == QLatin1Char('+') || text[at] == QLatin1Char('-')))
        ++at;
    const qsizetype digits = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    bool any = at > digits;
    // A point belongs to the number only with a digit after it: ".5" is read whole, while "1."
    // ends after the 1.
    if (at + 1 < text.size() && text[at] == QLatin1Char('.') && isDigit(text[at + 1])) {
        at += 2;
        while (at < text.size() && isDigit(text[at]))
            ++at;
        any = true;
    }
    // Here end keeps what the caller gave it, so it may be used only when a number is returned.
    if (!any)
        return std::nullopt;
    // An "e" is an exponent only when digits follow it, with or without a sign. "2e3px" is 2000
    // with the unit px, while "2em" is 2 with the unit em.
    if (at + 1 < text.size() && (text[at] == QLatin1Char('e') || text[at] == QLatin1Char('E'))) {
        qsizetype e = at + 1;
        if (e < text.size() && (text[e] == QLatin1Char('+') || text[e] == QLatin1Char('-')))
            ++e;
        if (e < text.size() && isDigit(text[e])) {
            while (e < text.size() && isDigit(text[e]))
                ++e;
            at = e;
        }
    }
    end = at;
    const double value = text.left(at).toDouble();
    // A number too large for a double becomes 1e300 with its sign. An infinity multiplied by the
    // zero parts of a unit would give a value that is no number and spoil later comparisons.
    return std::isfinite(value) ? value : std::copysign(1e300, value);
}

// A length of one unit at most.
std::optional<WorstStyle::Length> unitLength(QStringView unit)
{
    // A bare number counts as pixels, and units such as ex and ch as a whole em, which they seldom
    // pass. A unit of the root, "r" before another known unit, is taken as 32 pixels and one em
    // together, so 2rem gives 64 pixels and 2 ems. Viewport units are matched by their ending,
    // which takes in svh, lvh and dvh.
    const QString lower = unit.toString().toLower();
    WorstStyle::Length length;
    if (lower.isEmpty() || lower == QLatin1String("px"))
        length.pixels = 1;
    else if (lower == QLatin1String("%"))
        length.percent = 1;
    else if (lower == QLatin1String("pt"))
        length.pixels = 96.0 / 72;
    else if (lower == QLatin1String("pc"))
        length.pixels = 16;
    else if (lower == QLatin1String("in"))
        length.pixels = 96;
    else if (lower == QLatin1String("cm"))
        length.pixels = 96 / 2.54;
    else if (lower == QLatin1String("mm"))
        length.pixels = 96 / 25.4;
    else if (lower == QLatin1String("q"))
        length.pixels = 96 / 101.6;
    else if (lower == QLatin1String("em") || lower == QLatin1String("ex") || lower == QLatin1String("ch")
             || lower == QLatin1String("ic") || lower == QLatin1String("cap"))
        length.ems = 1;
    else if (lower == QLatin1String("lh"))
        length.ems = LineInEms;
    else if (lower.startsWith(QLatin1Char('r')) && unitLength(QStringView(lower).mid(1)))
        length = {RootFontSize * LineInEms, 1, 0};
    else if (lower.endsWith(QLatin1String("vw")) || lower.endsWith(QLatin1String("vh"))
             || lower.endsWith(QLatin1String("vi")) || lower.endsWith(QLatin1String("vb"))
             || lower.endsWith(QLatin1String("vmin")) || lower.endsWith(QLatin1String("vmax")))
        length.pixels = WorstStyle::ViewportPixels / 100;
    else if (lower == QLatin1String("fr"))
        length = {};
    else
        return std::nullopt;
    // A length in fr is zero but still a length, unlike an unknown unit, which gives none and
    // makes the token a plain word.
    return length;
}

WorstStyle::Length times(WorstStyle::Length length, double factor)
{
    // The three parts scale alike. Callers pass a size without its sign and keep the sign
    // elsewhere, so no part turns negative.
    length.pixels *= factor;
    length.ems *= factor;
    length.percent *= factor;
    return length;
}

// A length a function gives at most (calc(), min(), var()...): all the
// lengths it holds together, times every factor it multiplies by or
// divides by less than one, and a custom property's largest length for
// each it reads.
WorstStyle::Length functionLength(QStringView function)
{
    // Lengths are added whatever joins them, since the result is a bound: "calc(100% - 20px)"
    // gives 100 percent and 20 pixels, and "min(10px, 5%)" gives 10 pixels and 5 percent. Factors
    // are gathered apart and applied at the end: "calc(10px * 3)" gives 30 pixels.
    WorstStyle::Length sum;
    double factor = 1;
    QChar operation;
    for (qsizetype at = 0; at < function.size();) {
        const QChar c = function[at];
        if (c == QLatin1Char('*') || c == QLatin1Char('/')) {
            operation = c;
            ++at;
            continue;
        }
        // Only the opening of var() is matched here, and the scan goes on inside it, so that a
        // fallback length is added too: "var(--x, 10px)" gives the largest custom length plus 10
        // pixels.
        if (function.mid(at).startsWith(QLatin1String("var("), Qt::CaseInsensitive))
            sum.pixels += largestCustomLength;
        // A number must not follow a name character, or the digits of a custom property's name
        // would count as pixels.
        if ((isDigit(c) || c == QLatin1Char('.')) && (at == 0 || !continuesValueName(function[at - 1]))) {
            qsizetype end = 0;
            const std::optional<double> number = numberAt(function.mid(at), end);
            if (number) {
                qsizetype unitEnd = at + end;
                while (unitEnd < function.size() && (function[unitEnd].isLetter() || function[unitEnd] == QLatin1Char('%')))
                    ++unitEnd;
                const QStringView unit = function.mid(at + end, unitEnd - at - end);
                const double size = std::abs(*number);
                if (unit.isEmpty()) {
                    // A factor never shrinks the sum: times 0.5 counts as 1, and so does divided
                    // by 2, while divided by 0.5 counts as 2. A bare number with no operation
                    // before it counts as pixels.
                    if (operation == QLatin1Char('*'))
                        factor = std::min(LargestFactor, factor * std::max(1.0, size));
                    else if (operation == QLatin1Char('/') && size > 0)
                        factor = std::min(LargestFactor, factor * std::max(1.0, 1 / size));
                    else
                        sum.pixels += size;
                } else if (const std::optional<WorstStyle::Length> each = unitLength(unit)) {
                    sum.add(times(*each, size));
                }
                // The operation is used up by one number, and the scan goes on after the unit, so
                // that its letters are not read again.
                operation = QChar();
                at = unitEnd;
                continue;
            }
        }
        // The operation outlasts blanks and an opening parenthesis, so the 3 in "10px * (3)" is
        // still a factor. A plus or minus clears it.
        if (!TypedToken::isBlank(c))
            operation = c == QLatin1Char('-') || c == QLatin1Char('+') ? QChar() : operation;
        ++at;
    }
    return times(sum, factor);
}

// A token read as a length: at most how long, and whether it is negative;
// none when it is no length (a keyword, a colour).
struct TokenLength
{
    // The size without its sign, which is kept beside it: "-4px" is 4 pixels and negative.
    WorstStyle::Length length;
    bool negative = false;
};

std::optional<TokenLength> lengthOf(QStringView token)
{
    // The sign of a function's result is not worked out, so it is given as not negative. A url()
    // is kept out, or digits in its address would count as lengths.
    if (token.contains(QLatin1Char('(')) && !token.startsWith(QLatin1String("url("), Qt::CaseInsensitive))
        return TokenLength{functionLength(token), false};
    qsizetype end = 0;
    const std::optional<double> number = numberAt(token, end);
    if (!number)
        return std::nullopt;
    // What follows the number must be a unit as a whole, so a token such as "3d" is no length.
    const std::optional<WorstStyle::Length> unit = unitLength(token.mid(end));
    if (!unit)
        return std::nullopt;
    return TokenLength{times(*unit, std::abs(*number)), *number < 0};
}

// The largest length among tokens, and whether one is negative.
TokenLength largestOf(const QList<QStringView> &tokens)
{
    TokenLength largest;
    for (const QStringView token : tokens) {
        if (const std::optional<TokenLength> length = lengthOf(token)) {
            // Each part is compared by itself, as the font size is not known yet: "10px 2em" gives
            // 10 pixels and 2 ems together. One negative token marks the whole list, and callers
            // that must drop negative values look at that mark.
            largest.length.takeMax(length->length);
            largest.negative = largest.negative || length->negative;
        }
    }
    return largest;
}

bool oneOf(QStringView value, std::initializer_list<const char *> words)
{
    // The whole value must equal a word, apart from case, so callers pass it without blanks around
    // it.
    for (const char *word : words)
        if (value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A border's width from its keyword, or its style.
std::optional<double> borderKeyword(QStringView token)
{
    if (oneOf(token, {"thin"}))
        return ThinBorder;
    if (oneOf(token, {"medium"}))
        return MediumBorder;
    if (oneOf(token, {"thick"}))
        return ThickBorder;
    // A style alone draws a border of medium width, so it counts as one. Since readEdges() keeps
    // the largest token, "1px solid red" counts as 3 pixels.
    if (oneOf(token, {"solid", "dashed", "dotted", "double", "groove", "ridge", "inset", "outset"}))
        return MediumBorder;
    return std::nullopt;
}

QString withoutVendorPrefix(const QString &property)
{
    // The property must be in lower case already. A custom property starts with two dashes, so
    // none of these prefixes matches it.
    for (const char *prefix : {"-webkit-", "-moz-", "-ms-", "-o-"})
        if (property.startsWith(QLatin1String(prefix)))
            return property.mid(qsizetype(std::strlen(prefix)));
    return property;
}

bool endsWithAny(const QString &text, std::initializer_list<const char *> ends)
{
    for (const char *end : ends)
        if (text.endsWith(QLatin1String(end)))
            return true;
    return false;
}

} // namespace

void WorstStyle::Length::takeMax(const Length &other)
{
    // Taking the largest of each part may give more than either length, never less, for a font
    // size and width that are not negative: 10px and 2em at a font of 16 give 42 pixels, where the
    // longer alone is 32.
    pixels = std::max(pixels, other.pixels);
    ems = std::max(ems, other.ems);
    percent = std::max(percent, other.percent);
}

void WorstStyle::Length::add(const Length &other)
{
    pixels += other.pixels;
    ems += other.ems;
    percent += other.percent;
}

double WorstStyle::Length::in(double fontSize, double width) const
{
    // Percent is a part of the width. With 10 pixels, 2 ems and 50 percent, a font of 16 and a
    // width of 200 give 10 + 32 + 100 = 142.
    return pixels + ems * fontSize + percent / 100 * width;
}

qsizetype WorstStyle::pastString(QStringView css, qsizetype at)
{
    // `at` must be on the opening quote, single or double, and only the same one closes the
    // string. A backslash skips the next character, so an escaped quote does not close it. An
    // unclosed string ends with the text, and callers that step back by one still come to their
    // end.
    const QChar quote = css[at];
    for (qsizetype i = at + 1; i < css.size(); ++i) {
        if (css[i] == QLatin1Char('\\'))
            ++i;
        else if (css[i] == quote)
            return i + 1;
    }
    return css.size();
}

void WorstStyle::setLargestCustomLength(double pixels)
{
    // To be called before the values are read: a length already read with var() is not worked out
    // again.
    largestCustomLength = pixels;
}

double WorstStyle::customLengthAt(QStringView text)
{
    // The text starts at or before the property's name, and its first colon ends the name. Without
    // a colon the length is 0.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return 0;
    // The value also ends at a double quote or "<", so that one found in an attribute or a style
    // element does not run on into the markup.
    qsizetype end = colon + 1;
    while (end < text.size() && text[end] != QLatin1Char(';') && text[end] != QLatin1Char('}')
           && text[end] != QLatin1Char('"') && text[end] != QLatin1Char('<'))
        ++end;
    const Length length = functionLength(text.mid(colon + 1, end - colon - 1));
    // A custom length in ems or percent is taken in pixels of a large font
    // and width: it stands for any length a value may read.
    return length.in(ViewportPixels, ViewportPixels);
}

void WorstStyle::take(const WorstStyle &other)
{
    // A field missing from these three lists would be lost when styles are merged, so a new one
    // must be added to the list of its kind: lengths by part, numbers by the larger, flags by
    // either. Taking the same style twice changes nothing.
    for (auto member : {&WorstStyle::marginTop, &WorstStyle::marginBottom, &WorstStyle::paddingTop,
                        &WorstStyle::paddingBottom, &WorstStyle::borderTop, &WorstStyle::borderBottom,
                        &WorstStyle::marginLeft, &WorstStyle::marginRight, &WorstStyle::paddingLeft,
                        &WorstStyle::paddingRight, &WorstStyle::borderLeft, &WorstStyle::borderRight, &WorstStyle::widening,
                        &WorstStyle::offsetTop, &WorstStyle::offsetBottom, &WorstStyle::verticalShift,
                        &WorstStyle::height, &WorstStyle::width, &WorstStyle::perBox, &WorstStyle::rowSpacing,
                        &WorstStyle::tab, &WorstStyle::letterSpacing, &WorstStyle::wordSpacing,
                        &WorstStyle::textIndent})
        (this->*member).takeMax(other.*member);
    for (auto member : {&WorstStyle::heightPerWidth, &WorstStyle::fontPixels, &WorstStyle::fontFactor,
                        &WorstStyle::lineHeightPixels, &WorstStyle::lineHeightFactor, &WorstStyle::zoom,
                        &WorstStyle::generatedCharacters})
        this->*member = std::max(this->*member, other.*member);
    for (auto member : {&WorstStyle::block, &WorstStyle::inlineBox, &WorstStyle::shrinksToContent,
                        &WorstStyle::boxesSideBySide, &WorstStyle::floats, &WorstStyle::keepsLineEnds,
                        &WorstStyle::vertical, &WorstStyle::breaksWords, &WorstStyle::markerInside, &WorstStyle::generatesAttributeText,
                        &WorstStyle::generatesPicture})
        this->*member = this->*member || other.*member;
}

void WorstStyle::read(QStringView declarations)
{
    // Semicolons in strings and parentheses do not end a declaration, so a data URL such as
    // url(data:image/png;base64,...) stays in one piece.
    qsizetype start = 0;
    int depth = 0;
    auto declaration = [&](qsizetype end) {
        const QStringView text = declarations.mid(start, end - start);
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        // The name is put in lower case here because readDeclaration() compares the starts and
        // ends of names exactly. A piece with no colon or no name is dropped.
        if (colon > 0)
            readDeclaration(text.left(colon).trimmed().toString().toLower(), text.mid(colon + 1).trimmed());
        start = end + 1;
    };
    for (qsizetype at = 0; at < declarations.size(); ++at) {
        const QChar c = declarations[at];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            at = pastString(declarations, at) - 1;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            depth = std::max(0, depth - 1);
        } else if (c == QLatin1Char(';') && depth == 0) {
            declaration(at);
        }
    }
    // The last declaration needs no semicolon. After one, an empty piece is left, which has no
    // colon and gives nothing.
    declaration(declarations.size());
}

void WorstStyle::readDeclaration(const QString &typedProperty, QStringView value)
{
    const QString property = withoutVendorPrefix(typedProperty);
    // A custom property sizes nothing by itself. Its length counts where a value reads it with
    // var().
    if (property.startsWith(QLatin1String("--")))
        return;
    // Edges have shorthands and rules of their own for negative values, so they leave before the
    // common reading below.
    if (property.startsWith(QLatin1String("margin")) || property.startsWith(QLatin1String("padding"))
        || property.startsWith(QLatin1String("border"))) {
        readEdges(property, value);
        return;
    }
    const QList<QStringView> tokens = tokensOf(value);
    // Read once for the branches below. It holds sizes without their signs, so "top: -5px" counts
    // as an offset of 5 pixels.
    const TokenLength largest = largestOf(tokens);
    if (oneOf(property, {"top", "inset-block-start"})) {
        offsetTop.takeMax(largest.length);
    } else if (oneOf(property, {"bottom", "inset-block-end"})) {
        offsetBottom.takeMax(largest.length);
    } else if (oneOf(property, {"inset", "inset-block"})) {
        offsetTop.takeMax(largest.length);
        offsetBottom.takeMax(largest.length);
    } else if (property == QLatin1String("vertical-align")) {
        // A percentage here is of the line height, taken as 2 ems: 50% gives 1 em. A keyword other
        // than baseline shifts by one em.
        if (largest.length.isSet())
            verticalShift.takeMax({largest.length.pixels, largest.length.ems + largest.length.percent / 100 * LineInEms, 0});
        else if (!tokens.isEmpty() && !oneOf(tokens.first(), {"baseline"}))
            verticalShift.takeMax({0, 1, 0});
    } else if (oneOf(property, {"height", "min-height", "block-size", "min-block-size", "flex-basis", "flex",
                                "contain-intrinsic-height", "contain-intrinsic-block-size", "contain-intrinsic-size"})) {
        // A height in percent of the text's cell is left out, as browsers
        // leave it out there.
        if (!largest.negative)
            height.takeMax({largest.length.pixels, largest.length.ems, 0});
    } else if (oneOf(property, {"width", "min-width", "inline-size", "min-inline-size"})) {
        // Unlike a height, a width keeps its percent part. A negative width is dropped, as CSS
        // does not allow it.
        if (!largest.negative)
            width.takeMax(largest.length);
    } else if (property == QLatin1String("aspect-ratio")) {
        // The ratio is turned into height for each unit of width: "16 / 9" gives 9 / 16 = 0.5625,
        // and "auto 2", with no second number, gives 1 / 2. Words, zero and negative numbers are
        // passed over, so nothing is divided by zero.
        double first = 0;
        double second = 0;
        bool slash = false;
        for (const QStringView token : tokens) {
            qsizetype end = 0;
            if (token == QLatin1String("/"))
                slash = true;
            else if (const std::optional<double> number = numberAt(token, end); number && *number > 0)
                (slash ? second : first) = *number;
        }
        if (first > 0)
            heightPerWidth = std::max(heightPerWidth, (second > 0 ? second : 1) / first);
    } else if (oneOf(property, {"grid-template-rows", "grid-template", "grid"})) {
        // Row tracks are summed rather than compared, so the value is read again from its text.
        readGridRows(value);
    } else if (oneOf(property, {"grid-auto-rows", "row-gap", "gap", "grid-row-gap", "grid-gap"})) {
        if (!largest.negative)
            perBox.takeMax(largest.length);
    } else if (property == QLatin1String("font")) {
        readFont(value);
    } else if (property == QLatin1String("font-size")) {
        readFontSize(value);
    } else if (property == QLatin1String("line-height")) {
        readLineHeight(value);
    } else if (property == QLatin1String("letter-spacing")) {
        letterSpacing.takeMax(largest.length);
    } else if (property == QLatin1String("word-spacing")) {
        wordSpacing.takeMax(largest.length);
    } else if (property == QLatin1String("text-indent")) {
        textIndent.takeMax(largest.length);
    } else if (property == QLatin1String("tab-size")) {
        tab.takeMax(largest.length);
    } else if (property == QLatin1String("zoom")) {
        // A bare number arrives as pixels and a percentage as percent, so 1.5 and 150% both give
        // 1.5.
        if (!tokens.isEmpty())
            if (const std::optional<TokenLength> length = lengthOf(tokens.first()))
                zoom = std::max(zoom, std::max(length->length.pixels, length->length.percent / 100));
    } else if (property == QLatin1String("display")) {
        readDisplay(value);
    } else if (property == QLatin1String("float")) {
        if (!oneOf(value, {"none"}))
            floats = shrinksToContent = true;
    } else if (property == QLatin1String("position")) {
        if (oneOf(value, {"absolute", "fixed"}))
            shrinksToContent = true;
    } else if (oneOf(property, {"white-space", "white-space-collapse"})) {
        // A value not listed here counts as keeping line ends, which takes in pre, pre-wrap,
        // pre-line and break-spaces.
        keepsLineEnds = keepsLineEnds || !oneOf(value, {"normal", "nowrap", "collapse"});
    } else if (property == QLatin1String("writing-mode")) {
        vertical = vertical || value.startsWith(QLatin1String("vertical"), Qt::CaseInsensitive)
                   || value.startsWith(QLatin1String("sideways"), Qt::CaseInsensitive)
                   || value.startsWith(QLatin1String("tb"), Qt::CaseInsensitive);
    } else if (oneOf(property, {"columns", "column-count", "column-width"})) {
        if (!oneOf(value, {"auto"}))
            shrinksToContent = boxesSideBySide = true;
    } else if (oneOf(property, {"word-break", "overflow-wrap", "word-wrap", "line-break", "hyphens"})) {
        breaksWords = breaksWords || oneOf(value, {"break-all", "break-word", "anywhere", "auto"});
    } else if (oneOf(property, {"list-style-position", "list-style"})) {
        // Looked for anywhere in the value, since the list-style shorthand may hold other words
        // around it.
        markerInside = markerInside || value.contains(QLatin1String("inside"), Qt::CaseInsensitive);
    } else if (property == QLatin1String("content")) {
        readContent(value);
    }
}

void WorstStyle::readEdges(const QString &property, QStringView value)
{
    const QList<QStringView> tokens = tokensOf(value);
    const bool margin = property.startsWith(QLatin1String("margin"));
    const bool padding = property.startsWith(QLatin1String("padding"));
    Length largest;
    // Each side's value: a longhand's, or one of a shorthand's, as CSS
    // gives its values to the sides (top, right, bottom, left).
    std::array<Length, 4> sides;
    if (margin || padding) {
        QList<Length> values;
        for (const QStringView token : tokens) {
            const std::optional<TokenLength> each = lengthOf(token);
            // A negative padding is dropped; a negative margin pulls up,
            // or widens beside.
            if (each && each->negative && padding)
                return;
            // Counted twice, as a shorthand may pull both sides out: "margin: 0 -10px" widens by
            // 20 pixels.
            if (each && each->negative)
                widening.takeMax(times(each->length, 2));
            // A word such as auto, or a negative margin, keeps its place as a zero length, or the
            // values after it would go to the wrong sides.
            values << (each && !each->negative ? each->length : Length{});
        }
        const qsizetype count = values.size();
        if (count == 0)
            return;
        // A missing value is copied from the opposite side, or from the first: "1px 2px 3px" gives
        // top 1, right 2, bottom 3 and left 2. The count is above zero here, so the first value
        // can be read.
        sides = {values[0], values[count > 1 ? 1 : 0], values[count > 2 ? 2 : 0],
                 values[count > 3 ? 3 : count > 1 ? 1 : 0]};
        // For names other than the plain shorthands, which do not use sides: "margin-block: 1px
        // 2px" gives 2 pixels to both top and bottom.
        for (const Length &value : values)
            largest.takeMax(value);
    } else {
        // These properties start with "border" but set no border width. Of them only
        // border-spacing takes room, between the rows of a table.
        if (property.endsWith(QLatin1String("radius")) || property.endsWith(QLatin1String("color"))
            || property.endsWith(QLatin1String("image")) || property.endsWith(QLatin1String("spacing"))
            || property.endsWith(QLatin1String("collapse"))) {
            if (property == QLatin1String("border-spacing")) {
                const TokenLength spacing = largestOf(tokens);
                if (!spacing.negative)
                    rowSpacing.takeMax(spacing.length);
            }
            return;
        }
        // Width, style and colour may stand in any order, so each token is tried as a length and
        // then as a keyword. A negative width drops the declaration.
        for (const QStringView token : tokens) {
            if (const std::optional<TokenLength> length = lengthOf(token)) {
                if (length->negative)
                    return;
                largest.takeMax(length->length);
            } else if (const std::optional<double> keyword = borderKeyword(token)) {
                largest.takeMax({*keyword, 0, 0});
            }
        }
    }
    // Picks the four fields once, so that the choice of sides below is the same for margins,
    // paddings and borders.
    Length *top = margin ? &marginTop : padding ? &paddingTop : &borderTop;
    Length *bottom = margin ? &marginBottom : padding ? &paddingBottom : &borderBottom;
    Length *left = margin ? &marginLeft : padding ? &paddingLeft : &borderLeft;
    Length *right = margin ? &marginRight : padding ? &paddingRight : &borderRight;
    // The side a longhand names; a shorthand may give any side its largest.
    const bool vertical = endsWithAny(property, {"-top", "-bottom", "-block", "-block-start", "-block-end",
                                                 "-top-width", "-bottom-width", "-block-width",
                                                 "-block-start-width", "-block-end-width"});
    // A name that is neither vertical nor horizontal, such as border or border-width, gives its
    // largest length to four sides.
    const bool horizontal = endsWithAny(property, {"-left", "-right", "-inline", "-inline-start", "-inline-end",
                                                   "-left-width", "-right-width", "-inline-width",
                                                   "-inline-start-width", "-inline-end-width"});
    const bool onlyTop = endsWithAny(property, {"-top", "-block-start", "-top-width", "-block-start-width"});
    const bool onlyBottom = endsWithAny(property, {"-bottom", "-block-end", "-bottom-width", "-block-end-width"});
    // A shorthand of margins or paddings of four sides gives each its own.
    const bool fourSides = (margin || padding) && (property == QLatin1String("margin") || property == QLatin1String("padding"));
    // Only here is the order of the values used. The branches below work with the single largest
    // length.
    if (fourSides) {
        top->takeMax(sides[0]);
        right->takeMax(sides[1]);
        bottom->takeMax(sides[2]);
        left->takeMax(sides[3]);
        return;
    }
    // "-top" leaves the bottom alone and "-bottom" the top, while "-block" names neither alone and
    // gives both.
    if (!horizontal) {
        if (!onlyBottom)
            top->takeMax(largest);
        if (!onlyTop)
            bottom->takeMax(largest);
    }
    // One side's length goes to both left and right. Which of them an inline start or end is
    // depends on the direction of the text, which is not known here.
    if (!vertical) {
        left->takeMax(largest);
        right->takeMax(largest);
    }
}

void WorstStyle::readFont(QStringView value)
{
    // The size is the first token that starts with a digit or is a size
    // keyword; a line height may follow it after a slash.
    const QList<QStringView> tokens = tokensOf(value);
    // In "italic bold 12px/1.5 Arial" the size is the third token and 1.5 is two further on, past
    // the slash. A value with no size in it, such as caption, changes nothing.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QStringView token = tokens[i];
        const bool size = (!token.isEmpty() && (isDigit(token[0]) || token[0] == QLatin1Char('.')))
                          || token.endsWith(QLatin1String("large"), Qt::CaseInsensitive)
                          || token.endsWith(QLatin1String("small"), Qt::CaseInsensitive)
                          || oneOf(token, {"medium", "larger", "smaller"})
                          || token.startsWith(QLatin1String("calc("), Qt::CaseInsensitive);
        if (!size || oneOf(token, {"small-caps"}))
            continue;
        readFontSize(token);
        if (i + 2 < tokens.size() && tokens[i + 1] == QLatin1String("/"))
            readLineHeight(tokens[i + 2]);
        // What follows the size is the family, whose names must not be read as sizes.
        return;
    }
}

void WorstStyle::readFontSize(QStringView value)
{
    const QList<QStringView> tokens = tokensOf(value);
    if (tokens.isEmpty())
        return;
    const QStringView token = tokens.first();
    // Relative to the parent's font, so it goes into the factor and not the pixels.
    if (oneOf(token, {"larger"})) {
        fontFactor = std::max(fontFactor, LargerFactor);
        return;
    }
    // The sizes of the keywords, from xx-small to xxx-large.
    static const std::pair<const char *, double> keywords[] = {
        {"xx-small", 9}, {"x-small", 10}, {"small", 13},   {"medium", 16}, {"math", 16},
        {"large", 18},   {"x-large", 24}, {"xx-large", 32}, {"xxx-large", 48}};
    for (const auto &[keyword, pixels] : keywords) {
        if (token.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0) {
            fontPixels = std::max(fontPixels, pixels);
            return;
        }
    }
    // A word left over, such as smaller or inherit, is no length and adds nothing here.
    const std::optional<TokenLength> length = lengthOf(token);
    if (!length || length->negative)
        return;
    // Pixels and the part relative to the parent's font are kept apart: 20px raises fontPixels,
    // and 150% raises fontFactor to 1.5.
    fontPixels = std::max(fontPixels, length->length.pixels);
    fontFactor = std::max(fontFactor, length->length.ems + length->length.percent / 100);
}

void WorstStyle::readLineHeight(QStringView value)
{
    const QList<QStringView> tokens = tokensOf(value);
    // "normal" is left to whoever uses the style, as it depends on the font.
    if (tokens.isEmpty() || oneOf(tokens.first(), {"normal"}))
        return;
    qsizetype end = 0;
    const std::optional<double> number = numberAt(tokens.first(), end);
    // Must come before lengthOf(), which would read the bare number 1.5 as pixels instead of 1.5
    // times the font size. The number has to fill the whole token: 1.5em and 150% go on below and
    // give the same factor.
    if (number && end == tokens.first().size()) {
        if (*number >= 0)
            lineHeightFactor = std::max(lineHeightFactor, *number);
        return;
    }
    const std::optional<TokenLength> length = lengthOf(tokens.first());
    if (!length || length->negative)
        return;
    lineHeightPixels = std::max(lineHeightPixels, length->length.pixels);
    lineHeightFactor = std::max(lineHeightFactor, length->length.ems + length->length.percent / 100);
}

void WorstStyle::readDisplay(QStringView value)
{
    const QString display = value.toString().toLower();
    // These values make no box of their own and so add nothing. They take nothing back either,
    // since another rule may still give the element a box.
    if (display.contains(QLatin1String("none")) || display.contains(QLatin1String("contents"))
        || display.trimmed() == QLatin1String("inline"))
        return;
    const bool inlineLevel = display.contains(QLatin1String("inline")) || display.contains(QLatin1String("ruby"));
    // Set for inline boxes too, with inlineBox telling them apart: "inline-flex" sets block,
    // inlineBox, shrinksToContent and boxesSideBySide, while "flow-root" sets block alone.
    block = true;
    inlineBox = inlineBox || inlineLevel;
    if (inlineLevel || display.contains(QLatin1String("table")) || display.contains(QLatin1String("flex"))
        || display.contains(QLatin1String("grid")) || display.contains(QLatin1String("caption")))
        shrinksToContent = true;
    if (display.contains(QLatin1String("flex")) || display.contains(QLatin1String("grid"))
        || display.contains(QLatin1String("table-row")))
        boxesSideBySide = true;
}

void WorstStyle::readContent(QStringView value)
{
    // The pieces stand one after another, so their characters are added, a string's with its
    // quotes: "(" counter(x) ")" gives 3 + 24 + 3 = 30. Functions with a name of their own are
    // tested before the last branch, which takes any other function, such as url(), for a picture.
    for (const QStringView token : tokensOf(value)) {
        if (token.startsWith(QLatin1Char('"')) || token.startsWith(QLatin1Char('\'')))
            generatedCharacters += double(token.size());
        else if (token.startsWith(QLatin1String("attr("), Qt::CaseInsensitive))
            generatesAttributeText = true;
        else if (token.startsWith(QLatin1String("counter"), Qt::CaseInsensitive))
            generatedCharacters += CounterCharacters;
        else if (token.endsWith(QLatin1String("quote"), Qt::CaseInsensitive))
            generatedCharacters += QuoteCharacters;
        else if (token.contains(QLatin1Char('(')))
            generatesPicture = true;
    }
}

void WorstStyle::readGridRows(QStringView value)
{
    // Rows of given lengths, each repeat() counted as often as it repeats.
    Length rows;
    for (const QStringView token : tokensOf(value)) {
        if (token.startsWith(QLatin1String("repeat("), Qt::CaseInsensitive)) {
            // Skips the seven characters of "repeat(", so that the count comes first and the
            // tracks after the comma.
            const QStringView inside = token.mid(7);
            qsizetype end = 0;
            const std::optional<double> count = numberAt(inside, end);
            const qsizetype comma = inside.indexOf(QLatin1Char(','));
            // "100px repeat(3, 50px)" gives 100 + 3 * 50 = 250 pixels. A count that is a word,
            // such as auto-fill, is taken as 1, and a huge one is held at LargestFactor.
            if (comma >= 0)
                rows.add(times(functionLength(inside.mid(comma + 1)), count ? std::min(LargestFactor, std::abs(*count)) : 1));
        } else if (const std::optional<TokenLength> length = lengthOf(token)) {
            rows.add(length->length);
        }
    }
    // The sum of the rows is a height of the grid itself. Its percent part is dropped, as for
    // other heights.
    height.takeMax({rows.pixels, rows.ems, 0});
}
