#pragma once

#include <QString>

// The program's title, which its own small windows and its message boxes
// carry ("Vantrel Lumbra"), the application's name until a program sets one.
//
// It is kept here rather than as Qt's application display name: the desktop
// adds that name to the title of every window that does not end with it, so
// "Opzioni immagine" became "Opzioni immagine — Vantrel Lumbra", cut short in
// the narrow title bar of a fixed dialog.  Each window's title stays its own.
void SetProgramTitle(const QString &title);
QString ProgramTitle();
