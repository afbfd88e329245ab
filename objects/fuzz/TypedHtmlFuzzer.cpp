// libFuzzer target: any bytes as HTML typed into a text box that keeps its
// markup, each line a paragraph of the editor, written by the text's
// converter and measured by the render host's measurer, as a build takes
// it.  Nothing may crash or hang (libFuzzer's -timeout, -rss_limit_mb and
// -malloc_limit_mb), and what each builds must grow with the text: the
// HTML written, what the parse of the typed markup holds, and the work the
// measurer counts past what the text's length allows without giving the
// box its bound height.  An input past these aborts, which libFuzzer
// reports with the input.

#include "BuildContext.h"
#include "DivMeasurer.h"
#include "ImageSurface.h"
#include "MeasuringWork.h"
#include "PinnedFonts.h"
#include "RichTextHtml.h"
#include "TypedFragment.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString typed = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    BuildContext context(road().out.path(), BuildContext::Kind::Export);
    ImageSurface surface;
    RichTextHtml converter(context, surface, {});
    converter.setMaxPictureWidth(BoxWidth);
    const ConvertedText converted = converter.convert(rtfOf(typed), QStringLiteral("home_0_00"), TextMarkup::Kept);
    const qint64 characters = typed.size();
    failIfPast("HTML written", converted.html.size(), Least + HtmlPerCharacter * characters);
    failIfPast("bytes the parse of the typed markup held", TypedFragment(typed).parseCost().peakBytes,
               Least + ParseBytesPerCharacter * characters);
    const DivMeasurer::Size measured =
        road().measurer.measured(QStringLiteral("width:%1").arg(BoxWidth), converted.html, true);
    if (!measured.bounded)
        failIfPast("work the measurer counted", MeasuringWork::used(), MeasuringWork::allowed());
    failIfPast("a negative height", -qint64(measured.pixels), 0);
    return 0;
}
