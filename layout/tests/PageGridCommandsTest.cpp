/*
 * Drives PageGridCommands against a small page grid and checks what each command leaves behind. A
 * test sizes the grid, puts objects on the page, selects a frame by a simulated click, then runs a
 * tool or calls a command directly. The results are read back from three places: the grid's
 * frames, the page's objects and a count of reported changes. Frames and objects can differ for a
 * while, because an edited frame reaches its object only when the grid is stored. Questions to the
 * user go to a scripted prompter or to a row asker set by the test, so no dialog opens.
 */
#include "EditedObject.h"
#include "EditorOpener.h"
#include "GridFixture.h"
#include "PageTransition.h"
#include "UiTexts.h"

#include <gtest/gtest.h>

namespace {

// Records what the grid asks to edit.
class EditorRecordingOpener : public EditorOpener
{
public:
    // An EditedObject carries one thing to edit, and as<T>() gives null when it holds another
    // type. The name is noted at every call, while the typed lists grow only on a match, so a
    // wrong type shows up as a missing entry.
    void OpenEditor(const EditedObject &object) override
    {
        classNames.append(object.ClassName());
        if (PageObject *edited = object.as<PageObject>())
            objects.append(edited);
        if (BoxStyle *box = object.as<BoxStyle>()) {
            // Box and owner are appended together, so owners[i] belongs to boxes[i].
            boxes.append(box);
            owners.append(object.BoxOwner());
        }
        if (PageTransition *effect = object.as<PageTransition>())
            effects.append(effect);
    }

