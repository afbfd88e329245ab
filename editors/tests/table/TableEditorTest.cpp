/*
 * Drives the table editor with clicks, drags and keys and checks three places: its controls, the
 * grid model it works on, and the table object on the page. A test shapes the object first, then
 * opens the editor, which works on a copy, so the object may change only when Ok succeeds. Dialogs
 * are modal, so their answers are queued with the prompter before the command that opens them. The
 * later parts follow the keyboard focus between the grid, the open cell and the font boxes, and
 * the links that the cells refer to. Measures are in twips, 15 to the pixel, and an untouched
 * table has two rows and three columns.
 */
#include "TableEditor.h"

#include "BoxStyle.h"
#include "ColorPickerWindow.h"
#include "EditorHostFixture.h"
#include "EditorMakers.h"
#include "InputDialog.h"
#include "BuildTestSite.h"
#include "TestEnvironment.h"
#include "HeadlessChromium.h"
#include "Link.h"
#include "Links.h"
#include "QStringPrinter.h"
#include "QxTable.h"
#include "ScriptedLinkEditor.h"
#include "TableGridModel.h"
#include "TableObject.h"
#include "Twips.h"
#include "UiTexts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QMouseEvent>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Numbers of interface texts. The tests compare through GetResText(), so the wording can change
// without touching them.
constexpr int WidthQuestionText = 1115;
// The grid's one answer to a merge it refuses, whether the cells were marked or not.
constexpr int CannotMergeText = 2017;

// The lines of a table of rows x cols cells, each colWidth x rowHeight twips.
TableFrame frameOf(int rows, int cols, int colWidth = 600, int rowHeight = 300)
{
    // Only the lines are replaced; margin and border keep the values of a new frame.
    TableFrame frame;
    // Emptied first, so the loops below supply the only lines.
    frame.ColPos.clear();
    frame.RowPos.clear();
    // One line more than there are columns, since the outer edges count too: three columns of 995
    // give 0, 995, 1990 and 2985.
    for (int c = 0; c <= cols; ++c)
        frame.ColPos.push_back(static_cast<qint16>(c * colWidth));
    // Positions are 16-bit. The largest tables asked for here, 96 rows of 300 or 48 columns of
    // 600, end at 28,800 and still fit.
    for (int r = 0; r <= rows; ++r)
        frame.RowPos.push_back(static_cast<qint16>(r * rowHeight));
    return frame;
}

// The tool tip of each button of a toolbar, "|" for a separator, "[box]"
// for a combo box.
QStringList shownButtons(const QToolBar &toolbar)
{
    // Writes a toolbar as text, so one comparison covers its buttons, their order and their tool
    // tips.
    QStringList shown;
    for (QAction *each : toolbar.actions()) {
        // The order of the questions matters: a separator has no name either and must be caught
        // before the test for an empty name. What is left without a name holds a widget, and the
        // widget's name is shown.
        if (each->isSeparator())
            shown.append(QStringLiteral("|"));
        else if (each->objectName().isEmpty())
            shown.append(QStringLiteral("[") + toolbar.widgetForAction(each)->objectName() + QStringLiteral("]"));
        else
            shown.append(each->objectName() + QLatin1Char('=') + each->toolTip());
    }
    return shown;
}

// Common ground of the table tests: a table on the home page, and helpers that turn cells and
// twips into the events a user would cause.
class TableEditorTest : public EditorHostFixture
{
protected:
    // Done before the first openEditor(), which relies on it.
    TableEditorTest() { RegisterEditors(); }

    // As with any open(), nullptr means that another form or none came up.
    TableEditor *openEditor() { return open<TableEditor>(table); }

    // The grid being edited. Compare it with table, which keeps its old content until Ok.
    static TableGridModel &model(TableEditor &editor) { return editor.grid().model(); }

    // Triggers the action directly, with no mouse event and so no click that could move the focus.
    // Tests about the focus click the toolbar's widget instead.
    static void press(TableEditor &editor, const char *key) { editor.button(QString::fromLatin1(key))->trigger(); }

