// The slide-show editor opened as the program opens it: the slides' list
// and its buttons, the file chooser's order, the Delete key, the slide
// dialog, the settings with their ranges, the frame preview and what Ok,
// Test and Annulla leave in the object.

#include "SlideShowEditor.h"

#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "EditorHostFixture.h"
#include "EditorMakers.h"
#include "ErrorWords.h"
#include "ImagingView.h"
#include "NumberBox.h"
#include "PictureListModel.h"
#include "PictureListPanel.h"
#include "PreviewPicture.h"
#include "QStringPrinter.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "Twips.h"
#include "ScriptedSlideDialog.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "ThumbnailLoader.h"
#include "UiTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// The tests fill show before openEditor(), work on the editor, then look at show again. Ok and
// cancel close the editor, so a test that goes on takes a new pointer from openEditor() and no
// longer uses the old one.
class SlideShowEditorTest : public EditorHostFixture
{
protected:
    // The base class and the members come first, so the site has its columns and show lies on the
    // home page before this body runs. Registering here comes before the first openEditor() of a
    // test.
    SlideShowEditorTest() { RegisterEditors(); }

    // A small picture file in the test's folder.
    QString picture(const QString &name, int width = 64, int height = 48, unsigned seed = 1)
    {
        // A picture that cannot be saved is reported here, but the path is still returned and the
        // test runs on.
        const QString path = sources.file(name);
        EXPECT_TRUE(TestPictures::photo(width, height, seed).save(path));
        return path;
    }

    void addSlide(const QString &path, const QString &caption = QString())
    {
        // The slide goes straight into the object, not into an open editor, so the calls belong
        // before openEditor(). The path need not exist: some tests give names such as /foto/1.jpg
        // on purpose.
        auto slide = std::make_unique<SlideItem>();
        slide->setFileName(path);
        slide->setDescription(caption);
        show.ListItem().push_back(std::move(slide));
    }

    // Gives nullptr when another form or none is shown, hence the ASSERT_NE that follows most
    // calls.
    SlideShowEditor *openEditor() { return open<SlideShowEditor>(show); }

    // Reads the stored object. While an editor is open it shows what was stored last, which is how
    // the tests tell the editor's copy from the object.
    static QStringList captionsOf(const SlideShowObject &object)
    {
        QStringList captions;
        for (const auto &each : object.ListItem())
            captions.append(each->Description());
        return captions;
    }
    static QStringList filesOf(const SlideShowObject &object)
    {
        QStringList files;
        for (const auto &each : object.ListItem())
            files.append(each->FileName());
        return files;
    }
    // The counterpart of filesOf() for the open editor: the rows come from its list model and
    // include changes not yet stored.
    static QStringList rowsOf(const SlideShowEditor &editor)
    {
        QStringList rows;
        const PictureListModel &list = editor.pictures().model();
        for (int row = 0; row < list.rowCount(); ++row)
            rows.append(list.data(list.index(row), Qt::DisplayRole).toString());
        return rows;
    }

    static void click(QxButton &button) { QTest::mouseClick(&button, Qt::LeftButton); }
    static void showSettings(SlideShowEditor &editor) { click(editor.panelButton(SlideShowEditor::SettingsPanel)); }
    // Types text over a number box and leaves it.
    static void type(NumberBox &box, const QString &text)
    {
        // The old text is selected first so that the keys replace it; otherwise 900 typed into a
        // box holding 640 would mix with the old digits. commitTypedText() then does what leaving
        // the box would do.
        box.box().setFocus();
        box.box().selectAll();
        QTest::keyClicks(&box.box(), text);
        box.commitTypedText();
    }

    // Holds the files that picture() and the tests write.
    TestFolder sources;
    // The home page owns the object and this is only a reference to it. It stays good while
    // editors come and go.
    SlideShowObject &show = place<SlideShowObject>(QStringLiteral("6_00"));
};

} // namespace

