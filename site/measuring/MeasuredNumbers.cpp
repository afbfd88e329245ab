#include "MeasuredNumbers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace MeasuredNumbers {

namespace {

constexpr qint64 IntegerCeiling = qint64(MaxLength) * 1000;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isNameCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Attributes whose value a browser reads as a non-negative integer of
// pixels.
bool isPixelNumber(std::string_view name)
{
    static constexpr std::string_view names[] = {"border", "cellspacing", "cellpadding", "hspace",
                                                 "vspace", "marginwidth", "marginheight"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Attributes whose value counts something the element multiplies by
// pixels (a field's characters, a text area's rows and columns).
bool isCount(std::string_view name)
{
    return name == "size" || name == "cols" || name == "rows";
}

// Properties that may take a negative value: margins, offsets, indents,
// spacing of letters and words, a shift of the baseline, and those that
// place or paint rather than size.  Every other property drops a
// declaration that holds a negative number.
bool takesNegatives(std::string_view property)
{
    static constexpr std::string_view prefixes[] = {"margin", "inset", "background", "transform", "counter-",
                                                    "grid-", "scroll-margin"};
    static constexpr std::string_view names[] = {"top", "right", "bottom", "left", "text-indent", "letter-spacing",
                                                 "word-spacing", "vertical-align", "z-index", "order", "translate",
                                                 "rotate", "outline-offset", "box-shadow", "text-shadow",
                                                 "text-underline-offset"};
    for (const std::string_view prefix : prefixes)
        if (property.substr(0, prefix.size()) == prefix)
            return true;
    return std::find(std::begin(names), std::end(names), property) != std::end(names);
}

// Properties whose bare numbers quirks mode takes as pixels (the engine
// would drop a bare font size).
bool takesBarePixels(std::string_view property)
{
    static constexpr std::string_view names[] = {
        "font-size",   "width",          "height",        "min-width",     "min-height",         "max-width",
        "max-height",  "top",            "left",          "right",         "bottom",             "text-indent",
        "letter-spacing", "word-spacing", "border-width", "border-top-width", "border-right-width",
        "border-bottom-width", "border-left-width"};
    return property.substr(0, 6) == "margin" || property.substr(0, 7) == "padding"
           || std::find(std::begin(names), std::end(names), property) != std::end(names);
}

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); });
    return lower;
}

// How many pixels one of unit makes at most, as the engine counts them:
// the em of the page's font, the viewport of the measuring page.
double pixelsPer(std::string_view unit)
{
    const std::string lower = lowerCase(unit);
    if (lower == "pt")
        return 96.0 / 72;
    if (lower == "pc")
        return 16;
    if (lower == "in")
        return 96;
    if (lower == "cm")
        return 96 / 2.54;
    if (lower == "mm")
        return 96 / 25.4;
    if (lower == "q")
        return 96 / 101.6;
    if (lower == "em" || lower == "rem" || lower == "ex" || lower == "ch")
        return 16;
    if (lower == "vw" || lower == "vh" || lower == "vmin" || lower == "vmax")
        return 10.24;
    return 1;
}

double largestOf(std::string_view unit)
{
    return unit == "%" ? MaxPercentage : std::floor(MaxLength / pixelsPer(unit));
}

// A number written without an exponent, as short as it goes.
std::string plainNumber(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string written = text;
    written.erase(written.find_last_not_of('0') + 1);
    if (!written.empty() && written.back() == '.')
        written.pop_back();
    return written == "-0" ? "0" : written;
}

// A CSS number at `at` (after no name character): its end, and whether
// it has an exponent; none where no number starts.
struct CssNumber
{
    size_t end = 0;
    bool exponent = false;
};

std::optional<CssNumber> cssNumberAt(std::string_view css, size_t at)
{
    size_t i = at;
    if (i < css.size() && (css[i] == '+' || css[i] == '-'))
        ++i;
    const size_t digits = i;
    while (i < css.size() && isDigit(css[i]))
        ++i;
    bool any = i > digits;
    if (i + 1 < css.size() && css[i] == '.' && isDigit(css[i + 1])) {
        i += 2;
        while (i < css.size() && isDigit(css[i]))
            ++i;
        any = true;
    }
    if (!any)
        return std::nullopt;
    CssNumber number{i, false};
    size_t e = i;
    if (e < css.size() && (css[e] == 'e' || css[e] == 'E')) {
        ++e;
        if (e < css.size() && (css[e] == '+' || css[e] == '-'))
            ++e;
        if (e < css.size() && isDigit(css[e])) {
            while (e < css.size() && isDigit(css[e]))
                ++e;
            number = {e, true};
        }
    }
    return number;
}

