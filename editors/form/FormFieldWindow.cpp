/*
 * Builds the field dialog from rectangles in twips and carries its values in and out through a
 * Controls structure. showModal fills the widgets, runs the dialog and reads them back into the
 * same structure. Choosing a kind runs typeChosen, which shows or hides the answer panel and
 * enables or disables the required box. The answer buttons edit the list widget directly, which is
 * the sole store of the answers while the dialog is open, and each edit then sets the buttons
 * anew. AcceptOk holds the dialog open while FormChecks reports a problem.
 */
#include "FormFieldWindow.h"

#include "FormChecks.h"
#include "FormFieldItem.h"
#include "InputDialog.h"
#include "LineBoxValidator.h"
#include "NumberBox.h"
#include "Prompter.h"
#include "Twips.h"
#include "UiTexts.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {

// Places in twips.
const QSize clientTwips(4755, 5175);
const QRect backgroundTwips(60, 60, 4635, 4500);
const QRect fieldFrameTwips(240, 240, 4275, 1695);
const QRect settingsFrameTwips(240, 2040, 4275, 2355);
const QRect descriptionLabelTwips(420, 510, 3915, 255);
const QRect descriptionTwips(420, 765, 3915, 315);
const QRect typeLabelTwips(420, 1215, 1380, 255);
const QRect typeTwips(1860, 1170, 2475, 315);
const QRect neededTwips(420, 1560, 3915, 255);
const QRect rowsLabelTwips(420, 2445, 1620, 255);
const QRect rowsTwips(2100, 2400, 900, 315);
const QRect sizeLabelTwips(420, 2865, 1620, 255);
const QRect sizeTwips(2100, 2820, 1500, 315);
const QRect mailTwips(420, 3300, 3915, 255);
// Reaches from 420 to 4335 across and from 2400 to 4275 down, so it covers the rows, size and mail
// controls with their labels. Moving one of those means checking that it still lies under the
// panel.
const QRect answerPanelTwips(420, 2400, 3915, 1875);
// Inside the answer panel.
const QRect answersTwips(0, 0, 2835, 1815);
// 2970 + 945 = 3915, the panel's full width, and the list ends at 2835, which leaves a gap of 135.
constexpr int AnswerButtonLeft = 2970;
constexpr int AnswerButtonWidth = 945;
constexpr int AnswerButtonHeight = 300;
// The fifth button (n = 4) starts at 4 * 375 = 1500 and ends at 1800, within the panel's height of
// 1875. A sixth would not fit.
constexpr int AnswerButtonStep = 375;
const QRect okTwips(2160, 4680, 1215, 375);
const QRect cancelTwips(3465, 4680, 1215, 375);

constexpr int TypeCount = 4;
constexpr int SizeCount = 3;

QLabel *label(QWidget &parent, const QString &text, const QRect &twips)
{
    auto *made = new QLabel(text, &parent);
    made->setGeometry(TwipsToPixels(twips));
    return made;
}

QPushButton *answerButton(QWidget &parent, const QString &caption, const QString &name, int n)
{
    auto *button = new QPushButton(caption, &parent);
    button->setObjectName(name);
    // Inside a QDialog a push button is auto-default, and Enter could then press it in place of
    // Ok.
    button->setAutoDefault(false);
    button->setGeometry(TwipsToPixels(
        QRect(AnswerButtonLeft, n * AnswerButtonStep, AnswerButtonWidth, AnswerButtonHeight)));
    return button;
}

} // namespace

