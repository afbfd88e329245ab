/*
 * Turns whatever a command throws into one line of text and shows it in a critical box through the
 * current Prompter.
 */
#include "ErrorBox.h"

#include "AppError.h"
#include "Prompter.h"
#include "ViewerFormats.h"
#include "WaitCursor.h"

#include <optional>

namespace {

const QString ErrorBoxTitle = QStringLiteral("Rozozuze");

// What command threw, as its reader should read it; nothing when it ran through.
std::optional<QString> failureOf(const std::function<void()> &command)
{
    // The handlers are tried in order, so an AppError keeps its own description before the general
    // ones get a turn.
    try {
        command();
    } catch (const AppError &error) {
        return error.description();
    } catch (const std::exception &error) {
        return ErrorState::from(error).description;
    } catch (...) {
        return AppError::standardDescription(AppError::InvalidCall);
    }
    return std::nullopt;
}

} // namespace

namespace ErrorBox {

void Show(const QString &message)
{
    Prompter::current().ask(
        {Prompter::Icon::Critical, ViewerFormats::ErrorBoxText(message), Prompter::Buttons::Ok, ErrorBoxTitle});
}

bool Run(const std::function<void()> &command, const std::function<void()> &afterwards)
{
    std::optional<QString> failure;
    {
        // The inner scope ends the hourglass before afterwards and the box run.
        WaitCursor wait;
        failure = failureOf(command);
    }
    if (afterwards)
        afterwards();
    if (failure)
        Show(*failure);
    return !failure;
}

} // namespace ErrorBox
