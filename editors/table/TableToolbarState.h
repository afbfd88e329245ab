#pragma once

#include "Font.h"

#include <QString>
#include <optional>

class Links;
class TableGridModel;

// The table editor's rules, without its window: what the two toolbars show
// for the grid's current cell and table, the font a toolbar change gives
// the selected cells, the question before Ok, and the links dropped when
// the editor opens.

// What the toolbars show.  The buttons that change the table's structure
// are enabled only where the grid can carry them out: a row or column more
// up to 96 rows and 48 columns, one less down to one, a merge while a
// column (row) lies after the current cell's span (with several cells
// marked, while two marked cells follow one another across or down), a
// split while the span is wider (higher) than one.
struct TableToolbarState
{
    QString fontName; // each word with a capital first letter
    QString fontSize; // whole points
    bool bold = false;
    bool italic = false;
    bool addRow = false;
    bool addCol = false;
    bool delRow = false;
    bool delCol = false;
    bool mergeHor = false;
    bool mergeVer = false;
    bool unMergeHor = false;
    bool unMergeVer = false;
    // The pressed button of each alignment group, 0 to 2; nothing for
    // another value (the group is left as it was).
    std::optional<int> alignHorizontal;
    std::optional<int> alignVertical;

    bool operator==(const TableToolbarState &) const = default;

    static TableToolbarState Of(const TableGridModel &grid);
};

// A font name as the font box shows it: the first letter of every word in
// capitals, the rest in lower case ("TAHOMA" gives "Tahoma", "MS Sans Serif"
// "Ms Sans Serif").
QString ProperCase(const QString &name);

// The font the font boxes and the two style buttons make: that name and
// size (a whole number of points typed or chosen), bold and italic, nothing
// else (no underline, no strikethrough).  A blank name keeps the current
// cell's name, and a size box that holds no size from 1 to 999 points (as
// the font chooser takes) the current cell's size.
::Font ToolbarFont(const QString &name, const QString &sizeText, bool bold, bool italic, const ::Font &current);

// Whether Ok must ask before storing: the table holds some text and is
// wider than the page cell leaves for it.
[[nodiscard]] bool NeedsWidthQuestion(TableGridModel &grid);

// Drops from links, keeping the others' order and ids, every link that no
// cell of the grid points at (covered cells count: a split shows them
// again).  The number of links dropped.
int PurgeTableLinks(Links &links, const TableGridModel &grid);
