/*
 * Feeds raw mails, written as byte literals, to MimeMessage and checks the text lines, attachments
 * and header properties that come out. Many tests are tables of ParseCase rows walked by a loop:
 * parsed() fills RawMail and runs Parse(), then Text() and attachmentsOf() are compared with the
 * row. The other tests look at single properties, the nesting limit, or Attachment on its own.
 * Some uuencode tests take their input from the external uuencode program, so it must be installed
 * where they run.
 */
#include "MimeMessage.h"

#include "AppError.h"
#include "ProcessRunner.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// RawMail has to be filled before Parse() reads it. The caller owns the message and must keep it
// while using references into it, such as the one AttachedFiles() hands out.
std::unique_ptr<MimeMessage> parsed(const QByteArray &mail)
{
    auto message = std::make_unique<MimeMessage>();
    message->RawMail() = SplitLines(mail);
    message->Parse();
    return message;
}

// A plain copy of what the tests compare of an attachment, so that a whole list can be checked
// with one EXPECT_EQ. Name and data are both bytes, as a name may be in a charset other than
// UTF-8.
struct DecodedFile
{
    QByteArray name;
    QByteArray data;
    bool operator==(const DecodedFile &) const = default;
};

// Copies the attachments in their order in the message and, on the way, checks that the answers
// given before decoding agree with the decoded bytes. The checks are EXPECT and not ASSERT because
// a fatal googletest assertion can't be used in a function that returns a value.
std::vector<DecodedFile> attachmentsOf(const MimeMessage &message)
{
    std::vector<DecodedFile> result;
    for (qsizetype i = 0; i < message.AttachedFiles().Count(); ++i) {
        const Attachment &file = message.AttachedFiles().Items(i);
        // The size and the damage are learnt before the bytes, which they
        // must not need.
        const qsizetype size = file.Size();
        const bool damaged = file.Damaged();
        // Data() is called only after size and damaged are stored; moving it up would let the
        // decoded bytes answer both questions and the checks below would prove nothing.
        result.push_back({file.FileName(), file.Data()});
        EXPECT_EQ(size, result.back().data.size()) << file.FileName().toStdString();
        // Asks a second time, now that the data has been fetched: decoding must not change the
        // verdict.
        EXPECT_EQ(damaged, file.Damaged()) << file.FileName().toStdString();
    }
    return result;
}

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecodedFile. Bytes are printed in hex because they may be unprintable: "ABC" shows as 414243.
void PrintTo(const DecodedFile &attachment, std::ostream *os)
{
    *os << attachment.name.toStdString() << ": " << attachment.data.toHex().toStdString();
}

// The uuencoded form of data as the sharutils tool writes it.
QByteArray uuencode(const QByteArray &data, const QString &name)
{
    // The data goes to the tool's standard input, and the single argument is the name it writes
    // into the "begin" line. A failed run is recorded as a test failure, but the function still
    // returns what output there was.
    const ProcessRunner::Outcome uuencode = ProcessRunner::run(QStringLiteral("uuencode"), {name}, data);
    if (!uuencode.succeeded())
        ADD_FAILURE() << "uuencode failed: " << uuencode.err.toStdString();
    return uuencode.out;
}

// A literal's bytes, NUL bytes included.
template <size_t Size>
QByteArray withNuls(const char (&text)[Size])
{
    // The length is passed explicitly because QByteArray would otherwise stop at the first NUL.
    // Size counts the terminator of the literal, so it is taken off: "\x00\x01" is an array of 3
    // and gives 2 bytes.
    return QByteArray(text, Size - 1);
}

// Repeatable test data: two calls with the same size give the same bytes. As 37 is odd, 256 bytes
// in a row hold each value once, and i / 256 shifts the next run by one so that runs differ: byte
// 0 is 0, byte 1 is 37, byte 256 is 1.
QByteArray sampleBytes(int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((i * 37 + i / 256) & 0xFF);
    return bytes;
}

// One row of a table: a mail and what parsing it must give. Rows are independent, since the loops
// build a new message for each.
struct ParseCase
{
    // Shown by SCOPED_TRACE when a check fails, which is how to tell the row, as the loops share
    // their EXPECT lines.
    const char *title;
    QByteArray mail;
    // The expected lines without their line ends, from all text parts joined in document order. An
    // empty string is an empty line, while an empty list means no text at all.
    MimeLines text;
    // Expected in document order, since the vectors are compared element by element. An attachment
    // without a name has an empty name here.
    std::vector<DecodedFile> attachments;
};

} // namespace

