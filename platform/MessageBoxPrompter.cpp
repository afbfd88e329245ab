/*
 * Turns a Message into a modal Qt message box and the pressed button back into an Answer. ask()
 * has MessageBox() build the box, runs it and maps its result through fromQtButton(). Building is
 * separate from running, so a box can be had without blocking on exec().
 */
#include "MessageBoxPrompter.h"

#include "ProgramTitle.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon toQtIcon(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Information: return QMessageBox::Information;
    case Prompter::Icon::Warning: return QMessageBox::Warning;
    case Prompter::Icon::Critical: return QMessageBox::Critical;
    case Prompter::Icon::Question: return QMessageBox::Question;
    case Prompter::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQtButtons(Prompter::Buttons buttons)
{
    switch (buttons) {
    case Prompter::Buttons::Ok: return QMessageBox::Ok;
    case Prompter::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Prompter::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Prompter::Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Prompter::Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case Prompter::Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

Prompter::Answer fromQtButton(int button)
{
    switch (button) {
    case QMessageBox::Yes: return Prompter::Answer::Yes;
    case QMessageBox::No: return Prompter::Answer::No;
    case QMessageBox::Retry: return Prompter::Answer::Retry;
    case QMessageBox::Abort: return Prompter::Answer::Abort;
    case QMessageBox::Ignore: return Prompter::Answer::Ignore;
    case QMessageBox::Ok: return Prompter::Answer::Ok;
    // Takes in QMessageBox::Cancel and whatever other value exec() may return, so an unforeseen
    // result never passes for consent.
    default: return Prompter::Answer::Cancel;
    }
}

// The messages break lines the Windows way ("path\r\rtext"); a Qt label
// only breaks at "\n".
QString withLineFeeds(QString text)
{
    // Pairs go first: were single returns replaced before them, "a\r\nb" would become "a\n\nb" and
    // show an empty line. "path\r\rtext" holds no pair and keeps its blank line as "\n\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

std::unique_ptr<QMessageBox> MessageBoxPrompter::MessageBox(const Message &message, QWidget *parent)
{
    const QString title = message.title.isEmpty() ? ProgramTitle() : message.title;
    return std::make_unique<QMessageBox>(toQtIcon(message.icon), title, withLineFeeds(message.text),
                                         toQtButtons(message.buttons), parent);
}

Prompter::Answer MessageBoxPrompter::ask(const Message &message)
{
    // activeWindow() is null when no window of the program has the focus; the box then stands
    // without a parent. The unique_ptr deletes the box on return, so none pile up under a living
    // parent.
    const std::unique_ptr<QMessageBox> box = MessageBox(message, QApplication::activeWindow());
    // Lives from before exec() until after its result is mapped, so it spans the whole time the
    // box is open.
    AnswerPointer pointer;
    return fromQtButton(box->exec());
}

// The default prompter lives here, with the message boxes, so that the
// interface knows nothing of them.
Prompter &Prompter::current()
{
    // Asked at each call, so an installed prompter takes effect at once, even after the standard
    // one was built.
    if (Prompter *prompter = installed())
        return *prompter;
    static MessageBoxPrompter standard;
    return standard;
}
