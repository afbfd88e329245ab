/*
 * The tests drive Site::Save and Site::Load over real files in the fixture's folder and check the
 * bytes, the model read back, the notices, the error log and the in-memory keyring. The usual path
 * is to fill a Site, save it as sito.vkd, perhaps alter the bytes, and load them into a fresh
 * Site. The groups cover the layout, the FTP password, which belongs in the keyring and not in the
 * file, the .vkb backup with saves that fail, and damaged files that must be refused. The log is
 * one file shared by the tests, so it is deleted before each of them.
 */
#include "AppFolders.h"
#include "ByteWriter.h"
#include "CredentialStore.h"
#include "CurrentFolder.h"
#include "MemoryCredentialStore.h"
#include "PasswordHash.h"
#include "ProjectString.h"
#include "ReservedArea.h"
#include "ProjectFile.h"
#include "ProjectFileFixture.h"
#include "RenameFailure.h"
#include "TestEnvironment.h"
#include "UiTexts.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Spaces between the bytes make two long files comparable by eye when an EXPECT_EQ on them fails.
std::string hex(const QByteArray &bytes)
{
    return bytes.toHex(' ').toStdString();
}

// A page object whose record breaks off with an error half-way through.
class FailingObject : public FileObjectDouble
{
public:
    FailingObject() : FileObjectDouble(ObjKind::Text) { setKey(QStringLiteral("0_09")); }
    void PutInFile(ByteWriter &file) const override
    {
        // Something is written before the throw, so the save is interrupted inside a record and
        // not between two of them.
        file.writeBool16(true);
        // This error is the one the log shows as number 61, "Disk full".
        throw AppError(AppError::DiskFull);
    }
};

class ProjectFileTest : public ProjectFileFixture
{
protected:
    // Several tests compare the whole log or its beginning, so lines left by an earlier test would
    // make them fail.
    void SetUp() override { QFile::remove(AppFolders::errorLogPath()); }

    // Without an argument this is the project file that most helpers and tests share; saving to it
    // again in one test therefore also goes through the backup step.
    QString path(const QString &name = QStringLiteral("sito.vkd")) const { return folder.file(name); }

    // Saves site and loads the file into a new site.
    std::unique_ptr<Site> saveAndLoad(Site &site)
    {
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value. A
        // failed save or load is recorded and the test goes on with the site it got.
        EXPECT_TRUE(site.Save(path()));
        // The site lives on the heap so that its address stays the same when the pointer is
        // returned; its pages and reserved area point back to it, and the tests check that.
        auto loaded = std::make_unique<Site>();
        EXPECT_TRUE(loaded->Load(path())) << ErrorLogText().toStdString();
        return loaded;
    }

    // Loading bytes must fail, leaving a "Site.Load" line with error number.
    void expectLoadRefused(const QByteArray &bytes, int number, const std::string &what)
    {
        // The log is cleared for each call, so the startsWith below sees the line of this load and
        // not one from an earlier refusal in the same test.
        QFile::remove(AppFolders::errorLogPath());
        folder.write(QStringLiteral("damaged.vkd"), bytes);
        Site site;
        EXPECT_FALSE(site.Load(path(QStringLiteral("damaged.vkd")))) << what;
        // The bracket after the number belongs to the pattern: it keeps 62 from matching a longer
        // number that begins with 62.
        EXPECT_TRUE(ErrorLogText().startsWith(QStringLiteral("Site.Load: %1 (").arg(number)))
            << what << ": " << ErrorLogText().toStdString();
        site.Reset();
    }
};

// ---- layout --------------------------------------------------------------

TEST_F(ProjectFileTest, ANewSiteStartsWithTheHeaderSevenEmptyStringsAndMenuTypeZero)
{
    Site site;
    const SaveResult saved = site.Save(path());
    ASSERT_TRUE(saved);
    const QByteArray bytes = folder.read(path());
    // The header takes 10 bytes. An empty string is four zero bytes, its length as a float of 0,
    // so seven of them take 28, and the menu type takes 4 more: 42 bytes are compared.
    const QByteArray expected = QByteArray::fromHex("0000C040080F03020B07") + QByteArray(7 * 4, '\0')
                                + QByteArray(4, '\0');
    EXPECT_EQ(hex(bytes.left(expected.size())), hex(expected));
    // The four bytes are the length 9.0 as a little-endian float, and "Home Page" has 9
    // characters.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("00001041") + "Home Page"));
    EXPECT_TRUE(saved.notices.isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("sito.vkb")))) << "no old file, no backup";
}