// Values put into the object must come out again in the controls of both panels, on the way from
// the list to the settings and back.
TEST_F(SlideShowEditorTest, OpensOnTheListWithTheFirstSlideChosenAndShown)
{
    // The first picture is wider than it is high, so the frame's width and not its height decides
    // the size checked below.
    const QString first = picture(QStringLiteral("porto.png"), 300, 200, 1);
    addSlide(first, QStringLiteral("Il porto"));
    addSlide(picture(QStringLiteral("faro.png"), 120, 240, 2));
    addSlide(picture(QStringLiteral("molo.png"), 64, 48, 3));
    // These settings differ from those of a new show (margin 5, 640 x 480, effect 0, delay 5), so
    // a control that was never filled from the object would be noticed.
    show.setBorderWidth(12);
    show.setBackColor(0x00804020);
    // With no inner colour the frame preview has to fall back to the form's colour, which is
    // checked at the end.
    show.setForeColor(NoColor);
    show.setWidth(500);
    show.setHeight(375);
    show.setEffect(12);
    show.setAutoDelay(7);
    show.setEnableFullScreen(true);
    SlideShowEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->titleLabel().text(), GetResText(5556));
    EXPECT_EQ(editor->explanationLabel().text(), GetResText(6056));
    EXPECT_EQ(editor->panelButton(0).Caption(), QStringLiteral("Elenco"));
    EXPECT_EQ(editor->panelButton(1).Caption(), QStringLiteral("Impostazioni"));
    PictureListPanel &list = editor->pictures();
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.SelectedRow(), 0);
    // The window's own focus widget is asked, because that answer does not depend on the window
    // being the active one.
    EXPECT_EQ(list.list().window()->focusWidget(), &list.list());
    EXPECT_TRUE(list.addButton().Enabled());
    EXPECT_TRUE(list.removeButton().Enabled());
    // Row 0 of three: nothing above it to change places with, but two rows below.
    EXPECT_FALSE(list.upButton().Enabled());
    EXPECT_TRUE(list.downButton().Enabled());
    EXPECT_TRUE(list.settingsButton().Enabled());
    EXPECT_EQ(list.settingsButton().Caption(), QStringLiteral("Proprietà..."));
    // The picture fitted into the frame, never enlarged, in its proportions.
    EXPECT_EQ(list.shownFile(), first);
    // At 15 twips to the pixel the width is 3855 / 15 = 257 and the height 2570 / 15 = 171.3, cut
    // to 171.
    EXPECT_FALSE(list.preview().isHidden());
    // 300 x 200 pixels in a frame leaving 3855 x 4455 twips: 3855 x 2570.
    EXPECT_EQ(list.preview().size(), QSize(257, 171));
    // The picture starts 120 twips, that is 8 pixels, inside the frame's left edge. The sum is
    // made in twips and turned into pixels once.
    EXPECT_EQ(list.preview().x(), TwipsToPixel(list.frameTwips().left() + 120));
    // Every entry gets its small picture.
    if (list.model().thumbnails().pending() > 0) {
        // Waited for only while something is pending: with the work already done no further idle
        // signal need come, and the wait would run out after 30 seconds.
        QSignalSpy idle(&list.model().thumbnails(), &ThumbnailLoader::idle);
        ASSERT_TRUE(idle.wait(30000));
    }
    // Small pictures are looked up by the file's path, not by the row.
    EXPECT_FALSE(list.model().thumbnail(first).isNull());
    editor->grab().save(EditorScreenshotPath(QStringLiteral("slideshow-editor-list.png")));

    showSettings(*editor);
    EXPECT_EQ(editor->explanationLabel().text(), GetResText(6156));
    EXPECT_EQ(editor->marginBox().value(), 12);
    EXPECT_EQ(editor->marginBox().box().text(), QStringLiteral("12"));
    EXPECT_EQ(editor->outerColourButton().BackColor(), 0x00804020u);
    EXPECT_EQ(editor->innerColourButton().BackColor(), NoColor);
    EXPECT_EQ(editor->widthBox().value(), 500);
    EXPECT_EQ(editor->heightBox().value(), 375);
    // The index counts from 0 and the number in the caption from 1, so index 12 reads "13".
    EXPECT_EQ(editor->effectList().count(), 49);
    EXPECT_EQ(editor->effectList().currentIndex(), 12);
    EXPECT_EQ(editor->effectList().currentText(), QStringLiteral("13 - Dissolvenza incrociata"));
    EXPECT_EQ(editor->delayBox().value(), 7);
    EXPECT_TRUE(editor->fullScreenCheck().isChecked());
    // The tick can be reached because this show does not play by itself.
    EXPECT_TRUE(editor->fullScreenCheck().isEnabled());
    EXPECT_FALSE(editor->autoStartCheck().isChecked());
    // The frame preview: the band in the outer colour, the inside as the form.
    const QImage &frame = editor->framePreview().image();
    // With a margin of 12, x = 6 lies in the middle of the band; (106, 90) is the centre of the
    // 213 x 181 picture.
    EXPECT_EQ(frame.size(), QSize(213, 181));
    EXPECT_EQ(frame.pixelColor(6, 90), ToQColor(0x00804020));
    EXPECT_EQ(frame.pixelColor(106, 90), ToQColor(0x00F8F8F8));
    editor->grab().save(EditorScreenshotPath(QStringLiteral("slideshow-editor-settings.png")));

    // The explanation belongs to the panel, so going back must bring the list's text back too.
    click(editor->panelButton(SlideShowEditor::ListPanel));
    EXPECT_EQ(editor->explanationLabel().text(), GetResText(6056));
}

