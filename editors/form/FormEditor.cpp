/*
 * Builds the two panels of the form editor, fills them from the working copy of the form and
 * writes them back. The constructor makes the widgets, and LoadControls then creates m_fields,
 * which is null until that point. Changes to the fields go through that model straight into the
 * copy, while the settings wait in the widgets, m_pageKey and m_font until StoreControls moves
 * them over. StorePanelData judges the typed settings beforehand. The choice of the visitor's
 * e-mail field belongs to the model, and the combo box is refilled from it whenever the settings
 * panel is refreshed.
 */
#include "FormEditor.h"

#include "ColorButton.h"
#include "ColorPickerWindow.h"
#include "FormChecks.h"
#include "FormFieldListModel.h"
#include "LineBoxValidator.h"
#include "Link.h"
#include "Page.h"
#include "PagePicker.h"
#include "PagePickerDialog.h"
#include "PlainTextBox.h"
#include "Prompter.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "Site.h"
#include "StyleEditorControls.h"
#include "Twips.h"
#include "UiTexts.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

namespace {

using namespace StyleEditorControls;

// The panels stand 525 twips below the editor's top; places are given as
// on the panel and moved down.
constexpr int PanelTop = 525;
// Only the top moves: a y of 720 becomes 1245, while x and the size stay as given.
QRect onPanel(int x, int y, int w, int h)
{
    return {x, PanelTop + y, w, h};
}

// Panel 0.
const QRect listTwips = onPanel(420, 720, 6915, 4575);
// One width in twips for each column of FormFieldListModel; LoadControls indexes this array up to
// ColumnCount, so a new column needs an entry here. The three add up to 5800 of the list's 6915,
// and the stretched last column takes up the difference.
constexpr int ColumnWidths[] = {3800, 1200, 800};
constexpr int ListButtonLeft = 7500;
constexpr int ListButtonWidth = 1290;
constexpr int ListButtonHeight = 330;
constexpr int AddTop = 720;
constexpr int RemoveTop = 1140;
constexpr int UpTop = 1680;
constexpr int DownTop = 2100;
constexpr int SettingsTop = 2640;

// Panel 1: the four frames.
const QRect sendFrameTwips = onPanel(120, 420, 4395, 3045);
const QRect acceptFrameTwips = onPanel(120, 3780, 4395, 2085);
const QRect looksFrameTwips = onPanel(4680, 420, 4395, 2445);
const QRect userFrameTwips = onPanel(4680, 3210, 4395, 2655);
// A frame headed by a check box: its line runs through the box's middle.
constexpr int CheckHeaderHeight = 255;
constexpr int CheckHeaderIndent = 105;

// Inside "Invio dei dati".
const QRect pageLabelTwips = onPanel(270, 720, 4110, 225);
const QRect pageTwips = onPanel(270, 960, 3660, 315);
const QRect pageButtonTwips = onPanel(3990, 960, 390, 315);
const QRect mailToLabelTwips = onPanel(270, 1380, 4110, 225);
const QRect mailToTwips = onPanel(270, 1620, 4110, 315);
const QRect subjectLabelTwips = onPanel(270, 2040, 4110, 225);
const QRect subjectTwips = onPanel(270, 2280, 4110, 315);
const QRect messageLabelTwips = onPanel(270, 2700, 4110, 225);
const QRect messageTwips = onPanel(270, 2940, 4110, 420);

// Inside the conditions frame.
const QRect acceptTitleLabelTwips = onPanel(270, 4140, 4110, 225);
const QRect acceptTitleTwips = onPanel(270, 4380, 4110, 315);
const QRect acceptLabelTwips = onPanel(270, 4800, 4110, 225);
const QRect acceptTwips = onPanel(270, 5040, 4110, 720);

// Inside "Impostazioni grafiche".
const QRect topLabelsTwips = onPanel(4830, 720, 4110, 255);
const QRect leftLabelsTwips = onPanel(4830, 990, 4110, 255);
const QRect fontLabelTwips = onPanel(4830, 1350, 4110, 225);
const QRect fontTwips = onPanel(4830, 1590, 3660, 315);
const QRect fontButtonTwips = onPanel(8550, 1590, 390, 315);
// The label places, button places, captions and object names of the colours are four parallel
// arrays indexed by ColourKind. The first two entries form the left column and the last two the
// right one, so a change of order has to be made in all four and in the enum.
const QRect colourLabelTwips[] = {onPanel(4830, 2085, 1300, 225), onPanel(4830, 2445, 1300, 225),
                                  onPanel(6870, 2085, 1300, 225), onPanel(6870, 2445, 1300, 225)};
const QRect colourButtonTwips[] = {onPanel(6060, 2040, 735, 300), onPanel(6060, 2400, 735, 300),
                                   onPanel(8205, 2040, 735, 300), onPanel(8205, 2400, 735, 300)};
const char *const ColourCaptions[] = {"Testo:", "Sfondo campi:", "Testo pulsanti:", "Sfondo pulsanti:"};
const char *const ColourNames[] = {"cmdFontColor", "cmdBackColor", "cmdBtnFontColor", "cmdBtnBackColor"};

// Inside the confirmation frame.
const QRect userFieldLabelTwips = onPanel(4830, 3570, 4110, 225);
const QRect userFieldTwips = onPanel(4830, 3810, 4110, 315);
const QRect userSubjectLabelTwips = onPanel(4830, 4200, 4110, 225);
const QRect userSubjectTwips = onPanel(4830, 4440, 4110, 315);
const QRect userMessageLabelTwips = onPanel(4830, 4830, 4110, 225);
const QRect userMessageTwips = onPanel(4830, 5070, 4110, 420);
const QRect alsoDataTwips = onPanel(4830, 5550, 4110, 255);

const QString AlsoDataWithheld =
    QStringLiteral("Non disponibile: la e-mail di conferma va all'indirizzo scritto dal visitatore e, perché "
                   "nessuno possa usare il modulo per spedire testi a chiunque, non contiene i dati raccolti.");

// Left edge and size are common to the whole button column, so a caller gives only the top,
// measured on the panel.
QxButton *listButton(QWidget &parent, const QString &caption, const QString &name, int top)
{
    return ListButton(parent, caption, name, onPanel(ListButtonLeft, top, ListButtonWidth, ListButtonHeight));
}

// A group frame whose caption is a check box on its top line.
QCheckBox *checkFrame(QWidget &panel, const QString &caption, const QString &name, const QRect &twips)
{
    // The frame begins half a header lower, 255 / 2 = 127 twips, and its bottom edge stays where
    // it was, because only the top is adjusted. The accept frame, for one, has its top at 4305 and
    // its line at 4432.
    DrawFrame(panel, twips.adjusted(0, CheckHeaderHeight / 2, 0, 0), QString());
    auto *check = new QCheckBox(caption, &panel);
    check->setObjectName(name);
    // Without a filled background the frame's line would run through the caption.
    check->setAutoFillBackground(true);
    // The size hint is in pixels already, so its width is used as it is, while the places and the
    // height given in twips are converted. The box is only as wide as its caption needs, which
    // leaves the rest of the frame's line in view.
    const QSize size = check->sizeHint();
    check->setGeometry(TwipsToPixel(twips.left() + CheckHeaderIndent), TwipsToPixel(twips.top()), size.width(),
                       TwipsToPixel(CheckHeaderHeight));
    return check;
}

PlainTextBox *textArea(QWidget &parent, const QString &name, const QRect &twips)
{
    auto *box = new PlainTextBox(&parent);
    box->setObjectName(name);
    box->setKeyFilter(KeyFilterValidator::MarkupRefused);
    // Tab moves on to the next control instead of entering a tab character; the tab order set in
    // buildSettingsPanel could not get past this box otherwise.
    box->setTabChangesFocus(true);
    box->setGeometry(TwipsToPixels(twips));
    return box;
}

QLineEdit *filteredBox(QWidget &parent, const QString &name, const QRect &twips, KeyFilterValidator::Mode mode)
{
    QLineEdit *box = TextBox(parent, name, twips);
    FilterLineBox(*box, mode);
    return box;
}

} // namespace

