/*
 * Turns a registry tree into text like that of Wine's registry files and reads such text back.
 * serialize() writes a bracketed header for each key and passes its values through dataText();
 * parse() joins continued lines with logicalLines(), remembers the key of the latest header and
 * gives the data of the value lines under it to valueFrom(). escaped() and unescaped() share the
 * escape table and the digit limits, so a change to one must be matched in the other. What cannot
 * be read is skipped, and parsing goes on with the next line.
 */
#include "RegistryFile.h"

#include <QStringList>
#include <optional>

namespace RegistryFile {

namespace {

const QLatin1StringView StringPrefix("\"");
const QLatin1StringView ExpandStringPrefix("str(2):");
const QLatin1StringView IntegerPrefix("dword:");
const QLatin1StringView TextAsHexPrefix("hex(1):");
const QLatin1StringView ExpandTextAsHexPrefix("hex(2):");
constexpr int IntegerDigits = 8;
// Four hexadecimal digits fill one UTF-16 unit, so a longer run of digits ends the escape and goes
// on as plain text.
constexpr int MaxHexEscapeDigits = 4;
constexpr int MaxOctalEscapeDigits = 3;
constexpr char16_t FirstPlainCharacter = 32;
constexpr char16_t FirstEscapedHighCharacter = 127;

// The C escapes of control characters, both ways.
struct NamedEscape
{
    char16_t character;
    char letter;
};
// unescaped() looks here before it tries x and the octal digits, so neither x nor 0 to 7 may
// become a letter of this table.
constexpr NamedEscape NamedEscapes[] = {
    {7, 'a'}, {8, 'b'}, {9, 't'}, {10, 'n'}, {11, 'v'}, {12, 'f'}, {13, 'r'}, {27, 'e'},
};

bool isAsciiHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

bool isOctalDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('7');
}

// Works on single UTF-16 units, so a character outside the basic plane becomes two escapes. The
// quote is the closing mark of the place the text goes to: a bracket for keys, a double quote for
// names and strings. The backslashes of a key path are doubled too.
QString escaped(const QString &text, QChar quote)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (c == QLatin1Char('\\') || c == quote) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c.unicode() < FirstPlainCharacter) {
            const auto named = std::find_if(std::begin(NamedEscapes), std::end(NamedEscapes),
                                            [c](const NamedEscape &e) { return e.character == c.unicode(); });
            out += QLatin1Char('\\');
            if (named != std::end(NamedEscapes))
                out += QLatin1Char(named->letter);
            else // a following octal digit must not join the escape
                out += QStringLiteral("%1").arg(uint(c.unicode()), isOctalDigit(next) ? MaxOctalEscapeDigits : 0, 8,
                                                QLatin1Char('0'));
        } else if (c.unicode() >= FirstEscapedHighCharacter) {
            // Padded to four digits when a hexadecimal digit follows, which the reader would
            // otherwise take into the escape: é before "a" becomes \x00e9a, but before "z" just
            // \xe9z.
            out += QStringLiteral("\\x%1").arg(uint(c.unicode()), isAsciiHexDigit(next) ? MaxHexEscapeDigits : 0, 16,
                                               QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

// Reads an escaped text from line at pos up to the unescaped quote, and moves
// pos past the quote; nothing when the quote never comes.
std::optional<QString> unescaped(const QString &line, qsizetype &pos, QChar quote)
{
    QString out;
    while (pos < line.size()) {
        const QChar c = line.at(pos++);
        if (c == quote)
            return out;
        // A backslash that ends the line has nothing to escape and is kept as it is; the quote is
        // then missing, so the result is nothing anyway.
        if (c != QLatin1Char('\\') || pos >= line.size()) {
            out += c;
            continue;
        }
        const QChar e = line.at(pos++);
        const auto named = std::find_if(std::begin(NamedEscapes), std::end(NamedEscapes),
                                        [e](const NamedEscape &n) { return QLatin1Char(n.letter) == e; });
        if (named != std::end(NamedEscapes)) {
            // An x with no hexadecimal digit after it falls through to the last branch and stands
            // for itself.
            out += QChar(named->character);
        } else if (e == QLatin1Char('x') && pos < line.size() && isAsciiHexDigit(line.at(pos))) {
            const qsizetype start = pos;
            while (pos < line.size() && pos - start < MaxHexEscapeDigits && isAsciiHexDigit(line.at(pos)))
                ++pos;
            out += QChar(char16_t(line.mid(start, pos - start).toUInt(nullptr, 16)));
        } else if (isOctalDigit(e)) {
            // Steps back by one because e is already the first digit; with it, at most three are
            // read, so \0012 gives character 1 and then a plain "2".
            const qsizetype start = pos - 1;
            while (pos < line.size() && pos - start < MaxOctalEscapeDigits && isOctalDigit(line.at(pos)))
                ++pos;
            out += QChar(char16_t(line.mid(start, pos - start).toUInt(nullptr, 8)));
        } else {
            out += e;
        }
    }
    return std::nullopt;
}

// Text held as hexadecimal UTF-16 bytes ("41,00,42,00,00,00"), without its
// closing NULs; nothing when the bytes are no such text.
std::optional<QString> textFromHex(QStringView bytesText)
{
    QByteArray bytes;
    // Doubled or trailing commas are let pass, but a part of blanks alone fails the number test
    // and refuses the whole text.
    for (const QStringView byte : bytesText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint value = byte.trimmed().toUInt(&ok, 16);
        if (!ok || value > 0xFF)
            return std::nullopt;
        bytes.append(char(value));
    }
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    QString text(bytes.size() / 2, Qt::Uninitialized);
    // The low byte comes first: 41,00 gives 0x0041, "A". The casts to quint8 keep a byte above
    // 0x7F from being sign-extended over the other half.
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(quint8(bytes[2 * i]) | (quint8(bytes[2 * i + 1]) << 8)));
    while (text.endsWith(QChar(0)))
        text.chop(1);
    return text;
}

// Chooses the kind by the prefix. A quoted text that never closes is refused, and what follows a
// closing quote is ignored; data with none of these prefixes is kept as raw bytes.
std::optional<RegistryValue> valueFrom(const QString &data)
{
    qsizetype pos = 0;
    if (data.startsWith(StringPrefix)) {
        pos = StringPrefix.size();
        if (auto text = unescaped(data, pos, QLatin1Char('"')))
            return RegistryValue::string(*text);
        return std::nullopt;
    }
    if (data.startsWith(ExpandStringPrefix + StringPrefix)) {
        pos = ExpandStringPrefix.size() + StringPrefix.size();
        if (auto text = unescaped(data, pos, QLatin1Char('"')))
            return RegistryValue::expandString(*text);
        return std::nullopt;
    }
    if (data.startsWith(IntegerPrefix)) {
        const QString digits = data.mid(IntegerPrefix.size()).trimmed();
        bool ok = false;
        const uint number = digits.toUInt(&ok, 16);
        // The length test also refuses numbers that would fit but are padded too far: 0000000a
        // gives 10, while 000000001 has nine digits and is dropped.
        if (!ok || digits.size() > IntegerDigits)
            return std::nullopt;
        return RegistryValue::integer(number);
    }
    // Bytes that are no UTF-16 text, such as an odd number of them, fall through to the end and
    // are kept raw instead of being lost.
    if (data.startsWith(TextAsHexPrefix)) {
        if (auto text = textFromHex(QStringView(data).mid(TextAsHexPrefix.size())))
            return RegistryValue::string(*text);
    }
    if (data.startsWith(ExpandTextAsHexPrefix)) {
        if (auto text = textFromHex(QStringView(data).mid(ExpandTextAsHexPrefix.size())))
            return RegistryValue::expandString(*text);
    }
    if (data.isEmpty())
        return std::nullopt;
    return RegistryValue::other(data.toUtf8());
}

// The kind does not tell how a text was held, so one read from hex(1) or hex(2) is written back in
// quoted form.
QString dataText(const RegistryValue &value)
{
    switch (value.kind) {
    case RegistryValue::Kind::String:
        return QLatin1Char('"') + escaped(value.text, QLatin1Char('"')) + QLatin1Char('"');
    case RegistryValue::Kind::ExpandString:
        return ExpandStringPrefix + QLatin1Char('"') + escaped(value.text, QLatin1Char('"')) + QLatin1Char('"');
    case RegistryValue::Kind::Integer:
        return IntegerPrefix + QStringLiteral("%1").arg(value.number, IntegerDigits, 16, QLatin1Char('0'));
    case RegistryValue::Kind::Other:
        break;
    }
    return QString::fromUtf8(value.raw);
}

// Joins Wine's continued lines: a hexadecimal value goes on over the lines
// that its lines end with "\".
QStringList logicalLines(const QByteArray &text)
{
    QStringList lines;
    bool continuing = false;
    for (QString line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        // The carriage return must go first, or it would hide the backslash that marks a continued
        // line.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (continuing)
            lines.last() += line.trimmed();
        else
            lines.append(line);
        QString &current = lines.last();
        const bool isValue = current.startsWith(QLatin1Char('"')) || current.startsWith(QLatin1Char('@'));
        continuing = isValue && current.contains(QLatin1String("=hex")) && current.endsWith(QLatin1Char('\\'));
        if (continuing)
            current.chop(1);
    }
    return lines;
}

} // namespace

