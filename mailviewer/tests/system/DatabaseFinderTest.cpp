/*
 * Builds a small Wine prefix on disk and checks what the finder lists from it, how it translates
 * store folders, and which database the dialog hands back. The prefix's constructor writes the
 * store's files and the registry that points to them; find then reads that registry and resolves
 * each store root inside the prefix. The dialog tests feed such a result to the dialog, so their
 * row numbers depend on the same files and their sorted order.
 */
#include "DatabaseFinder.h"
#include "DatabaseFinderDialog.h"
#include "ReaderFixtures.h"
#include "TestEnvironment.h"
#include "ViewerFixtures.h"
#include "ViewerScreenshots.h"
#include "WineRegistry.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A Wine prefix whose user ran a mail program with three identities: one
// with databases, one without the mail key, one whose folder is missing.
struct WinePrefix
{
    TestFolder prefix;
    QString store;

    WinePrefix()
    {
        // The user folder "anna" must agree with the name find passes to WinePath, which replaces
        // %UserProfile% in the registry's store root. The slash at the end is needed because
        // storeName appends file names directly.
        store = prefix.path() + "/drive_c/users/anna/Local Settings/Application Data/Identities/{1A}/Outlook Express/";
        // The folder has to exist before writeInboxDbx, which creates only the file.
        QDir().mkpath(store);
        ViewerFixtures::writeInboxDbx(store, "Inbox.dbx");
        prefix.write(storeName("Old Mail.MBX"), ReaderFixtures::sampleMbx());
        prefix.write(storeName("Sent Items.dbx"), ViewerFixtures::inboxDbx());
        prefix.write(storeName("Folders.xbx"), ViewerFixtures::inboxDbx()); // any one character before "bx"
        // Right extension, wrong content: this one must be left out without an error. The next
        // file is the reverse, a sound database under an extension that is not searched.
        prefix.write(storeName("Pop3uidl.dbx"), "JMF9 not a database of messages");
        prefix.write(storeName("notes.txt"), ViewerFixtures::inboxDbx());
        // Four backslashes in the source are two in the file, which the registry format reads as
        // one. The first store root is an expandable string, str(2), the last a plain one.
        prefix.write("user.reg",
                     "WINE REGISTRY Version 2\n"
                     ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n"
                     "[Identities] 1700000000\n"
                     "\"Default User ID\"=\"{1A}\"\n\n"
                     "[Identities\\\\{1A}] 1700000001\n"
                     "\"Username\"=\"Main Identity\"\n\n"
                     "[Identities\\\\{1A}\\\\Software\\\\Microsoft\\\\Outlook Express\\\\5.0] 1700000002\n"
                     "\"Store Root\"=str(2):\"%UserProfile%\\\\Local Settings\\\\Application Data\\\\Identities\\\\"
                     "{1A}\\\\Outlook Express\"\n\n"
                     "[Identities\\\\{2B}] 1700000003\n"
                     "\"Username\"=\"Without mail\"\n\n"
                     "[Identities\\\\{3C}] 1700000004\n"
                     "\"Username\"=\"Moved away\"\n\n"
                     "[Identities\\\\{3C}\\\\Software\\\\Microsoft\\\\Outlook Express\\\\5.0] 1700000005\n"
                     "\"Store Root\"=\"C:\\\\nowhere\"\n");
    }
    QString storeName(const QString &name) const { return QDir(prefix.path()).relativeFilePath(store + name); }
    DatabaseFinder::Result find() const
    {
        // The tree is used without a check, so user.reg must have been written, as the constructor
        // does.
        const std::optional<RegistryTree> tree = WineRegistry::currentUser(prefix.path());
        const QString folder = prefix.path();
        return DatabaseFinder::Find(*tree, [folder](const QString &root) {
            return DatabaseFinder::WinePath(root, folder, QStringLiteral("anna"));
        });
    }
};

} // namespace

