#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What the measuring browser may load for a text: the files of the folder
// the text's page is built in, under the measured page's own address, and
// nothing else.  A name that leads outside the folder (by "..", a link or
// an encoded separator), names no regular file, or names a file larger
// than a page could show, is refused, as is every other address.
class MeasuredFolder
{
public:
    // The address the measured pages stand at, ending with "/".
    static const QString Origin;

    explicit MeasuredFolder(const QString &folder = QString());

    // The address the names of text number n are relative to: its own, so
    // that nothing the browser keeps of an earlier text's files serves
    // this one.
    [[nodiscard]] static QString textBase(quint64 n);

    struct File
    {
        QByteArray bytes;
        QString mimeType;
    };
    // The file that address names, or none when it is refused.
    [[nodiscard]] std::optional<File> file(const QString &address) const;

    // The largest file served: a picture of 64 megapixels as a BMP.
    static constexpr qint64 LargestFile = qint64(256) << 20;

private:
    QString m_folder; // canonical, or empty: nothing served
};
