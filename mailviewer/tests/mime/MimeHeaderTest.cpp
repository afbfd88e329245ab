/*
 * Tests line splitting and joining, header field lookup, parameter values, encoded words and
 * address lists, mostly through tables that pair an input with the exact bytes it must give. In
 * use these steps follow each other: text is split into MimeLines, FindHeader unfolds one field
 * into a single line, and the value functions read that line. Tests of the value functions pass
 * such a line directly, so a fault in splitting or lookup does not show up there. The tests share
 * no state and can run in any order.
 */
#include "MimeHeader.h"

#include <gtest/gtest.h>

namespace {

// The array made here is a temporary, so callers rely on the returned list to keep the text alive.
// A null pointer gives an empty array and hence no lines.
MimeLines lines(const char *text)
{
    return SplitLines(QByteArray(text));
}

// Compared with a const char *, a std::string counts its full length, so a stray zero byte in a
// result shows as a difference.
std::string str(const QByteArray &bytes)
{
    return bytes.toStdString();
}

} // namespace

struct SplitLinesCase
{
    const char *text;
    MimeLines expected;
};

// CR LF is one break but LF CR is two, so "\n\r" gives two empty lines. A break ends a line
// instead of separating two: "a\r\n" is one line, "\r\n" is one empty line, and only empty text
// gives no line.
TEST(MimeLinesTest, SplitsAtEveryKindOfLineEnd)
{
    const SplitLinesCase cases[] = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"", {}},
        {"\r\n", {""}},
        {"\n\r", {"", ""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
    };
    for (const SplitLinesCase &c : cases)
        EXPECT_EQ(SplitLines(c.text), c.expected) << c.text;
}

// The last line gets its CR LF as well: three lines give three breaks. An empty list gives empty
// text, not a lone break.
TEST(MimeLinesTest, TextEndsEveryLineWithCrLf)
{
    EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(JoinLines({}), "");
}

// The byte 0xA0 is a no-break space in ISO-8859-1 but may also be the last byte of a UTF-8
// character, as in C3 A0, so trimming it could cut a character in half.
TEST(MimeLinesTest, TrimRemovesBlanksAndControlCharactersOnly)
{
    EXPECT_EQ(TrimBlanks(" \t\x01 a b \r\n"), "a b");
    EXPECT_EQ(TrimBlanks("\xA0x\xA0"), "\xA0x\xA0");
    EXPECT_EQ(TrimBlanks("   "), "");
}

struct FindHeaderCase
{
    // Given in upper case with its colon; the case used in the text does not matter.
    const char *name;
    const char *text;
    bool found;
    // The unfolded field with its name still in front, compared only when found is true.
    const char *line;
};

// Empty lines ahead of the header are skipped, so "\r\n\r\nSubject: x" is still found. A line of
// blanks at the very start has no field to continue, so in the last row "To:" is not found after
// it.
TEST(FindHeaderTest, FindsFieldsOfTheFirstHeaderBlock)
{
    const FindHeaderCase cases[] = {
        {"SUBJECT:", "", false, ""},
        {"SUBJECT:", "\r\n\r\nSubject: x\r\n", true, "Subject: x"},
        {"SUBJECT:", "sUbJeCt: x", true, "sUbJeCt: x"},
        // Only the header block: an empty line ends it.
        {"SUBJECT:", "From: a\r\n\r\nSubject: x", false, ""},
        // The name must begin the line.
        {"SUBJECT:", "X-Subject: a", false, ""},
        // Unfolding removes only the line break: the words keep their blank.
        {"SUBJECT:", "Subject: part one\r\n part two\r\nTo: b", true, "Subject: part one part two"},
        {"SUBJECT:", "Subject: a\r\n\tb\r\n  c", true, "Subject: a\tb  c"},
        // A blank line is not empty: it continues the field.
        {"SUBJECT:", "Subject: a\r\n \r\n b", true, "Subject: a  b"},
        {"TO:", "Subject: a\r\n b\r\nTo: c\r\n\r\n d", true, "To: c"},
        // A line of blanks followed by another field is folding too; followed
        // by anything else, it ends the header.
        {"TO:", "Subject: a\r\n \r\nTo: c", true, "To: c"},
        {"TO:", "Subject: a\r\n \r\nbody\r\nTo: c", false, ""},
        {"TO:", " \r\nTo: c", false, ""},
    };
    for (const FindHeaderCase &c : cases) {
        QByteArray line;
        EXPECT_EQ(FindHeader(c.name, lines(c.text), line), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(str(line), c.line) << c.text;
        }
    }
}

