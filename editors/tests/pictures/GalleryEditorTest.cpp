// The gallery editor opened as the program opens it: a new gallery's
// settings, the frame's look as a plain box or as the build's background
// picture (and what the renderer is given for it), the thumbnail's place,
// the pop-up fields, the picture dialog and what Ok stores.

#include "GalleryEditor.h"

#include "Button3DWidget.h"
#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "EditorHostFixture.h"
#include "EditorMakers.h"
#include "ErrorWords.h"
#include "NumberBox.h"
#include "PictureListModel.h"
#include "PictureListPanel.h"
#include "PreviewPicture.h"
#include "QStringPrinter.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "ScriptedGalleryItemDialog.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "ThumbnailLoader.h"
#include "UiTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using PicturePreviews::ButtonLook;

// The tests share one course: set values on the placed gallery, open the editor on it, work its
// controls, then call ok() and read the same gallery back. Values have to be set before
// openEditor(), because the editor's fields are read right after opening and are expected to show
// them already.
class GalleryEditorTest : public EditorHostFixture
{
protected:
    // GoogleTest builds a new fixture object for each test, so this runs again before each body
    // and ahead of any openEditor().
    GalleryEditorTest() { RegisterEditors(); }

    // Opens the editor with a renderer that records what it is given and
    // then draws as the build does.
    GalleryEditor *openEditor()
    {
        // A null result is handed on, not reported here; the tests stop on it with ASSERT_NE
        // before they use the pointer.
        GalleryEditor *editor = open<GalleryEditor>(gallery);
        if (editor != nullptr) {
            // The renderer goes in only after open() has returned, so looks holds nothing that was
            // drawn during the opening itself. The lambda writes to a fixture member and must not
            // be called once the fixture is gone.
            editor->setFrameRenderer([this](Button3D &control, const ButtonLook &look) {
                // Noted before it is drawn, so looks.last() belongs to the picture now in the
                // control.
                looks.append(look);
                PicturePreviews::ApplyButtonLook(control, look);
            });
        }
        return editor;
    }

    static void click(QxButton &button) { QTest::mouseClick(&button, Qt::LeftButton); }
    static void showSettings(GalleryEditor &editor) { click(editor.panelButton(GalleryEditor::SettingsPanel)); }
    // Selecting everything first makes the keys replace the old number instead of adding to it.
    // The commit comes last because the tests read the value once it has been brought into range:
    // "25" typed into the margin box reads back as 20.
    static void type(NumberBox &box, const QString &text)
    {
        box.box().setFocus();
        box.box().selectAll();
        QTest::keyClicks(&box.box(), text);
        box.commitTypedText();
    }
    // QTest clicks the centre of a widget unless told otherwise, and a check box wider than its
    // text need not react there. The point 5,5 stays near the left end, where the tick is drawn.
    static void tick(QCheckBox &box) { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 5)); }

    // The picker's answer: "no colour" when it is offered (and noted), else closed.
    void answerNoColour(bool *offered)
    {
        // Only stores the script; the dialog runs it when it opens, so this call must come before
        // the click on the colour button. The bool has to live until then. The cast to a reference
        // throws if some other dialog turns up.
        prompter.scriptDialog([offered](QDialog &dialog) {
            auto &picker = dynamic_cast<ColorPickerWindow &>(dialog);
            *offered = picker.picker().showsInvisible();
            // Leaving here presses nothing in the picker, and the button is then expected to keep
            // its colour.
            if (!*offered)
                return;
            // The events below go to the window, not to the inner picker, so the centre of this
            // rectangle is taken as a position in the window as it stands.
            const QPoint centre = picker.picker().invisibleRect().center();
            QTest::mousePress(&picker, Qt::LeftButton, Qt::NoModifier, centre);
            QTest::mouseRelease(&picker, Qt::LeftButton, Qt::NoModifier, centre);
        });
    }

    // Gives back the full path, ready for scriptOpenFiles(). The save is checked with EXPECT_TRUE
    // because GoogleTest's ASSERT macros cannot be used in a function that returns a value.
    QString picture(const QString &name, int width = 64, int height = 48, unsigned seed = 1)
    {
        const QString path = sources.file(name);
        EXPECT_TRUE(TestPictures::photo(width, height, seed).save(path));
        return path;
    }

    TestFolder sources;
    // A member initialiser, so the gallery is placed after the base fixture is built and before
    // the constructor body registers the editors. Being a reference, it shows what ok() stored
    // without being fetched again.
    GalleryObject &gallery = place<GalleryObject>(QStringLiteral("5_00"));
    // One entry for each call of the renderer, oldest first. An empty list means that no button
    // picture was asked for since the editor opened.
    QList<ButtonLook> looks;
};

} // namespace

