/*
 * Shows an information message with a check box for not seeing it again. The constructor creates
 * the controls, adds a help button only for a topic of 1 or more, and then calls layOut(), which
 * stacks everything from the top down and fixes the window size to fit the message. The box stores
 * nothing itself: its caller reads turnOffTicked() after it closes and acts on the tick.
 */
#include "NoticeDialog.h"

#include "HelpWindow.h"
#include "ProgramTitle.h"
#include "Twips.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Places and sizes in twips.
constexpr int ClientWidth = 6000;
constexpr int CaptionLeft = 1020;
constexpr int CaptionTop = 300;
constexpr int CaptionWidth = 4515;
constexpr int ButtonWidth = 1130;
constexpr int ButtonHeight = 360;
constexpr int OkLeftBesideHelp = 1860;
constexpr int HelpLeft = 3090;
constexpr int Spacing = 240;
constexpr int BottomMargin = 120;

// Holds a letter outside ASCII, hence the fromUtf8 where the check box is made.
const char *const RepeatCaption = "Non visualizzare più questo messaggio";

} // namespace

NoticeDialog::NoticeDialog(QWidget *owner, const QString &text, int helpTopic)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_helpTopic(helpTopic)
    , m_caption(new QLabel(text, this))
    , m_repeat(new QCheckBox(QString::fromUtf8(RepeatCaption), this))
    , m_ok(new QPushButton(QStringLiteral("&Ok"), this))
{
    setWindowTitle(ProgramTitle());
    // The help window opened from the box must stay usable while it is up.
    setWindowModality(Qt::WindowModal);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setWordWrap(true);
    m_repeat->setObjectName(QStringLiteral("repeat"));
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // Below 1, m_help stays null, which layOut() tests to place the buttons.
    if (m_helpTopic >= 1) {
        m_help = new QPushButton(QStringLiteral("&?"), this);
        m_help->setObjectName(QStringLiteral("help"));
        m_help->setAutoDefault(false);
        connect(m_help, &QPushButton::clicked, this, [this] { ShowHelp(m_helpTopic); });
    }
    layOut();
}

bool NoticeDialog::turnOffTicked() const
{
    return m_repeat->isChecked();
}

void NoticeDialog::layOut()
{
    const int captionWidth = TwipsToPixel(CaptionWidth);
    // The wrapped height of the message decides where all the rest goes. At 15 twips to the pixel,
    // a caption 26 high runs from 20 to 46, the check box starts at 62 and, if 17 high, ends at
    // 79; the buttons start at 95, are 24 high, and a margin of 8 makes the window 127 high.
    const int captionHeight = m_caption->heightForWidth(captionWidth);
    m_caption->setGeometry(TwipsToPixel(CaptionLeft), TwipsToPixel(CaptionTop), captionWidth, captionHeight);

    const int spacing = TwipsToPixel(Spacing);
    // No layout manager sizes the check box, so it must take its own size before its bottom edge
    // is used below.
    m_repeat->adjustSize();
    m_repeat->move(TwipsToPixel(CaptionLeft), m_caption->geometry().bottom() + 1 + spacing);

    const QSize button = TwipsToPixel(QSize(ButtonWidth, ButtonHeight));
    const int buttonTop = m_repeat->geometry().bottom() + 1 + spacing;
    const int width = TwipsToPixel(ClientWidth);
    if (m_help) {
        m_ok->setGeometry(QRect(QPoint(TwipsToPixel(OkLeftBesideHelp), buttonTop), button));
        m_help->setGeometry(QRect(QPoint(TwipsToPixel(HelpLeft), buttonTop), button));
    } else {
        // A lone Ok is centred: in a width of 400, a button of 75 starts at 162.
        m_ok->setGeometry(QRect(QPoint((width - button.width()) / 2, buttonTop), button));
    }
    setFixedSize(width, buttonTop + button.height() + TwipsToPixel(BottomMargin));
}

void NoticeDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    PaintInformationIcon(*this);
}
