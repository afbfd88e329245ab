#pragma once

#include "PanelKeys.h"
#include "PanelNumber.h"

class Site;

// One panel of the wizard as the wizard's engine (PanelWizard) sees it.  The
// engine owns the rules that hold for every panel (which panel comes next,
// the frame's buttons, the sections, the keys); a panel owns its controls and
// answers these calls, each at a fixed moment.  Every call has a default that
// does nothing, so a panel overrides only what it owns.
//
// The calls, and the panels that answer them (the names in brackets are
// those of the main form's routines that these steps make up; its log still
// calls the form "frmMain"):
//
//   SetupOnLoad     once, while the main form loads, after the model trees are
//                   read.  Page grid (7): binds its toolbars to their pictures
//                   [SetupToolbars].
//   DrawPanelFrames once, while the main form loads, in the engine's order:
//                   the panel's captioned group frames (DrawFrame).  Style
//                   model (4) "Varianti di colore" and "Anteprima", page grid
//                   (7) "Oggetti disponibili", custom model (14) "Informazioni",
//                   FTP login (10) "Nota" with its note.  The FTP browser (11)
//                   frames its two strips itself.
//   LoadSite        when a project has been created or opened, in the order
//                   2, 3, 4, 14, 5, 8, 12, 10 [LoadSiteIntoPanels]: fills the
//                   panel's controls from the site.  Site settings (2), menu
//                   type (3), style model (4: the model's entry and colour
//                   variant, LoadModelSettings), custom model (14), page map
//                   (5: FillMapFromPages), export disk (8) and group files
//                   (12: their folders), FTP login (10: address, user,
//                   password).
//   EnterPanel      each time the panel is shown, after the engine has set the
//                   title, Back and the caption of Next.  Site settings (2):
//                   focus to the title box.  Style model (4): the site's model
//                   and colour variant selected, swatches and preview shown
//                   [ShowModelPreview].  Page map (5): NodeClick of the
//                   selected node, focus to the map.  Page grid (7): the
//                   page's path, the grid drawn [DrawPageGrid], the scroll bar
//                   and the "Effect" tool.  Export disk (8), group files (12):
//                   focus to the folder box.  Custom model (14): starts on the
//                   top bar [LoadCustomModel].  FTP browser (11): shows the
//                   remote folder.
//   StorePanel      the panel's case of Panels_GetData: stores the controls
//                   into the site (or the current page, or the custom model)
//                   and runs the panel's action; false keeps the user on the
//                   panel after the panel has told why (message box, focus).
//                   Never called on 0 and 13, nor on 8 to 12 unless the user
//                   pressed Next.  Project (1): creates or opens the project.
//                   Site settings (2): the e-mail check.  Menu type (3): the
//                   menu type and sub-menu, with the horizontal menu's
//                   question.  Style model (4): the model choice.  Custom
//                   model (14): the current area.  Page map (5): the map's
//                   checks and the page list.  Page grid (7): StorePageGrid.
//                   Export choice (9): the build for the upload.  Export disk
//                   (8): the export.  Group files (12): the grouping.  FTP
//                   login (10): login and listing.  FTP browser (11): the
//                   upload.
//   RunKeyCommand   a key of the panel's key table (PanelKeys).  Style model
//                   (4): expand, collapse, toggle the model tree.  Page map
//                   (5): the map's commands, each only when its button is
//                   usable.  Page grid (7): DeleteObject(True) when a frame is
//                   selected; the "Aspect" tool when enabled.  FTP login
//                   (10): StopLogin stops the login waiting for the server.
//                   FTP browser
//                   (11): StopUpload asks text 4006 while an upload runs; the
//                   others run the "Ren", "Del" and "Up" tools.
//   AbortRequested  Esc in the progress window while this panel is current
//                   [frmMain.Abort]: the FTP browser (11) stops its upload;
//                   everywhere else a running build ignores it.
class WizardPanel
{
public:
    virtual ~WizardPanel() = default;

    virtual PanelNumber Number() const = 0;

    virtual void SetupOnLoad() {}
    virtual void DrawPanelFrames() {}
    virtual void LoadSite(Site &) {}
    virtual void EnterPanel() {}
    [[nodiscard]] virtual bool StorePanel() { return true; }
    virtual void RunKeyCommand(PanelKeyCommand) {}
    virtual void AbortRequested() {}
};

// What the engine asks of the style model panel (4) to choose the way on:
// the model trees, one per menu type (0 vertical, 1 horizontal).
class ModelChoice
{
public:
    virtual ~ModelChoice() = default;
    // Fills both trees from the models list; false after the user was told
    // that the list cannot be read, and the program must end.
    [[nodiscard]] virtual bool ReadModels() = 0;
    // Whether the selected entry of the tree of that menu type is the
    // custom model (false when nothing is selected).
    virtual bool CustomModelSelected(int menuType) const = 0;
};

// What the engine asks of the export choice panel (9).
class ExportChoice
{
public:
    virtual ~ExportChoice() = default;
    virtual ExportType ChosenExport() const = 0;
};
