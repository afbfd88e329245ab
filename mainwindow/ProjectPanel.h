#pragma once

#include "PanelWidget.h"
#include "ProjectOpening.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

// Panel 1: a new project, or an existing project file to open.  Leaving it
// creates or opens the document (ProjectOpening).
//
// Not built yet: the question before the other choice drops an open document
// [optProject_Click] and the "..." button's open dialog [cmdProj_Click].
class ProjectPanel : public PanelWidget
{
    Q_OBJECT
public:
    ProjectPanel(PanelWizard &wizard, QWidget *parent);

    bool StorePanel() override;

    ProjectOpening::Choice choice() const;
    // Selects an option as the user would, with its click handler.
    void setChoice(ProjectOpening::Choice choice);
    QString projectPath() const;
    void setProjectPath(const QString &path);

    QRadioButton &option(ProjectOpening::Choice choice) const;
    QLineEdit &pathBox() const { return *m_path; }
    QPushButton &chooseButton() const { return *m_choose; }

private:
    void optProject_Click(ProjectOpening::Choice choice);
    void cmdProj_Click();

    QRadioButton *m_newProject;
    QRadioButton *m_existingProject;
    QLineEdit *m_path;
    QPushButton *m_choose;
};
