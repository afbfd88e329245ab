// What the measuring browsers are answered for the files of a text's folder:
// a picture, whatever its file's size, is answered with a picture of its
// size that holds no pixels, a file no picture reader takes is refused as a
// broken picture, and the other files are served as they are; and a name a
// text types leads the browsers' server and the height that holds a text
// whole to the same file.

#include "CurrentFolder.h"
#include "MeasuredFolder.h"
#include "MeasuredPictures.h"
#include "PictureProbe.h"
#include "TestEnvironment.h"
#include "TestPictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The address a browser asks for the name typed in text number 7 (it
// reads a "\" as a "/").
QString addressOf(QString typed)
{
    typed = typed.trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QUrl(MeasuredFolder::textBase(7)).resolved(QUrl(typed)).toString(QUrl::FullyEncoded);
}

// What a picture reader makes of bytes.
PictureHeader judged(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return PictureProbe::judge(buffer);
}

// A JPEG of stored, with as many profile segments before its frame as take
// its file to about bytes: a camera's photo of megabytes.
QByteArray largeJpeg(QSize stored, qint64 bytes, int orientation = 0)
{
    QImage picture(stored, QImage::Format_RGB32);
    picture.fill(QColor(90, 140, 60));
    const QByteArray jpeg = TestPictures::jpegWithOrientation(picture, orientation, 50);
    constexpr qint64 SegmentBytes = 65537;
    return TestPictures::withProfileSegments(jpeg, int(std::max<qint64>(0, bytes - jpeg.size()) / SegmentBytes));
}

QByteArray encoded(QSize size, const char *format)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(200, 60, 40));
    return TestPictures::encoded(picture, format);
}

TEST(MeasuredFolder, APictureIsAnsweredWithAPictureOfItsSizeAndNoMore)
{
    // Whatever its format and the size of its file, and whatever its name:
    // the answer is a picture of the size it stands at, turned as a
    // camera's turns it (so that a text that lays it out unturned gets its
    // stored size too), and not the file's bytes.
    TestFolder folder;
    constexpr qint64 Megabyte = qint64(1) << 20;
    const struct
    {
        const char *name;
        QByteArray bytes;
        QSize stored;
        bool turned;
    } pictures[] = {
        {"foto.jpg", largeJpeg({6000, 4000}, qint64(11.4 * Megabyte)), {6000, 4000}, false},
        {"ritratto.jpg", largeJpeg({4000, 3000}, 15 * Megabyte, 6), {4000, 3000}, true},
        {"disegno.png", encoded({1000, 1000}, "PNG"), {1000, 1000}, false},
        {"animata.gif", TestPictures::animatedGif(TestPictures::numbered(120, 80), 3), {120, 80}, false},
        {"mappa.bmp", encoded({640, 480}, "BMP"), {640, 480}, false},
        {"icona.webp", encoded({48, 64}, "WEBP"), {48, 64}, false},
        {"senza-nome", encoded({300, 200}, "PNG"), {300, 200}, false},
    };
    MeasuredFolder served(folder.path());
    for (const auto &picture : pictures) {
        const QString name = QString::fromLatin1(picture.name);
        folder.write(name, picture.bytes);
        const std::optional<MeasuredFolder::Served> answer = served.serve(addressOf(name));
        ASSERT_TRUE(answer) << picture.name;
        EXPECT_EQ(answer->status, 200) << picture.name;
        EXPECT_TRUE(answer->path.isEmpty()) << picture.name;
        EXPECT_LE(answer->bytes.size(), 1024) << picture.name;
        const PictureHeader header = judged(answer->bytes);
        ASSERT_TRUE(header.accepted()) << picture.name;
        EXPECT_EQ(header.size, picture.stored) << picture.name;
        EXPECT_EQ(header.uprightSize(), picture.turned ? picture.stored.transposed() : picture.stored)
            << picture.name;
    }
}

