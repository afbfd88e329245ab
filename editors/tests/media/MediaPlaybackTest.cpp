// The video editor's preview playing a real clip through Qt Multimedia, on
// a real (virtual) X screen: ctest runs it under Xvfb as
// editors_media_playback; elsewhere it is skipped.

#include "VideoEditor.h"

#include "EditorHostFixture.h"
#include "EditorMakers.h"
#include "MediaPlaceholder.h"
#include "MediaPreview.h"
#include "ProcessRunner.h"
#include "TestEnvironment.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class MediaPlayback : public EditorHostFixture
{
protected:
    MediaPlayback() { RegisterEditors(); }

    // Only bounds a hang: on a fresh machine GStreamer first builds its
    // registry of plug-ins, and a busy one decodes late.
    static constexpr int PlayingMs = 60000;

    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "plays on an X screen only (ctest: editors_media_playback)";
        if (ProcessRunner::tool("ffmpeg").isEmpty())
            GTEST_SKIP() << "ffmpeg is not installed";
    }

    // Six seconds of ffmpeg's moving test picture with a tone, as H.264 and
    // AAC in MP4, the commonest video a site plays.
    QString makeClip()
    {
        const QString path = files.file(QStringLiteral("Gita al mare.mp4"));
        const QStringList arguments{"-hide_banner", "-loglevel", "error", "-y",
                                    "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=6",
                                    "-f", "lavfi", "-i", "sine=frequency=440:duration=6",
                                    "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", path};
        return ProcessRunner::run(ProcessRunner::tool("ffmpeg"), arguments).succeeded() ? path : QString();
    }

    // The player as shown, once its picture is no longer the black of no
    // frame; a null picture when none came within the time.
    static QImage pictureOf(QWidget &player, const QImage &before, int withinMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < withinMs) {
            QTest::qWait(50);
            const QImage now = player.grab().toImage();
            if (now != before && !isBlack(now))
                return now;
        }
        return {};
    }

    static bool isBlack(const QImage &picture)
    {
        const QImage small = picture.scaled(16, 16).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < small.height(); ++y) {
            for (int x = 0; x < small.width(); ++x) {
                if (qGray(small.pixel(x, y)) > 16)
                    return false;
            }
        }
        return true;
    }

    TestFolder files;
};

TEST_F(MediaPlayback, AClipPlaysInThePreviewAndItsFramesChange)
{
    const QString clip = makeClip();
    ASSERT_FALSE(clip.isEmpty());
    VideoObject &video = place<VideoObject>(QStringLiteral("3_00"));
    video.setFileName(clip);
    video.setShowControls(true);
    VideoEditor *editor = open<VideoEditor>(video);
    ASSERT_NE(editor, nullptr);
    editor->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor->window(), PlayingMs));
    QWidget &player = editor->player();
    const QLabel &time = *player.findChild<QLabel *>(QStringLiteral("time"));
    // Every place the bar's slider took: at the end of the clip it goes back
    // to the start, however late this test looks.
    QSignalSpy positions(player.findChild<QSlider *>(QStringLiteral("position")), &QSlider::valueChanged);
    const auto playedOneSecond = [&] {
        return std::any_of(positions.cbegin(), positions.cend(),
                           [](const QList<QVariant> &place) { return place.at(0).toInt() >= 1000; });
    };
    QCheckBox &preview = editor->previewBox();
    QTest::mouseClick(&preview, Qt::LeftButton, {}, QPoint(8, preview.height() / 2));
    ASSERT_TRUE(player.isVisible());
    EXPECT_EQ(player.size(), QSize(MediaPreview::Width, MediaPreview::Height));

    const QImage first = pictureOf(player, QImage(), PlayingMs);
    ASSERT_FALSE(first.isNull()) << "no frame";
    // A loaded machine may show the first frame late and drop frames: the
    // clip is long enough that it still plays when the first frame is seen.
    const QImage later = pictureOf(player, first, PlayingMs);
    EXPECT_FALSE(later.isNull()) << "the frames do not change";
    EXPECT_FALSE(editor->placeholder().isVisible());
    // The bar follows the clip: its length once the player knows it, and
    // how far it played.
    EXPECT_TRUE(QTest::qWaitFor([&] { return time.text().endsWith(" / 0:06"); }, PlayingMs))
        << time.text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(playedOneSecond, PlayingMs)) << time.text().toStdString();
    editor->grab().save(EditorScreenshotPath(QStringLiteral("video-editor-playing.png")));

    // A sound plays in its control bar alone.
    const QString song = files.file(QStringLiteral("Canto.mp3"));
    ASSERT_TRUE(ProcessRunner::run(ProcessRunner::tool("ffmpeg"),
                                   {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                    "sine=frequency=440:duration=2", song})
                    .succeeded());
    prompter.scriptOpenFiles({song});
    QTest::mouseClick(&editor->chooseButton(), Qt::LeftButton);
    EXPECT_EQ(player.size(), QSize(MediaPreview::Width, 45));
    EXPECT_TRUE(QTest::qWaitFor([&] { return time.text().endsWith(" / 0:02"); }, PlayingMs))
        << time.text().toStdString();
    EXPECT_FALSE(editor->placeholder().isVisible()) << "the sound plays";
    editor->grab().save(EditorScreenshotPath(QStringLiteral("video-editor-sound-playing.png")));

    // Unticked, the preview stops and hides.
    QTest::mouseClick(&preview, Qt::LeftButton, {}, QPoint(8, preview.height() / 2));
    EXPECT_FALSE(player.isVisible());
}

} // namespace
