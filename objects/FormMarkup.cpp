/*
 * Produces the HTML and JavaScript of an e-mail form and runs the form object's whole build.
 * BuildContent checks the recipient, measures captions and line height through the site's render
 * host, and fills a Widths value step by step: form, label, field, then line. A FormMarkup made
 * with the finished widths then joins validator, form head, field rows, closing row and buttons;
 * these pieces open and close each other's tags, so their order is fixed. Outside a test build the
 * PHP script and its two helper files are also put in "res". Last, the finished markup is
 * measured, and it is stored with its height as the object's content.
 */
#include "FormMarkup.h"

#include "AppError.h"
#include "AppFolders.h"
#include "BuildContext.h"
#include "FormMailScript.h"
#include "FormObject.h"
#include "HtmlRoutines.h"
#include "Link.h"
#include "Numeric.h"
#include "Page.h"
#include "Pages.h"
#include "RenderHost.h"
#include "ScriptEscaping.h"
#include "Site.h"
#include "StringRoutines.h"
#include "StyleText.h"
#include "UiTexts.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Numbers of interface texts for GetResText; the last one takes the recipient's address as an
// argument.
constexpr int TextAccept = 3135;
constexpr int TextRefuse = 3136;
constexpr int TextSend = 3137;
constexpr int TextReset = 3138;
constexpr int TextTestRecipient = 2020;

QString Number(qint64 value)
{
    return QString::number(value);
}

// The control of field i as the script reaches it.
QString Element(const QString &name)
{
    // The name is put between the quotes without escaping, which holds because callers pass just
    // "accept" or a name from FieldName.
    return QStringLiteral("oForm.elements[\"") + name + QStringLiteral("\"]");
}

// Counts from 1 while the item list counts from 0: position 0 is Itm_1. FormMailScript builds the
// same names on its own, so a change here has to be made there too.
QString FieldName(qsizetype position)
{
    return QStringLiteral("Itm_") + Number(position + 1);
}

} // namespace

// The form is kept by reference and must outlive this object; the widths and the page name are
// copies, so later changes to the caller's Widths do not reach it.
FormMarkup::FormMarkup(const FormObject &form, const Widths &widths, bool testBuild, const QString &confirmationPage)
    : m_form(form)
    , m_widths(widths)
    , m_testBuild(testBuild)
    , m_confirmationPage(confirmationPage)
{
}

QString FormMarkup::Html(const QString &text)
{
    // HTMLEncode works in place, so it is given a copy and the caller's text stays as it was.
    QString encoded = text;
    HTMLEncode(encoded, false);
    return encoded;
}

QString FormMarkup::Js(const QString &text)
{
    return EscapeJsString(text).replace(QLatin1Char('<'), QStringLiteral("\\u003C"));
}

QString FormMarkup::CaptionsToMeasure(const FormObject &form)
{
    QString captions;
    for (const FormFieldItem &field : form.ListItem()) {
        // The caption is a copy, so the replacement leaves the field alone. Blanks are places
        // where a line may wrap: measured at zero width, "Your name" would break in two and count
        // as its longest word, while "Your_name" stays whole.
        QString caption = field.Description();
        captions += Html(caption.replace(QLatin1Char(' '), QLatin1Char('_'))) + QStringLiteral("<br>");
    }
    return captions;
}

QString FormMarkup::FontStyle() const
{
    return QStringLiteral("font:") + CssFontShorthand(m_form.Font()) + QStringLiteral("; color:")
           + ColorToHTML(m_form.FontColor()) + QStringLiteral("; ");
}

QString FormMarkup::LineStyle() const
{
    return m_widths.line > 0 ? QStringLiteral("line-height:") + Number(m_widths.line) + QStringLiteral("px; ")
                             : QString();
}

QString FormMarkup::FieldStyle() const
{
    return QStringLiteral("border:1px solid; background-color:") + ColorToHTML(m_form.BackColor())
           + QStringLiteral("; ");
}

