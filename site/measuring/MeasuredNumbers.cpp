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

// Attributes whose value a browser takes for a number of pixels, or for
// a count it multiplies by pixels (a field's size, a text area's rows).
bool isPixelNumber(std::string_view name)
{
    static constexpr std::string_view names[] = {"border", "cellspacing", "cellpadding", "hspace", "vspace",
                                                 "size",   "cols",        "rows",        "marginwidth",
                                                 "marginheight"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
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

std::optional<std::string> clampedAttribute(std::string_view name, std::string_view value)
{
    const std::string lower = lowerCase(name);
    const bool dimension = lower == "width" || lower == "height";
    if (!dimension && !isPixelNumber(lower))
        return std::nullopt;
    const std::optional<qint64> number = htmlInteger(value);
    if (!number || *number <= MaxLength)
        return std::nullopt;
    // A dimension's percentage stays one; its fraction is no matter here.
    size_t at = value.find_first_not_of("0123456789. \t\n\f\r+");
    const bool percentage = dimension && at != std::string_view::npos && value[at] == '%';
    return percentage ? std::to_string(MaxPercentage) + "%" : std::to_string(MaxLength);
}

std::string withLengthsClamped(std::string_view css)
{
    std::string out;
    size_t copied = 0;
    for (size_t at = 0; at < css.size(); ++at) {
        const char c = css[at];
        if (!isDigit(c) && c != '.' && c != '+' && c != '-')
            continue;
        if (at > 0 && (isNameCharacter(css[at - 1]) || css[at - 1] == '#' || css[at - 1] == '.'))
            continue;
        const std::optional<CssNumber> number = cssNumberAt(css, at);
        if (!number)
            continue;
        size_t unitEnd = number->end;
        if (unitEnd < css.size() && css[unitEnd] == '%')
            ++unitEnd;
        else
            while (unitEnd < css.size() && std::isalpha(static_cast<unsigned char>(css[unitEnd])))
                ++unitEnd;
        // A name or an address that starts with digits is no length.
        if (unitEnd < css.size() && (isNameCharacter(css[unitEnd]) || css[unitEnd] == '.')) {
            at = unitEnd;
            continue;
        }
        const std::string_view unit = css.substr(number->end, unitEnd - number->end);
        const double value = std::strtod(std::string(css.substr(at, number->end - at)).c_str(), nullptr);
        const double largest = largestOf(unit);
        if (number->exponent || std::abs(value) > largest) {
            out.append(css.substr(copied, at - copied));
            out += plainNumber(std::clamp(value, -largest, largest));
            copied = number->end;
        }
        at = unitEnd - 1;
    }
    if (copied == 0)
        return std::string(css);
    out.append(css.substr(copied));
    return out;
}

} // namespace MeasuredNumbers
