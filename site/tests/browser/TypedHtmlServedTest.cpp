// What a typed text names or does cannot hold up its measure: the files it
// names are served in pieces within limits, whatever their size, a text
// cannot move the measuring page, and a browser's own error reaches the
// person in its own words.

#include "CurrentFolder.h"
#include "EnvironmentVariable.h"
#include "FirefoxBrowser.h"
#include "MeasuringProcess.h"
#include "ProcessMemory.h"
#include "ProcessRunner.h"
#include "TestEnvironment.h"
#include "TypedTextPage.h"
#include "TestPictures.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>

#include <chrono>
#include <optional>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using TypedTextPage::BlankPage;
using TypedTextPage::Box;


class TypedHtmlServed : public testing::Test
{
protected:
    MeasuringProcess::Measure measured(const QString &content) { return TypedTextPage::measured(m_process, content); }

    TestFolder m_folder;
    CurrentFolderScope m_scope{m_folder.path()};
    MeasuringProcess m_process;
};

TEST_F(TypedHtmlServed, AVideoIsMeasuredAtItsOwnSizeAndALargeOneCostsItsStartOnly)
{
    // A video the site holds is laid out at its size, which a browser reads
    // from its start (and its end, where some files keep it); one of
    // hundreds of megabytes or gigabytes (here empty, as a file too large
    // to read) is measured within the text's limits, never read whole: the
    // measuring process stays small, and the next text is measured.
    const ProcessRunner::Outcome made = ProcessRunner::run(
        ProcessRunner::tool("ffmpeg"),
        {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=10:duration=1",
         "-c:v", "libvpx", "-b:v", "100k", m_folder.file(QStringLiteral("film.webm"))});
    ASSERT_TRUE(made.succeeded()) << made.err.toStdString();
    for (const auto &[name, size] : {std::pair{"film-200.mp4", qint64(200) << 20}, {"film-2g.mp4", qint64(2) << 30}}) {
        QFile large(m_folder.file(QString::fromLatin1(name)));
        ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(size)) << name;
    }
    pid_t measurer = 0;
    m_process.setHandedOver([&measurer](qint64 id) { measurer = pid_t(id); });

    const MeasuringProcess::Measure own = measured(QStringLiteral("<video src=\"film.webm\"></video>"));
    ASSERT_EQ(own.outcome, MeasuringProcess::Outcome::Measured);
    EXPECT_GE(own.pixels, 240);
    EXPECT_LT(own.pixels, 240 + 30);
    for (const char *name : {"film-200.mp4", "film-2g.mp4"}) {
        const MeasuringProcess::Measure large =
            measured(QStringLiteral("<video src=\"%1\" preload=\"auto\"></video>").arg(QString::fromLatin1(name)));
        EXPECT_EQ(large.outcome, MeasuringProcess::Outcome::Measured) << name;
        EXPECT_LE(ProcessMemory::peakOf(measurer), qint64(300) << 20) << name;
        const MeasuringProcess::Measure next = measured(QStringLiteral("<p>dopo</p>"));
        EXPECT_EQ(next.outcome, MeasuringProcess::Outcome::Measured) << name;
        EXPECT_GT(next.pixels, 10) << name;
    }
}