    // A click into cell (row, col) of the grid, as the user makes it.
    static void clickCell(TableEditor &editor, int row, int col)
    {
        // Read at the moment of the click, because rows grow and shrink as text is typed.
        const TableFrame &frame = model(editor).Grid().Frame();
        // The middle of the cell between its own lines: cell (1, 2) of an untouched table spans
        // 2730 to 4095 and 405 to 810, which gives (3412, 607). The lines after row and col must
        // exist.
        const QPoint twips((frame.ColPos[col] + frame.ColPos[col + 1]) / 2, (frame.RowPos[row] + frame.RowPos[row + 1]) / 2);
        const QPoint at = TwipsToPixel(twips) + editor.grid().origin();
        // Mouse events of a scrolling view arrive at its viewport, not at the view itself.
        QTest::mouseClick(editor.grid().viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // The pixel of the grid's viewport that shows the twips point.
    static QPoint pixelOf(TableEditor &editor, QPoint twips) { return TwipsToPixel(twips) + editor.grid().origin(); }

    // The mouse pressed at one twips point of the grid, moved to another and
    // released there, as a drag over the cells sends it.
    static void drag(TableEditor &editor, QPoint fromTwips, QPoint toTwips)
    {
        // The ends are given in twips, so a test can aim at an exact place within a cell.
        QWidget *viewport = editor.grid().viewport();
        // button is the one that caused the event and held are those down after it: a press has
        // left in both, a move only in held, a release only in button.
        const auto send = [viewport](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
            // Delivered before the call returns, so the event can live on the stack and the next
            // one meets its result.
            QApplication::sendEvent(viewport, &event);
        };
        const QPoint from = pixelOf(editor, fromTwips);
        const QPoint to = pixelOf(editor, toTwips);
        send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A stop half-way, so the grid sees a movement and not just a jump to the end.
        send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    // The input box's answer: a number typed into its box, then Ok.
    void answerNumber(const QString &typed, int *shown = nullptr)
    {
        // Only queued here and run when the box opens, after this function has returned. That is
        // why typed is copied, and why whatever shown points to must live until then.
        prompter.scriptDialog([typed, shown](QDialog &dialog) {
            auto &box = dynamic_cast<InputDialog &>(dialog);
            // Read before typing, so it is the number the box offered.
            if (shown)
                *shown = box.number();
            // Field and button are found by their object names, which must stay "value" and "ok".
            auto *value = box.findChild<QLineEdit *>(QStringLiteral("value"));
            // The offered number is selected so that the typed one replaces it.
            value->selectAll();
            QTest::keyClicks(value, typed);
            QTest::mouseClick(box.findChild<QWidget *>(QStringLiteral("ok")), Qt::LeftButton);
        });
    }

    // The colour picker's answer: its n-th palette colour.
    void answerColour(int n, Colour *chosen, Colour *startedOn = nullptr)
    {
        // Runs later, like answerNumber(), so chosen and startedOn must outlive the press that
        // opens the picker.
        prompter.scriptDialog([n, chosen, startedOn](QDialog &dialog) {
            auto &picker = dynamic_cast<ColorPickerWindow &>(dialog);
            // The colour the picker opened with, taken before another is clicked.
            if (startedOn)
                *startedOn = picker.SelColor();
            // n must lie within the palette. The colour is handed back, so the tests need not know
            // what the palette holds.
            const ColorPicker::Swatch &swatch = picker.picker().palette().at(n);
            *chosen = swatch.colour;
            // Sent to the picker window at the middle of the swatch.
            QTest::mousePress(&picker, Qt::LeftButton, Qt::NoModifier, swatch.rect.center());
            QTest::mouseRelease(&picker, Qt::LeftButton, Qt::NoModifier, swatch.rect.center());
        });
    }

    // Placed before a test's first line and owned by the page. Its untouched columns are 1365
    // twips wide and its rows 405 high.
    TableObject &table = place<TableObject>(QStringLiteral("4_00"));
};

// Compares the opened editor with the object and spells out both toolbars, so a button that is
// moved, renamed or left out shows up here.
TEST_F(TableEditorTest, OpensWithBothToolbarsOverTheGridOfTheTable)
{
    table.Grid().Cell(0, 0).Text = QStringLiteral("Nome");
    table.Grid().Cell(0, 1).Text = QStringLiteral("Città");
    // The background is what makes the box take padding from the width available to the table.
    table.Aspect()->setBackColor(0x00E0FFFF);
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->titleLabel().text(), GetResText(5554));
    EXPECT_EQ(editor->explanationLabel().text(), GetResText(6054));
    EXPECT_EQ(model(*editor).Rows(), 2);
    EXPECT_EQ(model(*editor).Cols(), 3);
    EXPECT_EQ(model(*editor).Grid().Cell(0, 1).Text, QStringLiteral("Città"));
    // What the page cell leaves for the table (less the box's padding, now
    // that it has a background), in twips; the box's background stands
    // behind the cells.
    EXPECT_EQ(model(*editor).MaxFrameWidth(), site().PageHome().GetObjectWidth(table) * 15);
    // The column is 200 pixels, or 3000 twips; the padding has to bring it below that.
    EXPECT_LT(model(*editor).MaxFrameWidth(), 3000);
    EXPECT_EQ(model(*editor).TableBackColor(), 0x00E0FFFFu);

    // This bar holds named buttons and separators only.
    EXPECT_EQ(shownButtons(editor->toolbar1()),
              (QStringList{"|", "Cut=Taglia", "Copy=Copia", "Paste=Incolla", "Undo=Annulla", "|",
                           "AddRow=Aggiunge una riga", "AddCol=Aggiunge una colonna",
                           "DelRow=Rimuove la riga corrente", "DelCol=Rimuove la colonna corrente", "|",
                           "Margin=Imposta il margine per le celle", "|", "BorderWidth=Imposta lo spessore del bordo",
                           "BorderColor=Imposta il colore del bordo"}));
    // Names in brackets are the two combo boxes, known by their widgets' names because their
    // actions have none.
    EXPECT_EQ(shownButtons(editor->toolbar2()),
              (QStringList{"|", "[cboTableFontName]", "|", "[cboTableFontSize]", "|", "Bold=Grassetto", "Italic=Corsivo",
                           "|", "FColor=Colore del testo", "BackColor=Colore di sfondo della cella", "|",
                           "Link=Inserisci collegamento", "|", "MergeHor=Unisce due celle in orizzontale",
                           "MergeVer=Unisce due celle in verticale", "UnMergeHor=Divide le celle in orizzontale",
                           "UnMergeVer=Divide le celle in verticale", "|", "Left=Allineamento a sinistra",
                           "Center=Allineamento centrato", "Right=Allineamento a destra", "|",
                           "A_Top=Allineamento in alto", "A_Middle=Allineamento nel centro",
                           "A_Bottom=Allineamento in basso"}));
    // Each named button must also have a picture; separators and the combo boxes are excused.
    for (const QToolBar *toolbar : {&editor->toolbar1(), &editor->toolbar2()}) {
        for (QAction *each : toolbar->actions())
            EXPECT_TRUE(each->isSeparator() || each->objectName().isEmpty() || !each->icon().isNull())
                << each->objectName().toStdString();
    }
    QStringList sizes;
    for (int i = 0; i < editor->fontSizeBox().count(); ++i)
        sizes.append(editor->fontSizeBox().itemText(i));
    // The drop-down has to offer exactly the editor's own list, in the same order.
    EXPECT_EQ(sizes, TableEditor::FontSizes());
    EXPECT_GT(editor->fontNameBox().count(), 0);
    editor->grab().save(EditorScreenshotPath(QStringLiteral("table-editor.png")));
}

// ---- enabling ---------------------------------------------------------------

struct LimitCase
{
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char *name;
    int rows;
    int cols;
    // From here on, whether each of the four buttons is expected to be enabled.
    bool addRow;
    bool addCol;
    bool delRow;
    bool delCol;
};

// Runs the shared fixture once for each table size listed below.
class TableEditorLimits : public TableEditorTest, public ::testing::WithParamInterface<LimitCase>
{
};

// The buttons must be right on opening, before anything has been pressed.
TEST_P(TableEditorLimits, OfferRowsAndColumnsOnlyWithinTheGridsLimits)
{
    const LimitCase &row = GetParam();
    // Changes the object, so it has to come before openEditor().
    table.Grid().SetFrame(frameOf(row.rows, row.cols));
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->button("AddRow")->isEnabled(), row.addRow);
    EXPECT_EQ(editor->button("AddCol")->isEnabled(), row.addCol);
    EXPECT_EQ(editor->button("DelRow")->isEnabled(), row.delRow);
    EXPECT_EQ(editor->button("DelCol")->isEnabled(), row.delCol);
}

// The limits are 96 rows and 48 columns above and one of each below. At a limit only the one
// button that would cross it is off; with 95 x 47 all four are on.
INSTANTIATE_TEST_SUITE_P(Cases, TableEditorLimits,
                         ::testing::Values(LimitCase{"NinetySixRows", 96, 3, false, true, true, true},
                                           LimitCase{"FortyEightColumns", 2, 48, true, false, true, true},
                                           LimitCase{"OneRow", 1, 3, true, true, false, true},
                                           LimitCase{"OneColumn", 2, 1, true, true, true, false},
                                           LimitCase{"OneCell", 1, 1, true, true, false, false},
                                           LimitCase{"JustBelowTheLimits", 95, 47, true, true, true, true}),
                         [](const ::testing::TestParamInfo<LimitCase> &info) { return std::string(info.param.name); });

// The other tests send their clicks straight to the viewport and would not notice a widget lying
// over it. This one asks which widget is really on top.
TEST_F(TableEditorTest, AClickOnACellReachesTheGridThroughTheOutlineAroundIt)
{
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // What a user's click at the middle of cell (0, 0) lands on: the widget
    // on top there, not the one a test might send the event to.
    const TableFrame &frame = model(*editor).Grid().Frame();
    const QPoint twips((frame.ColPos[0] + frame.ColPos[1]) / 2, (frame.RowPos[0] + frame.RowPos[1]) / 2);
    const QPoint inViewport = TwipsToPixel(twips) + editor->grid().origin();
    // childAt() wants the editor's coordinates, so the point is carried over from the viewport.
    const QPoint inEditor = editor->grid().viewport()->mapTo(editor, inViewport);
    QWidget *hit = editor->childAt(inEditor);
    ASSERT_NE(hit, nullptr);
    // The viewport itself or something inside the grid is right; a widget that belongs to the
    // surroundings is not.
    EXPECT_TRUE(hit == editor->grid().viewport() || editor->grid().isAncestorOf(hit))
        << hit->metaObject()->className() << " " << hit->objectName().toStdString();
}

// Starts one row short of the upper limit and at the lower limit of columns, so a single press is
// enough to switch a button.
TEST_F(TableEditorTest, TheButtonsFollowTheTableAsRowsAndColumnsComeAndGo)
{
    table.Grid().SetFrame(frameOf(95, 1));
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->button("DelCol")->isEnabled());
    // The 96th row: the button has to switch itself off after doing its work.
    press(*editor, "AddRow");
    EXPECT_EQ(model(*editor).Rows(), 96);
    EXPECT_FALSE(editor->button("AddRow")->isEnabled());
    press(*editor, "AddCol");
    EXPECT_EQ(model(*editor).Cols(), 2);
    EXPECT_TRUE(editor->button("DelCol")->isEnabled());
    // Back to 95 rows, so adding is offered again.
    press(*editor, "DelRow");
    EXPECT_EQ(model(*editor).Rows(), 95);
    EXPECT_TRUE(editor->button("AddRow")->isEnabled());
    // The limits show in the buttons and never as a message here.
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// Follows one cell as it grows and shrinks, in a table of two rows and three columns.
TEST_F(TableEditorTest, MergingAndSplittingAreOfferedWhereTheGridCanDoThem)
{
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // A single cell in the top-left corner.
    EXPECT_TRUE(editor->button("MergeHor")->isEnabled());
    EXPECT_TRUE(editor->button("MergeVer")->isEnabled());
    EXPECT_FALSE(editor->button("UnMergeHor")->isEnabled());
    EXPECT_FALSE(editor->button("UnMergeVer")->isEnabled());

    // Each press takes in one more column: the width goes from 1 to 2 and then to 3.
    press(*editor, "MergeHor");
    EXPECT_EQ(model(*editor).SizeHor(), 2);
    EXPECT_TRUE(editor->button("MergeHor")->isEnabled()) << "column 2 lies right of the span";
    EXPECT_TRUE(editor->button("UnMergeHor")->isEnabled());
    press(*editor, "MergeHor");
    EXPECT_EQ(model(*editor).SizeHor(), 3);
    EXPECT_FALSE(editor->button("MergeHor")->isEnabled()) << "the span reaches the last column";
    EXPECT_FALSE(editor->button("UnMergeVer")->isEnabled());

    // A split gives back one column at a time, so two presses lead from 3 to 1.
    press(*editor, "UnMergeHor");
    press(*editor, "UnMergeHor");
    EXPECT_EQ(model(*editor).SizeHor(), 1);
    EXPECT_FALSE(editor->button("UnMergeHor")->isEnabled());

    // With two rows a single merge already reaches the bottom.
    press(*editor, "MergeVer");
    EXPECT_EQ(model(*editor).SizeVer(), 2);
    EXPECT_FALSE(editor->button("MergeVer")->isEnabled()) << "the span reaches the last row";
    EXPECT_TRUE(editor->button("UnMergeVer")->isEnabled());
    EXPECT_TRUE(prompter.shown().isEmpty());

    // The last cell of the table can merge with nothing.
    clickCell(*editor, 1, 2);
    // Row 1, column 2 is the bottom right cell and lies outside the span made in column 0.
    EXPECT_EQ(model(*editor).CurRow(), 1);
    EXPECT_EQ(model(*editor).CurCol(), 2);
    EXPECT_FALSE(editor->button("MergeHor")->isEnabled());
    EXPECT_FALSE(editor->button("MergeVer")->isEnabled());
    EXPECT_FALSE(editor->button("UnMergeVer")->isEnabled());
}

// Cells dragged over are merged as they are marked, wherever in the last
// cell the drag ends.
class TableMergeOfMarkedCells : public TableEditorTest, public testing::WithParamInterface<QPoint>
{
};

// Marks the top row by dragging, merges it with one press and follows the result through the
// model, the drawing and the stored table.
TEST_P(TableMergeOfMarkedCells, JoinsEveryMarkedCell)
{
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Columns 0, 1365, 2730, 4095 and rows 0, 405, 810 twips: from the middle
    // of cell (0, 0) into cell (0, 2).
    drag(*editor, {680, 200}, GetParam());
    // A reference, not a copy: the checks after the merge see the changed grid through it.
    const TableGrid &grid = model(*editor).Grid();
    for (int col = 0; col < 3; ++col)
        ASSERT_TRUE(grid.Cell(0, col).Selected) << "column " << col << " is shown marked";
    // What can be joined follows from the marked block, here one row by three columns.
    EXPECT_TRUE(editor->button("MergeHor")->isEnabled());
    EXPECT_FALSE(editor->button("MergeVer")->isEnabled()) << "one row is marked: nothing to join down";
    editor->grab().save(EditorScreenshotPath(QStringLiteral("table-editor-marked.png")));

    // One press joins the three cells, where merging from a single cell takes in one neighbour at
    // a time.
    press(*editor, "MergeHor");
    editor->grab().save(EditorScreenshotPath(QStringLiteral("table-editor-merged.png")));
    EXPECT_EQ(grid.Cell(0, 0).SizeHor, 3);
    // A negative size marks a covered cell: column 2 lies two columns right of the cell that
    // covers it.
    EXPECT_EQ(grid.Cell(0, 2).SizeHor, -2);
    EXPECT_TRUE(prompter.shown().isEmpty());
    // The line between the second and the third cell is gone from the grid.
    const QImage shown = editor->grid().viewport()->grab().toImage();
    // x = 2730 is the line between columns 1 and 2; y = 200 falls in row 0 and y = 600 in row 1.
    const QPoint line = pixelOf(*editor, {2730, 200});
    EXPECT_EQ(shown.pixelColor(line), QColor(Qt::white));
    EXPECT_NE(shown.pixelColor(pixelOf(*editor, {2730, 600})), QColor(Qt::white)) << "row 1 keeps its line";

    // Ok: the table object holds the one merged cell.
    ASSERT_TRUE(ok());
    // Read from the object, as the editor and its grid are closed by now.
    EXPECT_EQ(table.Grid().Cell(0, 0).SizeHor, 3);
}

// Three points in cell (0, 2), which spans 2730 to 4095 and 0 to 405: two pixels inside its top
// left corner, near its middle, and one pixel inside its bottom right corner.
INSTANTIATE_TEST_SUITE_P(WhereTheDragEnds, TableMergeOfMarkedCells,
                         testing::Values(QPoint(2760, 30), QPoint(3410, 200), QPoint(4080, 390)));

// A refused merge must leave the cells as they were and give one message.
TEST_F(TableEditorTest, MarkedCellsThatDoNotLineUpAreNotMergedAndTheGridSaysWhy)
{
    // Cell (0, 1) reaches down into row 1: the marked block 2 x 2 from (0, 0)
    // cannot be joined row by row.
    table.Grid().Merge(TableGrid::Direction::Down, 0, 1);
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Ends at (2000, 600), in column 1 (1365 to 2730) and row 1 (405 to 810).
    drag(*editor, {680, 200}, {2000, 600});
    press(*editor, "MergeHor");
    EXPECT_EQ(model(*editor).Grid().Cell(0, 0).SizeHor, 1);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().at(0).text, GetResText(CannotMergeText));
}

