#pragma once

class EditedObject;

// Opens the hosted editor of a model object [OpenEditor]: what the page grid
// (an object, its box, the page's effect) and the advanced-settings panel
// (the site-wide styles and special pages) call, through the wizard
// (PanelWizard::OpenEditor).  Implemented by EditorHosting.
class EditorOpener
{
public:
    virtual ~EditorOpener() = default;

    // Locks the frame, makes the editor of the object's class, fills it from
    // the object, shows it in place of the main form with "Ok" and "Annulla",
    // and unlocks the frame.  An object of a class the table does not hold
    // opens nothing; a class whose editor does not exist yet tells the user
    // so.  A call while an editor is opening or open does nothing.
    virtual void OpenEditor(const EditedObject &object) = 0;
};
