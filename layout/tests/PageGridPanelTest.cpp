/*
 * Runs the page grid panel inside the real main form and works it as a user would, with mouse
 * events, wheel turns, menu entries, tool buttons and keys. The fixture opens a new project and
 * adds a level with one locked page; a test then gives the home page its objects and enters the
 * grid, which loads them. Results are checked in the grid's frames, in the page's objects and in
 * the project's modified flag, which is cleared on entry. Editors and message boxes are replaced
 * by a recording opener and a scripted prompter, so nothing waits for a user.
 */
#include "PageGridPanel.h"

#include "AppFolders.h"
#include "EditedObject.h"
#include "EditorOpener.h"
#include "FrameWindow.h"
#include "GridTestObject.h"
#include "InputDialog.h"
#include "LayoutPanels.h"
#include "Page.h"
#include "PageGrid.h"
#include "PageGridView.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "UiTexts.h"
#include "WizardWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Keeps keys and a count instead of pointers, so what it recorded can still be read after the test
// has deleted the object.
class EditorKeysOpener : public EditorOpener
{
public:
    void OpenEditor(const EditedObject &object) override
    {
        if (const PageObject *edited = object.as<PageObject>())
            objects.append(edited->Key());
        // A box that comes without an owner has no key to note and is passed over.
        if (object.as<BoxStyle>() && object.BoxOwner())
            boxesOf.append(object.BoxOwner()->Key());
        if (object.as<PageTransition>())
            ++effects;
    }

    QStringList objects;
    QStringList boxesOf;
    int effects = 0;
};

// The main form with this library's panels, on a new project whose map holds
// level "Servizi" with page "Prezzi" in the reserved area.
class PageGridPanelTest : public ::testing::Test
{
protected:
    PageGridPanelTest()
    {
        form = new WizardWindow(frame, LayoutPanels());
        // Set before the form loads, so every editor the tests open goes to the recorder.
        form->wizard().setEditorOpener(opener);
        frame.Load();
        // A constructor cannot use the ASSERT macros, which return from the function, hence EXPECT
        // here.
        EXPECT_TRUE(form->Form_Load());
        frame.show();
        form->wizard().ShowPanel(PanelNumber::Project);
        form->wizard().Panels_GoNext();
        // The site is dereferenced unchecked, so the steps above must have brought the project
        // into being by now.
        Site &site = *form->wizard().site();
        auto level = std::make_unique<Page>();
        level->setSite(&site);
        level->setKey(QStringLiteral("lv000"));
        // Page and level are tied by keys: the level hangs from the top level key, and the page
        // below names lv000 as its parent.
        level->setParent(Page::TopLevelKey);
        level->setIndex(0);
        level->setTitle(QStringLiteral("Servizi"));
        // The move leaves the local pointer empty, so every property has to be set before this
        // line.
        site.Pages().Add(std::move(level));
        auto page = std::make_unique<Page>();
        page->setSite(&site);
        page->setKey(QStringLiteral("pg001"));
        page->setParent(QStringLiteral("lv000"));
        page->setIndex(1);
        page->setTitle(QStringLiteral("Prezzi"));
        page->setChild(true);
        // Makes the page one of the reserved area, which the path test expects to see in another
        // colour.
        page->setLocked(true);
        site.Pages().Add(std::move(page));
    }

    // The cast is unchecked; the test that the main form holds this library's panels confirms the
    // type.
    PageGridPanel &grid() { return static_cast<PageGridPanel &>(form->panelWidget(PanelNumber::PageGrid)); }
    PageGridView &view() { return grid().view(); }
    Page &home() { return form->wizard().site()->PageHome(); }

