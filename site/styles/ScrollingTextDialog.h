#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;

// One loaded instance of the modal scrolling-text dialog.  The dialogs
// library makes the real window; the program installs its maker at start-up
// and tests install a scripted dialog.  A caller loads a fresh instance for
// each use and drops it afterwards.
class ScrollingTextDialog
{
public:
    // The dialog's controls as the caller fills and reads them.
    struct Controls
    {
        int chkEnabled = 0;
        // 10 to 1024.
        int vsbHeight = 10;
        // Index of the selected option button 0 to 2; -1 when none is.
        int optMode = -1;
        // List position 0 to 3 (up, down, left, right); -1 when none.
        int cboDirection = -1;
        int chkStop = 0;
        // 1 to 48.
        int vsbSpeed = 5;

        bool operator==(const Controls &) const = default;
    };

    using Maker = std::function<std::unique_ptr<ScrollingTextDialog>()>;

    virtual ~ScrollingTextDialog();

    // A freshly loaded dialog (its direction list filled, Tag "2").  Throws
    // AppError(InvalidCall) when no maker is installed.
    static std::unique_ptr<ScrollingTextDialog> load();
    // Installs the maker; an empty one takes it away.
    static void setMaker(Maker maker);

    // Shows the dialog modally over owner with its controls set from
    // controls; once it has hidden itself, controls hold what its controls
    // show and the result is its Tag: "1" after Ok, "2" otherwise.
    virtual QString showModal(QWidget *owner, Controls &controls) = 0;
};
