#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

class BuildContext;
class PageObject;
class Page;
class Site;

// The content of one generated page: the title and path bars, then one
// absolutely placed box per filled page object on the page's grid of Rows x
// Cols cells, and, when the site shows it on this page, the sub-menu column
// around it all.  On the way it has every object that needs it produce its
// markup and files (through the build's context, into its output folder).
//
// Heights and offsets are summed in 64 bits and clamped to 32 bits where the
// markup holds them: a grid of many tall rows must give a long page, not a
// wrapped-around negative one.
class PageLayout
{
public:
    static constexpr int Gap = 10;
    // 123 for the column and 7 for its separator line.
    static constexpr int SubMenuColumnWidth = 130;

    PageLayout(Page &page, BuildContext &context);

    QString Build_HTML();

    // The width the page's grid spreads over: the site's, less the sub-menu
    // column when this page shows it.
    static qint16 ContentWidth(const Page &page);
    // The width left for the content of object: its box width less what its
    // box style's frame takes.
    static qint16 GetObjectWidth(const Page &page, PageObject &object);
    // The width of one grid column: the content width less the gaps, shared
    // out in single precision and rounded half to even (776 over 4 gives 186).
    static qint16 ColumnWidth(qint16 contentWidth, qint16 cols);

private:
    // What the row-height pass knows of one filled object while it walks the
    // rows down: the cell it has reached, and the rows and height still to
    // be shared out.
    struct Placing
    {
        qint32 cell;
        qint32 rowsLeft;
        qint64 heightLeft;
    };

    static bool ShowsSubMenuColumn(const Page &page);
    static qint64 BoxWidth(qint16 hor, qint16 columnWidth);

    bool NeedsRebuild(const PageObject &object) const;
    void BuildAndMeasureObjects();
    void ComputeRowHeights();
    bool InRow(const Placing &placing, qint32 row) const;
    // A box lies in the row: its object starts in it or spans down into it.
    bool HoldsBoxes(qint32 row) const;
    qint64 RowHeightOf(qint32 row) const;
    void MoveSpanningObjectsDown(qint32 row, qint64 rowHeight);
    qint64 TopOfRow(qint32 row) const;
    qint64 HeightOfRows(qint32 firstRow, qint32 count) const;
    // Where the lowest box ends; 0 without boxes.
    qint64 BottomOfLowestBox() const;
    qint64 AreaHeight() const;
    QString Boxes();
    QString Box(PageObject &object, qint32 cell);
    QString TitleAndPathBars() const;
    QString BuildSubMenuColumn(const QString &content) const;
    QString SubMenuEntries() const;

    Page &m_page;
    BuildContext &m_context;
    Site &m_site;
    qint32 m_rows;
    qint32 m_cols;
    qint16 m_columnWidth;
    std::vector<Placing> m_placings;
    std::vector<qint64> m_rowHeights;
    std::vector<bool> m_rowsHoldingBoxes;
};
