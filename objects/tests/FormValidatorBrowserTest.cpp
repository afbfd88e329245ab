// The e-mail form's validator as a current browser runs it: headless
// Chromium fills the built form case by case, sends it through its own
// onsubmit handler and writes down what the validator answered, which
// alert it showed and where it put the focus.

#include "ObjectTestPrinters.h"
#include "ObjectBuildFixture.h"

#include "AppFolders.h"
#include "Cp1252.h"
#include "FormFixtures.h"
#include "FormObject.h"
#include "HeadlessChromium.h"
#include "ProcessRunner.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using Kind = BuildContext::Kind;

// Each case fills the reset form with its script (f is the form) and then
// sends it; the page writes one line per case: its name, what onsubmit
// returned, the alerts and the name of the focused control.
struct Case
{
    const char *name;
    // JavaScript run after the shared good answers, so it spoils just what its case is about;
    // empty sends the good form as it stands.
    const char *fill;
    const char *result;
    // The alert texts joined by a slash, so an unexpected second alert shows up as a mismatch.
    const char *alert;
    // A radio button adds an equals sign and its value, because the buttons of one group share a
    // name: Itm_6=M is the first of the two.
    const char *focused;
};

// Answers that pass every check. List index 0 counts as not chosen, so index 2 is a real city.
// Itm_3 is optional and Itm_5 a set of boxes, so both stay untouched. A name shared by several
// controls yields a collection and needs an index; the lone radio Itm_7 is reached directly.
const QString Good = "f.elements['Itm_1'].value = 'Mario'; f.elements['Itm_2'].value = 'mario.rossi@esempio.it'; "
                     "f.elements['Itm_4'].selectedIndex = 2; f.elements['Itm_6'][1].checked = true; "
                     "f.elements['Itm_7'].checked = true; f.elements['accept'][0].checked = true;";

// The script must follow the form, because it runs as soon as it is parsed and looks for
// document.forms[0] then. The height comes out first and the cases follow in list order; the test
// relies on both.
QString driver(const QList<Case> &cases)
{
    // Reset and blur clear what the case before left, and the alerts are emptied after the
    // filling, so only the handler's own are counted. Calling onsubmit directly gives its return
    // value without leaving the page. A script error becomes a result starting with "threw", which
    // lets the remaining cases run.
    QString script = "<pre id=\"out\"></pre>\r\n<script>\r\n"
                     "document.getElementById('out').textContent = 'height|' + "
                     "document.getElementById('box').offsetHeight + '\\n';\r\n"
                     "var alerts = [];\r\n"
                     "window.alert = function (text) { alerts.push(text); };\r\n"
                     "function run(name, fill) {\r\n"
                     "  var f = document.forms[0];\r\n"
                     "  f.reset();\r\n"
                     "  if (document.activeElement) document.activeElement.blur();\r\n"
                     "  fill(f);\r\n"
                     "  alerts = [];\r\n"
                     "  var result;\r\n"
                     "  try { result = String(f.onsubmit()); } catch (e) { result = 'threw ' + e; }\r\n"
                     "  var focused = document.activeElement && document.activeElement.name ? "
                     "document.activeElement.name + (document.activeElement.type == 'radio' ? '=' + document.activeElement.value : '') : '';\r\n"
                     "  document.getElementById('out').textContent += name + '|' + result + '|' + alerts.join('/') + "
                     "'|' + focused + '\\n';\r\n"
                     "}\r\n";
    // Names are pasted into single-quoted script strings, so an apostrophe in one would break the
    // whole script and leave no answers.
    for (const Case &c : cases)
        script += "run('" + QString::fromUtf8(c.name) + "', function (f) { " + Good + " "
                  + QString::fromUtf8(c.fill) + " });\r\n";
    return script + "</script>\r\n";
}

class FormValidatorInBrowser : public ObjectBuildFixture
{
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so a machine without the browser
        // reports a skip, not a failure.
        if (!HeadlessChromium::present())
            GTEST_SKIP() << "/usr/bin/chromium is not installed";
        // Equals the width of the box in the page below; the two heights can only be compared at
        // one width.
        setColumnWidth(500);
    }
};