    QStringList classNames;
    // The lists hold borrowed pointers for comparing identity; they are good only while the page
    // still has the objects.
    QList<PageObject *> objects;
    QList<BoxStyle *> boxes;
    QList<PageObject *> owners;
    QList<PageTransition *> effects;
};

class GridCommands : public GridFixture
{
protected:
    // Clicks 5 units in from the frame's top left corner, which is inside its first cell whatever
    // the frame spans.
    void Select(int frame) { Click(QPointF(grid.Frame(frame).rect.x() + 5, grid.Frame(frame).rect.y() + 5)); }
    // The toolbar state is worked out anew at each call, so a test can ask before and after a
    // command without refreshing anything. The enum value is the position in the result.
    bool Enabled(GridTool tool) const { return commands.UpdateGridToolbar()[static_cast<size_t>(tool)]; }
    // Answers the next row question and notes it.
    void AnswerRow(std::optional<qint16> answer)
    {
        // The answer is captured by value because the asker runs long after this helper has
        // returned. It also stays in place: one call here serves both questions of the
        // cancelled-row test.
        commands.setRowAsker([this, answer](const QString &prompt, qint16 value, qint16 low, qint16 high) {
            asked.append({prompt, value, low, high});
            return answer;
        });
    }
    struct RowQuestion
    {
        QString prompt;
        // The value proposed and the range allowed. In a page of 2 rows the insert question is 2,
        // 1, 2: propose the last row, accept 1 to 2.
        qint16 value, low, high;
        // Lets a test compare a whole question, text and numbers, in one expectation.
        bool operator==(const RowQuestion &) const = default;
    };
    QList<RowQuestion> asked;
};

// ---------------------------------------------------------------- toolbar

struct ToolbarCase
{
    // Becomes the end of the test's name, so it must be unique and made of letters and digits,
    // without spaces.
    const char *name;
    qint16 rows, cols;
    // Cells are numbered row by row from 0, index = row * cols + column: with 3 columns, 4 is row
    // 1, column 1. hor and ver are the columns and rows the object spans.
    int index, hor, ver; // the selected object
    QList<int> taken;    // other 1 by 1 objects
    // The states expected of the four merge tools. Merging needs free cells along the whole edge
    // it grows over; unmerging needs a span above 1 in that direction.
    bool mergeHor, mergeVer, unMergeHor, unMergeVer;
};

class ToolbarEnabling : public GridCommands, public ::testing::WithParamInterface<ToolbarCase>
{
};

TEST_P(ToolbarEnabling, FollowsTheSelectedObjectAndItsNeighbours)
{
    const ToolbarCase &c = GetParam();
    SetUpGrid(c.rows, c.cols);
    AddObject(ObjKind::Image, "1_00", c.index, c.hor, c.ver);
    // The neighbours are Text and the selected object is an Image, so their keys cannot clash.
    for (int cell : c.taken)
        AddObject(ObjKind::Text, PageGrid::ObjectKey(ObjKind::Text, cell), cell);
    Select(c.index);
    // Stops here if the click missed, since the expectations below are about a selected object.
    ASSERT_EQ(grid.SelectedFrame(), c.index);
    EXPECT_TRUE(Enabled(GridTool::EditObj));
    EXPECT_TRUE(Enabled(GridTool::Aspect));
    EXPECT_TRUE(Enabled(GridTool::AlignObj));
    EXPECT_EQ(Enabled(GridTool::MergeHor), c.mergeHor);
    EXPECT_EQ(Enabled(GridTool::MergeVer), c.mergeVer);
    EXPECT_EQ(Enabled(GridTool::UnMergeHor), c.unMergeHor);
    EXPECT_EQ(Enabled(GridTool::UnMergeVer), c.unMergeVer);
}

// The 2 by 2 object at 0 in three columns covers 0, 1, 3 and 4. Growing right needs 2 and 5, so
// one object in 5 is enough to forbid it, while growing down needs 6 and 7 and stays possible.
INSTANTIATE_TEST_SUITE_P(
    PageGridCommands, ToolbarEnabling,
    ::testing::Values(ToolbarCase{"InTheMiddle", 4, 3, 4, 1, 1, {}, true, true, false, false},
                      ToolbarCase{"InTheLastColumn", 4, 3, 5, 1, 1, {}, false, true, false, false},
                      ToolbarCase{"InTheLastRow", 4, 3, 10, 1, 1, {}, true, false, false, false},
                      ToolbarCase{"NextToATakenCell", 4, 3, 4, 1, 1, {5}, false, true, false, false},
                      ToolbarCase{"AboveATakenCell", 4, 3, 4, 1, 1, {7}, true, false, false, false},
                      ToolbarCase{"TwoByTwoWithFreeCellsRight", 4, 3, 0, 2, 2, {}, true, true, true, true},
                      ToolbarCase{"TwoByTwoWithOneTakenRight", 4, 3, 0, 2, 2, {5}, false, true, true, true},
                      ToolbarCase{"ThreeRows", 3, 4, 1, 2, 2, {}, true, true, true, true}),
    [](const ::testing::TestParamInfo<ToolbarCase> &info) { return std::string(info.param.name); });

// Each grid is set up without objects, so nothing can be selected. The sizes reach both ends: a
// single row or column cannot be deleted, and at 28 rows or 5 columns no more can be added.
TEST_F(GridCommands, WithoutSelectionOnlyThePageToolsWork)
{
    const struct
    {
        qint16 rows, cols;
        bool addRow, delRow, addCol, delCol;
    } cases[] = {{1, 1, true, false, true, false}, {2, 2, true, true, true, true}, {28, 5, false, true, false, true}};
    for (const auto &c : cases) {
        SetUpGrid(c.rows, c.cols);
        for (GridTool tool : {GridTool::EditObj, GridTool::Aspect, GridTool::AlignObj, GridTool::MergeHor,
                              GridTool::MergeVer, GridTool::UnMergeHor, GridTool::UnMergeVer})
            EXPECT_FALSE(Enabled(tool)) << c.rows << "x" << c.cols;
        EXPECT_EQ(Enabled(GridTool::Str_AddRowAt), c.addRow) << c.rows;
        EXPECT_EQ(Enabled(GridTool::Str_DelRowAt), c.delRow) << c.rows;
        EXPECT_EQ(Enabled(GridTool::Str_AddCol), c.addCol) << c.cols;
        EXPECT_EQ(Enabled(GridTool::Str_DelCol), c.delCol) << c.cols;
        // The effect belongs to the page and not to an object, so it needs no selection.
        EXPECT_TRUE(Enabled(GridTool::Effect));
    }
}

// A merge changes only the frame; the object learns of it when the next command, or an explicit
// store, writes the grid back. The object's spans therefore lag one command behind the frame's.
TEST_F(GridCommands, WideningAndNarrowingReachTheObjectAtTheNextStore)
{
    SetUpGrid(4, 3);
    AddObject(ObjKind::Image, "1_00", 4);
    Select(4);
    commands.RunTool(GridTool::MergeHor);
    commands.RunTool(GridTool::MergeVer);
    // Index 4 in three columns is row 1, column 1. Two columns wide, the frame now covers columns
    // 1 and 2 and touches the right edge.
    EXPECT_EQ(grid.Frame(4).rect, Geometry().FrameRect(1, 1, 2, 2));
    EXPECT_FALSE(Enabled(GridTool::MergeHor)) << "no column left on the right";
    EXPECT_EQ(Object("1_00").Hor(), 2) << "each command stores the grid first";
    EXPECT_EQ(Object("1_00").Ver(), 1);
    commands.RunTool(GridTool::UnMergeVer);
    // The 2 is the height from MergeVer, stored as UnMergeVer began; the narrowed height is still
    // only in the frame.
    EXPECT_EQ(Object("1_00").Ver(), 2);
    // Without this store the object would keep a height of 2, as no further command follows to
    // write it.
    grid.StorePageGrid();
    EXPECT_EQ(Object("1_00").Hor(), 2);
    EXPECT_EQ(Object("1_00").Ver(), 1);
    EXPECT_TRUE(Object("1_00").ReBuild());
    // One change for each of the three commands; the explicit store adds none.
    EXPECT_EQ(changes, 3);
}

// ---------------------------------------------------------------- editors

TEST_F(GridCommands, EditingToolsOpenTheEditorsAndChangeNothing)
{
    EditorRecordingOpener opener;
    commands.setEditorOpener(&opener);
    SetUpGrid(2, 2);
    DropKind(ObjKind::HTML, Centre(0, 0));
    // The drop itself counts as a change, so the count starts again here to cover only the editing
    // tools.
    changes = 0;
    commands.RunTool(GridTool::EditObj);
    ASSERT_EQ(opener.objects.size(), 1) << "the dropped kind was stored as an object first";
    EXPECT_EQ(opener.objects.first()->Key(), "7_00");
    commands.RunTool(GridTool::Aspect);
    ASSERT_EQ(opener.boxes.size(), 1);
    EXPECT_EQ(opener.boxes.first(), opener.objects.first()->Aspect());
    EXPECT_EQ(opener.owners.first(), opener.objects.first());
    commands.RunTool(GridTool::Effect);
    EXPECT_EQ(opener.effects, QList<PageTransition *>{&page.Effect()});
    EXPECT_EQ(opener.classNames, (QStringList{"HTMLObject", "BoxStyle", "PageTransition"}))
        << "the host picks each editor by these names";
    EXPECT_EQ(changes, 0);

    // A click on a free cell clears the selection, after which the edit tool must not call the
    // opener.
    Click(Centre(1, 1));
    commands.RunTool(GridTool::EditObj);
    EXPECT_EQ(opener.objects.size(), 1) << "nothing selected";
}

// Choosing the alignment already marked must not mark the project as changed. A real change goes
// straight to the box and does not ask for the object to be rebuilt.
TEST_F(GridCommands, AlignmentChangesOnlyWhenChosenOtherwise)
{
    SetUpGrid(2, 2);
    GridTestObject &object = AddObject(ObjKind::Text, "0_00", 0);
    object.Aspect()->setAlignHorizontal(2);
    object.Aspect()->setAlignVertical(1);
    Select(0);
    const std::optional<PageGridCommands::Alignment> marked = commands.SelectedAlignment();
    ASSERT_TRUE(marked);
    // Horizontal comes first, then vertical.
    EXPECT_EQ(*marked, (PageGridCommands::Alignment{2, 1}));
    commands.SetAlignment(*marked);
    EXPECT_EQ(changes, 0);
    commands.SetAlignment({0, 2});
    EXPECT_EQ(object.Aspect()->AlignHorizontal(), 0);
    EXPECT_EQ(object.Aspect()->AlignVertical(), 2);
    EXPECT_FALSE(object.ReBuild());
    EXPECT_EQ(changes, 1);
}

// ------------------------------------------------------- rows and columns

TEST_F(GridCommands, InsertingARowMovesTheObjectsBelowIt)
{
    // Rows in the question count from 1 and the new row goes below the one named. Answering 1 puts
    // it between the two old rows, so the table at index 3 (row 1, column 1) moves to row 2: 2 * 2
    // + 1 = 5.
    SetUpGrid(2, 2);
    AddObject(ObjKind::Text, "0_00", 0, 1, 2);
    AddObject(ObjKind::Image, "1_00", 1);
    AddObject(ObjKind::Table, "4_00", 3);
    AnswerRow(1);
    commands.RunTool(GridTool::Str_AddRowAt);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(), (RowQuestion{GetResText(PageGridCommands::InsertRowText), 2, 1, 2}));
    EXPECT_EQ(page.Rows(), 3);
    EXPECT_EQ(Geometry().RowHeight(), 1467);
    EXPECT_EQ(Object("0_00").Index(), 0);
    // The height stays 2 and is not stretched to 3: the object now covers its first row and the
    // new one, no longer the old second row.
    EXPECT_EQ(Object("0_00").Ver(), 2) << "it spans into the new row";
    EXPECT_EQ(Object("1_00").Index(), 1);
    EXPECT_EQ(Object("4_00").Index(), 5);
    EXPECT_FALSE(Object("4_00").ReBuild());
    EXPECT_TRUE(grid.Frame(5).shown);
    EXPECT_EQ(changes, 1);
}

