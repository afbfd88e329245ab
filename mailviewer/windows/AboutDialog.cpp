/*
 * Builds a fixed-size about box from finished texts and answers the mouse on some of its parts.
 * ShowAboutBox collects the texts, constructs the box and hands it to the Prompter. The
 * constructor lays out a header and a white body at pixel positions inside a black window, then
 * installs the dialog as event filter on the header and several labels. eventFilter turns what
 * those widgets receive into an underline, an opened link or a window move, telling them apart by
 * the pointers the constructor stored.
 */
#include "AboutDialog.h"

#include "Opener.h"
#include "Prompter.h"
#include "ViewerPictures.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QWindow>

namespace {

constexpr QSize BoxSize(397, 281);
constexpr int FrameWidth = 2;
constexpr int HeaderHeight = 46;
const QColor CommentColor(0x00, 0x00, 0x80);

// The parent owns the label; the object name is the key by which AboutDialog::label() finds it
// later.
QLabel *placedLabel(QWidget *parent, const QString &name, const QString &text, const QRect &place)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

void placeLine(QWidget *parent, int x, int y, int width)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(x, y, width, 2);
}

// The colours of the maker's "NeoSky" buttons: a light sky gradient that
// deepens under the mouse.
const char *const OkButtonStyle = R"(
QPushButton {
    color: #0B2F5B; border: 1px solid #4F86C6; border-radius: 3px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:0.5 #DDEEFF, stop:1 #A9CEF5);
}
QPushButton:hover {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #F2F9FF, stop:0.5 #C4E1FF, stop:1 #86B9EF);
}
QPushButton:pressed {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #86B9EF, stop:1 #DDEEFF);
}
QPushButton:focus { border: 1px solid #1F5FA8; }
)";

} // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// Tooltip and click both take the address from here and cannot disagree.
const QUrl &AboutDialog::MakerMailUrl()
{
    static const QUrl url(QStringLiteral("mailto:rozozuze@tarsk.example"));
    return url;
}

const QUrl &AboutDialog::MakerWebUrl()
{
    static const QUrl url(QStringLiteral("https://www.tarsk.example/rozozuze/"));
    return url;
}

