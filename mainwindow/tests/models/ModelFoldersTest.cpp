/*
 * Checks how the stored model path and variant of a site are matched against what is really there:
 * the variant folders on disk, the preview paths, the replacement of a choice that is not offered,
 * and the entry picked in a tree. The list of models and the folders are set up apart, so they can
 * disagree: Perduta is listed but has no folder. Settle has to consult both, while EntryFor works
 * on the tree alone. The later tests rest on the exact names and positions set up here.
 */
#include "ModelFolders.h"

#include "ModelList.h"
#include "QStringPrinter.h"
#include "TestEnvironment.h"
#include "UiTexts.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A tree as the shipped list makes it: the custom model, a folder with two
// models, a second folder with two, the last of which is not on disk.
ModelTree sampleTree()
{
    // The last value of an entry is the position of its parent, so the order of these calls
    // matters: Moderni is at 1 and Classici at 4. Pergamena lands at 5 and its full path reads
    // Classici\Pergamena. An entry put in between would shift the parents and the positions that
    // the EntryFor test expects.
    ModelTree tree;
    tree.add({GetResText(3024), ModelNode::Kind::Custom, -1});
    tree.add({QStringLiteral("Moderni"), ModelNode::Kind::Folder, -1});
    tree.add({QStringLiteral("Essenziale"), ModelNode::Kind::Model, 1});
    tree.add({QStringLiteral("Lavagna"), ModelNode::Kind::Model, 1});
    tree.add({QStringLiteral("Classici"), ModelNode::Kind::Folder, -1});
    tree.add({QStringLiteral("Pergamena"), ModelNode::Kind::Model, 4});
    tree.add({QStringLiteral("Perduta"), ModelNode::Kind::Model, 4});
    return tree;
}

// The models folder of one menu type, with the sample tree's models on disk.
class ModelFoldersTest : public ::testing::Test
{
protected:
    ModelFoldersTest()
    {
        // The folder bears the same text that GetResText(3024) gives the custom entry in
        // sampleTree(), because an entry's full path is also its path on disk.
        mkdir(QStringLiteral("Modello personalizzato"));
        // Made in no sorted order, with names that are no variants among them.
        for (const char *variant : {"#C74B7A", "#2FA3C7", "#e08a1e", "Extra", "#12345", "#GGGGGG"})
            mkdir(QStringLiteral("Moderni/Lavagna/") + QString::fromLatin1(variant));
        // The name has the form of a variant, a # and six hexadecimal digits, so only a check that
        // the entry is a folder keeps it out.
        folder.write(QStringLiteral("Moderni/Lavagna/#000000"), "a file, not a variant");
        mkdir(QStringLiteral("Moderni/Essenziale"));
        // This variant exists for Pergamena alone, which lets a Settle case ask for it under
        // Lavagna.
        mkdir(QStringLiteral("Classici/Pergamena/#ABCDEF"));
    }

    // ASSERT_TRUE leaves only this helper, so the constructor goes on to the next folder after a
    // failure; googletest then does not run the test body.
    void mkdir(const QString &path) { ASSERT_TRUE(QDir(models()).mkpath(path)); }
    QString models() const { return folder.path(); }
    // Takes a full path as the tree writes it, with backslashes, and gives the folder on disk with
    // forward slashes.
    QString model(const QString &fullPath) const { return ModelFolders::ModelFolder(models(), fullPath); }

    TestFolder folder;
};

// Lavagna starts with six folders and a file, of which three are variants: Extra has no #, #12345
// is a digit short and #GGGGGG is not hexadecimal. Lower-case digits count, and the name is
// returned as it is written on disk.
TEST_F(ModelFoldersTest, SwatchesAreTheVariantFoldersInNameOrderAtMostFour)
{
    EXPECT_EQ(ModelFolders::Swatches(model(QStringLiteral("Moderni\\Lavagna"))),
              (QStringList{QStringLiteral("#2FA3C7"), QStringLiteral("#C74B7A"), QStringLiteral("#e08a1e")}));
    // Now six variants qualify. The cut to four comes after the sorting: #000001 is made late and
    // still leads, while #e08a1e, shown before, drops out.
    for (const char *more : {"#FFFFFF", "#000001", "#AAAAAA"})
        mkdir(QStringLiteral("Moderni/Lavagna/") + QString::fromLatin1(more));
    EXPECT_EQ(ModelFolders::Swatches(model(QStringLiteral("Moderni\\Lavagna"))),
              (QStringList{QStringLiteral("#000001"), QStringLiteral("#2FA3C7"), QStringLiteral("#AAAAAA"),
                           QStringLiteral("#C74B7A")}));
    // A model without variants and a folder that does not exist both give an empty list, so
    // callers need no check of their own.
    EXPECT_TRUE(ModelFolders::Swatches(model(QStringLiteral("Moderni\\Essenziale"))).isEmpty());
    EXPECT_TRUE(ModelFolders::Swatches(model(QStringLiteral("Assente"))).isEmpty());
}