// The new row ends up as the fourth one in sight where possible: below row 6 it has index 6, and 6
// - 3 gives scroll 3. Below row 2 that would be negative, so the grid goes to the top.
TEST_F(GridCommands, ANewRowFarDownIsScrolledIntoSight)
{
    SetUpGrid(10, 2);
    commands.InsertGridRow(6);
    EXPECT_EQ(grid.ScrollValue(), 3);
    commands.InsertGridRow(2);
    EXPECT_EQ(grid.ScrollValue(), 0);
}

// Row 3 is index 2. The object starting there keeps index 7 and loses one row of height, since its
// second row moves up into the gap. The table goes from row 3, column 2 (11) to row 2, column 2
// (8).
TEST_F(GridCommands, DeletingARowShortensWhatSpansItAndMovesWhatLiesBelow)
{
    SetUpGrid(5, 3);
    AddObject(ObjKind::Text, "0_00", 0, 1, 4);  // rows 1 to 4
    AddObject(ObjKind::Image, "1_00", 7, 1, 2); // rows 3 and 4
    AddObject(ObjKind::Table, "4_00", 11);      // row 4
    AnswerRow(3);
    commands.RunTool(GridTool::Str_DelRowAt);
    EXPECT_TRUE(prompter.shown().isEmpty()) << "nothing lies wholly in row 3";
    EXPECT_EQ(asked.first(), (RowQuestion{GetResText(PageGridCommands::DeleteRowText), 5, 1, 5}))
        << "every row is offered, the first too";
    EXPECT_EQ(page.Rows(), 4);
    EXPECT_EQ(Object("0_00").Ver(), 3);
    EXPECT_EQ(Object("1_00").Index(), 7);
    EXPECT_EQ(Object("1_00").Ver(), 1);
    EXPECT_EQ(Object("4_00").Index(), 8);
    EXPECT_EQ(changes, 1);
}

