// The image gallery and its pictures in the project file, in both layouts,
// written here field by field from the layouts' description; copying them;
// and editing a picture in its dialog.

#include "ObjectTestPrinters.h"
#include "ObjectRecordHelpers.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "GalleryFixtures.h"
#include "GalleryObject.h"
#include "Page.h"
#include "PageObjectKinds.h"
#include "PageObjects.h"
#include "ProjectString.h"
#include "ScriptedGalleryItemDialog.h"
#include "Site.h"
#include "UiTexts.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Bytes written field by field, as the layouts describe them.
class Fields
{
public:
    // Like the other writers here, it appends to the same buffer and returns the object, so a
    // chain of calls reads in the order of the record's fields.
    Fields &text(const QString &value)
    {
        PutString(out, value);
        return *this;
    }
    Fields &int16(qint16 value)
    {
        out.writeInt16(value);
        return *this;
    }
    Fields &int32(qint32 value)
    {
        out.writeInt32(value);
        return *this;
    }
    // Colours are written as unsigned 32-bit values, four bytes each.
    Fields &colour(Colour value)
    {
        out.writeUInt32(value);
        return *this;
    }
    // A flag takes two bytes, as a 16-bit number does. The 36-byte tail below depends on this.
    Fields &boolean(bool value)
    {
        out.writeBool16(value);
        return *this;
    }
    // Action, data, a zero and the description come first, then the five appearance fields. Those
    // are taken from a newly made Link, so the expected bytes follow Link's own defaults and do
    // not test their values.
    Fields &link(qint32 action, const QString &data, const QString &description = QString())
    {
        const Link fresh;
        int32(action).text(data).int16(0).text(description);
        return colour(fresh.BackgColor()).colour(fresh.TextColor()).colour(fresh.BorderColor()).boolean(
            fresh.DoFade()).int16(fresh.TextSize());
    }
    // Puts a record that was built earlier inside a larger one, as the object list of the previous
    // layout needs.
    Fields &bytes(const QByteArray &value)
    {
        out.writeBytes(value);
        return *this;
    }

    // The previous layout's head: Filled, Index, Key, the box's two
    // alignments, Hor, Ver, then the box's shorter record.
    Fields &previousHead(const QString &key)
    {
        // The test of the previous layout relies on some of these values: the key is the caller's,
        // and the first 1 and 2 after it come back as the horizontal and vertical alignment.
        boolean(true).int16(4).text(key).int16(1).int16(2).int16(2).int16(1);
        int16(-1).int32(0x102030).int32(0x405060).int16(2).text("Galleria").text("Verdana").int16(11);
        return boolean(true).boolean(false).int16(0).int32(0x0000FF).int32(0x00FF00).int16(2);
    }

    // Ends a chain. The bytes are returned by value, so they outlive the temporary Fields they
    // were written with.
    QByteArray take() { return out.take(); }

private:
    ByteWriter out;
};

// The head alone: the record of a new object of any kind with the same head
// and no own fields is not at hand, so the head is the record of a gallery
// cut before its tail.
QByteArray headOf(const GalleryObject &gallery, qsizetype tailSize)
{
    // tailSize must be the exact length of everything after the head. For a gallery without
    // pictures that is 36; each picture adds its texts and its link, so the number does not hold
    // for a filled one.
    const QByteArray record = recordOf(gallery);
    return record.left(record.size() - tailSize);
}

// The filled flag, index, key and title set here are repeated by the test that compares heads, and
// must stay the same in both places. FillGallery adds the three pictures and the settings.
std::unique_ptr<GalleryObject> fullGallery()
{
    auto gallery = std::make_unique<GalleryObject>();
    gallery->setFilled(true);
    gallery->setIndex(4);
    gallery->setKey("5_02");
    gallery->Aspect()->setTitle("Le foto");
    FillGallery(*gallery);
    return gallery;
}

// Serves both a gallery just constructed and one read back from its record, so the defaults have
// to survive the file as well.
void expectNewGalleryFields(const GalleryObject &gallery)
{
    EXPECT_TRUE(gallery.ListItem().empty());
    EXPECT_EQ(gallery.ImagePerRow(), 4);
    EXPECT_EQ(gallery.BorderWidth(), 10);
    EXPECT_EQ(gallery.BackColor(), 0xE0E0E0u);
    EXPECT_EQ(gallery.PopWidth(), 500);
    EXPECT_EQ(gallery.PopHeight(), 500);
    EXPECT_EQ(gallery.PopBgColor(), 0xFFFFFFu);
    EXPECT_EQ(gallery.PopTxtColor(), 0u);
    EXPECT_EQ(gallery.DescriptionColor(), 0u);
    EXPECT_FALSE(gallery.BackImage());
    EXPECT_FALSE(gallery.CreatePopUp());
    EXPECT_EQ(gallery.Shape(), 0);
    EXPECT_EQ(gallery.Style(), 0);
    EXPECT_EQ(gallery.Border(), 0);
}

