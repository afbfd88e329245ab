/*
 * Tests how a mail's raw bytes become what the viewer shows: text in its character set, headers,
 * dates, links, attachments and the source view. Most tests build a MessageContent from bytes,
 * either written out in the test or taken from ViewerFixtures, and compare its accessors with the
 * expected text. MailCharset and LinkPolicy are tested directly, without a message. Tables of
 * cases name the running row through SCOPED_TRACE, so a failure tells which input caused it. The
 * tests do not depend on each other; the one that changes the process's time zone puts it back.
 */
#include "AppError.h"
#include "MailCharset.h"
#include "MessageContent.h"
#include "TestEnvironment.h"
#include "ViewerFixtures.h"
#include "ViewerFormats.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(MailCharset, ReadsTextInItsDeclaredCharacterSet)
{
    // The unknown name shows which fallback applies: byte 80 becomes the euro sign, as in
    // Windows-1252. A name with a "//TRANSLIT" suffix counts as unknown as well, so the two bytes
    // of a UTF-8 "é" come out as the two characters "Ã©". In the broken UTF-8 row the stray lead
    // byte costs one replacement character, and the blank after it survives.
    struct Case
    {
        const char *charSet;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"UTF-8", "P\xc5\x99\xc3\xadli\xc5\xa1 \xe2\x82\xac", QStringLiteral("P\u0159\u00edli\u0161 \u20ac")},
        {"utf-8", "broken \xc5 end", QStringLiteral("broken \ufffd end")},
        {"ISO-8859-1", "caf\xe9", QStringLiteral("caf\u00e9")},
        // What mail programs labelled ISO-8859-1 was Windows-1252, as browsers read it.
        {"iso-8859-1", "\x93quoted\x94", QStringLiteral("\u201cquoted\u201d")},
        {"ISO-8859-2", "P\xf8\xedli\xb9", QStringLiteral("P\u0159\u00edli\u0161")},
        {"iso-8859-15", "\xa4 5", QStringLiteral("\u20ac 5")},
        {"KOI8-R", "\xf0\xd2\xc9\xd7\xc5\xd4", QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442")},
        {"windows-1252", "\x80 \x9c", QStringLiteral("\u20ac \u0153")},
        {"\"windows-1250\"", "\x9a", QStringLiteral("\u0161")},
        {"x-no-such-charset", "caf\xe9 \x80", QStringLiteral("caf\u00e9 \u20ac")},
        {"", "caf\xe9", QStringLiteral("caf\u00e9")},
        {"UTF-8//TRANSLIT", "caf\xc3\xa9", QStringLiteral("caf\u00c3\u00a9")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.charSet);
        // The quotes are removed here, before the call, so the quoted row does not show that
        // decode itself accepts quotes.
        EXPECT_EQ(MailCharset::decode(c.bytes, QByteArray(c.charSet).replace('"', "")), c.text);
    }
    // With no declared set the bytes decide: C3 A9 is valid UTF-8 and gives one "é", while a lone
    // E9 is not valid and is read as a single-byte "é".
    EXPECT_EQ(MailCharset::decodeUndeclared("Subject: caf\xc3\xa9"), QStringLiteral("Subject: caf\u00e9"));
    EXPECT_EQ(MailCharset::decodeUndeclared("Subject: caf\xe9"), QStringLiteral("Subject: caf\u00e9"));
    EXPECT_TRUE(MailCharset::isKnown("KOI8-R"));
    EXPECT_FALSE(MailCharset::isKnown("x-no-such-charset"));
}

TEST(MessageContentLinks, OpensOnlyWebAndMailAddresses)
{
    // The scheme at the very start decides, in any letter case. A "mailto:" further on neither
    // opens an unknown scheme nor blocks an https address, a leading blank is not trimmed away,
    // and "httpx" must not pass for "http".
    struct Case
    {
        const char *target;
        MessageContent::LinkAction action;
    } cases[] = {
        {"http://www.example.org/", MessageContent::LinkAction::Open},
        {"HTTPS://www.example.org/a?b=c", MessageContent::LinkAction::Open},
        {"mailto:anna@example.org", MessageContent::LinkAction::Open},
        {"MailTo:anna@example.org?subject=Hi", MessageContent::LinkAction::Open},
        {"https://redirect.example/?to=mailto:anna@example.org", MessageContent::LinkAction::Open},
        {"x-redirect:mailto:anna@example.org", MessageContent::LinkAction::ShowOnly},
        {"javascript:alert(1)", MessageContent::LinkAction::ShowOnly},
        {"file:///etc/passwd", MessageContent::LinkAction::ShowOnly},
        {" http://leading.blank/", MessageContent::LinkAction::ShowOnly},
        {"ftp://files.example.org/", MessageContent::LinkAction::ShowOnly},
        {"#anchor", MessageContent::LinkAction::ShowOnly},
        {"httpx://odd.example/", MessageContent::LinkAction::ShowOnly},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(MessageContent::LinkPolicy(QString::fromLatin1(c.target)), c.action);
    }
    EXPECT_EQ(MessageContent::LinkStatusText("http://a/", "Home"), "URL: http://a/Title: Home");
    EXPECT_EQ(MessageContent::LinkStatusText("", ""), "");
}

