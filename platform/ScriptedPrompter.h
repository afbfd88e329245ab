#pragma once

#include "Prompter.h"

#include <QList>

// The tests' prompter: records every message and answers from a script,
// then with a default answer once the script runs out.
class ScriptedPrompter : public Prompter
{
public:
    explicit ScriptedPrompter(Answer fallback = Answer::Ok) : m_fallback(fallback) {}

    Answer ask(const Message &message) override;
    std::optional<QColor> chooseColor(const QColor &initial, QList<QColor> &customColors) override;
    std::optional<QString> chooseFolder(const FolderRequest &request) override;

    void script(std::initializer_list<Answer> answers) { m_script.append(answers); }
    const QList<Message> &shown() const { return m_shown; }
    // Colour dialog answers in turn: a colour confirms (replacing the custom
    // colours when some are given), nullopt cancels; cancels once they run out.
    void scriptColor(std::optional<QColor> chosen, const QList<QColor> &customColors = {})
    {
        m_colorScript.append({chosen, customColors});
    }
    // The initial colours the colour dialog was opened with.
    const QList<QColor> &colorRequests() const { return m_colorRequests; }
    // Folder chooser answers in turn: a folder confirms, nullopt cancels;
    // cancels once they run out.
    void scriptFolder(std::optional<QString> chosen) { m_folderScript.append(chosen); }
    const QList<FolderRequest> &folderRequests() const { return m_folderRequests; }
    void clear()
    {
        m_folderScript.clear();
        m_folderRequests.clear();
        m_shown.clear();
        m_script.clear();
        m_colorScript.clear();
        m_colorRequests.clear();
    }

private:
    QList<Answer> m_script;
    QList<Message> m_shown;
    struct ColorAnswer
    {
        std::optional<QColor> chosen;
        QList<QColor> customColors;
    };
    QList<ColorAnswer> m_colorScript;
    QList<QColor> m_colorRequests;
    QList<std::optional<QString>> m_folderScript;
    QList<FolderRequest> m_folderRequests;
    Answer m_fallback;
};
