// The page picker: its tree, what Ok allows and what it hands back, in the
// model and in its window.

#include "LinksTestSupport.h"

#include "PagePicker.h"
#include "PagePickerDialog.h"
#include "ScriptedPrompter.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {

// Checks the choice of a page twice: first in the picker's model, where tests fill the tree with
// Map_SetData, click nodes and read back the key, path and Ok state, then in the dialog with real
// mouse and key events. Both fixtures start from the same seven sample entries, and the dialog's
// fixture adds a prompter to the model's. Tests that call Choose queue their script first, because
// the call returns only when the dialog is closed; the others build a dialog and question it
// directly.
class PagePickerTest : public testing::Test
{
protected:
    PagePickerTest() { AddSamplePages(site); }

    // The key, text, picture and depth of every node, in tree order.
    static QStringList Describe(const MapNode &node)
    {
        // Two blanks for each level of depth: pg002 lies two levels below its root, so its line
        // begins with four.
        QStringList lines{QString(node.Depth() * 2, QLatin1Char(' ')) + node.Key() + QLatin1Char(' ') + node.Text()
                          + QLatin1Char(' ') + MapImages::Name(node.Image())};
        // Children follow their parent at once, so a whole branch is listed before the next
        // sibling.
        for (const auto &child : node.Children())
            lines += Describe(*child);
        return lines;
    }

    Site site;
    PagePicker picker;
};

TEST_F(PagePickerTest, ShowsTheHomePageTheMenuAndEveryLevelAndPageWithTheMapsPictures)
{
    // The title is set to show that it does not matter here: the node is still expected to read
    // "Home Page".
    site.PageHome().setTitle(QStringLiteral("Benvenuti"));
    picker.Map_SetData(site, QString());
    // The home page and the menu are two separate roots, so each is described on its own.
    QStringList lines = Describe(*picker.tree().Home());
    lines += Describe(*picker.tree().Menu());
    EXPECT_EQ(lines, QStringList({"home Home Page Home", "menu Menu Folder_Open", "  pg001 Contatti Page",
                                  "  lv001 Prodotti Folder_Open", "    pg002 Sedie Page", "    lv002 Tavoli Folder_Open",
                                  "      pg003 Tondi Hidden_Lock", "  pg004 Riservata Lock",
                                  "  pg005 Nascosta Hidden_Page"}));

    site.PageHome().setHidden(true);
    // The tree is filled again after the change to the site, before the picture is read.
    picker.Map_SetData(site, QString());
    EXPECT_EQ(picker.tree().Home()->Image(), MapNodeImage::HiddenHome);
}

TEST_F(PagePickerTest, AnEmptyMapOffersTheHomePageAlone)
{
    Site empty;
    picker.Map_SetData(empty, QString());
    EXPECT_EQ(picker.tree().Menu()->Children().size(), 0u);
    EXPECT_TRUE(picker.OkEnabled());
    EXPECT_EQ(picker.SelectedPathText(), "Home Page");
    EXPECT_EQ(picker.SelectedKey(), "home");
}

TEST_F(PagePickerTest, TheSelectedNodeIsTheCallersPageOrElseTheHomePage)
{
    // A key that is not found falls back to the home page, but a level or the menu root stays
    // selected although Ok refuses it.
    const struct
    {
        const char *key;
        const char *selected;
    } cases[] = {
        {"pg002", "pg002"}, {"pg003", "pg003"}, {"home", "home"}, {"", "home"},
        {"pg099", "home"}, // a page since deleted
        {"PG002", "home"}, // keys are compared as they are
        {"lv001", "lv001"}, {"menu", "menu"},
    };
    for (const auto &each : cases) {
        // One picker serves all cases, so each call also has to replace the selection left by the
        // one before.
        picker.Map_SetData(site, each.key);
        EXPECT_EQ(picker.SelectedKey(), each.selected) << each.key;
    }
}

TEST_F(PagePickerTest, OkIsAllowedOnTheHomePageAndOnPagesAlsoWhenPreselected)
{
    const struct
    {
        const char *key;
        bool ok;
    } cases[] = {
        {"home", true}, {"pg001", true}, {"pg003", true}, {"pg005", true}, {"menu", false}, {"lv001", false},
        {"lv002", false},
    };
    for (const auto &each : cases) {
        picker.Map_SetData(site, each.key);
        EXPECT_EQ(picker.OkEnabled(), each.ok) << "preselected " << each.key;
        // Going back to the home page turns Ok on, so a false after the click on a level can only
        // come from the click.
        picker.Map_SetData(site, QString());
        // The pointer is used unchecked, so every key in this table must exist in the sample map.
        picker.NodeClick(*picker.Find(each.key));
        EXPECT_EQ(picker.OkEnabled(), each.ok) << "clicked " << each.key;
    }
}

