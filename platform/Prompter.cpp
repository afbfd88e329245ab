#include "Prompter.h"

#include "CurrentFolder.h"
#include "MessageBoxPrompter.h"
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
    for (int i = 0; i < count; ++i)
        QColorDialog::setCustomColor(i, customColors.at(i));
    QColorDialog dialog(initial, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    for (int i = 0; i < count; ++i)
        customColors[i] = QColorDialog::customColor(i);
    return dialog.selectedColor();
}

std::optional<QString> Prompter::chooseFolder(const FolderRequest &request)
{
    const QString start = request.folder.isEmpty() ? request.root : request.folder;
    const QString chosen = QFileDialog::getExistingDirectory(QApplication::activeWindow(), request.caption, start,
                                                             QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

QStringList Prompter::openFiles(const OpenFileRequest &request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title,
                       request.folder.isEmpty() ? CurrentFolder::path() : request.folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.selection == FileSelection::Multiple ? QFileDialog::ExistingFiles
                                                                    : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setNameFilter(request.filter);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString Prompter::saveFile(const SaveFileRequest &request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title,
                       request.folder.isEmpty() ? CurrentFolder::path() : request.folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(request.filter);
    dialog.selectFile(request.defaultName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

int Prompter::showModal(QDialog &dialog)
{
    AnswerPointer pointer;
    return dialog.exec();
}

Prompter &Prompter::current()
{
    if (installedPrompter())
        return *installedPrompter();
    static MessageBoxPrompter standard;
    return standard;
}

void Prompter::install(Prompter *prompter)
{
    installedPrompter() = prompter;
}

Prompter *Prompter::installed()
{
    return installedPrompter();
}