TEST(MimeMessageParseTest, BodiesGiveTextLinesAndAttachments)
{
    // Raw literals keep backslashes and quotes as a mail would have them, and their line ends are
    // bare LF. In the row with short base64 lines, "QUJ", "DRA" and "==" only make sense joined:
    // QUJDRA== is "ABCD". In the row on line breaks before a delimiter, "two" is followed by three
    // breaks: the last belongs to the delimiter, the first ends "two" and the second ends an empty
    // line, hence "two", "".
    const ParseCase cases[] = {
        {"no content type: the body after the line that ends the header is text, blank lines included",
         "From: a@b.c\nSubject: Hi\n\n\nline1\n\nline2\n",
         {"", "line1", "", "line2"}, {}},
        {"text and a base64 attachment",
         R"MAIL(Content-Type: multipart/mixed; boundary="b1"

preamble
--b1
Content-Type: text/plain

Hello
--b1
Content-Type: application/pdf; name="a.pdf"
Content-Transfer-Encoding: base64

JVBERi0x
LjQK
--b1--
epilogue
)MAIL",
         {"Hello"}, {{"a.pdf", "%PDF-1.4\n"}}},
        {"both alternatives go to the text, plain first",
         R"MAIL(Content-Type: multipart/alternative; boundary=alt

--alt
Content-Type: text/plain; charset=us-ascii

plain
--alt
Content-Type: text/html; charset=us-ascii

<p>html</p>
--alt--
)MAIL",
         {"plain", "<p>html</p>"}, {}},
        {"a nested multipart is split in document order",
         R"MAIL(Content-Type: multipart/mixed; boundary=out

--out
Content-Type: multipart/alternative; boundary=in

--in
Content-Type: text/plain

one
--in
Content-Type: text/html

two
--in--
--out
Content-Type: application/octet-stream; name=x.bin
Content-Transfer-Encoding: base64

AAE=
--out
Content-Type: text/plain

three
--out--
)MAIL",
         {"one", "two", "three"}, {{"x.bin", QByteArray("\0\1", 2)}}},
        {"an unnamed base64 part is an attachment without a name",
         R"MAIL(Content-Type: multipart/mixed; boundary=b

--b
Content-Type: application/octet-stream
Content-Transfer-Encoding: base64

QUJD
--b--
)MAIL",
         {}, {{"", "ABC"}}},
        {"a named 7bit part keeps its bytes as written, without the final line break",
         R"MAIL(Content-Type: multipart/mixed; boundary=b

--b
Content-Type: image/gif; name="x.gif"
Content-Transfer-Encoding: 7bit

GIF89a
xx
--b--
)MAIL",
         {}, {{"x.gif", "GIF89a\nxx"}}},
        {"folder separators and reserved characters leave the name",
         R"MAIL(Content-Type: multipart/mixed; boundary=b

--b
Content-Type: application/octet-stream; name="c:\tmp\a:b*?<>|/.txt"
Content-Transfer-Encoding: base64

QQ==
--b--
)MAIL",
         {}, {{"ctmpab.txt", "A"}}},
        {"base64 lines need not be multiples of four characters",
         R"MAIL(Content-Type: application/octet-stream; name=abcd.bin
Content-Transfer-Encoding: base64

QUJ
DRA
==
)MAIL",
         {}, {{"abcd.bin", "ABCD"}}},
        {"an unnamed embedded message adds its text and attachments",
         R"MAIL(Subject: outer
Content-Type: multipart/mixed; boundary=out

--out
Content-Type: text/plain

outer text
--out
Content-Type: message/rfc822

Subject: inner
Content-Type: multipart/mixed; boundary=in

--in
Content-Type: text/plain

inner text
--in
Content-Type: application/zip; name=in.zip
Content-Transfer-Encoding: base64

UEsF
--in--
--out--
)MAIL",
         {"outer text", "inner text"}, {{"in.zip", "PK\x05"}}},
        {"a named embedded message is one attachment of its lines",
         R"MAIL(Content-Type: multipart/mixed; boundary=out

--out
Content-Type: message/rfc822; name="fw.eml"

Subject: inner

inner text
--out--
)MAIL",
         {}, {{"fw.eml", "Subject: inner\n\ninner text"}}},
        {"quoted-printable text: a soft line break joins the lines",
         "Content-Type: text/plain\nContent-Transfer-Encoding: quoted-printable\n\ncaf=E9 =\nbar\n",
         {"caf\xE9 bar"}, {}},
        {"quoted-printable attachments keep underscores and end at a final soft break",
         R"MAIL(Content-Type: multipart/mixed; boundary=b

--b
Content-Type: application/octet-stream; name=q.bin
Content-Transfer-Encoding: quoted-printable

a_b=3D=
c=0D=0A=
--b--
)MAIL",
         {}, {{"q.bin", "a_b=c\r\n"}}},
        {"a base64 text part is decoded into lines",
         "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\nb25lCnR3bwo=\n",
         {"one", "two"}, {}},
        {"a named text part is a file",
         R"MAIL(Content-Type: multipart/mixed; boundary=b

--b
Content-Type: text/x-vcard; name="card.vcf"

BEGIN:VCARD
--b--
)MAIL",
         {}, {{"card.vcf", "BEGIN:VCARD"}}},
        {"a text part disposed as an attachment is a file, named or not",
         R"MAIL(Content-Type: multipart/mixed; boundary=b

--b
Content-Type: text/plain

body
--b
Content-Type: text/plain; charset=utf-8
Content-Disposition: attachment
Content-Transfer-Encoding: quoted-printable

caf=C3=A9
--b
Content-Type: application/json
Content-Disposition: ATTACHMENT; size=8

{"a": 1}
--b
Content-Type: text/plain
Content-Disposition: inline

inline text
--b--
)MAIL",
         {"body", "inline text"}, {{"", "caf\xC3\xA9"}, {"", "{\"a\": 1}"}}},
        {"the file name comes from the disposition when the type names none",
         R"MAIL(Content-Type: multipart/mixed; boundary=b

--b
Content-Type: application/octet-stream
Content-Disposition: attachment;
	filename="a;b.txt"
Content-Transfer-Encoding: base64

QQ==
--b
Content-Type: application/pdf; name = "=?utf-8?Q?r=C3=A9sum=C3=A9.pdf?="
Content-Transfer-Encoding: base64

QQ==
--b--
)MAIL",
         {}, {{"a;b.txt", "A"}, {"r\xC3\xA9sum\xC3\xA9.pdf", "A"}}},
        {"a part named after a multipart is not split",
         R"MAIL(Content-Type: multipart/mixed; boundary=b

--b
Content-Type: application/octet-stream; name=multipart.bin

data
--b--
)MAIL",
         {}, {{"multipart.bin", "data"}}},
        {"without a boundary parameter no delimiter is found",
         "Content-Type: multipart/mixed\n\n--\ntext\n--\n",
         {}, {}},
        {"a delimiter padded with blanks and tabs is still a delimiter",
         "Content-Type: multipart/mixed; boundary=b\n\n--b\t\n\none\n--b \t \n\ntwo\n--b-- \nepilogue\n",
         {"one", "two"}, {}},
        {"a boundary followed by other characters is no delimiter",
         "Content-Type: multipart/mixed; boundary=b\n\n--b\n\none\n--bx\n--b -\n--b--\n",
         {"one", "--bx", "--b -"}, {}},
        {"an unknown transfer encoding is taken as plain",
         R"MAIL(Content-Type: multipart/mixed; boundary=b

--b
Content-Type: application/octet-stream; name=u.bin
Content-Transfer-Encoding: x-foo

=41
--b--
)MAIL",
         {}, {{"u.bin", "=41"}}},
        {"the line break before a delimiter belongs to the delimiter",
         "Content-Type: multipart/mixed; boundary=b\n\n--b\n\none\n\n--b\n\ntwo\n\n\n--b\n"
         "Content-Transfer-Encoding: quoted-printable\n\nthree=\n\n--b--\n",
         {"one", "two", "", "three"}, {}},
        {"an unnamed 7bit part of another type is text",
         "Content-Type: application/json\n\n{\"a\": 1}\n",
         {"{\"a\": 1}"}, {}},
    };
    // The checks don't stop the loop, so one run reports every failing row.
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.title);
        const auto message = parsed(c.mail);
        EXPECT_EQ(message->Text(), c.text);
        EXPECT_EQ(attachmentsOf(*message), c.attachments);
    }
}

