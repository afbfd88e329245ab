/*
 * Builds the common dialogs, runs them modally and turns what the user did into plain values. The
 * message shorthands end in ask(), which a derived prompter supplies; the file choosers take a
 * dialog from their static builder, run it and read its selection only once it is accepted. The
 * builders share fileDialog() for parent, start folder and columns. One static pointer holds the
 * installed prompter without owning it.
 */
#include "Prompter.h"

#include "CurrentFolder.h"
#include "LocaleFileColumns.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <algorithm>

namespace {

Prompter *&installedPrompter()
{
    static Prompter *prompter = nullptr;
    return prompter;
}

} // namespace

void Prompter::inform(const QString &text, Icon icon)
{
    ask({icon, text, Buttons::Ok, {}});
}

Prompter::Answer Prompter::question(const QString &text, Buttons buttons)
{
    return ask({Icon::Question, text, buttons, {}});
}

std::optional<QColor> Prompter::chooseColor(const QColor &initial, QList<QColor> &customColors)
{
    // QColorDialog keeps its custom colours application-wide; they are loaded
    // from and read back into the caller's table around each use.
    const int count = std::min<int>(customColors.size(), QColorDialog::customCount());
    // A table shorter than the dialog's leaves the remaining custom colours alone; entries past
    // customCount() are neither loaded nor written back.
    for (int i = 0; i < count; ++i)
        QColorDialog::setCustomColor(i, customColors.at(i));
    QColorDialog dialog(initial, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Reached only after acceptance, so a cancelled dialog leaves the caller's table as it was.
    for (int i = 0; i < count; ++i)
        customColors[i] = QColorDialog::customColor(i);
    return dialog.selectedColor();
}

std::optional<QString> Prompter::chooseFolder(const FolderRequest &request)
{
    const std::unique_ptr<QFileDialog> dialog = folderDialog(request);
    // An accepted dialog without a selection counts as cancelled, which also keeps constFirst()
    // off an empty list.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().constFirst();
}

QStringList Prompter::openFiles(const OpenFileRequest &request)
{
    const std::unique_ptr<QFileDialog> dialog = openDialog(request);
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles();
}

QString Prompter::saveFile(const SaveFileRequest &request)
{
    const std::unique_ptr<QFileDialog> dialog = saveDialog(request);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

std::unique_ptr<QFileDialog> Prompter::folderDialog(const FolderRequest &request)
{
    // The request's folder wins over its root; when both are empty, fileDialog() falls back to the
    // current folder.
    auto dialog = fileDialog(request.caption, request.folder.isEmpty() ? request.root : request.folder);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return dialog;
}

std::unique_ptr<QFileDialog> Prompter::openDialog(const OpenFileRequest &request)
{
    auto dialog = fileDialog(request.title, request.folder);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(request.selection == FileSelection::Multiple ? QFileDialog::ExistingFiles
                                                                     : QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::ReadOnly, false);
    dialog->setNameFilter(request.filter);
    return dialog;
}

std::unique_ptr<QFileDialog> Prompter::saveDialog(const SaveFileRequest &request)
{
    auto dialog = fileDialog(request.title, request.folder);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user name a file that does not exist yet.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(request.filter);
    dialog->selectFile(request.defaultName);
    return dialog;
}

std::unique_ptr<QFileDialog> Prompter::fileDialog(const QString &title, const QString &folder)
{
    auto dialog = std::make_unique<QFileDialog>(QApplication::activeWindow(), title,
                                                folder.isEmpty() ? CurrentFolder::path() : folder);
    LocaleFileColumns::attachTo(*dialog);
    return dialog;
}

int Prompter::showModal(QDialog &dialog)
{
    // A named object, so that it lives until exec() has returned; a temporary would be gone before
    // the modal loop starts.
    AnswerPointer pointer;
    return dialog.exec();
}

void Prompter::install(Prompter *prompter)
{
    installedPrompter() = prompter;
}

Prompter *Prompter::installed()
{
    return installedPrompter();
}
