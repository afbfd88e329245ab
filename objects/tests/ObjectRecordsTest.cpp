// The records of every kind of page object in the project file,
// in both layouts, written here from the layouts' description, and what
// copying an object gives.

#include "ObjectTestPrinters.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "FlashObject.h"
#include "FormObject.h"
#include "GalleryFixtures.h"
#include "HTMLObject.h"
#include "ImageObject.h"
#include "ObjectRecordHelpers.h"
#include "Page.h"
#include "PageObjectKinds.h"
#include "PageObjects.h"
#include "ProjectString.h"
#include "SlideShowObject.h"
#include "TableObject.h"
#include "TextObject.h"
#include "VideoObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A record written field by field, as the layouts describe it.
class RecordWriter : public RecordFields
{
public:
    // The current head: Filled, Index, Key, Hor, Ver, the box-style record.
    void head(bool filled, qint16 index, const QString &key, qint16 hor, qint16 ver, const BoxStyle &box)
    {
        boolean(filled);
        int16(index);
        text(key);
        int16(hor);
        int16(ver);
        // The box writes its own record, so these tests check where it stands in the head and not
        // the order of the fields within it.
        box.PutInFile(out);
    }

    // The previous head: Filled, Index, Key, the box's two alignments, Hor,
    // Ver, then the box's shorter record: a back colour behind its flag, the
    // border colour and width, the title and its font, the title's back
    // colour behind its flag, its fore colour and alignment.
    void previousHead(const QString &key)
    {
        boolean(true);
        int16(5);
        text(key);
        int16(2); // horizontal alignment
        int16(1); // vertical alignment
        int16(2); // Hor
        int16(3); // Ver
        // The flag in front of the back colour. It is set, so the 0x102030 after it counts and is
        // expected in the box.
        int16(-1);
        int32(0x102030);
        int32(0x405060);
        int16(2);
        text("Titolo vecchio");
        text("Verdana");
        int16(11);
        boolean(true);
        boolean(false);
        // The flag of the title's back colour is zero: the colour after it still takes its four
        // bytes, but the box must then have NoColor.
        int16(0);
        int32(0x0000FF);
        int32(0x00FF00);
        int16(2);
    }
};

// A box style whose every field differs from a new one's.
void fillBox(BoxStyle &box)
{
    box.setBackColor(0x112233);
    box.setBorderColor(0x445566);
    box.setBorderWidth(3);
    box.setTitle("Il titolo è qui");
    box.TitleFont().name = "Georgia";
    box.TitleFont().size = 14;
    box.TitleFont().bold = true;
    box.setTitleBackColor(0x778899);
    box.setTitleForeColor(0xAABBCC);
    box.setTitleAlign(2);
    box.setTitleAsImage(true);
    box.setTitleShape(4);
    box.setTitleStyle(5);
    box.setTitleBorder(6);
    box.setTitleLight(7);
    box.setDescription("Sotto il riquadro");
    box.DescriptionFont().italic = true;
    box.setDescriptionColor(0x010203);
    box.setDescriptionAlign(4);
    box.setAlignHorizontal(2);
    box.setAlignVertical(2);
}

// Fills the part that all kinds share. The tests that read records back expect the same index 7,
// Hor 2, Ver 3 and title as literals, so a change here has to be made there too.
void fillHead(PageObjectBase &object, const QString &key)
{
    object.setFilled(true);
    object.setIndex(7);
    object.setKey(key);
    object.setHor(2);
    object.setVer(3);
    fillBox(*object.Aspect());
}

// Each of these makers returns a new object with the same values at every call. The tests rely on
// that when they take the box from one call and the record from another.
std::unique_ptr<PageObjectBase> fullHtml()
{
    auto code = std::make_unique<HTMLObject>();
    fillHead(*code, "7_03");
    // The dash, the euro sign and the CR LF show whether the text's encoding and line ends survive
    // the record.
    code->setText("<marquee>Benvenuti – € </marquee>\r\n<script>x = 1;</script>");
    // Lies within the 15 to 1280 that reading allows; a value outside would be clamped and the
    // second record would differ from the first.
    code->setHeight(640);
    return code;
}

