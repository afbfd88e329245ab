#pragma once

class PanelWizard;
class ProjectPanel;

// The project-level commands of the main form: saving the project (the
// frame's "Salva" and its menu entry "Salva con nome...") and the question
// before the program ends.
//
// Not built yet: the bodies of Site_Save and ConfirmExit, as each one says.
class ProjectCommands
{
public:
    enum class SaveMode { Save, SaveAs };

    ProjectCommands(PanelWizard &wizard, ProjectPanel &projectPanel);

    // Stores the current panel (without its export), asks for a file name
    // when the project has none yet or when saving as, clears a read-only
    // file and writes the project; true when it was written.
    [[nodiscard]] bool Site_Save(SaveMode mode);
    // Before the program ends: question 2006 for a modified project (Yes
    // saves, Cancel or a failed save keeps the program running), else 2001.
    // False keeps the program running.
    [[nodiscard]] bool ConfirmExit();

private:
    PanelWizard &m_wizard;
    ProjectPanel &m_projectPanel;
};
