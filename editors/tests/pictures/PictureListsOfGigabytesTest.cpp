// The slide-show and gallery editors given picture files of gigabytes: each
// chosen one is refused from its header with the editors' notice, and one
// that replaced a picture of the object since it was chosen is neither read
// for its small picture nor for the preview.  How much the process read
// tells, not how long it took.

#include "EditorHostFixture.h"
#include "EditorMakers.h"
#include "ErrorWords.h"
#include "GalleryEditor.h"
#include "GalleryItem.h"
#include "GalleryObject.h"
#include "ImagingView.h"
#include "MessageBoxPrompter.h"
#include "PictureListModel.h"
#include "PictureListPanel.h"
#include "ProcessReads.h"
#include "QxButton.h"
#include "SlideItem.h"
#include "SlideShowEditor.h"
#include "SlideShowObject.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "ThumbnailLoader.h"

#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>

namespace {

class PictureListsOfGigabytesTest : public EditorHostFixture
{
protected:
    PictureListsOfGigabytesTest() { RegisterEditors(); }

    // An object of Kind holding items of those files, placed under a key of
    // its own, and the list of its editor.
    template <typename Kind, typename Item, typename Editor>
    PictureListPanel *openHolding(const QString &keyStart, const QStringList &files)
    {
        Kind &object = place<Kind>(keyStart + QString::number(++m_placed));
        for (const QString &file : files) {
            auto item = std::make_unique<Item>();
            item->setFileName(file);
            object.ListItem().push_back(std::move(item));
        }
        m_filesAfterOk = [&object] {
            QStringList held;
            for (const auto &item : object.ListItem())
                held << item->FileName();
            return held;
        };
        Editor *editor = open<Editor>(object);
        return editor ? &editor->pictures() : nullptr;
    }

    static void waitForThumbnails(PictureListPanel &list)
    {
        if (list.model().thumbnails().pending() > 0) {
            QSignalSpy idle(&list.model().thumbnails(), &ThumbnailLoader::idle);
            EXPECT_TRUE(idle.wait(60'000));
        }
    }

    QStringList filesAfterOk() const { return m_filesAfterOk(); }

    // Each file of group, in the slide show's and the gallery's lists: stored
    // with good, then chosen with it.
    void expectRefusedFromTheirHeader(const QString &good, const std::vector<TestPictures::HugeFile> &group)
    {
        QStringList huge;
        QStringList refusals;
        for (const TestPictures::HugeFile &file : group) {
            huge << TestPictures::sparseFile(sources.file(QString::fromLatin1(file.name)), file.head);
            refusals << ErrorWords::PictureNotLoaded(huge.last(), file.error);
        }
        ASSERT_FALSE(huge.contains(QString()));
        struct Case
        {
            const char *editor;
            std::function<PictureListPanel *(const QStringList &)> open;
        };
        const Case cases[] = {
            {"the slide show's",
             [this](const QStringList &files) {
                 return openHolding<SlideShowObject, SlideItem, SlideShowEditor>(QStringLiteral("6_0"), files);
             }},
            {"the gallery's",
             [this](const QStringList &files) {
                 return openHolding<GalleryObject, GalleryItem, GalleryEditor>(QStringLiteral("5_0"), files);
             }},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.editor);
            prompter.clear();
            // Pictures replaced by such files since they were chosen.
            const ReadCounter opening;
            PictureListPanel *list = c.open(QStringList{good} + huge);
            ASSERT_NE(list, nullptr);
            waitForThumbnails(*list);
            EXPECT_FALSE(list->model().thumbnail(good).isNull());
            for (const QString &file : huge) {
                QTest::keyClick(&list->list(), Qt::Key_Down);
                EXPECT_EQ(list->SelectedRow(), huge.indexOf(file) + 1);
                EXPECT_TRUE(list->preview().isHidden()) << "nothing to show";
                EXPECT_TRUE(list->model().thumbnail(file).isNull());
            }
            // Each file judged once, for its small picture: the preview does
            // not look at it again.
            EXPECT_LT(opening.bytesRead(), qint64(huge.size()) * TestPictures::OneLook);
            EXPECT_TRUE(prompter.shown().isEmpty()) << "a stored picture that cannot be shown keeps quiet";

            // Chosen with "Aggiungi...", in one choice with a good one.
            QTest::keyClick(&list->list(), Qt::Key_Home);
            prompter.scriptOpenFiles(huge + QStringList{good});
            const ReadCounter adding;
            QTest::mouseClick(&list->addButton(), Qt::LeftButton);
            EXPECT_LT(adding.bytesRead(), qint64(huge.size()) * TestPictures::OneLook);
            ASSERT_EQ(prompter.shown().size(), 1);
            EXPECT_EQ(prompter.shown()[0].text, refusals.join(QStringLiteral("\n\n")));
            const std::unique_ptr<QMessageBox> notice = MessageBoxPrompter::MessageBox(prompter.shown()[0], nullptr);
            notice->show();
            notice->grab().save(EditorScreenshotPath(QStringLiteral("picture-list-gigabytes-refused.png")));
            ASSERT_TRUE(ok());
            EXPECT_EQ(filesAfterOk(), QStringList({good, good}) + huge) << "only the good one added, after the first";
        }
    }

    TestFolder sources;

private:
    int m_placed = 0;
    std::function<QStringList()> m_filesAfterOk;
};

} // namespace

TEST_F(PictureListsOfGigabytesTest, AreRefusedFromTheirHeaderWhenAddedAndNotReadWhenStored)
{
    const QString good = sources.file(QStringLiteral("buona.png"));
    ASSERT_TRUE(TestPictures::photo(64, 48).save(good));
    // A list of each group, whose reading is counted together.
    for (const std::vector<TestPictures::HugeFile> &group : {TestPictures::hugeFiles(), TestPictures::paddedPictures()})
        expectRefusedFromTheirHeader(good, group);
}
