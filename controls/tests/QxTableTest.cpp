/*
 * Sends mouse and key events to the table widget and checks the model's cells, the row and column
 * positions, the open editor and the painted pixels. Typed text lives in the editor until the user
 * leaves the cell, a command closes the editor or GetData collects it, whereas the rows already
 * grow during typing. Tests therefore click another cell or call GetData before they read a cell's
 * text. Positions are in twips, which the fixture's helpers turn into viewport pixels. A new table
 * has two rows of 405 twips and three columns of 1365, the base of most expected numbers.
 */
#include "CellTextLayout.h"
#include "QxTable.h"
#include "ScriptedPrompter.h"
#include "TableFixtures.h"
#include "TablePicture.h"
#include "Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

// The table grid as its user works it: mouse and keys sent to the widget,
// offscreen, with the pinned fonts.

namespace {

using Position = TableGrid::Position;

const QColor White(Qt::white);

// The size the table editor gives the grid.
constexpr int HostedWidth = 603;
constexpr int HostedHeight = 312;

// Shows the grid in an active window at its hosted size and records the cells that UpdateToolBar
// reports. Its helpers turn cells into viewport points and send the event sequences of a real
// mouse and keyboard.
class QxTableTest : public testing::Test
{
protected:
    QxTableTest()
    {
        table.resize(HostedWidth, HostedHeight);
        table.show();
        table.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&table, 60000)); // a minute: only a hang
        // Connected after the window is shown, so the list holds only what a test's own actions
        // report.
        QObject::connect(&table, &QxTable::UpdateToolBar,
                         [this](int row, int col) { toolBarEvents.push_back({row, col}); });
    }

    TableGridModel &model() { return table.model(); }
    void load(const TableGrid &grid, const std::optional<TableFrame> &frame = std::nullopt)
    {
        Load(model(), grid, frame);
    }
    // The viewport's pixel that shows the twips (x, y) of the table.
    QPoint pixelAt(int x, int y) const { return table.origin() + QPoint(TwipsToPixel(x), TwipsToPixel(y)); }
    // The middle of the cell of its own at (row, col).
    QPoint middleOf(int row, int col) const
    {
        // A merged cell is measured over the columns and rows it spans. In a new table, cell (0,
        // 0) runs from 0 to 1365 and from 0 to 405, so its middle is (682, 202) twips.
        const TableGrid &grid = table.model().Grid();
        const TableCell &cell = grid.Cell(row, col);
        const TableFrame &frame = grid.Frame();
        return pixelAt((frame.ColPos[col] + frame.ColPos[col + cell.SizeHor]) / 2,
                       (frame.RowPos[row] + frame.RowPos[row + cell.SizeVer]) / 2);
    }
    // Qt names the button that caused a press or release, but none for a move. The buttons
    // argument is the state after the event: left for a press, empty for a release.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, table.viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(table.viewport(), &event);
    }
    void hover(QPoint at) { mouse(QEvent::MouseMove, at, Qt::NoButton); }
    void drag(QPoint from, QPoint to)
    {
        // The pointer arrives without a button first, as a real mouse does before it is pressed.
        hover(from);
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    // A click is a drag that ends where it began, so it also sends a move with the button held.
    void click(QPoint at) { drag(at, at); }
    void clickCell(int row, int col) { click(middleOf(row, col)); }
    void type(const QString &text) { QTest::keyClicks(&table.editor(), text); }
    // Characters no key of the test's keyboard gives, as an input method
    // hands them over.
    void typeCharacters(const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(&table.editor(), &press);
    }
    void key(Qt::Key pressed) { QTest::keyClick(&table.editor(), pressed); }
    Position current() { return {model().CurRow(), model().CurCol()}; }
    const TableCell &cell(int row, int col) { return model().Grid().Cell(row, col); }
    // Grabbing the viewport paints it afresh, so the colour shows the model's present state.
    QColor colourAt(QPoint viewportPixel) { return table.viewport()->grab().toImage().pixelColor(viewportPixel); }
    // Some pixel of column x inside the first row of an empty table is no
    // longer white: a dotted guide runs there.
    bool guideAt(int x)
    {
        const QImage shown = table.viewport()->grab().toImage();
        for (int y = 3; y < 24; ++y) {
            if (shown.pixelColor(x, y) != White)
                return true;
        }
        return false;
    }

    ScriptedPrompter prompter;
    // Stands before table, so the scripted prompter is in place while the table is built and is
    // removed only after the table is gone.
    PrompterScope prompterScope{prompter};
    QxTable table;
    std::vector<Position> toolBarEvents;
};

} // namespace

