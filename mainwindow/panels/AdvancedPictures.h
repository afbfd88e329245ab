#pragma once

#include "FramePictures.h"

#include <QSize>

// The pictures of the eight buttons of the advanced settings (panel 13),
// drawn by the program: each look covers the whole button, with the emblem
// of the editor it opens in its upper part and room for the caption below.
namespace AdvancedPictures {

enum class Emblem {
    MainMenu,   // the first menu level: a row of buttons
    PopUpMenu,  // a menu that drops down from a button
    SubMenu,    // a bulleted column
    Links,      // two links of a chain
    PageTitle,  // a page under its title bar
    ScrollBar,  // a scroll bar with its thumb
    IntroPage,  // a page with a play mark and flags
    Reserved,   // a padlock
};

// The height of the emblem's part; the caption goes under it.
inline constexpr int EmblemHeight = 56;

FramePictures::ButtonLooks Button(Emblem emblem, const QSize &size);

} // namespace AdvancedPictures
