// The records of the image and slide-show objects and of a slide in the
// project file, in both layouts, written here field by field from the
// layouts' description; copying a show; and the slide dialog.

#include "ObjectTestPrinters.h"
#include "ObjectRecordHelpers.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "ImageObject.h"
#include "PageObjectKinds.h"
#include "ProjectString.h"
#include "ScriptedLinkEditor.h"
#include "ScriptedSlideDialog.h"
#include "Site.h"
#include "SlideShowObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A record written field by field, as the layouts describe it.
class RecordWriter : public RecordFields
{
public:
    // Index 3 and the first alignment 2 are fixed, so an object compared with this head must be
    // set to Filled, Index 3 and Hor 2, and must leave its other alignment and its box at their
    // defaults.
    void head(const QString &key)
    {
        boolean(true);
        int16(3);
        text(key);
        int16(2);
        int16(1);
        // The box writes its own record here, so these tests check where it stands in the head but
        // not its fields one by one.
        BoxStyle().PutInFile(out);
    }

    // The previous head: Filled, Index, Key, the two alignments, Hor, Ver,
    // then the box's shorter record.
    void previousHead(const QString &key)
    {
        // Index and alignments differ from those in head(), and the box is written out by hand
        // because its older record has another shape than the one BoxStyle writes now.
        boolean(true);
        int16(4);
        text(key);
        int16(1);
        int16(2);
        int16(1);
        int16(1);
        int16(0); // no back colour
        int32(0);
        int32(0);
        int16(0);
        text("");
        text("Tahoma");
        int16(8);
        boolean(false);
        boolean(false);
        int16(0);
        int32(0);
        int32(0);
        int16(0);
    }

    // A link: Action, Data, id, Description, three colours, DoFade, TextSize.
    void link(qint32 action, const QString &data)
    {
        // Everything but the action and the data is what an untouched link writes. A test that
        // compares bytes may therefore change only those two on its link, or the expected record
        // no longer fits.
        int32(action);
        text(data);
        int16(0);
        text("");
        int32(0xE1FFFF);
        int32(0);
        int32(0);
        boolean(true);
        int16(2);
    }
};

// ---- image ---------------------------------------------------------------------------

TEST(ImageRecords, TheTailHoldsTheLinkTheFileAndEverySettingInOrder)
{
    // Filled, Index and Hor take the values head() writes; the fields after them get values that
    // differ from one another where they can, so that two swapped fields change the bytes.
    ImageObject image;
    image.setFilled(true);
    image.setIndex(3);
    image.setKey("1_02");
    image.setHor(2);
    image.Link().setAction(Link::Url);
    image.Link().setData("http://example.com|0");
    image.setFileName("/home/anna/Foto/porto è.jpg");
    image.setDescription("Il porto");
    image.setRotate(270);
    image.setJPGFactor(65);
    image.setGalleryImg(true);
    image.setCropX(1);
    image.setCropY(2);
    image.setCropW(300);
    image.setCropH(200);
    image.setMirror(true);
    image.setFlip(false);
    ImageFilterSettings &f = image.Filters();
    f.Flt_BrightnessChk = true;
    f.Flt_BrightnessVal = -40;
    // Contrast and green get a value while their switches stay off: a value must be stored even
    // when its filter is not in use.
    f.Flt_ContrastVal = 25;
    f.Flt_RChk = true;
    f.Flt_RVal = 200;
    f.Flt_GVal = -255;
    f.Flt_BChk = true;
    f.Flt_BValue = 9;
    f.Flt_SoftenChk = true;
    f.Flt_SoftenVal = 3;
    f.Flt_Sepia = true;
    image.Border() = {ImageBorder::Bricks, 12, 4, 0x00336699};

    RecordWriter expected;
    expected.head("1_02");
    expected.link(Link::Url, "http://example.com|0");
    expected.text("/home/anna/Foto/porto è.jpg");
    expected.text("Il porto");
    // Switches in the tail are 16-bit numbers, -1 for true and 0 for false. Read in order: rotate
    // 270, quality 65, gallery on, crop 1, 2, 300, 200, mirror on, flip off.
    for (const qint16 value : {270, 65, -1, 1, 2, 300, 200, -1, 0})
        expected.int16(value); // Rotate, JPGFactor, GalleryImg, the crop, Mirror, Flip
    // Six pairs come first: brightness on at -40, contrast off at 25, red on at 200, green off at
    // -255, blue on at 9, soften on at 3. Of the three effects that end the row, sepia is the
    // middle one.
    for (const qint16 value : {-1, -40, 0, 25, -1, 200, 0, -255, -1, 9, -1, 3, 0, -1, 0})
        expected.int16(value); // the filters' switches and values, then the three effects
    // The first 12 is the number of ImageBorder::Bricks, the second is the border's width; they
    // happen to be equal.
    expected.int16(12);
    expected.int16(12);
    expected.int16(4);
    expected.int32(0x00336699);
    EXPECT_EQ(hex(recordOf(image)), hex(expected.out.bytes()));

    // Writing the read object once more shows that the reader takes up each field in the order of
    // the writer. A dropped or shifted field would give other bytes.
    const auto read = readRecord<ImageObject>(recordOf(image));
    EXPECT_EQ(hex(recordOf(*read)), hex(recordOf(image)));
    EXPECT_EQ(read->Filters(), image.Filters());
    EXPECT_EQ(read->Border(), image.Border());
    EXPECT_EQ(read->Link().Data(), "http://example.com|0");
}