FormEditor::FormEditor(Site &site, QWidget *parent)
    : ObjectEditorOf(site, parent)
{
    // The panels are added in the order of ListPanel and SettingsPanel, and before the build
    // methods, which fetch them by those numbers.
    addPanel(QStringLiteral("Elenco"), FirstHelpLine + ObjType());
    addPanel(QStringLiteral("Impostazioni"), SecondHelpLine);
    buildListPanel();
    buildSettingsPanel();
}

// The view gets no model here. Column widths, the selection signal and the first selection all
// depend on one, so LoadControls sets them up.
void FormEditor::buildListPanel()
{
    QWidget &list = panel(ListPanel);
    m_list = new QTreeView(&list);
    m_list->setObjectName(QStringLiteral("lvwList"));
    MakeRowList(*m_list);
    // The last column takes what the others leave, so that its caption shows whole.
    m_list->header()->setStretchLastSection(true);
    m_list->header()->setSectionsMovable(false);
    m_list->setGeometry(TwipsToPixels(listTwips));
    connect(m_list, &QTreeView::doubleClicked, this, [this] {
        // A double click stands for the properties button and follows its state: while that button
        // is disabled, the click does nothing.
        if (m_settings->Enabled())
            FieldProperties();
    });

    m_add = listButton(list, QStringLiteral("Aggiungi..."), QStringLiteral("qxbAdd"), AddTop);
    m_remove = listButton(list, QStringLiteral("Rimuovi"), QStringLiteral("qxbDel"), RemoveTop);
    m_up = listButton(list, QStringLiteral("Sposta sopra"), QStringLiteral("qxbUp"), UpTop);
    m_down = listButton(list, QStringLiteral("Sposta sotto"), QStringLiteral("qxbDown"), DownTop);
    m_settings = listButton(list, QStringLiteral("Proprietà"), QStringLiteral("qxbSettings"), SettingsTop);
    // These four act on a chosen field, and there is none before LoadControls; adding needs no
    // selection, so m_add is left out.
    for (QxButton *each : {m_remove, m_up, m_down, m_settings})
        each->setState(QxButton::DisabledState);
    connect(m_add, &QxButton::Click, this, &FormEditor::AddField);
    connect(m_remove, &QxButton::Click, this, &FormEditor::RemoveField);
    connect(m_up, &QxButton::Click, this, [this] { MoveField(-1); });
    connect(m_down, &QxButton::Click, this, [this] { MoveField(1); });
    connect(m_settings, &QxButton::Click, this, &FormEditor::FieldProperties);
}

