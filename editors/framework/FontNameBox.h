#pragma once

#include "FontToolbarBox.h"

// The font-name box of an editor's font toolbar: the installed font
// families, sorted.  A name asks for its font when it is picked, or typed
// and entered with Enter when the list has it.
class FontNameBox : public FontToolbarBox
{
    Q_OBJECT
public:
    explicit FontNameBox(QWidget *parent = nullptr);
};