// These defaults also matter to old projects, since a setting that the previous layout does not
// hold stays as a new image has it.
TEST(ImageRecords, ANewImageHasItsDefaults)
{
    const ImageObject image;
    EXPECT_EQ(image.ObjType(), 1);
    EXPECT_EQ(image.JPGFactor(), 80);
    EXPECT_FALSE(image.GalleryImg());
    EXPECT_EQ(image.Link().Action(), Link::None);
    EXPECT_EQ(image.Filters(), ImageFilterSettings());
    // The inner parentheses are needed: the preprocessor would otherwise split the braces at their
    // commas and hand EXPECT_EQ too many arguments.
    EXPECT_EQ(image.Border(), (ImageBorderSettings{0, 5, 1, 0xFFFFFF}));
    EXPECT_EQ(image.CropW(), 0);
    EXPECT_TRUE(image.ReBuild());
}

// The reader accepts the record and pulls each number to the nearest end of its range, so a
// project with odd values still opens.
TEST(ImageRecords, NumbersOutsideTheEditorsRangesAreClamped)
{
    RecordWriter record;
    record.head("1_00");
    record.link(Link::None, "");
    record.text("/a.png");
    record.text("");
    // Rotate -90 becomes 0 and quality 0 becomes 1, its lowest value; the negative crop numbers
    // become 0.
    for (const qint16 value : {-90, 0, 0, -5, -6, -7, -8, 0, 0})
        record.int16(value);
    // Each value lies just or far outside its range: brightness 999 becomes 100, contrast -999
    // becomes -100, red 300 and blue 256 become 255, green -300 becomes -255, and soften 20
    // becomes 10.
    for (const qint16 value : {-1, 999, -1, -999, -1, 300, -1, -300, -1, 256, -1, 20, 0, 0, 0})
        record.int16(value);
    record.int16(99); // a style the list does not hold: kept, draws nothing
    // Width 0 is raised to 1 and the inner width 30 is lowered to 15.
    record.int16(0);
    record.int16(30);
    record.int32(0);
    const auto image = readRecord<ImageObject>(record.out.bytes());
    EXPECT_EQ(image->Rotate(), 0);
    EXPECT_EQ(image->JPGFactor(), 1);
    EXPECT_EQ(image->CropX(), 0);
    EXPECT_EQ(image->CropH(), 0);
    EXPECT_EQ(image->Filters().Flt_BrightnessVal, 100);
    EXPECT_EQ(image->Filters().Flt_ContrastVal, -100);
    EXPECT_EQ(image->Filters().Flt_RVal, 255);
    EXPECT_EQ(image->Filters().Flt_GVal, -255);
    EXPECT_EQ(image->Filters().Flt_BValue, 255);
    EXPECT_EQ(image->Filters().Flt_SoftenVal, 10);
    EXPECT_EQ(image->Border().BorderType, 99);
    EXPECT_EQ(image->Border().BorderWidth, 1);
    EXPECT_EQ(image->Border().BorderInWidth, 15);
}

