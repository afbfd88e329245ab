/*
 * Edits the login page and the two accounts of a reserved area on a working copy. SetData makes
 * the copy and fills the controls, and GetData, which needs that copy, writes them back and copies
 * the whole onto the object. StorePanelData must have accepted the accounts first, as GetData
 * checks nothing. Three values live beside their controls, which only show them: the page's key in
 * m_pageKey, the font in m_font and the passwords in m_passwords. Whatever changes one of these
 * controls must keep its value in step.
 */
#include "ReservedAreaEditor.h"

#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "EditedObject.h"
#include "KeyFilterValidator.h"
#include "Link.h"
#include "Page.h"
#include "PagePicker.h"
#include "PagePickerDialog.h"
#include "Pages.h"
#include "PasswordHash.h"
#include "PathBox.h"
#include "Prompter.h"
#include "ReservedArea.h"
#include "Site.h"
#include "StringRoutines.h"
#include "StyleEditorControls.h"
#include "TextAreaFilter.h"
#include "UiTexts.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

using namespace StyleEditorControls;

namespace {

constexpr int TextAdministratorRequired = 1133;
constexpr int TextPasswordTooLong = 2047;
constexpr int TextAccessPageGone = 1181;
// Index of the account that must be complete before Ok is accepted; account 1 may stay empty.
constexpr int Administrator = 0;

// Places in twips.
const QRect loginPageFrame(120, 1080, 4395, 4275);
const QRect accountsFrame(4680, 1080, 4395, 2535);
constexpr int Left = 300;
constexpr int FullWidth = 3915;
constexpr int PathWidth = 3495;
// The button ends at 3840 + 375 = 4215, the same right edge as the full-width controls at 300 +
// 3915, and leaves 45 twips after the path box, which ends at 3795.
constexpr int ButtonLeft = 3840;
constexpr int ButtonWidth = 375;
constexpr int RowHeight = 300;
constexpr int LabelHeight = 255;
constexpr int LabelDrop = 45;
constexpr int ColorWidth = 615;
constexpr int AccountLabelLeft = 4830;
constexpr int AccountBoxLeft = 6840;
constexpr int AccountBoxWidth = 2055;
// This array and the three below are indexed by account, the administrator first. The constructor
// loops up to ReservedArea::AccountCount without a bounds check, so each array needs an entry for
// every account.
const std::array<int, 2> userTops{1500, 2460};
const std::array<int, 2> passwordTops{1920, 2880};
const std::array<const char *, 2> userCaptions{"Username Amministratore:", "Username Utente:"};
const std::array<const char *, 2> passwordCaptions{"Password Amministratore:", "Password Utente:"};

} // namespace

