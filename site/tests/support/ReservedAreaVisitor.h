#pragma once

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
        QString body;
    };

    explicit ReservedAreaVisitor(const PhpServer &server) : m_server(server) {}

    Response request(const QString &page, const QString *postBody = nullptr) const
    {
        QStringList arguments{QStringLiteral(LUMBRA_TEST_DATA_DIR "/program-data/http-request.php"),
                              m_server.base() + page, m_jar.filePath(QStringLiteral("cookie"))};
        if (postBody)
            arguments << *postBody;
        const ProcessRunner::Outcome call = ProcessRunner::run(ProcessRunner::tool(QStringLiteral("php")), arguments);
        // "STATUS <code>", "LOCATION <header>", "COOKIE <value>", then the body.
        const QStringList lines = QString::fromLatin1(call.out).split(QLatin1Char('\n'));
        Response response;
        if (lines.size() < 3)
            return response;
        response.status = lines[0].section(QLatin1Char(' '), 1).toInt();
        response.location = lines[1].section(QLatin1Char(' '), 1);
        response.cookie = lines[2].section(QLatin1Char(' '), 1);
        response.body = lines.mid(3).join(QLatin1Char('\n'));
        return response;
    }

    // The login form posted as the built login page posts it.
    Response login(const QString &user, const QString &password, const QString &extra = {}) const
    {
        const QString body = QStringLiteral("user=") + QUrl::toPercentEncoding(user) + QStringLiteral("&psw=")
                             + QUrl::toPercentEncoding(password) + QStringLiteral("&Submit=")
                             + QUrl::toPercentEncoding(QStringLiteral("  Accedi  ")) + extra;
        return request(QStringLiteral("login.php"), &body);
    }

private:
    const PhpServer &m_server;
    QTemporaryDir m_jar;
};