std::unique_ptr<PageObjectBase> fullFlash()
{
    auto flash = std::make_unique<FlashObject>();
    fillHead(*flash, "2_01");
    // No file needs to exist at this path, since writing and reading a record only handles the
    // name.
    flash->setFileName("/home/anna/Filmati/intro è.swf");
    flash->setWidth(640);
    flash->setHeight(480);
    return flash;
}

std::unique_ptr<PageObjectBase> fullVideo()
{
    auto video = std::make_unique<VideoObject>();
    fillHead(*video, "3_02");
    video->setFileName("/home/anna/Video/gita.avi");
    video->setWidth(320);
    video->setHeight(240);
    // Both flags are the opposite of a new video's, so a reader that skips them or swaps them
    // gives another record.
    video->setDoLoop(false);
    video->setShowControls(true);
    return video;
}

std::unique_ptr<PageObjectBase> fullText()
{
    auto text = std::make_unique<TextObject>();
    fillHead(*text, "0_04");
    text->setText("{\\rtf1\\ansi\\f0\\fs20 Testo \\ATXht1 collegato\\ATXht0\\par}");
    // The list of links is filled through its own record: a count of one, then the link. The bytes
    // are read back at once by GetFromFile.
    ByteWriter links;
    links.writeInt16(1);
    Link link;
    link.setAction(Link::Url);
    link.setId(1);
    link.setData("https://example.org");
    link.PutInFile(links);
    ByteReader file(links.bytes());
    text->Links().GetFromFile(file);
    text->setHTMLEnabled(true);
    text->RollOver().setEnabled(true);
    text->RollOver().setDirection(2);
    return text;
}

std::unique_ptr<PageObjectBase> fullImage()
{
    auto image = std::make_unique<ImageObject>();
    fillHead(*image, "1_04");
    image->setFileName("/home/anna/Foto/porto.png");
    image->setDescription("Il porto");
    image->setRotate(90);
    image->setCropW(120);
    image->Filters().Flt_Sepia = true;
    image->Border().BorderType = ImageBorder::Frame1;
    image->Link().setAction(Link::Email);
    image->Link().setData("anna@example.com");
    return image;
}

std::unique_ptr<PageObjectBase> fullSlideShow()
{
    auto show = std::make_unique<SlideShowObject>();
    fillHead(*show, "6_05");
    // Two slides with different names make a lost slide or a changed order visible in the record.
    for (const char *name : {"/home/anna/Foto/uno.jpg", "/home/anna/Foto/due.jpg"}) {
        auto slide = std::make_unique<SlideItem>();
        slide->setFileName(name);
        slide->setDescription("Didascalia");
        slide->Link().setAction(Link::Alert);
        slide->Link().setData("Ciao");
        show->ListItem().push_back(std::move(slide));
    }
    show->setEffect(20);
    show->setAutoStart(true);
    return show;
}

std::unique_ptr<PageObjectBase> fullForm()
{
    auto form = std::make_unique<FormObject>();
    fillHead(*form, "8_04");
    // The field is of the list type and has two entries of its own, so the record holds a list
    // within a list.
    FormFieldItem city;
    city.setDescription("Città");
    city.setItemType(FormFieldList);
    city.setNeeded(true);
    city.setSubItem({"Roma", "Milano"});
    form->setListItem({city});
    form->setMailTo("info@esempio.it");
    form->setPageToJump("pg002");
    form->setLeftLabel(true);
    return form;
}

std::unique_ptr<PageObjectBase> fullGallery()
{
    auto gallery = std::make_unique<GalleryObject>();
    fillHead(*gallery, "5_04");
    FillGallery(*gallery);
    return gallery;
}