void FormEditor::buildSettingsPanel()
{
    QWidget &settings = panel(SettingsPanel);
    DrawFrame(settings, sendFrameTwips, QStringLiteral("Invio dei dati"));
    Label(settings, QStringLiteral("Pagina di conferma dopo l'invio dei dati:"), pageLabelTwips);
    m_page = ReadOnlyBox(settings, QStringLiteral("txtPage"), pageTwips);
    m_pageButton = ChooseButton(settings, QStringLiteral("cmdPage"), pageButtonTwips);
    m_pageButton->setToolTip(QStringLiteral("Scegli..."));
    Label(settings, QStringLiteral("E-mail a cui inviare i dati:"), mailToLabelTwips);
    // The recipient has the stricter filter, which refuses separators as well as markup, because
    // the box is to hold a single address. CheckSettings still tests the finished text, since a
    // filter on keys cannot tell whether an address is complete.
    m_mailTo = filteredBox(settings, QStringLiteral("txtMailTo"), mailToTwips,
                           KeyFilterValidator::MarkupAndSeparatorsRefused);
    Label(settings, QStringLiteral("Oggetto della e-mail:"), subjectLabelTwips);
    m_subject = filteredBox(settings, QStringLiteral("txtSubject"), subjectTwips, KeyFilterValidator::MarkupRefused);
    Label(settings, QStringLiteral("Messaggio della e-mail:"), messageLabelTwips);
    m_message = textArea(settings, QStringLiteral("txtMsg"), messageTwips);

    m_acceptEnable = checkFrame(settings, QStringLiteral("Inserisci condizioni di accettazione (es: Privacy)"),
                                QStringLiteral("chkAccept"), acceptFrameTwips);
    Label(settings, QStringLiteral("Titolo della condizione"), acceptTitleLabelTwips);
    m_acceptTitle =
        filteredBox(settings, QStringLiteral("txtAcceptTitle"), acceptTitleTwips, KeyFilterValidator::MarkupRefused);
    Label(settings, QStringLiteral("Testo della condizione"), acceptLabelTwips);
    m_accept = textArea(settings, QStringLiteral("txtAccept"), acceptTwips);

    DrawFrame(settings, looksFrameTwips, QStringLiteral("Impostazioni grafiche"));
    // Radio buttons with the same parent exclude each other, so LoadControls needs to check only
    // one and StoreControls to read only one. Another pair placed directly on this panel would
    // join the same group.
    m_labelOptions[0] = new QRadioButton(QStringLiteral("Etichette di testo in alto"), &settings);
    m_labelOptions[1] = new QRadioButton(QStringLiteral("Etichette di testo a sinistra"), &settings);
    m_labelOptions[0]->setObjectName(QStringLiteral("optLeftLabel0"));
    m_labelOptions[1]->setObjectName(QStringLiteral("optLeftLabel1"));
    m_labelOptions[0]->setGeometry(TwipsToPixels(topLabelsTwips));
    m_labelOptions[1]->setGeometry(TwipsToPixels(leftLabelsTwips));
    Label(settings, QStringLiteral("Tipo di font:"), fontLabelTwips);
    m_fontBox = ReadOnlyBox(settings, QStringLiteral("txtFont"), fontTwips);
    m_fontButton = ChooseButton(settings, QStringLiteral("cmdFont"), fontButtonTwips);
    m_fontButton->setToolTip(QStringLiteral("Scegli..."));
    for (int kind = 0; kind < ColourCount; ++kind) {
        Label(settings, QString::fromUtf8(ColourCaptions[kind]), colourLabelTwips[kind]);
        m_colours[kind] = ColourButton(settings, QString::fromLatin1(ColourNames[kind]), colourButtonTwips[kind]);
        // The kind is captured by value, because the loop variable is gone by the time a button is
        // clicked.
        connect(m_colours[kind], &QPushButton::clicked, this, [this, kind] { pickColour(kind); });
    }

    m_userEmail = checkFrame(settings, QStringLiteral("Invia e-mail di conferma anche all'utente"),
                             QStringLiteral("chkUserEmail"), userFrameTwips);
    Label(settings, QStringLiteral("Campo e-mail dell'utente:"), userFieldLabelTwips);
    m_userEmailField = List(settings, QStringLiteral("cboUserEmail"), userFieldTwips);
    // The activated signal comes from the user's choice alone, not from setCurrentIndex or a
    // refill. With currentIndexChanged, clearing and refilling the box would overwrite the choice
    // the model keeps.
    connect(m_userEmailField, &QComboBox::activated, this, [this](int n) {
        if (m_fields)
            m_fields->chooseMailField(n);
    });
    Label(settings, QStringLiteral("Oggetto della e-mail:"), userSubjectLabelTwips);
    m_userSubject =
        filteredBox(settings, QStringLiteral("txtUserSubject"), userSubjectTwips, KeyFilterValidator::MarkupRefused);
    Label(settings, QStringLiteral("Messaggio della e-mail:"), userMessageLabelTwips);
    m_userMessage = textArea(settings, QStringLiteral("txtUserMsg"), userMessageTwips);
    m_alsoData = CheckBox(settings, QStringLiteral("Includi in coda i dati raccolti"), QStringLiteral("chkAlsoData"),
                          alsoDataTwips);
    // The confirmation goes to whatever address the visitor types: with the
    // visitor's own text in it, the form would mail any text to anyone.  The
    // site's mail script never adds the data, so the box offers no choice; it
    // keeps the choice a project holds, which is stored back unchanged.
    m_alsoData->setEnabled(false);
    m_alsoData->setToolTip(AlsoDataWithheld);

    for (QLineEdit *each : {m_mailTo, m_subject, m_acceptTitle, m_userSubject})
        SelectAllOnFocus(*each);
    // The two read-only boxes are set through their "..." buttons.
    m_page->setFocusPolicy(Qt::ClickFocus);
    m_fontBox->setFocusPolicy(Qt::ClickFocus);
    connect(m_pageButton, &QPushButton::clicked, this, &FormEditor::ChoosePage);
    connect(m_fontButton, &QPushButton::clicked, this, &FormEditor::ChooseFont);

    // Each call links one pair, so the second widget of a call is the first of the next; a control
    // put in between needs both neighbouring calls changed.
    setTabOrder(m_pageButton, m_mailTo);
    setTabOrder(m_mailTo, m_subject);
    setTabOrder(m_subject, m_message);
    setTabOrder(m_message, m_acceptEnable);
    setTabOrder(m_acceptEnable, m_acceptTitle);
    setTabOrder(m_acceptTitle, m_accept);
    setTabOrder(m_accept, m_labelOptions[0]);
    setTabOrder(m_labelOptions[0], m_labelOptions[1]);
    setTabOrder(m_labelOptions[1], m_fontButton);
    setTabOrder(m_fontButton, m_colours[FontColour]);
    // Tab follows the rows on the screen, not the order of ColourKind: the two text colours stand
    // side by side at 2040, the two backgrounds below them at 2400.
    setTabOrder(m_colours[FontColour], m_colours[ButtonFontColour]);
    setTabOrder(m_colours[ButtonFontColour], m_colours[BackColour]);
    setTabOrder(m_colours[BackColour], m_colours[ButtonBackColour]);
    setTabOrder(m_colours[ButtonBackColour], m_userEmail);
    setTabOrder(m_userEmail, m_userEmailField);
    setTabOrder(m_userEmailField, m_userSubject);
    setTabOrder(m_userSubject, m_userMessage);
    setTabOrder(m_userMessage, m_alsoData);
}