// Of the link, only action and data are compared. A test that cares about its description or
// colours must check them itself.
void expectItem(const GalleryItem &item, const QString &fileName, const QString &title, const QString &description,
                qint32 action, const QString &data)
{
    EXPECT_EQ(item.FileName(), fileName);
    EXPECT_EQ(item.Title(), title);
    EXPECT_EQ(item.Description(), description);
    EXPECT_EQ(item.Link().Action(), action);
    EXPECT_EQ(item.Link().Data(), data);
}

// The kinds are registered before each test, because reading a page's object list has to turn a
// stored kind number into an object.
class GalleryRecords : public testing::Test
{
protected:
    void SetUp() override { RegisterPageObjectKinds(); }
};

// Checks the defaults in memory, then as bytes, then after reading. Spelling out the tail here
// fixes the size that other tests pass to headOf.
TEST_F(GalleryRecords, ANewGalleryHasItsDefaultsAndA36ByteTailThatReadsBack)
{
    const GalleryObject fresh;
    EXPECT_EQ(fresh.ObjType(), 5);
    EXPECT_TRUE(fresh.ReBuild());
    expectNewGalleryFields(fresh);

    const QByteArray record = recordOf(fresh);
    const QByteArray tail = Fields()
                                .int16(0)
                                .boolean(false)
                                .int16(500)
                                .int16(500)
                                .int16(4)
                                .boolean(false)
                                .int16(0)
                                .int16(0)
                                .int16(0)
                                .int16(10)
                                .colour(0xE0E0E0)
                                .colour(0)
                                .colour(0xFFFFFF)
                                .colour(0)
                                .take();
    // Ten 16-bit fields, flags included, take 20 bytes and four colours take 16, which makes 36.
    ASSERT_EQ(tail.size(), 36);
    // Comparing from the end of the record needs no knowledge of how long the head is.
    EXPECT_EQ(hex(record.right(36)), hex(tail));
    // The object returned by readRecord is a temporary that lives until the end of this statement,
    // long enough for the reference passed on.
    expectNewGalleryFields(*readRecord<GalleryObject>(record));
}

// Writes the expected tail by hand and compares it with the end of the record, then compares what
// is left with the head of an otherwise new gallery.
TEST_F(GalleryRecords, TheRecordIsTheHeadThePicturesThenTheSettingsInTheLayoutsOrder)
{
    const std::unique_ptr<GalleryObject> gallery = fullGallery();
    // The count comes first, then for each picture its file, title, description and link, then the
    // settings. The quotes, the dash and the accented letters make the text encoding part of the
    // comparison.
    QByteArray tail = Fields()
                          .int16(3)
                          .text("/home/anna/Foto/mare.jpg")
                          .text("Il mare")
                          .text("Onde \"alte\" – è così")
                          .link(Link::None, "")
                          .text("/home/anna/Foto/monti.png")
                          .text("")
                          .text("Neve")
                          .link(Link::Url, "http://example.com/monti|1", "Vai al sito")
                          .text("/home/anna/Foto/lago.gif")
                          .text("Lago")
                          .text("")
                          .link(Link::None, "")
                          .boolean(true)
                          .int16(640)
                          .int16(480)
                          .int16(3)
                          .boolean(true)
                          .int16(19)
                          .int16(6)
                          .int16(2)
                          .int16(7)
                          .colour(0x336699)
                          .colour(0x0000FF)
                          .colour(0x101010)
                          .colour(0xEEEEEE)
                          .take();
    const QByteArray record = recordOf(*gallery);
    EXPECT_EQ(hex(record.right(tail.size())), hex(tail));
    // The head is the common one: a new gallery with the same head writes it too.
    GalleryObject sameHead;
    // These four values must match those in fullGallery, or the heads differ for a reason that has
    // nothing to do with the layout.
    sameHead.setFilled(true);
    sameHead.setIndex(4);
    sameHead.setKey("5_02");
    sameHead.Aspect()->setTitle("Le foto");
    // The full record is cut by its own tail and the new gallery's by 36, so both sides hold the
    // head alone although the tails differ in length.
    EXPECT_EQ(hex(record.left(record.size() - tail.size())), hex(headOf(sameHead, 36)));
}

