/*
 * Drives the editors of the Flash and the video object as a user does, by clicks and keys, and
 * checks what they show, what they refuse and what Ok stores. A test places an object on the page,
 * opens its editor, gives it a file through the box or a scripted dialog, and reads back the
 * editor, the preview page on disk and the object. The prompter answers and records dialogs, so no
 * test waits for a person. A recording player notes each order to play or stop. What a test needs
 * from the object or the column has to be set before the editor opens.
 */
#include "FlashEditor.h"
#include "VideoEditor.h"

#include "AppFolders.h"
#include "BoxStyle.h"
#include "BuildContext.h"
#include "CurrentFolder.h"
#include "EditorHostFixture.h"
#include "EditorMakers.h"
#include "MediaPlaceholder.h"
#include "MediaPreview.h"
#include "MessageBoxPrompter.h"
#include "NumberBox.h"
#include "PreviewFolder.h"
#include "PreviewView.h"
#include "ProcessReads.h"
#include "ProcessRunner.h"
#include "RecordingPreviewPlayer.h"
#include "SilentWave.h"
#include "TestEnvironment.h"
#include "UiTexts.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A wait that only a hang outlasts.
constexpr int HangGuardMs = 60'000;

class MediaEditorsTest : public EditorHostFixture
{
protected:
    // Registered in the constructor, so the editors are known before a test body opens its first
    // one.
    MediaEditorsTest() { RegisterEditors(); }

    // A file the user could choose, in a folder of its own: it starts as a
    // file of the kind its name tells does, and holds nothing more.
    QString mediaFile(const QString &name) { return files.write(name, startOf(name) + "media bytes"); }

    static QByteArray startOf(const QString &name)
    {
        // Lower-cased first, so that Canto.MP3 starts as an mp3 does.
        const QString kind = QFileInfo(name).suffix().toLower();
        if (kind == QLatin1String("swf"))
            return "FWS";
        if (kind == QLatin1String("mp3"))
            return "ID3";
        // The length is passed because the zero bytes would otherwise end the text early: 4 + 4 +
        // 4 = 12.
        if (kind == QLatin1String("avi"))
            return QByteArray("RIFF\0\0\0\0AVI ", 12);
        // The literal is in two pieces because an f straight after the 08 would be read as one
        // more hex digit. A name with an ending not listed above gets this start too.
        return QByteArray("\0\0\0\x08" "ftyp", 8);
    }

    // Clicks into the file box, as the user does before typing (the focus
    // selects what it holds, so the keys replace it), types path and
    // leaves the box with key.
    static void typePath(MediaEditor &editor, const QString &path, Qt::Key key)
    {
        QLineEdit &box = editor.fileBox();
        QTest::mouseClick(&box, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), &box);
        // The selection may come only with events after the click, so this keeps the event loop
        // running until the whole text is selected. An empty box passes at once, since both texts
        // are empty.
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.selectedText() == box.text(); }, HangGuardMs));
        QTest::keyClicks(&box, path);
        QTest::keyClick(&box, key);
    }

    // The ways a file reaches the box.
    struct Way
    {
        const char *name;
        // Takes the common MediaEditor, so one list of ways serves both kinds of editor.
        std::function<void(MediaEditor &, const QString &)> give;
    };
    std::vector<Way> ways()
    {
        return {{"typed, then Tab",
                 [](MediaEditor &editor, const QString &file) { typePath(editor, file, Qt::Key_Tab); }},
                {"typed, then Enter",
                 [](MediaEditor &editor, const QString &file) { typePath(editor, file, Qt::Key_Return); }},
                {"chosen with ...", [this](MediaEditor &editor, const QString &file) {
                     // The answer is queued before the click, because the click is what opens the
                     // dialog and takes it.
                     prompter.scriptOpenFiles({file});
                     QTest::mouseClick(&editor.chooseButton(), Qt::LeftButton);
                 }}};
    }

    QStringList messages() const
    {
        QStringList texts;
        for (const auto &shown : prompter.shown())
            texts << shown.text;
        return texts;
    }

    // The message that file is refused for error, which means why.
    static QString refusal(const QString &file, int error, const char *why)
    {
        // For error 53 the message ends with "53 (il file non esiste)." and is compared whole, so
        // the number and the reason have to match together.
        return FileMessage(file, GetResText(12)) + QString::number(error) + QStringLiteral(" (")
               + QString::fromUtf8(why) + QStringLiteral(").");
    }

    // A file of six gigabytes that holds nothing: the disk keeps none of it.
    QString sixGigabytesOfNothing(const QString &name)
    {
        // 6LL makes the product 64 bits wide: 6,442,450,944 does not fit in an int of 32 bits.
        constexpr qint64 SixGigabytes = 6LL * 1024 * 1024 * 1024;
        QFile file(files.file(name));
        // An empty name tells that the file could not be made; the test asserts on that before it
        // uses the name.
        return file.open(QIODevice::WriteOnly) && file.resize(SixGigabytes) ? file.fileName() : QString();
    }

    static QByteArray previewPageBytes()
    {
        // Read from disk again at each call, since the editors write every preview to this same
        // file. A page that cannot be opened gives empty bytes, and the caller's check then fails.
        QFile page(PreviewFolder::process().path() + QLatin1Char('/') + PreviewFolder::PageName());
        return page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray();
    }

    // The program's blank page with text right after its "<body>".
    static QByteArray blankPageWith(const QByteArray &text)
    {
        QFile blank(AppFolders::programResource(QStringLiteral("_blank.html")));
        EXPECT_TRUE(blank.open(QIODevice::ReadOnly));
        QByteArray page = blank.readAll();
        const qsizetype body = page.indexOf("<body>");
        EXPECT_GE(body, 0);
        // 6 is the length of the tag found above.
        return page.insert(body + 6, text);
    }

    static void tickPreview(MediaEditor &editor)
    {
        // A check box answers clicks only over its indicator and text, so the click goes near the
        // left edge at half height and not to the middle of a wide box. It toggles: a second call
        // takes the tick away.
        QTest::mouseClick(&editor.previewBox(), Qt::LeftButton, {}, QPoint(8, editor.previewBox().height() / 2));
    }

    static void leave(QLineEdit &box)
    {
        // Sent straight to the box, so the editor does what it does on leaving without the focus
        // really moving.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&box, &out);
    }

    TestFolder files;
    // last() is the player of the editor opened latest, so a test asks for it after open.
    RecordingPreviewPlayers players;
};

