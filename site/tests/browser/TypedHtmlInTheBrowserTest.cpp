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
#include <cstdlib>
#include <dirent.h>
#include <iterator>
#include <poll.h>
#include <set>
#include <sys/wait.h>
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

// The processes whose environment holds LUMBRA_TEST_MARK=mark, as /proc
// tells it, but zombies: a measuring process started while the variable was
// set, its guard, its browsers and every process they started, whatever
// parent or group they have.
std::vector<pid_t> marked(const QByteArray &mark)
{
    const QByteArray variable = "LUMBRA_TEST_MARK=" + mark;
    std::vector<pid_t> found;
    for (const ProcessState &process : processes()) {
        QFile environ(QStringLiteral("/proc/%1/environ").arg(process.id));
        if (process.state == 'Z' || !environ.open(QIODevice::ReadOnly))
            continue;
        if (environ.readAll().split('\0').contains(variable))
            found.push_back(process.id);
    }
    return found;
}

// The name and command line of each process, for a test's message.
std::string described(const std::vector<pid_t> &pids)
{
    std::string text;
    for (const pid_t pid : pids) {
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        command.open(QIODevice::ReadOnly);
        text += std::to_string(pid) + ": " + command.readAll().replace('\0', ' ').left(160).toStdString() + "\n";
    }
    return text;
}

// How long the processes of a measuring process may take to end once it
// or the program that started it ended, its guard's work: ten times the
// slowest of these tests' readings, 1.24 s in 200 builds at loads of 6 to
// 138 (0.56 s at most at loads of 130 to 160).
constexpr int GoneGuardMs = 12500;

// Waits until no process holds the mark, within GoneGuardMs.
void waitUntilNoneMarked(const QByteArray &mark)
{
    for (int waitedMs = 0; !marked(mark).empty(); waitedMs += 50) {
        ASSERT_LT(waitedMs, GoneGuardMs) << described(marked(mark));
        usleep(50000);
    }
}

