// The e-mail form and its fields: their records in the project file, written
// here from the layout's description, what a new one holds, what a copy
// shares, and the field dialog's round trip.

#include "ObjectTestPrinters.h"
#include "ObjectRecordHelpers.h"
#include "AppFolders.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "FontRecord.h"
#include "FormFixtures.h"
#include "FormObject.h"
#include "Page.h"
#include "ProcessRunner.h"
#include "ProjectString.h"
#include "ScriptedFormFieldDialog.h"
#include "TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds the expected bytes value by value instead of through the form's own PutInFile, so a
// mistake made alike in writing and reading still shows. The order of calls in field() and tail()
// is the file layout: changing it here means changing what the tests demand of stored projects.
class RecordWriter : public RecordFields
{
public:
    void uint32(quint32 value) { out.writeUInt32(value); }

    // A field: caption, kind, required, size, rows, e-mail flag, options.
    void field(const QString &caption, qint32 kind, bool needed, qint16 size, qint16 rows, bool mail,
               const QStringList &options)
    {
        text(caption);
        int32(kind);
        boolean(needed);
        int16(size);
        int16(rows);
        boolean(mail);
        // The count goes before the options and tells the reader how many texts follow. Three
        // options, one of them blank, give 3 and three texts; no options give 0 and nothing more.
        int16(static_cast<qint16>(options.size()));
        for (const QString &option : options)
            text(option);
    }

    // The form's own fields after its fields, with the values given.
    struct Tail
    {
        // These defaults equal what fullForm() sets, so an untouched Tail describes that form and
        // the two must change together. A test that needs another value overrides just that
        // member.
        QString pageToJump = "pg002";
        QString mailTo = "info@esempio.it";
        QString subject = "Richiesta";
        QString msg = "Grazie\r\nLo staff";
        qint16 userEmailIndex = 0;
        QString userSubject = "Conferma";
        QString fontName = "Verdana";
        qint16 fontSize = 10;
    };

    void tail(const Tail &t)
    {
        text(t.pageToJump);
        text(t.mailTo);
        text(t.subject);
        text(t.msg);
        // The values written literally from here on also mirror fullForm(): first the switch for
        // the acceptance text, then its message, then its title. Message and title are both plain
        // texts, so only their values reveal a swap.
        boolean(true);
        text("Dati trattati secondo la legge.");
        text("Privacy");
        boolean(true);
        // A signed 16-bit number, because a new form stores -1 here.
        int16(t.userEmailIndex);
        text(t.userSubject);
        text("Abbiamo ricevuto i tuoi dati.");
        boolean(true);
        boolean(true);
        text(t.fontName);
        int16(t.fontSize);
        // Bold comes before italic. fullForm() sets only bold, so the differing flags would expose
        // an exchange of the two.
        boolean(true);
        boolean(false);
        // Text, background, button text and button background, in that order. Four different
        // values make any exchange visible in the bytes.
        uint32(0x112233);
        uint32(0x445566);
        uint32(0x778899);
        uint32(0xAABBCC);
    }
};

// A form whose every own member differs from a new one's.
std::unique_ptr<FormObject> fullForm()
{
    auto form = std::make_unique<FormObject>();
    form->setFilled(true);
    // The index and key must match the 2 and "8_01" that formRecord() writes in the head.
    form->setIndex(2);
    form->setKey("8_01");
    FormFieldItem name = field("Nome e cognome", FormFieldText, true);
    name.setItemSize(FormFieldMedium);
    FormFieldItem mail = field("E-mail", FormFieldText, true);
    mail.setMail(true);
    FormFieldItem notes = field("Note", FormFieldText, false);
    notes.setRows(5);
    // The order matters: the expected record lists these five fields in the same sequence, and
    // later tests reach "Città" as [3] and "Interessi" as [4].
    form->setListItem({name, mail, notes, field("Città", FormFieldList, true, {"Roma", "", "Milano"}),
                       field("Interessi", FormFieldMultipleChoice, false, {"Sport", "Musica"})});
    form->setPageToJump("pg002");
    form->setMailTo("info@esempio.it");
    form->setSubject("Richiesta");
    form->setMsg("Grazie\r\nLo staff");
    form->setAcceptEnable(true);
    form->setAcceptMsg("Dati trattati secondo la legge.");
    form->setAcceptTitle("Privacy");
    form->setUserEmail(true);
    form->setUserEmailIndex(0);
    form->setUserSubject("Conferma");
    form->setUserMsg("Abbiamo ricevuto i tuoi dati.");
    form->setAlsoData(true);
    form->setLeftLabel(true);
    form->Font().name = "Verdana";
    // A whole number of points, so the size survives storing without rounding.
    form->Font().size = 10;
    form->Font().bold = true;
    form->setFontColor(0x112233);
    form->setBackColor(0x445566);
    form->setBtnFontColor(0x778899);
    form->setBtnBackColor(0xAABBCC);
    return form;
}

