#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// One entry of a remote folder.
struct RemoteEntry
{
    // The attribute values callers test: a folder, and anything else.
    enum Attribute : qint32 { FolderAttribute = 16, FileAttribute = 128 };

    QString name;
    qint32 attributes = FileAttribute;
    qint64 size = 0;
    // When the entry last changed, as the server wrote it ("20240101120000"
    // from MLSD, "Dec 12 17:04" from LIST); "" when it gave none.  Compared
    // as text only: a server's own clock and zone are its own.
    QString modified;
    // The listing marks it as a link (a Unix "l", MLSD's "OS.unix=slink"),
    // which it shows as a file whatever it leads to: whether it is a folder
    // only the server can tell, by letting it be entered.
    bool link = false;

    bool isFolder() const { return attributes == FolderAttribute; }
    bool operator==(const RemoteEntry &) const = default;
};

// Reading a folder listing as the server sent it, one entry a line.
namespace FtpListing {

enum class Format { Machine, Human }; // MLSD facts, or LIST lines (Unix or DOS)

// The entries in the order the server sent them.  Lines that are no entry
// (a "total" line) are skipped.  A name that ran over a line break (the
// server sent a CR or LF inside it) shows as an entry followed by a line that
// is none: both are dropped, as is any line holding a CR or NUL, so no name
// with a line break ever leaves here.  "." and ".." and other names that are
// not valid remote names are dropped too.
[[nodiscard]] std::vector<RemoteEntry> parse(const QByteArray &listing, Format format);

} // namespace FtpListing
