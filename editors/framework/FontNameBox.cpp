/*
 * Fills the font list once, on construction, then sorts it.
 */
#include "FontNameBox.h"

#include "WindowHelpers.h"

#include <QAbstractItemModel>

FontNameBox::FontNameBox(QWidget *parent)
    : FontToolbarBox(parent)
{
    FillFontList(*this);
    model()->sort(0);
}