// Looks at the borders of a body, where a byte is easily lost or added: empty first lines, the
// break before a delimiter, lone CR or LF, and text that follows the encoded data.
TEST(MimeMessageParseTest, AttachmentsKeepTheirExactBytes)
{
    // A file of many lines, one of them with blanks and a stray character.
    QByteArray large(150'001, Qt::Uninitialized);
    // 251 is prime, so the values run through all of 0 to 250 before they repeat, and a lost or
    // moved stretch shows up in the comparison. The size is one more than a multiple of 3, so the
    // base64 form ends in "==".
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7 % 251);
    const QByteArray encoded = large.toBase64();
    QByteArray largeLines;
    // Cuts the 200004 characters into lines of 76, the last one shorter. The line with index 500
    // gets a blank and "*" at its end, neither of them base64 characters, which the decoder has to
    // skip without losing its place in the groups of four.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        largeLines += encoded.mid(i, 76) + (i == 76 * 500 ? " *\r\n" : "\r\n");
    // The footer row matters because words like "List" consist of valid base64 characters: if
    // decoding went on after "R0hJSg==", they would become extra bytes. In the rows with empty
    // first lines, the first empty line ends the header and those after it are content, so
    // "\n\n\n\nthird=3D3" after the last field gives "\n\nthird=3". The break right before "--b--"
    // is not content.
    const ParseCase cases[] = {
        {"a large base64 file skips what is not base64",
         "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: application/octet-stream; "
         "name=large.bin\r\nContent-Transfer-Encoding: base64\r\n\r\n" + largeLines + "--b--\r\n",
         {}, {{"large.bin", large}}},
        {"base64 ends at its padding: a mailing list's footer is not part of the file",
         R"MAIL(Content-Type: multipart/mixed; boundary=b

--b
Content-Type: application/octet-stream; name=ten.bin
Content-Transfer-Encoding: base64

QUJDREVG
R0hJSg==

_______________________________________________
List mailing list
List@example.org
--b--
)MAIL",
         {}, {{"ten.bin", "ABCDEFGHIJ"}}},
        {"a quoted-printable file that starts with an empty line keeps it",
         "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: application/octet-stream; name=q.txt\n"
         "Content-Transfer-Encoding: quoted-printable\n\n\n\nthird=3D3\n--b--\n",
         {}, {{"q.txt", "\n\nthird=3"}}},
        {"a text part that starts with an empty line keeps it",
         "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain\r\n"
         "\r\n\r\nline\r\n--b--\r\n",
         {"", "line"}, {}},
        {"a named 7bit file that starts with an empty line keeps it",
         "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: application/octet-stream; name=p.txt\r\n"
         "\r\n\r\nline\r\n--b--\r\n",
         {}, {{"p.txt", "\r\nline"}}},
        {"binary content keeps low bytes and lone line ends",
         withNuls("Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
                  "Content-Type: application/octet-stream; name=raw.bin\r\nContent-Transfer-Encoding: binary\r\n\r\n"
                  "\x00\x01 \r\x1F\nA\rB\r\n\r\n\t\r\n--b--\r\n"),
         {}, {{"raw.bin", withNuls("\x00\x01 \r\x1F\nA\rB\r\n\r\n\t")}}},
        {"8bit content keeps its bytes as well",
         "Content-Type: application/octet-stream; name=e.bin\nContent-Transfer-Encoding: 8bit\n\n\t\n \xE9\r\xFF\n",
         {}, {{"e.bin", "\t\n \xE9\r\xFF"}}},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.title);
        const auto message = parsed(c.mail);
        EXPECT_EQ(message->Text(), c.text);
        EXPECT_EQ(attachmentsOf(*message), c.attachments);
    }
}

