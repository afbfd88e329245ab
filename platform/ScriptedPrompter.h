#pragma once

#include "Prompter.h"

#include <QList>
#include <functional>

// The tests' prompter: records every message and answers from a script,
// then with a default answer once the script runs out.
class ScriptedPrompter : public Prompter
{
public:
    explicit ScriptedPrompter(Answer fallback = Answer::Ok) : m_fallback(fallback) {}

    Answer ask(const Message &message) override;
    std::optional<QColor> chooseColor(const QColor &initial, QList<QColor> &customColors) override;
    std::optional<QString> chooseFolder(const FolderRequest &request) override;
    QStringList openFiles(const OpenFileRequest &request) override;
    QString saveFile(const SaveFileRequest &request) override;
    int showModal(QDialog &dialog) override;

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

    // File dialog answers in turn; each dialog cancels once its answers run
    // out.  A file answer is the list of chosen paths (empty cancels); a save
    // answer "" cancels.
    void scriptOpenFiles(const QStringList &paths) { m_openAnswers.append(paths); }
    void scriptSaveFile(const QString &path) { m_saveAnswers.append(path); }
    const QList<OpenFileRequest> &openRequests() const { return m_openRequests; }
    const QList<SaveFileRequest> &saveRequests() const { return m_saveRequests; }

    // The programs' own modal windows: each is shown (not modally) and handed
    // in turn to the next scripted action, which drives it with key and mouse
    // events; a window still open afterwards is closed as by its title-bar
    // button.  Without an action left, every window is closed so.
    using DialogAction = std::function<void(QDialog &)>;
    void scriptDialog(DialogAction action) { m_dialogScript.append(std::move(action)); }
    // The class names of the modal windows shown, in order.
    const QStringList &dialogsShown() const { return m_dialogsShown; }

    void clear()
    {
        m_folderScript.clear();
        m_folderRequests.clear();
        m_shown.clear();
        m_script.clear();
        m_colorScript.clear();
        m_colorRequests.clear();
        m_openAnswers.clear();
        m_saveAnswers.clear();
        m_openRequests.clear();
        m_saveRequests.clear();
        m_dialogScript.clear();
        m_dialogsShown.clear();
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
    QList<QStringList> m_openAnswers;
    QStringList m_saveAnswers;
    QList<OpenFileRequest> m_openRequests;
    QList<SaveFileRequest> m_saveRequests;
    QList<DialogAction> m_dialogScript;
    QStringList m_dialogsShown;
    Answer m_fallback;
};