TEST(DatabaseFinder, ListsTheDatabasesOfEveryIdentityByContent)
{
    WinePrefix wine;
    const DatabaseFinder::Result found = wine.find();
    EXPECT_FALSE(found.error);
    ASSERT_EQ(found.identities.size(), 3);
    EXPECT_EQ(found.identities[0].name, "Main Identity");
    // cleanPath takes off the final slash, so it is put back for the comparison.
    EXPECT_EQ(found.identities[0].path, QDir::cleanPath(wine.store) + "/");
    QStringList names;
    for (const DatabaseFinder::Database &database : found.identities[0].databases)
        names.append(database.name);
    // Sorted by name and without extensions, so "Inbox" is at index 1 here and in the dialog's
    // tree.
    EXPECT_EQ(names, (QStringList{"Folders", "Inbox", "Old Mail", "Sent Items"}));
    const DatabaseFinder::Database &inbox = found.identities[0].databases[1];
    EXPECT_EQ(inbox.size, ViewerFixtures::inboxDbx().size());
    EXPECT_TRUE(inbox.timestamp.isValid());
    EXPECT_EQ(DatabaseFinder::RowTexts(inbox)[1], QString::number(inbox.size));

    EXPECT_EQ(found.identities[1].name, "Without mail");
    EXPECT_TRUE(found.identities[1].path.isEmpty());
    EXPECT_TRUE(found.identities[1].databases.isEmpty());
    // A store folder that does not exist is no error: the identity stays in the list, only empty.
    EXPECT_EQ(found.identities[2].name, "Moved away");
    EXPECT_TRUE(found.identities[2].databases.isEmpty());
}

TEST(DatabaseFinder, AFileThatCannotBeReadEndsTheListing)
{
    WinePrefix wine;
    // Two bytes are too few to tell the kind of file, which is an error, while the longer
    // Pop3uidl.dbx is merely skipped. The identity being read when the error comes stays in the
    // result, so one of three is left.
    wine.prefix.write(wine.storeName("Broken.dbx"), "JM");
    const DatabaseFinder::Result found = wine.find();
    ASSERT_TRUE(found.error);
    ASSERT_GE(found.identities.size(), 1);
    EXPECT_EQ(found.identities.size(), 1) << "the identities after the error are not read";
}

TEST(DatabaseFinder, TurnsWindowsStoreFoldersIntoPathsOfThePrefix)
{
    TestFolder prefix;
    struct Case
    {
        // Drive C maps to drive_c whatever its case, another drive to its lower-case letter under
        // dosdevices, and a path that is already a Unix one stays as it is.
        const char *root;
        QString path;
    } cases[] = {
        {"%UserProfile%\\Local Settings\\OE", prefix.path() + "/drive_c/users/anna/Local Settings/OE"},
        {"c:\\Mail", prefix.path() + "/drive_c/Mail"},
        {"D:\\Mail", prefix.path() + "/dosdevices/d:/Mail"},
        {"/home/anna/mail", "/home/anna/mail"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DatabaseFinder::WinePath(QString::fromLatin1(c.root), prefix.path(), "anna"), c.path) << c.root;
}

// "Load" opens the focused database; "OK" and Enter open nothing; so does an
// identity row.
TEST(DatabaseFinderDialog, LoadGivesTheFocusedDatabase)
{
    WinePrefix wine;
    const DatabaseFinder::Result found = wine.find();
    {
        DatabaseFinderDialog dialog(found);
        dialog.show();
        // Child 1 of the first identity is the database at index 1 of its list, so the path
        // expected below is that of the same entry.
        QTreeWidgetItem *inbox = dialog.tree()->topLevelItem(0)->child(1);
        dialog.tree()->setCurrentItem(inbox);
        EXPECT_TRUE(SaveViewerScreenshot(dialog, "database-finder.png"));
        dialog.loadButton()->click();
        EXPECT_EQ(dialog.SelectedDatabase(), found.identities[0].databases[1].path);
    }
    {
        DatabaseFinderDialog dialog(found);
        dialog.show();
        dialog.tree()->setCurrentItem(dialog.tree()->topLevelItem(0));
        dialog.loadButton()->click();
        EXPECT_EQ(dialog.SelectedDatabase(), "") << "an identity row";
    }
    {
        DatabaseFinderDialog dialog(found);
        dialog.show();
        // A database has the focus this time, so an empty selection can only come from the key,
        // not from the row.
        dialog.tree()->setCurrentItem(dialog.tree()->topLevelItem(0)->child(0));
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.SelectedDatabase(), "");
    }
}
