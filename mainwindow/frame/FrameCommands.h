#pragma once

#include "PanelNumber.h"

class QPoint;

// What the frame's buttons ask of the main form: the frame holds no data of
// its own and forwards every button here.
class FrameCommands
{
public:
    virtual ~FrameCommands() = default;

    virtual void Panels_GoBack() = 0;
    virtual void Panels_GoNext() = 0;
    // "Salva": saves the project under its file name.
    virtual void Site_Save() = 0;
    // "Prova": builds the site (or the page) and shows it in the browser.
    virtual void Site_Test() = 0;
    virtual void Section_GoTo(PanelNumber panel) = 0;
    // "Ok" and "Annulla" of a hosted editor.
    [[nodiscard]] virtual bool PopUp_GetData() = 0;
    virtual void PopUp_Unload() = 0;
    virtual void Help() = 0;
    // The menus beside "Salva" and "Prova", opened with their top-right
    // corner at a point of the screen.
    virtual void PopUpSaveMenu(const QPoint &topRight) = 0;
    virtual void PopUpTestMenu(const QPoint &topRight) = 0;
    // The frame is about to close: false keeps the program running.
    [[nodiscard]] virtual bool QueryUnload() = 0;
};
