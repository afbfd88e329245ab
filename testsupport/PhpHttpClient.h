#pragma once

// One request to a page served by PHP's built-in server, made with PHP's own
// HTTP client (site/tests/data/program-data/http-request.php): no redirect
// followed, cookies kept in a jar file by name and path as a browser keeps
// them, so that a test sees each answer as it was sent.

#include "ProcessRunner.h"

#include <QString>
#include <QStringList>

namespace PhpHttpClient {

struct Response
{
    int status = 0;
    QString location;
    // The Cookie header the jar sends to the address after the answer.
    QString cookie;
    QString contentType;
    // The bytes as sent, one character each.
    QString body;
};

inline QString script()
{
    return QStringLiteral(LUMBRA_SOURCE_DIR "/site/tests/data/program-data/http-request.php");
}

// A GET of address, or a POST of body when one is given.
inline Response request(const QString &address, const QString &cookieFile, const QString *body = nullptr)
{
    QStringList arguments{script(), address, cookieFile};
    if (body)
        arguments << *body;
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

} // namespace PhpHttpClient
