#pragma once

#include <QString>
#include <optional>

class PanelWizard;
class ProjectFileView;

// The project-level commands of the main form, without their widgets:
// saving the project (the frame's "Salva" and its menu entry "Salva con
// nome..."), the question before the program ends, and the questions
// before the project panel drops the open document for another one.
class ProjectCommands
{
public:
    enum class SaveMode { Save, SaveAs };

    ProjectCommands(PanelWizard &wizard, ProjectFileView &projectFile);

    // Takes the data of a hosted editor, stores the current panel (without
    // its export), asks for a file name when the project has none yet or
    // when saving as, clears a read-only file and writes the project; true
    // when it was written.  Texts that lost characters in the file are
    // shown to the user afterwards.
    [[nodiscard]] bool Site_Save(SaveMode mode);
    // Before the program ends: question 2006 for a modified project (Yes
    // saves, Cancel or a failed save keeps the program running), else 2001.
    // False keeps the program running.
    [[nodiscard]] bool ConfirmExit();

    // The user picked the other option of the project panel
    // [optProject_Click]: with a document open, question 2013; OK drops the
    // document.  False when the user kept the document, and the option must
    // go back.
    [[nodiscard]] bool ConfirmChoiceChange();
    // "..." of the project panel [cmdProj_Click], once the existing project
    // is chosen: the open dialog for a project file.  Before a modified
    // document gives way to the chosen file, question 2012 (Yes saves it).
    // The chosen file, whose document the next store of the panel loads;
    // nothing when the user cancelled, and the open document stays.
    [[nodiscard]] std::optional<QString> ChooseProjectFile();

    // The file name the save dialog proposes: the site title as it stands
    // unless it is blank, else "MioSito".
    static QString ProposedFileName(const QString &title);
    // The chosen name with ".vkd" appended unless its extension is "vkd" in
    // any case.
    static QString WithProjectExtension(const QString &chosen);

private:
    std::optional<QString> AskSaveName();
    void DropDocument();
    void ShowLostCharacters(const QStringList &texts);

    PanelWizard &m_wizard;
    ProjectFileView &m_projectFile;
};
