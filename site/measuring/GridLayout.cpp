#include "GridLayout.h"

#include "LayoutItems.h"
#include "MeasuredNumbers.h"
#include "MeasuringWork.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace GridLayout {

namespace {

using litehtml::element;
using namespace LayoutItems;

// The most a count repeats tracks, the farthest line an item is placed at
// and the most rows it spans, as far as browsers follow them.
constexpr int MostRepeats = 10000;
constexpr int FarthestLine = 10000;
// The room left that is no room: the fractions of a pixel widths add up to.
constexpr double Rounding = 0.01;

// How a track is sized, at its least or at its largest.
struct TrackSize
{
    enum class Kind { Length, Fraction, Auto, LeastContent, UnbrokenContent, FitContent };
    Kind kind = Kind::Auto;
    double value = 0;

    [[nodiscard]] bool definite() const { return kind == Kind::Length; }
};

struct Track
{
    TrackSize least;
    TrackSize most;
};

TrackSize trackSizeOf(const element &container, const std::string &text, int width)
{
    using Kind = TrackSize::Kind;
    if (text == "min-content")
        return {Kind::LeastContent};
    if (text == "max-content")
        return {Kind::UnbrokenContent};
    if (startsWith(text, "fit-content("))
        return {Kind::FitContent, lengthOf(container, argumentsOf(text), width).value_or(0)};
    if (text.size() > 2 && text.compare(text.size() - 2, 2, "fr") == 0)
        if (const std::optional<double> fraction = numberOf(text.substr(0, text.size() - 2)))
            return {Kind::Fraction, std::max(0.0, *fraction)};
    if (const std::optional<double> length = lengthOf(container, text, width))
        return {Kind::Length, std::max(0.0, *length)};
    return {Kind::Auto};
}

Track trackOf(const element &container, const std::string &text, int width)
{
    if (startsWith(text, "minmax(")) {
        const std::vector<std::string> sizes = wordsOf(argumentsOf(text), true);
        if (sizes.size() == 2) {
            Track track{trackSizeOf(container, sizes[0], width), trackSizeOf(container, sizes[1], width)};
            if (track.least.kind == TrackSize::Kind::Fraction || track.least.kind == TrackSize::Kind::FitContent)
                track.least = {TrackSize::Kind::Auto};
            return track;
        }
        return {};
    }
    const TrackSize size = trackSizeOf(container, text, width);
    if (size.kind == TrackSize::Kind::Fraction || size.kind == TrackSize::Kind::FitContent)
        return {{TrackSize::Kind::Auto}, size};
    return {size, size};
}

// The width a track takes for sure, to count the tracks a row holds.
double definiteWidthOf(const Track &track)
{
    return track.most.definite() ? track.most.value : track.least.definite() ? track.least.value : 0;
}

// The tracks of a template ("100px 1fr", "repeat(3, 1fr)",
// "repeat(auto-fill, minmax(140px, 1fr))"), as many repeated to fill the
// room as it holds; the line names are left out.
struct Template
{
    std::vector<Track> tracks;
    // The tracks repeated to fill the row: their first and how many; the
    // empty ones fold away where the template says "auto-fit".
    size_t repeatedFrom = 0;
    size_t repeated = 0;
    bool foldsEmpty = false;
};

// Tracks made cost as the slots of a table's grid; false once the
// measurement is spent.
bool chargeTracks(size_t tracks)
{
    return MeasuringWork::charge(MeasuringWork::GridSlot * qint64(tracks));
}

Template templateOf(const element &container, const std::string &text, int room, int gap)
{
    Template result;
    std::vector<Track> filling;
    size_t fillingAt = 0;
    bool fills = false;
    for (const std::string &word : wordsOf(text)) {
        if (word.empty() || word[0] == '[' || word == "none")
            continue;
        if (!startsWith(word, "repeat(")) {
            result.tracks.push_back(trackOf(container, word, room));
            continue;
        }
        const std::string arguments = argumentsOf(word);
        const size_t comma = arguments.find(',');
        if (comma == std::string::npos)
            continue;
        const std::vector<std::string> counts = wordsOf(arguments.substr(0, comma));
        const std::string count = counts.empty() ? std::string() : counts.front();
        std::vector<Track> tracks;
        for (const std::string &track : wordsOf(arguments.substr(comma + 1)))
            if (track[0] != '[')
                tracks.push_back(trackOf(container, track, room));
        if (count == "auto-fill" || count == "auto-fit") {
            fills = true;
            result.foldsEmpty = count == "auto-fit";
            filling = tracks;
            fillingAt = result.tracks.size();
            continue;
        }
        const int times = int(std::clamp(numberOf(count).value_or(1), 1.0, double(MostRepeats)));
        for (int i = 0; i < times && chargeTracks(tracks.size()); ++i)
            result.tracks.insert(result.tracks.end(), tracks.begin(), tracks.end());
    }
    if (fills && !filling.empty()) {
        double others = double(gap) * double(result.tracks.size());
        for (const Track &track : result.tracks)
            others += definiteWidthOf(track);
        double each = double(gap) * double(filling.size());
        for (const Track &track : filling)
            each += definiteWidthOf(track);
        const double fitting = each > 0 ? std::floor((room - others + gap) / each) : 1;
        const int times = int(std::clamp(fitting, 1.0, double(MostRepeats)));
        std::vector<Track> repeated;
        for (int i = 0; i < times && chargeTracks(filling.size()); ++i)
            repeated.insert(repeated.end(), filling.begin(), filling.end());
        result.tracks.insert(result.tracks.begin() + std::ptrdiff_t(fillingAt), repeated.begin(), repeated.end());
        result.repeatedFrom = fillingAt;
        result.repeated = repeated.size();
    }
    return result;
}

// Where an item stands along the columns (the rows): the track it starts
// in from 0, or none to be placed in order, and how many it spans.
struct Placement
{
    std::optional<int> start;
    int span = 1;
};

// One line of a placement: "3", "-1", "span 2"; lines counts the lines of
// the template, which negative numbers count from the end.
struct Line
{
    std::optional<int> number;
    int span = 0;
};

Line lineOf(const std::string &text, int lines)
{
    const std::vector<std::string> words = wordsOf(text);
    Line line;
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "span") {
            const double span = i + 1 < words.size() ? numberOf(words[i + 1]).value_or(1) : 1;
            line.span = int(std::clamp(span, 1.0, double(FarthestLine)));
            ++i;
        } else if (const std::optional<double> number = numberOf(words[i]); number && *number != 0) {
            const int at = int(std::clamp(*number, -double(FarthestLine), double(FarthestLine)));
            line.number = at > 0 ? at : std::max(1, lines + 1 + at);
        }
    }
    return line;
}