// ------------------------------------------------------------ the protocol

void FormEditor::LoadControls()
{
    FormObject &form = copy();
    // The model works on the copy's own field list, which is why StoreControls has no step for the
    // fields. The editor is its parent and deletes it.
    m_fields = new FormFieldListModel(form.ListItem(), this);
    m_list->setModel(m_fields);
    // Without a model the view has no columns, so the widths can be set only from here on.
    for (int column = 0; column < FormFieldListModel::ColumnCount; ++column)
        m_list->setColumnWidth(column, TwipsToPixel(ColumnWidths[column]));
    // Setting the model gave the view a new selection model; a connection made earlier would have
    // been to another object, or to none.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &FormEditor::setListButtons);
    // The first field is the chosen one.
    selectRow(m_fields->count() > 0 ? 0 : -1);
    m_list->setFocus();

    loadPage();
    // A site address put in here becomes the form's own when the controls are stored, since
    // StoreControls takes whatever the box holds.
    m_mailTo->setText(form.MailTo().isEmpty() ? site().AuthorEmail() : form.MailTo());
    m_subject->setText(form.Subject());
    m_message->setText(form.Msg());
    m_acceptEnable->setChecked(form.AcceptEnable());
    m_acceptTitle->setText(form.AcceptTitle());
    m_accept->setText(form.AcceptMsg());
    // False picks option 0, captions above, and true picks option 1, captions at the left;
    // StoreControls reads option 1 back.
    m_labelOptions[form.LeftLabel() ? 1 : 0]->setChecked(true);
    m_userEmail->setChecked(form.UserEmail());
    m_userSubject->setText(form.UserSubject());
    m_userMessage->setText(form.UserMsg());
    m_alsoData->setChecked(form.AlsoData());

    m_userEmailField->clear();
    m_userEmailField->addItems(m_fields->MailFieldCaptions());
    // The stored index is used just this once, to tell the model which field is meant. After that
    // the model holds the choice, and StoreControls asks it for the index again.
    m_fields->chooseMailField(form.UserEmailIndex());
    m_userEmailField->setCurrentIndex(m_fields->ChosenMailField().value_or(-1));

    // The font is copied, so that choosing another one leaves the form's font alone until
    // StoreControls copies it back.
    CopyFont(form.Font(), m_font);
    m_fontBox->setText(FontCaption(m_font));
    // The order has to be that of ColourKind, because the loop below uses the kind as index for
    // both the colours and the buttons.
    const Colour colours[] = {form.FontColor(), form.BackColor(), form.BtnFontColor(), form.BtnBackColor()};
    for (int kind = 0; kind < ColourCount; ++kind)
        SetColorButton(*m_colours[kind], colours[kind]);
}

