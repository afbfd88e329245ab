/*
 * Carries out saving, leaving the program and giving up the open document, asking the user before
 * work is lost. The wizard holds the document and its modified flag, the project panel's view the
 * file path and the choice of new or existing project. Site_Save is the common step: once the user
 * asks for a save, it must succeed before the exit or the change to another file goes on.
 * DropDocument closes the document, and the next store of the project panel creates or loads one.
 */
#include "ProjectCommands.h"

#include "CommonDialogs.h"
#include "FileRoutines.h"
#include "PanelWizard.h"
#include "PathRoutines.h"
#include "ProjectFileView.h"
#include "Prompter.h"
#include "ShowSiteNotices.h"
#include "UiTexts.h"

#include <QFileInfo>

namespace {

constexpr int ReadOnlyFileText = 6;
constexpr int SaveFailedText = 4;
constexpr int ConfirmExitText = 2001;
constexpr int SaveBeforeExitText = 2006;
constexpr int SaveBeforeOtherProjectText = 2012;
constexpr int DiscardDocumentText = 2013;
constexpr int ReplaceFileText = 2040;
constexpr int LostCharactersText = 2041;
constexpr int DefaultFileNameText = 3006;
constexpr int SaveDialogTitleText = 3014;
constexpr int OpenDialogTitleText = 3015;
constexpr int ProjectFilterText = 3016;
const QString projectExtension = QStringLiteral("vkd");
// A text that lost characters is shown in part, and only the first few.
constexpr int ShownTextLength = 60;
constexpr int ShownTexts = 10;

QString projectFilter()
{
    // Description and pattern are each closed by a null character, the pair form of the Windows
    // file dialogs.
    return GetResText(ProjectFilterText) + QChar(0) + QStringLiteral("*.") + projectExtension + QChar(0);
}

QString elided(const QString &text)
{
    // simplified() also turns line breaks into blanks, so a text takes one line of the message; 60
    // characters stay whole, 61 become 60 and an ellipsis.
    const QString line = text.simplified();
    return line.size() <= ShownTextLength ? line : line.left(ShownTextLength) + QChar(0x2026);
}

} // namespace

ProjectCommands::ProjectCommands(PanelWizard &wizard, ProjectFileView &projectFile)
    : m_wizard(wizard)
    , m_projectFile(projectFile)
{
}

QString ProjectCommands::ProposedFileName(const QString &title)
{
    return title.trimmed().isEmpty() ? GetResText(DefaultFileNameText) : title;
}

// A name like casa.txt keeps its own extension and becomes casa.txt.vkd.
QString ProjectCommands::WithProjectExtension(const QString &chosen)
{
    if (GetFileExt(GetFileName(chosen)) == projectExtension)
        return chosen;
    return chosen + QLatin1Char('.') + projectExtension;
}

bool ProjectCommands::Site_Save(SaveMode mode)
{
    if (m_wizard.site() == nullptr)
        return false;
    // What the user typed in an open editor is part of what he saves.
    if (!m_wizard.PopUp_GetData())
        return false;
    if (!m_wizard.Panels_GetData(PanelWizard::ExportAction::Skip))
        return false;
    // With a new project the box may still show the file of an earlier choice, so the choice is
    // tested beside the path; otherwise that file would be overwritten unasked.
    if (mode == SaveMode::SaveAs || m_projectFile.choice() == ProjectOpening::Choice::NewProject
        || m_projectFile.projectPath().isEmpty()) {
        const std::optional<QString> name = AskSaveName();
        if (!name)
            return false;
        m_projectFile.ShowProjectFile(*name);
    }
    const QString path = m_projectFile.projectPath();
    if (!ClearReadOnly(path)) {
        Prompter::current().inform(FileMessage(path, GetResText(ReadOnlyFileText)), Prompter::Icon::Critical);
        return false;
    }
    const SaveResult saved = m_wizard.site()->Save(path);
    // Notices are shown for a failed save too, ahead of the warning.
    ShowSiteNotices(Prompter::current(), saved.notices);
    if (!saved) {
        // The user must know that his work is not on the disk.
        Prompter::current().warn(FileMessage(path, GetResText(SaveFailedText)));
        return false;
    }
    // The flag is cleared only once the file is written, so a failed save still counts as unsaved
    // work.
    m_wizard.SetModified(false);
    if (!saved.lostCharacters.isEmpty())
        ShowLostCharacters(saved.lostCharacters);
    return true;
}