Placement placementOf(const element &item, const char *shorthand, const char *startName, const char *endName,
                      std::optional<std::string> fromArea, int lines)
{
    std::string startText = property(item, startName);
    std::string endText = property(item, endName);
    std::string both = fromArea ? *fromArea : property(item, shorthand);
    if (!both.empty()) {
        const size_t slash = both.find('/');
        startText = both.substr(0, slash);
        endText = slash == std::string::npos ? std::string() : both.substr(slash + 1);
    }
    const Line start = lineOf(startText, lines);
    const Line end = lineOf(endText, lines);
    Placement placement;
    if (start.number && end.number) {
        placement.start = std::min(*start.number, *end.number) - 1;
        placement.span = std::max(1, std::abs(*end.number - *start.number));
    } else if (start.number) {
        placement.start = *start.number - 1;
        placement.span = std::max(1, end.span);
    } else if (end.number) {
        placement.span = std::max(1, start.span);
        placement.start = *end.number - 1 - placement.span;
    } else {
        placement.span = std::max({1, start.span, end.span});
    }
    if (placement.start)
        placement.start = std::max(0, *placement.start);
    return placement;
}

// The parts of "grid-area: row-start / column-start / row-end / column-end"
// that a row's (a column's) placement takes.
std::optional<std::string> areaPart(const element &item, bool columns)
{
    const std::string area = property(item, "grid-area");
    if (area.find('/') == std::string::npos)
        return std::nullopt;
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t slash = area.find('/'); ; slash = area.find('/', from)) {
        parts.push_back(area.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (slash == std::string::npos)
            break;
        from = slash + 1;
    }
    const size_t first = columns ? 1 : 0;
    std::string part = parts.size() > first ? parts[first] : std::string();
    if (parts.size() > first + 2)
        part += "/" + parts[first + 2];
    return part;
}

