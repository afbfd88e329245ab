#include "ImageSurface.h"
#include "TestEnvironment.h"

#include <QImage>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(ImageSurface, LoadsAPictureAndReportsItsSize)
{
    TestFolder dir;
    QImage image(7, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(dir.file("p.jpg"), "JPEG"));
    ImageSurface surface;
    surface.LoadPath(dir.file("p.jpg"));
    EXPECT_EQ(surface.FXError(), ImageSurface::NoError);
    EXPECT_EQ(surface.PictureWidth(), 7);
    EXPECT_EQ(surface.PictureHeight(), 3);
    surface.LoadPath(QString());
    EXPECT_TRUE(surface.isEmpty());
    EXPECT_EQ(surface.PictureWidth(), 0);
}

TEST(ImageSurface, FailedLoadsSetAnErrorAndLeaveItEmpty)
{
    TestFolder dir;
    ASSERT_EQ(mkfifo(dir.file("fifo.png").toLocal8Bit().constData(), 0600), 0);
    struct Case
    {
        QString path;
        int error;
    };
    const Case cases[] = {
        {dir.file("missing.png"), ImageSurface::FileNotFound},
        {dir.write("text.png", "hello"), ImageSurface::InvalidPicture},
        {dir.path(), ImageSurface::NotARegularFile},
        {dir.file("fifo.png"), ImageSurface::NotARegularFile}, // would block if opened
    };
    for (const Case &c : cases) {
        ImageSurface surface;
        surface.LoadPath(c.path);
        EXPECT_EQ(surface.FXError(), c.error) << c.path.toStdString();
        EXPECT_TRUE(surface.isEmpty());
    }
}
