#pragma once

#include "ColorValues.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class Link;
class Site;

// One loaded instance of the modal link editor.  The dialogs library makes
// the real window; the program installs its maker at start-up and tests
// install a scripted editor, so every link flow runs headless.  A caller
// loads a fresh instance for each edit and drops it afterwards.
class LinkEditor
{
public:
    // The tool-tip controls of the "Opzioni" tab as the caller reads and
    // writes them.  The defaults are what a freshly loaded editor shows.
    struct ToolTipControls
    {
        QString txtDescr;
        Colour cmdBackgColor = 0x808000;
        Colour cmdTextColor = 0x808000;
        Colour cmdBorderColor = 0x808000;
        int chkDoFade = 0;
        // Position in the size list "1" to "7"; -1 when none is selected.
        int cboSize = -1;

        bool operator==(const ToolTipControls &) const = default;
    };

    using Maker = std::function<std::unique_ptr<LinkEditor>()>;

    virtual ~LinkEditor();

    // A freshly loaded editor: Tag "2" and the tool-tip controls at their
    // defaults.  Throws AppError(InvalidCall) when no maker is installed.
    static std::unique_ptr<LinkEditor> load();
    // Installs the maker; an empty one takes it away.
    static void setMaker(Maker maker);

    // The site whose pages the editor offers; given before anything else,
    // because loading the editor lists the site's full-screen slide shows.
    virtual void setSite(Site &site) = 0;
    // Selects the link's action and fills that action's fields from its Data.
    virtual void SetLink(const Link &link) = 0;
    // Writes the chosen action and its fields, packed, into the link's Action
    // and Data.
    virtual void GetLink(Link &link) = 0;

    virtual ToolTipControls toolTipControls() const = 0;
    virtual void setToolTipControls(const ToolTipControls &controls) = 0;
    // Takes the "Opzioni" tab (key "Prop") away, leaving only "Azione".
    virtual void removeOptionsTab() = 0;

    // Shows the editor modally over owner until it hides itself and returns
    // its Tag: "1" after Ok, "2" after Annulla, Esc or closing.
    virtual QString showModal(QWidget *owner) = 0;
};
