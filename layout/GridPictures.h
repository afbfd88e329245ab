#pragma once

#include <QCursor>
#include <QPixmap>
#include <QString>
#include <QtGlobal>

// The page grid's own pictures, drawn by the program: the palette's picture
// of each kind of page object (48 by 48 pixels, also shown in the middle of
// each object's frame), the pointer that carries a kind or an object while
// it is dragged, and the pictures of the grid's toolbar (16 by 16).
namespace GridPictures {

inline constexpr int PaletteSide = 48;
inline constexpr int ToolSide = 16;

// The picture of a kind of page object (0 to 8); an empty picture for
// another number.
QPixmap PaletteIcon(qint32 kind);
// An arrow pointing with its tip, the kind's picture beside it.
QCursor DragPointer(qint32 kind);
// A toolbar picture by its name: "EditObj", "Aspect", "Align_Center",
// "MergeHor", "MergeVer", "UnMergeHor", "UnMergeVer", "Str_AddRowAt",
// "AddCol", "Str_DelRowAt", "DelCol", "EffectOff", "EffectOn"; an empty
// picture for another name.
QPixmap ToolPicture(const QString &name);

} // namespace GridPictures