QString FormMarkup::ButtonStyle() const
{
    // The button has its own text and background colours but takes its height from the same
    // FieldBox(1) as a one-line input, so the two are equally tall.
    return QStringLiteral("font:") + CssFontShorthand(m_form.Font()) + QStringLiteral("; color:")
           + ColorToHTML(m_form.BtnFontColor()) + QStringLiteral("; background-color:")
           + ColorToHTML(m_form.BtnBackColor()) + QStringLiteral("; border: 1px solid; padding:1px 6px; ")
           + FieldBox(1);
}

qint32 FormMarkup::LineHeight() const
{
    // A quarter more than the font's size in pixels holds the ascent and
    // descent of every face a site may name.
    const double points = Numeric::roundHalfEven(m_form.Font().size);
    // CSS has 96 pixels to 72 points, hence 4/3. A 10 point font gives 13.33 pixels, times 1.25 is
    // 16.67, rounded up to 17; 12 points give 20.
    return qint32(std::ceil(points * 4.0 / 3.0 * 1.25));
}

// The box sets neither padding nor border itself: the caller's style has to bring the one pixel of
// each that the height allows for. The result has no closing semicolon, so anything appended must
// start with one.
QString FormMarkup::FieldBox(qint32 lines) const
{
    // Browsers draw fields each in their own size; these numbers draw them
    // alike everywhere, and the measurer reads the same ones: a border box
    // of the given lines, one pixel of padding above and below and a
    // one-pixel border.
    const qint32 height = LineHeight() * std::max(1, lines) + 4;
    return QStringLiteral("margin:0px; box-sizing:border-box; line-height:") + Number(LineHeight())
           + QStringLiteral("px; height:") + Number(height) + QStringLiteral("px");
}

QString FormMarkup::ChoiceStyle()
{
    // A check box and an option button of the same size and margins in
    // every browser.
    return QStringLiteral("width:13px; height:13px; margin:3px 3px 3px 4px; padding:0px");
}

QString FormMarkup::Build() const
{
    // The position passed to FieldRow is also the one FieldCheck uses, so a control and its check
    // share a name.
    QString html = ValidatorScript() + FormHead();
    for (qsizetype position = 0; position < qsizetype(m_form.ListItem().size()); ++position)
        html += FieldRow(position);
    return html + ClosingRow() + Buttons();
}

// The function runs from the form's onsubmit, where false stops the post. Checks follow the order
// of the fields, and the first that fails returns at once, so the visitor sees one alert at a
// time.
QString FormMarkup::ValidatorScript() const
{
    QString script = QStringLiteral("<script Language=\"JavaScript\" Type=\"text/javascript\"><!--") + CRLF
                     + QStringLiteral("function ChkFrm_") + m_form.Key() + QStringLiteral("(oForm)") + CRLF
                     + QStringLiteral("{") + CRLF;
    // These two variables are what the FieldCheck fragments refer to, so they have to be set
    // before the checks run.
    script += QStringLiteral("sAlert1 = \"") + Js(GetResText(FormObject::TextMissingValue)) + QStringLiteral("\";") + CRLF;
    script += QStringLiteral("sAlert2 = \"") + Js(GetResText(FormObject::TextBadAddress)) + QStringLiteral("\";") + CRLF;
    for (qsizetype position = 0; position < qsizetype(m_form.ListItem().size()); ++position)
        script += FieldCheck(position);
    if (m_form.AcceptEnable()) {
        // Index 0 is the accepting button because ClosingRow writes it before the refusing one;
        // swapping them there would turn this test round.
        script += QStringLiteral("if (") + Element(QStringLiteral("accept")) + QStringLiteral("[0].checked == false)")
                  + CRLF + QStringLiteral("{") + CRLF + QStringLiteral("  alert(\"") + Js(GetResText(FormObject::TextAcceptFirst))
                  + QStringLiteral("\");") + CRLF + QStringLiteral("  return (false);") + CRLF + QStringLiteral("}")
                  + CRLF;
    }
    // A test build ends with false after all checks have passed, so nothing is posted: the visitor
    // is told the recipient and the browser is sent to the confirmation page by script.
    if (m_testBuild) {
        script += QStringLiteral("alert('") + Js(GetResText(TextTestRecipient, m_form.MailTo())) + QStringLiteral("');")
                  + CRLF + QStringLiteral("window.location=\"") + Js(m_confirmationPage) + QStringLiteral("\";") + CRLF
                  + QStringLiteral("return (false);") + CRLF;
    } else {
        script += QStringLiteral("return (true);") + CRLF;
    }
    return script + QStringLiteral("}") + CRLF + QStringLiteral("//--></script>") + CRLF;
}