// Reads the record back field by field and then writes it again. The second writing also covers
// what the checks leave out, such as the colours of the links.
TEST_F(GalleryRecords, AGalleryOfThreePicturesReadsBackWhole)
{
    const std::unique_ptr<GalleryObject> written = fullGallery();
    const QByteArray record = recordOf(*written);
    const std::unique_ptr<GalleryObject> back = readRecord<GalleryObject>(record);
    // Stops here on a wrong count, because the lines below index into the list.
    ASSERT_EQ(back->ListItem().size(), 3u);
    expectItem(*back->ListItem()[0], "/home/anna/Foto/mare.jpg", "Il mare", "Onde \"alte\" – è così", Link::None,
               "");
    expectItem(*back->ListItem()[1], "/home/anna/Foto/monti.png", "", "Neve", Link::Url,
               "http://example.com/monti|1");
    // expectItem does not compare the link's description, so it is checked on its own.
    EXPECT_EQ(back->ListItem()[1]->Link().Description(), "Vai al sito");
    expectItem(*back->ListItem()[2], "/home/anna/Foto/lago.gif", "Lago", "", Link::None, "");
    EXPECT_TRUE(back->CreatePopUp());
    EXPECT_EQ(back->PopWidth(), 640);
    EXPECT_EQ(back->PopHeight(), 480);
    EXPECT_EQ(back->ImagePerRow(), 3);
    EXPECT_TRUE(back->BackImage());
    EXPECT_EQ(back->Shape(), 19);
    EXPECT_EQ(back->Style(), 6);
    EXPECT_EQ(back->Border(), 2);
    EXPECT_EQ(back->BorderWidth(), 7);
    EXPECT_EQ(back->BackColor(), 0x336699u);
    EXPECT_EQ(back->DescriptionColor(), 0x0000FFu);
    EXPECT_EQ(back->PopBgColor(), 0x101010u);
    EXPECT_EQ(back->PopTxtColor(), 0xEEEEEEu);
    EXPECT_EQ(back->Key(), "5_02");
    EXPECT_EQ(back->Aspect()->Title(), "Le foto");
    EXPECT_EQ(hex(recordOf(*back)), hex(record)) << "written again byte for byte";
}

// Stores one number in all the numeric settings at once and expects each to be brought into its
// own range, while a negative picture count reads as an empty list.
TEST_F(GalleryRecords, NumbersOutsideTheEditorsRangesAreClampedAndANegativeCountHoldsNoPicture)
{
    struct Case
    {
        // Goes into the record seven times, once for each setting named in the next line.
        qint16 stored;
        // The expected results after reading; margin is the one compared with BorderWidth().
        qint16 perRow, margin, popWidth, popHeight, shape, style, border;
    };
    // The rows show the limits: 1 to 10 per row, margin 0 to 20, pop-up width 200 to 1280 and
    // height 200 to 1024, shape up to 23, style up to 8 and border up to 3. With 11 stored, per
    // row falls to 10, margin and shape keep 11, the pop-up sizes rise to 200, style falls to 8
    // and border to 3.
    const Case cases[] = {
        {0, 1, 0, 200, 200, 0, 0, 0},
        {-5, 1, 0, 200, 200, 0, 0, 0},
        {11, 10, 11, 200, 200, 11, 8, 3},
        {2000, 10, 20, 1280, 1024, 23, 8, 3},
        {300, 10, 20, 300, 300, 23, 8, 3},
    };
    // An empty gallery's tail is 36 bytes, so this leaves a valid head to put in front of each
    // handmade tail.
    const QByteArray head = headOf(GalleryObject(), 36);
    for (const Case &c : cases) {
        // The count of -3 is followed directly by the settings. A reader that took it for a number
        // of pictures would consume the settings as picture data.
        const QByteArray record = head
                                  + Fields()
                                        .int16(-3)
                                        .boolean(true)
                                        .int16(c.stored)
                                        .int16(c.stored)
                                        .int16(c.stored)
                                        .boolean(true)
                                        .int16(c.stored)
                                        .int16(c.stored)
                                        .int16(c.stored)
                                        .int16(c.stored)
                                        .colour(1)
                                        .colour(2)
                                        .colour(3)
                                        .colour(4)
                                        .take();
        const std::unique_ptr<GalleryObject> gallery = readRecord<GalleryObject>(record);
        // The stored number is added to each message, since the loop runs the same checks for
        // every row.
        EXPECT_TRUE(gallery->ListItem().empty()) << c.stored;
        EXPECT_EQ(gallery->ImagePerRow(), c.perRow) << c.stored;
        EXPECT_EQ(gallery->BorderWidth(), c.margin) << c.stored;
        EXPECT_EQ(gallery->PopWidth(), c.popWidth) << c.stored;
        EXPECT_EQ(gallery->PopHeight(), c.popHeight) << c.stored;
        EXPECT_EQ(gallery->Shape(), c.shape) << c.stored;
        EXPECT_EQ(gallery->Style(), c.style) << c.stored;
        EXPECT_EQ(gallery->Border(), c.border) << c.stored;
    }
}