TEST(ImageRecords, APreviousLayoutImageKeepsItsFileTextQualityAndLinkOnly)
{
    RecordWriter record;
    record.previousHead("1_01");
    record.link(Link::Email, "anna@example.com");
    record.text("C:\\Foto\\vecchia.bmp");
    record.text("Vecchia");
    record.int16(55);
    record.int16(7);  // dropped
    record.int32(-1); // dropped
    // The second argument selects the reader of the previous layout; the other calls leave it out
    // and get the current one.
    const auto image = readRecord<ImageObject>(record.out.bytes(), &PageObject::GetFromFile_v3);
    EXPECT_EQ(image->Key(), "1_01");
    EXPECT_EQ(image->FileName(), "C:\\Foto\\vecchia.bmp");
    EXPECT_EQ(image->Description(), "Vecchia");
    EXPECT_EQ(image->JPGFactor(), 55);
    EXPECT_EQ(image->Link().Action(), Link::Email);
    EXPECT_EQ(image->Link().Data(), "anna@example.com");
    // From here on the checks are for settings this record cannot supply, which must be those of a
    // new image.
    EXPECT_EQ(image->Rotate(), 0);
    EXPECT_EQ(image->CropW(), 0);
    EXPECT_EQ(image->Filters(), ImageFilterSettings());
    EXPECT_EQ(image->Border().BorderType, 0);
    EXPECT_FALSE(image->GalleryImg());
}

// ---- slide show -----------------------------------------------------------------------

std::unique_ptr<SlideShowObject> twoSlides()
{
    auto show = std::make_unique<SlideShowObject>();
    // Filled, Index and Hor repeat what RecordWriter::head() writes, so that the whole record can
    // be compared byte by byte.
    show->setFilled(true);
    show->setIndex(3);
    show->setKey("6_00");
    show->setHor(2);
    for (const char *name : {"/foto/uno.jpg", "/foto/due.png"}) {
        auto slide = std::make_unique<SlideItem>();
        slide->setFileName(name);
        show->ListItem().push_back(std::move(slide));
    }
    // The first slide has a caption and no link, the second a link and no caption. The record thus
    // shows that empty parts are written too and that neither slide takes over a part of the
    // other.
    show->ListItem()[0]->setDescription("Il primo");
    show->ListItem()[1]->Link().setAction(Link::Page);
    show->ListItem()[1]->Link().setData("Chi siamo|pg002|0");
    show->setBorderWidth(8);
    show->setBackColor(0x112233);
    show->setForeColor(0x445566);
    show->setWidth(500);
    show->setHeight(400);
    show->setEffect(33);
    show->setAutoDelay(9);
    show->setEnableFullScreen(true);
    show->setAutoStart(false);
    return show;
}

TEST(SlideShowRecords, TheTailHoldsTheSlidesThenTheSettingsInOrder)
{
    const auto show = twoSlides();
    RecordWriter expected;
    expected.head("6_00");
    // The number of slides comes first because the slides have no end mark; the settings follow
    // directly after the last link.
    expected.int16(2);
    expected.text("/foto/uno.jpg");
    expected.text("Il primo");
    expected.link(Link::None, "");
    expected.text("/foto/due.png");
    expected.text("");
    expected.link(Link::Page, "Chi siamo|pg002|0");
    expected.int16(8);
    expected.int32(0x112233);
    expected.int32(0x445566);
    expected.int16(500);
    expected.int16(400);
    expected.int16(33);
    expected.int16(9);
    expected.boolean(true);
    expected.boolean(false);
    EXPECT_EQ(hex(recordOf(*show)), hex(expected.out.bytes()));

    const auto read = readRecord<SlideShowObject>(recordOf(*show));
    ASSERT_EQ(read->ListItem().size(), 2u);
    EXPECT_EQ(read->ListItem()[0]->Description(), "Il primo");
    EXPECT_EQ(read->ListItem()[1]->Link().Data(), "Chi siamo|pg002|0");
    // The second writing covers the settings, which are not checked one by one after reading.
    EXPECT_EQ(hex(recordOf(*read)), hex(recordOf(*show)));
}

// A new show has no slides, and its border and text colours start out the same.
TEST(SlideShowRecords, ANewShowHasItsDefaults)
{
    const SlideShowObject show;
    EXPECT_EQ(show.ObjType(), 6);
    EXPECT_TRUE(show.ListItem().empty());
    EXPECT_EQ(show.BorderWidth(), 5);
    EXPECT_EQ(show.BackColor(), 0xE0E0E0u);
    EXPECT_EQ(show.ForeColor(), 0xE0E0E0u);
    EXPECT_EQ(show.Width(), 640);
    EXPECT_EQ(show.Height(), 480);
    EXPECT_EQ(show.Effect(), 0);
    EXPECT_EQ(show.AutoDelay(), 5);
    EXPECT_FALSE(show.EnableFullScreen());
    EXPECT_FALSE(show.AutoStart());
}

