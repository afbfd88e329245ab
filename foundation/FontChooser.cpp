/*
 * Runs the dialog in which a family, a style and a size are picked, while a FontChoice holds the
 * result. Typing in a box goes to the choice first, and then the matching list row is selected
 * with its signals blocked. A new current row in the family or size list writes its text into the
 * box, so it takes the same path as typing; the style list reports to the choice directly, because
 * its box is read-only. These paths end in refresh(), which brings the sample, the OK button and
 * the notice into line with the choice.
 */
#include "FontChooser.h"

#include "WindowHelpers.h"

#include <QColor>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Widths of the three columns and height of their lists, in pixels.
constexpr int FamilyWidth = 180;
constexpr int StyleWidth = 120;
constexpr int SizeWidth = 56;
constexpr int ListHeight = 118;
constexpr int ButtonWidth = 84;
constexpr int SampleHeight = 64;
const QString SampleText = QStringLiteral("AaBbYyZz");
// The colour of the line that says why OK is unavailable.
const QColor NoticeColour(0xB0, 0x00, 0x00);

QListWidget *listOf(const QStringList &entries, const QString &name, int width, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->addItems(entries);
    list->setFixedSize(width, ListHeight);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The box above the list takes the focus; the list follows it.
    list->setFocusPolicy(Qt::ClickFocus);
    return list;
}

QLineEdit *boxOf(const QString &name, int width, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFixedWidth(width);
    return box;
}

// Selects row (none for -1) and shows it, without the list telling anyone.
void selectQuietly(QListWidget &list, int row)
{
    // Without the blocker, typing "ari" could select the row "Arial", whose signal would overwrite
    // the box in the middle of typing.
    const QSignalBlocker quiet(list);
    list.setCurrentRow(row);
    // Row -1 leaves no current item; the highlight is cleared as well, and there is no item to
    // scroll to.
    if (row < 0)
        list.clearSelection();
    else
        list.scrollToItem(list.item(row));
}

} // namespace