// The record of a form with the head of a new object and the fields and
// tail given.
QByteArray formRecord(const std::function<void(RecordWriter &)> &fields, const RecordWriter::Tail &tail = {})
{
    RecordWriter record;
    record.boolean(true);
    record.int16(2);
    record.text("8_01");
    record.int16(1);
    record.int16(1);
    // The aspect block is the one part not spelled out by hand: it comes from a fresh form's
    // aspect. The result therefore matches only a form whose aspect was left untouched.
    FormObject().Aspect()->PutInFile(record.out);
    // The callback writes the field count as well as the fields. That lets a test store a count
    // that does not agree with what follows.
    fields(record);
    record.tail(tail);
    return record.out.take();
}

TEST(FormFieldItem, ANewFieldIsAOneLineLongOptionalTextFieldWithoutOptions)
{
    const FormFieldItem item;
    EXPECT_TRUE(item.Description().isEmpty());
    EXPECT_EQ(item.ItemType(), FormFieldText);
    EXPECT_FALSE(item.Needed());
    EXPECT_EQ(item.ItemSize(), FormFieldLong);
    EXPECT_EQ(item.Rows(), 1);
    EXPECT_FALSE(item.mail());
    EXPECT_TRUE(item.SubItem().isEmpty());
}

TEST(FormFieldItem, ItsRecordIsTheLayoutsFieldsAndReadsBackWhole)
{
    FormFieldItem item = field("Colori preferiti", FormFieldSingleChoice, true, {"Rosso", "", "Verde è"});
    item.setItemSize(FormFieldShort);
    item.setRows(4);
    item.setMail(true);
    ByteWriter written;
    item.PutInFile(written);
    RecordWriter expected;
    // A single choice is stored as kind 3 and the short size as 2. These numbers are part of the
    // file layout, so renumbering the enums would break this comparison.
    expected.field("Colori preferiti", 3, true, 2, 4, true, {"Rosso", "", "Verde è"});
    EXPECT_EQ(hex(written.bytes()), hex(expected.out.bytes()));

    const QByteArray bytes = written.take();
    ByteReader file(bytes);
    FormFieldItem read;
    read.GetFromFile(file);
    // Fields stand one after another in a form's record with no separator, so a read must stop
    // exactly behind its last option or the next field would start at the wrong byte.
    EXPECT_TRUE(file.atEnd());
    EXPECT_EQ(read.Description(), "Colori preferiti");
    EXPECT_EQ(read.ItemType(), FormFieldSingleChoice);
    EXPECT_TRUE(read.Needed());
    EXPECT_EQ(read.ItemSize(), FormFieldShort);
    EXPECT_EQ(read.Rows(), 4);
    EXPECT_TRUE(read.mail());
    EXPECT_EQ(read.SubItem(), QStringList({"Rosso", "", "Verde è"})) << "an empty option keeps its place";
}

TEST(FormFieldItem, AFieldWithoutOptionsEndsAtItsZeroCount)
{
    ByteWriter written;
    FormFieldItem().PutInFile(written);
    RecordWriter expected;
    // Text kind and long size are both stored as 0, while rows start at 1. The closing count of 0
    // is the last thing written.
    expected.field("", 0, false, 0, 1, false, {});
    EXPECT_EQ(hex(written.bytes()), hex(expected.out.bytes()));
}

