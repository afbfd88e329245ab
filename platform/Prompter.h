#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QDialog;
class QFileDialog;

// Every message box, common dialog and modal window of the programs goes
// through the current prompter, so that every flow runs headless under a
// scripted one in the tests.
class Prompter
{
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
    enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

    struct Message
    {
        Icon icon = Icon::None;
        QString text;
        Buttons buttons = Buttons::Ok;
        QString title; // empty: the program's title
    };

    virtual ~Prompter() = default;
    virtual Answer ask(const Message &message) = 0;

    // The colour dialog, opened full with initial preselected: the chosen
    // colour, or nothing when cancelled.  It shows customColors (16) and, when
    // confirmed, leaves its own custom colours in them.
    virtual std::optional<QColor> chooseColor(const QColor &initial, QList<QColor> &customColors);

    // What a folder chooser asks for: its title, the folder it starts from
    // when no folder is selected at first, and the folder selected at first
    // (empty: none).
    struct FolderRequest
    {
        QString caption;
        QString root;
        QString folder;
    };
    // The folder chooser: the chosen folder, or nothing when cancelled.
    virtual std::optional<QString> chooseFolder(const FolderRequest &request);
    enum class FileSelection { Single, Multiple };
    // The open-file dialog, starting in folder (the current folder when
    // none is given), offering only existing files.  filter is in Qt's form
    // ("Immagini (*.jpg *.gif);;Tutti i file (*)"); the first filter is
    // preselected.  The chosen full paths in the dialog's order; empty when
    // cancelled.
    struct OpenFileRequest
    {
        QString filter;
        QString title;
        FileSelection selection = FileSelection::Single;
        QString folder;
    };
    virtual QStringList openFiles(const OpenFileRequest &request);

    // The save-file dialog in folder (the current folder when none is given)
    // with defaultName preset; it asks before an existing file is replaced and
    // adds no extension.  The path as the user gave it; "" when cancelled.
    struct SaveFileRequest
    {
        QString filter;
        QString title;
        QString defaultName;
        QString folder;
    };
    virtual QString saveFile(const SaveFileRequest &request);

    // The file and folder dialogs that chooseFolder, openFiles and saveFile
    // run, made but not shown: Qt's own, with their sizes and dates in the
    // program's locale.
    static std::unique_ptr<QFileDialog> folderDialog(const FolderRequest &request);
    static std::unique_ptr<QFileDialog> openDialog(const OpenFileRequest &request);
    static std::unique_ptr<QFileDialog> saveDialog(const SaveFileRequest &request);

    // Runs one of the programs' own modal windows (notice box, input box,
    // colour picker, font chooser, item dialogs ...) until it closes and returns its result
    // (QDialog::Accepted or QDialog::Rejected).  The program's prompter runs
    // the window's own modal loop; the scripted one drives it instead.
    virtual int showModal(QDialog &dialog);

    // Shorthands over ask().
    void inform(const QString &text, Icon icon = Icon::Information);
    void warn(const QString &text) { inform(text, Icon::Warning); }
    // Warns with refusal when there is one (a chosen file a box does not
    // take); true when it did.
    bool refused(const std::optional<QString> &refusal)
    {
        if (refusal)
            warn(*refusal);
        return refusal.has_value();
    }
    Answer question(const QString &text, Buttons buttons = Buttons::YesNo);

    // The prompter in use: a QMessageBox prompter unless one was installed
    // (the message box prompter's own source holds this default).
    static Prompter &current();
    // Installs a prompter (the caller keeps it alive); nullptr restores the default.
    static void install(Prompter *prompter);
    // The installed prompter; nullptr when the default is in use.
    static Prompter *installed();

private:
    static std::unique_ptr<QFileDialog> fileDialog(const QString &title, const QString &folder);
};

// Installs a prompter for the lifetime of the scope, then gives back the
// one it replaced.
class PrompterScope
{
public:
    explicit PrompterScope(Prompter &prompter) : m_previous(Prompter::installed()) { Prompter::install(&prompter); }
    ~PrompterScope() { Prompter::install(m_previous); }
    PrompterScope(const PrompterScope &) = delete;
    PrompterScope &operator=(const PrompterScope &) = delete;

private:
    Prompter *m_previous;
};
