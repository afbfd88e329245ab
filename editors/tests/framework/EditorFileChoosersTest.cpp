// The object editors' file choosers open where the user last chose a file
// of the same kind, whichever editor it was chosen in: the picture, slide
// show and gallery editors share the pictures' folder, the video editor
// keeps its own.

#include "CommonDialogs.h"
#include "EditorHostFixture.h"
#include "EditorMakers.h"
#include "GalleryEditor.h"
#include "ImageEditor.h"
#include "PictureListPanel.h"
#include "QxButton.h"
#include "SlideShowEditor.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "VideoEditor.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class EditorFileChoosersTest : public EditorHostFixture
{
protected:
    EditorFileChoosersTest()
    {
        RegisterEditors();
        ForgetLastFolders();
    }
    ~EditorFileChoosersTest() override
    {
        closeEditor();
        ForgetLastFolders();
    }

    static QString picture(const TestFolder &folder, const QString &name)
    {
        const QString path = folder.file(name);
        EXPECT_TRUE(TestPictures::photo(40, 30, 1).save(path));
        return path;
    }

    // Opens the editor of a new object of Kind, clicks its chooser button
    // (answered with chosen, or cancelled) and closes it again; the folder
    // the chooser was asked to open in.
    template <typename Editor, typename Kind>
    QString chooseIn(const QString &key, QWidget &(*button)(Editor &), const QStringList &chosen = {})
    {
        Editor *editor = open<Editor>(place<Kind>(key));
        EXPECT_NE(editor, nullptr);
        if (editor == nullptr)
            return {};
        const qsizetype asked = prompter.openRequests().size();
        prompter.scriptOpenFiles(chosen);
        QTest::mouseClick(&button(*editor), Qt::LeftButton);
        cancel();
        EXPECT_EQ(prompter.openRequests().size(), asked + 1);
        return prompter.openRequests().constLast().folder;
    }

    static QWidget &imageChooser(ImageEditor &editor) { return editor.chooseButton(); }
    static QWidget &videoChooser(VideoEditor &editor) { return editor.chooseButton(); }
    static QWidget &slideAdder(SlideShowEditor &editor) { return editor.pictures().addButton(); }
    static QWidget &galleryAdder(GalleryEditor &editor) { return editor.pictures().addButton(); }

    TestFolder holidays, portraits, films;
};

} // namespace

TEST_F(EditorFileChoosersTest, EachChooserOpensWhereItsKindOfFileWasLastChosen)
{
    const QString home = ChooserFolder();
    EXPECT_EQ((chooseIn<ImageEditor, ImageObject>("1_00", imageChooser, {picture(holidays, "mare.jpg")})), home)
        << "nothing chosen yet";
    EXPECT_EQ((chooseIn<SlideShowEditor, SlideShowObject>("6_00", slideAdder, {picture(portraits, "anna.png")})),
              holidays.path())
        << "the picture editor's folder";
    EXPECT_EQ((chooseIn<GalleryEditor, GalleryObject>("5_00", galleryAdder)), portraits.path())
        << "the slide show's folder";
    EXPECT_EQ((chooseIn<ImageEditor, ImageObject>("1_01", imageChooser)), portraits.path())
        << "a cancelled chooser leaves the folder as it was";

    const QString film = films.write("gita.avi", "RIFF");
    EXPECT_EQ((chooseIn<VideoEditor, VideoObject>("3_00", videoChooser, {film})), home) << "videos are another kind";
    EXPECT_EQ((chooseIn<VideoEditor, VideoObject>("3_01", videoChooser)), films.path());
    EXPECT_EQ((chooseIn<GalleryEditor, GalleryObject>("5_01", galleryAdder)), portraits.path());
}
