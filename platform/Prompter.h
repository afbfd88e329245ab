#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// Every message box of the programs goes through the current prompter, so
// that every flow runs headless under a scripted one in the tests.  Later
// seams (file, folder, font and colour dialogs) join this interface.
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

    // Shorthands over ask().
    void inform(const QString &text, Icon icon = Icon::Information);
    void warn(const QString &text) { inform(text, Icon::Warning); }
    Answer question(const QString &text, Buttons buttons = Buttons::YesNo);

    // The prompter in use: a QMessageBox prompter unless one was installed.
    static Prompter &current();
    // Installs a prompter (the caller keeps it alive); nullptr restores the default.
    static void install(Prompter *prompter);
};

// Installs a prompter for the lifetime of the scope.
class PrompterScope
{
public:
    explicit PrompterScope(Prompter &prompter) { Prompter::install(&prompter); }
    ~PrompterScope() { Prompter::install(nullptr); }
    PrompterScope(const PrompterScope &) = delete;
    PrompterScope &operator=(const PrompterScope &) = delete;
};