TEST_F(ProjectFileTest, AFullSiteComesBackFieldByField)
{
    Site site;
    FillFullSite(site);
    auto loaded = saveAndLoad(site);

    EXPECT_EQ(loaded->Title(), site.Title());
    EXPECT_EQ(loaded->AuthorName(), site.AuthorName());
    EXPECT_EQ(loaded->AuthorEmail(), site.AuthorEmail());
    EXPECT_EQ(loaded->Description(), site.Description());
    EXPECT_EQ(loaded->Keywords(), site.Keywords());
    EXPECT_EQ(loaded->Note(), site.Note());
    EXPECT_EQ(loaded->Icon(), site.Icon());
    // Where a literal stands in place of site's own value, it must agree with what FillFullSite
    // sets. It shows that the value really was filled in, which a comparison of two untouched
    // defaults would not.
    EXPECT_EQ(loaded->MenuType(), 1);
    EXPECT_EQ(loaded->ModelPath(), site.ModelPath());
    EXPECT_EQ(loaded->ModelColor(), site.ModelColor());
    EXPECT_EQ(loaded->ExportFolder(), site.ExportFolder());
    EXPECT_EQ(loaded->GroupFolder(), site.GroupFolder());
    EXPECT_EQ(loaded->FTPAddress(), site.FTPAddress());
    EXPECT_EQ(loaded->FTPLogin(), site.FTPLogin());
    EXPECT_TRUE(loaded->FTPSavePassword());
    EXPECT_EQ(loaded->FTPPassword(), "segreta") << "taken back from the keyring";
    EXPECT_TRUE(loaded->ReBuild());

    // Styles and special pages: a sample field of each here; every field is
    // checked by the byte-exact second save below and by the outside reader.
    EXPECT_EQ(loaded->MenuMain().Height(), 33);
    EXPECT_EQ(loaded->MenuMain().Font().name, "Verdana");
    EXPECT_EQ(loaded->MenuLevel().Width(), 150);
    EXPECT_EQ(loaded->MenuSub().Bullet(), "/img/punto.gif");
    EXPECT_EQ(loaded->LinkStyle().Icon(), "/img/mano.cur");
    EXPECT_EQ(loaded->ScrollBarStyle().DarkShadow(), 0x4F5051u);
    EXPECT_EQ(loaded->PagesTitle().PathFont().size, 7);
    EXPECT_EQ(loaded->Custom().TopWidth(), 1024);
    EXPECT_EQ(loaded->PagesLocked().User(1), "ospite");
    // The back pointers must lead to the loaded site, not to the one that was saved.
    EXPECT_EQ(loaded->PagesLocked().Site(), loaded.get());
    EXPECT_EQ(loaded->PageIntro().LangFile(3), "/flags/lingua3.gif");

    // Compares two pages and their objects, for the home page and the ordinary pages alike. The
    // ASSERT on the object count returns from the lambda, so no object is fetched that one of the
    // pages lacks.
    const auto samePage = [](const Page &read, const Page &written) {
        EXPECT_EQ(read.Key(), written.Key());
        EXPECT_EQ(read.Parent(), written.Parent());
        EXPECT_EQ(read.Index(), written.Index());
        EXPECT_EQ(read.Title(), written.Title());
        EXPECT_EQ(read.Child(), written.Child());
        EXPECT_EQ(read.Hidden(), written.Hidden());
        EXPECT_EQ(read.IsSingle(), written.IsSingle());
        EXPECT_EQ(read.Effect().Index(), written.Effect().Index());
        EXPECT_EQ(read.Effect().Time(), written.Effect().Time());
        EXPECT_EQ(read.Rows(), written.Rows());
        EXPECT_EQ(read.Cols(), written.Cols());
        EXPECT_EQ(read.Locked(), written.Locked());
        ASSERT_EQ(read.Objects().Count(), written.Objects().Count());
        // These collections count from 1, so the last valid position is Count() itself.
        for (qint32 at = 1; at <= read.Objects().Count(); ++at) {
            auto &r = dynamic_cast<FileObjectDouble &>(read.Objects().Item(at));
            auto &w = dynamic_cast<FileObjectDouble &>(written.Objects().Item(at));
            EXPECT_EQ(r.Page(), &read);
            EXPECT_EQ(r.ObjType(), w.ObjType());
            EXPECT_EQ(r.Key(), w.Key());
            EXPECT_EQ(r.Filled(), w.Filled());
            EXPECT_EQ(r.Index(), w.Index());
            EXPECT_EQ(r.Hor(), w.Hor());
            EXPECT_EQ(r.Ver(), w.Ver());
            EXPECT_EQ(r.fileName, w.fileName);
            EXPECT_EQ(r.link.Data(), w.link.Data());
            EXPECT_EQ(r.link.Description(), w.link.Description());
            EXPECT_EQ(r.links.Count(), w.links.Count());
            EXPECT_EQ(r.aspect.Title(), w.aspect.Title());
            EXPECT_EQ(r.aspect.TitleShape(), w.aspect.TitleShape());
            EXPECT_EQ(r.aspect.AlignHorizontal(), w.aspect.AlignHorizontal());
        }
    };
    samePage(loaded->PageHome(), site.PageHome());
    EXPECT_EQ(loaded->PageHome().Site(), loaded.get());
    // The loop below indexes both collections by the same position, so the test ends here if their
    // sizes differ.
    ASSERT_EQ(loaded->Pages().Count(), site.Pages().Count());
    for (qint32 at = 1; at <= site.Pages().Count(); ++at) {
        samePage(loaded->Pages().Item(at), site.Pages().Item(at));
        EXPECT_EQ(loaded->Pages().Item(at).Site(), loaded.get());
    }

    // The bytes are read before the second save, which goes to another name, so both files exist
    // for the comparison. Equal bytes also mean that a password hashed by the first save is not
    // hashed again, since a new salt would change them.
    const QByteArray first = folder.read(path());
    ASSERT_TRUE(loaded->Save(path(QStringLiteral("again.vkd"))));
    EXPECT_EQ(hex(folder.read(path(QStringLiteral("again.vkd")))), hex(first))
        << "a loaded project saves to the very same bytes";
    site.Reset();
    loaded->Reset();
}

// On loading, an empty stored string does not overwrite what the new Site already holds. A text
// emptied by the user therefore comes back as the default: the cleared home page title is "Home
// Page" again.
TEST_F(ProjectFileTest, EmptyStoredStringsKeepTheNewSitesDefaults)
{
    Site site;
    site.setGroupFolder(QString());
    site.PageHome().setTitle(QString());
    auto loaded = saveAndLoad(site);
    EXPECT_EQ(loaded->GroupFolder(), QDir::homePath() + "/MioLavoro");
    EXPECT_EQ(loaded->PageHome().Title(), "Home Page");
}