// The number in a caption is the index plus one, padded with a blank to two places: index 8 gives
// " 9" and index 9 gives "10".
TEST_F(SlideShowEditorTest, TheEffectListReadsAsTheWindowHasAlwaysShownIt)
{
    // Needs no open editor. The size is asserted first because the lookups below go up to index
    // 48.
    const QStringList captions = SlideShowEditor::EffectCaptions();
    ASSERT_EQ(captions.size(), 49);
    EXPECT_EQ(captions.at(0), QStringLiteral(" 1 - Apertura verticale"));
    EXPECT_EQ(captions.at(8), QStringLiteral(" 9 - Scacchiera verso l'alto"));
    EXPECT_EQ(captions.at(9), QStringLiteral("10 - Scacchiera verso il basso"));
    EXPECT_EQ(captions.at(38), QStringLiteral("39 - Sposta sotto"));
    EXPECT_EQ(captions.at(48), QStringLiteral("49 - Diagonale dal basso a destra"));
}

// With no slides there is no chosen row, and Ok must still work and leave the settings alone.
TEST_F(SlideShowEditorTest, AnEmptyShowOffersOnlyAddAndIsStoredWithoutContent)
{
    SlideShowEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    PictureListPanel &list = editor->pictures();
    // -1 stands for no row chosen.
    EXPECT_EQ(list.SelectedRow(), -1);
    EXPECT_TRUE(list.addButton().Enabled());
    for (QxButton *each : {&list.removeButton(), &list.upButton(), &list.downButton(), &list.settingsButton()})
        EXPECT_FALSE(each->Enabled());
    EXPECT_TRUE(list.preview().isHidden());
    // A cancelled chooser changes nothing.
    click(list.addButton());
    // No files were scripted for the prompter, which then answers as a chooser that was closed.
    EXPECT_EQ(list.count(), 0);
    // Ok agrees to an empty list: the object is marked for rebuilding but does not count as
    // filled.
    ASSERT_TRUE(ok());
    EXPECT_FALSE(show.Filled());
    EXPECT_TRUE(show.ReBuild());
    // A new show's settings go back as they came.
    EXPECT_EQ(show.BorderWidth(), 5);
    // Nobody opened the settings panel, so these numbers have gone from the object into the
    // controls and back untouched.
    EXPECT_EQ(show.Width(), 640);
    EXPECT_EQ(show.Height(), 480);
    EXPECT_EQ(show.AutoDelay(), 5);
    EXPECT_EQ(show.Effect(), 0);
    EXPECT_EQ(show.BackColor(), 0x00E0E0E0u);
    EXPECT_EQ(show.ForeColor(), 0x00E0E0E0u);
}