// The confirmation is needed because the object in row 1 lies wholly in it and goes with it.
// Called directly, the command skips the row question and takes the row counted from 1.
TEST_F(GridCommands, DeletingARowWithObjectsAsksFirst)
{
    SetUpGrid(3, 2);
    AddObject(ObjKind::Text, "0_00", 0);
    AddObject(ObjKind::Image, "1_00", 2);
    // Holds a single answer, so only the first attempt is cancelled; the second meets the
    // prompter's default, which lets the deletion go on.
    prompter.script({Prompter::Answer::Cancel});
    commands.DeleteGridRow(1);
    EXPECT_EQ(Shown(), QStringList{GetResText(PageGridCommands::RowObjectsText)});
    EXPECT_EQ(page.Rows(), 3);
    EXPECT_EQ(page.Objects().Count(), 2);
    EXPECT_EQ(changes, 0);

    commands.DeleteGridRow(1);
    EXPECT_EQ(page.Rows(), 2);
    EXPECT_FALSE(page.Objects().ItemExist("0_00"));
    EXPECT_EQ(Object("1_00").Index(), 0);
    EXPECT_EQ(changes, 1);
}

TEST_F(GridCommands, ACancelledRowQuestionChangesNothing)
{
    SetUpGrid(2, 2);
    // An empty answer stands for a cancelled question. Both commands must still ask, so two
    // questions are noted.
    AnswerRow(std::nullopt);
    commands.RunTool(GridTool::Str_AddRowAt);
    commands.RunTool(GridTool::Str_DelRowAt);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(page.Rows(), 2);
    EXPECT_EQ(changes, 0);
}

