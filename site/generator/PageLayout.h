#pragma once

#include "BuildContext.h"
#include "PageMeasureRecord.h"
#include "RenderHost.h"

#include <QString>
#include <QtGlobal>

#include <map>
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
//
// A page that holds typed HTML is laid out whole in the browsers its
// visitors run before its boxes get their heights: a typed style sheet
// reaches every box of the page, Lumbra's own texts among them, and each
// typed text's height is the one it has there.  The page is measured as it
// is built (its model, its style sheets, every box), but for the heights of
// the boxes, which the measure reads; a box the typed style sheets make
// taller grows by as much, and a text of Lumbra's own follows them either
// way.  A typed text whose rules reach outside its box is named in the
// build's report.
class PageLayout
{
public:
    static constexpr int Gap = 10;
    // 123 for the column and 7 for its separator line.
    static constexpr int SubMenuColumnWidth = 130;

    PageLayout(Page &page, BuildContext &context);

    // The page's content; frame: the page it stands in, with "[QX_CONTENT]"
    // where it goes (empty: the blank measuring page).
    QString Build_HTML(const QString &frame);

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
        PageObject *object;
        qint32 cell;
        qint32 rowsLeft;
        qint64 heightLeft;
    };

    // How the page's markup is written: as the site shows it, or for the
    // browsers to measure, where the boxes take the heights of their
    // content and the block that holds them is marked.
    enum class Form { Shown, Measured };

    static bool ShowsSubMenuColumn(const Page &page);
    static qint64 BoxWidth(qint16 hor, qint16 columnWidth);

    bool NeedsRebuild(const PageObject &object) const;
    // Whether the page holds typed HTML that the browsers measure.
    bool MeasuresTypedHtml() const;
    void BuildObjects();
    // The height of each object's box: its style's and its content's, and
    // what the typed style sheets add; the row the object spans from.
    void PlaceObjects();
    // What the typed style sheets add to the object's box, by the browsers.
    qint64 GrownBy(const PageObject &object) const;
    // Lays the page out in the browsers, or takes what they gave for the
    // same page the last time, gives each typed text its height and gives
    // the build the report's rows.
    void MeasureTypedHtml(const QString &frame);
    PageMeasureRecord Measured(const QString &page, const QString &folder, const QStringList &boxes, int typedTexts);
    // Gives a typed text the height that holds it whole, and says why.
    void HoldWhole(PageMeasureRecord &record, PageObject &object, const RenderHost::PageMeasure &measure) const;
    void AddRow(PageMeasureRecord &record, BuildContext::WarningKind kind, const PageObject &object,
                const QString &reason) const;
    // The blank measuring page, for a page built without its model's.
    static QString BlankFrame();
    // The rule of a page measured in the browsers that gives each box the
    // height of its content.
    static QString BoxesOfTheirContentsHeight();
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
    QString Content(Form form);
    QString Boxes(Form form);
    QString Box(PageObject &object, qint32 cell, Form form);
    // The object's box style around its content, made once a build.
    const QString &FrameOf(PageObject &object);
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
    // Whether this build built an object of the page again.
    bool m_objectsBuilt = false;
    std::map<const PageObject *, QString> m_frames;
    // The page's measure in the browsers, when it holds typed HTML.
    const PageMeasureRecord *m_measure = nullptr;
};