// New files are put in behind the chosen row in the order of the chooser, and the row chosen
// afterwards is that of the last one.
TEST_F(SlideShowEditorTest, ChosenFilesGoAfterTheChosenEntryAndTheLastIsShown)
{
    QStringList before;
    for (int i = 1; i <= 4; ++i)
        before.append(picture(QStringLiteral("%1.png").arg(i), 40, 30, unsigned(i)));
    for (const QString &each : before)
        addSlide(each, QFileInfo(each).baseName());
    SlideShowEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    PictureListPanel &list = editor->pictures();
    // With row 1 chosen the three new files take rows 2, 3 and 4, and the old rows 2 and 3 move to
    // 5 and 6.
    list.selectRow(1);
    // The bar in the second name must not split it: it has to arrive as one file.
    const QStringList chosen{picture(QStringLiteral("x.png")), picture(QStringLiteral("y|z.png")),
                             picture(QStringLiteral("w.png"))};
    prompter.scriptOpenFiles(chosen);
    click(list.addButton());
    // Asserted before the request is read, since at(0) needs one to be there.
    ASSERT_EQ(prompter.openRequests().size(), 1);
    const Prompter::OpenFileRequest &request = prompter.openRequests().at(0);
    EXPECT_EQ(request.title, GetResText(3008));
    EXPECT_EQ(request.selection, Prompter::FileSelection::Multiple);
    EXPECT_TRUE(request.filter.contains(QStringLiteral("*.jpg"))) << request.filter.toStdString();
    EXPECT_TRUE(request.filter.startsWith(QStringLiteral("Tutti i formati grafici"))) << request.filter.toStdString();

    // Row 1 plus three files makes 4, the last file added.
    EXPECT_EQ(list.SelectedRow(), 4);
    EXPECT_EQ(list.shownFile(), chosen.at(2));
    EXPECT_EQ(list.list().window()->focusWidget(), &list.list());
    ASSERT_TRUE(ok());
    EXPECT_EQ(filesOf(show), (QStringList{before[0], before[1], chosen[0], chosen[1], chosen[2], before[2], before[3]}));
    // The new slides start without a caption; the file's name is not used for one.
    EXPECT_EQ(captionsOf(show), (QStringList{"1", "2", "", "", "", "3", "4"}));
    EXPECT_TRUE(show.Filled());
    // The three new slides must not take over a link from their neighbours.
    for (int row : {2, 3, 4})
        EXPECT_EQ(show.ListItem()[std::size_t(row)]->Link().Action(), Link::None);
}

// Caption and link belong to the slide and have to travel with it, although the rows show only the
// file.
TEST_F(SlideShowEditorTest, UpAndDownMoveASlideWithItsCaptionAndLink)
{
    // These files do not exist. Moving rows does not depend on a picture that can be read.
    for (int i = 1; i <= 3; ++i)
        addSlide(QStringLiteral("/foto/%1.jpg").arg(i), QStringLiteral("Foto %1").arg(i));
    // Only the second slide has a link, so it can be recognised wherever it ends up.
    show.ListItem()[1]->Link().setAction(Link::Email);
    show.ListItem()[1]->Link().setData(QStringLiteral("info@esempio.it"));
    SlideShowEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    PictureListPanel &list = editor->pictures();
    list.selectRow(1);
    // Rows 0 and 1 change places and the choice goes along with the slide, from row 1 to row 0.
    click(list.upButton());
    EXPECT_EQ(list.SelectedRow(), 0);
    EXPECT_FALSE(list.upButton().Enabled()) << "the first cannot go up";
    EXPECT_EQ(rowsOf(*editor), (QStringList{"/foto/2.jpg", "/foto/1.jpg", "/foto/3.jpg"}));
    // From row 0 down to row 2: the order goes 2 1 3, then 1 2 3, then 1 3 2.
    click(list.downButton());
    click(list.downButton());
    EXPECT_EQ(list.SelectedRow(), 2);
    EXPECT_FALSE(list.downButton().Enabled()) << "the last cannot go down";
    EXPECT_TRUE(list.upButton().Enabled());
    // Nothing reaches the object before Ok.
    EXPECT_EQ(captionsOf(show), (QStringList{"Foto 1", "Foto 2", "Foto 3"}));
    ASSERT_TRUE(ok());
    EXPECT_EQ(captionsOf(show), (QStringList{"Foto 1", "Foto 3", "Foto 2"}));
    // Looked up at index 2, where the moved slide is stored after Ok.
    const Link &moved = show.ListItem()[2]->Link();
    EXPECT_EQ(moved.Action(), Link::Email);
    EXPECT_EQ(moved.Data(), QStringLiteral("info@esempio.it"));
}

