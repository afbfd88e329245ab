#pragma once

#include "TableCell.h"

#include <optional>
#include <vector>

class ByteReader;
class ByteWriter;

// A table's lines and border without its cells: what the grid's data
// interface hands over before the cells.  Positions are in twips; ColPos has
// one entry more than there are columns (the left edge of each column, then
// the table's right edge), RowPos likewise for rows.
// The twips a cell's border line takes beside its margins: a cell's text
// area is 2 x MARGIN + CellLineTwips narrower and lower than the cell.
inline constexpr int CellLineTwips = 15;

struct TableFrame
{
    std::vector<qint16> ColPos{0};
    std::vector<qint16> RowPos{0};
    qint16 BorderWidth = 15;
    bool BorderVisible = true;
    Colour BorderColor = 0;
    qint16 MARGIN = 75; // inner space between a cell's border and its text

    bool operator==(const TableFrame &) const = default;
};

// A table as both its owners keep it, the table page object in the project
// and the table grid while the user edits it: cells by row and column, the
// positions of the lines, the border and the inner margin.
//
// The cells of their own tile the table: every cell lies in exactly one
// cell's span, each covered cell's offsets lead to the cell whose span holds
// it, and no span reaches past the last row or column.  Every change below
// keeps that, and refuses (Edit::Invalid, nothing changed) a call it cannot
// carry out: an index outside the table, the last row or column, a merge past
// the edge, a split of a single line, a table that does not tile.
class TableGrid
{
public:
    static constexpr int Max_Rows = 96;
    static constexpr int Max_Cols = 48;
    // The right and bottom edges stay at or within this many twips.
    static constexpr int MaxExtent = 30000;

    // Rows (Down: SizeVer, RowPos) or columns (Across: SizeHor, ColPos).
    enum class Direction { Across, Down };

    enum class Edit {
        Ok,
        Invalid,     // the call makes no sense for this table: nothing changed
        TooLarge,    // the table would pass MaxExtent or its line limit
        SpansDiffer, // the cells to merge do not line up
    };

    struct Position
    {
        int row = 0;
        int col = 0;
        bool operator==(const Position &) const = default;
    };

    // No rows and no columns.
    TableGrid() = default;
    // What a new table object holds: 2 rows of 3 columns of default cells,
    // each column wide enough for 1200 twips of text, each row for one line.
    static TableGrid NewTable();

    int Rows() const { return static_cast<int>(m_frame.RowPos.size()) - 1; }
    int Cols() const { return static_cast<int>(m_frame.ColPos.size()) - 1; }
    const TableFrame &Frame() const { return m_frame; }
    // The cells become fresh default cells of the frame's shape.  A frame
    // without its first position counts as an empty table.
    void SetFrame(TableFrame frame);

    bool Contains(int row, int col) const { return row >= 0 && row < Rows() && col >= 0 && col < Cols(); }
    // Outside the table: AppError SubscriptOutOfRange.
    const TableCell &Cell(int row, int col) const;
    TableCell &Cell(int row, int col);
    // The cell whose span holds (row, col), which must lie in the table.
    Position SpanningCell(int row, int col) const;

    // Whether HitTest follows spans: with them only cells of their own hold
    // points, each over its whole span; without them every cell, covered or
    // not, holds its own row and column.
    enum class SpanUse { WithSpans, WithoutSpans };
    // The cell under the point (x, y) in twips; a point on a line belongs to
    // the cell left of or above it.  Nothing outside every cell.
    std::optional<Position> HitTest(int x, int y, SpanUse spans) const;

