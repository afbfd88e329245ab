#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

// One loaded instance of the modal dialog "Campo del modulo", which edits one
// field of an e-mail form.  The editors library makes the real window; the
// program installs its maker at start-up and tests install a scripted
// dialog, so every field flow runs headless.  A caller loads a fresh
// instance for each edit and drops it afterwards, so that no edit shows
// anything of an earlier one.
class FormFieldDialog
{
public:
    // The dialog's controls as the caller fills and reads them.  The
    // defaults are what a freshly loaded dialog shows.
    struct Controls
    {
        QString txtDescription;
        // List position 0 to 3 (text, list, multiple choice, single choice).
        int cboType = 0;
        int chkNeeded = 0;
        // 1 to 30.
        int vsbRows = 1;
        // List position 0 to 2 (long, medium, short).
        int cboItemSize = 0;
        int chkMail = 0;
        // The answer options, in order.
        QStringList lstSubItem;

        bool operator==(const Controls &) const = default;
    };

    using Maker = std::function<std::unique_ptr<FormFieldDialog>()>;

    virtual ~FormFieldDialog();

    // A freshly loaded dialog (its two lists filled, Tag "2").  Throws
    // AppError(InvalidCall) when no maker is installed.
    static std::unique_ptr<FormFieldDialog> load();
    // Installs the maker; an empty one takes it away.
    static void setMaker(Maker maker);

    // Shows the dialog modally over owner with its controls set from
    // controls; once it has hidden itself, controls hold what its controls
    // show and the result is its Tag: "1" after Ok (which the dialog grants
    // only to a caption that is not blank and to a choice kind with at
    // least one option), "2" after Annulla, Esc or closing.
    virtual QString showModal(QWidget *owner, Controls &controls) = 0;
};