// This layout has no fields for the rendered background, shape, style and border. Reading it must
// reset those four rather than leave the gallery's earlier values.
TEST_F(GalleryRecords, APreviousLayoutRecordHasNoRenderedBackgroundWhateverTheGalleryWas)
{
    // After the pictures come the pop-up flag, width, height, pictures per row and margin, then
    // the four colours. Per row (5) is followed directly by the margin (3), where the newer layout
    // has four fields between them.
    const QByteArray record = Fields()
                                  .previousHead("5_01")
                                  .int16(2)
                                  .text("C:\\Foto\\uno.jpg")
                                  .text("Uno")
                                  .text("Il primo")
                                  .link(Link::None, "")
                                  .text("C:\\Foto\\due.bmp")
                                  .text("Due")
                                  .text("")
                                  .link(Link::Page, "Pagina|pg003|0")
                                  .boolean(true)
                                  .int16(300)
                                  .int16(400)
                                  .int16(5)
                                  .int16(3)
                                  .colour(0x112233)
                                  .colour(0x445566)
                                  .colour(0x778899)
                                  .colour(0xAABBCC)
                                  .take();
    // Read into a gallery that had a rendered background: none is left.
    const std::unique_ptr<GalleryObject> gallery = fullGallery();
    // fullGallery has BackImage true, shape 19, style 6 and border 2, so the false and the zeros
    // expected below can only come from the reading.
    ByteReader file(record);
    gallery->GetFromFile_v3(file);
    // Nothing may be left over. A reader that expected a different set of fields would stop early
    // or run past the end.
    EXPECT_TRUE(file.atEnd());
    // Two pictures, not five: the three the gallery held before are replaced, not added to.
    ASSERT_EQ(gallery->ListItem().size(), 2u);
    expectItem(*gallery->ListItem()[0], "C:\\Foto\\uno.jpg", "Uno", "Il primo", Link::None, "");
    expectItem(*gallery->ListItem()[1], "C:\\Foto\\due.bmp", "Due", "", Link::Page, "Pagina|pg003|0");
    EXPECT_TRUE(gallery->CreatePopUp());
    EXPECT_EQ(gallery->PopWidth(), 300);
    EXPECT_EQ(gallery->PopHeight(), 400);
    EXPECT_EQ(gallery->ImagePerRow(), 5);
    EXPECT_EQ(gallery->BorderWidth(), 3);
    EXPECT_EQ(gallery->BackColor(), 0x112233u);
    EXPECT_EQ(gallery->DescriptionColor(), 0x445566u);
    EXPECT_EQ(gallery->PopBgColor(), 0x778899u);
    EXPECT_EQ(gallery->PopTxtColor(), 0xAABBCCu);
    EXPECT_FALSE(gallery->BackImage());
    EXPECT_EQ(gallery->Shape(), 0);
    EXPECT_EQ(gallery->Style(), 0);
    EXPECT_EQ(gallery->Border(), 0);
    // 1 and 2 are the alignments written by previousHead, in that order.
    EXPECT_EQ(gallery->Aspect()->AlignHorizontal(), 1);
    EXPECT_EQ(gallery->Aspect()->AlignVertical(), 2);
    EXPECT_EQ(gallery->Aspect()->Title(), "Galleria");

    // On a page's object list of that layout, kind 5 is a gallery.
    const QByteArray objects = Fields().int16(1).int32(ObjKind::Browser).bytes(record).take();
    Page page;
    ByteReader list(objects);
    // The page is passed along so that the objects created from the list know their owner, which
    // the check of Page() confirms.
    page.Objects().GetFromFile_v3(list, &page);
    ASSERT_EQ(page.Objects().Count(), 1);
    // The key comes from the record's head. An object of another kind under it would make the cast
    // throw.
    const auto &loaded = dynamic_cast<const GalleryObject &>(page.Objects().Item("5_01"));
    EXPECT_EQ(loaded.ListItem().size(), 2u);
    EXPECT_EQ(loaded.Page(), &page);
    page.Objects().Reset();
}

