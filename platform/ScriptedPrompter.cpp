#include "ScriptedPrompter.h"

Prompter::Answer ScriptedPrompter::ask(const Message &message)
{
    m_shown.append(message);
    return m_script.isEmpty() ? m_fallback : m_script.takeFirst();
}

std::optional<QColor> ScriptedPrompter::chooseColor(const QColor &initial, QList<QColor> &customColors)
{
    m_colorRequests.append(initial);
    if (m_colorScript.isEmpty())
        return std::nullopt;
    const ColorAnswer answer = m_colorScript.takeFirst();
    if (answer.chosen && !answer.customColors.isEmpty())
        customColors = answer.customColors;
    return answer.chosen;
}

std::optional<QString> ScriptedPrompter::chooseFolder(const FolderRequest &request)
{
    m_folderRequests.append(request);
    return m_folderScript.isEmpty() ? std::nullopt : m_folderScript.takeFirst();
}