TEST(MessageContent, ShowsEachPartInItsCharacterSet)
{
    const MessageContent plain(ViewerFixtures::plainMailWithAttachment());
    EXPECT_EQ(plain.From(), QStringLiteral("Anna Nov\u00e1kov\u00e1 <anna@example.org>"));
    EXPECT_EQ(plain.Subject(), QStringLiteral("Budget f\u00fcr 2005"));
    EXPECT_EQ(plain.Text(), QStringLiteral("Dobr\u00fd den,\n\nv p\u0159\u00edloze pos\u00edl\u00e1m p\u0159ehled "
                                           "rozpo\u010dtu na p\u0159\u00ed\u0161t\u00ed rok.\n\nAnna"));
    EXPECT_TRUE(plain.Html().startsWith("<pre")) << "plain text stays in its lines";

    const MessageContent html(ViewerFixtures::htmlMailWithPicture());
    EXPECT_EQ(html.From(), QStringLiteral("J\u00e9r\u00f4me Dubois <jerome@example.org>"));
    EXPECT_EQ(html.Subject(), QStringLiteral("Invitation \u00e0 d\u00eener"));
    // Text() holds both alternatives, the HTML one as raw markup after the plain one, whereas
    // Html() gives the markup alone.
    EXPECT_TRUE(html.Text().startsWith(QStringLiteral("Nous vous invitons \u00e0 d\u00eener.\n<html>")));
    EXPECT_TRUE(html.Html().startsWith("<html>")) << "only the HTML alternative";
    EXPECT_TRUE(html.Html().contains(QStringLiteral("\u0159\u00ed\u0161e \u20ac")));
    // The id is passed without angle brackets. One that no part carries gives empty data rather
    // than an exception.
    EXPECT_EQ(html.ContentIdData("map@example.org"), ViewerFixtures::greenPicture());
    EXPECT_TRUE(html.ContentIdData("other@example.org").isEmpty());
    // The source view keeps the encoded word as it was sent, although From() above returns the
    // decoded name.
    EXPECT_TRUE(html.Source().startsWith("From: =?utf-8?B?"));
}

// The date is shown and printed as the message writes it, whatever the
// zone of the computer that shows it.
TEST(MessageContent, ShowsTheDateAsWritten)
{
    const QByteArray savedZone = qgetenv("TZ");
    // A zone that differs from those in most rows makes a conversion visible. tzset() is needed
    // for the C library to take up the new value.
    qputenv("TZ", "America/New_York");
    tzset();
    // Converted to New York time, the first date would read 04:20:30, as 10:20:30 +0100 is
    // 09:20:30 UTC and New York is five hours behind on that day. The last row cannot be parsed as
    // a date and must still be shown unchanged.
    const char *const dates[] = {
        "Tue, 05 Mar 2002 10:20:30 +0100",
        "Tue, 05 Mar 2002 10:20:30 -0800 (PST)",
        "5 Mar 2002 10:20:30",
        "Tue, 5 Mar 02 10:20 EST",
        "Tuesday, 05-Mar-02 10:20:30 GMT",
        "sometime last week",
    };
    for (const char *date : dates) {
        SCOPED_TRACE(date);
        // The extra blanks before and after the date belong to the header line, not to the value,
        // and must be gone from Sent().
        const MessageContent content(QByteArray("Date:  ") + date + "  \r\nSubject: x\r\n\r\nx\r\n");
        EXPECT_EQ(content.Sent(), QString::fromLatin1(date));
        EXPECT_EQ(content.PrintDateText(), QStringLiteral("Date: ") + QString::fromLatin1(date));
    }
    // Unfolding drops the line break and keeps the blank that starts the next line, so the parts
    // are joined by one blank.
    const MessageContent folded("Date: Tue, 05 Mar 2002\r\n 10:20:30 +0100\r\n\r\nx\r\n");
    EXPECT_EQ(folded.Sent(), "Tue, 05 Mar 2002 10:20:30 +0100");
    // qgetenv returns a null array for a variable that was not set, and an empty one for a
    // variable set to nothing; testing isNull() restores either state exactly. The checks above
    // are EXPECTs, so a failed one does not return before this point.
    if (savedZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedZone);
    tzset();
}

