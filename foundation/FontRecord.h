#pragma once

#include "Font.h"

class ByteReader;
class ByteWriter;

// A font in the project file: name (project-file string), size in whole
// points (16-bit, halves to even), bold and italic (16-bit Booleans).

void PutFontRecord(ByteWriter &file, const Font &font);

// Sets name, size, bold and italic of font; its other attributes stay as they
// were.  An empty stored name keeps the font's name.
void GetFontRecord(ByteReader &file, Font &font);