TEST_F(PagePickerTest, ThePathTextNamesThePageBelowTheMenuRoot)
{
    // Levels are joined with a backslash and the menu root is left out, which makes the menu's own
    // path empty, just like that of an unknown key.
    const struct
    {
        const char *key;
        const char *path;
    } cases[] = {
        {"home", "Home Page"},
        {"pg001", "Contatti"},
        {"pg002", "Prodotti\\Sedie"},
        {"pg003", "Prodotti\\Tavoli\\Tondi"},
        {"lv002", "Prodotti\\Tavoli"},
        {"menu", ""},
        {"pg099", ""},
        {"", ""},
    };
    picker.Map_SetData(site, QString());
    for (const auto &each : cases) {
        EXPECT_EQ(PagePicker::PathText(site, each.key), each.path) << each.key;
        // Keys without a node cannot be clicked and are checked through the static PathText alone.
        // For the others both ways must give the same text.
        if (MapNode *node = picker.Find(each.key)) {
            picker.NodeClick(*node);
            EXPECT_EQ(picker.SelectedPathText(), each.path) << each.key;
        }
    }
}

TEST_F(PagePickerTest, ADamagedListStillShowsEveryEntry)
{
    // A page whose level is missing, and one under a page: both on the top level.
    AddPage(site, "pg010", "lv099", 7, "Orfana");
    // The parent is a page, not a level, so "Contatti" must not show up in the path.
    AddPage(site, "pg011", "pg001", 8, "Sotto una pagina");
    EXPECT_EQ(PagePicker::PathText(site, "pg010"), "Orfana");
    EXPECT_EQ(PagePicker::PathText(site, "pg011"), "Sotto una pagina");
}

TEST_F(PagePickerTest, ALevelShowsItsFolderOpenOrClosed)
{
    picker.Map_SetData(site, QString());
    // The reference is kept across the calls below, with no Map_SetData in between that would fill
    // the tree anew.
    MapNode &level = *picker.Find("lv001");
    PagePicker::SetExpanded(level, PagePicker::Folder::Closed);
    EXPECT_EQ(level.Image(), MapNodeImage::FolderClose);
    picker.NodeClick(level);
    EXPECT_FALSE(picker.OkEnabled()) << "a closed level is still a level";
    PagePicker::SetExpanded(level, PagePicker::Folder::Open);
    EXPECT_EQ(level.Image(), MapNodeImage::FolderOpen);
    MapNode &page = *picker.Find("pg002");
    // Only levels have a folder to close; on a page the call must leave the picture as it is.
    PagePicker::SetExpanded(page, PagePicker::Folder::Closed);
    EXPECT_EQ(page.Image(), MapNodeImage::Page);
}

// ------------------------------------------------------------------ window