// One readable and one damaged file are chosen together. The damaged one leads to a single message
// and is left out, while the good one is still added and stored.
TEST_F(GalleryEditorTest, AChosenFileThatCannotBeReadIsNamedAndNotAdded)
{
    // The list panel is the slide show's: this is the gallery's side of it.
    const QString good = picture(QStringLiteral("buona.png"));
    const QString damaged = sources.write(QStringLiteral("rotta.jpg"), TestPictures::damagedJpeg());
    GalleryEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // The answer to the file chooser must be waiting before the click, which opens the chooser and
    // adds the files before it returns.
    prompter.scriptOpenFiles({good, damaged});
    click(editor->pictures().addButton());
    // An ASSERT, because the next line reads entry 0 and would run past the end of an empty list.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, ErrorWords::PictureNotLoaded(damaged, AppError::InvalidPicture));
    ASSERT_TRUE(ok());
    ASSERT_EQ(gallery.ListItem().size(), 1u);
    EXPECT_EQ(gallery.ListItem()[0]->FileName(), good);
}

// Nothing is changed between opening and Ok, so this pins both what the controls show for an
// untouched gallery and that storing them gives the same values back.
TEST_F(GalleryEditorTest, ANewGalleryShowsItsDefaultsAsAPlainRaisedBox)
{
    GalleryEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->titleLabel().text(), GetResText(5555));
    EXPECT_EQ(editor->explanationLabel().text(), GetResText(6055));
    showSettings(*editor);
    // The explanation belongs to the open panel: text 6055 on the picture list, 6155 once the
    // settings are showing.
    EXPECT_EQ(editor->explanationLabel().text(), GetResText(6155));
    EXPECT_EQ(editor->perRowBox().value(), 4);
    EXPECT_EQ(editor->marginBox().value(), 10);
    EXPECT_EQ(editor->backColourButton().BackColor(), 0x00E0E0E0u);
    EXPECT_EQ(editor->titleColourButton().BackColor(), 0u);
    EXPECT_FALSE(editor->backImageCheck().isChecked());
    EXPECT_EQ(editor->shapeList().count(), 24);
    // The number in the text is the index plus one, so index 10 reads "11 - Ottagono". The gallery
    // and the renderer use the index.
    EXPECT_EQ(editor->shapeList().itemText(0), QStringLiteral("1 - Rettangolo"));
    EXPECT_EQ(editor->shapeList().itemText(10), QStringLiteral("11 - Ottagono"));
    EXPECT_EQ(editor->styleList().count(), 9);
    EXPECT_EQ(editor->styleList().itemText(8), QStringLiteral("9 - Neon"));
    EXPECT_EQ(editor->borderList().count(), 4);
    EXPECT_EQ(editor->borderList().itemText(3), QStringLiteral("4 - Incavato semplice"));
    // The pop-up fields are out of reach, with their values.
    EXPECT_FALSE(editor->popUpCheck().isChecked());
    // The list's type is written out because the boxes and the colour buttons are of different
    // classes, and a plain braced list of their addresses would have no common type.
    for (QWidget *each : std::initializer_list<QWidget *>{&editor->popWidthBox(), &editor->popHeightBox(),
                                                          &editor->popBackColourButton(),
                                                          &editor->popTextColourButton()})
        EXPECT_FALSE(each->isEnabled()) << each->objectName().toStdString();
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(editor->popUpLabel(k).isEnabled());
    EXPECT_EQ(editor->popWidthBox().value(), 500);
    EXPECT_EQ(editor->popHeightBox().value(), 500);
    EXPECT_EQ(editor->popBackColourButton().BackColor(), 0x00FFFFFFu);
    EXPECT_EQ(editor->popTextColourButton().BackColor(), 0u);

    // The plain box: raised edges on the background and the caption at its foot.
    EXPECT_FALSE(editor->boxPreview().isHidden());
    EXPECT_TRUE(editor->buttonPreview().isHidden());
    // The plain box is drawn without the button renderer, so nothing may have been recorded yet.
    EXPECT_TRUE(looks.isEmpty());
    const QImage &box = editor->boxPreview().image();
    EXPECT_EQ(box.size(), QSize(189, 153));
    // The three points are the top edge in white, the last column (188 of a width of 189) in grey,
    // and the middle, which has the gallery's background colour.
    EXPECT_EQ(box.pixelColor(90, 0), QColor(Qt::white));
    EXPECT_EQ(box.pixelColor(188, 60), ToQColor(0x00808080));
    EXPECT_EQ(box.pixelColor(90, 60), ToQColor(0x00E0E0E0));
    int darkInFoot = 0;
    // The foot is the last 16 rows: 153 - 16 = 137. Row 152 and the columns 0 and 188 are left out
    // because they belong to the edges, whose darker pixels must not be taken for text.
    for (int y = 137; y < 152; ++y)
        for (int x = 1; x < 188; ++x)
            darkInFoot += box.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    EXPECT_GT(darkInFoot, 20) << "\"Descrizione\" in black at the foot";
    // The thumbnail inset by 15 pixels for the margin of 10.
    const QRect preview = editor->buttonPreview().geometry();
    // The inset is one and a half times the margin, and 16 more pixels stay free below for the
    // caption. A preview of 189 by 153 leaves a thumbnail of 159 by 107. The hidden button preview
    // can serve as the measure because its geometry is kept while it is hidden.
    EXPECT_EQ(editor->thumbnailBox().geometry(), QRect(preview.left() + 15, preview.top() + 15,
                                                       preview.width() - 30, preview.height() - 30 - 16));
    editor->grab().save(EditorScreenshotPath(QStringLiteral("gallery-editor-settings.png")));

    ASSERT_TRUE(ok());
    // Without pictures the gallery does not count as filled, although Ok has stored its settings.
    EXPECT_FALSE(gallery.Filled());
    EXPECT_EQ(gallery.ImagePerRow(), 4);
    EXPECT_EQ(gallery.PopWidth(), 500);
    EXPECT_EQ(gallery.BackColor(), 0x00E0E0E0u);
}

