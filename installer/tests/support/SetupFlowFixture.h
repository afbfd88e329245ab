#pragma once

#include "DesktopIntegration.h"
#include "PromptedSetupQuestions.h"
#include "RegistryStore.h"
#include "ScriptedPrompter.h"
#include "SetupLog.h"
#include "SetupTestSupport.h"
#include "SetupTexts.h"
#include "SetupWizard.h"
#include "TestZip.h"
#include "Uninstaller.h"

#include <QFile>
#include <gtest/gtest.h>

#include <optional>

// An installer run in a sandbox: the setup medium written by the test, the
// wizard driven through its pages, the messages answered from a script.
class SetupFlowFixture : public testing::Test
{
public:
    using Answer = Prompter::Answer;
    using Page = SetupWizard::Page;

    SetupFlowFixture()
        : m_scope(m_prompter)
    {
        WriteSetupLog(QStringLiteral("Setup Log File: test"), ErrorState::none(), LogMode::StartAnew);
        prepare(m_wizard);
    }

    static void prepare(SetupWizard &wizard)
    {
        wizard.SetupProgramName = QStringLiteral("vkdsetup");
        wizard.setEventPump({});
    }

    QString medium(const QString &name) const { return m_sandbox.setupFolder() + QLatin1Char('/') + name; }
    // The default destination, a folder of its own in the user's library folder.
    QString destination() const { return m_sandbox.home() + QStringLiteral("/.local/lib/Lumbra"); }
    QString systemFolder() const { return m_sandbox.home() + QStringLiteral("/.local/lib"); }
    QString menuGroup() const { return m_sandbox.dataHome() + QStringLiteral("/applications/vantrel"); }
    QString userData() const { return m_sandbox.dataHome() + QStringLiteral("/Lumbra"); }

    static QByteArray programScript() { return "#!/bin/sh\nexit 0\n"; }

    // The medium as the build makes it, with the optional archives of
    // bullets, cursors and textures absent.
    void writeMedium()
    {
        ASSERT_TRUE(WriteZip(medium("CTLFiles.001"),
                             {ZipEntry::file("vkdsetup", VersionedFile("1.0.0.0", programScript()), 0755)}));
        ASSERT_TRUE(WriteZip(medium("EXEFiles.001"), {ZipEntry::file("lumbra", programScript(), 0755),
                                                       ZipEntry::file("Models.ini", "[Vertical]\r\nModerni;1\r\n")}));
        ASSERT_TRUE(WriteZip(medium("RESFiles.001"), {ZipEntry::file("engine.js", "var x;"),
                                                       ZipEntry::file("login.php", "<?php")}));
        ASSERT_TRUE(WriteZip(medium("MODFiles.001"),
                             {ZipEntry::folder("Models/"), ZipEntry::folder("Models/Vertical/"),
                              ZipEntry::file("Models/Vertical/index.html", "<html>[QX_CONTENT]</html>"),
                              ZipEntry::folder("help/"), ZipEntry::file("help/index.html", "<h1>Guida</h1>"),
                              ZipEntry::file("fonts/fonts.conf", "<fontconfig/>")}));
        ASSERT_TRUE(WriteZip(medium("FLGFiles.001"), {ZipEntry::file("italiano.gif", "GIF89a")}));
        QFile licence(medium("LumbraLic.txt"));
        ASSERT_TRUE(licence.open(QIODevice::WriteOnly));
        licence.write("Contratto di licenza\r\nVantrel Lumbra\r\n");
    }

    // The home folder as it is before anything is installed: every file and
    // folder in it, listed once (by the first installation, unless a test
    // lists it before).
    void listHomeBefore()
    {
        if (!m_homeBefore)
            m_homeBefore = TreeOf(m_sandbox.home());
    }

    // Welcome, licence, destination, Install.
    void install(SetupWizard &wizard, const QString &path = {})
    {
        listHomeBefore();
        wizard.Load(m_sandbox.setupFolder());
        wizard.Next();
        wizard.Next();
        ASSERT_EQ(wizard.CurrentPage(), Page::Destination);
        if (!path.isEmpty())
            wizard.setPath(path);
        wizard.Next();
    }
    void install(const QString &path = {}) { install(m_wizard, path); }

    // Presses Fine on the finished page: the program's exit code.
    static int finish(SetupWizard &wizard)
    {
        int exitCode = -1;
        QObject::connect(&wizard, &SetupWizard::finished, [&](int code) { exitCode = code; });
        wizard.Next();
        return exitCode;
    }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (const Prompter::Message &message : m_prompter.shown())
            texts.append(message.text);
        return texts;
    }

    // What a complete installation leaves in the destination.
    static QStringList InstalledTree()
    {
        return {"Flags/", "Flags/italiano.gif", "Models.ini", "Models/", "Models/Vertical/",
                "Models/Vertical/index.html", "fonts/", "fonts/fonts.conf", "help/", "help/index.html", "lumbra",
                "lumbra.png", "res/", "res/engine.js", "res/login.php", "vkdUninst.dat"};
    }

    bool registered() const
    {
        return RegistryStore(RegistryRoot::LocalMachine).read().hasKey(Uninstaller::UninstallKey);
    }

    QByteArray mimeApps() const
    {
        QFile file(DesktopIntegration::mimeAppsListPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The home folder holds exactly what it held before the installation,
    // and what the test names besides (the user's own work).
    void expectHomeAsBefore(const QStringList &usersOwn = {}) const
    {
        ASSERT_TRUE(m_homeBefore.has_value()) << "the home folder was not listed before the installation";
        QStringList expected = *m_homeBefore + usersOwn;
        expected.removeDuplicates();
        expected.sort();
        const QStringList now = TreeOf(m_sandbox.home());
        QStringList added, removed;
        for (const QString &name : now)
            if (!expected.contains(name))
                added.append(name);
        for (const QString &name : expected)
            if (!now.contains(name))
                removed.append(name);
        EXPECT_TRUE(added.isEmpty() && removed.isEmpty()) << "left behind: " << added.join(' ').toStdString()
                                                          << "\ngone: " << removed.join(' ').toStdString();
    }

    // Nothing of Lumbra is left: not in the destination, the menu, the
    // desktop, the type database, mimeapps.list, the uninstall entries or the
    // system folder; the folders made for it are gone too.
    void expectNothingLeft(const QString &dest) const
    {
        EXPECT_FALSE(QFileInfo::exists(dest)) << TreeOf(dest).join(' ').toStdString();
        EXPECT_FALSE(registered());
        expectHomeAsBefore();
    }

    SetupSandbox m_sandbox;
    std::optional<QStringList> m_homeBefore;
    ScriptedPrompter m_prompter;
    PrompterScope m_scope;
    PromptedSetupQuestions m_questions;
    SetupWizard m_wizard;
};