TEST_F(TypedHtmlServed, APictureIsLaidOutAsTheRealOneOfItsSizeWhereverATextPutsIt)
{
    // The browsers are answered a picture's stand-in, not its file: the
    // text is as high as with the real picture, which the browsers read
    // from a "data:" address, in every way a text sizes a picture, with
    // either size or none, by its style, for a screen of twice the density,
    // as a list's marker or an element's content, and turned as a camera
    // asked or left as stored.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 150));
    const struct
    {
        const char *file;
        int orientation;
    } pictures[] = {{"foto.jpg", 0}, {"girata.jpg", 6}};
    const struct
    {
        const char *name;
        // "%1" where the picture's address stands.
        const char *typed;
    } texts[] = {
        {"no size", "<img src=\"%1\">"},
        {"a width", "<img src=\"%1\" width=\"150\">"},
        {"a height", "<img src=\"%1\" height=\"50\">"},
        {"a width by style", "<img src=\"%1\" style=\"width:120px\">"},
        {"a height by style", "<img src=\"%1\" style=\"height:77px\">"},
        {"a width in percent", "<div style=\"width:333px\"><img src=\"%1\" style=\"width:50%\"></div>"},
        {"narrower than itself", "<div style=\"width:91px\"><img src=\"%1\" style=\"max-width:100%\"></div>"},
        {"twice as dense", "<img srcset=\"%1 2x\">"},
        {"a width of its source", "<img srcset=\"%1 600w\" sizes=\"100px\">"},
        {"a source of a picture", "<picture><source srcset=\"%1 1.5x\"><img src=\"manca.png\"></picture>"},
        {"a list's marker", "<ul style=\"list-style-image:url('%1')\"><li>voce</li></ul>"},
        {"a dense list's marker", "<ul style=\"list-style-image:image-set(url('%1') 2x)\"><li>voce</li></ul>"},
        {"an element's content", "<div style=\"content:url('%1')\">testo</div>"},
        {"a dense element's content", "<div style=\"content:image-set(url('%1') 2x)\">testo</div>"},
        {"a button", "<input type=\"image\" src=\"%1\">"},
        {"a float", "<img src=\"%1\" style=\"float:left\"><p>accanto</p>"},
        {"as stored", "<img src=\"%1\" style=\"image-orientation:none\">"},
        {"as stored, narrower", "<img src=\"%1\" style=\"image-orientation:none; width:100px\">"},
        {"a background", "<div style=\"background:url('%1'); display:inline-block\">sfondo</div>"},
    };
    for (const auto &shown : pictures) {
        const QByteArray jpeg = TestPictures::jpegWithOrientation(picture, shown.orientation);
        m_folder.write(QString::fromLatin1(shown.file), jpeg);
        const QString real = QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg.toBase64());
        for (const auto &text : texts) {
            const QString typed = QString::fromLatin1(text.typed);
            const MeasuringProcess::Measure standIn = measured(typed.arg(QString::fromLatin1(shown.file)));
            const MeasuringProcess::Measure read = measured(typed.arg(real));
            ASSERT_EQ(standIn.outcome, MeasuringProcess::Outcome::Measured) << text.name;
            ASSERT_EQ(read.outcome, MeasuringProcess::Outcome::Measured) << text.name;
            EXPECT_EQ(standIn.pixels, read.pixels) << shown.file << ", " << text.name;
        }
    }
}

TEST_F(TypedHtmlServed, ATextCannotMoveTheMeasuringPage)
{
    // A refresh, at once or after a while, a base address of another site
    // and a form sent do not take the measuring page elsewhere: the text
    // is measured as it shows, and so is every text after it.
    m_folder.write(QStringLiteral("alta.png"), TestPictures::encoded(TestPictures::numbered(20, 300), "PNG"));
    m_folder.write(QStringLiteral("altra.html"), "<html><body><p>altra</p></body></html>");
    const struct
    {
        const char *name;
        const char *typed;
    } texts[] = {
        {"a refresh at once", "<meta http-equiv=\"refresh\" content=\"0\"><img src=\"alta.png\">"},
        {"a refresh to another page",
         "<meta http-equiv=\"refresh\" content=\"0; url=altra.html\"><img src=\"alta.png\">"},
        {"a refresh after a second", "<meta http-equiv=\"refresh\" content=\"1\"><img src=\"alta.png\">"},
        {"a base of another site", "<base href=\"http://127.0.0.1:9/\"><img src=\"alta.png\">"},
    };
    const MeasuringProcess::Measure plain = measured(QStringLiteral("<meta name=\"x\"><img src=\"alta.png\">"));
    ASSERT_EQ(plain.outcome, MeasuringProcess::Outcome::Measured);
    ASSERT_GE(plain.pixels, 300);
    const QString after = QStringLiteral("<p>dopo</p><p>dopo</p>");
    const MeasuringProcess::Measure innocent = measured(after);
    ASSERT_EQ(innocent.outcome, MeasuringProcess::Outcome::Measured);
    for (const auto &text : texts) {
        const MeasuringProcess::Measure moving = measured(QString::fromLatin1(text.typed));
        EXPECT_EQ(moving.outcome, MeasuringProcess::Outcome::Measured)
            << text.name << ": " << moving.failure.toStdString();
        EXPECT_EQ(moving.pixels, plain.pixels) << text.name;
        // A refresh after a while comes while the texts after it are
        // measured: they are measured for longer than that.
        const QDeadlineTimer afterTheRefresh(2000);
        do {
            const MeasuringProcess::Measure next = measured(after);
            ASSERT_EQ(next.outcome, MeasuringProcess::Outcome::Measured)
                << text.name << ": " << next.failure.toStdString();
            ASSERT_EQ(next.pixels, innocent.pixels) << text.name;
        } while (!afterTheRefresh.hasExpired());
    }
}