// Equal records show that the copy is complete; changing the copy and comparing the source with
// its earlier bytes shows that the two are independent.
TEST_F(GalleryRecords, ACopySharesNoPictureOrLinkWithItsSourceAndIsUnbuilt)
{
    const std::unique_ptr<GalleryObject> source = fullGallery();
    Page page;
    source->setPage(&page);
    // The source counts as built, so the copy's ReBuild() being true below is the work of
    // CopyProperties and not a value carried over.
    source->setReBuild(false);
    GalleryObject copy;
    // The copy starts with a picture of its own. It has to disappear, or the records compared
    // below would differ.
    copy.ListItem().push_back(MakeGalleryItem("/vecchia.jpg"));
    copy.CopyProperties(*source);

    EXPECT_EQ(hex(recordOf(copy)), hex(recordOf(*source)));
    // The page pointer is not covered by comparing records, so it is checked separately.
    EXPECT_EQ(copy.Page(), &page);
    EXPECT_TRUE(copy.HTMLCode().isEmpty());
    EXPECT_EQ(copy.Height_Content(), 0);
    EXPECT_TRUE(copy.ReBuild());

    // Taken before the copy is changed, to be compared with the source's record afterwards.
    const QByteArray before = recordOf(*source);
    copy.ListItem().erase(copy.ListItem().begin());
    // After the erase, index 0 is the former second picture, whose link leads to a URL. If the two
    // galleries shared links, this would change the source as well.
    copy.ListItem()[0]->Link().setData("http://example.com/altro|0");
    copy.ListItem()[0]->setTitle("Cambiato");
    EXPECT_EQ(hex(recordOf(*source)), hex(before));
    EXPECT_EQ(source->ListItem().size(), 3u);
}

// Writes and reads one item on its own, outside a gallery, with a value set in every field of the
// link that the test can change.
TEST_F(GalleryRecords, AnItemRecordCarriesItsLinkAndANewItemsLinkDoesNothing)
{
    GalleryItem item;
    EXPECT_EQ(item.Link().Action(), Link::None);
    EXPECT_EQ(item.Link().id(), 0);
    item.setFileName("/foto/è.jpg");
    item.setTitle("Titolo");
    // The line break inside the description must come back as the same two characters, carriage
    // return and line feed.
    item.setDescription("Riga uno\r\nRiga due");
    item.Link().setAction(Link::File);
    item.Link().setData("/doc/a.pdf|1|0|0|0");
    item.Link().setDescription("Suggerimento");
    item.Link().setBackgColor(0x123456);
    item.Link().setTextColor(0x654321);
    item.Link().setBorderColor(0x111111);
    item.Link().setDoFade(false);
    item.Link().setTextSize(5);
    ByteWriter out;
    item.PutInFile(out);
    const QByteArray bytes = out.take();

    GalleryItem back;
    ByteReader in(bytes);
    back.GetFromFile(in);
    // The item's record has to be consumed exactly, since in a gallery the next picture starts
    // right after it.
    EXPECT_TRUE(in.atEnd());
    ByteWriter again;
    back.PutInFile(again);
    // Comparing the bytes covers the link's colours and description, which have no check of their
    // own below.
    EXPECT_EQ(hex(again.take()), hex(bytes));
    EXPECT_EQ(back.Description(), "Riga uno\r\nRiga due");
    EXPECT_EQ(back.Link().TextSize(), 5);
    EXPECT_FALSE(back.Link().DoFade());

    GalleryItem copy;
    copy.CopyProperties(item);
    // Changes the action alone; the copied data stays, as the last check shows.
    copy.Link().setAction(Link::None);
    EXPECT_EQ(item.Link().Action(), Link::File) << "the copy's link is its own";
    EXPECT_EQ(copy.Link().Data(), "/doc/a.pdf|1|0|0|0");
}

// ---- the item dialog ---------------------------------------------------------

class GalleryItemDialogs : public testing::Test
{
protected:
    // Gives the item known texts, so a test can tell a stored value from an untouched one. The
    // link stays as a new item has it, with the action None.
    GalleryItemDialogs()
    {
        item.setFileName("/foto/mare.jpg");
        item.setTitle("Mare");
        item.setDescription("Una giornata di sole");
    }