TEST_F(FormValidatorInBrowser, RefusesWhatItMustAndLetsAGoodFormThrough)
{
    FormObject &form = place<FormObject>("8_01");
    form.setMailTo("info@esempio.it");
    form.setLeftLabel(true);
    FormFieldItem mail = field("E-mail", FormFieldText, true);
    // An empty address then gets the invalid-address message instead of the missing-value one.
    mail.setMail(true);
    // The controls are named Itm_1 to Itm_7 in this order. The apostrophe and double quotes in the
    // last label show whether its alert text survives the quoting in the page.
    form.setListItem({field("Nome", FormFieldText, true), mail, field("Note", FormFieldText, false),
                      field("Città", FormFieldList, true, {"Roma", "Milano"}),
                      field("Gusti", FormFieldMultipleChoice, true, {"Dolce", "Salato"}),
                      field("Sesso", FormFieldSingleChoice, true, {"M", "F"}),
                      field("L'età \"giusta\"", FormFieldSingleChoice, true, {"Sì"})});
    form.setAcceptEnable(true);
    ASSERT_TRUE(build(form, Kind::Export));

    // A refused field is named in the alert and gets the focus; the refusals about the conditions
    // focus nothing. Taking away the good form's accept[0] and checking accept[1] end in the same
    // refusal.
    const QList<Case> cases{
        {"good", "", "true", "", ""},
        {"boxes are never required", "f.elements['Itm_5_sub_1'].checked = false;", "true", "", ""},
        {"no name", "f.elements['Itm_1'].value = '';", "false", "Valore mancante per il campo 'Nome'", "Itm_1"},
        {"no address", "f.elements['Itm_2'].value = '';", "false",
         "Indirizzo e-mail non valido per il campo 'E-mail'", "Itm_2"},
        {"no at", "f.elements['Itm_2'].value = 'mario.esempio.it';", "false",
         "Indirizzo e-mail non valido per il campo 'E-mail'", "Itm_2"},
        {"at first", "f.elements['Itm_2'].value = '@esempio.it';", "false",
         "Indirizzo e-mail non valido per il campo 'E-mail'", "Itm_2"},
        {"no dot after the at", "f.elements['Itm_2'].value = 'mario.rossi@esempio';", "false",
         "Indirizzo e-mail non valido per il campo 'E-mail'", "Itm_2"},
        {"dot first after the at", "f.elements['Itm_2'].value = 'mario@.it';", "false",
         "Indirizzo e-mail non valido per il campo 'E-mail'", "Itm_2"},
        {"the last at counts", "f.elements['Itm_2'].value = 'a.b@c@esempio';", "false",
         "Indirizzo e-mail non valido per il campo 'E-mail'", "Itm_2"},
        {"short name", "f.elements['Itm_2'].value = 'm@x.it';", "true", "", ""},
        {"city not chosen", "f.elements['Itm_4'].selectedIndex = 0;", "false",
         "Valore mancante per il campo 'Città'", "Itm_4"},
        {"no radio", "f.elements['Itm_6'][1].checked = false;", "false", "Valore mancante per il campo 'Sesso'",
         "Itm_6=M"},
        {"lone radio", "f.elements['Itm_7'].checked = false;", "false",
         "Valore mancante per il campo 'L'età \"giusta\"'", "Itm_7=Sì"},
        {"refused", "f.elements['accept'][1].checked = true;", "false",
         "Prima di poter proseguire è necessario accettare le condizioni visualizzate.", ""},
        {"left refused", "f.elements['accept'][0].checked = false;", "false",
         "Prima di poter proseguire è necessario accettare le condizioni visualizzate.", ""},
    };
    // On the measuring page's body, in a block of the box's width that
    // hides what overflows, as the page layout places it.
    const QString page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
                         "<style type=\"text/css\">body { margin: 0px; padding: 0px; font-family: \"Times New Roman\"; "
                         "font-size: 16px; }</style></head><body>\r\n<div id=\"box\" style=\"width:500px; overflow:hidden\">"
                         + form.HTMLCode() + "</div>" + driver(cases) + "</body></html>\r\n";
    // The bytes must match the charset the page declares, or the accents in the expected alerts
    // would come back changed.
    const QString pagePath = out.write("modulo.html", Cp1252::encode(page));
    // A picture of the form as a visitor first sees it, for a person to judge.
    const QString shown = out.write("visto.html", Cp1252::encode(page.left(page.indexOf("<pre id=\"out\">"))
                                                              + "</div></body></html>\r\n"));
    QTemporaryDir profile;
    const ProcessRunner::Outcome shot = ProcessRunner::run(
        HeadlessChromium::executable(),
        {"--headless", "--no-sandbox", "--disable-gpu", "--force-device-scale-factor=1", "--hide-scrollbars",
         "--user-data-dir=" + profile.path(), "--window-size=520,420",
         "--screenshot=" + AppFolders::programFolder() + "/lumbra-email-form.png", QUrl::fromLocalFile(shown).toString()});
    EXPECT_TRUE(shot.succeeded()) << shot.err.toStdString();
    const HeadlessChromium::Page loaded = HeadlessChromium::load(pagePath);
    ASSERT_TRUE(loaded.error.isEmpty()) << loaded.error.toStdString();

    static const QRegularExpression pre("<pre id=\"out\">(.*)</pre>", QRegularExpression::DotMatchesEverythingOption);
    QString answers = pre.match(loaded.dom).captured(1);
    answers.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
    QStringList lines = answers.split('\n', Qt::SkipEmptyParts);
    // One line for the height and one for each case. Stopping here keeps lines[i] below within
    // range when the script broke off.
    ASSERT_EQ(lines.size(), cases.size() + 1) << loaded.dom.toStdString();
    // The height the build measured is the browser's.
    const int browserHeight = lines.takeFirst().section('|', 1).toInt();
    // The larger of 2 pixels and 5 per cent: at 300 pixels 15 are allowed, at 30 still 2.
    EXPECT_LE(std::abs(form.Height_Content() - browserHeight), std::max(2.0, 0.05 * browserHeight))
        << "ours " << form.Height_Content() << ", Chromium " << browserHeight;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        const QString expected = QString::fromUtf8(c.name) + '|' + c.result + '|' + QString::fromUtf8(c.alert) + '|'
                                 + QString::fromUtf8(c.focused);
        EXPECT_EQ(lines[i], expected);
    }
}

} // namespace
