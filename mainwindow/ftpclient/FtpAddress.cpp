/*
 * Turns the address a user types into a checked scheme, host and port, and builds request URLs
 * back from those three with curl's URL API. Parsing refuses an address that carries more than a
 * server, and building adds only a path whose names were percent-encoded here, so a name cannot
 * change the host or start a query.
 */
#include "FtpAddress.h"

#include <curl/curl.h>

#include <memory>

namespace {

struct UrlDeleter
{
    void operator()(CURLU *url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// A part of a parsed URL; nothing when it is absent.
std::optional<QByteArray> urlPart(CURLU *url, CURLUPart part)
{
    char *text = nullptr;
    // An absent part is an error code to curl, not an empty text, so parse() can tell an address
    // without a user from one with a user part.
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr)
        return std::nullopt;
    QByteArray value(text);
    curl_free(text);
    return value;
}

// The names, each escaped, after the "%2F" that makes an FTP URL's path
// start at the server's root rather than at the login folder.
QByteArray absolutePath(const QStringList &names)
{
    QByteArray path("/%2F");
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            path += '/';
        // A slash inside a name is escaped too, so each name stays one step of the path: "a b" and
        // "c" give "/%2Fa%20b/c".
        path += QByteArray(names.at(i).toUtf8()).toPercentEncoding();
    }
    return path;
}

} // namespace

std::optional<FtpAddress> FtpAddress::parse(const QString &address)
{
    QString text = address.trimmed();
    if (text.isEmpty() || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))
        || text.contains(QChar(0)))
        return std::nullopt;
    // With no flags set, curl refuses a URL that lacks a scheme, so a bare host name gets one
    // first.
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("ftp://"));
    UrlHandle url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.toUtf8().constData(), 0) != CURLUE_OK)
        return std::nullopt;
    FtpAddress parsed;
    parsed.m_scheme = urlPart(url.get(), CURLUPART_SCHEME).value_or(QByteArray()).toLower();
    parsed.m_host = urlPart(url.get(), CURLUPART_HOST).value_or(QByteArray());
    parsed.m_port = urlPart(url.get(), CURLUPART_PORT).value_or(QByteArray());
    const QByteArray path = urlPart(url.get(), CURLUPART_PATH).value_or(QByteArray());
    const bool plainServer = !urlPart(url.get(), CURLUPART_USER) && !urlPart(url.get(), CURLUPART_PASSWORD)
        && !urlPart(url.get(), CURLUPART_OPTIONS) && !urlPart(url.get(), CURLUPART_QUERY)
        && !urlPart(url.get(), CURLUPART_FRAGMENT) && (path.isEmpty() || path == "/");
    if ((parsed.m_scheme != "ftp" && parsed.m_scheme != "ftps") || parsed.m_host.isEmpty() || !plainServer)
        return std::nullopt;
    return parsed;
}

QByteArray FtpAddress::build(const QByteArray &path) const
{
    UrlHandle url(curl_url());
    if (!url)
        return {};
    curl_url_set(url.get(), CURLUPART_SCHEME, m_scheme.constData(), 0);
    curl_url_set(url.get(), CURLUPART_HOST, m_host.constData(), 0);
    if (!m_port.isEmpty())
        curl_url_set(url.get(), CURLUPART_PORT, m_port.constData(), 0);
    curl_url_set(url.get(), CURLUPART_PATH, path.constData(), 0);
    return urlPart(url.get(), CURLUPART_URL).value_or(QByteArray());
}

QByteArray FtpAddress::serverUrl() const
{
    return build("/");
}

QByteArray FtpAddress::folderUrl(const QStringList &names) const
{
    // No names give "/%2F", the root itself, while "www" gives "/%2Fwww/".
    return build(names.isEmpty() ? absolutePath(names) : absolutePath(names) + '/');
}

QByteArray FtpAddress::fileUrl(const QStringList &names) const
{
    return build(absolutePath(names));
}
