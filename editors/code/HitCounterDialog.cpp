/*
 * Builds a modal form for a hit counter's style, digit count and folder, and gives plain values in
 * and out. The constructor lays out the controls in twips and fixes the tab order. The setters are
 * meant to run before the dialog is shown and the getters after it closes with Ok; no settings are
 * kept beside the controls themselves.
 */
#include "HitCounterDialog.h"

#include "HtmlCodePictures.h"
#include "KeyFilterValidator.h"
#include "NumberBox.h"
#include "WindowHelpers.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Places in twips.
const QSize clientTwips(5520, 4650);
const QRect backgroundTwips(60, 60, 5400, 3960);
const QRect styleFrameTwips(180, 120, 5160, 2130);
const QRect settingsFrameTwips(180, 2370, 5160, 1560);
constexpr int StyleLeft = 480;
// Row n starts at 420 + n * 345, so the fifth starts at 1800 and ends at 2145, inside the style
// frame, which ends at 2250. A sixth style would need a taller frame and everything below it moved
// down.
constexpr int StyleTop = 420;
constexpr int StyleStep = 345;
constexpr int StyleWidth = 2400;
constexpr int StyleHeight = 345;
const QRect digitsLabelTwips(420, 2730, 2940, 255);
const QRect digitsBoxTwips(3480, 2670, 840, 315);
const QRect pathLabelTwips(420, 3090, 4740, 255);
const QRect pathBoxTwips(420, 3375, 4680, 315);
const QRect okTwips(2820, 4140, 1215, 375);
const QRect cancelTwips(4140, 4140, 1215, 375);

} // namespace

HitCounterDialog::HitCounterDialog(QWidget *owner)
    : ItemDialog(QStringLiteral("Contatore visite FrontPage"), HelpTopic, owner)
    , m_digits(new NumberBox(QStringLiteral("Digit"), this))
    , m_path(new QLineEdit(this))
{
    setClientSize(clientTwips);
    drawBackground(backgroundTwips);
    DrawFrame(*this, styleFrameTwips, QStringLiteral("Stile"));
    DrawFrame(*this, settingsFrameTwips, QStringLiteral("Impostazioni"));

    auto *group = new QButtonGroup(this);
    for (int style = 0; style < HtmlCodePictures::CounterStyleCount; ++style) {
        auto *option = new QRadioButton(this);
        option->setObjectName(QStringLiteral("optStyle%1").arg(style));
        const QPixmap digits = HtmlCodePictures::CounterStyle(style);
        option->setIcon(QIcon(digits));
        option->setIconSize(digits.size());
        place(*option, QRect(StyleLeft, StyleTop + style * StyleStep, StyleWidth, StyleHeight));
        group->addButton(option, style);
        // The position in this list is the style number that Style() and setStyle() work with, so
        // the options must be appended in style order.
        m_styles.append(option);
    }

    auto *digitsLabel = new QLabel(QStringLiteral("Numero cifre da visualizzare:"), this);
    place(*digitsLabel, digitsLabelTwips);
    place(*m_digits, digitsBoxTwips);
    m_digits->setRange(0, MaxDigits);
    digitsLabel->setBuddy(&m_digits->box());

    auto *pathLabel = new QLabel(QStringLiteral("Percorso locale del file fpCount.exe (vedi Guida):"), this);
    place(*pathLabel, pathLabelTwips);
    m_path->setObjectName(QStringLiteral("txtPath"));
    place(*m_path, pathBoxTwips);
    FilterTextField(*m_path, KeyFilterValidator::FileNameRefused);
    SelectAllOnFocus(*m_path);

    placeButtons(okTwips, cancelTwips);
    // Each call links one pair, and the chain is built from front to back because a later call can
    // undo an earlier link.
    setTabOrder(m_styles.last(), &m_digits->box());
    setTabOrder(&m_digits->box(), m_path);
    setTabOrder(m_path, &okButton());
    setTabOrder(&okButton(), &cancelButton());
}

int HitCounterDialog::Style() const
{
    // A list of QRadioButton pointers does not convert to one of QAbstractButton pointers, so it
    // is copied item by item, in the same order.
    QList<QAbstractButton *> options;
    for (QRadioButton *each : m_styles)
        options.append(each);
    return GetOptionIndex(options);
}

void HitCounterDialog::setStyle(int style)
{
    // A number outside the list leaves the present selection as it is.
    if (style >= 0 && style < m_styles.size())
        m_styles.at(style)->setChecked(true);
}

int HitCounterDialog::Digits() const
{
    return m_digits->value();
}

void HitCounterDialog::setDigits(int digits)
{
    m_digits->setValue(digits);
}

QString HitCounterDialog::Path() const
{
    return m_path->text();
}

void HitCounterDialog::setPath(const QString &path)
{
    // Setting text from code is not refused as typing is, so the same forbidden characters are
    // taken out here first.
    m_path->setText(KeyFilterValidator::Filtered(path, KeyFilterValidator::FileNameRefused));
}
