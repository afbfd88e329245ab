#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <initializer_list>
#include <vector>
#include <zip.h>

// Writes the archives the installer tests unpack, with libzip: plain
// files (with their Unix mode), folder entries and link entries, under any
// name the test chooses, hostile ones included.
struct ZipEntry
{
    enum class Kind { File, Folder, Link };
    QString name;
    QByteArray data;   // a file's bytes, a link's target
    Kind kind = Kind::File;
    quint32 mode = 0644;

    static ZipEntry file(const QString &name, const QByteArray &data, quint32 mode = 0644)
    {
        return {name, data, Kind::File, mode};
    }
    static ZipEntry folder(const QString &name) { return {name, {}, Kind::Folder, 0755}; }
    static ZipEntry link(const QString &name, const QByteArray &target) { return {name, target, Kind::Link, 0777}; }
};

// True when the archive was written.
inline bool WriteZip(const QString &path, const std::vector<ZipEntry> &entries)
{
    QFile::remove(path);
    if (entries.empty()) {
        // libzip writes no file for an archive without entries: its end record alone.
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')) == 22;
    }
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!archive)
        return false;
    for (const ZipEntry &entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        zip_int64_t index = -1;
        quint32 type = 0100000;
        if (entry.kind == ZipEntry::Kind::Folder) {
            index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
            type = 0040000;
        } else {
            // The source owns a copy of the bytes, freed with the archive.
            void *copy = malloc(size_t(std::max<qsizetype>(entry.data.size(), 1)));
            memcpy(copy, entry.data.constData(), size_t(entry.data.size()));
            zip_source_t *source = zip_source_buffer(archive, copy, zip_uint64_t(entry.data.size()), 1);
            index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (entry.kind == ZipEntry::Kind::Link)
                type = 0120000;
        }
        if (index < 0
            || zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                (type | entry.mode) << 16)
                   != 0) {
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

// A file's bytes with the version mark the installer reads.
inline QByteArray VersionedFile(const char *version, const QByteArray &body = "program")
{
    return body + QByteArray(1, '\0') + "VS_FIXEDFILEINFO=" + version + QByteArray(1, '\0') + body;
}
