#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <optional>

// What the render host and its measuring process (lumbra-measurer) say to
// each other over the socket that is the process's standard input and
// output: one message after another, each its length in eight bytes (least
// significant first) and then its content.  A request asks for one size of
// one text, with all the measure needs and the limits the text may use;
// the reply gives the size.  A process that passes a limit is ended by the
// system and sends nothing.
namespace MeasuringMessages {

struct Request
{
    // The page the text is measured on, and the folder its relative
    // picture names resolve in.
    QString blankPage;
    QString currentFolder;
    QString style;
    QString content;
    bool height = true;
    // Typed HTML, which the browser measures; else the text Lumbra wrote,
    // which its own engine measures.
    bool typed = false;
    // A built page that holds typed HTML, which the browsers measure whole
    // (content is the page, currentFolder the folder it is built in): the
    // ids of its boxes.  Empty for a text.
    QStringList boxes;
    // What the process may use for this text: seconds of processor time
    // beyond what it has used, bytes of memory beyond what it holds (0:
    // no limit).
    qint64 processorSeconds = 0;
    qint64 memoryBytes = 0;
};

struct Reply
{
    enum class Kind : quint8 {
        Measured,
        // The blank page cannot be read; error says which.
        MissingBlankPage,
        // The text asked for more memory than its limit leaves.
        OutOfMemory,
        // The browser that measures typed HTML passed the text's limits,
        // or ended or stopped answering while it measured: it was ended.
        BrowserPastLimit,
        BrowserEnded,
        // There is no browser to measure typed HTML with.
        NoBrowser,
    };
    Kind kind = Kind::Measured;
    qint32 pixels = 0;
    bool bounded = false;
    // A page's measure: what each browser read of it (BrowserMeasurer).
    QStringList readings;
    // Why the text was not measured (a blank page missing, a browser's
    // failure in its own words), where that is known.
    QString error;
    // Typed HTML measured by Chromium alone: why Firefox did not measure it.
    QString withoutFirefox;
    // The processor time the process has used since it started, all of it.
    qint64 processorNanoseconds = 0;
    // For typed HTML: the processor time the browsers used for the text.
    qint64 browserProcessorNanoseconds = 0;
};

// A message longer than this is no message of ours.
inline constexpr qint64 LongestMessage = qint64(2) << 30;

[[nodiscard]] QByteArray encoded(const Request &request);
[[nodiscard]] QByteArray encoded(const Reply &reply);
[[nodiscard]] std::optional<Request> requestOf(const QByteArray &message);
[[nodiscard]] std::optional<Reply> replyOf(const QByteArray &message);

// Writes message, its length first, to the socket or pipe fd, all of it
// however little each write takes, without a SIGPIPE where the other end
// is closed.  False when it could not.
[[nodiscard]] bool send(int fd, const QByteArray &message);

// What reading a message from fd found.
enum class Read { Message, Closed, TimedOut, Broken };

// Asked, each time nothing came for a while (the slice), whether to wait
// on.
using KeepWaiting = std::function<bool()>;

// The slice of a wait that only looks at the process: a few tenths of a
// second.
inline constexpr std::chrono::milliseconds WaitSlice{250};

// Reads one message from fd into message, waiting while keepWaiting says
// so (without one, as long as it takes).  The message is read as soon as
// it comes, whatever the slice.
[[nodiscard]] Read receive(int fd, QByteArray &message, const KeepWaiting &keepWaiting = {},
                           std::chrono::milliseconds slice = WaitSlice);

} // namespace MeasuringMessages