// ------------------------------------------------------------ opening

TEST_F(MediaEditorsTest, TheFlashEditorOpensOnTheObject)
{
    FlashObject &flash = place<FlashObject>(QStringLiteral("2_00"));
    flash.setFileName(QStringLiteral("/home/anna/intro.swf"));
    // Under the 200 that the box leaves, so both sizes are shown as stored; the width cases below
    // take larger ones.
    flash.setWidth(120);
    flash.setHeight(90);
    FlashEditor *editor = open<FlashEditor>(flash);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->titleLabel().text(), GetResText(5552));
    EXPECT_EQ(editor->explanationLabel().text(), GetResText(6052));
    EXPECT_EQ(editor->fileBox().text(), QStringLiteral("/home/anna/intro.swf"));
    EXPECT_EQ(editor->widthBox().box().text(), QStringLiteral("120"));
    EXPECT_EQ(editor->heightBox().box().text(), QStringLiteral("90"));
    EXPECT_EQ(editor->maxWidthLabel().objectName(), QStringLiteral("lblAniMaxWidth"));
    EXPECT_EQ(editor->maxWidthLabel().text(), QStringLiteral("(max 200 pixel)"));
    EXPECT_EQ(editor->chooseButton().toolTip(), QStringLiteral("Scegli..."));
    EXPECT_FALSE(editor->previewBox().isChecked());
    EXPECT_FALSE(editor->PreviewShown());
}

TEST_F(MediaEditorsTest, TheVideoEditorOpensOnTheObjectsOptions)
{
    VideoObject &video = place<VideoObject>(QStringLiteral("3_00"));
    // Both are the opposite of what a new object holds, as the clicks in the storing test below
    // show, so the boxes cannot pass on their defaults.
    video.setDoLoop(false);
    video.setShowControls(true);
    VideoEditor *editor = open<VideoEditor>(video);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->titleLabel().text(), GetResText(5553));
    EXPECT_EQ(editor->explanationLabel().text(), GetResText(6053));
    EXPECT_EQ(editor->maxWidthLabel().objectName(), QStringLiteral("lblVideoMaxWidth"));
    EXPECT_FALSE(editor->loopBox().isChecked());
    EXPECT_TRUE(editor->controlsBox().isChecked());
    EXPECT_EQ(editor->widthBox().value(), 150);
    EXPECT_FALSE(editor->PreviewShown());
}

// ------------------------------------------------------------ sizes

struct WidthCase
{
    // Becomes part of the test's name, so it is written without spaces.
    const char *name;
    qint16 width;
    qint16 height;
    // The width the column is set to. With 0 there is no room, and the editor takes 1 as the
    // largest width.
    qint16 column;
    int shownWidth;
    // The height follows the width in proportion and loses its fraction: 301 x 200 / 400 = 150.5
    // is shown as 150.
    int shownHeight;
    bool widthEnabled;
    const char *maxLabel;
};

class MediaWidthCap : public MediaEditorsTest, public ::testing::WithParamInterface<WidthCase>
{
};

TEST_P(MediaWidthCap, LowersTheWidthToTheBoxAndScalesTheHeightAndOkStoresThem)
{
    const WidthCase &row = GetParam();
    setColumnWidth(row.column);
    for (const bool flash : {true, false}) {
        SCOPED_TRACE(flash ? "Flash" : "Video");
        // Kept as a PageObject so that one open serves both kinds. The sizes are read after Ok by
        // casting back, and the same flag that chose the type has to choose the cast.
        PageObject *object = nullptr;
        if (flash) {
            FlashObject &made = place<FlashObject>(QStringLiteral("2_00"));
            made.setWidth(row.width);
            made.setHeight(row.height);
            object = &made;
        } else {
            VideoObject &made = place<VideoObject>(QStringLiteral("3_00"));
            made.setWidth(row.width);
            made.setHeight(row.height);
            object = &made;
        }
        MediaEditor *editor = open<MediaEditor>(*object);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->widthBox().box().text(), QString::number(row.shownWidth));
        EXPECT_EQ(editor->heightBox().box().text(), QString::number(row.shownHeight));
        EXPECT_EQ(editor->widthBox().isEnabled(), row.widthEnabled);
        EXPECT_EQ(editor->maxWidthLabel().text(), QString::fromLatin1(row.maxLabel));
        ASSERT_TRUE(ok());
        if (flash) {
            EXPECT_EQ(static_cast<FlashObject *>(object)->Width(), row.shownWidth);
            EXPECT_EQ(static_cast<FlashObject *>(object)->Height(), row.shownHeight);
        } else {
            EXPECT_EQ(static_cast<VideoObject *>(object)->Width(), row.shownWidth);
            EXPECT_EQ(static_cast<VideoObject *>(object)->Height(), row.shownHeight);
        }
        // Takes the object off the page, so the next round starts without it.
        site().PageHome().Objects().Remove(object->Key());
    }
}

// In NoRoomAtAll 150 x 150 becomes 1 x 1: the limit does not go below one pixel, and the width box
// is disabled. A width under the limit, as 100 in 200, leaves both sizes alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaWidthCap,
    ::testing::Values(WidthCase{"WiderThanTheBox", 400, 300, 200, 200, 150, true, "(max 200 pixel)"},
                      WidthCase{"FractionDropped", 400, 301, 200, 200, 150, true, "(max 200 pixel)"},
                      WidthCase{"NarrowerThanTheBox", 100, 60, 200, 100, 60, true, "(max 200 pixel)"},
                      WidthCase{"NoRoomAtAll", 150, 150, 0, 1, 1, false, "(max 1 pixel)"}),
    [](const ::testing::TestParamInfo<WidthCase> &info) { return std::string(info.param.name); });