// The page count in the file decides where reading ends. Bytes behind the last page neither make
// the load fail nor add a page.
TEST_F(ProjectFileTest, ExtraBytesAfterTheLastPageAreNeverRead)
{
    Site site;
    AddPage(site, QStringLiteral("pg1"), QStringLiteral("menu"), 1, QStringLiteral("Una"));
    ASSERT_TRUE(site.Save(path()));
    folder.write(QStringLiteral("sito.vkd"), folder.read(path()) + "rubbish after the end");
    Site loaded;
    EXPECT_TRUE(loaded.Load(path()));
    EXPECT_EQ(loaded.Pages().Count(), 1);
    site.Reset();
    loaded.Reset();
}

// The names of the deleted pages the project still names (here the login
// page's registration page) follow the pages, after which the layout's
// readers never look; a name nothing holds any more is not kept, and a
// record cut short leaves the project whole with the page named by its key.
TEST_F(ProjectFileTest, TheNamesOfDeletedPagesStillNamedFollowThePages)
{
    // Both sites go through the same steps, so their files can differ only by the names at the
    // end.
    auto project = [](Site &site) {
        AddPage(site, QStringLiteral("pg001"), QStringLiteral("menu"), 0, QStringLiteral("Una"));
        site.PagesLocked().setPageToJump(QStringLiteral("pg009"));
        // No password, which a save would hash with a salt of its own.
        site.PagesLocked().setPsw(0, QString());
    };
    Site plain;
    project(plain);
    // This file without names is the baseline for the byte comparison further down.
    ASSERT_TRUE(plain.Save(path(QStringLiteral("senza.vkd"))));
    Site site;
    project(site);
    // The first key is given in capitals while the reserved area names pg009: the match ignores
    // case, and the file gets the key in small letters. Nothing refers to pg010, so its name must
    // be dropped.
    site.KeepDeletedPageNames({{QStringLiteral("PG009"), QStringLiteral("Servizi\\Listino")},
                               {QStringLiteral("pg010"), QStringLiteral("Orari")}});

    auto loaded = saveAndLoad(site);
    EXPECT_EQ(loaded->DeletedPageName(QStringLiteral("pg009")), QStringLiteral("Servizi\\Listino"));
    // A page without a kept name is shown by its key, so getting pg010 back means that "Orari" was
    // not stored.
    EXPECT_EQ(loaded->DeletedPageName(QStringLiteral("pg010")), QStringLiteral("pg010"));
    // Builds the expected record by hand: a marker string, a 16-bit count, then key and name for
    // each page. The count is 1 because one of the two names was dropped.
    ByteWriter names;
    PutString(names, QStringLiteral("QxDeletedPages"));
    names.writeInt16(1);
    PutString(names, QStringLiteral("pg009"));
    PutString(names, QStringLiteral("Servizi\\Listino"));
    const QByteArray saved = folder.read(QStringLiteral("sito.vkd"));
    EXPECT_EQ(hex(saved), hex(folder.read(QStringLiteral("senza.vkd")) + names.take()));

    // Three bytes less cut into the last string, "Servizi\\Listino". The load still succeeds
    // because the pages before the record are complete.
    folder.write(QStringLiteral("sito.vkd"), saved.chopped(3));
    Site cut;
    ASSERT_TRUE(cut.Load(path())) << ErrorLogText().toStdString();
    EXPECT_EQ(cut.Pages().Count(), 1);
    EXPECT_EQ(cut.DeletedPageName(QStringLiteral("pg009")), QStringLiteral("pg009"));
    plain.Reset();
    site.Reset();
    loaded->Reset();
    cut.Reset();
}

// ---- the FTP password ------------------------------------------------------

TEST_F(ProjectFileTest, ThePasswordNeverGoesIntoTheFile)
{
    Site site;
    site.setFTPAddress(QStringLiteral("ftp.example.it"));
    site.setFTPLogin(QStringLiteral("utente"));
    site.setFTPPassword(QStringLiteral("segreta"));
    site.setFTPSavePassword(true);
    ASSERT_TRUE(site.Save(path()));
    // Looks at the raw bytes, so the password would be found in whatever field it had been
    // written.
    EXPECT_FALSE(folder.read(path()).contains("segreta"));
    EXPECT_EQ(keyring.secrets().value(ProjectFile::PasswordKey("utente", "ftp.example.it")), "segreta");

    // Not kept: the field is left out, nothing goes to the keyring.
    MemoryCredentialStore other;
    // From here to the end of the test this second store is the one in use, so anything written to
    // it comes from the save below. It is declared before the scope and so outlives it.
    CredentialStoreScope otherScope(other);
    site.setFTPSavePassword(false);
    const SaveResult saved = site.Save(path());
    ASSERT_TRUE(saved);
    EXPECT_FALSE(folder.read(path()).contains("segreta"));
    EXPECT_TRUE(other.secrets().isEmpty());
    Site loaded;
    ASSERT_TRUE(loaded.Load(path()));
    // The password is in neither the file nor the store now in use, so the load has nowhere to
    // take it from.
    EXPECT_TRUE(loaded.FTPPassword().isEmpty());
    EXPECT_TRUE(saved.notices.isEmpty());
}