// Two rows of two columns, the first row one cell, the second with texts,
// colours, alignments, a font and a link of its own.
std::unique_ptr<PageObjectBase> fullTable()
{
    auto table = std::make_unique<TableObject>();
    fillHead(*table, "4_02");
    TableGrid &grid = table->Grid();
    TableFrame frame;
    // These are edges and not widths, so two columns need three numbers: 0 to 1500 is the first
    // column and 1500 to 3000 the second. The rows work alike with a height of 450.
    frame.ColPos = {0, 1500, 3000};
    frame.RowPos = {0, 450, 900};
    frame.BorderWidth = 30;
    frame.BorderVisible = false;
    frame.BorderColor = 0x0000FF;
    frame.MARGIN = 120;
    grid.SetFrame(frame);
    // Joins the first row's two cells into one, after SetFrame has set the edges that make up the
    // grid. The check stands in the maker because a refused merge would otherwise appear only as a
    // puzzling difference in the bytes.
    EXPECT_EQ(grid.Merge(TableGrid::Direction::Across, 0, 0), TableGrid::Edit::Ok);
    TableCell &cell = grid.Cell(1, 1);
    cell.Text = "Prezzo – 10 €\r\nIVA";
    // The count is set by hand to match the text, which has one CR LF and so two lines.
    cell.LineCount = 2;
    cell.LineHeight = 195;
    cell.Font.name = "Verdana";
    cell.Font.size = 8;
    cell.Font.bold = true;
    cell.Font.underline = true;
    cell.ForeColor = 0x112233;
    cell.BackColor = 0x445566;
    cell.AlignHorizontal = 2;
    cell.AlignVertical = 1;
    // The cell names a link while the table's list of links stays empty. The record keeps the
    // number as it stands.
    cell.LinkID = 1;
    return table;
}

class ObjectRecords : public testing::Test
{
protected:
    // PageObjects::CreateNew finds a kind only when it is registered, so this has to run before
    // any test that creates objects by number.
    void SetUp() override { RegisterPageObjectKinds(); }
};

// ---- current layout --------------------------------------------------------

TEST_F(ObjectRecords, EachKindWritesTheCommonHeadThenItsOwnFieldsInOrder)
{
    // The expected bytes are put together here field by field and not with the object's own
    // writer. A writer and a reader that share the same mistake would pass a round trip, but not
    // this comparison.
    RecordWriter html;
    html.head(true, 7, "7_03", 2, 3, *fullHtml()->Aspect());
    html.text("<marquee>Benvenuti – € </marquee>\r\n<script>x = 1;</script>");
    html.int16(640);
    EXPECT_EQ(hex(recordOf(*fullHtml())), hex(html.out.bytes()));

    RecordWriter flash;
    flash.head(true, 7, "2_01", 2, 3, *fullFlash()->Aspect());
    flash.text("/home/anna/Filmati/intro è.swf");
    flash.int16(640);
    flash.int16(480);
    EXPECT_EQ(hex(recordOf(*fullFlash())), hex(flash.out.bytes()));

    RecordWriter video;
    video.head(true, 7, "3_02", 2, 3, *fullVideo()->Aspect());
    // For a video the two flags come before the file name and the size comes last; a movie's
    // record starts directly with the name.
    video.boolean(false); // DoLoop
    video.boolean(true);  // ShowControls
    video.text("/home/anna/Video/gita.avi");
    video.int16(320);
    video.int16(240);
    EXPECT_EQ(hex(recordOf(*fullVideo())), hex(video.out.bytes()));

    RecordWriter table;
    table.head(true, 7, "4_02", 2, 3, *fullTable()->Aspect());
    // The count is that of the columns, and the edges after it are one more: 2, then 0, 1500 and
    // 3000.
    table.int16(2); // columns and their edges
    for (const qint16 edge : {0, 1500, 3000})
        table.int16(edge);
    table.int16(2); // rows and their edges
    for (const qint16 edge : {0, 450, 900})
        table.int16(edge);
    // Holds the fields of one cell in the order of the record; the loop below writes them in this
    // same order.
    struct Cell
    {
        qint16 alignHorizontal, alignVertical;
        qint32 backColor;
        QString font;
        qint16 size;
        bool bold, italic, underline;
        qint32 foreColor;
        qint16 lineCount, lineHeight, linkId, sizeHor, sizeVer;
        QString text;
    };
    // A cell nobody has edited: white, Tahoma 10, one line of 240, no link, and a size of one by
    // one.
    const Cell plain{0, 0, 0xFFFFFF, "Tahoma", 10, false, false, false, 0, 1, 240, 0, 1, 1, ""};
    Cell spanning = plain;
    spanning.sizeHor = 2;
    Cell covered = plain;
    // The cell hidden under the merged one stays in the record, with -1 and 0 in place of its
    // size, so the number of cells is always rows times columns.
    covered.sizeHor = -1;
    covered.sizeVer = 0;
    const Cell own{2, 1, 0x445566, "Verdana", 8, true, false, true, 0x112233,
                   2, 195, 1, 1, 1, "Prezzo – 10 €\r\nIVA"};
    // The cells go row by row: the merged one and the one it covers, then the plain first cell and
    // the edited second cell of the second row.
    for (const Cell &c : {spanning, covered, plain, own}) {
        table.int16(c.alignHorizontal);
        table.int16(c.alignVertical);
        table.int32(c.backColor);
        table.text(c.font);
        table.int16(c.size);
        table.boolean(c.bold);
        table.boolean(c.italic);
        table.boolean(c.underline);
        table.int32(c.foreColor);
        table.int16(c.lineCount);
        table.int16(c.lineHeight);
        table.int16(c.linkId);
        table.int16(c.sizeHor);
        table.int16(c.sizeVer);
        table.text(c.text);
    }
    // The frame's edges stand before the cells, but its border and margin come only after them.
    table.int16(30);     // BorderWidth
    table.boolean(false); // BorderVisible
    table.int32(0x0000FF);
    table.int16(120); // MARGIN
    table.int16(0);   // no links
    EXPECT_EQ(hex(recordOf(*fullTable())), hex(table.out.bytes()));
}