    // Onto the grid of the home page, after giving it its size and objects.
    void EnterGrid(qint16 rows = 2, qint16 cols = 2)
    {
        // The size must be set before the panel is entered, because the grid is built from the
        // page at that moment.
        home().setRows(rows);
        home().setCols(cols);
        form->wizard().Section_GoTo(PanelNumber::PageGrid);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(form->wizard().CurrentPanel(), PanelNumber::PageGrid);
        // Comes last, so that a modified flag seen later is the work of the test's own actions.
        form->wizard().SetModified(false);
    }
    // Call it before EnterGrid, so that the panel finds the object when it loads the page. The
    // index already has to fit the column count passed to EnterGrid: row * cols + column.
    void AddObject(qint32 kind, const QString &key, int index, int hor = 1, int ver = 1, bool filled = true)
    {
        auto object = std::make_unique<GridTestObject>(kind);
        object->setKey(key);
        object->setIndex(static_cast<qint16>(index));
        object->setHor(static_cast<qint16>(hor));
        object->setVer(static_cast<qint16>(ver));
        object->setFilled(filled);
        object->setPage(&home());
        // The page's collection owns the object from here on.
        home().Objects().Add(std::move(object));
    }

    // The middle of a cell in the view, and of a frame's picture.
    QPoint Cell(int row, int column)
    {
        // The arguments are row, column, but the column gives x and the row gives y. The grid's
        // own coordinates are then turned into pixels of the view.
        const GridGeometry geometry = grid().grid().Geometry();
        return view().ViewPoint(QPointF(geometry.CellCentreX(column), geometry.CellCentreY(row)));
    }
    QPoint Picture(int frame)
    {
        // Dragging has to start on the picture to move an object, so this aims at its middle and
        // not at the middle of the cell.
        return view().ViewPoint(GridGeometry::IconRect(grid().grid().Frame(frame).rect).center());
    }
    QPoint PaletteIcon(qint32 kind) { return view().PaletteIconRect(kind).center(); }

    void Mouse(QEvent::Type type, const QPoint &at, Qt::MouseButton button = Qt::LeftButton)
    {
        // Follows Qt's own events: a release no longer counts its button as held, and a move names
        // no button but reports the one held.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, view().mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                          Qt::NoModifier);
        // Delivered at once, without the event queue, so the result can be checked on the next
        // line.
        QApplication::sendEvent(&view(), &event);
    }
    // Hovers first, as a real pointer does before it presses, and passes a halfway point so that
    // the view sees movement before the target.
    void Drag(const QPoint &from, const QPoint &to)
    {
        Mouse(QEvent::MouseMove, from, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, from);
        Mouse(QEvent::MouseMove, (from + to) / 2);
        Mouse(QEvent::MouseMove, to);
        Mouse(QEvent::MouseButtonRelease, to);
    }
    void Click(const QPoint &at, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseMove, at, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, at, button);
        Mouse(QEvent::MouseButtonRelease, at, button);
    }
    QAction &MenuEntry(QMenu &menu, const char *name)
    {
        // Entries are found by object name and not by their visible text, so the tests do not
        // depend on the language but do depend on these names.
        auto *entry = menu.findChild<QAction *>(QString::fromLatin1(name));
        EXPECT_NE(entry, nullptr) << name;
        return *entry;
    }

    // Pictures for a person to look at; no test compares them with anything.
    void shoot(const QString &name)
    {
        frame.grab().save(AppFolders::programFolder() + QStringLiteral("/lumbra-panel-7-") + name + QStringLiteral(".png"));
    }

    // Members are destroyed in reverse order, so the kinds, the opener and the prompter declared
    // above the window are still there while it is being torn down.
    GridTestKinds kinds;
    EditorKeysOpener opener;
    ScriptedPrompter prompter;
    // Must follow the prompter it refers to, so that the scope ends before the prompter does.
    PrompterScope prompterScope{prompter};
    FrameWindow frame;
    WizardWindow *form = nullptr;
};