// Members are initialised in the order the class declares them, so m_answerPanel must stay
// declared ahead of the list and buttons that take it as their parent.
FormFieldWindow::FormFieldWindow(QWidget *owner)
    : ItemDialog(QStringLiteral("Campo del modulo"), HelpTopic, owner)
    , m_description(new QLineEdit(this))
    , m_type(new QComboBox(this))
    , m_needed(new QCheckBox(QStringLiteral("Imposta come campo obbligatorio"), this))
    , m_rows(new NumberBox(QStringLiteral("Rows"), this))
    , m_size(new QComboBox(this))
    , m_mail(new QCheckBox(QStringLiteral("Campo utilizzato per un indirizzo e-mail"), this))
    , m_answerPanel(new QWidget(this))
    , m_answers(new QListWidget(m_answerPanel))
    , m_add(answerButton(*m_answerPanel, QStringLiteral("A&ggiungi"), QStringLiteral("cmdAdd"), 0))
    , m_rename(answerButton(*m_answerPanel, QStringLiteral("&Rinomina"), QStringLiteral("cmdRename"), 1))
    , m_remove(answerButton(*m_answerPanel, QStringLiteral("&Rimuovi"), QStringLiteral("cmdDel"), 2))
    , m_up(answerButton(*m_answerPanel, QStringLiteral("Sposta &su"), QStringLiteral("cmdOrder0"), 3))
    , m_down(answerButton(*m_answerPanel, QStringLiteral("Sposta &giù"), QStringLiteral("cmdOrder1"), 4))
{
    setClientSize(clientTwips);
    drawBackground(backgroundTwips);
    DrawFrame(*this, fieldFrameTwips, QStringLiteral("Campo"));
    DrawFrame(*this, settingsFrameTwips, QStringLiteral("Impostazioni"));

    label(*this, QStringLiteral("Descrizione:"), descriptionLabelTwips)->setBuddy(m_description);
    m_description->setObjectName(QStringLiteral("txtDescription"));
    place(*m_description, descriptionTwips);
    FilterLineBox(*m_description, KeyFilterValidator::MarkupRefused);
    SelectAllOnFocus(*m_description);

    label(*this, QStringLiteral("Tipo di campo:"), typeLabelTwips)->setBuddy(m_type);
    m_type->setObjectName(QStringLiteral("cboType"));
    // Added in number order, so the box's index is the kind itself; setControls, controls and
    // AcceptOk rely on this.
    for (int type = 0; type < TypeCount; ++type)
        m_type->addItem(GetResText(FirstTypeText + type));
    place(*m_type, typeTwips);

    m_needed->setObjectName(QStringLiteral("chkNeeded"));
    place(*m_needed, neededTwips);

    label(*this, QStringLiteral("Numero di righe:"), rowsLabelTwips)->setBuddy(&m_rows->box());
    place(*m_rows, rowsTwips);
    m_rows->setRange(FormFieldItem::MinRows, FormFieldItem::MaxRows);

    label(*this, QStringLiteral("Dimensioni:"), sizeLabelTwips)->setBuddy(m_size);
    m_size->setObjectName(QStringLiteral("cboItemSize"));
    for (int size = 0; size < SizeCount; ++size)
        m_size->addItem(GetResText(FirstSizeText + size));
    place(*m_size, sizeTwips);

    m_mail->setObjectName(QStringLiteral("chkMail"));
    place(*m_mail, mailTwips);

    // The answers lie over the text settings, with the dialog's own colour.
    m_answerPanel->setObjectName(QStringLiteral("picSubItem"));
    // A plain child widget paints no background of its own, and the settings beneath would show
    // between the list and the buttons.
    m_answerPanel->setAutoFillBackground(true);
    place(*m_answerPanel, answerPanelTwips);
    m_answers->setObjectName(QStringLiteral("lstSubItem"));
    m_answers->setSelectionMode(QAbstractItemView::SingleSelection);
    GiveRowsRoom(*m_answers);
    m_answers->setGeometry(TwipsToPixels(answersTwips));
    // The frames and labels above were created after the panel and so stack over it until it is
    // raised.
    m_answerPanel->raise();
    m_answerPanel->setVisible(false);

    placeButtons(okTwips, cancelTwips);

    connect(m_type, &QComboBox::currentIndexChanged, this, &FormFieldWindow::typeChosen);
    connect(m_answers, &QListWidget::itemSelectionChanged, this, &FormFieldWindow::setAnswerButtons);
    // A double click does what the Rename button does, and is held to the same enabled state.
    connect(m_answers, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_rename->isEnabled())
            renameAnswer();
    });
    connect(m_add, &QPushButton::clicked, this, &FormFieldWindow::addAnswer);
    connect(m_rename, &QPushButton::clicked, this, &FormFieldWindow::renameAnswer);
    connect(m_remove, &QPushButton::clicked, this, &FormFieldWindow::removeAnswer);
    connect(m_up, &QPushButton::clicked, this, [this] { moveAnswer(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveAnswer(1); });

    // Each call puts its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(m_description, m_type);
    setTabOrder(m_type, m_needed);
    setTabOrder(m_needed, &m_rows->box());
    setTabOrder(&m_rows->box(), m_size);
    setTabOrder(m_size, m_mail);
    setTabOrder(m_mail, m_answers);
    setTabOrder(m_answers, m_add);
    setTabOrder(m_add, m_rename);
    setTabOrder(m_rename, m_remove);
    setTabOrder(m_remove, m_up);
    setTabOrder(m_up, m_down);
    setTabOrder(m_down, &okButton());
    setTabOrder(&okButton(), &cancelButton());

    // The first addItem made entry 0 current before the signal was connected, so the rules of that
    // kind are applied by hand.
    typeChosen(0);
    setAnswerButtons();
}

QString FormFieldWindow::showModal(QWidget *owner, Controls &controls)
{
    // setParent without flags would drop the window flags and embed the dialog in its owner as a
    // plain child.
    if (owner != nullptr)
        setParent(owner, windowFlags());
    setControls(controls);
    const QString tag = ItemDialog::showModal();
    // Written back however the dialog was closed; the returned tag is what tells the caller how it
    // ended.
    controls = this->controls();
    // Detached again, since a parent deletes its children and the dialog would go with this owner.
    if (owner != nullptr)
        setParent(nullptr, windowFlags());
    return tag;
}