struct GridItem
{
    element::ptr box;
    int row = 0;
    int column = 0;
    int rows = 1;
    int columns = 1;
};

// Which cells of the grid are taken, row by row.
class Cells
{
public:
    explicit Cells(int columns)
        : m_columns(columns)
    {
    }

    // Whether the cells are free: any are once the measurement is spent.
    [[nodiscard]] bool free(int row, int column, int rows, int columns) const
    {
        if (!MeasuringWork::charge(qint64(rows) * columns))
            return true;
        for (int r = row; r < row + rows; ++r)
            for (int c = column; c < column + columns; ++c)
                if (r < int(m_taken.size()) && m_taken[size_t(r)][size_t(c)])
                    return false;
        return true;
    }

    void take(int row, int column, int rows, int columns)
    {
        const qint64 added = std::max(0, row + rows - int(m_taken.size()));
        if (!MeasuringWork::charge(MeasuringWork::GridSlot * added * m_columns))
            return;
        if (int(m_taken.size()) < row + rows)
            m_taken.resize(size_t(row + rows), std::vector<bool>(size_t(m_columns), false));
        for (int r = row; r < row + rows; ++r)
            for (int c = column; c < column + columns; ++c)
                m_taken[size_t(r)][size_t(c)] = true;
    }

private:
    int m_columns;
    std::vector<std::vector<bool>> m_taken;
};

// Places the items in the cells, in order: one that sets its row and its
// column there, one that sets either in the first cells left free along
// it, the others in the first cells left free after the one before.
std::vector<GridItem> placed(const std::vector<element::ptr> &boxes, int columns, int rowLines)
{
    Cells cells(columns);
    std::vector<GridItem> items;
    int cursorRow = 0;
    int cursorColumn = 0;
    for (const element::ptr &box : boxes) {
        const Placement across =
            placementOf(*box, "grid-column", "grid-column-start", "grid-column-end", areaPart(*box, true), columns + 1);
        const Placement down =
            placementOf(*box, "grid-row", "grid-row-start", "grid-row-end", areaPart(*box, false), rowLines);
        GridItem item{box, 0, 0, down.span, std::min(across.span, columns)};
        const int lastColumn = columns - item.columns;
        if (down.start && across.start) {
            item.row = *down.start;
            item.column = std::min(*across.start, lastColumn);
        } else if (down.start) {
            item.row = *down.start;
            item.column = 0;
            while (item.column < lastColumn && !cells.free(item.row, item.column, item.rows, item.columns))
                ++item.column;
        } else {
            int row = cursorRow;
            int column = across.start ? std::min(*across.start, lastColumn) : cursorColumn;
            if (across.start && column < cursorColumn)
                ++row;
            for (;;) {
                if (column > lastColumn) {
                    ++row;
                    column = 0;
                    continue;
                }
                if (cells.free(row, column, item.rows, item.columns))
                    break;
                if (across.start)
                    ++row;
                else
                    ++column;
            }
            item.row = row;
            item.column = column;
            cursorRow = row;
            cursorColumn = column + item.columns;
        }
        cells.take(item.row, item.column, item.rows, item.columns);
        items.push_back(item);
    }
    return items;
}