// The same key is sent to a number box, a check box and the list, and only the list may lose a
// slide.
TEST_F(SlideShowEditorTest, DeleteRemovesTheChosenSlideOnlyFromTheListAndOnlyWhileTheListHasTheFocus)
{
    const QString kept = picture(QStringLiteral("resta.png"));
    const QString gone = picture(QStringLiteral("via.png"));
    addSlide(kept, QStringLiteral("resta"));
    addSlide(gone, QStringLiteral("via"));
    SlideShowEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    PictureListPanel &list = editor->pictures();
    // The second row is chosen and stays chosen while the other panel is shown, so a Delete that
    // went astray would have something to remove.
    list.selectRow(1);

    // In a number box Delete deletes a digit.
    showSettings(*editor);
    // The delay of a new show is 5, a single digit, so one Delete empties the box.
    NumberBox &delay = editor->delayBox();
    delay.box().setFocus();
    // Delete takes the character after the cursor, so the cursor must stand before the digit.
    delay.box().setCursorPosition(0);
    QTest::keyClick(&delay.box(), Qt::Key_Delete);
    EXPECT_EQ(delay.box().text(), QString());
    EXPECT_EQ(list.count(), 2);
    // On a check box it does nothing at all.
    editor->fullScreenCheck().setFocus();
    QTest::keyClick(&editor->fullScreenCheck(), Qt::Key_Delete);
    EXPECT_EQ(list.count(), 2);

    click(editor->panelButton(SlideShowEditor::ListPanel));
    // The focus is set on the list itself, since showing the panel is not what this test is about.
    list.list().setFocus();
    QTest::keyClick(&list.list(), Qt::Key_Delete);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.SelectedRow(), 0) << "the one before is chosen";
    EXPECT_TRUE(QFile::exists(gone)) << "no file is touched";
    // Removes the last slide, after which there is no picture left to show.
    QTest::keyClick(&list.list(), Qt::Key_Delete);
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(list.preview().isHidden());
    QTest::keyClick(&list.list(), Qt::Key_Delete); // nothing chosen: nothing happens
    EXPECT_TRUE(QFile::exists(kept));

    // The same file added again shows again.
    prompter.scriptOpenFiles({gone});
    // Works only because the file outlived its slide: Delete took the entry and left the file on
    // the disk.
    click(list.addButton());
    EXPECT_EQ(list.shownFile(), gone);
    EXPECT_FALSE(list.preview().isHidden());
    ASSERT_TRUE(ok());
    EXPECT_EQ(filesOf(show), QStringList{gone});
    // The shortest delay is 2, as the ranges test shows with a typed 1.
    EXPECT_EQ(show.AutoDelay(), 2) << "the emptied delay counts as 0, held to the shortest";
}