TEST_F(ProjectFileTest, ThePasswordLeavesTheKeyringWhenItIsNoLongerKept)
{
    const QString key = ProjectFile::PasswordKey("utente", "ftp.example.it");
    // An entry of another project, there to show that forgetting one password leaves the others in
    // place.
    keyring.write(QStringLiteral("mario@altro.it"), QStringLiteral("di un altro progetto"));
    Site site;
    site.setFTPAddress(QStringLiteral("ftp.example.it"));
    site.setFTPLogin(QStringLiteral("utente"));
    site.setFTPPassword(QStringLiteral("segreta"));
    site.setFTPSavePassword(true);
    ASSERT_TRUE(site.Save(path()));
    ASSERT_TRUE(keyring.secrets().contains(key));

    // Opened again later, with "keep the password" turned off.
    Site loaded;
    ASSERT_TRUE(loaded.Load(path()));
    EXPECT_EQ(loaded.FTPPassword(), "segreta");
    // The password itself is still set in the model; turning the setting off is enough to make the
    // next save remove the entry.
    loaded.setFTPSavePassword(false);
    ASSERT_TRUE(loaded.Save(path()));
    EXPECT_FALSE(keyring.secrets().contains(key));
    EXPECT_EQ(keyring.removals(), QStringList{key});
    EXPECT_EQ(keyring.secrets().value("mario@altro.it"), "di un altro progetto") << "only this project's entry";

    // The setting did not change again: the keyring is left alone.
    const SaveResult saved = loaded.Save(path());
    ASSERT_TRUE(saved);
    // The list still holds the one removal from the earlier save, so this save asked for none.
    EXPECT_EQ(keyring.removals(), QStringList{key});
    EXPECT_TRUE(saved.notices.isEmpty());
}

// An entry's key is made from login and address, so changing either moves the password to a new
// key. The save must remove the old entry too, or the keyring would gather one for each login and
// address ever used.
TEST_F(ProjectFileTest, ANewLoginOrAddressTakesThePasswordAwayFromTheOldEntry)
{
    Site site;
    site.setFTPAddress(QStringLiteral("ftp.example.it"));
    site.setFTPLogin(QStringLiteral("utente"));
    site.setFTPPassword(QStringLiteral("segreta"));
    site.setFTPSavePassword(true);
    ASSERT_TRUE(site.Save(path()));
    site.setFTPLogin(QStringLiteral("altro"));
    ASSERT_TRUE(site.Save(path()));
    site.setFTPAddress(QStringLiteral("ftp.example.com"));
    ASSERT_TRUE(site.Save(path()));
    // After utente at .it, altro at .it and altro at .com, just the last entry is left. The two
    // removals below come in the order of the saves that caused them.
    EXPECT_EQ(keyring.secrets().keys(), QStringList{ProjectFile::PasswordKey("altro", "ftp.example.com")});
    EXPECT_EQ(keyring.removals(), (QStringList{ProjectFile::PasswordKey("utente", "ftp.example.it"),
                                               ProjectFile::PasswordKey("altro", "ftp.example.it")}));
}

// The entry has the very key this project would use. What counts for a removal is that this
// project kept a password before, not that an entry exists under its key.
TEST_F(ProjectFileTest, AProjectThatNeverKeptItsPasswordNeverAsksTheKeyringToForget)
{
    keyring.write(ProjectFile::PasswordKey("utente", "ftp.example.it"), QStringLiteral("di un altro progetto"));
    Site site;
    site.setFTPAddress(QStringLiteral("ftp.example.it"));
    site.setFTPLogin(QStringLiteral("utente"));
    ASSERT_TRUE(site.Save(path()));
    ASSERT_TRUE(site.Save(path()));
    EXPECT_TRUE(keyring.removals().isEmpty());
    EXPECT_EQ(keyring.secrets().size(), 1);
}

TEST_F(ProjectFileTest, WithoutAKeyringThePasswordIsNotKeptAndTheUserIsToldOnce)
{
    // The store is off for the whole test, so both saves and the load meet the same failure.
    keyring.setAvailable(false);
    Site site;
    site.setFTPPassword(QStringLiteral("segreta"));
    site.setFTPSavePassword(true);
    const SaveResult first = site.Save(path());
    const SaveResult second = site.Save(path());
    // A missing keyring does not make a save fail; the password is left out and the project is
    // written all the same.
    ASSERT_TRUE(first && second);
    Site loaded;
    const LoadResult load = loaded.Load(path());
    ASSERT_TRUE(load);
    EXPECT_TRUE(loaded.FTPPassword().isEmpty());
    EXPECT_FALSE(folder.read(path()).contains("segreta"));
    // The first save carries the one notice. The second save and the load, although done by a new
    // Site, stay silent.
    EXPECT_EQ(first.notices, (SiteNotices{{SiteNotice::Kind::Information, GetResText(2022)}}));
    EXPECT_TRUE(second.notices.isEmpty());
    EXPECT_TRUE(load.notices.isEmpty());
}

TEST_F(ProjectFileTest, ADroppedPasswordOfTheReservedAreaIsToldByTheLoad)
{
    Site site;
    ASSERT_TRUE(site.Save(path()));
    QByteArray bytes = folder.read(path());
    // After the save the model holds the password text that is in the file, which makes it
    // possible to find its position in the bytes.
    const qsizetype hash = bytes.indexOf(site.PagesLocked().Psw(0).toLatin1());
    // indexOf gives -1 when nothing is found, and the change below would then land on an unrelated
    // byte.
    ASSERT_GE(hash, 0);
    // One character inside the hash is replaced by one that does not belong there. The length
    // stays the same, so the rest of the file still reads correctly.
    bytes[hash + 10] = '!';
    folder.write(QStringLiteral("sito.vkd"), bytes);
    Site loaded;
    const LoadResult load = loaded.Load(path());
    ASSERT_TRUE(load);
    // The load succeeds without the password and names the account concerned, admin, in a warning.
    EXPECT_EQ(load.notices, (SiteNotices{{SiteNotice::Kind::Warning, GetResText(2046, QStringLiteral("admin"))}}));
}

