// No site with a reserved area is exported or uploaded while its
// administrator's password is the built-in default, which anybody who knows
// the program knows, or empty.  A Test build stays on this machine.

#include "SiteBuildFixture.h"

#include "AppFolders.h"
#include "ByteWriter.h"
#include "FileTree.h"
#include "ProjectFileTestSite.h"
#include "ScriptedPrompter.h"
#include "UiTexts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QFileInfo>

#include <functional>

namespace {

// Builds a small site with one protected page and checks when Build_All() refuses to publish it.
// The fixture starts with the default password, and each test changes the password, the locked
// pages or the kind of build. An output folder makes the build an export, an empty one an upload
// through the publish folder, and the test flag lifts the refusal. The last test compares whole
// uploads byte by byte, since the stored password hashes must stay the same between builds.
constexpr int TextDefaultPassword = 2023;
using Calls = QList<std::pair<QString, qint16>>;

// The members are built in the order they are declared, before the constructor's body uses them,
// and destroyed in reverse. The prompter must therefore stand before the scope that refers to it,
// and the site before the recorder attached to it.
class Publishing : public ::testing::Test
{
protected:
    Publishing()
    {
        ProgramFolderFixture::useModel(site);
        status.attach(site);
        // The locked page is what gives the site a reserved area; with no such page the password
        // would not matter and the refusals below would not come.
        AddPage(site, "pg001", "menu", 0, "Riservata").setLocked(true);
    }

    bool exportBuild()
    {
        site.setBuildTest(false);
        return site.Build_All(output.file("sito"), QString());
    }

    // Runs one refused export and checks all its traces. It can be called several times in a test,
    // since it clears the recorded prompts and status calls first, but not after a successful
    // export: the output folder must not exist.
    void expectRefused(const std::string &what)
    {
        prompter.clear();
        status.calls.clear();
        EXPECT_TRUE(site.PublishingRefusal().has_value()) << what;
        EXPECT_FALSE(exportBuild()) << what;
        EXPECT_FALSE(QFileInfo::exists(output.file("sito"))) << what << ": nothing is written";
        // The count is asserted because the next lines read element 0.
        ASSERT_EQ(site.BuildNotices().size(), 1) << what;
        EXPECT_EQ(site.BuildNotices()[0].kind, SiteNotice::Kind::Warning);
        EXPECT_EQ(site.BuildNotices()[0].text, GetResText(TextDefaultPassword));
        EXPECT_EQ(site.BuildFailures(), QStringList{GetResText(TextDefaultPassword)});
        // The recorded calls show how far the build went: one status text and its clearing, with
        // no later step between or after them.
        EXPECT_EQ(status.calls, (Calls{{"Creazione del menu", 0}, {"", 0}})) << what;
    }

    ProgramFolderFixture program;
    RenderHostScope renderHost;
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    TestFolder output;
    Site site;
    StatusRecorder status;
};

TEST_F(Publishing, TheMessageNamesBothWaysOut)
{
    EXPECT_TRUE(HasResText(TextDefaultPassword));
    // A password of the user's own in the reserved area's editor, or no
    // protected page left in the map.
    EXPECT_TRUE(GetResText(TextDefaultPassword).contains("editor dell'Area riservata"));
    EXPECT_TRUE(GetResText(TextDefaultPassword).contains("togliere il segno da \"Pagina protetta\""));
}

TEST_F(Publishing, AnExportWithTheDefaultOrNoPasswordIsRefusedBeforeAnythingIsWritten)
{
    // Index 0 is the administrator. The first refusal rests on this untouched default, so a new
    // site that started with another password would make the test meaningless.
    ASSERT_EQ(site.PagesLocked().Psw(0), ReservedArea::DefaultPassword()) << "a new site's reserved area";
    expectRefused("the default password as typed");
    site.PagesLocked().setPsw(0, QString());
    expectRefused("no password");
}

TEST_F(Publishing, AnUploadWithTheDefaultPasswordIsRefusedBeforeThePublishFolderIsEmptied)
{
    // A file left from an earlier upload serves as a marker. The build empties this folder before
    // it fills it, so the file survives only if the refusal comes first.
    const QString kept = AppFolders::publishFolder() + "/earlier.html";
    QDir().mkpath(AppFolders::publishFolder());
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    site.setBuildTest(false);
    // With no output folder given, the build is an upload.
    EXPECT_FALSE(site.Build_All(QString(), QString()));
    EXPECT_TRUE(QFileInfo::exists(kept));
    ASSERT_EQ(site.BuildNotices().size(), 1);
    EXPECT_EQ(site.BuildNotices()[0].text, GetResText(TextDefaultPassword));
}

TEST_F(Publishing, ADefaultPasswordStoredAsItsHashIsRefusedToo)
{
    TestFolder projects;
    // Saving also replaces the password of the site in memory by its hash, as the next line shows
    // on the same object.
    ASSERT_TRUE(site.Save(projects.file("sito.vkd")));
    ASSERT_TRUE(site.PagesLocked().Psw(0).startsWith("$2y$")) << "the file holds the hash";
    Site loaded;
    ProgramFolderFixture::useModel(loaded);
    ASSERT_TRUE(loaded.Load(projects.file("sito.vkd")));
    // The loaded value is no longer the default's text, so the refusal that follows cannot come
    // from comparing strings; the hash has to be recognised.
    ASSERT_NE(loaded.PagesLocked().Psw(0), ReservedArea::DefaultPassword());
    EXPECT_TRUE(loaded.PublishingRefusal().has_value());
    loaded.setBuildTest(false);
    EXPECT_FALSE(loaded.Build_All(output.file("sito"), QString()));
    EXPECT_FALSE(QFileInfo::exists(output.file("sito")));
    loaded.Reset();
}

TEST_F(Publishing, TheDefaultOfTheSettingsFileAndTheFallbackAreBothRefused)
{
    QDir().mkpath(QFileInfo(AppFolders::settingsFilePath()).absolutePath());
    QFile settings(AppFolders::settingsFilePath());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Reserved Area]\r\nDefaultPassword=Benvenuto\r\n");
    settings.close();
    // The settings file now names "Benvenuto", yet "123" must still be refused: a default set
    // there adds to the built-in one and does not replace it.
    for (const char *builtIn : {"Benvenuto", "123"}) {
        site.PagesLocked().setPsw(0, builtIn);
        expectRefused(builtIn);
        // Saving keeps the password as its hash.
        ByteWriter saved;
        // Called for its effect on the passwords; the bytes written are not looked at.
        site.PagesLocked().PutInFile(saved);
        ASSERT_TRUE(site.PagesLocked().PswIsHash(0));
        expectRefused(std::string(builtIn) + " as its hash");
    }
    // The file is removed so that its default does not reach tests that run later.
    QFile::remove(AppFolders::settingsFilePath());
}