// Goes from the plain box to the picture by choosing a shape alone, then checks the three ends of
// that choice: the look given to the renderer, the pixels shown and the values stored.
TEST_F(GalleryEditorTest, TheTwentiethShapeMakesTheBackgroundTheBuildsPicture)
{
    // Values other than the defaults, so that a look built from defaults instead of this gallery
    // would not match below.
    gallery.setBackColor(0x00C08040);
    gallery.setDescriptionColor(0x00000080);
    gallery.setStyle(4);
    gallery.setBorder(2);
    GalleryEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    showSettings(*editor);
    EXPECT_FALSE(editor->backImageCheck().isChecked()) << "loading the lists leaves the box";
    EXPECT_EQ(editor->styleList().currentIndex(), 4);
    EXPECT_TRUE(looks.isEmpty());

    // A combo box signals only when its index really changes. This choice therefore works as a
    // user's would, and it has to tick the background box by itself.
    editor->shapeList().setCurrentIndex(19);
    EXPECT_EQ(editor->shapeList().currentText(), QStringLiteral("20 - Cerchio"));
    EXPECT_TRUE(editor->backImageCheck().isChecked());
    EXPECT_TRUE(editor->boxPreview().isHidden());
    EXPECT_FALSE(editor->buttonPreview().isHidden());
    ASSERT_FALSE(looks.isEmpty());
    ButtonLook expected;
    // Read from the control and not written as a number: what counts is that the renderer gets the
    // same transparent colour as the control uses.
    expected.transparentColor = editor->buttonPreview().transparentColor();
    expected.backColor = 0x00C08040;
    // The colour under the mouse equals the normal one, for the background here and for the
    // caption below, so the preview has no second look.
    expected.backOverColor = 0x00C08040;
    expected.swapColor = false;
    expected.shape = 19;
    expected.style = 4;
    expected.border = 2;
    expected.light = 0;
    expected.corner = 30;
    expected.gradient = 1;
    expected.caption = QStringLiteral("Anteprima");
    expected.font = PicturePreviews::CaptionFont();
    expected.fontColor = 0x00000080;
    expected.fontOverColor = 0x00000080;
    expected.align = 1;
    expected.fontStyle = 0;
    expected.antiAlias = false;
    // Only the last look is compared, so the test does not depend on how many times one choice
    // draws.
    EXPECT_EQ(looks.last(), expected);
    // The expected font came from CaptionFont() itself, so the comparison above would pass
    // whatever that function gives. Name and size are pinned here on their own.
    EXPECT_EQ(looks.last().font.name, QStringLiteral("Arial"));
    EXPECT_EQ(looks.last().font.size, 8.25);
    // What shows is the picture the build writes.
    const QImage &shown = editor->buttonPreview().picture();
    // Checked first because the points below are only meaningful, and within the image, at this
    // size.
    ASSERT_EQ(shown.size(), QSize(189, 153));
    EXPECT_EQ(shown.pixelColor(94, 40).alpha(), 255) << "inside the circle";
    EXPECT_EQ(shown.pixelColor(1, 1).alpha(), 0) << "outside it the preview shows through";
    EXPECT_FALSE(editor->thumbnailBox().isHidden());
    editor->grab().save(EditorScreenshotPath(QStringLiteral("gallery-editor-picture.png")));

    // A look or border chosen redraws with it.
    editor->borderList().setCurrentIndex(0);
    // Border goes from 2 to 0 and style from 4 to 8. Both are real changes, since choosing the
    // current index again would signal nothing.
    EXPECT_EQ(looks.last().border, 0);
    editor->styleList().setCurrentIndex(8);
    EXPECT_EQ(looks.last().style, 8);
    ASSERT_TRUE(ok());
    // Stored as true although the check box was never clicked; the shape's choice ticked it.
    EXPECT_TRUE(gallery.BackImage());
    EXPECT_EQ(gallery.Shape(), 19);
    EXPECT_EQ(gallery.Style(), 8);
    EXPECT_EQ(gallery.Border(), 0);
}