TEST_F(ModelFoldersTest, PreviewsOfTheModelAndOfItsVariants)
{
    const QString lavagna = model(QStringLiteral("Moderni\\Lavagna"));
    EXPECT_EQ(lavagna, models() + QStringLiteral("/Moderni/Lavagna"));
    // The fixture writes no pictures, so the path is put together without asking whether the file
    // exists.
    EXPECT_EQ(ModelFolders::PreviewPicture(lavagna, QString()), lavagna + QStringLiteral("/QxPrev.jpg"));
    EXPECT_EQ(ModelFolders::PreviewPicture(lavagna, QStringLiteral("#2FA3C7")),
              lavagna + QStringLiteral("/#2FA3C7/QxPrev.jpg"));
}

// One stored choice and what Settle must make of it. A blank path or colour is filled in with both
// flags false, since nothing the project named was replaced. When the model itself is replaced,
// only modelReplaced is set, even if the project also named a variant.
struct SettleCase
{
    const char *name;
    const char *modelPath;
    const char *modelColor;
    const char *settledPath;
    const char *settledColor;
    bool modelReplaced;
    bool colorReplaced;
};

class ModelFoldersSettle : public ModelFoldersTest, public ::testing::WithParamInterface<SettleCase>
{
};

TEST_P(ModelFoldersSettle, KeepsWhatIsOfferedAndReplacesTheRest)
{
    const SettleCase &c = GetParam();
    const ModelTree tree = sampleTree();
    // Settle gets the tree and the models folder, as a model has to be in the list and on disk to
    // be kept.
    const ModelFolders::SiteModel settled = ModelFolders::Settle(
        tree, models(), QString::fromUtf8(c.modelPath), QString::fromUtf8(c.modelColor));
    EXPECT_EQ(settled.modelPath, QString::fromUtf8(c.settledPath));
    // Ties the position to the settled path, so the two cannot point at different entries.
    EXPECT_EQ(settled.position, tree.FindFullPath(settled.modelPath));
    EXPECT_EQ(settled.modelColor, QString::fromUtf8(c.settledColor));
    EXPECT_EQ(settled.modelReplaced, c.modelReplaced);
    EXPECT_EQ(settled.colorReplaced, c.colorReplaced);
}

