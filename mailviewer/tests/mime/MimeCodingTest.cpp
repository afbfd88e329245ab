#include "MimeCoding.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    QByteArray input;
    QByteArray expected;
};

} // namespace

TEST(DecodeQuotedPrintableTest, DecodesEscapesAndSoftLineBreaks)
{
    const Case cases[] = {
        {"=41=42", "AB"},
        {"=e9=E9", "\xE9\xE9"},
        {"caf=E9 =\r\nbar\r\n", "caf\xE9 bar\r\n"},
        {"a=\nb", "ab"},
        {"a=\rb", "ab"},
        {"a=\r\n", "a"},
        // A truncated escape at the very end is dropped.
        {"abc=4", "abc"},
        {"abc=", "abc"},
        // An "=" without two hexadecimal digits is no escape: it stays, and
        // so does what follows it.
        {"=ZZ", "=ZZ"},
        {"a=4G=41", "a=4GA"},
        {"a = b", "a = b"},
        // "_" is a space only in encoded words.
        {"a_b", "a_b"},
        {QByteArray("=00\x80", 4), QByteArray("\0\x80", 2)},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecodeQuotedPrintable(c.input), c.expected) << c.input.toStdString();
}

TEST(DecodeQEncodedWordTest, UnderscoreIsASpace)
{
    EXPECT_EQ(DecodeQEncodedWord("caf=E9_au_lait"), "caf\xE9 au lait");
    EXPECT_EQ(DecodeQEncodedWord("=5F_"), "_ ");
}

TEST(GetContentTypeOfFileTest, LooksUpTheExtensionOnly)
{
    const Case cases[] = {
        {"a.pdf", "application/pdf"},
        {"A.PDF", "application/pdf"},
        {"x.gif", "image/gif"},
        {"notes.txt", "text/plain"},
        {"archive.tar.gz", "application/gzip"},
        // No extension, or one the table does not know.
        {"README", "application/octet-stream"},
        {"Makefile", "application/octet-stream"},
        {"a.", "application/octet-stream"},
        {"a.qqzzunknown", "application/octet-stream"},
        {"", "application/octet-stream"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetContentTypeOfFile(c.input), c.expected) << c.input.toStdString();
}