// One kind for the tests below: full makes an object with its fields set, and fresh one as it is
// when new, into which records are read or properties copied.
struct KindCase
{
    const char *name;
    std::function<std::unique_ptr<PageObjectBase>()> full;
    std::function<std::unique_ptr<PageObjectBase>()> fresh;
};

void PrintTo(const KindCase &c, std::ostream *out)
{
    *out << c.name;
}

// The lambda returns a pointer to the concrete class, which std::function turns into one to the
// base, so all kinds fit the same table.
template <typename Kind>
std::function<std::unique_ptr<PageObjectBase>()> freshOf()
{
    return [] { return std::make_unique<Kind>(); };
}

class EveryKind : public ObjectRecords, public testing::WithParamInterface<KindCase>
{
};

TEST_P(EveryKind, ARecordReadBackGivesEveryFieldAndAnUnbuiltObject)
{
    const std::unique_ptr<PageObjectBase> written = GetParam().full();
    const QByteArray record = recordOf(*written);
    const std::unique_ptr<PageObjectBase> read = GetParam().fresh();
    ByteReader file(record);
    read->GetFromFile(file);
    // The reader has to use up the record exactly. In a project the next object follows directly,
    // so a byte too few or too many would shift everything after it.
    EXPECT_TRUE(file.atEnd());

    EXPECT_EQ(read->ObjType(), written->ObjType());
    EXPECT_TRUE(read->Filled());
    EXPECT_EQ(read->Index(), 7);
    EXPECT_EQ(read->Key(), written->Key());
    EXPECT_EQ(read->Hor(), 2);
    EXPECT_EQ(read->Ver(), 3);
    EXPECT_EQ(read->Aspect()->Title(), "Il titolo è qui");
    EXPECT_EQ(read->Aspect()->AlignVertical(), 2);
    // Markup and content height are results of a build and not part of the record, so an object
    // just read has none and must be marked for building.
    EXPECT_TRUE(read->HTMLCode().isEmpty());
    EXPECT_EQ(read->Height_Content(), 0);
    EXPECT_TRUE(read->ReBuild());
    // The kind's own fields: a second record of what was read is the first.
    EXPECT_EQ(hex(recordOf(*read)), hex(record));
}