// The index depends on the number of columns, so it must be worked out again to keep the cell: row
// 2, column 1 is 2 * 2 + 1 = 5 with two columns and 2 * 3 + 1 = 7 with three. Unlike a new row, a
// new column marks the objects for rebuilding.
TEST_F(GridCommands, AddingAColumnKeepsEveryObjectInItsCell)
{
    SetUpGrid(4, 2);
    AddObject(ObjKind::Text, "0_00", 1);
    AddObject(ObjKind::Image, "1_00", 5);
    grid.setScrollValue(0);
    commands.RunTool(GridTool::Str_AddCol);
    EXPECT_EQ(page.Cols(), 3);
    EXPECT_EQ(Object("0_00").Index(), 1);
    EXPECT_EQ(Object("1_00").Index(), 7);
    EXPECT_TRUE(Object("0_00").ReBuild());
    EXPECT_TRUE(Object("1_00").ReBuild());
    EXPECT_EQ(grid.ScrollValue(), 0);
    EXPECT_EQ(changes, 1);
}

TEST_F(GridCommands, RemovingTheLastColumnNarrowsWhatReachesIt)
{
    // The column numbers in the notes below count from 0, whereas the row numbers in the row
    // deletion test count from 1.
    SetUpGrid(2, 3);
    AddObject(ObjKind::Text, "0_00", 1, 2, 1); // columns 1 and 2
    AddObject(ObjKind::Image, "1_00", 3);
    AddObject(ObjKind::Table, "4_00", 5); // wholly in the last column
    prompter.script({Prompter::Answer::Cancel});
    commands.RunTool(GridTool::Str_DelCol);
    EXPECT_EQ(Shown(), QStringList{GetResText(PageGridCommands::ColumnObjectsText)});
    EXPECT_EQ(page.Cols(), 3);
    EXPECT_EQ(changes, 0);

    commands.RunTool(GridTool::Str_DelCol);
    EXPECT_EQ(page.Cols(), 2);
    EXPECT_EQ(Object("0_00").Hor(), 1);
    EXPECT_EQ(Object("0_00").Index(), 1);
    // Row 1, column 0 is index 3 with three columns and 2 with two: the cell is the same, only the
    // numbering changed.
    EXPECT_EQ(Object("1_00").Index(), 2);
    EXPECT_FALSE(page.Objects().ItemExist("4_00"));
    EXPECT_TRUE(Object("1_00").ReBuild());
    EXPECT_EQ(changes, 1);
}

