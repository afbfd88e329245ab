#pragma once

#include "MeasuringBrowser.h"

// Debian's Chromium in its own headless mode, the browser its visitors run,
// driven over the DevTools protocol on a pipe (--remote-debugging-pipe):
// its requests are answered through the Fetch domain, the window is set
// through Emulation, and the measuring script runs by Runtime.evaluate.
class ChromiumBrowser : public MeasuringBrowser
{
public:
    explicit ChromiumBrowser(QString profile);

    [[nodiscard]] QString name() const override { return QStringLiteral("Chromium"); }

    // The browser: LUMBRA_MEASURING_BROWSER when set (empty: none), else
    // Debian's chromium.  Empty when there is none.
    [[nodiscard]] static QString program();

    // The package that gives it, for a person to be told.
    static constexpr const char *Package = "chromium";

protected:
    QString launch(const KeepWaiting &keepWaiting) override;
    QString openPage(const KeepWaiting &keepWaiting) override;
    QString loadOrigin(const KeepWaiting &keepWaiting) override;
    int sendMeasure(const QString &page, const QJsonObject &request) override;
    std::optional<QString> readingsOf(const QJsonObject &reply, QString &why) const override;
    void handleEvent(const QJsonObject &event) override;
    std::optional<int> replyId(const QJsonObject &message) const override;
    void forget() override;

private:
    void serve(const QJsonObject &request);
    // A command to the page's session.
    std::optional<QJsonObject> pageCommanded(const QString &method, const QJsonObject &params,
                                             const KeepWaiting &keepWaiting);

    QString m_session;
    // The page's frame: its target's id.
    QString m_frame;
    bool m_loaded = false;
};
