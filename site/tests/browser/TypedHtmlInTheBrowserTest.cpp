// Typed HTML measured in the browser its visitors use, through the
// measuring process: what the browser may load and run, its limits, and a
// browser that ends, stops or is missing.

#include "BrowserMeasurer.h"
#include "ChromiumBrowser.h"
#include "CurrentFolder.h"
#include "EnvironmentVariable.h"
#include "MeasuringProcess.h"
#include "MeasuringLimitsScope.h"
#include "ProcessGroupUsage.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "TypedTextPage.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <dirent.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace {

using TypedTextPage::BlankPage;
using TypedTextPage::Box;

struct ProcessState
{
    pid_t id = 0;
    char state = 0;
    pid_t parent = 0;
    pid_t group = 0;
};

// Every process, as /proc tells it.
std::vector<ProcessState> processes()
{
    std::vector<ProcessState> found;
    DIR *proc = opendir("/proc");
    while (const dirent *entry = proc ? readdir(proc) : nullptr) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(entry->d_name)));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // Fields 3 to 5 of proc(5): the state, the parent, the group.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2)
            found.push_back({pid_t(QByteArray(entry->d_name).toInt()), fields[0].at(0), pid_t(fields[1].toInt()),
                             pid_t(fields[2].toInt())});
    }
    if (proc)
        closedir(proc);
    return found;
}

// The process groups of the browsers the measuring process started: its
// children, each the leader of a group of its own.
std::vector<pid_t> browserGroupsOf(pid_t measurer)
{
    std::vector<pid_t> groups;
    for (const ProcessState &process : processes()) {
        if (process.parent == measurer && process.group == process.id && process.state != 'Z')
            groups.push_back(process.group);
    }
    return groups;
}

// The first of them, 0 when none runs.
pid_t browserGroupOf(pid_t measurer)
{
    const std::vector<pid_t> groups = browserGroupsOf(measurer);
    return groups.empty() ? 0 : groups.front();
}

// Whether every process of the group has ended.
bool endedAll(pid_t group)
{
    for (const ProcessState &process : processes()) {
        if (process.group == group && process.state != 'Z')
            return false;
    }
    return true;
}

// Waits until every process of the groups has ended, as a kill leaves them.
void waitUntilEnded(const std::vector<pid_t> &groups)
{
    for (int waitedMs = 0; !std::all_of(groups.begin(), groups.end(), endedAll); waitedMs += 10) {
        ASSERT_LT(waitedMs, 60000);
        usleep(10000);
    }
}

// A megabyte of short paragraphs: seconds of the browser's processor time.
QString costlyText()
{
    return QStringLiteral("<p>x</p>").repeated(125000);
}

class TypedHtmlInTheBrowser : public testing::Test
{
protected:
    MeasuringProcess::Measure measured(const QString &content) { return TypedTextPage::measured(m_process, content); }

    TestFolder m_folder;
    CurrentFolderScope m_scope{m_folder.path()};
    MeasuringProcess m_process{MeasuringLimitsScope::small()};
};

TEST_F(TypedHtmlInTheBrowser, NoScriptRunsAndNothingOutsideTheTextsFolderIsLoaded)
{
    // A picture of the folder is laid out at its own size; one beside the
    // folder, reached by ".." or by a link, or one of another site, is
    // refused: the browser lays out its empty sign.  A script that would
    // add a tall block adds nothing.
    const QByteArray tall = TestPictures::encoded(TestPictures::numbered(20, 300), "PNG");
    m_folder.write(QStringLiteral("alta.png"), tall);
    TestFolder outside;
    const QString outsidePicture = outside.write(QStringLiteral("fuori.png"), tall);
    ASSERT_TRUE(QFile::link(outsidePicture, m_folder.file(QStringLiteral("link.png"))));
    const QString beside = QDir(m_folder.path()).relativeFilePath(outsidePicture);

    const MeasuringProcess::Measure inside = measured(QStringLiteral("<img src=\"alta.png\">"));
    ASSERT_EQ(inside.outcome, MeasuringProcess::Outcome::Measured) << inside.failure.toStdString();
    EXPECT_GE(inside.pixels, 300);
    for (const QString &refused : {beside, QStringLiteral("link.png"), QStringLiteral("/../") + beside,
                                   QStringLiteral("file://") + outsidePicture,
                                   QStringLiteral("http://127.0.0.1:9/alta.png")}) {
        const MeasuringProcess::Measure measure = measured(QStringLiteral("<img src=\"") + refused + QStringLiteral("\">"));
        ASSERT_EQ(measure.outcome, MeasuringProcess::Outcome::Measured) << refused.toStdString();
        EXPECT_LT(measure.pixels, 100) << refused.toStdString();
    }
    const MeasuringProcess::Measure script = measured(
        QStringLiteral("uno<script>document.write('<div style=\"height:5000px\"></div>')</script>"
                       "<img src=\"x.png\" onerror=\"this.style.height='5000px'\">"));
    ASSERT_EQ(script.outcome, MeasuringProcess::Outcome::Measured) << script.failure.toStdString();
    EXPECT_LT(script.pixels, 100);
}