class PagePickerDialogTest : public PagePickerTest
{
protected:
    // Finds an item by the key stored in the user data of column 0, not by its text, and gives
    // nullptr when no item carries it.
    static QTreeWidgetItem *Item(QDialog &dialog, const QString &key)
    {
        auto *tree = dialog.findChild<QTreeWidget *>("tvwMenu");
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
            if ((*it)->data(0, Qt::UserRole).toString() == key)
                return *it;
        }
        return nullptr;
    }
    static void Click(QDialog &dialog, const QString &key)
    {
        auto *tree = dialog.findChild<QTreeWidget *>("tvwMenu");
        QTreeWidgetItem *item = Item(dialog, key);
        // A failed ASSERT leaves only this helper, and the calling script goes on without the
        // click.
        ASSERT_NE(item, nullptr) << key.toStdString();
        // The event goes to the viewport because visualItemRect is given in its coordinates. The
        // levels above the item must be expanded, or it has no place to be clicked.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    static void DoubleClick(QDialog &dialog, const QString &key)
    {
        auto *tree = dialog.findChild<QTreeWidget *>("tvwMenu");
        QTreeWidgetItem *item = Item(dialog, key);
        ASSERT_NE(item, nullptr) << key.toStdString();
        // The first click of the two is a click of its own.
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
    static QPushButton &Ok(QDialog &dialog) { return *dialog.findChild<QPushButton *>("ok"); }

    ScriptedPrompter prompter;
    PrompterScope scope{prompter};
};

TEST_F(PagePickerDialogTest, OkHandsBackThePathTextAndTheKeyOfTheClickedPage)
{
    prompter.scriptDialog([](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Elenco pagine");
        Click(dialog, "pg003");
        // Taken before the click on Ok, which closes the dialog.
        SaveDialogScreenshot(dialog, "page-picker.png");
        QTest::mouseClick(&Ok(dialog), Qt::LeftButton);
    });
    // Opened on pg001 while the script clicks pg003, so the result shows that the click counts and
    // not the preselection. It also shows that a hidden and reserved page can be chosen.
    const auto choice = PagePickerDialog::Choose(nullptr, site, "pg001");
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(*choice, (PagePickerDialog::Choice{"Prodotti\\Tavoli\\Tondi", "pg003"}));
    EXPECT_EQ(prompter.dialogsShown(), QStringList{"PagePickerDialog"});
}

TEST_F(PagePickerDialogTest, ALevelDisablesOkAndADoubleClickChoosesOnlyAPage)
{
    prompter.scriptDialog([](QDialog &dialog) {
        // Ok starts enabled because the dialog opens on pg001, a page; the click on the level is
        // what turns it off.
        EXPECT_TRUE(Ok(dialog).isEnabled());
        Click(dialog, "lv002");
        EXPECT_FALSE(Ok(dialog).isEnabled());
        // Return is pressed while Ok is disabled. The check after the double click covers both
        // attempts, since either one would have closed the dialog.
        QTest::keyClick(&dialog, Qt::Key_Return);
        DoubleClick(dialog, "lv002");
        EXPECT_TRUE(dialog.isVisible()) << "after lv002";
        DoubleClick(dialog, "menu");
        EXPECT_TRUE(dialog.isVisible()) << "neither Enter nor a double click chooses a level";
        DoubleClick(dialog, "pg002");
        EXPECT_FALSE(dialog.isVisible());
    });
    const auto choice = PagePickerDialog::Choose(nullptr, site, "pg001");
    // Compares the optional itself, so an empty result fails the check without being dereferenced.
    EXPECT_EQ(choice, (PagePickerDialog::Choice{"Prodotti\\Sedie", "pg002"}));
}

TEST_F(PagePickerDialogTest, APreselectedLevelLeavesOkDisabled)
{
    // Never shown and needs no script: Ok's state has to be right as soon as Map_SetData returns.
    PagePickerDialog dialog;
    dialog.Map_SetData(site, "lv001");
    EXPECT_EQ(dialog.Tag(), "2");
    EXPECT_FALSE(Ok(dialog).isEnabled());
    // The same dialog is filled a second time; the unknown key falls back to the home page, which
    // must enable Ok again.
    dialog.Map_SetData(site, "pg099");
    EXPECT_EQ(dialog.SelectedKey(), "home");
    EXPECT_TRUE(Ok(dialog).isEnabled());
}

TEST_F(PagePickerDialogTest, AnnullaEscAndTheCloseBoxChooseNothing)
{
    // The three scripts are used up in this order, one for each call of Choose, so the number
    // printed on failure names the way out: 0 for Annulla, 1 for Esc, 2 for the close box.
    prompter.scriptDialog([](QDialog &dialog) { QTest::mouseClick(dialog.findChild<QPushButton *>("cancel"), Qt::LeftButton); });
    prompter.scriptDialog([](QDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    prompter.scriptDialog([](QDialog &) {}); // closed by its close box
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PagePickerDialog::Choose(nullptr, site, "pg002"), std::nullopt) << i;
}

TEST_F(PagePickerDialogTest, ACollapsedLevelShowsItsClosedFolder)
{
    PagePickerDialog dialog;
    dialog.Map_SetData(site, QString());
    QTreeWidgetItem *level = Item(dialog, "lv001");
    // Only the tree widget is told to collapse; the model's picture has to follow by itself.
    level->setExpanded(false);
    EXPECT_EQ(dialog.picker().Find("lv001")->Image(), MapNodeImage::FolderClose);
    level->setExpanded(true);
    EXPECT_EQ(dialog.picker().Find("lv001")->Image(), MapNodeImage::FolderOpen);
}

} // namespace