TEST(FormFieldItem, NumbersOutsideTheDialogsRangesAreClampedAndAnUnknownKindIsRefused)
{
    struct Case
    {
        qint32 kind;
        qint16 size, rows;
        bool refused;
        FormFieldSize readSize;
        qint16 readRows;
    };
    // Size -1 becomes long and 3 becomes short, the ends of 0 to 2; rows 0 becomes 1 and 31
    // becomes 30. Kinds have no such nearest value: 4 and -1 are refused. The read values given
    // for refused cases are placeholders that are not compared.
    for (const Case &c : {Case{0, -1, 0, false, FormFieldLong, 1}, Case{3, 3, 31, false, FormFieldShort, 30},
                          Case{1, 1, 12, false, FormFieldMedium, 12}, Case{4, 0, 1, true, {}, 0},
                          Case{-1, 0, 1, true, {}, 0}}) {
        RecordWriter record;
        record.field("x", c.kind, false, c.size, c.rows, false, {});
        const QByteArray bytes = record.out.take();
        ByteReader file(bytes);
        FormFieldItem read;
        try {
            // Both outcomes are checked: returning normally fails a case marked as refused, and
            // throwing fails one that is not. The comparisons after this call run only when the
            // read succeeded.
            read.GetFromFile(file);
            EXPECT_FALSE(c.refused) << c.kind;
            EXPECT_EQ(read.ItemSize(), c.readSize) << c.size;
            EXPECT_EQ(read.Rows(), c.readRows) << c.rows;
        } catch (const AppError &e) {
            EXPECT_TRUE(c.refused) << c.kind;
            EXPECT_EQ(e.number(), AppError::BadFileHeader);
        }
    }
}

TEST(FormFieldItem, ACopysOptionsAreItsOwn)
{
    FormFieldItem source = field("Città", FormFieldList, true, {"Roma", "Milano"});
    FormFieldItem copy;
    copy.CopyProperties(source);
    EXPECT_EQ(copy.SubItem(), source.SubItem());
    EXPECT_EQ(copy.Description(), "Città");
    // The three edits turn Roma, Milano into Napoli, Milano, then Napoli, Milano, Torino, and
    // finally Napoli, Torino. Replacing, appending and removing must each leave the source list
    // alone.
    copy.SubItem()[0] = "Napoli";
    copy.SubItem().append("Torino");
    copy.SubItem().removeAt(1);
    EXPECT_EQ(source.SubItem(), QStringList({"Roma", "Milano"}));
    // The other direction: emptying the source must not reach the copy.
    source.SubItem().clear();
    EXPECT_EQ(copy.SubItem(), QStringList({"Napoli", "Torino"}));
}

TEST(FormFieldItem, TheDialogShowsTheFieldAndOkTakesWhatTheUserLeft)
{
    ScriptedFormFieldDialog dialog;
    FormFieldDialog::Controls left;
    left.txtDescription = "Preferenze";
    left.cboType = FormFieldMultipleChoice;
    left.chkNeeded = 1;
    left.vsbRows = 3;
    left.cboItemSize = FormFieldShort;
    left.chkMail = 1;
    left.lstSubItem = {"Una", "Due"};
    // The first value is the user's answer, here OK, and the second is what the controls hold when
    // the dialog closes.
    dialog.add({true, left});
    FormFieldItem item = field("Nome", FormFieldText, false, {"vecchia"});
    item.setRows(2);
    // A made-up address that is only handed on and compared. Using it as a real widget would
    // crash, so the item must pass its owner through untouched.
    QWidget *owner = reinterpret_cast<QWidget *>(0x1234);
    EXPECT_TRUE(item.ShowDialog(owner));

    // Only the controls that differ from their defaults are set. Since the whole structure is
    // compared, this also checks that kind, required, size and e-mail flag were shown as for a
    // plain optional long text field.
    FormFieldDialog::Controls shown;
    shown.txtDescription = "Nome";
    shown.vsbRows = 2;
    shown.lstSubItem = {"vecchia"};
    // An assertion that stops the test, because the next line indexes the first entry.
    ASSERT_EQ(dialog.shown().size(), 1);
    EXPECT_EQ(dialog.shown()[0], shown);
    EXPECT_EQ(dialog.lastOwner(), owner);
    EXPECT_EQ(item.Description(), "Preferenze");
    EXPECT_EQ(item.ItemType(), FormFieldMultipleChoice);
    EXPECT_TRUE(item.Needed());
    EXPECT_EQ(item.Rows(), 3);
    EXPECT_EQ(item.ItemSize(), FormFieldShort);
    EXPECT_TRUE(item.mail());
    EXPECT_EQ(item.SubItem(), QStringList({"Una", "Due"}));
    EXPECT_EQ(dialog.alive(), 0) << "the dialog is dropped after the edit";
}

