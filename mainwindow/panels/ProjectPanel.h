#pragma once

#include "PanelWidget.h"
#include "ProjectFileView.h"
#include "ProjectOpening.h"

class ProjectCommands;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Panel 1: a new project, or an existing project file to open.  Leaving it
// creates or opens the document (ProjectOpening); changing the choice or the
// file drops the open document after the questions of ProjectCommands.
class ProjectPanel : public PanelWidget, public ProjectFileView
{
    Q_OBJECT
public:
    ProjectPanel(PanelWizard &wizard, QWidget *parent);

    // The commands that ask before the open document is dropped (kept by the
    // caller); without them the panel drops nothing and asks nothing.
    void setCommands(ProjectCommands &commands) { m_commands = &commands; }

    bool StorePanel() override;

    // ProjectFileView
    ProjectOpening::Choice choice() const override;
    QString projectPath() const override;
    void ShowProjectFile(const QString &path) override;

    // Selects an option as the user would, with its click handler.
    void setChoice(ProjectOpening::Choice choice);
    void setProjectPath(const QString &path);

    QRadioButton &option(ProjectOpening::Choice choice) const;
    QLineEdit &pathBox() const { return *m_path; }
    QPushButton &chooseButton() const { return *m_choose; }

private:
    void optProject_Click(ProjectOpening::Choice choice);
    void cmdProj_Click();
    // Selects an option without the question [optProject(0).Tag = "lock"].
    void selectQuietly(ProjectOpening::Choice choice);

    QRadioButton *m_newProject;
    QRadioButton *m_existingProject;
    QLineEdit *m_path;
    QPushButton *m_choose;
    ProjectCommands *m_commands = nullptr;
    bool m_locked = false;
};
