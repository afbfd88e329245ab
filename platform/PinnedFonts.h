#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The font names that pages and styles use ("Arial", "Tahoma", "Verdana",
// "MS Sans Serif" ...) are pinned by the fontconfig file that ships in the
// program folder (fonts/fonts.conf), so that measuring and drawing give the
// same numbers on every machine.  Fontconfig reads its configuration once,
// so this must run before the QGuiApplication is created.
namespace PinnedFonts {

// The shipped configuration next to the running executable ("" when absent).
QString configFile();

// Points FONTCONFIG_FILE at the shipped configuration when it is there.
void use();

// The families every font list and the font chooser offer: each face the
// configuration pins, once, by the name that models and pages give it (the
// names a built site writes and carries a face for), in alphabetical order.
QStringList offeredFamilies();

// The environment for a program the desktop starts on our behalf (the
// user's browser, a file's own program): ours, with FONTCONFIG_FILE as the
// user had it, so that the pinned fonts stay inside this program.
QProcessEnvironment desktopEnvironment();

} // namespace PinnedFonts