TEST_F(PageGridPanelTest, ShowsThePathOfThePageItIsOn)
{
    form->wizard().Section_GoTo(PanelNumber::PageGrid);
    ASSERT_EQ(form->wizard().CurrentPanel(), PanelNumber::PageGrid);
    EXPECT_EQ(grid().pagePath().text(), QStringLiteral("Home Page"));
    EXPECT_EQ(grid().pagePath().palette().color(QPalette::WindowText), QColor(Qt::black));

    // Going on walks through the pages before it leaves the panel: home, then Prezzi, then the
    // next panel. The level Servizi gets no stop of its own and appears only in the path.
    form->wizard().Panels_GoNext();
    ASSERT_EQ(form->wizard().CurrentPanel(), PanelNumber::PageGrid);
    EXPECT_EQ(grid().pagePath().text(), QStringLiteral("Servizi\\Prezzi"));
    EXPECT_EQ(grid().pagePath().palette().color(QPalette::WindowText), PageGridPanel::LockedPageColor)
        << "a page of the reserved area shows in red";

    form->wizard().Panels_GoNext();
    EXPECT_EQ(form->wizard().CurrentPanel(), PanelNumber::Advanced);
}

TEST_F(PageGridPanelTest, TheMainFormHoldsThisLibrarysPanels)
{
    // Asks for the real type, since the fixture's static cast would not notice a panel of another
    // class.
    EXPECT_NE(dynamic_cast<PageGridPanel *>(&form->panelWidget(PanelNumber::PageGrid)), nullptr);
    EXPECT_EQ(form->panelWidget(PanelNumber::PageMap).Number(), PanelNumber::PageMap);
    // Loading the form and opening the project must not have raised any message.
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(PageGridPanelTest, AKindDraggedFromThePaletteBecomesAnObjectOfThePage)
{
    EnterGrid();
    Mouse(QEvent::MouseButtonPress, PaletteIcon(ObjKind::Table));
    EXPECT_TRUE(view().testAttribute(Qt::WA_SetCursor)) << "the pointer carries the kind";
    EXPECT_EQ(view().cursor().shape(), Qt::BitmapCursor);
    // Over the palette first: no drop target there.
    Mouse(QEvent::MouseMove, PaletteIcon(ObjKind::Image), Qt::NoButton);
    EXPECT_FALSE(grid().grid().SelectionFrameShown());
    // The move reports no button held, yet the kind is still carried: the drag lasts from the
    // press to the release, whatever the moves in between report.
    Mouse(QEvent::MouseMove, Cell(1, 1), Qt::NoButton);
    EXPECT_TRUE(grid().grid().SelectionFrameShown());
    Mouse(QEvent::MouseButtonRelease, Cell(1, 1));

    // The view drops its own cursor after the release, so the pointer no longer carries the kind.
    EXPECT_FALSE(view().testAttribute(Qt::WA_SetCursor));
    EXPECT_TRUE(grid().grid().Frame(3).shown);
    EXPECT_EQ(grid().grid().SelectedFrame(), 3);
    EXPECT_TRUE(form->wizard().ProjectModified());
    EXPECT_TRUE(grid().tool(GridTool::EditObj).isEnabled());

    // The caption starts a drag too; released beside the grid it places nothing.
    form->wizard().SetModified(false);
    const QPoint caption = view().PaletteCaptionRect(ObjKind::Text).center();
    // Released 20 pixels to the right of the grid but level with row 0, so only the horizontal
    // position keeps it from landing.
    Drag(caption, QPoint(view().GridWindow().right() + 20, Cell(0, 0).y()));
    EXPECT_FALSE(grid().grid().Frame(0).shown);
    EXPECT_FALSE(form->wizard().ProjectModified());

    // The dropped kind is just a frame until the grid is stored; only then does the page hold an
    // object with a key. Row 1, column 1 of two columns is index 3.
    form->wizard().Panels_GoNext(); // stores the grid
    ASSERT_TRUE(home().Objects().ItemExist(QStringLiteral("4_00")));
    EXPECT_EQ(home().Objects().Item(QStringLiteral("4_00")).Index(), 3);
}

TEST_F(PageGridPanelTest, AnObjectIsMovedByItsPictureAndDeletedOutsideTheGrid)
{
    AddObject(ObjKind::Image, QStringLiteral("1_00"), 0);
    EnterGrid();
    // Row 1, column 0 of two columns is frame 2. The tag goes along, which shows that the same
    // object was moved and no new one made.
    Drag(Picture(0), Cell(1, 0));
    EXPECT_FALSE(grid().grid().Frame(0).shown);
    EXPECT_EQ(grid().grid().Frame(2).tag, QStringLiteral("1_00"));
    EXPECT_TRUE(form->wizard().ProjectModified());

    prompter.script({Prompter::Answer::Ok});
    // The palette lies outside the grid, so dropping the object there means deleting it, after one
    // question.
    Drag(Picture(2), PaletteIcon(ObjKind::Form));
    EXPECT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text, GetResText(PageGrid::DeleteObjectText));
    EXPECT_FALSE(grid().grid().Frame(2).shown);
    // The object leaves the page at once, without waiting for the grid to be stored.
    EXPECT_FALSE(home().Objects().ItemExist(QStringLiteral("1_00")));
}

