/*
 * Drives the page map of the site wizard through a real window, with clicks, drags, shortcuts and
 * menu commands, and checks what results in the tree widget, in the map behind it and in the
 * wizard. A fixture builds the same ten-entry site for each test, clears the modified flag and the
 * recorded prompts, and leaves the map panel current. Tests find nodes by key, turn them into
 * viewport positions for synthetic mouse events, and then compare a one-line outline of the map
 * with the expected text. Prompts go to a scripted prompter that answers Yes, so a refusal is
 * checked by reading what it recorded.
 */
#include "PageMapPanel.h"

#include "AppFolders.h"
#include "FrameWindow.h"
#include "LayoutPanels.h"
#include "MapPictures.h"
#include "MapTestHost.h"
#include "MapTreeView.h"
#include "PageGridPanel.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "ScriptedPrompter.h"
#include "SiteTestPages.h"
#include "UiTexts.h"
#include "WizardWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The main form with this library's panels on a new project whose map holds
// a real tree, shown on panel 5.
class PageMapPanelTest : public ::testing::Test
{
protected:
    PageMapPanelTest()
    {
        form = new WizardWindow(frame, LayoutPanels());
        frame.Load();
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow. A failure here is recorded, but the rest of the set-up and the test body
        // still run.
        EXPECT_TRUE(form->Form_Load());
        frame.show();
        form->wizard().ShowPanel(PanelNumber::Project);
        // Next is pressed on the project panel before site() is read, since the pointer is
        // dereferenced straight away on the following line.
        form->wizard().Panels_GoNext();
        Site &site = *form->wizard().site();
        qint16 index = 0;
        // One running index serves all parents, so siblings have rising but not consecutive
        // numbers: the menu's children get 0, 1, 5 and 9. Keys carry the same number as the index,
        // which leaves pg001 and lv000 free; later tests rely on new nodes receiving exactly those
        // keys.
        AddPage(site, "pg000", "menu", index++, "Chi siamo");
        AddPage(site, "lv001", "menu", index++, "Servizi", false);
        AddPage(site, "pg002", "lv001", index++, "Consulenza");
        AddPage(site, "pg003", "lv001", index++, "Prezzi").setLocked(true);
        AddPage(site, "pg004", "lv001", index++, "Archivio", true, true);
        AddPage(site, "lv005", "menu", index++, "Prodotti", false);
        AddPage(site, "lv006", "lv005", index++, "Software", false);
        AddPage(site, "pg007", "lv006", index++, "Gestionale");
        AddPage(site, "pg008", "lv005", index++, "Assistenza");
        Page &contacts = AddPage(site, "pg009", "menu", index++, "Contatti", true, true);
        contacts.setLocked(true);
        // The pages went straight into the site, so the panels are reloaded before the map is
        // opened.
        form->wizard().LoadSiteIntoPanels();
        form->wizard().Section_GoTo(PanelNumber::PageMap);
        EXPECT_EQ(form->wizard().CurrentPanel(), PanelNumber::PageMap);
        // Set-up itself touches the project and may prompt. Both records are reset last, so that
        // ProjectModified() and shown() reflect only what the test does.
        form->wizard().SetModified(false);
        prompter.clear();
    }

    // The cast is unchecked: it holds only as long as the PageMap slot is filled with a
    // PageMapPanel.
    PageMapPanel &panel() { return static_cast<PageMapPanel &>(form->panelWidget(PanelNumber::PageMap)); }
    MapTreeView &tree() { return panel().tree(); }
    // Reads the map's own tree and not the widget: titles in order, with a level's children in
    // brackets after its title. It starts at the menu, so the home page does not appear. Tests
    // that care about the widget check its items separately.
    QString outline() { return Outline(*panel().map().tree().Menu()); }
    QTreeWidgetItem &item(const char *key)
    {
        // Throws on an unknown key because a function returning a reference cannot use ASSERT. The
        // test framework reports the exception as a failure of that test, naming the key.
        QTreeWidgetItem *found = tree().itemOf(QString::fromLatin1(key));
        if (found == nullptr)
            throw std::runtime_error(std::string("no item ") + key);
        return *found;
    }
    // The position is in viewport coordinates and is valid only while the item is visible, with
    // its parents expanded. Take it again after anything that moves rows.
    QPoint centreOf(const char *key) { return tree().visualItemRect(&item(key)).center(); }
    // The label editor open on the tree, if any.
    QLineEdit *labelEditor() { return tree().viewport()->findChild<QLineEdit *>(); }

