/*
 * Reads mail headers held as lines without their line ends. Typically SplitLines makes the lines,
 * FindHeader unfolds one header into a single line, and GetFieldValue, GetParamValue or
 * GetBoundary cuts a value out of it. Separate helpers decode encoded words and take mailboxes
 * apart into name and address. Names to look for must be given in upper case, because only the
 * line is converted before comparing.
 */
#include "MimeHeader.h"

#include "MimeCoding.h"
#include "Base64Decoder.h"

namespace {

bool isBlankOrControl(char ch)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and trimming
    // would eat accented letters.
    return static_cast<unsigned char>(ch) <= ' ';
}

char asciiUpper(char ch)
{
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// Name is upper case; the line's bytes are compared as ASCII upper case.
bool beginsWithName(const QByteArray &line, const QByteArray &name)
{
    if (line.size() < name.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (asciiUpper(line[i]) != name[i])
            return false;
    }
    return true;
}

bool isContinuationLine(const QByteArray &line)
{
    return !line.isEmpty() && (line[0] == ' ' || line[0] == '\t');
}

// The value that follows name in line, trimmed; empty when name is absent.
QByteArray valueAfterName(const QByteArray &name, const QByteArray &line)
{
    // The upper-case copy has the same length, so the position also fits the original line, from
    // which the value is taken with its case intact.
    const qsizetype position = AsciiUpperCase(line).indexOf(name);
    if (position < 0)
        return {};
    return TrimBlanks(line.mid(position + name.size()));
}

// Boundaries are compared whole, so a line can never equal this one: lines
// hold no line feed.
const QByteArray DelimiterMatchingNoLine = "--\n";

bool isLinearWhitespace(const QByteArray &text)
{
    for (char ch : text) {
        if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n')
            return false;
    }
    return true;
}

struct EncodedWord
{
    QByteArray decoded;
    qsizetype end = 0; // just after its "?="
};

// Reads the encoded word whose "=?" starts at start; false when its markup
// is incomplete, which ends the decoding of the whole text.
bool readEncodedWord(const QByteArray &text, qsizetype start, EncodedWord &word)
{
    // In "=?utf-8?Q?a_b?=" the character set ends at 7, the letter is at 8, the word runs from 10
    // to 13 and end becomes 15; the result is "a b".
    const qsizetype charsetEnd = text.indexOf('?', start + 2);
    if (charsetEnd < 0)
        return false;
    const char letter = charsetEnd + 1 < text.size() ? asciiUpper(text[charsetEnd + 1]) : '\0';
    // The character set is not used, and the character after the letter is
    // taken to be the second "?" without looking.
    const qsizetype wordStart = qMin(charsetEnd + 3, text.size());
    // Searching begins past the second "?", or a word opening with an escape, as in "?Q?=41?=",
    // would seem to end at once.
    const qsizetype wordEnd = text.indexOf("?=", wordStart);
    if (wordEnd < 0)
        return false;
    const QByteArray encoded = text.mid(wordStart, wordEnd - wordStart);
    // Stays empty for a letter other than Q or B, so such a word adds nothing to the text.
    word.decoded.clear();
    if (letter == 'Q') {
        word.decoded = DecodeQEncodedWord(encoded);
    } else if (letter == 'B') {
        Base64Decoder stream(word.decoded);
        stream.Write(encoded);
    }
    word.end = wordEnd + 2;
    return true;
}

QByteArray removeQuotedStrings(const QByteArray &text)
{
    QByteArray result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            result += text[i++];
            continue;
        }
        const qsizetype closing = text.indexOf('"', i + 1);
        // A quote that is never closed loses only its mark; the text after it is kept.
        i = closing < 0 ? i + 1 : closing + 1;
    }
    return result;
}

// Drops "(" ... ")" comments from the left; a ")" before any "(", or a "("
// never closed, ends the removal and the rest stays as written.
QByteArray removeComments(const QByteArray &text)
{
    QByteArray result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const char ch = text[i];
        if (ch == ')')
            break;
        if (ch == '(') {
            const qsizetype closing = text.indexOf(')', i + 1);
            if (closing < 0)
                break;
            i = closing + 1;
            continue;
        }
        result += ch;
        ++i;
    }
    // Adds the rest, starting with the parenthesis that stopped the loop; after a full pass
    // nothing is left to add.
    result += text.mid(i);
    return result;
}

} // namespace

