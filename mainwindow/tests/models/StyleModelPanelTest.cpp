/*
 * Drives the style model panel with simulated mouse clicks, in a wizard whose frame, view and
 * neighbouring panels are doubles. ReadModels fills the trees, loading a site settles its model
 * and variant, and clicks then change only what the panel shows. The choice reaches the site when
 * the wizard stores the panel, through Panels_GetData or on the way to another panel. Messages are
 * collected by the ScriptedPrompter, so a test can count them and compare their texts.
 */
#include "StyleModelPanel.h"

#include "ErrorLog.h"
#include "ModelFixture.h"
#include "QStringPrinter.h"
#include "ScriptedPrompter.h"
#include "Twips.h"
#include "UiTexts.h"
#include "WizardDoubles.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using P = PanelNumber;

// The style model panel in a wizard of doubles, over the fixture's models.
class StyleModelPanelTest : public ::testing::Test
{
protected:
    StyleModelPanelTest()
    {
        host.resize(TwipsToPixel(QSize(9180, 6480)));
        wizard.addPanel(panel);
        wizard.addPanel(pageMap);
        wizard.addPanel(customModel);
        wizard.setModelChoice(panel);
        // Both are shown because QWidget::isVisible() is true only when the parents are shown as
        // well; the visibility checks below depend on it.
        panel.show();
        host.show();
    }

    // Reads the models and opens a site of the menu type that names model
    // and variant.
    void open(int menuType = 0, const QString &modelPath = {}, const QString &modelColor = {})
    {
        // The trees have to be filled before a site is loaded, since loading selects an entry in
        // them. A failure here leaves open() but not the test that called it.
        ASSERT_TRUE(panel.ReadModels());
        auto site = std::make_unique<Site>();
        site->setMenuType(menuType);
        site->setModelPath(modelPath);
        site->setModelColor(modelColor);
        wizard.OpenSite(std::move(site));
        wizard.LoadSiteIntoPanels();
        // Cleared after the loading and before the panel is shown, so a test that finds the
        // project modified knows that the panel or its own clicks did it.
        wizard.SetModified(false);
        wizard.ShowPanel(P::StyleModel);
    }

    // The wizard owns the site, and there is none to dereference before open() has run.
    Site &site() { return *wizard.site(); }
    // Follows the menu type of the site: tree 0 is the vertical one, tree 1 the horizontal one.
    QTreeWidget &shownTree() { return panel.tree(site().MenuType()); }
    QTreeWidgetItem *entry(const QString &fullPath)
    {
        // The iterator walks the nested entries too, and the full path tells apart models of the
        // same name in different folders.
        for (QTreeWidgetItemIterator it(&shownTree()); *it; ++it) {
            if (StyleModelPanel::FullPath(**it) == fullPath)
                return *it;
        }
        ADD_FAILURE() << "no entry " << fullPath.toStdString();
        return nullptr;
    }
    // A click on the entry, as the user makes it.
    void click(const QString &fullPath)
    {
        QTreeWidgetItem *item = entry(fullPath);
        // visualItemRect() is in viewport coordinates, so an entry scrolled out of view would give
        // a point that the click cannot hit.
        shownTree().scrollToItem(item);
        QTest::mouseClick(shownTree().viewport(), Qt::LeftButton, {}, shownTree().visualItemRect(item).center());
    }
    // The list has four tags whatever the model offers; an unused swatch adds an empty one.
    // Lavagna with three variants therefore compares equal to its three names and one empty
    // string.
    QStringList swatchTags() const
    {
        QStringList tags;
        for (int i = 0; i < 4; ++i)
            tags.append(panel.SwatchTag(i));
        return tags;
    }
    QString preview(const QString &model, const QString &variant = {}) const
    {
        // Looks in the vertical models only, and takes the model with forward slashes, unlike the
        // tree's full paths.
        const QString folder = fixture.folderOf(QStringLiteral("Vertical"), model);
        return variant.isEmpty() ? folder + QStringLiteral("/QxPrev.jpg")
                                 : folder + QLatin1Char('/') + variant + QStringLiteral("/QxPrev.jpg");
    }

    ModelFixture fixture;
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    RecordingFrame frame;
    RecordingView view;
    QStringList journal;
    ScriptedPanel pageMap{P::PageMap, journal};
    ScriptedPanel customModel{P::CustomModel, journal};
    PanelWizard wizard{frame, view, [](int) {}};
    QWidget host;
    // Declared after the wizard it refers to and after the host that is its parent. Members are
    // destroyed in reverse order, so the panel leaves the host first; the other way round the host
    // would delete a child that was never allocated with new.
    StyleModelPanel panel{wizard, &host};
};