TEST_F(MediaEditorsTest, AWidthTypedAboveTheBoxIsLoweredOnLeavingOrAtTheLatestOnOk)
{
    FlashObject &flash = place<FlashObject>(QStringLiteral("2_00"));
    FlashEditor *editor = open<FlashEditor>(flash);
    ASSERT_NE(editor, nullptr);
    QLineEdit &width = editor->widthBox().box();
    width.setText(QStringLiteral("500"));
    leave(width);
    EXPECT_EQ(width.text(), QStringLiteral("200"));
    // This time the box is not left, so Ok itself has to bring 640 down to 200. The 77 put in for
    // the height stays: this correction does not scale it.
    width.setText(QStringLiteral("640"));
    editor->heightBox().box().setText(QStringLiteral("77"));
    ASSERT_TRUE(ok());
    EXPECT_EQ(flash.Width(), 200);
    EXPECT_EQ(flash.Height(), 77);
}

// ------------------------------------------------------------ storing

TEST_F(MediaEditorsTest, OkStoresTheFileAndOptionsAndAFileNameFills)
{
    VideoObject &video = place<VideoObject>(QStringLiteral("3_00"));
    VideoEditor *editor = open<VideoEditor>(video);
    ASSERT_NE(editor, nullptr);
    const QString chosen = mediaFile(QStringLiteral("gita in barca.avi"));
    prompter.scriptOpenFiles({chosen});
    QTest::mouseClick(&editor->chooseButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.openRequests().size(), 1);
    EXPECT_EQ(prompter.openRequests().at(0).title, GetResText(3019));
    EXPECT_EQ(prompter.openRequests().at(0).filter,
              QStringLiteral("File Video (*.avi *.wmv *.mpg *.mov *.qt *.mp2 *.mpa *.mp4 *.m4v *.webm *.ogv);;"
                             "File Audio (*.wav *.mp3 *.wma *.mid *.m4a *.ogg *.oga)"));
    // Each option is clicked once and changes: looping ends off and the bar on, so a new object
    // starts with looping on and the bar off.
    QTest::mouseClick(&editor->loopBox(), Qt::LeftButton, {}, QPoint(8, editor->loopBox().height() / 2));
    QTest::mouseClick(&editor->controlsBox(), Qt::LeftButton, {}, QPoint(8, editor->controlsBox().height() / 2));
    ASSERT_TRUE(ok());
    EXPECT_EQ(video.FileName(), chosen);
    // Nothing here sets Filled directly: it comes with the stored file name. The Flash dialog test
    // shows the reverse, an emptied name that clears it.
    EXPECT_TRUE(video.Filled());
    EXPECT_FALSE(video.DoLoop());
    EXPECT_TRUE(video.ShowControls());
    EXPECT_TRUE(video.ReBuild());
}

TEST_F(MediaEditorsTest, APathTypedIntoTheFileBoxIsTakenAsAChosenOne)
{
    const QString film = mediaFile(QStringLiteral("gita.mp4"));
    VideoObject &video = place<VideoObject>(QStringLiteral("3_00"));
    VideoEditor *editor = open<VideoEditor>(video);
    ASSERT_NE(editor, nullptr);
    tickPreview(*editor);
    // Taken once the editor is open and read when the path is in. An entry with a value is an
    // order to play, one without is an order to stop.
    RecordingPreviewPlayer &player = *players.last();
    QLineEdit &box = editor->fileBox();
    // A new object's box is empty, so there is no old text to select before typing.
    QTest::mouseClick(&box, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), &box);
    QTest::keyClicks(&box, film);
    QTest::keyClick(&box, Qt::Key_Tab);
    EXPECT_EQ(box.text(), film);
    // The tick came before the file, so taking the path has to bring up the preview by itself.
    ASSERT_TRUE(editor->PreviewShown());
    ASSERT_FALSE(player.told.empty());
    ASSERT_TRUE(player.told.back().has_value());
    EXPECT_EQ(player.told.back()->file, film);
    ASSERT_TRUE(ok());
    EXPECT_EQ(video.FileName(), film);
    EXPECT_TRUE(video.Filled());
}

// ------------------------------------------------------------ refusals

struct Refused
{
    const char *what;
    QString file;
    int error;
    const char *why;
};

