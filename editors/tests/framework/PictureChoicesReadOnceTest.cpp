// Every box where a picture file is chosen, given crafted files through its
// button and the file chooser, as a user gives them, and every editor opened
// on such a file stored since: each judges the file once and reads it once,
// whether it refuses it (files of gigabytes) or takes it (pictures of a
// megabyte that one look reads whole), reading no more than the file's first
// megabyte where its judgement needs no more.  How much the process read
// tells.

#include "CustomModelPanel.h"
#include "DialogMakers.h"
#include "EditorHostFixture.h"
#include "EditorMakers.h"
#include "GalleryEditor.h"
#include "GalleryItem.h"
#include "GalleryObject.h"
#include "ImageEditor.h"
#include "ImageObject.h"
#include "IntroPageEditor.h"
#include "PictureListPanel.h"
#include "ProcessReads.h"
#include "QxButton.h"
#include "SiteSettingsPanel.h"
#include "SlideItem.h"
#include "SlideShowEditor.h"
#include "SlideShowObject.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "TextEditor.h"
#include "TextObject.h"

#include <QAbstractButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

class PictureChoicesReadOnceTest : public EditorHostFixture
{
protected:
    PictureChoicesReadOnceTest()
    {
        RegisterEditors();
        RegisterDialogs();
    }

    // The editor of edited, opened as the program opens it.
    QWidget &openEditorOf(const EditedObject &edited)
    {
        closeEditor();
        wizard.OpenEditor(edited);
        EXPECT_NE(hosting.HostedForm(), nullptr);
        return *hosting.HostedForm();
    }
    // The editor of a new object of Kind on the home page.
    template <typename Kind>
    QWidget &openEditorOfNew(const char *keyStart)
    {
        return openEditorOf(EditedObject(place<Kind>(QString::fromLatin1(keyStart) + QString::number(++m_placed))));
    }
    static QWidget &button(QWidget &editor, const char *name)
    {
        auto *found = editor.findChild<QAbstractButton *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    static QWidget &toolButton(TextEditor &editor, const char *key)
    {
        QAction *action = editor.action(QString::fromLatin1(key));
        QWidget *found = editor.toolbar1().widgetForAction(action);
        return found ? *found : *editor.toolbar2().widgetForAction(action);
    }

    // A crafted file, the bytes it holds (none for one of gigabytes, whose
    // zeros take no disk), and the most its judgement reads.
    struct File
    {
        const char *what;
        QString path;
        qint64 bytes;
        qint64 judging;
    };
    // Every crafted file, in files.
    std::vector<File> craftedFiles()
    {
        std::vector<File> crafted;
        for (const TestPictures::HugeFile &huge : TestPictures::everyHugeFile()) {
            const QString path = TestPictures::sparseFile(files.file(QString::fromLatin1(huge.name)), huge.head);
            EXPECT_FALSE(path.isEmpty()) << huge.name;
            crafted.push_back({huge.what, path, 0, TestPictures::mostReadJudging(huge)});
        }
        for (const TestPictures::GoodFile &good : TestPictures::megabytePictures()) {
            crafted.push_back({good.what, files.write(QString::fromLatin1(good.name), good.bytes), good.bytes.size(),
                               TestPictures::LookAlone});
        }
        return crafted;
    }

    SiteSettingsPanel settings{wizard, &clientArea};
    CustomModelPanel custom{wizard, &clientArea};
    TestFolder files;

private:
    int m_placed = 0;
};

} // namespace

