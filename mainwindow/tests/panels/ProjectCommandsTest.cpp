/*
 * Runs the project commands (saving, leaving the program, changing the choice, picking another
 * file) against scripted doubles and real files in a test folder. A test puts a document into the
 * wizard, queues dialog results and answers in the prompter, calls a command, and then compares
 * its return value with the disk, the prompts shown and the modified flag. Answers have to be
 * queued before the call, because the command asks while it runs. The fixture's wizard, panel
 * double and journal are shared by the helpers and the commands, so what a command writes back is
 * read from the same objects.
 */
#include "ProjectCommands.h"

#include "ProjectFile.h"
#include "ProjectFileView.h"
#include "QStringPrinter.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "UiTexts.h"
#include "WizardDoubles.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using Answer = Prompter::Answer;
using Choice = ProjectOpening::Choice;
using SaveMode = ProjectCommands::SaveMode;

// The project panel's choice and file box.
class FakeProjectFile : public ProjectFileView
{
public:
    // Both getters read public fields, so a test sets the panel's state by plain assignment and
    // finds there what a command has written back.
    Choice choice() const override { return chosen; }
    QString projectPath() const override { return path; }
    // Changes the choice together with the path. After the first save of a new project this is
    // what lets the next Save find a file and skip the dialog.
    void ShowProjectFile(const QString &shown) override
    {
        path = shown;
        chosen = Choice::ExistingProject;
    }

    // A new project without a path is the starting state, the one in which Save has to open its
    // dialog.
    Choice chosen = Choice::NewProject;
    QString path;
};

class ProjectCommandsTest : public ::testing::Test
{
protected:
    // The body runs when all members exist, so the panel and the editor host can be handed over
    // here. Both are declared before the wizard and are therefore destroyed after it.
    ProjectCommandsTest()
    {
        wizard.addPanel(settings);
        wizard.setEditorHost(editors);
    }

    // A new project with a title, shown on the site-settings panel.
    Site &newProject(const QString &title = QStringLiteral("Il mio sito"))
    {
        // Ownership moves into the wizard, so the reference returned is taken from wizard.site().
        // It dangles as soon as a command drops the document.
        auto site = std::make_unique<Site>();
        site->setTitle(title);
        wizard.OpenSite(std::move(site));
        // Set by hand so that a test starts with something to save; tests about an unmodified
        // document clear it again.
        wizard.SetModified(true);
        wizard.ShowPanel(PanelNumber::SiteSettings);
        // Opening and showing can leave entries of their own. Emptied here, the journal holds just
        // what the command under test causes.
        journal.clear();
        return *wizard.site();
    }

    // A project that has its file already.
    Site &existingProject(const QString &path)
    {
        // Nothing is written at the path: the panel merely says that the project has a file. Tests
        // can therefore use QFile::exists to tell whether a command saved.
        Site &site = newProject();
        projectFile.chosen = Choice::ExistingProject;
        projectFile.path = path;
        return site;
    }

    // Loads into a fresh Site, so the title comes from the disk and not from the document in
    // memory. A file that cannot be loaded gives a marker text, which makes a failed comparison
    // easy to read.
    static QString titleIn(const QString &path)
    {
        Site read;
        return read.Load(path) ? read.Title() : QStringLiteral("(unreadable)");
    }

    // Message texts in the order shown. File dialogs are not among them; they are counted through
    // saveRequests() and openRequests().
    QStringList texts() const
    {
        QStringList shown;
        for (const Prompter::Message &message : prompter.shown())
            shown.append(message.text);
        return shown;
    }

    // The order of these members matters. They are built downwards and destroyed upwards, so the
    // prompter outlives its scope, the journal exists before the panel that takes it, and the
    // commands come after the wizard and panel double they are given.
    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    RecordingFrame frame;
    RecordingView view;
    QStringList journal;
    ScriptedPanel settings{PanelNumber::SiteSettings, journal};
    ScriptedEditorHost editors;
    PanelWizard wizard{frame, view, [](int) {}};
    FakeProjectFile projectFile;
    ProjectCommands commands{wizard, projectFile};
};

// A title of three spaces gives the fallback text 3006, so blankness is judged without the spaces,
// yet a title with letters is proposed with its outer spaces kept.
TEST(ProjectCommandsNames, TheSaveDialogProposesTheTitle)
{
    EXPECT_EQ(ProjectCommands::ProposedFileName(QStringLiteral(" Il mio sito ")), QStringLiteral(" Il mio sito "));
    EXPECT_EQ(ProjectCommands::ProposedFileName(QStringLiteral("   ")), GetResText(3006));
    EXPECT_EQ(ProjectCommands::ProposedFileName(QString()), QStringLiteral("MioSito"));
}