// What the build's report would name at the next Test is said when the
// file is typed or chosen, and the file before stays, on Ok too.
TEST_F(MediaEditorsTest, AFileNoPlayerCanPlayIsRefusedTypedOrChosenWithWhyAndTheFileBeforeStays)
{
    // These two are accepted as media; each round starts with one of them stored and has to end
    // with it.
    const QString video = mediaFile(QStringLiteral("prima.mp4"));
    const QString movie = mediaFile(QStringLiteral("prima.swf"));
    // Folders that carry the ending of a media file, so the name alone cannot tell them from one.
    const QString videoFolder = files.file(QStringLiteral("Vacanze.mp4"));
    const QString movieFolder = files.file(QStringLiteral("Intro.swf"));
    ASSERT_TRUE(QDir().mkpath(videoFolder) && QDir().mkpath(movieFolder));
    const QString hugeVideo = sixGigabytesOfNothing(QStringLiteral("enorme.mp4"));
    const QString hugeMovie = sixGigabytesOfNothing(QStringLiteral("enorme.swf"));
    ASSERT_FALSE(hugeVideo.isEmpty() || hugeMovie.isEmpty());
    const QByteArray text("Appunti per il sito: la gita al mare\n");
    const QString notes = files.write(QStringLiteral("appunti.txt"), text);
    // Relative names are resolved where the files are: only their missing
    // folder refuses them.
    const CurrentFolderScope inFiles(files.path());
    ASSERT_TRUE(inFiles.changed());
    const char *const missing = "il file non esiste";
    const char *const folder = "il percorso indicato è una cartella, non un file";
    const char *const notMedia = "il formato del file non è valido";
    const struct
    {
        const char *editor;
        bool video;
        // The file stored before the editor opens. After the refusal it has to be in the box
        // again, and after Ok in the object.
        QString before;
        QList<Refused> refused;
    } editors[] = {
        {"Video/Suono",
         true,
         video,
         {{"no file", files.file(QStringLiteral("sparita.mp4")), 53, missing},
          {"a folder", videoFolder, 75, folder},
          {"six gigabytes of nothing", hugeVideo, 10000, notMedia},
          {"a text", notes, 10000, notMedia},
          {"a text named as a video", files.write(QStringLiteral("appunti.mp4"), text), 10000, notMedia},
          {"a name without its folder", QStringLiteral("prima.mp4"), 53, missing}}},
        {"Flash",
         false,
         movie,
         {{"no file", files.file(QStringLiteral("sparita.swf")), 53, missing},
          {"a folder", movieFolder, 75, folder},
          {"six gigabytes of nothing", hugeMovie, 10000, notMedia},
          {"a text named as an animation", files.write(QStringLiteral("appunti.swf"), text), 10000, notMedia},
          {"a name without its folder", QStringLiteral("prima.swf"), 53, missing}}},
    };
    // Keeps the first folder refusal until all rounds are over, to show it then as a real message
    // box.
    std::optional<Prompter::Message> folderRefusal;
    for (const auto &kind : editors) {
        const bool isVideo = kind.video;
        // Three ways with 6 video rows and 5 Flash rows make 33 rounds, each with its own object
        // and editor, so nothing carries over from one refusal to the next.
        for (const Way &way : ways()) {
            for (const Refused &row : kind.refused) {
                SCOPED_TRACE(std::string(kind.editor) + ", " + way.name + ": " + row.what);
                prompter.clear();
                PageObject *object = nullptr;
                if (isVideo) {
                    VideoObject &made = place<VideoObject>(QStringLiteral("3_00"));
                    made.setFileName(video);
                    // 120 x 90 is not the 150 x 150 of a new object, so a refused file that
                    // changed or reset the sizes would be noticed.
                    made.setWidth(120);
                    made.setHeight(90);
                    object = &made;
                } else {
                    FlashObject &made = place<FlashObject>(QStringLiteral("2_00"));
                    made.setFileName(movie);
                    made.setWidth(120);
                    made.setHeight(90);
                    object = &made;
                }
                MediaEditor *editor = open<MediaEditor>(*object);
                ASSERT_NE(editor, nullptr);
                // Starts just before the file is given, so only the reading done to judge it
                // counts. The six-gigabyte rows need the bound: the file has to be judged from a
                // small part and not read through.
                const ReadCounter judging;
                way.give(*editor, row.file);
                EXPECT_LT(judging.bytesRead(), BoundedReading);
                // The whole list is compared, so a second message about the same file would fail
                // as well.
                EXPECT_EQ(messages(), QStringList{refusal(row.file, row.error, row.why)});
                EXPECT_EQ(editor->fileBox().text(), kind.before);
                EXPECT_EQ(editor->widthBox().value(), 120);
                EXPECT_EQ(editor->heightBox().value(), 90);
                if (isVideo && row.error == 75 && !folderRefusal) {
                    editor->grab().save(EditorScreenshotPath(QStringLiteral("video-editor-folder-refused.png")));
                    folderRefusal = prompter.shown().value(0);
                }
                ASSERT_TRUE(ok());
                const QString stored = isVideo ? static_cast<VideoObject *>(object)->FileName()
                                               : static_cast<FlashObject *>(object)->FileName();
                EXPECT_EQ(stored, kind.before);
                // The next round places an object under the same key, so this one has to go first.
                site().PageHome().Objects().Remove(object->Key());
            }
        }
    }
    // The message as the user reads it (shown last: it takes the focus).
    ASSERT_TRUE(folderRefusal.has_value());
    // Built from the recorded message and shown without waiting for an answer, so the test does
    // not stop on it.
    const std::unique_ptr<QMessageBox> notice = MessageBoxPrompter::MessageBox(*folderRefusal, nullptr);
    notice->show();
    notice->grab().save(EditorScreenshotPath(QStringLiteral("video-editor-folder-refused-message.png")));
}

// ------------------------------------------------------------ own sizes

struct OwnSizeCase
{
    const char *what;
    // The ending also tells ffmpeg which container to write.
    const char *name;
    // How ffmpeg makes the file, after its picture's size.
    QStringList encoding;
    // The size in stored pixels. With setsar=2 each pixel is twice as wide as it is high, so a row
    // made at 320 x 240 is expected at 640 x 240.
    QSize made;
    qint16 column;
    QSize shown;
};

class VideoOwnSize : public MediaEditorsTest, public ::testing::WithParamInterface<OwnSizeCase>
{
protected:
    // A real video of one frame at size, made by ffmpeg (which the tests'
    // packages install).
    QString makeVideo(const OwnSizeCase &row)
    {
        const QString path = files.file(QString::fromLatin1(row.name));
        // ffmpeg applies options to the file named after them, so the encoding has to stand before
        // the path, which comes last.
        const QStringList arguments =
            QStringList{"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                        QStringLiteral("color=c=teal:s=%1x%2:d=0.04").arg(row.made.width()).arg(row.made.height()),
                        "-frames:v", "1"}
            + row.encoding + QStringList{path};
        const ProcessRunner::Outcome made = ProcessRunner::run(QStringLiteral("ffmpeg"), arguments);
        EXPECT_TRUE(made.succeeded()) << made.err.toStdString();
        // The empty path lets the caller stop with ASSERT, which a function that returns a value
        // cannot use itself.
        return made.succeeded() ? path : QString();
    }
};