TEST_F(PageGridPanelTest, TheRightButtonOpensTheObjectMenu)
{
    AddObject(ObjKind::Text, QStringLiteral("0_00"), 0);
    EnterGrid();
    QMenu &menu = grid().objectMenu();
    Click(Cell(0, 0), Qt::RightButton);
    // The menu must open without blocking, or the click would not return to this check.
    ASSERT_TRUE(menu.isVisible());
    EXPECT_TRUE(MenuEntry(menu, "mnuPopUpObjCopy").isEnabled());
    EXPECT_FALSE(MenuEntry(menu, "mnuPopUpObjPaste").isEnabled());
    MenuEntry(menu, "mnuPopUpObjCopy").trigger();
    // Triggering an entry from code does not close the menu, so it is hidden by hand before the
    // next right click.
    menu.hide();
    EXPECT_FALSE(form->wizard().ProjectModified()) << "a plain click and a copy change nothing";

    Click(Cell(1, 1), Qt::RightButton);
    EXPECT_FALSE(MenuEntry(menu, "mnuPopUpObjCut").isEnabled()) << "no object under the pointer";
    // Pasting needs a filled clipboard and a cell, not an object, so it is usable here while
    // cutting is not.
    EXPECT_TRUE(MenuEntry(menu, "mnuPopUpObjPaste").isEnabled());
    MenuEntry(menu, "mnuPopUpObjPaste").trigger();
    menu.hide();
    EXPECT_TRUE(grid().grid().Frame(3).shown);
    EXPECT_TRUE(home().Objects().ItemExist(QStringLiteral("0_01")));
    EXPECT_TRUE(form->wizard().ProjectModified());
}

