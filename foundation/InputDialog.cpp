/*
 * Asks the user for a text or a whole number in a small modal box. The constructor builds the
 * widgets of both modes; setTextMode or setNumberMode then shows one set, fills it and gives it
 * tab order and focus. In number mode the answer lives in the bar, not in the line edit, so
 * confirm() brings the typed text into the bar before it accepts. Each InputValue sets the mode,
 * centres the box, shows it through the current Prompter and reads the answer while the box still
 * exists.
 */
#include "InputDialog.h"

#include "KeyFilterValidator.h"
#include "NumberBar.h"
#include "NumberText.h"
#include "ProgramTitle.h"
#include "Prompter.h"
#include "Twips.h"
#include "WindowHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

// Places and sizes in twips.
const QSize clientSize(4305, 1815);
constexpr int PromptLeft = 960;
constexpr int PromptTop = 240;
constexpr int PromptWidth = 3180;
// The text box and the number box start at the same corner, so a mode must hide one when it shows
// the other.
const QRect textPlace(960, 840, 3240, 300);
const QRect valuePlace(960, 840, 855, 300);
const QRect barPlace(1530, 870, 255, 240);
const QRect okPlace(1800, 1320, 1140, 360);
const QRect cancelPlace(3060, 1320, 1140, 360);

// Same number as KeyFilterValidator::MarkupRefused, the rule set on the same box for pasted text;
// the two must agree.
constexpr int TextKeys = 0;

} // namespace

InputDialog::InputDialog(QWidget *owner, const QString &prompt)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_prompt(new QLabel(prompt, this))
    , m_text(new QLineEdit(this))
    , m_value(new QLineEdit(this))
    , m_bar(new NumberBar(this))
    , m_ok(new QPushButton(QStringLiteral("&OK"), this))
    , m_cancel(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setWindowTitle(ProgramTitle());
    setFont(WindowFont());
    m_prompt->setObjectName(QStringLiteral("prompt"));
    m_prompt->setWordWrap(true);
    m_text->setObjectName(QStringLiteral("text"));
    m_value->setObjectName(QStringLiteral("value"));
    m_bar->setObjectName(QStringLiteral("bar"));
    m_ok->setObjectName(QStringLiteral("ok"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_ok->setDefault(true);
    // OK stays the default button even while Annulla has the focus.
    m_cancel->setAutoDefault(false);
    m_value->setText(QStringLiteral("0"));
    FilterTypedKeys(*m_text, TextKeys);
    SelectAllOnFocus(*m_text);
    BindNumberBox(*m_value, *m_bar);
    // What is pasted is held to the same rules as what is typed.
    FilterTextField(*m_text, KeyFilterValidator::MarkupRefused);
    FilterTextField(*m_value, KeyFilterValidator::DigitsOnly);
    connect(m_ok, &QPushButton::clicked, this, &InputDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    layOut();
    setTextMode(QString());
}

void InputDialog::layOut()
{
    const int promptWidth = TwipsToPixel(PromptWidth);
    // Needs the word wrap and the font already set, so layOut() comes after both in the
    // constructor.
    const int promptHeight = m_prompt->heightForWidth(promptWidth);
    m_prompt->setGeometry(TwipsToPixel(PromptLeft), TwipsToPixel(PromptTop), promptWidth, promptHeight);
    // A prompt longer than two lines pushes the rest down.
    const int below = TwipsToPixel(textPlace.top());
    // At 15 twips to the pixel the prompt starts at 16 and the boxes at 56. A prompt 40 pixels
    // high ends at 56; with the gap of 16 that makes 72, so everything below moves down by 16 and
    // the window grows as much. A short prompt gives a negative sum, held at 0.
    const int push = std::max(0, m_prompt->geometry().bottom() + 1 + TwipsToPixel(PromptTop) - below);
    m_text->setGeometry(TwipsToPixels(textPlace).translated(0, push));
    m_value->setGeometry(TwipsToPixels(valuePlace).translated(0, push));
    // The bar sits inside the right end of the number box.
    const QRect bar = TwipsToPixels(barPlace).translated(0, push);
    m_bar->setGeometry(bar);
    m_bar->raise();
    // Keeps the digits from running under the bar: with the box's last pixel at 120 and the bar
    // starting at 102, the right margin is 19.
    m_value->setTextMargins(0, 0, m_value->geometry().right() - bar.left() + 1, 0);
    m_ok->setGeometry(TwipsToPixels(okPlace).translated(0, push));
    m_cancel->setGeometry(TwipsToPixels(cancelPlace).translated(0, push));
    setFixedSize(TwipsToPixel(clientSize) + QSize(0, push));
}

void InputDialog::setTextMode(const QString &text)
{
    m_numberMode = false;
    m_text->setText(text);
    m_text->setVisible(true);
    m_value->setVisible(false);
    m_bar->setVisible(false);
    setTabOrder(m_text, m_ok);
    setTabOrder(m_ok, m_cancel);
    m_text->setFocus();
}

void InputDialog::setNumberMode(int value, int low, int high)
{
    m_numberMode = true;
    // The range goes first because setValue() clamps to it; on the initial range of 0 to 0 any
    // value would become 0.
    m_bar->setRange(low, high);
    m_bar->setValue(value);
    // Written from the bar, so the box shows the clamped value, and written here because the bar
    // signals nothing when its value does not change.
    m_value->setText(FormatNumber(m_bar->value()));
    m_text->setVisible(false);
    m_value->setVisible(true);
    m_bar->setVisible(true);
    setTabOrder(m_value, m_ok);
    setTabOrder(m_ok, m_cancel);
    m_value->setFocus();
}

QString InputDialog::text() const
{
    return m_text->text();
}

int InputDialog::number() const
{
    return m_bar->value();
}

void InputDialog::confirm()
{
    if (m_numberMode)
        SyncScrollFromText(*m_value, *m_bar);
    accept();
}

void InputDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    PaintInformationIcon(*this);
}

std::optional<QString> InputValue(QWidget *owner, const QString &prompt, const QString &text)
{
    InputDialog box(owner, prompt);
    box.setTextMode(text);
    CenterForm(box);
    if (Prompter::current().showModal(box) != QDialog::Accepted)
        return std::nullopt;
    return box.text();
}

std::optional<qint16> InputValue(QWidget *owner, const QString &prompt, qint16 value, qint16 bound1, qint16 bound2)
{
    InputDialog box(owner, prompt);
    box.setNumberMode(value, bound1, bound2);
    CenterForm(box);
    if (Prompter::current().showModal(box) != QDialog::Accepted)
        return std::nullopt;
    // The cast loses nothing: the bar holds the number between two bounds that are themselves
    // qint16.
    return static_cast<qint16>(box.number());
}