    // The mouse on the tree, as the user moves it: every event carries the
    // buttons held at that moment.
    void mouse(QEvent::Type type, const QPoint &at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // Item views receive their mouse input on the viewport, so events sent to the tree itself
        // would miss the normal path. sendEvent delivers at once, which lets a test check the
        // state on its next line.
        QWidget *target = tree().viewport();
        QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    void press(const QPoint &at) { mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    // Qt reports a move with no causing button; the held left button appears only in the button
    // set. Without it the tree would see a hover and not a drag.
    void moveHeld(const QPoint &at) { mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void release(const QPoint &at) { mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
    void rightClick(const char *key)
    {
        mouse(QEvent::MouseButtonPress, centreOf(key), Qt::RightButton, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, centreOf(key), Qt::RightButton, Qt::NoButton);
    }
    // Lets the label editor close and the map answer, both of which are queued.
    static void settle()
    {
        // Handling one queued event can queue another, so a few rounds are run to give the
        // follow-ups their turn.
        for (int round = 0; round < 3; ++round)
            QApplication::processEvents();
    }
    // The result of save is ignored, so a picture that cannot be written does not fail a test.
    void saveShot(const QString &name) { frame.grab().save(AppFolders::programFolder() + u'/' + name); }

    // The order of these members matters. The prompter and its scope exist before the constructor
    // body loads the form, so prompts during set-up are already caught, and they are destroyed
    // after the frame, in reverse order.
    ScriptedPrompter prompter{Prompter::Answer::Yes};
    PrompterScope prompterScope{prompter};
    FrameWindow frame;
    WizardWindow *form = nullptr;
};

TEST_F(PageMapPanelTest, ShowsTheSitesTreeOpenWithTheMenuSelected)
{
    EXPECT_EQ(outline(), QStringLiteral("Chi siamo Servizi(Consulenza Prezzi Archivio) "
                                        "Prodotti(Software(Gestionale) Assistenza) Contatti"));
    // Stops here on a wrong count, because topLevelItem returns null for a missing row and the
    // next lines dereference it.
    ASSERT_EQ(tree().topLevelItemCount(), 2);
    EXPECT_EQ(tree().topLevelItem(0)->text(0), QStringLiteral("Home Page"));
    EXPECT_EQ(tree().topLevelItem(1)->text(0), QStringLiteral("Menu"));
    EXPECT_EQ(tree().currentItem(), tree().topLevelItem(1));
    EXPECT_TRUE(item("lv006").isExpanded());
    EXPECT_EQ(panel().button(PageMapPanel::Button::AddPage).State(), QxButton::NormalState);
    EXPECT_EQ(panel().button(PageMapPanel::Button::Rename).State(), QxButton::DisabledState);
    EXPECT_FALSE(panel().hiddenBox().isEnabled());
    saveShot(QStringLiteral("lumbra-panel-5-map.png"));
    MapPictures::DragPicture(PageMap::DragIcon::DragOK)
        .save(AppFolders::programFolder() + QStringLiteral("/lumbra-map-dragok.png"));
    MapPictures::DragPicture(PageMap::DragIcon::DragKO)
        .save(AppFolders::programFolder() + QStringLiteral("/lumbra-map-dragko.png"));
}

TEST_F(PageMapPanelTest, ClickingANodeSetsTheButtonsAndBoxes)
{
    // Contatti is hidden, locked and last in the menu, so both boxes are ticked and only moving up
    // is possible.
    tree().setCurrentItem(&item("pg009"));
    EXPECT_TRUE(panel().hiddenBox().isChecked());
    EXPECT_TRUE(panel().lockedBox().isChecked());
    EXPECT_TRUE(panel().lockedBox().isEnabled());
    EXPECT_EQ(panel().button(PageMapPanel::Button::MoveDown).State(), QxButton::DisabledState);
    EXPECT_EQ(panel().button(PageMapPanel::Button::MoveUp).State(), QxButton::NormalState);

    QTest::mouseClick(&panel().lockedBox(), Qt::LeftButton);
    // Unlocking changes the node's picture to that of a page that is merely hidden, which shows
    // the click reached the map and not just the box.
    EXPECT_EQ(panel().map().Find(QStringLiteral("pg009"))->Image(), MapNodeImage::HiddenPage);
    EXPECT_TRUE(form->wizard().ProjectModified());

    // The home page can be renamed and hidden, but it takes no level below it and can be neither
    // deleted nor locked.
    tree().setCurrentItem(tree().topLevelItem(0));
    EXPECT_EQ(panel().button(PageMapPanel::Button::AddLevel).State(), QxButton::DisabledState);
    EXPECT_EQ(panel().button(PageMapPanel::Button::Delete).State(), QxButton::DisabledState);
    EXPECT_EQ(panel().button(PageMapPanel::Button::Rename).State(), QxButton::NormalState);
    EXPECT_TRUE(panel().hiddenBox().isEnabled());
    EXPECT_FALSE(panel().lockedBox().isEnabled());
}

// A protected page with no administrator password of the user's own stops
// an export; the message names this box as the other way out.
TEST_F(PageMapPanelTest, TheBoxThatProtectsAPageIsTheOneTheExportRefusalNames)
{
    constexpr int DefaultPasswordText = 2023;
    // The caption may be broken over two lines to fit beside the map.
    const QString box = panel().lockedBox().text().remove(QLatin1Char('&')).simplified();
    // The caption is compared without its mnemonic mark and with each run of white space reduced
    // to one space, so "&One", a line break and "two" would become "One two". The quotes around it
    // make the message name the whole caption, not just contain it as part of a longer one.
    // Changing either text alone breaks this.
    EXPECT_TRUE(GetResText(DefaultPasswordText).contains(QLatin1Char('"') + box + QLatin1Char('"')))
        << box.toStdString();
}

TEST_F(PageMapPanelTest, DraggingOntoAPagePutsTheNodeAboveIt)
{
    const QPoint from = centreOf("pg009");
    const QPoint to = centreOf("pg002");
    press(from);
    // One pixel beyond the start distance, so the move counts as a drag and not as an unsteady
    // click.
    moveHeld(from + QPoint(0, -QApplication::startDragDistance() - 1));
    ASSERT_TRUE(tree().Dragging());
    moveHeld(centreOf("home"));
    // A target that refuses the drop is still highlighted; only the picture tells the user that
    // releasing there does nothing.
    EXPECT_EQ(tree().DragIconShown(), PageMap::DragIcon::DragKO);
    EXPECT_EQ(tree().DropHighlight(), QStringLiteral("home"));
    moveHeld(to);
    EXPECT_EQ(tree().DragIconShown(), PageMap::DragIcon::DragOK);
    EXPECT_EQ(tree().DropHighlight(), QStringLiteral("pg002"));
    EXPECT_EQ(tree().viewport()->cursor().pixmap().toImage(),
              MapPictures::DragPicture(PageMap::DragIcon::DragOK).toImage());
    saveShot(QStringLiteral("lumbra-panel-5-map-drag.png"));
    release(to);

    EXPECT_FALSE(tree().Dragging());
    EXPECT_TRUE(tree().DropHighlight().isEmpty());
    EXPECT_EQ(tree().viewport()->cursor().shape(), Qt::ArrowCursor);
    // Contatti becomes a sibling of the page it was dropped on and stands just before it, so it
    // leaves the menu and comes first in Servizi.
    EXPECT_EQ(outline(), QStringLiteral("Chi siamo Servizi(Contatti Consulenza Prezzi Archivio) "
                                        "Prodotti(Software(Gestionale) Assistenza)"));
    // The item is looked up by key again after the drop, so the check holds even if the move
    // replaced the tree item.
    EXPECT_EQ(tree().currentItem(), &item("pg009"));
    EXPECT_EQ(item("pg009").parent(), &item("lv001"));
    EXPECT_TRUE(form->wizard().ProjectModified());
}

TEST_F(PageMapPanelTest, DroppingALevelOnTheMenuOrOnHomeOrItsOwnPage)
{
    // Gestionale lies inside Software, which lies inside Prodotti, so this drop would make the
    // level its own descendant.
    press(centreOf("lv005"));
    moveHeld(centreOf("pg007"));
    release(centreOf("pg007"));
    EXPECT_EQ(outline(), QStringLiteral("Chi siamo Servizi(Consulenza Prezzi Archivio) "
                                        "Prodotti(Software(Gestionale) Assistenza) Contatti"))
        << "not into its own subtree";
    press(centreOf("lv005"));
    moveHeld(centreOf("home"));
    release(centreOf("home"));
    // Checked after both refused drops: neither may mark the project as changed.
    EXPECT_FALSE(form->wizard().ProjectModified());

    press(centreOf("lv005"));
    moveHeld(centreOf("menu"));
    release(centreOf("menu"));
    // A drop on the menu itself appends the node as its last child, so Prodotti moves from third
    // place to behind Contatti.
    EXPECT_EQ(outline(), QStringLiteral("Chi siamo Servizi(Consulenza Prezzi Archivio) Contatti "
                                        "Prodotti(Software(Gestionale) Assistenza)"));
}

TEST_F(PageMapPanelTest, NeitherTheHomePageNorTheMenuIsDragged)
{
    for (const char *key : {"home", "menu"}) {
        press(centreOf(key));
        // Consulenza accepts a drop from an ordinary page, so the missing drag must come from the
        // node that was pressed and not from the target.
        moveHeld(centreOf("pg002"));
        EXPECT_FALSE(tree().Dragging()) << key;
        release(centreOf("pg002"));
    }
    EXPECT_FALSE(form->wizard().ProjectModified());
}

TEST_F(PageMapPanelTest, KeysAddAPageAndItsTypedTitleStands)
{
    tree().setCurrentItem(&item("pg002"));
    tree().setFocus();
    QTest::keyClick(&tree(), Qt::Key_N, Qt::ControlModifier);
    // The new page takes the free number 001 although lv001 exists, so pages and levels are
    // numbered separately.
    ASSERT_EQ(panel().map().Selected()->Key(), QStringLiteral("pg001"));
    QLineEdit *editor = labelEditor();
    ASSERT_NE(editor, nullptr) << "label editing starts on the new page";
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Tariffe"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The typed title reaches the map only after queued events have run; both the widget and the
    // map are then checked.
    settle();
    EXPECT_EQ(item("pg001").text(0), QStringLiteral("Tariffe"));
    EXPECT_EQ(panel().map().Find(QStringLiteral("pg001"))->Text(), QStringLiteral("Tariffe"));
    EXPECT_EQ(item("pg001").parent(), &item("lv001"));

    QTest::keyClick(&tree(), Qt::Key_S, Qt::ControlModifier);
    // After Ctrl+S the new page must stand between Prezzi and Archivio, still inside Servizi.
    EXPECT_EQ(outline(), QStringLiteral("Chi siamo Servizi(Consulenza Prezzi Tariffe Archivio) "
                                        "Prodotti(Software(Gestionale) Assistenza) Contatti"));
    tree().setCurrentItem(tree().topLevelItem(0));
    QTest::keyClick(&tree(), Qt::Key_Delete);
    QTest::keyClick(&tree(), Qt::Key_L, Qt::ControlModifier);
    // An empty record shows that the keys were ignored outright, with no confirmation or refusal
    // put to the user.
    EXPECT_TRUE(prompter.shown().isEmpty()) << "the home page takes neither";
    EXPECT_EQ(tree().topLevelItemCount(), 2);
}

TEST_F(PageMapPanelTest, ALabelWithCharactersTheProjectCannotHoldIsRefused)
{
    tree().setCurrentItem(&item("pg000"));
    QTest::keyClick(&tree(), Qt::Key_F2);
    QLineEdit *editor = labelEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Chi siamo ☺"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    ASSERT_EQ(prompter.shown().size(), 1);
    // The message quotes only the offending character, not the whole title, and the label returns
    // to its former text.
    EXPECT_EQ(prompter.shown().first().text, GetResText(PageMap::UnencodableTitleText, QStringLiteral("☺")));
    EXPECT_EQ(item("pg000").text(0), QStringLiteral("Chi siamo"));
}

TEST_F(PageMapPanelTest, ThePopUpMenuOffersWhatTheNodeAllows)
{
    rightClick("lv001");
    ASSERT_TRUE(panel().popUpMenu().isVisible());
    EXPECT_EQ(tree().currentItem(), &item("lv001"));
    // Copy is off because the node is a level, and Paste because nothing has been copied yet.
    EXPECT_FALSE(panel().menuAction(PageMapPanel::MenuCommand::Copy).isEnabled());
    EXPECT_FALSE(panel().menuAction(PageMapPanel::MenuCommand::Paste).isEnabled());
    EXPECT_TRUE(panel().menuAction(PageMapPanel::MenuCommand::Delete).isEnabled());
    panel().popUpMenu().close();

    rightClick("pg002");
    ASSERT_TRUE(panel().menuAction(PageMapPanel::MenuCommand::Copy).isEnabled());
    panel().menuAction(PageMapPanel::MenuCommand::Copy).trigger();
    // Triggering an action from code does not close the menu as a click would, so it is closed
    // before the next right click.
    panel().popUpMenu().close();
    rightClick("lv006");
    ASSERT_TRUE(panel().menuAction(PageMapPanel::MenuCommand::Paste).isEnabled());
    panel().menuAction(PageMapPanel::MenuCommand::Paste).trigger();
    // The copy keeps the title but gets a key of its own, and it must exist in the site's pages as
    // well as in the tree.
    EXPECT_EQ(item("pg001").text(0), QStringLiteral("Consulenza"));
    EXPECT_EQ(item("pg001").parent(), &item("lv006"));
    EXPECT_TRUE(form->wizard().site()->Pages().ItemExist(QStringLiteral("pg001")));
    EXPECT_NE(labelEditor(), nullptr) << "a pasted page's label is open for editing";
}

TEST_F(PageMapPanelTest, ADoubleClickOpensThePageOnTheGrid)
{
    const QPoint at = centreOf("pg003");
    // Qt delivers a double click as press, release, double click, release; the whole sequence is
    // replayed so the tree passes through the same states as with a real mouse.
    press(at);
    release(at);
    mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    release(at);
    ASSERT_EQ(form->wizard().CurrentPanel(), PanelNumber::PageGrid);
    EXPECT_EQ(form->wizard().CurrentPage()->Key(), QStringLiteral("pg003"));
    auto &grid = static_cast<PageGridPanel &>(form->panelWidget(PanelNumber::PageGrid));
    // The grid's path leaves out the menu, unlike the path in the message that refuses Next.
    EXPECT_EQ(grid.pagePath().text(), QStringLiteral("Servizi\\Prezzi"));
}

TEST_F(PageMapPanelTest, NextIsRefusedWhileALevelShowsNoPage)
{
    tree().setCurrentItem(&item("lv006"));
    // Adds a level inside Software; it receives the free key lv000 and the title Livello 1.
    QTest::keyClick(&tree(), Qt::Key_L, Qt::ControlModifier);
    settle();
    tree().setFocus();
    form->wizard().Panels_GoNext();
    EXPECT_EQ(form->wizard().CurrentPanel(), PanelNumber::PageMap);
    ASSERT_EQ(prompter.shown().size(), 1);
    // The refusal opens with the full path of the level at fault, starting at the menu, followed
    // by two carriage returns. The same level is then selected, so the Delete key below acts on
    // it.
    EXPECT_TRUE(prompter.shown().first().text.startsWith(QStringLiteral("Menu\\Prodotti\\Software\\Livello 1\r\r")));
    EXPECT_EQ(tree().currentItem(), &item("lv000"));

    QTest::keyClick(&tree(), Qt::Key_Delete);
    form->wizard().Panels_GoNext();
    EXPECT_EQ(form->wizard().CurrentPanel(), PanelNumber::PageGrid);
    // Back to the ten entries the fixture added, so the deleted level has left the site too and
    // not just the tree.
    EXPECT_EQ(form->wizard().site()->Pages().Count(), 10);
}

} // namespace
