// Every box where a picture file is chosen, given crafted files through its
// button and the file chooser, as a user gives them: each choice judges the
// file once and reads it once, whether the box refuses it (files of
// gigabytes) or takes it (pictures of a megabyte that one look reads whole).
// How much the process read tells.

#include "CustomModelPanel.h"
#include "DialogMakers.h"
#include "EditorHostFixture.h"
#include "EditorMakers.h"
#include "GalleryEditor.h"
#include "GalleryObject.h"
#include "ImageEditor.h"
#include "ImageObject.h"
#include "IntroPageEditor.h"
#include "PictureListPanel.h"
#include "ProcessReads.h"
#include "QxButton.h"
#include "SiteSettingsPanel.h"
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

    SiteSettingsPanel settings{wizard, &clientArea};
    CustomModelPanel custom{wizard, &clientArea};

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
    TestFolder files;
    struct File
    {
        const char *what;
        QString path;
        qint64 bytes;
    };
    std::vector<File> chosen;
    for (const TestPictures::HugeFile &huge : TestPictures::everyHugeFile()) {
        const QString path = TestPictures::sparseFile(files.file(QString::fromLatin1(huge.name)), huge.head);
        chosen.push_back({huge.what, path, 0});
    }
    for (const TestPictures::GoodFile &good : TestPictures::megabytePictures())
        chosen.push_back({good.what, files.write(QString::fromLatin1(good.name), good.bytes), good.bytes.size()});
    for (const Box &box : boxes) {
        SCOPED_TRACE(box.name);
        for (const File &file : chosen) {
            SCOPED_TRACE(file.what);
            ASSERT_FALSE(file.path.isEmpty());
            QWidget &choose = box.open();
            prompter.clear();
            prompter.scriptOpenFiles({file.path});
            const ReadCounter choosing;
            QTest::mouseClick(&choose, Qt::LeftButton);
            EXPECT_LT(choosing.bytesRead(), TestPictures::OneLook + (box.previewsACopy ? file.bytes : 0));
            EXPECT_EQ(prompter.openRequests().size(), 1) << "chosen with the box's button";
        }
    }
}
