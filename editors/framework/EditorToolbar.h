#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

class QAction;
class QToolBar;

// The editors' toolbars: flat tool buttons identified by their keys, each
// showing the picture of its own key [ilsToolBar].  The pictures are drawn
// by the program, 16 x 16 pixels.
namespace EditorToolbar {

// The toolbar's looks: flat buttons, 16-pixel pictures, no handle.
void setUp(QToolBar &toolbar);

// Adds a button under key (the action's object name) with its tool tip and
// picture; a null picture takes the shared one of the key (Picture).
QAction *addButton(QToolBar &toolbar, const QString &key, const QString &toolTip, const QPixmap &picture = {});

// The button of key on toolbar; nullptr when there is none.
QAction *button(const QToolBar &toolbar, const QString &key);

// The pictures several editors share, by key: "Cut", "Copy", "Paste",
// "Undo", "Link", "Image".  A null picture for any other key.
QPixmap Picture(const QString &key);

// The size of every picture, in pixels.
inline constexpr int PictureSize = 16;

// The inks every editor's toolbar pictures are drawn in, so that the
// buttons of all the editors look alike.
namespace Inks {
inline const QColor Ink(0x33, 0x3D, 0x4A);
inline const QColor Paper(0xFF, 0xFF, 0xFF);
inline const QColor Blue(0x2F, 0x6C, 0xB5);
inline const QColor Steel(0x8A, 0x96, 0xA6);
inline const QColor Green(0x3C, 0x9A, 0x4E);
inline const QColor Sun(0xF2, 0xB1, 0x2E);
} // namespace Inks

// The serif letters the pictures of text buttons (bold, italic...) show,
// pixels high.
QFont LetterFont(int pixels, bool bold, bool italic);

} // namespace EditorToolbar
