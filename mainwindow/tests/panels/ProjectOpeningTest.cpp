/*
 * Checks how ProjectOpening::Store turns the project panel's choice and path into the wizard's
 * document: a new site, one loaded from a file, or the one already open. The tests then read the
 * document, the modified flag, the section buttons, the settings panel's journal and the messages.
 * A failed call must leave no document behind, while a mere notice from the load must not stop the
 * opening.
 */
#include "ProjectOpening.h"

#include "MemoryCredentialStore.h"
#include "QStringPrinter.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "UiTexts.h"
#include "WizardDoubles.h"

#include <gtest/gtest.h>

namespace {

using Choice = ProjectOpening::Choice;

class ProjectOpeningTest : public ::testing::Test
{
protected:
    ProjectOpeningTest() { wizard.addPanel(settings); }

    // True when none of the recorded states differs from normal, so a frame with no recorded state
    // would pass as well.
    bool sectionsEnabled() const
    {
        for (const qint32 state : frame.sections) {
            if (state != QxButton::NormalState)
                return false;
        }
        return true;
    }

    // Saves through a Site of its own, so the wizard first meets the project when it loads it.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    QString savedProject(const QString &title)
    {
        Site site;
        site.setTitle(title);
        const QString path = folder.file(QStringLiteral("progetto.vkd"));
        EXPECT_TRUE(site.Save(path).saved);
        return path;
    }

    TestFolder folder;
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    RecordingFrame frame;
    RecordingView view;
    QStringList journal;
    ScriptedPanel settings{PanelNumber::SiteSettings, journal};
    PanelWizard wizard{frame, view, [](int) {}};
};

TEST_F(ProjectOpeningTest, ANewProjectIsCreatedFilledInAndModified)
{
    ASSERT_TRUE(ProjectOpening::Store(wizard, Choice::NewProject, {}));
    ASSERT_NE(wizard.site(), nullptr);
    // One load entry: the settings panel was filled once from the new site.
    EXPECT_EQ(journal, QStringList{QStringLiteral("load 2")});
    EXPECT_TRUE(wizard.ProjectModified());
    EXPECT_TRUE(sectionsEnabled());
    EXPECT_EQ(wizard.CurrentPage(), &wizard.site()->PageHome());
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(ProjectOpeningTest, AnOpenedProjectIsNotModified)
{
    const QString path = savedProject(QStringLiteral("Il mio sito"));
    ASSERT_TRUE(ProjectOpening::Store(wizard, Choice::ExistingProject, path));
    ASSERT_NE(wizard.site(), nullptr);
    EXPECT_EQ(wizard.site()->Title(), QStringLiteral("Il mio sito"));
    // Loading fills the panels too, and that must not count as a change by the user.
    EXPECT_FALSE(wizard.ProjectModified());
    EXPECT_TRUE(sectionsEnabled());
}

TEST_F(ProjectOpeningTest, OpeningWithoutAFileIsRefused)
{
    EXPECT_FALSE(ProjectOpening::Store(wizard, Choice::ExistingProject, {}));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text, GetResText(2002));
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Warning);
    EXPECT_EQ(wizard.site(), nullptr);
}

TEST_F(ProjectOpeningTest, AProjectThatCannotBeLoadedLeavesNoDocument)
{
    const QString path = folder.write(QStringLiteral("rotto.vkd"), QByteArray("not a project"));
    // The second attempt proves that the first left nothing behind: a document kept by mistake
    // would be taken as already open, and Store would succeed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        prompter.clear();
        EXPECT_FALSE(ProjectOpening::Store(wizard, Choice::ExistingProject, path));
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown().first().text, path + QStringLiteral("\r\r") + GetResText(2));
        EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Warning);
        EXPECT_EQ(wizard.site(), nullptr) << "nothing is left to save over the project later";
        EXPECT_FALSE(sectionsEnabled());
        EXPECT_TRUE(journal.isEmpty()) << "the panels keep what they showed";
    }
}

TEST_F(ProjectOpeningTest, WhatTheLoadHadToSayIsShownAndTheProjectOpens)
{
    MemoryCredentialStore keyring;
    // Puts the memory store in place for both the save below and the later load.
    CredentialStoreScope keyringScope(keyring);
    const QString path = folder.file(QStringLiteral("progetto.vkd"));
    {
        Site site;
        site.setFTPPassword(QStringLiteral("segreta"));
        site.setFTPSavePassword(true);
        ASSERT_TRUE(site.Save(path));
    }
    // Switched off after the save has worked, so that the trouble belongs to the load alone.
    keyring.setAvailable(false);
    EXPECT_TRUE(ProjectOpening::Store(wizard, Choice::ExistingProject, path));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, GetResText(2022));
    EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Information);
    EXPECT_EQ(prompter.shown()[0].buttons, Prompter::Buttons::Ok);
    ASSERT_NE(wizard.site(), nullptr);
}

TEST_F(ProjectOpeningTest, ComingBackToThePanelKeepsTheDocument)
{
    ASSERT_TRUE(ProjectOpening::Store(wizard, Choice::NewProject, {}));
    Site *site = wizard.site();
    site->setTitle(QStringLiteral("cambiato"));
    // Cleared on purpose. Creating a project again would set the flag and add a load entry, as the
    // first test shows, so both would betray a replaced document.
    wizard.SetModified(false);
    journal.clear();

    ASSERT_TRUE(ProjectOpening::Store(wizard, Choice::NewProject, {}));
    EXPECT_EQ(wizard.site(), site);
    EXPECT_EQ(wizard.site()->Title(), QStringLiteral("cambiato"));
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_FALSE(wizard.ProjectModified());
}

} // namespace