// One readable file stands between three bad ones, to show that a failure neither stops the rest
// nor takes the good file with it.
TEST_F(SlideShowEditorTest, AChosenFileThatCannotBeReadIsNamedWithWhyAndNotAdded)
{
    const QString good = picture(QStringLiteral("buona.png"));
    // A JPEG whose header reads but whose data is refused, so a look at the header alone would let
    // it through.
    const QString damaged = sources.write(QStringLiteral("rotta.jpg"), TestPictures::damagedJpeg());
    // The extension promises a picture that the content does not hold.
    const QString text = sources.write(QStringLiteral("testo.png"), "non una foto");
    const QString large = picture(QStringLiteral("grande.png"), 200, 150);
    SlideShowEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    PictureListPanel &list = editor->pictures();
    // The limit comes after the files are written and lies between them: 64 x 48 is 3072 pixels,
    // 200 x 150 is 30,000.
    const TestPictures::PixelLimitScope limit(20'000);
    prompter.scriptOpenFiles({damaged, good, text, large});
    click(list.addButton());
    // The failures are gathered into a single message, not shown one by one.
    ASSERT_EQ(prompter.shown().size(), 1);
    // One paragraph for a failed file, in the order chosen, with an empty line between them. The
    // picture over the limit gives its own reason.
    EXPECT_EQ(prompter.shown()[0].text, QStringList({ErrorWords::PictureNotLoaded(damaged, AppError::InvalidPicture),
                                                     ErrorWords::PictureNotLoaded(text, AppError::InvalidPicture),
                                                     ErrorWords::PictureNotLoaded(large, AppError::PictureTooLarge)})
                                            .join(QStringLiteral("\n\n")));
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.shownFile(), good);
    ASSERT_TRUE(ok());
    EXPECT_EQ(filesOf(show), QStringList{good});

    // Nothing readable: nothing added.
    SlideShowEditor *again = openEditor();
    // Forgets the first message, so the count below starts from nothing.
    prompter.clear();
    prompter.scriptOpenFiles({damaged});
    click(again->pictures().addButton());
    EXPECT_EQ(prompter.shown().size(), 1);
    // The one slide is the good one stored by the Ok above.
    EXPECT_EQ(again->pictures().count(), 1);
}

// A slide already in the show is not thrown out when its file fails, unlike a newly chosen file.
// The trouble goes to the error log and no message appears.
TEST_F(SlideShowEditorTest, APictureThatCannotBeShownKeepsItsEntryAndTheEditorQuiet)
{
    const QString broken = sources.write(QStringLiteral("rotta.jpg"), "non una foto");
    addSlide(broken);
    // Only the path is made here and nothing is written, so this file is missing.
    addSlide(sources.file(QStringLiteral("sparita.jpg")));
    SlideShowEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    PictureListPanel &list = editor->pictures();
    EXPECT_EQ(list.count(), 2);
    EXPECT_TRUE(list.preview().isHidden());
    // Empty although row 0 is chosen: it names the file being shown, not the one chosen.
    EXPECT_EQ(list.shownFile(), QString());
    list.selectRow(1);
    EXPECT_TRUE(list.preview().isHidden());
    EXPECT_TRUE(prompter.shown().isEmpty()) << "no message";
    EXPECT_TRUE(ErrorLogText().contains(broken)) << ErrorLogText().toStdString();
    ASSERT_TRUE(ok());
    EXPECT_EQ(show.ListItem().size(), 2u);
}