// The same refusal without marking: the current cell (0, 0) is one row high and its right
// neighbour two. The button is still offered, and the grid says no when it is pressed.
TEST_F(TableEditorTest, ACellOfAnotherHeightIsNotMergedAndTheGridSaysWhy)
{
    table.Grid().Merge(TableGrid::Direction::Down, 0, 1);
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    press(*editor, "MergeHor");
    EXPECT_EQ(model(*editor).SizeHor(), 1);
    // Asserted before the text is read, since at(0) needs a message to be there.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().at(0).text, GetResText(CannotMergeText));
}

// ---- the font and the alignment ----------------------------------------------

TEST_F(TableEditorTest, TheFontBoxesAndButtonsShowTheCurrentCell)
{
    // Horizontal alignment counts 0 left, 1 centre, 2 right; vertical alignment 0 top, 1 middle, 2
    // bottom.
    TableCell &first = table.Grid().Cell(0, 0);
    first.Font.name = QStringLiteral("TAHOMA");
    // Neither whole nor a size of the list: the box shows it rounded to 12.
    first.Font.size = 12.4;
    first.Font.bold = true;
    first.AlignHorizontal = 2;
    first.AlignVertical = 1;
    TableCell &second = table.Grid().Cell(0, 1);
    // Stored in another spelling than the box shows, which starts each word with a capital and
    // goes on in small letters.
    second.Font.name = QStringLiteral("MS Sans Serif");
    second.Font.italic = true;
    second.AlignHorizontal = 3; // justified: no button of its own
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Only the display is respelt; the last check makes sure the cell keeps TAHOMA.
    EXPECT_EQ(editor->fontNameBox().currentText(), QStringLiteral("Tahoma"));
    EXPECT_EQ(editor->fontSizeBox().currentText(), QStringLiteral("12"));
    EXPECT_TRUE(editor->button("Bold")->isChecked());
    EXPECT_FALSE(editor->button("Italic")->isChecked());
    EXPECT_TRUE(editor->button("Right")->isChecked());
    EXPECT_TRUE(editor->button("A_Middle")->isChecked());

    // Moving to another cell has to refresh the boxes and both alignment groups.
    clickCell(*editor, 0, 1);
    EXPECT_EQ(editor->fontNameBox().currentText(), QStringLiteral("Ms Sans Serif"));
    // The second cell still has the default size of 9.75, shown rounded.
    EXPECT_EQ(editor->fontSizeBox().currentText(), QStringLiteral("10"));
    EXPECT_FALSE(editor->button("Bold")->isChecked());
    EXPECT_TRUE(editor->button("Italic")->isChecked());
    EXPECT_TRUE(editor->button("Right")->isChecked()) << "an alignment without a button leaves the group";
    EXPECT_TRUE(editor->button("A_Top")->isChecked());
    EXPECT_FALSE(editor->button("A_Middle")->isChecked());
    // Showing the cell's font changed no cell.
    EXPECT_EQ(model(*editor).Grid().Cell(0, 0).Font.name, QStringLiteral("TAHOMA"));
}

