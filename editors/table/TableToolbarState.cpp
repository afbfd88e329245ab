/*
 * Turns the grid's current cell and size into the toolbars' state, and toolbar input back into a
 * font. Of only reads the grid, so its result describes one moment and goes stale when the cell,
 * its spans or the marking change.
 */
#include "TableToolbarState.h"

#include "FontChoice.h"
#include "Links.h"
#include "NumberText.h"
#include "Numeric.h"
#include "StringRoutines.h"
#include "TableGridModel.h"

namespace {

constexpr int BoldWeight = 700;
constexpr int NormalWeight = 400;

std::optional<int> pressedOf(qint16 alignment)
{
    if (alignment >= 0 && alignment <= 2)
        return alignment;
    return std::nullopt;
}

} // namespace

TableToolbarState TableToolbarState::Of(const TableGridModel &grid)
{
    TableToolbarState state;
    const ::Font font = grid.Font();
    state.fontName = ProperCase(font.name);
    // A size halfway between two whole numbers goes to the even one: 10.5 shows as 10, 11.5 as 12.
    state.fontSize = FormatNumber(static_cast<qint64>(Numeric::roundHalfEven(font.size)));
    state.bold = font.bold;
    state.italic = font.italic;

    const int rows = grid.Rows();
    const int cols = grid.Cols();
    state.addRow = rows < TableGridModel::Max_Rows;
    state.addCol = cols < TableGridModel::Max_Cols;
    state.delRow = rows > 1;
    state.delCol = cols > 1;

    const int sizeHor = grid.SizeHor();
    const int sizeVer = grid.SizeVer();
    // Cells marked by dragging are merged as they are marked.
    const bool marked = grid.SeveralMarked();
    // Column and row indexes start at 0. With 4 columns, column 1 spanning 2 gives 3 < 4, so a
    // neighbour is left to merge; column 2 gives 4 < 4 and the button is off.
    state.mergeHor = marked ? grid.SelectionMerges(TableGrid::Direction::Across) : grid.CurCol() + sizeHor < cols;
    state.mergeVer = marked ? grid.SelectionMerges(TableGrid::Direction::Down) : grid.CurRow() + sizeVer < rows;
    state.unMergeHor = sizeHor > 1;
    state.unMergeVer = sizeVer > 1;

    state.alignHorizontal = pressedOf(grid.AlignHorizontal());
    state.alignVertical = pressedOf(grid.AlignVertical());
    return state;
}

QString ProperCase(const QString &name)
{
    QString shown = name.toLower();
    bool wordStart = true;
    for (QChar &each : shown) {
        if (each.isSpace()) {
            wordStart = true;
            continue;
        }
        // Any character that is not a space ends the word start, so a word beginning with a digit
        // gets no capital.
        if (wordStart)
            each = each.toUpper();
        wordStart = false;
    }
    return shown;
}

::Font ToolbarFont(const QString &name, const QString &sizeText, bool bold, bool italic, const ::Font &current)
{
    ::Font font;
    font.name = IsBlank(name) ? current.name : TrimSpaces(name);
    const double size = LeadingNumber(sizeText);
    font.size = size >= 1 && size <= FontChoice::MaxSize ? size : current.size;
    font.bold = bold;
    font.italic = italic;
    font.weight = bold ? BoldWeight : NormalWeight;
    return font;
}

bool NeedsWidthQuestion(TableGridModel &grid)
{
    return grid.Filled() && grid.TableWidth() > grid.MaxFrameWidth();
}

int PurgeTableLinks(Links &links, const TableGridModel &grid)
{
    int dropped = 0;
    qint32 position = 1;
    // The count is read again after every removal.
    while (position <= links.Count()) {
        // Positions start at 1. A removal moves the next link into this position, so advancing
        // there would skip it.
        if (grid.GetItem(links.Item(position).id())) {
            ++position;
        } else {
            links.Remove(position);
            ++dropped;
        }
    }
    return dropped;
}
