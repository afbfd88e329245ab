#pragma once

#include <QString>
#include <QtGlobal>

class FormObject;

// The page's side of an e-mail form: the validator script and the HTML form
// that posts to the form's mail script.  The names in it (the function
// "ChkFrm_" + key, the controls "Itm_" + i, "Itm_" + i + "_sub_" + k and
// "accept", the script's file) are what the mail script reads, so both
// sides are built from the same object.
class FormMarkup
{
public:
    // The widths the form is laid out in, in pixels.
    struct Widths
    {
        qint32 form = 0;  // W: the whole table
        qint32 label = 0; // L: the caption column; 0 with captions above
        qint32 field = 0; // F: the control column, W - L
        // The height of a line of the form's text in pixels, given outright
        // (0: none given).  Left to themselves, Chromium rounds a line to
        // whole pixels and Firefox does not, and a long form ends up a few
        // pixels taller in Firefox than in its box.
        qint32 line = 0;

        bool captionsLeft() const { return label > 0; }
    };

    // In a test build sending only tells where the data would go once the
    // site is published, and opens confirmationPage (a file name of the
    // site's root folder).
    FormMarkup(const FormObject &form, const Widths &widths, bool testBuild, const QString &confirmationPage);

    // The validator script followed by the form: the object's HTMLCode.
    QString Build() const;

    QString ValidatorScript() const;
    QString FormHead() const;
    QString FieldRow(qsizetype position) const;
    QString ClosingRow() const;
    QString Buttons() const;

    // "font:" + the CSS font shorthand + "; color:" + the text colour + "; ".
    QString FontStyle() const;
    // "line-height:" + the given line + "px; ", or nothing.
    QString LineStyle() const;
    // "border:1px solid; background-color:" + the controls' colour + "; ".
    QString FieldStyle() const;
    QString ButtonStyle() const;
    // The line height of the fields' text, in pixels.
    qint32 LineHeight() const;
    // The size, margins and line height of a field of lines text lines.
    QString FieldBox(qint32 lines) const;
    // The size and margins of a check box or an option button.
    static QString ChoiceStyle();

    // The captions one to a line, each blank made "_", for measuring the
    // widest caption in the form's font without wrapping.
    static QString CaptionsToMeasure(const FormObject &form);

    // text as plain text in the page.
    static QString Html(const QString &text);
    // text inside a JavaScript string literal: the script escaper's result,
    // with every "<" written as "\u003C" as well, so that no text can open
    // or close a tag inside the script block.
    static QString Js(const QString &text);

private:
    QString FieldCheck(qsizetype position) const;
    QString Control(qsizetype position) const;

    const FormObject &m_form;
    Widths m_widths;
    bool m_testBuild;
    QString m_confirmationPage;
};
