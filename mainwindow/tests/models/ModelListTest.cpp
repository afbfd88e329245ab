/*
 * Checks the reader that turns the text of a models list into a vertical and a horizontal tree,
 * and the lookups on such a tree. Each case writes its text to a Models.ini, reads it back and
 * compares the trees through described(), where a wrong parent shows up as a wrong path. A reading
 * holds either a list or an error together with the item read last, and the fault cases check the
 * second outcome.
 */
#include "ModelList.h"

#include "QStringPrinter.h"
#include "TestEnvironment.h"
#include "UiTexts.h"

#include <gtest/gtest.h>

namespace {

// A tree written as its entries' kinds and full paths: "C:" the custom
// model, "F:" a folder, "M:" a model.
QStringList described(const ModelTree &tree)
{
    QStringList entries;
    for (int position = 0; position < tree.count(); ++position) {
        // A kind that is neither Custom nor Folder is written as a model.
        const char *kind = tree.node(position).kind == ModelNode::Kind::Custom   ? "C:"
                           : tree.node(position).kind == ModelNode::Kind::Folder ? "F:"
                                                                                 : "M:";
        entries.append(QString::fromLatin1(kind) + tree.FullPath(position));
    }
    return entries;
}

// Both trees start with this entry even when their section is absent, and no list text names it.
const QString custom = QStringLiteral("C:Modello personalizzato");

// The expected trees are written the way described() writes them, in order of position.
struct ListCase
{
    const char *name;
    const char *content;
    QStringList vertical;
    QStringList horizontal;
};

class ModelListRead : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(ModelListRead, FillsBothTrees)
{
    TestFolder folder;
    const QString path = folder.write(QStringLiteral("Models.ini"), GetParam().content);
    const ModelListReading reading = ModelList::Read(path);
    // Has to be an ASSERT: the lines below dereference the list, which is undefined when it is
    // empty.
    ASSERT_TRUE(reading.list.has_value()) << reading.error.description.toStdString();
    EXPECT_EQ(described(reading.list->vertical()), GetParam().vertical);
    EXPECT_EQ(described(reading.list->horizontal()), GetParam().horizontal);
}

// An item is a text and a number, 1 for a folder and 2 for a model. Blanks are cut at the ends of
// an item but not before the semicolon, so " Model ; 2" keeps the name "Model ". A comma parts
// "Big, Small;2" into Big, which has no number and is dropped, and Small. In the twice-opened
// section the folder named last is B, at position 1 of the vertical tree, and C goes under A,
// which is at position 1 of the horizontal one.
INSTANTIATE_TEST_SUITE_P(
    Lists, ModelListRead,
    ::testing::Values(
        ListCase{"BothSections",
                 "[Vertical]\r\nModerni;1\r\nEssenziale;2\r\nLavagna;2\r\n[Horizontal]\r\nModerni;1\r\nCarta;2\r\n",
                 {custom, "F:Moderni", "M:Moderni\\Essenziale", "M:Moderni\\Lavagna"},
                 {custom, "F:Moderni", "M:Moderni\\Carta"}},
        ListCase{"SectionsInAnyOrderAndTwice",
                 "[Horizontal]\nA;1\n[Vertical]\nB;1\n[Horizontal]\nC;2\n",
                 {custom, "F:B"},
                 {custom, "F:A", "M:A\\C"}},
        ListCase{"BlankItemsAndBlanksAroundItems", "\r\n[Vertical]\r\n   \r\n  Folder;1  \r\n\r\n Model ; 2\r\n",
                 {custom, "F:Folder", "M:Folder\\Model "},
                 {custom}},
        ListCase{"OtherKindsAreIgnored", "[Vertical]\nF;1\nThree;3\nNone\nZero;0\nWord;x\nM;2\n",
                 {custom, "F:F", "M:F\\M"},
                 {custom}},
        ListCase{"ACommaSplitsALine", "[Vertical]\nF;1\nBig, Small;2\n",
                 {custom, "F:F", "M:F\\Small"},
                 {custom}},
        ListCase{"AModelBeforeAnyFolderGoesUnderTheFirstEntry", "[Vertical]\nLoose;2\n",
                 {custom, "M:Modello personalizzato\\Loose"},
                 {custom}},
        ListCase{"SectionNamesAreExact", "[vertical]\n[Vertical]\nF;1\n",
                 {custom, "F:F"},
                 {custom}}),
    [](const ::testing::TestParamInfo<ListCase> &info) { return std::string(info.param.name); });

struct FaultCase
{
    const char *name;
    const char *content; // nullptr: no file
    // Empty when the reading failed before any item was read.
    const char *lastItem;
};

class ModelListFault : public ::testing::TestWithParam<FaultCase>
{
};

TEST_P(ModelListFault, NamesTheItemReadLast)
{
    TestFolder folder;
    // The path is valid in both branches, but without content nothing is written there.
    const QString path = GetParam().content ? folder.write(QStringLiteral("Models.ini"), GetParam().content)
                                            : folder.file(QStringLiteral("Models.ini"));
    const ModelListReading reading = ModelList::Read(path);
    EXPECT_FALSE(reading.list.has_value());
    EXPECT_NE(reading.error.number, 0);
    // The style model panel puts this item into the error log, so it has to be the one that failed
    // and not a later line.
    EXPECT_EQ(reading.lastItem, QString::fromLatin1(GetParam().lastItem));
}

// Ignored has no number and passes even before a section; First;1 needs a tree to go into and
// stops the reading. In the last case B is at position 2 of the vertical tree, while the
// horizontal tree holds only its custom entry, so C finds no parent there.
INSTANTIATE_TEST_SUITE_P(
    Faults, ModelListFault,
    ::testing::Values(FaultCase{"NoFile", nullptr, ""},
                      FaultCase{"FolderBeforeAnySection", "Ignored\nFirst;1\n[Vertical]\n", "First;1"},
                      FaultCase{"ModelBeforeAnySection", "Model;2\n", "Model;2"},
                      // The folder named last lies in the other tree.
                      FaultCase{"FolderOfTheOtherTree", "[Vertical]\nA;1\nB;1\n[Horizontal]\nC;2\n", "C;2"}),
    [](const ::testing::TestParamInfo<FaultCase> &info) { return std::string(info.param.name); });

TEST(ModelTree, FindsAFullPathAndKnowsFolders)
{
    ModelTree tree;
    tree.add({QStringLiteral("Custom"), ModelNode::Kind::Custom, -1});
    tree.add({QStringLiteral("F"), ModelNode::Kind::Folder, -1});
    tree.add({QStringLiteral("M"), ModelNode::Kind::Model, 1});
    // The lookup compares the whole path and minds the case; the bare name of a nested model finds
    // nothing.
    EXPECT_EQ(tree.FindFullPath(QStringLiteral("F\\M")), 2);
    EXPECT_EQ(tree.FindFullPath(QStringLiteral("f\\m")), -1);
    EXPECT_EQ(tree.FindFullPath(QStringLiteral("M")), -1);
    EXPECT_TRUE(tree.HasChildren(1));
    EXPECT_FALSE(tree.HasChildren(2));
}

TEST(ModelList, ReadsTheShippedList)
{
    const ModelListReading reading = ModelList::Read(ModelList::DefaultPath());
    ASSERT_TRUE(reading.list.has_value());
    // Three entries are the least for a custom model, a folder and a model inside it.
    EXPECT_GE(reading.list->vertical().count(), 3);
    EXPECT_GE(reading.list->horizontal().count(), 3);
    EXPECT_EQ(reading.list->vertical().node(0).text, GetResText(3024));
}

} // namespace
