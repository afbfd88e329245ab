#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

class QUrl;

// What the measuring browsers may load for a text: the files of the folder
// the text's page is built in, under the measured page's own address, and
// nothing else.  A name that leads outside the folder (by "..", a link or
// an encoded separator), or names no regular file, is refused, as is every
// other address.
//
// Nothing a text names can hold up its measure or fill the measuring
// process, and no file costs it more for its bytes: a picture (a file whose
// first bytes, as a browser reads them, or whose name make it a JPEG, PNG,
// GIF, BMP or WebP picture) is answered with a stand-in of its size that
// holds no pixels, laid out as the picture is wherever a text puts it, and
// refused as a broken picture where PictureProbe refuses it (not a picture,
// damaged, padded, too large); any other file is served whole up to
// WholeFileBytes, and what a browser asks for by ranges (a video, a sound)
// in pieces of at most RangePieceBytes, up to RangeBytesPerFile of each
// file for a text, which is enough for what gives a video its size; the
// rest is refused.  Made a text at a time: what it has served counts for
// that text alone.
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
    // Whether address lies under some text's own address: a name that
    // climbs above it ("../pic.png") or starts at the root leads to an
    // address every text that names the file shares.
    [[nodiscard]] static bool underTextBase(const QString &address);

    // What a request is answered with: bytes, or a stretch of a file.
    struct Served
    {
        // 200, 206 for a range, 416 for a range past the file's end.
        int status = 200;
        QString mimeType;
        QByteArray bytes;
        QString path;
        qint64 offset = 0;
        qint64 length = 0;
        // A range's "Content-Range", empty for a whole file.
        QString contentRange;
    };
    // How the request for address (with the value of its Range header, if
    // any) is answered, or nothing when it is refused.
    [[nodiscard]] std::optional<Served> serve(const QString &address, const QString &range = QString());

    // The file of folder that a name a text types (an <img>'s src, a url()
    // of its style) leads the browsers to, found as serve finds it once a
    // browser resolved the name against the text's address: a query and a
    // fragment ("pic.png?v=3", "pic.png#x") name the file before them.
    // Empty when the name leads to no file of the folder.
    [[nodiscard]] static QString fileNamed(const QString &folder, const QString &typed);

    static constexpr qint64 WholeFileBytes = qint64(16) << 20;
    static constexpr qint64 RangePieceBytes = qint64(1) << 20;
    static constexpr qint64 RangeBytesPerFile = qint64(16) << 20;

private:
    // The file of the folder that address names, canonical, or empty.
    [[nodiscard]] QString fileOf(const QUrl &address) const;
    [[nodiscard]] std::optional<Served> piece(const QString &file, qint64 size, const QString &range);
    [[nodiscard]] static std::optional<Served> whole(const QString &file, qint64 size);
    // A picture's stand-in, or nothing when the probe refuses it.
    [[nodiscard]] static std::optional<Served> standIn(const QString &file);

    QString m_folder; // canonical, or empty: nothing served
    // What was served of each file by ranges.
    std::map<QString, qint64> m_rangeBytes;
};