TEST_F(StyleModelPanelTest, ANewSiteShowsTheFirstModelAndItsFirstVariant)
{
    open();
    // The site was opened with a blank path and colour. Loading has already filled in both,
    // without a message and before any store.
    EXPECT_EQ(site().ModelPath(), QStringLiteral("Moderni\\Essenziale"));
    EXPECT_EQ(site().ModelColor(), QStringLiteral("#000000"));
    EXPECT_EQ(shownTree().currentItem(), entry(QStringLiteral("Moderni\\Essenziale")));
    EXPECT_EQ(swatchTags(), ModelFixture::essenzialeSwatches) << "in name order, four of five";
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(panel.swatch(i).isVisible());
        EXPECT_EQ(panel.swatch(i).toolTip(), ModelFixture::essenzialeSwatches[i]);
        EXPECT_EQ(panel.swatch(i).palette().color(QPalette::Window), QColor(ModelFixture::essenzialeSwatches[i]));
    }
    EXPECT_TRUE(panel.swatchMark().isVisible());
    // The mark is a frame around the chosen swatch, so its rectangle has to enclose the swatch's.
    EXPECT_TRUE(panel.swatchMark().geometry().contains(panel.swatch(0).geometry()));
    EXPECT_EQ(panel.previewPicture(), preview(QStringLiteral("Moderni/Essenziale"), QStringLiteral("#000000")));
    EXPECT_FALSE(panel.preview().pixmap().isNull());
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_FALSE(wizard.ProjectModified()) << "entering the panel changes nothing";
}

// What is kept from one model to the next is the index of the swatch, not its colour. Index 2
// gives #E08A1E in Lavagna. Index 3 is beyond its three variants and falls back to 0, which is
// #2FA3C7.
TEST_F(StyleModelPanelTest, AnotherModelKeepsTheChosenVariantIndexWhenItHasOne)
{
    open();
    QTest::mouseClick(&panel.swatch(2), Qt::LeftButton);
    EXPECT_EQ(panel.ModelColorIndex(), 2);
    EXPECT_TRUE(panel.swatchMark().geometry().contains(panel.swatch(2).geometry()));
    EXPECT_TRUE(wizard.ProjectModified());

    click(QStringLiteral("Moderni\\Lavagna"));
    EXPECT_EQ(swatchTags(), ModelFixture::lavagnaSwatches + QStringList{QString()});
    EXPECT_FALSE(panel.swatch(3).isVisible());
    EXPECT_EQ(panel.ModelColorIndex(), 2);
    EXPECT_EQ(panel.previewPicture(), preview(QStringLiteral("Moderni/Lavagna"), QStringLiteral("#E08A1E")));

    // Goes back to the model with four swatches, as the fourth cannot be clicked while Lavagna is
    // shown.
    click(QStringLiteral("Moderni\\Essenziale"));
    QTest::mouseClick(&panel.swatch(3), Qt::LeftButton);
    click(QStringLiteral("Moderni\\Lavagna"));
    EXPECT_EQ(panel.ModelColorIndex(), 0) << "Lavagna has no fourth variant";
    EXPECT_EQ(panel.previewPicture(), preview(QStringLiteral("Moderni/Lavagna"), QStringLiteral("#2FA3C7")));
}

TEST_F(StyleModelPanelTest, AModelWithoutPreviewOrVariantsSaysSo)
{
    open();
    click(QStringLiteral("Moderni\\Senza"));
    EXPECT_EQ(swatchTags(), QStringList(4, QString()));
    EXPECT_FALSE(panel.swatchMark().isVisible());
    EXPECT_TRUE(panel.noPreview().isVisible());
    EXPECT_EQ(panel.noPreview().text(), GetResText(3001));
    // The picture of the model shown before has to be gone too, not merely covered by the text.
    EXPECT_TRUE(panel.preview().pixmap().isNull());
    ASSERT_TRUE(wizard.Panels_GetData(PanelWizard::ExportAction::Skip));
    EXPECT_EQ(site().ModelPath(), QStringLiteral("Moderni\\Senza"));
    // The store overwrites the colour #000000 that loading had put into the site; left there, it
    // would name a variant this model does not have.
    EXPECT_EQ(site().ModelColor(), QString());
}

