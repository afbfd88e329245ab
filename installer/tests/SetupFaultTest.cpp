/*
 * Runs the setup wizard in a sandbox home while archives are damaged or file operations fail, then
 * checks the messages, the exit code and what stays on the disk. A fault is a rule that gets a
 * path and returns an errno value, or 0 to let the operation pass; FileFaultScope puts it in force
 * for a block, and a rule may throw Killed to stop the run midway. Answers are scripted in
 * m_prompter before the wizard asks. A typical test prepares a wizard, installs under the fault,
 * then reruns or uninstalls without it.
 */
#include "DesktopEntry.h"
#include "FileFaults.h"
#include "InstallRecord.h"
#include "ScratchFolder.h"
#include "SetupEnded.h"
#include "SetupFlowFixture.h"
#include "SetupMain.h"
#include "Uninstaller.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <cerrno>
#include <ctime>
#include <functional>
#include <utime.h>

namespace {

using Answer = Prompter::Answer;
using Page = SetupWizard::Page;

// Stands for a kill: nothing in the installer catches it, so the run stops
// where it is, with what it wrote on the disk.
struct Killed
{
};

// The helpers are public because the case tables call them through a SetupFaultTest reference;
// from the derived class that TEST_F makes, protected members could not be reached that way. An
// ASSERT in a void helper ends the helper, not the test that called it.
class SetupFaultTest : public SetupFlowFixture
{
public:
    // A damaged copy of an archive: cut to half its length, or with the
    // checksum of its first entry changed.
    void truncate(const QString &name)
    {
        // A zip's central directory lies at its end, so the first half of the file lacks it and
        // the archive cannot be opened: the "Error: 1" the test expects is ZipArchive's
        // CannotOpen.
        QFile file(medium(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(file.size() / 2));
    }
    void breakChecksum(const QString &name)
    {
        QFile file(medium(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // The central directory's record of the first file (not folder)
        // entry: its name's length lies 28 bytes in, the name 46 bytes in,
        // its CRC-32 16 bytes in.
        for (qsizetype at = bytes.indexOf(QByteArray("PK\x01\x02", 4)); at >= 0;
             at = bytes.indexOf(QByteArray("PK\x01\x02", 4), at + 4)) {
            // Two bytes, the low one first: 0x0a 0x00 gives 10. The uchar casts keep a byte of
            // 0x80 or more from turning into a negative int.
            const int length = uchar(bytes[at + 28]) | (uchar(bytes[at + 29]) << 8);
            if (bytes.mid(at + 46, length).endsWith('/'))
                continue;
            // An XOR with a value other than 0 changes the byte whatever it held, so the stored
            // checksum is sure to be wrong while the entry's data stays as it was. The archive
            // still opens, and the fault shows when the entry is read, as "Error: 4" (CannotRead).
            bytes[at + 16] = char(bytes[at + 16] ^ 0x5a);
            file.seek(0);
            file.write(bytes);
            return;
        }
        FAIL() << "no file entry in " << name.toStdString();
    }

    // A fresh home for the next case: no installation, no entries.
    void resetHome()
    {
        // The prompter and m_homeBefore are cleared together with the folders, so one case's
        // messages and home listing do not carry over into the next.
        QDir(m_sandbox.home()).removeRecursively();
        QDir(m_sandbox.tempFolder()).removeRecursively();
        QDir().mkpath(m_sandbox.home());
        QDir().mkpath(m_sandbox.tempFolder());
        m_prompter.clear();
        m_homeBefore.reset();
    }

    // The run after a failed or killed one: the user starts the installer
    // again and presses Install in the folder it offers.
    void rerun(SetupWizard &wizard, std::initializer_list<Answer> answers)
    {
        m_prompter.clear();
        m_prompter.script(answers);
        prepare(wizard);
        install(wizard);
    }

    // The failed installation's finished page.
    void expectFailurePage(SetupWizard &wizard, const char *label)
    {
        ASSERT_EQ(wizard.CurrentPage(), Page::Finished) << label;
        EXPECT_TRUE(wizard.installFailed()) << label;
        EXPECT_EQ(wizard.pageTitle(), "L'installazione di Vantrel Lumbra non è stata completata") << label;
        EXPECT_EQ(wizard.pageText(),
                  GetSetupText(SetupText::SetupNotCompleted) + "\r\r" + GetSetupText(SetupText::RunSetupAgain))
            << label;
        EXPECT_FALSE(wizard.shellAvailable()) << label;
        // The box is ticked although the shell is not on offer; finishing must still end with
        // Failed.
        wizard.setShellChecked(true);
        EXPECT_EQ(finish(wizard), SetupWizard::Failed) << label;
    }

    // A complete installation, then the uninstall: nothing of it stays.
    void expectCompleteThenUninstalled(SetupWizard &wizard, const QString &dest, const char *label)
    {
        ASSERT_EQ(wizard.CurrentPage(), Page::Finished) << label << ": " << shownTexts().join(" | ").toStdString();
        EXPECT_FALSE(wizard.installFailed()) << label << ": " << shownTexts().join(" | ").toStdString();
        // The tree and the record are checked before the uninstall takes them away: the finished
        // page alone would not show that a rerun had filled the gaps.
        EXPECT_EQ(TreeOf(dest), InstalledTree()) << label;
        EXPECT_TRUE(InstallRecord::read(dest)->complete) << label;
        EXPECT_TRUE(QFileInfo(menuGroup() + "/lumbra.desktop").isFile()) << label;
        m_prompter.clear();
        EXPECT_EQ(Uninstaller::UninstallFiles({"/Uninst:" + dest}, m_questions), 0) << label;
        expectNothingLeft(dest);
    }
};

// Each fault ends on the failure page with a non-zero exit code, and a
// second run completes the installation, which then uninstalls without a trace.
TEST_F(SetupFaultTest, EveryFaultFailsTheInstallationAndARerunCompletesIt)
{
    const struct
    {
        const char *label;
        // A case sets either damage or fault, and the other stays empty. Calling an empty
        // std::function throws, hence the test of c.damage in the loop.
        std::function<void(SetupFaultTest &)> damage; // of the medium
        FileFaults::Rule fault;                        // while installing
        std::initializer_list<Answer> answers;
        QString firstMessage; // how the first message starts
    } cases[] = {
        {"program archive cut short", [](SetupFaultTest &t) { t.truncate("EXEFiles.001"); }, {}, {Answer::Ignore},
         "EXEFiles.001\r\r" + GetSetupText(SetupText::UnpackError) + "\rError: 1"},
        {"models archive with a bad checksum", [](SetupFaultTest &t) { t.breakChecksum("MODFiles.001"); }, {},
         {Answer::Ignore}, "MODFiles.001\r\r" + GetSetupText(SetupText::UnpackError) + "\rError: 4"},
        {"resources archive missing", [](SetupFaultTest &t) { QFile::remove(t.medium("RESFiles.001")); }, {},
         {Answer::Ignore}, "RESFiles.001\r\r" + GetSetupText(SetupText::FileNotFound)},
        {"applications folder that cannot be written", {},
         [](const QString &path) { return path.contains("/applications") ? EACCES : 0; }, {},
         "/applications/vantrel/\r\r" + GetSetupText(SetupText::CannotCreateFolder)},
        {"full disk under the models", {},
         [](const QString &path) { return path.contains("/Models/") ? ENOSPC : 0; }, {Answer::Ignore},
         "/Lumbra/Models\r\rSpazio su disco insufficiente."},
        {"record that cannot be written half-way", {},
         [n = 0](const QString &path) mutable {
             // The path is tested first, so n counts the record's operations alone: the first six
             // pass, and the seventh and those after it report a full disk.
             return path.endsWith("/vkdUninst.dat") && ++n > 6 ? ENOSPC : 0;
         },
         {Answer::Ignore}, "/Lumbra\r\rSpazio su disco insufficiente."},
        {"record that cannot be written at all", {},
         [](const QString &path) { return path.endsWith("/vkdUninst.dat") ? EIO : 0; }, {Answer::Cancel},
         "/Lumbra/vkdUninst.dat\r\r" + GetSetupText(SetupText::RecordNotWritten) + "\rError: EIO"},
    };
    for (const auto &c : cases) {
        resetHome();
        writeMedium();
        if (c.damage)
            c.damage(*this);
        {
            // This block ends the first wizard before the second run, which then has nothing but
            // the disk to go by.
            SetupWizard first;
            prepare(first);
            m_prompter.script(c.answers);
            {
                FileFaultScope fault(c.fault);
                install(first);
            }
            ASSERT_FALSE(m_prompter.shown().isEmpty()) << c.label;
            const QString message = m_prompter.shown().first().text;
            EXPECT_TRUE(message.contains(c.firstMessage)) << c.label << ": " << message.toStdString();
            expectFailurePage(first, c.label);
        }
        // A second run with the fault gone.
        writeMedium();
        // Read before the rerun, which changes the record. With a record on the disk the second
        // run asks about the incomplete installation and the scripted Yes answers it; without one
        // nothing is asked and the answer goes unused.
        const bool recorded = InstallRecord::read(destination()).has_value();
        SetupWizard second;
        rerun(second, {Answer::Yes});
        if (recorded)
            EXPECT_EQ(shownTexts().value(0), destination() + "\r\r" + GetSetupText(SetupText::IncompleteInstallation))
                << c.label;
        else
            EXPECT_TRUE(shownTexts().isEmpty()) << c.label;
        expectCompleteThenUninstalled(second, destination(), c.label);
    }
}

TEST_F(SetupFaultTest, AFullDiskSaysHowMuchSpaceIsNeededAndRetryGoesOn)
{
    writeMedium();
    // The first operation on the file finds 1 and fails, taking the count to 0; the next finds 0
    // and passes, so one Retry is enough.
    int refusals = 1;
    FileFaultScope fault([&](const QString &path) {
        return path.endsWith("/Models/Vertical/index.html") && refusals-- > 0 ? ENOSPC : 0;
    });
    m_prompter.script({Answer::Retry});
    install();
    ASSERT_EQ(m_prompter.shown().size(), 1);
    const Prompter::Message &message = m_prompter.shown()[0];
    EXPECT_EQ(message.buttons, Prompter::Buttons::AbortRetryIgnore);
    EXPECT_EQ(message.icon, Prompter::Icon::Warning);
    // The folder first, then the space the rest of the installation needs and the space there is.
    EXPECT_TRUE(message.text.startsWith(destination() + "/Models/Vertical\r\rSpazio su disco insufficiente."))
        << message.text.toStdString();
    EXPECT_TRUE(message.text.contains(QRegularExpression("servono circa [0-9,.]+ \\S+ liberi in questa cartella; "
                                                         "ne sono disponibili [0-9,.]+ \\S+\\.")))
        << message.text.toStdString();
    EXPECT_FALSE(m_wizard.installFailed());
    EXPECT_EQ(TreeOf(destination()), InstalledTree());
}

// Every step tells of a full disk the same way, in Italian, with Retry: the
// folder and what it needs (in the temporary folder the entry unpacked
// there, at the icons the file written), and Retry goes on.
TEST_F(SetupFaultTest, EveryStepOffersRetryOnAFullDisk)
{
    const struct
    {
        const char *label;
        // Both ends of the path must match. The program is unpacked into the temporary folder and
        // later lands in the destination under the same name, so "/lumbra" alone would not tell
        // the two apart.
        QString fullAt;                               // where the disk is full: a folder, and the end of a path
        QString pathEnd;
        // A function, since the wizard's TempDir can be asked for once that wizard exists, not
        // when the table is built.
        std::function<QString(SetupWizard &)> folder; // the folder the message names
        QString needs;                                // "" when not checked
    } cases[] = {
        {"an entry unpacked into the temporary folder", m_sandbox.tempFolder(), "/lumbra",
         [](SetupWizard &w) { return w.TempDir; }, "servono circa 17 byte liberi"},
        {"the program's icon", m_sandbox.home(), "/lumbra.png", [this](SetupWizard &) { return destination(); }, {}},
        {"a menu entry", m_sandbox.home(), "/vantrel/lumbra.desktop", [this](SetupWizard &) { return menuGroup(); },
         "servono circa 4,0 kB liberi"},
    };
    for (const auto &c : cases) {
        resetHome();
        writeMedium();
        SetupWizard wizard;
        prepare(wizard);
        int refusals = 1;
        FileFaultScope fault([&](const QString &path) {
            return path.startsWith(c.fullAt) && path.endsWith(c.pathEnd) && refusals-- > 0 ? ENOSPC : 0;
        });
        m_prompter.script({Answer::Retry});
        install(wizard);
        ASSERT_EQ(m_prompter.shown().size(), 1) << c.label << ": " << shownTexts().join(" | ").toStdString();
        const Prompter::Message &message = m_prompter.shown()[0];
        EXPECT_EQ(message.buttons, Prompter::Buttons::AbortRetryIgnore) << c.label;
        EXPECT_TRUE(message.text.startsWith(c.folder(wizard) + "\r\rSpazio su disco insufficiente."))
            << c.label << ": " << message.text.toStdString();
        EXPECT_TRUE(message.text.contains(c.needs)) << c.label << ": " << message.text.toStdString();
        // A full disk is told in words, without an error line such as the "Error: EIO" that ends
        // the message about an unwritable record.
        EXPECT_FALSE(message.text.contains("Error:")) << c.label;
        EXPECT_FALSE(wizard.installFailed()) << c.label;
        EXPECT_EQ(TreeOf(destination()), InstalledTree()) << c.label;
        EXPECT_TRUE(QFileInfo(menuGroup() + "/lumbra.desktop").isFile()) << c.label;
    }
}

TEST_F(SetupFaultTest, AbortOnAFullDiskRemovesWhatTheRunWrote)
{
    writeMedium();
    FileFaultScope fault([](const QString &path) { return path.contains("/Models/") ? ENOSPC : 0; });
    // Abort answers the full disk and Yes the question that follows it; the run then ends by
    // itself with Failed.
    m_prompter.script({Answer::Abort, Answer::Yes});
    install();
    EXPECT_TRUE(m_wizard.ended());
    EXPECT_EQ(m_wizard.exitCode(), SetupWizard::Failed);
    expectNothingLeft(destination());
}

// The installer killed at several points: a rerun completes the
// installation, or removes it, and the uninstall leaves nothing.
TEST_F(SetupFaultTest, AfterAKillARerunCompletesOrRemovesTheInstallation)
{
    const struct
    {
        const char *label;
        // These rules throw where others return an errno value. The counted ones use ==, so they
        // fire at one operation on the record, the 12th or the 2nd, and a later touch of the file
        // while the stack unwinds would pass.
        FileFaults::Rule kill;
        Answer rerunAnswer; // Yes completes, No removes
    } cases[] = {
        {"between a name recorded and its file",
         [](const QString &path) -> int {
             if (path.endsWith("/Models/Vertical/index.html"))
                 throw Killed{};
             return 0;
         },
         Answer::Yes},
        {"while a name is being recorded",
         [n = 0](const QString &path) mutable -> int {
             if (path.endsWith("/vkdUninst.dat") && ++n == 12)
                 throw Killed{};
             return 0;
         },
         Answer::No},
        {"while the menu entries are written",
         [](const QString &path) -> int {
             if (path.endsWith("/vantrel/lumbra.desktop"))
                 throw Killed{};
             return 0;
         },
         Answer::Yes},
        {"right after the record was started",
         [n = 0](const QString &path) mutable -> int {
             if (path.endsWith("/vkdUninst.dat") && ++n == 2)
                 throw Killed{};
             return 0;
         },
         Answer::No},
    };
    for (const auto &c : cases) {
        resetHome();
        writeMedium();
        // Listed before the wizard that will be killed exists, so nothing it makes can be in the
        // list.
        listHomeBefore();
        {
            SetupWizard killed;
            prepare(killed);
            killed.Load(m_sandbox.setupFolder());
            killed.Next();
            killed.Next();
            // In force from here on, so the first two steps pass and the third Next(), which
            // installs, meets it. Being declared after the wizard, it is destroyed first: the
            // wizard's destructor runs without the rule, where a throw would end the test program.
            FileFaultScope fault(c.kill);
            EXPECT_THROW(killed.Next(), Killed) << c.label;
        }
        // What landed is recorded, and the next run finds it.
        ASSERT_TRUE(InstallRecord::read(destination())) << c.label;
        EXPECT_FALSE(InstallRecord::read(destination())->complete) << c.label;
        EXPECT_TRUE(registered()) << c.label;
        // A file on the disk must be in the record, since its name is recorded before it lands.
        // The converse need not hold: a kill between the two leaves a name without a file.
        // Folders, which end in "/", and the record itself are left out.
        const QStringList written = TreeOf(destination());
        for (const QString &name : written)
            if (!name.endsWith('/') && name != "vkdUninst.dat") {
                EXPECT_TRUE(InstallRecord::read(destination())->files.contains(name)) << c.label << ": " << name.toStdString();
            }

        SetupWizard second;
        rerun(second, {c.rerunAnswer});
        EXPECT_EQ(second.path(), destination()) << c.label;
        ASSERT_FALSE(shownTexts().isEmpty()) << c.label;
        EXPECT_EQ(shownTexts().first(), destination() + "\r\r" + GetSetupText(SetupText::IncompleteInstallation))
            << c.label;
        EXPECT_EQ(m_prompter.shown().first().buttons, Prompter::Buttons::YesNoCancel) << c.label;
        if (c.rerunAnswer == Answer::Yes) {
            expectCompleteThenUninstalled(second, destination(), c.label);
        } else {
            // Removed; the user stays on the destination page and may install afresh.
            EXPECT_EQ(shownTexts().value(1), GetSetupText(SetupText::UninstallDone)) << c.label;
            EXPECT_EQ(second.CurrentPage(), Page::Destination) << c.label;
            expectNothingLeft(destination());
        }
    }
}

TEST_F(SetupFaultTest, ACompleteInstallationIsUninstalledBeforeItIsInstalledAgain)
{
    writeMedium();
    install();
    ASSERT_FALSE(m_wizard.installFailed());
    // A file of the user's own, which the record does not name. Opening it for writing creates it,
    // and the temporary QFile closes it at once.
    QFile(destination() + "/mio sito.vkd").open(QIODevice::WriteOnly);
    const QString refused = GetSetupText(SetupText::AlreadyInstalled) + "\r\r" + GetSetupText(SetupText::UninstallNow);

    SetupWizard no;
    rerun(no, {Answer::No});
    EXPECT_EQ(shownTexts(), QStringList{refused});
    EXPECT_EQ(no.CurrentPage(), Page::Destination);
    EXPECT_EQ(TreeOf(destination()).size(), InstalledTree().size() + 1);

    SetupWizard yes;
    rerun(yes, {Answer::Yes});
    EXPECT_EQ(shownTexts(), QStringList{refused});
    ASSERT_EQ(yes.CurrentPage(), Page::Finished);
    EXPECT_FALSE(yes.installFailed());
    // The user's file outlives both the uninstall that Yes starts and the installation after it.
    EXPECT_TRUE(TreeOf(destination()).contains("mio sito.vkd"));
}

TEST_F(SetupFaultTest, AProgramThatIsNotOursMakesTheUserChooseAnotherFolder)
{
    writeMedium();
    TestFolder stranger;
    // A file with the program's name but no record beside it. The wizard then shows the plain
    // notice with an Ok button, without offering to uninstall, and leaves the folder as it was.
    stranger.write("lumbra", "not ours");
    m_prompter.script({Answer::Yes});
    install(stranger.path());
    EXPECT_EQ(shownTexts(), QStringList{GetSetupText(SetupText::AlreadyInstalled)});
    EXPECT_EQ(m_prompter.shown()[0].buttons, Prompter::Buttons::Ok);
    EXPECT_EQ(m_wizard.CurrentPage(), Page::Destination);
    EXPECT_EQ(TreeOf(stranger.path()), QStringList{"lumbra"});
}

TEST_F(SetupFaultTest, ASecondFolderFirstRemovesTheFirstInstallation)
{
    writeMedium();
    QDir().mkpath(m_sandbox.home() + "/Desktop");
    install();
    ASSERT_FALSE(m_wizard.installFailed());
    // "Programmi" does not exist yet, so the installation has to make it; the last check of this
    // test relies on that.
    const QString second = m_sandbox.home() + "/Programmi/Lumbra";

    SetupWizard refused;
    // rerun() takes the folder the wizard offers, so the steps are spelled out here to name
    // another one.
    m_prompter.clear();
    m_prompter.script({Answer::No});
    prepare(refused);
    install(refused, second);
    EXPECT_EQ(shownTexts(), QStringList{destination() + "\r\r" + GetSetupText(SetupText::InstalledElsewhere)});
    EXPECT_EQ(refused.CurrentPage(), Page::Destination);
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_EQ(TreeOf(destination()), InstalledTree());

    SetupWizard moved;
    m_prompter.clear();
    m_prompter.script({Answer::Yes});
    prepare(moved);
    install(moved, second);
    ASSERT_EQ(moved.CurrentPage(), Page::Finished);
    EXPECT_FALSE(moved.installFailed());
    EXPECT_FALSE(QFileInfo::exists(destination()));
    EXPECT_EQ(DesktopEntry::readValue(menuGroup() + "/lumbra.desktop", "Exec"), second + "/lumbra %f");
    EXPECT_EQ(Uninstaller::RegisteredFolder(), second);
    // The folders made for it ("Programmi") go with it.
    m_prompter.clear();
    EXPECT_EQ(Uninstaller::UninstallFiles({"/Uninst:" + second}, m_questions), 0);
    expectNothingLeft(second);
    EXPECT_FALSE(QFileInfo::exists(m_sandbox.home() + "/Programmi"));
}

TEST_F(SetupFaultTest, AFileThatCannotBeRemovedKeepsTheWayToUninstall)
{
    writeMedium();
    install();
    ASSERT_FALSE(m_wizard.installFailed());
    {
        // One file refuses to be removed: the uninstall goes on with the others, returns 1 and
        // names that file in its last message.
        FileFaultScope busy([&](const QString &path) { return path == destination() + "/lumbra" ? EBUSY : 0; });
        m_prompter.clear();
        EXPECT_EQ(Uninstaller::UninstallFiles({"/Uninst:" + destination()}, m_questions), 1);
        EXPECT_EQ(shownTexts().last(), GetSetupText(SetupText::UninstallLeftFiles) + "\r\r" + destination() + "/lumbra");
        EXPECT_NE(shownTexts().last(), GetSetupText(SetupText::UninstallDone));
    }
    // The record, the uninstall entry and the menu's uninstall entry stay; the rest is gone.
    EXPECT_EQ(TreeOf(destination()), (QStringList{"lumbra", "vkdUninst.dat"}));
    EXPECT_TRUE(registered());
    EXPECT_EQ(TreeOf(menuGroup()), QStringList{"disinstalla-lumbra.desktop"});
    EXPECT_FALSE(mimeApps().contains("vantrel"));
    m_prompter.clear();
    // With the fault gone, the record that was kept is enough to finish: the same call now returns
    // 0.
    EXPECT_EQ(Uninstaller::UninstallFiles({"/Uninst:" + destination()}, m_questions), 0);
    expectNothingLeft(destination());
}

TEST_F(SetupFaultTest, PartsThatAKillLeftAreUninstalledWithTheirFile)
{
    writeMedium();
    install();
    // A write of the program's file that never finished.
    QFile(destination() + "/lumbra.vkdpart-a1B2c3").open(QIODevice::WriteOnly);
    // The same beginning but an ending of another shape, "mine.txt" instead of six letters and
    // digits, so it stays while the part above goes.
    QFile(destination() + "/lumbra.vkdpart-mine.txt").open(QIODevice::WriteOnly);
    EXPECT_EQ(Uninstaller::UninstallFiles({"/Uninst:" + destination()}, m_questions), 0);
    EXPECT_EQ(TreeOf(destination()), QStringList{"lumbra.vkdpart-mine.txt"});
}

TEST_F(SetupFaultTest, TheStartRemovesScratchFoldersThatKilledRunsLeft)
{
    const QString temp = m_sandbox.tempFolder();
    // Makes a scratch folder with an empty archive in it and no lock, and returns its full path; a
    // lock or an age is added afterwards where a case needs one.
    const auto folder = [&](const QString &name) {
        QDir().mkpath(temp + "/" + name + "/archives");
        QFile(temp + "/" + name + "/archives/EXEFiles.001").open(QIODevice::WriteOnly);
        return temp + "/" + name;
    };
    // A run that is gone: its lock names a process that has ended.
    QProcess ended;
    // A real process supplies an id that was in use and is free again; waitForFinished() also
    // reaps it, so it does not linger as a zombie.
    ended.start("sleep", {"0.05"});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    const QString dead = folder("vkdSetup-dead01");
    QFile lock(dead + "/" + ScratchFolder::LockName);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // Three lines: process id, program and host. The host is this machine's, since an id from
    // another one would say nothing about the processes here.
    lock.write(QByteArray::number(pid) + "\ninstaller_tests\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    // Closed before the start looks at it, since QFile may hold the bytes in its buffer until
    // then.
    lock.close();
    // Killed before it locked its folder, an hour ago; and one that has just begun.
    const QString unlocked = folder("vkdSetup-old001");
    const time_t hourAgo = time(nullptr) - 3600;
    const utimbuf times{hourAgo, hourAgo};
    // Set after folder() has filled it, since making "archives" inside renews the folder's own
    // modification time.
    ASSERT_EQ(utime(QFile::encodeName(unlocked).constData(), &times), 0);
    // This one has no lock either; its age alone sets it apart from the one before.
    const QString starting = folder("vkdSetup-new001");
    // A run at work, a link and a folder of another program stay.
    ScratchFolder working(temp);
    ASSERT_TRUE(working.valid());
    QFile::link(dead, temp + "/vkdSetup-link01");
    const QString other = folder("other-program");

    const SetupMain::Start start = SetupMain::Main({m_sandbox.setupFolder()});
    EXPECT_TRUE(start.showWizard);
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(unlocked));
    EXPECT_TRUE(QFileInfo::exists(starting));
    EXPECT_TRUE(QFileInfo::exists(working.path() + "/" + ScratchFolder::LockName));
    // The link's target has been removed, and exists() follows links, so it would say false here;
    // isSymLink() looks at the link itself.
    EXPECT_TRUE(QFileInfo(temp + "/vkdSetup-link01").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(SetupLog::text().contains("RemoveStale: " + dead));
}

} // namespace
