/*
 * Finds fields in a mail's header block and takes their values apart, working on bytes and leaving
 * their conversion to characters to the caller. FindHeader joins a folded field into one line, the
 * form that the parameter and boundary functions read through parametersOf. DecodeHeaderWords is
 * the one scan for encoded words, and DecodeEncodedWords, EncodedWordsCharSet and
 * FormatAddressList build on it. Names to look for are passed in upper case, as the text is raised
 * to upper case before it is compared. No function keeps state between calls.
 */
#include "MimeHeader.h"

#include "MimeCoding.h"
#include "Base64Decoder.h"

#include <map>

namespace {

// ASCII letters only, whatever the locale; bytes of 8-bit text pass unchanged.
char asciiUpper(char ch)
{
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// Name is upper case; the line's bytes are compared as ASCII upper case.
bool beginsWithName(QByteArrayView line, const QByteArray &name)
{
    if (line.size() < name.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (asciiUpper(line[i]) != name[i])
            return false;
    }
    return true;
}

// A field's first line: a name of printable characters, then its colon
// (obsolete syntax allows blanks before the colon).
bool isFieldLine(QByteArrayView line)
{
    qsizetype i = 0;
    // The two comparisons together refuse 8-bit bytes whether char is signed (they are negative)
    // or unsigned (they are above 0x7F).
    while (i < line.size() && line[i] > ' ' && line[i] < 0x7F && line[i] != ':')
        ++i;
    // No name: the line starts with its colon or, like a continuation line, with a blank.
    if (i == 0)
        return false;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    return i < line.size() && line[i] == ':';
}

// The bytes before a field line's colon, trimmed.
QByteArray fieldName(QByteArrayView line)
{
    // Needs a line that isFieldLine accepts: without a colon indexOf would give -1, which is no
    // length for first().
    return TrimBlanks(line.first(line.indexOf(':')).toByteArray());
}

// The lines of the header block that starts at the first non-empty line.
MimeLines::Range headerBlockOf(const MimeLines &lines)
{
    // Only lines without a single byte are skipped here. One that holds just blanks is left to
    // HeaderBlockSize, which then finds an empty block.
    qsizetype first = 0;
    while (first < lines.size() && lines[first].isEmpty())
        ++first;
    return {first, HeaderBlockSize(lines, first)};
}

// Just after the last line of the field whose first line is at, in a header
// block that ends at blockEnd: its continuation lines go with it.
qsizetype fieldEnd(const MimeLines &lines, qsizetype at, qsizetype blockEnd)
{
    // Starting at at + 1 makes the result lie beyond at in every case, so loops that step from
    // field to field move on even when the block opens with a continuation line.
    qsizetype end = at + 1;
    while (end < blockEnd && IsContinuationLine(lines[end]))
        ++end;
    return end;
}

// The value that follows name in line, trimmed; empty when name is absent.
QByteArray valueAfterName(const QByteArray &name, const QByteArray &line)
{
    // The upper-case copy is as long as the line, so a position in it holds for the line too:
    // "SUBJECT:" is found at 0 in "Subject: Hi", and the value is what follows byte 8. The name
    // may stand anywhere in the line, and its first place counts.
    const qsizetype position = AsciiUpperCase(line).indexOf(name);
    if (position < 0)
        return {};
    return TrimBlanks(line.mid(position + name.size()));
}

// Boundaries are compared whole, so a line can never equal this one: lines
// hold no line feed.
const QByteArray DelimiterMatchingNoLine = "--\n";

// True for an empty text too, as between two encoded words with nothing between them.
bool isLinearWhitespace(QByteArrayView text)
{
    for (char ch : text) {
        if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n')
            return false;
    }
    return true;
}

// "*" is let through, so that a name with a language after it reaches EncodedWordReader::read,
// which cuts the language off.
bool isCharSetNameChar(char ch)
{
    const auto byte = static_cast<unsigned char>(ch);
    if (byte <= ' ' || byte >= 0x7F)
        return false;
    // RFC 2047's especials but ".", and "=": none belongs to a character set's name.
    return !QByteArrayView("()<>@,;:\"/[]?=\\").contains(ch);
}

// One word as EncodedWordReader::read fills it in; end counts from the start of the whole text, so
// that the scan can go on from there.
struct EncodedWord
{
    QByteArray decoded;
    QByteArray charSet;
    qsizetype end = 0; // just after its "?="
};

// Reads the encoded words of one text from left to right.  A word's text
// holds no "?" and no blank, so it ends at the first "?" after its start,
// which must be followed by "=".  The places of the next "?" and the next
// blank are kept between calls, so that a text of many "=?" is still read
// once.
class EncodedWordReader
{
public:
    // NoWord says only that this "=?" starts no word, and the search goes on. NoWordCloses says
    // that no "?" is left to close a word, so no later "=?" can start one either and the caller
    // may stop.
    enum class Result { Word, NoWord, NoWordCloses };

    // Only a reference to text is kept, so text must outlive the reader and stay unchanged.
    explicit EncodedWordReader(const QByteArray &text)
        : m_text(text)
    {
    }

    // The word whose "=?" is at start, if it is one.
    Result read(qsizetype start, EncodedWord &word)
    {
        const qsizetype size = m_text.size();
        // For "=?utf-8?Q?a_b?=" with start 0, i runs from 2 to the "?" at 7, the letter is at 8,
        // textStart is 10, closing is 13 and end becomes 15; decoded is "a b".
        qsizetype i = start + 2;
        while (i < size && isCharSetNameChar(m_text[i]))
            ++i;
        // The character set must have a name, and a single letter must stand between two "?".
        if (i == start + 2 || i + 2 >= size || m_text[i] != '?' || m_text[i + 2] != '?')
            return Result::NoWord;
        const char letter = asciiUpper(m_text[i + 1]);
        if (letter != 'Q' && letter != 'B')
            return Result::NoWord;
        const qsizetype textStart = i + 3;
        const qsizetype closing = next(m_question, textStart, [](char ch) { return ch == '?'; });
        if (closing < 0)
            return Result::NoWordCloses;
        const qsizetype blank = next(m_blank, textStart, [](char ch) { return IsBlankOrControl(ch); });
        if (closing + 1 >= size || m_text[closing + 1] != '=' || (blank >= 0 && blank < closing))
            return Result::NoWord;
        const QByteArrayView encoded = QByteArrayView(m_text).sliced(textStart, closing - textStart);
        // The caller passes the same word for each read, so what the last one left must go before
        // the base64 decoder is given this buffer.
        word.decoded.clear();
        if (letter == 'Q') {
            word.decoded = DecodeQEncodedWord(encoded);
        } else {
            Base64Decoder stream(word.decoded);
            stream.Write(encoded);
        }
        // RFC 2231 lets a language follow the character set: "utf-8*en".
        word.charSet = m_text.mid(start + 2, i - start - 2);
        if (const qsizetype language = word.charSet.indexOf('*'); language >= 0)
            word.charSet.truncate(language);
        word.end = closing + 2;
        return Result::Word;
    }

private:
    // The first byte at or after from that is, kept in found; -1 for none
    // (the text's size stands for it inside).
    template <typename Is> qsizetype next(qsizetype &found, qsizetype from, Is is)
    {
        // found stays good while from has not passed it, as the bytes skipped on the way to it did
        // not match. This holds only if from never goes back between calls, which reading from
        // left to right ensures. Once found is the text's size, no further search is made.
        if (found < from) {
            found = from;
            while (found < m_text.size() && !is(m_text[found]))
                ++found;
        }
        return found < m_text.size() ? found : -1;
    }

    const QByteArray &m_text;
    qsizetype m_question = -1;
    qsizetype m_blank = -1;
};

// Takes out each pair of double quotes with what it encloses: "\"A, B\" <c>, d" becomes " <c>, d".
// A quote without a partner is dropped alone and the text after it stays.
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
    // When no parenthesis stopped the loop, i is at the end and this adds nothing.
    result += text.mid(i);
    return result;
}

// True for an empty line as well, and for one that holds only control characters, such as a lone
// carriage return.
bool isBlankLine(QByteArrayView line)
{
    for (char ch : line) {
        if (!IsBlankOrControl(ch))
            return false;
    }
    return true;
}

struct Parameter
{
    QByteArray name; // upper case
    QByteArray value; // without its quotes
    // GetBoundary needs this place to read the text after the name again, as it is written.
    qsizetype nameOffset = 0; // where the name begins in the line
};

// The parameters after the field's value: "; name=value" or "; name="value"",
// separated by ";" outside double quotes.
QList<Parameter> parametersOf(const QByteArray &line)
{
    // From "text/plain; charset=\"a;b\"; format=flowed" come CHARSET with the value a;b and FORMAT
    // with flowed. Repeated names are all kept, in the order written, and the callers choose among
    // them.
    QList<Parameter> parameters;
    qsizetype i = 0;
    const qsizetype size = line.size();
    // Called with i on the opening quote; leaves it just after the closing one, or at the end when
    // none closes. A backslash is dropped and the character after it taken as it is, so \" does
    // not end the string. A null value skips the string without keeping it.
    auto skipQuoted = [&](QByteArray *value) {
        for (++i; i < size && line[i] != '"'; ++i) {
            if (line[i] == '\\' && i + 1 < size)
                ++i;
            if (value)
                *value += line[i];
        }
        if (i < size)
            ++i; // the closing quote
    };
    // Passes over the field's own value; a ";" inside quotes does not end it.
    while (i < size && line[i] != ';') {
        if (line[i] == '"')
            skipQuoted(nullptr);
        else
            ++i;
    }
    // At the top of each pass i is on a ";", as every inner loop stops only there or at the end of
    // the line.
    while (i < size) {
        ++i; // the ";"
        qsizetype nameStart = i;
        while (nameStart < size && IsBlankOrControl(line[nameStart]))
            ++nameStart;
        while (i < size && line[i] != '=' && line[i] != ';')
            ++i;
        Parameter parameter;
        parameter.name = AsciiUpperCase(TrimBlanks(line.mid(nameStart, i - nameStart)));
        parameter.nameOffset = nameStart;
        if (i < size && line[i] == '=') {
            ++i;
            while (i < size && IsBlankOrControl(line[i]))
                ++i;
            if (i < size && line[i] == '"') {
                skipQuoted(&parameter.value);
                // Text between the closing quote and the next ";" belongs to no value and is
                // dropped.
                while (i < size && line[i] != ';')
                    ++i;
            } else {
                const qsizetype valueStart = i;
                while (i < size && line[i] != ';')
                    ++i;
                parameter.value = TrimBlanks(line.mid(valueStart, i - valueStart));
            }
        }
        // A name without "=" is kept with an empty value, and a ";" at the end of the line adds a
        // parameter with an empty name.
        parameters.append(parameter);
    }
    return parameters;
}

QByteArray percentDecoded(const QByteArray &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Both digits must lie within the text. "a%20b" becomes "a b", while "%4" at the end and
        // "%zz" stay as written.
        const int high = i + 2 < text.size() && text[i] == '%' ? HexDigitValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigitValue(text[i + 2]) : -1;
        if (low >= 0) {
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

// charset'language'value, the value with %XX escapes.
ExtendedParamValue withCharSet(const QByteArray &text)
{
    // "utf-8'en'%C3%A9" gives the bytes C3 A9 and the character set "utf-8"; the language is not
    // kept. With fewer than two apostrophes the whole text is the value and the character set is
    // empty.
    const qsizetype charsetEnd = text.indexOf('\'');
    const qsizetype languageEnd = charsetEnd < 0 ? -1 : text.indexOf('\'', charsetEnd + 1);
    if (languageEnd < 0)
        return {percentDecoded(text), {}};
    return {percentDecoded(text.mid(languageEnd + 1)), text.left(charsetEnd)};
}

// Sections numbered beyond this are ignored: mail programs use a handful,
// and a hostile header cannot make one value of many thousands.
constexpr int MaxParamSections = 1000;

// One piece of a value split into numbered parameters, its value still escaped;
// GetExtendedParamValue decodes it when it joins the pieces.
struct ParamSection
{
    int number = 0;
    bool encoded = false; // "name*N*=": with %XX escapes
    QByteArray value;
};

// The section that "*" and rest ("0", "1*") name; nothing when rest is no
// section number.
std::optional<ParamSection> paramSection(QByteArrayView rest, const QByteArray &value)
{
    ParamSection section;
    // The "*" at the end goes first, so that only digits are left to check: "1*" is section 1 with
    // escapes.
    section.encoded = rest.endsWith('*');
    if (section.encoded)
        rest.chop(1);
    // At most three digits, so the number stays below 1000 and cannot overflow however long the
    // name is.
    if (rest.isEmpty() || rest.size() > 3)
        return std::nullopt;
    for (char ch : rest) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        section.number = section.number * 10 + (ch - '0');
    }
    // A leading zero is refused, so "01" is not a second way to write section 1.
    if (section.number >= MaxParamSections || (rest.size() > 1 && rest[0] == '0'))
        return std::nullopt;
    section.value = value;
    return section;
}

} // namespace

QByteArray TrimBlanks(const QByteArray &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && IsBlankOrControl(text[end - 1]))
        --end;
    // Nothing to trim: the result shares the text's bytes instead of copying them.
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

// The length does not change, so a position found in the result holds for text as well;
// valueAfterName relies on this.
QByteArray AsciiUpperCase(const QByteArray &text)
{
    QByteArray upper = text;
    for (char &ch : upper)
        ch = asciiUpper(ch);
    return upper;
}

qsizetype HeaderBlockSize(const MimeLines &lines, qsizetype from)
{
    const qsizetype size = lines.size();
    qsizetype i = from;
    // A block that opens with a blank line has no fields, whatever follows.
    if (i < size && isBlankLine(lines[i]))
        return 0;
    for (; i < size; ++i) {
        const QByteArrayView line = lines[i];
        if (line.isEmpty())
            break;
        // A line of blanks ends the block only if the next line neither continues a field nor
        // starts one: "Subject: a", " ", "To: b" stay one block. A line without any byte ends it
        // without this look ahead.
        if (isBlankLine(line) && !(i + 1 < size && (IsContinuationLine(lines[i + 1]) || isFieldLine(lines[i + 1]))))
            break;
    }
    return i - from;
}

bool IsContinuationLine(QByteArrayView line)
{
    return !line.isEmpty() && (line[0] == ' ' || line[0] == '\t');
}

// Gives the first field whose line begins with name, its continuation lines joined to it. The test
// is on the start of the line, so a name passed without its colon also finds longer names that
// begin with it. When nothing is found, line keeps what it held.
bool FindHeader(const QByteArray &name, const MimeLines &lines, QByteArray &line)
{
    const MimeLines::Range block = headerBlockOf(lines);
    const qsizetype blockEnd = block.from + block.count;
    for (qsizetype i = block.from; i < blockEnd; ++i) {
        if (!beginsWithName(lines[i], name))
            continue;
        line.clear();
        const qsizetype end = fieldEnd(lines, i, blockEnd);
        // The lines are joined with nothing between them, as a continuation line brings its own
        // leading blank. The last piece is cut to the room left, so line never grows beyond
        // MaxHeaderFieldLength.
        for (qsizetype part = i; part < end && line.size() < MaxHeaderFieldLength; ++part)
            line.append(lines[part].first(qMin(lines[part].size(), MaxHeaderFieldLength - line.size())));
        return true;
    }
    return false;
}

QList<OverlongField> OverlongHeaderFields(const MimeLines &lines)
{
    QList<OverlongField> overlong;
    const MimeLines::Range block = headerBlockOf(lines);
    const qsizetype blockEnd = block.from + block.count;
    for (qsizetype i = block.from; i < blockEnd;) {
        const qsizetype end = fieldEnd(lines, i, blockEnd);
        qsizetype length = 0;
        for (qsizetype part = i; part < end; ++part)
            length += lines[part].size();
        // A field of exactly the limit is not listed, as FindHeader still reads all of it.
        // isFieldLine must hold before fieldName looks for the colon.
        if (length > MaxHeaderFieldLength && isFieldLine(lines[i]))
            overlong.append({fieldName(lines[i]), length});
        i = end;
    }
    return overlong;
}

MimeLines CutOverlongHeaderFields(const MimeLines &lines)
{
    const MimeLines::Range block = headerBlockOf(lines);
    const qsizetype blockEnd = block.from + block.count;
    MimeLines cut;
    for (qsizetype i = 0; i < lines.size();) {
        // A line outside the header block counts as a field of its own, with the full room for
        // itself.
        const qsizetype end = i >= block.from && i < blockEnd ? fieldEnd(lines, i, blockEnd) : i + 1;
        qsizetype room = MaxHeaderFieldLength;
        // With a limit of 10, a field of lines of 6, 6 and 3 bytes keeps 6 bytes, then 4, and
        // loses its third line; the next field starts with full room again. Empty lines are kept,
        // as room is then still above 0.
        for (qsizetype part = i; part < end && room > 0; ++part) {
            cut.append(lines[part].first(qMin(lines[part].size(), room)));
            room -= lines[part].size();
        }
        i = end;
    }
    return cut;
}

QByteArray GetParamValue(const QByteArray &name, const QByteArray &line)
{
    return CutAtUnquotedSemicolon(valueAfterName(name, line));
}

QByteArray GetFieldValue(const QByteArray &name, const QByteArray &line)
{
    return valueAfterName(name, line);
}

QByteArray CutAtUnquotedSemicolon(const QByteArray &value)
{
    // Quotes only shield a ";" and stay in the result: from "\"a;b\"; c" comes "\"a;b\"". Outside
    // quotes a backslash has no special meaning.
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

// The first parameter of exactly this name counts. No result means that the name is absent, which
// differs from a name present with an empty value.
std::optional<QByteArray> GetParameter(const QByteArray &name, const QByteArray &line)
{
    for (const Parameter &parameter : parametersOf(line)) {
        if (parameter.name == name)
            return parameter.value;
    }
    return std::nullopt;
}

// Reads the RFC 2231 forms. "name*0*=utf-8''a%20; name*1=b" gives "a b" in utf-8: section 0 brings
// the character set, and section 1 has no "*" at its end, so its bytes are taken as they stand.
std::optional<ExtendedParamValue> GetExtendedParamValue(const QByteArray &name, const QByteArray &line)
{
    const QByteArray extendedName = name + '*';
    std::optional<ExtendedParamValue> whole;
    // Sorted by number, so the sections may be written in any order.
    std::map<int, ParamSection> sections;
    for (const Parameter &parameter : parametersOf(line)) {
        if (!parameter.name.startsWith(extendedName))
            continue;
        const QByteArrayView rest = QByteArrayView(parameter.name).sliced(extendedName.size());
        // Of several "name*" the first counts; a later one falls through to paramSection, which
        // refuses the empty rest.
        if (rest.isEmpty() && !whole) {
            whole = withCharSet(parameter.value);
        } else if (const std::optional<ParamSection> section = paramSection(rest, parameter.value)) {
            // Keeps the first of two sections with the same number.
            sections.try_emplace(section->number, *section);
        }
    }
    // A value given whole wins over one given in sections, wherever each stands in the line.
    if (whole)
        return whole;
    if (sections.empty() || sections.begin()->first != 0)
        return std::nullopt;
    ExtendedParamValue joined;
    int expected = 0;
    for (const auto &[number, section] : sections) {
        if (number != expected++)
            break; // a missing section ends the value
        // Only section 0 can name a character set; an apostrophe in a later section is part of the
        // value.
        if (number == 0 && section.encoded) {
            joined = withCharSet(section.value);
        } else {
            joined.value += section.encoded ? percentDecoded(section.value) : section.value;
        }
    }
    return joined;
}

// Gives the whole delimiter line, "--" included. A boundary in the extended form is taken before a
// plain one.
QByteArray GetBoundary(const QByteArray &line)
{
    if (const std::optional<ExtendedParamValue> extended = GetExtendedParamValue("BOUNDARY", line))
        return "--" + TrimBlanks(extended->value);
    const QByteArray keyword = "BOUNDARY";
    qsizetype position = -1;
    for (const Parameter &parameter : parametersOf(line)) {
        if (parameter.name == keyword) {
            position = parameter.nameOffset;
            break;
        }
    }
    // Without a boundary the caller gets a delimiter to compare like any other, and it matches no
    // line.
    if (position < 0)
        return DelimiterMatchingNoLine;
    // The "=" is taken as it comes, whatever it is.
    QByteArray boundary = TrimBlanks(TrimBlanks(line.mid(position + keyword.size(), 72)).mid(1));
    // From "boundary=\"ab;c\"; x" the result is "--ab;c": inside quotes the ";" belongs to the
    // boundary, without them it ends it. If the closing quote is missing, all that was read is
    // kept.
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

void SkipHeaderBlock(MimeLines &lines)
{
    // The 1 is the blank line that ends the block, so that the body starts at the first line left.
    // With an empty block only that blank line goes.
    lines.removeFirst(HeaderBlockSize(lines) + 1);
}

QList<HeaderWord> DecodeHeaderWords(const QByteArray &text)
{
    QList<HeaderWord> words;
    const auto addText = [&words](QByteArrayView between) {
        if (between.isEmpty())
            return;
        if (!words.isEmpty() && !words.back().encoded)
            words.back().bytes += between;
        else
            words.append({between.toByteArray(), {}, false});
    };
    EncodedWordReader reader(text);
    EncodedWord word;
    qsizetype position = 0; // the text before it is in words
    qsizetype search = 0;
    bool afterEncodedWord = false;
    while (true) {
        const qsizetype start = text.indexOf("=?", search);
        if (start < 0)
            break;
        const EncodedWordReader::Result result = reader.read(start, word);
        // What is left from position on, this "=?" included, is added as plain text after the
        // loop.
        if (result == EncodedWordReader::Result::NoWordCloses)
            break;
        if (result == EncodedWordReader::Result::NoWord) {
            // position stays behind, so the "=?" that starts no word remains in the text between
            // words.
            search = start + 1;
            continue;
        }
        const QByteArrayView between = QByteArrayView(text).sliced(position, start - position);
        // RFC 2047 has the blanks between two encoded words left out: "=?utf-8?Q?a?=
        // =?utf-8?Q?b?=" reads "ab". Blanks next to ordinary text stay.
        if (!(afterEncodedWord && isLinearWhitespace(between)))
            addText(between);
        words.append({word.decoded, word.charSet, true});
        position = search = word.end;
        // Never set back, as position is from now on the end of an encoded word.
        afterEncodedWord = true;
    }
    addText(QByteArrayView(text).sliced(position));
    return words;
}

// The bytes of all words are joined whatever their character sets, so the result has one set only
// if the words share it.
QByteArray DecodeEncodedWords(const QByteArray &text)
{
    QByteArray result;
    for (const HeaderWord &word : DecodeHeaderWords(text))
        result += word.bytes;
    return result;
}

// The character set of the first encoded word stands for the whole text; empty when there is no
// such word.
QByteArray EncodedWordsCharSet(const QByteArray &text)
{
    for (const HeaderWord &word : DecodeHeaderWords(text)) {
        if (word.encoded)
            return word.charSet;
    }
    return {};
}

QByteArray ExtractAddress(const QByteArray &text, bool bracketed)
{
    // Comments go first, so that a "<" or ">" inside one is not taken for the address's own.
    QByteArray address = TrimBlanks(removeComments(text));
    const qsizetype open = address.indexOf('<');
    const qsizetype close = address.indexOf('>');
    // Without both brackets all the text left is the address; with ">" before "<" the address is
    // empty.
    if (open >= 0 && close >= 0)
        address = close > open ? address.mid(open + 1, close - open - 1) : QByteArray();
    return bracketed ? "<" + address + ">" : address;
}

QByteArray ExtractName(const QByteArray &text, bool quoted)
{
    QByteArray name = text;
    const qsizetype open = name.indexOf('<');
    const qsizetype close = name.indexOf('>');
    if (open >= 0 && close > open)
        name.remove(open, close - open + 1);
    // A comment stands for the name.
    const qsizetype commentOpen = name.indexOf('(');
    const qsizetype commentClose = name.indexOf(')');
    if (commentOpen >= 0 && commentClose >= 0)
        name = commentClose > commentOpen ? name.mid(commentOpen + 1, commentClose - commentOpen - 1) : QByteArray();
    // Quotes of both kinds go from anywhere in the name, so the pair added below is the only one
    // in the result.
    name = TrimBlanks(RemoveChar(RemoveChar(name, '"'), '\''));
    return quoted ? "\"" + name + "\"" : name;
}

QByteArray FormatAddressList(const QByteArray &text)
{
    QByteArrayList formatted;
    // Quoted strings go before the split, so a comma inside one does not cut a mailbox in two.
    // Encoded words are decoded only after it, for the same reason, and the address is read from
    // the mailbox as written.
    for (const QByteArray &mailbox : removeQuotedStrings(text).split(',')) {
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

QByteArray StripQuotes(const QByteArray &text)
{
    QByteArray result = text;
    auto isQuote = [](char ch) { return ch == '"' || ch == '\''; };
    if (!result.isEmpty() && isQuote(result.front()))
        result.remove(0, 1);
    // Tested again, as a text of a single quote is empty by now and has no last character. The
    // quotes at the two ends need not be of the same kind.
    if (!result.isEmpty() && isQuote(result.back()))
        result.chop(1);
    return result;
}