// The member order matters: m_choice is initialised before m_familyList, which takes its entries
// from m_choice.families(). The child widgets belong to the dialog, which deletes them.
FontChooser::FontChooser(const QFont &initial, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_choice(initial)
    , m_familyBox(boxOf(QStringLiteral("family"), FamilyWidth, this))
    , m_familyList(listOf(m_choice.families(), QStringLiteral("families"), FamilyWidth, this))
    , m_styleBox(boxOf(QStringLiteral("style"), StyleWidth, this))
    , m_styleList(listOf(FontChoice::styleNames(), QStringLiteral("styles"), StyleWidth, this))
    , m_sizeBox(boxOf(QStringLiteral("size"), SizeWidth, this))
    , m_sizeList(listOf(FontChoice::sizeTexts(), QStringLiteral("sizes"), SizeWidth, this))
    , m_sample(new QLabel(SampleText, this))
    , m_notice(new QLabel(this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
    , m_cancel(new QPushButton(QStringLiteral("Annulla"), this))
{
    setWindowTitle(QStringLiteral("Carattere"));
    setFont(WindowFont());
    m_styleBox->setReadOnly(true);
    // The validator refuses letters but lets an empty box through as unfinished input, so
    // refresh() still has to disable OK.
    m_sizeBox->setValidator(new QIntValidator(1, FontChoice::MaxSize, m_sizeBox));
    // "ar" completes to "Arial", as the user goes on typing.
    auto *completer = new QCompleter(m_choice.families(), m_familyBox);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    m_familyBox->setCompleter(completer);
    m_sample->setObjectName(QStringLiteral("sample"));
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setWordWrap(true);
    m_notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_notice->setFixedWidth(FamilyWidth);
    QPalette warning = m_notice->palette();
    warning.setColor(QPalette::WindowText, NoticeColour);
    m_notice->setPalette(warning);
    m_sample->setAlignment(Qt::AlignCenter);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_ok->setDefault(true);
    // A push button in a dialog is auto-default, and Enter would press it while it has the focus;
    // Annulla opts out, so Enter stays with OK.
    m_cancel->setAutoDefault(false);
    layOut();
    // The first values go in before the signals are connected, so filling the boxes does not run
    // the handlers; showChoice() calls refresh() itself.
    showChoice();
    connectControls();
    m_familyBox->setFocus();
    m_familyBox->selectAll();
}

void FontChooser::layOut()
{
    // Captions stand in row 0, boxes in row 1, lists in row 2, and the notice and the sample in
    // row 3; a fourth column holds the buttons.
    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    const auto label = [this](const QString &text, QWidget *buddy) {
        auto *caption = new QLabel(text, this);
        caption->setBuddy(buddy);
        return caption;
    };
    grid->addWidget(label(QStringLiteral("&Carattere:"), m_familyBox), 0, 0);
    // The shortcut goes to the list, as the style box cannot be edited.
    grid->addWidget(label(QStringLiteral("St&ile:"), m_styleList), 0, 1);
    grid->addWidget(label(QStringLiteral("&Dimensione:"), m_sizeBox), 0, 2);
    grid->addWidget(m_familyBox, 1, 0);
    grid->addWidget(m_styleBox, 1, 1);
    grid->addWidget(m_sizeBox, 1, 2);
    grid->addWidget(m_familyList, 2, 0);
    grid->addWidget(m_styleList, 2, 1);
    grid->addWidget(m_sizeList, 2, 2);

    auto *sampleFrame = new QGroupBox(QStringLiteral("Esempio"), this);
    auto *sampleLayout = new QVBoxLayout(sampleFrame);
    sampleLayout->addWidget(m_sample);
    m_sample->setFixedHeight(SampleHeight);
    // The columns above decide the sample's width: a large size shows what
    // fits of its letters instead of widening the window past the screen.
    m_sample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    grid->addWidget(sampleFrame, 3, 1, 1, 2);
    grid->addWidget(m_notice, 3, 0);

    m_ok->setFixedWidth(ButtonWidth);
    m_cancel->setFixedWidth(ButtonWidth);
    grid->addWidget(m_ok, 1, 3, Qt::AlignTop);
    grid->addWidget(m_cancel, 2, 3, Qt::AlignTop);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void FontChooser::connectControls()
{
    connect(m_familyBox, &QLineEdit::textChanged, this, &FontChooser::familyTyped);
    connect(m_familyList, &QListWidget::currentTextChanged, m_familyBox, &QLineEdit::setText);
    connect(m_styleList, &QListWidget::currentRowChanged, this, &FontChooser::styleChosen);
    connect(m_sizeBox, &QLineEdit::textChanged, this, &FontChooser::sizeTyped);
    connect(m_sizeList, &QListWidget::currentTextChanged, m_sizeBox, &QLineEdit::setText);
    // OK is disabled while the choice is incomplete; the test here ties accept() to the choice
    // itself rather than to the button's state.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (m_choice.isComplete())
            accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The boxes and lists as the choice stands when the chooser opens.
void FontChooser::showChoice()
{
    m_familyBox->setText(m_choice.family());
    selectQuietly(*m_familyList, m_choice.familyRow(m_choice.family()));
    m_styleBox->setText(FontChoice::styleNames().at(m_choice.style()));
    selectQuietly(*m_styleList, m_choice.style());
    const QString size = m_choice.size() > 0 ? QString::number(m_choice.size()) : QString();
    m_sizeBox->setText(size);
    // A size outside the offered ones, such as 13, gives -1 from indexOf() and so leaves no row
    // selected.
    selectQuietly(*m_sizeList, static_cast<int>(FontChoice::sizeTexts().indexOf(size)));
    refresh();
}

void FontChooser::familyTyped(const QString &text)
{
    // The box keeps what was typed; the list points at what it names.
    m_choice.setFamilyText(text);
    selectQuietly(*m_familyList, m_choice.familyRow(text));
    refresh();
}

void FontChooser::sizeTyped(const QString &text)
{
    m_choice.setSizeText(text);
    selectQuietly(*m_sizeList, static_cast<int>(FontChoice::sizeTexts().indexOf(text.trimmed())));
    refresh();
}

void FontChooser::styleChosen(int row)
{
    // -1 means no current row. setStyle() would clamp it to Regular, so it is dropped here and the
    // style stays.
    if (row < 0)
        return;
    m_choice.setStyle(row);
    m_styleBox->setText(FontChoice::styleNames().at(m_choice.style()));
    refresh();
}

// Has to run after each change to m_choice, as the sample, OK and the notice are updated only
// here.
void FontChooser::refresh()
{
    m_sample->setFont(m_choice.font());
    m_ok->setEnabled(m_choice.isComplete());
    m_notice->setText(m_choice.whyIncomplete());
}