// Needs an open document, as it reads the title. The loop ends with a name or a cancelled dialog:
// if casa is typed and casa.vkd exists, a refused replacement opens the dialog again with casa.
std::optional<QString> ProjectCommands::AskSaveName()
{
    QString proposed = ProposedFileName(m_wizard.site()->Title());
    for (;;) {
        const QString chosen = ShowSaveDialog(projectFilter(), GetResText(SaveDialogTitleText), proposed);
        if (chosen.isEmpty())
            return std::nullopt;
        const QString path = WithProjectExtension(chosen);
        if (path == chosen || !QFileInfo::exists(path))
            return path;
        // The dialog asked about the name as typed; the file written is another.
        const Prompter::Answer answer = Prompter::current().ask(
            {Prompter::Icon::Question, FileMessage(path, GetResText(ReplaceFileText)), Prompter::Buttons::OkCancel, {}});
        if (answer == Prompter::Answer::Ok)
            return path;
        proposed = chosen;
    }
}

void ProjectCommands::ShowLostCharacters(const QStringList &texts)
{
    QStringList shown;
    for (const QString &text : texts.mid(0, ShownTexts))
        shown.append(elided(text));
    // Ten texts are listed without dots, eleven give ten lines and the dots.
    if (texts.size() > ShownTexts)
        shown.append(QStringLiteral("..."));
    Prompter::current().warn(GetResText(LostCharactersText) + QStringLiteral("\n\n") + shown.join(QLatin1Char('\n')));
}

bool ProjectCommands::ConfirmExit()
{
    if (m_wizard.ProjectModified() && m_wizard.site() != nullptr) {
        switch (Prompter::current().question(GetResText(SaveBeforeExitText), Prompter::Buttons::YesNoCancel)) {
        case Prompter::Answer::Yes: return Site_Save(SaveMode::Save);
        case Prompter::Answer::No: return true;
        // Cancel, or an answer other than the two above, keeps the program running.
        default: return false;
        }
    }
    return Prompter::current().question(GetResText(ConfirmExitText), Prompter::Buttons::YesNo)
           == Prompter::Answer::Yes;
}

bool ProjectCommands::ConfirmChoiceChange()
{
    if (m_wizard.site() == nullptr)
        return true;
    if (Prompter::current().question(GetResText(DiscardDocumentText), Prompter::Buttons::OkCancel)
        != Prompter::Answer::Ok)
        return false;
    DropDocument();
    return true;
}

std::optional<QString> ProjectCommands::ChooseProjectFile()
{
    const QString path = ShowOpenDialog(projectFilter(), GetResText(OpenDialogTitleText));
    if (path.isEmpty())
        return std::nullopt;
    // The file is chosen first, so cancelling the dialog raises no question and changes nothing.
    if (m_wizard.site() != nullptr) {
        if (m_wizard.ProjectModified()) {
            switch (Prompter::current().question(GetResText(SaveBeforeOtherProjectText),
                                                 Prompter::Buttons::YesNoCancel)) {
            case Prompter::Answer::Yes:
                // Saving needs the document, so it comes before DropDocument; a failed or
                // cancelled save keeps it open.
                if (!Site_Save(SaveMode::Save))
                    return std::nullopt;
                break;
            case Prompter::Answer::No: break;
            default: return std::nullopt;
            }
        }
        DropDocument();
    }
    return path;
}

void ProjectCommands::DropDocument()
{
    m_wizard.CloseSite();
    // Nothing is left to save, and nothing may be saved over the project
    // before the next one is open.
    m_wizard.SetModified(false);
    m_wizard.EnableSections(false);
}