// A change to any part of the font sets the whole of it, read from both boxes and the style
// buttons. That is how a size typed earlier takes effect with a press of Bold.
TEST_F(TableEditorTest, TheFontIsRebuiltFromTheBoxesAndButtonsForTheCell)
{
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // A size typed takes effect with the next change.
    editor->fontSizeBox().lineEdit()->selectAll();
    // No Enter follows, so for now the cell keeps 9.75.
    QTest::keyClicks(editor->fontSizeBox().lineEdit(), QStringLiteral("14"));
    EXPECT_EQ(model(*editor).Font().size, 9.75);
    // Brings the waiting 14 along with the bold.
    press(*editor, "Bold");
    ::Font font = model(*editor).Font();
    EXPECT_EQ(font.size, 14);
    EXPECT_TRUE(font.bold);
    EXPECT_FALSE(font.italic);
    EXPECT_FALSE(font.underline);
    EXPECT_EQ(font.name, QStringLiteral("Tahoma"));

    // The test needs this family in the list and stops here without it.
    const int chosen = editor->fontNameBox().findText(QStringLiteral("Verdana"));
    ASSERT_GE(chosen, 0);
    // Setting the index in code does not send activated(), which a choice by the user does, so the
    // signal is sent by hand.
    editor->fontNameBox().setCurrentIndex(chosen);
    emit editor->fontNameBox().activated(chosen);
    font = model(*editor).Font();
    EXPECT_EQ(font.name, QStringLiteral("Verdana"));
    EXPECT_EQ(font.size, 14);
    EXPECT_TRUE(font.bold);
    // A larger font needs a higher line, so the measure must follow the font.
    EXPECT_GT(model(*editor).Grid().Cell(0, 0).LineHeight, TableCell::DefaultLineHeight);

    // The two buttons switch: italic goes on, and bold, on since the first press, goes off.
    press(*editor, "Italic");
    press(*editor, "Bold");
    font = model(*editor).Font();
    EXPECT_TRUE(font.italic);
    EXPECT_FALSE(font.bold);
}

// The font list offers the site's families by their own names: picking the
// cell's own font from it leaves the cell's font as it was.
TEST_F(TableEditorTest, PickingTheCellsOwnFontFromTheListChangesNothing)
{
    ::Font arial;
    // A complete font, so that a part lost on the way through the boxes would show.
    arial.name = QStringLiteral("Arial");
    arial.size = 10;
    arial.bold = true;
    arial.weight = 700;
    table.Grid().Cell(0, 0).Font = arial;
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QComboBox &names = editor->fontNameBox();
    EXPECT_EQ(names.currentText(), QStringLiteral("Arial"));
    const int row = names.findText(QStringLiteral("Arial"));
    ASSERT_GE(row, 0) << "the list offers the cell's font";
    // Qt can list a family as "Name [Foundry]"; such a name would not match the one stored in the
    // cell.
    EXPECT_LT(names.findText(QStringLiteral("["), Qt::MatchContains), 0) << "no foundry tags";
    names.setCurrentIndex(row);
    emit names.activated(row);
    ASSERT_TRUE(ok());
    // Compared after Ok, in the object, so storing is covered as well.
    const ::Font &kept = table.Grid().Cell(0, 0).Font;
    EXPECT_EQ(kept.name, QStringLiteral("Arial"));
    EXPECT_EQ(kept.size, 10);
    EXPECT_TRUE(kept.bold);
    EXPECT_FALSE(kept.italic);
}

// Enter applies the size at once, with no second change needed to carry it.
TEST_F(TableEditorTest, EnterInTheSizeBoxAppliesATypedSizeListedOrNot)
{
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QLineEdit &size = *editor->fontSizeBox().lineEdit();
    // Whole numbers, so QString::number() gives plain digits such as "11".
    for (const double typed : {11.0, 14.0}) {
        size.selectAll();
        QTest::keyClicks(&size, QString::number(typed));
        QTest::keyClick(&size, Qt::Key_Return);
        // The model's current font and the cell's own record are both checked.
        EXPECT_EQ(model(*editor).Font().size, typed);
        EXPECT_EQ(model(*editor).Grid().Cell(0, 0).Font.size, typed);
    }
}

// The user clicks into the size box and types: the keys reach the box
// itself, which hands them to its line.
TEST_F(TableEditorTest, EnterInTheFocusedSizeBoxAppliesAnySizeTypedWithinRange)
{
    // A whole size, unlike the default 9.75, so the box and the cell start out equal.
    table.Grid().Cell(0, 0).Font.size = 10;
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QComboBox &box = editor->fontSizeBox();
    QTest::mouseClick(box.lineEdit(), Qt::LeftButton);
    // The keys go to whichever widget took the focus, as a keyboard would send them. That may be
    // the box or its line.
    QWidget *focused = QApplication::focusWidget();
    ASSERT_TRUE(focused == &box || focused == box.lineEdit());
    // The cases build on one another: 5 is accepted, and the 0 and the empty text after it leave
    // the cell at 5.
    const std::pair<const char *, double> typed[] = {{"17", 17}, {"22", 22}, {"5", 5}, {"0", 5}, {"", 5}};
    for (const auto &[text, size] : typed) {
        // Backspace on the selected text empties the box. The last case types nothing and needs it
        // empty.
        box.lineEdit()->selectAll();
        QTest::keyClick(focused, Qt::Key_Backspace);
        QTest::keyClicks(focused, QString::fromLatin1(text));
        QTest::keyClick(focused, Qt::Key_Return);
        EXPECT_EQ(model(*editor).Grid().Cell(0, 0).Font.size, size) << text;
    }
    // Sizes that are not accepted here are passed over without a message.
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// The user clicks into the size box, selects its text with Ctrl+A, types
// over it and presses Enter: a refused key leaves the box as it was, a size
// out of range or too large for the table (its letters would wrap past the
// table's greatest height) gives way to the cell's size.
TEST_F(TableEditorTest, TheFocusedSizeBoxTakesOnlySizesTheCellCanTake)
{
    table.Grid().Cell(0, 0).Font.size = 10;
    // Words that wrap when the letters grow, which is what makes a very large size too high for
    // the table.
    table.Grid().Cell(0, 0).Text = QStringLiteral("Prezzi di listino");
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Run in this order on one cell, so a refusal falls back to the size of the case before: 0 and
    // 1000 to 10, and 999 to 17.
    const struct
    {
        const char *typed;
        const char *shownBeforeEnter;
        double size;
        const char *shownAfterEnter;
    } cases[] = {
        {"a", "10", 10, "10"}, {"0", "0", 10, "10"},     {"1000", "1000", 10, "10"},
        {"17", "17", 17, "17"}, {"999", "999", 17, "17"}, {"5", "5", 5, "5"},
    };
    QComboBox &box = editor->fontSizeBox();
    for (const auto &c : cases) {
        // Clicks into the box anew for each case, since Enter may have taken the focus elsewhere.
        QTest::mouseClick(box.lineEdit(), Qt::LeftButton);
        QWidget *focused = QApplication::focusWidget();
        ASSERT_TRUE(focused == &box || focused == box.lineEdit());
        QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focused, QString::fromLatin1(c.typed));
        // What the box holds before Enter shows whether the key was refused at once, like the
        // letter, or the number only later.
        EXPECT_EQ(box.currentText(), QString::fromLatin1(c.shownBeforeEnter)) << c.typed;
        QTest::keyClick(focused, Qt::Key_Return);
        EXPECT_EQ(model(*editor).Grid().Cell(0, 0).Font.size, c.size) << c.typed;
        // The box must go back to the cell's size and not keep the refused number.
        EXPECT_EQ(box.currentText(), QString::fromLatin1(c.shownAfterEnter)) << c.typed;
    }
    // 0 and 1000 fail on the range and stay silent; 999 passes it and fails on the table's height.
    EXPECT_EQ(prompter.shown().size(), 1) << "only the grid says why it refuses 999";
}

// Letters are dropped and digits kept, on typing and on pasting alike.
TEST_F(TableEditorTest, TheSizeBoxTakesOnlyNumbersTypedOrPasted)
{
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QLineEdit &size = *editor->fontSizeBox().lineEdit();
    size.clear();
    QTest::keyClicks(&size, QStringLiteral("1x8"));
    EXPECT_EQ(size.text(), QStringLiteral("18"));
    size.clear();
    // A paste does not come key by key, so it needs a check of its own: only 2 and 4 may remain.
    QApplication::clipboard()->setText(QStringLiteral("2a4pt"));
    size.paste();
    EXPECT_EQ(size.text(), QStringLiteral("24"));
    // An empty box keeps the cell's size.
    size.clear();
    // Bold rebuilds the font from the boxes. With no number there, the cell's exact 9.75 is used,
    // not the rounded 10 the box had shown.
    press(*editor, "Bold");
    EXPECT_EQ(model(*editor).Font().size, 9.75);
    EXPECT_TRUE(model(*editor).Font().bold);
}

