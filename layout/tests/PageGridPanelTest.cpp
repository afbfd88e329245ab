#include "PageGridPanel.h"

#include "AppFolders.h"
#include "FrameWindow.h"
#include "LayoutPanels.h"
#include "Page.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "WizardWindow.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// The main form with this library's panels, on a new project whose map holds
// level "Servizi" with page "Prezzi" in the reserved area.
class PageGridPanelTest : public ::testing::Test
{
protected:
    PageGridPanelTest()
    {
        form = new WizardWindow(frame, LayoutPanels());
        frame.Load();
        EXPECT_TRUE(form->Form_Load());
        frame.show();
        form->wizard().ShowPanel(PanelNumber::Project);
        form->wizard().Panels_GoNext();
        Site &site = *form->wizard().site();
        auto level = std::make_unique<Page>();
        level->setSite(&site);
        level->setKey(QStringLiteral("lv000"));
        level->setParent(Page::TopLevelKey);
        level->setIndex(0);
        level->setTitle(QStringLiteral("Servizi"));
        site.Pages().Add(std::move(level));
        auto page = std::make_unique<Page>();
        page->setSite(&site);
        page->setKey(QStringLiteral("pg001"));
        page->setParent(QStringLiteral("lv000"));
        page->setIndex(1);
        page->setTitle(QStringLiteral("Prezzi"));
        page->setChild(true);
        page->setLocked(true);
        site.Pages().Add(std::move(page));
    }

    PageGridPanel &grid() { return static_cast<PageGridPanel &>(form->panelWidget(PanelNumber::PageGrid)); }

    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    FrameWindow frame;
    WizardWindow *form = nullptr;
};

TEST_F(PageGridPanelTest, ShowsThePathOfThePageItIsOn)
{
    form->wizard().Section_GoTo(PanelNumber::PageGrid);
    ASSERT_EQ(form->wizard().CurrentPanel(), PanelNumber::PageGrid);
    EXPECT_EQ(grid().pagePath().text(), QStringLiteral("Home Page"));
    EXPECT_EQ(grid().pagePath().palette().color(QPalette::WindowText), QColor(Qt::black));

    form->wizard().Panels_GoNext();
    ASSERT_EQ(form->wizard().CurrentPanel(), PanelNumber::PageGrid);
    EXPECT_EQ(grid().pagePath().text(), QStringLiteral("Servizi\\Prezzi"));
    EXPECT_EQ(grid().pagePath().palette().color(QPalette::WindowText), PageGridPanel::LockedPageColor)
        << "a page of the reserved area shows in red";
    frame.grab().save(AppFolders::programFolder() + QStringLiteral("/lumbra-panel-7-grid.png"));

    form->wizard().Panels_GoNext();
    EXPECT_EQ(form->wizard().CurrentPanel(), PanelNumber::Advanced);
}

TEST_F(PageGridPanelTest, TheMainFormHoldsThisLibrarysPanels)
{
    EXPECT_NE(dynamic_cast<PageGridPanel *>(&form->panelWidget(PanelNumber::PageGrid)), nullptr);
    EXPECT_EQ(form->panelWidget(PanelNumber::PageMap).Number(), PanelNumber::PageMap);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

} // namespace