TEST(FormFieldItem, TheDialogCancelledLeavesTheFieldAsItWasAndEachEditGetsAFreshDialog)
{
    ScriptedFormFieldDialog dialog;
    FormFieldDialog::Controls changed;
    changed.txtDescription = "Altro";
    changed.lstSubItem = {"x"};
    // The first dialog is cancelled after its controls were changed, so its contents must be
    // thrown away. The second is cancelled with no contents scripted.
    dialog.add({false, changed});
    dialog.add({false, std::nullopt});
    FormFieldItem item = field("Sesso", FormFieldSingleChoice, true, {"M", "F"});
    item.setRows(7);
    item.setMail(true);
    EXPECT_FALSE(item.ShowDialog(nullptr));
    EXPECT_FALSE(item.ShowDialog(nullptr));
    EXPECT_EQ(item.Description(), "Sesso");
    EXPECT_EQ(item.ItemType(), FormFieldSingleChoice);
    EXPECT_EQ(item.SubItem(), QStringList({"M", "F"}));
    EXPECT_EQ(item.Rows(), 7);
    EXPECT_TRUE(item.mail());
    // Two edits load two dialogs. Reusing the first could have shown "Altro" the second time.
    EXPECT_EQ(dialog.loaded(), 2);
    EXPECT_EQ(dialog.shown()[1].txtDescription, "Sesso") << "the second dialog shows nothing of the first";
}

TEST(FormFieldItem, WithoutAnInstalledDialogShowDialogFailsAndChangesNothing)
{
    // No scripted dialog exists in this test, so ShowDialog has nothing to open and must throw
    // before it touches the field.
    FormFieldItem item = field("Nome", FormFieldText, true);
    EXPECT_THROW(item.ShowDialog(nullptr), AppError);
    EXPECT_EQ(item.Description(), "Nome");
}

// ---- the form --------------------------------------------------------------

TEST(FormObject, ANewFormHasTheLayoutsDefaults)
{
    const FormObject form;
    EXPECT_EQ(form.ObjType(), 8);
    EXPECT_TRUE(form.ListItem().empty());
    EXPECT_EQ(form.PageToJump(), "home");
    EXPECT_TRUE(form.MailTo().isEmpty());
    // Position 0 is a valid choice, so "no field chosen" needs -1.
    EXPECT_EQ(form.UserEmailIndex(), -1);
    EXPECT_FALSE(form.AcceptEnable());
    EXPECT_FALSE(form.UserEmail());
    EXPECT_FALSE(form.AlsoData());
    EXPECT_FALSE(form.LeftLabel()) << "captions above";
    EXPECT_EQ(form.Font().name, "Tahoma");
    EXPECT_EQ(form.Font().size, 8);
    EXPECT_FALSE(form.Font().bold);
    EXPECT_FALSE(form.Font().italic);
    EXPECT_EQ(form.FontColor(), 0u);
    EXPECT_EQ(form.BackColor(), 0xFFFFFFu);
    EXPECT_EQ(form.BtnFontColor(), 0u);
    EXPECT_EQ(form.BtnBackColor(), 0xC0C0C0u);
    EXPECT_FALSE(form.Filled());
    // Nothing has been generated yet, so a new form asks to be built and its content height is 0.
    EXPECT_TRUE(form.ReBuild());
    EXPECT_EQ(form.Height_Content(), 0);
}