// "No colour" is allowed for the plain box only. The test follows it through ticking, the picker
// and unticking, and ends with it chosen again and stored.
TEST_F(GalleryEditorTest, APictureBackgroundIsNeverWithoutColour)
{
    gallery.setBackColor(NoColor);
    GalleryEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    showSettings(*editor);
    EXPECT_EQ(editor->boxPreview().image().pixelColor(90, 60), ToQColor(0x00F8F8F8)) << "no colour: the form's";
    // Ticking replaces "no colour" with white, in the button and in what the renderer is given.
    tick(editor->backImageCheck());
    EXPECT_TRUE(editor->backImageCheck().isChecked());
    EXPECT_EQ(editor->backColourButton().BackColor(), 0x00FFFFFFu);
    EXPECT_EQ(looks.last().backColor, 0x00FFFFFFu);
    // Starts as true so that a picker that never opened would fail the check below instead of
    // passing it.
    bool offered = true;
    answerNoColour(&offered);
    QTest::mouseClick(&editor->backColourButton(), Qt::LeftButton);
    EXPECT_FALSE(offered) << "no \"no colour\" for a picture";
    EXPECT_EQ(editor->backColourButton().BackColor(), 0x00FFFFFFu);

    // Unticking lifts the limit but does not bring the earlier "no colour" back; the white stays
    // until the user picks again.
    tick(editor->backImageCheck());
    EXPECT_FALSE(editor->backImageCheck().isChecked());
    EXPECT_EQ(editor->backColourButton().BackColor(), 0x00FFFFFFu) << "unticking keeps white";
    EXPECT_FALSE(editor->boxPreview().isHidden());
    // The flag is still false from the first round, so it can only become true if the picker opens
    // again and offers the choice.
    answerNoColour(&offered);
    QTest::mouseClick(&editor->backColourButton(), Qt::LeftButton);
    EXPECT_TRUE(offered);
    EXPECT_EQ(editor->backColourButton().BackColor(), NoColor);
    ASSERT_TRUE(ok());
    EXPECT_EQ(gallery.BackColor(), NoColor);
    EXPECT_FALSE(gallery.BackImage());
}