void FormFieldWindow::setControls(const Controls &controls)
{
    m_description->setText(LineBoxValidator::WithoutControlCharacters(controls.txtDescription));
    // Out-of-range kinds move to the nearest end: -1 becomes 0 and 7 becomes 3.
    const int type = std::clamp(controls.cboType, 0, TypeCount - 1);
    m_type->setCurrentIndex(type);
    // Also when the kind did not change: its rules hold from the start.
    typeChosen(type);
    // Just the value 1 ticks the box; a 2 would leave it clear and come back from controls() as 0.
    m_needed->setChecked(controls.chkNeeded == 1);
    m_rows->setValue(controls.vsbRows);
    m_size->setCurrentIndex(std::clamp(controls.cboItemSize, 0, SizeCount - 1));
    m_mail->setChecked(controls.chkMail == 1);
    m_answers->clear();
    m_answers->addItems(controls.lstSubItem);
    // Filling the list need not change the selection, so its signal cannot be relied on to set the
    // buttons.
    setAnswerButtons();
}

FormFieldDialog::Controls FormFieldWindow::controls() const
{
    Controls shown;
    shown.txtDescription = m_description->text();
    shown.cboType = m_type->currentIndex();
    shown.chkNeeded = m_needed->isChecked() ? 1 : 0;
    shown.vsbRows = m_rows->value();
    shown.cboItemSize = m_size->currentIndex();
    shown.chkMail = m_mail->isChecked() ? 1 : 0;
    for (int row = 0; row < m_answers->count(); ++row)
        shown.lstSubItem.append(m_answers->item(row)->text());
    return shown;
}

// Changes what is shown and enabled but clears no value. Text settings and answers outlast a
// switch of kind, and controls() returns both whatever the kind is.
void FormFieldWindow::typeChosen(int type)
{
    m_answerPanel->setVisible(FormChecks::HasAnswers(type));
    // Disabling keeps the tick.
    m_needed->setEnabled(FormChecks::CanBeRequired(type));
}

bool FormFieldWindow::AcceptOk()
{
    // The answers are passed as a count, so an empty answer counts like any other.
    const std::optional<FormChecks::FieldProblem> problem =
        FormChecks::CheckField(m_description->text(), m_type->currentIndex(), m_answers->count());
    if (!problem)
        return true;
    Prompter::current().warn(GetResText(problem->text));
    if (problem->box == FormChecks::FieldProblem::Box::Description)
        m_description->setFocus();
    else
        m_answers->setFocus();
    return false;
}

// ------------------------------------------------------------- the answers

void FormFieldWindow::setAnswerButtons()
{
    // Asks for the selected item, not the current one: an item can be current without being
    // selected, and then the row must be -1.
    const QList<QListWidgetItem *> selected = m_answers->selectedItems();
    const int row = selected.isEmpty() ? -1 : m_answers->row(selected.first());
    const FormChecks::AnswerButtons buttons = FormChecks::AnswerButtonsFor(row, m_answers->count());
    m_rename->setEnabled(buttons.rename);
    m_remove->setEnabled(buttons.remove);
    m_up->setEnabled(buttons.up);
    m_down->setEnabled(buttons.down);
}

void FormFieldWindow::addAnswer()
{
    const std::optional<QString> answer = InputValue(this, GetResText(AnswerPromptText), QString());
    if (!answer)
        return;
    // Any text, an empty one too; an answer stands on one line.
    m_answers->addItem(LineBoxValidator::WithoutControlCharacters(*answer));
    // The selection has not changed but the count has: a selected last answer now has another
    // below it.
    setAnswerButtons();
}

void FormFieldWindow::renameAnswer()
{
    QListWidgetItem *item = m_answers->currentItem();
    // The current item can be unselected, and a rename must not touch an answer that does not look
    // chosen.
    if (item == nullptr || !item->isSelected())
        return;
    const std::optional<QString> answer = InputValue(this, GetResText(AnswerPromptText), item->text());
    if (!answer)
        return;
    item->setText(LineBoxValidator::WithoutControlCharacters(*answer));
    setAnswerButtons();
}

void FormFieldWindow::removeAnswer()
{
    QListWidgetItem *item = m_answers->currentItem();
    if (item == nullptr || !item->isSelected())
        return;
    // Deleting an item also takes it out of its list widget.
    delete item;
    // Afterwards no answer is chosen.
    m_answers->clearSelection();
    // Qt makes a neighbour current when the current item goes; -1 undoes that.
    m_answers->setCurrentRow(-1);
    setAnswerButtons();
}

void FormFieldWindow::moveAnswer(int step)
{
    const int row = m_answers->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= m_answers->count())
        return;
    // takeItem hands the item over and insertItem gives it back to the list. The target needs no
    // correction for the gap: moving B down in A, B, C leaves A, C, and inserting at 2 gives A, C,
    // B.
    QListWidgetItem *item = m_answers->takeItem(row);
    m_answers->insertItem(target, item);
    m_answers->setCurrentItem(item);
    // Taking the item out dropped its selection; restoring it lets the same answer be moved again
    // at once.
    item->setSelected(true);
    setAnswerButtons();
}