// A project as an older program wrote it in the current layout: the reserved
// area's passwords and the kept FTP password in the clear.
QByteArray projectString(const QString &text)
{
    // Gives the complete record, length and characters, so that a replacement in the bytes below
    // exchanges both together.
    ByteWriter bytes;
    PutString(bytes, text);
    return bytes.take();
}

// Writes a project in today's form and then swaps the stored passwords for clear ones.
// clearPasswords holds the reserved area's accounts first, by index, and the FTP password at
// position 2.
QByteArray olderProgramsProject(const QString &title, const QStringList &clearPasswords)
{
    Site site;
    site.setTitle(title);
    site.setFTPAddress(QStringLiteral("ftp.vecchio.it"));
    site.setFTPLogin(QStringLiteral("vecchio"));
    site.setFTPSavePassword(true);
    ReservedArea &area = site.PagesLocked();
    area.setUser(1, QStringLiteral("mario"));
    for (int account = 0; account < ReservedArea::AccountCount; ++account)
        area.setPsw(account, clearPasswords[account]);
    ByteWriter out;
    // PutInFile writes what follows the header, so the header has to be put in front of it here.
    out.writeBytes(ProjectFile::CurrentHeader());
    ProjectFile(site).PutInFile(out);
    QByteArray bytes = out.take();
    // The place of the FTP password is an empty string, four zero bytes that occur in many other
    // places. The login and the two FF bytes in front of it pin down the right one.
    const QByteArray ftpAccount = projectString(site.FTPLogin()) + QByteArray("\xff\xff", 2);
    bytes.replace(ftpAccount + projectString(QString()), ftpAccount + projectString(clearPasswords[2]));
    // Psw is read after PutInFile, so it gives the text that was written. Replacing whole records
    // keeps lengths and texts in step: "segreto-admin" goes in with its length of 13, and the
    // reader finds the next field where it expects it.
    for (int account = 0; account < ReservedArea::AccountCount; ++account)
        bytes.replace(projectString(area.Psw(account)), projectString(clearPasswords[account]));
    return bytes;
}

TEST_F(ProjectFileTest, TheFirstSaveOfAnOlderProgramsFileLeavesNoClearPasswordNotEvenInTheBackup)
{
    const QStringList clear{QStringLiteral("segreto-admin"), QStringLiteral("segreto-mario"),
                            QStringLiteral("in-chiaro")};
    const QByteArray older = olderProgramsProject(QStringLiteral("Sito vecchio"), clear);
    // Checks the starting point: if the passwords were not in the old file, not finding them later
    // would prove nothing.
    for (const QString &password : clear)
        ASSERT_TRUE(older.contains(password.toLatin1())) << "the writer puts " << password.toStdString();
    folder.write(QStringLiteral("sito.vkd"), older);
    Site site;
    ASSERT_TRUE(site.Load(path()));
    site.setTitle(QStringLiteral("Sito nuovo"));
    // Elsewhere the backup is the previous file byte for byte. Here that would carry the clear
    // passwords along, so the backup has to be written anew with the same contents and hashed
    // passwords.
    ASSERT_TRUE(site.Save(path()));
    site.Reset();

    const QString backup = path(QStringLiteral("sito.vkb"));
    for (const QString &file : {path(), backup}) {
        SCOPED_TRACE(file.toStdString());
        for (const QString &password : clear)
            EXPECT_FALSE(folder.read(file).contains(password.toLatin1())) << password.toStdString();
    }
    // Both open with the passwords working: the project as saved, the backup
    // as it was before.
    for (const auto &[file, title] : {std::pair{path(), "Sito nuovo"}, std::pair{backup, "Sito vecchio"}}) {
        // Names the file in each failure message, since both go through the same checks.
        SCOPED_TRACE(file.toStdString());
        Site opened;
        ASSERT_TRUE(opened.Load(file));
        EXPECT_EQ(opened.Title(), title);
        const ReservedArea &area = opened.PagesLocked();
        EXPECT_EQ(area.User(1), "mario");
        for (int account = 0; account < ReservedArea::AccountCount; ++account) {
            // Checked first because the next line compares against a hash, which is meaningless if
            // the stored text is not one.
            ASSERT_TRUE(area.PswIsHash(account));
            EXPECT_TRUE(PasswordHash::matches(clear[account], area.Psw(account)));
        }
        // The save moved the FTP password to the keyring. The login and address are the same in
        // both files, so both find the same entry.
        EXPECT_EQ(opened.FTPPassword(), clear[2]) << "from the keyring";
        opened.Reset();
    }
}

// ---- backup and failed saves --------------------------------------------