ReservedAreaEditor::ReservedAreaEditor(Site &site, QWidget *parent)
    : HostedEditor(parent)
    , m_site(site)
    , m_intro(new QPlainTextEdit(this))
    , m_page(new PathBox(this))
    , m_pageButton(new QPushButton(QStringLiteral("..."), this))
    , m_fontBox(new QLineEdit(this))
    , m_fontButton(new QPushButton(QStringLiteral("..."), this))
    , m_fontColor(new ColorButton(this))
    , m_backColor(new ColorButton(this))
    , m_btnFontColor(new ColorButton(this))
    , m_btnBackColor(new ColorButton(this))
    , m_user{new QLineEdit(this), new QLineEdit(this)}
    , m_psw{new QLineEdit(this), new QLineEdit(this)}
    , m_showPasswords(new QCheckBox(QStringLiteral("Mostra"), this))
{
    m_intro->setObjectName(QStringLiteral("txtIntro"));
    m_page->setObjectName(QStringLiteral("txtPage"));
    m_pageButton->setObjectName(QStringLiteral("cmdPage"));
    m_fontBox->setObjectName(QStringLiteral("txtFont"));
    m_fontButton->setObjectName(QStringLiteral("cmdFont"));
    m_fontColor->setObjectName(QStringLiteral("cmdFontColor"));
    m_backColor->setObjectName(QStringLiteral("cmdBackColor"));
    m_btnFontColor->setObjectName(QStringLiteral("cmdBtnFontColor"));
    m_btnBackColor->setObjectName(QStringLiteral("cmdBtnBackColor"));
    m_showPasswords->setObjectName(QStringLiteral("chkShowPasswords"));

    DrawFrame(*this, loginPageFrame, QStringLiteral("Pagina di accesso"));
    DrawFrame(*this, accountsFrame, QStringLiteral("Parametri di accesso"));

    Label(*this, QStringLiteral("Testo di intestazione per la pagina di accesso:"),
          {Left, 1380, FullWidth, LabelHeight});
    place(*m_intro, {Left, 1635, FullWidth, 1125});
    m_intro->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of putting a tab character into the text.
    m_intro->setTabChangesFocus(true);

    Label(*this, QStringLiteral("Pagina per la richiesta di accesso:"), {Left, 2925, FullWidth, LabelHeight});
    place(*m_page, {Left, 3180, PathWidth, RowHeight});
    place(*m_pageButton, {ButtonLeft, 3180, ButtonWidth, RowHeight});

    Label(*this, QStringLiteral("Tipo di font:"), {Left, 3645, FullWidth, LabelHeight});
    place(*m_fontBox, {Left, 3900, PathWidth, RowHeight});
    place(*m_fontButton, {ButtonLeft, 3900, ButtonWidth, RowHeight});
    // The box shows only a caption of m_font, so text typed here could not change the font that is
    // stored.
    m_fontBox->setReadOnly(true);
    SelectAllOnFocus(*m_fontBox);

    Label(*this, QStringLiteral("Testo:"), {Left, 4440 + LabelDrop, 1260, LabelHeight});
    place(*m_fontColor, {1620, 4440, ColorWidth, RowHeight});
    Label(*this, QStringLiteral("Sfondo campi:"), {2340, 4440 + LabelDrop, 1260, LabelHeight});
    place(*m_backColor, {3600, 4440, ColorWidth, RowHeight});
    Label(*this, QStringLiteral("Testo pulsanti:"), {Left, 4860 + LabelDrop, 1260, LabelHeight});
    place(*m_btnFontColor, {1620, 4860, ColorWidth, RowHeight});
    Label(*this, QStringLiteral("Sfondo pulsanti:"), {2340, 4860 + LabelDrop, 1260, LabelHeight});
    place(*m_btnBackColor, {3600, 4860, ColorWidth, RowHeight});

    for (int account = 0; account < ReservedArea::AccountCount; ++account) {
        QLineEdit &user = *m_user[account];
        QLineEdit &password = *m_psw[account];
        user.setObjectName(QStringLiteral("txtUser%1").arg(account));
        password.setObjectName(QStringLiteral("txtPsw%1").arg(account));
        Label(*this, QString::fromUtf8(userCaptions[account]),
                 {AccountLabelLeft, userTops[account] + LabelDrop, AccountBoxLeft - AccountLabelLeft, LabelHeight});
        place(user, {AccountBoxLeft, userTops[account], AccountBoxWidth, RowHeight});
        Label(*this, QString::fromUtf8(passwordCaptions[account]),
                 {AccountLabelLeft, passwordTops[account] + LabelDrop, AccountBoxLeft - AccountLabelLeft, LabelHeight});
        place(password, {AccountBoxLeft, passwordTops[account], AccountBoxWidth, RowHeight});
        // Any character the project can store: the build escapes and hashes them.
        FilterTextField(user, KeyFilterValidator::AnyKey);
        FilterTextField(password, KeyFilterValidator::AnyKey);
        // Matches the unticked state of the "Mostra" box; showPasswords switches both boxes
        // together.
        password.setEchoMode(QLineEdit::Password);
        SelectAllOnFocus(user);
        SelectAllOnFocus(password);
        // textEdited fires for the user's edits only, not for clear() or setText(), so emptying a
        // box from the program is not taken for typing. The account number is captured by value to
        // outlive the loop.
        connect(&password, &QLineEdit::textEdited, this,
                [this, account](const QString &text) { passwordEdited(account, text); });
    }
    place(*m_showPasswords, {AccountBoxLeft, 3270, AccountBoxWidth, LabelHeight});

    for (QPushButton *button : {m_pageButton, m_fontButton})
        button->setToolTip(QStringLiteral("Scegli..."));

    // Held to what the project can store and to the header's greatest length.
    FilterTextArea(*m_intro, KeyFilterValidator::AnyKey, IntroMaxLength);
    // The key is stored and not the path shown, so emptying the box has to drop the key too, or
    // GetData would still store the old page.
    connect(m_page, &PathBox::cleared, this, [this] { m_pageKey.clear(); });
    connect(m_pageButton, &QPushButton::clicked, this, &ReservedAreaEditor::choosePage);
    connect(m_fontButton, &QPushButton::clicked, this, &ReservedAreaEditor::chooseFont);
    // One handler serves the four buttons; each connection captures its own pointer by value,
    // because the loop variable does not last until a click.
    for (ColorButton *button : {m_fontColor, m_backColor, m_btnFontColor, m_btnBackColor})
        connect(button, &QPushButton::clicked, this, [this, button] { chooseColor(*button); });
    connect(m_showPasswords, &QCheckBox::toggled, this, &ReservedAreaEditor::showPasswords);
}

