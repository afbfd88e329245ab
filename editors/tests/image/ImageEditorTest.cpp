// The image editor as the page grid opens it: its panels, what it loads and
// stores, the rotation and the crop rectangle, the filters and borders, and
// its previews against the picture the build makes.

#include "ImageEditor.h"

#include "BuildContext.h"
#include "ByteWriter.h"
#include "BuildTestSite.h"
#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "CropArea.h"
#include "CurrentFolder.h"
#include "EditorHostFixture.h"
#include "EditorMakers.h"
#include "ErrorWords.h"
#include "HelpBook.h"
#include "ImageMagick.h"
#include "ImagingFixtures.h"
#include "ImagingGuard.h"
#include "ImagingView.h"
#include "MessageBoxPrompter.h"
#include "NumberBar.h"
#include "NumberBox.h"
#include "ProcessReads.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "QxSlider.h"
#include "ScriptedLinkEditor.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "Twips.h"
#include "UiTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Views = ImageEditorViews;
// A wait that only a hang outlasts.
constexpr int HangGuardMs = 60'000;
// Red marks a border colour the test has set itself, so that a style which resets the button to
// White can be told from one that leaves it.
constexpr Colour Red = RGBColour(255, 0, 0);
constexpr Colour White = RGBColour(255, 255, 255);

// A test writes its pictures into a folder of its own, places image objects that name them, opens
// the editor on one and works its widgets. Results are read from the object once ok() has stored
// them, while the messages meant for the user are collected by the prompter instead of waiting for
// an answer.
class ImageEditorTest : public EditorHostFixture
{
protected:
    // The export test near the end counts on this column width: its picture comes out 300 pixels
    // wide.
    ImageEditorTest()
    {
        RegisterEditors();
        setColumnWidth(300);
    }

    QString picture(const QString &name, const QImage &image)
    {
        return ImagingFixtures::WritePicture(files, name, image);
    }

    // Keys run 1_00, 1_01 and so on, padded to two digits. The build tests read
    // images/home_1_00.jpg, so the object they build has to be the first one placed in its test.
    ImageObject &placeImage(const QString &file)
    {
        // Each object its own key: some tests place several.
        ImageObject &image = place<ImageObject>(QStringLiteral("1_%1").arg(m_placed++, 2, 10, QLatin1Char('0')));
        image.setFileName(file);
        return image;
    }

    // Writes the crop straight into the object, as if stored by an earlier Ok, so it has to be
    // called before the editor is opened.
    static void setCrop(ImageObject &image, const StoredCrop &crop)
    {
        image.setCropX(crop.CropX);
        image.setCropY(crop.CropY);
        image.setCropW(crop.CropW);
        image.setCropH(crop.CropH);
    }

    // Goes through the panel's button, as a user would. Showing a panel has an effect of its own:
    // a crop stored with sizes of 0 becomes an explicit one of the whole picture.
    static void showPanel(ImageEditor &editor, int k)
    {
        QTest::mouseClick(&editor.panelButton(k), Qt::LeftButton);
    }

    // Clicks 6 pixels from the left edge, on the tick or radio mark. The default point is the
    // widget's centre, which in a wide box can lie beyond the mark and its caption, where Qt
    // ignores the click.
    static void click(QAbstractButton &button)
    {
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(6, button.height() / 2));
    }

    // Types text into a number box and leaves it.
    static void type(NumberBox &box, const QString &text)
    {
        // setText sends no key events, so what the box does with single keys is not tested here.
        // The focus event is sent by hand because the box need not hold the focus, and leaving it
        // is what makes the editor take the number.
        box.box().setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&box.box(), &out);
    }

    // Positions are pixels of the crop area, while the rectangles the tests compare are in twips,
    // 15 to the pixel. A move with Qt::NoButton is plain hovering, which changes the pointer's
    // shape but drags nothing.
    static void mouse(CropArea &area, QEvent::Type type, QPoint pixels, Qt::MouseButton button = Qt::LeftButton)
    {
        // The held buttons are the state after the event, as Qt reports them: none once released,
        // the given one during a drag or after a press.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                          ? (type == QEvent::MouseMove ? Qt::MouseButtons(button) : Qt::NoButton)
                                          : Qt::MouseButtons(button);
        // Qt gives a move event no button of its own; what is being dragged with shows only in the
        // held buttons.
        QMouseEvent event(type, QPointF(pixels), area.mapToGlobal(QPointF(pixels)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QApplication::sendEvent(&area, &event);
    }

    // Clicks into the picture's box, as the user does before typing: the
    // focus selects what it holds, so the keys replace it.
    static void clickIntoFileBox(ImageEditor &editor)
    {
        QLineEdit &box = editor.fileBox();
        // The ASSERT lines below end this helper alone, not the test that called it, so after a
        // failure here the caller still runs on.
        QTest::mouseClick(&box, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), &box);
        // The text need not be selected as soon as the click returns, so this waits for it. Typing
        // earlier would add to the old path instead of replacing it. With an empty box both texts
        // are empty and the wait ends at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.selectedText() == box.text(); }, HangGuardMs));
    }

    // Types path into the picture's box and leaves it with the Tab key.
    static void typePath(ImageEditor &editor, const QString &path)
    {
        clickIntoFileBox(editor);
        QTest::keyClicks(&editor.fileBox(), path);
        // Tab is a real key press, so the focus moves on and the path is judged as when a user
        // leaves the box; a refused path has been put back by the time this returns.
        QTest::keyClick(&editor.fileBox(), Qt::Key_Tab);
    }

    // Holds what was shown since the last prompter.clear(). Loops that compare the whole list
    // therefore clear the prompter at the start of each round, or messages of earlier rounds would
    // be counted again.
    QStringList messages() const
    {
        QStringList texts;
        for (const auto &shown : prompter.shown())
            texts << shown.text;
        return texts;
    }

    RenderHostScope renderHost;
    TestFolder files;

private:
    // Starts at 0 for each test, since GoogleTest makes a new fixture object per test.
    int m_placed = 0;
};

// ------------------------------------------------------------ opening

TEST_F(ImageEditorTest, OpensOnItsFourPanelsEachWithItsHelpLine)
{
    ImageEditor *editor = open<ImageEditor>(placeImage(QString()));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->titleLabel().text(), QStringLiteral("Oggetto Immagine"));
    EXPECT_EQ(editor->explanationLabel().text(), GetResText(6051));
    QTest::keyClick(&editor->descriptionBox(), Qt::Key_F1);
    EXPECT_EQ(helpTopics, QList<int>{5551});
    EXPECT_TRUE(QFile::exists(HelpBook().topicPath(5551)));
    ASSERT_EQ(editor->PanelCount(), 4);
    const QStringList captions{"Generale", "Taglio", "Filtri", "Bordo"};
    const int helpLines[] = {6051, 6151, 6153, 6152};
    // Runs backwards because the editor opens on panel 0: starting there, the first click would
    // change nothing and its checks would pass without it. This way each click has to switch the
    // panel and the help line.
    for (int k = 3; k >= 0; --k) {
        EXPECT_EQ(editor->panelButton(k).Caption(), captions[k]);
        showPanel(*editor, k);
        EXPECT_EQ(editor->CurrentPanel(), k);
        EXPECT_EQ(editor->explanationLabel().text(), GetResText(helpLines[k])) << "panel " << k;
    }

    // The position in the list is the style's number, 0 to 12; other tests pick a style by setting
    // the index.
    ASSERT_EQ(editor->borderList().count(), 13);
    EXPECT_EQ(editor->borderList().itemText(0), QStringLiteral("0 - Nessuno"));
    EXPECT_EQ(editor->borderList().itemText(8), QStringLiteral("8 - Bianco e nero"));
    EXPECT_EQ(editor->borderList().itemText(12), QStringLiteral("12 - Mattoni"));
    const char *sliders[] = {"Luminosità", "Contrasto", "Rosso", "Verde", "Blu", "Sfocatura"};
    const int ranges[][2] = {{-100, 100}, {-100, 100}, {-255, 255}, {-255, 255}, {-255, 255}, {1, 10}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(editor->filterSlider(i).Caption(), QString::fromUtf8(sliders[i]));
        EXPECT_EQ(editor->filterSlider(i).Min(), ranges[i][0]);
        EXPECT_EQ(editor->filterSlider(i).Max(), ranges[i][1]);
        EXPECT_FALSE(editor->filterSlider(i).Checked());
    }
    // The blur slider's range begins at 1, so its resting value is 1 and not 0 as the others might
    // suggest; whether it acts is told by its tick alone.
    EXPECT_EQ(editor->filterSlider(5).Value(), 1);

    // No picture: the crop panel shows sizes of 0 and takes none.
    showPanel(*editor, Views::CropPanel);
    EXPECT_EQ(editor->sourceWidthLabel().text(), QStringLiteral("Larghezza: 0"));
    EXPECT_EQ(editor->sourceHeightLabel().text(), QStringLiteral("Altezza: 0"));
    EXPECT_FALSE(editor->cropSizeBox(0).isEnabled());
    EXPECT_FALSE(editor->cropSizeBox(1).isEnabled());
    EXPECT_FALSE(editor->cropArea().isVisible());
}