// GoogleTest prints a Position through this when a comparison fails, instead of its raw bytes.
void PrintTo(const Position &position, std::ostream *out);

TEST_F(QxTableTest, TypingGrowsTheRowLineByLine)
{
    load(TableGrid::NewTable());
    clickCell(0, 0);
    ASSERT_TRUE(table.editor().isVisible());
    EXPECT_EQ(toolBarEvents, (std::vector<Position>{{0, 0}}));

    type(QStringLiteral("uno"));
    EXPECT_EQ(model().Grid().Frame().RowPos, (std::vector<qint16>{0, 405, 810})) << "one line fits";
    key(Qt::Key_Return);
    type(QStringLiteral("due"));

    // A line of 240 twips more; the rows below move down with it.
    EXPECT_EQ(model().Grid().Frame().RowPos, (std::vector<qint16>{0, 645, 1050}));
    // Two lines of 240 twips, converted to pixels.
    EXPECT_EQ(table.editor().height(), 2 * 240 / TwipsPerPixel);
    EXPECT_EQ(current(), (Position{0, 0})) << "Enter breaks the line, it does not move";

    // Opening another cell puts the editor's text into (0, 0); the line break is stored there as
    // "\r\n".
    clickCell(1, 1);
    EXPECT_EQ(cell(0, 0).Text, "uno\r\ndue");
    EXPECT_EQ(cell(0, 0).LineCount, 2);
}

TEST_F(QxTableTest, WrappedLinesAreMarkedAsTheLayoutBreaksThem)
{
    load(TableGrid::NewTable());
    clickCell(0, 1);
    const QString text = QStringLiteral("una frase abbastanza lunga da andare a capo da sola");
    type(text);
    clickCell(1, 1);

    const TableCell &typed = cell(0, 1);
    // The expected breaks come from the same layout call, with the cell's own font and text width,
    // so the test does not depend on where a given font happens to wrap.
    const TableGridView::WrappedText expected =
        CellTextLayout::Wrap(text, typed.Font, model().Grid().TextWidth(0, 1));
    // Makes sure the sentence really wraps several times; on a single line the comparisons below
    // would prove little.
    EXPECT_GT(expected.lineCount, 2);
    EXPECT_EQ(typed.Text, expected.text);
    EXPECT_EQ(typed.LineCount, expected.lineCount);
    // The soft breaks are only marks of the layout: taking them out gives back exactly what was
    // typed.
    EXPECT_EQ(WithoutSoftBreaks(typed.Text), text);
    // The row has grown by just as much as the lines need, with nothing to spare.
    EXPECT_EQ(model().Grid().TextRoom(0, 1), typed.LineCount * typed.LineHeight);
}

TEST_F(QxTableTest, TypingStopsAtTheLargestExtent)
{
    TableGrid grid = TableGrid::NewTable();
    TableFrame frame = grid.Frame();
    // The table's bottom is at 29900, so another line of 240 twips in the first row would push it
    // to 30140, beyond the largest extent.
    frame.RowPos = {0, 405, 29900};
    load(grid, frame);
    clickCell(0, 0);
    type(QStringLiteral("ab"));

    key(Qt::Key_Return);

    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, TableTooLarge);
    // The refused line break is gone from the editor, and the frame is as it was loaded.
    EXPECT_EQ(table.editor().toPlainText(), "ab");
    EXPECT_EQ(model().Grid().Frame(), frame);
    type(QStringLiteral("c"));
    EXPECT_EQ(table.editor().toPlainText(), "abc") << "typing goes on where it stopped";
    (void)model().GetData();
    // GetData, called just before, has put the open editor's text into the cell without a click
    // elsewhere.
    EXPECT_EQ(model().GetDataItem(0, 0)->Text, "abc");
}