// In the previous layout the count is followed by bare file names. The settings after them stand
// in the same order as in the current layout.
TEST(SlideShowRecords, APreviousLayoutShowHasSlidesWithFileNamesOnly)
{
    RecordWriter record;
    record.previousHead("6_02");
    record.int16(2);
    // A reader that expected a caption here, as the current layout has one, would take the second
    // file name for the first slide's caption.
    record.text("C:\\Foto\\uno.jpg");
    record.text("C:\\Foto\\due.jpg");
    record.int16(0);
    record.int32(0xFFFFFF);
    record.int32(0);
    record.int16(300);
    record.int16(200);
    record.int16(12);
    record.int16(3);
    record.boolean(false);
    record.boolean(true);
    const auto show = readRecord<SlideShowObject>(record.out.bytes(), &PageObject::GetFromFile_v3);
    ASSERT_EQ(show->ListItem().size(), 2u);
    for (const std::unique_ptr<SlideItem> &slide : show->ListItem()) {
        EXPECT_TRUE(slide->Description().isEmpty());
        EXPECT_EQ(slide->Link().Action(), Link::None);
    }
    EXPECT_EQ(show->ListItem()[1]->FileName(), "C:\\Foto\\due.jpg");
    // A width of 0 is kept: for a show's border it lies within the range, unlike an image's border
    // width, which is raised to 1.
    EXPECT_EQ(show->BorderWidth(), 0);
    EXPECT_EQ(show->BackColor(), 0xFFFFFFu);
    EXPECT_EQ(show->Width(), 300);
    EXPECT_EQ(show->Height(), 200);
    EXPECT_EQ(show->Effect(), 12);
    EXPECT_EQ(show->AutoDelay(), 3);
    EXPECT_TRUE(show->AutoStart());
}

TEST(SlideShowRecords, SettingsOutsideTheEditorsRangesAreClampedAndANegativeCountRefused)
{
    RecordWriter record;
    record.head("6_00");
    // With no slides the settings start right after the count. Reading them gives a border of 65
    // for 99, a width of 10 for 0, a height of 1280 for 9999 and a delay of 60 for 600.
    record.int16(0);
    record.int16(99); // BorderWidth
    record.int32(0);
    record.int32(0);
    record.int16(0);    // Width: no division by 0 later
    record.int16(9999); // Height
    record.int16(-1);   // Effect: kept, names no transition
    record.int16(600);  // AutoDelay
    record.boolean(false);
    record.boolean(false);
    const auto show = readRecord<SlideShowObject>(record.out.bytes());
    EXPECT_EQ(show->BorderWidth(), 65);
    EXPECT_EQ(show->Width(), 10);
    EXPECT_EQ(show->Height(), 1280);
    EXPECT_EQ(show->Effect(), -1);
    EXPECT_EQ(show->AutoDelay(), 60);

    // The count of slides is not pulled into a range like the settings, because a wrong count
    // would leave the reader at the wrong place for everything after it. The record ends at the
    // count, so the error has to come from there.
    RecordWriter negative;
    negative.head("6_00");
    negative.int16(-2);
    SlideShowObject damaged;
    ByteReader file(negative.out.bytes());
    // The error's number is checked as well as its type, so the exception is caught by hand. If
    // none comes, ADD_FAILURE reports it.
    try {
        damaged.GetFromFile(file);
        ADD_FAILURE() << "read a negative slide count";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number(), AppError::BadFileHeader);
    }
}

TEST(SlideShowRecords, ACopyHasSlidesOfItsOwn)
{
    const auto source = twoSlides();
    SlideShowObject copy;
    copy.CopyProperties(*source);
    EXPECT_EQ(hex(recordOf(copy)), hex(recordOf(*source)));
    ASSERT_EQ(copy.ListItem().size(), 2u);
    // The slides are held by unique_ptr and the copy must make new ones, so equal content has to
    // sit at different addresses.
    EXPECT_NE(copy.ListItem()[1].get(), source->ListItem()[1].get());
    // The copy is changed and the source is then read: a link or caption shared by the two would
    // show the new text there.
    copy.ListItem()[1]->Link().setData("Altro|pg009|1");
    copy.ListItem()[0]->setDescription("Cambiata");
    EXPECT_EQ(source->ListItem()[1]->Link().Data(), "Chi siamo|pg002|0");
    EXPECT_EQ(source->ListItem()[0]->Description(), "Il primo");

    // A copy over a show with slides replaces them.
    SlideShowObject empty;
    // CopyProperties() writes into the object it is called on, so here the show with two slides
    // takes on the empty list.
    source->CopyProperties(empty);
    EXPECT_TRUE(source->ListItem().empty());
}