// Fills the object with values that are easily lost: a rotation with a crop, values whose tick is
// off, an inner border width of 0 and a border without colour. Its stored bytes are then compared
// before and after an Ok that changed nothing.
TEST_F(ImageEditorTest, OkGivesBackEverySettingItWasOpenedWith)
{
    ImageObject &image = placeImage(picture(QStringLiteral("porto.png"), TestPictures::photo(120, 90)));
    image.setFilled(true);
    image.setDescription(QStringLiteral("Il porto"));
    image.setJPGFactor(37);
    image.setGalleryImg(true);
    image.setRotate(45);
    image.setMirror(true);
    image.setCropX(3);
    image.setCropY(4);
    image.setCropW(50);
    image.setCropH(40);
    image.Link().setAction(Link::Print);
    ImageFilterSettings &f = image.Filters();
    // The first twelve members are pairs of a tick and its value, the last three plain ticks. The
    // second pair, off with 35, and the fourth, off with -7, check that a value survives although
    // its filter is not applied.
    f = {true, -20, false, 35, true, 100, false, -7, true, 255, true, 4, false, true, true};
    image.Border() = {ImageBorder::Raised, 9, 0, NoColor};
    ByteWriter before;
    image.PutInFile(before);

    ImageEditor *editor = open<ImageEditor>(image);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->descriptionBox().text(), QStringLiteral("Il porto"));
    EXPECT_EQ(editor->linkBox().text(), QStringLiteral("Stampa la pagina"));
    EXPECT_EQ(editor->qualityBox().box().text(), QStringLiteral("37"));
    EXPECT_FALSE(editor->toolbarBox().isChecked()) << "ticked exactly when GalleryImg is False";
    EXPECT_TRUE(editor->rotationOption(3).isChecked());
    EXPECT_EQ(editor->angleBox().value(), 45);
    EXPECT_TRUE(editor->angleBox().isEnabled());
    EXPECT_TRUE(editor->reflectionBox(0).isChecked());
    EXPECT_FALSE(editor->reflectionBox(1).isChecked());
    EXPECT_EQ(editor->filterSlider(1).Value(), 35);
    // Giving a slider a value ticks it, so the editor has to set the stored tick afterwards. In
    // the other order this filter would come back switched on.
    EXPECT_FALSE(editor->filterSlider(1).Checked()) << "the stored tick is set after the value";
    EXPECT_EQ(editor->borderList().currentIndex(), 6);
    EXPECT_EQ(editor->borderColorButton().BackColor(), NoColor);
    EXPECT_TRUE(editor->previewView().isVisible());
    ASSERT_TRUE(ok());

    ByteWriter after;
    image.PutInFile(after);
    // Comparing the bytes covers the members not checked one by one. The crop of 50 by 40 survives
    // because no panel was shown; showing one brings the crop views into play.
    EXPECT_EQ(after.take(), before.take()) << "without a panel shown the crop stays as stored";
    EXPECT_TRUE(image.Filled());
    EXPECT_TRUE(image.ReBuild());
}

// ------------------------------------------------------------ rotation

TEST_F(ImageEditorTest, EachRotationOptionStoresItsAngleAndReopensFromIt)
{
    const QString file = picture(QStringLiteral("p.png"), TestPictures::numbered(80, 60));
    struct Case
    {
        const char *name;
        int option;
        QString typedAngle;
        qint16 stored;
        int reopened;
    };
    // The cases share one object, so each opens on the angle stored by the one before, and the
    // first on 45. Every option chosen here thus differs from the one the editor opens with, and
    // the click has to change something.
    const Case cases[] = {
        {"90 gradi", RotationChoice::Clockwise90, {}, 270, RotationChoice::Clockwise90},
        {"270 gradi", RotationChoice::Clockwise270, {}, 90, RotationChoice::Clockwise270},
        {"Libera 30", RotationChoice::FreeAngle, "30", 30, RotationChoice::FreeAngle},
        {"Libera 90 reopens as 270 gradi", RotationChoice::FreeAngle, "90", 90, RotationChoice::Clockwise270},
        {"Libera 270 reopens as 90 gradi", RotationChoice::FreeAngle, "270", 270, RotationChoice::Clockwise90},
        {"Nessuna", RotationChoice::NoRotation, {}, 0, RotationChoice::NoRotation},
    };
    ImageObject &image = placeImage(file);
    image.setRotate(45);
    for (const Case &c : cases) {
        ImageEditor *editor = open<ImageEditor>(image);
        ASSERT_NE(editor, nullptr);
        showPanel(*editor, Views::CropPanel);
        click(editor->rotationOption(c.option));
        // The angle box can be used only with the free option; a stored 90 or 270 reopens as a
        // fixed option and leaves it disabled.
        EXPECT_EQ(editor->angleBox().isEnabled(), c.option == RotationChoice::FreeAngle) << c.name;
        if (!c.typedAngle.isEmpty())
            type(editor->angleBox(), c.typedAngle);
        ASSERT_TRUE(ok());
        EXPECT_EQ(image.Rotate(), c.stored) << c.name;
        editor = open<ImageEditor>(image);
        EXPECT_TRUE(editor->rotationOption(c.reopened).isChecked()) << c.name;
        // The editor opened to look at the result is closed without storing, so that the next
        // round starts from the angle checked above.
        cancel();
    }
}

