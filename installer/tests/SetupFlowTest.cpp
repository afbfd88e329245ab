/*
 * Runs the installer and uninstaller end to end inside a throwaway home folder and compares what
 * lies on disk, in the registry store and in the log with what is expected. A typical test puts
 * the archives on a medium, lets the wizard install them, adds or breaks something and then
 * uninstalls. The wizard, the prompter and the sandbox belong to the fixture, so one run's
 * destination, shown texts and answers carry over into the next step of the same test. Answers
 * therefore have to be scripted before the call that asks for them, and the prompter is cleared
 * where later checks count texts from zero. Other tests call one part directly, such as the
 * archive installer, the default-application setting or the command line.
 */
#include "AppFolders.h"
#include "ArchiveInstaller.h"
#include "CredentialStore.h"
#include "MemoryCredentialStore.h"
#include "QtUserSettings.h"
#include "SetupFlowFixture.h"
#include "DesktopEntry.h"
#include "DesktopIntegration.h"
#include "FileBytes.h"
#include "InstallRecord.h"
#include "RegistryStore.h"
#include "ScriptedPrompter.h"
#include "SetupEnded.h"
#include "SetupEngine.h"
#include "SetupLog.h"
#include "SetupMain.h"
#include "SetupTestSupport.h"
#include "SetupTexts.h"
#include "SetupWizard.h"
#include "TestZip.h"
#include "Uninstaller.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

using Answer = Prompter::Answer;
using Page = SetupWizard::Page;

using SetupFlowTest = SetupFlowFixture;

