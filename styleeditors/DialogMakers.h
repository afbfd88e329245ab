#pragma once

// Gives the program its style, link and page dialogs: the editor table's
// makers for the style and special-page editors, and the makers of the modal
// link editor and scrolling-text dialog.  Called once by the program at
// start-up; tests install what they need themselves.
void RegisterDialogs();