TEST_F(TypedHtmlInTheBrowser, ATextPastItsProcessorTimeIsNoMeasurementAndTheNextIsMeasured)
{
    // A second of processor time for any text: the browser is ended past
    // it, and the next text starts a new one.
    const MeasuringProcess::Measure costly = measured(costlyText());
    EXPECT_EQ(costly.outcome, MeasuringProcess::Outcome::PastLimit);
    const MeasuringProcess::Measure next = measured(QStringLiteral("<p>dopo</p>"));
    EXPECT_EQ(next.outcome, MeasuringProcess::Outcome::Measured) << next.failure.toStdString();
    EXPECT_GT(next.pixels, 10);
}

TEST_F(TypedHtmlInTheBrowser, ABrowserEndedWhileItMeasuresCostsTheTextNothing)
{
    // A browser ended from outside once it works on the text (its own
    // crash, a person's kill): nobody can tell that from the text's doing,
    // so the text is measured again in new browsers, as high as ever.  (A
    // text of some work, within the usual limits: it is measured twice.)
    m_process.setLimits(MeasuringProcess::Limits());
    const QString text = QStringLiteral("<p>riga</p>").repeated(2000);
    const MeasuringProcess::Measure quiet = measured(text);
    ASSERT_EQ(quiet.outcome, MeasuringProcess::Outcome::Measured) << quiet.failure.toStdString();
    m_process.setHandedOver([](qint64 measurer) {
        const std::vector<pid_t> groups = browserGroupsOf(pid_t(measurer));
        ASSERT_FALSE(groups.empty());
        const qint64 before = ProcessGroupUsage::of(groups).processorNanoseconds;
        // Ended once it has worked on the text: the text was handed over,
        // not waiting to be.
        for (int waitedMs = 0; ProcessGroupUsage::of(groups).processorNanoseconds == before; waitedMs += 1) {
            ASSERT_LT(waitedMs, 600000);
            usleep(1000);
        }
        ::kill(-groups.front(), SIGKILL);
    });
    const MeasuringProcess::Measure again = measured(text);
    m_process.setHandedOver({});
    EXPECT_EQ(again.outcome, MeasuringProcess::Outcome::Measured) << again.failure.toStdString();
    EXPECT_EQ(again.pixels, quiet.pixels);
}

TEST_F(TypedHtmlInTheBrowser, ABrowserThatEndsOnEveryTryIsNoMeasurementAndTheNextTextIsMeasured)
{
    // Chromium, while a file "finisce" is in a folder of the test, ends as
    // it starts: the text is not measured, the reply says which browser
    // failed, the measuring process and this one live, and the next text
    // is measured in new browsers.  (A browser that ends on its own, each
    // time, rather than one a thread of the test would have to catch.)
    TestFolder browserFolder;
    const QString ending = browserFolder.file(QStringLiteral("finisce"));
    const QString chromium = ChromiumBrowser::program();
    ASSERT_FALSE(chromium.isEmpty());
    const QString endingChromium = browserFolder.write(
        QStringLiteral("chromium"), QStringLiteral("#!/bin/sh\n[ -e '%1' ] && exit 1\nexec '%2' \"$@\"\n")
                                        .arg(ending, chromium)
                                        .toLocal8Bit());
    ASSERT_TRUE(QFile::setPermissions(endingChromium, QFile::ReadOwner | QFile::ExeOwner));
    const EnvironmentVariable chosenBrowser("LUMBRA_MEASURING_BROWSER", QFile::encodeName(endingChromium));
    pid_t measurer = 0;
    m_process.setHandedOver([&measurer](qint64 id) { measurer = pid_t(id); });
    ASSERT_EQ(measured(QStringLiteral("prima")).outcome, MeasuringProcess::Outcome::Measured);

    browserFolder.write(QStringLiteral("finisce"), QByteArray());
    const std::vector<pid_t> groups = browserGroupsOf(measurer);
    ASSERT_FALSE(groups.empty());
    for (const pid_t group : groups)
        ASSERT_EQ(::kill(-group, SIGKILL), 0);
    waitUntilEnded(groups);
    const MeasuringProcess::Measure ended = measured(QStringLiteral("<p>testo</p>"));
    EXPECT_EQ(ended.outcome, MeasuringProcess::Outcome::Ended);
    EXPECT_TRUE(ended.failure.contains(QStringLiteral("Chromium"))) << ended.failure.toStdString();

    ASSERT_TRUE(QFile::remove(ending));
    const MeasuringProcess::Measure next = measured(QStringLiteral("<p>dopo</p>"));
    EXPECT_EQ(next.outcome, MeasuringProcess::Outcome::Measured) << next.failure.toStdString();
    EXPECT_GT(next.pixels, 10);
}