TEST_F(StyleModelPanelTest, AFolderShowsItsNameAndCannotBeChosen)
{
    open();
    click(QStringLiteral("Moderni"));
    EXPECT_FALSE(panel.preview().isVisible());
    EXPECT_TRUE(panel.folderCaption().isVisible());
    // The caption is a fixed text followed by the folder's name in capitals.
    EXPECT_EQ(panel.folderCaption().text(), GetResText(3002) + QStringLiteral(" MODERNI"));
    EXPECT_TRUE(wizard.ProjectModified()) << "browsing counts as a change";

    // The store refuses a folder, so the wizard stays where it is, warns once and leaves the model
    // in the site as it was.
    wizard.Panels_GoNext();
    EXPECT_EQ(wizard.CurrentPanel(), P::StyleModel);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text, GetResText(1003));
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Warning);
    EXPECT_EQ(site().ModelPath(), QStringLiteral("Moderni\\Essenziale"));

    // This folder has no children, so having none is not enough to make an entry count as a model.
    click(QStringLiteral("Vuota"));
    EXPECT_FALSE(wizard.Panels_GetData(PanelWizard::ExportAction::Skip)) << "an empty folder is no model either";
}

TEST_F(StyleModelPanelTest, TheStoreTakesTheModelAndItsVariant)
{
    open();
    // Cleared first, so that a true value afterwards can come only from the store.
    site().setReBuild(false);
    click(QStringLiteral("Moderni\\Lavagna"));
    QTest::mouseClick(&panel.swatch(1), Qt::LeftButton);
    ASSERT_TRUE(wizard.Panels_GetData(PanelWizard::ExportAction::Skip));
    EXPECT_EQ(site().ModelPath(), QStringLiteral("Moderni\\Lavagna"));
    EXPECT_EQ(site().ModelColor(), QStringLiteral("#C74B7A"));
    EXPECT_TRUE(site().ReBuild());

    // The same model is stored again with swatch 2 in place of 1: the colour in the site changes,
    // but no rebuild is asked for.
    site().setReBuild(false);
    QTest::mouseClick(&panel.swatch(2), Qt::LeftButton);
    ASSERT_TRUE(wizard.Panels_GetData(PanelWizard::ExportAction::Skip));
    EXPECT_EQ(site().ModelColor(), QStringLiteral("#E08A1E"));
    EXPECT_FALSE(site().ReBuild()) << "another variant alone rebuilds nothing";
}

TEST_F(StyleModelPanelTest, TheCustomModelLeadsToItsDesigner)
{
    open();
    click(GetResText(3024));
    // The custom model has a folder and a preview of its own but no variants, so the path goes
    // without a colour.
    EXPECT_EQ(panel.previewPicture(), fixture.folderOf(QStringLiteral("Vertical"), GetResText(3024))
                                          + QStringLiteral("/QxPrev.jpg"));
    EXPECT_EQ(swatchTags(), QStringList(4, QString()));
    wizard.Panels_GoNext();
    // The page map is registered as well; the panel that follows depends on the model chosen.
    EXPECT_EQ(wizard.CurrentPanel(), P::CustomModel);
    EXPECT_EQ(site().ModelPath(), GetResText(3024));
    EXPECT_EQ(site().ModelColor(), QString());
}

TEST_F(StyleModelPanelTest, ADoubleClickOnAModelGoesOnAndOnAFolderOpensIt)
{
    open();
    QTreeWidgetItem *folder = entry(QStringLiteral("Vuota"));
    const QPoint onFolder = shownTree().visualItemRect(folder).center();
    // A double click begins with a plain one, which makes the entry current before the second
    // event arrives.
    QTest::mouseClick(shownTree().viewport(), Qt::LeftButton, {}, onFolder);
    QTest::mouseDClick(shownTree().viewport(), Qt::LeftButton, {}, onFolder);
    EXPECT_EQ(wizard.CurrentPanel(), P::StyleModel);
    // Storing a folder would have brought up the warning, so an empty prompter shows that the
    // double click did not try to go on.
    EXPECT_TRUE(prompter.shown().isEmpty()) << "nothing was stored";

    QTreeWidgetItem *model = entry(QStringLiteral("Moderni\\Lavagna"));
    shownTree().scrollToItem(model);
    // Measured after the scrolling, which may move the entry within the viewport.
    const QPoint onModel = shownTree().visualItemRect(model).center();
    QTest::mouseClick(shownTree().viewport(), Qt::LeftButton, {}, onModel);
    QTest::mouseDClick(shownTree().viewport(), Qt::LeftButton, {}, onModel);
    EXPECT_EQ(wizard.CurrentPanel(), P::PageMap);
    EXPECT_EQ(site().ModelPath(), QStringLiteral("Moderni\\Lavagna"));
}