// ------------------------------------------------------------ clipboards

TEST_F(GridCommands, ACopyPastesAsANewOneCellObject)
{
    // The source spans 2 by 2 so that the paste can show that the size is not taken over.
    SetUpGrid(4, 3);
    GridTestObject &source = AddObject(ObjKind::Image, "1_00", 0, 2, 2);
    source.Aspect()->setTitle(QStringLiteral("Titolo"));
    Select(0);
    commands.CopyObject();
    EXPECT_EQ(changes, 0);
    ASSERT_NE(commands.ObjectClipboard(), nullptr);
    EXPECT_EQ(commands.ObjectClipboard()->Page(), nullptr) << "the copy outlives its page";

    // The right click sets the cell that the paste goes to: row 3, column 2 is 3 * 3 + 2 = 11.
    Click(Centre(3, 2), Qt::RightButton);
    commands.PasteObject();
    // The paste takes the next key of the kind, 1_01 after 1_00. The cast relies on the pasted
    // object being a GridTestObject too.
    auto &pasted = static_cast<GridTestObject &>(page.Objects().Item("1_01"));
    EXPECT_EQ(pasted.Index(), 11);
    EXPECT_EQ(pasted.Hor(), 1);
    EXPECT_EQ(pasted.Ver(), 1);
    EXPECT_EQ(pasted.Page(), &page);
    EXPECT_TRUE(pasted.Filled());
    EXPECT_TRUE(grid.Frame(11).filled);
    EXPECT_EQ(pasted.content, source.content);
    EXPECT_EQ(pasted.Aspect()->Title(), "Titolo");
    // The copy has a box of its own, so styling one object leaves the other alone.
    EXPECT_NE(pasted.Aspect(), source.Aspect());
    EXPECT_EQ(changes, 1);

    // Again, from the same clipboard.
    Click(Centre(3, 1), Qt::RightButton);
    // Pasting does not empty the clipboard, so a second paste works and gets another key.
    commands.PasteObject();
    EXPECT_TRUE(page.Objects().ItemExist("1_02"));
    Click(QPointF(-1, -1), Qt::RightButton);
    commands.PasteObject();
    EXPECT_EQ(page.Objects().Count(), 3) << "no cell under the pointer";
}

TEST_F(GridCommands, PastingOntoAnObjectReplacesItAfterAsking)
{
    SetUpGrid(4, 3);
    AddObject(ObjKind::Text, "0_00", 0);
    AddObject(ObjKind::Table, "4_00", 4, 2, 2);
    Select(0);
    commands.CopyObject();
    // The table at 4 covers 4, 5, 7 and 8, and the click lands on 8, its last cell. The pasted
    // object takes the table's first cell, 4, and not the cell clicked.
    Click(Centre(2, 2), Qt::RightButton);
    prompter.script({Prompter::Answer::Cancel});
    commands.PasteObject();
    EXPECT_TRUE(page.Objects().ItemExist("4_00"));
    EXPECT_EQ(changes, 0);

    commands.PasteObject();
    EXPECT_FALSE(page.Objects().ItemExist("4_00"));
    EXPECT_EQ(Object("0_01").Index(), 4);
    EXPECT_EQ(grid.Frame(4).rect, Geometry().FrameRect(1, 1, 1, 1)) << "the frame shrinks to one cell";
    EXPECT_EQ(Shown(), (QStringList{GetResText(PageGrid::OverwriteObjectText), GetResText(PageGrid::OverwriteObjectText)}));
}

// A page takes one slide show. Copying it is allowed; the paste is refused with a message even
// though the cell clicked is free.
TEST_F(GridCommands, ASlideShowIsNotPastedBesideAnother)
{
    SetUpGrid(2, 2);
    AddObject(ObjKind::SlideShow, "6_00", 0);
    Select(0);
    commands.CopyObject();
    Click(Centre(1, 1), Qt::RightButton);
    commands.PasteObject();
    EXPECT_EQ(Shown(), QStringList{GetResText(PageGrid::SecondSlideShowText)});
    EXPECT_EQ(page.Objects().Count(), 1);
}