TEST_P(EveryKind, ACopyIsEqualIndependentAndUnbuilt)
{
    const std::unique_ptr<PageObjectBase> source = GetParam().full();
    Page page;
    source->setPage(&page);
    // Cleared on purpose: the copy must still come out marked for building, and the source must
    // keep its false.
    source->setReBuild(false);
    const std::unique_ptr<PageObjectBase> copy = GetParam().fresh();
    copy->CopyProperties(*source);

    EXPECT_EQ(hex(recordOf(*copy)), hex(recordOf(*source)));
    // The copy belongs to the same page as its source, which the record does not hold and the
    // comparison above cannot show.
    EXPECT_EQ(copy->Page(), &page);
    EXPECT_TRUE(copy->HTMLCode().isEmpty());
    EXPECT_EQ(copy->Height_Content(), 0);
    EXPECT_TRUE(copy->ReBuild());
    EXPECT_FALSE(source->ReBuild()) << "the source is not changed";

    // The box is reached through a pointer, so a copy that shared it would change the source's
    // title as well. The font is tried separately because it is a part within the box.
    copy->Aspect()->setTitle("Cambiato");
    copy->Aspect()->TitleFont().name = "Impact";
    EXPECT_EQ(source->Aspect()->Title(), "Il titolo è qui");
    EXPECT_EQ(source->Aspect()->TitleFont().name, "Georgia");
}

TEST_P(EveryKind, CopyingFromAnotherKindIsRefusedAndChangesNothing)
{
    const std::unique_ptr<PageObjectBase> target = GetParam().full();
    const QByteArray before = recordOf(*target);
    // A movie serves as the foreign object for every kind but Flash, which gets a video instead.
    const bool flash = target->ObjType() == ObjKind::Flash;
    const std::unique_ptr<PageObjectBase> other = flash ? fullVideo() : fullFlash();
    try {
        target->CopyProperties(*other);
        // Reached only when no exception came, so a copy that silently does nothing fails as well.
        ADD_FAILURE() << "copied from another kind";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number(), AppError::TypeMismatch);
    }
    // The kind has to be checked before the first field is copied. The shared head counts too: the
    // other object's key differs, and taking it over would change these bytes.
    EXPECT_EQ(hex(recordOf(*target)), hex(before));
}

TEST_P(EveryKind, CreateNewGivesTheKindWithItsDefaults)
{
    const std::unique_ptr<PageObjectBase> model = GetParam().fresh();
    const std::unique_ptr<PageObject> made = PageObjects::CreateNew(model->ObjType());
    ASSERT_NE(made, nullptr);
    // The types are compared through the objects and not the pointers, so this sees the class
    // really created, whatever the pointer's type.
    EXPECT_EQ(typeid(*made), typeid(*model));
    EXPECT_FALSE(made->Filled());
    EXPECT_TRUE(made->ReBuild());
    EXPECT_EQ(made->Page(), nullptr);
    EXPECT_NE(made->Aspect(), nullptr);
    // An object made by number must have the same defaults as one made directly, down to the last
    // field of its record.
    EXPECT_EQ(hex(recordOf(*made)), hex(recordOf(*model)));
}

INSTANTIATE_TEST_SUITE_P(Objects, EveryKind,
                         testing::Values(KindCase{"HTML", fullHtml, freshOf<HTMLObject>()},
                                         KindCase{"Flash", fullFlash, freshOf<FlashObject>()},
                                         KindCase{"Video", fullVideo, freshOf<VideoObject>()},
                                         KindCase{"Text", fullText, freshOf<TextObject>()},
                                         KindCase{"Image", fullImage, freshOf<ImageObject>()},
                                         KindCase{"SlideShow", fullSlideShow, freshOf<SlideShowObject>()},
                                         KindCase{"Form", fullForm, freshOf<FormObject>()},
                                         KindCase{"Gallery", fullGallery, freshOf<GalleryObject>()},
                                         KindCase{"Table", fullTable, freshOf<TableObject>()}),
                         [](const testing::TestParamInfo<KindCase> &info) { return std::string(info.param.name); });