AboutDialog::AboutDialog(const AboutTexts &texts, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setWindowTitle(QStringLiteral("About..."));
    setFixedSize(BoxSize);
    QFont boxFont(QStringLiteral("MS Sans Serif"));
    boxFont.setPixelSize(11);
    setFont(boxFont);
    setAutoFillBackground(true);
    // The black shows wherever no child paints a background: in the header, which fills none of
    // its own, and in the two-pixel edge around header and body, which serves as the window's
    // frame.
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    // The header strip.
    auto *header = new QWidget(this);
    header->setGeometry(FrameWidth, FrameWidth, BoxSize.width() - 2 * FrameWidth, HeaderHeight);
    auto *icon = new QLabel(header);
    icon->setPixmap(ViewerPictures::applicationPixmap(32));
    icon->setGeometry(9, 7, 32, 32);
    QLabel *product = placedLabel(header, QStringLiteral("lproduct"), texts.product, QRect(48, 7, 320, 32));
    QFont productFont(QStringLiteral("MS Sans Serif"));
    productFont.setPixelSize(13);
    productFont.setBold(true);
    product->setFont(productFont);
    product->setStyleSheet(QStringLiteral("color: white;"));
    product->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);

    // The white body.
    auto *body = new QWidget(this);
    // The body takes what frame and header leave: y = 2 + 46 = 48 and height = 281 - 4 - 46 = 231,
    // so it ends at 279 and two black pixels remain below it.
    body->setGeometry(FrameWidth, FrameWidth + HeaderHeight, BoxSize.width() - 2 * FrameWidth,
                      BoxSize.height() - 2 * FrameWidth - HeaderHeight);
    // Without the fill the dialog's black would show through behind black text. The text colour is
    // set along with the white because a dark desktop theme may supply a light one.
    body->setAutoFillBackground(true);
    QPalette white = body->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    body->setPalette(white);
    const int bodyWidth = body->width();
    QLabel *description = placedLabel(body, QStringLiteral("lDesc"), texts.description, QRect(10, 7, bodyWidth - 20, 16));
    QLabel *version = placedLabel(body, QStringLiteral("lVer"), texts.version, QRect(10, 27, bodyWidth - 20, 16));
    placeLine(body, 11, 55, 371);
    QLabel *comment = placedLabel(body, QStringLiteral("lComment"), texts.comment, QRect(10, 63, 336, 52));
    comment->setWordWrap(true);
    comment->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    QPalette navy = comment->palette();
    navy.setColor(QPalette::WindowText, CommentColor);
    comment->setPalette(navy);
    placeLine(body, 11, 121, 371);
    placedLabel(body, QStringLiteral("lOS"), texts.os, QRect(10, 129, bodyWidth - 20, 14));
    placedLabel(body, QStringLiteral("lCPU"), texts.cpu, QRect(10, 143, bodyWidth - 20, 14));
    placedLabel(body, QStringLiteral("lMem"), texts.memory, QRect(10, 157, bodyWidth - 20, 14));
    placeLine(body, 11, 175, 371);

    m_logo = new QLabel(body);
    m_logo->setObjectName(QStringLiteral("Image1"));
    m_logo->setPixmap(ViewerPictures::makerLogo());
    m_logo->setGeometry(11, 185, 76, 38);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->setToolTip(MakerWebUrl().toString());
    // A QLabel has no clicked signal, so its clicks are picked up in eventFilter.
    m_logo->installEventFilter(this);

    // The text is right-aligned and ends at x = 95 + 200 = 295, eight pixels before the OK button
    // at 303.
    m_copyright = placedLabel(body, QStringLiteral("lCopy"), texts.copyright, QRect(95, 197, 200, 14));
    QFont smallFont(QStringLiteral("DejaVu Sans"));
    smallFont.setPixelSize(9);
    m_copyright->setFont(smallFont);
    m_copyright->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_copyright->setCursor(Qt::PointingHandCursor);
    m_copyright->setToolTip(MakerMailUrl().toString(QUrl::RemoveScheme));
    m_copyright->installEventFilter(this);

    m_ok = new QPushButton(QStringLiteral("OK"), body);
    m_ok->setGeometry(303, 192, 75, 25);
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_ok->setCursor(Qt::PointingHandCursor);
    m_ok->setStyleSheet(QString::fromLatin1(OkButtonStyle));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    // Pressing one of these moves the window, which has no title bar to take hold of. The version
    // label needs its own entry because it lies in the body, which is not a handle.
    m_dragHandles = {header, icon, product, version};
    for (QWidget *handle : m_dragHandles)
        handle->installEventFilter(this);
    (void)description;
}

// Searches children at any depth, so labels inside header and body are found; an unknown name
// gives null.
QLabel *AboutDialog::label(const QString &name) const
{
    return findChild<QLabel *>(name);
}

// Sees the events of the watched children before they do. Hovers and link clicks still go on to
// the base class; a press that starts a window move is swallowed.
bool AboutDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_copyright && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        QFont font = m_copyright->font();
        font.setUnderline(event->type() == QEvent::Enter);
        m_copyright->setFont(font);
    }
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_copyright)
            (void)Opener::current().open(MakerMailUrl());
        else if (watched == m_logo)
            (void)Opener::current().open(MakerWebUrl());
    }
    // The type is tested before the cast, which is valid for mouse events alone. windowHandle() is
    // null until the dialog has a native window. After startSystemMove the window system carries
    // the drag, so mouse moves need no handling here.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && m_dragHandles.contains(qobject_cast<QWidget *>(watched)) && windowHandle()) {
        windowHandle()->startSystemMove();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutDialog::ShowAboutBox(AboutTexts::Language language, const QString &comment, QWidget *parent)
{
    // Override cursors stack, so this one needs exactly one restore on either path: before the
    // exception travels on, or before the box opens, which would otherwise show the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AboutTexts texts;
    try {
        texts = AboutTexts::From(AboutTexts::OfThisProgram(language, comment));
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    AboutDialog box(texts, parent);
    // Centres the box on a top-level parent. A parent at (100, 100) sized 800 x 600 has its centre
    // at (499, 399), the box has its own at (198, 140), so it moves to (301, 259).
    if (parent)
        box.move(parent->geometry().center() - box.rect().center());
    Prompter::current().showModal(box);
}
