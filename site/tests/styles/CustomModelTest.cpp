/*
 * Pins down the defaults of CustomModel, the behaviour of its font accessors and the bytes it is
 * saved as. The record tests push a model through PutInFile into a ByteWriter, hand the bytes to a
 * ByteReader and compare what comes back, by single fields and by writing it again. The older
 * layout is spelled out by hand in the order GetFromFile_v3 reads it. Fields follow each other
 * without tags, so a read has to match the write in order and width.
 */
#include "ByteReader.h"
#include "ByteWriter.h"
#include "ProjectString.h"
#include "CustomModel.h"

#include <gtest/gtest.h>

namespace {

TEST(NewCustomModel, IsTheWhiteAndSilverLayout)
{
    CustomModel model;
    EXPECT_EQ(model.BodyColor(), 0xFFFFFFu);
    EXPECT_FALSE(model.BodyShadow());
    EXPECT_EQ(model.TopColor(), 0xC0C0C0u);
    EXPECT_EQ(model.TopHeight(), 100);
    EXPECT_EQ(model.TopFont().name, "Tahoma");
    EXPECT_EQ(model.TopFont().size, 16);
    EXPECT_EQ(model.MenuColor(), 0xC0C0C0u);
    EXPECT_EQ(model.MainColor(), 0xFFFFFFu);
    EXPECT_EQ(model.BottomColor(), 0xC0C0C0u);
    EXPECT_EQ(model.BottomHeight(), 20);
    EXPECT_EQ(model.BottomFont().name, "Tahoma");
    EXPECT_EQ(model.BottomFont().size, 8);
    EXPECT_EQ(model.TopWidth(), 776);
    for (qint16 type : {model.BodyType(), model.TopType(), model.MenuType(), model.MainType(), model.BottomType()})
        EXPECT_EQ(type, CustomModel::ImageBackground);
}

TEST(CustomModelFonts, SettingAFontTakesOnlyItsName)
{
    CustomModel model;
    // Of the four values given here only the name arrives: the size stays 16 and bold stays false,
    // as in a new model. Replacing a whole font takes an assignment through the accessor, as
    // unusualModel does with TopFont().
    model.setTopFont(Font{"Georgia", 30, true, true});
    EXPECT_EQ(model.TopFont().name, "Georgia");
    EXPECT_EQ(model.TopFont().size, 16);
    EXPECT_FALSE(model.TopFont().bold);
    model.BottomFont().size = 11;
    EXPECT_EQ(model.BottomFont().size, 11) << "the owned font is changed in place";
}

// Gives the sizes, images and fonts values that a new model does not have, so one that is lost on
// the way through a record falls back to its default and is noticed. The plain colours run from
// 0x010101 to 0x070707, so two swapped ones show up too.
CustomModel unusualModel()
{
    CustomModel model;
    model.setBodyType(1);
    model.setBodyImage("/img/body.jpg");
    model.setBodyColor(0x010101);
    model.setBodyShadow(true);
    model.setBodyShadowColor(0x020202);
    model.setTopType(1);
    model.setTopImage("/img/top.swf");
    model.setTopColor(0x030303);
    model.TopFont() = Font{"Georgia", 20.5, true, false};
    model.setTopFontColor(0x040404);
    model.setTopHeight(150);
    model.setTopWidth(1024);
    model.setMenuType(1);
    model.setMenuImage("/img/menu.gif");
    model.setMenuColor(0x050505);
    model.setMainType(1);
    model.setMainImage("/img/main.gif");
    model.setMainColor(0x060606);
    model.setBottomType(1);
    model.setBottomImage("/img/bottom.gif");
    model.setBottomColor(0x070707);
    model.BottomFont() = Font{"Verdana", 7, false, true};
    // NoColor has to survive the same 4-byte field that holds ordinary colours.
    model.setBottomFontColor(NoColor);
    model.setBottomHeight(30);
    return model;
}

TEST(CustomModelRecord, RoundTripsWithWholeFontSizes)
{
    const CustomModel model = unusualModel();
    ByteWriter file;
    model.PutInFile(file);
    ByteReader reader(file.bytes());
    CustomModel read;
    read.GetFromFile(reader);
    // Fails when the read takes fewer bytes than the write produced.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(read.TopFont().size, 20) << "20.5 is stored as the even neighbour";
    EXPECT_EQ(read.TopWidth(), 1024);
    EXPECT_EQ(read.TopImage(), "/img/top.swf");
    EXPECT_EQ(read.BottomFontColor(), NoColor);
    // Writing the copy again covers the fields that have no check of their own. The bytes can
    // match because the first write already turned 20.5 into 20, and 20 is written as 20.
    ByteWriter again;
    read.PutInFile(again);
    EXPECT_EQ(again.bytes(), file.bytes());
}

TEST(CustomModelRecord, NewModelRecordSize)
{
    CustomModel model;
    ByteWriter file;
    // The sum below is 20 + 32 + 32 + 18 = 102 bytes. A different size means that records saved
    // earlier no longer line up with the reader.
    model.PutInFile(file);
    // 5 empty strings (4 each), 2 fonts ("Tahoma": 4 + 6 + 6 each), 8 colours
    // (4 each), 8 16-bit numbers and the shadow flag (2 each).
    EXPECT_EQ(file.size(), 5 * 4 + 2 * 16 + 8 * 4 + 9 * 2);
}

TEST(CustomModelRecord, PreviousLayoutKeepsTheWidthAndDropsAFontAndAColour)
{
    const CustomModel model = unusualModel();
    ByteWriter file;
    file.writeInt16(model.BodyType());
    PutString(file, model.BodyImage());
    file.writeUInt32(model.BodyColor());
    file.writeBool16(model.BodyShadow());
    file.writeUInt32(model.BodyShadowColor());
    file.writeInt16(model.TopType());
    PutString(file, model.TopImage());
    file.writeUInt32(model.TopColor());
    PutString(file, "Georgia");
    // Font sizes are 16-bit whole numbers in this layout too, so 20.5 goes in as 20, followed by
    // bold and italic.
    file.writeInt16(20);
    file.writeBool16(true);
    file.writeBool16(false);
    file.writeUInt32(model.TopFontColor());
    file.writeInt16(model.TopHeight());
    file.writeInt16(model.MenuType());
    PutString(file, model.MenuImage());
    file.writeUInt32(model.MenuColor());
    file.writeInt16(model.MainType());
    PutString(file, model.MainImage());
    file.writeUInt32(model.MainColor());
    PutString(file, "Dropped Font"); // the font and colour the current layout no longer holds
    file.writeInt16(40);
    file.writeBool16(true);
    file.writeBool16(true);
    file.writeUInt32(0x0BADF00D);
    // By this point the reader must have stepped over the whole dropped font and its colour, or
    // the bottom fields are taken from the wrong bytes.
    file.writeInt16(model.BottomType());
    PutString(file, model.BottomImage());
    file.writeUInt32(model.BottomColor());
    PutString(file, "Verdana");
    file.writeInt16(7);
    file.writeBool16(false);
    file.writeBool16(true);
    file.writeUInt32(model.BottomFontColor());
    file.writeInt16(model.BottomHeight());

    ByteReader reader(file.bytes());
    CustomModel read;
    read.GetFromFile_v3(reader);
    EXPECT_TRUE(reader.atEnd());
    // The older record holds no top width, so the 1024 of the source model cannot come back and
    // the 776 of a new model stays.
    EXPECT_EQ(read.TopWidth(), 776);
    EXPECT_EQ(read.TopFont().name, "Georgia");
    EXPECT_EQ(read.BottomFont().name, "Verdana");
    EXPECT_TRUE(read.BottomFont().italic);
    EXPECT_EQ(read.MainColor(), 0x060606u);
    EXPECT_EQ(read.BottomHeight(), 30);

    // Everything else equals the model once the width is set as it was.
    read.setTopWidth(model.TopWidth());
    // Puts back the half point that the 16-bit size could not carry. Both models then write it as
    // 20.
    read.TopFont().size = 20.5;
    ByteWriter expected, actual;
    model.PutInFile(expected);
    read.PutInFile(actual);
    EXPECT_EQ(actual.bytes(), expected.bytes());
}

} // namespace