TEST_F(ImageEditorTest, NinetyAndTwoHundredSeventyDegreesTurnAsImageMagickDoes)
{
    const QImage source = TestPictures::photo(90, 60);
    const QString file = picture(QStringLiteral("p.png"), source);
    ImageObject &image = placeImage(file);
    // A crop smaller than the picture, so that the rectangle checked after a rotation can only be
    // the whole picture because it was started over.
    image.setCropW(40);
    image.setCropH(30);
    ImageEditor *editor = open<ImageEditor>(image);
    ASSERT_NE(editor, nullptr);
    showPanel(*editor, Views::CropPanel);
    // ImageMagick's -rotate turns clockwise, as the options' names count, while the object stores
    // the opposite angle: the last option, 270, is stored as 90.
    for (const auto &[option, degrees] : {std::pair{RotationChoice::Clockwise90, "90"},
                                          std::pair{RotationChoice::Clockwise270, "270"}}) {
        click(editor->rotationOption(option));
        const QString turned = files.file(QStringLiteral("turned-%1.png").arg(degrees));
        const ProcessRunner::Outcome outcome =
            ImageMagick::run(QStringLiteral("convert"), {file, QStringLiteral("-rotate"), degrees, turned});
        ASSERT_TRUE(outcome.succeeded()) << outcome.err.toStdString();
        const QImage reference = QImage(turned).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(editor->views().tmpCrop().image().size(), QSize(60, 90)) << degrees;
        // A quarter turn only moves pixels and blends none, so the two pictures have to agree
        // exactly. A turn the wrong way would give the same size of 60 by 90 and be noticed only
        // here.
        EXPECT_EQ(ImageMagick::meanChannelDifference(editor->views().tmpCrop().image(), reference), 0.0) << degrees;
        // A new rotation starts the rectangle over as the whole picture.
        EXPECT_EQ(editor->views().cropRect(), (CropRect{0, 0, 900, 1350})) << degrees;
        // The size boxes' upper limits follow the turned picture: 90 by 60 has become 60 by 90.
        EXPECT_EQ(editor->cropSizeBox(0).high(), 60);
        EXPECT_EQ(editor->cropSizeBox(1).high(), 90);
    }
    ASSERT_TRUE(ok());
    EXPECT_EQ(image.Rotate(), 90);
    EXPECT_EQ(image.CropW(), 60);
    EXPECT_EQ(image.CropH(), 90);
}

// ------------------------------------------------------------ the picture file

TEST_F(ImageEditorTest, AStoredPictureThatCannotBeLoadedIsNamedAndTheObjectIsNotFilled)
{
    const QString damaged = ImagingFixtures::WriteDamagedJpeg(files, QStringLiteral("rotta.jpg"));
    const QString missing = files.file(QStringLiteral("sparita.png"));
    // A file that exists but cannot be decoded and one that does not exist give different reasons,
    // and the message has to carry the right one.
    for (const auto &[file, error] : {std::pair{damaged, int(AppError::InvalidPicture)},
                                      std::pair{missing, int(AppError::FileNotFound)}}) {
        prompter.clear();
        ImageObject &image = placeImage(file);
        ImageEditor *editor = open<ImageEditor>(image);
        ASSERT_NE(editor, nullptr);
        // Exactly one message, shown while opening, although several views would need the picture.
        EXPECT_EQ(messages(), QStringList{ErrorWords::PictureNotLoaded(file, error)});
        EXPECT_TRUE(messages().value(0).contains(file));
        EXPECT_FALSE(editor->previewView().isVisible());
        showPanel(*editor, Views::BorderPanel);
        EXPECT_FALSE(editor->borderView().isVisible());
        ASSERT_TRUE(ok());
        EXPECT_EQ(image.FileName(), file) << "the name stays for the user to see";
        // Filled tells whether the object has a picture that can be used, not whether it has a
        // name, so it is false here while the name is kept.
        EXPECT_FALSE(image.Filled());
    }
}

