/*
 * ShowHelp keeps one help window for the program: it checks that the topic has a page, makes or
 * reuses the window, puts it over the right owner and then loads the page. Pages and their
 * resources go through HelpBrowser, which asks HelpBook whether the resolved file is in the
 * folder. The window watches its owner through an event filter, so that it can move to the main
 * window when a dialog goes away.
 */
#include "HelpWindow.h"

#include "AppError.h"
#include "ProgramTitle.h"
#include "ProgramWindow.h"
#include "Prompter.h"
#include "UiTexts.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QWindow>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int HelpLoadFailed = 12;
const QSize windowSize(660, 540);
// A title bar and borders, until the window manager has said what its are.
const QMargins usualFrame(6, 30, 6, 6);

// A browser that shows and loads nothing from outside the help folder.
class HelpBrowser : public QTextBrowser
{
public:
    HelpBrowser(const HelpBook &book, QWidget *parent)
        : QTextBrowser(parent)
        , m_book(book)
    {
        setOpenExternalLinks(false);
    }

    QVariant loadResource(int type, const QUrl &name) override
    {
        // An empty result leaves the resource missing from the page, while the page itself is
        // still shown.
        if (!m_book.contains(resolved(name)))
            return {};
        return QTextBrowser::loadResource(type, name);
    }

protected:
    // setSource ends here, so a followed link and showTopic pass the same test; a refused URL
    // leaves the current page in place.
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override
    {
        const QUrl url = resolved(name);
        if (m_book.contains(url))
            QTextBrowser::doSetSource(url, type);
    }

private:
    QUrl resolved(const QUrl &name) const
    {
        // A link "1001.html" on "/help/1000.html" becomes "/help/1001.html". The first page has
        // nothing to resolve against, so it must come as a full file URL, as showTopic and
        // showContents give it.
        const QUrl url = source().isEmpty() ? name : source().resolved(name);
        return url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery);
    }

    // Refers to the window's m_book, which is declared before m_browser and so is built first.
    const HelpBook &m_book;
};

QPointer<HelpWindow> &openWindow()
{
    // The pointer turns null by itself when a closed window is deleted, so the next ShowHelp makes
    // a new one.
    static QPointer<HelpWindow> window;
    return window;
}

} // namespace

