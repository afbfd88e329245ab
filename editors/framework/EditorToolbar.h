#pragma once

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

} // namespace EditorToolbar