TEST(ProjectCommandsNames, TheProjectExtensionIsAppendedUnlessThere)
{
    // The ending of the whole path decides, whatever its case: sito.VKD stays, sito.txt becomes
    // sito.txt.vkd. A .vkd in a folder name or in the middle of the file name does not count, so
    // sito.vkd.bak still gets the extension.
    const std::pair<const char *, const char *> cases[] = {
        {"/p/sito.vkd", "/p/sito.vkd"},        {"/p/sito.VKD", "/p/sito.VKD"},
        {"/p/sito.txt", "/p/sito.txt.vkd"},    {"/p/sito", "/p/sito.vkd"},
        {"/p/cartella.vkd/sito", "/p/cartella.vkd/sito.vkd"}, {"/p/sito.vkd.bak", "/p/sito.vkd.bak.vkd"},
    };
    for (const auto &[chosen, saved] : cases)
        EXPECT_EQ(ProjectCommands::WithProjectExtension(QString::fromUtf8(chosen)), QString::fromUtf8(saved));
}

TEST_F(ProjectCommandsTest, ANewProjectAsksForItsFileOnce)
{
    newProject();
    // Scripted without the extension, so the checks on sito.vkd below also prove that the command
    // appends it before writing and before telling the panel.
    prompter.scriptSaveFile(folder.file(QStringLiteral("sito")));
    ASSERT_TRUE(commands.Site_Save(SaveMode::Save));
    // An ASSERT, because first() on an empty list in the next lines would be undefined.
    ASSERT_EQ(prompter.saveRequests().size(), 1);
    EXPECT_EQ(prompter.saveRequests().first().defaultName, QStringLiteral("Il mio sito"));
    EXPECT_EQ(prompter.saveRequests().first().title, QStringLiteral("File di progetto da salvare"));
    EXPECT_EQ(prompter.saveRequests().first().filter, QStringLiteral("File di progetto (*.vkd)"));
    EXPECT_EQ(projectFile.path, folder.file(QStringLiteral("sito.vkd")));
    EXPECT_EQ(projectFile.chosen, Choice::ExistingProject);
    EXPECT_EQ(titleIn(projectFile.path), QStringLiteral("Il mio sito"));
    EXPECT_FALSE(wizard.ProjectModified());
    EXPECT_EQ(frame.save, QxButton::DisabledState);
    EXPECT_EQ(journal, QStringList{QStringLiteral("store 2")}) << "the panel's data goes in first";

    // The second save takes its path from the panel double, filled in by the first one. That is
    // why the count of save dialogs stays at one.
    wizard.site()->setTitle(QStringLiteral("Cambiato"));
    ASSERT_TRUE(commands.Site_Save(SaveMode::Save));
    EXPECT_EQ(prompter.saveRequests().size(), 1) << "no dialog for a project with its file";
    EXPECT_EQ(titleIn(projectFile.path), QStringLiteral("Cambiato"));
    // The backup keeps what the first save wrote, while the project file already has the new
    // title.
    EXPECT_EQ(titleIn(ProjectFile::BackupName(projectFile.path)), QStringLiteral("Il mio sito"))
        << "the old file is the backup";

    // No further file name is queued, which the scripted dialog treats as a cancel. The command
    // returns false and the panel keeps its path.
    ASSERT_FALSE(commands.Site_Save(SaveMode::SaveAs)) << "cancelled";
    EXPECT_EQ(prompter.saveRequests().size(), 2) << "saving as always asks";
    EXPECT_EQ(projectFile.path, folder.file(QStringLiteral("sito.vkd")));
}