// The size a video's header tells is the object's, brought within what its
// box leaves, whether typed or chosen: the page plays it at its shape, not
// in the 150 x 150 a new object starts with.
TEST_P(VideoOwnSize, AVideoTakenGivesTheObjectTheSizeItsHeaderTells)
{
    const OwnSizeCase &row = GetParam();
    // Asked before a video is made, so that a missing tool is named as such and not reported as a
    // failed encoding.
    ASSERT_FALSE(ProcessRunner::tool(QStringLiteral("ffmpeg")).isEmpty()) << "ffmpeg is not installed";
    const QString film = makeVideo(row);
    ASSERT_FALSE(film.isEmpty());
    // Set before open, so the editor starts with the row's limit.
    setColumnWidth(row.column);
    for (const Way &way : ways()) {
        SCOPED_TRACE(way.name);
        prompter.clear();
        VideoObject &video = place<VideoObject>(QStringLiteral("3_00"));
        VideoEditor *editor = open<VideoEditor>(video);
        ASSERT_NE(editor, nullptr);
        // No row expects a width of 150, so a row can pass only if the file given has changed the
        // size.
        ASSERT_EQ(editor->widthBox().value(), 150);
        way.give(*editor, film);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(editor->fileBox().text(), film);
        EXPECT_EQ(QSize(editor->widthBox().value(), editor->heightBox().value()), row.shown);
        // One picture is saved for the whole suite: of this file, given this way.
        if (QLatin1String(row.name) == QLatin1String("video.mp4") && std::string(way.name) == "typed, then Tab")
            editor->grab().save(EditorScreenshotPath(QStringLiteral("video-editor-typed-size.png")));
        ASSERT_TRUE(ok());
        EXPECT_EQ(video.FileName(), film);
        EXPECT_EQ(QSize(video.Width(), video.Height()), row.shown);

        // The page plays it at that size.
        TestFolder out;
        ASSERT_TRUE(QDir(out.path()).mkpath(QStringLiteral("images")));
        const CurrentFolderScope inSite(out.path());
        BuildContext context(out.path(), BuildContext::Kind::Test);
        ASSERT_TRUE(video.Build_HTML(context)) << context.failures().join(QLatin1Char('\n')).toStdString();
        // The sizes stored are not enough: the built page has to carry the same width and height.
        EXPECT_TRUE(video.HTMLCode().contains(
            QStringLiteral(" width=\"%1\" height=\"%2\"").arg(row.shown.width()).arg(row.shown.height())))
            << video.HTMLCode().toStdString();
        site().PageHome().Objects().Remove(video.Key());
    }
}

// Shared by the MP4 and QuickTime rows; a row adds its own options behind these.
const QStringList H264{"-c:v", "libx264", "-pix_fmt", "yuv420p"};

// Most rows fit in 700 and keep their size; the last three are brought down in proportion,
// fractions dropped. 1280 x 720 in a box of 200 gives 720 x 200 / 1280 = 112.5, so 112. 1920 x
// 1080 in 700 gives 393.75, so 393. 720 x 1280 is too wide for 700 as well, but its height is the
// tighter limit: at 800 the width is 720 x 800 / 1280 = 450.
INSTANTIATE_TEST_SUITE_P(
    Formats, VideoOwnSize,
    ::testing::Values(
        OwnSizeCase{"Mp4IndexAtTheEnd", "video.mp4", H264, {640, 360}, 700, {640, 360}},
        OwnSizeCase{"Mp4IndexFirst", "presto.mp4", H264 + QStringList{"-movflags", "+faststart"}, {320, 240}, 700,
                    {320, 240}},
        OwnSizeCase{"Mp4OfWidePixels", "larghi.m4v", H264 + QStringList{"-vf", "setsar=2"}, {320, 240}, 700,
                    {640, 240}},
        OwnSizeCase{"QuickTime", "film.mov", H264, {480, 272}, 700, {480, 272}},
        OwnSizeCase{"WebM", "film.webm", {"-c:v", "libvpx"}, {352, 288}, 700, {352, 288}},
        OwnSizeCase{"WebMOfWidePixels", "larghi.webm", {"-c:v", "libvpx", "-vf", "setsar=2"}, {320, 240}, 700,
                    {640, 240}},
        OwnSizeCase{"OggTheora", "film.ogv", {"-c:v", "libtheora"}, {400, 224}, 700, {400, 224}},
        OwnSizeCase{"WiderThanTheBox", "largo.mp4", H264, {1280, 720}, 200, {200, 112}},
        OwnSizeCase{"LargerThanTheEditorsLargest", "grande.mp4", H264, {1920, 1080}, 700, {700, 393}},
        OwnSizeCase{"TallerThanTheEditorsLargest", "alto.mp4", H264, {720, 1280}, 700, {450, 800}}),
    [](const ::testing::TestParamInfo<OwnSizeCase> &info) { return std::string(info.param.what); });

TEST_F(MediaEditorsTest, ASoundOrAVideoWhoseSizeCannotBeReadKeepsTheSizesShown)
{
    // A sound has no picture to measure, and gita.avi holds little more than the first bytes of
    // its kind. Both are accepted without a message, yet neither gives a size, so the 120 x 90 set
    // below has to last through Ok.
    const QString song = files.write(QStringLiteral("Canto.wav"), SilentWave(800));
    const QString unread = mediaFile(QStringLiteral("gita.avi"));
    for (const QString &file : {song, unread}) {
        SCOPED_TRACE(file.toStdString());
        VideoObject &video = place<VideoObject>(QStringLiteral("3_00"));
        video.setWidth(120);
        video.setHeight(90);
        VideoEditor *editor = open<VideoEditor>(video);
        ASSERT_NE(editor, nullptr);
        typePath(*editor, file, Qt::Key_Tab);
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(editor->fileBox().text(), file);
        ASSERT_TRUE(ok());
        EXPECT_EQ(video.FileName(), file);
        EXPECT_EQ(QSize(video.Width(), video.Height()), QSize(120, 90));
        site().PageHome().Objects().Remove(video.Key());
    }
}