TEST_F(ImageEditorTest, APictureThatCannotBeLoadedIsRefusedChosenOrTypedAndThePictureBeforeStays)
{
    // A picture of more pixels than the program works stands for a camera's
    // largest: a small limit makes a small picture too large.
    const QString tooLarge = picture(QStringLiteral("enorme.png"), TestPictures::numbered(120, 100));
    const QString damaged = ImagingFixtures::WriteDamagedJpeg(files, QStringLiteral("rotta.jpg"));
    const QString missing = files.file(QStringLiteral("sparita.png"));
    const QString good = picture(QStringLiteral("buona.png"), TestPictures::numbered(40, 30));
    // 10,000 pixels: the 120 by 100 picture has 12,000 and is refused, the 40 by 30 one has 1,200
    // and is taken. The message gives the limit as 0,01 megapixel. The scope lasts to the end of
    // the test, because the text is built from the limit in force.
    const TestPictures::PixelLimitScope limit(10'000);
    struct Way
    {
        const char *name;
        std::function<void(ImageEditor &, const QString &)> give;
    };
    const Way ways[] = {
        {"chosen with ...",
         [this](ImageEditor &editor, const QString &file) {
             // The answer has to be queued before the click, since the file dialog is asked for
             // while the click is being handled.
             prompter.scriptOpenFiles({file});
             QTest::mouseClick(&editor.chooseButton(), Qt::LeftButton);
         }},
        {"typed", [](ImageEditor &editor, const QString &file) { typePath(editor, file); }},
    };
    for (const Way &way : ways) {
        for (const auto &[file, error] : {std::pair{tooLarge, int(AppError::PictureTooLarge)},
                                          std::pair{damaged, int(AppError::InvalidPicture)},
                                          std::pair{missing, int(AppError::FileNotFound)}}) {
            SCOPED_TRACE(way.name + (QStringLiteral(" ") + file).toStdString());
            prompter.clear();
            ImageObject &image = placeImage(good);
            // A crop set beforehand shows whether the refused file touched anything: a file that
            // is taken resets the sizes, a refused one must leave the 30 by 20.
            image.setCropW(30);
            image.setCropH(20);
            ImageEditor *editor = open<ImageEditor>(image);
            ASSERT_NE(editor, nullptr);
            way.give(*editor, file);
            EXPECT_EQ(messages(), QStringList{ErrorWords::PictureNotLoaded(file, error)});
            EXPECT_EQ(editor->fileBox().text(), good);
            EXPECT_TRUE(editor->previewView().isVisible());
            // The size tells the picture that stayed from the refused one, which a visible view
            // alone would not.
            EXPECT_EQ(editor->previewView().shownPicture().size(), QSize(40, 30));
            ASSERT_TRUE(ok());
            EXPECT_EQ(image.FileName(), good);
            EXPECT_TRUE(image.Filled());
            EXPECT_EQ(image.CropW(), 30) << "the crop of the picture kept stays";
        }
    }
    // The message says why: too large, with the limit.
    EXPECT_TRUE(ErrorWords::PictureNotLoaded(tooLarge, AppError::PictureTooLarge).contains(QStringLiteral("0,01 megapixel")));
}

TEST_F(ImageEditorTest, ATypedNameWithoutItsFolderIsRefusedThoughTheCurrentFolderHoldsIt)
{
    // The build looks for a picture from its own folder: a name without its
    // folder would show here and be missing from the site.
    const QString good = picture(QStringLiteral("buona.png"), TestPictures::numbered(40, 30));
    picture(QStringLiteral("altra.png"), TestPictures::numbered(50, 20));
    const CurrentFolderScope inPictures(files.path());
    // Without the change of folder the bare name would not be found anyway, and the refusal below
    // would prove nothing.
    ASSERT_TRUE(inPictures.changed());
    ImageObject &image = placeImage(good);
    ImageEditor *editor = open<ImageEditor>(image);
    ASSERT_NE(editor, nullptr);
    // The name could be opened from the current folder, yet it is answered as a file not found.
    // The picture of that name is 50 by 20, so the last check would notice if it had been loaded
    // after all.
    typePath(*editor, QStringLiteral("altra.png"));
    EXPECT_EQ(messages(), QStringList{ErrorWords::PictureNotLoaded(QStringLiteral("altra.png"), AppError::FileNotFound)});
    EXPECT_EQ(editor->fileBox().text(), good);
    EXPECT_EQ(editor->previewView().shownPicture().size(), QSize(40, 30));
}

TEST_F(ImageEditorTest, ATypedFolderIsRefusedAsAFolder)
{
    const QString good = picture(QStringLiteral("buona.png"), TestPictures::numbered(40, 30));
    // The folder's name ends like a picture's, so the refusal has to come from looking at what the
    // path is and not from its ending.
    const QString folder = files.file(QStringLiteral("Foto del mare.png"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Enter and Tab both end the typing, and both have to refuse the folder with one message and
    // put the old path back. The editor has to stay open after Enter, since its boxes are read and
    // ok() is called afterwards.
    for (const Qt::Key leaving : {Qt::Key_Tab, Qt::Key_Return}) {
        SCOPED_TRACE(leaving == Qt::Key_Tab ? "Tab" : "Enter");
        prompter.clear();
        ImageObject &image = placeImage(good);
        ImageEditor *editor = open<ImageEditor>(image);
        ASSERT_NE(editor, nullptr);
        clickIntoFileBox(*editor);
        QTest::keyClicks(&editor->fileBox(), folder);
        QTest::keyClick(&editor->fileBox(), leaving);
        EXPECT_EQ(messages(), QStringList{FileMessage(folder, GetResText(12))
                                          + QStringLiteral("75 (il percorso indicato è una cartella, non un file).")});
        EXPECT_EQ(editor->fileBox().text(), good);
        EXPECT_EQ(editor->previewView().shownPicture().size(), QSize(40, 30));
        ASSERT_TRUE(ok());
        EXPECT_EQ(image.FileName(), good);
    }
    // The message as the user reads it (shown last: it takes the focus).
    const std::unique_ptr<QMessageBox> notice = MessageBoxPrompter::MessageBox(prompter.shown().value(0), nullptr);
    notice->show();
    notice->grab().save(EditorScreenshotPath(QStringLiteral("image-editor-folder-refused-message.png")));
}

TEST_F(ImageEditorTest, AFileOfGigabytesIsRefusedFromItsHeaderWhetherChosenOrStored)
{
    const QString good = picture(QStringLiteral("buona.png"), TestPictures::numbered(40, 30));
    for (const TestPictures::HugeFile &huge : TestPictures::everyHugeFile()) {
        SCOPED_TRACE(huge.what);
        // Just the head is written and the rest of the size is a hole, so the file claims
        // gigabytes without filling the disk. An empty result means that it could not be made.
        const QString file = TestPictures::sparseFile(files.file(QString::fromLatin1(huge.name)), huge.head);
        ASSERT_FALSE(file.isEmpty());
        const QStringList refusal{ErrorWords::PictureNotLoaded(file, huge.error)};

        prompter.clear();
        ImageObject &chosenFor = placeImage(good);
        ImageEditor *editor = open<ImageEditor>(chosenFor);
        ASSERT_NE(editor, nullptr);
        prompter.scriptOpenFiles({file});
        // Counts from here on, so it is created after the editor is open and right before the
        // click; otherwise reading the good picture would be counted too.
        const ReadCounter choosing;
        QTest::mouseClick(&editor->chooseButton(), Qt::LeftButton);
        // The bound is what judging the file may cost. Staying below it shows that the refusal
        // came from the head, before the body was read.
        EXPECT_LT(choosing.bytesRead(), TestPictures::mostReadJudging(huge));
        EXPECT_EQ(messages(), refusal);
        EXPECT_EQ(editor->fileBox().text(), good);
        ASSERT_TRUE(ok());
        EXPECT_EQ(chosenFor.FileName(), good);

        // A picture replaced by such a file since it was chosen.
        prompter.clear();
        ImageObject &replaced = placeImage(file);
        // One count covers opening the editor and showing the border panel, so a view that tried
        // the refused file again would go over the bound or add a second message to the list.
        const ReadCounter opening;
        editor = open<ImageEditor>(replaced);
        ASSERT_NE(editor, nullptr);
        showPanel(*editor, Views::BorderPanel);
        EXPECT_LT(opening.bytesRead(), TestPictures::mostReadJudging(huge));
        EXPECT_EQ(messages(), refusal);
        ASSERT_TRUE(ok());
    }
}

TEST_F(ImageEditorTest, AChosenFileIsPreviewedAndStartsTheCropOver)
{
    ImageObject &image = placeImage(picture(QStringLiteral("a.png"), TestPictures::numbered(50, 50)));
    setCrop(image, {10, 12, 30, 30});
    ImageEditor *editor = open<ImageEditor>(image);
    ASSERT_NE(editor, nullptr);
    const QString chosen = picture(QStringLiteral("b.png"), TestPictures::photo(400, 200));
    prompter.scriptOpenFiles({chosen});
    QTest::mouseClick(&editor->chooseButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.openRequests().size(), 1);
    EXPECT_EQ(prompter.openRequests()[0].title, QStringLiteral("Immagine da visualizzare nella pagina"));
    EXPECT_TRUE(prompter.openRequests()[0].filter.contains(QStringLiteral("*.bmp *.dib *.jpg *.gif *.pcx *.png")));
    EXPECT_EQ(editor->fileBox().text(), chosen);
    EXPECT_TRUE(editor->previewView().isVisible());
    // Fitted into the frame less its margins (4200 x 4980 twips), never enlarged, centred.
    EXPECT_EQ(editor->previewView().geometry(), TwipsToPixels(QRect(4680 + 120, 1080 + 240 + 1440, 4200, 2100)));
    // The view is reduced to 280 by 140 pixels (4200 by 2100 twips), half of the spare height,
    // (4980 - 2100) / 2 = 1440, lying above it. The picture it holds keeps its own 400 by 200.
    EXPECT_EQ(editor->previewView().shownPicture().size(), QSize(400, 200));
    ASSERT_TRUE(ok());
    EXPECT_EQ(image.FileName(), chosen);
    // Sizes of 0 mean the whole picture. They are still 0 because no panel was shown after the
    // choice; showing one would have written 400 and 200.
    EXPECT_EQ(image.CropW(), 0);
    EXPECT_EQ(image.CropH(), 0);
    EXPECT_EQ(image.CropX(), 10) << "the position stays";
    EXPECT_TRUE(image.Filled());
}

// One way of typing a path. With OkAtOnce the box is never left by a key, so Ok itself has to take
// the text that is still being typed.
struct TypedPathCase
{
    const char *name;
    bool startsWithAPicture;
    enum class Leave { Tab, Enter, OkAtOnce } leave;
};

TEST_F(ImageEditorTest, ATypedPathIsTakenAsAChosenOne)
{
    const QString typed = picture(QStringLiteral("foto.png"), TestPictures::photo(400, 200));
    const TypedPathCase cases[] = {
        {"into the empty box, left with Tab", false, TypedPathCase::Leave::Tab},
        {"over a picture with a crop, left with Enter", true, TypedPathCase::Leave::Enter},
        {"and Ok at once", false, TypedPathCase::Leave::OkAtOnce},
    };
    for (const TypedPathCase &c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        ImageObject &image = placeImage(QString());
        if (c.startsWithAPicture) {
            image.setFileName(picture(QStringLiteral("prima.png"), TestPictures::numbered(50, 50)));
            setCrop(image, {10, 12, 30, 30});
        }
        ImageEditor *editor = open<ImageEditor>(image);
        ASSERT_NE(editor, nullptr);
        clickIntoFileBox(*editor);
        // A slip mended while typing: Backspace takes back a key, not the path.
        QTest::keyClicks(&editor->fileBox(), typed + QStringLiteral("x"));
        // While typing, Backspace removes one character. In a box that nobody is typing in, the
        // same key empties the whole path, as the next test checks, so the editor has to tell the
        // two apart.
        QTest::keyClick(&editor->fileBox(), Qt::Key_Backspace);
        ASSERT_EQ(editor->fileBox().text(), typed);
        if (c.leave == TypedPathCase::Leave::OkAtOnce) {
            ASSERT_TRUE(ok());
            EXPECT_EQ(image.FileName(), typed);
            EXPECT_TRUE(image.Filled());
            EXPECT_EQ(image.CropW(), 0) << "the crop starts over as the whole picture";
            EXPECT_TRUE(messages().isEmpty());
            // Ok has closed the editor, so the checks on its views below cannot be made for this
            // case.
            continue;
        }
        QTest::keyClick(&editor->fileBox(), c.leave == TypedPathCase::Leave::Tab ? Qt::Key_Tab : Qt::Key_Return);
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(editor->fileBox().text(), typed);
        EXPECT_TRUE(editor->previewView().isVisible());
        EXPECT_EQ(editor->previewView().shownPicture().size(), QSize(400, 200));
        // One case takes the pictures; the Enter case would overwrite them under the same name.
        if (c.leave == TypedPathCase::Leave::Tab) {
            EXPECT_TRUE(editor->grab().save(EditorScreenshotPath(QStringLiteral("image-editor-typed-picture.png"))));
        }

        // Showing this panel makes the crop explicit, which is why the object ends with 400 by 200
        // and not with the zeros of the Ok-at-once case.
        showPanel(*editor, Views::CropPanel);
        EXPECT_EQ(editor->sourceWidthLabel().text(), QStringLiteral("Larghezza: 400"));
        EXPECT_EQ(editor->sourceHeightLabel().text(), QStringLiteral("Altezza: 200"));
        EXPECT_TRUE(editor->cropSizeBox(0).isEnabled());
        EXPECT_EQ(editor->cropSizeBox(0).value(), 400);
        EXPECT_EQ(editor->cropSizeBox(1).value(), 200);
        EXPECT_TRUE(editor->cropArea().isVisible());
        if (c.leave == TypedPathCase::Leave::Tab) {
            EXPECT_TRUE(editor->grab().save(EditorScreenshotPath(QStringLiteral("image-editor-typed-picture-crop.png"))));
        }
        ASSERT_TRUE(ok());
        EXPECT_EQ(image.FileName(), typed);
        EXPECT_TRUE(image.Filled());
        // In the Enter case the old crop was (10, 12, 30, 30): with a panel shown, the position
        // starts over as well as the size.
        EXPECT_EQ((StoredCrop{image.CropX(), image.CropY(), image.CropW(), image.CropH()}), (StoredCrop{0, 0, 400, 200}));
    }
}

TEST_F(ImageEditorTest, BackspaceOrDeleteEmptiesTheFileAndThePreviewAndTheCropStays)
{
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
        ImageObject &image = placeImage(picture(QStringLiteral("a.png"), TestPictures::numbered(60, 50)));
        image.setCropX(5);
        image.setCropY(6);
        image.setCropW(40);
        image.setCropH(30);
        ImageEditor *editor = open<ImageEditor>(image);
        ASSERT_NE(editor, nullptr);
        // Going to the crop panel and back loads the crop views first, so the test covers emptying
        // the box when there is a rectangle that could be written over the stored crop.
        showPanel(*editor, Views::CropPanel);
        showPanel(*editor, Views::GeneralPanel);
        // The key goes to the box without a click or any typing before it, and so it clears the
        // path as a whole.
        QTest::keyClick(&editor->fileBox(), key);
        EXPECT_EQ(editor->fileBox().text(), QString());
        EXPECT_FALSE(editor->previewView().isVisible());
        ASSERT_TRUE(ok());
        EXPECT_EQ(image.FileName(), QString());
        EXPECT_FALSE(image.Filled());
        EXPECT_EQ((StoredCrop{image.CropX(), image.CropY(), image.CropW(), image.CropH()}), (StoredCrop{5, 6, 40, 30}));
    }
}

// ------------------------------------------------------------ the crop

TEST_F(ImageEditorTest, AnyPanelShownMakesAMissingCropAnExplicitOneOfTheWholePicture)
{
    // The same object is opened twice. The first Ok comes with no panel shown and leaves the sizes
    // at 0; the second follows ShowPanel, and even the General panel, which shows no crop, is
    // enough to turn the zeros into 70 by 50.
    ImageObject &image = placeImage(picture(QStringLiteral("a.png"), TestPictures::numbered(70, 50)));
    ASSERT_NE(open<ImageEditor>(image), nullptr);
    ASSERT_TRUE(ok());
    EXPECT_EQ(image.CropW(), 0);
    EXPECT_EQ(image.CropH(), 0);
    ImageEditor *editor = open<ImageEditor>(image);
    editor->ShowPanel(Views::GeneralPanel);
    ASSERT_TRUE(ok());
    EXPECT_EQ((StoredCrop{image.CropX(), image.CropY(), image.CropW(), image.CropH()}), (StoredCrop{0, 0, 70, 50}));
}

TEST_F(ImageEditorTest, TheRectangleIsDraggedByItsHandlesAndMovedWhole)
{
    ImageObject &image = placeImage(picture(QStringLiteral("a.png"), TestPictures::numbered(200, 100)));
    ImageEditor *editor = open<ImageEditor>(image);
    ASSERT_NE(editor, nullptr);
    showPanel(*editor, Views::CropPanel);
    CropArea &area = editor->cropArea();
    ASSERT_TRUE(area.isVisible());
    EXPECT_EQ(area.size(), QSize(200, 100));
    EXPECT_EQ(editor->sourceWidthLabel().text(), QStringLiteral("Larghezza: 200"));
    EXPECT_EQ(editor->sourceHeightLabel().text(), QStringLiteral("Altezza: 100"));
    // Handles are 8 pixels (120 twips) square and lie inside the rectangle: 200 - 8 = 192 and 100
    // - 8 = 92.
    EXPECT_EQ(area.anchor(7).pos(), QPoint(192, 92));

    // The bottom-right handle pulled in.
    mouse(area, QEvent::MouseButtonPress, {196, 96});
    // The dragged edges go to the pointer itself: 150 * 15 = 2250 and 70 * 15 = 1050. The 4 pixels
    // between the press and the corner are not carried along.
    mouse(area, QEvent::MouseMove, {150, 70});
    mouse(area, QEvent::MouseButtonRelease, {150, 70});
    EXPECT_EQ(editor->views().cropRect(), (CropRect{0, 0, 2250, 1050}));
    EXPECT_EQ(area.anchor(7).pos(), QPoint(142, 62));
    EXPECT_EQ(editor->cropSizeBox(0).value(), 150);
    EXPECT_EQ(editor->cropSizeBox(1).value(), 70);

    // Moved whole: the pointer shows four ways inside, then the drag.
    mouse(area, QEvent::MouseMove, {50, 30}, Qt::NoButton);
    EXPECT_EQ(area.cursor().shape(), Qt::SizeAllCursor);
    // Pressed inside but on no handle, the rectangle moves by the pointer's way, 20 pixels or 300
    // twips in both directions, and keeps its size.
    mouse(area, QEvent::MouseButtonPress, {50, 30});
    mouse(area, QEvent::MouseMove, {70, 50});
    mouse(area, QEvent::MouseButtonRelease, {70, 50});
    EXPECT_EQ(editor->views().cropRect(), (CropRect{300, 300, 2550, 1350}));
    // The rectangle now ends at pixel (170, 90), so this point lies outside it and the pointer
    // goes back to the plain arrow.
    mouse(area, QEvent::MouseMove, {190, 95}, Qt::NoButton);
    EXPECT_EQ(area.cursor().shape(), Qt::ArrowCursor);
    // The pixels under the rectangle keep their colour, the rest is shaded.
    const QImage shown = area.view().shownPicture();
    // (20, 20) is the first pixel inside the rectangle and (19, 20) the last one before it, so an
    // edge drawn one pixel off fails one of the two checks.
    EXPECT_EQ(shown.pixel(20, 20), TestPictures::numbered(200, 100).pixel(20, 20));
    EXPECT_NE(shown.pixel(19, 20), TestPictures::numbered(200, 100).pixel(19, 20));

    ASSERT_TRUE(ok());
    EXPECT_EQ((StoredCrop{image.CropX(), image.CropY(), image.CropW(), image.CropH()}), (StoredCrop{20, 20, 150, 70}));
}

TEST_F(ImageEditorTest, ATypedCropSizeMovesTheRightAndBottomEdgesWithinThePicture)
{
    ImageObject &image = placeImage(picture(QStringLiteral("a.png"), TestPictures::numbered(200, 100)));
    ImageEditor *editor = open<ImageEditor>(image);
    showPanel(*editor, Views::CropPanel);
    ASSERT_TRUE(editor->CropEventsOn());
    // Starts the rectangle at pixel (20, 10). The left and top edges stay there through the cases,
    // which leaves at most 180 by 90 of the 200 by 100 picture.
    ASSERT_TRUE(editor->views().SetCropRect({300, 150, 1500, 1050}));
    struct Case
    {
        const char *typedWidth;
        const char *typedHeight;
        int width, height;
        CropRect rect;
    };
    // The right edge is the left one plus the typed width: 300 + 120 * 15 = 2100. Sizes too small,
    // 3 and 0, come back as 28 pixels, the least the rectangle may have: 300 + 28 * 15 = 720.
    const Case cases[] = {
        {"120", "60", 120, 60, {300, 150, 2100, 1050}},
        {"5000", "5000", 180, 90, {300, 150, 3000, 1500}}, // lowered to the picture, then held to the view
        {"3", "0", 28, 28, {300, 150, 720, 570}},
    };
    for (const Case &c : cases) {
        type(editor->cropSizeBox(0), QString::fromLatin1(c.typedWidth));
        type(editor->cropSizeBox(1), QString::fromLatin1(c.typedHeight));
        EXPECT_EQ(editor->views().cropRect(), c.rect) << c.typedWidth;
        EXPECT_EQ(editor->cropSizeBox(0).value(), c.width) << c.typedWidth;
        EXPECT_EQ(editor->cropSizeBox(1).value(), c.height) << c.typedWidth;
    }
}

TEST_F(ImageEditorTest, ATypedCropSizeComesBackToThePixelAfterOkAndReopening)
{
    ImageObject &image = placeImage(picture(QStringLiteral("a.png"), TestPictures::numbered(1200, 900)));
    ImageEditor *editor = open<ImageEditor>(image);
    ASSERT_NE(editor, nullptr);
    showPanel(*editor, Views::CropPanel);
    EXPECT_EQ(editor->cropSizeBox(0).value(), 1200) << "the whole picture";
    EXPECT_EQ(editor->cropSizeBox(1).value(), 900);

    // The boxes count pixels of the source, while the rectangle lives in twips of the view. The
    // number typed has to be kept as such; one worked out again from the rectangle could be a few
    // pixels off.
    type(editor->cropSizeBox(0), QStringLiteral("800"));
    type(editor->cropSizeBox(1), QStringLiteral("500"));
    EXPECT_EQ(editor->cropSizeBox(0).box().text(), QStringLiteral("800"));
    EXPECT_EQ(editor->cropSizeBox(1).box().text(), QStringLiteral("500"));
    ASSERT_TRUE(ok());
    EXPECT_EQ((StoredCrop{image.CropX(), image.CropY(), image.CropW(), image.CropH()}), (StoredCrop{0, 0, 800, 500}));

    // Reopened, shown on every panel and stored again: the same pixels.
    for (int round = 0; round < 2; ++round) {
        editor = open<ImageEditor>(image);
        showPanel(*editor, Views::CropPanel);
        EXPECT_EQ(editor->cropSizeBox(0).value(), 800) << "round " << round;
        EXPECT_EQ(editor->cropSizeBox(1).value(), 500) << "round " << round;
        showPanel(*editor, Views::BorderPanel);
        ASSERT_TRUE(ok());
        EXPECT_EQ((StoredCrop{image.CropX(), image.CropY(), image.CropW(), image.CropH()}),
                  (StoredCrop{0, 0, 800, 500}));
    }
    // The filter view shows the cropped part at its proportions.
    editor = open<ImageEditor>(image);
    showPanel(*editor, Views::FiltersPanel);
    const ImageSurface &filtered = editor->views().filter();
    // The view has whole pixels, so its proportions meet 1.6 only nearly.
    EXPECT_NEAR(double(filtered.PictureWidth()) / filtered.PictureHeight(), 800.0 / 500, 0.01);
}

// ------------------------------------------------------------ filters

TEST_F(ImageEditorTest, BlackAndWhiteAndSepiaNeverStandTogether)
{
    ImageEditor *editor =
        open<ImageEditor>(placeImage(picture(QStringLiteral("a.png"), TestPictures::photo(80, 60))));
    showPanel(*editor, Views::FiltersPanel);
    QCheckBox &blackWhite = editor->effectBox(0);
    QCheckBox &sepia = editor->effectBox(1);
    QCheckBox &detail = editor->effectBox(2);
    const QImage plain = editor->filterView().shownPicture();
    // Ticked first, to show that the exclusion concerns the other two: the detail box has to stay
    // ticked through all the changes that follow.
    click(detail);
    click(blackWhite);
    EXPECT_TRUE(blackWhite.isChecked());
    const QImage grey = editor->filterView().shownPicture();
    // In a grey pixel red and blue are equal, in a sepia one red is stronger. This tells which
    // effect was really applied to the view, whatever the boxes say.
    EXPECT_EQ(qRed(grey.pixel(40, 10)), qBlue(grey.pixel(40, 10)));
    click(sepia);
    EXPECT_TRUE(sepia.isChecked());
    EXPECT_FALSE(blackWhite.isChecked());
    EXPECT_TRUE(detail.isChecked());
    const QImage tinted = editor->filterView().shownPicture();
    EXPECT_GT(qRed(tinted.pixel(40, 10)), qBlue(tinted.pixel(40, 10))) << "sepia, not grey";
    click(blackWhite);
    EXPECT_FALSE(sepia.isChecked());
    EXPECT_TRUE(detail.isChecked());
    EXPECT_NE(editor->filterView().shownPicture(), plain);
}

TEST_F(ImageEditorTest, MovingASliderTicksItsBoxAndFiltersTheView)
{
    ImageObject &image = placeImage(picture(QStringLiteral("a.png"), TestPictures::photo(80, 60)));
    ImageEditor *editor = open<ImageEditor>(image);
    showPanel(*editor, Views::FiltersPanel);
    const QImage before = editor->filterView().shownPicture();
    // The filters panel has drawn its own view, but the border view, which builds on it, waits
    // until it is needed.
    EXPECT_TRUE(editor->views().BorderStale());
    QxSlider &brightness = editor->filterSlider(0);
    // Set from code, with no mouse involved: the change of value itself is what ticks the box and
    // redraws the view.
    brightness.setValue(50);
    EXPECT_TRUE(brightness.Checked());
    const QImage after = editor->filterView().shownPicture();
    EXPECT_GT(qGreen(after.pixel(40, 30)), qGreen(before.pixel(40, 30)));
    ASSERT_TRUE(ok());
    EXPECT_TRUE(image.Filters().Flt_BrightnessChk);
    EXPECT_EQ(image.Filters().Flt_BrightnessVal, 50);
}

// ------------------------------------------------------------ borders

TEST_F(ImageEditorTest, TheBorderStyleDecidesTheColourAndTheInnerWidth)
{
    ImageObject &image = placeImage(picture(QStringLiteral("a.png"), TestPictures::photo(80, 60)));
    ImageEditor *editor = open<ImageEditor>(image);
    showPanel(*editor, Views::BorderPanel);
    for (int style = 0; style <= 12; ++style) {
        SetColorButton(editor->borderColorButton(), Red);
        // A combo box reports a change only when its index differs, so the test steps to another
        // style first: to 1 when 0 is wanted, otherwise to 0. That step may reset the colour, so
        // red is set again before the style under test is chosen.
        editor->borderList().setCurrentIndex(style == 0 ? 1 : 0);
        SetColorButton(editor->borderColorButton(), Red);
        editor->borderList().setCurrentIndex(style);
        // Style 0 and the two bevels, 6 and 7, leave the colour alone; the others put white in its
        // place.
        const bool keeps = style == 0 || style == 6 || style == 7;
        EXPECT_EQ(editor->borderColorButton().BackColor(), keeps ? Red : White) << "style " << style;
        EXPECT_EQ(editor->borderInWidthBox().isEnabled(), style != 1 && style != 12) << "style " << style;
        bool offered = false;
        // The dialog runs while the click below is handled, so its script has to be in place
        // beforehand. The local variable may be captured by reference because the click returns
        // only after the dialog has closed.
        prompter.scriptDialog([&](QDialog &dialog) {
            offered = static_cast<ColorPickerWindow &>(dialog).picker().showsInvisible();
        });
        QTest::mouseClick(&editor->borderColorButton(), Qt::LeftButton);
        // No colour at all is a choice for the two bevels alone, which can be drawn without one.
        EXPECT_EQ(offered, style == 6 || style == 7) << "style " << style;
    }
    // A colour chosen redraws the border view.
    editor->borderList().setCurrentIndex(ImageBorder::Coloured);
    prompter.scriptDialog([](QDialog &dialog) {
        auto &picker = static_cast<ColorPickerWindow &>(dialog);
        const QPoint swatch = picker.picker().palette()[22].rect.center();
        QTest::mousePress(&picker, Qt::LeftButton, {}, swatch);
        QTest::mouseRelease(&picker, Qt::LeftButton, {}, swatch);
    });
    QTest::mouseClick(&editor->borderColorButton(), Qt::LeftButton);
    EXPECT_EQ(editor->borderColorButton().BackColor(), RGBColour(0, 0, 255));
    // The leftmost column belongs to the border at any width of 1 or more.
    EXPECT_EQ(editor->borderView().shownPicture().pixel(0, 30), qRgb(0, 0, 255));
    type(editor->borderWidthBox(), QStringLiteral("3"));
    // A border of 3 pixels covers the columns 0 to 2, so column 3 has to be the first that shows
    // the filtered picture unchanged.
    EXPECT_EQ(editor->borderView().shownPicture().pixel(3, 30), editor->filterView().shownPicture().pixel(3, 30));
    ASSERT_TRUE(ok());
    EXPECT_EQ(image.Border(), (ImageBorderSettings{ImageBorder::Coloured, 3, 1, RGBColour(0, 0, 255)}));
}

TEST_F(ImageEditorTest, AViewThatCannotBeMadeSaysSoInItsPlace)
{
    // A shadow wider than a third of the picture cannot be drawn.
    ImageObject &image = placeImage(picture(QStringLiteral("a.png"), TestPictures::photo(30, 30)));
    image.Border() = {ImageBorder::Shadow, 15, 1, White};
    ImageEditor *editor = open<ImageEditor>(image);
    showPanel(*editor, Views::BorderPanel);
    // isHidden tells whether the view itself was hidden, apart from whether its window or panel is
    // on screen.
    EXPECT_TRUE(editor->borderView().isHidden());
    EXPECT_FALSE(editor->failureLabel(Views::BorderPanel).isHidden());
    EXPECT_EQ(editor->failureLabel(Views::BorderPanel).text(), GetResText(ImagingGuard::NotProcessedText));
    editor->grab().save(EditorScreenshotPath(QStringLiteral("image-editor-border-failed.png")));
    // At 4 the shadow is below a third of 30 pixels, so the border view is made again, replacing
    // the label, without leaving the panel.
    type(editor->borderWidthBox(), QStringLiteral("4"));
    EXPECT_FALSE(editor->borderView().isHidden());
    EXPECT_TRUE(editor->failureLabel(Views::BorderPanel).isHidden());
    EXPECT_TRUE(editor->failureLabel(Views::FiltersPanel).isHidden());
}

// ------------------------------------------------------------ the previews and the build

struct BuildCase
{
    // The settings are given as a function on the object, so that a case can change any part of it
    // before the editor opens.
    const char *name;
    std::function<void(ImageObject &)> set;
};

// Without this GoogleTest would print a case as the bytes of its members, since a std::function
// has no readable form.
void PrintTo(const BuildCase &c, std::ostream *out)
{
    *out << c.name;
}

// Takes the parameter from WithParamInterface because ImageEditorTest is already a GoogleTest
// test; TestWithParam would bring in that base class a second time.
class PreviewAndBuild : public ImageEditorTest, public ::testing::WithParamInterface<BuildCase>
{
};

TEST_P(PreviewAndBuild, TheBorderViewIsThePictureTheBuildMakes)
{
    const QImage source = TestPictures::photo(160, 120, 7);
    ImageObject &image = placeImage(picture(QStringLiteral("foto.png"), source));
    // The same quality of 99 is used when the preview is saved below; with another one the two
    // files could not agree byte for byte.
    image.setJPGFactor(99);
    GetParam().set(image);
    ImageEditor *editor = open<ImageEditor>(image);
    ASSERT_NE(editor, nullptr);
    showPanel(*editor, Views::BorderPanel);
    // The picture is copied while the editor is still open, and Ok then stores the same settings
    // that the build reads.
    const QImage preview = editor->borderView().shownPicture();
    ASSERT_FALSE(preview.isNull());
    ASSERT_TRUE(ok());

    TestFolder out;
    QDir(out.path()).mkpath(QStringLiteral("images"));
    // The build works from its own folder, so the current folder is moved there until the end of
    // the test.
    const CurrentFolderScope folder(out.path());
    BuildContext context(out.path(), BuildContext::Kind::Test);
    ASSERT_TRUE(image.Build_HTML(context)) << image.HTMLCode().toStdString();
    const QImage built(out.file(QStringLiteral("images/home_1_00.jpg")));
    ASSERT_EQ(built.size(), preview.size());
    // The preview written as the build writes its picture gives the same file.
    ImageSurface written;
    // The built picture has been through JPEG and no longer equals the preview pixel by pixel.
    // Saving the preview in the same way and comparing the files gets round that loss without any
    // tolerance.
    written.PictureObject(preview);
    written.SaveImage(out.file(QStringLiteral("preview.jpg")), 99);
    EXPECT_EQ(out.read(QStringLiteral("preview.jpg")), out.read(QStringLiteral("images/home_1_00.jpg")));
    // ... and the settings did change the picture.
    ImageSurface plain;
    plain.PictureObject(source);
    // The difference is taken pixel against pixel and needs equal sizes, so it is left out for the
    // cropped and the freely turned cases, whose sizes differ from the source's.
    if (plain.image().size() == preview.size()) {
        EXPECT_GT(ImageMagick::meanChannelDifference(preview, plain.image()), 2.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PreviewAndBuild,
    ::testing::Values(
        BuildCase{"brightness and contrast",
                  [](ImageObject &o) { o.Filters() = {true, 40, true, -30}; }},
        BuildCase{"sepia with detail",
                  [](ImageObject &o) {
                      o.Filters().Flt_Sepia = true;
                      o.Filters().Flt_Sharpen = true;
                  }},
        BuildCase{"black and white, softened",
                  [](ImageObject &o) {
                      o.Filters().Flt_BlackWhite = true;
                      // Softening needs both its tick and its strength; the value alone would
                      // leave the picture as it is.
                      o.Filters().Flt_SoftenChk = true;
                      o.Filters().Flt_SoftenVal = 3;
                  }},
        BuildCase{"colour shifts",
                  [](ImageObject &o) { o.Filters() = {false, 0, false, 0, true, 60, true, 0, true, -50}; }},
        BuildCase{"coloured border",
                  [](ImageObject &o) { o.Border() = {ImageBorder::Coloured, 6, 1, RGBColour(255, 0, 0)}; }},
        BuildCase{"frame 2 with its inner frame",
                  [](ImageObject &o) { o.Border() = {ImageBorder::Frame2, 8, 2, RGBColour(0, 0, 255)}; }},
        BuildCase{"blurred border", [](ImageObject &o) { o.Border() = {ImageBorder::Blurred, 10, 1, 0x00FF00}; }},
        BuildCase{"bricks", [](ImageObject &o) { o.Border() = {ImageBorder::Bricks, 12, 0, RGBColour(80, 40, 20)}; }},
        BuildCase{"raised bevel without colour",
                  [](ImageObject &o) { o.Border() = {ImageBorder::Raised, 8, 2, NoColor}; }},
        BuildCase{"90 gradi, mirrored, cropped and brightened",
                  [](ImageObject &o) {
                      // The crop is counted on the turned picture: at 270 the 160 by 120 source is
                      // 120 wide and 160 high, and the part from (10, 20) to (90, 120) lies within
                      // it.
                      o.setRotate(270);
                      o.setMirror(true);
                      o.setCropX(10);
                      o.setCropY(20);
                      o.setCropW(80);
                      o.setCropH(100);
                      o.Filters().Flt_BrightnessChk = true;
                      o.Filters().Flt_BrightnessVal = 20;
                  }},
        BuildCase{"a free 30 degrees, flipped, with a faded border",
                  [](ImageObject &o) {
                      o.setRotate(30);
                      o.setFlip(true);
                      o.Border() = {ImageBorder::Faded, 10, 2, RGBColour(255, 255, 0)};
                  }}));

TEST_F(ImageEditorTest, APictureTheEditorTakesTheBuildBuildsWhateverQtWouldReadAtOnce)
{
    // Qt reads no picture of more than 128 MB unless told otherwise, a
    // 35-megapixel photo, which the editor previews at a reduced scale; the
    // build crops it at full size.  A limit of 1 MB stands for Qt's.
    const QString photo = picture(QStringLiteral("foto.jpg"), TestPictures::photo(1000, 700));
    const int qtLimit = QImageReader::allocationLimit();
    // At 4 bytes a pixel the 1000 by 700 photo takes 2.8 MB, more than this limit of 1 MB, so
    // reading it whole through Qt's default way would fail, in the editor and in the build alike.
    QImageReader::setAllocationLimit(1);
    ImageObject &image = placeImage(QString());
    ImageEditor *editor = open<ImageEditor>(image);
    ASSERT_NE(editor, nullptr);
    prompter.scriptOpenFiles({photo});
    QTest::mouseClick(&editor->chooseButton(), Qt::LeftButton);
    showPanel(*editor, Views::CropPanel);
    // A real crop is needed, or the build could take a reduced picture; the two checks after Ok
    // make sure that the stored width is neither 0 nor the full 1000.
    type(editor->cropSizeBox(0), QStringLiteral("800"));
    ASSERT_TRUE(ok());
    EXPECT_EQ(messages(), QStringList());
    ASSERT_GT(image.CropW(), 0);
    ASSERT_LT(image.CropW(), 1000);

    TestFolder out;
    QDir(out.path()).mkpath(QStringLiteral("images"));
    const CurrentFolderScope folder(out.path());
    BuildContext context(out.path(), BuildContext::Kind::Export);
    EXPECT_TRUE(image.Build_HTML(context));
    // The limit holds for the whole process, so it is put back as soon as the build is done,
    // before the later tests read pictures.
    QImageReader::setAllocationLimit(qtLimit);
    EXPECT_TRUE(context.warnings().isEmpty()) << context.warnings().value(0).reason.toStdString();
    // The cropped part is wider than the column, so the build brings it down to the column width
    // set by the fixture.
    EXPECT_EQ(QImage(out.file(QStringLiteral("images/home_1_00.jpg"))).width(), 300);
}

// ------------------------------------------------------------ the General panel

TEST_F(ImageEditorTest, TheLinkIsEditedWithItsToolTipAndTheBoxesKeepTheirRules)
{
    ImageObject &image = placeImage(picture(QStringLiteral("a.png"), TestPictures::numbered(40, 30)));
    ImageEditor *editor = open<ImageEditor>(image);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->linkBox().text(), QStringLiteral("Nessuno"));
    ScriptedLinkEditor links;
    // The answer the link editor will give: accepted, with an address as the link. It replaces the
    // real window, which would wait for a user.
    links.add({true, Link::Url, QStringLiteral("http://www.esempio.it|0"), std::nullopt});
    QTest::mouseClick(&editor->linkButton(), Qt::LeftButton);
    ASSERT_EQ(links.shown().size(), 1);
    EXPECT_FALSE(links.shown()[0].optionsTabRemoved) << "the tool tip can be set";
    EXPECT_EQ(links.shown()[0].site, &site());
    EXPECT_EQ(editor->linkBox().text(), QStringLiteral("File o altra pagina su Web"));
    // The editor works on a link of its own and hands it over on Ok, so that Cancel can drop the
    // change.
    EXPECT_EQ(image.Link().Action(), Link::None) << "the object is untouched before Ok";

    // The description refuses the characters of markup, and the quality steps by ten.
    editor->descriptionBox().setFocus();
    // The two angle brackets, the quote and the backslash are dropped as they are typed, while the
    // slash stays.
    QTest::keyClicks(&editor->descriptionBox(), QStringLiteral("a<b>\"c/d\\e"));
    EXPECT_EQ(editor->descriptionBox().text(), QStringLiteral("abc/de"));
    EXPECT_EQ(editor->qualityBox().value(), 80);
    // The bar runs upside down: a step back raises the value. It goes from 80 to 90, and the next
    // step stops at 99, the highest quality, instead of reaching 100.
    editor->qualityBox().bar().scrollBar().triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(editor->qualityBox().value(), 90);
    editor->qualityBox().bar().scrollBar().triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(editor->qualityBox().value(), 99);
    // The box stands for the opposite of GalleryImg. It starts ticked, so this click takes the
    // tick away and Ok stores True.
    click(editor->toolbarBox());
    ASSERT_TRUE(ok());
    EXPECT_EQ(image.Link().Action(), Link::Url);
    EXPECT_EQ(image.Description(), QStringLiteral("abc/de"));
    EXPECT_EQ(image.JPGFactor(), 99);
    EXPECT_TRUE(image.GalleryImg()) << "the box untick asks for the toolbar";
}

// ------------------------------------------------------------ what the user sees

TEST_F(ImageEditorTest, ScreenshotsOfEachPanel)
{
    ImageObject &image = placeImage(picture(QStringLiteral("paesaggio.jpg"), TestPictures::photo(900, 600, 3)));
    image.setDescription(QStringLiteral("Colline al tramonto"));
    // Crop, filters and border are set together so that each later panel has something to show:
    // the crop ends at (750, 480), well inside the 900 by 600 picture.
    image.setCropX(150);
    image.setCropY(100);
    image.setCropW(600);
    image.setCropH(380);
    image.Filters().Flt_ContrastChk = true;
    image.Filters().Flt_ContrastVal = 25;
    image.Filters().Flt_Sharpen = true;
    image.Border() = {ImageBorder::Frame2, 10, 2, RGBColour(250, 240, 200)};
    ImageEditor *editor = open<ImageEditor>(image);
    ASSERT_NE(editor, nullptr);
    const char *names[] = {"image-editor-general.png", "image-editor-crop.png", "image-editor-filters.png",
                           "image-editor-border.png"};
    for (int k = 0; k < 4; ++k) {
        showPanel(*editor, k);
        const QImage shot = editor->grab().toImage();
        ASSERT_TRUE(shot.save(EditorScreenshotPath(QString::fromLatin1(names[k]))));
    }
    // By now the border panel is in front. isHidden is asked because isVisible would be false for
    // the views of the panels behind it, although they were made.
    EXPECT_FALSE(editor->cropArea().isHidden());
    EXPECT_FALSE(editor->filterView().isHidden());
    EXPECT_FALSE(editor->borderView().isHidden());
}

} // namespace
