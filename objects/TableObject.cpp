#include "TableObject.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "ColorValues.h"
#include "HtmlRoutines.h"
#include "Numeric.h"
#include "Page.h"
#include "ProjectFileCollector.h"
#include "RenderHost.h"
#include "StringRoutines.h"
#include "TableGridModel.h"
#include "TableLayout.h"
#include "Twips.h"

#include <QStringList>

namespace {

// The digits a pixel value keeps: those of a single-precision number.
constexpr int PixelDigits = 7;
// The grid's hairline: a text area is this much narrower and lower than its
// cell besides the two margins.
constexpr int LineTwips = 15;
// Browsers lay a line of text out up to a tenth wider than the measurer
// does, which rounds each word to whole pixels: Chromium on a machine with
// the fonts the program measures with draws them hinted to whole pixels,
// Tahoma at 10 points 9% wider, Verdana at 8 points 8%.  Broken into lines
// no wider than nine tenths of its block, as the measurer lays them out, a
// text has lines that fit the block in every browser, which therefore
// breaks it into no more of them.
constexpr qint64 MeasuredTenths = 9;

// Twips as pixels, a single-precision quotient in its shortest form
// ("91", "1.333333").
QString px(qint64 twips)
{
    const float pixels = static_cast<float>(twips) / static_cast<float>(TwipsPerPixel);
    return QString::number(static_cast<double>(pixels), 'g', PixelDigits);
}

// A single-precision value rounded to whole pixels, halves to even.
QString wholePx(float pixels)
{
    return QString::number(static_cast<qint64>(Numeric::roundHalfEven(static_cast<double>(pixels))));
}

// The cell's lines as the page breaks them: the editor's wrap points (with
// or without the blank before them) and the user's own line breaks.
QString WithHtmlBreaks(QString text)
{
    const QString br = QStringLiteral("<br>");
    text = ReplaceText(text, QStringLiteral(" \r\r\n"), br);
    text = ReplaceText(text, QStringLiteral("\r\r\n"), br);
    return ReplaceText(text, QStringLiteral("\r\n"), br);
}

// The cell's font as its block's style gives it ("font: italic bold 10pt
// Tahoma"); underline is not expressed.
QString CellFont(const TableCell &cell)
{
    return QStringLiteral("font: ") + (cell.Font.italic ? QStringLiteral("italic ") : QString())
           + (cell.Font.bold ? QStringLiteral("bold ") : QString()) + wholePx(static_cast<float>(cell.Font.size))
           + QStringLiteral("pt ") + cell.Font.name;
}

// The cell's text as the page shows it, outside its link.
QString ShownText(const TableCell &cell)
{
    QString text = cell.Text;
    HTMLEncode(text, false);
    return WithHtmlBreaks(text);
}

QString ColumnList(int first, int last)
{
    // Counted from 1, as the user sees them from the left.
    if (first == last)
        return QStringLiteral("colonna %1 non visualizzata").arg(first + 1);
    return QStringLiteral("colonne da %1 a %2 non visualizzate").arg(first + 1).arg(last + 1);
}

} // namespace

TableObject::TableObject()
    : PageObjectBase(TypeCode)
    , m_grid(TableGrid::NewTable())
{
}

void TableObject::SetData(TableGridModel &grid) const
{
    grid.SetData(m_grid.Frame());
    for (int row = 0; row < m_grid.Rows(); ++row)
        for (int col = 0; col < m_grid.Cols(); ++col)
            grid.SetDataItem(row, col, m_grid.Cell(row, col));
    grid.DrawAll();
}

void TableObject::GetData(TableGridModel &grid)
{
    TableGrid taken;
    taken.SetFrame(grid.GetData());
    for (int row = 0; row < taken.Rows(); ++row) {
        for (int col = 0; col < taken.Cols(); ++col) {
            if (const std::optional<TableCell> cell = grid.GetDataItem(row, col))
                taken.Cell(row, col).CopyCell(*cell);
        }
    }
    m_grid = std::move(taken);
}