TEST_F(ObjectRecords, NewObjectsHaveTheirKindsDefaults)
{
    // The values are written as literals, because records and keys use these kind numbers and a
    // changed constant should fail here.
    const HTMLObject code;
    EXPECT_EQ(code.ObjType(), 7);
    EXPECT_EQ(code.Height(), 150);
    EXPECT_TRUE(code.Text().isEmpty());
    const FlashObject flash;
    EXPECT_EQ(flash.ObjType(), 2);
    EXPECT_EQ(flash.Width(), 150);
    EXPECT_EQ(flash.Height(), 150);
    EXPECT_TRUE(flash.FileName().isEmpty());
    const VideoObject video;
    EXPECT_EQ(video.ObjType(), 3);
    EXPECT_EQ(video.Width(), 150);
    EXPECT_EQ(video.Height(), 150);
    EXPECT_TRUE(video.DoLoop());
    EXPECT_FALSE(video.ShowControls());
    // A number without a kind gives a null pointer and no exception, so a caller has to check the
    // result.
    for (const qint32 outside : {-1, 9, 1000})
        EXPECT_EQ(PageObjects::CreateNew(outside), nullptr) << outside;
}

TEST_F(ObjectRecords, NumbersOutsideWhatTheEditorsOfferAreClampedIntoTheirRange)
{
    struct Case
    {
        qint16 stored, width, height;
    };
    // The range is 1 to 800 for both sides: 0 and -300 become 1, 801 and 32767 become 800, and 400
    // shows that a value inside is left alone.
    for (const Case &c :
         {Case{0, 1, 1}, Case{-300, 1, 1}, Case{801, 800, 800}, Case{32767, 800, 800}, Case{400, 400, 400}}) {
        RecordWriter flash;
        flash.head(true, 0, "2_01", 1, 1, BoxStyle());
        flash.text("/a.swf");
        flash.int16(c.stored);
        flash.int16(c.stored);
        const auto readFlash = readRecord<FlashObject>(flash.out.bytes());
        EXPECT_EQ(readFlash->Width(), c.width) << c.stored;
        EXPECT_EQ(readFlash->Height(), c.height) << c.stored;

        RecordWriter video;
        video.head(true, 0, "3_01", 1, 1, BoxStyle());
        video.boolean(true);
        video.boolean(true);
        video.text("/a.avi");
        video.int16(c.stored);
        video.int16(c.stored);
        const auto readVideo = readRecord<VideoObject>(video.out.bytes());
        EXPECT_EQ(readVideo->Width(), c.width) << c.stored;
        EXPECT_EQ(readVideo->Height(), c.height) << c.stored;
    }
    // The height of HTML code has its own range of 15 to 1280. The cases stand on each bound and
    // one step outside it: 14 gives 15, and 1281 gives 1280.
    for (const auto &[stored, height] :
         {std::pair<qint16, qint16>{14, 15}, {-1, 15}, {1281, 1280}, {15, 15}, {1280, 1280}}) {
        RecordWriter html;
        html.head(true, 0, "7_01", 1, 1, BoxStyle());
        html.text("<p>");
        html.int16(stored);
        EXPECT_EQ(readRecord<HTMLObject>(html.out.bytes())->Height(), height) << stored;
    }
}

// ---- previous layout -------------------------------------------------------

