// Projects holding e-mail forms: saved and loaded whole, refused when
// damaged, and collected into one folder, which a form (having no files of
// its own) goes through untouched.

#include "ObjectTestPrinters.h"
#include "AppFolders.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "FormFixtures.h"
#include "FormObject.h"
#include "MemoryCredentialStore.h"
#include "PageObjectKinds.h"
#include "ProjectFileCollector.h"
#include "ProjectFileFixture.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests call fill() themselves rather than through a set-up step, because the previous-layout test
// works on a bare form and needs no site.
class FormProjects : public ProjectFileFixture
{
protected:
    // A form on a page, and an empty one (no fields yet) on the home page.
    void fill()
    {
        Page &page = AddPage(site, "pg001", "menu", 0, "Contatti");
        FormObject &form = placeOn<FormObject>(page, "8_00", 0);
        FormFieldItem mail = field("E-mail", FormFieldText, true);
        mail.setMail(true);
        FormFieldItem notes = field("Note", FormFieldText, false);
        notes.setRows(6);
        notes.setItemSize(FormFieldShort);
        // The blank option between two cities shows whether loading keeps empty entries in place.
        // The fields also mix text, list and multiple choice kinds, with and without options.
        form.setListItem({field("Nome", FormFieldText, true), mail, notes,
                          field("Città", FormFieldList, true, {"Roma", "", "Milano"}),
                          field("Interessi", FormFieldMultipleChoice, false, {"Sport"})});
        form.setPageToJump("pg001");
        form.setMailTo("info@esempio.it");
        form.setSubject("Dal sito");
        form.setMsg("Riga uno\r\nRiga due");
        form.setAcceptEnable(true);
        form.setAcceptTitle("Privacy");
        form.setAcceptMsg("Condizioni\r\nin due righe");
        form.setUserEmail(true);
        // The index counts only fields flagged as e-mail, so 0 means the field at list position 1,
        // not "Nome" at position 0.
        form.setUserEmailIndex(0);
        form.setUserSubject("Grazie");
        form.setUserMsg("Ti risponderemo presto.");
        form.setAlsoData(true);
        form.setLeftLabel(true);
        form.Font().name = "Verdana";
        // The half point is deliberate: the record holds the size as a 16-bit whole number, so 9.5
        // cannot come back unchanged.
        form.Font().size = 9.5;
        form.Font().italic = true;
        form.setFontColor(0x0000FF);
        form.setBackColor(0xEEEEEE);
        form.setBtnFontColor(0xFFFFFF);
        form.setBtnBackColor(0x800000);
        form.Aspect()->setTitle("Scrivici");
        // Placing the second form on the home page makes the round trip cover that page as well as
        // an added one.
        FormObject &empty = placeOn<FormObject>(site.PageHome(), "8_01", 0);
        empty.setFilled(false);
    }
};