qint16 TableObject::Height() const
{
    const TableFrame &frame = m_grid.Frame();
    const float pixels = static_cast<float>(frame.RowPos.back() + frame.BorderWidth) / TwipsPerPixel;
    return Numeric::toInt16(static_cast<double>(pixels));
}

TableObject::Fit TableObject::FitInto(int width) const
{
    // 32-bit throughout: any 16-bit position and any page width fit.
    const qint64 room = qint64(width) * TwipsPerPixel;
    const std::vector<qint16> &colPos = m_grid.Frame().ColPos;
    Fit fit;
    for (int col = 0; col < m_grid.Cols(); ++col) {
        std::vector<TableGrid::Position> column;
        for (int row = 0; row < m_grid.Rows(); ++row) {
            const TableCell &cell = m_grid.Cell(row, col);
            if (!cell.IsOwn())
                continue;
            if (colPos[col + cell.SizeHor] + LineTwips > room) {
                fit.firstDropped = col;
                return fit;
            }
            column.push_back({row, col});
        }
        fit.shown.insert(fit.shown.end(), column.cbegin(), column.cend());
    }
    return fit;
}

TableLayout TableObject::MeasuredLayout(const std::vector<TableGrid::Position> &shown, RenderHost &host) const
{
    TableLayout layout(m_grid);
    std::vector<TableLayout::Measured> texts;
    for (const TableGrid::Position &at : shown) {
        const TableCell &cell = m_grid.Cell(at.row, at.col);
        const QString text = ShownText(cell);
        if (text.isEmpty())
            continue;
        // Lines given outright are as high in every browser: left to the
        // font, some lay them out a fraction of a pixel taller than others.
        const QString font = CellFont(cell);
        const qint32 line = host.GetLineHeight(font);
        const qint64 width = layout.TextWidth(at.row, at.col) * MeasuredTenths / 10;
        const QString style = QStringLiteral("width:") + px(width) + QStringLiteral("px; ")
                              + font + QStringLiteral("; line-height:") + QString::number(line)
                              + QStringLiteral("px");
        texts.push_back({at, line, host.GetDivSize(style, text, true)});
    }
    layout.Fit(texts);
    return layout;
}

QString TableObject::CellHTML(BuildContext &context, int row, int col, const TableLayout &layout) const
{
    const TableFrame &frame = m_grid.Frame();
    const TableCell &cell = m_grid.Cell(row, col);
    const qint64 left = frame.ColPos[col];
    const qint64 right = frame.ColPos[col + cell.SizeHor];
    const qint64 top = layout.RowPos(row);
    const qint64 bottom = layout.RowPos(row + cell.SizeVer);

    // Border and padding lie inside the given width and height, as the grid
    // draws them: without it a browser would make each cell larger than
    // its place by the two of them and the cells would overlap.
    QString html = QStringLiteral("<div style=\"position: absolute; box-sizing: border-box; top:") + px(top)
                   + QStringLiteral("px; left:") + px(left) + QStringLiteral("px; width:")
                   + px(right - left + frame.BorderWidth) + QStringLiteral("px; height:")
                   + px(bottom - top + frame.BorderWidth) + QStringLiteral("px; ");
    if (frame.BorderVisible)
        html += QStringLiteral("border: ") + px(frame.BorderWidth) + QStringLiteral("px solid ")
                + ColorToHTML(frame.BorderColor) + QStringLiteral("; ");
    html += QStringLiteral("background-color: ") + ColorToHTML(cell.BackColor) + QStringLiteral("; padding: ")
            + px(TableLayout::Padding(frame)) + QStringLiteral("px; ") + CellFont(cell) + QStringLiteral("; ");
    if (const qint32 line = layout.LineHeight(row, col); line > 0)
        html += QStringLiteral("line-height: ") + QString::number(line) + QStringLiteral("px; ");
    html += QStringLiteral("color: ") + ColorToHTML(cell.ForeColor) + QStringLiteral("; text-align: ")
            + HAlignName(cell.AlignHorizontal) + QStringLiteral("; \">");

    QString placement;
    if (cell.AlignVertical == 1 || cell.AlignVertical == 2) {
        // The free height of the text area, in twips.
        const qint64 free = bottom - top - 2 * qint64(frame.MARGIN) - LineTwips - layout.TextHeight(row, col);
        const float freePixels = static_cast<float>(free) / TwipsPerPixel;
        placement = cell.AlignVertical == 1 ? wholePx(freePixels / 2) : px(free);
    }
    if (!placement.isNull())
        html += QStringLiteral("<span style=\"position: relative; top: ") + placement + QStringLiteral("px\">");
    html += CellText(context, cell);
    if (!placement.isNull())
        html += QStringLiteral("</span>");
    return html + QStringLiteral("</div>");
}

