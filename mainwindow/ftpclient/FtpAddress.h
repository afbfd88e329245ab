#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// A server's address as the user gives it ("ftp.example.it",
// "ftp://ftp.example.it:2121/", "ftps://ftp.example.it"), checked once; every
// URL of a session is built from it with curl's URL API, so the host of a
// request comes from nothing else.  Only the "ftp" and "ftps" (TLS from the
// first byte) schemes are taken; an address with a user, password, path,
// query or fragment is refused.
class FtpAddress
{
public:
    [[nodiscard]] static std::optional<FtpAddress> parse(const QString &address);

    // Whether the scheme asks for TLS before the server's greeting.
    bool implicitTls() const { return m_scheme == "ftps"; }
    // The server's name or address as the address gives it ("[::1]" for IPv6).
    const QByteArray &host() const { return m_host; }
    // The port, the scheme's own when the address names none.
    QByteArray port() const { return m_port.isEmpty() ? QByteArray(implicitTls() ? "990" : "21") : m_port; }

    // The server itself ("ftp://host:port/"), for the login.
    [[nodiscard]] QByteArray serverUrl() const;
    // An absolute folder or file, by the names below the server's root:
    // a folder's URL ends in "/", so that the request lists or enters it.
    [[nodiscard]] QByteArray folderUrl(const QStringList &names) const;
    [[nodiscard]] QByteArray fileUrl(const QStringList &names) const;

private:
    QByteArray build(const QByteArray &path) const;

    QByteArray m_scheme;
    QByteArray m_host;
    QByteArray m_port; // empty: the scheme's own port
};