TEST(FormObject, ItsRecordIsTheHeadTheFieldsInOrderAndItsSettings)
{
    const std::unique_ptr<FormObject> form = fullForm();
    const QByteArray expected = formRecord([](RecordWriter &r) {
        // The count comes first. In each line the numbers after the caption are kind, required,
        // size and rows: "Nome e cognome" has size 1 for medium, and "Note" has 5 rows.
        r.int16(5);
        r.field("Nome e cognome", 0, true, 1, 1, false, {});
        r.field("E-mail", 0, true, 0, 1, true, {});
        r.field("Note", 0, false, 0, 5, false, {});
        r.field("Città", 1, true, 0, 1, false, {"Roma", "", "Milano"});
        r.field("Interessi", 2, false, 0, 1, false, {"Sport", "Musica"});
    });
    EXPECT_EQ(hex(recordOf(*form)), hex(expected));

    const std::unique_ptr<FormObject> read = readRecord<FormObject>(expected);
    // The writer was checked against the handmade record just above, so writing the read form
    // again and getting the same bytes shows that reading lost no stored value.
    EXPECT_EQ(hex(recordOf(*read)), hex(expected));
    ASSERT_EQ(read->ListItem().size(), 5u);
    EXPECT_EQ(read->ListItem()[3].SubItem(), QStringList({"Roma", "", "Milano"}));
    EXPECT_EQ(read->ListItem()[2].Rows(), 5);
    EXPECT_EQ(read->Msg(), "Grazie\r\nLo staff") << "a message keeps its lines";
    EXPECT_EQ(read->Font().name, "Verdana");
    EXPECT_TRUE(read->Font().bold);
    EXPECT_EQ(read->UserEmailIndex(), 0);
    EXPECT_TRUE(read->LeftLabel());
    // Generated HTML has no place in the record. A form that was read therefore starts without any
    // and must be marked for building.
    EXPECT_TRUE(read->HTMLCode().isEmpty());
    EXPECT_TRUE(read->ReBuild());
}

TEST(FormObject, ANewFormIsStoredWithNoFieldsAndItsDefaults)
{
    FormObject form;
    form.setIndex(2);
    form.setKey("8_01");
    form.setFilled(true);
    RecordWriter expected;
    expected.boolean(true);
    expected.int16(2);
    expected.text("8_01");
    expected.int16(1);
    expected.int16(1);
    FormObject().Aspect()->PutInFile(expected.out);
    expected.int16(0);
    // The page to jump to, the recipient, the subject and the message. Only the first has a
    // default that is not empty.
    for (const char *text : {"home", "", "", ""})
        expected.text(text);
    expected.boolean(false);
    expected.text("");
    expected.text("");
    expected.boolean(false);
    // The unset field index is stored as it is, so reading it back does not select the first
    // e-mail field.
    expected.int16(-1);
    expected.text("");
    expected.text("");
    expected.boolean(false);
    expected.boolean(false);
    expected.text("Tahoma");
    expected.int16(8);
    expected.boolean(false);
    expected.boolean(false);
    for (const quint32 colour : {0x000000u, 0xFFFFFFu, 0x000000u, 0xC0C0C0u})
        expected.uint32(colour);
    const QByteArray record = recordOf(form);
    EXPECT_EQ(hex(record), hex(expected.out.bytes()));
    EXPECT_TRUE(readRecord<FormObject>(record)->ListItem().empty());
}

TEST(FormObject, TheFontComesBackInWholePointsWithoutUnderline)
{
    // Halves go to the even neighbour: 9.5 gives 10, and 10.5 also gives 10, not 11. 8.25 simply
    // drops to 8. Underline has no flag in the record, so it comes back off even though it was
    // set.
    for (const auto &[size, stored] : {std::pair<double, int>{8.25, 8}, {9.5, 10}, {10.5, 10}, {12, 12}}) {
        FormObject form;
        form.Font().size = size;
        form.Font().underline = true;
        const std::unique_ptr<FormObject> read = readRecord<FormObject>(recordOf(form));
        EXPECT_EQ(read->Font().size, stored) << size;
        EXPECT_FALSE(read->Font().underline);
    }
}