TEST(MessageContent, SavesAttachmentsByteForByte)
{
    TestFolder folder;
    const MessageContent plain(ViewerFixtures::plainMailWithAttachment());
    const QList<MessageContent::AttachmentRow> rows = plain.AttachmentRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].name, "budget.pdf");
    EXPECT_EQ(rows[0].contentType, "application/pdf");
    // The second part needs its length, 7, because it starts with a zero byte. With the CR LF
    // pair, FF and 1A it holds bytes that any handling as text could change. The whole is 18 + 7 =
    // 25 bytes.
    const QByteArray expected = QByteArray("%PDF-1.4\n% budget\n") + QByteArray("\x00\x01\x02\xff\r\n\x1a", 7);
    EXPECT_EQ(rows[0].size, quint64(expected.size()));
    plain.SaveAttachment(0, folder.file("saved.pdf"));
    EXPECT_EQ(folder.read("saved.pdf"), expected);
    // There is one attachment, so index 1 is the first one out of range.
    EXPECT_THROW(plain.SaveAttachment(1, folder.file("none")), AppError);
}

TEST(MessageContent, ProposesSafeNamesForAttachments)
{
    // Builds a message with one attachment whose name stands in the "filename*" form, where %XX
    // gives a byte of UTF-8. This lets a case put separators and control characters into the name.
    const auto proposed = [](const QByteArray &name) {
        const MessageContent content("Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
                                     "Content-Type: application/octet-stream\r\n"
                                     "Content-Disposition: attachment; filename*=utf-8''"
                                     + name + "\r\nContent-Transfer-Encoding: base64\r\n\r\nQUJD\r\n--b--\r\n");
        return content.ProposedFileName(0);
    };
    EXPECT_EQ(proposed("report.pdf"), "report.pdf");
    // The name decodes to "../../.bashrc"; neither the path nor the leading stop may be left.
    EXPECT_EQ(proposed("..%2F..%2F.bashrc"), "bashrc") << "no separators, no leading dots";
    EXPECT_EQ(proposed("a%01b%0Dc.txt"), "abc.txt");
    EXPECT_EQ(proposed("%C5%99.txt"), QStringLiteral("\u0159.txt"));
    // Nothing remains of this name once its stops are removed, so a fixed one takes its place.
    EXPECT_EQ(proposed(".."), "attachment");
    // The name has 304 bytes; the cut must come out of the part before ".pdf", or the file would
    // lose its type.
    const QString longName = proposed(QByteArray(300, 'x') + ".pdf");
    EXPECT_LE(longName.toUtf8().size(), 200);
    EXPECT_TRUE(longName.endsWith(".pdf"));
    // 150 letters of two bytes each make 300 bytes; exactly 100 of them fill the limit of 200.
    const QString longCzech = proposed(QByteArray("%C5%99").repeated(150));
    EXPECT_LE(longCzech.toUtf8().size(), 200);
    EXPECT_EQ(longCzech.size(), 100) << "never cut inside a character";
}