TEST_F(MediaEditorsTest, TheFlashDialogOffersAnimationsOnly)
{
    FlashObject &flash = place<FlashObject>(QStringLiteral("2_00"));
    flash.setFileName(QStringLiteral("/old.swf"));
    // Set so that the false at the end is a change made by the emptied box.
    flash.setFilled(true);
    FlashEditor *editor = open<FlashEditor>(flash);
    ASSERT_NE(editor, nullptr);
    // No file is scripted for this click, so the dialog ends without a choice and the box keeps
    // its file.
    QTest::mouseClick(&editor->chooseButton(), Qt::LeftButton); // cancelled
    ASSERT_EQ(prompter.openRequests().size(), 1);
    EXPECT_EQ(prompter.openRequests().at(0).title, GetResText(3010));
    EXPECT_EQ(prompter.openRequests().at(0).filter, QStringLiteral("Animazione Macromedia Flash (*.swf)"));
    EXPECT_EQ(editor->fileBox().text(), QStringLiteral("/old.swf"));
    // Emptied, the object has no content any more.
    QTest::keyClick(&editor->fileBox(), Qt::Key_Backspace);
    // One Backspace takes the whole path and not its last letter.
    EXPECT_EQ(editor->fileBox().text(), QString());
    ASSERT_TRUE(ok());
    EXPECT_EQ(flash.FileName(), QString());
    EXPECT_FALSE(flash.Filled());
}

// ------------------------------------------------------------ preview

TEST_F(MediaEditorsTest, TheFlashPreviewWritesItsPageAndShowsThePlaceholder)
{
    // The folder's name has a space and an ampersand. The space goes into the page as it is, while
    // the ampersand has to be escaped in both places where the path stands.
    const QString movie = mediaFile(QStringLiteral("Film & corti/intro.swf"));
    FlashObject &flash = place<FlashObject>(QStringLiteral("2_00"));
    flash.setFileName(movie);
    FlashEditor *editor = open<FlashEditor>(flash);
    ASSERT_NE(editor, nullptr);
    tickPreview(*editor);
    ASSERT_TRUE(editor->PreviewShown());
    const QString page = PreviewFolder::process().path() + QLatin1Char('/') + PreviewFolder::PageName();
    EXPECT_EQ(editor->browser().location(), page);
    const QByteArray escaped = movie.toUtf8().replace("&", "&amp;");
    // Compared byte for byte with the program's blank page and the object block in its body, so a
    // different space or line end fails too.
    EXPECT_EQ(previewPageBytes(),
              blankPageWith("<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" "
                            "codebase=\"https://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab"
                            "#version=6,0,0,0\" "
                            "width = \"281\" height = \"237\" id=\"movie\" align=\"absmiddle\">\r\n"
                            "<param name=\"menu\" value=\"false\">\r\n"
                            "<param name=\"movie\" value=\"" + escaped + "\">\r\n"
                            "<param name=\"quality\" value=\"high\">\r\n"
                            "<param name=\"wmode\" value=\"opaque\">\r\n"
                            "<embed type=\"application/x-shockwave-flash\" "
                            "pluginspage=\"https://www.macromedia.com/go/getflashplayer\" "
                            "width = \"281\" height = \"237\" src=\"" + escaped + "\" quality=\"high\" "
                            "swLiveConnect=\"true\" "
                            "allowScriptAccess=\"samedomain\" name=\"movie\" align=\"absmiddle\" menu=\"false\">\r\n"
                            "</embed>\r\n"
                            "</object>"));
    const MediaPlaceholder &placeholder = editor->placeholder();
    EXPECT_TRUE(placeholder.isVisible());
    // The placeholder covers the whole preview, the same 281 x 237 that the page gives the movie.
    EXPECT_EQ(placeholder.geometry(), QRect(0, 0, MediaPreview::Width, MediaPreview::Height));
    EXPECT_EQ(placeholder.kind(), QStringLiteral("Animazione Flash"));
    EXPECT_EQ(placeholder.note(), QStringLiteral("Nessun lettore disponibile per Flash"));
    EXPECT_EQ(placeholder.fileName(), QStringLiteral("intro.swf"));
    EXPECT_FALSE(editor->player().isVisible()) << "no player plays Flash";
    editor->grab().save(EditorScreenshotPath(QStringLiteral("flash-editor.png")));

    // Backspace empties the box and hides the preview.
    QTest::keyClick(&editor->fileBox(), Qt::Key_Delete);
    EXPECT_EQ(editor->fileBox().text(), QString());
    EXPECT_FALSE(editor->PreviewShown());
    // The tick outlasts the preview: ticked and shown are separate states, and showing needs a
    // file as well.
    EXPECT_TRUE(editor->previewBox().isChecked());
}

struct ShownCase
{
    const char *name;
    bool ticked;
    // None leaves the box empty, Missing stores a name before the editor opens, and Existing
    // chooses a file once it is open.
    enum class File { None, Missing, Existing } file;
    bool shown;
};

class MediaPreviewShown : public MediaEditorsTest, public ::testing::WithParamInterface<ShownCase>
{
};

TEST_P(MediaPreviewShown, OnlyWithAnteprimaAndAFileThatCanBeRead)
{
    const ShownCase &row = GetParam();
    FlashObject &flash = place<FlashObject>(QStringLiteral("2_00"));
    // A missing file is refused when chosen: only a stored one, gone since,
    // stays in the box.
    if (row.file == ShownCase::File::Missing)
        flash.setFileName(files.file(QStringLiteral("persa.swf")));
    FlashEditor *editor = open<FlashEditor>(flash);
    ASSERT_NE(editor, nullptr);
    if (row.ticked)
        tickPreview(*editor);
    // Chosen after the tick, so the choice itself has to bring up the preview.
    if (row.file == ShownCase::File::Existing) {
        prompter.scriptOpenFiles({mediaFile(QStringLiteral("anim.swf"))});
        QTest::mouseClick(&editor->chooseButton(), Qt::LeftButton);
    }
    EXPECT_EQ(editor->PreviewShown(), row.shown);
    EXPECT_EQ(editor->placeholder().isVisible(), row.shown);
    if (!row.shown) {
        // While no preview is shown, the browser stands on the program's blank page.
        EXPECT_TRUE(editor->browser().location().endsWith(QStringLiteral("/res/_blank.html")));
    }
}

