/*
 * Exercises a list of recently opened files with real Qt menus and a registry kept as a file in a
 * test folder. The fixture supplies a File menu and a list set up for one key; a test adds files,
 * compares the menu captions, then destroys the list and reads the stored values back. The tests
 * expect saving when a list is destroyed or its key changes, so the store is read after that. A
 * second list in the same test stands for the next start of the program.
 */
#include "RecentFilesList.h"
#include "TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString RecentKey = QStringLiteral("SOFTWARE\\Tarsk\\Vudezuvoza\\1.x\\Recent Files");

class RecentFilesListTest : public testing::Test
{
protected:
    RecentFilesListTest()
    {
        // The menu bar owns the menu. These four actions are fixed, so a separator added by the
        // list is action 4 and its entries start at action 5.
        m_file = m_bar.addMenu("&File");
        m_file->addAction("&Open...");
        m_file->addAction("Show message databases...");
        m_file->addSeparator();
        m_file->addAction("E&xit");
    }

    // The viewer's list, on the File menu of its menu bar.
    std::unique_ptr<RecentFilesList> makeList()
    {
        auto list = std::make_unique<RecentFilesList>(nullptr, store());
        list->setManufacturer("Tarsk");
        list->setApplication("Vudezuvoza");
        list->setVersion("1.x");
        list->setMainMenuItem(m_file);
        return list;
    }

    // A new store over the same file each time, so stored() gives what is on disk at the moment of
    // the call.
    RegistryStore store() const { return RegistryStore(m_dir.file("HKCU.reg")); }
    RegistryTree stored() const { return store().read(); }

    void storeFiles(const QStringList &files)
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(store().edit([&](RegistryTree &tree) {
            for (int i = 0; i < files.size(); ++i)
                tree.writeString(RecentKey, QStringLiteral("File %1").arg(i), files.at(i));
        }));
    }

    static QStringList captions(const QMenu &menu)
    {
        QStringList texts;
        for (const QAction *action : menu.actions())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }

    TestFolder m_dir;
    QMenuBar m_bar;
    QMenu *m_file = nullptr;
};

} // namespace

TEST_F(RecentFilesListTest, FirstStartShowsNoEntries)
{
    auto list = makeList();
    EXPECT_TRUE(list->Files().isEmpty());
    EXPECT_EQ(captions(*m_file), (QStringList{"&Open...", "Show message databases...", "-", "E&xit"}));
    list.reset();
    EXPECT_FALSE(stored().hasKey(RecentKey)) << "an empty list leaves no key";
}

TEST_F(RecentFilesListTest, AnOpenedFileFollowsTheMenuAndIsKept)
{
    auto list = makeList();
    list->Add("/home/Anna/Mail/Inbox.dbx");
    EXPECT_EQ(captions(*m_file), (QStringList{"&Open...", "Show message databases...", "-", "E&xit", "-",
                                              "&0 /home/Anna/Mail/Inbox.dbx"}));
    list.reset();
    EXPECT_EQ(stored().valueNames(RecentKey), QStringList{"File 0"});
    EXPECT_EQ(stored().readString(RecentKey, "File 0"), "/home/Anna/Mail/Inbox.dbx") << "the case is kept";

    auto next = makeList();
    EXPECT_EQ(next->Files(), QStringList{"/home/Anna/Mail/Inbox.dbx"});
    // m_file is the same menu as before, so the entries and the separator of the first list must
    // be gone by now.
    EXPECT_EQ(captions(*m_file).last(), "&0 /home/Anna/Mail/Inbox.dbx") << "shown again, not twice";
    EXPECT_EQ(captions(*m_file).count("-"), 2);
}

TEST_F(RecentFilesListTest, TheListKeepsItsCapacityNewestFirst)
{
    auto list = makeList();
    for (int i = 1; i <= 6; ++i)
        list->Add(QStringLiteral("/mail/%1.dbx").arg(i));
    EXPECT_EQ(list->Files(), (QStringList{"/mail/6.dbx", "/mail/5.dbx", "/mail/4.dbx", "/mail/3.dbx", "/mail/2.dbx"}));
    EXPECT_EQ(captions(*m_file).mid(5),
              (QStringList{"&0 /mail/6.dbx", "&1 /mail/5.dbx", "&2 /mail/4.dbx", "&3 /mail/3.dbx", "&4 /mail/2.dbx"}));

    list->setCapacity(2);
    list->Add("/mail/7.dbx");
    EXPECT_EQ(list->Files(), (QStringList{"/mail/7.dbx", "/mail/6.dbx"}));
    list->setCapacity(0);
    EXPECT_EQ(list->Capacity(), 1);
}

TEST_F(RecentFilesListTest, ReopeningMovesTheEntryUpAndCaseTellsFilesApart)
{
    auto list = makeList();
    list->Add("/mail/a.dbx");
    list->Add("/mail/b.dbx");
    list->Add("/mail/A.dbx");
    // The list before this call is A, b, a. The old a is taken out and put in front, while A stays
    // as a different file.
    list->Add("/mail/a.dbx");
    EXPECT_EQ(list->Files(), (QStringList{"/mail/a.dbx", "/mail/A.dbx", "/mail/b.dbx"}));
}