TEST_F(QxTableTest, KeysMoveBetweenCellsWhereTheCaretCannotGoOn)
{
    load(TableGrid::NewTable());
    clickCell(0, 0);
    type(QStringLiteral("ab"));

    key(Qt::Key_Right);
    EXPECT_EQ(current(), (Position{0, 1})) << "at the end of the text";
    EXPECT_EQ(cell(0, 0).Text, "ab");
    key(Qt::Key_Left);
    EXPECT_EQ(current(), (Position{0, 0}));
    EXPECT_EQ(table.editor().textCursor().position(), 2) << "the caret comes in after the text";
    // The caret is at 2, after "ab", so Left has room inside the text and goes to 1. Only from
    // position 0 would it leave the cell.
    key(Qt::Key_Left);
    EXPECT_EQ(current(), (Position{0, 0})) << "the caret moves inside the text";
    EXPECT_EQ(table.editor().textCursor().position(), 1);

    // Tab leaves the cell wherever the caret stands. Two of them reach the last column, and the
    // third goes on to the start of the next row.
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_EQ(current(), (Position{0, 2}));
    key(Qt::Key_Tab);
    EXPECT_EQ(current(), (Position{1, 0}));
    key(Qt::Key_Up);
    EXPECT_EQ(current(), (Position{0, 0}));
    // There is no row above the first, so the current cell stays.
    key(Qt::Key_Up);
    EXPECT_EQ(current(), (Position{0, 0}));
    key(Qt::Key_Down);
    EXPECT_EQ(current(), (Position{1, 0}));

    // From (1, 0) the first two Tabs reach (1, 2), the last cell; the third adds the row and opens
    // its first cell.
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_EQ(model().Rows(), 3) << "Tab in the last cell adds a row";
    EXPECT_EQ(current(), (Position{2, 0}));
    EXPECT_TRUE(table.editor().isVisible());
    EXPECT_TRUE(table.editor().toPlainText().isEmpty());
}

// However the keyboard comes into a cell (from an open cell or a closed one,
// by Tab, an arrow key, Enter, F2 or by typing at once), what is typed goes
// after the cell's text: nothing of the text is pushed aside or typed over.
struct EntryCase
{
    const char *name;
    Position start;            // the cell clicked first
    std::vector<Qt::Key> keys; // then these keys, into cell (0, 1)
};

// Failure messages show the case's name instead of its bytes.
void PrintTo(const EntryCase &c, std::ostream *out)
{
    *out << c.name;
}

class QxTableEntryTest : public QxTableTest, public testing::WithParamInterface<EntryCase>
{
};

TEST_P(QxTableEntryTest, TypesAfterTheTextOfTheCellEntered)
{
    const EntryCase &c = GetParam();
    TableGrid grid = TableGrid::NewTable();
    grid.Cell(0, 0).Text = QStringLiteral("uno");
    grid.Cell(0, 1).Text = QStringLiteral("due");
    grid.Cell(0, 2).Text = QStringLiteral("tre");
    // Text below the target lets the Up cases start from a filled cell as well.
    grid.Cell(1, 1).Text = QStringLiteral("cinque");
    load(grid);
    // The click opens the start cell's editor. Cases for a closed cell begin with Escape, which
    // closes it and hands the keyboard to the grid; that is why the keys below go to the focus
    // widget and not to the editor.
    clickCell(c.start.row, c.start.col);
    for (const Qt::Key pressed : c.keys)
        QTest::keyClick(QApplication::focusWidget(), pressed);

    // Each key goes where the keyboard is: the first one typed on a closed
    // cell opens it.
    for (const QChar typed : QStringLiteral(" e"))
        QTest::keyClicks(QApplication::focusWidget(), QString(typed));

    // The space opens the cell if it is still closed and "e" then follows in the editor; "due e"
    // shows that neither was lost nor put before the old text.
    EXPECT_EQ(current(), (Position{0, 1}));
    (void)model().GetData();
    EXPECT_EQ(model().GetDataItem(0, 1)->Text, "due e");
}