// Horizontal and vertical buttons form two groups. Pressing one releases its neighbour and leaves
// the other group alone.
TEST_F(TableEditorTest, AlignmentButtonsSetTheCellAndPressOneButtonOfTheirGroup)
{
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    press(*editor, "Center");
    EXPECT_EQ(model(*editor).AlignHorizontal(), 1);
    EXPECT_TRUE(editor->button("Center")->isChecked());
    EXPECT_FALSE(editor->button("Left")->isChecked());
    EXPECT_TRUE(editor->button("A_Top")->isChecked()) << "the other group stays";
    press(*editor, "A_Bottom");
    EXPECT_EQ(model(*editor).AlignVertical(), 2);
    EXPECT_TRUE(editor->button("Center")->isChecked());
    EXPECT_FALSE(editor->button("A_Top")->isChecked());
}

// ---- margin, border and colours ----------------------------------------------

struct PromptCase
{
    // Used as the test's name, like the other case names in letters and digits only.
    const char *name;
    // The button to press; it also decides which of the two values is read back.
    const char *key;
    // Margin and border as stored, in twips. Both are set in each case because the margin limits
    // the border.
    qint16 marginBefore;
    qint16 borderBefore;
    // What the box must offer on opening, in pixels.
    int shownPixels;
    const char *typed;
    // The value expected in the grid after the limits have been applied.
    qint16 twipsAfter;
};

// Pairs the fixture with the cases for margin and border.
class TablePrompts : public TableEditorTest, public ::testing::WithParamInterface<PromptCase>
{
};

// The question is put in pixels and the grid works in twips, so the value is converted on the way
// out and on the way back.
TEST_P(TablePrompts, AskInPixelsAndSetTwips)
{
    const PromptCase &row = GetParam();
    // Starts from the table's own frame, so that its lines stay and only margin and border change.
    TableFrame frame = table.Grid().Frame();
    frame.MARGIN = row.marginBefore;
    frame.BorderWidth = row.borderBefore;
    table.Grid().SetFrame(frame);
    const bool margin = QLatin1String(row.key) == QLatin1String("Margin");
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // A number no case expects, so the check fails if the box never opens.
    int shown = -1;
    answerNumber(QString::fromLatin1(row.typed), &shown);
    press(*editor, row.key);
    EXPECT_EQ(shown, row.shownPixels);
    EXPECT_EQ(margin ? model(*editor).MARGIN() : model(*editor).BorderWidth(), row.twipsAfter);
    // Exactly one box, and of the right kind.
    EXPECT_EQ(prompter.dialogsShown(), QStringList{"InputDialog"});
}

// 97 twips are 6.5 pixels, shown as 6. A typed 40 is held to 15 pixels, or 225 twips, and a border
// of 9 to 5, or 75. With a margin of 30 a border of 5 pixels is held to those 30 twips.
INSTANTIATE_TEST_SUITE_P(
    Cases, TablePrompts,
    ::testing::Values(PromptCase{"MarginOfFivePixels", "Margin", 75, 15, 5, "10", 150},
                      PromptCase{"MarginRoundedToWholePixels", "Margin", 97, 15, 6, "2", 30},
                      PromptCase{"MarginHeldToFifteenPixels", "Margin", 75, 15, 5, "40", 225},
                      PromptCase{"BorderOfOnePixel", "BorderWidth", 75, 15, 1, "3", 45},
                      PromptCase{"BorderHeldToFivePixels", "BorderWidth", 225, 15, 1, "9", 75},
                      PromptCase{"BorderNoWiderThanTheMarginAllows", "BorderWidth", 30, 15, 1, "5", 30}),
    [](const ::testing::TestParamInfo<PromptCase> &info) { return std::string(info.param.name); });

// A closed box must not leave an undo step either, since there would be nothing to take back.
TEST_F(TableEditorTest, ACancelledPromptChangesNothing)
{
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    prompter.scriptDialog([](QDialog &dialog) { dialog.reject(); });
    press(*editor, "Margin");
    EXPECT_EQ(model(*editor).MARGIN(), 75);
    EXPECT_FALSE(model(*editor).UndoAvailable());
}

// Three colours go to three different places, and a picker closed without a choice leaves the last
// one standing.
TEST_F(TableEditorTest, ColoursArePickedForTheBorderAndTheCells)
{
    table.Grid().Cell(0, 0).ForeColor = 0x000080;
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    Colour border = 0;
    Colour text = 0;
    Colour back = 0;
    // Starts at a value other than the cell's, so it must be the picker that sets it.
    Colour startedOn = 1;
    // One answer is queued before each press, because each press opens one picker.
    answerColour(5, &border);
    press(*editor, "BorderColor");
    answerColour(9, &text, &startedOn);
    press(*editor, "FColor");
    EXPECT_EQ(startedOn, 0x000080u) << "the picker starts on the cell's colour";
    answerColour(20, &back);
    press(*editor, "BackColor");
    // The fourth picker is dismissed, and the background chosen just before must survive it.
    prompter.scriptDialog([](QDialog &dialog) { dialog.reject(); });
    press(*editor, "BackColor");
    EXPECT_EQ(model(*editor).BorderColor(), border);
    EXPECT_EQ(model(*editor).ForeColor(), text);
    EXPECT_EQ(model(*editor).BackColor(), back);
    // Makes sure the two swatches differ; otherwise mixing up border and text would go unnoticed.
    EXPECT_NE(border, text);
    EXPECT_EQ(prompter.dialogsShown().size(), 4);
}

// ---- Ok ---------------------------------------------------------------------

struct WidthCase
{
    // Used as the test's name.
    const char *name;
    int colWidth; // twips; three columns
    bool filled;
    // Whether Ok must put the question about the width.
    bool asked;
};

// Runs the question once for each width and content listed below.
class TableWidthQuestion : public TableEditorTest, public ::testing::WithParamInterface<WidthCase>
{
};

TEST_P(TableWidthQuestion, IsAskedOnlyForAFilledTableWiderThanThePageCell)
{
    const WidthCase &row = GetParam();
    // The page cell leaves 3000 twips; the border adds 15.
    table.Grid().SetFrame(frameOf(2, 3, row.colWidth));
    // Blanks alone do not count as content, so such a table is neither asked about nor stored as
    // filled.
    if (row.filled)
        table.Grid().Cell(1, 1).Text = QStringLiteral("x");
    else
        table.Grid().Cell(1, 1).Text = QStringLiteral("   ");
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Queued in each case; where no question is expected, the count below shows that none was put.
    prompter.script({Prompter::Answer::Ok});
    EXPECT_TRUE(ok());
    EXPECT_EQ(prompter.shown().size(), row.asked ? 1 : 0);
    if (row.asked) {
        EXPECT_EQ(prompter.shown().at(0).text, GetResText(WidthQuestionText));
        EXPECT_EQ(prompter.shown().at(0).icon, Prompter::Icon::Question);
        EXPECT_EQ(prompter.shown().at(0).buttons, Prompter::Buttons::OkCancel);
    }
    EXPECT_EQ(table.Filled(), row.filled);
}

// Three columns of 995 make 2985, and with the border exactly the 3000 there are. Three of 1000
// come to 3015 and are asked about.
INSTANTIATE_TEST_SUITE_P(Cases, TableWidthQuestion,
                         ::testing::Values(WidthCase{"FilledAndTooWide", 1100, true, true},
                                           WidthCase{"BlankAndTooWide", 1100, false, false},
                                           WidthCase{"FilledExactlyAsWide", 995, true, false},
                                           WidthCase{"FilledOneTwipTooWide", 1000, true, true}),
                         [](const ::testing::TestParamInfo<WidthCase> &info) { return std::string(info.param.name); });

// The answer Cancel must stop Ok half-way: nothing stored, and the editor still open with its
// grid.
TEST_F(TableEditorTest, CancellingTheWidthQuestionKeepsTheEditorOpen)
{
    // Three columns of 2000 are 6000 twips, twice the room there is.
    table.Grid().SetFrame(frameOf(1, 3, 2000));
    table.Grid().Cell(0, 0).Text = QStringLiteral("Largo");
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    prompter.script({Prompter::Answer::Cancel});
    // ok() returns false before it closes anything, so the editor pointer is still good below.
    EXPECT_FALSE(ok());
    EXPECT_TRUE(hosting.IsHosting());
    EXPECT_FALSE(table.Filled());
    EXPECT_EQ(model(*editor).Cols(), 3);
}