QByteArray JoinLines(const MimeLines &lines)
{
    qsizetype size = 0;
    for (const QByteArray &line : lines)
        size += line.size() + 2;
    QByteArray text;
    text.reserve(size);
    for (const QByteArray &line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// Accepts CR LF, a lone CR or a lone LF. Empty lines inside the text are kept, but a line end at
// the very end adds none: "a", CR LF, CR LF, "b", CR LF gives "a", "", "b". This makes it the
// inverse of JoinLines.
MimeLines SplitLines(const QByteArray &text)
{
    MimeLines lines;
    const char *data = text.constData();
    const qsizetype size = text.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && data[end] != '\r' && data[end] != '\n')
            ++end;
        lines.append(QByteArray(data + start, end - start));
        if (end < size && data[end] == '\r' && end + 1 < size && data[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

QByteArray TrimBlanks(const QByteArray &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(text[end - 1]))
        --end;
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

QByteArray AsciiUpperCase(const QByteArray &text)
{
    QByteArray upper = text;
    for (char &ch : upper)
        ch = asciiUpper(ch);
    return upper;
}

// Takes the first match only, and leaves line untouched when it returns false. The search stops at
// the first empty line after the headers, so body text that looks like a header is not found.
// Continuation lines are appended with their leading blank, which keeps the words apart.
bool FindHeader(const QByteArray &name, const MimeLines &lines, QByteArray &line)
{
    qsizetype i = 0;
    while (i < lines.size() && lines[i].isEmpty())
        ++i;
    for (; i < lines.size() && !lines[i].isEmpty(); ++i) {
        if (!beginsWithName(lines[i], name))
            continue;
        line = lines[i];
        for (qsizetype next = i + 1; next < lines.size() && isContinuationLine(lines[next]); ++next)
            line += lines[next];
        return true;
    }
    return false;
}

QByteArray GetParamValue(const QByteArray &name, const QByteArray &line)
{
    // Quotes around the value are kept here; StripQuotes can remove them.
    return CutAtUnquotedSemicolon(valueAfterName(name, line));
}

QByteArray GetFieldValue(const QByteArray &name, const QByteArray &line)
{
    return valueAfterName(name, line);
}

// The value "a;b"; x=1 gives "a;b" with its quotes, since the first semicolon lies inside them. A
// backslash has a special meaning only between quotes.
QByteArray CutAtUnquotedSemicolon(const QByteArray &value)
{
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char ch = value[i];
        if (quoted && ch == '\\')
            ++i; // a quoted pair: the next character is taken as it is
        else if (ch == '"')
            quoted = !quoted;
        else if (ch == ';' && !quoted)
            return TrimBlanks(value.left(i));
    }
    return TrimBlanks(value);
}

// Returns the delimiter as it stands in the body, with "--" in front: boundary="x;y"; a=b gives
// --x;y. At most 72 characters after the keyword are looked at, blanks around the "=" included.
QByteArray GetBoundary(const QByteArray &line)
{
    const QByteArray keyword = "BOUNDARY";
    const qsizetype position = AsciiUpperCase(line).indexOf(keyword);
    if (position < 0)
        return DelimiterMatchingNoLine;
    // The "=" is taken as it comes, whatever it is.
    QByteArray boundary = TrimBlanks(TrimBlanks(line.mid(position + keyword.size(), 72)).mid(1));
    // Inside quotes a semicolon belongs to the boundary; without quotes it ends it.
    if (boundary.startsWith('"')) {
        boundary.remove(0, 1);
        const qsizetype closing = boundary.indexOf('"');
        if (closing >= 0)
            boundary.truncate(closing);
    } else {
        const qsizetype semicolon = boundary.indexOf(';');
        if (semicolon >= 0)
            boundary.truncate(semicolon);
    }
    return "--" + TrimBlanks(boundary);
}

// Leaves the first body line in front. With no blank line after the headers the list ends up
// empty, and a list that begins with blank lines loses just those.
void SkipHeaderBlock(MimeLines &lines)
{
    qsizetype count = 0;
    while (count < lines.size() && !TrimBlanks(lines[count]).isEmpty())
        ++count;
    while (count < lines.size() && TrimBlanks(lines[count]).isEmpty())
        ++count;
    lines.remove(0, count);
}

QByteArray DecodeEncodedWords(const QByteArray &text)
{
    QByteArray result;
    qsizetype position = 0;
    bool afterEncodedWord = false;
    EncodedWord word;
    while (true) {
        const qsizetype start = text.indexOf("=?", position);
        // Whatever follows the last complete word is copied as written, broken markup included.
        if (start < 0 || !readEncodedWord(text, start, word)) {
            result += text.mid(position);
            return result;
        }
        const QByteArray between = text.mid(position, start - position);
        // White space between two encoded words only separates them and is dropped, so a long text
        // split over several words joins up again; next to plain text it is kept.
        if (!(afterEncodedWord && isLinearWhitespace(between)))
            result += between;
        result += word.decoded;
        position = word.end;
        afterEncodedWord = true;
    }
}

QByteArray ExtractAddress(const QByteArray &text, bool bracketed)
{
    // Comments go first, since one may hold angle brackets of its own.
    QByteArray address = TrimBlanks(removeComments(text));
    const qsizetype open = address.indexOf('<');
    const qsizetype close = address.indexOf('>');
    // "Shop (new) <info>" gives "info". Without both brackets the whole trimmed text is the
    // address, and brackets in reverse order give an empty one.
    if (open >= 0 && close >= 0)
        address = close > open ? address.mid(open + 1, close - open - 1) : QByteArray();
    return bracketed ? "<" + address + ">" : address;
}

QByteArray ExtractName(const QByteArray &text, bool quoted)
{
    QByteArray name = text;
    // The bracketed part is removed before comments are sought, so parentheses inside the address
    // are not taken for a name.
    const qsizetype open = name.indexOf('<');
    const qsizetype close = name.indexOf('>');
    if (open >= 0 && close > open)
        name.remove(open, close - open + 1);
    // A comment stands for the name.
    const qsizetype commentOpen = name.indexOf('(');
    const qsizetype commentClose = name.indexOf(')');
    if (commentOpen >= 0 && commentClose >= 0)
        name = commentClose > commentOpen ? name.mid(commentOpen + 1, commentClose - commentOpen - 1) : QByteArray();
    name = TrimBlanks(RemoveChar(RemoveChar(name, '"'), '\''));
    return quoted ? "\"" + name + "\"" : name;
}

// Turns Shop <info>, desk into "Shop" <info>, "desk" <desk>: a bare address serves as its own
// name. Quoted strings are removed before splitting so that a comma inside one does not divide a
// mailbox.
QByteArray FormatAddressList(const QByteArray &text)
{
    QByteArrayList formatted;
    for (const QByteArray &mailbox : removeQuotedStrings(text).split(',')) {
        // Decoding waits until after the split, so a comma hidden in an encoded word cannot divide
        // a mailbox; the address comes from the undecoded text.
        formatted.append(ExtractName(DecodeEncodedWords(mailbox), true) + ' '
                         + ExtractAddress(mailbox, true));
    }
    return formatted.join(", ");
}

QByteArray RemoveChar(const QByteArray &text, char ch)
{
    QByteArray result = text;
    result.replace(QByteArray(1, ch), QByteArray());
    return result;
}

// Removes at most one quote mark from each end, independently, so the two need not match.
QByteArray StripQuotes(const QByteArray &text)
{
    QByteArray result = text;
    auto isQuote = [](char ch) { return ch == '"' || ch == '\''; };
    if (!result.isEmpty() && isQuote(result.front()))
        result.remove(0, 1);
    // Checked again because a lone quote mark leaves nothing after the first removal, and back()
    // needs a character.
    if (!result.isEmpty() && isQuote(result.back()))
        result.chop(1);
    return result;
}