// The widths of the columns: a track of a length keeps it; one sized by
// content is at least as wide as its items' widest word and grows up to
// its items' unbroken lines where room is left; fractions share the room
// the others leave, each no narrower than its content; without fractions,
// the tracks sized "auto" share what room is left.
std::vector<double> columnWidths(const std::vector<Track> &tracks, const std::vector<GridItem> &items, int width,
                                 int gap)
{
    using Kind = TrackSize::Kind;
    const size_t count = tracks.size();
    std::vector<double> leastContent(count, 0);
    std::vector<double> unbrokenContent(count, 0);
    for (const GridItem &item : items) {
        if (item.columns != 1)
            continue;
        const ContentWidths &content = contentWidthsOf(item.box);
        const size_t column = size_t(item.column);
        leastContent[column] = std::max(leastContent[column], double(content.least));
        const double unbroken = content.unbrokenWithin(width);
        unbrokenContent[column] = std::max(unbrokenContent[column], unbroken);
    }
    std::vector<double> base(count, 0);
    std::vector<double> limit(count, 0);
    double fractions = 0;
    for (size_t i = 0; i < count; ++i) {
        const Track &track = tracks[i];
        switch (track.least.kind) {
        case Kind::Length: base[i] = track.least.value; break;
        case Kind::UnbrokenContent: base[i] = unbrokenContent[i]; break;
        default: base[i] = leastContent[i]; break;
        }
        switch (track.most.kind) {
        case Kind::Length: limit[i] = std::max(base[i], track.most.value); break;
        case Kind::LeastContent: limit[i] = base[i]; break;
        case Kind::FitContent:
            limit[i] = std::max(base[i], std::min(unbrokenContent[i], track.most.value));
            break;
        case Kind::Fraction:
            limit[i] = base[i];
            fractions += track.most.value;
            break;
        default: limit[i] = std::max(base[i], unbrokenContent[i]); break;
        }
    }
    const double room = width - double(gap) * double(count > 0 ? count - 1 : 0);
    std::vector<double> widths = base;
    const auto freeRoom = [&] {
        double used = 0;
        for (const double w : widths)
            used += w;
        return room - used;
    };
    // The tracks grow towards their limits, equally.
    for (size_t round = 0; round < count && freeRoom() > Rounding && chargeTracks(count); ++round) {
        size_t growing = 0;
        for (size_t i = 0; i < count; ++i)
            growing += widths[i] < limit[i] ? 1 : 0;
        if (growing == 0)
            break;
        const double share = freeRoom() / double(growing);
        for (size_t i = 0; i < count; ++i)
            if (widths[i] < limit[i])
                widths[i] = std::min(limit[i], widths[i] + share);
    }
    if (fractions > 0) {
        // The size of one fraction: the room the other tracks leave, shared;
        // a track whose content is wider than its share keeps its content.
        std::vector<bool> flexible(count, false);
        for (size_t i = 0; i < count; ++i)
            flexible[i] = tracks[i].most.kind == Kind::Fraction;
        for (size_t round = 0; round <= count && chargeTracks(count); ++round) {
            double left = room;
            double shares = 0;
            for (size_t i = 0; i < count; ++i) {
                if (flexible[i])
                    shares += tracks[i].most.value;
                else
                    left -= widths[i];
            }
            const double fraction = shares > 0 ? std::max(0.0, left) / std::max(shares, 1.0) : 0;
            bool settled = true;
            for (size_t i = 0; i < count; ++i) {
                if (!flexible[i])
                    continue;
                if (base[i] > fraction * tracks[i].most.value) {
                    flexible[i] = false;
                    widths[i] = base[i];
                    settled = false;
                }
            }
            if (settled) {
                for (size_t i = 0; i < count; ++i)
                    if (flexible[i])
                        widths[i] = fraction * tracks[i].most.value;
                break;
            }
        }
    } else if (freeRoom() > Rounding) {
        size_t automatic = 0;
        for (const Track &track : tracks)
            automatic += track.most.kind == Kind::Auto ? 1 : 0;
        const double share = automatic > 0 ? freeRoom() / double(automatic) : 0;
        for (size_t i = 0; i < count; ++i)
            if (tracks[i].most.kind == Kind::Auto)
                widths[i] += share;
    }
    for (double &w : widths)
        w = std::floor(w);
    return widths;
}

