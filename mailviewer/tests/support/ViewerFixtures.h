#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class DbxFileWriter;

// Mail and databases that look like a user's, for the viewer's tests, its
// screenshots and its smoke test.
namespace ViewerFixtures {

struct Mail
{
    QByteArray senderName;
    QByteArray senderAddress;
    QByteArray subject;
    quint64 received = 0; // FILETIME
    quint32 flags = 0;
    quint32 priority = 3;
    QByteArray text; // raw RFC 822 text, lines ended by CR LF
};

// A small red and a small green PNG picture.
QByteArray redPicture();
QByteArray greenPicture();

// A plain ISO-8859-1 mail with a PDF-like attachment.
QByteArray plainMailWithAttachment();
// A UTF-8 HTML mail (multipart/alternative in multipart/related) whose
// picture comes from its own part by "cid:".
QByteArray htmlMailWithPicture();

// A mail whose base-64 attachment "report.pdf" of 2,000 bytes lost 111
// characters in the middle of its text: 1,917 bytes decode.
QByteArray mailWithDamagedAttachment();

// The inbox of the fixture database, in the reader's order.
QList<Mail> inbox();
// Layout, when given, tells where its parts lie.
QByteArray inboxDbx(DbxFileWriter *layout = nullptr);

// Writes the fixture database into folder as name; its path.
QString writeInboxDbx(const QString &folder, const QString &name = QStringLiteral("Inbox.dbx"));

} // namespace ViewerFixtures