TEST(FormObject, ReadingDropsLineBreaksFromTheSubjectsAndARecipientNoEditorWouldTake)
{
    // Removing the log first ensures that the message looked for at the end was written by the
    // reads in this test.
    QFile::remove(AppFolders::errorLogPath());
    struct Case
    {
        const char *mailTo;
        const char *kept;
    };
    // Surrounding spaces are trimmed and the address kept. A list, an inner space, a line break or
    // quotes empty the recipient altogether: the first address of a list is not picked out.
    for (const Case &c : {Case{"info@esempio.it", "info@esempio.it"}, Case{" info@esempio.it ", "info@esempio.it"},
                          Case{"", ""}, Case{"a@b.it\r\nBcc: tutti@spam.example", ""},
                          Case{"uno@esempio.it, due@esempio.it", ""}, Case{"uno@esempio.it;due@esempio.it", ""},
                          Case{"nome cognome@esempio.it", ""}, Case{"\"a\"@esempio.it", ""}}) {
        RecordWriter::Tail tail;
        tail.mailTo = c.mailTo;
        // Breaks are removed without putting a space in their place, so the two words join as
        // "Nuovarichiesta". In an e-mail a line break ends the header, so a subject has to stay on
        // one line.
        tail.subject = "Nuova\r\nrichiesta\n";
        tail.userSubject = "Bcc: x\r\n";
        const std::unique_ptr<FormObject> read = readRecord<FormObject>(formRecord([](RecordWriter &r) { r.int16(0); }, tail));
        EXPECT_EQ(read->MailTo(), c.kept) << c.mailTo;
        EXPECT_EQ(read->Subject(), "Nuovarichiesta");
        EXPECT_EQ(read->UserSubject(), "Bcc: x");
    }
    // The entry names the form by the key from the record's head, which tells a reader of the log
    // which form lost its recipient.
    EXPECT_TRUE(ErrorLogText().contains("FormObject.GetFromFile: 8_01: the recipient is no valid address"))
        << ErrorLogText().toStdString();
}

TEST(FormObject, SubjectsLoseLineBreaksWhenSet)
{
    FormObject form;
    // A pair, a lone carriage return and a lone line feed are all covered. The setter applies the
    // same rule as reading does, so both ways into the form give one-line subjects.
    form.setSubject("Uno\r\nDue\rTre\n");
    form.setUserSubject("\r\nBcc: altri@esempio.it");
    EXPECT_EQ(form.Subject(), "UnoDueTre");
    EXPECT_EQ(form.UserSubject(), "Bcc: altri@esempio.it");
}

TEST(FormObject, ADamagedFieldCountIsRefused)
{
    // No fields follow either count, only the tail. A negative count must not pass for an empty
    // list, and with 30000 the bytes left cannot supply the fields promised.
    for (const qint16 count : {qint16(-1), qint16(30000)}) {
        const QByteArray bytes = formRecord([count](RecordWriter &r) { r.int16(count); });
        FormObject form;
        ByteReader file(bytes);
        EXPECT_THROW(form.GetFromFile(file), AppError) << count;
    }
}

// Shared by the next two tests: an address added here has to pass both the form's own check and
// PHP's. The list includes an apostrophe, a plus sign, braces and capitals, which a stricter check
// might turn away.
const char *const GoodRecipients[] = {"info@esempio.it", "mario.rossi@posta.esempio.com", "o'brien@esempio.ie",
                                      "a+b@x-y.esempio.it", "A@B.IT", "x{y}$z@esempio.it"};

TEST(FormObject, TheRecipientCheckTakesOneAddressThatCanStandInAHeader)
{
    for (const char *good : GoodRecipients)
        EXPECT_TRUE(FormObject::IsValidMailTo(good)) << good;
    // The cases cover missing parts, a domain without a dot, two at signs, misplaced dots and
    // hyphens, several recipients, line breaks, an accented letter, brackets and quotes. A
    // trailing space is refused here too, although reading a project trims spaces around the
    // address.
    for (const char *bad : {"", "info", "info@", "@esempio.it", "info@esempio", "info@esempio.", "a@b@esempio.it",
                            "a..b@esempio.it", ".a@esempio.it", "a@-esempio.it", "a@esempio-.it", "a b@esempio.it",
                            "a@esempio.it ", "a@esempio.it,b@esempio.it", "a@esempio.it;b@esempio.it",
                            "a@esempio.it\r\nBcc: b@esempio.it", "a@esempio.it\n", "città@esempio.it",
                            "<a@esempio.it>", "\"a\"@esempio.it"})
        EXPECT_FALSE(FormObject::IsValidMailTo(bad)) << bad;
    EXPECT_FALSE(FormObject::IsValidMailTo(QString(65, 'a') + "@esempio.it")) << "a name of more than 64";
    // 2 + 250 + 3 characters make 255, one above the limit, just as the 65 letters above are one
    // too many for the name.
    EXPECT_FALSE(FormObject::IsValidMailTo("a@" + QString(250, 'b') + ".it")) << "an address of more than 254";
}