// Only the first row has both a tick and a file that can be read; each of the others lacks one of
// the two.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaPreviewShown,
    ::testing::Values(ShownCase{"TickedWithAFile", true, ShownCase::File::Existing, true},
                      ShownCase{"NotTicked", false, ShownCase::File::Existing, false},
                      ShownCase{"TickedWithoutAFile", true, ShownCase::File::None, false},
                      ShownCase{"TickedWithAStoredFileGoneSince", true, ShownCase::File::Missing, false}),
    [](const ::testing::TestParamInfo<ShownCase> &info) { return std::string(info.param.name); });

TEST_F(MediaEditorsTest, ASoundDisablesTheHeightAndItsBarSetsThePlayersHeight)
{
    VideoObject &video = place<VideoObject>(QStringLiteral("3_00"));
    video.setShowControls(false);
    VideoEditor *editor = open<VideoEditor>(video);
    ASSERT_NE(editor, nullptr);
    tickPreview(*editor);
    // The ending is in capitals, so the kind has to be told without regard to case.
    prompter.scriptOpenFiles({mediaFile(QStringLiteral("Canto.MP3"))});
    QTest::mouseClick(&editor->chooseButton(), Qt::LeftButton);
    ASSERT_TRUE(editor->PreviewShown());
    EXPECT_FALSE(editor->heightBox().isEnabled());
    EXPECT_TRUE(previewPageBytes().contains("<center><embed width=\"281\" height=\"0\" "));
    EXPECT_TRUE(previewPageBytes().contains("hidden=\"true\""));
    // A sound has nothing to show but its bar: height 0 without it and 45 with it. A video gets
    // the full height whether the bar is on or off.
    EXPECT_EQ(editor->player().size(), QSize(MediaPreview::Width, 0)) << "heard, not seen";

    // The bar's option refreshes the preview shown.
    QTest::mouseClick(&editor->controlsBox(), Qt::LeftButton, {}, QPoint(8, editor->controlsBox().height() / 2));
    EXPECT_TRUE(previewPageBytes().contains("<center><embed width=\"281\" height=\"45\" "));
    EXPECT_EQ(editor->player().size(), QSize(MediaPreview::Width, 45));

    // A video gives the height back.
    prompter.scriptOpenFiles({mediaFile(QStringLiteral("gita.avi"))});
    QTest::mouseClick(&editor->chooseButton(), Qt::LeftButton);
    EXPECT_TRUE(editor->heightBox().isEnabled());
    EXPECT_TRUE(previewPageBytes().contains("<center><embed width=\"281\" height=\"237\" "));
    EXPECT_EQ(editor->player().size(), QSize(MediaPreview::Width, MediaPreview::Height));
    EXPECT_FALSE(editor->placeholder().isVisible());
}

// What the preview's player is told at each step of the preview procedure:
// the file, whether it loops, whether it shows its bar and its size; or to
// stop, which hides it.
TEST_F(MediaEditorsTest, ThePlayerIsToldWhatToPlayAtEveryStepOfThePreview)
{
    const QString film = mediaFile(QStringLiteral("gita.mp4"));
    const QString song = mediaFile(QStringLiteral("Canto.mp3"));
    VideoObject &video = place<VideoObject>(QStringLiteral("3_00"));
    video.setFileName(film);
    video.setDoLoop(true);
    video.setShowControls(false);
    VideoEditor *editor = open<VideoEditor>(video);
    ASSERT_NE(editor, nullptr);
    RecordingPreviewPlayer &player = *players.last();
    // Makes sure that the recorder is the player this editor uses, or the checks below would look
    // at the wrong one.
    ASSERT_EQ(&editor->player(), &player);
    EXPECT_TRUE(player.told.empty()) << "nothing plays before Anteprima is ticked";

    using Media = PreviewPlayer::Media;
    const QSize videoSize(MediaPreview::Width, MediaPreview::Height);
    const auto click = [](QCheckBox &box) { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2)); };
    const auto choose = [&](const QString &file) {
        prompter.scriptOpenFiles({file});
        QTest::mouseClick(&editor->chooseButton(), Qt::LeftButton);
    };
    struct Step
    {
        const char *what;
        std::function<void()> act;
        std::optional<Media> told; // the last thing the player is told
        bool shown;
        // Last and with a default, so that other rows can leave it out. Where it is true, told is
        // not looked at.
        bool toldNothing = false;
    };
    // One session from top to bottom, each row starting where the one before ended. The loop
    // option clicked while hidden reaches no player, but it holds: the next row plays the song
    // with looping on. In the last row two clicks take the tick off and put it back, and with an
    // empty box the last order is still to stop.
    const Step steps[] = {
        {"Anteprima ticked", [&] { tickPreview(*editor); }, Media{film, true, false, videoSize}, true},
        {"Riavvia al termine unticked", [&] { click(editor->loopBox()); }, Media{film, false, false, videoSize}, true},
        {"Visualizza barra controlli ticked", [&] { click(editor->controlsBox()); }, Media{film, false, true, videoSize},
         true},
        {"a sound chosen", [&] { choose(song); }, Media{song, false, true, QSize(MediaPreview::Width, 45)}, true},
        {"its bar unticked", [&] { click(editor->controlsBox()); }, Media{song, false, false, QSize(MediaPreview::Width, 0)},
         true},
        {"Anteprima unticked", [&] { tickPreview(*editor); }, std::nullopt, false},
        {"an option while hidden", [&] { click(editor->loopBox()); }, std::nullopt, false, true},
        {"Anteprima ticked again", [&] { tickPreview(*editor); }, Media{song, true, false, QSize(MediaPreview::Width, 0)},
         true},
        {"a missing file chosen: refused, the sound plays on", [&] { choose(files.file(QStringLiteral("persa.mp4"))); },
         std::nullopt, true, true},
        {"a file chosen again", [&] { choose(film); }, Media{film, true, false, videoSize}, true},
        {"the box emptied", [&] { QTest::keyClick(&editor->fileBox(), Qt::Key_Backspace); }, std::nullopt, false},
        {"Anteprima with an empty box", [&] { tickPreview(*editor); tickPreview(*editor); }, std::nullopt, false},
    };
    for (const Step &step : steps) {
        // Emptied before each step, so that only the orders of this step count.
        player.told.clear();
        step.act();
        if (step.toldNothing) {
            EXPECT_TRUE(player.told.empty()) << step.what;
        } else {
            // ASSERT, because back() on an empty list is undefined. Only the last order is
            // compared, so a step may give several on its way.
            ASSERT_FALSE(player.told.empty()) << step.what;
            EXPECT_EQ(player.told.back(), step.told) << step.what;
        }
        EXPECT_EQ(player.isVisible(), step.shown) << step.what;
        EXPECT_EQ(editor->PreviewShown(), step.shown) << step.what;
        EXPECT_FALSE(editor->placeholder().isVisible()) << step.what;
    }
}

