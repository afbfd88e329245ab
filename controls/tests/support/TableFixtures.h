#pragma once

#include "TableGrid.h"
#include "TableGridView.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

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

// A view whose editor is opened and typed into by the test, that wraps text
// at a fixed width a character, and that records what it is asked to do.
class FakeTableGridView : public TableGridView
{
public:
    static constexpr int CharWidth = 100; // twips

    bool EditorVisible() const override { return editorVisible; }
    QString EditorText() const override { return editorText; }
    qint16 EditorLineCount() const override { return editorLineCount; }
    void HideEditor() override { editorVisible = false; }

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

    void DrawAll(CurrentText) override { ++draws; }
    void UpdateToolBar(int row, int col) override { toolBarEvents.push_back({row, col}); }

    void openEditor(const QString &text, qint16 lineCount = 1)
    {
        editorVisible = true;
        editorText = text;
        editorLineCount = lineCount;
    }

    bool editorVisible = false;
    QString editorText;
    qint16 editorLineCount = 1;
    int draws = 0;
    std::vector<TableGrid::Position> toolBarEvents;
};