INSTANTIATE_TEST_SUITE_P(
    Roads, QxTableEntryTest,
    testing::Values(EntryCase{"TabFromAnOpenCell", {0, 0}, {Qt::Key_Tab}},
                    EntryCase{"TabFromAClosedCell", {0, 0}, {Qt::Key_Escape, Qt::Key_Tab}},
                    EntryCase{"RightAtTheEndOfAnOpenCell", {0, 0}, {Qt::Key_End, Qt::Key_Right}},
                    EntryCase{"RightFromAClosedCell", {0, 0}, {Qt::Key_Escape, Qt::Key_Right}},
                    EntryCase{"LeftAtTheStartOfAnOpenCell", {0, 2}, {Qt::Key_Home, Qt::Key_Left}},
                    EntryCase{"LeftFromAClosedCell", {0, 2}, {Qt::Key_Escape, Qt::Key_Left}},
                    EntryCase{"UpFromAnOpenCell", {1, 1}, {Qt::Key_Up}},
                    EntryCase{"UpFromAClosedCell", {1, 1}, {Qt::Key_Escape, Qt::Key_Up}},
                    EntryCase{"EnterOnAClosedCell", {0, 1}, {Qt::Key_Escape, Qt::Key_Return}},
                    EntryCase{"F2OnAClosedCell", {0, 1}, {Qt::Key_Escape, Qt::Key_F2}},
                    EntryCase{"TypingOnAClosedCell", {0, 1}, {Qt::Key_Escape}}),
    [](const testing::TestParamInfo<EntryCase> &info) { return std::string(info.param.name); });

// Esc in the cell being typed into closes its editor and drops what was
// typed since the cell last took the editor's text, as an item view drops
// an edit on Esc; the rows come back to what the cell's own text needs.
struct EscCase
{
    const char *name;
    const char *stored;
    qint16 storedLines;
    std::vector<qint16> rows;
    const char *typed; // "\n" presses Enter, "\b" Backspace, at the text's end
    std::vector<qint16> rowsWhileTyping;
};

void PrintTo(const EscCase &c, std::ostream *out)
{
    *out << c.name;
}

// Types into cell (0, 1) with the rows of the case, presses Esc and compares with what was loaded.
class QxTableEscTest : public QxTableTest, public testing::WithParamInterface<EscCase>
{
};

TEST_P(QxTableEscTest, DropsTheTypingOfTheCellUnderEditAndClosesItsEditorOnly)
{
    const EscCase &c = GetParam();
    TableGrid grid = TableGrid::NewTable();
    grid.Cell(0, 1).Text = QString::fromLatin1(c.stored);
    // The line count is set apart from the text, so a case can hold a count that its text alone
    // would not give.
    grid.Cell(0, 1).LineCount = c.storedLines;
    TableFrame frame = grid.Frame();
    frame.RowPos = c.rows;
    load(grid, frame);
    clickCell(0, 1);
    // Ctrl+End goes to the end of the whole text; a plain End would stop at the end of the caret's
    // line.
    QTest::keyClick(&table.editor(), Qt::Key_End, Qt::ControlModifier);
    for (const char typed : std::string(c.typed)) {
        if (typed == '\n')
            key(Qt::Key_Return);
        else if (typed == '\b')
            key(Qt::Key_Backspace);
        else
            type(QString(QChar::fromLatin1(typed)));
    }
    // Confirms that the typing had its effect on the rows, since otherwise the check after Esc
    // could pass without anything having been undone.
    ASSERT_EQ(model().Grid().Frame().RowPos, c.rowsWhileTyping);

    key(Qt::Key_Escape);

    EXPECT_TRUE(table.editor().isHidden());
    EXPECT_TRUE(table.hasFocus()) << "the next Esc is the grid's host's";
    EXPECT_EQ(current(), (Position{0, 1}));
    EXPECT_EQ(cell(0, 1).Text, QString::fromLatin1(c.stored));
    EXPECT_EQ(cell(0, 1).LineCount, c.storedLines);
    EXPECT_EQ(model().Grid().Frame().RowPos, c.rows);
    (void)model().GetData();
    // GetData collects the text of an open editor; after Esc it must find nothing left to put into
    // the cell.
    EXPECT_EQ(model().GetDataItem(0, 1)->Text, QString::fromLatin1(c.stored)) << "nothing is committed later";
}

