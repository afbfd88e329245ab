/*
 * Answers each prompt without a user: the request is recorded first, then the next scripted answer
 * is taken from the front of its queue, or a default when that queue is empty.
 */
#include "ScriptedPrompter.h"

#include <QCoreApplication>
#include <QDialog>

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
    // A cancelled answer leaves the caller's custom colours alone, even if the script supplied
    // some.
    if (answer.chosen && !answer.customColors.isEmpty())
        customColors = answer.customColors;
    return answer.chosen;
}

std::optional<QString> ScriptedPrompter::chooseFolder(const FolderRequest &request)
{
    m_folderRequests.append(request);
    return m_folderScript.isEmpty() ? std::nullopt : m_folderScript.takeFirst();
}

QStringList ScriptedPrompter::openFiles(const OpenFileRequest &request)
{
    m_openRequests.append(request);
    return m_openAnswers.isEmpty() ? QStringList() : m_openAnswers.takeFirst();
}

QString ScriptedPrompter::saveFile(const SaveFileRequest &request)
{
    m_saveRequests.append(request);
    return m_saveAnswers.isEmpty() ? QString() : m_saveAnswers.takeFirst();
}

int ScriptedPrompter::showModal(QDialog &dialog)
{
    m_dialogsShown.append(QString::fromLatin1(dialog.metaObject()->className()));
    dialog.show();
    // Active, as a modal window is, so that focus moves reach its controls.
    dialog.activateWindow();
    QCoreApplication::processEvents();
    // The action leaves the queue before it runs, so a modal window it opens through this prompter
    // gets the next one.
    if (!m_dialogScript.isEmpty())
        m_dialogScript.takeFirst()(dialog);
    // An action that accepted the dialog has already hidden it, so its result stands; closing one
    // still visible rejects it.
    if (dialog.isVisible())
        dialog.close();
    return dialog.result();
}
