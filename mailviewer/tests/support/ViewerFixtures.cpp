/*
 * Builds raw mail texts and packs them into a ".dbx" database for tests. Small helpers make
 * pictures, base-64 lines and simple headers; the mail builders join these into MIME texts; inbox
 * pairs the texts with the fields a database keeps beside them. inboxDbx then turns each of those
 * mails into info entries and text blocks for the writer, and writeInboxDbx puts the bytes on
 * disk. The content is fixed, so a caller may build the same mail or database again and compare.
 */
#include "ViewerFixtures.h"

#include "DbxFileWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

namespace ViewerFixtures {

namespace {

// FILETIME counts steps of 100 ns, so a second has 10,000,000 of them. The ULL suffixes keep the
// product in 64 bits: 36,000,000,000 at most fits there, not in 32.
constexpr quint64 FileTimePerMinute = 60ULL * 10'000'000ULL;
constexpr quint64 March2004 = 127226106455000000ULL;
constexpr int TextBlockSize = 0x200;

// The size of 24 by 16 is also what the HTML mail's img tag asks for, so the picture is shown
// there unscaled.
QByteArray picture(QColor color)
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Cuts the encoded text into lines of 76 characters, the longest MIME allows, which hold 57 bytes
// of data each. The last line may be shorter but still ends in CR LF, so a boundary can follow
// directly. Empty data gives no line.
QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        lines += encoded.mid(at, 76) + "\r\n";
    return lines;
}

// The empty line before body ends the header. The arguments go in as they are, so they must be
// ASCII to match the declared charset, and body brings its own line ends.
QByteArray simpleMail(const QByteArray &from, const QByteArray &to, const QByteArray &subject, const QByteArray &date,
                      const QByteArray &body)
{
    return "From: " + from + "\r\nTo: " + to + "\r\nSubject: " + subject + "\r\nDate: " + date
           + "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\n" + body;
}

} // namespace

QByteArray redPicture()
{
    return picture(Qt::red);
}

QByteArray greenPicture()
{
    return picture(QColor(0, 200, 0));
}

QByteArray plainMailWithAttachment()
{
    // Three ways to carry accented letters meet here: raw 8-bit bytes in the From line, an encoded
    // word in the subject, and quoted-printable in ISO-8859-2 for the body. The attachment's
    // second piece gives its length, 7, because it starts with a zero byte; taken as a plain C
    // string it would be empty.
    return "From: Anna Nov\xe1kov\xe1 <anna@example.org>\r\n"
           "To: Petr Svoboda <petr@example.org>\r\n"
           "Subject: =?iso-8859-1?Q?Budget_f=FCr_2005?=\r\n"
           "Date: Mon, 1 Mar 2004 10:15:00 +0100\r\n"
           "MIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"next\"\r\n"
           "\r\n"
           "--next\r\n"
           "Content-Type: text/plain; charset=iso-8859-2\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n"
           "\r\n"
           "Dobr=FD den,\r\n"
           "\r\n"
           "v p=F8=EDloze pos=EDl=E1m p=F8ehled rozpo=E8tu na p=F8=ED=B9t=ED rok.\r\n"
           "\r\n"
           "Anna\r\n"
           "--next\r\n"
           "Content-Type: application/octet-stream; name=\"budget.pdf\"\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "Content-Disposition: attachment; filename=\"budget.pdf\"\r\n"
           "\r\n"
           + base64Lines(QByteArray("%PDF-1.4\n% budget\n") + QByteArray("\x00\x01\x02\xff\r\n\x1a", 7)) +
           "--next--\r\n";
}