QByteArray serialize(const RegistryTree &tree, const QString &title)
{
    QString out = QStringLiteral(";; %1\n").arg(title);
    QStringList keys = tree.keyPaths();
    // The root's own values come first, under the empty header []; without values the root gets no
    // section.
    if (!tree.valueNames({}).isEmpty())
        keys.prepend(QString());
    for (const QString &key : keys) {
        out += QStringLiteral("\n[%1]\n").arg(escaped(key, QLatin1Char(']')));
        for (const QString &name : tree.valueNames(key)) {
            const QString quoted = QLatin1Char('"') + escaped(name, QLatin1Char('"')) + QLatin1Char('"');
            const QString nameText = name.isEmpty() ? QStringLiteral("@") : quoted;
            out += nameText + QLatin1Char('=') + dataText(*tree.value(key, name)) + QLatin1Char('\n');
        }
    }
    return out.toUtf8();
}

RegistryTree parse(const QByteArray &text)
{
    RegistryTree tree;
    // Empty until a header is read, which differs from holding an empty path: that is the root,
    // read from [].
    std::optional<QString> currentKey;
    for (const QString &line : logicalLines(text)) {
        // Skips the opening bracket or quote; for the unnamed value it steps over the @, so that
        // pos stands on the equals sign in both value forms.
        qsizetype pos = 1;
        if (line.startsWith(QLatin1Char('['))) {
            // A header that never closes leaves no current key, so the values under it are dropped
            // and do not land in the key before it.
            currentKey = unescaped(line, pos, QLatin1Char(']'));
            if (currentKey)
                tree.createKey(*currentKey);
            continue;
        }
        if (!currentKey)
            continue;
        std::optional<QString> name;
        if (line.startsWith(QLatin1Char('"')))
            name = unescaped(line, pos, QLatin1Char('"'));
        else if (line.startsWith(QLatin1Char('@')))
            name = QString();
        // Comments and blank lines end here too, as they yield no name.
        if (!name || pos >= line.size() || line.at(pos) != QLatin1Char('='))
            continue;
        if (const auto value = valueFrom(line.mid(pos + 1).trimmed()))
            tree.setValue(*currentKey, *name, *value);
    }
    return tree;
}

} // namespace RegistryFile
