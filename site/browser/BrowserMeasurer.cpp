#include "BrowserMeasurer.h"

#include "AppError.h"
#include "ChromiumBrowser.h"
#include "FileRoutines.h"
#include "FirefoxBrowser.h"
#include "MeasuringGuard.h"
#include "MeasuringNamespace.h"
#include "ProcessGroupUsage.h"
#include "TypedHtmlStyle.h"
#include "TypedTextScript.h"
#include "UsageWatch.h"
#include "WebFonts.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>
#include <utility>
#include <unistd.h>

namespace {

// What a browser may take to start and open its page, in processor time
// of all its processes: several times what a busy machine takes.
constexpr qint64 StartingProcessorNanoseconds = qint64(60) * 1000000000;

// How often what the browsers use is read: while a text is measured, often
// enough that a text past its limit is stopped within a tenth of a second;
// while a browser starts, less often, as each reading looks through every
// process of the system, which a busy machine makes a long look.
constexpr int TextReadIntervalMs = 100;
constexpr int StartingReadIntervalMs = 250;

// The id of the box the measured table stands in.
const QString MeasuredId = QStringLiteral("lumbraMeasured");


// Where the measured page finds the site's own faces, as a built site
// carries them.
const QString FacesAddress = QStringLiteral("lumbra-fonts/fonts.css");

QString escapedAttribute(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('"'), QStringLiteral("&quot;"));
}