// A replaced model becomes the first usable one, Essenziale, and a replaced variant the first
// swatch, #2FA3C7, or blank where the model has none. Variant names are compared whole and by
// case: #c74b7a does not match the folder #C74B7A, nor does #2FA3C7 with a trailing blank or with
// a path behind it.
INSTANTIATE_TEST_SUITE_P(
    Projects, ModelFoldersSettle,
    ::testing::Values(
        SettleCase{"AModelAndOneOfItsVariants", "Moderni\\Lavagna", "#C74B7A", "Moderni\\Lavagna", "#C74B7A", false, false},
        SettleCase{"ANewProjectTakesTheFirstModelAndVariant", "", "", "Moderni\\Essenziale", "", false, false},
        SettleCase{"ABlankVariantTakesTheFirstSwatch", "Moderni\\Lavagna", "", "Moderni\\Lavagna", "#2FA3C7", false, false},
        SettleCase{"TheCustomModel", "Modello personalizzato", "", "Modello personalizzato", "", false, false},
        SettleCase{"AModelTheListDoesNotOffer", "Moderni\\Scomparso", "#C74B7A", "Moderni\\Essenziale", "", true, false},
        SettleCase{"AFolderIsNoModel", "Moderni", "", "Moderni\\Essenziale", "", true, false},
        SettleCase{"APathOutOfTheModels", "..\\..\\etc", "", "Moderni\\Essenziale", "", true, false},
        SettleCase{"AModelOfTheListWithoutItsFolder", "Classici\\Perduta", "", "Moderni\\Essenziale", "", true, false},
        SettleCase{"AVariantOfAnotherModel", "Moderni\\Lavagna", "#ABCDEF", "Moderni\\Lavagna", "#2FA3C7", false, true},
        SettleCase{"AVariantInAnotherCase", "Moderni\\Lavagna", "#c74b7a", "Moderni\\Lavagna", "#2FA3C7", false, true},
        SettleCase{"AFileNamedLikeAVariant", "Moderni\\Lavagna", "#000000", "Moderni\\Lavagna", "#2FA3C7", false, true},
        SettleCase{"AFolderThatIsNoVariant", "Moderni\\Lavagna", "Extra", "Moderni\\Lavagna", "#2FA3C7", false, true},
        SettleCase{"FiveDigits", "Moderni\\Lavagna", "#12345", "Moderni\\Lavagna", "#2FA3C7", false, true},
        SettleCase{"ParentFolder", "Moderni\\Lavagna", "..", "Moderni\\Lavagna", "#2FA3C7", false, true},
        SettleCase{"ClimbingOut", "Moderni\\Lavagna", "#2FA3C7/../../..", "Moderni\\Lavagna", "#2FA3C7", false, true},
        SettleCase{"TrailingBlank", "Moderni\\Lavagna", "#2FA3C7 ", "Moderni\\Lavagna", "#2FA3C7", false, true},
        SettleCase{"AVariantForTheCustomModel", "Modello personalizzato", "#2FA3C7", "Modello personalizzato", "", false, true},
        SettleCase{"AModelWithoutVariantsGetsNone", "Moderni\\Essenziale", "#2FA3C7", "Moderni\\Essenziale", "", false, true}),
    [](const ::testing::TestParamInfo<SettleCase> &info) { return std::string(info.param.name); });

TEST_F(ModelFoldersTest, AModelFolderThatLeadsOutOfTheModelsIsNotOffered)
{
    TestFolder elsewhere;
    ASSERT_TRUE(QDir(elsewhere.path()).mkpath(QStringLiteral("Fuori/#123456")));
    // The link sits under Classici, so its path looks right; only following it to its target shows
    // that it leads elsewhere.
    ASSERT_TRUE(QFile::link(elsewhere.path() + QStringLiteral("/Fuori"), models() + QStringLiteral("/Classici/Pergamena2")));
    EXPECT_FALSE(ModelFolders::LiesInside(models(), model(QStringLiteral("Classici\\Pergamena2"))));
    EXPECT_TRUE(ModelFolders::LiesInside(models(), model(QStringLiteral("Classici\\Pergamena"))));

    // The list offers the entry and its variant folder exists behind the link, so nothing but the
    // check of the real location can turn it down.
    ModelTree tree = sampleTree();
    tree.add({QStringLiteral("Pergamena2"), ModelNode::Kind::Model, 4});
    const ModelFolders::SiteModel settled =
        ModelFolders::Settle(tree, models(), QStringLiteral("Classici\\Pergamena2"), QStringLiteral("#123456"));
    EXPECT_EQ(settled.modelPath, QStringLiteral("Moderni\\Essenziale"));
    EXPECT_TRUE(settled.modelReplaced);
}

TEST(ModelFolders, EntryForAProjectOfTheOtherMenuType)
{
    const ModelTree tree = sampleTree();
    EXPECT_EQ(ModelFolders::EntryFor(tree, QStringLiteral("Classici\\Pergamena")), 5);
    EXPECT_EQ(ModelFolders::EntryFor(tree, GetResText(3024)), 0);
    // A folder or an unknown path falls back to the first model, Essenziale at 2, not to the first
    // entry. With no model in the tree the custom entry at 0 is taken, and an empty tree gives -1,
    // which callers must not use as a position.
    EXPECT_EQ(ModelFolders::EntryFor(tree, QStringLiteral("Classici")), 2) << "a folder is no model";
    EXPECT_EQ(ModelFolders::EntryFor(tree, QStringLiteral("Altro")), 2);
    ModelTree onlyCustom;
    onlyCustom.add({GetResText(3024), ModelNode::Kind::Custom, -1});
    EXPECT_EQ(ModelFolders::EntryFor(onlyCustom, QStringLiteral("Altro")), 0);
    EXPECT_EQ(ModelFolders::EntryFor(ModelTree(), QStringLiteral("Altro")), -1);
}

} // namespace