// The part before the slash decides, not a word found somewhere in the type. A transfer encoding
// of base64 doesn't make a part a file either: "Content-Type: text" with "b25l" is the body line
// "one".
TEST(MimeMessageParseTest, OnlyTextTypesAreBodyText)
{
    // The last row does give a boundary, and its body has matching delimiter lines, yet they stay
    // in the file because the type itself isn't a multipart.
    const ParseCase cases[] = {
        {"a document type that ends in text is a file",
         R"MAIL(Content-Type: multipart/mixed; boundary=b

--b
Content-Type: text/plain

See the minutes.
--b
Content-Type: application/vnd.oasis.opendocument.text; name="minutes.odt"
Content-Transfer-Encoding: base64

UEsDBA==
--b--
)MAIL",
         {"See the minutes."}, {{"minutes.odt", "PK\x03\x04"}}},
        {"an unnamed one is a file too",
         "Content-Type: application/x-context-text\nContent-Transfer-Encoding: base64\n\nUEsDBA==\n",
         {}, {{"", "PK\x03\x04"}}},
        {"a type without a slash is plain text",
         "Content-Type: text\nContent-Transfer-Encoding: base64\n\nb25l\n", {"one"}, {}},
        {"a type that only contains multipart is not split",
         "Content-Type: application/x-multipart-archive; name=a.bin; boundary=b\n\n--b\nx\n--b--\n",
         {}, {{"a.bin", "--b\nx\n--b--"}}},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.title);
        const auto message = parsed(c.mail);
        EXPECT_EQ(message->Text(), c.text);
        EXPECT_EQ(attachmentsOf(*message), c.attachments);
    }
}

// Covers parameters written with a charset and percent escapes, and those split into numbered
// pieces.
TEST(MimeMessageParseTest, ExtendedParametersNameFilesAndBoundaries)
{
    // The boundary has an empty charset and language before the escapes, and %3D is "=", so the
    // delimiter lines start with "--=_". The last part gives piece 1 before piece 0: the pieces
    // must be joined by number, and the charset comes from piece 0.
    const auto message = parsed(R"MAIL(Content-Type: multipart/mixed;
	boundary*=''%3D_frontier
Subject: names

--=_frontier
Content-Type: text/plain

body
--=_frontier
Content-Disposition: attachment; filename="naive.txt";
 filename*=UTF-8''na%C3%AFve.txt
Content-Type: application/octet-stream
Content-Transfer-Encoding: base64

QQ==
--=_frontier
Content-Type: application/pdf; name*0="a very long name that ";
 name*1="goes on.pdf"
Content-Transfer-Encoding: base64

QQ==
--=_frontier
Content-Type: application/octet-stream
Content-Disposition: attachment; filename*1*=t%E9.txt; filename*0*=iso-8859-1'fr'%E9
Content-Transfer-Encoding: base64

QQ==
--=_frontier--
)MAIL");
    EXPECT_EQ(message->Text(), MimeLines{"body"});
    // Fatal, because the Items() calls below need three attachments to exist.
    ASSERT_EQ(message->AttachedFiles().Count(), 3);
    const Attachments &files = message->AttachedFiles();
    // The extended filename* wins over the plain filename="naive.txt" given before it.
    EXPECT_EQ(files.Items(0).FileName(), "na\xC3\xAFve.txt");
    EXPECT_EQ(files.Items(0).NameCharSet(), "UTF-8");
    // The part says application/octet-stream; the type reported here follows the .txt name.
    EXPECT_EQ(files.Items(0).ContentType(), "text/plain");
    EXPECT_EQ(files.Items(1).FileName(), "a very long name that goes on.pdf");
    // Numbered pieces without a trailing asterisk carry no charset, so none is reported.
    EXPECT_EQ(files.Items(1).NameCharSet(), "");
    // The bytes stay in the charset the mail named and are not converted to UTF-8. NameCharSet()
    // is needed to read them.
    EXPECT_EQ(files.Items(2).FileName(), "\xE9t\xE9.txt");
    EXPECT_EQ(files.Items(2).NameCharSet(), "iso-8859-1");
}

