#include "MimeCoding.h"

#include "LargeBuffer.h"

#include <QFile>
#include <QHash>
#include <QMimeDatabase>
#include <QMutex>
#include <QSet>
#include <QStandardPaths>

#include <fnmatch.h>
#include <optional>

namespace {

const QByteArray UnknownContentType = "application/octet-stream";
constexpr qsizetype MaxCachedExtensions = 4096;

// Only the extension decides, never the rest of the name ("README", "Makefile"):
// a name is looked up as this stem followed by its extension.
const QByteArray ProbeStem = "file";

QByteArray asciiLower(QByteArrayView text)
{
    QByteArray lower = text.toByteArray();
    for (char &ch : lower) {
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    }
    return lower;
}

// The system's table of file types (the shared MIME database's glob list),
// read once: a lookup is then a hash probe and a few wildcard matches, never
// a regular expression.  The type of a name is the one whose pattern has the
// highest weight, then the longest pattern, then the first in name order,
// as the system's MIME database chooses; and it is named as the database
// names it.  The glob list may name a type by an alias: a package that
// declares a type under another name than the system's own (GNOME's keyring
// declares "application/x-pkcs12" for "*.p12", which the shared list names
// "application/pkcs12") adds its globs under its name, and the alias list
// tells the name the database answers.
class ContentTypeTable
{
public:
    static const ContentTypeTable &instance()
    {
        static const ContentTypeTable table;
        return table;
    }

    bool isLoaded() const { return m_loaded; }

    // The type of a name whose extension, with its dot, is extension;
    // "application/octet-stream" when no pattern matches.
    QByteArray typeOf(const QByteArray &extension) const
    {
        const QByteArray suffix = extension.mid(1);
        const QByteArray probe = ProbeStem + extension;
        const QByteArray lowerProbe = asciiLower(probe);
        std::optional<Candidate> best;
        const auto consider = [&best](const Candidate &candidate) {
            if (!best || candidate.weight > best->weight
                || (candidate.weight == best->weight
                    && (candidate.patternLength > best->patternLength
                        || (candidate.patternLength == best->patternLength && candidate.type < best->type))))
                best = candidate;
        };
        if (const auto found = m_caseSensitiveSuffixes.constFind(suffix); found != m_caseSensitiveSuffixes.cend()) {
            for (const Candidate &candidate : *found)
                consider(candidate);
        }
        if (const auto found = m_suffixes.constFind(asciiLower(suffix)); found != m_suffixes.cend()) {
            for (const Candidate &candidate : *found)
                consider(candidate);
        }
        // A NUL would end the name early for the wildcard match.
        if (!probe.contains('\0')) {
            for (const Glob &glob : m_otherGlobs) {
                const QByteArray &name = glob.caseSensitive ? probe : lowerProbe;
                if (fnmatch(glob.pattern.constData(), name.constData(), 0) == 0)
                    consider(glob.candidate);
            }
        }
        return best ? canonical(best->type) : UnknownContentType;
    }

private:
    struct Candidate
    {
        int weight = 50;
        qsizetype patternLength = 0;
        QByteArray type;
    };
    struct Glob
    {
        QByteArray pattern; // lower case unless case-sensitive
        bool caseSensitive = false;
        Candidate candidate;
    };