QByteArray htmlMailWithPicture()
{
    // The inner "alt" part is closed before the next "--rel" line, so the picture belongs to the
    // outer part. Its Content-ID must equal the name after "cid:" in the HTML. Some letters "e"
    // are written \x65 because a plain e right after a hex escape would be read as another of its
    // digits.
    return "From: =?utf-8?B?SsOpcsO0bWUgRHVib2lz?= <jerome@example.org>\r\n"
           "To: petr@example.org\r\n"
           "Subject: =?utf-8?Q?Invitation_=C3=A0_d=C3=AEner?=\r\n"
           "Date: Tue, 2 Mar 2004 18:30:00 +0000\r\n"
           "MIME-Version: 1.0\r\n"
           "Content-Type: multipart/related; boundary=\"rel\"\r\n"
           "\r\n"
           "--rel\r\n"
           "Content-Type: multipart/alternative; boundary=\"alt\"\r\n"
           "\r\n"
           "--alt\r\n"
           "Content-Type: text/plain; charset=utf-8\r\n"
           "\r\n"
           "Nous vous invitons \xc3\xa0 d\xc3\xaener.\r\n"
           "--alt\r\n"
           "Content-Type: text/html; charset=utf-8\r\n"
           "\r\n"
           "<html><body><h2>Invitation</h2>\r\n"
           "<p>Nous vous invitons \xc3\xa0 <b>d\xc3\xaener</b> vendredi, \xc5\x99\xc3\xad\xc5\xa1\x65 \xe2\x82\xac.</p>\r\n"
           "<p><img src=\"cid:map@example.org\" width=\"24\" height=\"16\"></p>\r\n"
           "<p><a href=\"https://www.example.org/program\" title=\"Programme\">Le programme de la soir\xc3\xa9\x65</a></p>\r\n"
           "</body></html>\r\n"
           "--alt--\r\n"
           "--rel\r\n"
           "Content-Type: image/png\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "Content-ID: <map@example.org>\r\n"
           "\r\n"
           + base64Lines(greenPicture()) + "--rel--\r\n";
}

QByteArray mailWithDamagedAttachment()
{
    QByteArray report;
    // The values run from 0 to 250 and repeat only after 251 bytes, so a shift in the decoded data
    // shows.
    for (int i = 0; i < 2000; ++i)
        report += char(i * 7 % 251);
    const QByteArray encoded = report.toBase64();
    QByteArray damaged;
    // Drops characters 1000 to 1110 before the lines are cut, so the line lengths give no hint of
    // the gap. The first 1000 characters are whole groups of four and still decode to the first
    // 750 bytes; 111 is no multiple of four, so what follows decodes out of step. Of 2668
    // characters 2557 stay, one of them padding: 2556 * 6 / 8 = 1917 bytes.
    const QByteArray kept = encoded.left(1000) + encoded.mid(1111);
    for (qsizetype at = 0; at < kept.size(); at += 76)
        damaged += kept.mid(at, 76) + "\r\n";
    return "From: Anna <anna@example.org>\r\n"
           "Subject: The report\r\n"
           "Date: Mon, 1 Mar 2004 10:15:00 +0100\r\n"
           "MIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"next\"\r\n"
           "\r\n"
           "--next\r\n"
           "Content-Type: text/plain; charset=us-ascii\r\n"
           "\r\n"
           "The report is attached.\r\n"
           "--next\r\n"
           "Content-Type: application/pdf; name=\"report.pdf\"\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "\r\n"
           + damaged + "--next--\r\n";
}