// The same rule as for extended parameters, here for a name written as an encoded word: =E9
// becomes the single byte E9, and the charset is reported beside it.
TEST(MimeMessageParseTest, EncodedWordNamesTellTheirCharSet)
{
    const auto message = parsed("Content-Type: application/pdf; name=\"=?windows-1252?Q?r=E9sum=E9.pdf?=\"\n"
                                "Content-Transfer-Encoding: base64\n\nQQ==\n");
    ASSERT_EQ(message->AttachedFiles().Count(), 1);
    EXPECT_EQ(message->AttachedFiles().Items(0).FileName(), "r\xE9sum\xE9.pdf");
    EXPECT_EQ(message->AttachedFiles().Items(0).NameCharSet(), "windows-1252");
}

// An attachment gets its type from the file name: a.pdf is application/pdf although its part says
// octet-stream. Without a name there is nothing to go by, so the image/png part is reported as
// application/octet-stream.
TEST(MimeMessageParseTest, AttachmentTypeComesFromTheNameNotThePart)
{
    const auto message = parsed(R"MAIL(Content-Type: multipart/mixed; boundary=b

--b
Content-Type: application/octet-stream; name="a.pdf"
Content-Transfer-Encoding: base64

QQ==
--b
Content-Type: image/png
Content-Transfer-Encoding: base64

QQ==
--b--
)MAIL");
    ASSERT_EQ(message->AttachedFiles().Count(), 2);
    EXPECT_EQ(message->AttachedFiles().Items(0).ContentType(), "application/pdf");
    EXPECT_EQ(message->AttachedFiles().Items(0).PathName(), "a.pdf");
    EXPECT_EQ(message->AttachedFiles().Items(1).ContentType(), "application/octet-stream");
}

// One mail with many header fields. Note the different forms: address lists come back as a quoted
// name with the address in angle brackets, while From is only decoded and keeps its layout.
TEST(MimeMessageParseTest, HeaderFieldsBecomeProperties)
{
    // In the subject, "_" inside an encoded word stands for a blank, and the fold between two
    // encoded words is dropped. So "caf=E9" and "_au_lait" join with exactly one blank between
    // them.
    const auto message = parsed(R"MAIL(Return-Path: <bounce@a.b>
From: =?utf-8?Q?J=C3=B6rg?= <j@a.b>
Sender: Owner <owner@a.b>
To: "Doe, John" <x1@a.b>, Sales Dept <x2@a.b>,
 x3@a.b
Cc: c@a.b (Cee)
Reply-To: r@a.b
Date: Tue, 1 Feb 2000 10:00:00 +0100
Message-ID: <id1@a.b>
In-Reply-To: <id0@a.b>
Subject: part one;
 part two =?iso-8859-1?Q?caf=E9?=
 =?iso-8859-1?Q?_au_lait?=
Content-Type: Text/Plain; charset=us-ascii
Content-Transfer-Encoding: 8Bit

body
)MAIL");
    EXPECT_EQ(message->ReturnPath(), "<bounce@a.b>");
    EXPECT_EQ(message->From(), "J\xC3\xB6rg <j@a.b>");
    EXPECT_EQ(message->Sender(), "\"Owner\" <owner@a.b>");
    // The comma inside the quoted name does not split the list, and the folded third address still
    // belongs to it. An address without a name is used as its own name.
    EXPECT_EQ(message->SendTo(), "\"\" <x1@a.b>, \"Sales Dept\" <x2@a.b>, \"x3@a.b\" <x3@a.b>");
    // A comment in parentheses after the address serves as the name.
    EXPECT_EQ(message->CC(), "\"Cee\" <c@a.b>");
    EXPECT_EQ(message->ReplyTo(), "\"r@a.b\" <r@a.b>");
    EXPECT_EQ(message->Date(), "Tue, 1 Feb 2000 10:00:00 +0100");
    EXPECT_EQ(message->MessageId(), "<id1@a.b>");
    EXPECT_EQ(message->InReplyTo(), "<id0@a.b>");
    // A ";" belongs to the subject, and folding keeps the blanks between words.
    EXPECT_EQ(message->Subject(), "part one; part two caf\xE9 au lait");
    // Type and encoding are put in capitals and the type loses its parameters, so code that
    // compares them must use capitals. Attachment::ContentType() gives lower case in the tests
    // above.
    EXPECT_EQ(message->ContentType(), "TEXT/PLAIN");
    EXPECT_EQ(message->ContentTransferEncoding(), "8BIT");
    // Counts header lines, not fields: 12 fields plus one continuation line of To and two of
    // Subject. The empty line that ends the header is not counted.
    EXPECT_EQ(message->Headers().size(), 15);
    EXPECT_EQ(message->Text(), MimeLines{"body"});
}

