#pragma once

#include <QString>

class MenuLevelStyle;
class SubMenuStyle;

// The blocks that the pop-up menu and sub-menu editors insert into the
// preview page: a style element after "<head>" and five sample items
// ("Pagina 1" to "Pagina 5") in a table centred on the page after "<body>".
// Colours are written as "#RRGGBB" (nothing for no colour, so that an empty
// declaration is ignored), the font in whole points, its name escaped so
// that it cannot end the style.
namespace MenuPreviewBlocks {

// ".levelMenu" and ".levelMenu:hover" from the style's borders, colours,
// font and cell width.
[[nodiscard]] QString LevelHead(const MenuLevelStyle &style);
// Five "levelMenu" links; the fifth closes the column with a bottom border
// of the style's border width.
[[nodiscard]] QString LevelBody(const MenuLevelStyle &style);

// The rules the built site's style sheet gives the sub-menu column's items
// (SubMenuStyle::Rules), from the style's line, colours and font.
[[nodiscard]] QString SubHead(const SubMenuStyle &style);
// Five "subMenu" links written as the built column writes its entries, each
// led by the picture bulletSource (a name the page can read; escaped into
// its attribute) unless it is "".
[[nodiscard]] QString SubBody(const QString &bulletSource);

} // namespace MenuPreviewBlocks