void FormEditor::loadPage()
{
    // A key that leads to a page is kept, and any other gives way to HomePage. The message comes
    // only for a key that was not empty, so a form that never had a page chosen opens silently.
    // The form keeps its old key until StoreControls writes m_pageKey.
    const QString key = copy().PageToJump();
    const bool exists = Link::PageOf(site(), key) != nullptr;
    m_pageKey = exists ? key : FormObject::HomePage;
    m_page->setText(PagePicker::PathText(site(), m_pageKey));
    // A page deleted since: the form leads home, and the user is told.
    if (!exists && !key.isEmpty())
        Prompter::current().inform(GetResText(PageGoneText));
}

// Reads the widgets rather than the copy, which does not have the typed values yet, and writes
// nothing itself. False refuses the Ok, after one warning for the first problem found.
bool FormEditor::StorePanelData()
{
    FormChecks::Settings settings;
    settings.mailTo = m_mailTo->text();
    settings.acceptEnable = m_acceptEnable->isChecked();
    settings.accept = m_accept->text();
    settings.acceptTitle = m_acceptTitle->text();
    const std::optional<FormChecks::SettingsProblem> problem = FormChecks::CheckSettings(settings);
    if (!problem)
        return true;
    Prompter::current().warn(GetResText(problem->text));
    // Only the settings panel shows the box at fault.
    if (CurrentPanel() == SettingsPanel) {
        switch (problem->box) {
        case FormChecks::SettingsProblem::Box::MailTo: m_mailTo->setFocus(); break;
        case FormChecks::SettingsProblem::Box::Accept: m_accept->setFocus(); break;
        case FormChecks::SettingsProblem::Box::AcceptTitle: m_acceptTitle->setFocus(); break;
        }
    }
    return false;
}

