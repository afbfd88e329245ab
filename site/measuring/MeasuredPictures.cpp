/*
 * Turns a picture's src into its upright size. The bytes of a "data:" address are tried first,
 * then a file of the current folder; a name without a file, or a header not accepted, gives an
 * invalid QSize, for which MeasuringContainer puts the broken-picture size.
 */
#include "MeasuredPictures.h"

#include "CurrentFolder.h"
#include "DataAddress.h"
#include "MeasuredFolder.h"
#include "PictureProbe.h"

#include <QBuffer>
#include <QFile>

#include <optional>

namespace MeasuredPictures {

namespace {

QSize uprightSizeOf(const PictureHeader &header)
{
    return header.accepted() ? header.uprightSize() : QSize();
}

} // namespace

QSize sizeOf(const QString &src)
{
    if (const std::optional<QByteArray> bytes = DataAddress::bytes(src)) {
        QBuffer buffer;
        buffer.setData(*bytes);
        buffer.open(QIODevice::ReadOnly);
        return uprightSizeOf(PictureProbe::judge(buffer));
    }
    // The file the browsers are served for it.
    const QString path = MeasuredFolder::fileNamed(CurrentFolder::path(), src);
    if (path.isEmpty())
        return QSize();
    QFile file(path);
    return uprightSizeOf(PictureProbe::judgeFile(file));
}

} // namespace MeasuredPictures
