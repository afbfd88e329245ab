/*
 * Builds, writes and reads back desktop entry text. Keys gather in one ordered list whose values
 * are already escaped, so text() only joins them and value() undoes the escaping. A command line
 * passes two layers: quoteArgument guards each argument for the Exec rules, then set escapes the
 * joined line as a string. The static readValue works on a file directly and shares no state with
 * an object.
 */
#include "DesktopEntry.h"

#include "PartFile.h"

#include <QFile>
#include <algorithm>

namespace {

const QString GroupHeader = QStringLiteral("[Desktop Entry]");
const QString ReservedCharacters = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
const QString EscapedInQuotes = QStringLiteral("\"`$\\");

} // namespace

void DesktopEntry::set(const QString &key, const QString &value)
{
    // Escaping on the way in keeps stored values ready for the file. A key set twice keeps its
    // first place and takes the newer value.
    const QString escaped = escapeValue(value);
    for (auto &pair : m_keys) {
        if (pair.first == key) {
            pair.second = escaped;
            return;
        }
    }
    m_keys.append({key, escaped});
}

// An argument a$b is quoted to "a\$b", and set then doubles the backslash, so the file holds
// "a\\$b".
void DesktopEntry::setCommand(const QString &program, const QStringList &arguments, const QString &fieldCode)
{
    QStringList parts{quoteArgument(program)};
    for (const QString &argument : arguments)
        parts.append(quoteArgument(argument));
    // The field code stays outside the quoting, which would double its percent sign and turn it
    // into plain text.
    if (!fieldCode.isEmpty())
        parts.append(fieldCode);
    set(QStringLiteral("Exec"), parts.join(QLatin1Char(' ')));
}

QString DesktopEntry::value(const QString &key) const
{
    for (const auto &pair : m_keys)
        if (pair.first == key)
            return unescapeValue(pair.second);
    return {};
}

QString DesktopEntry::text() const
{
    QString text = GroupHeader + QLatin1Char('\n');
    for (const auto &pair : m_keys)
        text += pair.first + QLatin1Char('=') + pair.second + QLatin1Char('\n');
    return text;
}

int DesktopEntry::write(const QString &path) const
{
    constexpr mode_t EntryMode = 0644;
    const QByteArray bytes = text().toUtf8();
    PartFile file(path);
    if (!file.open() || !file.write(bytes.constData(), bytes.size()) || !file.commit(EntryMode))
        return file.error();
    return 0;
}

QString DesktopEntry::readValue(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Keys before the group's header or in another group are passed over; within the group the
    // first match wins.
    bool inGroup = false;
    const QString prefix = key + QLatin1Char('=');
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inGroup = line.trimmed() == GroupHeader;
        else if (inGroup && line.startsWith(prefix))
            return unescapeValue(line.mid(prefix.size()));
    }
    return {};
}

QString DesktopEntry::quoteArgument(const QString &argument)
{
    QString doubled = argument;
    doubled.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // An empty argument needs quotes too, or it would vanish between the blanks. 50% becomes 50%%
    // without quotes.
    const bool needsQuotes = doubled.isEmpty()
        || std::any_of(doubled.cbegin(), doubled.cend(), [](QChar ch) { return ReservedCharacters.contains(ch); });
    if (!needsQuotes)
        return doubled;
    QString quoted = QStringLiteral("\"");
    for (const QChar ch : doubled) {
        if (EscapedInQuotes.contains(ch))
            quoted += QLatin1Char('\\');
        quoted += ch;
    }
    return quoted + QLatin1Char('"');
}

QString DesktopEntry::escapeValue(const QString &value)
{
    QString escaped;
    // Only a blank at index 0 becomes \s, since readers skip blanks after the equals sign: " a b"
    // is written as \sa b.
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar ch = value[i];
        if (ch == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (ch == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (ch == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else if (ch == QLatin1Char('\t'))
            escaped += QStringLiteral("\\t");
        else if (ch == QLatin1Char(' ') && i == 0)
            escaped += QStringLiteral("\\s");
        else
            escaped += ch;
    }
    return escaped;
}

QString DesktopEntry::unescapeValue(const QString &value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar ch = value[i];
        // A backslash at the very end is kept as it is. The default case below drops the backslash
        // and keeps the character, which also turns a doubled one back into one.
        if (ch != QLatin1Char('\\') || i + 1 == value.size()) {
            text += ch;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's': text += QLatin1Char(' '); break;
        case 'n': text += QLatin1Char('\n'); break;
        case 'r': text += QLatin1Char('\r'); break;
        case 't': text += QLatin1Char('\t'); break;
        default: text += next; break;
        }
    }
    return text;
}
