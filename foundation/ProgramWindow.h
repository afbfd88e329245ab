#pragma once

class QWidget;

// The program's frame window and the desktop's visual style, known to the
// whole program once start-up has loaded the frame.

// Records the frame window as the owner of the program's dialogs, help and
// progress window, decides the visual-style flag (GetIsThemedXP) and loads
// the colour dialog's custom colours from the settings file.  Called once,
// by start-up, right after the frame is loaded.
void SetMainWindow(QWidget *frame);
// The frame window; nullptr until start-up has set it.
QWidget *MainWindow();

// Whether the program runs under the Windows visual styles, whose browser
// needs the Test's notice about its information bar.  Always False here:
// Qt draws the controls in the desktop's own style, and no desktop browser
// has that bar.
bool IsThemedXP();
// Decides the flag and logs the system's version and the flag
// ("System Version: ...", "GetIsThemedXP: False").
void GetIsThemedXP();
