/*
 * Lets the user pick a new project or an existing file, and gives the project commands the choice
 * and path they work with. A click on an option or on the file button goes through
 * ProjectCommands, which may drop the open document; StorePanel then has ProjectOpening create or
 * load the next one. Since Qt has already switched the option when the handler runs, a refusal is
 * carried out by switching back under m_locked.
 */
#include "ProjectPanel.h"

#include "CommonDialogs.h"
#include "ProjectCommands.h"
#include "WindowHelpers.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

ProjectPanel::ProjectPanel(PanelWizard &wizard, QWidget *parent)
    : PanelWidget(PanelNumber::Project, wizard, parent)
    , m_newProject(new QRadioButton(QStringLiteral("&Crea un nuovo progetto"), this))
    , m_existingProject(new QRadioButton(QStringLiteral("&Modifica un progetto già esistente"), this))
    , m_path(new QLineEdit(this))
    , m_choose(new QPushButton(QStringLiteral("..."), this))
{
    m_newProject->setObjectName(QStringLiteral("optProject0"));
    m_existingProject->setObjectName(QStringLiteral("optProject1"));
    m_path->setObjectName(QStringLiteral("txtProj"));
    m_choose->setObjectName(QStringLiteral("cmdProj"));
    auto *pathLabel = new QLabel(QStringLiteral("Nome del file di progetto:"), this);

    place(*m_newProject, {1860, 1500, 5500, 300});
    place(*m_existingProject, {1860, 1980, 5500, 300});
    place(*pathLabel, {2160, 2520, 5220, 240});
    place(*m_path, {2160, 2790, 5220, 300});
    place(*m_choose, {7380, 2790, 375, 300});
    // Typing is barred, so the path changes only through the chooser, setProjectPath or
    // ShowProjectFile.
    m_path->setReadOnly(true);
    SelectAllOnFocus(*m_path);
    m_choose->setToolTip(QStringLiteral("Scegli..."));
    m_newProject->setChecked(true);

    // toggled comes for the option going off as well, so only the one going on asks.
    connect(m_newProject, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optProject_Click(ProjectOpening::Choice::NewProject);
    });
    connect(m_existingProject, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optProject_Click(ProjectOpening::Choice::ExistingProject);
    });
    connect(m_choose, &QPushButton::clicked, this, &ProjectPanel::cmdProj_Click);
    // The choosers open where the project is.
    connect(m_path, &QLineEdit::textChanged, this, [](const QString &path) {
        if (!path.isEmpty())
            SetChooserFolder(QFileInfo(path).absolutePath());
    });
}

bool ProjectPanel::StorePanel()
{
    return ProjectOpening::Store(wizard(), choice(), projectPath());
}

ProjectOpening::Choice ProjectPanel::choice() const
{
    return m_existingProject->isChecked() ? ProjectOpening::Choice::ExistingProject
                                          : ProjectOpening::Choice::NewProject;
}

void ProjectPanel::setChoice(ProjectOpening::Choice choice)
{
    option(choice).setChecked(true);
}

QString ProjectPanel::projectPath() const
{
    return m_path->text();
}

void ProjectPanel::setProjectPath(const QString &path)
{
    m_path->setText(path);
}

QRadioButton &ProjectPanel::option(ProjectOpening::Choice choice) const
{
    return choice == ProjectOpening::Choice::ExistingProject ? *m_existingProject : *m_newProject;
}

void ProjectPanel::ShowProjectFile(const QString &path)
{
    // This also moves the choosers' folder, through the textChanged connection.
    m_path->setText(path);
    selectQuietly(ProjectOpening::Choice::ExistingProject);
}

void ProjectPanel::selectQuietly(ProjectOpening::Choice choice)
{
    // setChecked emits toggled before it returns, so the lock need only cover this one call.
    m_locked = true;
    option(choice).setChecked(true);
    m_locked = false;
}

void ProjectPanel::optProject_Click(ProjectOpening::Choice choice)
{
    if (m_locked || m_commands == nullptr)
        return;
    if (!m_commands->ConfirmChoiceChange()) {
        const auto other = choice == ProjectOpening::Choice::NewProject ? ProjectOpening::Choice::ExistingProject
                                                                        : ProjectOpening::Choice::NewProject;
        // Going back quietly spares the user a second question for the same click.
        selectQuietly(other);
    }
}

void ProjectPanel::cmdProj_Click()
{
    if (m_commands == nullptr)
        return;
    if (choice() == ProjectOpening::Choice::NewProject) {
        // The click handler runs inside this call and may switch back, so the choice is read again
        // below. If it dropped the document, ChooseProjectFile finds none and does not ask a
        // second time.
        setChoice(ProjectOpening::Choice::ExistingProject);
        if (choice() == ProjectOpening::Choice::NewProject)
            return; // the user kept the open document
    }
    // The file is only named here; StorePanel loads it.
    if (const std::optional<QString> chosen = m_commands->ChooseProjectFile())
        m_path->setText(*chosen);
}