// Moves the settings into the copy without testing them; the tests are those of StorePanelData.
bool FormEditor::StoreControls()
{
    FormObject &form = copy();
    form.setPageToJump(m_pageKey);
    form.setMailTo(m_mailTo->text());
    form.setSubject(m_subject->text());
    form.setMsg(m_message->text());
    form.setAcceptEnable(m_acceptEnable->isChecked());
    form.setAcceptMsg(m_accept->text());
    form.setAcceptTitle(m_acceptTitle->text());
    form.setUserEmail(m_userEmail->isChecked());
    // The index comes from the model and not from the combo box, whose entries may be out of date:
    // fields can be added, moved or removed on the list panel after the box was last filled.
    form.setUserEmailIndex(m_fields->UserEmailIndex());
    form.setUserSubject(m_userSubject->text());
    form.setUserMsg(m_userMessage->text());
    form.setAlsoData(m_alsoData->isChecked());
    form.setLeftLabel(m_labelOptions[1]->isChecked());
    CopyFont(m_font, form.Font());
    form.setFontColor(m_colours[FontColour]->BackColor());
    form.setBackColor(m_colours[BackColour]->BackColor());
    form.setBtnFontColor(m_colours[ButtonFontColour]->BackColor());
    form.setBtnBackColor(m_colours[ButtonBackColour]->BackColor());
    // False says that the form has no field and so no content, not that storing failed: the
    // settings above are in the copy either way.
    return !form.ListItem().empty();
}

// Only the settings panel shows something that depends on the other one, the captions of the
// e-mail fields. The field list follows its model without help.
void FormEditor::RefreshPanel(int k)
{
    if (k == SettingsPanel)
        fillMailFieldList();
}