TEST(FormObject, EveryRecipientTheCheckTakesIsOnePhpsMailScriptTakesToo)
{
    const QString php = ProcessRunner::tool("php");
    // A missing interpreter fails the test rather than skipping it, so the comparison cannot
    // silently go unmade.
    ASSERT_FALSE(php.isEmpty()) << "php is not installed";
    // The first entry of $argv is not an address and is sliced off. filter_var returns the address
    // itself on success, hence the strict comparison with false. Each address yields one word on
    // its own line.
    QStringList arguments{"-r", "foreach (array_slice($argv, 1) as $a) echo filter_var($a, FILTER_VALIDATE_EMAIL) "
                                "=== false ? 'refused' : 'taken', \"\\n\";"};
    for (const char *good : GoodRecipients)
        arguments << good;
    const ProcessRunner::Outcome run = ProcessRunner::run(php, arguments);
    ASSERT_TRUE(run.succeeded()) << run.err.toStdString();
    // Skipping empty parts drops the piece after the last line break. The list must hold exactly
    // one "taken" per address, so a missing answer fails as well as a refusal. Only this direction
    // is tested: PHP may accept addresses that the form refuses.
    EXPECT_EQ(QString::fromLatin1(run.out).split('\n', Qt::SkipEmptyParts),
              QStringList(std::size(GoodRecipients), "taken"));
}

TEST(FormObject, ACopyIsEqualUnbuiltAndSharesNoField)
{
    const std::unique_ptr<FormObject> source = fullForm();
    Page page;
    source->setPage(&page);
    // The source is marked as built so that the copy's flag, checked below, shows that this state
    // is not carried over.
    source->setReBuild(false);
    FormObject copy;
    copy.CopyProperties(*source);
    EXPECT_EQ(hex(recordOf(copy)), hex(recordOf(*source)));
    // The page is the one thing both forms point to in common; fields, options and font belong to
    // each form separately.
    EXPECT_EQ(copy.Page(), &page);
    EXPECT_TRUE(copy.ReBuild());
    EXPECT_TRUE(copy.HTMLCode().isEmpty());
    EXPECT_EQ(copy.Height_Content(), 0);

    const QByteArray sourceRecord = recordOf(*source);
    // The edits reach each level: a field's own value, the options inside a field, the list itself
    // and the font. The options at [3] are changed before the erase, which moves the later fields
    // one place forward.
    copy.ListItem()[0].setDescription("Cambiato");
    copy.ListItem()[3].SubItem().append("Napoli");
    copy.ListItem().erase(copy.ListItem().begin() + 1);
    copy.Font().name = "Impact";
    EXPECT_EQ(hex(recordOf(*source)), hex(sourceRecord)) << "editing the copy leaves the source";

    // A new snapshot is needed because the copy has changed since it was made. The source is then
    // emptied from the inside out, first one field's options and then the whole list.
    const QByteArray copyRecord = recordOf(copy);
    source->ListItem()[4].SubItem().clear();
    source->ListItem().clear();
    EXPECT_EQ(hex(recordOf(copy)), hex(copyRecord)) << "editing the source leaves the copy";
}

TEST(FormObject, TheConfirmationGoesToTheNthFieldWithTheMailFlag)
{
    FormObject form;
    FormFieldItem plain = field("Nome", FormFieldText, false);
    FormFieldItem first = field("Mail lavoro", FormFieldText, false);
    first.setMail(true);
    FormFieldItem second = field("Mail casa", FormFieldText, false);
    second.setMail(true);
    // Plain fields stand between the flagged ones so that counting and position differ: the
    // flagged fields are number 0 and 1 but lie at positions 1 and 3.
    form.setListItem({plain, first, plain, second});
    struct Case
    {
        bool userEmail;
        qint16 index;
        qsizetype field;
    };
    // Index 0 gives position 1 and index 1 gives position 3. Index 2 is past the last flagged
    // field and -1 chooses none, so both give -1, as does a valid index while the confirmation is
    // switched off.
    for (const Case &c : {Case{true, 0, 1}, Case{true, 1, 3}, Case{true, 2, -1}, Case{true, -1, -1},
                          Case{false, 0, -1}}) {
        // The same form serves all cases, so both settings are written each time and nothing
        // remains from the case before.
        form.setUserEmail(c.userEmail);
        form.setUserEmailIndex(c.index);
        EXPECT_EQ(form.ConfirmationField(), c.field) << c.userEmail << " " << c.index;
    }
}

} // namespace
