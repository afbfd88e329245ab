#pragma once

#include <QLocale>
#include <QString>

// Qt's own texts in the language of a program's user interface: the standard
// buttons of message boxes ("Annulla", "Riprova"), the file and folder
// choosers, the context menus of text boxes.  They come from Qt's translation
// catalogues (Debian's qt6-translations-l10n); a program whose texts are
// Italian installs the Italian ones once, after its application object exists.
namespace QtTranslations {

// The folder that holds Qt's translation catalogues.
QString folder();

// Loads Qt's translations for the language and installs them into the
// application, which owns them from then on.  False, with nothing installed,
// when there is no application or no catalogue for that language.
bool install(const QLocale &language);

// Makes a program Italian whatever the system's language: Qt's Italian
// texts, with the few that Qt's catalogue lacks; the Italian locale for what
// Qt writes and names by the locale (file types, months, sizes and dates in
// the choosers); and Qt's own dialogs in place of the desktop's, which would
// speak the system's language.  False when Qt's Italian catalogue is missing
// (the rest is done all the same).
bool useItalian();

} // namespace QtTranslations