// Once a mail has been parsed, absent type, encoding and charset fields read as these defaults,
// and an absent address field as an empty string.
TEST(MimeMessageParseTest, MissingFieldsKeepDefaults)
{
    const auto message = parsed("Subject: x\n\nbody\n");
    EXPECT_EQ(message->ContentType(), "TEXT/PLAIN");
    EXPECT_EQ(message->ContentTransferEncoding(), "7BIT");
    EXPECT_EQ(message->SendTo(), "");
    EXPECT_EQ(message->CharSet(), "ISO-8859-1");
    EXPECT_EQ(message->Priority(), MimeMessage::prNormal);
}

// An mbox file puts a line starting with "From " and no colon before the header. It is used only
// when the mail has no From field.
TEST(MimeMessageParseTest, MailboxFromLineIsTheSenderWithoutFromField)
{
    // No other header line stands in for a missing From field.
    EXPECT_EQ(parsed("Subject: Hello there, how are you\nTo: b@a.b\n\nbody\n")->From(), "");
    // The word "from" inside the value of another field must not be taken for the envelope line.
    EXPECT_EQ(parsed("Received: from mx.example.org by mail.example.org\n\nbody\n")->From(), "");
    // The envelope line gives its address, not the date after it.
    EXPECT_EQ(parsed("From sender@a.b Tue Feb  1 10:00:00 2000\nSubject: x\n\nbody\n")->From(), "sender@a.b");
    // With both present, the From field wins over the envelope line, although that comes first.
    EXPECT_EQ(parsed("From sender@a.b Tue\nFrom: real@a.b\n\nbody\n")->From(), "real@a.b");
}

// Builds the message by hand instead of with parsed(), because the flag has to be set before
// Parse() runs.
TEST(MimeMessageParseTest, RawMailIsClearedOnlyWhenAsked)
{
    for (bool clear : {false, true}) {
        MimeMessage message;
        message.RawMail() = SplitLines("Subject: x\n\nbody\n");
        message.SetClearRawMailAfterParse(clear);
        message.Parse();
        EXPECT_EQ(message.RawMail().isEmpty(), clear);
        // The text must be complete in both runs, so clearing the raw lines may not take the
        // parsed result with it.
        EXPECT_EQ(message.Text(), MimeLines{"body"});
    }
}

// Parse() returns without setting the defaults here: the type stays empty, while a mail that
// merely lacks the field gives TEXT/PLAIN.
TEST(MimeMessageParseTest, EmptyRawMailDoesNothing)
{
    MimeMessage message;
    message.Parse();
    EXPECT_TRUE(message.Headers().isEmpty());
    EXPECT_EQ(message.ContentType(), "");
}

TEST(MimeMessageParseTest, RawLinesHoldingLineBreaksAreSplitFirst)
{
    MimeMessage message;
    // The whole mail is a single list element. Taken as one line it would be nothing but a header,
    // so the breaks inside it have to be split before header and body can be told apart.
    message.RawMail() = {"Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\nx\r\n--b--"};
    message.Parse();
    EXPECT_EQ(message.Text(), MimeLines{"x"});
}

// Nesting past the limit must not lose content: what is too deep to split is kept whole as a file.
TEST(MimeMessageNestingTest, DeepMultipartsBecomeOneAttachment)
{
    // Must stay above MimeMessage::MaxNestingDepth, or the limit is never reached and the deep
    // text would turn up as body text.
    constexpr int levels = 40;
    QByteArray mail;
    // Each round writes the header of a multipart and opens its first part, which starts with the
    // header of the next round. No delimiter is ever closed, so the parts run to the end of the
    // mail. Each boundary has its own number, which lets the check below tell the level where
    // splitting stopped.
    for (int level = 0; level < levels; ++level)
        mail += "Content-Type: multipart/mixed; boundary=b" + QByteArray::number(level) + "\n\n--b"
                + QByteArray::number(level) + "\n";
    mail += "Content-Type: text/plain\n\ndeep text\n";
    const auto message = parsed(mail);
    EXPECT_TRUE(message->Text().isEmpty());
    ASSERT_EQ(message->AttachedFiles().Count(), 1);
    // The attachment is the body of the first multipart too deep to split.
    EXPECT_TRUE(message->AttachedFiles().Items(0).Data().startsWith(
        "--b" + QByteArray::number(MimeMessage::MaxNestingDepth) + "\n"));
    // The innermost text is still there, undecoded inside the attachment, without the final line
    // break.
    EXPECT_TRUE(message->AttachedFiles().Items(0).Data().endsWith("deep text"));
}

