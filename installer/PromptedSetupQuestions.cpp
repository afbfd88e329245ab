/*
 * Turns each setup question into one request to the current prompter and maps the button pressed
 * back to the caller's terms. No state is kept between calls.
 */
#include "PromptedSetupQuestions.h"

#include "Prompter.h"

namespace {

Prompter::Icon iconOf(SetupQuestions::Notice notice)
{
    switch (notice) {
    case SetupQuestions::Notice::Information: return Prompter::Icon::Information;
    case SetupQuestions::Notice::Warning: return Prompter::Icon::Warning;
    case SetupQuestions::Notice::Critical: return Prompter::Icon::Critical;
    }
    // Reached only with a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new notice is left out.
    return Prompter::Icon::Warning;
}

} // namespace

void PromptedSetupQuestions::tell(Notice notice, const QString &message)
{
    Prompter::current().ask({iconOf(notice), message, Prompter::Buttons::Ok, {}});
}

SetupQuestions::FaultAnswer PromptedSetupQuestions::askAfterFault(const QString &message)
{
    switch (Prompter::current().ask({Prompter::Icon::Warning, message, Prompter::Buttons::AbortRetryIgnore, {}})) {
    case Prompter::Answer::Abort: return FaultAnswer::Abort;
    case Prompter::Answer::Retry: return FaultAnswer::Retry;
    // Any answer other than Abort or Retry counts as Ignore.
    default: return FaultAnswer::Ignore;
    }
}

bool PromptedSetupQuestions::askRetry(const QString &message)
{
    // Only Retry gives true, so a caller that loops on this stops at any other answer.
    return Prompter::current().ask({Prompter::Icon::Warning, message, Prompter::Buttons::RetryCancel, {}})
        == Prompter::Answer::Retry;
}

bool PromptedSetupQuestions::confirm(const QString &question, Choice choice)
{
    // The accepting button differs by choice: Ok here, Yes below.
    if (choice == Choice::OkCancel)
        return Prompter::current().ask({Prompter::Icon::Question, question, Prompter::Buttons::OkCancel, {}})
            == Prompter::Answer::Ok;
    return Prompter::current().ask({Prompter::Icon::Question, question, Prompter::Buttons::YesNo, {}})
        == Prompter::Answer::Yes;
}