// In "ALineDeleted" four Backspaces remove "due" and the break, so the row shrinks from 645 to 405
// and Esc has to make it grow again. "NothingTyped" keeps two stored lines for a one-line text:
// opening and closing the cell must not lay it out anew.
INSTANTIATE_TEST_SUITE_P(
    Cases, QxTableEscTest,
    testing::Values(EscCase{"WordsTyped", "uno", 1, {0, 405, 810}, " e due", {0, 405, 810}},
                    EscCase{"ALineTyped", "uno", 1, {0, 405, 810}, "\ndue", {0, 645, 1050}},
                    EscCase{"ALineDeleted", "uno\r\ndue", 2, {0, 645, 1050}, "\b\b\b\b", {0, 405, 810}},
                    // Laid out on two lines by the program that wrote the file.
                    EscCase{"NothingTyped", "uno", 2, {0, 645, 1050}, "", {0, 645, 1050}},
                    EscCase{"TypedAndTakenBack", "uno", 1, {0, 405, 810}, "\ndue\b\b\b\b", {0, 405, 810}}),
    [](const testing::TestParamInfo<EscCase> &info) { return std::string(info.param.name); });

// With no cell open, a dotted frame inside the current cell shows where the
// keyboard is, as an item view's focus frame does; it follows the keys and
// goes when the grid no longer has the keyboard.
TEST_F(QxTableTest, TheCellTheKeyboardIsOnIsFramed)
{
    load(TableGrid::NewTable());
    // Pixels of the empty cell (row, col) that are not its white fill.
    const auto marked = [this](int row, int col) {
        const QImage shown = table.viewport()->grab().toImage();
        // Counts only inside the cell's fill, so its border lines do not add to the number. The
        // fill is in table coordinates and is moved by the origin to match the grabbed viewport.
        const QRect fill = TablePicture::CellFill(model().Grid(), row, col).translated(table.origin());
        int pixels = 0;
        for (int y = fill.top(); y <= fill.bottom(); ++y) {
            for (int x = fill.left(); x <= fill.right(); ++x)
                pixels += shown.pixelColor(x, y) != White ? 1 : 0;
        }
        return pixels;
    };
    clickCell(0, 1);
    // Esc closes the editor, which would otherwise mark the cell itself, and leaves the keyboard
    // with the grid.
    key(Qt::Key_Escape);
    EXPECT_GT(marked(0, 1), 0);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(marked(0, 1), 0);
    EXPECT_GT(marked(1, 1), 0);
    table.clearFocus();
    EXPECT_EQ(marked(1, 1), 0);
}

TEST_F(QxTableTest, BlockWithAMergedCellGoesToTheClipboardAndBackIntoACell)
{
    // The cell "a" spans two columns, so (0, 1) is covered and its text stays empty.
    TableGrid grid = GridFromPicture({"aab", "cde", "fgh"});
    const QStringList texts{"uno", "", "due", "tre", "quattro", "cinque", "sei", "sette", "otto"};
    for (int i = 0; i < texts.size(); ++i)
        grid.Cell(i / 3, i % 3).Text = texts[i];
    load(grid);

    drag(middleOf(0, 0), middleOf(2, 2));
    model().Copy();

    // Each cell of its own is followed by three spaces and each row by a line break. The covered
    // cell adds nothing, which is why the first row has two entries and the others three.
    const QString block = QStringLiteral("uno   due   \r\ntre   quattro   cinque   \r\nsei   sette   otto   \r\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), block) << "plain text for every program";

    clickCell(2, 2);
    // Empties the open editor first, so the pasted block becomes the cell's whole text instead of
    // being added to "otto".
    table.editor().selectAll();
    key(Qt::Key_Delete);
    model().Paste();
    // Leaving the cell stores the pasted text. The block stays within this one cell and is not
    // spread over its neighbours.
    clickCell(0, 2);

    const TableCell &pasted = cell(2, 2);
    EXPECT_EQ(WithoutSoftBreaks(pasted.Text), block);
    EXPECT_GE(model().Grid().TextRoom(2, 2), pasted.LineCount * pasted.LineHeight) << "the row grew to hold it";

    drag(middleOf(0, 0), middleOf(1, 2));
    model().Cut();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("uno   due   \r\ntre   quattro   cinque   \r\n\r\n"));
    // Cut empties the two marked rows and leaves the last row's texts alone.
    EXPECT_EQ(Picture(model().Grid()), QStringList({"...", "...", "???"})); // "?": texts of more letters
    model().Undo();
    EXPECT_EQ(cell(1, 1).Text, "quattro");
}