// Just past the string whose quote stands at `at`, or the text's end.
size_t pastString(std::string_view css, size_t at)
{
    const char quote = css[at];
    for (size_t i = at + 1; i < css.size(); ++i) {
        if (css[i] == '\\')
            ++i;
        else if (css[i] == quote)
            return i + 1;
    }
    return css.size();
}

// Just past the comment whose "/*" stands at `at`, or the text's end.
size_t pastComment(std::string_view css, size_t at)
{
    const size_t end = css.find("*/", at + 2);
    return end == std::string_view::npos ? css.size() : end + 2;
}

bool startsComment(std::string_view css, size_t at)
{
    return css[at] == '/' && at + 1 < css.size() && css[at + 1] == '*';
}

// Whether the "(" at `at` opens an address, which holds no numbers.
bool opensAddress(std::string_view css, size_t at)
{
    return at >= 3 && lowerCase(css.substr(at - 3, 3)) == "url" && (at == 3 || !isNameCharacter(css[at - 4]));
}

// A value of lengths as the engine is to read it, of a property that takes
// negative numbers or not, and whose bare numbers quirks mode takes as
// pixels or not; none when a negative number drops it.
std::optional<std::string> measuredValue(std::string_view value, bool negatives, bool barePixels)
{
    std::string out;
    size_t copied = 0;
    int parentheses = 0;
    for (size_t at = 0; at < value.size(); ++at) {
        const char c = value[at];
        if (c == '"' || c == '\'') {
            at = pastString(value, at) - 1;
            continue;
        }
        if (c == '(') {
            if (opensAddress(value, at)) {
                const size_t closing = value.find(')', at);
                at = closing == std::string_view::npos ? value.size() - 1 : closing;
            } else {
                ++parentheses;
            }
            continue;
        }
        if (c == ')') {
            parentheses = std::max(0, parentheses - 1);
            continue;
        }
        if (!isDigit(c) && c != '.' && c != '+' && c != '-')
            continue;
        if (at > 0 && (isNameCharacter(value[at - 1]) || value[at - 1] == '#' || value[at - 1] == '.'))
            continue;
        const std::optional<CssNumber> number = cssNumberAt(value, at);
        if (!number)
            continue;
        size_t unitEnd = number->end;
        if (unitEnd < value.size() && value[unitEnd] == '%')
            ++unitEnd;
        else
            while (unitEnd < value.size() && std::isalpha(static_cast<unsigned char>(value[unitEnd])))
                ++unitEnd;
        // A name or an address that starts with digits is no length.
        if (unitEnd < value.size() && (isNameCharacter(value[unitEnd]) || value[unitEnd] == '.')) {
            at = unitEnd;
            continue;
        }
        const std::string_view unit = value.substr(number->end, unitEnd - number->end);
        const double typed = std::strtod(std::string(value.substr(at, number->end - at)).c_str(), nullptr);
        if (typed < 0 && !negatives)
            return std::nullopt;
        const double largest = largestOf(unit);
        const bool bare = barePixels && unit.empty() && typed != 0 && parentheses == 0
                          && (at == 0 || isBlank(value[at - 1])) && (unitEnd == value.size() || isBlank(value[unitEnd]));
        if (number->exponent || std::abs(typed) > largest || bare) {
            out.append(value.substr(copied, at - copied));
            out += plainNumber(std::clamp(typed, -largest, largest));
            if (bare)
                out += "px";
            copied = number->end;
        }
        at = unitEnd - 1;
    }
    if (copied == 0)
        return std::string(value);
    out.append(value.substr(copied));
    return out;
}

bool isPropertyName(std::string_view name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return isNameCharacter(c); })
           && !isDigit(name.front());
}

// A declaration, or what stands where one might (a selector's part, an
// import), up to its ";" or "}": the declaration as the engine is to read
// it, or nothing when it is dropped.
void addDeclaration(std::string &out, std::string_view text)
{
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        out.append(text);
        return;
    }
    std::string_view name = text.substr(0, colon);
    while (!name.empty() && isBlank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && isBlank(name.back()))
        name.remove_suffix(1);
    if (!isPropertyName(name)) {
        out.append(text);
        return;
    }
    const std::string property = lowerCase(name);
    const std::optional<std::string> value =
        measuredValue(text.substr(colon + 1), takesNegatives(property), takesBarePixels(property));
    if (!value)
        return;
    out.append(text.substr(0, colon + 1));
    out += *value;
}