TEST_F(TypedHtmlServed, ARefreshThatComesWhileTheNextTextLoadsHoldsNoTextUp)
{
    // A refresh a text asks for after a second comes while the texts
    // measured after it load their pictures, most of the time they take.
    // Firefox does no refresh (its setting), so Chromium measures alone.
    const EnvironmentVariable firefox("LUMBRA_MEASURING_FIREFOX", "");
    m_folder.write(QStringLiteral("grande.bmp"), TestPictures::encoded(TestPictures::numbered(1000, 1000), "BMP"));
    const QString loading = QStringLiteral("<p>dopo</p><img src=\"grande.bmp?1\"><img src=\"grande.bmp?2\">"
                                           "<img src=\"grande.bmp?3\"><img src=\"grande.bmp?4\">");
    const MeasuringProcess::Measure innocent = measured(loading);
    ASSERT_EQ(innocent.outcome, MeasuringProcess::Outcome::Measured);
    ASSERT_GE(innocent.pixels, 4000);
    for (int refresh = 0; refresh < 3; ++refresh) {
        ASSERT_EQ(measured(QStringLiteral("<meta http-equiv=\"refresh\" content=\"1\"><p>prima</p>")).outcome,
                  MeasuringProcess::Outcome::Measured);
        const QDeadlineTimer afterTheRefresh(2000);
        do {
            const MeasuringProcess::Measure next = measured(loading);
            ASSERT_EQ(next.outcome, MeasuringProcess::Outcome::Measured) << next.failure.toStdString();
            ASSERT_EQ(next.pixels, innocent.pixels);
        } while (!afterTheRefresh.hasExpired());
    }
}

// A browser of the DevTools protocol on a pipe that answers what the
// measuring process asks to start with, and measures every text's box as
// 20 pixels high (as the measuring script gives its readings) but one that
// holds "errore-di-prova", which it answers with an error of its own, one
// that holds "lento", which it answers after five seconds, and one that
// holds "muto", which it never answers: it keeps a trickle of processor
// time going for a thousand beats of 20 ms instead, as a browser that waits
// for what never comes, and then, should nothing have ended it, writes
// "muto-finito" beside itself and falls silent.
const char *const AnsweringBrowser = R"py(#!/usr/bin/python3
import json, os, time
commands, messages = os.fdopen(3, 'rb'), os.fdopen(4, 'wb')
def send(message):
    messages.write(json.dumps(message).encode() + b'\0')
    messages.flush()
buffered = b''
while True:
    chunk = commands.read1(65536)
    if not chunk:
        break
    buffered += chunk
    while b'\0' in buffered:
        raw, buffered = buffered.split(b'\0', 1)
        command = json.loads(raw)
        method, reply = command['method'], {'id': command['id'], 'result': {}}
        if method == 'Target.createTarget':
            reply['result'] = {'targetId': 'pagina'}
        elif method == 'Target.attachToTarget':
            reply['result'] = {'sessionId': 'sessione'}
        elif method == 'Page.navigate':
            reply['result'] = {'frameId': 'pagina'}
            send(reply)
            send({'method': 'Page.loadEventFired', 'params': {}, 'sessionId': 'sessione'})
            continue
        elif method == 'Runtime.evaluate':
            if 'muto' in command['params']['expression']:
                for beat in range(1000):
                    sum(range(20000))
                    time.sleep(0.02)
                open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'muto-finito'), 'w').close()
                time.sleep(100000)
            if 'errore-di-prova' in command['params']['expression']:
                reply = {'id': command['id'], 'error': {'code': -32000, 'message': 'Il browser si ferma qui'}}
            else:
                if 'lento' in command['params']['expression']:
                    time.sleep(5)
                boxes = [{'id': box, 'box': 20, 'width': 20}
                         for box in json.loads(json.loads(command['params']['expression'].rsplit(', ', 1)[1][:-1]))['boxes']]
                reply['result'] = {'result': {'type': 'string', 'value': json.dumps({'boxes': boxes})}}
        send(reply)
)py";