TEST_F(QxTableTest, PlainTextFromAnotherProgramIsPastedAtTheCaret)
{
    load(TableGrid::NewTable());
    QGuiApplication::clipboard()->setText(QStringLiteral("prima\nseconda"));
    clickCell(1, 1);
    type(QStringLiteral("<>"));
    // Puts the caret between "<" and ">", so the result shows whether the paste went in at the
    // caret.
    key(Qt::Key_Left);

    model().Paste();

    EXPECT_EQ(table.editor().toPlainText(), "<prima\nseconda>");
    // One for "<", five for "prima", one for the break and seven for "seconda" make 14.
    EXPECT_EQ(table.editor().textCursor().position(), 14) << "after the pasted text";
    (void)model().GetData();
    EXPECT_EQ(cell(1, 1).Text, "<prima\r\nseconda>");
    // The second line adds 240 twips to the row being edited: its bottom goes from 810 to 1050,
    // while the row above keeps its 405.
    EXPECT_EQ(model().Grid().Frame().RowPos, (std::vector<qint16>{0, 405, 1050}));
}

TEST_F(QxTableTest, CharactersTheProjectFileCannotHoldAreRefusedAsTyped)
{
    load(TableGrid::NewTable());
    clickCell(0, 0);
    // The accented letter and the euro sign can be stored, so these go in; the character sent next
    // cannot.
    typeCharacters(QStringLiteral("caffè 3€"));
    typeCharacters(QStringLiteral("\u4e2d"));
    EXPECT_EQ(table.editor().toPlainText(), "caffè 3€");
    QGuiApplication::clipboard()->setText(QStringLiteral("\u4e2d\u6587 text"));
    model().Paste();
    type(QStringLiteral("!"));
    // The paste is refused as a whole, since even its plain " text" is missing, and the editor
    // goes on taking keys. No message is shown for either refusal.
    EXPECT_EQ(table.editor().toPlainText(), "caffè 3€!");
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(QxTableTest, UndoAfterAPropertyChangeKeepsTheTypedText)
{
    load(TableGrid::NewTable());
    clickCell(0, 1);
    type(QStringLiteral("ciao"));

    // The command closes the editor and keeps its text first, so typing and colour are separate
    // undo steps and one Undo takes back only the colour.
    model().setBackColor(RGBColour(0x40, 0xA0, 0x40));
    EXPECT_FALSE(table.editor().isVisible());
    // 30 twips inside the lower left corner of cell (0, 1), to sample its background rather than
    // its text.
    EXPECT_EQ(colourAt(pixelAt(1365 + 30, 405 - 30)), QColor(0x40, 0xA0, 0x40));
    model().Undo();

    EXPECT_EQ(cell(0, 1).Text, "ciao");
    EXPECT_EQ(cell(0, 1).BackColor, TableCell::DefaultBackColor);
    EXPECT_EQ(colourAt(pixelAt(1365 + 30, 405 - 30)), White);
}

TEST_F(QxTableTest, UndoOfAnAddedRowBringsTheCurrentCellBackIntoTheTable)
{
    load(TableGrid::NewTable());
    clickCell(1, 2);
    ASSERT_EQ(model().AddRow(), TableGrid::Edit::Ok);
    clickCell(2, 2);
    ASSERT_EQ(current(), (Position{2, 2}));

    // The current cell (2, 2) loses its row here and must move to a row that still exists; the
    // toolbar is told of the new position.
    model().Undo();

    EXPECT_EQ(model().Rows(), 2);
    EXPECT_EQ(current(), (Position{1, 2}));
    EXPECT_EQ(toolBarEvents.back(), (Position{1, 2}));
    // A command after the Undo has to work on that cell, not on the row that is gone.
    model().setForeColor(RGBColour(0xFF, 0, 0));
    EXPECT_EQ(cell(1, 2).ForeColor, RGBColour(0xFF, 0, 0));
}

TEST_F(QxTableTest, LinesAreDraggedNoFurtherThanTheirMinimums)
{
    load(TableGrid::NewTable());
    const QPoint columnLine = pixelAt(1365, 200);
    hover(columnLine);
    EXPECT_EQ(table.viewport()->cursor().shape(), Qt::SizeHorCursor);
    // 600 is inside the first column and takes the text cursor; 9000 is beyond the table's right
    // edge at 4095.
    hover(pixelAt(600, 200));
    EXPECT_EQ(table.viewport()->cursor().shape(), Qt::IBeamCursor);
    hover(pixelAt(9000, 200));
    EXPECT_EQ(table.viewport()->cursor().shape(), Qt::ArrowCursor);

    // The pointer was last beyond the table, so it returns to the line before the press.
    hover(columnLine);
    mouse(QEvent::MouseButtonPress, columnLine, Qt::LeftButton);
    mouse(QEvent::MouseMove, pixelAt(900, 200), Qt::LeftButton);
    // 900 is well inside the first column of an empty table, where only the guide can colour a
    // pixel.
    EXPECT_TRUE(guideAt(TwipsToPixel(900))) << "the guide line shows where the line goes";
    mouse(QEvent::MouseMove, pixelAt(75, 200), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, pixelAt(75, 200), Qt::NoButton);
    // The line was dropped at 75 but stops at 465. The columns to its right keep their width of
    // 1365 and move left by the same 900 twips: 2730 becomes 1830 and 4095 becomes 3195.
    EXPECT_EQ(model().Grid().Frame().ColPos, (std::vector<qint16>{0, 465, 1830, 3195}));
    EXPECT_FALSE(guideAt(TwipsToPixel(900))) << "and goes with the release";

    drag(pixelAt(600, 405), pixelAt(600, 900));
    // The lower row keeps its height of 405 and moves down, from 405 to 900 at its top.
    EXPECT_EQ(model().Grid().Frame().RowPos, (std::vector<qint16>{0, 900, 1305}));
    drag(pixelAt(600, 900), pixelAt(600, 30));
    EXPECT_EQ(model().Grid().Frame().RowPos, (std::vector<qint16>{0, 405, 810})) << "room for one line";
    EXPECT_FALSE(table.editor().isVisible());
    model().Undo();
    // One Undo takes back one drag: the second row drag is undone while the first stays.
    EXPECT_EQ(model().Grid().Frame().RowPos, (std::vector<qint16>{0, 900, 1305}));
}

TEST_F(QxTableTest, DraggedSelectionTakesTheProperty)
{
    load(TableGrid::NewTable());
    drag(middleOf(0, 0), middleOf(1, 1));
    EXPECT_EQ(colourAt(middleOf(1, 1)), QColor(Qt::black)) << "marked cells show inverted";
    EXPECT_EQ(colourAt(middleOf(0, 2)), White);

    const Colour green = RGBColour(0x40, 0xA0, 0x40);
    // The colour goes to the whole marked block, the first two columns of both rows, and not only
    // to the current cell.
    model().setBackColor(green);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(cell(row, col).BackColor, col < 2 ? green : TableCell::DefaultBackColor) << row << col;
    }
    EXPECT_EQ(colourAt(middleOf(1, 1)), ToQColor(InvertColor(green))) << "still marked";

    // A click elsewhere removes the marks, so the stored green shows without inversion.
    clickCell(1, 2);
    EXPECT_EQ(colourAt(middleOf(0, 0)), ToQColor(green));
}

