#include "IniFile.h"

#include "Cp1252.h"
#include "StringRoutines.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <optional>

// Reads and writes the way the Windows private-profile routines do: names are
// compared without regard to case and with surrounding blanks ignored, values
// lose their surrounding blanks and one pair of matching quotes, lines
// starting with ";" are comments, and a write touches only the line of its key.

namespace {

// One line of an ini file, with its original line end so that writing the
// file back keeps every line it does not change byte for byte.
struct IniLine
{
    QString text;
    QString end;
};

using IniLines = QList<IniLine>;


IniLines splitLines(const QString &content)
{
    IniLines lines;
    qsizetype start = 0;
    while (start < content.size()) {
        const qsizetype feed = content.indexOf(u'\n', start);
        if (feed < 0) {
            lines.append({content.mid(start), QString()});
            break;
        }
        const bool crlf = feed > start && content[feed - 1] == u'\r';
        const qsizetype textEnd = crlf ? feed - 1 : feed;
        lines.append({content.mid(start, textEnd - start), crlf ? CRLF : QStringLiteral("\n")});
        start = feed + 1;
    }
    return lines;
}

QString joinLines(const IniLines &lines)
{
    QString content;
    for (const IniLine &line : lines)
        content += line.text + line.end;
    return content;
}

// The name of a section line ("[ name ]"), or nothing for any other line.
std::optional<QString> sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    return trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

bool isComment(const QString &line)
{
    return line.trimmed().startsWith(u';');
}

// The key of a "key=value" line, or nothing for any other line.
std::optional<QString> keyName(const QString &line)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0 || isComment(line) || sectionName(line))
        return std::nullopt;
    return line.left(equals).trimmed();
}

QString removeMatchingQuotes(const QString &value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

QString valueOf(const QString &line)
{
    return removeMatchingQuotes(line.mid(line.indexOf(u'=') + 1).trimmed());
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a section's lines are: its header and the end of its body (the next
// section's header or the end of the file).
struct SectionSpan
{
    qsizetype header = -1;
    qsizetype end = -1;
};

std::optional<SectionSpan> findSection(const IniLines &lines, const QString &section)
{
    const QString wanted = section.trimmed();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> name = sectionName(lines[i].text);
        if (!name || !sameName(*name, wanted))
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !sectionName(lines[end].text))
            ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

std::optional<qsizetype> findKey(const IniLines &lines, const SectionSpan &span, const QString &key)
{
    const QString wanted = key.trimmed();
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const std::optional<QString> name = keyName(lines[i].text);
        if (name && sameName(*name, wanted))
            return i;
    }
    return std::nullopt;
}

std::optional<QString> readFileText(const QString &file)
{
    // No name is no file (the custom model has no settings file): Qt would
    // warn on opening it.
    if (file.isEmpty())
        return std::nullopt;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return std::nullopt;
    return Cp1252::decode(bytes);
}

bool writeFileText(const QString &file, const QString &content)
{
    bool encodable = true;
    const QByteArray bytes = Cp1252::encode(content, &encodable);
    if (!encodable)
        return false;
    QSaveFile out(file);
    // A folder the user may not create files in can still hold a writable file.
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

// A line break in a name or value would split it into lines of their own.
bool fitsOnOneLine(const QString &text)
{
    return !text.contains(u'\n') && !text.contains(u'\r');
}

void ensureLastLineEnded(IniLines &lines)
{
    if (!lines.isEmpty() && lines.last().end.isEmpty())
        lines.last().end = CRLF;
}

void appendSection(IniLines &lines, const QString &section, const QString &keyLine)
{
    ensureLastLineEnded(lines);
    if (!lines.isEmpty() && !lines.last().text.trimmed().isEmpty())
        lines.append({QString(), CRLF});
    lines.append({QLatin1Char('[') + section + QLatin1Char(']'), CRLF});
    lines.append({keyLine, CRLF});
}

// A new key goes after the section's last non-blank line, so that blank lines
// separating it from the next section stay where they are.
void insertKey(IniLines &lines, const SectionSpan &span, const QString &keyLine)
{
    qsizetype after = span.end - 1;
    while (after > span.header && lines[after].text.trimmed().isEmpty())
        --after;
    if (after == lines.size() - 1)
        ensureLastLineEnded(lines);
    lines.insert(after + 1, {keyLine, CRLF});
}

} // namespace

QString ReadIni(const QString &section, const QString &key, const QString &defaultValue, int length,
                const QString &file)
{
    const std::optional<QString> content = readFileText(file);
    if (!content)
        return defaultValue;
    const IniLines lines = splitLines(*content);
    const std::optional<SectionSpan> span = findSection(lines, section);
    if (!span)
        return defaultValue;
    const std::optional<qsizetype> keyLine = findKey(lines, *span, key);
    if (!keyLine)
        return defaultValue;
    const QString value = valueOf(lines[*keyLine].text).left(qMax(length, 0));
    return IsBlank(value) ? defaultValue : value;
}

bool WriteIni(const QString &section, const QString &key, const QString &value, const QString &file)
{
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty())
        return false;
    if (!fitsOnOneLine(section) || !fitsOnOneLine(key) || !fitsOnOneLine(value))
        return false;

    IniLines lines;
    if (QFile::exists(file)) {
        const std::optional<QString> content = readFileText(file);
        if (!content)
            return false; // never replace a file that could not be read
        lines = splitLines(*content);
    }

    const std::optional<SectionSpan> span = findSection(lines, section);
    if (!span) {
        appendSection(lines, section.trimmed(), key.trimmed() + QLatin1Char('=') + value);
    } else if (const std::optional<qsizetype> keyLine = findKey(lines, *span, key)) {
        // The key keeps the spelling it has in the file.
        lines[*keyLine].text = *keyName(lines[*keyLine].text) + QLatin1Char('=') + value;
    } else {
        insertKey(lines, *span, key.trimmed() + QLatin1Char('=') + value);
    }
    return writeFileText(file, joinLines(lines));
}
