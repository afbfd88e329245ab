#pragma once

#include "TestEnvironment.h"
#include "TestPictures.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

// Picture files for the tests of the editors that show pictures.  Header only.
namespace ImagingFixtures {

// A JPEG whose header reads but whose data the decoder refuses
// (TestPictures::damagedJpeg), saved under name.
inline QString WriteDamagedJpeg(const TestFolder &folder, const QString &name, int width = 64, int height = 48)
{
    return folder.write(name, TestPictures::damagedJpeg(width, height));
}

// Saves picture under name (format by the extension); its path.
inline QString WritePicture(const TestFolder &folder, const QString &name, const QImage &picture)
{
    const QString path = folder.file(name);
    picture.save(path);
    return path;
}

} // namespace ImagingFixtures