TEST_F(QxTableTest, ScrollsToTheCellBeingEdited)
{
    // Eight columns of 1800 twips make 14400, far wider than the hosted grid, so the horizontal
    // bar is needed.
    TableGrid grid = GridFromPicture({"abcdefgh", "ijklmnop"}, 1800, 405);
    load(grid);
    QCoreApplication::processEvents(); // the bars are shown after the event
    ASSERT_TRUE(table.horizontalScrollBar()->isVisible());
    table.horizontalScrollBar()->setValue(table.horizontalScrollBar()->maximum());
    clickCell(0, 7);
    // Right in the last column goes on to the first cell of the next row, which is out of view
    // with the bar at its end; the view must scroll back to 0.
    key(Qt::Key_Right);
    EXPECT_EQ(current(), (Position{1, 0}));
    EXPECT_EQ(table.horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(table.viewport()->rect().contains(table.editor().geometry()));
}

// One picture of a styled table being edited, for a person to look at:
// build/bin/qxtable-styled.png.
TEST_F(QxTableTest, StyledTableLooksRight)
{
    TableFrame frame;
    frame.ColPos = {0, 1950, 3300, 4650, 6150};
    frame.RowPos.clear();
    frame.BorderWidth = 30;
    frame.BorderColor = RGBColour(0x60, 0x70, 0x80);
    frame.MARGIN = 90;
    const QList<QStringList> rows{
        {"Listino prezzi 2024", "", "", ""},
        {"Prodotto", "Quantità", "Prezzo", "Totale"},
        {"Carta per stampanti A4, 500 fogli", "4", "5,90", "23,60"},
        {"Buste", "10", "0,80", "8,00"},
        {"Toner nero", "1", "64,00", "64,00"},
        {"Sconto per il ritiro in negozio", "", "", "-5,00"},
        {"Totale", "", "", "90,60"},
    };
    // Seven rows need eight positions, the top edge included, hence the <= in the loop; the last
    // is 2940.
    for (int r = 0; r <= rows.size(); ++r)
        frame.RowPos.push_back(static_cast<qint16>(r * 420));
    // The page's width of 5700 is less than the table's 6150, so the table itself reaches beyond
    // it.
    model().setMaxFrameWidth(5700);
    model().setTableBackColor(RGBColour(0xFB, 0xF7, 0xEE));
    // The frame goes in before the cells, because each SetDataItem below names a row and column of
    // it.
    model().SetData(frame);

    const Colour navy = RGBColour(0x1F, 0x3A, 0x5F);
    const Colour pale = RGBColour(0xDC, 0xE6, 0xF2);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 4; ++c) {
            TableCell cell;
            cell.Text = rows[r][c];
            cell.BackColor = r == 0 ? navy : r == 1 ? pale : r % 2 == 0 ? RGBColour(0xFF, 0xFF, 0xFF)
                                                                      : RGBColour(0xF3, 0xF5, 0xF8);
            cell.ForeColor = r == 0 ? RGBColour(0xFF, 0xFF, 0xFF) : RGBColour(0x20, 0x20, 0x20);
            cell.Font.bold = r <= 1 || r == rows.size() - 1;
            cell.Font.size = r == 0 ? 12 : 9.75;
            cell.AlignHorizontal = r == 0 ? 1 : c == 0 ? 0 : 2;
            cell.AlignVertical = 1;
            // The line height must follow the cell's font, which is larger in the title row than
            // elsewhere.
            cell.LineHeight = CellTextLayout::LineHeight(cell.Font);
            model().SetDataItem(r, c, cell);
        }
    }
    model().DrawAll();
    // Lays every text out in its cell, the rows growing where they must.
    ASSERT_EQ(model().setMARGIN(frame.MARGIN), TableGrid::Edit::Ok);
    // Each call widens the current cell by one column, so three of them stretch the title over all
    // four.
    for (int span = 0; span < 3; ++span)
        ASSERT_EQ(model().setSizeHor(1), TableGrid::Edit::Ok);
    // Two steps make the label of the last row span three columns and leave the sum alone in the
    // fourth.
    model().SelectCell(6, 0);
    ASSERT_EQ(model().setSizeHor(1), TableGrid::Edit::Ok);
    ASSERT_EQ(model().setSizeHor(1), TableGrid::Edit::Ok);
    model().SelectCell(4, 0);
    model().setLinkID(2);
    model().setForeColor(RGBColour(0x1A, 0x5F, 0xB4));
    clickCell(3, 1);
    // The old "10" is replaced and the editor stays open, so the picture also shows a cell being
    // edited.
    table.editor().selectAll();
    type(QStringLiteral("12"));

    const QImage picture = table.grab().toImage();
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/qxtable-styled.png");
    ASSERT_TRUE(picture.save(path));
    EXPECT_EQ(picture.pixelColor(pixelAt(300, 200)), ToQColor(navy)) << "the merged title";
    // 6600 is beyond both the table's right edge and the page's width. A patch of 12 by 12 pixels
    // is searched because a hatching colours only some pixels, and a single one could fall between
    // its lines.
    const QImage beyond = picture.copy(QRect(pixelAt(6600, 150), QSize(12, 12)));
    int hatched = 0;
    for (int y = 0; y < beyond.height(); ++y) {
        for (int x = 0; x < beyond.width(); ++x)
            hatched += beyond.pixelColor(x, y) == QColor(0xE0, 0xE0, 0xE0) ? 1 : 0;
    }
    EXPECT_GT(hatched, 0) << "hatched beyond the page's width";
}