HelpWindow::HelpWindow(HelpBook book, QWidget *parent)
    // A dialog's kind of window, which the desktop keeps over the window it
    // belongs to, with the buttons of an ordinary one.
    : QWidget(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , m_book(std::move(book))
    , m_browser(new HelpBrowser(m_book, this))
    , m_back(new QPushButton(QStringLiteral("&Indietro"), this))
    , m_forward(new QPushButton(QStringLiteral("A&vanti"), this))
    , m_contents(new QPushButton(QStringLiteral("&Sommario"), this))
{
    setWindowTitle(QStringLiteral("Guida di ") + ProgramTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    // Help left open does not keep the program running once its other windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_browser->setObjectName(QStringLiteral("browser"));
    m_back->setObjectName(QStringLiteral("back"));
    m_forward->setObjectName(QStringLiteral("forward"));
    m_contents->setObjectName(QStringLiteral("contents"));
    // Both stay off until the browser's history signals, connected below, turn them on.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addWidget(m_contents);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_contents, &QPushButton::clicked, this, &HelpWindow::showContents);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QPushButton::setEnabled);
    resize(windowSize);
}

void HelpWindow::showTopic(int topic)
{
    m_browser->setSource(QUrl::fromLocalFile(m_book.topicPath(topic)));
}

void HelpWindow::showContents()
{
    m_browser->setSource(QUrl::fromLocalFile(m_book.indexPath()));
}

QUrl HelpWindow::source() const
{
    return m_browser->source();
}

QTextBrowser &HelpWindow::browser() const
{
    return *m_browser;
}

void HelpWindow::stayOver(QWidget *owner)
{
    QWidget *window = owner ? owner->window() : nullptr;
    // The same owner again changes nothing and spares a visible window the hide and show below.
    if (window == m_owner)
        return;
    if (m_owner)
        m_owner->removeEventFilter(this);
    m_owner = window;
    if (m_owner)
        m_owner->installEventFilter(this);
    // A window that is another's transient stays above it, and a modal
    // window does not block its transients.
    create();
    // windowHandle is null until create has made the native window, so the order matters.
    windowHandle()->setTransientParent(m_owner ? m_owner->windowHandle() : nullptr);
    // The desktop reads the window it stands over when it is shown.
    if (isVisible()) {
        hide();
        show();
    }
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The owner's hiding is only observed: the event still goes on to it. The main window is left
    // out, as there is no other window to move to.
    if (watched == m_owner && event->type() == QEvent::Hide && m_owner != MainWindow())
        stayOver(MainWindow());
    return QWidget::eventFilter(watched, event);
}

QRect HelpWindowPlace(const QRect &available, const QRect &owner, const QSize &wanted, const QMargins &frame)
{
    // On an area of 640 by 480 with usualFrame, the room is 628 by 444. A wanted 660 by 540 is cut
    // to that, and with its frame fills the area exactly.
    const QSize room = available.size().shrunkBy(frame);
    // At least one pixel each way, even where the frame alone is larger than the area.
    const QSize size = wanted.boundedTo(room).expandedTo(QSize(1, 1));
    const QPoint middle = owner.isValid() ? owner.center() : available.center();
    QRect outer(QPoint(0, 0), size.grownBy(frame));
    outer.moveCenter(middle);
    // Inside the area: the top left corner wins where the window is too big.
    outer.moveRight(std::min(outer.right(), available.right()));
    outer.moveBottom(std::min(outer.bottom(), available.bottom()));
    outer.moveLeft(std::max(outer.left(), available.left()));
    outer.moveTop(std::max(outer.top(), available.top()));
    // The caller's setGeometry takes the rectangle without the frame, so the frame comes off again
    // after placing.
    return outer.marginsRemoved(frame);
}

namespace {

// A new help window goes over the program's window, wholly on its screen.
void placeNewWindow(HelpWindow &window)
{
    const QWidget *owner = MainWindow();
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A hidden main window gives an empty rectangle, which centres the help on the screen.
    const QRect ownerFrame = owner && owner->isVisible() ? owner->frameGeometry() : QRect();
    window.setGeometry(HelpWindowPlace(screen->availableGeometry(), ownerFrame, windowSize, usualFrame));
}

} // namespace

void ShowHelp(int topic)
{
    QPointer<HelpWindow> &window = openWindow();
    if (topic == CloseAllHelp) {
        if (window) {
            // Deletion waits for the event loop, so the window goes from sight now, and the
            // pointer is cleared at once so that no later call reuses a window about to be
            // deleted.
            window->hide();
            window->deleteLater();
            window = nullptr;
        }
        return;
    }
    const HelpBook book;
    const QString page = book.topicPath(topic);
    // Tested before the window is touched, so a missing page leaves open help as it was.
    if (!QFileInfo(page).isFile()) {
        Prompter::current().warn(page + QStringLiteral("\r\r") + GetResText(HelpLoadFailed)
                                 + AppError::standardDescription(AppError::FileNotFound));
        return;
    }
    if (!window) {
        window = new HelpWindow(book);
        placeNewWindow(*window);
    }
    QWidget *modal = QApplication::activeModalWidget();
    // Done before show, so that a new window already has its owner when it first appears.
    window->stayOver(modal ? modal : MainWindow());
    window->showTopic(topic);
    window->show();
    // show does nothing for a window already visible, so it is brought to the front here.
    window->raise();
    window->activateWindow();
}

HelpWindow *OpenHelpWindow()
{
    return openWindow();
}
