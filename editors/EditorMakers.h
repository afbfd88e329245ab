#pragma once

// Gives the program the editors of the page objects (the editor table's
// makers) and the makers of their modal item dialogs (slide, gallery
// picture, form field).  Called once by the program at start-up; tests
// install what they need themselves.
void RegisterEditors();
