/*
 * Saves a font's name, size, bold and italic and loads them back; both functions must keep the
 * same field order and widths.
 */
#include "FontRecord.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "Numeric.h"
#include "ProjectString.h"

void PutFontRecord(ByteWriter &file, const Font &font)
{
    PutString(file, font.name);
    file.writeInt16(Numeric::toInt16(font.size));
    file.writeBool16(font.bold);
    file.writeBool16(font.italic);
}

void GetFontRecord(ByteReader &file, Font &font)
{
    GetString(file, font.name);
    font.size = file.readInt16();
    font.bold = file.readBool16();
    font.italic = file.readBool16();
}
