/*
 * Saves and loads the user's page model as one flat run of values, so the order and width of the
 * calls are the file format. PutInFile writes the current layout, and GetFromFile has to read the
 * same fields in the same order. Reading is cut into three pieces that the current and the
 * previous layout share, each loader adding what stands between them.
 */
#include "CustomModel.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "FontRecord.h"
#include "ProjectString.h"

void CustomModel::PutInFile(ByteWriter &file) const
{
    file.writeInt16(m_bodyType);
    PutString(file, m_bodyImage);
    file.writeUInt32(m_bodyColor);
    file.writeBool16(m_bodyShadow);
    file.writeUInt32(m_bodyShadowColor);
    file.writeInt16(m_topType);
    PutString(file, m_topImage);
    file.writeUInt32(m_topColor);
    PutFontRecord(file, m_topFont);
    file.writeUInt32(m_topFontColor);
    file.writeInt16(m_topHeight);
    file.writeInt16(m_topWidth);
    file.writeInt16(m_menuType);
    PutString(file, m_menuImage);
    file.writeUInt32(m_menuColor);
    file.writeInt16(m_mainType);
    PutString(file, m_mainImage);
    file.writeUInt32(m_mainColor);
    file.writeInt16(m_bottomType);
    PutString(file, m_bottomImage);
    file.writeUInt32(m_bottomColor);
    PutFontRecord(file, m_bottomFont);
    file.writeUInt32(m_bottomFontColor);
    file.writeInt16(m_bottomHeight);
}

void CustomModel::readBodyAndTop(ByteReader &file)
{
    m_bodyType = file.readInt16();
    GetString(file, m_bodyImage);
    m_bodyColor = file.readUInt32();
    m_bodyShadow = file.readBool16();
    m_bodyShadowColor = file.readUInt32();
    m_topType = file.readInt16();
    GetString(file, m_topImage);
    m_topColor = file.readUInt32();
    GetFontRecord(file, m_topFont);
    m_topFontColor = file.readUInt32();
    m_topHeight = file.readInt16();
}

void CustomModel::readMenuAndMain(ByteReader &file)
{
    m_menuType = file.readInt16();
    GetString(file, m_menuImage);
    m_menuColor = file.readUInt32();
    m_mainType = file.readInt16();
    GetString(file, m_mainImage);
    m_mainColor = file.readUInt32();
}

void CustomModel::readBottom(ByteReader &file)
{
    m_bottomType = file.readInt16();
    GetString(file, m_bottomImage);
    m_bottomColor = file.readUInt32();
    GetFontRecord(file, m_bottomFont);
    m_bottomFontColor = file.readUInt32();
    m_bottomHeight = file.readInt16();
}

void CustomModel::GetFromFile(ByteReader &file)
{
    readBodyAndTop(file);
    // The previous layout has no width here, which is why readBodyAndTop stops at the height and
    // leaves this field to its caller.
    m_topWidth = file.readInt16();
    readMenuAndMain(file);
    readBottom(file);
}

void CustomModel::GetFromFile_v3(ByteReader &file)
{
    readBodyAndTop(file);
    readMenuAndMain(file);
    ::Font droppedFont;
    // These two reads just move the reader past the dropped font and colour. Without them
    // readBottom would take the font's bytes for the footer's type and every later field would be
    // shifted.
    GetFontRecord(file, droppedFont);
    file.readUInt32();
    readBottom(file);
}