TEST_F(StyleModelPanelTest, EnteringShowsTheTreeOfTheMenuTypeOnTheSitesVariant)
{
    open(1, QStringLiteral("Moderni\\Carta"), QStringLiteral("#B8442E"));
    EXPECT_TRUE(panel.tree(1).isVisible());
    EXPECT_FALSE(panel.tree(0).isVisible());
    EXPECT_EQ(StyleModelPanel::FullPath(*panel.tree(1).currentItem()), QStringLiteral("Moderni\\Carta"));
    // The site names #B8442E, and the panel turns it into an index in the sorted swatches: #34495E
    // is 0 and #B8442E is 1.
    EXPECT_EQ(panel.ModelColorIndex(), 1) << "#34495E comes first";
    EXPECT_TRUE(panel.swatchMark().geometry().contains(panel.swatch(1).geometry()));
    EXPECT_EQ(StyleModelPanel::FullPath(*panel.tree(0).currentItem()), QStringLiteral("Moderni\\Essenziale"))
        << "the other tree on its first model";
}

struct HostileCase
{
    const char *name;
    const char *modelPath;
    const char *modelColor;
    const char *settledPath;
    const char *settledColor;
    // The number of the text shown: 2043 when the model was replaced, 2044 when the model stayed
    // and only its variant was replaced.
    int toldText;
};

class StyleModelPanelLoading : public StyleModelPanelTest, public ::testing::WithParamInterface<HostileCase>
{
};

TEST_P(StyleModelPanelLoading, ReplacesWhatIsNotOfferedAndSaysSo)
{
    const HostileCase &c = GetParam();
    open(0, QString::fromUtf8(c.modelPath), QString::fromUtf8(c.modelColor));
    EXPECT_EQ(site().ModelPath(), QString::fromUtf8(c.settledPath));
    EXPECT_EQ(site().ModelColor(), QString::fromUtf8(c.settledColor));
    // The selected entry has to agree with the site, or the next store would write back a
    // different model.
    EXPECT_EQ(StyleModelPanel::FullPath(*shownTree().currentItem()), QString::fromUtf8(c.settledPath));
    // One message is enough even when the replaced model came with a variant, as in the
    // UnknownModel case.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text, GetResText(c.toldText));
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Warning);
}

// Essenziale has variants in this fixture, so a replaced model ends on #000000 and not on a blank
// colour. The climbing variant begins with a valid name and is still refused, because the whole
// text is compared.
INSTANTIATE_TEST_SUITE_P(
    Projects, StyleModelPanelLoading,
    ::testing::Values(HostileCase{"UnknownModel", "Moderni\\Altro", "#2FA3C7", "Moderni\\Essenziale", "#000000", 2043},
                      HostileCase{"PathOutOfTheModels", "..\\..\\..", "", "Moderni\\Essenziale", "#000000", 2043},
                      HostileCase{"VariantOfNoModel", "Moderni\\Lavagna", "#123456", "Moderni\\Lavagna", "#2FA3C7", 2044},
                      HostileCase{"VariantClimbingOut", "Moderni\\Lavagna", "#2FA3C7/../../../../etc", "Moderni\\Lavagna",
                                  "#2FA3C7", 2044},
                      HostileCase{"VariantThatIsNoColour", "Moderni\\Lavagna", "#GGGGGG", "Moderni\\Lavagna", "#2FA3C7",
                                  2044}),
    [](const ::testing::TestParamInfo<HostileCase> &info) { return std::string(info.param.name); });

TEST_F(StyleModelPanelTest, AModelsListThatCannotBeReadEndsTheProgram)
{
    // Overwrites the list after the panel was built, which works because the file is read by
    // ReadModels() and not by the constructor. The test calls it directly, since open() requires
    // it to succeed.
    fixture.program.write(QStringLiteral("Models.ini"), "Ignored\r\nFirst;1\r\n[Vertical]\r\n");
    EXPECT_FALSE(panel.ReadModels());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text,
              fixture.program.path() + QStringLiteral("/Models.ini\r\r") + GetResText(1));
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Critical);
    // The log names the item at which the reading stopped; the user's message carries only the
    // path and the general text.
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("ReadModels:First;1: "))) << ErrorLogText().toStdString();
}

} // namespace