QString FormMarkup::FieldCheck(qsizetype position) const
{
    const FormFieldItem &field = m_form.ListItem()[position];
    // An unchecked field adds nothing to the script. Past this point the field is required, which
    // the list case below relies on.
    if (!field.IsChecked())
        return {};
    const QString control = Element(FieldName(position));
    QString test;
    QString focused = control;
    switch (field.ItemType()) {
    case FormFieldText:
        test = control + QStringLiteral(".value == \"\"");
        // The part after the last "@" is the domain, whatever the name
        // before it holds.
        if (field.mail())
            test += QStringLiteral(" || ") + control + QStringLiteral(".value.lastIndexOf('@') < 1 || ") + control
                    + QStringLiteral(".value.split('@').pop().indexOf('.') < 1");
        break;
    case FormFieldList:
        // Control puts a "-" entry first in a required list, so index 0 means that nothing was
        // chosen yet.
        test = control + QStringLiteral(".selectedIndex == 0");
        break;
    case FormFieldSingleChoice: {
        // A group of one radio button is that button, not a list of them.
        const qsizetype count = field.SubItem().size();
        if (count == 1) {
            test = control + QStringLiteral(".checked == false");
            break;
        }
        // The tests are joined with "and": the check fails just when no button of the group is on.
        // A group has no focus method of its own, so the focus goes to its first button.
        QStringList tests;
        for (qsizetype k = 0; k < count; ++k)
            tests << control + QLatin1Char('[') + Number(k) + QStringLiteral("].checked == false");
        test = tests.join(QStringLiteral(" && "));
        focused = control + QStringLiteral("[0]");
        break;
    }
    case FormFieldMultipleChoice:
        return {};
    }
    // A mail field gets the address text even when it was left empty, since one test covers both
    // cases.
    const QString alert = field.mail() ? QStringLiteral("sAlert2") : QStringLiteral("sAlert1");
    // The focus is set before the alert, so the cursor is already in the field when the visitor
    // closes the message. The caption is added to the alert in single quotes and passes through Js
    // because it stands inside a script string.
    return QStringLiteral("if (") + test + QLatin1Char(')') + CRLF + QStringLiteral("{") + CRLF + QStringLiteral("  ")
           + focused + QStringLiteral(".focus();") + CRLF + QStringLiteral("  alert(") + alert
           + QStringLiteral(" + \"\\'") + Js(field.Description()) + QStringLiteral("\\'\");") + CRLF
           + QStringLiteral("  return (false);") + CRLF + QStringLiteral("}") + CRLF;
}

QString FormMarkup::FormHead() const
{
    // The browser posts in the site's own character set, whatever a server
    // announced for the page: the mail says it is in that one.
    return QStringLiteral("<form action=\"res/") + m_form.ScriptFileName()
           + QStringLiteral("\" method=\"post\" accept-charset=\"windows-1252\" onsubmit=\"return ChkFrm_")
           + m_form.Key()
           + QStringLiteral("(this)\" language=\"JavaScript\">") + CRLF
           + QStringLiteral("<table align=\"center\" width=\"") + Number(m_widths.form)
           + QStringLiteral("\" cellpadding=\"0\" cellspacing=\"4\" border=\"0\" style=\"") + FontStyle()
           + LineStyle() + QStringLiteral("\">") + CRLF;
}

