#pragma once

#include "Cp1252.h"
#include "PhpHttpClient.h"
#include "PhpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

// One visitor of a reserved area served by PHP: a cookie jar of his own, one
// request at a time, no redirect followed, so that a test sees each answer
// the area gives.
class ReservedAreaVisitor
{
public:
    using Response = PhpHttpClient::Response;

    // What the login page says to a wrong user name or password.
    static inline const QString WrongLoginNotice = QStringLiteral("Username o password errati.");

    explicit ReservedAreaVisitor(const PhpServer &server) : m_server(server) {}

    Response request(const QString &page, const QString *postBody = nullptr) const
    {
        return PhpHttpClient::request(m_server.base() + page, m_jar.filePath(QStringLiteral("cookie")), postBody);
    }

    // How a browser encodes the form: in the login page's character set,
    // Windows-1252, or in UTF-8 when a server labelled the page so.
    enum class FormEncoding { Windows1252, Utf8 };

    // The login form posted as the built login page posts it.
    Response login(const QString &user, const QString &password, const QString &extra = {},
                   FormEncoding encoding = FormEncoding::Windows1252) const
    {
        return loginTo(QString(), user, password, extra, encoding);
    }

    // The same, on the site in a folder of the server ("a/"), with the same
    // cookie jar: one browser visiting several sites of one host.
    Response loginTo(const QString &folder, const QString &user, const QString &password, const QString &extra = {},
                     FormEncoding encoding = FormEncoding::Windows1252) const
    {
        const auto encoded = [encoding](const QString &text) {
            return QString::fromLatin1(
                (encoding == FormEncoding::Utf8 ? text.toUtf8() : Cp1252::encode(text)).toPercentEncoding());
        };
        const QString body = QStringLiteral("user=") + encoded(user) + QStringLiteral("&psw=") + encoded(password)
                             + QStringLiteral("&Submit=") + encoded(QStringLiteral("  Accedi  ")) + extra;
        return request(folder + QStringLiteral("login.php"), &body);
    }

    // Whether an answer to a login is the login page again, telling of a
    // wrong user name or password.
    static bool toldWrongLogin(const Response &answer)
    {
        return answer.status == 200 && answer.location.isEmpty() && answer.body.contains(WrongLoginNotice)
               && answer.body.contains(QStringLiteral("<form method=\"post\" action=\"login.php\">"));
    }

    // The cookies the visitor holds, each "<name>\t<value>\t<path>".
    QStringList cookies() const
    {
        QFile jar(m_jar.filePath(QStringLiteral("cookie")));
        if (!jar.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(jar.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Sends a cookie of the visitor's own making, as a browser would send it
    // to every address under path.
    void plantCookie(const QString &name, const QString &value, const QString &path) const
    {
        QFile jar(m_jar.filePath(QStringLiteral("cookie")));
        if (jar.open(QIODevice::Append))
            jar.write((name + QLatin1Char('\t') + value + QLatin1Char('\t') + path + QLatin1Char('\n')).toLatin1());
    }

    // Moves the time of the last request that the guard keeps in the
    // sessions of sessionFolder (PhpServer::sessionFolder) seconds back, so
    // that a session looks idle without any test waiting on the clock; only
    // the session of the id sessionId when one is given.  How many sessions
    // holding a login it changed.
    static int ageSessions(const QString &sessionFolder, int seconds, const QString &sessionId = QString())
    {
        static const QRegularExpression lastRequest(QStringLiteral("qx_last\\|i:(\\d+);"));
        const QString pattern = sessionId.isEmpty() ? QStringLiteral("sess_*") : QStringLiteral("sess_") + sessionId;
        int aged = 0;
        for (const QFileInfo &info : QDir(sessionFolder).entryInfoList({pattern}, QDir::Files)) {
            QFile file(info.filePath());
            if (!file.open(QIODevice::ReadWrite))
                continue;
            QString data = QString::fromLatin1(file.readAll());
            const QRegularExpressionMatch match = lastRequest.match(data);
            if (!match.hasMatch())
                continue; // a visitor who never logged in
            data.replace(match.capturedStart(), match.capturedLength(),
                         QStringLiteral("qx_last|i:%1;").arg(match.captured(1).toLongLong() - seconds));
            file.resize(0);
            file.write(data.toLatin1());
            ++aged;
        }
        return aged;
    }

private:
    const PhpServer &m_server;
    QTemporaryDir m_jar;
};
