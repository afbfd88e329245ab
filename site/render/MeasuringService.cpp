/*
 * Runs the request loop of a measuring process: each message read from one descriptor is decoded,
 * measured and answered on the other before the next is read. Typed HTML goes to a browser
 * measurer made on first use, which is handed the request's limits; other text goes to a measurer
 * kept per blank page, under limits set on this process itself. Replies carry the process's
 * running total of processor time, from which the caller works out what one text took. A closed
 * input ends the loop with 0, while a message that can't be read, a failed send or exhausted
 * memory ends it with 1.
 */
#include "MeasuringService.h"

#include "AppError.h"
#include "BrowserMeasurer.h"
#include "CurrentFolder.h"
#include "DivMeasurer.h"
#include "MeasuringMessages.h"

#include <QFile>

#include <new>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC defines the macro tested above, Clang answers through __has_feature; the test of the latter
// is nested because a preprocessor without it could not parse the call.
#define LUMBRA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMBRA_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

// The processor time the process has used, in nanoseconds.
qint64 processorNanoseconds()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return qint64(used.tv_sec) * 1000000000 + used.tv_nsec;
}

#ifndef LUMBRA_ADDRESS_SANITIZER
// The address space the process takes now, in bytes.
qint64 addressSpace()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The first field of statm counts pages, so 50000 pages of 4096 bytes give 204800000 bytes.
    return statm.readLine().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
}
#endif

void setSoftLimit(int resource, rlim_t soft)
{
    rlimit limit{};
    getrlimit(resource, &limit);
    // Only the soft limit moves, and never above the hard one, so a later call can raise it again.
    // Asking for RLIM_INFINITY under a finite hard limit gives the hard limit.
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? soft : std::min(soft, limit.rlim_max);
    setrlimit(resource, &limit);
}

// The limits of one text, from what the process has used so far; lifted
// again when the text is measured.  The processor limit is whole seconds:
// the system sends SIGXCPU, which ends the process, once it passes it.
class TextLimits
{
public:
    explicit TextLimits(const MeasuringMessages::Request &request)
    {
        if (request.processorSeconds > 0) {
            // RLIMIT_CPU counts from the start of the process, so the time already used is added,
            // rounded up lest the text lose a part of its share: after 2.3 s, a text allowed 4 s
            // gets a limit of 3 + 4 = 7 s.
            const qint64 used = processorNanoseconds() / 1000000000 + 1;
            setSoftLimit(RLIMIT_CPU, rlim_t(used + request.processorSeconds));
        }
#ifndef LUMBRA_ADDRESS_SANITIZER
        // RLIMIT_AS caps the whole address space, so what the process already takes is added to
        // the text's allowance.
        if (request.memoryBytes > 0)
            setSoftLimit(RLIMIT_AS, rlim_t(addressSpace() + request.memoryBytes));
#endif
    }

    ~TextLimits()
    {
        setSoftLimit(RLIMIT_CPU, RLIM_INFINITY);
        setSoftLimit(RLIMIT_AS, RLIM_INFINITY);
    }

    TextLimits(const TextLimits &) = delete;
    TextLimits &operator=(const TextLimits &) = delete;
};

} // namespace

MeasuringService::MeasuringService()
{
    // A text that ends the process leaves no core file behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
}

// Defined here, where both measurers are complete types: the header only declares them, and
// unique_ptr needs the full type to delete.
MeasuringService::~MeasuringService() = default;

// Sets no limits on this process and leaves the reply's processorNanoseconds for serve() to fill
// in.
MeasuringMessages::Reply MeasuringService::measuredTyped(const MeasuringMessages::Request &request)
{
    using MeasuringMessages::Reply;
    if (!m_browser)
        m_browser = std::make_unique<BrowserMeasurer>();
    Reply reply;
    BrowserMeasurer::Limits limits;
    limits.processorNanoseconds = request.processorSeconds * 1000000000;
    limits.memoryBytes = request.memoryBytes;
    try {
        // Box ids mark a whole page, whose HTML is the content itself; blank page, style and side
        // count only for a single text.
        const BrowserMeasurer::Measure measure =
            request.boxes.isEmpty()
                ? m_browser->measure(request.blankPage, request.currentFolder, request.style, request.content,
                                     request.height, limits)
                : m_browser->measurePage(request.content, request.currentFolder, request.boxes, limits);
        reply.pixels = measure.pixels;
        reply.readings = measure.readings;
        reply.error = measure.failure;
        reply.withoutFirefox = measure.withoutFirefox;
        reply.browserProcessorNanoseconds = measure.processorNanoseconds;
        // None of these outcomes ends this process: serve() sends the reply and reads the next
        // request.
        switch (measure.outcome) {
        case BrowserMeasurer::Outcome::Measured:
            reply.kind = Reply::Kind::Measured;
            break;
        case BrowserMeasurer::Outcome::PastLimit:
            reply.kind = Reply::Kind::BrowserPastLimit;
            break;
        case BrowserMeasurer::Outcome::Ended:
            reply.kind = Reply::Kind::BrowserEnded;
            break;
        case BrowserMeasurer::Outcome::Missing:
            reply.kind = Reply::Kind::NoBrowser;
            break;
        }
    } catch (const AppError &error) {
        reply.kind = Reply::Kind::MissingBlankPage;
        reply.error = error.description();
    }
    return reply;
}

int MeasuringService::serve(int in, int out)
{
    using MeasuringMessages::Reply;
    for (;;) {
        QByteArray message;
        const MeasuringMessages::Read read = MeasuringMessages::receive(in, message);
        if (read == MeasuringMessages::Read::Closed)
            return 0;
        const std::optional<MeasuringMessages::Request> request =
            read == MeasuringMessages::Read::Message ? MeasuringMessages::requestOf(message) : std::nullopt;
        if (!request)
            return 1;
        message.clear();
        if (request->typed) {
            Reply reply = measuredTyped(*request);
            reply.processorNanoseconds = processorNanoseconds();
            if (!MeasuringMessages::send(out, MeasuringMessages::encoded(reply)))
                return 1;
            continue;
        }
        Reply reply;
        bool ended = false;
        try {
            // A reference into the map, so a new measurer stays for later requests. If making it
            // throws, the entry stays empty and the next request for that page tries again.
            std::unique_ptr<DivMeasurer> &measurer = m_measurers[request->blankPage];
            if (!measurer)
                measurer = std::make_unique<DivMeasurer>(request->blankPage);
            CurrentFolder::set(request->currentFolder);
            // Taken after the measurer is made, so making it doesn't count against the text. The
            // limits are lifted on leaving the try block, before a handler runs and before the
            // reply is encoded.
            const TextLimits limits(*request);
            const DivMeasurer::Size size = measurer->measured(request->style, request->content, request->height);
            reply.pixels = size.pixels;
            reply.bounded = size.bounded;
        } catch (const AppError &error) {
            reply.kind = Reply::Kind::MissingBlankPage;
            reply.error = error.description();
        } catch (const std::bad_alloc &) {
            reply.kind = Reply::Kind::OutOfMemory;
            // The reply still goes out first; the loop then returns 1 and the caller starts a new
            // process for its next text.
            ended = true;
        }
        // A total, not this text's share: after replies of 5 s and then 7 s, the caller counts 2 s
        // for the second text.
        reply.processorNanoseconds = processorNanoseconds();
        if (!MeasuringMessages::send(out, MeasuringMessages::encoded(reply)) || ended)
            return 1;
    }
}