ReservedAreaEditor::~ReservedAreaEditor() = default;

EditorTable::Maker ReservedAreaEditor::Maker()
{
    // The caller owns the editor through the unique_ptr even when a parent is given. A Qt parent
    // deletes its children, so the owner must destroy or release the editor before that parent
    // goes.
    return [](Site &site, QWidget *parent) -> std::unique_ptr<HostedEditor> {
        return std::make_unique<ReservedAreaEditor>(site, parent);
    };
}

QString ReservedAreaEditor::StoredPasswordPlaceholder()
{
    // Used as placeholder text, which is not part of the box's text() and so cannot be read back
    // as a typed password.
    return QStringLiteral("(impostata)");
}

// Takes its values as arguments, so the rule can be asked without an editor. A name with nothing
// typed over a stored password passes; a name of blanks fails, whatever the password is.
bool ReservedAreaEditor::AdministratorComplete(const QString &user, const AccountPassword &password)
{
    return !IsBlank(user) && password.isSet();
}

void ReservedAreaEditor::SetData(const EditedObject &object)
{
    m_copy = std::make_unique<ReservedArea>();
    // Everything is edited on this copy, and the object keeps its old values until GetData.
    m_copy->CopyProperties(*object.as<ReservedArea>());
    {
        // What the project holds is shown as it is, even beyond the box's limit.
        const QSignalBlocker loading(m_intro);
        m_intro->setPlainText(m_copy->Description());
    }

    // The access page is named as the page picker names it.  One deleted
    // since the last edit is dropped here, and the user told so, as the form
    // editor tells of a deleted confirmation page: Ok then stores none, the
    // page picker offers another and Annulla keeps the project as it was.
    const QString &key = m_copy->PageToJump();
    // A key that finds no page leaves both the key and the box empty, but only a key that was not
    // empty brings the message below: having had no page at all is not worth telling.
    const bool exists = Link::PageOf(m_site, key) != nullptr;
    m_pageKey = exists ? key : QString();
    m_page->setText(exists ? PagePicker::PathText(m_site, key) : QString());
    if (!exists && !key.isEmpty())
        Prompter::current().inform(GetResText(TextAccessPageGone));

    // chooseFont works on m_font, so the copy's own font stays as loaded until GetData copies it
    // back.
    CopyFont(m_copy->Font(), m_font);
    m_fontBox->setText(FontCaption(m_font));
    m_fontColor->setBackColor(m_copy->FontColor());
    m_backColor->setBackColor(m_copy->BackColor());
    m_btnFontColor->setBackColor(m_copy->BtnFontColor());
    m_btnBackColor->setBackColor(m_copy->BtnBackColor());

    for (int account = 0; account < ReservedArea::AccountCount; ++account) {
        m_user[account]->setText(m_copy->User(account));
        // A new AccountPassword has nothing typed, which also forgets what was typed for an object
        // loaded earlier. The box is cleared to match it.
        m_passwords[account] = AccountPassword(m_copy->Psw(account));
        m_psw[account]->clear();
        // clear() does not fire textEdited, so the placeholder for the stored password is set by
        // this call.
        passwordEdited(account, QString());
    }
}

