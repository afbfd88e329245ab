// What an e-mail form builds: the validator and the form, byte for byte, the
// widths it lays them out in, the mail script and its engine, and what a
// build of a form without fields or without a sound recipient gives.

#include "ObjectTestPrinters.h"
#include "ObjectBuildFixture.h"

#include "AppFolders.h"
#include "Cp1252.h"
#include "FormFixtures.h"
#include "FormObject.h"
#include "Link.h"
#include "Pages.h"
#include "ProcessRunner.h"
#include "RenderHost.h"
#include "SiteTestPages.h"
#include "StringRoutines.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Kind = BuildContext::Kind;

// Reads a file of the source tree, whose root the build passes in as a string literal, so the
// adjacent literals join at compile time. A file that cannot be opened gives an empty array and no
// failure here; the comparison made with it has to show that.
QByteArray sourceFile(const QString &relative)
{
    QFile file(QStringLiteral(LUMBRA_SOURCE_DIR "/") + relative);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// These style pieces are joined by plain concatenation, so the blank after the last semicolon is
// part of the expected bytes.
const QString FontStyle = "font:8pt Tahoma; color:#000000; ";
// A line of 8pt Tahoma as the measurer and Chromium lay it out, given to the
// form's text outright so that every browser lays it out alike.
const QString LineStyle = "line-height:10px; ";
const QString FieldStyle = "border:1px solid; background-color:#FFFFFF; ";
// Fields of lines text lines drawn alike in every browser: 8 points take
// lines of 14 pixels.
QString box(int lines)
{
    return "margin:0px; box-sizing:border-box; line-height:14px; height:" + QString::number(14 * lines + 4) + "px";
}
const QString ButtonStyle = "font:8pt Tahoma; color:#000000; background-color:#C0C0C0; border: 1px solid; "
                            "padding:1px 6px; " + box(1);
// The leading blank lets this follow the closing quote of the attribute before it directly.
const QString Choice = " style=\"width:13px; height:13px; margin:3px 3px 3px 4px; padding:0px\"";
// Ends in an open "width: " on purpose: the caller adds the bare number and the closing quote, as
// in control + "116\">".
QString fieldStyle(int lines)
{
    return FontStyle + FieldStyle + "padding:1px 2px; " + box(lines) + "; width: ";
}

// The two buttons and the end of the form, the same below either layout of the captions, so both
// markup tests close with it.
QString buttons()
{
    return lines({"<center style=\"line-height:10px\"><input type=\"submit\" value=\"  Invia  \" style=\"" + ButtonStyle
                      + "\">&nbsp;",
                  "<input type=\"reset\" value=\" Reset \" style=\"" + ButtonStyle + "\"></center>", "</form>"});
}

// Builds a form on a page of the base fixture's site and checks three results: the markup kept in
// the object, the files written below out, and the warnings and failures gathered in context.
class FormBuild : public ObjectBuildFixture
{
protected:
    void SetUp() override
    {
        // Tests that look into the error log should not meet messages left by an earlier test.
        QFile::remove(AppFolders::errorLogPath());
        // A form's box two columns of 500 pixels wide, so the form is 360.
        setColumnWidth(500);
    }

    // Gives the form a sound recipient but no fields. A test that wants the build to succeed must
    // set at least one field, since a form without any builds nothing.
    FormObject &placeForm(const QString &key = "8_01")
    {
        FormObject &form = place<FormObject>(key);
        form.setMailTo("info@esempio.it");
        return form;
    }

    // A form on its own page "pg003" of the site.
    FormObject &placeFormOnPage()
    {
        // The page's key goes into the script's name: a form here posts to mail_pg003_8_01.php,
        // while one from placeForm posts to a mail_home_ file.
        Page &page = AddPage(site, "pg003", "menu", 0, "Contatti");
        page.setCols(2);
        auto object = std::make_unique<FormObject>();
        object->setKey("8_01");
        object->setFilled(true);
        object->setPage(&page);
        object->setMailTo("info@esempio.it");
        // Taken before the move, which empties the pointer but leaves the form itself where it is,
        // so the reference can still be returned.
        FormObject &form = *object;
        page.Objects().Add(std::move(object));
        return form;
    }

    bool buildAs(FormObject &form, Kind kind)
    {
        // The site's own test flag is set together with the kind, so that the two agree during the
        // build. It is not put back afterwards; the next call sets it anew.
        site.setBuildTest(kind == Kind::Test);
        return build(form, kind);
    }

    // Meant for searching plain ASCII text. The script is written in Windows-1252, whose bytes
    // from 0x80 to 0x9F Latin-1 reads as other characters.
    QString scriptOf(const QString &name) const { return QString::fromLatin1(out.read("res/" + name)); }
};

// ---- the markup ----------------------------------------------------------------

TEST_F(FormBuild, EveryKindOfFieldWithCaptionsAtTheLeftAndTheConditions)
{
    // The fields are named by their place in the list, counted from 1, so the expected text below
    // runs from Itm_1 for "Nome" to Itm_7 for "Ok". Moving a field renames those after it.
    FormObject &form = placeFormOnPage();
    form.setLeftLabel(true);
    FormFieldItem name = field("Nome", FormFieldText, true);
    // A medium control takes half the field column: 360 - 128 = 232, and half of that is 116. The
    // controls left at their default size fill all 232.
    name.setItemSize(FormFieldMedium);
    // Wider than a third of the form: the caption column is 120 + 8.
    FormFieldItem mail = field("Indirizzo di posta elettronica", FormFieldText, true);
    mail.setMail(true);
    FormFieldItem message = field("Messaggio", FormFieldText, false);
    // More than one row turns the input into a textarea, here 5 * 14 + 4 = 74 pixels high.
    message.setRows(5);
    // "Interessi" is required yet gets no check in the script. "Sesso" and "Ok" differ in their
    // number of options because a browser returns a list for several radio buttons of one name but
    // the button itself for a single one, so only the former may be indexed.
    form.setListItem({name, mail, message, field("Città", FormFieldList, true, {"Roma", "Milano"}),
                      field("Interessi", FormFieldMultipleChoice, true, {"Sport", "Musica"}),
                      field("Sesso", FormFieldSingleChoice, true, {"M", "F"}),
                      field("Ok", FormFieldSingleChoice, true, {"Sì"})});
    // Adds a last row with two radio buttons named accept. The refusal starts out checked, and the
    // validator looks at index 0, the consent, which must therefore stay first in the markup.
    form.setAcceptEnable(true);
    form.setAcceptTitle("Privacy");
    form.setAcceptMsg("I dati restano qui.");
    // The widths below rest on this: a box of 500 less 8 would leave 492, but the form stops at
    // 360, and a third of that, 120, is the most a caption may take.
    ASSERT_EQ(site.Pages().Item("pg003").GetObjectWidth(form), 500);
    ASSERT_TRUE(buildAs(form, Kind::Export)) << ErrorLogText().toStdString();

    // A required list is tested by selectedIndex == 0 because the markup puts a selected "-"
    // before its real options; without that entry the first real choice would be refused. The
    // accented letters stay plain in the script, while the markup writes them as entities.
    const QString script = lines({
        "<script Language=\"JavaScript\" Type=\"text/javascript\"><!--",
        "function ChkFrm_8_01(oForm)",
        "{",
        "sAlert1 = \"Valore mancante per il campo \";",
        "sAlert2 = \"Indirizzo e-mail non valido per il campo \";",
        "if (oForm.elements[\"Itm_1\"].value == \"\")",
        "{",
        "  oForm.elements[\"Itm_1\"].focus();",
        "  alert(sAlert1 + \"\\'Nome\\'\");",
        "  return (false);",
        "}",
        "if (oForm.elements[\"Itm_2\"].value == \"\" || oForm.elements[\"Itm_2\"].value.lastIndexOf('@') < 1 || "
        "oForm.elements[\"Itm_2\"].value.split('@').pop().indexOf('.') < 1)",
        "{",
        "  oForm.elements[\"Itm_2\"].focus();",
        "  alert(sAlert2 + \"\\'Indirizzo di posta elettronica\\'\");",
        "  return (false);",
        "}",
        "if (oForm.elements[\"Itm_4\"].selectedIndex == 0)",
        "{",
        "  oForm.elements[\"Itm_4\"].focus();",
        "  alert(sAlert1 + \"\\'Città\\'\");",
        "  return (false);",
        "}",
        "if (oForm.elements[\"Itm_6\"][0].checked == false && oForm.elements[\"Itm_6\"][1].checked == false)",
        "{",
        "  oForm.elements[\"Itm_6\"][0].focus();",
        "  alert(sAlert1 + \"\\'Sesso\\'\");",
        "  return (false);",
        "}",
        "if (oForm.elements[\"Itm_7\"].checked == false)",
        "{",
        "  oForm.elements[\"Itm_7\"].focus();",
        "  alert(sAlert1 + \"\\'Ok\\'\");",
        "  return (false);",
        "}",
        "if (oForm.elements[\"accept\"][0].checked == false)",
        "{",
        "  alert(\"Prima di poter proseguire è necessario accettare le condizioni visualizzate.\");",
        "  return (false);",
        "}",
        "return (true);",
        "}",
        "//--></script>",
    });
    const QString control = fieldStyle(1);
    // One table row with the caption at the left. The two cells share the width of the form: 128 +
    // 232 = 360.
    const auto row = [](const QString &caption, const QString &content) {
        return lines({"<tr>", "   <td width=\"128\" align=\"right\" valign=\"top\">" + caption + " </td>",
                      "   <td width=\"232\">", content, "   </td>", "</tr>"});
    };
    const QString formHtml =
        lines({"<form action=\"res/mail_pg003_8_01.php\" method=\"post\" accept-charset=\"windows-1252\" onsubmit=\"return ChkFrm_8_01(this)\" "
               "language=\"JavaScript\">",
               "<table align=\"center\" width=\"360\" cellpadding=\"0\" cellspacing=\"4\" border=\"0\" style=\""
                   + FontStyle + LineStyle + "\">"})
        + row("Nome", "<input type=\"text\" name=\"Itm_1\" style=\"" + control + "116\">")
        + row("Indirizzo di posta elettronica", "<input type=\"text\" name=\"Itm_2\" style=\"" + control + "232\">")
        + row("Messaggio", "<textarea name=\"Itm_3\" rows=\"5\" style=\"" + fieldStyle(5) + "232\"></textarea>")
        + row("Citt&agrave;", lines({"<select name=\"Itm_4\" style=\"" + control + "232\">",
                                     "<option selected=\"selected\">-</option>", "<option>Roma</option>",
                                     "<option>Milano</option>"})
                                  + "</select>")
        + row("Interessi", lines({"<input type=\"checkbox\" name=\"Itm_5_sub_1\" value=\"Sport\"" + Choice + ">Sport<br>"})
                               + "<input type=\"checkbox\" name=\"Itm_5_sub_2\" value=\"Musica\"" + Choice + ">Musica")
        + row("Sesso", lines({"<input type=\"radio\" name=\"Itm_6\" value=\"M\"" + Choice + ">M<br>"})
                           + "<input type=\"radio\" name=\"Itm_6\" value=\"F\"" + Choice + ">F")
        + row("Ok", "<input type=\"radio\" name=\"Itm_7\" value=\"S&igrave;\"" + Choice + ">S&igrave;")
        + lines({"<tr>",
                 "   <td colspan=\"2\"><hr align=\"center\" size=\"1\" noshade>Privacy<br>",
                 "<textarea rows=\"3\" style=\"" + fieldStyle(3) + "232\">I dati restano qui.</textarea><br>"
                 "<center><input type=\"radio\" name=\"accept\" value=\"1\"" + Choice + "> Accetto"
                 "<input type=\"radio\" name=\"accept\" value=\"0\" checked" + Choice + "> Non accetto</center>",
                 "   </td>", "</tr>", "</table>"})
        + buttons();
    // Compared whole, so that a stray character or line break between the validator and the form
    // shows as well.
    EXPECT_EQ(form.HTMLCode(), script + formHtml);
    // The expected height comes from the same renderer and not from a fixed number, since it
    // depends on how the text is laid out.
    EXPECT_EQ(form.Height_Content(),
              site.RenderHost()->GetDivSize("width:500", script + formHtml, true)) << "measured at the box's width";
    // Without this lower bound the comparison above would also pass if the renderer gave 0 both
    // times.
    EXPECT_GT(form.Height_Content(), 200);
}

TEST_F(FormBuild, ANarrowFormPutsItsCaptionsAboveForThatBuildOnly)
{
    // The form becomes 150 - 8 = 142 wide. With the captions above, the fields have all of it: the
    // medium control takes 71 and the long one 142.
    setColumnWidth(150);
    FormObject &form = placeForm("8_02");
    form.setLeftLabel(true);
    FormFieldItem name = field("Nome", FormFieldText, false);
    name.setItemSize(FormFieldMedium);
    FormFieldItem notes = field("Note lunghe da scrivere", FormFieldText, false);
    notes.setRows(3);
    form.setListItem({name, notes});
    ASSERT_EQ(site.PageHome().GetObjectWidth(form), 150);
    ASSERT_TRUE(buildAs(form, Kind::Test));

    const QString control = fieldStyle(1);
    // Only the end is compared, as the validator before it is not at issue here. With no
    // conditions to accept, the table still closes with a last row whose cell is empty.
    EXPECT_TRUE(form.HTMLCode().endsWith(
        lines({"<form action=\"res/mail_home_8_02.php\" method=\"post\" accept-charset=\"windows-1252\" onsubmit=\"return ChkFrm_8_02(this)\" "
               "language=\"JavaScript\">",
               "<table align=\"center\" width=\"142\" cellpadding=\"0\" cellspacing=\"4\" border=\"0\" style=\""
                   + FontStyle + LineStyle + "\">",
               "<tr>", "   <td>", "Nome <br>", "<input type=\"text\" name=\"Itm_1\" style=\"" + control + "71\">",
               "   </td>", "</tr>", "<tr>", "   <td>", "Note lunghe da scrivere <br>",
               "<textarea name=\"Itm_2\" rows=\"3\" style=\"" + fieldStyle(3) + "142\"></textarea>", "   </td>", "</tr>",
               "<tr>", "   <td>", "   </td>", "</tr>", "</table>"})
        + buttons()))
        << form.HTMLCode().toStdString();
    EXPECT_TRUE(form.LeftLabel()) << "the user's choice stays for a wider box";

    // The same object is built again, so captions back at the left prove that the narrow build
    // left the setting alone.
    setColumnWidth(500);
    ASSERT_TRUE(buildAs(form, Kind::Test));
    EXPECT_TRUE(form.HTMLCode().contains("align=\"right\" valign=\"top\">Nome </td>"));
}

TEST_F(FormBuild, TheCaptionColumnIsTheWidestCaptionUpToAThirdOfTheForm)
{
    FormObject &form = placeForm();
    form.setLeftLabel(true);
    form.setListItem({field("Nome", FormFieldText, false), field("Il mio nome", FormFieldText, false)});
    ASSERT_TRUE(buildAs(form, Kind::Test));
    // The widest caption in the form's font, its blanks kept from wrapping.
    const qint32 widest =
        site.RenderHost()->GetDivSize(FontStyle + "; width: 0px", "Nome<br>Il_mio_nome<br>", false);
    // The bounds keep the test meaningful: the renderer must have measured real text, and the
    // caption must stay below the cap of 360 / 3 = 120, or the cap and not the caption would set
    // the column.
    ASSERT_GT(widest, 30);
    ASSERT_LT(widest, 120);
    // The column is the caption plus 8 pixels, and the field gets the rest. A widest caption of 60
    // would give 68 and 292.
    const QString label = QString::number(widest + 8);
    const QString fieldWidth = QString::number(360 - widest - 8);
    EXPECT_TRUE(form.HTMLCode().contains("<td width=\"" + label + "\" align=\"right\" valign=\"top\">Il mio nome </td>"
                                         + CRLF + "   <td width=\"" + fieldWidth + "\">"))
        << form.HTMLCode().toStdString();
}

TEST_F(FormBuild, TextControlWidthsDivideTheFieldColumnHalvesToEven)
{
    // Halves go to the even neighbour: 309 - 8 = 301 gives 150.5 and so 150, while 311 - 8 = 303
    // gives 151.5 and so 152. A short control takes a third, 300 / 3 = 100, and a long one the
    // whole 301. Rounding halves up would break the first case, cutting them off the third.
    struct Case
    {
        qint16 columnWidth;
        FormFieldSize size;
        // The closing quote belongs to the expected text, so that a longer number or a fraction
        // cannot match.
        const char *width;
    };
    // Captions above: the field column is the form, the box less 8.
    for (const Case &c : {Case{309, FormFieldMedium, "width: 150\""}, Case{308, FormFieldShort, "width: 100\""},
                          Case{311, FormFieldMedium, "width: 152\""}, Case{309, FormFieldLong, "width: 301\""}}) {
        setColumnWidth(c.columnWidth);
        // A fresh form for each case, tied to the home page by setPage alone and not added to the
        // page's objects.
        FormObject form;
        form.setKey("8_01");
        form.setPage(&site.PageHome());
        form.setMailTo("info@esempio.it");
        FormFieldItem text = field("Nome", FormFieldText, false);
        text.setItemSize(c.size);
        form.setListItem({text});
        ASSERT_TRUE(buildAs(form, Kind::Test));
        EXPECT_TRUE(form.HTMLCode().contains(c.width)) << c.columnWidth << " " << c.size;
    }
}

TEST_F(FormBuild, ChoicesAreCheckedOnlyWhereTheValidatorCan)
{
    FormObject &form = placeForm();
    // Two optional fields and a required group of check boxes. The boxes of a group carry separate
    // names, ending in _sub_1 and _sub_2, and the validator has no test for them.
    form.setListItem({field("Facoltativo", FormFieldText, false), field("Lista", FormFieldList, false, {"a", "b"}),
                      field("Più scelte", FormFieldMultipleChoice, true, {"x", "y"})});
    ASSERT_TRUE(buildAs(form, Kind::Export));
    EXPECT_FALSE(form.HTMLCode().contains("if (")) << "no check for optional fields nor for check boxes";
    EXPECT_FALSE(form.HTMLCode().contains("<option selected")) << "an optional list has no empty first option";
    EXPECT_TRUE(form.HTMLCode().contains(lines({"<select name=\"Itm_2\" style=\"" + fieldStyle(1) + "360\">",
                                                "<option>a</option>"})));
}

TEST_F(FormBuild, TypedTextsAreEncodedForThePageAndTheScript)
{
    FormObject &form = placeForm();
    form.setListItem({field("Nome \"vero\" <b>&", FormFieldText, true),
                      field("L'opzione", FormFieldSingleChoice, true, {"<i>a</i>", "b\"c", "d&e"})});
    form.setAcceptEnable(true);
    form.setAcceptTitle("<script>alert(1)</script>");
    form.setAcceptMsg("</textarea><b>x</b>");
    form.setPageToJump("pg009\";alert(2);//");
    ASSERT_TRUE(buildAs(form, Kind::Test));
    const QString html = form.HTMLCode();
    // Either place of the caption will do; only its encoding matters here.
    EXPECT_TRUE(html.contains(">Nome &quot;vero&quot; &lt;b&gt;&amp; </td>") ||
                html.contains("Nome &quot;vero&quot; &lt;b&gt;&amp; <br>"));
    EXPECT_TRUE(html.contains("alert(sAlert1 + \"\\'Nome \\\"vero\\\" \\u003Cb>&\\'\");")) << html.toStdString();
    EXPECT_TRUE(html.contains("alert(sAlert1 + \"\\'L\\'opzione\\'\");"));
    // An option's text appears twice, as the value sent and as the label shown, and both must be
    // encoded.
    EXPECT_TRUE(html.contains("<input type=\"radio\" name=\"Itm_2\" value=\"&lt;i&gt;a&lt;/i&gt;\"" + Choice + ">&lt;i&gt;a&lt;/i&gt;"));
    EXPECT_TRUE(html.contains("value=\"b&quot;c\"" + Choice + ">b&quot;c"));
    EXPECT_TRUE(html.contains("value=\"d&amp;e\"" + Choice + ">d&amp;e"));
    EXPECT_TRUE(html.contains("noshade>&lt;script&gt;alert(1)&lt;/script&gt;<br>"));
    // Unencoded, the typed closing tag would end the textarea early and the rest would become
    // markup of the page.
    EXPECT_TRUE(html.contains(">&lt;/textarea&gt;&lt;b&gt;x&lt;/b&gt;</textarea>"));
    EXPECT_FALSE(html.contains("<script>alert"));
    // The confirmation page of a test build is a page of the site or the
    // home page, never a typed key.
    EXPECT_TRUE(html.contains("window.location=\"home.html\";"));
}

// ---- test and published builds ------------------------------------------------

TEST_F(FormBuild, ATestBuildTellsWhereTheDataWouldGoOpensTheConfirmationPageAndWritesNoScript)
{
    FormObject &form = placeFormOnPage();
    AddPage(site, "pg002", "menu", 1, "Grazie");
    form.setPageToJump("pg002");
    form.setListItem({field("Nome", FormFieldText, false)});
    ASSERT_TRUE(buildAs(form, Kind::Test));
    // In a test build the validator ends with a message, the move to the confirmation page and
    // return (false), which keeps the browser from sending the form. The alert comes first because
    // it holds the script until the visitor closes it.
    EXPECT_TRUE(form.HTMLCode().contains(
        lines({"alert('I dati verranno inviati all\\'indirizzo e-mail \\'info@esempio.it\\' solo quando il sito verrà "
               "pubblicato sul proprio server.');",
               "window.location=\"pg002.html\";", "return (false);", "}", "//--></script>"})))
        << form.HTMLCode().toStdString();
    EXPECT_EQ(QDir(out.file("res")).entryList(QDir::Files), QStringList()) << "no PHP in a test build";
}

TEST_F(FormBuild, APublishedBuildWritesTheScriptAndTheEngineBesideIt)
{
    for (const Kind kind : {Kind::Export, Kind::Upload}) {
        // The folder is emptied for each kind; otherwise the files of the export would satisfy the
        // checks on the upload.
        QDir(out.file("res")).removeRecursively();
        QDir(out.path()).mkpath("res");
        FormObject form;
        form.setKey("8_04");
        form.setPage(&site.PageHome());
        form.setMailTo("info@esempio.it");
        form.setListItem({field("Nome", FormFieldText, false)});
        ASSERT_TRUE(buildAs(form, kind));
        EXPECT_TRUE(form.HTMLCode().contains("return (true);" + CRLF + "}" + CRLF + "//--></script>"));
        // QDir sorts the names by default, so the list can be compared as it stands, and it also
        // proves that nothing else was written.
        EXPECT_EQ(QDir(out.file("res")).entryList(QDir::Files),
                  QStringList({"formmail.php", "mail_home_8_04.php", "qx_store.php"}));
        // The engine must arrive byte for byte as it lies in the source tree; what differs between
        // forms goes into the form's own script.
        EXPECT_EQ(out.read("res/formmail.php"), sourceFile("data/res/formmail.php"));
        EXPECT_TRUE(context->failures().isEmpty());
    }
}

TEST_F(FormBuild, TheScriptHoldsEveryTextAsASingleQuotedLiteral)
{
    FormObject &form = placeFormOnPage();
    // A locked page is published as a .php file, which is why next_page is pg002.php below.
    Page &locked = AddPage(site, "pg002", "menu", 1, "Riservata");
    locked.setLocked(true);
    form.setPageToJump("pg002");
    form.setSubject("Richiesta dal sito");
    // The line break splits the text into two array elements, so no literal in the script holds a
    // line break.
    form.setMsg("Grazie\r\nLo staff");
    FormFieldItem mail = field("E-mail", FormFieldText, true);
    mail.setMail(true);
    FormFieldItem notes = field("Note dell'utente", FormFieldText, false);
    notes.setRows(4);
    // Asked for as required, yet written with 'needed' => false, just as the browser's validator
    // skips check boxes. The backslash in the second option is doubled in the PHP literal.
    form.setListItem({mail, notes, field("Gusti", FormFieldMultipleChoice, true, {"Dolce", "Sal\\ato"})});
    form.setAcceptEnable(true);
    form.setUserEmail(true);
    // This index counts from 0 while the field names count from 1, so index 0 becomes 'field' =>
    // 'Itm_1'.
    form.setUserEmailIndex(0);
    form.setUserSubject("Conferma");
    form.setUserMsg("Abbiamo ricevuto\r\ni tuoi dati.");
    form.setAlsoData(true);
    ASSERT_TRUE(buildAs(form, Kind::Export));

    const QString expected = lines({
        "<?php",
        "if (!headers_sent()) header('Content-Type: text/html; charset=windows-1252');",
        "require_once __DIR__ . '/formmail.php';",
        "qx_form_mail(array(",
        "    'mail_to' => 'info@esempio.it',",
        "    'subject' => 'Richiesta dal sito',",
        "    'message' => array('Grazie', 'Lo staff'),",
        "    'fields' => array(",
        "        array(",
        "            'name' => 'Itm_1',",
        "            'caption' => 'E-mail',",
        "            'kind' => 0,",
        "            'needed' => true,",
        "            'mail' => true,",
        "            'multi_line' => false,",
        "            'options' => array(),",
        "        ),",
        "        array(",
        "            'name' => 'Itm_2',",
        "            'caption' => 'Note dell\\'utente',",
        "            'kind' => 0,",
        "            'needed' => false,",
        "            'mail' => false,",
        "            'multi_line' => true,",
        "            'options' => array(),",
        "        ),",
        "        array(",
        "            'name' => 'Itm_3',",
        "            'caption' => 'Gusti',",
        "            'kind' => 2,",
        "            'needed' => false,",
        "            'mail' => false,",
        "            'multi_line' => false,",
        "            'options' => array('Dolce', 'Sal\\\\ato'),",
        "        ),",
        "    ),",
        "    'accept' => true,",
        "    'confirm' => array(",
        "        'field' => 'Itm_1',",
        "        'subject' => 'Conferma',",
        "        'message' => array('Abbiamo ricevuto', 'i tuoi dati.'),",
        "        'data' => true,",
        "    ),",
        "    'next_page' => 'pg002.php',",
        "    'transition_style' => array(),",
        "    'texts' => array(",
        "        'missing' => 'Valore mancante per il campo ',",
        "        'bad_address' => 'Indirizzo e-mail non valido per il campo ',",
        "        'accept' => 'Prima di poter proseguire è necessario accettare le condizioni visualizzate.',",
        "    ),",
        "));",
        "?>",
    });
    // Compared as Windows-1252 bytes, the character set the script announces in its header: the è
    // of the consent text must be a single byte.
    EXPECT_EQ(out.read("res/mail_pg003_8_01.php"), Cp1252::encode(expected));

    // In a site where a page plays a transition, the pages the script
    // answers with let the browser in as every page of the site does.
    site.Pages().Item("pg002").Effect().setIndex(1);
    // The second build writes the same script file again, so the check below reads the new one.
    ASSERT_TRUE(buildAs(form, Kind::Export));
    // Only the start of the style is compared; the comma at the end shows that more lines follow.
    EXPECT_TRUE(out.read("res/mail_pg003_8_01.php")
                    .contains("    'transition_style' => array('   <style type=\"text/css\">', "
                              "'@view-transition { navigation: auto; }', "))
        << out.read("res/mail_pg003_8_01.php").toStdString();
}

TEST_F(FormBuild, TheConfirmationPageIsAPageOfTheSiteOrTheHomePage)
{
    FormObject &form = placeFormOnPage();
    AddPage(site, "pg002", "menu", 1, "Grazie");
    // The last argument makes this entry a menu level and not a page, so it has no file a visitor
    // could be led to.
    AddPage(site, "lv001", "menu", 2, "Un livello", false);
    Page &locked = AddPage(site, "pg004", "lv001", 3, "Riservata");
    locked.setLocked(true);
    form.setListItem({field("Nome", FormFieldText, false)});
    struct Case
    {
        const char *key;
        Kind kind;
        const char *file;
    };
    // The locked page needs its .php name only when published; the same key gives pg004.html in a
    // test build. An unknown key and a menu level both fall back to the home page.
    for (const Case &c : {Case{"pg002", Kind::Export, "pg002.html"}, Case{"pg004", Kind::Export, "pg004.php"},
                          Case{"pg004", Kind::Test, "pg004.html"}, Case{"home", Kind::Export, "home.html"},
                          Case{"pg777", Kind::Export, "home.html"}, Case{"pg777", Kind::Test, "home.html"},
                          Case{"lv001", Kind::Export, "home.html"}}) {
        form.setPageToJump(c.key);
        ASSERT_TRUE(buildAs(form, c.kind));
        const QString file = c.file;
        // A test build writes no script, so its target is read from the validator; in the other
        // kinds it stands in the mail script.
        if (c.kind == Kind::Test)
            EXPECT_TRUE(form.HTMLCode().contains("window.location=\"" + file + "\";")) << c.key;
        else
            EXPECT_TRUE(scriptOf("mail_pg003_8_01.php").contains("'next_page' => '" + file + "',")) << c.key;
    }
}

// The form finds its confirmation page as a link finds its page, on any
// level of the map: both lead to the page's file; where the key names no
// page (a menu level, a page deleted) the link stays on its page, the form
// leads home and both are reported.
TEST_F(FormBuild, TheConfirmationPageIsFoundAsALinkFindsItsPage)
{
    FormObject &form = placeFormOnPage();
    form.setListItem({field("Nome", FormFieldText, false)});
    AddPage(site, "lv001", "menu", 1, "Servizi", false);
    AddPage(site, "pg002", "lv001", 2, "Orari");
    AddPage(site, "lv002", "lv001", 3, "Corsi", false);
    AddPage(site, "pg004", "lv002", 4, "Serali");
    struct Case
    {
        const char *key;
        // The page's file; none where the key names no page.
        const char *file;
    };
    // PG004 finds the page keyed pg004, so the case of the letters does not count. The pages lie
    // on the top level, below one menu level and below two, which a search of the top level alone
    // would miss.
    for (const Case &c : {Case{"home", "home.html"}, Case{"pg003", "pg003.html"}, Case{"pg002", "pg002.html"},
                          Case{"pg004", "pg004.html"}, Case{"PG004", "pg004.html"}, Case{"lv002", nullptr},
                          Case{"pg009", nullptr}}) {
        form.setPageToJump(c.key);
        ASSERT_TRUE(buildAs(form, Kind::Export));
        Link link;
        link.setAction(Link::Page);
        // The data hold the title, the key and a further part, separated by bars; the page is
        // found by the key, so the made-up title does no harm.
        link.setData(QStringLiteral("Pagina|") + c.key + QStringLiteral("|0"));
        // Built in the context of the form's build just before, so that both reports end up in the
        // same list of warnings.
        const QString anchor = link.Build_HTML(*context, form);

        const QString file = c.file ? QString::fromLatin1(c.file) : QString();
        EXPECT_EQ(anchor, "<a href=\"" + (c.file ? file : "#") + "\">") << c.key;
        EXPECT_TRUE(scriptOf("mail_pg003_8_01.php").contains("'next_page' => '" + (c.file ? file : "home.html") + "',"))
            << c.key;
        const auto reported = std::count_if(context->warnings().cbegin(), context->warnings().cend(),
                                            [](const BuildContext::Warning &warning) {
                                                return warning.kind == BuildContext::WarningKind::DeletedPage;
                                            });
        // One report from the form and one from the link. The second missing key must again give 2
        // and not 4, so the test relies on each build starting with an empty list.
        EXPECT_EQ(reported, c.file ? 0 : 2) << c.key;
    }
}

TEST_F(FormBuild, ThePhpInterpreterAcceptsTheScriptWhateverTheTextsHold)
{
    // Holds what could end or change a PHP literal: a variable expression, both kinds of quotes,
    // backslashes, closing and opening tags and a line break followed by a comment.
    const QString hostile = "$x {${phpinfo()}} ' \\ \\' ?> <?php \" \r\n// fine";
    FormObject &form = placeForm();
    form.setSubject(hostile);
    form.setMsg(hostile);
    form.setAcceptEnable(true);
    form.setUserEmail(true);
    form.setUserEmailIndex(0);
    form.setUserSubject(hostile);
    form.setUserMsg(hostile);
    FormFieldItem mail = field(hostile, FormFieldText, true);
    mail.setMail(true);
    // The option that is a lone backslash is the sharpest case: left as it is, it would escape the
    // closing quote and the literal would run on into the code after it.
    form.setListItem({mail, field(hostile, FormFieldList, true, {hostile, "\\"})});
    ASSERT_TRUE(buildAs(form, Kind::Export));
    for (const QString &script : {out.file("res/mail_home_8_01.php"), out.file("res/formmail.php")}) {
        // The -l option only checks the syntax and runs nothing, so no mail is sent. The test
        // needs a PHP interpreter on the machine.
        const ProcessRunner::Outcome lint =
            ProcessRunner::run(ProcessRunner::tool("php"), {"-l", script});
        EXPECT_EQ(lint.exitCode, 0) << script.toStdString() << ": " << lint.out.toStdString();
    }
}

// ---- refusals ------------------------------------------------------------------

TEST_F(FormBuild, AFormWithoutFieldsBuildsNothingAndChangesNothing)
{
    FormObject &form = placeForm();
    // The recipient is sound, so the missing fields alone make the build fail.
    ASSERT_TRUE(buildAs(form, Kind::Test) == false);
    EXPECT_TRUE(form.HTMLCode().isEmpty());
    EXPECT_EQ(form.Height_Content(), 0);
    EXPECT_FALSE(buildAs(form, Kind::Export));
    EXPECT_TRUE(form.HTMLCode().isEmpty());
    EXPECT_EQ(QDir(out.file("res")).entryList(QDir::Files), QStringList());
    // Unlike a bad recipient, an empty form is refused without a warning.
    EXPECT_TRUE(context->warnings().isEmpty());
}

TEST_F(FormBuild, ARecipientThatIsNoSingleAddressFailsTheObjectsBuild)
{
    // No address at all, a second header smuggled in after a line break, two addresses parted by a
    // comma or by a semicolon, and a word without an @.
    for (const char *mailTo : {"", "info@esempio.it\r\nBcc: tutti@esempio.it", "a@esempio.it,b@esempio.it",
                               "a@esempio.it; b@esempio.it", "nessuno"}) {
        // The number of objects on the page grows with each form placed, which gives every round
        // its own key while the earlier forms stay.
        FormObject &form = placeForm(QStringLiteral("8_0%1").arg(site.PageHome().Objects().Count()));
        form.setMailTo(mailTo);
        form.setListItem({field("Nome", FormFieldText, false)});
        EXPECT_FALSE(buildAs(form, Kind::Export)) << mailTo;
        EXPECT_EQ(form.HTMLCode(), QString()) << mailTo;
        // Asserted and not merely expected, since the lines below read the first entry.
        ASSERT_EQ(context->warnings().size(), 1);
        EXPECT_EQ(context->warnings()[0].kind, BuildContext::WarningKind::ObjectContent);
        EXPECT_TRUE(context->warnings()[0].reason.startsWith("5: ")) << mailTo;
        EXPECT_EQ(QDir(out.file("res")).entryList(QDir::Files), QStringList()) << "no script for " << mailTo;
    }
    // An empty recipient and a malformed one are logged with different messages; both are looked
    // for once the loop has gone through all the cases.
    EXPECT_TRUE(ErrorLogText().contains("Non è stata specificata la e-mail")) << ErrorLogText().toStdString();
    EXPECT_TRUE(ErrorLogText().contains("L'indirizzo di posta elettronica specificato non è corretto."));
}

} // namespace
