/*
 * Checks that HTML measured in a separate process comes out with the same pixels as in the test's
 * own process, and that a text or process that goes wrong gives an outcome other than a
 * measurement while later texts are still measured. The fixture holds both measurers and gives
 * them the same page and box. To disturb a measurement, tests set a callback that receives the
 * measuring process's id as a text is handed over, and stop, slow or kill the process from there
 * by signal. The callback must therefore be set before the text is measured.
 */
#include "MeasuringProcess.h"

#include "AppError.h"
#include "CurrentFolder.h"
#include "DivMeasurer.h"
#include "MeasuringLimitsScope.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "WhileMeasuring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

namespace {

const QString MeasuredPage = QStringLiteral(LUMBRA_SOURCE_DIR "/data/res/_blank.html");
const QString MeasuredBox = QStringLiteral("width:400");

// Rules of long selectors over divisions nested 300 deep: the measuring
// engine tries every rule on every element up through all its ancestors,
// minutes for 16 KB.
QString longSelectorsOverNestedDivisions()
{
    // The content has no section element, so the selector can't match, and the search through the
    // ancestors ends in failure for each span. The divisions are left open, which puts all 1100
    // spans inside the innermost of the 300.
    return QStringLiteral("<style>section div div div div div div div div div span{color:red}</style>")
           + QStringLiteral("<div>").repeated(300) + QStringLiteral("<span>x</span>").repeated(1100);
}

// Holds a process back from the processor as a machine busy with other
// work does: it runs about one millisecond in thirty, so that a second of
// its processor time takes most of a minute by the clock.
class BusyMachine
{
public:
    explicit BusyMachine(pid_t process)
        : m_thread([this, process] {
              // A failed SIGSTOP, as when the process is already gone, ends the loop, so the
              // thread doesn't go on signalling until the destructor runs.
              while (!m_done && ::kill(process, SIGSTOP) == 0) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(29));
                  ::kill(process, SIGCONT);
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
              ::kill(process, SIGCONT);
          })
    {
    }
    ~BusyMachine()
    {
        // The flag must be set before the join, or the join would wait for as long as the process
        // lives. A round under way is finished first, about 30 ms at most on an idle machine, and
        // its SIGCONT leaves the process running.
        m_done = true;
        m_thread.join();
    }
    // The thread's function holds this, so the object has to stay where it was built.
    BusyMachine(const BusyMachine &) = delete;
    BusyMachine &operator=(const BusyMachine &) = delete;

private:
    // Declared before the thread, and so initialised before it: the thread reads the flag as soon
    // as it starts.
    std::atomic<bool> m_done = false;
    std::thread m_thread;
};

class MeasuringInItsProcess : public testing::Test
{
protected:
    MeasuringProcess::Measure measured(const QString &content,
                                       MeasuringProcess::Side side = MeasuringProcess::Side::Height)
    {
        return m_process.measure(MeasuredPage, MeasuredBox, content, side);
    }

    // What a measurer in this process gives the content.
    int here(const QString &content, MeasuringProcess::Side side = MeasuringProcess::Side::Height)
    {
        return m_measurer.measure(MeasuredBox, content, side == MeasuringProcess::Side::Height);
    }

    // The order matters: the scope takes the folder's path, so the folder comes first. Destruction
    // runs the other way, so both measurers are gone before the scope ends, and the scope ends
    // before the folder goes.
    TestFolder m_folder;
    CurrentFolderScope m_scope{m_folder.path()};
    DivMeasurer m_measurer{MeasuredPage};
    MeasuringProcess m_process{MeasuringLimitsScope::small()};
};

} // namespace

TEST_F(MeasuringInItsProcess, MeasuresAsTheMeasurerOfThisProcess)
{
    // A picture named relative to the current folder is read there.
    m_folder.write(QStringLiteral("alta.png"), TestPictures::encoded(TestPictures::numbered(20, 300), "PNG"));
    struct Case
    {
        const char *content;
        MeasuringProcess::Side side;
    };
    const Case cases[] = {
        {"<p>Una riga</p><p>e un'altra, più lunga, che va a capo nel riquadro stretto</p>", MeasuringProcess::Side::Height},
        {"<img src=\"alta.png\">", MeasuringProcess::Side::Height},
        {"Parola_lunghissima_senza_spazi_che_non_va_a_capo", MeasuringProcess::Side::Width},
        {"àèìòù €", MeasuringProcess::Side::Height},
    };
    for (const Case &c : cases) {
        const QString content = QString::fromUtf8(c.content);
        const MeasuringProcess::Measure measure = measured(content, c.side);
        EXPECT_EQ(measure.outcome, MeasuringProcess::Outcome::Measured) << c.content;
        EXPECT_EQ(measure.pixels, here(content, c.side)) << c.content;
    }
    // The comparison above would also hold if neither measurer found the picture. It is 300 pixels
    // high, so a height of at least 300 shows that it was really read.
    EXPECT_GE(measured(QStringLiteral("<img src=\"alta.png\">")).pixels, 300);
}

