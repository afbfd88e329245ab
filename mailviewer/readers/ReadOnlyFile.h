#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>

// A database file opened for positioned reads.  Nothing is mapped: another
// program may hold the file open and change it, and a read into a part that
// has gone away must end in an error, not in a signal.  Every read is checked
// against the size the file had when it was opened; a read outside it or a
// short read throws AppError(InputPastEnd).
//
// Small reads are served from a few read-ahead windows, since a database's
// objects are read in long runs of small pieces that lie close together.
// The windows only shorten the way to the disk within one operation: the
// readers drop them when an operation starts, so changes that another program
// made in between are seen.
class ReadOnlyFile
{
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    // Opens a regular file; a missing file, a folder, a device or a pipe
    // throws AppError.  Closes the file opened before.
    void Open(const QString &path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    qint64 Size() const { return m_size; }

    // Whether count bytes from offset lie inside the file (no overflow).
    bool Has(qint64 offset, qint64 count) const;
    QByteArray Read(qint64 offset, qint64 count) const;
    void ReadInto(qint64 offset, char *buffer, qint64 count) const;
    quint32 ReadUInt32(qint64 offset) const;

    void DropReadAhead() const;

private:
    struct Window
    {
        qint64 offset = 0;
        qint64 length = 0;
        quint64 lastUse = 0;
        std::unique_ptr<char[]> bytes;
    };

    qint64 ReadAvailable(qint64 offset, char *buffer, qint64 count) const;
    void ReadFromDisk(qint64 offset, char *buffer, qint64 count) const;
    const Window &WindowFor(qint64 offset, qint64 count) const;

    int m_fd = -1;
    qint64 m_size = 0;
    mutable std::array<Window, 4> m_windows;
    mutable quint64 m_uses = 0;
};
