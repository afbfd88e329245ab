#pragma once

#include "ColorValues.h"
#include "Font.h"
#include "FormFieldItem.h"
#include "PageObjectBase.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// An e-mail form on a page.  The visitor fills its fields and sends them; a
// validator script checks them in the browser, and a PHP script in the
// site's "res" folder checks them again on the server, mails them to
// MailTo, may send the visitor a confirmation and leads the browser on to
// the confirmation page.  The previous layout of the project file held no
// object of this kind.
//
// The texts the user types (captions, options, conditions, subjects,
// messages) are plain text: the page shows them HTML-encoded, scripts get
// them through the script escaper, and the PHP script holds each in a
// single-quoted literal, so no character of theirs can change the markup or
// the code around it.
class FormObject : public PageObjectBase
{
public:
    static constexpr qint32 TypeCode = ObjKind::Form;
    // The key of the home page, the confirmation page of a new form.
    static inline const QString HomePage = QStringLiteral("home");
    // The texts a visitor meets when a field is left empty, an address is
    // not one, or the conditions are not accepted: in the page's checks and
    // again in the mail script's.
    static constexpr int TextMissingValue = 3139;
    static constexpr int TextBadAddress = 3140;
    static constexpr int TextAcceptFirst = 3141;

    FormObject();

    // The fields in display order; field i (from 1) names its controls
    // "Itm_" and i.
    const std::vector<FormFieldItem> &ListItem() const { return m_listItem; }
    std::vector<FormFieldItem> &ListItem() { return m_listItem; }
    void setListItem(std::vector<FormFieldItem> fields) { m_listItem = std::move(fields); }

    // Key of the page shown after sending ("home" for the home page).
    const QString &PageToJump() const { return m_pageToJump; }
    void setPageToJump(const QString &key) { m_pageToJump = key; }
    // The confirmation page.
    QStringList NamedPageKeys() const override { return {m_pageToJump}; }
    // The address that receives the data and sends both mails.  Only an
    // address IsValidMailTo accepts is ever built.
    const QString &MailTo() const { return m_mailTo; }
    void setMailTo(const QString &address) { m_mailTo = address; }
    // Subject of the mail with the data; it loses every line break.
    const QString &Subject() const { return m_subject; }
    void setSubject(const QString &subject) { m_subject = WithoutLineBreaks(subject); }
    // Text opening the mail with the data; may span several lines.
    const QString &Msg() const { return m_msg; }
    void setMsg(const QString &msg) { m_msg = msg; }
    // The visitor must accept conditions before sending.
    bool AcceptEnable() const { return m_acceptEnable; }
    void setAcceptEnable(bool enable) { m_acceptEnable = enable; }
    const QString &AcceptMsg() const { return m_acceptMsg; }
    void setAcceptMsg(const QString &msg) { m_acceptMsg = msg; }
    const QString &AcceptTitle() const { return m_acceptTitle; }
    void setAcceptTitle(const QString &title) { m_acceptTitle = title; }
    // Also send the visitor a confirmation, to the field UserEmailIndex names.
    bool UserEmail() const { return m_userEmail; }
    void setUserEmail(bool send) { m_userEmail = send; }
    // Position, from 0, of the visitor's address field among the fields
    // whose mail flag is set; -1 for none.
    qint16 UserEmailIndex() const { return m_userEmailIndex; }
    void setUserEmailIndex(qint16 index) { m_userEmailIndex = index; }
    // Subject of the confirmation; it loses every line break.
    const QString &UserSubject() const { return m_userSubject; }
    void setUserSubject(const QString &subject) { m_userSubject = WithoutLineBreaks(subject); }
    const QString &UserMsg() const { return m_userMsg; }
    void setUserMsg(const QString &msg) { m_userMsg = msg; }
    // Append the collected data to the confirmation.
    bool AlsoData() const { return m_alsoData; }
    void setAlsoData(bool alsoData) { m_alsoData = alsoData; }
    // Captions at the left of the controls; False: above them.  A form too
    // narrow for them gets them above in the build, and this stays as the
    // user chose it.
    bool LeftLabel() const { return m_leftLabel; }
    void setLeftLabel(bool leftLabel) { m_leftLabel = leftLabel; }
    // The font of captions, controls and buttons, changed in place.
    ::Font &Font() { return m_font; }
    const ::Font &Font() const { return m_font; }
    Colour FontColor() const { return m_fontColor; }
    void setFontColor(Colour colour) { m_fontColor = colour; }
    // Background of the controls.
    Colour BackColor() const { return m_backColor; }
    void setBackColor(Colour colour) { m_backColor = colour; }
    Colour BtnFontColor() const { return m_btnFontColor; }
    void setBtnFontColor(Colour colour) { m_btnFontColor = colour; }
    Colour BtnBackColor() const { return m_btnBackColor; }
    void setBtnBackColor(Colour colour) { m_btnBackColor = colour; }

    // The field the confirmation goes to: going through the fields in order
    // and counting from 0 those whose mail flag is set, the one whose count
    // is UserEmailIndex; -1 when none is (UserEmail off, no index, or fewer
    // such fields).  A position in ListItem, from 0.
    qsizetype ConfirmationField() const;

    // "mail_" + the page's key + "_" + the object's key + ".php", the
    // script in "res" that the form posts to.
    QString ScriptFileName() const;

    // A recipient the mail script can be trusted with: one address as
    // IsValidEmail wants it, no blank, comma, semicolon, line break or
    // other control character, and letters, digits and the address
    // characters of RFC 5322 only (what PHP's FILTER_VALIDATE_EMAIL
    // accepts), so that it can stand in a mail header as it is.
    static bool IsValidMailTo(const QString &address);
    static QString WithoutLineBreaks(const QString &text);

protected:
    // No fields: False, nothing changed.  A recipient IsValidMailTo refuses
    // fails the object's build (AppError).  Otherwise the validator and the
    // form in HTMLCode at their measured height, and, outside a test build,
    // "res/" + ScriptFileName() and the mail engine "res/formmail.php"
    // (FormMarkup and FormMailScript; implemented beside the markup).
    bool BuildContent(BuildContext &context) override;
    void CopyOwnProperties(const PageObject &source) override;
    // The field count (16-bit), the fields, PageToJump, MailTo, Subject,
    // Msg, AcceptEnable, AcceptMsg, AcceptTitle, UserEmail, UserEmailIndex,
    // UserSubject, UserMsg, AlsoData, LeftLabel, the font record (name,
    // whole points, bold, italic) and the four colours (32-bit).  Reading
    // drops line breaks from the subjects and a MailTo that
    // IsValidMailTo refuses (logged): a file cannot hand the mail script a
    // recipient that the editor would not have taken.
    void PutOwnFields(ByteWriter &file) const override;
    void GetOwnFields(ByteReader &file) override;

private:
    std::vector<FormFieldItem> m_listItem;
    QString m_pageToJump = HomePage;
    QString m_mailTo;
    QString m_subject;
    QString m_msg;
    bool m_acceptEnable = false;
    QString m_acceptMsg;
    QString m_acceptTitle;
    bool m_userEmail = false;
    qint16 m_userEmailIndex = -1;
    QString m_userSubject;
    QString m_userMsg;
    bool m_alsoData = false;
    bool m_leftLabel = false;
    ::Font m_font{QStringLiteral("Tahoma"), 8};
    Colour m_fontColor = 0;
    Colour m_backColor = 0xFFFFFF;
    Colour m_btnFontColor = 0;
    Colour m_btnBackColor = 0xC0C0C0;
};