// Unlike a deletion, a cut asks nothing, as the object remains in the clipboard, here still under
// its old key.
TEST_F(GridCommands, CutTakesTheObjectWithoutAsking)
{
    SetUpGrid(2, 2);
    AddObject(ObjKind::Text, "0_00", 3);
    Select(3);
    commands.CutObject();
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_FALSE(page.Objects().ItemExist("0_00"));
    EXPECT_FALSE(grid.Frame(3).shown);
    EXPECT_EQ(grid.SelectedFrame(), -1);
    ASSERT_NE(commands.ObjectClipboard(), nullptr);
    EXPECT_EQ(commands.ObjectClipboard()->Key(), "0_00");
}

// Of three calls only the second asks: the first has no selection, and the third finds none
// because the deletion cleared it.
TEST_F(GridCommands, DeleteAsksOnceAndNeedsASelection)
{
    SetUpGrid(2, 2);
    AddObject(ObjKind::Text, "0_00", 0);
    commands.DeleteObject(PageGridCommands::Confirm::Ask);
    EXPECT_TRUE(prompter.shown().isEmpty());
    Select(0);
    commands.DeleteObject(PageGridCommands::Confirm::Ask);
    commands.DeleteObject(PageGridCommands::Confirm::Ask);
    EXPECT_EQ(Shown(), QStringList{GetResText(PageGrid::DeleteObjectText)});
    EXPECT_EQ(page.Objects().Count(), 0);
    EXPECT_EQ(changes, 1);
}

TEST_F(GridCommands, APastedStyleKeepsTheObjectsTexts)
{
    SetUpGrid(2, 2);
    GridTestObject &styled = AddObject(ObjKind::Text, "0_00", 0);
    styled.Aspect()->setBorderWidth(4);
    styled.Aspect()->setTitle(QStringLiteral("Da copiare"));
    GridTestObject &target = AddObject(ObjKind::Image, "1_00", 1);
    target.Aspect()->setDescription(QStringLiteral("La mia descrizione"));
    // Set to false so that the expectation below proves that the paste itself turns it on.
    target.Aspect()->setReBuildTitleImage(false);
    Select(0);
    commands.CopyStyle();
    EXPECT_EQ(changes, 0);

    Select(1);
    commands.PasteStyle();
    EXPECT_EQ(target.Aspect()->BorderWidth(), 4);
    EXPECT_EQ(target.Aspect()->Title(), "") << "a bare box stays without a title";
    EXPECT_EQ(target.Aspect()->Description(), "La mia descrizione");
    EXPECT_TRUE(target.Aspect()->ReBuildTitleImage());
    EXPECT_TRUE(target.ReBuild()) << "the bare box has a border now";
    EXPECT_EQ(changes, 1);

    // Cleared to tell the second paste from the first: with the border already 4 wide nothing
    // needs rebuilding.
    target.setReBuild(false);
    commands.PasteStyle();
    EXPECT_FALSE(target.ReBuild()) << "the same width again";
}

// The argument tells whether an object lies under the pointer. The two calls are the extremes,
// with no object and empty clipboards, then an object and both clipboards filled.
TEST_F(GridCommands, TheObjectMenuFollowsThePointerAndTheClipboards)
{
    SetUpGrid(2, 2);
    AddObject(ObjKind::Text, "0_00", 0);
    PageGridCommands::ObjectMenuStates empty = commands.ObjectMenu(false);
    EXPECT_FALSE(empty.cut || empty.copy || empty.del || empty.aspect || empty.paste || empty.aspectPaste);
    Select(0);
    commands.CopyObject();
    commands.CopyStyle();
    const PageGridCommands::ObjectMenuStates full = commands.ObjectMenu(true);
    EXPECT_TRUE(full.cut && full.copy && full.del && full.aspect && full.paste && full.aspectPaste);
}

} // namespace