// Follows the margin through three values to tell apart what changes at once, the thumbnail's
// place, from what waits for the next showing, the edges of the box. It then tries the limits of
// the number boxes.
TEST_F(GalleryEditorTest, TheMarginMovesOnlyTheThumbnail)
{
    GalleryEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    showSettings(*editor);
    // A copy of the image, which keeps its pixels even if the preview is drawn again later.
    const QImage before = editor->boxPreview().image();
    const QRect preview = editor->buttonPreview().geometry();

    type(editor->marginBox(), QStringLiteral("20"));
    const QRect inset = editor->thumbnailBox().geometry();
    // A margin of 20 gives 20 * 1.5 = 30 pixels. Below, the caption's 16 are added, which makes
    // 46.
    EXPECT_EQ(inset.left() - preview.left(), 30);
    EXPECT_EQ(inset.top() - preview.top(), 30);
    EXPECT_EQ(preview.right() - inset.right(), 30);
    EXPECT_EQ(preview.bottom() - inset.bottom(), 46);
    EXPECT_EQ(editor->boxPreview().image(), before) << "the preview is not drawn again";

    type(editor->marginBox(), QStringLiteral("0"));
    EXPECT_EQ(editor->thumbnailBox().geometry(),
              QRect(preview.left(), preview.top(), preview.width(), preview.height() - 16));
    // Drawn again on its next showing: no edges without a margin.
    click(editor->panelButton(GalleryEditor::ListPanel));
    showSettings(*editor);
    EXPECT_EQ(editor->boxPreview().image().pixelColor(90, 0), ToQColor(0x00E0E0E0));
    // The limits at work: a margin of 25 becomes 20, 15 pictures per row become 10 and 0 becomes
    // 1. A margin of 0 is allowed, as shown above.
    type(editor->marginBox(), QStringLiteral("25"));
    EXPECT_EQ(editor->marginBox().value(), 20);
    type(editor->perRowBox(), QStringLiteral("15"));
    EXPECT_EQ(editor->perRowBox().value(), 10);
    // The corrected number is written back into the field too, so the user sees what will be
    // stored.
    EXPECT_EQ(editor->perRowBox().box().text(), QStringLiteral("10"));
    type(editor->perRowBox(), QStringLiteral("0"));
    EXPECT_EQ(editor->perRowBox().value(), 1);
    ASSERT_TRUE(ok());
    EXPECT_EQ(gallery.BorderWidth(), 20);
    EXPECT_EQ(gallery.ImagePerRow(), 1);
}

// The tick decides only whether the fields can be reached. Their numbers are kept within range
// while it is on and are stored even when it is off at Ok.
TEST_F(GalleryEditorTest, ThePopUpFieldsFollowTheirTickAndKeepTheirValuesEitherWay)
{
    GalleryEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    showSettings(*editor);
    tick(editor->popUpCheck());
    EXPECT_TRUE(editor->popWidthBox().isEnabled());
    EXPECT_TRUE(editor->popUpLabel(3).isEnabled());
    type(editor->popWidthBox(), QStringLiteral("2000"));
    type(editor->popHeightBox(), QStringLiteral("100"));
    // The width stops at 1280. The height runs from 200 to 1024, so 100 is raised and 1100 is
    // lowered.
    EXPECT_EQ(editor->popWidthBox().value(), 1280);
    EXPECT_EQ(editor->popHeightBox().value(), 200);
    type(editor->popHeightBox(), QStringLiteral("1100"));
    EXPECT_EQ(editor->popHeightBox().value(), 1024);
    tick(editor->popUpCheck());
    EXPECT_FALSE(editor->popWidthBox().isEnabled());
    EXPECT_FALSE(editor->popTextColourButton().isEnabled());
    ASSERT_TRUE(ok());
    EXPECT_FALSE(gallery.CreatePopUp());
    EXPECT_EQ(gallery.PopWidth(), 1280);
    EXPECT_EQ(gallery.PopHeight(), 1024);
}

