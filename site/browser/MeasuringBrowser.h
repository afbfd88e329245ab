#pragma once

#include "BrowserProcess.h"
#include "MeasuredFolder.h"
#include "MessageChannel.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <set>
#include <vector>

// One browser that measures typed text, driven over its own protocol
// (ChromiumBrowser, FirefoxBrowser): started with the first text and kept
// for the next, with one page at MeasuredFolder::Origin that each text is
// written into.  The measuring script (TypedTextScript) writes the text's
// page there, waits for its load and reads the height; meanwhile every
// request the page makes is answered here: the site's faces, the files of
// the text's folder (MeasuredFolder), and nothing else.  A navigation of
// the page (a refresh, a form sent) is answered "no content", which leaves
// the page where it is.  No script of a text runs: the page's policy
// refuses them, and the measuring script reaches the page through the
// protocol, which the policy does not bind.
class MeasuringBrowser
{
public:
    // Asked at a steady pace while the browser works, whether to wait on.
    using KeepWaiting = std::function<bool()>;

    enum class State { Idle, Measuring, Measured, Failed };

    // How long one wait for a browser lasts before what it uses is read, or
    // the caller asked, again.
    static constexpr int WaitSliceMs = 20;

    // profile: the folder the browser keeps its profile in, made at its
    // start and removed at its end; channel: how its protocol is framed.
    MeasuringBrowser(QString profile, std::unique_ptr<MessageChannel> channel);
    virtual ~MeasuringBrowser();
    MeasuringBrowser(const MeasuringBrowser &) = delete;
    MeasuringBrowser &operator=(const MeasuringBrowser &) = delete;

    // The browser's name, for a person.
    [[nodiscard]] virtual QString name() const = 0;
    // Starts the browser and opens its page, waiting while keepWaiting says
    // so: empty when it did, else why not.
    [[nodiscard]] QString start(const KeepWaiting &keepWaiting);
    void stop();
    [[nodiscard]] bool running() const { return m_process.started(); }
    // The browser's process group, 0 while none runs.
    [[nodiscard]] pid_t group() const { return m_process.group(); }
    // Whether a running browser has ended or lost its page since its last
    // text (a crash, a person's kill).
    [[nodiscard]] bool endedWhileIdle();

    // Hands the browser a page (its whole HTML), whose files folder serves,
    // and what the measuring script reads of it (TypedTextScript).
    void begin(const QString &page, const QJsonObject &request, MeasuredFolder &folder);
    // Loads the measuring page afresh, a new document, when the last one
    // was served a file at an address another text may name too: a
    // document keeps the pictures it was served by their addresses, and
    // would lay out a text that names another file, or a file changed
    // since, by that address with the picture of before.  False, the
    // browser failed with the reason, when it could not.
    [[nodiscard]] bool freshDocument(const KeepWaiting &keepWaiting);
    // What to poll the browser's descriptors for, to wait until it has
    // something to say or takes more of what it is sent.
    void addPollEntries(std::vector<pollfd> &entries) const;
    // Reads and writes what it can without waiting, serving the page and
    // taking the measure's reply.
    void advance();

    [[nodiscard]] State state() const { return m_state; }
    // What the measuring script read, once Measured: its JSON.
    [[nodiscard]] const QString &readings() const { return m_readings; }
    // Why the text was not measured: the browser's own words where it gave
    // some.
    [[nodiscard]] QString failure() const { return m_failure; }

protected:
    // The window the pages are laid out in: what a length of the window
    // (vh, vw) is measured against.
    static constexpr int WindowWidth = 1100;
    static constexpr int WindowHeight = 900;

    // A response to one of the page's requests.
    struct Response
    {
        using Headers = std::vector<std::pair<QString, QString>>;

        Response(int status, Headers headers, QByteArray bytes = QByteArray())
            : status(status)
            , headers(std::move(headers))
            , bytes(std::move(bytes))
        {
        }
        // A stretch of a file.
        Response(int status, Headers headers, QString path, qint64 offset, qint64 length)
            : status(status)
            , headers(std::move(headers))
            , path(std::move(path))
            , offset(offset)
            , length(length)
        {
        }

        int status = 200;
        Headers headers;
        // Bytes, or a stretch of a file, sent as base64.
        QByteArray bytes;
        QString path;
        qint64 offset = 0;
        qint64 length = 0;
    };

