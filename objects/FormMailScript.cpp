/*
 * Turns an e-mail form's settings into the text of a PHP script whose one action is to call
 * qx_form_mail with a nested array. Build writes that array from top to bottom and lets Fields,
 * TransitionStyle and Confirmation supply the parts that vary with the form's fields, its site and
 * its confirmation settings. Entry quotes a key but takes the value as finished PHP, so free text
 * has to pass through Literal or Lines first. Nothing is written to disk here; the caller gets the
 * string.
 */
#include "FormMailScript.h"

#include "FormObject.h"
#include "Page.h"
#include "PhpLiteral.h"
#include "Site.h"
#include "StringRoutines.h"
#include "UiTexts.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QString Indent = QStringLiteral("    ");

QString Literal(const QString &text)
{
    return PhpSingleQuoted(text);
}

QString Boolean(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A text of several lines as an array of its lines, so that no line break
// has to stand inside a literal.
QString Lines(const QString &text)
{
    // The two-character break stands first in the pattern so that it counts once: "a\r\nb" gives
    // array('a', 'b'), while trying \r alone first would put an empty line between them. Empty
    // text still gives one literal, array('').
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList literals;
    for (const QString &line : text.split(lineBreak))
        literals << Literal(line);
    return QStringLiteral("array(") + literals.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The value goes in as it stands, so a caller can pass true, null, a number or a whole array. PHP
// accepts a comma after the last element, so no caller needs to know which entry ends the list.
QString Entry(int depth, const QString &key, const QString &value)
{
    return Indent.repeated(depth) + Literal(key) + QStringLiteral(" => ") + value + QLatin1Char(',') + CRLF;
}

} // namespace

FormMailScript::FormMailScript(const FormObject &form, const QString &confirmationPage)
    : m_form(form)
    , m_confirmationPage(confirmationPage)
{
}

QString FormMailScript::Build() const
{
    QString script = QStringLiteral("<?php") + CRLF + PhpCharsetHeader() + CRLF
                     + QStringLiteral("require_once __DIR__ . '/") + EngineFile + QStringLiteral("';") + CRLF
                     + QStringLiteral("qx_form_mail(array(") + CRLF;
    script += Entry(1, QStringLiteral("mail_to"), Literal(m_form.MailTo()));
    // A mail subject is a single header line, so its breaks are removed, whereas the message below
    // keeps its lines as an array.
    script += Entry(1, QStringLiteral("subject"), Literal(FormObject::WithoutLineBreaks(m_form.Subject())));
    script += Entry(1, QStringLiteral("message"), Lines(m_form.Msg()));
    script += Fields();
    script += Entry(1, QStringLiteral("accept"), Boolean(m_form.AcceptEnable()));
    script += Confirmation();
    script += Entry(1, QStringLiteral("next_page"), Literal(m_confirmationPage));
    script += Entry(1, QStringLiteral("transition_style"), TransitionStyle());
    script += Indent + Literal(QStringLiteral("texts")) + QStringLiteral(" => array(") + CRLF;
    script += Entry(2, QStringLiteral("missing"), Literal(GetResText(FormObject::TextMissingValue)));
    script += Entry(2, QStringLiteral("bad_address"), Literal(GetResText(FormObject::TextBadAddress)));
    script += Entry(2, QStringLiteral("accept"), Literal(GetResText(FormObject::TextAcceptFirst)));
    script += Indent + QStringLiteral("),") + CRLF;
    return script + QStringLiteral("));") + CRLF + QStringLiteral("?>");
}

QString FormMailScript::Fields() const
{
    QString fields = Indent + Literal(QStringLiteral("fields")) + QStringLiteral(" => array(") + CRLF;
    const std::vector<FormFieldItem> &items = m_form.ListItem();
    for (qsizetype position = 0; position < qsizetype(items.size()); ++position) {
        const FormFieldItem &field = items[position];
        QStringList options;
        for (const QString &option : field.SubItem())
            options << Literal(option);
        fields += Indent.repeated(2) + QStringLiteral("array(") + CRLF;
        // Position 0 becomes Itm_1, the name FormMarkup gives the same control. Both sides must
        // count alike, or the script would name controls the page does not post.
        fields += Entry(3, QStringLiteral("name"), Literal(QStringLiteral("Itm_") + QString::number(position + 1)));
        fields += Entry(3, QStringLiteral("caption"), Literal(field.Description()));
        fields += Entry(3, QStringLiteral("kind"), QString::number(field.ItemType()));
        // IsChecked rather than Needed: a required multiple choice is written as false, in step
        // with the page's validator.
        fields += Entry(3, QStringLiteral("needed"), Boolean(field.IsChecked()));
        fields += Entry(3, QStringLiteral("mail"), Boolean(field.mail()));
        fields += Entry(3, QStringLiteral("multi_line"), Boolean(field.IsMultiLine()));
        fields += Entry(3, QStringLiteral("options"),
                        QStringLiteral("array(") + options.join(QStringLiteral(", ")) + QLatin1Char(')'));
        fields += Indent.repeated(2) + QStringLiteral("),") + CRLF;
    }
    return fields + Indent + QStringLiteral("),") + CRLF;
}

QString FormMailScript::TransitionStyle() const
{
    const Page *page = m_form.Page();
    // A form without a page or site gets an empty style and so array(). Cutting the final break
    // keeps Lines from adding an empty literal at the end.
    const QString style = page && page->Site() ? page->Site()->StillTransitionStyle() : QString();
    // Its lines, without the break that ends the last.
    return style.isEmpty() ? QStringLiteral("array()") : Lines(style.chopped(CRLF.size()));
}

QString FormMailScript::Confirmation() const
{
    const qsizetype position = m_form.ConfirmationField();
    // A negative position means that no field is set for the confirmation; the key is still
    // written, as null.
    if (position < 0)
        return Entry(1, QStringLiteral("confirm"), QStringLiteral("null"));
    return Indent + Literal(QStringLiteral("confirm")) + QStringLiteral(" => array(") + CRLF
           + Entry(2, QStringLiteral("field"), Literal(QStringLiteral("Itm_") + QString::number(position + 1)))
           + Entry(2, QStringLiteral("subject"), Literal(FormObject::WithoutLineBreaks(m_form.UserSubject())))
           + Entry(2, QStringLiteral("message"), Lines(m_form.UserMsg()))
           + Entry(2, QStringLiteral("data"), Boolean(m_form.AlsoData())) + Indent + QStringLiteral("),") + CRLF;
}