QString FormMarkup::FieldRow(qsizetype position) const
{
    const QString caption = Html(m_form.ListItem()[position].Description());
    QString row = QStringLiteral("<tr>") + CRLF;
    // Captions at the left take two cells, captions above take one cell with a break after the
    // text. Both branches leave the control's cell open, and the shared return closes it.
    if (m_widths.captionsLeft())
        row += QStringLiteral("   <td width=\"") + Number(m_widths.label) + QStringLiteral("\" align=\"right\" valign=\"top\">")
               + caption + QStringLiteral(" </td>") + CRLF + QStringLiteral("   <td width=\"") + Number(m_widths.field)
               + QStringLiteral("\">") + CRLF;
    else
        row += QStringLiteral("   <td>") + CRLF + caption + QStringLiteral(" <br>") + CRLF;
    return row + Control(position) + CRLF + QStringLiteral("   </td>") + CRLF + QStringLiteral("</tr>") + CRLF;
}

QString FormMarkup::Control(qsizetype position) const
{
    const FormFieldItem &field = m_form.ListItem()[position];
    const QString name = FieldName(position);
    // The unfinished style of a one-line box, shared by the text input and the list; each adds its
    // width and the closing quote.
    const QString line = FontStyle() + FieldStyle() + QStringLiteral("padding:1px 2px; ") + FieldBox(1)
                         + QStringLiteral("; width: ");
    QString control;
    switch (field.ItemType()) {
    case FormFieldText: {
        // A field column of 232 pixels gives 232 for long, 116 for medium and 77 for short (77.33
        // rounded). Dividing as double keeps the fraction for the rounding.
        const qint64 width = qint64(Numeric::roundHalfEven(double(m_widths.field) / (field.ItemSize() + 1)));
        if (field.Rows() == 1)
            return QStringLiteral("<input type=\"text\" name=\"") + name + QStringLiteral("\" style=\"") + line
                   + Number(width) + QStringLiteral("\">");
        // The rows attribute and the box height come from the same count, and the height in the
        // style decides what is drawn.
        return QStringLiteral("<textarea name=\"") + name + QStringLiteral("\" rows=\"") + Number(field.Rows())
               + QStringLiteral("\" style=\"") + FontStyle() + FieldStyle() + QStringLiteral("padding:1px 2px; ")
               + FieldBox(field.Rows()) + QStringLiteral("; width: ") + Number(width) + QStringLiteral("\"></textarea>");
    }
    case FormFieldList:
        control = QStringLiteral("<select name=\"") + name + QStringLiteral("\" style=\"") + line
                  + Number(m_widths.field) + QStringLiteral("\">") + CRLF;
        // Without this entry a browser would preselect the first real option, and the validator
        // could not tell a choice from an untouched list. An optional list has no such entry and
        // so posts its first option if left alone.
        if (field.Needed())
            control += QStringLiteral("<option selected=\"selected\">-</option>") + CRLF;
        for (const QString &option : field.SubItem())
            control += QStringLiteral("<option>") + Html(option) + QStringLiteral("</option>") + CRLF;
        return control + QStringLiteral("</select>");
    case FormFieldMultipleChoice:
    case FormFieldSingleChoice: {
        const bool boxes = field.ItemType() == FormFieldMultipleChoice;
        QStringList choices;
        for (qsizetype k = 0; k < field.SubItem().size(); ++k) {
            const QString option = Html(field.SubItem()[k]);
            // Check boxes need a name each, as several can be on: the second box of Itm_3 is
            // Itm_3_sub_2. Radio buttons share the field's name, which is what makes them exclude
            // each other. The posted value is the option's text in both cases.
            const QString choiceName = boxes ? name + QStringLiteral("_sub_") + Number(k + 1) : name;
            choices << QStringLiteral("<input type=\"") + (boxes ? QStringLiteral("checkbox") : QStringLiteral("radio"))
                           + QStringLiteral("\" name=\"") + choiceName + QStringLiteral("\" value=\"") + option
                           + QStringLiteral("\" style=\"") + ChoiceStyle() + QStringLiteral("\">") + option;
        }
        return choices.join(QStringLiteral("<br>") + CRLF);
    }
    }
    // Reached just for a kind outside the enumeration; the row then has an empty control cell.
    return control;
}

