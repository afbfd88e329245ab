#pragma once

#include "Cp1252.h"
#include "PhpServer.h"
#include "ProcessRunner.h"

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
    struct Response
    {
        int status = 0;
        QString location;
        QString cookie;
        QString contentType;
        // The bytes as sent, one character each.
        QString body;
    };

    explicit ReservedAreaVisitor(const PhpServer &server) : m_server(server) {}

    Response request(const QString &page, const QString *postBody = nullptr) const
    {
        QStringList arguments{QStringLiteral(LUMBRA_SOURCE_DIR "/site/tests/data/program-data/http-request.php"),
                              m_server.base() + page, m_jar.filePath(QStringLiteral("cookie"))};
        if (postBody)
            arguments << *postBody;
        const ProcessRunner::Outcome call = ProcessRunner::run(ProcessRunner::tool(QStringLiteral("php")), arguments);
        // "STATUS <code>", "LOCATION <header>", "COOKIE <value>", "TYPE
        // <header>", then the body.
        const QStringList lines = QString::fromLatin1(call.out).split(QLatin1Char('\n'));
        Response response;
        if (lines.size() < 4)
            return response;
        response.status = lines[0].section(QLatin1Char(' '), 1).toInt();
        response.location = lines[1].section(QLatin1Char(' '), 1);
        response.cookie = lines[2].section(QLatin1Char(' '), 1);
        response.contentType = lines[3].section(QLatin1Char(' '), 1);
        response.body = lines.mid(4).join(QLatin1Char('\n'));
        return response;
    }

    // How a browser encodes the form: in the login page's character set,
    // Windows-1252, or in UTF-8 when a server labelled the page so.
    enum class FormEncoding { Windows1252, Utf8 };

    // The login form posted as the built login page posts it.
    Response login(const QString &user, const QString &password, const QString &extra = {},
                   FormEncoding encoding = FormEncoding::Windows1252) const
    {
        const auto encoded = [encoding](const QString &text) {
            return QString::fromLatin1(
                (encoding == FormEncoding::Utf8 ? text.toUtf8() : Cp1252::encode(text)).toPercentEncoding());
        };
        const QString body = QStringLiteral("user=") + encoded(user) + QStringLiteral("&psw=") + encoded(password)
                             + QStringLiteral("&Submit=") + encoded(QStringLiteral("  Accedi  ")) + extra;
        return request(QStringLiteral("login.php"), &body);
    }

private:
    const PhpServer &m_server;
    QTemporaryDir m_jar;
};