TEST_F(PictureChoicesReadOnceTest, EachBoxJudgesAChosenFileOnceAndReadsItOnce)
{
    struct Box
    {
        const char *name;
        // Opens the box; the button a user presses in it to choose a file.
        std::function<QWidget &()> open;
        // The box shows the picture in a page of its preview, which reads
        // the copy it is given of the file.
        bool previewsACopy = false;
    };
    const Box boxes[] = {
        {"the image object's",
         [this]() -> QWidget & {
             return static_cast<ImageEditor &>(openEditorOfNew<ImageObject>("1_")).chooseButton();
         }},
        {"a text's picture",
         [this]() -> QWidget & {
             return toolButton(static_cast<TextEditor &>(openEditorOfNew<TextObject>("0_")), "Image");
         }},
        {"the slide show's",
         [this]() -> QWidget & {
             return static_cast<SlideShowEditor &>(openEditorOfNew<SlideShowObject>("6_")).pictures().addButton();
         }},
        {"the gallery's",
         [this]() -> QWidget & {
             return static_cast<GalleryEditor &>(openEditorOfNew<GalleryObject>("5_")).pictures().addButton();
         }},
        {"the intro page's",
         [this]() -> QWidget & {
             return static_cast<IntroPageEditor &>(openEditorOf(EditedObject(site().PageIntro()))).fileButton();
         }},
        {"the intro page's flag",
         [this]() -> QWidget & {
             return static_cast<IntroPageEditor &>(openEditorOf(EditedObject(site().PageIntro()))).flagButton(1);
         }},
        {"the links' pointer",
         [this]() -> QWidget & { return button(openEditorOf(EditedObject(site().LinkStyle())), "cmdIcon"); }},
        {"the sub-menu's bullet",
         [this]() -> QWidget & { return button(openEditorOf(EditedObject(site().MenuSub())), "cmdBullet"); }, true},
        {"the site's icon",
         [this]() -> QWidget & {
             closeEditor();
             return settings.iconButton();
         }},
        {"the custom model's background",
         [this]() -> QWidget & {
             closeEditor();
             return custom.imageButton();
         }},
    };
    const std::vector<File> chosen = craftedFiles();
    for (const Box &box : boxes) {
        SCOPED_TRACE(box.name);
        for (const File &file : chosen) {
            SCOPED_TRACE(file.what);
            QWidget &choose = box.open();
            prompter.clear();
            prompter.scriptOpenFiles({file.path});
            const ReadCounter choosing;
            QTest::mouseClick(&choose, Qt::LeftButton);
            EXPECT_LT(choosing.bytesRead(), file.judging + (box.previewsACopy ? file.bytes : 0));
            EXPECT_EQ(prompter.openRequests().size(), 1) << "chosen with the box's button";
        }
    }
}

TEST_F(PictureChoicesReadOnceTest, EachEditorOpenedOnAStoredFileJudgesItOnceAndReadsItOnce)
{
    struct Editor
    {
        const char *name;
        // Stores file as the picture of what the editor edits; what it edits.
        std::function<EditedObject(const QString &file)> store;
        // The editor shows the picture in a page of its preview, which reads
        // the copy it is given of the file.
        bool previewsACopy = false;
    };
    int placed = 0;
    const auto key = [&placed](const char *start) { return QString::fromLatin1(start) + QString::number(++placed); };
    const Editor editors[] = {
        {"the image object's",
         [&](const QString &file) {
             ImageObject &image = place<ImageObject>(key("1_"));
             image.setFileName(file);
             return EditedObject(image);
         }},
        {"the slide show's",
         [&](const QString &file) {
             SlideShowObject &show = place<SlideShowObject>(key("6_"));
             auto slide = std::make_unique<SlideItem>();
             slide->setFileName(file);
             show.ListItem().push_back(std::move(slide));
             return EditedObject(show);
         }},
        {"the gallery's",
         [&](const QString &file) {
             GalleryObject &gallery = place<GalleryObject>(key("5_"));
             auto picture = std::make_unique<GalleryItem>();
             picture->setFileName(file);
             gallery.ListItem().push_back(std::move(picture));
             return EditedObject(gallery);
         }},
        {"the intro page's",
         [this](const QString &file) {
             site().PageIntro().setDefault(false);
             site().PageIntro().setFileName(file);
             return EditedObject(site().PageIntro());
         }},
        {"the links' pointer",
         [this](const QString &file) {
             site().LinkStyle().setIcon(file);
             return EditedObject(site().LinkStyle());
         }},
        {"the sub-menu's bullet",
         [this](const QString &file) {
             site().MenuSub().setCustom(true);
             site().MenuSub().setBullet(file);
             return EditedObject(site().MenuSub());
         },
         true},
    };
    const std::vector<File> stored = craftedFiles();
    for (const Editor &editor : editors) {
        SCOPED_TRACE(editor.name);
        for (const File &file : stored) {
            SCOPED_TRACE(file.what);
            closeEditor();
            const EditedObject edited = editor.store(file.path);
            const ReadCounter opening;
            wizard.OpenEditor(edited);
            ASSERT_NE(hosting.HostedForm(), nullptr);
            EXPECT_LT(opening.bytesRead(), file.judging + (editor.previewsACopy ? file.bytes : 0));
        }
    }
}
