#pragma once

#include "MeasuringMessages.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/types.h>

// The measuring process, as browsers lay pages out apart from the window
// that shows them: the program lumbra-measurer beside ours, started on the
// first measurement and kept for the next, which measures each text with
// the measuring engine (MeasuringService) within limits of processor time
// and memory that the system enforces.  A text that passes a limit, or
// that the process ends on (a crash of the engine), is no measurement: the
// process is gone, the caller gives the text a height that holds it whole,
// and the next text starts a new process.  Nothing the engine does there
// can end or hold up this program: a process that stops answering and
// uses no processor time is ended after ten times the longest a text may
// take, by the clock; one that works is left to reach its limit, however
// long a busy machine makes that by the clock.  The measurements of all threads share one process, one at a time.
// A thread that serves its windows while it waits (WhileMeasuring) serves
// them all along; a text asked for from within them goes to a spare process.
class MeasuringProcess
{
public:
    // Which engine measures the text: Lumbra's own, for what Lumbra
    // wrote, or the browser, for HTML an author typed.
    enum class Engine { Own, Browser };

    // What one text may use, the least and for each character: processor
    // time, and memory beyond what the process holds (under
    // AddressSanitizer memory is not limited: see MeasuringService).  A
    // megabyte of short paragraphs, which the measuring engine's count
    // allows, takes some 10 seconds and 700 MB.  Typed HTML, which both
    // browsers lay out, may use more processor time, theirs counted: ten
    // times what the costliest of 685 real pages' first 24 KB takes them
    // on a quiet machine (a second, where most take 0.1 to 0.5 s).
    struct Limits
    {
        std::chrono::seconds leastProcessorTime{4};
        std::chrono::seconds leastBrowserProcessorTime{10};
        std::chrono::microseconds processorTimePerCharacter{10};
        qint64 leastMemoryBytes = qint64(512) << 20;
        qint64 memoryBytesPerCharacter = 1024;

        // The processor time a text of that many characters may use, in
        // whole seconds, in the engine that measures it.
        [[nodiscard]] std::chrono::seconds processorTimeFor(qsizetype characters, Engine engine) const;
        // The memory it may use, in bytes.
        [[nodiscard]] qint64 memoryFor(qsizetype characters) const;
    };

    // Which size of the text is measured.
    enum class Side { Height, Width };

    // How a measurement ended.
    enum class Outcome {
        Measured,
        // The text passed a limit of processor time or memory.
        PastLimit,
        // The process ended (crashed, or was ended from outside) or stopped
        // answering while it measured the text; for typed HTML, the
        // browser that measures it did.
        Ended,
        // Typed HTML, and no browser to measure it with.
        NoBrowser,
    };

    struct Measure
    {
        Outcome outcome = Outcome::Ended;
        int pixels = 0;
        // Measured, but only as the bound of what the content may take
        // (DivMeasurer::Size).
        bool bounded = false;
        // The processor time the process spent on the text.
        std::chrono::nanoseconds processorTime{0};
        // For typed HTML: the processor time the browsers spent on it.
        std::chrono::nanoseconds browserProcessorTime{0};
        // Why the text was not measured, where that is known (a browser's
        // failure, in its own words).
        QString failure;
        // Measured by Chromium alone: why Firefox did not measure it.
        QString withoutFirefox;
        // A page's measure: what each browser read of it (PageReadings).
        QStringList readings;
    };

    // With the default limits, or others.
    MeasuringProcess();
    explicit MeasuringProcess(const Limits &limits);
    ~MeasuringProcess();
    MeasuringProcess(const MeasuringProcess &) = delete;
    MeasuringProcess &operator=(const MeasuringProcess &) = delete;

    // The process every render host measures in.
    [[nodiscard]] static MeasuringProcess &shared();

    // The program, beside the running one.
    [[nodiscard]] static QString program();

    // Measures content in <div style="«style»"> on blankPage, pictures
    // resolved in the current folder (CurrentFolder).  Throws
    // AppError(FileNotFound) when the blank page or the program is missing.
    [[nodiscard]] Measure measure(const QString &blankPage, const QString &style, const QString &content, Side side,
                                  Engine engine = Engine::Own);
    // Measures the boxes of a built page that holds typed HTML in the
    // browsers: page, its whole HTML, built in folder; boxes, their ids;
    // typedTexts, how many typed texts it holds, each of which may take the
    // browsers what a text alone may.
    [[nodiscard]] Measure measurePage(const QString &page, const QString &folder, const QStringList &boxes,
                                      int typedTexts);

    [[nodiscard]] Limits limits() const;
    void setLimits(const Limits &limits);

    // Called with the process's id each time a text is handed to it, for a
    // test that ends the process from outside while it measures.
    using HandedOver = std::function<void(qint64 processId)>;
    void setHandedOver(HandedOver handedOver);

    // Ends the process: the next text starts a new one, in this program's
    // environment of that time.
    void end();

private:
    // Hands the process request, which may take it processorTime, and
    // waits for its reply.
    [[nodiscard]] Measure measured(const MeasuringMessages::Request &request, std::chrono::seconds processorTime);
    void start();
    void stop();
    // The process that measures the texts asked for while this one's thread
    // waits on it, with its limits; made on first use.
    [[nodiscard]] MeasuringProcess &spare();
    // Ends the process, if it has not ended, and reaps it: how it ended.
    [[nodiscard]] Outcome reaped();

    mutable std::mutex m_mutex;
    Limits m_limits;
    HandedOver m_handedOver;
    int m_socket = -1;
    pid_t m_pid = 0;
    // The process's processor time when its last reply was written.
    qint64 m_processorBefore = 0;
    // The processor time the process had used when it ended (reaped).
    qint64 m_processorAtEnd = 0;
    std::unique_ptr<MeasuringProcess> m_spare;
};