TEST_F(MediaEditorsTest, AFileThatCannotBePlayedShowsTheFramedNoticeAndNoMessage)
{
    VideoObject &video = place<VideoObject>(QStringLiteral("3_00"));
    video.setFileName(mediaFile(QStringLiteral("gita.avi")));
    VideoEditor *editor = open<VideoEditor>(video);
    ASSERT_NE(editor, nullptr);
    tickPreview(*editor);
    RecordingPreviewPlayer &player = *players.last();
    ASSERT_TRUE(player.isVisible());
    // The recorder acts as a player that cannot go on. The preview still counts as shown, with the
    // notice in the player's place.
    player.fail();
    EXPECT_FALSE(player.isVisible());
    EXPECT_TRUE(editor->PreviewShown());
    const MediaPlaceholder &notice = editor->placeholder();
    EXPECT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.kind(), QStringLiteral("Video"));
    // Empty here, unlike for Flash, where the note says that there is no player.
    EXPECT_EQ(notice.note(), QString());
    EXPECT_EQ(notice.fileName(), QStringLiteral("gita.avi"));
    EXPECT_EQ(notice.geometry(), QRect(0, 0, MediaPreview::Width, MediaPreview::Height));
    EXPECT_TRUE(prompter.shown().isEmpty());
    editor->grab().save(EditorScreenshotPath(QStringLiteral("video-editor-notice.png")));

    // Trying again plays again.
    QTest::mouseClick(&editor->loopBox(), Qt::LeftButton, {}, QPoint(8, editor->loopBox().height() / 2));
    // The click on an option makes the preview again, which gives the player another try and takes
    // the notice away.
    EXPECT_TRUE(player.isVisible());
    EXPECT_FALSE(notice.isVisible());
}

TEST_F(MediaEditorsTest, TheOptionsDoNothingWhileNoPreviewIsShown)
{
    VideoObject &video = place<VideoObject>(QStringLiteral("3_00"));
    video.setFileName(mediaFile(QStringLiteral("gita.avi")));
    VideoEditor *editor = open<VideoEditor>(video);
    ASSERT_NE(editor, nullptr);
    // The click still changes the option, though nothing is shown: looping starts on, and the page
    // written at the tick below has it off. The second click comes with the preview shown and
    // rewrites the page at once.
    QTest::mouseClick(&editor->loopBox(), Qt::LeftButton, {}, QPoint(8, editor->loopBox().height() / 2));
    EXPECT_FALSE(editor->PreviewShown());
    tickPreview(*editor);
    ASSERT_TRUE(editor->PreviewShown());
    EXPECT_TRUE(previewPageBytes().contains("loop=\"false\""));
    QTest::mouseClick(&editor->loopBox(), Qt::LeftButton, {}, QPoint(8, editor->loopBox().height() / 2));
    EXPECT_TRUE(previewPageBytes().contains("loop=\"true\""));
}

TEST_F(MediaEditorsTest, BothEditorsWriteTheSamePreviewPage)
{
    FlashObject &flash = place<FlashObject>(QStringLiteral("2_00"));
    flash.setFileName(mediaFile(QStringLiteral("a.swf")));
    FlashEditor *flashEditor = open<FlashEditor>(flash);
    ASSERT_NE(flashEditor, nullptr);
    tickPreview(*flashEditor);
    // Read before cancel, while the first editor is still open, and kept as a copy to compare with
    // the second.
    const QString flashPage = flashEditor->browser().location();
    cancel();
    VideoObject &video = place<VideoObject>(QStringLiteral("3_01"));
    video.setFileName(mediaFile(QStringLiteral("b.avi")));
    VideoEditor *videoEditor = open<VideoEditor>(video);
    ASSERT_NE(videoEditor, nullptr);
    tickPreview(*videoEditor);
    // Two empty locations would be equal as well; this rules them out.
    EXPECT_FALSE(flashPage.isEmpty());
    EXPECT_EQ(videoEditor->browser().location(), flashPage);
    EXPECT_TRUE(flashPage.endsWith(QStringLiteral("/~qxwep.htm")));
}

TEST_F(MediaEditorsTest, APreviewPageThatCannotBeWrittenShowsTheErrorPage)
{
    // A folder where the page goes makes writing it fail.
    const QString page = PreviewFolder::process().path() + QLatin1Char('/') + PreviewFolder::PageName();
    // A page left by an earlier test is a file, and mkpath cannot make a folder where a file
    // stands.
    QFile::remove(page);
    ASSERT_TRUE(QDir().mkpath(page));
    FlashObject &flash = place<FlashObject>(QStringLiteral("2_00"));
    flash.setFileName(mediaFile(QStringLiteral("a.swf")));
    FlashEditor *editor = open<FlashEditor>(flash);
    ASSERT_NE(editor, nullptr);
    tickPreview(*editor);
    // Removed at once, because the preview folder serves the whole process and a later test has to
    // write its page under this name.
    QDir(page).removeRecursively();
    // The failure changes what is shown, not whether: the error page takes the preview's place,
    // without the placeholder that Flash otherwise gets.
    EXPECT_TRUE(editor->PreviewShown());
    EXPECT_TRUE(editor->browser().showsError());
    EXPECT_FALSE(editor->placeholder().isVisible());
}

} // namespace
