#pragma once

#include "TestEnvironment.h"
#include "TestPictures.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

// Picture files for the tests of the editors that show pictures.  Header only.
namespace ImagingFixtures {

// A JPEG whose header reads but whose data the decoder refuses when it gets
// to them: the scan is followed by a second frame header.
inline QString WriteDamagedJpeg(const TestFolder &folder, const QString &name, int width = 64, int height = 48)
{
    const QString whole = folder.file(QStringLiteral("whole-") + name);
    TestPictures::photo(width, height).save(whole, "JPEG");
    QFile file(whole);
    file.open(QIODevice::ReadOnly);
    QByteArray bytes = file.readAll();
    const qsizetype scan = bytes.indexOf("\xFF\xDA");
    if (scan <= 0)
        return {};
    const int scanHeader = 2 + (uchar(bytes[scan + 2]) << 8 | uchar(bytes[scan + 3]));
    bytes = bytes.left(scan + scanHeader) + QByteArray("\xFF\xC0\x00\x11", 4) + QByteArray(300, '\x11') +
            QByteArray("\xFF\xD9");
    return folder.write(name, bytes);
}

// Saves picture under name (format by the extension); its path.
inline QString WritePicture(const TestFolder &folder, const QString &name, const QImage &picture)
{
    const QString path = folder.file(name);
    picture.save(path);
    return path;
}

} // namespace ImagingFixtures