QList<Mail> inbox()
{
    // Names and subjects are raw single-byte text here, not the encoded words of the mail's own
    // header. "Sch\xe4" and "fer" are two literals because f is a hex digit and would join the
    // escape. Received times rise from entry to entry, and the one empty sender name goes with a
    // From line that is a bare address.
    QList<Mail> mails = {
        {"Anna Nov\xe1kov\xe1", "anna@example.org", "Budget f\xfcr 2005", March2004, 0x80 | 0x4000, 3,
         plainMailWithAttachment()},
        {"J\xe9r\xf4me Dubois", "jerome@example.org", "Invitation \xe0 d\xeener", March2004 + 1953 * FileTimePerMinute,
         0x4000, 1, htmlMailWithPicture()},
        {"", "newsletter@shop.example", "Your order has shipped", March2004 + 2890 * FileTimePerMinute, 0x80, 5,
         simpleMail("newsletter@shop.example", "petr@example.org", "Your order has shipped",
                    "Wed, 3 Mar 2004 10:25:00 +0000", "Your parcel is on its way.\r\n")},
        {"Martin Kr\xe1l", "martin@example.org", "Re: Weekend trip", March2004 + 4200 * FileTimePerMinute, 0x80 | 0x20,
         3,
         simpleMail("Martin Kral <martin@example.org>", "petr@example.org", "Re: Weekend trip",
                    "Thu, 4 Mar 2004 08:15:00 +0000", "Saturday at nine works for me.\r\n")},
        {"Eva Sch\xe4" "fer", "eva@example.org", "Minutes of the meeting", March2004 + 5760 * FileTimePerMinute,
         0x80, 3,
         simpleMail("Eva Schaefer <eva@example.org>", "team@example.org", "Minutes of the meeting",
                    "Fri, 5 Mar 2004 09:40:00 +0000", "The minutes are below.\r\n")},
        {"Tom\xe1s Marek", "tomas@example.org", "Photos from the party", March2004 + 7300 * FileTimePerMinute, 0x4000,
         3,
         simpleMail("Tomas Marek <tomas@example.org>", "petr@example.org", "Photos from the party",
                    "Sat, 6 Mar 2004 11:05:00 +0000", "A few photos, more to come.\r\n")},
        {"Helpdesk", "support@example.net", "Ticket #4821 resolved", March2004 + 8650 * FileTimePerMinute, 0x80, 5,
         simpleMail("Helpdesk <support@example.net>", "petr@example.org", "Ticket #4821 resolved",
                    "Sun, 7 Mar 2004 08:35:00 +0000", "Your ticket was resolved.\r\n")},
        {"Lucie Havlov\xe1", "lucie@example.org", "Lunch tomorrow?", March2004 + 10120 * FileTimePerMinute, 0, 3,
         simpleMail("Lucie Havlova <lucie@example.org>", "petr@example.org", "Lunch tomorrow?",
                    "Mon, 8 Mar 2004 09:00:00 +0000", "Shall we meet at noon?\r\n")},
    };
    return mails;
}

QByteArray inboxDbx(DbxFileWriter *layout)
{
    DbxFileWriter local;
    // With a layout the caller's own writer is filled, so it can be asked for positions after the
    // build; otherwise a local one serves and is dropped.
    DbxFileWriter &writer = layout ? *layout : local;
    writer.setName("Inbox");
    int number = 1;
    for (const Mail &mail : inbox()) {
        DbxMessage message;
        // Numbers start at 1 and follow the order of inbox. The recipient is the same for all
        // mails, even where the text's To line differs.
        message.entries = {
            DbxInfoEntry::direct(0x80, quint32(number++)),
            DbxInfoEntry::direct(0x81, mail.flags),
            DbxInfoEntry::text(0x08, mail.subject),
            DbxInfoEntry::text(0x0D, mail.senderName),
            DbxInfoEntry::text(0x0E, mail.senderAddress),
            DbxInfoEntry::word(0x10, mail.priority),
            DbxInfoEntry::fileTime(0x12, mail.received),
            DbxInfoEntry::text(0x13, "Petr Svoboda"),
            DbxInfoEntry::text(0x14, "petr@example.org"),
        };
        // A text of 1100 bytes becomes blocks of 512, 512 and 76; an empty text gets no block.
        for (qsizetype at = 0; at < mail.text.size(); at += TextBlockSize)
            message.blocks.append(mail.text.mid(at, TextBlockSize));
        writer.add(message);
    }
    return writer.build();
}

QString writeInboxDbx(const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    const QByteArray bytes = inboxDbx();
    // A short write counts as a failure too, and either gives an empty path. The folder must
    // exist, since opening a file does not create it. The file closes on return, before the caller
    // can use the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace ViewerFixtures
