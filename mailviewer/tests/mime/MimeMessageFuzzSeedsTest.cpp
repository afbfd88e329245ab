// Seeds of the message-parsing fuzzer: messages that reach every decoding
// path.  Run by the sanitizer script only, to build the fuzz corpus.

#include "ProcessRunner.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Line ends here are bare "\n", and some delimiters in the last seed are followed by a tab or
// blanks on purpose: an editor that trims line ends would change the seed. That seed leaves its
// raw string for "\x01 \rbinary\n", since escapes are not read inside one. Each entry ends at its
// first zero byte when it becomes a QByteArray.
const char *const HandWrittenSeeds[] = {
    R"MAIL(From sender@a.b Tue Feb  1 10:00:00 2000
Subject: =?utf-8?Q?a?= =?utf-8?B?Yg==?= ; c
To: "Doe, John" <x1@a.b>, Sales (Dept) <x2@a.b>, x3@a.b
Content-Type: multipart/mixed; boundary="b"

--b
Content-Type: text/plain
Content-Transfer-Encoding: quoted-printable

caf=E9 =
begin 644 x.bin
#86)C
`
end
--b
Content-Type: application/pdf; name="=?utf-8?Q?r=C3=A9sum=C3=A9.pdf?="
Content-Transfer-Encoding: base64

JVBERi0x
LjQK
--b
Content-Type: message/rfc822

Content-Type: multipart/alternative; boundary=in

--in
Content-Type: text/html
Content-Transfer-Encoding: base64

PHA+aGk8L3A+
--in
Content-Type: application/x; name="a;b"
Content-Transfer-Encoding: x-uuencode

begin 644 y
#86)C
end
--in--
--b
Content-Type: image/gif
Content-Disposition: attachment; filename="c:\tmp\x.gif"
Content-Transfer-Encoding: quoted-printable

GIF89a=00_=
--b--
)MAIL",
    "\nbegin 0644 x\nM86)C\nend\n",
    "\nBegin 2025 budget review on Monday.\nbegin 644 gaps.bin\n4:&5L;&\\             =V]R;&0\n\nend\n",
    R"MAIL(Content-Type: multipart/mixed;
 boundary*0*=''%3D_a; boundary*1=b
From: x@a.b

--=_ab	
Content-Type: application/vnd.oasis.opendocument.text; name*0*=UTF-8''na%C3%AF; name*1=ve.odt
Content-Transfer-Encoding: binary

)MAIL" "\x01 \rbinary\n" R"MAIL(--=_ab  
Content-Disposition: attachment; filename*=iso-8859-1'fr'%E9t%E9.txt
Content-Transfer-Encoding: base64

QUJDREVGR0hJSg==
List footer
--=_ab-- 
)MAIL",
};

// Even levels open a multipart with a boundary of their own, b0, b2 and so on; odd levels wrap a
// message. No delimiter is ever closed. With 40 levels the text lies inside 20 multiparts and 20
// messages.
QByteArray deeplyNested(int levels)
{
    QByteArray mail;
    for (int level = 0; level < levels; ++level)
        mail += level % 2 ? QByteArray("Content-Type: message/rfc822\n\n")
                          : "Content-Type: multipart/mixed; boundary=b" + QByteArray::number(level) + "\n\n--b"
                                + QByteArray::number(level) + "\n";
    return mail + "Content-Type: text/plain\n\ndeep\n";
}

// The messages the oracle script builds with Python's email package.
QList<QByteArray> oracleMessages()
{
    TestFolder folder;
    ProcessRunner::run(QStringLiteral("python3"), {QStringLiteral(LUMBRA_TEST_DATA_DIR "/mime_oracle.py"), folder.path()});
    QList<QByteArray> messages;
    // Read in name order, so that a message keeps its seed number from run to run. The contents
    // are in memory before the folder object goes away.
    for (const QString &name : QDir(folder.path()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name))
        messages.append(folder.read(name));
    return messages;
}

} // namespace

TEST(MimeMessageFuzzSeeds, Parse)
{
    const QString root = qEnvironmentVariable("LUMBRA_FUZZ_SEEDS");
    // Skips before anything is run or written.
    if (root.isEmpty())
        GTEST_SKIP() << "LUMBRA_FUZZ_SEEDS is not set";
    QList<QByteArray> seeds = oracleMessages();
    for (const char *seed : HandWrittenSeeds)
        seeds.append(seed);
    seeds.append(deeplyNested(40));
    QDir folder(root + QStringLiteral("/MimeMessageParseFuzzer"));
    // The path "." creates the folder itself along with its missing parents, and succeeds if it is
    // there already.
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    for (qsizetype i = 0; i < seeds.size(); ++i) {
        QFile file(folder.filePath(QStringLiteral("seed-%1").arg(i)));
        // A repeated run overwrites the files of the same numbers, and a shorter seed must not
        // keep the tail of a longer one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(seeds[i]), seeds[i].size());
    }
}
