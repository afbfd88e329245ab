#include "FtpListing.h"

#include "Cp1252.h"
#include "RemotePath.h"

#include <QList>
#include <QRegularExpression>
#include <QStringDecoder>

#include <optional>

namespace FtpListing {

namespace {

// What one line of a listing is.
enum class LineKind { Entry, NoEntry, Broken };

struct Line
{
    LineKind kind = LineKind::Broken;
    RemoteEntry entry;
};

// Servers send UTF-8 names; older ones their own code page, kept byte for byte.
QString decodeName(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = utf8.decode(bytes);
    return utf8.hasError() ? Cp1252::decode(bytes) : name;
}

Line entryLine(const QByteArray &name, qint32 attributes, qint64 size, const QString &modified, bool link = false)
{
    return {LineKind::Entry, {decodeName(name), attributes, size, modified, link}};
}

// "type=dir;size=4096;modify=20240101120000; www" (RFC 3659).
Line machineLine(const QByteArray &line)
{
    const qsizetype space = line.indexOf(' ');
    if (space < 0 || (space > 0 && line.at(space - 1) != ';'))
        return {};
    qint32 attributes = RemoteEntry::FileAttribute;
    qint64 size = 0;
    QString modified;
    bool link = false;
    for (const QByteArray &fact : line.left(space).split(';')) {
        const qsizetype equals = fact.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = fact.left(equals).toLower();
        const QByteArray value = fact.mid(equals + 1).toLower();
        if (key == "type") {
            if (value == "cdir" || value == "pdir")
                return {LineKind::NoEntry, {}};
            if (value == "dir")
                attributes = RemoteEntry::FolderAttribute;
            // "OS.unix=slink:/target" (RFC 3659's example), "OS.unix=symlink" (some servers).
            link = value.startsWith("os.unix=slink") || value.startsWith("os.unix=symlink");
        } else if (key == "size") {
            size = value.toLongLong();
        } else if (key == "modify") {
            modified = QString::fromLatin1(value);
        }
    }
    return entryLine(line.mid(space + 1), attributes, size, modified, link);
}

// "drwxr-xr-x    2 ftp      ftp          4096 Dec 12 17:04 www", where the
// owner and group may be one word or two; a link's name ends before " -> ".
Line unixLine(const QString &text, const QByteArray &line)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([-dlcbps])\S{9}\S*\s+\d+\s+.+?\s+(\d+)\s+([A-Za-z]{3}\s+\d{1,2}\s+(?:\d{1,2}:\d{2}(?::\d{2})?|\d{4})) )"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    // One character a byte: the name's bytes stay as sent, whatever their code page.
    QByteArray name = line.mid(match.capturedEnd(0));
    const bool folder = match.captured(1) == QLatin1String("d");
    const bool link = match.captured(1) == QLatin1String("l");
    if (link) {
        const qsizetype arrow = name.indexOf(" -> ");
        if (arrow >= 0)
            name.truncate(arrow);
    }
    return entryLine(name, folder ? RemoteEntry::FolderAttribute : RemoteEntry::FileAttribute,
                     match.captured(2).toLongLong(), match.captured(3).simplified(), link);
}

// "01-16-20  03:24PM       <DIR>          www" (Windows servers).
Line dosLine(const QString &text, const QByteArray &line)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{2}-\d{2}-\d{2,4}\s+\d{1,2}:\d{2}\s*(?:[AaPp][Mm])?)\s+(<DIR>|\d+)\s+)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    const bool folder = match.captured(2) == QLatin1String("<DIR>");
    return entryLine(line.mid(match.capturedEnd(0)), folder ? RemoteEntry::FolderAttribute : RemoteEntry::FileAttribute,
                     folder ? 0 : match.captured(2).toLongLong(), match.captured(1).simplified());
}

Line humanLine(const QByteArray &line)
{
    static const QRegularExpression total(QStringLiteral(R"(^total\s+\d+\s*$)"));
    // The head of a line is ASCII; reading it as Latin-1 keeps one character a byte.
    const QString text = QString::fromLatin1(line);
    if (total.match(text).hasMatch())
        return {LineKind::NoEntry, {}};
    Line parsed = unixLine(text, line);
    return parsed.kind == LineKind::Entry ? parsed : dosLine(text, line);
}

Line readLine(QByteArray line, Format format)
{
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.contains('\r') || line.contains('\0'))
        return {};
    return format == Format::Machine ? machineLine(line) : humanLine(line);
}

} // namespace

std::vector<RemoteEntry> parse(const QByteArray &listing, Format format)
{
    QList<QByteArray> lines = listing.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // after the last line end
    std::vector<RemoteEntry> entries;
    bool afterEntry = false;
    for (const QByteArray &text : lines) {
        const Line line = readLine(text, format);
        if (line.kind == LineKind::Broken && afterEntry)
            entries.pop_back(); // its name went on past a line break
        if (line.kind == LineKind::Entry)
            entries.push_back(line.entry);
        afterEntry = line.kind == LineKind::Entry;
    }
    std::erase_if(entries, [](const RemoteEntry &entry) { return !RemotePath::isValidName(entry.name); });
    return entries;
}

} // namespace FtpListing
