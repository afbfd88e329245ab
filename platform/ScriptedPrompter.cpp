#include "ScriptedPrompter.h"

Prompter::Answer ScriptedPrompter::ask(const Message &message)
{
    m_shown.append(message);
    return m_script.isEmpty() ? m_fallback : m_script.takeFirst();
}