    // ShowDialog is not handed this object; it finds the dialog that is installed. Tests queue an
    // answer with add() before the call and look at shown() after it.
    ScriptedGalleryItemDialog dialog;
    Site site;
    GalleryItem item;
};

// Checks both directions: what the dialog was given to show, and what the item holds after OK.
TEST_F(GalleryItemDialogs, OkStoresTitleDescriptionAndTheEditedLink)
{
    GalleryItemDialog::Controls typed;
    typed.txtTitle = "Mare d'inverno";
    typed.txtDescr = "Onde grigie";
    // An answer has three parts: whether OK was pressed, the controls as the user left them, and a
    // function that edits the link the dialog was given.
    dialog.add({true, typed, [](Link &link) {
                    link.setAction(Link::Url);
                    link.setData("http://example.com|1");
                }});
    EXPECT_TRUE(item.ShowDialog(nullptr, site, true));

    ASSERT_EQ(dialog.shown().size(), 1);
    const ScriptedGalleryItemDialog::Shown &shown = dialog.shown()[0];
    // The controls hold the item's old texts, so they were recorded before the typed answer
    // replaced them.
    EXPECT_EQ(shown.controls, (GalleryItemDialog::Controls{"Mare", "Una giornata di sole", GetResText(3901), true}));
    // The answer sets the action to Url, yet the recorded link still has None: it was captured
    // before the edit.
    EXPECT_EQ(shown.link.Action(), Link::None) << "the dialog got the item's link";
    // Compares addresses, so the dialog must receive this very site and not a copy.
    EXPECT_EQ(shown.site, &site);
    EXPECT_EQ(item.Title(), "Mare d'inverno");
    EXPECT_EQ(item.Description(), "Onde grigie");
    EXPECT_EQ(item.Link().Action(), Link::Url);
    EXPECT_EQ(item.Link().Data(), "http://example.com|1");
}

// The answer changes the texts and also edits the link before cancelling. The item's link stays
// None, so the edit must not have been made on the item itself.
TEST_F(GalleryItemDialogs, CancelLeavesTitleDescriptionAndLinkAsTheyWere)
{
    GalleryItemDialog::Controls typed;
    typed.txtTitle = "Altro";
    typed.txtDescr = "Altro ancora";
    dialog.add({false, typed, [](Link &link) { link.setAction(Link::Print); }});
    EXPECT_FALSE(item.ShowDialog(nullptr, site, true));
    EXPECT_EQ(item.Title(), "Mare");
    EXPECT_EQ(item.Description(), "Una giornata di sole");
    EXPECT_EQ(item.Link().Action(), Link::None);
}

// The last argument of ShowDialog is false here, which disables the description field. Its text is
// still shown and stored again, so it is not lost.
TEST_F(GalleryItemDialogs, WithoutPopUpsTheDescriptionIsShownDisabledAndComesBackAsTheDialogLeftIt)
{
    // nullopt in place of controls returns them as they were shown, and the empty function leaves
    // the link alone.
    dialog.add({true, std::nullopt, {}});
    EXPECT_TRUE(item.ShowDialog(nullptr, site, false));
    ASSERT_EQ(dialog.shown().size(), 1);
    EXPECT_FALSE(dialog.shown()[0].controls.descriptionEnabled);
    EXPECT_EQ(dialog.shown()[0].controls.txtDescr, "Una giornata di sole");
    EXPECT_EQ(item.Description(), "Una giornata di sole");
    EXPECT_EQ(item.Title(), "Mare");
}

// The answer leaves txtTitle at its empty default. The item must take that over and not keep
// "Mare".
TEST_F(GalleryItemDialogs, AnEmptyTitleIsStoredEmpty)
{
    GalleryItemDialog::Controls typed;
    typed.txtDescr = "Una giornata di sole";
    dialog.add({true, typed, {}});
    EXPECT_TRUE(item.ShowDialog(nullptr, site, true));
    EXPECT_TRUE(item.Title().isEmpty());
}

// A plain TEST without the fixture, so no scripted dialog exists while it runs.
TEST(GalleryItemDialog, WithoutAnInstalledDialogShowDialogFailsAsAnInvalidCall)
{
    GalleryItem item;
    Site site;
    // The error's number matters as well as its type, so the exception is caught by hand.
    // Returning normally reaches ADD_FAILURE, and an exception of another type leaves the test and
    // fails it.
    try {
        item.ShowDialog(nullptr, site, true);
        ADD_FAILURE() << "showed a dialog that is not there";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number(), AppError::InvalidCall);
    }
}

} // namespace