TEST_F(TypedHtmlInTheBrowser, ABrowserThatEndedWhileIdleCostsTheNextTextNothing)
{
    // Ended between two texts (its own crash, or a person's kill): the
    // next text is measured in a new browser, as if nothing had happened.
    pid_t measurer = 0;
    m_process.setHandedOver([&measurer](qint64 id) { measurer = pid_t(id); });
    const MeasuringProcess::Measure first = measured(QStringLiteral("<p>testo</p>"));
    ASSERT_EQ(first.outcome, MeasuringProcess::Outcome::Measured) << first.failure.toStdString();
    const pid_t group = browserGroupOf(measurer);
    ASSERT_GT(group, 0);
    ASSERT_EQ(::kill(-group, SIGKILL), 0);
    // Idle: the whole group has ended before the next text is handed over,
    // the leader left for the measuring process to reap.
    waitUntilEnded({group});
    const MeasuringProcess::Measure again = measured(QStringLiteral("<p>testo</p>"));
    EXPECT_EQ(again.outcome, MeasuringProcess::Outcome::Measured) << again.failure.toStdString();
    EXPECT_EQ(again.pixels, first.pixels);
    EXPECT_NE(browserGroupOf(measurer), group);
}

TEST(TypedHtmlMeasuredInABrowser, LeavesNothingInTheTemporaryFolderOrTheHome)
{
    // Lumbra ends its measuring process with a kill, and the browsers go
    // with it: no profile, cache or folder of theirs is left behind, in the
    // temporary folder or the person's home, session after session.
    TestFolder folder;
    const CurrentFolderScope scope(folder.path());
    TestFolder temporary;
    TestFolder home;
    std::vector<pid_t> groups;
    {
        const EnvironmentVariable temporaryFolder("TMPDIR", QFile::encodeName(temporary.path()));
        const EnvironmentVariable homeFolder("HOME", QFile::encodeName(home.path()));
        const EnvironmentVariable cacheFolder("XDG_CACHE_HOME", QFile::encodeName(home.file(QStringLiteral(".cache"))));
        const EnvironmentVariable configFolder("XDG_CONFIG_HOME",
                                               QFile::encodeName(home.file(QStringLiteral(".config"))));
        const EnvironmentVariable dataFolder("XDG_DATA_HOME",
                                             QFile::encodeName(home.file(QStringLiteral(".local/share"))));
        MeasuringProcess process;
        pid_t measurer = 0;
        process.setHandedOver([&measurer](qint64 id) { measurer = pid_t(id); });
        const MeasuringProcess::Measure typed =
            process.measure(BlankPage, Box, QStringLiteral("<p>testo</p>"),
                            MeasuringProcess::Side::Height, MeasuringProcess::Engine::Browser);
        ASSERT_EQ(typed.outcome, MeasuringProcess::Outcome::Measured) << typed.failure.toStdString();
        groups = browserGroupsOf(measurer);
        process.end();
    }
    ASSERT_FALSE(groups.empty());
    waitUntilEnded(groups);
    for (const TestFolder *left : {&temporary, &home})
        EXPECT_EQ(QDir(left->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(TypedHtmlInTheBrowser, TheBrowsersStartOnABusyMachineIsChargedToNoText)
{
    // The first typed text starts the browsers while the machine is busy
    // with four times as many busy threads as it has cores: what the
    // browsers' start costs (and what Firefox does of its own just after)
    // is no text's, so a short text stays far within a second of processor
    // time, and is measured as high as on a quiet machine.
    std::atomic<bool> busy = true;
    std::vector<std::thread> load;
    for (unsigned i = 0; i < 4 * std::max(1u, std::thread::hardware_concurrency()); ++i)
        load.emplace_back([&busy] {
            while (busy)
                ;
        });
    const MeasuringProcess::Measure first = measured(QStringLiteral("<p>testo</p>"));
    busy = false;
    for (std::thread &thread : load)
        thread.join();
    EXPECT_EQ(first.outcome, MeasuringProcess::Outcome::Measured) << first.failure.toStdString();
    EXPECT_LT(first.browserProcessorTime, std::chrono::milliseconds(500));
    const MeasuringProcess::Measure quiet = measured(QStringLiteral("<p>testo</p>"));
    EXPECT_EQ(first.pixels, quiet.pixels);
}

TEST_F(TypedHtmlInTheBrowser, TextLumbraWroteStartsNoBrowser)
{
    // Lumbra's own text, and so its start and a site without typed HTML,
    // costs no browser: it starts with the first typed text.
    pid_t measurer = 0;
    m_process.setHandedOver([&measurer](qint64 id) { measurer = pid_t(id); });
    const MeasuringProcess::Measure own =
        m_process.measure(BlankPage, Box, QStringLiteral("testo"), MeasuringProcess::Side::Height);
    ASSERT_EQ(own.outcome, MeasuringProcess::Outcome::Measured) << own.failure.toStdString();
    EXPECT_EQ(browserGroupOf(measurer), 0);
    const MeasuringProcess::Measure typed = measured(QStringLiteral("<p>testo</p>"));
    ASSERT_EQ(typed.outcome, MeasuringProcess::Outcome::Measured) << typed.failure.toStdString();
    EXPECT_GT(browserGroupOf(measurer), 0);
}

TEST(TypedHtmlInOneBrowser, WithoutItsNamespaceChromiumMeasuresAloneAndSaysWhichSettingGivesBoth)
{
    // A measurer that runs where the system gave it no namespace of its own
    // (here: the test's own process, which never asks for one) starts no
    // Firefox, whose driver's port another program could reach: Chromium
    // measures alone, and the measure says which setting gives both.
    TestFolder folder;
    BrowserMeasurer measurer;
    const BrowserMeasurer::Measure measure =
        measurer.measure(BlankPage, folder.path(), Box, QStringLiteral("<p>testo</p>"), true, {});
    EXPECT_EQ(measure.outcome, BrowserMeasurer::Outcome::Measured);
    EXPECT_GT(measure.pixels, 10);
    EXPECT_EQ(measurer.browserGroups().size(), 1u);
    EXPECT_TRUE(measure.withoutFirefox.contains(QStringLiteral("kernel.unprivileged_userns_clone")))
        << measure.withoutFirefox.toStdString();
}

TEST(TypedHtmlInOneBrowser, WithoutFirefoxChromiumMeasuresAloneAndSaysWhichPackageGivesBoth)
{
    TestFolder folder;
    const CurrentFolderScope scope(folder.path());
    const EnvironmentVariable missingFirefox("LUMBRA_MEASURING_FIREFOX",
                                             QFile::encodeName(folder.file(QStringLiteral("firefox-esr"))));
    MeasuringProcess process;
    const MeasuringProcess::Measure typed = process.measure(BlankPage, Box, QStringLiteral("<p>testo</p>"),
                                                            MeasuringProcess::Side::Height,
                                                            MeasuringProcess::Engine::Browser);
    EXPECT_EQ(typed.outcome, MeasuringProcess::Outcome::Measured) << typed.failure.toStdString();
    EXPECT_GT(typed.pixels, 10);
    EXPECT_TRUE(typed.withoutFirefox.contains(QStringLiteral("firefox-esr"))) << typed.withoutFirefox.toStdString();
}

TEST(TypedHtmlWithoutABrowser, IsNotMeasuredAndWhatLumbraWroteIsMeasuredAsEver)
{
    // A desktop without the browser: typed HTML is no measurement, which
    // the caller tells the person; Lumbra's own text is measured as ever.
    TestFolder folder;
    const CurrentFolderScope scope(folder.path());
    const EnvironmentVariable missingBrowser("LUMBRA_MEASURING_BROWSER",
                                             QFile::encodeName(folder.file(QStringLiteral("chromium"))));
    MeasuringProcess process;
    const MeasuringProcess::Measure typed = process.measure(BlankPage, Box, QStringLiteral("<p>testo</p>"),
                                                            MeasuringProcess::Side::Height,
                                                            MeasuringProcess::Engine::Browser);
    const MeasuringProcess::Measure own = process.measure(BlankPage, Box, QStringLiteral("testo"),
                                                          MeasuringProcess::Side::Height);
    EXPECT_EQ(typed.outcome, MeasuringProcess::Outcome::NoBrowser);
    EXPECT_EQ(own.outcome, MeasuringProcess::Outcome::Measured) << own.failure.toStdString();
    EXPECT_GT(own.pixels, 10);
}

} // namespace