TEST_F(PageGridPanelTest, TheToolbarFollowsTheSelectionAndOpensTheEditors)
{
    AddObject(ObjKind::Text, QStringLiteral("0_00"), 0);
    // With a single cell, even a selected object has nowhere to grow, and neither the row nor the
    // column can be deleted.
    EnterGrid(1, 1);
    EXPECT_FALSE(grid().tool(GridTool::EditObj).isEnabled());
    EXPECT_FALSE(grid().tool(GridTool::Str_DelRowAt).isEnabled());
    EXPECT_FALSE(grid().tool(GridTool::Str_DelCol).isEnabled());
    EXPECT_TRUE(grid().tool(GridTool::Effect).isEnabled());

    Click(Cell(0, 0));
    EXPECT_TRUE(grid().tool(GridTool::Aspect).isEnabled());
    EXPECT_FALSE(grid().tool(GridTool::MergeHor).isEnabled());
    grid().tool(GridTool::Aspect).trigger();
    EXPECT_EQ(opener.boxesOf, QStringList{QStringLiteral("0_00")});
    QTest::mouseDClick(&view(), Qt::LeftButton, {}, Cell(0, 0));
    EXPECT_EQ(opener.objects, QStringList{QStringLiteral("0_00")});
    // Ctrl+A does the same as the Aspect button, so a second box is recorded.
    form->wizard().Form_KeyDown(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(opener.boxesOf.size(), 2);
    grid().tool(GridTool::Effect).trigger();
    EXPECT_EQ(opener.effects, 1);
    // Opening editors leaves the project unmodified; only the deletion below changes it.
    EXPECT_FALSE(form->wizard().ProjectModified());

    prompter.script({Prompter::Answer::Ok});
    form->wizard().Form_KeyDown(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_FALSE(home().Objects().ItemExist(QStringLiteral("0_00")));
    EXPECT_FALSE(grid().tool(GridTool::EditObj).isEnabled());
    EXPECT_TRUE(form->wizard().ProjectModified());
}

TEST_F(PageGridPanelTest, TheAlignmentMenuMarksTheBoxsValues)
{
    AddObject(ObjKind::Text, QStringLiteral("0_00"), 0);
    // Set before the grid is entered, to differ from the vertical value, which is left at 0. The
    // menu must mark one entry for each direction.
    home().Objects().Item(QStringLiteral("0_00")).Aspect()->setAlignHorizontal(2);
    EnterGrid();
    Click(Cell(0, 0));
    grid().tool(GridTool::AlignObj).trigger();
    QMenu &menu = grid().alignMenu();
    ASSERT_TRUE(menu.isVisible());
    EXPECT_TRUE(MenuEntry(menu, "mnuAlignHor2").isChecked());
    EXPECT_TRUE(MenuEntry(menu, "mnuAlignVer0").isChecked());
    MenuEntry(menu, "mnuAlignVer2").trigger();
    menu.hide();
    const BoxStyle &box = *home().Objects().Item(QStringLiteral("0_00")).Aspect();
    EXPECT_EQ(box.AlignVertical(), 2);
    // Choosing a vertical entry has to hand the marked horizontal value on with it, or the 2 would
    // be lost.
    EXPECT_EQ(box.AlignHorizontal(), 2);
    EXPECT_TRUE(form->wizard().ProjectModified());
}

TEST_F(PageGridPanelTest, RowsAreInsertedThroughTheInputBoxAndScrolled)
{
    home().setScrollValue(3);
    EnterGrid(10, 2);
    EXPECT_TRUE(grid().scrollBar().isEnabled());
    // Four rows fit in the window, so ten rows leave 10 - 4 = 6 positions to scroll.
    EXPECT_EQ(grid().scrollBar().maximum(), 6);
    EXPECT_EQ(grid().scrollBar().value(), 3) << "the page's own scroll position";
    const QPoint firstVisible = Cell(3, 0);
    EXPECT_TRUE(view().GridWindow().contains(firstVisible));

    // The script runs while the input box is open and must close it, or the trigger below would
    // not return.
    prompter.scriptDialog([](QDialog &dialog) {
        auto *box = dynamic_cast<InputDialog *>(&dialog);
        ASSERT_NE(box, nullptr);
        // Proposes the last row, so accepting it unchanged adds the new row at the end.
        EXPECT_EQ(box->number(), 10);
        dialog.accept();
    });
    grid().tool(GridTool::Str_AddRowAt).trigger();
    EXPECT_EQ(home().Rows(), 11);
    // Eleven rows now allow 11 - 4 = 7, which brings the new last row into sight.
    EXPECT_EQ(grid().scrollBar().value(), 7);
    EXPECT_TRUE(form->wizard().ProjectModified());

    // Checks the other direction too: moving the bar scrolls the grid.
    grid().scrollBar().setValue(0);
    EXPECT_EQ(grid().grid().ScrollValue(), 0);
}

TEST_F(PageGridPanelTest, TheWheelOverTheGridScrollsItARowANotch)
{
    EnterGrid(10, 2);
    ASSERT_EQ(grid().scrollBar().value(), 0);
    const auto turn = [this](const QPoint &at, int notches) {
        // Qt counts 120 for one notch of the wheel. A negative turn scrolls down, towards the
        // higher rows.
        QWheelEvent wheel(at, view().mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view(), &wheel);
    };
    turn(Cell(1, 0), -1);
    EXPECT_EQ(grid().scrollBar().value(), 1);
    EXPECT_EQ(grid().grid().ScrollValue(), 1);
    turn(Cell(3, 1), -1);
    EXPECT_EQ(grid().grid().ScrollValue(), 2);
    turn(Cell(3, 1), 1);
    EXPECT_EQ(grid().grid().ScrollValue(), 1);
    // The grid stands at 1 and could still go down, so a value that stays the same shows that the
    // turn was ignored.
    turn(PaletteIcon(ObjKind::Text), -1);
    EXPECT_EQ(grid().grid().ScrollValue(), 1) << "the palette does not scroll";
}

TEST_F(PageGridPanelTest, TheObjectEditedStaysSelectedWhenItsEditorCloses)
{
    AddObject(ObjKind::Text, QStringLiteral("0_00"), 0);
    AddObject(ObjKind::Image, QStringLiteral("1_00"), 3);
    EnterGrid();
    Click(Cell(1, 1));
    ASSERT_EQ(grid().grid().SelectedFrame(), 3);
    // Kept to compare the drawing as well, because the selected frame could be right while the
    // view paints it unselected.
    const QImage selected = view().grab().toImage();

    // The host shows the panel again once the editor is gone.
    form->wizard().ShowPanel(PanelNumber::PageGrid);
    EXPECT_EQ(grid().grid().SelectedFrame(), 3);
    EXPECT_EQ(view().grab().toImage(), selected) << "the frame is drawn selected";

    // Another page shows nothing selected.
    form->wizard().setCurrentPage(&form->wizard().site()->Pages().Item(QStringLiteral("pg001")));
    form->wizard().ShowPanel(PanelNumber::PageGrid);
    EXPECT_EQ(grid().grid().SelectedFrame(), -1);
}

TEST_F(PageGridPanelTest, AFilledGridAsTheUserSeesIt)
{
    // Together the objects cover every cell but 4, 8 and the last row, with wide, tall, filled and
    // unfilled ones among them. The drop below needs cell 4, row 1, column 1, to be free.
    AddObject(ObjKind::Text, QStringLiteral("0_00"), 0, 2, 1);
    AddObject(ObjKind::Image, QStringLiteral("1_00"), 2, 1, 2);
    AddObject(ObjKind::Table, QStringLiteral("4_00"), 3, 1, 1, false);
    AddObject(ObjKind::SlideShow, QStringLiteral("6_00"), 6, 2, 1);
    AddObject(ObjKind::HTML, QStringLiteral("7_00"), 9, 1, 1, false);
    AddObject(ObjKind::Form, QStringLiteral("8_00"), 10, 2, 1);
    home().Effect().setIndex(1);
    EnterGrid(5, 3);
    Click(Cell(2, 0));
    EXPECT_EQ(grid().grid().SelectedFrame(), 6);
    shoot(QStringLiteral("grid"));

    // A kind being dragged over a free cell shows where it would land.
    Mouse(QEvent::MouseButtonPress, PaletteIcon(ObjKind::Video));
    Mouse(QEvent::MouseMove, Cell(1, 1), Qt::NoButton);
    ASSERT_TRUE(grid().grid().SelectionFrameShown());
    shoot(QStringLiteral("grid-drop"));
    // Grabbing the window leaves the pointer out of the picture, so it is saved on its own, and
    // before the release removes it.
    view().cursor().pixmap().save(AppFolders::programFolder() + QStringLiteral("/lumbra-panel-7-pointer.png"));
    Mouse(QEvent::MouseButtonRelease, Cell(1, 1));
    EXPECT_TRUE(grid().grid().Frame(4).shown);
}

} // namespace