    // Of the cell of its own at (row, col): the width of its text area and the
    // height its text may take without growing its rows, in twips.
    int TextWidth(int row, int col) const;
    int TextRoom(int row, int col) const;
    // How many twips row row may lose with every text in it still fitting:
    // the least room to spare among the cells of their own that take part in
    // the row (negative when some text already needs more than it has).
    int SpareRoom(int row) const;
    // Adds amount twips to RowPos from firstEdge on, so that the row above
    // that edge grows; held so that the bottom edge stays within MaxExtent.
    // Returns the twips actually added.
    int GrowRows(int firstEdge, int amount);
    // Adds amount twips to the rows' (Down) or columns' (Across) positions
    // from firstEdge on, so that the line before that edge grows (shrinks
    // when amount is negative).  Nothing changes when the last edge would
    // pass MaxExtent (TooLarge), or a line vanish or firstEdge lie outside 1
    // to the last edge (Invalid).
    [[nodiscard]] Edit MoveEdges(Direction direction, int firstEdge, int amount);
    // Every column and every row grows by amount twips (shrinks when it is
    // negative); the first edges stay at 0.  Nothing changes when an edge
    // would pass MaxExtent (TooLarge) or a line vanish (Invalid).
    [[nodiscard]] Edit GrowEveryLine(int amount);

    // The border and the margin; the lines stay where they are.
    void SetBorderWidth(qint16 width) { m_frame.BorderWidth = width; }
    void SetBorderVisible(bool visible) { m_frame.BorderVisible = visible; }
    void SetBorderColor(Colour colour) { m_frame.BorderColor = colour; }
    void SetMargin(qint16 margin) { m_frame.MARGIN = margin; }

    // A new line after line index, as high or wide as it; in each column (or
    // row) the new blank cell goes right after the cell that spans line index
    // there, taking that cell's colours, alignment, font and line height.
    // TooLarge past MaxExtent and at Max_Rows (Max_Cols): a larger table
    // could not be read back.
    Edit CheckAddLine(Direction direction, int index) const;
    Edit AddLine(Direction direction, int index);
    // Removes line index; spans through it become one line shorter, the lines
    // after it move back by its size.  A span that starts in it keeps its own
    // cell's values.  Invalid for the only line.
    Edit CheckDeleteLine(Direction direction, int index) const;
    Edit DeleteLine(Direction direction, int index);
    // Widens (Across) or lengthens (Down) the span of the cell of its own at
    // (row, col) by the next cell after it; SpansDiffer unless that cell is a
    // cell of its own as high (as wide) as the span.  The cells taken in keep
    // their values, hidden.
    Edit CheckMerge(Direction direction, int row, int col) const;
    Edit Merge(Direction direction, int row, int col);
    // Joins in direction each run of selected cells of their own that follow
    // one another into one cell, the runs taken rows outer, columns inner;
    // the cells taken in lose their marks.  grown receives the cells that
    // grew.  SpansDiffer (nothing changed) when a run holds cells that do not
    // line up, Invalid when no two selected cells follow one another.
    Edit MergeSelected(Direction direction, std::vector<Position> *grown = nullptr);
    // Frees the last column (row) of the span of the cell at (row, col): its
    // cells become cells of their own again with the values they kept.
    Edit CheckSplit(Direction direction, int row, int col) const;
    Edit Split(Direction direction, int row, int col);

    void ClearSelection();

    // Some cell of its own holds a text that is not only blanks.
    bool Filled() const;
    // Some cell, covered or not, points at link id: a split can show a
    // covered cell again, so its link must stay.
    bool UsesLink(qint16 id) const;
    // The cells tile the table (see above).
    bool IsTiled() const;
    // Both position lists start at 0, increase strictly and end within
    // MaxExtent.
    bool HasValidPositions() const;

    // The table's part of the table object's record: column count and
    // positions, row count and positions, the cells row after row, border
    // width, visibility and colour, margin.  The previous project-file layout
    // stores it the same way.
    void PutInFile(ByteWriter &file) const;
    // Reads a table that must hold 1 to Max_Rows rows and 1 to Max_Cols
    // columns, valid positions and cells that tile it; anything else fails
    // with AppError BadFileHeader (invalid file format) and leaves this table
    // as it was.
    void GetFromFile(ByteReader &file);

private:
    std::vector<qint16> &Positions(Direction direction);
    const std::vector<qint16> &Positions(Direction direction) const;
    int LineCount(Direction direction) const { return static_cast<int>(Positions(direction).size()) - 1; }
    // New shape of the cells, each kept at its row and column, new ones
    // fresh; the positions must follow at once.
    void Resize(int rows, int cols);

    TableFrame m_frame;
    std::vector<TableCell> m_cells; // row after row
};