    ContentTypeTable()
    {
        const QStringList files = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                            QStringLiteral("mime/globs2"));
        for (const QString &path : files)
            m_loaded = read(path) || m_loaded;
        const QStringList aliasFiles = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                                 QStringLiteral("mime/aliases"));
        for (const QString &path : aliasFiles)
            readAliases(path);
    }

    // Lines of "alias type".  Two packages may each call the other's name
    // the alias (both lines stand in the list): an alias is resolved once,
    // as the database resolves it, never followed round.  The first folder
    // that names an alias decides, as the first folder's glob list comes
    // first.
    void readAliases(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        for (const QByteArray &text : file.readAll().split('\n')) {
            const QList<QByteArray> fields = text.trimmed().split(' ');
            if (fields.size() == 2 && !fields[0].isEmpty() && !fields[1].isEmpty() && !text.startsWith('#')
                && !m_canonicalNames.contains(fields[0]))
                m_canonicalNames.insert(fields[0], fields[1]);
        }
    }

    // The name the database gives a type the glob list names.
    QByteArray canonical(const QByteArray &type) const { return m_canonicalNames.value(type, type); }

    // Lines of "weight:type:pattern" with ":cs" for a case-sensitive pattern.
    // The list repeats a case-sensitive pattern without its flag, for readers
    // that know no flags; that twin is not taken.
    bool read(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        struct Line
        {
            Candidate candidate;
            QByteArray pattern;
            bool caseSensitive = false;
        };
        QList<Line> lines;
        QSet<QByteArray> caseSensitiveTwins;
        for (const QByteArray &text : file.readAll().split('\n')) {
            if (text.isEmpty() || text.startsWith('#'))
                continue;
            const QList<QByteArray> fields = text.split(':');
            if (fields.size() < 3 || fields[2].isEmpty() || fields[2] == "__NOGLOBS__")
                continue;
            bool numeric = false;
            const Candidate candidate{fields[0].toInt(&numeric), fields[2].size(), fields[1]};
            if (!numeric)
                continue;
            const bool caseSensitive = fields.size() > 3 && fields[3].split(',').contains("cs");
            if (caseSensitive)
                caseSensitiveTwins.insert(fields[1] + ':' + fields[2]);
            lines.append({candidate, fields[2], caseSensitive});
        }
        for (const Line &line : lines) {
            if (!line.caseSensitive && caseSensitiveTwins.contains(line.candidate.type + ':' + line.pattern))
                continue;
            const QByteArray pattern = line.caseSensitive ? line.pattern : asciiLower(line.pattern);
            const QByteArray suffix = pattern.startsWith("*.") ? pattern.mid(2) : QByteArray();
            const bool simple = !suffix.isEmpty() && !suffix.contains('*') && !suffix.contains('?')
                                && !suffix.contains('[');
            if (simple) {
                QList<Candidate> &known = (line.caseSensitive ? m_caseSensitiveSuffixes : m_suffixes)[suffix];
                if (!containsType(known, line.candidate.type))
                    known.append(line.candidate);
            } else {
                m_otherGlobs.append({pattern, line.caseSensitive, line.candidate});
            }
        }
        return true;
    }

    static bool containsType(const QList<Candidate> &candidates, const QByteArray &type)
    {
        for (const Candidate &candidate : candidates) {
            if (candidate.type == type)
                return true;
        }
        return false;
    }

    QHash<QByteArray, QList<Candidate>> m_suffixes; // by lower-case suffix
    QHash<QByteArray, QList<Candidate>> m_caseSensitiveSuffixes;
    QList<Glob> m_otherGlobs;
    QHash<QByteArray, QByteArray> m_canonicalNames; // by alias
    bool m_loaded = false;
};

// Without the glob list, the system's MIME database answers each new extension.
QByteArray lookUpContentType(const QByteArray &extension)
{
    const QString probe = QString::fromLatin1(ProbeStem + extension);
    const QMimeType type = QMimeDatabase().mimeTypeForFile(probe, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return UnknownContentType;
    return type.name().toLatin1();
}

enum class Underscore { AsWritten, AsSpace };

QByteArray decodeQuoted(QByteArrayView text, Underscore underscore)
{
    QByteArray result = LargeBuffer::allocate(text.size());
    char *out = result.data();
    const char *in = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const char ch = in[i];
        if (ch == '_' && underscore == Underscore::AsSpace) {
            *out++ = ' ';
            ++i;
        } else if (ch != '=') {
            *out++ = ch;
            ++i;
        } else if (i + 1 < size && (in[i + 1] == '\r' || in[i + 1] == '\n')) {
            // Soft line break: "=" CR LF, or "=" with a lone CR or LF.
            i += (in[i + 1] == '\r' && i + 2 < size && in[i + 2] == '\n') ? 3 : 2;
        } else if (i + 2 >= size) {
            break; // an escape cut short by the end of the text
        } else {
            const int high = HexDigitValue(in[i + 1]);
            const int low = HexDigitValue(in[i + 2]);
            if (high >= 0 && low >= 0) {
                *out++ = static_cast<char>(high * 16 + low);
                i += 3;
            } else {
                *out++ = '=';
                ++i;
            }
        }
    }
    result.truncate(out - result.constData());
    // Escapes make the text longer than its bytes: the room they took goes.
    result.squeeze();
    return result;
}

} // namespace

int HexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

QByteArray DecodeQuotedPrintable(QByteArrayView text)
{
    return decodeQuoted(text, Underscore::AsWritten);
}

QByteArray DecodeQEncodedWord(QByteArrayView word)
{
    return decodeQuoted(word, Underscore::AsSpace);
}

QByteArray GetContentTypeOfFile(const QByteArray &fileName)
{
    const qsizetype dot = fileName.lastIndexOf('.');
    if (dot < 0 || dot == fileName.size() - 1)
        return UnknownContentType;
    const QByteArray extension = fileName.mid(dot);
    const ContentTypeTable &table = ContentTypeTable::instance();
    if (table.isLoaded())
        return table.typeOf(extension);
    static QMutex cacheLock;
    static QHash<QByteArray, QByteArray> typeOfExtension;
    const QMutexLocker locker(&cacheLock);
    if (const auto known = typeOfExtension.constFind(extension); known != typeOfExtension.cend())
        return *known;
    // Names come from outside: a flood of made-up extensions must not grow
    // the cache without end.
    if (typeOfExtension.size() >= MaxCachedExtensions)
        typeOfExtension.clear();
    return typeOfExtension[extension] = lookUpContentType(extension);
}
