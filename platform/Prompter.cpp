#include "Prompter.h"

#include "MessageBoxPrompter.h"

namespace {

Prompter *&installedPrompter()
{
    static Prompter *prompter = nullptr;
    return prompter;
}

} // namespace

void Prompter::inform(const QString &text, Icon icon)
{
    ask({icon, text, Buttons::Ok, {}});
}

Prompter::Answer Prompter::question(const QString &text, Buttons buttons)
{
    return ask({Icon::Question, text, buttons, {}});
}

Prompter &Prompter::current()
{
    if (installedPrompter())
        return *installedPrompter();
    static MessageBoxPrompter standard;
    return standard;
}

void Prompter::install(Prompter *prompter)
{
    installedPrompter() = prompter;
}