// Keeps m_passwords in step with the box at each edit. When the last typed character is deleted,
// the typed text is empty again and the stored password counts once more.
void ReservedAreaEditor::passwordEdited(int account, const QString &text)
{
    AccountPassword &password = m_passwords[account];
    password.setTyped(text);
    // The placeholder appears only for a stored password with nothing typed over it. An account
    // without a password shows a plain empty box.
    m_psw[account]->setPlaceholderText(password.showsStored() ? StoredPasswordPlaceholder() : QString());
}

// Reveals only what was typed: a stored password is not in the box, and its placeholder reads the
// same in both modes.
void ReservedAreaEditor::showPasswords(bool shown)
{
    for (QLineEdit *password : m_psw)
        password->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
}

// Judges the accounts and stores nothing. The length of both passwords is looked at before the
// administrator's name and password, and the first failure is the only one shown.
bool ReservedAreaEditor::StorePanelData()
{
    // bcrypt reads only the first 72 bytes: a longer password would let in
    // every password it begins with, so it is refused, not cut.
    for (int account = 0; account < ReservedArea::AccountCount; ++account) {
        // The typed text is measured and not value(), because a stored password is kept as it is
        // and not handed over again by GetData.
        if (!PasswordHash::fitsBcrypt(m_passwords[account].typed())) {
            Prompter::current().warn(GetResText(TextPasswordTooLong, m_user[account]->text()));
            return false;
        }
    }
    // Only the administrator has to be complete. The second account passes with an empty name or
    // password.
    if (AdministratorComplete(m_user[Administrator]->text(), m_passwords[Administrator]))
        return true;
    Prompter::current().warn(GetResText(TextAdministratorRequired));
    return false;
}

void ReservedAreaEditor::GetData(const EditedObject &object)
{
    m_copy->setDescription(m_intro->toPlainText());
    // The key goes into the project; the path in the box is for the user alone. It is empty when
    // no page was chosen, the box was cleared or the stored page is gone.
    m_copy->setPageToJump(m_pageKey);
    // The same call as in SetData with its arguments the other way round: the source comes first,
    // the target second.
    CopyFont(m_font, m_copy->Font());
    m_copy->setFontColor(m_fontColor->BackColor());
    m_copy->setBackColor(m_backColor->BackColor());
    m_copy->setBtnFontColor(m_btnFontColor->BackColor());
    m_copy->setBtnBackColor(m_btnBackColor->BackColor());
    for (int account = 0; account < ReservedArea::AccountCount; ++account) {
        m_copy->setUser(account, m_user[account]->text());
        // A stored password stays as it is (a hash stays a hash); only a
        // typed one is handed over, to be hashed whatever it looks like.
        if (!m_passwords[account].typed().isEmpty())
            m_copy->setPsw(account, m_passwords[account].typed());
    }
    // Until this line only the working copy has changed; here the object takes all of it at once.
    object.as<ReservedArea>()->CopyProperties(*m_copy);
}

void ReservedAreaEditor::choosePage()
{
    // The current key is passed along with the site, and a dialog closed without a choice returns
    // nothing, which leaves both the box and the key as they were.
    const std::optional<PagePickerDialog::Choice> choice = PagePickerDialog::Choose(window(), m_site, m_pageKey);
    if (!choice)
        return;
    m_page->setText(choice->pathText);
    // Set after the text: should changing the text raise cleared, its handler empties m_pageKey,
    // and the new key must not be lost to that.
    m_pageKey = choice->key;
}

void ReservedAreaEditor::chooseFont()
{
    // Takes both the font and its box, as the caption has to follow the font; GetData later stores
    // m_font and does not read the caption.
    PickFont(m_font, *m_fontBox);
}

void ReservedAreaEditor::chooseColor(ColorButton &button)
{
    // The button shows the chosen colour, which is where GetData reads it.
    PickButtonColor(button, ColorPicker::InvisibleEntry::Hidden);
}
