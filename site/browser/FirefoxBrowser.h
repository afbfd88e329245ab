#pragma once

#include "MeasuringBrowser.h"

// Debian's Firefox ESR in its headless mode, driven over WebDriver BiDi on a
// port of the loopback.  Started only in the measuring process's own
// network (MeasuringNamespace), where that port is reachable by no other
// process.  Its requests are answered through BiDi's network interception,
// the window is set by browsingContext.setViewport, and the measuring script
// runs by script.callFunction in a sandbox of its own, apart from the page.
class FirefoxBrowser : public MeasuringBrowser
{
public:
    explicit FirefoxBrowser(QString profile);

    [[nodiscard]] QString name() const override { return QStringLiteral("Firefox"); }

    // The browser: LUMBRA_MEASURING_FIREFOX when set (empty: none), else
    // Debian's firefox-esr.  Empty when there is none.
    [[nodiscard]] static QString program();

    // The package that gives it, for a person to be told.
    static constexpr const char *Package = "firefox-esr";

protected:
    QString launch(const KeepWaiting &keepWaiting) override;
    QString openPage(const KeepWaiting &keepWaiting) override;
    QString loadOrigin(const KeepWaiting &keepWaiting) override;
    int sendMeasure(const QString &page, const QJsonObject &request) override;
    std::optional<QString> readingsOf(const QJsonObject &reply, QString &why) const override;
    void handleEvent(const QJsonObject &event) override;
    std::optional<int> replyId(const QJsonObject &message) const override;
    void addOwnPollEntries(std::vector<pollfd> &entries) const override;
    void advanceOwn() override;
    void forget() override;

private:
    void serve(const QJsonObject &event);
    // Reads what the browser wrote to its error output; the lines so far.
    void readErrors();
    // Waits until the browser says it listens; false when it ended first,
    // or keepWaiting said to stop.
    bool waitForListening(const KeepWaiting &keepWaiting);
    // The port the browser says it listens on, once it has said so.
    [[nodiscard]] std::optional<quint16> listeningPort() const;
    static void writePreferences(const QString &profile);

    int m_errors = -1;
    QByteArray m_errorText;
    QString m_context;
};