// Follows a row's height from the keys to a rendered page: a height left over from the removed
// line would show there as a gap.
TEST_F(TableEditorTest, ALineTypedAndTakenAwayLeavesNoEmptySpaceOnTheBuiltPage)
{
    // The last part needs a browser; without one the test is skipped and does not fail.
    if (!HeadlessChromium::present())
        GTEST_SKIP() << "chromium is not installed";
    setColumnWidth(300); // the whole table fits its cell of the page
    site().setMenuType(0);
    site().setModelPath(QStringLiteral("Moderni\\Essenziale"));
    site().setModelColor(QStringLiteral("#2E6DA4"));
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    clickCell(*editor, 0, 0);
    // The text field of the open cell. The keys go straight to it.
    QTextEdit &cell = editor->grid().editor();
    QTest::keyClicks(&cell, QStringLiteral("uno"));
    QTest::keyClick(&cell, Qt::Key_Return);
    QTest::keyClicks(&cell, QStringLiteral("due"));
    // The second line adds 240 twips to row 0, from 405 to 645, and row 1 moves down with it to
    // 1050.
    EXPECT_EQ(model(*editor).Grid().Frame().RowPos, (std::vector<qint16>{0, 645, 1050}));
    // Three letters and the line break before them: four steps back leave "uno".
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&cell, Qt::Key_Backspace);
    EXPECT_EQ(model(*editor).Grid().Frame().RowPos, (std::vector<qint16>{0, 405, 810}));
    ASSERT_TRUE(ok());

    // The visitor's page: the table's block as high as its two rows.
    RenderHostScope host;
    TestFolder output;
    ASSERT_TRUE(site().Build_All(output.path(), QString())) << site().BuildFailures().join('\n').toStdString();
    // A page of our own that loads the built one in a frame. It looks for the positioned block
    // whose text is exactly "uno", takes its parent as the table, and writes both heights between
    // two marks.
    output.write("driver.html", R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<pre id="out">PENDING</pre>
<iframe src="home.html" width="1200" height="900"></iframe>
<script>
window.onload = function () {
  var cell = null, blocks = document.getElementsByTagName('iframe')[0].contentDocument.getElementsByTagName('div');
  for (var i = 0; i < blocks.length && !cell; ++i)
    if (blocks[i].style.position == 'absolute' && blocks[i].textContent == 'uno') cell = blocks[i];
  var table = cell.parentNode.getBoundingClientRect(), box = cell.getBoundingClientRect();
  document.getElementById('out').textContent = 'RESULT ' + table.height + ' ' + box.height + ' END';
};
</script></body></html>)");
    HeadlessChromium::Options options;
    // The driver reads inside the framed page. Chromium refuses that between files on the disk
    // unless told otherwise.
    options.allowFileAccessFromFiles = true;
    const HeadlessChromium::Page loaded = HeadlessChromium::load(output.file(QStringLiteral("driver.html")), options);
    ASSERT_TRUE(loaded.finished) << loaded.error.toStdString();
    // Matches only once the script has written its result; the initial PENDING does not fit.
    const QRegularExpressionMatch shown =
        QRegularExpression(QStringLiteral("RESULT (\\S+) (\\S+) END")).match(loaded.dom);
    // On failure the beginning of the page is printed, where the driver's own output stands.
    ASSERT_TRUE(shown.hasMatch()) << loaded.dom.left(2000).toStdString();
    // (810 + 15) / 15 pixels for the table, (405 + 15) / 15 for the cell.
    EXPECT_EQ(shown.captured(1), QStringLiteral("55"));
    EXPECT_EQ(shown.captured(2), QStringLiteral("28"));
}

// Different kinds of change are made one after another and must arrive together in the object.
TEST_F(TableEditorTest, OkStoresTheGridIntoTheObject)
{
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    press(*editor, "AddCol");
    // The current cell is still (0, 0), which now spans columns 0 and 1.
    press(*editor, "MergeHor");
    press(*editor, "Right");
    clickCell(*editor, 1, 0);
    // The cell is still open when Ok is pressed, so Ok itself has to take in the text.
    QTest::keyClicks(&editor->grid().editor(), QStringLiteral("Totale"));
    ASSERT_TRUE(ok());
    EXPECT_TRUE(table.Filled());
    EXPECT_TRUE(table.ReBuild());
    EXPECT_EQ(table.Grid().Cols(), 4);
    EXPECT_EQ(table.Grid().Cell(0, 0).SizeHor, 2);
    EXPECT_EQ(table.Grid().Cell(0, 0).AlignHorizontal, 2);
    EXPECT_EQ(table.Grid().Cell(1, 0).Text, QStringLiteral("Totale"));
    EXPECT_TRUE(table.Grid().IsTiled());
}

// ---- Esc --------------------------------------------------------------------

// Esc while a cell is being typed into closes the cell's editor only, as in
// item views and spreadsheets: its typing goes, the cells typed before stay,
// and the table editor stays open.
TEST_F(TableEditorTest, EscInACellUnderEditClosesThatCellOnlyAndTheCellsTypedBeforeStay)
{
    table.Grid().Cell(1, 1).Text = QStringLiteral("Totale");
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // A copy of the lines, kept to compare with after they have moved.
    const std::vector<qint16> rows = model(*editor).Grid().Frame().RowPos;
    clickCell(*editor, 0, 0);
    // Goes to the focused widget and not to a named one, so the test also fails if the focus is in
    // the wrong place.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Nome"));
    // Tab closes the first cell with its text and goes on to the next in the row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Prezzo"));
    clickCell(*editor, 1, 1);
    // To the end of the existing text, so the new line comes after "Totale".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("parziale"));
    // Esc means something else without an open cell, so the state is made sure of first.
    ASSERT_EQ(QApplication::focusWidget(), &editor->grid().editor());
    ASSERT_NE(model(*editor).Grid().Frame().RowPos, rows) << "the new line grew the row";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    EXPECT_TRUE(hosting.IsHosting()) << "the table editor stays open";
    EXPECT_TRUE(editor->grid().editor().isHidden());
    // The focus must fall back to the grid, where the arrow keys and a further Esc are understood.
    EXPECT_EQ(QApplication::focusWidget(), &editor->grid());
    // The row had grown for the dropped line and has to shrink again.
    EXPECT_EQ(model(*editor).Grid().Frame().RowPos, rows);
    editor->grab().save(EditorScreenshotPath(QStringLiteral("table-editor-after-esc.png")));
    ASSERT_TRUE(ok());
    EXPECT_EQ(table.Grid().Cell(0, 0).Text, QStringLiteral("Nome"));
    EXPECT_EQ(table.Grid().Cell(0, 1).Text, QStringLiteral("Prezzo"));
    EXPECT_EQ(table.Grid().Cell(1, 1).Text, QStringLiteral("Totale")) << "the typing Esc dropped";
    EXPECT_EQ(table.Grid().Frame().RowPos, rows);
}

