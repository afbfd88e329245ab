#pragma once

#include <QPixmap>

// The pictures of the HTML-code editor and its hit-counter dialog, drawn by
// the program.
namespace HtmlCodePictures {

// The toolbar's "Counter" and "Plugin" buttons, 16 x 16.
QPixmap Counter();
QPixmap Plugin();

// The number of digit styles a hit counter offers.
inline constexpr int CounterStyleCount = 5;
// A strip of counter digits in style 0 to 4, as the counter shows them.
QPixmap CounterStyle(int style);

} // namespace HtmlCodePictures