TEST_F(ProjectFileTest, EachSaveTurnsThePreviousFileIntoTheOneBackup)
{
    Site site;
    site.setTitle(QStringLiteral("prima"));
    ASSERT_TRUE(site.Save(path()));
    const QByteArray first = folder.read(path());
    site.setTitle(QStringLiteral("seconda"));
    ASSERT_TRUE(site.Save(path()));
    const QByteArray second = folder.read(path());
    // After the second save the backup is the first version, and after the third it is the second:
    // one step back, with no older versions piling up.
    EXPECT_EQ(folder.read(path(QStringLiteral("sito.vkb"))), first);
    site.setTitle(QStringLiteral("terza"));
    const SaveResult saved = site.Save(path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(folder.read(path(QStringLiteral("sito.vkb"))), second);
    EXPECT_TRUE(folder.read(path()).contains("terza"));
    // The two files are the project and its backup, so a temporary file left by any of the three
    // saves would raise the number.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2) << "no temporary file is left";
    EXPECT_TRUE(saved.notices.isEmpty());
}

// A save stopped between its steps (the machine went off) leaves the old
// version only under a temporary name; the next save of that project clears
// such leftovers away, and nothing else.
TEST_F(ProjectFileTest, WhatAStoppedSaveLeftBehindGoesAtTheNextSave)
{
    Site site;
    site.setTitle(QStringLiteral("prima"));
    ASSERT_TRUE(site.Save(path()));
    const QByteArray project = folder.read(path());
    // A leftover is named after the project or its backup, plus a dot and six letters or digits.
    // Its contents must fit as well: a project, the beginning of one, or nothing at all.
    const QStringList stale{
        folder.write(QStringLiteral("sito.vkb.eIyUbw"), project),                      // the old copy, not yet the backup
        folder.write(QStringLiteral("sito.vkd.Qr7tZk"), project.left(4)),              // a new file begun
        folder.write(QStringLiteral("sito.vkd.AAAAAA"), QByteArray()),                 // a new file not begun
    };
    // Each of these misses one condition: the first has a fitting name but other contents, the
    // second belongs to another project, the third ends in seven characters, and the fourth has a
    // hyphen among its six.
    const QStringList kept{
        folder.write(QStringLiteral("sito.vkb.appunt"), "user's notes"),               // the user's, not a project
        folder.write(QStringLiteral("altro.vkb.eIyUbw"), project),                     // another project's
        folder.write(QStringLiteral("sito.vkb.eIyUbwx"), project),                     // not a temporary name
        folder.write(QStringLiteral("sito.vkb.eI-Ubw"), project),
    };
    const QStringList found = ProjectFile::StaleTemporaries(path());
    // Compared as sets, because the order in which the folder lists its files is not part of what
    // is tested.
    EXPECT_EQ(QSet<QString>(found.begin(), found.end()), QSet<QString>(stale.begin(), stale.end()));

    site.setTitle(QStringLiteral("seconda"));
    ASSERT_TRUE(site.Save(path()));
    for (const QString &each : stale)
        EXPECT_FALSE(QFile::exists(each)) << each.toStdString();
    for (const QString &each : kept)
        EXPECT_TRUE(QFile::exists(each)) << each.toStdString();
    // The backup comes from the project file as it was before this save, not from the leftover
    // copy that was lying beside it.
    EXPECT_EQ(folder.read(path(QStringLiteral("sito.vkb"))), project);
}

TEST_F(ProjectFileTest, BackupNames)
{
    EXPECT_EQ(ProjectFile::BackupName("/lavori/sito.vkd"), "/lavori/sito.vkb");
    // The extension is recognised in capitals too, and the backup's is written in small letters.
    EXPECT_EQ(ProjectFile::BackupName("/lavori/sito.VKD"), "/lavori/sito.vkb");
    // The name is shorter than an extension. Cutting four characters off the path would give
    // /lavor and then /lavor.vkb, outside the folder; the extension is added instead.
    EXPECT_EQ(ProjectFile::BackupName("/lavori/ab"), "/lavori/ab.vkb") << "never a name in the folder above";
    EXPECT_EQ(ProjectFile::BackupName("sito.vkd"), "sito.vkb");
}

// For sito.vkb the project and its backup would be the same file, so the old version is simply
// replaced and no second file appears.
TEST_F(ProjectFileTest, AProjectNamedAsABackupIsSavedWithoutABackupStep)
{
    Site site;
    ASSERT_TRUE(site.Save(path(QStringLiteral("sito.vkb"))));
    site.setTitle(QStringLiteral("dopo"));
    const SaveResult saved = site.Save(path(QStringLiteral("sito.vkb")));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(folder.read(path(QStringLiteral("sito.vkb"))).contains("dopo"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"sito.vkb"});
    EXPECT_TRUE(saved.notices.isEmpty());
}

TEST_F(ProjectFileTest, ABackupWithoutItsProjectIsNotThrownAway)
{
    folder.write(QStringLiteral("sito.vkb"), "the only copy left");
    Site site;
    ASSERT_TRUE(site.Save(path()));
    EXPECT_EQ(folder.read(path(QStringLiteral("sito.vkb"))), "the only copy left");
}

TEST_F(ProjectFileTest, ASaveThatFailsHalfWayLeavesTheFileAndItsBackupAlone)
{
    folder.write(QStringLiteral("sito.vkd"), "old project");
    folder.write(QStringLiteral("sito.vkb"), "old backup");
    Site site;
    // The object sits on the home page, so the header and the site's own fields have been written
    // by the time its record throws.
    site.PageHome().Objects().Add(std::make_unique<FailingObject>());
    const SaveResult saved = site.Save(path());
    EXPECT_FALSE(saved);
    EXPECT_EQ(folder.read(path()), "old project");
    EXPECT_EQ(folder.read(path(QStringLiteral("sito.vkb"))), "old backup");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2) << "no temporary file is left";
    // The whole log is compared: one line with the place, the number and the text, closed by a
    // carriage return and line feed.
    EXPECT_EQ(ErrorLogText(), "Site.Save: 61 (Disk full).\r\n");
    EXPECT_TRUE(saved.notices.isEmpty());
}

