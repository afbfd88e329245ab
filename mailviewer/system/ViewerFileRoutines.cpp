/*
 * Finds fit and free names for files, expands paths, and measures and writes files. ValidFileName
 * filters a text and passes the result to CutToUtf8Bytes, which steps through it with characterAt
 * to find the cut. UniqueFileName picks a path and creates nothing; WriteWholeFile does the
 * writing and reports failure as an AppError. Nothing is kept between calls, but ExpandEnvVars
 * reads the process's environment each time.
 */
#include "ViewerFileRoutines.h"

#include "AppError.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

extern char **environ;

namespace {

const QChar EnvPercent = QLatin1Char('%');
const QChar PathSeparator = QLatin1Char('\\');
constexpr char16_t UnsafeInFileNames[] = u"!\"%'*./:?\\";

// The number of bytes that the character starting at index takes in UTF-8,
// and the number of UTF-16 units it takes in text.
struct CharacterSize
{
    int utf8Bytes;
    int units;
};

CharacterSize characterAt(const QString &text, qsizetype index)
{
    // An unpaired surrogate falls through to three bytes, the size of the replacement character
    // that Qt writes for it in UTF-8.
    const char16_t unit = text.at(index).unicode();
    if (QChar::isHighSurrogate(unit) && index + 1 < text.size() && QChar::isLowSurrogate(text.at(index + 1).unicode()))
        return {4, 2};
    if (unit < 0x80)
        return {1, 1};
    if (unit < 0x800)
        return {2, 1};
    return {3, 1};
}

} // namespace

QString CutToUtf8Bytes(const QString &text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype index = 0;
    while (index < text.size()) {
        const CharacterSize size = characterAt(text, index);
        // Tested before adding, so a character that does not fit whole is left out: "a€b" with
        // maxBytes 4 takes 1 + 3 bytes and gives "a€".
        if (bytes + size.utf8Bytes > maxBytes)
            break;
        bytes += size.utf8Bytes;
        index += size.units;
    }
    return text.left(index);
}

QString ExpandEnvVars(const QString &path)
{
    QString expanded = path;
    for (char **entry = environ; entry && *entry; ++entry) {
        const QString text = QString::fromLocal8Bit(*entry);
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString name = text.left(equals).trimmed();
        if (name.isEmpty())
            continue;
        const QString value = text.mid(equals + 1);

        const QString percentForm = EnvPercent + name + EnvPercent;
        // Searches the text as replaced so far, so a reference inside an inserted value is
        // expanded too if its variable comes later in the environment.
        const qsizetype at = expanded.indexOf(percentForm, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            expanded.replace(at, percentForm.size(), value);
            continue;
        }
        const QString rootForm = PathSeparator + name;
        // The name must end at a separator or at the end of the path; otherwise a variable "Sys"
        // would match the start of "\System32".
        if (expanded.startsWith(rootForm, Qt::CaseInsensitive) &&
            (expanded.size() == rootForm.size() || expanded.at(rootForm.size()) == PathSeparator))
            expanded.replace(0, rootForm.size(), value);
    }
    return expanded;
}

QString ValidFileName(const QString &text)
{
    QString name;
    name.reserve(text.size());
    // Control characters go first, so that one standing before a full stop cannot keep it from
    // being counted as leading.
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control)
            name += c;
    }
    qsizetype firstKept = 0;
    while (firstKept < name.size() && name.at(firstKept) == QLatin1Char('.'))
        ++firstKept;
    name.remove(0, firstKept);
    // Inner stops become blanks too: "..Re: v1.5" ends as "Re  v1 5".
    for (QChar &c : name) {
        if (std::u16string_view(UnsafeInFileNames).find(c.unicode()) != std::u16string_view::npos)
            c = QLatin1Char(' ');
    }
    return CutToUtf8Bytes(name, MaxFileNameBytes);
}

qint64 FileSizeOf(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists() || info.isDir())
        return -1;
    return info.size();
}

void WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(AppError::PathFileAccessError,
                       QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    // QSaveFile replaces path only in commit(); after a short write commit() is skipped and the
    // old file stays.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(AppError::DeviceIoError,
                       QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}

QString UniqueFileName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    QString candidate = dir.filePath(name);
    // exists() follows links and is false when the target is missing; isSymLink() makes such a
    // link's name count as taken.
    if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
        return candidate;
    // A stop in first place starts no extension, so ".profile" is all stem.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int number = 2;; ++number) {
        candidate = dir.filePath(QStringLiteral("%1 (%2)%3").arg(stem).arg(number).arg(extension));
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}