// A dimension as HTML's rules for dimension values read it: blanks,
// digits, a fraction, "%"; none without a digit first.
std::optional<std::string> htmlDimension(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    if (at >= text.size() || !isDigit(text[at]))
        return std::nullopt;
    const size_t start = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    if (at + 1 < text.size() && text[at] == '.' && isDigit(text[at + 1])) {
        at += 2;
        while (at < text.size() && isDigit(text[at]))
            ++at;
    }
    const bool percentage = at < text.size() && text[at] == '%';
    const double typed = std::strtod(std::string(text.substr(start, at - start)).c_str(), nullptr);
    return plainNumber(std::min(typed, percentage ? double(MaxPercentage) : double(MaxLength))) + (percentage ? "%" : "");
}

// A non-negative integer as HTML's rules for them read it.
std::optional<qint64> htmlNonNegative(std::string_view text)
{
    const std::optional<qint64> number = htmlInteger(text);
    return number && *number >= 0 ? number : std::nullopt;
}

MeasuredNumbers::Attribute reading(std::string_view typed, const std::optional<std::string> &measured)
{
    using Reading = MeasuredNumbers::Attribute::Reading;
    if (!measured)
        return {Reading::Dropped, {}};
    if (*measured == typed)
        return {Reading::AsTyped, {}};
    return {Reading::Replaced, *measured};
}

} // namespace

std::optional<qint64> htmlInteger(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    if (at >= text.size() || !isDigit(text[at]))
        return std::nullopt;
    qint64 value = 0;
    for (; at < text.size() && isDigit(text[at]); ++at)
        value = std::min(IntegerCeiling, value * 10 + (text[at] - '0'));
    return negative ? -value : value;
}

int clampedLength(qint64 pixels)
{
    return int(std::clamp<qint64>(pixels, -MaxLength, MaxLength));
}

int product(double factor, double pixels)
{
    const double exact = factor * pixels;
    if (std::isnan(exact))
        return 0;
    return int(std::llround(std::clamp(exact, -double(MaxLength), double(MaxLength))));
}

Attribute measuredAttribute(std::string_view tag, std::string_view name, std::string_view value)
{
    const std::string lower = lowerCase(name);
    // An SVG picture's sizes are lengths of CSS.
    if (lower == "width" || lower == "height")
        return reading(value, lowerCase(tag) == "svg" ? measuredValue(value, false, false) : htmlDimension(value));
    if (isPixelNumber(lower)) {
        const std::optional<qint64> number = htmlNonNegative(value);
        // A table whose border is no number has one of a pixel.
        if (!number && lower == "border" && lowerCase(tag) == "table")
            return {Attribute::Reading::Replaced, "1"};
        return reading(value, number ? std::optional<std::string>(std::to_string(std::min<qint64>(*number, MaxLength)))
                                     : std::nullopt);
    }
    if (isCount(lower)) {
        const std::optional<qint64> number = htmlInteger(value);
        if (number && *number > MaxLength)
            return {Attribute::Reading::Replaced, std::to_string(MaxLength)};
    }
    return {};
}

std::string measuredCss(std::string_view css)
{
    std::string out;
    out.reserve(css.size());
    size_t segment = 0;
    int parentheses = 0;
    for (size_t at = 0; at < css.size(); ++at) {
        const char c = css[at];
        if (c == '"' || c == '\'') {
            at = pastString(css, at) - 1;
        } else if (startsComment(css, at)) {
            at = pastComment(css, at) - 1;
        } else if (c == '(') {
            ++parentheses;
        } else if (c == ')') {
            parentheses = std::max(0, parentheses - 1);
        } else if (parentheses == 0 && (c == ';' || c == '{' || c == '}')) {
            const std::string_view text = css.substr(segment, at - segment);
            // What opens a block is a selector or a rule's prelude.
            if (c == '{')
                out.append(text);
            else
                addDeclaration(out, text);
            out += c;
            segment = at + 1;
        }
    }
    addDeclaration(out, css.substr(segment));
    return out;
}

} // namespace MeasuredNumbers