TEST_F(ProjectFileTest, ASaveWhoseLastStepFailsLeavesTheFileAndItsBackupAlone)
{
    folder.write(QStringLiteral("sito.vkd"), "old project");
    folder.write(QStringLiteral("sito.vkb"), "old backup");
    Site site;
    // Declared outside the block so that its notices can still be checked after the rename works
    // again.
    SaveResult saved;
    {
        // Makes the rename onto the project file fail until the block ends. By then the new
        // contents are written and the backup step has had its turn, so the save has to undo more
        // than in the test above.
        RenameFailureScope failing(path());
        saved = site.Save(path());
        EXPECT_FALSE(saved);
    }
    EXPECT_EQ(folder.read(path()), "old project");
    EXPECT_EQ(folder.read(path(QStringLiteral("sito.vkb"))), "old backup");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2) << "no temporary file is left";
    // Only the start is compared, because here the error's number and text are not what the test
    // is about.
    EXPECT_TRUE(ErrorLogText().startsWith("Site.Save: ")) << ErrorLogText().toStdString();
    EXPECT_TRUE(saved.notices.isEmpty());

    ASSERT_TRUE(site.Save(path())) << "and the next save goes through";
    // The contents of the old file do not matter for the backup: even a text that is no project is
    // kept.
    EXPECT_EQ(folder.read(path(QStringLiteral("sito.vkb"))), "old project");
}

TEST_F(ProjectFileTest, TextsThatLoseCharactersAreNamedInTheResult)
{
    Site site;
    // The cup has no place in the file's one-byte character set, while the è has one, E8. The euro
    // sign in the note can be stored too, which is why the note is missing from the list below.
    site.setTitle(QString::fromUtf8("Caffè ☕"));
    site.setNote(QString::fromUtf8("Tutto in €"));
    site.PageHome().setTitle(QString::fromUtf8("Casa 🏠"));
    const SaveResult saved = site.Save(path());
    ASSERT_TRUE(saved);
    // Whole texts are listed, not the single characters, with the site's title before the page's.
    EXPECT_EQ(saved.lostCharacters, (QStringList{QString::fromUtf8("Caffè ☕"), QString::fromUtf8("Casa 🏠")}));
    // The lost character becomes a question mark and the rest of the text stays readable.
    EXPECT_TRUE(folder.read(path()).contains("Caff\xE8 ?"));
    EXPECT_TRUE(ErrorLogText().contains("PutString: ")) << "and logged";

    site.setTitle(QStringLiteral("Caffè"));
    site.PageHome().setTitle(QStringLiteral("Casa"));
    // The list belongs to one save, so it is empty again once the texts can be stored in full.
    EXPECT_TRUE(site.Save(path()).lostCharacters.isEmpty());
}

// Save does not create the folder. Number 76 in the log stands for the missing path.
TEST_F(ProjectFileTest, ASaveIntoAMissingFolderFailsWithALogLine)
{
    Site site;
    EXPECT_FALSE(site.Save(folder.file(QStringLiteral("manca/sito.vkd"))));
    EXPECT_TRUE(ErrorLogText().startsWith("Site.Save: 76 (")) << ErrorLogText().toStdString();
}

TEST_F(ProjectFileTest, ABackupThatCannotBeReplacedIsReportedAndTheSaveGoesOn)
{
    folder.write(QStringLiteral("sito.vkd"), "old project");
    // Writing a file below sito.vkb turns that name into a folder with contents, which a rename
    // cannot replace by a file.
    folder.write(QStringLiteral("sito.vkb/blocks"), "a folder where the backup goes");
    Site site;
    const SaveResult saved = site.Save(path());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(folder.read(path()).startsWith(ProjectFile::CurrentHeader()));
    // Ends the test if there is no notice, as front() on an empty list is undefined.
    ASSERT_EQ(saved.notices.size(), 1);
    EXPECT_EQ(saved.notices.front().kind, SiteNotice::Kind::Warning);
    EXPECT_TRUE(saved.notices.front().text.startsWith(GetResText(2021) + "\rError: "));
    // The backup's trouble is logged under its own name, SaveBackup, and not as a failed
    // Site.Save.
    EXPECT_TRUE(ErrorLogText().startsWith("SaveBackup: 75 (")) << ErrorLogText().toStdString();
}

// ---- damaged and hostile files --------------------------------------------

TEST_F(ProjectFileTest, FilesThatAreNoProjectAreRefused)
{
    expectLoadRefused(QByteArray(), 10000, "empty file");
    expectLoadRefused(QByteArray::fromHex("0000C040"), 10000, "cut header");
    // The last header byte is 08 where the real header has 07. The 64 zero bytes behind it rule
    // out that the file is refused merely for being short.
    expectLoadRefused(QByteArray::fromHex("0000C040080F03020B08") + QByteArray(64, '\0'), 10000, "other header");
    EXPECT_EQ(ErrorLogText(), "Site.Load: 10000 (Invalid file format).\r\n");

    Site site;
    EXPECT_FALSE(site.Load(path(QStringLiteral("missing.vkd"))));
    // The log now grows with each failed load of this test, so the lines are searched for and not
    // expected at the start.
    EXPECT_TRUE(ErrorLogText().contains("Site.Load: 53 ("));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("missing.vkd")))) << "a missing file is not created";
    EXPECT_FALSE(site.Load(folder.path()));
    EXPECT_TRUE(ErrorLogText().contains("Site.Load: 75 (")) << "a folder is no file";
}