QString TableObject::CellText(BuildContext &context, const TableCell &cell) const
{
    const QString text = ShownText(cell);
    if (cell.LinkID < 1)
        return text;
    const Link *link = m_links.GetItem(cell.LinkID);
    const QString anchor = link ? link->Build_HTML(context, *this) : QStringLiteral("<a href=\"#\">");
    return anchor + text + QStringLiteral("</a>");
}

int TableObject::AvailableWidth() const
{
    // The page measures the object's box; measuring changes nothing.
    return Page() ? Page()->GetObjectWidth(const_cast<TableObject &>(*this)) : 0;
}

bool TableObject::BuildContent(BuildContext &context)
{
    if (!Filled())
        return false;
    const Fit fit = FitInto(ObjectWidth());
    const TableLayout layout = MeasuredLayout(fit.shown, PageRenderHost());
    QString cells;
    int right = 0;
    for (const TableGrid::Position &at : fit.shown) {
        cells += CellHTML(context, at.row, at.col, layout);
        right = m_grid.Frame().ColPos[at.col + m_grid.Cell(at.row, at.col).SizeHor] + m_grid.Frame().BorderWidth;
    }
    if (fit.firstDropped >= 0)
        ReportDroppedColumns(context, fit.firstDropped);
    const qint32 height = layout.Height();
    SetBuiltContent(QStringLiteral("<div style=\"position: relative; height:") + QString::number(height)
                        + QStringLiteral("px; width:") + px(right) + QStringLiteral("px\">") + CRLF + cells + CRLF
                        + QStringLiteral("</div>"),
                    height);
    return true;
}

void TableObject::ReportDroppedColumns(BuildContext &context, int firstDropped) const
{
    const QString reason = ColumnList(firstDropped, m_grid.Cols() - 1)
                           + QStringLiteral(": la tabella è più larga dello spazio disponibile (")
                           + QString::number(AvailableWidth()) + QStringLiteral(" pixel)");
    context.addWarning(BuildContext::WarningKind::TableColumns, PageFile(), reason, ObjectName());
}

void TableObject::ClaimWebNames(BuildContext &context) const
{
    if (!Filled() || !Page())
        return;
    for (const TableGrid::Position &at : FitInto(AvailableWidth()).shown) {
        const qint16 id = m_grid.Cell(at.row, at.col).LinkID;
        if (const Link *link = id >= 1 ? m_links.GetItem(id) : nullptr)
            link->ClaimWebNames(context);
    }
}

void TableObject::GroupFile(ProjectFileCollector &collector)
{
    collector.Collect(m_links);
}

void TableObject::CopyOwnProperties(const PageObject &source)
{
    const auto &same = SourceOfKind<TableObject>(source);
    m_grid = same.m_grid;
    m_grid.ClearSelection();
    m_links.CopyProperties(same.m_links);
}

void TableObject::PutOwnFields(ByteWriter &file) const
{
    m_grid.PutInFile(file);
    m_links.PutInFile(file);
}

void TableObject::GetOwnFields(ByteReader &file)
{
    TableGrid grid;
    grid.GetFromFile(file);
    ::Links links;
    links.GetFromFile(file);
    m_grid = std::move(grid);
    m_links.CopyProperties(links);
}

void TableObject::GetOwnFields_v3(ByteReader &file)
{
    GetOwnFields(file);
}
