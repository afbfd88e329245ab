// Legal messages that mail decoders often read wrong, each with what it
// holds, checked against Python's email package where it is installed.

#include "MimeMessage.h"

#include "MailCharset.h"
#include "ProcessRunner.h"
#include "TestEnvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

struct File
{
    QString name;
    QByteArray data;
    // Lets whole lists of files be compared, name and data alike.
    bool operator==(const File &) const = default;
};

// What a reader sees of a message.
struct Reading
{
    QString subject;
    QString from;
    QStringList texts; // each text part, its lines joined by "\n"
    QList<File> files;
};

// googletest finds this function because it stands in the namespace of File. The data is shown in
// hexadecimal, as it need not be text.
void PrintTo(const File &file, std::ostream *os)
{
    *os << file.name.toStdString() << ": " << file.data.toHex().toStdString();
}

struct Case
{
    const char *title;
    QByteArray mail; // lines end in "\n", written with CR LF
    Reading expected;
};

// The mail must not hold CR LF already, or its breaks would become CR CR LF. The argument is a
// copy, so the table stays as it is.
QByteArray withCrLf(QByteArray mail)
{
    return mail.replace("\n", "\r\n");
}

// Brings the parser's results into the shape of the table's expected values, so that the test
// compares like with like.
Reading ours(const QByteArray &mail)
{
    MimeMessage message;
    message.RawMail() = SplitLines(withCrLf(mail));
    message.Parse();
    Reading reading{message.SubjectText(), message.FromText(), {}, {}};
    // Text() holds the lines of all text parts together; each part marks its stretch by first line
    // and count. Parts may differ in character set, so each stretch is decoded by itself.
    for (const MimeMessage::TextPart &part : message.TextParts()) {
        QString text = MailCharset::decode(JoinLines(message.Text().mid(part.firstLine, part.lineCount)), part.charSet);
        // JoinLines ends the last line too, so one break is cut off: "Body.\r\n" becomes "Body.\n"
        // and then "Body.". The replacement comes first, or the cut would leave a CR behind. A
        // part needs at least one line, as chopped(1) must have a character to remove.
        reading.texts.append(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).chopped(1));
    }
    for (qsizetype i = 0; i < message.AttachedFiles().Count(); ++i) {
        const Attachment &file = message.AttachedFiles().Items(i);
        reading.files.append({file.Name(), file.Data()});
    }
    return reading;
}

const Case Cases[] = {
    {"a parameter holding the word boundary before the real one",
     R"MAIL(From: Anna <anna@example.com>
Subject: Report
MIME-Version: 1.0
Content-Type: multipart/mixed; x-boundary-note="boundary=wrong";
 boundary="=_real"

--=_real
Content-Type: text/plain; charset=us-ascii

The report is attached.
--=_real
Content-Type: application/pdf; name="report.pdf"
Content-Transfer-Encoding: base64

JVBERi0xLjQK
--=_real--
)MAIL",
     {"Report", "Anna <anna@example.com>", {"The report is attached."}, {{"report.pdf", "%PDF-1.4\n"}}}},
    {"\"=?\" in the plain text of a subject",
     R"MAIL(From: bob@example.com
Subject: Is 1+1 =? 2 =?UTF-8?Q?caf=C3=A9?= ok
Content-Type: text/plain

Body.
)MAIL",
     {QStringLiteral("Is 1+1 =? 2 caf\u00e9 ok"), "bob@example.com", {"Body."}, {}}},
    {"encoded words in two character sets",
     R"MAIL(From: =?ISO-8859-2?Q?Ond=F8ej?= <o@example.com>
Subject: =?UTF-8?Q?=E2=82=AC_10_f=C3=BCr?= =?ISO-8859-1?Q?_Caf=E9?=
Content-Type: text/plain; charset=utf-8

Bill.
)MAIL",
     {QStringLiteral("\u20ac 10 f\u00fcr Caf\u00e9"), QStringLiteral("Ond\u0159ej <o@example.com>"), {"Bill."}, {}}},
    {"raw UTF-8 in the subject, the sender and a file name",
     "From: J\xC3\xB6rg M\xC3\xBCller <jm@example.com>\n"
     "Subject: Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln\n"
     "MIME-Version: 1.0\n"
     "Content-Type: multipart/mixed; boundary=b\n"
     "\n"
     "--b\n"
     "Content-Type: text/plain; charset=utf-8\n"
     "Content-Transfer-Encoding: 8bit\n"
     "\n"
     "Sch\xC3\xB6ne Gr\xC3\xBC\xC3\x9F" "e.\n"
     "--b\n"
     "Content-Type: application/pdf; name=\"Pr\xC3\xA4sentation.pdf\"\n"
     "Content-Transfer-Encoding: base64\n"
     "\n"
     "JVBERi0xLjQK\n"
     "--b--\n",
     {QStringLiteral("Gr\u00fc\u00dfe aus K\u00f6ln"), QStringLiteral("J\u00f6rg M\u00fcller <jm@example.com>"),
      {QStringLiteral("Sch\u00f6ne Gr\u00fc\u00dfe.")}, {{QStringLiteral("Pr\u00e4sentation.pdf"), "%PDF-1.4\n"}}}},
    {"a line of blanks folding a part's header",
     "From: c@example.com\n"
     "Subject: Data\n"
     "Content-Type: multipart/mixed; boundary=b\n"
     "\n"
     "--b\n"
     "Content-Type: application/octet-stream;\n"
     " \n"
     " name=\"data.bin\"\n"
     "Content-Transfer-Encoding: base64\n"
     "\n"
     "AAECAwQF\n"
     "--b--\n",
     {"Data", "c@example.com", {}, {{"data.bin", QByteArray("\0\1\2\3\4\5", 6)}}}},
    {"a mailbox envelope line and no From field",
     R"MAIL(From alice@example.com Tue Mar  4 09:00:00 2025
Subject: Minutes
Content-Type: text/plain

The minutes.
)MAIL",
     {"Minutes", "alice@example.com", {"The minutes."}, {}}},
    {"a plain text part disposed as an attachment with a name",
     R"MAIL(From: d@example.com
Subject: Notes
Content-Type: multipart/mixed; boundary=b

--b
Content-Type: text/plain; charset=us-ascii

See my notes.
--b
Content-Type: text/plain; charset=us-ascii
Content-Disposition: attachment; filename="notes.txt"

Line 1
Line 2
--b--
)MAIL",
     {"Notes", "d@example.com", {"See my notes."}, {{"notes.txt", "Line 1\r\nLine 2"}}}},
};

} // namespace