// Loads each beginning of the file, from 0 bytes up to all but the last one. This relies on the
// full site having no names of deleted pages after its pages: a cut inside those would load.
TEST_F(ProjectFileTest, EveryCutOfAFullProjectFailsCleanly)
{
    Site site;
    FillFullSite(site);
    ASSERT_TRUE(site.Save(path()));
    const QByteArray whole = folder.read(path());
    for (qsizetype size = 0; size < whole.size(); ++size) {
        Site loaded;
        folder.write(QStringLiteral("cut.vkd"), whole.left(size));
        EXPECT_FALSE(loaded.Load(path(QStringLiteral("cut.vkd")))) << "cut at " << size;
        loaded.Reset();
    }
    site.Reset();
}

TEST_F(ProjectFileTest, HostileCountsAreRefusedBeforeAnythingIsMade)
{
    Site site;
    ASSERT_TRUE(site.Save(path()));
    const QByteArray whole = folder.read(path());
    // A new site ends with the home page's object count and the page count.
    const QByteArray body = whole.chopped(2);
    // FF7F is 32767 with the low byte first, the largest count the field can hold; FFFF in the
    // next case is -1.
    expectLoadRefused(body + QByteArray::fromHex("FF7F"), 10000, "32767 pages in no bytes");
    expectLoadRefused(body + QByteArray::fromHex("FFFF"), 10000, "a negative page count");
    // Here the object count is the one replaced, and the two zero bytes after it are all that is
    // left for 32767 objects.
    expectLoadRefused(whole.chopped(4) + QByteArray::fromHex("FF7F0000"), 10000, "32767 objects in 2 bytes");

    // A string that claims a billion characters.
    QByteArray hugeString = ProjectFile::CurrentHeader();
    ByteWriter count;
    count.writeFloat(1.0e9f);
    expectLoadRefused(hugeString + count.bytes() + "abc", 62, "a huge string");
}

struct DamageCase
{
    const char *what;
    // Works on the model before it is saved, so the file is whole in form and just its contents
    // are wrong.
    std::function<void(Site &)> damage;
    int number;
};

TEST_F(ProjectFileTest, DamagedContentIsALoadError)
{
    // Two numbers are expected: 457 where a key is used twice in the same collection, and 10000
    // for the other faults, which count as an invalid format. The same key in capitals, PG1, is
    // refused by form and so gives 10000.
    const std::vector<DamageCase> cases = {
        {"a page key leaving the folder", [](Site &s) { s.Pages().Item(1).setKey("../pg1"); }, 10000},
        {"an object key leaving the folder",
         [](Site &s) { s.PageHome().Objects().Item(1).setKey("../1_01"); }, 10000},
        {"a grid without rows", [](Site &s) { s.Pages().Item(1).setRows(0); }, 10000},
        {"a grid without columns", [](Site &s) { s.PageHome().setCols(-3); }, 10000},
        {"a home page under another key", [](Site &s) { s.PageHome().setKey("pg9"); }, 10000},
        {"a page keyed as the home page", [](Site &s) { s.Pages().Item(1).setKey("home"); }, 10000},
        {"a repeated page key", [](Site &s) { s.Pages().Item(2).setKey("lv1"); }, 457},
        {"a page key in capitals", [](Site &s) { s.Pages().Item(2).setKey("PG1"); }, 10000},
        {"a repeated object key", [](Site &s) { s.PageHome().Objects().Item(2).setKey("1_01"); }, 457},
        {"an unknown object kind",
         [](Site &s) { AddFileObject(s.Pages().Item(1), 9, QStringLiteral("9_01"), 0); }, 10000},
        {"a circle of parents",
         [](Site &s) {
             // lv1 hangs under lv2 and lv2 under lv1, so following the parents from either would
             // never reach the menu.
             s.Pages().Item(1).setParent("lv2");
             s.Pages().Item(2).setParent("lv1");
         },
         10000},
        {"a page that is its own parent", [](Site &s) { s.Pages().Item(1).setParent("lv1"); }, 10000},
    };
    for (const DamageCase &c : cases) {
        // Each case starts from the same new site: two objects on the home page, and lv1 with lv2
        // below it. The cases pick these by position, counted from 1, so the order of adding
        // matters.
        Site site;
        AddFileObject(site.PageHome(), ObjKind::Image, QStringLiteral("1_01"), 0);
        AddFileObject(site.PageHome(), ObjKind::Image, QStringLiteral("1_02"), 1);
        AddPage(site, QStringLiteral("lv1"), QStringLiteral("menu"), 1, QStringLiteral("Livello"), false);
        AddPage(site, QStringLiteral("lv2"), QStringLiteral("lv1"), 2, QStringLiteral("Sotto"), false);
        c.damage(site);
        // Saving does not check these rules; they are enforced when a file is loaded. If a save
        // failed, the next check would read the previous case's file.
        ASSERT_TRUE(site.Save(path())) << c.what;
        expectLoadRefused(folder.read(path()), c.number, c.what);
        site.Reset();
    }
}

// A parent that does not exist is accepted and kept as written, unlike a circle of parents: the
// chain simply ends there.
TEST_F(ProjectFileTest, AParentThatNamesNoPageStillLoads)
{
    Site site;
    AddPage(site, QStringLiteral("pg1"), QStringLiteral("lv7"), 1, QStringLiteral("Orfana"));
    auto loaded = saveAndLoad(site);
    EXPECT_EQ(loaded->Pages().Item(1).Parent(), "lv7");
    site.Reset();
    loaded->Reset();
}

} // namespace
