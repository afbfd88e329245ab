/*
 * Copies, resets and stores one table cell, and strips the editor's wrap marks from its text.
 * PutInFile and GetFromFile must handle the same fields in the same order, since a value is found
 * only by its place in the record.
 */
#include "TableCell.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "FontRecord.h"
#include "ProjectString.h"

namespace {

} // namespace

::Font TableCell::DefaultFont()
{
    ::Font font;
    font.name = QStringLiteral("Tahoma");
    font.size = 9.75;
    return font;
}

void TableCell::CopyCell(const TableCell &source)
{
    // The assignment overwrites Selected too, so the target's mark is set aside first.
    const bool selected = Selected;
    *this = source;
    Selected = selected;
}

void TableCell::MakeNewCell()
{
    Text.clear();
    LineCount = 1;
    SizeHor = 1;
    SizeVer = 1;
    LinkID = 0;
    Font.underline = false;
}

void TableCell::PutInFile(ByteWriter &file) const
{
    file.writeInt16(AlignHorizontal);
    file.writeInt16(AlignVertical);
    file.writeUInt32(BackColor);
    PutFontRecord(file, Font);
    file.writeBool16(Font.underline);
    file.writeUInt32(ForeColor);
    file.writeInt16(LineCount);
    file.writeInt16(LineHeight);
    file.writeInt16(LinkID);
    file.writeInt16(SizeHor);
    file.writeInt16(SizeVer);
    PutString(file, Text);
}

void TableCell::GetFromFile(ByteReader &file)
{
    AlignHorizontal = file.readInt16();
    AlignVertical = file.readInt16();
    BackColor = file.readUInt32();
    // A fresh font, so that nothing of the cell's former font outlives the read.
    Font = ::Font();
    GetFontRecord(file, Font);
    Font.underline = file.readBool16();
    ForeColor = file.readUInt32();
    LineCount = file.readInt16();
    LineHeight = file.readInt16();
    LinkID = file.readInt16();
    SizeHor = file.readInt16();
    SizeVer = file.readInt16();
    // An empty text is stored as nothing, which leaves the target as it was.
    Text.clear();
    GetString(file, Text);
}

QString WithoutSoftBreaks(const QString &text)
{
    QString plain = text;
    // The text a, CR CR LF, b, CR LF, c becomes ab, CR LF, c.
    plain.remove(SoftBreak);
    return plain;
}