// With no cell under edit, Esc is Annulla, whatever was typed before.
TEST_F(TableEditorTest, EscWithNoCellUnderEditCancelsTheEditor)
{
    // Two presses of Esc: the first closes the open cell, the second finds none open and closes
    // the editor.
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    clickCell(*editor, 0, 0);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Nome"));
    // Leaves the first cell, so "Nome" is already in the editor's grid and no longer just typing.
    clickCell(*editor, 0, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(hosting.IsHosting());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    EXPECT_FALSE(hosting.IsHosting());
    // The text was in the editor's copy only, and that copy is gone.
    EXPECT_TRUE(table.Grid().Cell(0, 0).Text.isEmpty());
    // A cancelled edit must not make the project ask to be saved.
    EXPECT_FALSE(wizard.ProjectModified());
}

// ---- the keyboard on the table ---------------------------------------------

using Position = TableGrid::Position;

// Where the keyboard is on the table: on the grid, a closed cell current, or
// in the open cell's editor.
enum class Keyboard { OnGrid, InCell };

// The cell the keyboard is on.
Position currentCell(TableEditor &editor)
{
    // Taken from the model, so it holds whether or not the cell is open.
    return {editor.grid().model().CurRow(), editor.grid().model().CurCol()};
}

Keyboard keyboardOf(TableEditor &editor)
{
    // A focus outside the table is reported and then counted as OnGrid. The open cell counts only
    // while its text field is visible, since the field stays there hidden when the cell is closed.
    QWidget *focused = QApplication::focusWidget();
    EXPECT_TRUE(focused == &editor.grid() || focused == &editor.grid().editor()) << "the keyboard left the table";
    return focused == &editor.grid().editor() && editor.grid().editor().isVisible() ? Keyboard::InCell
                                                                                    : Keyboard::OnGrid;
}

// A key after Esc has closed a cell: the keyboard stays on the table's
// current cell, as in item views.
struct TableKeyCase
{
    // Names the test and its screenshot.
    const char *name;
    Position closed; // the cell Esc closed
    Qt::Key key;
    // The current cell expected after the key, and below it whether that cell is open.
    Position current;
    Keyboard keyboard;
    // Rows after the key: one more only where Tab runs off the end of the table.
    int rows;
    const char *afterTyping; // the current cell's text once "!" is typed
};

// GoogleTest prints parameters with this, so a failure shows the case's name and not its bytes.
void PrintTo(const TableKeyCase &c, std::ostream *out)
{
    *out << c.name;
}

// Gives three cells a mark of their own, so it can be told which one the keyboard has reached.
class TableKeysAfterEsc : public TableEditorTest, public ::testing::WithParamInterface<TableKeyCase>
{
protected:
    TableKeysAfterEsc()
    {
        table.Grid().Cell(0, 1).Text = QStringLiteral("Prezzo");
        table.Grid().Cell(1, 1).Text = QStringLiteral("Totale");
        // The only bold cell: the Bold button is down exactly when this one is current.
        table.Grid().Cell(0, 2).Font.bold = true;
    }
};

// Brings the keyboard onto a closed cell, sends one key, and then types to prove where the
// keyboard really is.
TEST_P(TableKeysAfterEsc, ReachTheCurrentCell)
{
    const TableKeyCase &c = GetParam();
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    clickCell(*editor, 0, 0);
    // Text typed earlier in another cell, which must survive all that follows.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Nome"));
    clickCell(*editor, c.closed.row, c.closed.col);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The starting point of each case. From an open cell the same key would mean something else.
    ASSERT_EQ(keyboardOf(*editor), Keyboard::OnGrid);

    QTest::keyClick(QApplication::focusWidget(), c.key);

    EXPECT_EQ(currentCell(*editor), c.current);
    EXPECT_EQ(keyboardOf(*editor), c.keyboard);
    EXPECT_EQ(model(*editor).Rows(), c.rows);
    EXPECT_EQ(editor->button(QStringLiteral("Bold"))->isChecked(), c.current == (Position{0, 2}))
        << "the toolbars follow the current cell";
    editor->grab().save(EditorScreenshotPath(QStringLiteral("table-keys-%1.png").arg(QString::fromLatin1(c.name))));
    // Typing on a closed cell opens it and adds to its text, so the mark ends up behind what was
    // there.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("!"));
    ASSERT_TRUE(editor->grid().editor().isVisible()) << "typing starts an edit";
    ASSERT_TRUE(ok());
    EXPECT_EQ(table.Grid().Cell(c.current.row, c.current.col).Text, QString::fromLatin1(c.afterTyping));
    // In the case that moves to (0, 0) the mark goes into this very cell, which then reads
    // "Nome!".
    if (c.current != Position{0, 0}) {
        EXPECT_EQ(table.Grid().Cell(0, 0).Text, QStringLiteral("Nome")) << "the cells typed before stay";
    }
}

// Left at the start of row 1 goes to the end of row 0, and Up in row 0 stays. Tab in the last cell
// adds a third row and goes to its first cell. Enter, F2 and a letter open the cell, and the
// letter is typed into it.
INSTANTIATE_TEST_SUITE_P(
    Keys, TableKeysAfterEsc,
    testing::Values(TableKeyCase{"Right", {0, 1}, Qt::Key_Right, {0, 2}, Keyboard::OnGrid, 2, "!"},
                    TableKeyCase{"Left", {0, 1}, Qt::Key_Left, {0, 0}, Keyboard::OnGrid, 2, "Nome!"},
                    TableKeyCase{"Down", {0, 1}, Qt::Key_Down, {1, 1}, Keyboard::OnGrid, 2, "Totale!"},
                    TableKeyCase{"UpInTheFirstRow", {0, 1}, Qt::Key_Up, {0, 1}, Keyboard::OnGrid, 2, "Prezzo!"},
                    TableKeyCase{"LeftAtTheStartOfARow", {1, 0}, Qt::Key_Left, {0, 2}, Keyboard::OnGrid, 2, "!"},
                    TableKeyCase{"Tab", {0, 1}, Qt::Key_Tab, {0, 2}, Keyboard::OnGrid, 2, "!"},
                    TableKeyCase{"TabInTheLastCellAddsARow", {1, 2}, Qt::Key_Tab, {2, 0}, Keyboard::OnGrid, 3, "!"},
                    TableKeyCase{"Enter", {0, 1}, Qt::Key_Return, {0, 1}, Keyboard::InCell, 2, "Prezzo!"},
                    TableKeyCase{"F2", {0, 1}, Qt::Key_F2, {0, 1}, Keyboard::InCell, 2, "Prezzo!"},
                    TableKeyCase{"Typing", {0, 1}, Qt::Key_X, {0, 1}, Keyboard::InCell, 2, "Prezzox!"}),
    [](const testing::TestParamInfo<TableKeyCase> &info) { return std::string(info.param.name); });

// A toolbar command that closes the open cell leaves the keyboard on it.
enum class Answer { None, Colour, Number };

struct ClosingCommandCase
{
    // The button's key, which also names the test.
    const char *key;
    // Which dialog, if any, the command opens and therefore needs answered.
    Answer answer;
    // The column an arrow to the right must reach from cell (0, 0).
    int columnRightOfTheCell;
};

// Shows the command's name when a case fails.
void PrintTo(const ClosingCommandCase &c, std::ostream *out)
{
    *out << c.key;
}

// One run for each command listed below, with and without a dialog.
class TableCommandsClosingTheCell : public TableEditorTest,
                                    public ::testing::WithParamInterface<ClosingCommandCase>
{
};

// A command takes in the open cell's text and closes the cell, and the next arrow key must still
// start from it.
TEST_P(TableCommandsClosingTheCell, LeaveTheKeyboardOnIt)
{
    const ClosingCommandCase &c = GetParam();
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    clickCell(*editor, 0, 0);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Nome"));
    // Declared outside the branches, because the queued answer writes to it when the dialog opens.
    Colour chosen = 0;
    if (c.answer == Answer::Colour)
        answerColour(20, &chosen);
    else if (c.answer == Answer::Number)
        answerNumber(QStringLiteral("10"));
    QAction *command = editor->button(QString::fromLatin1(c.key));
    // A toolbar knows the widget only of its own actions, so the right bar is looked up first.
    QToolBar &holder = editor->toolbar1().actions().contains(command) ? editor->toolbar1() : editor->toolbar2();

    // A real click on the button, unlike press(), because a click could take the focus away from
    // the table.
    QTest::mouseClick(holder.widgetForAction(command), Qt::LeftButton);

    ASSERT_TRUE(editor->grid().editor().isHidden());
    // The window system gives the editor's window the keyboard back once a
    // window the command opened has gone.
    editor->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor->window(), 60000)); // a minute: only a hang
    QWidget *focused = QApplication::focusWidget();
    // Names the widget that has the focus instead, to show where the keyboard went.
    ASSERT_EQ(focused, &editor->grid())
        << "the keyboard is on " << (focused ? focused->objectName().toStdString() : "nothing");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    // Steps over the whole cell: after a merge of columns 0 and 1 the next one is column 2.
    EXPECT_EQ(currentCell(*editor), (Position{0, c.columnRightOfTheCell}));
    ASSERT_TRUE(ok());
    // The text of the open cell was kept by the command that closed it.
    EXPECT_EQ(table.Grid().Cell(0, 0).Text, QStringLiteral("Nome"));
}

// Only the merge widens the cell, so only there does the arrow land on column 2.
INSTANTIATE_TEST_SUITE_P(Commands, TableCommandsClosingTheCell,
                         testing::Values(ClosingCommandCase{"Center", Answer::None, 1},
                                         ClosingCommandCase{"Bold", Answer::None, 1},
                                         ClosingCommandCase{"AddRow", Answer::None, 1},
                                         ClosingCommandCase{"MergeHor", Answer::None, 2},
                                         ClosingCommandCase{"BackColor", Answer::Colour, 1},
                                         ClosingCommandCase{"Margin", Answer::Number, 1}),
                         [](const testing::TestParamInfo<ClosingCommandCase> &info) {
                             return std::string(info.param.key);
                         });

// A font box entered from an open cell and left with Esc, or with Tab from
// the last box: the box's typing goes, the cell is still open with what was
// typed into it, and the keyboard is back in it.
enum class FontBox { Name, Size };

