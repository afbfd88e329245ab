/*
 * Turns a target into one URL and hands it to the current Opener. An invalid or empty URL is not
 * passed on; that case and an open that returns false both call notStarted at once, while the
 * opener also receives the callback for a failure it learns of later.
 */
#include "ShellOpen.h"

#include "CurrentFolder.h"
#include "Opener.h"
#include "Prompter.h"
#include "UiTexts.h"

#include <QRegularExpression>

namespace {

constexpr int BrowserNotStarted = 11;

bool startsWithScheme(const QString &target)
{
    // Two letters at least, so that nothing that looks like a drive letter counts.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

} // namespace

QUrl ShellTarget(const QString &target)
{
    const QString trimmed = target.trimmed();
    // Blanks alone give an empty URL, which ShellOpen reports as not started.
    if (trimmed.isEmpty())
        return {};
    if (startsWithScheme(trimmed))
        return QUrl(trimmed, QUrl::TolerantMode);
    return QUrl::fromLocalFile(CurrentFolder::resolve(trimmed));
}

void ShellOpen(const QString &target)
{
    ShellOpen(target, TellNotStarted);
}

void ShellOpen(const QString &target, const std::function<void()> &notStarted)
{
    const QUrl url = ShellTarget(target);
    if (!url.isValid() || url.isEmpty() || !Opener::current().open(url, notStarted))
        notStarted();
}

void TellNotStarted()
{
    Prompter::current().warn(GetResText(BrowserNotStarted));
}