TEST_F(Publishing, ANewPasswordLetsTheSiteBePublished)
{
    site.PagesLocked().setPsw(0, "Orto-2024");
    EXPECT_FALSE(site.PublishingRefusal().has_value());
    ASSERT_TRUE(exportBuild()) << site.BuildFailures().join('\n').toStdString();
    // In an export the protected page is a PHP file, since the guard has to run on the server. The
    // test build further down writes the same page as "pg001.html".
    EXPECT_TRUE(QFileInfo::exists(output.file("sito/pg001.php")));
    EXPECT_TRUE(site.BuildNotices().isEmpty());
}

TEST_F(Publishing, ATestBuildWithTheDefaultPasswordStillWorks)
{
    // The password is still the default here, so the flag alone makes the difference to the
    // refused exports.
    site.setBuildTest(true);
    ASSERT_TRUE(site.Build_All(output.file("prova"), QString())) << site.BuildFailures().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(output.file("prova/pg001.html")));
    EXPECT_TRUE(site.BuildNotices().isEmpty());
}

TEST_F(Publishing, ASiteWithoutReservedPagesIsPublishedWhateverItsPassword)
{
    site.Pages().Item("pg001").setLocked(false);
    // The last argument makes this entry a level instead of a page. Its lock must not count, or a
    // site without any protected page could not be published.
    AddPage(site, "lv001", "menu", 1, "Livello", false).setLocked(true);
    EXPECT_FALSE(site.PublishingRefusal().has_value()) << "a level is never built";
    EXPECT_TRUE(exportBuild());
    // The password has been the default all along, so locking one built page is enough to bring
    // the refusal back.
    site.PageHome().setLocked(true);
    EXPECT_TRUE(site.PublishingRefusal().has_value()) << "a locked home page is a reserved page";
}

// A republish sends what changed; each build hashing the passwords with a
// new salt would change "config.php" every time.  An unchanged project, also
// once saved and opened again, builds for the upload the same files byte for
// byte.
TEST_F(Publishing, AnUnchangedProjectBuildsTheSameFilesEvenAfterItIsReopened)
{
    site.PagesLocked().setPsw(0, "Orto-2024");
    site.PagesLocked().setUser(1, "mario");
    site.PagesLocked().setPsw(1, "Semina");
    // Builds for the upload and takes a copy of the publish folder as a map from path to content.
    // Later builds overwrite the folder, so the comparison needs this copy. EXPECT is used because
    // the lambda returns a value.
    const auto upload = [](Site &project) {
        project.setBuildTest(false);
        EXPECT_TRUE(project.Build_All(QString(), QString())) << project.BuildFailures().join('\n').toStdString();
        return FileTree::Of(AppFolders::publishFolder());
    };
    // Equal trees give an empty string, and a changed file gives its path, so one comparison also
    // proves that nothing else differs.
    const auto differences = [](const QMap<QString, QByteArray> &built, const QMap<QString, QByteArray> &expected) {
        return FileTree::Differences(built, expected).join(QLatin1Char(' ')).toStdString();
    };
    const QMap<QString, QByteArray> first = upload(site);
    ASSERT_TRUE(first.contains("res/config.php"));
    EXPECT_EQ(differences(upload(site), first), "");

    TestFolder projects;
    ASSERT_TRUE(site.Save(projects.file("sito.vkd")));
    // Saving turns the typed passwords into hashes. They must be the ones the first build wrote,
    // or this upload would already differ.
    EXPECT_EQ(differences(upload(site), first), "");
    Site reopened;
    ProgramFolderFixture::useModel(reopened);
    ASSERT_TRUE(reopened.Load(projects.file("sito.vkd")));
    EXPECT_EQ(differences(upload(reopened), first), "");
    reopened.Reset();

    // Only a new password changes its own hash; the same one typed again keeps it.
    site.PagesLocked().setPsw(1, "Semina");
    EXPECT_EQ(differences(upload(site), first), "");
    // After the save this is the administrator's hash and not the typed text, so it can be looked
    // for in the configuration as it stands.
    const QString adminHash = site.PagesLocked().Psw(0);
    site.PagesLocked().setPsw(1, "Raccolto");
    // Only the second account has a new password, so the configuration is the one file allowed to
    // change. The search below then shows that the other account's hash was not made again with
    // it.
    EXPECT_EQ(differences(upload(site), first), "differs: res/config.php");
    QFile config(AppFolders::publishFolder() + "/res/config.php");
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_TRUE(config.readAll().contains(adminHash.toLatin1())) << "the administrator's hash stays";
}

} // namespace