struct BoxLeftCase
{
    // Names the test.
    const char *name;
    FontBox box;
    // Typed into the box and never confirmed, so none of it may reach the cell.
    const char *typed;
    Qt::Key leavingKey;
};

// Prints the case's name on failure.
void PrintTo(const BoxLeftCase &c, std::ostream *out)
{
    *out << c.name;
}

// One run for each way out of a font box listed below.
class TableFontBoxLeftFromAnOpenCell : public TableEditorTest, public ::testing::WithParamInterface<BoxLeftCase>
{
};

// Leaving the box must undo only the box. The cell stays open with its typing and its cursor where
// they were.
TEST_P(TableFontBoxLeftFromAnOpenCell, GivesTheKeyboardBackToTheCell)
{
    const BoxLeftCase &c = GetParam();
    table.Grid().Cell(1, 1).Text = QStringLiteral("Totale");
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Copied before the editor opens its work on the cell, to compare with at the end.
    const ::Font font = table.Grid().Cell(1, 1).Font;
    clickCell(*editor, 0, 0);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Nome"));
    clickCell(*editor, 1, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" parziale"));
    // The cast brings both boxes to one type, so the reference is bound to the box itself
    // whichever is picked.
    QComboBox &box = c.box == FontBox::Size ? static_cast<QComboBox &>(editor->fontSizeBox()) : editor->fontNameBox();
    // What the box showed before the typing, and must show again.
    const QString shown = box.currentText();
    // Moves the focus into the box while the cell stays open.
    QTest::mouseClick(box.lineEdit(), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));

    QTest::keyClick(QApplication::focusWidget(), c.leavingKey);

    ASSERT_TRUE(hosting.IsHosting()) << "the table editor stays open";
    EXPECT_EQ(box.currentText(), shown);
    EXPECT_EQ(keyboardOf(*editor), Keyboard::InCell);
    EXPECT_EQ(currentCell(*editor), (Position{1, 1}));
    // Typed with no click in between: it lands behind "parziale" only if both the focus and the
    // cursor came back.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("!"));
    ASSERT_TRUE(ok());
    EXPECT_EQ(table.Grid().Cell(0, 0).Text, QStringLiteral("Nome"));
    // The longer text may wrap in its cell; the breaks made by wrapping are taken out before
    // comparing.
    EXPECT_EQ(WithoutSoftBreaks(table.Grid().Cell(1, 1).Text), QStringLiteral("Totale parziale!"));
    EXPECT_EQ(table.Grid().Cell(1, 1).Font, font) << "nothing typed into the box was applied";
}

// Tab is tried in the size box only, the last of the two; Esc is tried in both.
INSTANTIATE_TEST_SUITE_P(Boxes, TableFontBoxLeftFromAnOpenCell,
                         testing::Values(BoxLeftCase{"EscInTheNameBox", FontBox::Name, "Verdana", Qt::Key_Escape},
                                         BoxLeftCase{"EscInTheSizeBox", FontBox::Size, "17", Qt::Key_Escape},
                                         BoxLeftCase{"TabFromTheSizeBox", FontBox::Size, "17", Qt::Key_Tab}),
                         [](const testing::TestParamInfo<BoxLeftCase> &info) { return std::string(info.param.name); });

// ---- links ------------------------------------------------------------------

class TableLinksTest : public TableEditorTest
{
protected:
    // Links 1, 2 and 3; cell (0, 1) uses 2, the covered cell (1, 2) uses 3.
    TableLinksTest()
    {
        // A link editor opens for each link added, so an answer is queued first. The ids come out
        // as 1, 2 and 3, and three dialogs have been shown before a test begins.
        for (qint16 id : {1, 2, 3}) {
            linkEditor.add({true, Link::Url, QStringLiteral("https://esempio.it/%1").arg(id), {}});
            EXPECT_EQ(table.Links().Add(nullptr, site(), 0), id);
        }
        // Link 1 is left without a cell on purpose.
        table.Grid().Cell(0, 1).LinkID = 2;
        // Cell (0, 2) now covers (1, 2). The id is set after the merge, so it sits in a cell that
        // does not show.
        table.Grid().Merge(TableGrid::Direction::Down, 0, 2);
        table.Grid().Cell(1, 2).LinkID = 3;
    }

    // Keeps the stored order, so the tests see where a new link was put as well as which are left.
    static QList<qint16> idsOf(const Links &links)
    {
        QList<qint16> ids;
        for (const Link &each : links)
            ids.append(each.id());
        return ids;
    }

    // A member, so it is there before the constructor's body adds the links and lasts through the
    // test.
    ScriptedLinkEditor linkEditor;
};

// Opening drops link 1 from the editor's copy and Ok carries that over. Link 3 stays, although the
// cell that uses it is covered.
TEST_F(TableLinksTest, LinksNoCellUsesAreDroppedOnOpeningAndStoredWithoutThemOnOk)
{
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(ok());
    EXPECT_EQ(idsOf(table.Links()), (QList<qint16>{2, 3}));
    EXPECT_EQ(table.Links().GetItem(2)->Data(), QStringLiteral("https://esempio.it/2"));
}

// The unused link is dropped from the copy only: without Ok the object still has all three.
TEST_F(TableLinksTest, EscKeepsEveryLinkOfTheObject)
{
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Esc while a cell is being typed into closes the cell, the next one the
    // editor.
    clickCell(*editor, 1, 1);
    // An open cell is needed, so that the first Esc has something to close.
    QTest::keyClicks(&editor->grid().editor(), QStringLiteral("nuovo"));
    QTest::keyClick(&editor->grid().editor(), Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(hosting.IsHosting());
    EXPECT_TRUE(table.Grid().Cell(1, 1).Text.isEmpty());
    EXPECT_EQ(idsOf(table.Links()), (QList<qint16>{1, 2, 3}));
}

// The link editor starts from the cell's present link, and what it was left with counts only if it
// was confirmed.
TEST_F(TableLinksTest, ACellLinkIsEditedWithItsToolTipAndCancellingKeepsIt)
{
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    clickCell(*editor, 0, 1);
    // The first value false makes this answer a cancel; the address in it must not get through.
    linkEditor.add({false, Link::Email, QStringLiteral("x@y.it"), {}});
    press(*editor, "Link");
    // Three from the fixture and one from this press.
    ASSERT_EQ(linkEditor.shown().size(), 4);
    const ScriptedLinkEditor::Shown &shown = linkEditor.shown().last();
    EXPECT_FALSE(shown.optionsTabRemoved);
    EXPECT_EQ(shown.data, QStringLiteral("https://esempio.it/2"));
    EXPECT_EQ(shown.site, &site());
    EXPECT_EQ(model(*editor).LinkID(), 2);
    EXPECT_FALSE(model(*editor).UndoAvailable()) << "a cancelled link editor changes nothing";
    ASSERT_TRUE(ok());
    // Still an address on the web, not the mail link of the cancelled answer.
    EXPECT_EQ(table.Links().GetItem(2)->Action(), Link::Url);
    EXPECT_EQ(table.Grid().Cell(0, 1).LinkID, 2);
}

// One cell is given a link and loses it again; the link itself goes only at the next opening.
TEST_F(TableLinksTest, ANewLinkUnderlinesTheCellAndNessunoTakesItAwayUntilTheNextOpening)
{
    TableEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    clickCell(*editor, 1, 0);
    linkEditor.add({true, Link::Email, QStringLiteral("info@esempio.it"), {}});
    press(*editor, "Link");
    // Link 1 was dropped on opening, so its number is free again.
    EXPECT_EQ(model(*editor).LinkID(), 1) << "the smallest id free after the purge";
    EXPECT_TRUE(model(*editor).Font().underline);

    linkEditor.add({true, Link::None, QString(), {}});
    press(*editor, "Link");
    // 0 stands for a cell without a link; the underline goes with it.
    EXPECT_EQ(model(*editor).LinkID(), 0);
    EXPECT_FALSE(model(*editor).Font().underline);
    ASSERT_TRUE(ok());
    // The new link was added at the end, which is why 1 comes last.
    EXPECT_EQ(idsOf(table.Links()), (QList<qint16>{2, 3, 1})) << "kept until the editor opens again";

    // Opening and Ok with no change in between are enough to clear it away.
    ASSERT_NE(openEditor(), nullptr);
    ASSERT_TRUE(ok());
    EXPECT_EQ(idsOf(table.Links()), (QList<qint16>{2, 3}));
}

} // namespace