TEST_F(ProjectCommandsTest, AnAppendedExtensionAsksBeforeReplacingThatFile)
{
    const QString taken = folder.write(QStringLiteral("sito.vkd"), "old");
    newProject();
    // Two rounds are queued. The dialog gives sito, the command makes it sito.vkd, finds that file
    // and asks; Cancel opens the dialog again, where the same name followed by Ok replaces the
    // file. The command must ask by itself, since a dialog knows just the name chosen there, sito,
    // and not the one with the extension.
    prompter.scriptSaveFile(folder.file(QStringLiteral("sito")));
    prompter.scriptSaveFile(folder.file(QStringLiteral("sito")));
    prompter.script({Answer::Cancel, Answer::Ok});
    ASSERT_TRUE(commands.Site_Save(SaveMode::Save));
    EXPECT_EQ(texts(), (QStringList{taken + QStringLiteral("\r\r") + GetResText(2040),
                                    taken + QStringLiteral("\r\r") + GetResText(2040)}));
    EXPECT_EQ(prompter.shown().first().buttons, Prompter::Buttons::OkCancel);
    EXPECT_EQ(prompter.saveRequests().size(), 2) << "Cancel goes back to the dialog";
    EXPECT_EQ(titleIn(taken), QStringLiteral("Il mio sito"));

    // Forgets the earlier messages, so that the empty list below speaks of Save As alone.
    prompter.clear();
    prompter.scriptSaveFile(folder.file(QStringLiteral("nuovo")));
    ASSERT_TRUE(commands.Site_Save(SaveMode::SaveAs));
    EXPECT_TRUE(prompter.shown().isEmpty()) << "a name that is free asks nothing";
}

TEST_F(ProjectCommandsTest, AReadOnlyProjectFileIsMadeWritableAndSaved)
{
    const QString path = folder.write(QStringLiteral("sola.vkd"), "old");
    // Takes the write permission from the file itself. The save has to give it back, which the
    // isWritable() check confirms, and must not stop with an error.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    existingProject(path);
    ASSERT_TRUE(commands.Site_Save(SaveMode::Save));
    EXPECT_TRUE(QFileInfo(path).isWritable());
    EXPECT_EQ(titleIn(path), QStringLiteral("Il mio sito"));
}

TEST_F(ProjectCommandsTest, AFailedWriteIsToldAndTheProjectStaysModified)
{
    // The folder manca does not exist, so the file cannot be created and the write fails.
    const QString path = folder.file(QStringLiteral("manca/sito.vkd"));
    existingProject(path);
    EXPECT_FALSE(commands.Site_Save(SaveMode::Save));
    EXPECT_EQ(texts(), QStringList{path + QStringLiteral("\r\r") + GetResText(4)});
    // The flag has to survive a failed write; otherwise a later exit would not offer to save the
    // changes.
    EXPECT_TRUE(wizard.ProjectModified());
}

TEST_F(ProjectCommandsTest, TextsThatLostCharactersAreShownAfterTheSave)
{
    Site &site = existingProject(folder.file(QStringLiteral("sito.vkd")));
    site.setDescription(QStringLiteral("Prezzi in z\u0142oty"));
    ASSERT_TRUE(commands.Site_Save(SaveMode::Save));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Warning);
    EXPECT_TRUE(prompter.shown().first().text.startsWith(GetResText(2041)));
    EXPECT_TRUE(prompter.shown().first().text.contains(QStringLiteral("Prezzi in z\u0142oty")));
    EXPECT_FALSE(wizard.ProjectModified());
}

TEST_F(ProjectCommandsTest, WhatTheSaveHadToSayIsShownBeforeTheLostCharacters)
{
    // A folder where the backup goes: the save goes on without it.
    folder.write(QStringLiteral("sito.vkd"), "old project");
    // Writing a file below sito.vkb turns that name into a folder, so the old sito.vkd cannot be
    // moved or copied there as a backup.
    folder.write(QStringLiteral("sito.vkb/blocks"), "a folder where the backup goes");
    Site &site = existingProject(folder.file(QStringLiteral("sito.vkd")));
    // A second cause for a message in the same save, needed to check the order: the backup warning
    // comes first, the lost characters after it.
    site.setDescription(QStringLiteral("Prezzi in z\u0142oty"));
    ASSERT_TRUE(commands.Site_Save(SaveMode::Save));
    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter.shown()[0].buttons, Prompter::Buttons::Ok);
    // Just the beginning is compared; the error text after the label is left open.
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(GetResText(2021) + QStringLiteral("\rError: ")));
    EXPECT_TRUE(prompter.shown()[1].text.startsWith(GetResText(2041)));
}

