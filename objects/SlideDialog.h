#pragma once

#include <QString>

#include <functional>
#include <memory>

class Link;
class Site;

// One loaded instance of the modal dialog "Opzioni immagine", which edits a
// slide's caption and link.  The editors library makes the real window; the
// program installs its maker at start-up and tests install a scripted
// dialog, so every slide flow runs headless.  A caller loads a fresh
// instance for each edit and drops it afterwards.
class SlideDialog
{
public:
    // The dialog's text boxes as the caller fills and reads them.
    struct Controls
    {
        // The caption (at most 1024 characters).
        QString txtDescr;
        // The name of the link's kind, read only.
        QString txtLink;

        bool operator==(const Controls &) const = default;
    };

    using Maker = std::function<std::unique_ptr<SlideDialog>()>;

    virtual ~SlideDialog();

    // A freshly loaded dialog (Tag "2").  Throws AppError(InvalidCall) when
    // no maker is installed.
    static std::unique_ptr<SlideDialog> load();
    // Installs the maker; an empty one takes it away.
    static void setMaker(Maker maker);

    // The site the dialog's link button hands to the link editor.
    virtual void setSite(Site &site) = 0;
    // Keeps a private copy of link, which the link button edits.
    virtual void SetLink(const Link &link) = 0;
    // Copies the private link into link.
    virtual void GetLink(Link &link) const = 0;

    // Shows the dialog modally over the program's main frame with its boxes
    // set from controls; once it has hidden itself, controls hold what its
    // boxes show and the result is its Tag: "1" after Ok, "2" after
    // Annulla, Esc or closing.
    virtual QString showModal(Controls &controls) = 0;
};
