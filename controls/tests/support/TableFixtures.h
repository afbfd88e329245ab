#pragma once

#include "TableGrid.h"
#include "TableGridModel.h"
#include "TableGridView.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <gtest/gtest.h>

// What the user is told when a table would grow past its largest size.
inline const QString TableTooLarge = QStringLiteral("Sono state raggiunte le dimensioni massime per la tabella!");

// Edges of lines all step twips apart.
inline std::vector<qint16> Edges(int lines, int step)
{
    std::vector<qint16> edges;
    for (int line = 0; line <= lines; ++line)
        edges.push_back(static_cast<qint16>(line * step));
    return edges;
}

// Tables drawn as text: one string a row, one character a cell; a rectangle
// of the same character is one cell spanning it, whose text is that
// character ("." for an empty text).  Covered cells start with no text.
inline constexpr qint16 PictureColWidth = 1365;
inline constexpr qint16 PictureRowHeight = 405;

inline TableGrid GridFromPicture(const QStringList &rows, qint16 colWidth = PictureColWidth,
                                 qint16 rowHeight = PictureRowHeight)
{
    TableFrame frame;
    const int cols = rows.isEmpty() ? 0 : static_cast<int>(rows.first().size());
    frame.ColPos.clear();
    frame.RowPos.clear();
    for (int c = 0; c <= cols; ++c)
        frame.ColPos.push_back(static_cast<qint16>(c * colWidth));
    for (int r = 0; r <= rows.size(); ++r)
        frame.RowPos.push_back(static_cast<qint16>(r * rowHeight));
    TableGrid grid;
    grid.SetFrame(frame);

    std::vector<bool> placed(static_cast<size_t>(rows.size()) * cols, false);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < cols; ++c) {
            if (placed[static_cast<size_t>(r) * cols + c])
                continue;
            const QChar mark = rows[r][c];
            int width = 1;
            while (c + width < cols && rows[r][c + width] == mark)
                ++width;
            int height = 1;
            while (r + height < rows.size() && rows[r + height].mid(c, width) == QString(width, mark))
                ++height;
            for (int i = r; i < r + height; ++i) {
                for (int j = c; j < c + width; ++j) {
                    placed[static_cast<size_t>(i) * cols + j] = true;
                    TableCell &cell = grid.Cell(i, j);
                    cell.SizeHor = static_cast<qint16>(i == r && j == c ? width : c - j);
                    cell.SizeVer = static_cast<qint16>(i == r && j == c ? height : r - i);
                }
            }
            grid.Cell(r, c).Text = mark == QLatin1Char('.') ? QString() : QString(mark);
        }
    }
    EXPECT_TRUE(grid.IsTiled()) << "the picture draws no tiling: " << rows.join(QLatin1Char('/')).toStdString();
    return grid;
}

// The grid drawn as above, each cell showing the text of the cell spanning it.
inline QStringList Picture(const TableGrid &grid)
{
    QStringList rows;
    for (int r = 0; r < grid.Rows(); ++r) {
        QString row;
        for (int c = 0; c < grid.Cols(); ++c) {
            const TableGrid::Position at = grid.SpanningCell(r, c);
            const QString text = grid.Contains(at.row, at.col) ? grid.Cell(at.row, at.col).Text : QStringLiteral("?");
            row += text.isEmpty() ? QStringLiteral(".") : text.size() == 1 ? text : QStringLiteral("?");
        }
        rows << row;
    }
    return rows;
}

// Fills model the way a table object does, with the lines and border of
// frame when one is given.
inline void Load(TableGridModel &model, const TableGrid &grid, const std::optional<TableFrame> &frame = std::nullopt)
{
    model.SetData(frame.value_or(grid.Frame()));
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c)
            model.SetDataItem(r, c, grid.Cell(r, c));
    }
    model.DrawAll();
}

// A view whose editor is opened by the model or by the test and typed into
// by the test, that wraps text at a fixed width a character, whose lines are
// 20 twips a point high, and that records what it is asked to do.
class FakeTableGridView : public TableGridView
{
public:
    static constexpr int CharWidth = 100; // twips

    bool EditorVisible() const override { return editorVisible; }
    QString EditorText() const override { return editorText; }
    qint16 EditorLineCount() const override { return editorLineCount; }
    void OpenEditor(const EditorPlacement &placement) override
    {
        opened = placement;
        openEditor(placement.text, WrapText(placement.text, placement.font, placement.rect.width()).lineCount);
    }
    void MoveEditor(const QRect &rect) override { opened.rect = rect; }
    void HideEditor() override { editorVisible = false; }
    Caret EditorCaret() const override { return caret; }
    QString EditorSelectedText() const override { return selectedText; }
    void RemoveEditorSelection() override
    {
        editorText.remove(selectedText);
        selectedText.clear();
    }
    void InsertIntoEditor(const QString &text) override { inserted << text; }
    void RefuseEditorChange() override { ++refusals; }
    void UndoInEditor() override { ++editorUndos; }
    bool ScrollToShow(const QRect &) override { return scrollsToShow; }

    // Lines of width / CharWidth characters, each wrapped one ending in
    // CR CR LF; the text's own CR LF start a new line.
    WrappedText WrapText(const QString &text, const ::Font &, int width) const override
    {
        const int perLine = std::max(1, width / CharWidth);
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QStringList wrapped;
        qint16 count = 0;
        for (const QString &line : lines) {
            QStringList pieces;
            for (int from = 0; from < line.size() || pieces.isEmpty(); from += perLine)
                pieces << line.mid(from, perLine);
            count = static_cast<qint16>(count + pieces.size());
            wrapped << pieces.join(QStringLiteral("\r\r\n"));
        }
        return {wrapped.join(QStringLiteral("\r\n")), count};
    }
    qint16 LineHeightOf(const ::Font &font) const override { return static_cast<qint16>(font.size * 20); }

    void DrawAll(CurrentText) override { ++draws; }
    void DrawCell(int row, int col) override { drawnCells.push_back({row, col}); }
    void DrawGuides() override { ++guideDraws; }
    void SetPointer(Pointer shown) override { pointer = shown; }
    QString ClipboardText() const override { return clipboard; }
    void SetClipboardText(const QString &text) override { clipboard = text; }
    void RaiseUpdateToolBar(int row, int col) override { toolBarEvents.push_back({row, col}); }

    void openEditor(const QString &text, qint16 lineCount = 1)
    {
        editorVisible = true;
        editorText = text;
        editorLineCount = lineCount;
    }

    bool editorVisible = false;
    QString editorText;
    qint16 editorLineCount = 1;
    EditorPlacement opened;
    Caret caret;
    QString selectedText;
    QStringList inserted;
    int refusals = 0;
    int editorUndos = 0;
    bool scrollsToShow = false;
    int draws = 0;
    std::vector<TableGrid::Position> drawnCells;
    int guideDraws = 0;
    Pointer pointer = Pointer::Default;
    QString clipboard;
    std::vector<TableGrid::Position> toolBarEvents;
};