TEST_F(ProjectCommandsTest, AnOpenEditorIsStoredFirstAndMayStopTheSave)
{
    const QString path = folder.file(QStringLiteral("sito.vkd"));
    existingProject(path);
    editors.hosting = true;
    // The refusing editor ends the save before the panel is stored and before anything is written,
    // hence the empty journal and the absent file.
    editors.storeAnswer = false;
    EXPECT_FALSE(commands.Site_Save(SaveMode::Save));
    EXPECT_EQ(editors.stores, 1);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(journal.isEmpty()) << "the panel is not stored either";

    // The same document is saved again after the refusal. The store count goes from 1 to 2, which
    // shows that the editor is asked anew for each of the two saves.
    editors.storeAnswer = true;
    EXPECT_TRUE(commands.Site_Save(SaveMode::Save));
    EXPECT_EQ(editors.stores, 2);
    EXPECT_TRUE(editors.unloads.isEmpty()) << "the editor stays open";
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(ProjectCommandsTest, APanelThatRefusesStopsTheSave)
{
    const QString path = folder.file(QStringLiteral("sito.vkd"));
    existingProject(path);
    settings.storeAnswer = false;
    EXPECT_FALSE(commands.Site_Save(SaveMode::Save));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(commands.Site_Save(SaveMode::SaveAs));
    // Save As stores the panel before it opens the dialog, so the user is not asked to name a file
    // for a save that cannot go on.
    EXPECT_TRUE(prompter.saveRequests().isEmpty());
}

// One row of the exit table: the document's state and the user's answers, then the expected result
// of ConfirmExit and whether sito.vkd is on disk. The name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores.
struct ExitCase
{
    const char *name;
    bool modified;
    Answer answer;                // to 2006 or 2001
    bool dialogChoosesFile;       // the save dialog of a new project
    bool exits;
    bool saved;
};

// Joins the fixture with the parameter interface, so that a TEST_P body can use the wizard and
// prompter as well as its table row.
class ProjectCommandsExit : public ProjectCommandsTest, public ::testing::WithParamInterface<ExitCase>
{
};

TEST_P(ProjectCommandsExit, AsksAndSavesAsAnswered)
{
    const ExitCase &c = GetParam();
    newProject();
    // newProject() has marked the document as modified, so the row's own value has to be set after
    // it.
    wizard.SetModified(c.modified);
    const QString path = folder.file(QStringLiteral("sito"));
    // Left out, the dialog counts as cancelled. Rows that must not save still queue a name: a save
    // made by mistake would then leave a file and fail the last check.
    if (c.dialogChoosesFile)
        prompter.scriptSaveFile(path);
    prompter.script({c.answer});
    EXPECT_EQ(commands.ConfirmExit(), c.exits);
    ASSERT_GE(prompter.shown().size(), 1);
    const Prompter::Message &question = prompter.shown().first();
    EXPECT_EQ(question.icon, Prompter::Icon::Question);
    EXPECT_EQ(question.text, GetResText(c.modified ? 2006 : 2001));
    EXPECT_EQ(question.buttons, c.modified ? Prompter::Buttons::YesNoCancel : Prompter::Buttons::YesNo);
    // The queued name has no extension, so a save leaves its file under the name with .vkd
    // appended.
    EXPECT_EQ(QFile::exists(path + QStringLiteral(".vkd")), c.saved);
}

// The second row, for example, answers Yes but queues no file name: the dialog is cancelled, the
// save returns false, and so ConfirmExit must return false with nothing written.
INSTANTIATE_TEST_SUITE_P(
    Matrix, ProjectCommandsExit,
    ::testing::Values(ExitCase{"ModifiedYesSaves", true, Answer::Yes, true, true, true},
                      ExitCase{"ModifiedYesDialogCancelledStays", true, Answer::Yes, false, false, false},
                      ExitCase{"ModifiedNoLeavesUnsaved", true, Answer::No, true, true, false},
                      ExitCase{"ModifiedCancelStays", true, Answer::Cancel, true, false, false},
                      ExitCase{"UnmodifiedYesLeaves", false, Answer::Yes, true, true, false},
                      ExitCase{"UnmodifiedNoStays", false, Answer::No, true, false, false}),
    [](const ::testing::TestParamInfo<ExitCase> &info) { return std::string(info.param.name); });

TEST_F(ProjectCommandsTest, ExitWithAFailedSaveKeepsTheProgramRunning)
{
    // The project has a path, so no dialog comes up. The write fails on the missing folder, and
    // that failure has to reach the caller as a refusal to exit.
    existingProject(folder.file(QStringLiteral("manca/sito.vkd")));
    prompter.script({Answer::Yes});
    EXPECT_FALSE(commands.ConfirmExit());
}

TEST_F(ProjectCommandsTest, ExitWithAnEditorThatRefusesKeepsTheProgramRunning)
{
    const QString path = folder.file(QStringLiteral("sito.vkd"));
    existingProject(path);
    editors.hosting = true;
    editors.storeAnswer = false;
    // Yes is queued so that the editor's refusal remains the one reason for staying.
    prompter.script({Answer::Yes});
    EXPECT_FALSE(commands.ConfirmExit());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ProjectCommandsTest, ChangingTheChoiceAsksBeforeDroppingTheDocument)
{
    EXPECT_TRUE(commands.ConfirmChoiceChange()) << "no document, no question";
    EXPECT_TRUE(prompter.shown().isEmpty());

    // The address is kept to prove that Cancel leaves the very same document. After the Ok below
    // it dangles and must not be used.
    Site *site = &newProject();
    // Enabled first, so that the disabled state checked at the end is a change made by dropping
    // the document.
    wizard.EnableSections(true);
    prompter.script({Answer::Cancel, Answer::Ok});
    EXPECT_FALSE(commands.ConfirmChoiceChange());
    EXPECT_EQ(wizard.site(), site);
    EXPECT_TRUE(commands.ConfirmChoiceChange());
    EXPECT_EQ(wizard.site(), nullptr);
    EXPECT_FALSE(wizard.ProjectModified()) << "nothing is left to save";
    EXPECT_EQ(frame.sections.value(Section::General), QxButton::DisabledState);
    EXPECT_EQ(texts(), (QStringList{GetResText(2013), GetResText(2013)}));
    // There is no button for saving: Ok discards the document, changes included.
    EXPECT_EQ(prompter.shown().first().buttons, Prompter::Buttons::OkCancel);
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Question);
}

