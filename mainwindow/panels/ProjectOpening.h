#pragma once

#include <QString>

class PanelWizard;

// The store step of the project panel (1): the one place where a document
// comes into being.  The first time the panel is left, a new document is
// created, or the chosen project file loaded, and every panel filled from
// it; later the document stays as it is until the user changes the choice.
// A project that cannot be loaded leaves no document behind: the sections
// stay disabled and the next attempt loads the file again, so nothing can
// later save an empty document over the user's project.
namespace ProjectOpening {

enum class Choice { NewProject, ExistingProject };

// Texts of the refusals.
inline constexpr int NoProjectFileText = 2002;
inline constexpr int ProjectLoadFailedText = 2;

// True when the wizard may leave the panel; false after a warning (no file
// named, or the file could not be loaded).
[[nodiscard]] bool Store(PanelWizard &wizard, Choice choice, const QString &projectPath);

} // namespace ProjectOpening
