#pragma once

// A published e-mail form's script spoken to as a browser and a mail server
// would: posts sent to it through PHP's own HTTP client, and the mails it
// hands a stand-in for sendmail read back.

#include "Cp1252.h"
#include "PhpHttpClient.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

#include <utility>

namespace FormMailPeer {

// One mail as sendmail was handed it: its header lines (names lower case) and
// its body, line breaks made "\n", Windows-1252 decoded.
struct Mail
{
    QMap<QString, QString> headers;
    QString body;
};

struct Response
{
    int status = 0;
    QString location;
    QString body;
};

// A posted form: control names and values.
using Post = QList<std::pair<QString, QString>>;

// How a client encodes a post: as the form asks (Windows-1252), or in
// UTF-8, as one that goes by a server announcing UTF-8 may.
enum class Encoding { Windows1252, Utf8 };

inline QString encoded(const Post &post, Encoding encoding = Encoding::Windows1252)
{
    const auto bytes = [encoding](const QString &text) {
        return encoding == Encoding::Utf8 ? text.toUtf8() : Cp1252::encode(text);
    };
    QStringList pairs;
    for (const auto &[name, value] : post)
        pairs << QString::fromLatin1(bytes(name).toPercentEncoding()) + QLatin1Char('=')
                     + QString::fromLatin1(bytes(value).toPercentEncoding());
    return pairs.join(QLatin1Char('&'));
}

inline Post with(Post post, const QString &name, const QString &value)
{
    for (auto &[key, old] : post) {
        if (key == name) {
            old = value;
            return post;
        }
    }
    post.append({name, value});
    return post;
}

inline Post without(Post post, const QString &name)
{
    post.removeIf([&name](const std::pair<QString, QString> &entry) { return entry.first == name; });
    return post;
}

// Asks the script at address (a GET without a body, else a POST of it),
// keeping the session's cookie in cookieFile; the page's text decoded.
inline Response request(const QString &address, const QString &cookieFile, const QString *body = nullptr)
{
    const PhpHttpClient::Response answer = PhpHttpClient::request(address, cookieFile, body);
    return {answer.status, answer.location, Cp1252::decode(answer.body.toLatin1())};
}

// Writes into mails a sendmail that keeps each mail as a file of its own;
// gives its path, for PHP's sendmail_path.
inline QString writeSendmail(TestFolder &mails)
{
    const QString path = mails.write(QStringLiteral("sendmail.sh"),
                                     "#!/bin/sh\ncat > \"" + mails.path().toUtf8() + "/mail-$(date +%s%N).eml\"\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The mails sent since the last call, in the order they were sent.
inline QList<Mail> sent(TestFolder &mails)
{
    QList<Mail> list;
    QDir folder(mails.path());
    for (const QString &name : folder.entryList({QStringLiteral("mail-*.eml")}, QDir::Files, QDir::Name)) {
        QString text = Cp1252::decode(mails.read(name));
        folder.remove(name);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const qsizetype split = text.indexOf(QStringLiteral("\n\n"));
        Mail mail;
        for (const QString &line : text.left(split).split(QLatin1Char('\n'))) {
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            mail.headers.insert(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
        }
        // mail() ends what it hands sendmail with a line break of its own.
        mail.body = text.mid(split + 2);
        if (mail.body.endsWith(QLatin1Char('\n')))
            mail.body.chop(1);
        list.append(mail);
    }
    return list;
}

} // namespace FormMailPeer