TEST_F(FormProjects, AProjectWithFormsComesBackWholeAndSavesAgainByteForByte)
{
    fill();
    const QString file = saved("moduli.vkd");
    Site loaded;
    ASSERT_TRUE(loaded.Load(file)) << ErrorLogText().toStdString();

    // A cast to a reference throws std::bad_cast if the object was loaded as another kind, so the
    // test fails here instead of reading a wrong type.
    const auto &form = dynamic_cast<const FormObject &>(loaded.Pages().Item("pg001").Objects().Item("8_00"));
    ASSERT_EQ(form.ListItem().size(), 5u);
    EXPECT_EQ(form.ListItem()[0].Description(), "Nome");
    EXPECT_TRUE(form.ListItem()[1].mail());
    EXPECT_EQ(form.ListItem()[2].Rows(), 6);
    EXPECT_EQ(form.ListItem()[2].ItemSize(), FormFieldShort);
    EXPECT_EQ(form.ListItem()[3].SubItem(), QStringList({"Roma", "", "Milano"}));
    EXPECT_EQ(form.ListItem()[4].ItemType(), FormFieldMultipleChoice);
    EXPECT_EQ(form.PageToJump(), "pg001");
    EXPECT_EQ(form.MailTo(), "info@esempio.it");
    EXPECT_EQ(form.Msg(), "Riga uno\r\nRiga due");
    EXPECT_EQ(form.AcceptMsg(), "Condizioni\r\nin due righe");
    EXPECT_TRUE(form.UserEmail());
    EXPECT_EQ(form.UserEmailIndex(), 0);
    EXPECT_TRUE(form.AlsoData());
    EXPECT_TRUE(form.LeftLabel());
    EXPECT_EQ(form.Font().name, "Verdana");
    EXPECT_EQ(form.Font().size, 10) << "9.5 points are stored as 10";
    EXPECT_TRUE(form.Font().italic);
    EXPECT_EQ(form.BtnBackColor(), 0x800000u);
    EXPECT_EQ(form.Aspect()->Title(), "Scrivici");
    // Addresses are compared, not contents: the loaded form must point to the page inside the
    // loaded site that holds it.
    EXPECT_EQ(form.Page(), &loaded.Pages().Item("pg001"));
    EXPECT_TRUE(form.ReBuild());
    const auto &empty = dynamic_cast<const FormObject &>(loaded.PageHome().Objects().Item("8_01"));
    EXPECT_FALSE(empty.Filled());
    EXPECT_TRUE(empty.ListItem().empty());

    EXPECT_TRUE(loaded.Save(folder.file("di_nuovo.vkd")));
    // Comparing the files also covers settings without a check above, such as the subjects and the
    // privacy title. The rounded font size does no harm, since the first save already wrote 10.
    EXPECT_EQ(folder.read(folder.file("di_nuovo.vkd")), folder.read(file));
    loaded.Reset();
}

TEST_F(FormProjects, EveryCutOfAFormIsALoadErrorNeverACrash)
{
    fill();
    const QByteArray whole = folder.read(saved("moduli.vkd"));
    // Cuts begin 12 bytes ahead of the first form's key. Were the key not found, indexOf would
    // give -1 and the start would be -13, which the assertion stops.
    const qsizetype firstForm = whole.indexOf("8_00") - 12;
    ASSERT_GT(firstForm, 0);
    // The last cut is one byte short of the whole, as the complete file would load. A new Site for
    // each cut keeps a failed load from affecting the next.
    for (qsizetype cut = firstForm; cut < whole.size(); ++cut) {
        folder.write("tagliato.vkd", whole.left(cut));
        Site cutSite;
        EXPECT_FALSE(cutSite.Load(folder.file("tagliato.vkd"))) << "cut at " << cut;
        cutSite.Reset();
    }
}

TEST_F(FormProjects, APreviousLayoutCannotHoldAForm)
{
    FormObject form;
    ByteWriter file;
    form.PutInFile(file);
    const QByteArray bytes = file.take();
    ByteReader reader(bytes);
    // The reader is given a complete record in the present layout, so the refusal cannot come from
    // empty input.
    EXPECT_THROW(form.GetFromFile_v3(reader), AppError);
}

TEST_F(FormProjects, CollectingLeavesTheFormsAsTheyWere)
{
    fill();
    // This refers to the live object in the site being collected, so both records below are taken
    // from the same form.
    const auto &form = dynamic_cast<const FormObject &>(site.Pages().Item("pg001").Objects().Item("8_00"));
    ByteWriter before;
    form.PutInFile(before);
    TestFolder group;
    site.setGroupFolder(group.file("raccolta"));
    ProjectFileCollector collector(site);
    EXPECT_TRUE(collector.GroupFile()) << collector.Failures().join(", ").toStdString();
    ByteWriter after;
    form.PutInFile(after);
    // Comparing records checks the stored settings in one go. State that is not stored, such as
    // the rebuild flag, is outside this comparison.
    EXPECT_EQ(after.bytes(), before.bytes());
}

} // namespace