TEST(MimeMessageReadsRightTest, TrickyLegalMessages)
{
    for (const Case &c : Cases) {
        SCOPED_TRACE(c.title);
        // The four checks below do not stop the loop, so one run shows every row and value that
        // differs.
        const Reading reading = ours(c.mail);
        EXPECT_EQ(reading.subject, c.expected.subject);
        EXPECT_EQ(reading.from, c.expected.from);
        EXPECT_EQ(reading.texts, c.expected.texts);
        EXPECT_EQ(reading.files, c.expected.files);
    }
}

// Python reads every message of the table as the table says.
TEST(MimeMessageReadsRightTest, PythonReadsTheTableAlike)
{
    if (ProcessRunner::tool(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    TestFolder folder;
    // The script's path comes first, then one file for each row in table order. The readings are
    // matched to the rows by position alone, so this order must be kept.
    QStringList arguments{QStringLiteral(LUMBRA_TEST_DATA_DIR "/mime_reference.py")};
    int index = 0;
    for (const Case &c : Cases)
        arguments.append(folder.write(QStringLiteral("m%1.eml").arg(index++), withCrLf(c.mail)));
    const ProcessRunner::Outcome python = ProcessRunner::run(QStringLiteral("python3"), arguments);
    ASSERT_TRUE(python.succeeded()) << python.err.toStdString();
    const QJsonArray readings = QJsonDocument::fromJson(python.out).array();
    // Guards the indexing below: a reading too few or too many would pair rows with the wrong
    // results.
    ASSERT_EQ(readings.size(), qsizetype(std::size(Cases)));
    index = 0;
    for (const Case &c : Cases) {
        SCOPED_TRACE(c.title);
        // Inside the loop this hides the process outcome of the same name.
        const QJsonObject python = readings[index++].toObject();
        EXPECT_EQ(python["subject"].toString(), c.expected.subject);
        const QString from = python["from"].toString();
        EXPECT_EQ(from.isEmpty() ? python["envelope"].toString() : from, c.expected.from);
        QStringList texts;
        for (const QJsonValue &value : python["texts"].toArray()) {
            // Brought to "\n" as in ours(), so that only the words and the number of lines count.
            QString text = value.toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            // A whole message's text keeps its last line break; a part's gives it to the delimiter.
            texts.append(text.endsWith(QLatin1Char('\n')) ? text.chopped(1) : text);
        }
        EXPECT_EQ(texts, c.expected.texts);
        QList<File> files;
        for (const QJsonValue &file : python["attachments"].toArray())
            files.append({file["name"].toString(), QByteArray::fromBase64(file["data"].toString().toLatin1())});
        // File data is compared byte for byte, with its line breaks left as they are.
        EXPECT_EQ(files, c.expected.files);
    }
}
