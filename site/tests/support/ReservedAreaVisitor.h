#pragma once

#include "Cp1252.h"
#include "PhpHttpClient.h"
#include "PhpServer.h"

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
