/*
 * Edits the site's general settings in rows of label and box. LoadSite fills the text boxes from
 * the site through the same filters that guard typing, and StorePanel gathers them with fields()
 * and writes them back once the e-mail address passes. The site therefore keeps its old settings
 * until the panel is stored, though each change of a box marks the project as modified at once.
 * The icon is chosen by dialog and cleared by key, not typed.
 */
#include "SiteSettingsPanel.h"

#include "CommonDialogs.h"
#include "ErrorWords.h"
#include "KeyFilterValidator.h"
#include "PanelWizard.h"
#include "Prompter.h"
#include "Site.h"
#include "UiTexts.h"
#include "WindowHelpers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int InvalidEmailText = 1005;
constexpr int IconFilterText = 3037;
constexpr int IconDialogTitleText = 3038;

// The rows of label and box, in twips.
constexpr int SettingsLabelLeft = 1020;
constexpr int SettingsLabelWidth = 2400;
constexpr int BoxLeft = 3480;
constexpr int BoxWidth = 4800;
constexpr int FirstRowTop = 1440;
constexpr int RowPitch = 480;
constexpr int SettingsRowHeight = 300;
constexpr int ChooseButtonWidth = 375;

} // namespace

SiteSettingsPanel::SiteSettingsPanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::SiteSettings, wizard, parent)
{
    m_title = addRow(0, QStringLiteral("Titolo del sito:"), QStringLiteral("txtSiteTitle"));
    m_author = addRow(1, QStringLiteral("Autore del sito:"), QStringLiteral("txtAuthorName"));
    m_email = addRow(2, QStringLiteral("Indirizzo e-mail:"), QStringLiteral("txtAuthorEmail"));
    m_description = addRow(3, QStringLiteral("Descrizione del sito:"), QStringLiteral("txtSiteDescription"));
    m_keywords = addRow(4, QStringLiteral("Parole chiave per la ricerca:"), QStringLiteral("txtSiteKeywords"));
    m_note = addRow(5, QStringLiteral("Note a piè pagina:"), QStringLiteral("txtNote"));
    m_icon = addRow(6, QStringLiteral("Icona per il sito:"), QStringLiteral("txtIcon"));
    // The last box gives up 375 for the button: it is 4425 wide and the button starts at 7905, so
    // the pair ends at 8280 like the boxes above.
    place(*m_icon, {BoxLeft, FirstRowTop + 6 * RowPitch, BoxWidth - ChooseButtonWidth, SettingsRowHeight});
    m_icon->setReadOnly(true);
    // A read-only box ignores the delete keys, so eventFilter handles them.
    m_icon->installEventFilter(this);
    m_chooseIcon = new QPushButton(QStringLiteral("..."), this);
    m_chooseIcon->setObjectName(QStringLiteral("cmdIcon"));
    place(*m_chooseIcon, {BoxLeft + BoxWidth - ChooseButtonWidth, FirstRowTop + 6 * RowPitch, ChooseButtonWidth,
                          SettingsRowHeight});
    connect(m_chooseIcon, &QPushButton::clicked, this, &SiteSettingsPanel::cmdIcon_Click);

    // LoadSite must use the same mode for each box; the icon path has no filter.
    for (QLineEdit *typed : {m_title, m_author, m_description, m_keywords, m_note})
        FilterTextField(*typed, KeyFilterValidator::MarkupRefused);
    FilterTextField(*m_email, KeyFilterValidator::MarkupAndSeparatorsRefused);
}

QLineEdit *SiteSettingsPanel::addRow(int row, const QString &label, const QString &name)
{
    // Rows are 480 apart: row 6 starts at 1440 + 6 * 480 = 4320.
    const int top = FirstRowTop + row * RowPitch;
    auto *caption = new QLabel(label, this);
    place(*caption, {SettingsLabelLeft, top, SettingsLabelWidth, SettingsRowHeight});
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    place(*box, {BoxLeft, top, BoxWidth, SettingsRowHeight});
    caption->setBuddy(box);
    SelectAllOnFocus(*box);
    // textChanged also comes for setText, so loading a site marks the project too;
    // ProjectOpening::Store sets the flag afterwards.
    connect(box, &QLineEdit::textChanged, this, [this] { wizard().SetModified(true); });
    return box;
}

SiteSettingsFields SiteSettingsPanel::fields() const
{
    // Positional like SiteSettingsFields::From; all members are QString, so a swapped pair would
    // compile unnoticed.
    return {m_title->text(),    m_author->text(), m_email->text(), m_description->text(),
            m_keywords->text(), m_note->text(),   m_icon->text()};
}

void SiteSettingsPanel::LoadSite(Site &site)
{
    const SiteSettingsFields loaded = SiteSettingsFields::From(site);
    // What a project file holds goes through the same rules as typing:
    // none of it ends up where the boxes would refuse it.
    const auto show = [](QLineEdit &box, const QString &text, KeyFilterValidator::Mode mode) {
        // Characters filtered out here are also gone from the site after the next store, which
        // reads the boxes.
        box.setText(KeyFilterValidator::Filtered(text, mode));
    };
    show(*m_title, loaded.title, KeyFilterValidator::MarkupRefused);
    show(*m_author, loaded.authorName, KeyFilterValidator::MarkupRefused);
    show(*m_email, loaded.authorEmail, KeyFilterValidator::MarkupAndSeparatorsRefused);
    show(*m_description, loaded.description, KeyFilterValidator::MarkupRefused);
    show(*m_keywords, loaded.keywords, KeyFilterValidator::MarkupRefused);
    show(*m_note, loaded.note, KeyFilterValidator::MarkupRefused);
    m_icon->setText(loaded.icon);
}

void SiteSettingsPanel::EnterPanel()
{
    m_title->setFocus();
}

bool SiteSettingsPanel::StorePanel()
{
    Site *site = wizard().site();
    if (site == nullptr)
        return true;
    const SiteSettingsFields typed = fields();
    // The check comes before StoreInto, so a refused address leaves every setting of the site as
    // it was.
    if (!typed.EmailAcceptable()) {
        Prompter::current().warn(GetResText(InvalidEmailText));
        m_email->setFocus();
        return false;
    }
    typed.StoreInto(*site);
    return true;
}

void SiteSettingsPanel::cmdIcon_Click()
{
    const QString filter = GetResText(IconFilterText) + QChar(0) + QStringLiteral("*.ico") + QChar(0);
    const QString chosen = ShowOpenDialog(filter, GetResText(IconDialogTitleText));
    if (chosen.isEmpty())
        return;
    // A file that is no picture is told at once, and the icon stays.
    if (Prompter::current().refused(ErrorWords::PictureRefusal(chosen)))
        return;
    // Setting the text marks the project as modified through addRow's connection.
    m_icon->setText(chosen);
}

bool SiteSettingsPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Other keys, and events of other objects, go on to the base class.
    if (watched == m_icon && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            m_icon->clear();
            // True ends the event here, so the box does not see the key.
            return true;
        }
    }
    return PanelWidget::eventFilter(watched, event);
}