TEST(MeasuredFolder, APictureNoReaderTakesIsRefusedAsABrokenOneAndOtherFilesAreServedAsTheyAre)
{
    TestFolder folder;
    const QByteArray jpeg = encoded({64, 48}, "JPEG");
    folder.write(QStringLiteral("testo.png"), "non è un'immagine");
    folder.write(QStringLiteral("rovinata.png"), encoded({64, 48}, "PNG").left(8) + QByteArray(400, 'x'));
    // More after its end than a camera writes there: padded, or damaged.
    folder.write(QStringLiteral("imbottita.jpg"), jpeg + QByteArray(17 << 20, '\0'));
    folder.write(QStringLiteral("enorme.gif"), TestPictures::hugeGifHeader());
    // A picture the browsers do not show.
    folder.write(QStringLiteral("portatile.png"), encoded({20, 10}, "PBM"));
    const QString sheet = folder.write(QStringLiteral("stile.css"), "p { margin: 3px }");
    MeasuredFolder served(folder.path());
    for (const char *refused : {"testo.png", "rovinata.png", "imbottita.jpg", "enorme.gif", "portatile.png"})
        EXPECT_FALSE(served.serve(addressOf(QString::fromLatin1(refused)))) << refused;
    const std::optional<MeasuredFolder::Served> style = served.serve(addressOf(QStringLiteral("stile.css")));
    ASSERT_TRUE(style);
    EXPECT_EQ(style->path, QFileInfo(sheet).canonicalFilePath());
    EXPECT_EQ(style->length, QFileInfo(sheet).size());
    EXPECT_EQ(style->mimeType, QStringLiteral("text/css"));
}

TEST(MeasuredFolder, ANameTypedLeadsTheBrowsersAndTheWholeHeightToTheSameFile)
{
    // A query or a fragment names the file before it, for the browsers'
    // server (which the browser asks for "pic.png" with its query) and for
    // the height that holds a text whole alike; nothing leads outside the
    // folder, by "..", a link or another site.
    TestFolder folder;
    TestFolder outside;
    folder.write(QStringLiteral("pic.png"), encoded({40, 1051}, "PNG"));
    folder.write(QStringLiteral("sotto/due parole.png"), encoded({30, 20}, "PNG"));
    QDir().mkpath(folder.file(QStringLiteral("cartella")));
    ASSERT_TRUE(QFile::link(outside.write(QStringLiteral("fuori.png"), encoded({10, 10}, "PNG")),
                            folder.file(QStringLiteral("fuori.png"))));
    const QString pic = QFileInfo(folder.file(QStringLiteral("pic.png"))).canonicalFilePath();
    const QString underneath = QFileInfo(folder.file(QStringLiteral("sotto/due parole.png"))).canonicalFilePath();
    const struct
    {
        const char *typed;
        QString file;
    } names[] = {
        {"pic.png", pic},
        {"pic.png?v=3", pic},
        {"pic.png#x", pic},
        {"pic.png?v=3#x", pic},
        {" ./pic.png ", pic},
        {"sotto/../pic.png", pic},
        {"/pic.png", pic},
        {"%70ic.png", pic},
        {"../pic.png", pic},
        {"sotto/due parole.png", underneath},
        {"sotto\\due%20parole.png?1", underneath},
        {"manca.png?v=3", {}},
        {"fuori.png", {}},
        {"cartella", {}},
        {"http://altro.invalid/pic.png", {}},
        {"", {}},
    };
    const CurrentFolderScope current(folder.path());
    MeasuredFolder served(folder.path());
    for (const auto &name : names) {
        const QString typed = QString::fromUtf8(name.typed);
        EXPECT_EQ(served.serve(addressOf(typed)).has_value(), !name.file.isEmpty()) << name.typed;
        const QSize size = MeasuredPictures::sizeOf(typed);
        EXPECT_EQ(size.isValid(), !name.file.isEmpty()) << name.typed;
        if (name.file == pic) {
            EXPECT_EQ(size, QSize(40, 1051)) << name.typed;
        }
    }
}

} // namespace
