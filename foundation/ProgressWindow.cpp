/*
 * Lays out a fixed-size window from places given in twips and converted to pixels, then changes
 * only its texts, its bar and the split between the two labels. The setters are called by whoever
 * runs the work, and the texts are repainted at once because that work may keep the event loop
 * from running. Control flows back by one route: Esc raises the abort flag on the shared target.
 */
#include "ProgressWindow.h"

#include "AbortTarget.h"
#include "NumberText.h"
#include "ProgramTitle.h"
#include "Twips.h"
#include "WindowHelpers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

namespace {

// Places and sizes in twips.
const QSize clientSize(5970, 1185);
const QRect messagePlace(240, 300, 4290, 195);
const QRect sizePlace(4620, 300, 1050, 195);
const QRect barPlace(240, 600, 5415, 255);
const QRect framePlace(120, 120, 5715, 915);

constexpr int SizeGap = 90; // between the status line and the size, twips
constexpr int BarMaximum = 100;
constexpr qint64 BytesPerKB = 1024;

QLabel *transparentLabel(QWidget *parent, const QRect &place, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setGeometry(TwipsToPixels(place));
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace

ProgressWindow::ProgressWindow(AbortTarget &abortTarget, QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_abortTarget(abortTarget)
    , m_message(transparentLabel(this, messagePlace, Qt::AlignLeft))
    , m_size(transparentLabel(this, sizePlace, Qt::AlignRight))
    , m_bar(new QProgressBar(this))
{
    setWindowTitle(ProgramTitle());
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(TwipsToPixel(clientSize));
    m_message->setObjectName(QStringLiteral("message"));
    m_size->setObjectName(QStringLiteral("size"));
    m_bar->setObjectName(QStringLiteral("bar"));
    m_bar->setGeometry(TwipsToPixels(barPlace));
    m_bar->setRange(0, BarMaximum);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    DrawFrame(*this, framePlace, QString());
    // Comes after setFixedSize, because centring reads the window's own size.
    centreOn(owner);
}

void ProgressWindow::centreOn(const QWidget *owner)
{
    if (!owner) {
        CenterForm(*this);
        return;
    }
    // The owner may be a control inside a window, so its top-level window is the one measured.
    // With that window at left 100 and 1000 wide, a progress window 400 wide goes to 100 + 600 / 2
    // = 400.
    const QRect frame = owner->window()->frameGeometry();
    const QSize own = frameGeometry().size();
    move(frame.left() + (frame.width() - own.width()) / 2, frame.top() + (frame.height() - own.height()) / 2);
}

void ProgressWindow::setMessage(const QString &message)
{
    m_message->setText(message);
    m_message->repaint();
}

QString ProgressWindow::message() const
{
    return m_message->text();
}

void ProgressWindow::setMaximum(int maximum)
{
    m_bar->setMaximum(maximum);
}

void ProgressWindow::setValue(int value)
{
    m_bar->setValue(value);
}

int ProgressWindow::value() const
{
    return m_bar->value();
}

int ProgressWindow::maximum() const
{
    return m_bar->maximum();
}

void ProgressWindow::setTransferred(qint64 sentBytes, qint64 totalBytes)
{
    m_size->setText(TransferSizeText(sentBytes, totalBytes));
    // A size wider than its place grows to the left, and the status line
    // gives way to it.
    const QRect place = TwipsToPixels(sizePlace);
    // Starts from the original place each time, so the label shrinks back when a shorter text
    // follows a long one.
    const int width = std::max(place.width(), m_size->sizeHint().width());
    // QRect's right() is left + width - 1, hence the + 1. For a place at 308 and 70 wide, a text
    // needing 90 starts at 378 - 90 = 288, its right edge unmoved.
    m_size->setGeometry(place.right() + 1 - width, place.y(), width, place.height());
    const QRect message = TwipsToPixels(messagePlace);
    // The status line keeps its full width unless the size label, less the gap, reaches into it;
    // it is measured after that label has moved.
    m_message->setGeometry(message.x(), message.y(),
                           std::min(message.width(), m_size->x() - TwipsToPixel(SizeGap) - message.x()),
                           message.height());
    m_size->repaint();
}

QString ProgressWindow::sizeText() const
{
    return m_size->text();
}

// Sets the flag and nothing more: the window stays open, and stopping is left to the code that
// reads the target.
void ProgressWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        m_abortTarget.setAbort(true);
}

// 1536 bytes sent of 5000 gives "1/4 KB", and anything under 1024 bytes shows as 0.
QString TransferSizeText(qint64 sentBytes, qint64 totalBytes)
{
    return FormatGroupedNumber(sentBytes / BytesPerKB) + QLatin1Char('/') + FormatGroupedNumber(totalBytes / BytesPerKB)
           + QStringLiteral(" KB");
}