QString FormMarkup::ClosingRow() const
{
    // This row is written even without terms to accept, because the table is closed here. The cell
    // spans both columns when captions are at the left. The text area with the terms has no name,
    // so browsers leave it out of the post.
    QString row = QStringLiteral("<tr>") + CRLF
                  + (m_widths.captionsLeft() ? QStringLiteral("   <td colspan=\"2\">") : QStringLiteral("   <td>") + CRLF);
    // The two answers carry values, so that the mail script can tell which
    // one was chosen; the refusal is chosen at first.
    if (m_form.AcceptEnable())
        row += QStringLiteral("<hr align=\"center\" size=\"1\" noshade>") + Html(m_form.AcceptTitle())
               + QStringLiteral("<br>") + CRLF + QStringLiteral("<textarea rows=\"3\" style=\"") + FontStyle()
               + FieldStyle() + QStringLiteral("padding:1px 2px; ") + FieldBox(3) + QStringLiteral("; width: ")
               + Number(m_widths.field) + QStringLiteral("\">") + Html(m_form.AcceptMsg())
               + QStringLiteral("</textarea><br>") + QStringLiteral("<center><input type=\"radio\" name=\"accept\" value=\"1\" style=\"")
               + ChoiceStyle() + QStringLiteral("\"> ") + GetResText(TextAccept)
               + QStringLiteral("<input type=\"radio\" name=\"accept\" value=\"0\" checked style=\"") + ChoiceStyle()
               + QStringLiteral("\"> ") + GetResText(TextRefuse)
               + QStringLiteral("</center>") + CRLF;
    return row + QStringLiteral("   </td>") + CRLF + QStringLiteral("</tr>") + CRLF + QStringLiteral("</table>") + CRLF;
}

QString FormMarkup::Buttons() const
{
    const QString style = ButtonStyle();
    // The buttons stand below the table and do not inherit its line height, so it is given again
    // here; otherwise this line could differ in height between browsers.
    const QString centre = m_widths.line > 0 ? QStringLiteral("<center style=\"line-height:") + Number(m_widths.line)
                                                   + QStringLiteral("px\">")
                                             : QStringLiteral("<center>");
    return centre + QStringLiteral("<input type=\"submit\" value=\" ") + GetResText(TextSend)
           + QStringLiteral(" \" style=\"") + style + QStringLiteral("\">&nbsp;") + CRLF
           + QStringLiteral("<input type=\"reset\" value=\" ") + GetResText(TextReset) + QStringLiteral(" \" style=\"")
           + style + QStringLiteral("\"></center>") + CRLF + QStringLiteral("</form>") + CRLF;
}

// The form's build: its markup in the page, its mail script in "res".

namespace {

constexpr int TextNoRecipient = 1124;
constexpr int TextBadRecipient = 1005;
constexpr int TextLeadsHome = 1156;

// The form is narrower than its box by a margin, and never wider than this.
constexpr qint32 FormMargin = 8;
constexpr qint32 MaxFormWidth = 360;
// Below this width captions at the left leave the controls too little room.
constexpr qint32 MinWidthForCaptionsLeft = 160;
// The caption column takes at most a third of the form, plus this padding.
constexpr qint32 LabelPadding = 8;
// A double, so that the division keeps its fraction until it is rounded.
constexpr double LabelShare = 3.0;

// The same folder as in the action that FormHead writes.
const QString ScriptFolder = QStringLiteral("res/");

// The file of the page the visitor lands on after sending: the form's
// confirmation page when the site holds it, found as a link finds its page,
// else the home page.  A page named but no longer held is reported, as the
// form editor tells it.
QString ConfirmationPageFile(const FormObject &form, const Site &site, BuildContext &context)
{
    const QString &key = form.PageToJump();
    // The lookup comes first, so a page the site holds is used with its own extension and without
    // a warning.
    if (const Page *page = Link::PageOf(site, key))
        return page->Key() + QLatin1Char('.') + page->GetExt();
    // An empty key means that no page was chosen; the home page is then the plain default and
    // nothing is reported.
    if (!key.isEmpty())
        context.addDeletedPageWarning(site.DeletedPageName(key), GetResText(TextLeadsHome, form.Page()->Title()));
    return Page::HomeKey + QStringLiteral(".html");
}

// Both failures throw, which ends the build before anything has been measured or written. The
// address is shown with its line breaks removed, to keep the message on one line.
void CheckRecipient(const QString &address)
{
    if (address.isEmpty())
        throw AppError(AppError::InvalidCall, GetResText(TextNoRecipient));
    if (!FormObject::IsValidMailTo(address))
        throw AppError(AppError::InvalidCall,
                       GetResText(TextBadRecipient) + QStringLiteral(" (") + FormObject::WithoutLineBreaks(address)
                           + QLatin1Char(')'));
}

} // namespace