// The same dialog is opened twice, first with the pop-ups off and answered with Ok, then with them
// on and cancelled. This shows the description's state following the tick and only the first
// answer being stored.
TEST_F(GalleryEditorTest, ThePictureDialogMayWriteTheDescriptionOnlyWhileThePopUpsAreOn)
{
    for (const char *name : {"/foto/uno.jpg", "/foto/due.jpg"}) {
        // The items go straight into the gallery's list before the editor opens, so no file is
        // chosen and the editor has them from the start.
        auto item = std::make_unique<GalleryItem>();
        item->setFileName(QString::fromUtf8(name));
        item->setTitle(QStringLiteral("Titolo"));
        item->setDescription(QStringLiteral("Testo del pop-up"));
        gallery.ListItem().push_back(std::move(item));
    }
    ScriptedGalleryItemDialog dialogs;
    GalleryEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    PictureListPanel &list = editor->pictures();

    GalleryItemDialog::Controls typed{QStringLiteral("Il molo"), QStringLiteral("Testo del pop-up"),
                                      QStringLiteral("Nessuno"), false};
    // The first value is the answer, true for Ok and false for Cancel; the controls after it are
    // what the user is taken to have typed.
    dialogs.add({true, typed, {}});
    // No row was selected by the test, and the answer lands in the first picture: an opened list
    // starts on row 0.
    click(list.settingsButton());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_FALSE(dialogs.shown().at(0).controls.descriptionEnabled);
    EXPECT_EQ(dialogs.shown().at(0).controls.txtDescr, QStringLiteral("Testo del pop-up"));
    EXPECT_EQ(dialogs.shown().at(0).site, &site());

    showSettings(*editor);
    tick(editor->popUpCheck());
    click(editor->panelButton(GalleryEditor::ListPanel));
    // Rows count from 0, so this is the second picture. The texts "No" would show up in it if a
    // cancelled dialog were stored.
    list.selectRow(1);
    dialogs.add({false, GalleryItemDialog::Controls{QStringLiteral("No"), QStringLiteral("No"), {}, true}, {}});
    click(list.settingsButton());
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(dialogs.shown().at(1).controls.descriptionEnabled);
    ASSERT_TRUE(ok());
    EXPECT_EQ(gallery.ListItem()[0]->Title(), QStringLiteral("Il molo"));
    EXPECT_EQ(gallery.ListItem()[0]->Description(), QStringLiteral("Testo del pop-up"));
    EXPECT_EQ(gallery.ListItem()[1]->Title(), QStringLiteral("Titolo")) << "cancelled";
    EXPECT_TRUE(gallery.CreatePopUp());
}

TEST_F(GalleryEditorTest, AGalleryOfPicturesIsStoredWithEverySetting)
{
    QStringList files;
    // The widths run from 90 to 130 and the seeds from 1 to 5, so no two pictures are alike.
    for (int i = 1; i <= 5; ++i)
        files.append(picture(QStringLiteral("foto%1.png").arg(i), 80 + 10 * i, 60, unsigned(i)));
    gallery.setCreatePopUp(true);
    gallery.setBackImage(true);
    gallery.setShape(1);
    GalleryEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    PictureListPanel &list = editor->pictures();
    prompter.scriptOpenFiles(files);
    click(list.addButton());
    EXPECT_EQ(list.count(), 5);
    // After adding, the selection is on the last new picture: row 4 of five.
    EXPECT_EQ(list.SelectedRow(), 4);
    EXPECT_EQ(list.shownFile(), files.last());
    // The wait is only for thumbnails still on their way. Had the loader finished already, idle
    // would not come again and the wait would run its full 30 seconds and fail.
    if (list.model().thumbnails().pending() > 0) {
        QSignalSpy idle(&list.model().thumbnails(), &ThumbnailLoader::idle);
        ASSERT_TRUE(idle.wait(30000));
    }
    editor->grab().save(EditorScreenshotPath(QStringLiteral("gallery-editor-list.png")));

    showSettings(*editor);
    EXPECT_TRUE(editor->backImageCheck().isChecked());
    EXPECT_FALSE(editor->buttonPreview().isHidden());
    // The editor opens on the list, so the background picture is first drawn here, and only once.
    EXPECT_EQ(looks.size(), 1) << "drawn on showing the settings";
    EXPECT_EQ(looks.last().shape, 1);
    type(editor->perRowBox(), QStringLiteral("3"));
    ASSERT_TRUE(ok());
    EXPECT_TRUE(gallery.Filled());
    ASSERT_EQ(gallery.ListItem().size(), 5u);
    EXPECT_EQ(gallery.ListItem()[0]->FileName(), files[0]);
    EXPECT_EQ(gallery.ImagePerRow(), 3);
    EXPECT_TRUE(gallery.BackImage());
    EXPECT_TRUE(gallery.CreatePopUp());
}