TEST(MessageContent, ListsTextFilesAndShowsThemAfterTheText)
{
    // The blank between two neighbouring encoded words is dropped, so the one shown before "Café"
    // comes from the "_" inside the second word. The subject and the file name each mix two
    // character sets.
    const MessageContent content("Subject: =?UTF-8?Q?=E2=82=AC_10_f=C3=BCr?= =?ISO-8859-1?Q?_Caf=E9?=\r\n"
                                 "Content-Type: multipart/mixed; boundary=b\r\n\r\n"
                                 "--b\r\nContent-Type: text/plain\r\n\r\nSee my notes.\r\n"
                                 "--b\r\nContent-Type: text/plain; charset=iso-8859-2\r\n"
                                 "Content-Disposition: attachment; filename=\"=?utf-8?Q?pozn=C3=A1mky?= =?iso-8859-2?Q?_=E8.txt?=\"\r\n"
                                 "\r\nP\xf8\xedli\xb9\r\n--b--\r\n");
    EXPECT_EQ(content.Subject(), QStringLiteral("\u20ac 10 f\u00fcr Caf\u00e9"));
    const QList<MessageContent::AttachmentRow> rows = content.AttachmentRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].name, QStringLiteral("pozn\u00e1mky \u010d.txt"));
    // Six bytes, one for each letter in ISO-8859-2. The line break before the boundary belongs to
    // the boundary and is not counted.
    EXPECT_EQ(rows[0].size, 6u);
    // The attached text follows the body after an empty line and is read in its own character set,
    // not in that of the body.
    EXPECT_EQ(content.Text(), QStringLiteral("See my notes.\n\nP\u0159\u00edli\u0161"));
}