// Returns false, with no content set, for a form without fields; that test precedes the recipient
// check, so an empty form is not reported for a missing address. The object must already stand on
// a page, while a missing site or render host throws.
bool FormObject::BuildContent(BuildContext &context)
{
    if (m_listItem.empty())
        return false;
    CheckRecipient(m_mailTo);
    const qint16 objectWidth = ObjectWidth();
    Site *site = Page()->Site();
    RenderHost *host = site ? site->RenderHost() : nullptr;
    if (!host)
        throw AppError(AppError::InvalidCall);

    FormMarkup::Widths widths;
    // A box of 200 pixels gives a form of 192, one of 500 is held at 360, and one narrower than
    // the margin gives 0 rather than a negative width.
    widths.form = std::clamp<qint32>(objectWidth - FormMargin, 0, MaxFormWidth);
    // If captions are not wanted at the left, or the form is under 160 pixels, label stays 0,
    // which is what captionsLeft reads as captions above.
    if (m_leftLabel && widths.form >= MinWidthForCaptionsLeft) {
        // Just the font style is taken from this object, so unfinished widths and an empty page
        // name do no harm. At a width of 0 the div's content overflows, and the longest caption
        // sets the size.
        const FormMarkup measuring(*this, widths, context.isTest(), QString());
        const qint32 widest =
            host->GetDivSize(measuring.FontStyle() + QStringLiteral("; width: 0px"), FormMarkup::CaptionsToMeasure(*this),
                             false);
        const auto third = static_cast<qint32>(Numeric::roundHalfEven(widths.form / LabelShare));
        // In a form of 360 the third is 120: a widest caption of 90 gives a label column of 98,
        // one of 200 gives 128, and longer captions wrap within it.
        widths.label = std::min(widest, third) + LabelPadding;
    }
    // Has to follow the label step; with captions above, the field takes the whole form width.
    widths.field = widths.form - widths.label;
    // One line of the form's text, as the measurer (and Chromium) lay it out.
    widths.line = host->GetLineHeight(FormMarkup(*this, widths, context.isTest(), QString()).FontStyle());

    // Looked up once and passed to both the page and the script, so the two lead to the same file
    // and a missing page is reported once.
    const QString confirmationPage = ConfirmationPageFile(*this, *site, context);
    const QString html = FormMarkup(*this, widths, context.isTest(), confirmationPage).Build();
    // A test page never posts, so it needs no script or engine.
    if (!context.isTest()) {
        context.writeTextFile(ScriptFolder + ScriptFileName(), FormMailScript(*this, confirmationPage).Build());
        // The script includes the engine from its own folder, so both must lie in "res". The
        // target name is the same for all forms, which therefore share one engine and one store
        // file.
        context.copyAs(AppFolders::programResource(FormMailScript::EngineFile),
                       ScriptFolder + FormMailScript::EngineFile);
        context.copyAs(AppFolders::programResource(FormMailScript::StoreFile), ScriptFolder + FormMailScript::StoreFile);
    }
    // Measured at the object's full width, not the narrower form width, because the markup centres
    // itself in that box. It has to be the final markup, since wrapped captions change the height.
    const qint32 height = host->GetDivSize(QStringLiteral("width:") + QString::number(objectWidth), html, true);
    SetBuiltContent(html, height);
    return true;
}