// ---- slide -----------------------------------------------------------------------------

class SlideDialogs : public testing::Test
{
protected:
    // The slide starts with a caption, so each test can tell an old text that was kept from a new
    // one that was stored.
    SlideDialogs() { slide.setDescription("Vecchia"); }

    // ShowDialog() gets just a parent and the site. The two scripted objects answer in place of
    // the real windows and record what they were shown, so their answers must be added before the
    // call.
    ScriptedSlideDialog dialog;
    ScriptedLinkEditor linkEditor;
    Site site;
    SlideItem slide;
};

TEST_F(SlideDialogs, OkStoresTheCaptionAndTheLinkChosenInTheDialog)
{
    linkEditor.add({true, Link::Url, "http://example.com|0", std::nullopt});
    // The three parts are how the dialog closes, the caption typed in, and whether the link is
    // edited meanwhile. The last one uses up the link editor's answer added above.
    dialog.add({true, QString("Nuova"), true});
    EXPECT_TRUE(slide.ShowDialog(nullptr, site));
    EXPECT_EQ(slide.Description(), "Nuova");
    EXPECT_EQ(slide.Link().Action(), Link::Url);
    EXPECT_EQ(slide.Link().Data(), "http://example.com|0");

    ASSERT_EQ(dialog.shown().size(), 1);
    const ScriptedSlideDialog::Shown &shown = dialog.shown()[0];
    // The dialog opens with the slide's old caption and the text for no link.
    EXPECT_EQ(shown.controls, (SlideDialog::Controls{"Vecchia", "Nessuno"}));
    EXPECT_EQ(shown.site, &site);
    // By the time the dialog closes, its link text has followed the choice made in the link
    // editor.
    EXPECT_EQ(shown.txtLinkAtClose, "File o altra pagina su Web");
    ASSERT_EQ(linkEditor.shown().size(), 1);
    EXPECT_EQ(linkEditor.shown()[0].site, &site);
    EXPECT_TRUE(linkEditor.shown()[0].optionsTabRemoved) << "a slide's link has no tool tip";
}

// The link editor is left with OK and the dialog around it is then cancelled. The link chosen
// inside must be given up together with the caption.
TEST_F(SlideDialogs, CancellingLeavesCaptionAndLinkAsTheyWere)
{
    linkEditor.add({true, Link::Url, "http://example.com|0", std::nullopt});
    dialog.add({false, QString("Nuova"), true});
    EXPECT_FALSE(slide.ShowDialog(nullptr, site));
    EXPECT_EQ(slide.Description(), "Vecchia");
    EXPECT_EQ(slide.Link().Action(), Link::None);
    // Without this check the test would also pass if the link editor had never opened, as the link
    // would then be unchanged anyway.
    EXPECT_EQ(linkEditor.sessionsLeft(), 0) << "the link was edited inside the dialog";
}

TEST_F(SlideDialogs, AnEmptyCaptionIsStoredAsEmpty)
{
    // The third part is false, so no answer for the link editor is needed. An empty caption is an
    // answer like any other and must replace the old text.
    dialog.add({true, QString(), false});
    EXPECT_TRUE(slide.ShowDialog(nullptr, site));
    EXPECT_EQ(slide.Description(), "");
}

TEST_F(SlideDialogs, ACopiedSlideHasALinkOfItsOwn)
{
    slide.setFileName("/foto/uno.jpg");
    slide.Link().setAction(Link::Alert);
    slide.Link().setData("Ciao");
    SlideItem copy;
    copy.CopyProperties(slide);
    EXPECT_EQ(copy.FileName(), "/foto/uno.jpg");
    EXPECT_EQ(copy.Description(), "Vecchia");
    EXPECT_EQ(copy.Link().Data(), "Ciao");
    // Changing the copy's link and reading the slide's shows that CopyProperties() copies the
    // link's content and does not share it.
    copy.Link().setData("Addio");
    EXPECT_EQ(slide.Link().Data(), "Ciao");
}

} // namespace