// The page of one text: the blank page's head, with the address its names
// are relative to, the site's faces and the rules the site gives typed
// text, then the text in a table cell in a box that scrolls sideways to
// what overflows it and hides what overflows it downwards, as a page's box
// holds typed text: the box has the size, and its table fills its width by
// an attribute, so that a rule of the text for tables reaches it as it
// reaches the table of the page's box.
QString measuredPage(const QString &pageStart, const QString &base, const QString &style, const QString &content,
                     bool height)
{
    static const QRegularExpression head(QStringLiteral("<head[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = head.match(pageStart);
    const QString ownHead = QStringLiteral("<base href=\"") + base
                            + QStringLiteral("\"><link rel=\"stylesheet\" href=\"") + MeasuredFolder::Origin
                            + FacesAddress + QStringLiteral("\"><style>") + TypedHtmlStyle::rules()
                            + QStringLiteral("</style>");
    QString page = pageStart;
    page.insert(match.hasMatch() ? match.capturedEnd() : 0, ownHead);
    return page + QStringLiteral("<div ") + TypedHtmlStyle::MeasuredBoxesAttribute + QStringLiteral("><div id=\"")
           + MeasuredId + QStringLiteral("\" style=\"position:absolute; ") + TypedHtmlStyle::BoxOverflow
           + QLatin1Char(' ') + escapedAttribute(style) + QStringLiteral("\"><table ")
           + TypedHtmlStyle::frameClasses(true) + QStringLiteral(" border=\"0\" cellpadding=\"0\" cellspacing=\"0\"")
           + (height ? QStringLiteral(" width=\"100%\"") : QString()) + QStringLiteral("><tr><td valign=\"top\">")
           + content + QStringLiteral("</td></tr></table></div></div></body></html>");
}

// What the measuring script reads of a page: its boxes, and with a page of
// several, each box without the typed texts' style sheets too, and what of
// them reaches outside their text.
QJsonObject request(const QStringList &boxes, bool wholePage)
{
    return {{QStringLiteral("area"), TypedHtmlStyle::MeasuredBoxesAttribute},
            {QStringLiteral("boxes"), QJsonArray::fromStringList(boxes)},
            {QStringLiteral("typedClass"), TypedHtmlStyle::TypedFrameClassName},
            {QStringLiteral("withoutTyped"), wholePage},
            {QStringLiteral("reach"), wholePage}};
}

// A text's size as one browser read it: its box's height or width.
std::optional<int> sizeIn(const QString &readings, bool height)
{
    const QJsonArray boxes = QJsonDocument::fromJson(readings.toUtf8()).object().value(QStringLiteral("boxes")).toArray();
    const QJsonValue size = boxes.first().toObject().value(height ? QStringLiteral("box") : QStringLiteral("width"));
    return size.isDouble() ? std::optional<int>(size.toInt()) : std::nullopt;
}

// Text in each of the site's faces, plain, bold and italic: laid out once as
// a browser starts, so that no text pays for loading them.
QString everyFace()
{
    WebFonts fonts;
    fonts.noteEvery();
    QString content;
    for (const QString &family : fonts.families())
        content += QStringLiteral("<p style=\"font-family:'%1'\">a <b>b</b> <i>c <b>d</b></i></p>").arg(family);
    return content;
}

// The start of the name of a measurer's folder, before its process's id.
const QString FolderPrefix = QStringLiteral("lumbra-measurer-");

// Removes the folders of measurers that ended without removing theirs (a
// process killed with its guard) from folder: those of this user named
// after a process that is gone, real folders, not links to elsewhere.
void removeLeftFolders(const QString &folder)
{
    static const QRegularExpression ownName(QStringLiteral("^") + FolderPrefix + QStringLiteral("(\\d+)-"));
    for (const QString &name : QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = ownName.match(name);
        if (!match.hasMatch())
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        struct stat entry = {};
        if (::lstat(QFile::encodeName(path).constData(), &entry) != 0 || !S_ISDIR(entry.st_mode)
            || entry.st_uid != geteuid())
            continue;
        const pid_t owner = pid_t(match.captured(1).toInt());
        if (owner <= 0 || ::kill(owner, 0) == 0 || errno == EPERM)
            continue;
        QDir(path).removeRecursively();
    }
}

// The folder the browsers keep their profiles in, made anew for this
// measurer, readable by this user alone: in the namespace's own folder in
// memory, which goes with the namespace, or, without it, in the temporary
// folder, named after this process, where the next measurer removes it
// should this one and its guard be killed before they did.  Empty when it
// cannot be made.
QString madeFolder()
{
    const QString base = MeasuringNamespace::entered() ? QString::fromLatin1(MeasuringNamespace::PrivateFolder)
                                                       : QDir::tempPath();
    removeLeftFolders(base);
    QByteArray pattern = QFile::encodeName(base + QLatin1Char('/') + FolderPrefix + QString::number(getpid()))
                         + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return {};
    const QString folder = QFile::decodeName(pattern);
    MeasuringGuard::folderMade(folder);
    return folder;
}

// What a browser does of its own after its start (Firefox's tasks for
// its profile and caches take it a second or two of processor time) is no
// text's either: it is waited out, until the browser uses at most
// RestingProcessor of processor time in a RestingSpan, and none of its
// threads was at work or ready for it for more than RestingReady of the
// span, or its start's limit.  On a busy machine a browser at work may get
// little of a processor in a span, but it waits, ready, for the rest: the
// time each thread ran or waited to run, which the system counts, tells a
// browser at work from one at rest however busy the machine.
constexpr int RestingSpanMs = 250;
constexpr qint64 RestingProcessorNanoseconds = 20000000;
constexpr qint64 RestingReadyNanoseconds = qint64(RestingSpanMs) * 1000000 / 2;

// The most any one thread ran or waited to run from before to now.
qint64 busiestThread(const std::unordered_map<pid_t, qint64> &before, const std::unordered_map<pid_t, qint64> &now)
{
    qint64 busiest = 0;
    for (const auto &[thread, ready] : now) {
        const auto earlier = before.find(thread);
        busiest = std::max(busiest, ready - (earlier == before.end() ? 0 : earlier->second));
    }
    return busiest;
}

void waitUntilResting(const MeasuringBrowser &browser, const MeasuringBrowser::KeepWaiting &withinStart)
{
    qint64 before = ProcessGroupUsage::of(browser.group()).processorNanoseconds;
    std::unordered_map<pid_t, qint64> readyBefore = ProcessGroupUsage::readyNanoseconds(browser.group());
    for (;;) {
        for (QElapsedTimer span; !span.isValid() || !span.hasExpired(RestingSpanMs);) {
            if (!span.isValid())
                span.start();
            if (!withinStart())
                return;
            ::poll(nullptr, 0, MeasuringBrowser::WaitSliceMs);
        }
        const qint64 now = ProcessGroupUsage::of(browser.group()).processorNanoseconds;
        std::unordered_map<pid_t, qint64> readyNow = ProcessGroupUsage::readyNanoseconds(browser.group());
        if (now - before <= RestingProcessorNanoseconds
            && busiestThread(readyBefore, readyNow) <= RestingReadyNanoseconds)
            return;
        before = now;
        readyBefore = std::move(readyNow);
    }
}

// Waits a slice for what the browsers still measuring say.  A browser that
// has measured is not listened to until its next text: what it says
// meanwhile (Firefox writes warnings) would wake the wait at once, again
// and again, and the wait would keep a processor busy.
void waitForTheMeasuring(const std::vector<MeasuringBrowser *> &browsers)
{
    std::vector<pollfd> entries;
    for (const MeasuringBrowser *browser : browsers) {
        if (browser->state() == MeasuringBrowser::State::Measuring)
            browser->addPollEntries(entries);
    }
    ::poll(entries.data(), nfds_t(entries.size()), MeasuringBrowser::WaitSliceMs);
}

} // namespace

qint64 BrowserMeasurer::answerGuardMs(const Limits &limits)
{
    bool set = false;
    const qint64 ms = qEnvironmentVariable("LUMBRA_MEASURING_ANSWER_MS").toLongLong(&set);
    if (set && ms > 0)
        return ms;
    // A page of several texts, which may take the browsers more processor
    // time, may take them as much longer by the clock.
    return std::max(AnswerGuardMs, AnswerGuardMs * limits.processorNanoseconds / AnsweredTextNanoseconds);
}

QString BrowserMeasurer::missingPackages()
{
    QStringList packages{QString::fromLatin1(ChromiumBrowser::Package)};
    if (FirefoxBrowser::program().isEmpty())
        packages << QString::fromLatin1(FirefoxBrowser::Package);
    return packages.join(QLatin1Char(' '));
}

BrowserMeasurer::BrowserMeasurer()
    : m_folder(madeFolder())
    , m_chromium(std::make_unique<ChromiumBrowser>(m_folder + QStringLiteral("/chromium")))
    , m_firefox(std::make_unique<FirefoxBrowser>(m_folder + QStringLiteral("/firefox")))
{
}

BrowserMeasurer::~BrowserMeasurer()
{
    m_chromium->stop();
    m_firefox->stop();
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
}

std::vector<pid_t> BrowserMeasurer::browserGroups() const
{
    std::vector<pid_t> groups;
    for (const MeasuringBrowser *browser : running())
        groups.push_back(browser->group());
    return groups;
}

std::vector<MeasuringBrowser *> BrowserMeasurer::running() const
{
    std::vector<MeasuringBrowser *> browsers;
    for (MeasuringBrowser *browser : {m_chromium.get(), m_firefox.get()}) {
        if (browser->running())
            browsers.push_back(browser);
    }
    return browsers;
}

QString BrowserMeasurer::pageStart(const QString &blankPage)
{
    auto known = m_pageStarts.find(blankPage);
    if (known != m_pageStarts.end())
        return known->second;
    if (!FileExists(blankPage))
        throw AppError(AppError::FileNotFound,
                       AppError::standardDescription(AppError::FileNotFound) + QStringLiteral(": ") + blankPage);
    const QString page = ReadStringFromFile(blankPage);
    static const QRegularExpression body(QStringLiteral("<body[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = body.match(page);
    const QString start =
        match.hasMatch() ? page.left(match.capturedEnd()) : QStringLiteral("<html><head></head><body>");
    return m_pageStarts.emplace(blankPage, start).first->second;
}

BrowserMeasurer::Measure BrowserMeasurer::measure(const QString &blankPage, const QString &folder, const QString &style,
                                                  const QString &content, bool height, const Limits &limits)
{
    const QString page =
        measuredPage(pageStart(blankPage), MeasuredFolder::textBase(++m_texts), style, content, height);
    Measure measure = measured(page, folder, request({MeasuredId}, false), limits);
    for (const QString &readings : std::as_const(measure.readings)) {
        const std::optional<int> size = sizeIn(readings, height);
        if (!size) {
            measure.outcome = Outcome::Ended;
            measure.failure = QStringLiteral("il browser non ha dato una misura");
            measure.pixels = 0;
            break;
        }
        measure.pixels = std::max(measure.pixels, *size);
    }
    return measure;
}

BrowserMeasurer::Measure BrowserMeasurer::measurePage(const QString &page, const QString &folder,
                                                      const QStringList &boxes, const Limits &limits)
{
    // The page's names are relative to an address of its own, as a text's;
    // it has every face of the site's, whichever of them its build has
    // written so far.
    static const QRegularExpression head(QStringLiteral("<head[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = head.match(page);
    const QString ownHead = QStringLiteral("<base href=\"") + MeasuredFolder::textBase(++m_texts)
                            + QStringLiteral("\"><link rel=\"stylesheet\" href=\"") + MeasuredFolder::Origin
                            + FacesAddress + QStringLiteral("\">");
    QString based = page;
    based.insert(match.hasMatch() ? match.capturedEnd() : 0, ownHead);
    return measured(based, folder, request(boxes, true), limits);
}

BrowserMeasurer::Measure BrowserMeasurer::measured(const QString &page, const QString &folder,
                                                   const QJsonObject &request, const Limits &limits)
{
    const Measure first = measuredOnce(page, folder, request, limits);
    // A browser that ended while it measured (its own crash, a person's
    // kill, an ending nobody can tell from the text's doing) costs the
    // text nothing the first time: it is measured once more, in new ones.
    if (first.outcome == Outcome::Ended)
        return measuredOnce(page, folder, request, limits);
    return first;
}

QString BrowserMeasurer::startedBrowser(MeasuringBrowser &browser)
{
    std::unique_ptr<UsageWatch> watch;
    const MeasuringBrowser::KeepWaiting withinStart = [&browser, &watch] {
        if (!watch)
            watch = std::make_unique<UsageWatch>(std::vector<pid_t>{browser.group()}, StartingProcessorNanoseconds, 0,
                                                 SilentGuardMs, StartingReadIntervalMs, StartGuardMs);
        return watch->keepWaiting();
    };
    QString why = browser.start(withinStart);
    if (why.isEmpty())
        why = warmedUp(browser, withinStart);
    if (!why.isEmpty()) {
        browser.stop();
        return why;
    }
    waitUntilResting(browser, withinStart);
    return {};
}

QString BrowserMeasurer::warmedUp(MeasuringBrowser &browser, const MeasuringBrowser::KeepWaiting &withinStart)
{
    // Its page loads the site's faces once, at no text's cost.
    MeasuredFolder nothing;
    browser.begin(measuredPage(QStringLiteral("<html><head></head><body>"), MeasuredFolder::Origin,
                               QStringLiteral("width:400"), everyFace(), true),
                  request({MeasuredId}, false), nothing);
    while (browser.state() == MeasuringBrowser::State::Measuring && withinStart()) {
        waitForTheMeasuring({&browser});
        browser.advance();
    }
    if (browser.state() == MeasuringBrowser::State::Measured)
        return {};
    return browser.failure().isEmpty() ? QStringLiteral("il browser non misura") : browser.failure();
}

QString BrowserMeasurer::started()
{
    for (MeasuringBrowser *browser : {m_chromium.get(), m_firefox.get()}) {
        if (browser->endedWhileIdle())
            browser->stop();
    }
    if (!m_chromium->running()) {
        if (m_folder.isEmpty())
            return QStringLiteral("non si crea la cartella dei profili dei browser in ")
                   + (MeasuringNamespace::entered() ? QString::fromLatin1(MeasuringNamespace::PrivateFolder)
                                                    : QDir::tempPath());
        if (TypedTextScript::function().isEmpty())
            return QStringLiteral("manca al programma il suo file measuring/typed-text.js");
        if (const QString why = startedBrowser(*m_chromium); !why.isEmpty())
            return QStringLiteral("Chromium non si avvia: ") + why;
    }
    // A Firefox that did not start is not started again for every text: it
    // would cost each its start.
    if (!m_firefox->running() && !m_firefoxFailed) {
        if (!MeasuringNamespace::entered())
            m_withoutFirefox = MeasuringNamespace::refusal();
        else if (FirefoxBrowser::program().isEmpty())
            m_withoutFirefox = QStringLiteral("Firefox non è installato (lo installa il pacchetto %1)")
                                   .arg(QString::fromLatin1(FirefoxBrowser::Package));
        else if (const QString why = startedBrowser(*m_firefox); !why.isEmpty()) {
            m_withoutFirefox = QStringLiteral("Firefox non si avvia: ") + why;
            m_firefoxFailed = true;
        } else
            m_withoutFirefox.clear();
    }
    return {};
}

BrowserMeasurer::Measure BrowserMeasurer::measuredOnce(const QString &page, const QString &folder,
                                                       const QJsonObject &request, const Limits &limits)
{
    Measure measure;
    if (ChromiumBrowser::program().isEmpty()) {
        measure.failure = missingPackages();
        return measure;
    }
    if (const QString why = started(); !why.isEmpty()) {
        measure.outcome = Outcome::Ended;
        measure.failure = why;
        return measure;
    }
    MeasuredFolder served(folder);
    const std::vector<MeasuringBrowser *> browsers = running();
    const qint64 answerMs = answerGuardMs(limits);
    UsageWatch watch(browserGroups(), limits.processorNanoseconds, limits.memoryBytes, SilentGuardMs,
                     TextReadIntervalMs, answerMs);
    const MeasuringBrowser::KeepWaiting withinLimits = [&watch] { return watch.keepWaiting(); };
    for (MeasuringBrowser *browser : browsers) {
        if (browser->freshDocument(withinLimits))
            browser->begin(page, request, served);
    }
    const auto measuring = [&browsers] {
        return std::any_of(browsers.begin(), browsers.end(), [](const MeasuringBrowser *browser) {
            return browser->state() == MeasuringBrowser::State::Measuring;
        });
    };
    while (measuring() && watch.keepWaiting()) {
        waitForTheMeasuring(browsers);
        for (MeasuringBrowser *browser : browsers)
            browser->advance();
    }
    measure.processorNanoseconds = watch.processorUsed();
    if (watch.pastLimit()) {
        measure.outcome = Outcome::PastLimit;
        measure.failure = QStringLiteral("%1 s di processore, %2 MB di memoria in più")
                              .arg(double(watch.processorUsed()) / 1e9, 0, 'f', 1)
                              .arg(watch.memoryGrown() >> 20);
        for (MeasuringBrowser *browser : browsers)
            browser->stop();
        return measure;
    }
    measure.outcome = Outcome::Measured;
    for (MeasuringBrowser *browser : browsers) {
        if (browser->state() == MeasuringBrowser::State::Measured) {
            measure.readings << browser->readings();
            continue;
        }
        measure.outcome = Outcome::Ended;
        const QString why = browser->state() != MeasuringBrowser::State::Measuring ? browser->failure()
                            : watch.unanswered()
                                ? QStringLiteral("il browser non ha risposto in %1 secondi").arg(answerMs / 1000)
                                : QStringLiteral("il browser non risponde");
        measure.failure += (measure.failure.isEmpty() ? QString() : QStringLiteral("; ")) + browser->name()
                           + QStringLiteral(": ") + why;
        browser->stop();
    }
    if (measure.outcome == Outcome::Measured)
        measure.withoutFirefox = m_withoutFirefox;
    else
        measure.readings.clear();
    return measure;
}