// Where "auto-fit" says so, the repeated tracks that hold no item fold
// away.
void foldEmptyTracks(Template &columns, const std::vector<GridItem> &items)
{
    if (!columns.foldsEmpty || columns.repeated == 0)
        return;
    size_t used = 0;
    for (const GridItem &item : items)
        used = std::max(used, size_t(item.column + item.columns));
    const size_t firstEmpty = std::max({used, columns.repeatedFrom, size_t(1)});
    const size_t end = columns.repeatedFrom + columns.repeated;
    if (firstEmpty < end)
        columns.tracks.erase(columns.tracks.begin() + std::ptrdiff_t(firstEmpty),
                             columns.tracks.begin() + std::ptrdiff_t(end));
}

// The rows' least heights: the lengths the template gives the rows it
// sets, then those it gives every row after ("grid-auto-rows").
std::vector<int> leastHeights(const Template &rowTemplate, const Template &autoRows, int rows)
{
    std::vector<int> heights(size_t(rows), 0);
    const size_t templated = rowTemplate.tracks.size();
    for (size_t r = 0; r < heights.size(); ++r) {
        const Track *track = r < templated             ? &rowTemplate.tracks[r]
                             : autoRows.tracks.empty() ? nullptr
                                                       : &autoRows.tracks[(r - templated) % autoRows.tracks.size()];
        if (track && track->least.definite())
            heights[r] = int(track->least.value);
    }
    return heights;
}

} // namespace

LayoutItems::Laid layOut(const element &container, const std::vector<element::ptr> &boxes, int width)
{
    const Gaps gaps = gapsOf(container, width);
    Template columns = templateOf(container, property(container, "grid-template-columns"), width, gaps.columns);
    if (columns.tracks.empty())
        columns.tracks.push_back({});
    const Template rowTemplate = templateOf(container, property(container, "grid-template-rows"), 0, gaps.rows);
    const Template autoRows = templateOf(container, property(container, "grid-auto-rows"), 0, gaps.rows);
    std::vector<GridItem> items = placed(boxes, int(columns.tracks.size()), int(rowTemplate.tracks.size()) + 1);
    foldEmptyTracks(columns, items);
    const std::vector<double> widths = columnWidths(columns.tracks, items, width, gaps.columns);
    std::vector<double> lefts(widths.size(), 0);
    for (size_t i = 1; i < widths.size(); ++i)
        lefts[i] = lefts[i - 1] + widths[i - 1] + gaps.columns;
    int rows = int(rowTemplate.tracks.size());
    for (const GridItem &item : items)
        rows = std::max(rows, item.row + item.rows);
    // Each item is laid out at the width of its columns; a row is as high
    // as its highest item, and the rows an item spans as high as it.
    std::vector<int> heights = leastHeights(rowTemplate, autoRows, rows);
    for (GridItem &item : items) {
        const size_t first = size_t(item.column);
        const size_t last = first + size_t(item.columns) - 1;
        item.box->render(pixelsOf(lefts[first]), 0, pixelsOf(lefts[last] + widths[last] - lefts[first]));
        if (item.rows == 1)
            heights[size_t(item.row)] = std::max(heights[size_t(item.row)], heightOf(*item.box));
    }
    for (const GridItem &item : items) {
        if (item.rows == 1)
            continue;
        qint64 spanned = qint64(gaps.rows) * (item.rows - 1);
        for (int r = item.row; r < item.row + item.rows; ++r)
            spanned += heights[size_t(r)];
        int &last = heights[size_t(item.row + item.rows - 1)];
        last = MeasuredNumbers::clampedLength(last + std::max<qint64>(0, heightOf(*item.box) - spanned));
    }
    std::vector<qint64> tops(size_t(rows), 0);
    for (size_t r = 1; r < tops.size(); ++r)
        tops[r] = tops[r - 1] + heights[r - 1] + gaps.rows;
    for (const GridItem &item : items)
        item.box->get_position().y += MeasuredNumbers::clampedLength(tops[size_t(item.row)]);
    LayoutItems::Laid laid;
    laid.height = rows > 0 ? MeasuredNumbers::clampedLength(tops.back() + heights.back()) : 0;
    laid.width = widths.empty() ? 0 : pixelsOf(std::ceil(lefts.back() + widths.back()));
    return laid;
}

} // namespace GridLayout