// The counterpart to the tests of the limit: the wrappers are unpacked, leaving just the text.
TEST(MimeMessageNestingTest, NestingWithinTheLimitIsDecoded)
{
    QByteArray mail;
    for (int level = 0; level < 10; ++level)
        mail += "Content-Type: message/rfc822\n\nContent-Type: multipart/mixed; boundary=b\n\n--b\n";
    mail += "Content-Type: text/plain\n\ndeep text\n";
    const auto message = parsed(mail);
    EXPECT_EQ(message->Text(), MimeLines{"deep text"});
    // The embedded messages have no name, so they add their content to the outer message and don't
    // become files themselves.
    EXPECT_EQ(message->AttachedFiles().Count(), 0);
}

// The limit holds for embedded messages as well as for multiparts. Each round is a full header
// with its empty line, so the body of each message is the next message.
TEST(MimeMessageNestingTest, DeepEmbeddedMessagesBecomeOneAttachment)
{
    QByteArray mail;
    for (int level = 0; level < 100; ++level)
        mail += "Content-Type: message/rfc822\n\n";
    mail += "Content-Type: text/plain\n\ndeep text\n";
    const auto message = parsed(mail);
    EXPECT_TRUE(message->Text().isEmpty());
    ASSERT_EQ(message->AttachedFiles().Count(), 1);
    EXPECT_TRUE(message->AttachedFiles().Items(0).Data().endsWith("deep text"));
}

TEST(MimeMessageUuencodeTest, BlocksInTextBecomeAttachments)
{
    // 1000 bytes make 22 full lines of 45 bytes and a last one of 10, so both full and short lines
    // are decoded.
    const QByteArray data = sampleBytes(1000);
    const QByteArray block = uuencode(data, QStringLiteral("pic.gif"));
    // Stops the test here if the tool is missing or failed, since the checks below would then fail
    // for an unrelated reason.
    ASSERT_TRUE(block.startsWith("begin ")) << block.toStdString();
    const auto message = parsed("Subject: pictures\n\nbefore\n" + block + "after\n");
    ASSERT_EQ(message->AttachedFiles().Count(), 1);
    EXPECT_EQ(message->AttachedFiles().Items(0).FileName(), "pic.gif");
    EXPECT_EQ(message->AttachedFiles().Items(0).Data(), data);
    // The "end" line stays in the text.
    EXPECT_EQ(message->Text(), (MimeLines{"before", "end", "after"}));
}

// 45 bytes fill exactly one uuencoded line, and 46 need a second line for a single byte.
TEST(MimeMessageUuencodeTest, SeveralBlocksAndEncodedTextParts)
{
    const QByteArray first = sampleBytes(45);
    const QByteArray second = sampleBytes(46);
    const auto message = parsed("Content-Type: text/plain\n\n" + uuencode(first, QStringLiteral("one.bin")) + "\n"
                                + uuencode(second, QStringLiteral("two.bin")));
    EXPECT_EQ(attachmentsOf(*message), (std::vector<DecodedFile>{{"one.bin", first}, {"two.bin", second}}));
    // Each block leaves its "end" line in the text. The empty line between them comes from the
    // "\n" put between the two blocks.
    EXPECT_EQ(message->Text(), (MimeLines{"end", "", "end"}));
}

TEST(MimeMessageUuencodeTest, UuencodedTransferEncodingIsAnAttachment)
{
    const QByteArray data = sampleBytes(200);
    const auto message = parsed("Content-Type: multipart/mixed; boundary=b\n\n--b\n"
                                "Content-Type: application/octet-stream\n"
                                "Content-Transfer-Encoding: x-uuencode\n\n"
                                + uuencode(data, QStringLiteral("u.bin")) + "--b--\n");
    // The name in the "begin" line is not used here: the part's own header names no file, so the
    // attachment has none.
    EXPECT_EQ(attachmentsOf(*message), (std::vector<DecodedFile>{{"", data}}));
}

