#pragma once

#include "MeasuringBrowser.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

// Measures typed HTML as the visitors' browsers lay it out: in Debian's
// Chromium and Firefox ESR, each in its own headless mode, started on the
// first text and kept for the next.  Each text stands on a page built as
// the site builds its pages (the blank page's head, so the same quirks mode
// and base styles; the site's rules for typed text; the box's width on a
// table cell); both browsers lay it out at once, and the box holds the
// taller of their readings.  Firefox measures only where the measuring
// process has a network of its own (MeasuringNamespace); else, or where it
// is not installed, Chromium measures alone and the measure says why.
//
// What the browsers' processes use is watched from /proc, counted from what
// they had used before the text: past the text's processor time or memory,
// both browsers counted, or when a browser ends or stops answering, the
// text is not measured, the browsers are ended, and the next text starts
// new ones.  A browser's start, and what its page loads the first time (the
// site's faces), are no text's: the limits count from when the text is
// handed over.  A browser that ends while it measures (crashed, or ended
// from outside) costs the text nothing the first time: it is measured once
// more, in new browsers.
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
        // A browser ended, stopped answering or failed while it measured.
        Ended,
        // There is no browser to measure with: Chromium is not installed
        // (failure names the packages of the two browsers that are missing,
        // apart by a blank).
        Missing,
    };

    struct Measure
    {
        Outcome outcome = Outcome::Missing;
        // A text's size: the taller browser's, or the wider's.
        int pixels = 0;
        // What each browser read of a page (the measuring script's JSON),
        // once measured.
        QStringList readings;
        // What the browsers' processes used for the text.
        qint64 processorNanoseconds = 0;
        // Why the text was not measured, where a browser said.
        QString failure;
        // Measured by Chromium alone: why Firefox did not measure it.
        QString withoutFirefox;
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
    // The readings of the boxes of a built page (its whole HTML; the boxes
    // are the children, by id, of the element that carries
    // TypedHtmlStyle::MeasuredBoxesAttribute),
    // files named relative to folder: each box as the page has it, and as it
    // would be without the style sheets of the typed texts; and the rules of
    // each typed text that reach outside it.
    [[nodiscard]] Measure measurePage(const QString &page, const QString &folder, const QStringList &boxes,
                                      const Limits &limits);

    // The process groups of the browsers that run, for a test that ends or
    // stops them from outside.
    [[nodiscard]] std::vector<pid_t> browserGroups() const;

    // A browser that stops answering and uses no processor time is given
    // up after this long.
    static constexpr int SilentGuardMs = 60000;

    // A browser that has not answered a text this long after it was handed
    // over, by the clock, is given up, however little processor time it
    // keeps using meanwhile (a trickle of it keeps SilentGuardMs from ever
    // running out); the text is measured once more, in new browsers.  Ten
    // times the slowest answer at a load of 120: of 320 texts (the typed
    // real pages' sample) beside stress-ng --cpu 16 on eight cores at load
    // 38 to 49, the slowest was answered by both browsers in 4.4 s (2 s of
    // their processor time), some 13 s at a load of 120.
    // That is for a text of the least processor time (AnsweredTextNanoseconds);
    // a page allowed more is given as much longer.
    // LUMBRA_MEASURING_ANSWER_MS sets another, for a test.
    static constexpr qint64 AnswerGuardMs = 130000;
    static constexpr qint64 AnsweredTextNanoseconds = qint64(10) * 1000000000;
    // The same for a browser's start, with its page's first load and what it
    // does of its own just after: beside 32 busy threads on eight cores, at
    // load 62 to 70, Firefox took 203 s, some 360 s at a load of 120.
    static constexpr qint64 StartGuardMs = 3600000;
    [[nodiscard]] static qint64 answerGuardMs(const Limits &limits);

private:
    // Starts the browsers that do not run: empty once Chromium runs, else
    // why it does not.
    QString started();
    // Starts browser, has it lay out the site's faces, and waits until it
    // rests: empty when it did, else why not.  None of it is a text's.
    QString startedBrowser(MeasuringBrowser &browser);
    static QString warmedUp(MeasuringBrowser &browser, const MeasuringBrowser::KeepWaiting &withinStart);
    // A page's measure, tried again once where a browser ended.
    [[nodiscard]] Measure measured(const QString &page, const QString &folder, const QJsonObject &request,
                                   const Limits &limits);
    [[nodiscard]] Measure measuredOnce(const QString &page, const QString &folder, const QJsonObject &request,
                                       const Limits &limits);
    // The browsers that measure now.
    [[nodiscard]] std::vector<MeasuringBrowser *> running() const;
    // The blank page up to and with its <body ...> tag.
    QString pageStart(const QString &blankPage);
    // The packages to install for both browsers to measure, where Chromium
    // is missing: "chromium", or "chromium firefox-esr".
    [[nodiscard]] static QString missingPackages();

    // The folder of the browsers' profiles, removed with the measurer.
    const QString m_folder;
    std::unique_ptr<MeasuringBrowser> m_chromium;
    std::unique_ptr<MeasuringBrowser> m_firefox;
    // Why Firefox does not measure; empty while it does.
    QString m_withoutFirefox;
    bool m_firefoxFailed = false;
    std::map<QString, QString> m_pageStarts;
    quint64 m_texts = 0;
};