// The ranges are tried from both sides: width 10 to 762, delay 2 to 60, height up to 1280, margin
// 0 to 65.
TEST_F(SlideShowEditorTest, NumbersTypedOutsideTheirRangesAreHeldToThem)
{
    SlideShowEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    showSettings(*editor);
    struct Case
    {
        // The box, the keys typed into it and the value it must settle on.
        NumberBox *box;
        const char *typed;
        int value;
    };
    // 1280 and 0 are limits themselves and must pass unchanged. The last number given to a box is
    // also what Ok stores at the end.
    const QList<Case> cases{
        {&editor->widthBox(), "900", 762},   {&editor->widthBox(), "5", 10},
        {&editor->heightBox(), "2000", 1280}, {&editor->heightBox(), "1280", 1280},
        {&editor->delayBox(), "1", 2},       {&editor->delayBox(), "61", 60},
        {&editor->marginBox(), "99", 65},    {&editor->marginBox(), "0", 0},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.typed);
        type(*each.box, QString::fromLatin1(each.typed));
        // Value and text are both checked, so a box cannot go on showing 900 while it holds 762.
        EXPECT_EQ(each.box->value(), each.value);
        EXPECT_EQ(each.box->box().text(), QString::number(each.value));
    }
    // A letter cannot be typed.
    type(editor->delayBox(), QStringLiteral("1a5"));
    // The letter is dropped and the digits around it join to 15, which is within the range.
    EXPECT_EQ(editor->delayBox().value(), 15);
    // A number typed just before Ok counts.
    editor->widthBox().box().setFocus();
    // Typed without type(), so nothing has committed the text when Ok is pressed; Ok has to fetch
    // it from the box.
    editor->widthBox().box().selectAll();
    QTest::keyClicks(&editor->widthBox().box(), QStringLiteral("333"));
    ASSERT_TRUE(ok());
    EXPECT_EQ(show.Width(), 333);
    EXPECT_EQ(show.Height(), 1280);
    EXPECT_EQ(show.AutoDelay(), 15);
    EXPECT_EQ(show.BorderWidth(), 0);
}

