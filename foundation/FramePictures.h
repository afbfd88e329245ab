#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>

// The pictures of the frame window and the splash, drawn by the program.
namespace FramePictures {

// The program's colours.
inline const QColor Accent(0x2F, 0x6C, 0xB5);
inline const QColor AccentDark(0x1F, 0x3F, 0x66);
inline const QColor Slate(0x5B, 0x6B, 0x7F);
inline const QColor Rule(0xD9, 0xDE, 0xE5);
inline const QColor Outline(0x9A, 0xA8, 0xBA);
inline const QColor Sun(0xFF, 0xC9, 0x4A);
// Behind a picture button, and behind one pointed at or shown.
inline const QColor Surface(0xF8, 0xF8, 0xF8);
inline const QColor Highlight(0xE4, 0xED, 0xF8);

// The emblem: a rounded square of side size.
QPixmap Emblem(int size);
QIcon WindowIcon();

// The top bar with the logo at its left, the left bar's background and the
// right bar's edge, at the size of their bar.
QPixmap TopBar(const QSize &size);
QPixmap BottomBar(const QSize &size);
QPixmap LeftBar(const QSize &size);
QPixmap RightBar(const QSize &size);

// The looks of a picture button, each covering the whole button.
struct ButtonLooks
{
    QPixmap up;
    QPixmap over;
    QPixmap disabled;
};
// Section button number (1 to 5): a numbered badge; "over" is the look of the
// section shown.
ButtonLooks SectionButton(int number, const QSize &size);
ButtonLooks MinimiseButton(const QSize &size);
ButtonLooks CloseButton(const QSize &size);
// The small arrow beside "Salva" and "Prova".
ButtonLooks MenuArrow(const QSize &size);

// The splash window's picture.
QPixmap Splash(const QSize &size);

} // namespace FramePictures