    // The browser's program: the one the variable names when it is set
    // (empty: none), else the one Debian installs, else the one of that
    // name on the path.  Empty when there is none.
    [[nodiscard]] static QString programFound(const char *variable, const char *debianProgram, const char *name);
    // The folder of its profile, made anew.
    [[nodiscard]] QString freshProfile() const;
    // The environment the browser runs in: a visitor's, without the fonts
    // this program pins for itself, and everything it writes in its
    // profile's folder.
    [[nodiscard]] QProcessEnvironment environment() const;
    // Starts the process, its channel open: empty when it did, else why not.
    [[nodiscard]] virtual QString launch(const KeepWaiting &keepWaiting) = 0;
    // Opens the measuring page once the channel is open; empty when it did.
    [[nodiscard]] virtual QString openPage(const KeepWaiting &keepWaiting) = 0;
    // Loads the measuring page's address in the page opened, a document
    // of its own; empty when it did.
    [[nodiscard]] virtual QString loadOrigin(const KeepWaiting &keepWaiting) = 0;
    // Sends the command that measures a page; its id.
    virtual int sendMeasure(const QString &page, const QJsonObject &request) = 0;
    // What the measuring script read, from a measure's reply, or why there
    // is nothing.
    [[nodiscard]] virtual std::optional<QString> readingsOf(const QJsonObject &reply, QString &why) const = 0;
    // What the measuring script read, as a value the protocol hands back
    // ({"type": "string", "value": "{...}"}), or why there is nothing.
    [[nodiscard]] static std::optional<QString> readingsIn(const QJsonObject &value, QString &why);
    // Handles an event of the browser's protocol.
    virtual void handleEvent(const QJsonObject &event) = 0;
    // Whether a message is a reply, and to which command.
    [[nodiscard]] virtual std::optional<int> replyId(const QJsonObject &message) const = 0;
    // Extra descriptors to poll, and to read when they are ready (the
    // browser's error output): none here.
    virtual void addOwnPollEntries(std::vector<pollfd> &) const {}
    virtual void advanceOwn() {}
    // Ends what the subclass keeps of a running browser.
    virtual void forget() {}

    // Sends a command of the protocol; its id.
    int command(const QString &method, const QJsonObject &params, const QString &session = QString());
    // Sends a command and waits for its reply: the reply, or none when the
    // browser ended, or keepWaiting said to stop.
    [[nodiscard]] std::optional<QJsonObject> commanded(const QString &method, const QJsonObject &params,
                                                       const KeepWaiting &keepWaiting,
                                                       const QString &session = QString());
    // Waits, serving the page, until done says so; false when the browser
    // ended or keepWaiting said to stop.
    [[nodiscard]] bool waitUntil(const std::function<bool()> &done, const KeepWaiting &keepWaiting);
    // How a request of the page for address is answered (range: its Range
    // header); navigation: whether it would move the page itself.
    [[nodiscard]] std::optional<Response> responseTo(const QString &address, const QString &range, bool navigation);
    // A message of the protocol whose body (a string of the JSON object,
    // the value BodyMarker) is the response's body as base64.
    [[nodiscard]] static OutgoingMessage withBody(const QJsonObject &message, const Response &response);
    static const QString BodyMarker;
    // Why a text is not measured when the measuring page does not open.
    static const QString PageNotOpened;
    // The browser's own failure, which ends the text (a crash, an error
    // reply): its words kept for the person.
    void failed(const QString &why);

    const QString m_profile;
    BrowserProcess m_process;
    const std::unique_ptr<MessageChannel> m_channel;
    // Its id, for the protocol's commands.
    int m_lastId = 0;

private:
    void handle(const QJsonObject &message);
    // Reads and writes what the channel can, and handles what came; false
    // once the channel is done.
    bool pump();

    State m_state = State::Idle;
    QString m_readings;
    QString m_failure;
    int m_measureId = 0;
    bool m_pageOpen = false;
    // The page's document was served a file at an address that another
    // text's names may lead to as well.
    bool m_sharedAddressServed = false;
    MeasuredFolder *m_folder = nullptr;
    // The commands whose replies are waited for, and those that came.
    std::set<int> m_awaited;
    std::map<int, QJsonObject> m_replies;
};