// Playing by itself only disables the full-screen tick. Its value is kept, stored, and usable
// again afterwards.
TEST_F(SlideShowEditorTest, PlayingByItselfTakesTheFullScreenTickOutOfReachWithoutClearingIt)
{
    show.setEnableFullScreen(true);
    SlideShowEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    showSettings(*editor);
    // Clicked near the left edge, where the tick is: a check box takes clicks only on its tick and
    // caption, and its middle may lie beyond both.
    QTest::mouseClick(&editor->autoStartCheck(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(editor->autoStartCheck().isChecked());
    EXPECT_FALSE(editor->fullScreenCheck().isEnabled());
    EXPECT_TRUE(editor->fullScreenCheck().isChecked());
    // Test stores but leaves the editor open, so the same editor goes on below.
    EXPECT_TRUE(test());
    EXPECT_TRUE(show.AutoStart());
    EXPECT_TRUE(show.EnableFullScreen());
    // The second click takes the self-start back, and only then can the other box be clicked.
    QTest::mouseClick(&editor->autoStartCheck(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(editor->fullScreenCheck().isEnabled());
    QTest::mouseClick(&editor->fullScreenCheck(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(ok());
    EXPECT_FALSE(show.AutoStart());
    EXPECT_FALSE(show.EnableFullScreen());

    // Opened on a show that plays by itself, the tick starts out of reach.
    show.setAutoStart(true);
    show.setEnableFullScreen(true);
    // This time the state must come from the object alone, without a click.
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->fullScreenCheck().isEnabled());
    EXPECT_TRUE(editor->fullScreenCheck().isChecked());
}

// The preview is read pixel by pixel, at a height of 90 in the middle of the picture.
TEST_F(SlideShowEditorTest, TheFramePreviewFollowsTheMarginAndTheColoursChosen)
{
    // Two different colours, so band and inside cannot be taken for one another.
    show.setBackColor(0x000000FF);
    show.setForeColor(0x0000FF00);
    SlideShowEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    showSettings(*editor);
    // Fetches the image again on each call, because a margin or a colour chosen in between changes
    // it.
    const auto at = [editor](int x, int y) { return editor->framePreview().image().pixelColor(x, y); };
    EXPECT_EQ(at(3, 90), ToQColor(0x000000FF)) << "margin 5: the band";
    type(editor->marginBox(), QStringLiteral("0"));
    EXPECT_EQ(at(3, 90), ToQColor(0x0000FF00)) << "no band";
    type(editor->marginBox(), QStringLiteral("65"));
    // A margin of 65 covers x = 0 to 64, so this is the last column of the band.
    EXPECT_EQ(at(64, 90), ToQColor(0x000000FF));
    EXPECT_EQ(at(100, 90), ToQColor(0x0000FF00));

    // "No colour" chosen for the inside.
    prompter.scriptDialog([](QDialog &dialog) {
        // The cast to a reference throws if another dialog was opened, so the answer cannot go to
        // the wrong window.
        auto &picker = dynamic_cast<ColorPickerWindow &>(dialog);
        EXPECT_TRUE(picker.picker().showsInvisible());
        const QPoint centre = picker.picker().invisibleRect().center();
        QTest::mousePress(&picker, Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseRelease(&picker, Qt::LeftButton, Qt::NoModifier, centre);
    });
    // The picker is modal, which is why its answer had to be scripted before this click.
    QTest::mouseClick(&editor->innerColourButton(), Qt::LeftButton);
    EXPECT_EQ(editor->innerColourButton().BackColor(), NoColor);
    EXPECT_EQ(at(100, 90), ToQColor(0x00F8F8F8));
    // A closed picker changes nothing.
    QTest::mouseClick(&editor->outerColourButton(), Qt::LeftButton);
    // No answer was scripted for this picker, so it closed without a choice.
    EXPECT_EQ(editor->outerColourButton().BackColor(), 0x000000FFu);
    ASSERT_TRUE(ok());
    EXPECT_EQ(show.ForeColor(), NoColor);
    EXPECT_EQ(show.BorderWidth(), 65);
}

// There are two stages: the dialog's Ok changes the editor's copy, and only the editor's Ok
// carries that copy into the object.
TEST_F(SlideShowEditorTest, TheSlideDialogEditsTheCopyAndOnlyOkOfTheEditorKeepsIt)
{
    addSlide(QStringLiteral("/foto/uno.jpg"), QStringLiteral("Prima"));
    addSlide(QStringLiteral("/foto/due.jpg"), QStringLiteral("Seconda"));
    // Has to be there before a slide dialog is opened: it answers them and records what they
    // showed.
    ScriptedSlideDialog dialogs;
    SlideShowEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    PictureListPanel &list = editor->pictures();
    list.selectRow(1);

    // Cancelled: nothing changes.
    dialogs.add({false, QStringLiteral("Non salvare"), false});
    click(list.settingsButton());
    // The first value of the scripted answer is false, which closes the dialog as cancelled.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).controls.txtDescr, QStringLiteral("Seconda"));
    EXPECT_EQ(dialogs.shown().at(0).controls.txtLink, GetResText(3901));
    EXPECT_EQ(dialogs.shown().at(0).site, &site()) << "the link editor offers the page's site";

    // Confirmed, by a double click on the entry.
    dialogs.add({true, QStringLiteral("Il faro"), false});
    // The rectangle is in the viewport's coordinates, which is also where the clicks are sent.
    const QPoint entry = list.list().visualRect(list.model().index(1)).center();
    // The first click of the two is a click of its own.
    QTest::mouseClick(list.list().viewport(), Qt::LeftButton, {}, entry);
    QTest::mouseDClick(list.list().viewport(), Qt::LeftButton, {}, entry);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(show.ListItem()[1]->Description(), QStringLiteral("Seconda")) << "the object waits for Ok";
    EXPECT_EQ(rowsOf(*editor), (QStringList{"/foto/uno.jpg", "/foto/due.jpg"}));

    // Drops the copy, including the caption the dialog had confirmed.
    cancel();
    EXPECT_EQ(captionsOf(show), (QStringList{"Prima", "Seconda"}));

    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // The same change once more from a fresh editor, this time kept by Ok.
    editor->pictures().selectRow(1);
    dialogs.add({true, QStringLiteral("Il faro"), false});
    click(editor->pictures().settingsButton());
    ASSERT_TRUE(ok());
    EXPECT_EQ(captionsOf(show), (QStringList{"Prima", "Il faro"}));
}
