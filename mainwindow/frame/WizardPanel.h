#pragma once

#include "PanelKeys.h"
#include "PanelNumber.h"

class Site;

// One panel of the wizard as the wizard's engine (PanelWizard) sees it.  The
// engine owns the rules that hold for every panel (which panel comes next,
// the frame's buttons, the sections, the keys); a panel owns its controls and
// answers these calls, each at a fixed moment.  Every call has a default that
// does nothing, so a panel fills only what it owns.
//
// Entry points and who fills them (a panel widget derives from PanelWidget
// and overrides these; the names in brackets are those of the design):
//
//   SetupOnLoad     once, while the main form loads, after the model trees are
//                   read.  Page grid (7): bind the toolbars to their images
//                   [SetupToolbars].
//   DrawPanelFrames once, while the main form loads: draw the panel's captioned
//                   group frames with DrawFrame.  Style model (4) and FTP
//                   login (10) "Nota": done (the FTP browser (11) frames its
//                   two strips itself).  Page grid (7) "Oggetti disponibili",
//                   custom model (14) "Informazioni": to fill with their
//                   panels.
//   LoadSite        when a project has been created or opened, in the order
//                   2, 3, 4, 14, 5, 8, 12, 10 [LoadSiteIntoPanels]: fill the
//                   panel's controls from the site.  Panels 2, 3, 4 (the
//                   model node, the colour variant, LoadModelSettings) and 14
//                   (RedrawCustomModel); 5 (FillMapFromPages); 8 and 12 (the
//                   two folders); 10 (address, user, password): done.
//   EnterPanel      each time the panel is shown, after the engine has set the
//                   title, Back and the caption of Next.  Site settings (2):
//                   focus to the title box.  Style model (4): done but for the
//                   colour swatches and the preview [ShowModelPreview].  Page
//                   map (5): NodeClick of the selected node, focus to the map.
//                   Page grid (7): the page's path is shown; DrawPageGrid, the
//                   scroll bar and the "Effect" tool button to fill.  Export
//                   disk (8), group files (12): focus to the folder box.
//                   Custom model (14): start on the top bar [LoadCustomModel].
//                   FTP browser (11): shows the remote folder: done.
//   StorePanel      the panel's case of Panels_GetData: store the controls into
//                   the site (or the current page, or the custom model) and
//                   run the panel's action; false keeps the user on the panel
//                   after the panel has told why (message box, focus).  Never
//                   called on 0 and 13, nor on 8 to 12 unless the user pressed
//                   Next.  Project (1): done.  2, 3 (e-mail check, menu type,
//                   sub-menu); 4 (model choice); 14 (the current area); 5 (map
//                   checks, page list); 7 (StorePageGrid); 8 (export), 9 (the
//                   build for the upload), 12 (grouping).  10 (login and
//                   listing), 11 (upload): done.
//   RunKeyCommand   a key of the panel's key table (PanelKeys).  Style model
//                   (4): done.  Page map (5): the map's commands, each only
//                   when its button is usable.  Page grid (7): DeleteObject(True)
//                   when a frame is selected; the "Aspect" tool when enabled.
//                   FTP browser (11): done (StopUpload asks text 4006 while
//                   an upload runs; the others run the "Ren", "Del" and "Up"
//                   tools).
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