TEST_F(ProjectCommandsTest, ChoosingAnotherFileAsksAboutAModifiedDocument)
{
    const QString current = folder.file(QStringLiteral("attuale.vkd"));
    const QString other = folder.file(QStringLiteral("altro.vkd"));

    // Cancelled dialog: nothing happens.
    Site *site = &existingProject(current);
    EXPECT_EQ(commands.ChooseProjectFile(), std::nullopt);
    EXPECT_EQ(wizard.site(), site);
    ASSERT_EQ(prompter.openRequests().size(), 1);
    EXPECT_EQ(prompter.openRequests().first().title, QStringLiteral("File di progetto da aprire"));

    // Cancel keeps the document; No drops it unsaved.
    prompter.scriptOpenFiles({other});
    prompter.scriptOpenFiles({other});
    prompter.script({Answer::Cancel, Answer::No});
    EXPECT_EQ(commands.ChooseProjectFile(), std::nullopt);
    EXPECT_EQ(wizard.site(), site);
    // The file altro.vkd is never created. The command hands back its path after dropping the
    // current document and leaves the opening to its caller.
    EXPECT_EQ(commands.ChooseProjectFile(), other);
    EXPECT_EQ(wizard.site(), nullptr);
    EXPECT_FALSE(QFile::exists(current));
    // Two texts for three calls: the cancelled dialog asked nothing, so the question comes after a
    // file has been picked.
    EXPECT_EQ(texts(), (QStringList{GetResText(2012), GetResText(2012)}));
    EXPECT_EQ(prompter.shown().first().buttons, Prompter::Buttons::YesNoCancel);

    // Yes saves it first.
    prompter.clear();
    // The document was dropped above, so a new one is needed, again modified and with its file not
    // yet written.
    existingProject(current);
    prompter.scriptOpenFiles({other});
    prompter.script({Answer::Yes});
    EXPECT_EQ(commands.ChooseProjectFile(), other);
    EXPECT_EQ(titleIn(current), QStringLiteral("Il mio sito"));
    EXPECT_EQ(wizard.site(), nullptr);

    // An unmodified document goes without a question.
    prompter.clear();
    existingProject(current);
    // Undoes the flag set by the helper. With nothing to lose, the document may go without an
    // answer being queued.
    wizard.SetModified(false);
    prompter.scriptOpenFiles({other});
    EXPECT_EQ(commands.ChooseProjectFile(), other);
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(wizard.site(), nullptr);
}

TEST_F(ProjectCommandsTest, ChoosingAnotherFileWhenTheSaveFailsKeepsTheDocument)
{
    Site *site = &existingProject(folder.file(QStringLiteral("manca/sito.vkd")));
    prompter.scriptOpenFiles({folder.file(QStringLiteral("altro.vkd"))});
    prompter.script({Answer::Yes});
    // A failed save gives the same result as a cancel. Going on would lose the changes the user
    // has just asked to keep.
    EXPECT_EQ(commands.ChooseProjectFile(), std::nullopt);
    EXPECT_EQ(wizard.site(), site);
    EXPECT_TRUE(wizard.ProjectModified());
}

} // namespace