// The message window, its printing and its attachment names show each
// encoded word of a header in its own character set, words folded onto
// several lines joined as RFC 2047 says.
TEST(MessageContent, ShowsHeadersWithEncodedWordsInSeveralCharacterSets)
{
    // Blanks between neighbouring encoded words vanish, folded or not, so those shown come from
    // inside the words, as "_" in Q or as byte 20 in base64. Between a word and ordinary text the
    // blank stays, as in "10 per café". A word without its closing "?=", or with a blank inside,
    // is no encoded word and is shown as it stands.
    const struct
    {
        const char *title;
        QByteArray subjectLines;
        QString shown;
    } cases[] = {
        {"four sets",
         "=?UTF-8?Q?cr=C3=A8me_?= =?ISO-8859-2?Q?P=F8=EDli=B9_?= =?KOI8-R?B?8s/T08nRIA==?= "
         "=?ISO-2022-JP?B?GyRCJEskTyQtGyhC?=",
         QStringLiteral("cr\u00e8me P\u0159\u00edli\u0161 \u0420\u043e\u0441\u0441\u0438\u044f \u306b\u306f\u304d")},
        {"words split across folds", "=?UTF-8?Q?cr=C3=A8me_br?=\r\n =?UTF-8?Q?=C3=BBl=C3=A9e?=\r\n\t=?KOI8-R?B?IPLP09PJ0Q==?=",
         QStringLiteral("cr\u00e8me br\u00fbl\u00e9e \u0420\u043e\u0441\u0441\u0438\u044f")},
        {"text folded between words", "Price:\r\n =?UTF-8?Q?=E2=82=AC_10?=\r\n per =?ISO-8859-1?Q?caf=E9?=",
         QStringLiteral("Price: \u20ac 10 per caf\u00e9")},
        {"an unknown set", "=?x-no-such-set?Q?caf=E9?=", QStringLiteral("caf\u00e9")},
        {"a broken word", "=?UTF-8?B?w6k=?= =?UTF-8?Q?abc", QStringLiteral("\u00e9 =?UTF-8?Q?abc")},
        {"a word with a blank inside", "=?UTF-8?Q?caf=C3=A9 au?= lait", QStringLiteral("=?UTF-8?Q?caf=C3=A9 au?= lait")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // The same lines serve as the subject and as the attachment's name. There ".pdf" follows
        // the last "?=" directly, so a word must be decoded even with no blank after it.
        const MessageContent content("From: =?KOI8-R?B?8s/T08nR?= <r@example.org>\r\nSubject: " + c.subjectLines
                                     + "\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
                                       "Content-Type: application/pdf; name=\"" + c.subjectLines + ".pdf\"\r\n"
                                       "Content-Transfer-Encoding: base64\r\n\r\nQUJD\r\n--b--\r\n");
        EXPECT_EQ(content.Subject(), c.shown);
        EXPECT_EQ(content.PrintSubjectText(), QStringLiteral("Subject: ") + c.shown);
        EXPECT_EQ(content.PrintSenderText(),
                  QStringLiteral("Sender: \u0420\u043e\u0441\u0441\u0438\u044f <r@example.org>"));
        // An ASSERT, because the next check indexes row 0; if it fails, the remaining cases are
        // not run.
        ASSERT_EQ(content.AttachmentRows().size(), 1);
        // A file name loses the characters no file name may hold.
        EXPECT_EQ(content.AttachmentRows()[0].name, Attachment::WithoutReservedChars(c.shown + QStringLiteral(".pdf")));
    }
}

// An attachment whose encoded text is broken is said to be damaged, with the
// bytes that could be read; a sound one is not.
TEST(MessageContent, TellsOfADamagedAttachment)
{
    const MessageContent damaged(ViewerFixtures::mailWithDamagedAttachment());
    ASSERT_EQ(damaged.AttachmentRows().size(), 1);
    EXPECT_TRUE(damaged.AttachmentRows()[0].damaged);
    // The size counts the bytes that could be decoded, not the encoded text, and is the same
    // figure that the notice gives below.
    EXPECT_EQ(damaged.AttachmentRows()[0].size, 1917u);
    EXPECT_EQ(damaged.DamageNotice(), "The attachment \"report.pdf\" is damaged: its encoded text is broken, and "
                                      "saving it keeps only the 1,917 bytes that could be decoded.");

    const MessageContent sound(ViewerFixtures::plainMailWithAttachment());
    ASSERT_EQ(sound.AttachmentRows().size(), 1);
    EXPECT_FALSE(sound.AttachmentRows()[0].damaged);
    // An empty notice means that there is nothing to report.
    EXPECT_EQ(sound.DamageNotice(), "");
}

// The Source tab shows a line longer than MaxShownLineLength bytes cut, and
// reads what it shows as the whole message reads: a UTF-8 character cut in
// two becomes U+FFFD, and a message that is Windows-1252 only after the cut
// still reads as Windows-1252.
TEST(MessageContent, CutsLongSourceLinesAndReadsThemAsTheWholeReads)
{
    const qsizetype limit = MessageContent::MaxShownLineLength;
    // An odd number of bytes and then two-byte characters: the cut falls
    // inside one.
    const QByteArray utf8Line = "Subject: xy" + QByteArray("\xc3\xa9").repeated(limit / 2);
    // The literal is split before "e" because a hex escape takes every hex digit that follows;
    // "\x9fe" would be read as one escape.
    const MessageContent utf8("From: Gr\xc3\xbc\xc3\x9f" "e\r\n" + utf8Line + "\r\n\r\nBody\r\n");
    const QString utf8Source = utf8.Source();
    EXPECT_TRUE(utf8Source.startsWith(QStringLiteral("From: Gr\u00fc\u00dfe\nSubject: xy\u00e9\u00e9")));
    EXPECT_TRUE(utf8Source.endsWith(QStringLiteral("\u00e9\u00e9\ufffd\n\nBody"))) << "one character cut";
    // The Subject line counts 11 characters, then the 32,762 whole ones and 1 for the replacement
    // character. The 6 at the end are "\n\nBody", without the message's last line break.
    EXPECT_EQ(utf8Source.size(), QStringLiteral("From: Gr\u00fc\u00dfe\n").size() + 11 + (limit - 11) / 2 + 1 + 6);
    EXPECT_EQ(utf8.SourceNotice().toStdString(), QStringLiteral("Line 1 is %1 bytes long: only its first 65,536 bytes are shown.")
                                                     .arg(ViewerFormats::SizeText(quint64(utf8Line.size())))
                                                     .toStdString());

    // "Caf\xc3\xa9" reads "Caf\u00e9" in UTF-8, but the byte past the cut
    // makes the message Windows-1252.
    const MessageContent cp1252("Subject: Caf\xc3\xa9 " + QByteArray(limit, 'x') + "\xe9\r\n"
                                "To: " + QByteArray(limit + 1, 'y') + "\r\n\r\nBody\r\n");
    EXPECT_TRUE(cp1252.Source().startsWith(QStringLiteral("Subject: Caf\u00c3\u00a9 xxx")));
    // In Windows-1252 each byte is one character, so the first line break stands exactly at the
    // limit; read as UTF-8, the "é" would move it one place forward.
    EXPECT_EQ(cp1252.Source().indexOf(QLatin1Char('\n')), limit);
    EXPECT_EQ(cp1252.SourceNotice(), "2 lines are longer than 65,536 bytes, the first of them line 0: only the "
                                     "first 65,536 bytes of each are shown.");

    const MessageContent sound(ViewerFixtures::plainMailWithAttachment());
    EXPECT_EQ(sound.SourceNotice(), "");
    // With no long line the source is the whole message, its line ends reduced to "\n" and the
    // last one dropped.
    EXPECT_EQ(sound.Source(), MailCharset::decodeUndeclared(ViewerFixtures::plainMailWithAttachment())
                                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .chopped(1));
}