class TypedHtmlServedByAnsweringBrowser : public TypedHtmlServed
{
protected:
    void SetUp() override
    {
        const QString browser = m_folder.write(QStringLiteral("browser"), AnsweringBrowser);
        ASSERT_TRUE(QFile::setPermissions(browser, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_chromium.emplace("LUMBRA_MEASURING_BROWSER", QFile::encodeName(browser));
    }

    std::optional<EnvironmentVariable> m_chromium;
};

TEST_F(TypedHtmlServedByAnsweringBrowser, ABrowsersErrorReachesThePersonInItsOwnWords)
{
    const EnvironmentVariable firefox("LUMBRA_MEASURING_FIREFOX", "");
    MeasuringProcess process;
    const MeasuringProcess::Measure failed =
        process.measure(BlankPage, Box, QStringLiteral("<p>errore-di-prova</p>"), MeasuringProcess::Side::Height,
                        MeasuringProcess::Engine::Browser);
    EXPECT_EQ(failed.outcome, MeasuringProcess::Outcome::Ended);
    EXPECT_TRUE(failed.failure.contains(QStringLiteral("Il browser si ferma qui"))) << failed.failure.toStdString();
    const MeasuringProcess::Measure next =
        process.measure(BlankPage, Box, QStringLiteral("<p>dopo</p>"), MeasuringProcess::Side::Height,
                        MeasuringProcess::Engine::Browser);
    EXPECT_EQ(next.outcome, MeasuringProcess::Outcome::Measured);
    EXPECT_EQ(next.pixels, 20);
    EXPECT_FALSE(next.withoutFirefox.isEmpty());
}

TEST_F(TypedHtmlServedByAnsweringBrowser, ABrowserThatNeverAnswersYetKeepsWorkingIsEndedAtItsGuard)
{
    // Chromium takes the text and never answers, at a trickle of processor
    // time that keeps the guard of a silent browser from ever running out:
    // past the guard of its answer (two seconds here) it is ended, by the
    // clock, long before its trickle runs dry, and started again for the
    // text's second try, with the same end.  The text is no measurement,
    // the reply says why, and the next text is measured.
    const EnvironmentVariable firefox("LUMBRA_MEASURING_FIREFOX", "");
    const EnvironmentVariable guard("LUMBRA_MEASURING_ANSWER_MS", "2000");
    const MeasuringProcess::Measure mute = measured(QStringLiteral("<p>muto</p>"));
    EXPECT_EQ(mute.outcome, MeasuringProcess::Outcome::Ended);
    EXPECT_TRUE(mute.failure.contains(QStringLiteral("Chromium: il browser non ha risposto in 2 secondi")))
        << mute.failure.toStdString();
    EXPECT_FALSE(QFile::exists(m_folder.file(QStringLiteral("muto-finito"))));
    const MeasuringProcess::Measure next = measured(QStringLiteral("<p>dopo</p>"));
    EXPECT_EQ(next.outcome, MeasuringProcess::Outcome::Measured) << next.failure.toStdString();
    EXPECT_EQ(next.pixels, 20);
}

TEST_F(TypedHtmlServedByAnsweringBrowser, WhileOneBrowserIsSlowTheMeasuringProcessWaitsIdle)
{
    // Firefox measures at once and goes on writing warnings, as it does on
    // many desktops; Chromium answers five seconds later.  The measuring
    // process waits for Chromium without keeping a processor busy.
    const QString firefox = FirefoxBrowser::program();
    if (firefox.isEmpty())
        GTEST_SKIP() << "Firefox is not installed";
    const QString talking = m_folder.write(
        QStringLiteral("firefox"),
        QStringLiteral("#!/bin/sh\n(while sleep 0.5; do echo avviso >&2; done) &\nexec '%1' \"$@\"\n")
            .arg(firefox)
            .toUtf8());
    ASSERT_TRUE(QFile::setPermissions(talking, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const EnvironmentVariable talkingFirefox("LUMBRA_MEASURING_FIREFOX", QFile::encodeName(talking));
    ASSERT_EQ(measured(QStringLiteral("<p>primo</p>")).outcome, MeasuringProcess::Outcome::Measured);
    const MeasuringProcess::Measure slow = measured(QStringLiteral("<p>lento</p>"));
    ASSERT_EQ(slow.outcome, MeasuringProcess::Outcome::Measured) << slow.failure.toStdString();
    ASSERT_TRUE(slow.withoutFirefox.isEmpty()) << slow.withoutFirefox.toStdString();
    EXPECT_LT(slow.processorTime, std::chrono::seconds(1));
}

} // namespace