TEST_F(MeasuringInItsProcess, ATextPastItsProcessorTimeIsNoMeasurementAndTheNextIsMeasured)
{
    const MeasuringProcess::Measure costly = measured(longSelectorsOverNestedDivisions());
    EXPECT_EQ(costly.outcome, MeasuringProcess::Outcome::PastLimit);
    // The outcome alone doesn't show that the text was given its time; at least one second of
    // processor time must have been used before it was given up.
    EXPECT_GE(costly.processorTime, std::chrono::seconds(1));
    const MeasuringProcess::Measure next = measured(QStringLiteral("<p>dopo</p>"));
    EXPECT_EQ(next.outcome, MeasuringProcess::Outcome::Measured);
    EXPECT_EQ(next.pixels, here(QStringLiteral("<p>dopo</p>")));
}

TEST_F(MeasuringInItsProcess, ATextPastItsProcessorTimeOnABusyMachineIsPastItsLimitNotEnded)
{
    // Built inside the callback because the process id is known only there. The check for an
    // existing one keeps a later handing over from starting a second thread.
    std::unique_ptr<BusyMachine> busy;
    m_process.setHandedOver([&busy](qint64 processId) {
        if (!busy)
            busy = std::make_unique<BusyMachine>(pid_t(processId));
    });
    const auto start = std::chrono::steady_clock::now();
    const MeasuringProcess::Measure costly = measured(longSelectorsOverNestedDivisions());
    const auto took = std::chrono::steady_clock::now() - start;
    // Joins the signalling thread before the checks, so the process is no longer being held back
    // when the fixture takes it down.
    busy.reset();
    // Running 1 ms in 30, the process needs about 30 s by the clock for one second of processor
    // time. PastLimit, not Ended, shows that such slowness isn't taken for a process that has
    // stopped. The clock time is only printed on failure.
    EXPECT_EQ(costly.outcome, MeasuringProcess::Outcome::PastLimit)
        << std::chrono::duration_cast<std::chrono::seconds>(took).count() << " s by the clock";
    EXPECT_GE(costly.processorTime, std::chrono::seconds(1));
}

TEST_F(MeasuringInItsProcess, AProcessThatStopsIsGivenUpAndTheNextTextStartsAnother)
{
    qint64 stopped = 0;
    m_process.setHandedOver([&stopped](qint64 processId) {
        // Only the first process is stopped: the id is kept once the signal has been sent, and a
        // nonzero id turns later calls away.
        if (stopped == 0 && ::kill(pid_t(processId), SIGSTOP) == 0)
            stopped = processId;
    });
    EXPECT_EQ(measured(QStringLiteral("<p>prima</p>")).outcome, MeasuringProcess::Outcome::Ended);
    // Without this a process that ended for some other reason would pass for the stopped one.
    ASSERT_NE(stopped, 0);
    m_process.setHandedOver({});
    const MeasuringProcess::Measure next = measured(QStringLiteral("<p>dopo</p>"));
    EXPECT_EQ(next.outcome, MeasuringProcess::Outcome::Measured);
    EXPECT_EQ(next.pixels, here(QStringLiteral("<p>dopo</p>")));
}