TEST_F(ObjectRecords, PreviousLayoutRecordsGiveTheSameFieldsWithTheAlignmentInTheBox)
{
    RecordWriter flash;
    flash.previousHead("2_04");
    // A Windows path comes back exactly as stored, with its drive and backslashes, even though no
    // such file need exist.
    flash.text("C:\\Film\\vecchio.swf");
    flash.int16(300);
    flash.int16(200);
    // The member function passed here replaces the current reader, so the same helper serves both
    // layouts.
    const auto oldFlash = readRecord<FlashObject>(flash.out.bytes(), &PageObject::GetFromFile_v3);
    EXPECT_EQ(oldFlash->FileName(), "C:\\Film\\vecchio.swf");
    EXPECT_EQ(oldFlash->Width(), 300);
    EXPECT_EQ(oldFlash->Height(), 200);

    RecordWriter video;
    video.previousHead("3_05");
    video.boolean(false);
    video.boolean(true);
    video.text("C:\\Film\\vecchio.mov");
    video.int16(0); // clamped, as in the current layout
    video.int16(240);
    const auto oldVideo = readRecord<VideoObject>(video.out.bytes(), &PageObject::GetFromFile_v3);
    EXPECT_FALSE(oldVideo->DoLoop());
    EXPECT_TRUE(oldVideo->ShowControls());
    EXPECT_EQ(oldVideo->FileName(), "C:\\Film\\vecchio.mov");
    EXPECT_EQ(oldVideo->Width(), 1);
    EXPECT_EQ(oldVideo->Height(), 240);

    // The casts give both pointers one type, which the braced list needs before the loop can run
    // over it.
    for (const PageObjectBase *old :
         {static_cast<PageObjectBase *>(oldFlash.get()), static_cast<PageObjectBase *>(oldVideo.get())}) {
        EXPECT_TRUE(old->Filled());
        EXPECT_EQ(old->Index(), 5);
        EXPECT_EQ(old->Hor(), 2);
        EXPECT_EQ(old->Ver(), 3);
        const BoxStyle &box = *old->Aspect();
        // These two values stood in the old head before Hor and Ver, and reading moves them into
        // the box. They differ, so an exchange of the two would be seen.
        EXPECT_EQ(box.AlignHorizontal(), 2);
        EXPECT_EQ(box.AlignVertical(), 1);
        EXPECT_EQ(box.BackColor(), 0x102030u);
        EXPECT_EQ(box.BorderWidth(), 2);
        EXPECT_EQ(box.Title(), "Titolo vecchio");
        EXPECT_EQ(box.TitleFont().name, "Verdana");
        EXPECT_EQ(box.TitleBackColor(), NoColor);
        EXPECT_EQ(box.TitleAlign(), 2);
        EXPECT_TRUE(old->ReBuild());
    }
}

TEST_F(ObjectRecords, APreviousLayoutTableHoldsTheSameTableAfterTheOldHead)
{
    const std::unique_ptr<PageObjectBase> current = fullTable();
    const auto &table = static_cast<const TableObject &>(*current);
    RecordWriter old;
    old.previousHead("4_01");
    // Only the head differs between the layouts, so the grid and the links may be written with the
    // current writers.
    table.Grid().PutInFile(old.out);
    table.Links().PutInFile(old.out);
    const auto read = readRecord<TableObject>(old.out.bytes(), &PageObject::GetFromFile_v3);
    EXPECT_EQ(read->Key(), "4_01");
    EXPECT_EQ(read->Hor(), 2);
    EXPECT_EQ(read->Grid().Frame(), table.Grid().Frame());
    EXPECT_EQ(read->Grid().Cell(1, 1).Text, table.Grid().Cell(1, 1).Text);
    EXPECT_EQ(read->Grid().Cell(1, 1).Font.name, "Verdana");
    // The covered cell keeps its mark, so the merge of the first row survives the old layout.
    EXPECT_EQ(read->Grid().Cell(0, 1).SizeHor, -1);
    ByteWriter again;
    read->Grid().PutInFile(again);
    ByteWriter original;
    table.Grid().PutInFile(original);
    // Writing both grids again compares every field of every cell, beyond the few looked at above.
    EXPECT_EQ(hex(again.bytes()), hex(original.bytes()));
}

TEST_F(ObjectRecords, ThePreviousLayoutHoldsNoHtmlCodeObject)
{
    RecordWriter objects;
    // A list of objects begins with its count, and each object's kind stands before its record.
    objects.int16(1);
    objects.int32(ObjKind::HTML);
    objects.previousHead("7_01");
    objects.text("<p>");
    // The record is otherwise complete, so the refusal comes from the kind and not from the file
    // ending too soon.
    objects.int16(150);
    PageObjects list;
    ByteReader file(objects.out.bytes());
    try {
        list.GetFromFile_v3(file, nullptr);
        ADD_FAILURE() << "read an HTML-code object from the previous layout";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number(), AppError::BadFileHeader);
    }
    // The object is refused before it joins the list, so no half-read object is left in it.
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
