/*
 * Sets up what the hosted editors have in common: back colour, font, a title label and an
 * explanation label below it. The constructor gives the title its fixed place, while the
 * explanation gets its place and height only in setTexts, because they depend on the text.
 */
#include "HostedEditor.h"

#include "ControlColors.h"
#include "FramePictures.h"
#include "Twips.h"
#include "WindowHelpers.h"

#include <QLabel>

namespace {

constexpr double TitlePoints = 14.25;
const QRect titleTwips(0, 0, 9180, 345);
const QPoint explanationTwips(0, 540);
constexpr int ExplanationWidthTwips = 9120;

} // namespace

HostedEditor::HostedEditor(QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
    , m_explanation(new QLabel(this))
{
    // Fonts pass down to child widgets, so the explanation label, which sets none of its own,
    // takes this one.
    setFont(WindowFont());
    QPalette shade = palette();
    shade.setColor(QPalette::Window, ControlColor(EditorBackColor));
    setPalette(shade);
    // A plain child widget doesn't paint its palette's Window colour unless this is on.
    setAutoFillBackground(true);

    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setFont(WindowFont(TitlePoints));
    // Keeps Qt from reading text that looks like markup as rich text.
    m_title->setTextFormat(Qt::PlainText);
    QPalette titleShade = m_title->palette();
    titleShade.setColor(QPalette::WindowText, FramePictures::AccentDark);
    m_title->setPalette(titleShade);
    place(*m_title, titleTwips);

    m_explanation->setObjectName(QStringLiteral("lblPanel"));
    m_explanation->setTextFormat(Qt::PlainText);
    m_explanation->setWordWrap(true);
    m_explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void HostedEditor::setTexts(const QString &title, const QString &explanation)
{
    m_title->setText(title);
    m_explanation->setText(explanation);
    const QPoint topLeft = TwipsToPixel(explanationTwips);
    const int width = TwipsToPixel(ExplanationWidthTwips);
    // The height is asked for after setText, since heightForWidth measures the wrapped text the
    // label holds at that moment.
    m_explanation->setGeometry(topLeft.x(), topLeft.y(), width, m_explanation->heightForWidth(width));
}

void HostedEditor::place(QWidget &child, const QRect &twips)
{
    child.setGeometry(TwipsToPixels(twips));
}