TEST_F(MeasuringInItsProcess, AThreadThatServesItsWindowsServesThemAllAlongAndTheTextsTheyAskFor)
{
    // The process held back (stopped) as it gets the text, as a text of
    // seconds holds it: the thread serves its windows again and again
    // meanwhile; a text asked for from within them (a window repainted
    // measures its caption) is measured there and then, by another
    // process.  Once they have been served a few times the process goes
    // on, and the held text is measured as well.
    pid_t held = 0;
    m_process.setHandedOver([&held](qint64 processId) {
        // The process that measures the inner text is handed over while held is already set, so it
        // isn't stopped as well.
        if (held == 0 && ::kill(pid_t(processId), SIGSTOP) == 0)
            held = pid_t(processId);
    });
    int served = 0;
    MeasuringProcess::Measure within;
    const WhileMeasuring serving([&] {
        // The count goes up before it is compared, so a call that comes during the inner
        // measurement finds 2 or more and doesn't start yet another one.
        if (++served == 1)
            within = measured(QStringLiteral("<p>dentro</p>"));
        // Nothing else wakes the held process. Waiting for the fifth call proves that the windows
        // are served repeatedly, not just once.
        if (served == 5 && held != 0)
            ::kill(held, SIGCONT);
    });
    const MeasuringProcess::Measure measure = measured(QStringLiteral("<p>prima</p>"));
    ASSERT_NE(held, 0);
    EXPECT_GE(served, 5);
    EXPECT_EQ(measure.outcome, MeasuringProcess::Outcome::Measured);
    EXPECT_EQ(measure.pixels, here(QStringLiteral("<p>prima</p>")));
    EXPECT_EQ(within.outcome, MeasuringProcess::Outcome::Measured);
    EXPECT_EQ(within.pixels, here(QStringLiteral("<p>dentro</p>")));
    EXPECT_EQ(measured(QStringLiteral("<p>dopo</p>")).pixels, here(QStringLiteral("<p>dopo</p>")));
}

TEST_F(MeasuringInItsProcess, AProcessEndedWhileItMeasuresIsNoMeasurementAndTheNextTextStartsAnother)
{
    qint64 ended = 0;
    m_process.setHandedOver([&ended](qint64 processId) {
        if (ended == 0 && ::kill(pid_t(processId), SIGKILL) == 0)
            ended = processId;
    });
    // The costly text keeps the process busy far longer than the signal takes to arrive, so it
    // can't answer before it is killed.
    EXPECT_EQ(measured(longSelectorsOverNestedDivisions()).outcome, MeasuringProcess::Outcome::Ended);
    ASSERT_NE(ended, 0);
    qint64 next = 0;
    // Replaces the killing callback with one that only notes the id, so that the last check can
    // tell the new process from the killed one.
    m_process.setHandedOver([&next](qint64 processId) { next = processId; });
    const MeasuringProcess::Measure measure = measured(QStringLiteral("<p>dopo</p>"));
    EXPECT_EQ(measure.outcome, MeasuringProcess::Outcome::Measured);
    EXPECT_EQ(measure.pixels, here(QStringLiteral("<p>dopo</p>")));
    EXPECT_NE(next, ended);
}

TEST_F(MeasuringInItsProcess, ATextPastItsMemoryIsNoMeasurementAndTheNextIsMeasured)
{
#if defined(__SANITIZE_ADDRESS__) || (defined(__has_feature) && __has_feature(address_sanitizer))
    GTEST_SKIP() << "under AddressSanitizer the measuring process's memory is not limited";
#endif
    // A separate measuring process with a memory limit of 16 << 20, that is 16,777,216, so the
    // fixture's own keeps its usual limits.
    MeasuringProcess scant(MeasuringLimitsScope::small(qint64(16) << 20));
    // Seven characters 150,000 times make 1,050,000 characters, over 2 MB as UTF-16 even before
    // any layout.
    const QString words = QStringLiteral("parola ").repeated(150000);
    const MeasuringProcess::Measure costly = scant.measure(MeasuredPage, MeasuredBox, words, MeasuringProcess::Side::Height);
    // Running out of memory may show as either kind of failure, so only a successful measurement
    // is ruled out.
    EXPECT_NE(costly.outcome, MeasuringProcess::Outcome::Measured);
    const MeasuringProcess::Measure next =
        scant.measure(MeasuredPage, MeasuredBox, QStringLiteral("<p>dopo</p>"), MeasuringProcess::Side::Height);
    EXPECT_EQ(next.outcome, MeasuringProcess::Outcome::Measured);
    EXPECT_EQ(next.pixels, here(QStringLiteral("<p>dopo</p>")));
}

TEST_F(MeasuringInItsProcess, AMissingBlankPageIsAnErrorAndTheProcessMeasuresOn)
{
    // Nothing wrote this page into the test's folder, so the path leads nowhere. That is thrown as
    // an error, not returned as an outcome, and the same object must still measure with the real
    // page afterwards.
    EXPECT_THROW((void)m_process.measure(m_folder.file(QStringLiteral("_blank.html")), MeasuredBox,
                                         QStringLiteral("x"), MeasuringProcess::Side::Height),
                 AppError);
    EXPECT_EQ(measured(QStringLiteral("x")).outcome, MeasuringProcess::Outcome::Measured);
}