// A field is cut where its MaxHeaderFieldLength bytes end, as FindHeader
// reads it; the fields after it, and those short enough, stay whole.
TEST(CutOverlongHeaderFieldsTest, CutsAFieldWhereFindHeaderStopsReadingIt)
{
    const qsizetype limit = MaxHeaderFieldLength;
    // Nine bytes over the limit, so left(limit) drops the last nine "x". One row puts this line
    // after the empty line that ends the header, and it is cut there too: the cutting does not
    // stop at the first header block.
    const QByteArray longLine = "Subject: " + QByteArray(limit, 'x');
    // The limit counts the bytes of all lines of a field together, without their breaks. "Subject:
    // " takes 9, the "a" take limit / 2 and the blank takes 1, which leaves limit / 2 - 10 for the
    // "b". The sum is the limit only if the limit is even. The line " c" finds no room and goes
    // entirely.
    const QByteArray folded = "Subject: " + QByteArray(limit / 2, 'a') + "\r\n " + QByteArray(limit, 'b') + "\r\n c";
    // The 9 is the length of "Subject: ", so this line alone uses up the limit. The " c" that
    // follows it must then vanish and not stay behind as an empty line.
    const QByteArray exact = "Subject: " + QByteArray(limit - 9, 'x');
    const struct
    {
        const char *name;
        QByteArray text;
        QList<QByteArray> cut;
    } cases[] = {
        {"a line", "From: a\r\n" + longLine + "\r\nTo: b", {"From: a", longLine.left(limit), "To: b"}},
        {"a folded field", folded + "\r\nTo: b",
         {"Subject: " + QByteArray(limit / 2, 'a'), " " + QByteArray(limit / 2 - 10, 'b'), "To: b"}},
        {"a field of exactly the bytes read", exact + "\r\n c", {exact}},
        {"a line of the body", "To: b\r\n\r\n" + longLine, {"To: b", "", longLine.left(limit)}},
        {"short fields", "From: a\r\n b\r\nTo: c", {"From: a", " b", "To: c"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const MimeLines cut = CutOverlongHeaderFields(SplitLines(c.text));
        QList<QByteArray> shown;
        for (const QByteArrayView line : cut)
            shown.append(line.toByteArray());
        // Stops here on a difference in size, since the loop below indexes both lists.
        ASSERT_EQ(shown.size(), c.cut.size());
        // Compared as a bool so that a failure prints the two lengths and not the overlong lines
        // themselves.
        for (qsizetype i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown[i] == c.cut[i]) << i << ": " << shown[i].size() << " bytes, not " << c.cut[i].size();
        QByteArray read;
        // Where the header holds a Subject, the cut lines must read the same as the whole text, so
        // the cut loses nothing FindHeader would have returned. Rows without one, such as the body
        // line, skip this check.
        if (FindHeader("SUBJECT:", SplitLines(c.text), read)) {
            QByteArray cutRead;
            ASSERT_TRUE(FindHeader("SUBJECT:", cut, cutRead));
            EXPECT_TRUE(cutRead == read) << "the cut field reads as FindHeader reads the whole";
        }
    }
}

struct TextCase
{
    const char *input;
    const char *expected;
};

struct ValueCase
{
    // A field name with its colon, or the bare name of a parameter.
    const char *name;
    const char *line;
    const char *value;
};

// A backslash inside quotes keeps the next quote from closing them: in name="a\";b.txt"; z the
// value runs past the first semicolon and ends at the one after the closing quote. Blanks around
// the value go, its quotes stay, and a name that is absent gives an empty value.
TEST(GetParamValueTest, EndsTheValueAtTheFirstSemicolonOutsideQuotes)
{
    const ValueCase cases[] = {
        {"SUBJECT:", "Subject: a; b", "a"},
        {"CONTENT-TYPE:", "Content-Type:   text/plain  ; charset=x", "text/plain"},
        {"CONTENT-TYPE:", "Content-Type: text/plain", "text/plain"},
        // "NAME" is found inside "FILENAME"; the value keeps its "=".
        {"NAME", "Content-Disposition: attachment; filename=a.txt", "=a.txt"},
        {"NAME", "Content-Type: x/y; name=\"a;b.txt\"; charset=z", "=\"a;b.txt\""},
        {"NAME", "Content-Type: x/y; name=\"a\\\";b.txt\"; z", "=\"a\\\";b.txt\""},
        {"NAME", "Content-Type: text/plain", ""},
    };
    for (const ValueCase &c : cases)
        EXPECT_EQ(str(GetParamValue(c.name, c.line)), c.value) << c.line;
}

// A semicolon is ordinary text in a subject or an address list, where GetParamValue would cut the
// value short. Blanks at both ends still go.
TEST(GetFieldValueTest, UnstructuredFieldsKeepTheirWholeValue)
{
    EXPECT_EQ(GetFieldValue("SUBJECT:", "Subject:  a; b  "), "a; b");
    EXPECT_EQ(GetFieldValue("TO:", "To: a@b; c@d"), "a@b; c@d");
}

// The result is the whole delimiter with "--" in front, ready to compare with a line of the body.
// Quotes are taken off and the extended forms are decoded and joined first. An empty parameter
// gives "--", which differs from the "--\n" of a missing one.
TEST(GetBoundaryTest, TakesTheBoundaryParameter)
{
    const TextCase cases[] = {
        {"Content-Type: multipart/mixed; boundary=abc; charset=x", "--abc"},
        {"Content-Type: multipart/mixed; boundary=\"abc\"; charset=x", "--abc"},
        {"Content-Type: multipart/mixed;\tBOUNDARY=\"abc\"", "--abc"},
        {"Content-Type: multipart/mixed; boundary=\"a;b c\"", "--a;b c"},
        {"Content-Type: multipart/mixed; boundary=", "--"},
        {"Content-Type: multipart/alternative; boundary=\"----=_NextPart_000_0001\"",
         "------=_NextPart_000_0001"},
        {"Content-Type: multipart/mixed; boundary*=utf-8''a%20b", "--a b"},
        {"Content-Type: multipart/mixed; boundary*0=\"ab\"; boundary*1=cd", "--abcd"},
        // Only the parameter named boundary counts, not the word in another one.
        {"Content-Type: multipart/mixed; x-boundary-note=\"no boundary=here\"; boundary=\"real\"", "--real"},
        {"Content-Type: multipart/mixed; comment=\"boundary=fake\"; boundary=real", "--real"},
        {"Content-Type: multipart/mixed; xboundary=fake", "--\n"},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(str(GetBoundary(c.input)), c.expected) << c.input;
}

// The missing parameter gives a delimiter that holds a line break. Split lines hold none, so no
// line can equal it, not even "--" alone.
TEST(GetBoundaryTest, WithoutBoundaryParameterMatchesNoLine)
{
    const QByteArray delimiter = GetBoundary("Content-Type: multipart/mixed");
    for (QByteArrayView line : lines("--\r\n\r\n----\r\n--multipart/mixed\r\n"))
        EXPECT_NE(delimiter, line);
}

// The value stays in raw bytes, with the character set named as written, for the caller to decode.
// A "*" at the end of a section's name turns on the decoding of "%" escapes for that section
// alone, and the first section names the set. Thus name*0*=iso-8859-1''%E9, name*1*=%E9 and
// name*2=x join to E9 E9 "x".
TEST(GetExtendedParamValueTest, DecodesTheExtendedFormsOnly)
{
    const struct
    {
        const char *name;
        const char *line;
        std::optional<ExtendedParamValue> expected;
    } cases[] = {
        {"FILENAME", "Content-Disposition: attachment; filename*=UTF-8''na%C3%AFve.txt",
         ExtendedParamValue{"na\xC3\xAFve.txt", "UTF-8"}},
        {"FILENAME", "Content-Disposition: attachment; FileName*=\"utf-8'en'a%20b\"", ExtendedParamValue{"a b", "utf-8"}},
        // Sections join in number order; plain ones keep their bytes, "%" included.
        {"NAME", "Content-Type: a/b; name*1=\"c%41.txt\"; name*0=\"ab\"", ExtendedParamValue{"abc%41.txt", ""}},
        {"NAME", "Content-Type: a/b; name*0*=iso-8859-1''%E9; name*1*=%E9; name*2=x", ExtendedParamValue{"\xE9\xE9x", "iso-8859-1"}},
        // A missing section ends the value; without section 0 there is none.
        {"NAME", "Content-Type: a/b; name*0=a; name*2=c", ExtendedParamValue{"a", ""}},
        {"NAME", "Content-Type: a/b; name*1=b", std::nullopt},
        {"NAME", "Content-Type: a/b; name*00=a", std::nullopt},
        // The whole form wins over sections; a bad escape stays as written.
        {"NAME", "Content-Type: a/b; name*0=x; name*=''%4G%41", ExtendedParamValue{"%4GA", ""}},
        // Plain parameters, other names and quoted text are no extended form.
        {"NAME", "Content-Type: a/b; name=a.txt", std::nullopt},
        {"NAME", "Content-Type: a/b; filename*=''a.txt", std::nullopt},
        {"NAME", "Content-Type: a/b; x=\"; name*=''a.txt\"", std::nullopt},
        {"BOUNDARY", "Content-Type: multipart/mixed; boundary*=''%3D_b%20x", ExtendedParamValue{"=_b x", ""}},
    };
    for (const auto &c : cases) {
        const std::optional<ExtendedParamValue> value = GetExtendedParamValue(c.name, c.line);
        // Once both are known to agree, testing value alone is enough before both are
        // dereferenced.
        ASSERT_EQ(value.has_value(), c.expected.has_value()) << c.line;
        if (value) {
            EXPECT_EQ(str(value->value), str(c.expected->value)) << c.line;
            EXPECT_EQ(str(value->charSet), str(c.expected->charSet)) << c.line;
        }
    }
}

// This must agree with FindHeader on where the header ends, or a body line would be lost or read
// as a field. A line of blanks goes on with the header only if a field follows: before "B: 3" it
// is folding, before "body" it is the end. A header without an end leaves no lines.
TEST(SkipHeaderBlockTest, RemovesHeaderAndTheBlankLinesAfterIt)
{
    const struct
    {
        const char *text;
        MimeLines expected;
    } cases[] = {
        // Only the line that ends the header goes: the content may begin with blank lines.
        {"A: 1\r\nB: 2\r\n\r\n  \r\nbody\r\n\r\nx", {"  ", "body", "", "x"}},
        {"A: 1\r\n\r\n\r\nbody", {"", "body"}},
        {"\r\nbody", {"body"}},
        {"\r\n\r\nbody", {"", "body"}},
        {"  \r\nbody", {"body"}},
        // Obsolete folding: lines of blanks inside the header belong to it.
        {"A: 1;\r\n \r\n b=2\r\nB: 3\r\n\r\nbody", {"body"}},
        {"A: 1\r\n\t\r\nB: 3\r\n\r\nbody", {"body"}},
        {"A: 1\r\n \r\nbody\r\nmore", {"body", "more"}},
        {"A: 1", {}},
        {nullptr, {}},
    };
    for (const auto &c : cases) {
        MimeLines part = lines(c.text);
        SkipHeaderBlock(part);
        EXPECT_EQ(part, c.expected) << c.text;
    }
}

// The character set is left out of the result and nothing is converted, so E9 in an ISO-8859-1
// word stays the byte E9. In "=?a?=?utf-8?Q?b?=" the "=" that seems to close the broken word opens
// the next one, so the search must not skip past it.
TEST(DecodeEncodedWordsTest, DecodesWordsAndKeepsBytesAsTheyAre)
{
    const TextCase cases[] = {
        {"=?iso-8859-1?Q?caf=E9_au_lait?= today", "caf\xE9 au lait today"},
        {"=?utf-8?B?SGVsbG8=?=", "Hello"},
        {"=?utf-8?q?a_b?=", "a b"},
        {"=?UTF-8?b?w6k=?=x", "\xC3\xA9x"},
        // Blanks between adjacent encoded words go; others stay.
        {"=?utf-8?Q?a?= =?utf-8?Q?b?=", "ab"},
        {"=?utf-8?Q?a?=\t  =?utf-8?B?Yg==?=", "ab"},
        {"x =?utf-8?Q?a?= y", "x a y"},
        {"=?utf-8?Q?a?= - =?utf-8?Q?b?=", "a - b"},
        // Only well-formed words are decoded; anything else stays as written
        // and the words after it are still decoded.
        {"x=?utf-8?X?abc?=y", "x=?utf-8?X?abc?=y"},
        {"=?utf-8?Q?a?= =?utf-8?Q?abc", "a =?utf-8?Q?abc"},
        {"a =? b", "a =? b"},
        {"=?utf-8?Q", "=?utf-8?Q"},
        {"Is 1+1 =? 2 =?UTF-8?Q?caf=C3=A9?= ok", "Is 1+1 =? 2 caf\xC3\xA9 ok"},
        {"=??Q?a?= =?utf 8?Q?b?= =?utf-8?Qb?= =?utf-8?B?Yw==?=", "=??Q?a?= =?utf 8?Q?b?= =?utf-8?Qb?= c"},
        {"=?a?=?utf-8?Q?b?=", "=?a?b"},
        // What a word decodes to is not decoded again.
        {"=?utf-8?B?PT94P1E/eT89?=", "=?x?Q?y?="},
        {"plain", "plain"},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(DecodeEncodedWords(c.input), QByteArray(c.expected)) << c.input;
}

// Plain stretches come as words of their own, with an empty set and encoded false. The language in
// "ISO-8859-1*fr" is dropped from the set's name. The tab between two encoded words goes, while
// the blanks around "and" belong to plain text and stay.
TEST(DecodeHeaderWordsTest, EachEncodedWordKeepsItsCharacterSet)
{
    const QList<HeaderWord> words =
        DecodeHeaderWords("Re: =?UTF-8?Q?=E2=82=AC_10?= =?ISO-8859-1*fr?Q?_f=FCr?=\t=?x?B?YQ==?= and =?koi8-r?b?8g==?=");
    const QList<HeaderWord> expected = {
        {"Re: ", "", false},
        {"\xE2\x82\xAC 10", "UTF-8", true},
        {" f\xFCr", "ISO-8859-1", true},
        {"a", "x", true},
        {" and ", "", false},
        {"\xF2", "koi8-r", true},
    };
    ASSERT_EQ(words.size(), expected.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].bytes, expected[i].bytes) << i;
        EXPECT_EQ(words[i].charSet, expected[i].charSet) << i;
        EXPECT_EQ(words[i].encoded, expected[i].encoded) << i;
    }
    // The first well-formed word names the set, even when a later one differs; without such a word
    // the name is empty.
    EXPECT_EQ(EncodedWordsCharSet("a =?b?Q?c?= =?utf-8?Q?d?="), "b");
    EXPECT_EQ(EncodedWordsCharSet("a =? b"), "");
}

TEST(DecodeHeaderWordsTest, ManyOpeningsWithoutAClosingReadInLinearTime)
{
    // Each "=?" that never closes must not send the search to the end again.
    const QByteArray text = QByteArray("=?utf-8?Q?x ").repeated(200'000);
    // No time is measured: a search that rescans the 2.4 million bytes from each of the 200,000
    // openings would show as a test that hardly ends.
    EXPECT_EQ(DecodeEncodedWords(text), text);
}

// Each entry is written as a quoted name and a bracketed address. The name comes from the text
// before the bracket or from a comment, and a bare address serves as its own name. Quotes inside a
// name go, so O'Brien becomes OBrien. Empty input still gives one entry, "" <>, not empty text.
TEST(FormatAddressListTest, GivesQuotedNamesAndBracketedAddresses)
{
    const TextCase cases[] = {
        // A display name in double quotes is dropped, comma and all.
        {"\"Doe, John\" <x1@a.b>, Sales Dept <x2@a.b>, x3@a.b",
         "\"\" <x1@a.b>, \"Sales Dept\" <x2@a.b>, \"x3@a.b\" <x3@a.b>"},
        {"x@a.b (Joe Bloggs)", "\"Joe Bloggs\" <x@a.b>"},
        {"=?utf-8?Q?J=C3=B6rg?= <j@a.b>", "\"J\xC3\xB6rg\" <j@a.b>"},
        {"O'Brien <o@a.b>", "\"OBrien\" <o@a.b>"},
        {"", "\"\" <>"},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(str(FormatAddressList(c.input)), c.expected) << c.input;
}

TEST(ExtractAddressTest, DropsCommentsAndTakesTheBracketedPart)
{
    const struct
    {
        const char *text;
        // Chooses whether "<" and ">" stay around the address.
        bool bracketed;
        const char *address;
    } cases[] = {
        {"Joe <j@a.b>", false, "j@a.b"},
        {"Joe <j@a.b>", true, "<j@a.b>"},
        {" j@a.b (Joe) ", false, "j@a.b"},
        {"(x) j@a.b (y)", false, "j@a.b"},
        {"> a <", false, ""},
        // A ")" before any "(" ends the removal of comments.
        {"a) (b)", false, "a) (b)"},
        {"a (b", false, "a (b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(str(ExtractAddress(c.text, c.bracketed)), c.address) << c.text;
}

// The second argument asks for double quotes around the name. Text with neither brackets nor a
// comment is itself the name, while "a) (b", whose "(" is never closed, gives an empty one.
TEST(ExtractNameTest, TakesTheTextOutsideTheAddressOrTheComment)
{
    EXPECT_EQ(ExtractName("Joe Bloggs <j@a.b>", false), "Joe Bloggs");
    EXPECT_EQ(ExtractName("j@a.b (Joe)", true), "\"Joe\"");
    EXPECT_EQ(ExtractName("j@a.b", true), "\"j@a.b\"");
    EXPECT_EQ(ExtractName("a) (b", false), "");
}

// Each end is treated by itself, so "'a" loses its quote without a partner. A lone quote is both
// ends at once and must be removed only once.
TEST(StripQuotesTest, DropsOneQuoteAtEachEnd)
{
    const TextCase cases[] = {
        {"\"a\"", "a"}, {"'a'", "a"}, {"'a", "a"}, {"a\"", "a"},
        {"\"\"a\"\"", "\"a\""}, {"\"", ""}, {"", ""},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(str(StripQuotes(c.input)), c.expected) << c.input;
}

// Of two in a row both must go, so removing one must not skip the byte after it.
TEST(RemoveCharTest, RemovesEveryOccurrence)
{
    EXPECT_EQ(RemoveChar("a:b::c", ':'), "abc");
}