void FormEditor::fillMailFieldList()
{
    if (!m_fields)
        return;
    m_userEmailField->clear();
    m_userEmailField->addItems(m_fields->MailFieldCaptions());
    // An empty combo box selects its first entry as soon as entries are added, so the index has to
    // be set each time. Without this line the first field would look chosen even when the model
    // has no choice; -1 shows none.
    m_userEmailField->setCurrentIndex(m_fields->RefreshMailChoice().value_or(-1));
}

// -------------------------------------------------------------- the fields

int FormEditor::SelectedRow() const
{
    if (!m_fields)
        return -1;
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Any row outside the list, such as -1 or the count itself, clears the selection, so callers can
// pass a row on without testing it first.
void FormEditor::selectRow(int row)
{
    if (!m_fields)
        return;
    QItemSelectionModel &selection = *m_list->selectionModel();
    if (row < 0 || row >= m_fields->count()) {
        // This drops the current index along with the selection, so no row stays behind as the
        // current one.
        selection.clear();
    } else {
        const QModelIndex at = m_fields->index(row, 0);
        // The Rows flag extends the selection over all columns. SelectedRow asks for rows selected
        // in full and would give -1 if only the first cell were selected.
        selection.setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_list->scrollTo(at);
    }
    // Called outright, because selectionChanged stays silent when the selection ends up as it was.
    // An empty form at loading is such a case: clearing an empty selection sends no signal.
    setListButtons();
}

void FormEditor::setListButtons()
{
    SetListButtons(m_fields ? m_fields->ButtonsFor(SelectedRow()) : FormFieldListModel::Buttons{}, *m_remove, *m_up,
                   *m_down, *m_settings);
}

// The dialog fills a local field, so cancelling leaves the list untouched. The new field is
// appended, and the row that append returns becomes the chosen one.
void FormEditor::AddField()
{
    FormFieldItem field;
    if (!field.ShowDialog(dialogOwner()))
        return;
    selectRow(m_fields->append(field));
}

void FormEditor::RemoveField()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // The row number is good only up to this call, as the fields after it move up by one. With the
    // selection cleared below, a second call returns at the guard instead of removing the field
    // that took this place.
    m_fields->remove(row);
    // Afterwards no field is chosen.
    selectRow(-1);
    m_list->setFocus();
}

void FormEditor::MoveField(int step)
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // Only the sign of the step counts, and one move is made per call: -3 does the same as -1, and
    // 0 goes down like 1. The model returns the row to select, so the selection goes along with
    // the field.
    selectRow(step < 0 ? m_fields->moveUp(row) : m_fields->moveDown(row));
    m_list->setFocus();
}

void FormEditor::FieldProperties()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // The dialog edits a copy, and only a confirmed one goes back, through the model's replace and
    // not by writing to the field directly, so that the model takes part in the change.
    FormFieldItem edited;
    edited.CopyProperties(m_fields->field(row));
    if (edited.ShowDialog(dialogOwner()))
        m_fields->replace(row, edited);
}

// ------------------------------------------------------------ the settings

void FormEditor::ChoosePage()
{
    const std::optional<PagePickerDialog::Choice> chosen = PagePickerDialog::Choose(dialogOwner(), site(), m_pageKey);
    if (!chosen)
        return;
    // Key and text change together: the key is what StoreControls saves, the text is only what the
    // user sees. Without a choice both stay as they were.
    m_pageKey = chosen->key;
    m_page->setText(chosen->pathText);
}

// Changes the editor's own m_font and the box that describes it; the form's font follows in
// StoreControls.
void FormEditor::ChooseFont()
{
    PickFont(m_font, *m_fontBox);
}

// The button itself holds the colour: StoreControls reads it back through BackColor, so no other
// member has to be updated. The kind is used as an index unchecked and must lie below ColourCount.
void FormEditor::pickColour(int kind)
{
    ColorButton &button = *m_colours[kind];
    // The picker paints the button with the chosen colour.
    PickButtonColor(button, ColorPicker::InvisibleEntry::Hidden);
}
