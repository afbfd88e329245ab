#pragma once

#include "Links.h"
#include "PageObjectBase.h"
#include "TableGrid.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class ProjectFileCollector;
class RenderHost;
class TableGridModel;
class TableLayout;

// A grid of text cells on a page: every cell with its own text, font,
// colours, alignment and link, some spanning several columns and rows, the
// table with one set of lines, one border and one inner margin.  The build
// writes one absolutely placed block per cell of its own inside a block as
// large as the table; the columns that do not fit the object's box are left
// out, and the build report names them.  The rows grow where a browser
// wraps a text shown onto more lines than they hold (TableLayout).
class TableObject : public PageObjectBase
{
public:
    static constexpr qint32 TypeCode = ObjKind::Table;

    // Two rows of three empty cells, each room for a line of 1200 twips.
    TableObject();

    // The cells, the lines, the border and the margin.  Cells point at
    // Links by TableCell::LinkID.
    const TableGrid &Grid() const { return m_grid; }
    TableGrid &Grid() { return m_grid; }
    // The links the cells point at; the table editor adds and removes them.
    ::Links &Links() { return m_links; }
    const ::Links &Links() const { return m_links; }

    // Loads the table into the editor's grid, cell by cell, and draws it.
    void SetData(TableGridModel &grid) const;
    // Takes the table back from the grid (which first commits an open edit).
    // Filled and ReBuild are the caller's to set.
    void GetData(TableGridModel &grid);

    // The height of the grid's own table in whole pixels, its border
    // included.
    qint16 Height() const;

    // The files of the links the shown cells carry, in the order the build
    // copies them.
    void ClaimWebNames(BuildContext &context) const override;
    // Every link's file goes into the group folder, covered cells' included.
    void GroupFile(ProjectFileCollector &collector) override;
    // The pages the links name, covered cells' included.
    QStringList NamedPageKeys() const override { return m_links.NamedPageKeys(); }

    // Which cells a box width pixels wide shows, in the order the page
    // holds their blocks (column after column, each from top to bottom),
    // and the columns it leaves out: from the first column holding a cell
    // that passes the width to the last column.
    struct Fit
    {
        std::vector<TableGrid::Position> shown;
        int firstDropped = -1; // -1: every column fits
        bool operator==(const Fit &) const = default;
    };
    [[nodiscard]] Fit FitInto(int width) const;

    // The block of one cell of its own, as the page holds it in layout.
    [[nodiscard]] QString CellHTML(BuildContext &context, int row, int col, const TableLayout &layout) const;

protected:
    // Nothing and False when the table is not Filled; otherwise the table
    // in the width the page leaves for it, and True.  Columns left out are
    // reported as a warning of kind TableColumns.
    bool BuildContent(BuildContext &context) override;
    void CopyOwnProperties(const PageObject &source) override;
    // The table (TableGrid's record), then the link list.  A table that
    // does not hold together is refused (AppError BadFileHeader); the
    // previous layout stores the same fields.
    void PutOwnFields(ByteWriter &file) const override;
    void GetOwnFields(ByteReader &file) override;
    void GetOwnFields_v3(ByteReader &file) override;

private:
    // The cell's text as the page shows it: encoded, its line breaks (its
    // own and the editor's wrap points) as "<br>", inside its link's anchor.
    QString CellText(BuildContext &context, const TableCell &cell) const;
    // Where the page lays the cells shown out: the grid's rows, grown for
    // their texts as the render host lays them out.
    TableLayout MeasuredLayout(const std::vector<TableGrid::Position> &shown, RenderHost &host) const;
    // The width the page leaves for the table; no page, none.
    int AvailableWidth() const;
    void ReportDroppedColumns(BuildContext &context, int firstDropped) const;

    TableGrid m_grid;
    ::Links m_links;
};
