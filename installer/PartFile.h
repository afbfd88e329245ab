#pragma once

#include <QString>
#include <sys/types.h>

// A file written under a temporary name beside its destination
// ("<destination>.vkdpart-XXXXXX") and put in place by one rename once it is
// whole: the destination is always the old file or the whole new one, never
// an empty or half-written file.  A part that is not committed is removed
// with the object; one that a crash leaves behind carries its destination's
// name, so the uninstall finds it beside the file it recorded.
//
// Every step that can fail keeps the system's error number, so that a full
// disk can be told from a folder that cannot be written.  Each open and
// write passes the FileFaults seam first.
class PartFile
{
public:
    static const QString Infix; // ".vkdpart-"

    explicit PartFile(const QString &destination);
    ~PartFile();
    PartFile(const PartFile &) = delete;
    PartFile &operator=(const PartFile &) = delete;

    [[nodiscard]] bool open();
    [[nodiscard]] bool write(const char *data, qint64 size);
    // Gives the file its mode, closes it and renames it over the destination
    // (a link there is replaced, never followed).
    [[nodiscard]] bool commit(mode_t mode);

    // The errno value of the last failure, 0 when nothing failed.
    int error() const { return m_error; }
    QString errorString() const;

    // Whether fileName is the name of a part of destinationName.
    static bool isPartOf(const QString &fileName, const QString &destinationName);
    // Whether errorNumber means the disk (or the user's quota) is full.
    static bool isOutOfSpace(int errorNumber);

private:
    bool fail();
    void discard();

    QString m_destination;
    QByteArray m_partName;
    int m_fd = -1;
    int m_error = 0;
};