// The names of a folder's entries.
std::set<std::string> entriesOf(const QString &folder)
{
    std::set<std::string> names;
    for (const QString &name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        names.insert(name.toStdString());
    return names;
}

// A program that measures typed HTML, standing in for Lumbra: a process
// forked from this one, which measures texts in its own measuring process
// and then, where it ends at once, ends as the program would, leaving the
// measuring process to see its side of the socket close, else waits to be
// ended.  Made once the last text was handed over; measurer is the
// measuring process's id.
class StandInProgram
{
public:
    StandInProgram(const QStringList &texts, bool endsAtOnce)
    {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            ::close(ends[0]);
            MeasuringProcess process;
            // Each text's handing over, then its end.
            process.setHandedOver([ends](qint64 measurer) {
                const pid_t id = pid_t(measurer);
                (void)!::write(ends[1], &id, sizeof id);
            });
            for (const QString &text : texts) {
                (void)TypedTextPage::measured(process, text);
                const pid_t measured = 0;
                (void)!::write(ends[1], &measured, sizeof measured);
            }
            while (!endsAtOnce)
                pause();
            _exit(0);
        }
        ::close(ends[1]);
        m_said = ends[0];
        for (qsizetype handed = 0; m_pid > 0 && handed < texts.size();) {
            pid_t said = 0;
            if (::read(m_said, &said, sizeof said) != sizeof said) {
                m_measurer = 0;
                break;
            }
            if (said != 0) {
                m_measurer = said;
                ++handed;
            }
        }
    }
    ~StandInProgram()
    {
        ended(SIGKILL);
        ::close(m_said);
    }
    StandInProgram(const StandInProgram &) = delete;
    StandInProgram &operator=(const StandInProgram &) = delete;

    [[nodiscard]] pid_t measurer() const { return m_measurer; }
    // Whether the last text's measure has ended.
    [[nodiscard]] bool measured()
    {
        pollfd said{m_said, POLLIN, 0};
        return ::poll(&said, 1, 0) > 0;
    }
    // Ends the program with signal (0: waits for its own end), and reaps it.
    void ended(int signal)
    {
        if (m_pid <= 0)
            return;
        if (signal != 0)
            ::kill(m_pid, signal);
        while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
    pid_t m_measurer = 0;
    int m_said = -1;
};

// Waits until the browsers of the program's measuring process work on the
// last text they were handed, or it was measured before they were seen at
// it (a busy machine may hold this process up that long).
void waitUntilTheBrowsersWork(StandInProgram &program)
{
    std::vector<pid_t> groups;
    qint64 before = -1;
    for (int waitedMs = 0; !program.measured(); waitedMs += 1) {
        ASSERT_LT(waitedMs, 600000);
        groups = browserGroupsOf(program.measurer());
        const qint64 now = groups.empty() ? -1 : ProcessGroupUsage::of(groups).processorNanoseconds;
        if (before >= 0 && now > before)
            return;
        before = now;
        usleep(1000);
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
    // add a tall block adds nothing, nor one that would make a drawing
    // taller.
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
    m_folder.write(QStringLiteral("cresce.svg"),
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\"><script>"
                   "document.documentElement.setAttribute('height', '5000')</script></svg>");
    const MeasuringProcess::Measure script = measured(
        QStringLiteral("uno<script>document.write('<div style=\"height:5000px\"></div>')</script>"
                       "<img src=\"x.png\" onerror=\"this.style.height='5000px'\">"
                       "<object type=\"image/svg+xml\" data=\"cresce.svg\"></object>"));
    ASSERT_EQ(script.outcome, MeasuringProcess::Outcome::Measured) << script.failure.toStdString();
    EXPECT_LT(script.pixels, 100);
}

TEST_F(TypedHtmlInTheBrowser, AnEmbedOfAPageOrAFlashMovieIsMeasuredAtTheSizeItsAttributesGive)
{
    // Their box is their attributes' whatever the file holds; a Flash movie,
    // which no browser shows any more, and of which Firefox tells nothing,
    // holds its measure up no more than a page.
    m_folder.write(QStringLiteral("pagina.html"), "<p>una pagina</p>");
    m_folder.write(QStringLiteral("filmato.swf"), QByteArray("FWS\x06") + QByteArray(60, '\0'));
    for (const char *file : {"pagina.html", "filmato.swf"}) {
        const MeasuringProcess::Measure measure =
            measured(QStringLiteral("<embed src=\"%1\" width=\"320\" height=\"240\">").arg(QLatin1String(file)));
        ASSERT_EQ(measure.outcome, MeasuringProcess::Outcome::Measured) << file << ": " << measure.failure.toStdString();
        EXPECT_GE(measure.pixels, 240) << file;
        EXPECT_LT(measure.pixels, 300) << file;
    }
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

TEST(TypedHtmlMeasuringProcess, EndsWithTheProgramOrItselfAndTakesItsBrowsersAndTheirFilesAlong)
{
    // A program killed while its measuring process measures a costly text
    // in both browsers, or that process killed: the measuring process, its
    // browsers and every process they started (renderers, content
    // processes, crash helpers) end, wherever their parents went, and
    // nothing of theirs is left in the temporary folder or the shared
    // memory's folder, with or without the namespace.
    struct Case
    {
        const char *name;
        bool programKilled;
        const char *namespaceSetting;
    };
    const Case cases[] = {{"the program killed", true, nullptr},
                          {"the measuring process killed", false, nullptr},
                          {"the program killed, without the namespace", true, "off"},
                          {"the measuring process killed, without the namespace", false, "off"}};
    TestFolder folder;
    const CurrentFolderScope scope(folder.path());
    const std::set<std::string> sharedBefore = entriesOf(QStringLiteral("/dev/shm"));
    for (const Case &c : cases) {
        TestFolder temporary;
        const QByteArray mark = QByteArray::number(getpid()) + '-' + QByteArray::number(&c - cases);
        const EnvironmentVariable marking("LUMBRA_TEST_MARK", mark);
        const EnvironmentVariable temporaryFolder("TMPDIR", QFile::encodeName(temporary.path()));
        const EnvironmentVariable namespaceSetting("LUMBRA_MEASURING_NAMESPACE", c.namespaceSetting);
        // Its browsers started, it measures the costly text.
        StandInProgram program({QStringLiteral("<p>prima</p>"), costlyText()}, false);
        ASSERT_GT(program.measurer(), 0) << c.name;
        waitUntilTheBrowsersWork(program);
        ASSERT_FALSE(marked(mark).empty()) << c.name;
        if (c.programKilled) {
            program.ended(SIGKILL);
        } else {
            ASSERT_EQ(::kill(program.measurer(), SIGKILL), 0) << c.name;
        }
        waitUntilNoneMarked(mark);
        EXPECT_EQ(entriesOf(temporary.path()), std::set<std::string>()) << c.name;
    }
    std::set<std::string> sharedLeft;
    std::ranges::set_difference(entriesOf(QStringLiteral("/dev/shm")), sharedBefore,
                                std::inserter(sharedLeft, sharedLeft.end()));
    EXPECT_EQ(sharedLeft, std::set<std::string>());
}

TEST(TypedHtmlMeasuringProcess, BuildAfterBuildLeavesNothingBehind)
{
    // Build after build, each ending its measuring process in another way:
    // the program ends it (as it does at its end or between builds), the
    // program ends and closes its side of the socket, the program is
    // killed while it measures, or the measuring process is killed between
    // two texts.  Nothing of theirs is left in the temporary folder or the
    // shared memory's folder, with or without the namespace.
    // LUMBRA_MEASURING_BUILDS sets how many builds (eight by default).
    enum class End { ByTheProgram, ProgramEnded, ProgramKilled, MeasurerKilled };
    const int builds = qEnvironmentVariableIsSet("LUMBRA_MEASURING_BUILDS")
                           ? qEnvironmentVariableIntValue("LUMBRA_MEASURING_BUILDS")
                           : 8;
    TestFolder folder;
    const CurrentFolderScope scope(folder.path());
    TestFolder temporary;
    const EnvironmentVariable temporaryFolder("TMPDIR", QFile::encodeName(temporary.path()));
    const QByteArray mark = QByteArray::number(getpid()) + "-builds";
    const EnvironmentVariable marking("LUMBRA_TEST_MARK", mark);
    const std::set<std::string> sharedBefore = entriesOf(QStringLiteral("/dev/shm"));
    for (int build = 0; build < builds; ++build) {
        const End end = End(build % 4);
        const EnvironmentVariable namespaceSetting("LUMBRA_MEASURING_NAMESPACE", build % 8 < 4 ? nullptr : "off");
        const QString text = QStringLiteral("<p>costruzione %1</p>").arg(build);
        if (end == End::ProgramEnded || end == End::ProgramKilled) {
            StandInProgram program(end == End::ProgramKilled ? QStringList{text, costlyText()} : QStringList{text},
                                   end == End::ProgramEnded);
            ASSERT_GT(program.measurer(), 0) << build;
            if (end == End::ProgramKilled) {
                waitUntilTheBrowsersWork(program);
                program.ended(SIGKILL);
            } else {
                program.ended(0);
            }
        } else {
            MeasuringProcess process;
            pid_t measurer = 0;
            process.setHandedOver([&measurer](qint64 id) { measurer = pid_t(id); });
            const MeasuringProcess::Measure measure = TypedTextPage::measured(process, text);
            ASSERT_EQ(measure.outcome, MeasuringProcess::Outcome::Measured) << build << measure.failure.toStdString();
            if (end == End::MeasurerKilled)
                ASSERT_EQ(::kill(measurer, SIGKILL), 0) << build;
            else
                process.end();
        }
        waitUntilNoneMarked(mark);
    }
    EXPECT_EQ(entriesOf(temporary.path()), std::set<std::string>());
    std::set<std::string> sharedLeft;
    std::ranges::set_difference(entriesOf(QStringLiteral("/dev/shm")), sharedBefore,
                                std::inserter(sharedLeft, sharedLeft.end()));
    EXPECT_EQ(sharedLeft, std::set<std::string>());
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

TEST(TypedHtmlWithoutABrowser, TheReplyNamesThePackagesOfTheBrowsersThatAreMissing)
{
    // Without Chromium nothing measures; the reply names the packages that
    // give both browsers: Chromium's alone where Firefox is installed, both
    // where neither is.
    TestFolder folder;
    const CurrentFolderScope scope(folder.path());
    const EnvironmentVariable missingBrowser("LUMBRA_MEASURING_BROWSER",
                                             QFile::encodeName(folder.file(QStringLiteral("chromium"))));
    for (const bool withFirefox : {true, false}) {
        const EnvironmentVariable firefox("LUMBRA_MEASURING_FIREFOX",
                                          withFirefox ? QByteArray()
                                                      : QFile::encodeName(folder.file(QStringLiteral("firefox-esr"))));
        MeasuringProcess process;
        const MeasuringProcess::Measure typed = TypedTextPage::measured(process, QStringLiteral("<p>testo</p>"));
        EXPECT_EQ(typed.outcome, MeasuringProcess::Outcome::NoBrowser);
        EXPECT_EQ(typed.failure.toStdString(), withFirefox ? "chromium" : "chromium firefox-esr");
    }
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