// Settles what counts as a begin line, where a block ends, and how lines that lost blanks are
// filled up.
TEST(MimeMessageUuencodeTest, BeginLinesAndBlockEnds)
{
    // Each character stands for its code minus 32, and the first one gives the number of bytes in
    // the line. In "#86)C", "#" is 3 and the rest are 24, 22, 9 and 35, which pack into 97, 98,
    // 99: "abc". "M" announces 45, so "M86)C" gives "abc" and 42 zero bytes. "4" announces 20:
    // "hello", 10 zero bytes and "world". Mails here start with an empty line, so they have no
    // header fields.
    const ParseCase cases[] = {
        // "begin", a blank, three octal digits, a blank and a name.
        {"mode 777", "\nbegin 777 x\n#86)C\nend\n", {"end"}, {{"x", "abc"}}},
        {"a mode of four digits is prose", "\nbegin 0644 x\n#86)C\nend\n", {"begin 0644 x", "#86)C", "end"}, {}},
        {"a mode of decimal digits is prose", "\nbegin 899 x\nend\n", {"begin 899 x", "end"}, {}},
        {"a begin line needs a name", "\nbegin 644 \nend\n", {"begin 644 ", "end"}, {}},
        {"two blanks before the mode", "\nbegin  644 x\nend\n", {"begin  644 x", "end"}, {}},
        {"a capital Begin starts prose", "\nBegin 600 y.txt\n#86)C\nend\n", {"Begin 600 y.txt", "#86)C", "end"}, {}},
        {"END in capitals ends a block", "\nbegin 600 y.txt\n#86)C\n`\nEND\n", {"END"}, {{"y.txt", "abc"}}},
        {"a block without end runs to the end", "\nabove\nbegin 644 z\n#86)C\n", {"above"}, {{"z", "abc"}}},
        {"a begin line alone gives no bytes", "\nbegin 644 e.bin\nend\n", {"end"}, {{"e.bin", ""}}},
        {"empty lines inside a block are skipped", "\nbegin 644 g\n\n#86)C\n\n`\nend\n", {"end"}, {{"g", "abc"}}},
        {"blanks are zero bits", "\nbegin 644 h\n#    \nend\n", {"end"}, {{"h", QByteArray(3, '\0')}}},
        // Trailing blanks stripped in transit: the missing characters are blanks.
        {"a line without its trailing blanks", "\nbegin 644 h\n#\nend\n", {"end"}, {{"h", QByteArray(3, '\0')}}},
        {"blanks inside and at the end of a line stripped",
         "\nbegin 644 gaps.bin\n4:&5L;&\\             =V]R;&0\n\nend\n", {"end"},
         {{"gaps.bin", QByteArray("hello") + QByteArray(10, '\0') + "world"}}},
        {"a line announcing 45 bytes with fewer characters", "\nbegin 644 x\nM86)C\nend\n", {"end"},
         {{"x", "abc" + QByteArray(42, '\0')}}},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.title);
        const auto message = parsed(c.mail);
        EXPECT_EQ(message->Text(), c.text);
        EXPECT_EQ(attachmentsOf(*message), c.attachments);
    }
}

// A block is taken out of the text only if it decodes as a whole. Otherwise its lines stay, the
// begin line among them, so that prose is never lost to a lucky first line.
TEST(MimeMessageUuencodeTest, BlocksThatDoNotDecodeStayText)
{
    // Lower-case letters and "~" lie beyond the alphabet, which ends at the backquote; that is
    // what gives prose away. In the last row the failed block must not swallow the good one after
    // it, and both "end" lines remain.
    const ParseCase cases[] = {
        {"prose that begins like a block", "Subject: plans\n\nBegin 2025 budget review on Monday.\nThanks\n",
         {"Begin 2025 budget review on Monday.", "Thanks"}, {}},
        {"a begin line followed by prose",
         "\nbegin 644 notes today, as we said.\nThe agenda is attached.\nend of story\n",
         {"begin 644 notes today, as we said.", "The agenda is attached.", "end of story"}, {}},
        {"a character outside the alphabet", "\nbegin 644 x\n#86~C\nend\n", {"begin 644 x", "#86~C", "end"}, {}},
        {"a broken block before a good one", "\nbegin 644 x\nno data\nend\nbegin 644 y\n#86)C\nend\n",
         {"begin 644 x", "no data", "end", "end"}, {{"y", "abc"}}},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.title);
        const auto message = parsed(c.mail);
        EXPECT_EQ(message->Text(), c.text);
        EXPECT_EQ(attachmentsOf(*message), c.attachments);
    }
}

// The header declares the encoding, but the content doesn't decode. The attachment then holds the
// lines as written, under the name from the part's header.
TEST(MimeMessageUuencodeTest, AnUndecodableUuencodedPartKeepsItsBytes)
{
    const auto message = parsed("Content-Type: multipart/mixed; boundary=b\n\n--b\n"
                                "Content-Type: application/octet-stream; name=u.bin\n"
                                "Content-Transfer-Encoding: x-uuencode\n\n"
                                "begin 644 u.bin\nnot uuencoded\nend\n--b--\n");
    EXPECT_EQ(attachmentsOf(*message),
              (std::vector<DecodedFile>{{"u.bin", "begin 644 u.bin\nnot uuencoded\nend"}}));
}

TEST(AttachmentTest, SaveToFileWritesTheDecodedBytes)
{
    TestFolder folder;
    Attachment file("a.bin");
    file.SetData(sampleBytes(300));
    file.SaveToFile(folder.file(QStringLiteral("out.bin")));
    EXPECT_EQ(folder.read(QStringLiteral("out.bin")), sampleBytes(300));
    // SaveToFile does not create missing folders; the failure reaches the caller as an AppError.
    EXPECT_THROW(file.SaveToFile(folder.file(QStringLiteral("missing/out.bin"))), AppError);
}

// Here backslashes and the drive colon cut the name, while PathName() keeps it all. For a name
// read from a mail, the parser has already removed such characters, so "c:\tmp\a:b" gives "ctmpab"
// there and nothing is cut.
TEST(AttachmentTest, FileNameDropsTheFolderPart)
{
    EXPECT_EQ(Attachment("c:\\tmp\\a.txt").FileName(), "a.txt");
    EXPECT_EQ(Attachment("c:a.txt").FileName(), "a.txt");
    EXPECT_EQ(Attachment("c:\\tmp\\a.txt").PathName(), "c:\\tmp\\a.txt");
}
