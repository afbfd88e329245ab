#pragma once

#include "DevToolsPipe.h"
#include "MeasuredFolder.h"
#include "ProcessGroupUsage.h"

#include <QString>

#include <map>

// Measures typed HTML as the visitors' browser lays it out: in the
// system's headless Chromium, driven over its DevTools pipe, started on
// the first text and kept for the next.  Each text stands on a page built
// as the site builds its pages (the blank page's head, so the same quirks
// mode and base styles; the site's rules for typed text; the box's width
// on a table cell), and Chromium's own layout gives its height.  No script
// of the text runs, and Chromium loads nothing but the files of the
// text's folder (MeasuredFolder).
//
// What the browser's processes use is watched from /proc, counted from
// what they had used before the text: past the text's processor time or
// memory, or when the browser ends or stops answering, the text is not
// measured, the browser is ended, and the next text starts a new one.  A
// browser that ended before it did anything for a text costs that text
// nothing: it is measured once more, in a new one.
class BrowserMeasurer
{
public:
    struct Limits
    {
        qint64 processorNanoseconds = 0;
        qint64 memoryBytes = 0;
    };

    enum class Outcome {
        Measured,
        // The text passed its processor time or memory.
        PastLimit,
        // The browser ended, or stopped answering, while it measured.
        Ended,
        // There is no browser to measure with (not installed, or it does
        // not start).
        Missing,
    };

    struct Measure
    {
        Outcome outcome = Outcome::Missing;
        int pixels = 0;
        // What the browser's processes used for the text.
        qint64 processorNanoseconds = 0;
    };

    BrowserMeasurer();
    ~BrowserMeasurer();
    BrowserMeasurer(const BrowserMeasurer &) = delete;
    BrowserMeasurer &operator=(const BrowserMeasurer &) = delete;

    // The height (height true) or width in pixels of content in a table
    // cell of style («style» as the box gives it: "width:356"), on the
    // page whose head is blankPage's, pictures and other files named
    // relative to folder.  Throws AppError(FileNotFound) when the blank
    // page cannot be read.
    [[nodiscard]] Measure measure(const QString &blankPage, const QString &folder, const QString &style,
                                  const QString &content, bool height, const Limits &limits);

    // The browser: LUMBRA_MEASURING_BROWSER when set (empty: none), else
    // Debian's chromium-headless-shell.  Empty when there is none.
    [[nodiscard]] static QString program();

    // The browser's process group, 0 while none runs: for a test that ends
    // or stops it from outside.
    [[nodiscard]] pid_t browserGroup() const { return m_pipe.group(); }

    // A browser that stops answering and uses no processor time is given
    // up after this long.
    static constexpr int SilentGuardMs = 60000;

private:
    enum class Step { Done, PastLimit, Ended };

    // Starts the browser and its measuring page; Ended when it did not.
    Step start();
    void stop();
    // Commands the page and waits for the reply, serving the files the
    // browser asks for meanwhile.
    Step command(const QString &method, const QJsonObject &params, QJsonObject &reply);
    // Waits until the page's load event, serving files meanwhile.
    Step waitForLoad();
    void handleEvent(const QJsonObject &event);
    void serve(const QJsonObject &request);
    // The site's own faces: their style sheet, or a face's file.
    static std::optional<MeasuredFolder::File> siteFont(const QString &name);
    // Whether to wait on for the browser: within the text's limits, and
    // still working or answering.
    bool keepWaiting();
    // One try at the text's measure.
    [[nodiscard]] Measure measuredOnce(const QString &pageStart, const QString &folder, const QString &style,
                                       const QString &content, bool height, const Limits &limits);
    // Lays page out and reads the measured table's size.
    Step measured(const QString &page, bool height, int &pixels);
    // The blank page up to and with its <body ...> tag.
    QString pageStart(const QString &blankPage);
    // A browser started before that ended or lost its page while it
    // waited: it is ended, and the next text starts a new one.
    bool endedWhileIdle();

    DevToolsPipe m_pipe;
    QString m_session;
    QString m_frame;
    MeasuredFolder m_folder;
    std::map<QString, QString> m_pageStarts;
    quint64 m_texts = 0;
    bool m_loaded = false;
    bool m_crashed = false;

    // The watch over the running text.
    qint64 m_processorMost = 0;
    qint64 m_memoryMost = 0;
    qint64 m_lastProcessor = -1;
    QElapsedTimer m_silent;
    // When what the browser uses was last read.
    QElapsedTimer m_watched;
    bool m_pastLimit = false;
};