// The full round trip: a quiet install, a check of each place it writes to, some simulated use,
// then an uninstall that is told to keep the user's data. Later tests vary single steps of this
// one.
TEST_F(SetupFlowTest, InstallsFromTheArchivesAndUninstallsCleanly)
{
    writeMedium();
    // Made before the install because the launcher is checked in this folder further down.
    QDir().mkpath(m_sandbox.home() + QStringLiteral("/Desktop"));
    install();
    ASSERT_EQ(m_wizard.CurrentPage(), Page::Finished);
    // An install with nothing missing must ask nothing. If it does ask, the texts are joined into
    // the failure message so the cause can be read there.
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(" | ").toStdString();
    EXPECT_FALSE(m_wizard.installFailed());
    EXPECT_EQ(m_wizard.pageText(), GetSetupText(SetupText::FinishText));
    EXPECT_EQ(m_wizard.DestDir, destination());

    // The program folder, the system folder and nothing of the optional archives that are absent.
    EXPECT_EQ(TreeOf(destination()), InstalledTree());
    EXPECT_TRUE(QFileInfo(destination() + "/lumbra").isExecutable());
    EXPECT_TRUE(QFileInfo(systemFolder() + "/vkdsetup").isExecutable());
    EXPECT_TRUE(QFileInfo(m_wizard.TempDir).fileName().startsWith("vkdSetup-"));
    // The wizard still holds the path after the folder itself is gone, which is why its name can
    // be checked one line up and its absence here.
    EXPECT_FALSE(QFileInfo::exists(m_wizard.TempDir));

    // The menu group, the desktop launcher, the uninstall entry, the document type.
    const QString group = menuGroup();
    // The whole listing is compared, so a surplus entry fails the test just as a missing one does.
    EXPECT_EQ(TreeOf(group), (QStringList{"disinstalla-lumbra.desktop", "guida-di-lumbra.desktop", "lumbra.desktop"}));
    // %f is the desktop entry code for a single file to open. The path stands unquoted because
    // nothing in it needs quoting; EveryDesktopEntryIsValid covers a path that does.
    EXPECT_EQ(DesktopEntry::readValue(group + "/lumbra.desktop", "Exec"), destination() + "/lumbra %f");
    EXPECT_EQ(DesktopEntry::readValue(group + "/disinstalla-lumbra.desktop", "Exec"),
              systemFolder() + "/vkdsetup /Uninst:" + destination());
    EXPECT_EQ(DesktopEntry::readValue(group + "/guida-di-lumbra.desktop", "Exec"),
              "xdg-open " + destination() + "/help/index.html");
    EXPECT_TRUE(QFileInfo(m_sandbox.home() + "/Desktop/lumbra.desktop").isExecutable());
    EXPECT_TRUE(QFileInfo::exists(DesktopIntegration::directoryEntryPath()));
    EXPECT_TRUE(QFile(DesktopIntegration::menuFilePath()).open(QIODevice::ReadOnly));
    const RegistryTree registry = RegistryStore(RegistryRoot::LocalMachine).read();
    // value_or turns a missing value into an empty string, so the comparison fails with a readable
    // message and no empty optional is dereferenced.
    EXPECT_EQ(registry.readString(Uninstaller::UninstallKey, "UninstallString").value_or(""),
              systemFolder() + "/vkdsetup /Uninst:" + destination());
    EXPECT_EQ(registry.readString(Uninstaller::UninstallKey, "DisplayName").value_or(""), ProductName);

    EXPECT_EQ(registry.readString(Uninstaller::UninstallKey, "InstallLocation").value_or(""), destination());
    // Every entry shows the program's icon, which lies beside it.
    for (const QString &entry : TreeOf(group))
        EXPECT_EQ(DesktopEntry::readValue(group + "/" + entry, "Icon"), destination() + "/lumbra.png");
    EXPECT_EQ(QImage(destination() + "/lumbra.png").size(), QSize(128, 128));
    EXPECT_EQ(mimeApps(), QByteArray("[Default Applications]\napplication/x-qxlumbra-document=vantrel-lumbra.desktop\n"));
    EXPECT_TRUE(InstallRecord::read(destination())->complete);
    EXPECT_EQ(finish(m_wizard), SetupWizard::Succeeded);

    // Read before the uninstall. The markers show that the steps ran, and the IsMajorVersion line
    // shows that no earlier program was found at the destination.
    const QString log = SetupLog::text();
    for (const char *line : {"' -- SetFolders -- '", "' -- CopyFiles -- '", "' -- CreateIcons -- '",
                             "' -- RegisterFiles -- '", "IsMajorVersion: lumbra DestFile not present.",
                             "RegisterFile: COMCTL32.OCX (nothing to register on Linux)"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line;

    // The user works with Lumbra: his project stays, and so do the settings,
    // log and scratch files in his data folder unless he asks.
    const QString project = destination() + "/mio sito.vkd";
    // Opening for writing is enough to create an empty file; the temporary QFile closes it at the
    // end of the statement. Only the file's presence matters here.
    QFile(project).open(QIODevice::WriteOnly);
    QDir().mkpath(userData() + "/temp/images");
    QFile(userData() + "/temp/images/x.gif").open(QIODevice::WriteOnly);
    QFile(userData() + "/QxError.log").open(QIODevice::WriteOnly);
    QFile(userData() + "/Qxlbcfg.dat").open(QIODevice::WriteOnly);
    // Taken before the uninstall and used twice below: to show that the data folder is unchanged,
    // and to build the list of what may stay in the home.
    const QStringList data = TreeOf(userData());

    // Drops the texts recorded so far, so that the list compared below starts with the
    // uninstaller's first question.
    m_prompter.clear();
    // Ok confirms the uninstall and No keeps the user's data. The third text, UninstallDone, is
    // shown without a scripted answer of its own.
    m_prompter.script({Answer::Ok, Answer::No});
    EXPECT_EQ(Uninstaller::UninstallFiles({"/Uninst:" + destination()}, m_questions), 0);
    EXPECT_EQ(shownTexts(), (QStringList{ProductName + "\r\r" + GetSetupText(SetupText::ConfirmUninstall),
                                         userData() + "\r\r" + GetSetupText(SetupText::RemoveUserData),
                                         GetSetupText(SetupText::UninstallDone)}));
    EXPECT_EQ(TreeOf(destination()), QStringList{"mio sito.vkd"});
    EXPECT_EQ(TreeOf(userData()), data);
    EXPECT_FALSE(registered());
    // Nothing else stays: not the installer's copy, the ".vkd" type or the
    // folders made for the installation but the one that holds the project.
    QStringList kept = {".local/", ".local/lib/", ".local/lib/Lumbra/", ".local/lib/Lumbra/mio sito.vkd",
                        ".local/share/", ".local/share/Lumbra/"};
    // The names in data are relative to the data folder, so they get its path within the home:
    // "temp/images/x.gif" becomes ".local/share/Lumbra/temp/images/x.gif".
    for (const QString &name : data)
        kept.append(".local/share/Lumbra/" + name);
    expectHomeAsBefore(kept);
}

// Creates the names (folders end in "/") under folder.
void make(const QString &folder, const QStringList &names)
{
    // Order does not matter: a file's parent folders are made on the way, and making a folder that
    // already exists does no harm.
    for (const QString &name : names) {
        if (name.endsWith('/')) {
            QDir().mkpath(folder + "/" + name);
            continue;
        }
        QDir().mkpath(QFileInfo(folder + "/" + name).absolutePath());
        QFile file(folder + "/" + name);
        // A failed ASSERT leaves only this helper. The test is marked as failed but goes on after
        // the call, so later failures may merely follow from this one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write("x");
    }
}

// Writes a file where Lumbra writes it, making the folders on the way.
void writeAt(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

// The user removes Lumbra from its menu entry and agrees to remove its
// settings too: of the program nothing remains in his home (not the
// installer's copy, the ".vkd" type, the setup log, what the installer's
// chooser remembered, the registry store, the publish folder with its record,
// the FTP records or the FTP password in the keyring), only his own work, and
// the file Qt keeps for every Qt program.
TEST_F(SetupFlowTest, AnUninstallWithTheSettingsLeavesOnlyTheUsersWork)
{
    // Declared before the scope object, so it is destroyed after it and the scope never refers to
    // a keyring that is gone.
    MemoryCredentialStore keyring;
    CredentialStoreScope keyringScope(keyring);
    writeMedium();
    QDir().mkpath(m_sandbox.home() + "/Desktop");
    install();
    ASSERT_FALSE(m_wizard.installFailed());
    // These two checks make sure that the installer's copy and the MIME cache exist at all.
    // Without them the test could pass because there was nothing to remove.
    ASSERT_TRUE(QFileInfo(systemFolder() + "/vkdsetup").isFile());
    ASSERT_TRUE(QFileInfo(m_sandbox.dataHome() + "/mime/mime.cache").isFile());

    // Lumbra at work: the user's project and built site, a note of his among
    // Lumbra's files; Lumbra's settings, log, scratch folders, publish records
    // and the password it keeps in the keyring.
    const QStringList usersOwn = {"Siti/", "Siti/MioSito/", "Siti/MioSito/sito.vkd", "Siti/MioSito/sito.duv",
                                  "Siti/MioSito/pubblicato/", "Siti/MioSito/pubblicato/index.html", ".local/",
                                  ".local/share/", ".local/share/Lumbra/", ".local/share/Lumbra/appunti.txt",
                                  ".config/", ".config/QtProject.conf"};
    // Made after the install, so the user's files lie among the installed ones. The same list
    // serves as the expected remainder at the end, which is why it names the parent folders too.
    make(m_sandbox.home(), usersOwn);
    for (const QString &path : {AppFolders::settingsFilePath(), AppFolders::errorLogPath(),
                                AppFolders::scratchFolder() + "/images/x.gif", AppFolders::publishFolder() + "/index.html",
                                AppFolders::publishRecordFolder() + "/.htlumbra-build",
                                AppFolders::ftpRecordFolder() + "/0123456789abcdef0123456789abcdef.txt",
                                SetupLog::userFolder() + "/" + QtUserSettings::dialogsFileName()})
        writeAt(path);
    // The write must succeed here, or the check for an empty keyring at the end would prove
    // nothing.
    ASSERT_EQ(keyring.write("anna@ftp.esempio.it", "s3greta"), CredentialStore::Result::Ok);

    // As the menu entry runs it: the installed copy, which logs beside itself.
    AppFolders::setProgramFolder(systemFolder());
    WriteSetupLog("Setup Log File: uninstall", ErrorState::none(), LogMode::StartAnew);
    // Confirms that the log really lies in the system folder, so the uninstall has to remove a log
    // beside the copy it runs from.
    ASSERT_TRUE(QFileInfo::exists(systemFolder() + "/tqSetup.log"));
    m_prompter.clear();
    // The second answer is Yes this time, which agrees to the removal of the user data.
    m_prompter.script({Answer::Ok, Answer::Yes});
    EXPECT_EQ(Uninstaller::UninstallFiles({"/Uninst:" + destination()}, m_questions), 0);
    // Set back before the checks, since the program folder decides where the log is written and
    // was moved only to imitate the menu entry.
    AppFolders::setProgramFolder(m_sandbox.setupFolder());
    // Index 0 is the confirmation of the uninstall, index 1 the question about the user data.
    EXPECT_EQ(m_prompter.shown()[1].buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(shownTexts().last(), GetSetupText(SetupText::UninstallDone));
    EXPECT_TRUE(keyring.secrets().isEmpty());
    EXPECT_FALSE(registered());
    // The full list of the home is compared, so a file of the program that is left anywhere in it
    // fails here, even one the test did not think of.
    expectHomeAsBefore(usersOwn);
}

// A keyring that does not answer keeps the passwords, and the user hears so.
TEST_F(SetupFlowTest, PasswordsTheKeyringKeepsAreToldOf)
{
    MemoryCredentialStore keyring;
    CredentialStoreScope keyringScope(keyring);
    writeMedium();
    install();
    ASSERT_EQ(keyring.write("anna@ftp.esempio.it", "s3greta"), CredentialStore::Result::Ok);
    // Switched off only after the password is stored, so the uninstaller has something to delete
    // and cannot.
    keyring.setAvailable(false);
    m_prompter.clear();
    m_prompter.script({Answer::Ok, Answer::Yes});
    EXPECT_EQ(Uninstaller::UninstallFiles({"/Uninst:" + destination()}, m_questions), 0);
    // mid(2) skips the two questions answered above. The notice about the keyring comes before the
    // closing text, and the uninstall still returns 0.
    EXPECT_EQ(shownTexts().mid(2), (QStringList{GetSetupText(SetupText::KeyringKept), GetSetupText(SetupText::UninstallDone)}));
    EXPECT_EQ(CredentialStore::keptKeys(), QStringList{"anna@ftp.esempio.it"}) << "for a later try";
    // The data folder survives although its removal was agreed to, because the list of kept keys
    // lies in it. Everything else in it is gone.
    EXPECT_EQ(TreeOf(userData()), QStringList{"keyring-keys.txt"});
    EXPECT_FALSE(registered());
}

// Program and user data share one folder here, so the uninstaller cannot tell them apart by place
// and has to keep the right ones when the user answers No.
TEST_F(SetupFlowTest, AnInstallationOfTheOldDefaultFolderKeepsTheUsersData)
{
    // Installations that older installers made in the per-user folder keep
    // their folder, and their records name what the program writes there.
    writeMedium();
    install(userData());
    ASSERT_FALSE(m_wizard.installFailed());
    QFile record(userData() + "/vkdUninst.dat");
    // Appended, so the entries the install has just recorded stay in front of the two added lines.
    ASSERT_TRUE(record.open(QIODevice::Append));
    record.write("program-folder temp\nprogram-file Qxlbcfg.dat\n");
    record.close();
    QDir().mkpath(userData() + "/temp");
    QFile(userData() + "/Qxlbcfg.dat").open(QIODevice::WriteOnly);
    // A second wizard over the same sandbox stands for running the installer again. It must offer
    // the folder of the existing installation and not the present default.
    SetupWizard rerun;
    prepare(rerun);
    rerun.Load(m_sandbox.setupFolder());
    EXPECT_EQ(rerun.path(), userData());

    m_prompter.clear();
    m_prompter.script({Answer::Ok, Answer::No});
    EXPECT_EQ(Uninstaller::UninstallFiles({"/Uninst:" + userData()}, m_questions), 0);
    // Both recorded names stay, while the program's files and the record vkdUninst.dat itself are
    // gone.
    EXPECT_EQ(TreeOf(userData()), (QStringList{"Qxlbcfg.dat", "temp/"}));
}

// Uses the real archives from the build in place of the small ones written by the fixture, and so
// ties together the build, the medium and the installed tree.
TEST_F(SetupFlowTest, InstallsFromTheMediumTheBuildMakes)
{
    const QDir built(QStringLiteral(VKDSETUP_MEDIUM));
    const QStringList archives = built.entryList({"*.001"}, QDir::Files, QDir::Name);
    // The exact, sorted list: an archive added to or dropped from the build has to be changed here
    // as well.
    ASSERT_EQ(archives, (QStringList{"3DBFiles.001", "BLTFiles.001", "CTLFiles.001", "CURFiles.001", "EXEFiles.001",
                                     "FLGFiles.001", "MODFiles.001", "RESFiles.001", "TEXFiles.001"}));
    // QFile::copy does not overwrite, so the names must still be free on the medium. This test
    // therefore does without writeMedium.
    for (const QString &name : archives + QStringList{"LumbraLic.txt"})
        ASSERT_TRUE(QFile::copy(built.filePath(name), medium(name))) << name.toStdString();
    EXPECT_TRUE(ZipInfoNames(medium("MODFiles.001")).contains("help/index.html"));
    install();
    ASSERT_EQ(m_wizard.CurrentPage(), Page::Finished);
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(" | ").toStdString();
    EXPECT_FALSE(m_wizard.installFailed());
    const QStringList tree = TreeOf(destination());
    for (const char *expected : {"Models.ini", "Models/Vertical/", "help/index.html", "fonts/fonts.conf", "res/engine.js",
                                 "Flags/italiano.gif"})
        EXPECT_TRUE(tree.contains(QString::fromUtf8(expected))) << expected;
    // The installed program reads what the program run from the build folder
    // reads: every file of the program's data that the build copies next to
    // the executables is installed, with the same bytes.
    const QDir data(QStringLiteral(LUMBRA_SOURCE_DIR "/data"));
    // The folder of the running test binary, which is where the build puts its copy of the data.
    const QString programFolder = QCoreApplication::applicationDirPath();
    QStringList notInstalled;
    for (const QString &name : TreeOf(data.path())) {
        if (name.endsWith(QLatin1Char('/')))
            continue;
        // Three copies are compared: source against build here, then build against installation. A
        // failure shows at which of the two steps a file got lost or changed.
        const QByteArray bytes = readFile(programFolder + QLatin1Char('/') + name);
        EXPECT_EQ(bytes, readFile(data.filePath(name))) << "the build's copy of " << name.toStdString();
        // Names are collected and reported together, so one run shows the full list of files that
        // differ.
        if (readFile(destination() + QLatin1Char('/') + name) != bytes)
            notInstalled.append(name);
    }
    EXPECT_TRUE(notInstalled.isEmpty()) << "not installed as built: " << notInstalled.join(' ').toStdString();
    // Lumbra measures typed text in a process of its own, started from its folder.
    if (tree.contains(QStringLiteral("lumbra"))) {
        EXPECT_TRUE(QFileInfo(destination() + "/lumbra-measurer").isExecutable());
    }
    EXPECT_TRUE(QFileInfo(systemFolder() + "/vkdsetup").isExecutable());
    // No answers are scripted, so the uninstall has to get through on what the prompter replies by
    // itself.
    EXPECT_EQ(Uninstaller::UninstallFiles({"/Uninst:" + destination()}, m_questions), 0);
    expectNothingLeft(destination());
}

TEST_F(SetupFlowTest, EveryDesktopEntryIsValid)
{
    // The tools are required: where one is not installed the test fails and is not skipped.
    const QString validator = ProcessRunner::tool("desktop-file-validate");
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate (desktop-file-utils) is not installed";
    writeMedium();
    QDir().mkpath(m_sandbox.home() + "/Desktop");
    // A folder whose name needs quoting in a command line.
    install(m_sandbox.home() + "/Programmi $HOME \"Lumbra\"/");
    ASSERT_EQ(m_wizard.CurrentPage(), Page::Finished);
    // The same folder without the closing slash that was passed to install; the wizard is expected
    // to have dropped it.
    const QString dest = m_sandbox.home() + "/Programmi $HOME \"Lumbra\"";
    EXPECT_EQ(m_wizard.DestDir, dest);
    const QString group = menuGroup();
    const QStringList entries{group + "/lumbra.desktop", group + "/guida-di-lumbra.desktop",
                              group + "/disinstalla-lumbra.desktop", m_sandbox.home() + "/Desktop/lumbra.desktop",
                              DesktopIntegration::directoryEntryPath()};
    for (const QString &entry : entries) {
        const ProcessRunner::Outcome outcome = ProcessRunner::run(validator, {entry});
        // Success alone is not enough. The validator also has to stay silent, so mere warnings or
        // hints fail the test as well.
        EXPECT_TRUE(outcome.succeeded() && outcome.out.isEmpty() && outcome.err.isEmpty())
            << entry.toStdString() << "\n" << outcome.out.toStdString() << outcome.err.toStdString();
    }
    // Expected is one quoted argument with a backslash before the dollar sign and before each
    // inner quote, while the spaces stay as they are. The %f stands outside the quotes, because
    // field codes must not be used within a quoted argument.
    EXPECT_EQ(DesktopEntry::readValue(group + "/lumbra.desktop", "Exec"),
              "\"" + m_sandbox.home() + "/Programmi \\$HOME \\\"Lumbra\\\"/lumbra\" %f");
}

// Asks the desktop's own tools instead of reading the files back, which shows that the type and
// its opener are found the way a file manager would find them.
TEST_F(SetupFlowTest, VkdFilesAreLumbraDocumentsOpenedByLumbra)
{
    const QString xdgMime = ProcessRunner::tool("xdg-mime");
    const QString updater = ProcessRunner::tool("update-mime-database");
    ASSERT_FALSE(xdgMime.isEmpty() || updater.isEmpty()) << "xdg-utils and shared-mime-info are needed";
    writeMedium();
    install();
    ASSERT_EQ(m_wizard.CurrentPage(), Page::Finished);
    ASSERT_TRUE(ProcessRunner::run(updater, {m_sandbox.dataHome() + "/mime"}).succeeded());
    const QString sample = m_sandbox.home() + "/sample.vkd";
    QFile file(sample);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x08\x0f\x03\x02\x0b\x07", 6) + QByteArray(64, '\0'));
    // Closed first, so the bytes are on disk before another process looks at the file.
    file.close();
    const ProcessRunner::Outcome type = ProcessRunner::run(xdgMime, {"query", "filetype", sample});
    // trimmed() takes off the line end that the tool prints after its answer.
    EXPECT_EQ(type.out.trimmed(), DesktopIntegration::DocumentType.toUtf8()) << type.err.toStdString();
    const ProcessRunner::Outcome opener = ProcessRunner::run(xdgMime, {"query", "default", DesktopIntegration::DocumentType});
    EXPECT_EQ(opener.out.trimmed(), QByteArray("vantrel-lumbra.desktop")) << opener.err.toStdString();
}

// Works on mimeapps.list alone, without an install. The file starts with an older opener for the
// type between settings that belong to others.
TEST_F(SetupFlowTest, TheDefaultApplicationJoinsTheUsersOtherSettings)
{
    const QString list = m_sandbox.configHome() + "/mimeapps.list";
    QDir().mkpath(m_sandbox.configHome());
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\ntext/html=firefox.desktop\n"
               "application/x-qxlumbra-document=old.desktop\n\n[Removed Associations]\nimage/png=gimp.desktop;\n");
    file.close();
    ASSERT_EQ(DesktopIntegration::SetDefaultApplication(DesktopIntegration::DocumentType, "vantrel-lumbra.desktop"), 0);
    // The old value is replaced where it stood. Groups, blank lines and foreign entries keep their
    // order and their bytes.
    EXPECT_EQ(mimeApps(),
              QByteArray("[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\ntext/html=firefox.desktop\n"
                         "application/x-qxlumbra-document=vantrel-lumbra.desktop\n\n[Removed Associations]\n"
                         "image/png=gimp.desktop;\n"));
    // The uninstall takes out its own setting and nothing else.
    ASSERT_TRUE(DesktopIntegration::RemoveDefaultApplication(DesktopIntegration::DocumentType, "vantrel-lumbra.desktop"));
    // The group stays because text/html is still in it; only the line of the type is gone.
    EXPECT_EQ(mimeApps(),
              QByteArray("[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\ntext/html=firefox.desktop\n"
                         "\n[Removed Associations]\nimage/png=gimp.desktop;\n"));
}

// Covers how much goes with the entry. Alone in the file, it takes the file along; alone in its
// group, it takes the heading and the blank line before it; in a list, only its own name goes; and
// another program's entry is left untouched.
TEST_F(SetupFlowTest, RemovingTheDefaultApplicationKeepsOthersAndDropsWhatIsLeftEmpty)
{
    const struct
    {
        const char *label;
        QByteArray before;
        QByteArray after; // "" when the file goes
    } cases[] = {
        {"ours alone", "[Default Applications]\napplication/x-qxlumbra-document=vantrel-lumbra.desktop\n", ""},
        {"a group of its own among others",
         "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
         "application/x-qxlumbra-document=vantrel-lumbra.desktop\n",
         "[Added Associations]\ntext/plain=gedit.desktop;\n"},
        {"in a list of entries",
         "[Default Applications]\napplication/x-qxlumbra-document=vantrel-lumbra.desktop;other.desktop;\n",
         "[Default Applications]\napplication/x-qxlumbra-document=other.desktop;\n"},
        {"another program's",
         "[Default Applications]\napplication/x-qxlumbra-document=other.desktop\n",
         "[Default Applications]\napplication/x-qxlumbra-document=other.desktop\n"},
    };
    // Opening a file does not create its folder, so the folder has to exist before the loop writes
    // there.
    QDir().mkpath(m_sandbox.configHome());
    for (const auto &c : cases) {
        QFile file(DesktopIntegration::mimeAppsListPath());
        // WriteOnly empties an existing file, so no case sees what the one before it left behind.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.before);
        file.close();
        // True is expected for another program's entry too: having nothing to remove counts as
        // success.
        EXPECT_TRUE(DesktopIntegration::RemoveDefaultApplication(DesktopIntegration::DocumentType, "vantrel-lumbra.desktop"))
            << c.label;
        EXPECT_EQ(QFileInfo::exists(DesktopIntegration::mimeAppsListPath()), !c.after.isEmpty()) << c.label;
        // For a file that has been removed this expects mimeApps() to give empty bytes, which
        // matches the "" in the table.
        EXPECT_EQ(mimeApps(), c.after) << c.label;
    }
}

TEST_F(SetupFlowTest, AMissingArchiveIsAskedForAndIgnoringItFailsTheInstall)
{
    writeMedium();
    QFile::remove(medium("RESFiles.001"));
    // Retry looks again, finds the archive still missing and asks the same question once more;
    // Ignore then goes on without it. Hence the two equal texts below.
    m_prompter.script({Answer::Retry, Answer::Ignore});
    install();
    ASSERT_EQ(m_wizard.CurrentPage(), Page::Finished);
    const QString asked = medium("RESFiles.001") + "\r\r" + GetSetupText(SetupText::FileNotFound);
    EXPECT_EQ(shownTexts(), (QStringList{asked, asked}));
    EXPECT_EQ(m_prompter.shown()[0].buttons, Prompter::Buttons::AbortRetryIgnore);
    // The wizard reaches its last page either way, so only installFailed and the page text tell
    // this run from a good one.
    EXPECT_TRUE(m_wizard.installFailed());
    EXPECT_EQ(m_wizard.pageText(),
              GetSetupText(SetupText::SetupNotCompleted) + "\r\r" + GetSetupText(SetupText::RunSetupAgain));
    // The rest is installed; res is there but empty.
    EXPECT_TRUE(QFileInfo::exists(destination() + "/lumbra"));
    EXPECT_TRUE(TreeOf(destination() + "/res").isEmpty());
}

TEST_F(SetupFlowTest, AbortAsksBeforeTheInstallerEnds)
{
    writeMedium();
    QFile::remove(medium("EXEFiles.001"));
    // Abort asks for confirmation, and No leads back to the question about the archive. The second
    // Abort is confirmed with Yes and ends the run, which gives the four texts in turn.
    m_prompter.script({Answer::Abort, Answer::No, Answer::Abort, Answer::Yes});
    install();
    EXPECT_TRUE(m_wizard.ended());
    const QString asked = medium("EXEFiles.001") + "\r\r" + GetSetupText(SetupText::FileNotFound);
    const QString sure = GetSetupText(SetupText::ConfirmCancel);
    EXPECT_EQ(shownTexts(), (QStringList{asked, sure, asked, sure}));
    EXPECT_EQ(m_prompter.shown()[1].buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(m_prompter.shown()[1].icon, Prompter::Icon::Question);
    EXPECT_EQ(m_wizard.exitCode(), SetupWizard::Failed);
    // What the run had written goes again, the installer's own copy in the
    // system folder with the rest.
    expectNothingLeft(destination());
}

// Drives the archive installer without the wizard's pages, so the folders the wizard would have
// set and the install record are prepared by hand.
TEST_F(SetupFlowTest, FlatFilesKeepWhatIsAtLeastAsNew)
{
    const QString dest = m_sandbox.home() + "/Lumbra";
    QDir().mkpath(dest);
    TestFolder temp;
    m_wizard.SourceDir = m_sandbox.setupFolder();
    m_wizard.DestDir = dest;
    m_wizard.TempDir = temp.path();
    InstallRecord record(dest);
    // The record is started before anything is unpacked, since the installer notes in it each file
    // it writes.
    ASSERT_TRUE(record.start());
    ArchiveInstaller installer(m_wizard.engine().state(), m_wizard, m_questions, record);
    const QString sameFile = dest + "/same.so", olderFile = dest + "/older.so", plainFile = dest + "/plain.txt";
    QFile::remove(sameFile);
    const auto put = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    };
    put(sameFile, VersionedFile("1.5.0.0", "mine"));
    put(olderFile, VersionedFile("1.4.0.0", "old"));
    // Without write permission, so the newer version has to replace a read-only file and leave it
    // writable.
    QFile::setPermissions(olderFile, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    put(plainFile, "user's");
    ASSERT_TRUE(WriteZip(medium("CTLFiles.001"), {ZipEntry::file("same.so", VersionedFile("1.5.0.0", "new")),
                                                   ZipEntry::file("older.so", VersionedFile("1.5.0.0", "new")),
                                                   ZipEntry::file("plain.txt", "shipped"),
                                                   ZipEntry::file("fresh.txt", "shipped")}));
    EXPECT_EQ(ZipInfoNames(medium("CTLFiles.001")), (QStringList{"same.so", "older.so", "plain.txt", "fresh.txt"}));
    installer.UnZipAndInstall(medium("CTLFiles.001"), dest);
    EXPECT_TRUE(shownTexts().isEmpty());
    // Counts the entries of the archive, including the two that are then not written.
    EXPECT_EQ(m_wizard.EntryCount, 4);
    // A file that cannot be opened reads as empty bytes, so a missing file fails the comparison
    // that follows.
    const auto read = [](const QString &path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    };
    EXPECT_EQ(read(sameFile), VersionedFile("1.5.0.0", "mine"));
    EXPECT_EQ(read(olderFile), VersionedFile("1.5.0.0", "new"));
    EXPECT_TRUE(QFileInfo(olderFile).isWritable());
    EXPECT_EQ(read(plainFile), QByteArray("user's"));
    EXPECT_EQ(read(dest + "/fresh.txt"), QByteArray("shipped"));
    // Installed entries leave the temporary folder; only what was written is recorded.
    EXPECT_EQ(TreeOf(temp.path()), QStringList{"CTLFiles.001"});
    EXPECT_EQ(InstallRecord::read(dest)->files, (QStringList{"older.so", "fresh.txt"}));
}

// The middle one of three entries points out of the target folder. Its neighbours on both sides
// must still be unpacked, which shows that Ignore applies to one entry and not to the rest of the
// archive.
TEST_F(SetupFlowTest, IgnoringABadFlatEntrySkipsOnlyThatEntry)
{
    writeMedium();
    ASSERT_TRUE(WriteZip(medium("RESFiles.001"), {ZipEntry::file("engine.js", "var x;"),
                                                   ZipEntry::file("../../escape.js", "evil"),
                                                   ZipEntry::file("login.php", "<?php")}));
    m_prompter.script({Answer::Ignore});
    install();
    ASSERT_EQ(m_wizard.CurrentPage(), Page::Finished);
    EXPECT_EQ(shownTexts(), QStringList{"../../escape.js\r\r" + GetSetupText(SetupText::UnpackError) + "\rError: 2"});
    EXPECT_EQ(TreeOf(destination() + "/res"), (QStringList{"engine.js", "login.php"}));
    EXPECT_FALSE(QFileInfo::exists(m_sandbox.dataHome() + "/escape.js"));
    // One skipped entry is enough to count the whole install as failed, although it ran through to
    // the last page.
    EXPECT_TRUE(m_wizard.installFailed());
}

TEST_F(SetupFlowTest, TreeArchivesCountOnlyTheirFiles)
{
    writeMedium();
    // Four entries, two of them folders. Only the files a.gif and b.gif count, so EntryCount is 2
    // and each file is worth 50 percent.
    ASSERT_TRUE(WriteZip(medium("FLGFiles.001"), {ZipEntry::folder("nuove/"), ZipEntry::folder("nuove/vuota/"),
                                                   ZipEntry::file("nuove/a.gif", "GIF89a"), ZipEntry::file("b.gif", "GIF89a")}));
    QStringList percents;
    // The pump is called throughout the install, so the filter on the archive's name keeps out the
    // progress of the others.
    m_wizard.setEventPump([&] {
        if (m_wizard.ProgressState.ZipFile == QLatin1String("FLGFiles.001"))
            percents.append(QStringLiteral("%1 %2").arg(m_wizard.EntryCount).arg(m_wizard.percent()));
    });
    install();
    // Each item holds the entry count and the percentage. 0 of 2 files gives 0, 1 of 2 gives 50
    // and 2 of 2 gives 100; the number of calls is part of the expectation, so the repeated 50
    // matters.
    EXPECT_EQ(percents, (QStringList{"2 0", "2 50", "2 50", "2 100"}));
    EXPECT_EQ(TreeOf(destination() + "/Flags"), (QStringList{"b.gif", "nuove/", "nuove/a.gif", "nuove/vuota/"}));
}

TEST_F(SetupFlowTest, EmptyArchivesMakeEmptyFoldersAndAFullBar)
{
    writeMedium();
    // Overwrites three archives of the medium with ones that have no entries.
    for (const char *name : {"BLTFiles.001", "CURFiles.001", "TEXFiles.001"})
        ASSERT_TRUE(WriteZip(medium(name), {}));
    install();
    ASSERT_EQ(m_wizard.CurrentPage(), Page::Finished);
    EXPECT_FALSE(m_wizard.installFailed());
    EXPECT_TRUE(QFileInfo(destination() + "/Bullets").isDir());
    // With nothing to do the bar counts as full, and the zero total must not lead to a division by
    // zero.
    EXPECT_EQ(SetupWizard::OverallPercent(0, 0, 0), 100);
}

// Tries folders that must never be deleted: one without an installation, the root, the home and
// its parent, a link to the real installation and a relative path.
TEST_F(SetupFlowTest, UninstallRefusesWhatIsNotOurs)
{
    TestFolder stranger;
    stranger.write("precious.txt", "mine");
    writeMedium();
    install();
    const QString link = m_sandbox.home() + "/link-to-lumbra";
    QFile::link(destination(), link);
    const QStringList refused{stranger.path(), "/", m_sandbox.home(), QFileInfo(m_sandbox.home()).path(), link,
                              "relative/folder"};
    for (const QString &folder : refused) {
        // Cleared in each round, so index 1 below is this folder's refusal and not a text from an
        // earlier round.
        m_prompter.clear();
        EXPECT_EQ(Uninstaller::UninstallFiles({"/Uninst:" + folder}, m_questions), 1) << folder.toStdString();
        // The confirmation comes first and the refusal second, so the check of the folder takes
        // place after the user has agreed.
        ASSERT_EQ(m_prompter.shown().size(), 2) << folder.toStdString();
        // cleanPath tidies the path but does not resolve links, so for the link the text names the
        // link itself and not its target.
        EXPECT_EQ(m_prompter.shown()[1].text,
                  QDir::cleanPath(folder) + "\r\r" + GetSetupText(SetupText::NotOurInstallation)) << folder.toStdString();
    }
    EXPECT_EQ(TreeOf(stranger.path()), QStringList{"precious.txt"});
    EXPECT_EQ(TreeOf(destination()), InstalledTree());
    EXPECT_TRUE(RegistryStore(RegistryRoot::LocalMachine).read().hasKey(Uninstaller::UninstallKey));
}

TEST_F(SetupFlowTest, UninstallNeverFollowsALinkInTheRecord)
{
    writeMedium();
    install();
    TestFolder outside;
    outside.write("Models/keep.html", "keep");
    // Someone replaced the installed Models folder by a link elsewhere.
    QDir(destination() + "/Models").removeRecursively();
    QFile::link(outside.file("Models"), destination() + "/Models");
    EXPECT_EQ(Uninstaller::UninstallFiles({"/Uninst:" + destination()}, m_questions), 0);
    // The file behind the link must survive even though the record lists Models as installed. The
    // rest is removed as usual and the result is still 0.
    EXPECT_EQ(TreeOf(outside.path()), (QStringList{"Models/", "Models/keep.html"}));
    EXPECT_FALSE(QFileInfo::exists(destination() + "/lumbra"));
}

TEST_F(SetupFlowTest, CancellingTheUninstallChangesNothingAndEndsWithAFailure)
{
    writeMedium();
    install();
    // Scripted after the install, so the Cancel is there for the uninstaller's confirmation.
    m_prompter.script({Answer::Cancel});
    const SetupMain::Start start = SetupMain::Main({"/Uninst:" + destination()});
    EXPECT_FALSE(start.showWizard);
    EXPECT_EQ(start.exitCode, 1) << "nothing was removed";
    EXPECT_EQ(TreeOf(destination()), InstalledTree());
    const QStringList log = SetupLog::text().split("\r\n", Qt::SkipEmptyParts);
    // Just three lines, although an install ran before: the command starts the log anew. Nothing
    // follows the UninstallFiles marker because the user cancelled there.
    ASSERT_EQ(log.size(), 3) << SetupLog::text().toStdString();
    EXPECT_TRUE(log[0].startsWith("Setup Log File: "));
    EXPECT_EQ(log[1], "Command: /Uninst:" + destination());
    EXPECT_EQ(log[2], "' -- UninstallFiles -- '");
}

TEST_F(SetupFlowTest, AFolderThatIsGoneStillLosesItsEntries)
{
    writeMedium();
    install();
    // The install record disappears with the folder, so the uninstaller has to clear the menu, the
    // default application and the registry without it.
    QDir(destination()).removeRecursively();
    m_prompter.clear();
    EXPECT_EQ(Uninstaller::UninstallFiles({"/Uninst:" + destination()}, m_questions), 0);
    EXPECT_EQ(shownTexts().last(), GetSetupText(SetupText::UninstallDone));
    EXPECT_FALSE(QFileInfo::exists(menuGroup()));
    EXPECT_FALSE(mimeApps().contains("vantrel"));
    EXPECT_FALSE(registered());
}

TEST_F(SetupFlowTest, TheCommandLineChoosesInstallOrUninstall)
{
    // The switch is matched with its exact case and may come after other arguments; a folder name
    // with spaces arrives whole within its argument. No match gives nullopt, which is not the same
    // as an empty folder name.
    const struct
    {
        QStringList arguments;
        std::optional<QString> folder;
    } cases[] = {
        {{"/Uninst:/opt/Lumbra"}, QString("/opt/Lumbra")},
        {{"xyz", "/Uninst:/opt/My Lumbra"}, QString("/opt/My Lumbra")},
        {{"/uninst:/opt/Lumbra"}, std::nullopt},
        {{"/media/cd"}, std::nullopt},
        {{"setup"}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Uninstaller::RequestedFolder(c.arguments), c.folder) << c.arguments.join(' ').toStdString();

    // An argument made of blanks counts as no source folder: there is an error message and no
    // wizard.
    const SetupMain::Start blank = SetupMain::Main({"  "});
    EXPECT_FALSE(blank.showWizard);
    EXPECT_EQ(shownTexts(), QStringList{GetSetupText(SetupText::NoSourceFolder)});
    EXPECT_EQ(m_prompter.shown()[0].icon, Prompter::Icon::Critical);
    EXPECT_TRUE(SetupLog::text().startsWith("Setup Log File: "));
    // The log keeps the argument as it was given: the space after "Command:" and the two blanks
    // make three.
    EXPECT_TRUE(SetupLog::text().endsWith("\r\nCommand:   \r\n"));

    m_prompter.clear();
    // In lower case the switch is not recognised, so the same text takes the install path and the
    // wizard is shown.
    const SetupMain::Start lowerCase = SetupMain::Main({"/uninst:/opt/Lumbra"});
    EXPECT_TRUE(lowerCase.showWizard);
    EXPECT_TRUE(m_prompter.shown().isEmpty());
    EXPECT_TRUE(SetupLog::text().contains("' -- RegisterSetupFiles -- '\r\nRegisterSetupFiles: nothing to register"));

    // Answers the confirmation that the correctly written switch leads to, so this last call ends
    // without touching /opt/Lumbra.
    m_prompter.script({Answer::Cancel});
    EXPECT_FALSE(SetupMain::Main({"/Uninst:/opt/Lumbra"}).showWizard);
}

} // namespace