TEST_F(RecentFilesListTest, ValuesBeyondTheEntriesAreRemoved)
{
    storeFiles({"/m/0", "/m/1", "/m/2", "/m/3", "/m/4", "/m/5", "/m/6"});
    auto list = makeList();
    // Loading does not trim to the capacity of five, but the next Add does: new, 0, 1, 2, 3
    // remain, /m/3 becomes File 4, and the stored File 5 and File 6 must be deleted.
    EXPECT_EQ(list->Files().size(), 7) << "every value is read";
    list->Add("/m/new");
    list.reset();
    const RegistryTree tree = stored();
    EXPECT_EQ(tree.valueNames(RecentKey), (QStringList{"File 0", "File 1", "File 2", "File 3", "File 4"}));
    EXPECT_EQ(tree.readString(RecentKey, "File 0"), "/m/new");
    EXPECT_EQ(tree.readString(RecentKey, "File 4"), "/m/3");
}

TEST_F(RecentFilesListTest, AClearedListRemovesTheKey)
{
    storeFiles({"/m/0", "/m/1"});
    auto list = makeList();
    // Clears the list in place; on a copy both stored values would survive.
    list->Files().clear();
    list.reset();
    EXPECT_FALSE(stored().hasKey(RecentKey));
    // Only the last key goes, its parent stays. The key was written as SOFTWARE and is asked for
    // as Software, so the lookup has to ignore letter case.
    EXPECT_TRUE(stored().hasKey("Software\\Tarsk\\Vudezuvoza\\1.x"));
}

TEST_F(RecentFilesListTest, ChoosingAnEntryNamesItsIndex)
{
    auto list = makeList();
    QMenu popup;
    list->setPopupMenu(&popup);
    list->Add("/m/old");
    list->Add("/m/new & improved");
    // Qt takes a single ampersand in a caption as the shortcut mark, so one in a path is doubled.
    // The popup was empty and gets no separator.
    EXPECT_EQ(captions(popup), (QStringList{"&0 /m/new && improved", "&1 /m/old"}));

    QList<int> menuClicks;
    QList<int> popupClicks;
    QObject::connect(list.get(), &RecentFilesList::OnMenuItemClick, [&](int index) { menuClicks.append(index); });
    QObject::connect(list.get(), &RecentFilesList::OnPopupMenuClick, [&](int index) { popupClicks.append(index); });
    // The last action of the File menu is the older file, index 1. The index counts in Files(),
    // not in the actions of the menu.
    m_file->actions().last()->trigger();
    popup.actions().first()->trigger();
    EXPECT_EQ(menuClicks, QList<int>{1});
    EXPECT_EQ(list->Files().at(1), "/m/old");
    EXPECT_EQ(popupClicks, QList<int>{0});

    // How the File menu shows them.
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    m_file->grab().save(folder + "/recent-files-menu.png");
}

TEST_F(RecentFilesListTest, ASubmenuOfItsOwnHoldsOnlyTheEntries)
{
    QMenu recent("Recent files");
    recent.addAction("left over");
    auto list = std::make_unique<RecentFilesList>(nullptr, store());
    list->setManufacturer("Tarsk");
    list->setMainMenuItem(&recent);
    // This menu is emptied, unlike the File menu, and disabled while it has no entry to show.
    EXPECT_TRUE(recent.actions().isEmpty());
    EXPECT_FALSE(recent.menuAction()->isEnabled());
    list->Add("/m/x");
    EXPECT_EQ(captions(recent), QStringList{"&0 /m/x"});
    EXPECT_TRUE(recent.menuAction()->isEnabled());
}

TEST_F(RecentFilesListTest, ANewKeySavesTheListUnderTheOldOne)
{
    auto list = makeList();
    list->Add("/m/one");
    // Changing a part of the key saves the list under the 1.x key first, then loads from the 2.x
    // key, which has no values yet.
    list->setVersion("2.x");
    EXPECT_EQ(stored().readString(RecentKey, "File 0"), "/m/one");
    EXPECT_TRUE(list->Files().isEmpty()) << "read from the new key";
    list->Add("/m/two");
    list.reset();
    EXPECT_EQ(stored().readString("SOFTWARE\\Tarsk\\Vudezuvoza\\2.x\\Recent Files", "File 0"), "/m/two");
}

TEST_F(RecentFilesListTest, WithoutAManufacturerNothingIsReadOrWritten)
{
    storeFiles({"/m/0"});
    const QByteArray before = m_dir.read("HKCU.reg");
    // makeList() would set the manufacturer, so the list is built by hand.
    auto list = std::make_unique<RecentFilesList>(nullptr, store());
    list->setApplication("Vudezuvoza");
    list->setVersion("1.x");
    EXPECT_TRUE(list->Files().isEmpty());
    list->Add("/m/1");
    list.reset();
    EXPECT_EQ(m_dir.read("HKCU.reg"), before);
}
