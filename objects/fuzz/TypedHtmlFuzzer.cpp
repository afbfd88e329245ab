// libFuzzer target: any bytes as HTML typed into a text box that keeps its
// markup, each line a paragraph of the editor, written by the text's
// converter and measured as a build takes it: in the measuring process,
// within the limits of processor time and memory it gives each text.
// Each input is judged by the processor time it cost for its length, never
// by the clock on the wall (libFuzzer's -timeout is only a long guard
// against a hang): the writer, which runs in the program's own process
// where no limit stops it, must cost in proportion to the text; the
// measuring process must measure the text or end it at its limit, never
// crash (its sanitizer report comes first in the log).  A text it measured
// is measured once more here, where libFuzzer sees the measuring code it
// reaches, and must give the same size.  What each builds must grow with
// the text too: the HTML written and what the parse of the typed markup
// holds.  An input past these aborts, which libFuzzer reports with the
// input (-rss_limit_mb and -malloc_limit_mb bound the memory here).

#include "BuildContext.h"
#include "DivMeasurer.h"
#include "ImageSurface.h"
#include "MeasuringProcess.h"
#include "PinnedFonts.h"
#include "RichTextHtml.h"
#include "TypedFragment.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

const QString BlankPage = QStringLiteral(LUMBRA_SOURCE_DIR "/data/res/_blank.html");
constexpr int BoxWidth = 400;
// The HTML written for each character typed (an entity for a character the
// site's code page lacks, the spans of a paragraph for a line), and what
// the parse of typed markup holds for each, at most, beyond a first few
// kilobytes.
constexpr qint64 HtmlPerCharacter = 64;
constexpr qint64 ParseBytesPerCharacter = 2048;
constexpr qint64 Least = 64 * 1024;
// The processor time the writer may take for a text, in microseconds, in
// the sanitizers' build: ordinary typed HTML takes a few for each
// character, and any text what the parse may build of 64 K characters of
// tags (formatting reopened in every paragraph), about a second on a busy
// machine, where a core shared with others runs slower.
constexpr qint64 WriterLeastMicroseconds = 2000000;
constexpr qint64 WriterMicrosecondsPerCharacter = 20;

// Processor time this thread has used, in microseconds.
qint64 threadMicroseconds()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return qint64(used.tv_sec) * 1000000 + used.tv_nsec / 1000;
}

// The typed text as the editor's rich text holds it: its own characters
// escaped, each line a paragraph.
QString rtfOf(const QString &typed)
{
    QString body;
    body.reserve(typed.size() + typed.size() / 8);
    for (const QChar c : typed) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            body += QLatin1Char('\\');
        if (c == QLatin1Char('\n'))
            body += QStringLiteral("\\par\r\n");
        else
            body += c;
    }
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl\r\n{\\f0\\fswiss Arial;}\r\n}\r\n"
                          "{\\colortbl\\red0\\green0\\blue0;}\r\n\\f0\\fs20 ")
           + body + QStringLiteral("}");
}

void failIfPast(const char *what, qint64 amount, qint64 allowed)
{
    if (amount <= allowed)
        return;
    std::fprintf(stderr, "%s: %lld, more than the %lld the text allows\n", what, static_cast<long long>(amount),
                 static_cast<long long>(allowed));
    std::abort();
}

struct Road
{
    QTemporaryDir out;
    DivMeasurer measurer{BlankPage};
};

Road &road()
{
    static Road instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PinnedFonts::use();
    static QGuiApplication app(*argc, *argv);
    return 0;
}

namespace {

// The typed text written as a text box's build writes it, and the
// processor time that took.
struct Written
{
    ConvertedText converted;
    qint64 microseconds = 0;
};

Written written(const QString &typed)
{
    const qint64 start = threadMicroseconds();
    BuildContext context(road().out.path(), BuildContext::Kind::Export);
    ImageSurface surface;
    RichTextHtml converter(context, surface, {});
    converter.setMaxPictureWidth(BoxWidth);
    Written text{converter.convert(rtfOf(typed), QStringLiteral("home_0_00"), TextMarkup::Kept), 0};
    text.microseconds = threadMicroseconds() - start;
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString typed = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qint64 characters = typed.size();
    const qint64 allowed = WriterLeastMicroseconds + WriterMicrosecondsPerCharacter * characters;
    // Where a machine shared with many others (or its host) slows a core
    // down, a harmless text may take several times its usual time once:
    // the text is written again, up to three times, and the least counts.
    Written text = written(typed);
    for (int again = 0; again < 2 && text.microseconds > allowed; ++again)
        text.microseconds = std::min(text.microseconds, written(typed).microseconds);
    failIfPast("microseconds of processor time the writer took", text.microseconds, allowed);
    const ConvertedText &converted = text.converted;
    failIfPast("HTML written", converted.html.size(), Least + HtmlPerCharacter * characters);
    failIfPast("bytes the parse of the typed markup held", TypedFragment(typed).parseCost().peakBytes,
               Least + ParseBytesPerCharacter * characters);
    const QString box = QStringLiteral("width:%1").arg(BoxWidth);
    const MeasuringProcess::Measure measure =
        MeasuringProcess::shared().measure(BlankPage, box, converted.html, MeasuringProcess::Side::Height);
    if (measure.outcome == MeasuringProcess::Outcome::Ended) {
        const auto used = std::chrono::duration_cast<std::chrono::milliseconds>(measure.processorTime);
        std::fprintf(stderr, "the measuring process ended while it measured the text, after %lld ms of its own\n",
                     static_cast<long long>(used.count()));
        std::abort();
    }
    if (measure.outcome == MeasuringProcess::Outcome::Measured) {
        const DivMeasurer::Size here = road().measurer.measured(box, converted.html, true);
        failIfPast("a height other than the measuring process's", qAbs(qint64(here.pixels) - measure.pixels), 0);
        failIfPast("a negative height", -qint64(here.pixels), 0);
    }
    return 0;
}
