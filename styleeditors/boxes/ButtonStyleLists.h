#pragma once

#include <QList>

class QComboBox;

// The drop-down lists the style editors share.  Each entry reads its number
// (the position from 1), " - " and its text from the string table; the
// position from 0 is the value the style stores, except in the shape lists,
// whose entries carry their shape code as item data.
namespace ButtonStyleLists {

// Left, centre, right.
void FillAlignList(QComboBox &list);
// Above, below.
void FillPositionList(QComboBox &list);
// The shapes of the codes given, in that order (ButtonShape codes 0 to 23).
void FillShapeList(QComboBox &list, const QList<int> &codes);
// The shape codes the box titles offer, and those of the menu buttons.
QList<int> TitleShapes();
QList<int> MenuShapes();
// The looks 0 to 8, the border styles 0 to 3, the light directions 0 to 8
// and the caption effects 0 to 3.
void FillStyleList(QComboBox &list);
void FillBorderList(QComboBox &list);
void FillLightList(QComboBox &list);
void FillFontStyleList(QComboBox &list);

// The entry of a shape list that carries code; -1 when none does.
int ShapeIndex(const QComboBox &list, int code);
// The shape code of the chosen entry; -1 when none is chosen.
int ChosenShape(const QComboBox &list);

} // namespace ButtonStyleLists
