/*
 * Walks the main form from panel to panel by the Next, Back and section buttons and checks the
 * texts, keys, menus and pictures that go with the panels. The fixture loads and shows a frame
 * with the form for each test, with a scripted prompter in place, so a test starts on the welcome
 * panel with no document open. A second Next creates the new project that the later panels need.
 * An empty list of prompts at the end of a walk means that no step was met with a message.
 */
#include "WizardWindow.h"

#include "AppFolders.h"
#include "BuildTestSite.h"
#include "ExportChoicePanel.h"
#include "FrameWindow.h"
#include "HelpWindow.h"
#include "ProjectPanel.h"
#include "QStringPrinter.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "ScriptedPrompter.h"
#include "StyleModelPanel.h"
#include "UiTexts.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using P = PanelNumber;

// The real main form in a real frame; the page map and the page grid are
// plain panels here (they live in a library of their own).
class WizardWindowTest : public ::testing::Test
{
protected:
    WizardWindowTest()
    {
        form = new WizardWindow(frame, {});
        frame.Load();
        // EXPECT is used because a fatal assertion cannot be used in a constructor.
        EXPECT_TRUE(form->Form_Load());
        frame.show();
        form->show();
        frame.activateWindow();
    }
    // Closes help windows that a test left open when it failed halfway, so the next test does not
    // find them.
    ~WizardWindowTest() override { ShowHelp(CloseAllHelp); }

    void next() { QTest::mouseClick(&frame.button(FrameWindow::Button::Next), Qt::LeftButton); }
    void back() { QTest::mouseClick(&frame.button(FrameWindow::Button::Back), Qt::LeftButton); }
    P current() { return form->wizard().CurrentPanel(); }

    // Saves a picture of the frame on a panel into the build folder.
    void shoot(const QString &name)
    {
        frame.grab().save(AppFolders::programFolder() + QStringLiteral("/lumbra-panel-") + name + QStringLiteral(".png"));
    }

    RenderHostScope renderHost;
    // The prompter and its scope come before the frame. Members are destroyed in reverse, so a
    // prompt during the frame's destruction would still find the scripted one.
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    FrameWindow frame;
    WizardWindow *form = nullptr;
};

// Panel 9 shows an emblem beside each of its three options, level with it.
TEST_F(WizardWindowTest, TheExportChoiceShowsAnEmblemBesideEachOption)
{
    auto &panel = static_cast<ExportChoicePanel &>(form->panelWidget(P::ExportChoice));
    const QLabel &picture = panel.illustration();
    ASSERT_FALSE(picture.pixmap().isNull());
    EXPECT_EQ(picture.pixmap().size(), QSize(53, 203));
    const QImage image = picture.pixmap().toImage();
    // The corner pixel serves as the background colour, so the count below does not depend on the
    // theme's actual colour. The corner itself must stay free of drawing.
    const QRgb surface = image.pixel(0, 0);
    for (const ExportType type : {ExportType::Internet, ExportType::Disk, ExportType::GroupFiles}) {
        const QRadioButton &option = panel.option(type);
        EXPECT_LT(picture.geometry().right(), option.geometry().left()) << "left of its option";
        // Ink in the rows of the option, in the picture's own rows.
        int inked = 0;
        // Turns the option's rows into rows of the image by subtracting the picture's top: an
        // option at 120 beside a picture at 100 begins at row 20. More than 100 differing pixels
        // in that band count as an emblem.
        for (int y = option.geometry().top() - picture.geometry().top();
             y < option.geometry().bottom() - picture.geometry().top(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                inked += image.pixel(x, y) != surface;
        }
        EXPECT_GT(inked, 100) << static_cast<int>(type);
    }
    const QString folder = AppFolders::programFolder() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    panel.grab().save(folder + QStringLiteral("/panel-9-export.png"));
}

TEST_F(WizardWindowTest, EveryPanelIsReachedWithNextBackAndTheSections)
{
    shoot(QStringLiteral("0-welcome"));
    EXPECT_EQ(form->title().text(), GetResText(5500));
    next();
    ASSERT_EQ(current(), P::Project);
    shoot(QStringLiteral("1-project"));
    next(); // a new project
    ASSERT_NE(form->wizard().site(), nullptr);
    // The panels in the order Next visits them. Each round checks the current panel and then
    // clicks, so the click in the last round leaves ExportChoice and leads to FtpLogin.
    const QList<P> forward{P::SiteSettings, P::MenuType, P::StyleModel, P::CustomModel, P::PageMap,
                           P::PageGrid,     P::Advanced, P::ExportChoice};
    for (const P expected : forward) {
        EXPECT_EQ(current(), expected);
        EXPECT_TRUE(form->panelWidget(expected).isVisible());
        if (expected == P::StyleModel) {
            shoot(QStringLiteral("4-models"));
            // The custom model, so that its designer comes next.
            QTreeWidget &models = static_cast<StyleModelPanel &>(form->panelWidget(P::StyleModel)).tree(0);
            // Entry 0 is the custom model. With another entry chosen, Next would pass over the
            // CustomModel panel and the list would no longer match.
            models.setCurrentItem(models.topLevelItem(0));
        }
        if (expected == P::ExportChoice) {
            shoot(QStringLiteral("9-export"));
            // Next builds the site for the upload, on a model of the program's.
            form->wizard().site()->setModelPath(QStringLiteral("Moderni\\Essenziale"));
            form->wizard().site()->setModelColor(QStringLiteral("#2E6DA4"));
        }
        next();
    }
    EXPECT_EQ(current(), P::FtpLogin);
    shoot(QStringLiteral("10-ftp"));
    // Without an address the login panel refuses to go on and shows one message. It is cleared
    // afterwards, so that the final check covers the rest of the walk.
    next();
    EXPECT_EQ(current(), P::FtpLogin) << "no FTP address yet";
    EXPECT_EQ(prompter.shown().size(), 1);
    prompter.clear();
    // Shown directly, because Next cannot get past the login here.
    form->wizard().ShowPanel(P::FtpBrowser);
    EXPECT_EQ(frame.button(FrameWindow::Button::Next).Caption(), QStringLiteral("Avvia"));

    QTest::mouseClick(&frame.sectionButton(Section::Export), Qt::LeftButton);
    EXPECT_EQ(current(), P::ExportChoice);
    // The chosen export decides where Next leads: Disk to ExportDisk, GroupFiles to the panel of
    // that name, and the choice a new project starts with to FtpLogin.
    static_cast<ExportChoicePanel &>(form->panelWidget(P::ExportChoice)).setChosenExport(ExportType::Disk);
    next();
    EXPECT_EQ(current(), P::ExportDisk);
    back();
    static_cast<ExportChoicePanel &>(form->panelWidget(P::ExportChoice)).setChosenExport(ExportType::GroupFiles);
    next();
    EXPECT_EQ(current(), P::GroupFiles);

    // Advanced must come last, because the way back below starts from that panel and expects
    // PageGrid first.
    for (const Section section : {Section::General, Section::Map, Section::Pages, Section::Advanced}) {
        QTest::mouseClick(&frame.sectionButton(section), Qt::LeftButton);
        EXPECT_EQ(current(), PanelTable::SectionPanel(section));
        EXPECT_EQ(frame.sectionButton(section).State(), QxButton::CurrentState);
    }
    // CustomModel is still on the way back, although the document's model path was changed on the
    // ExportChoice panel.
    const QList<P> backward{P::PageGrid, P::PageMap, P::CustomModel, P::StyleModel, P::MenuType,
                            P::SiteSettings, P::Project, P::Welcome};
    for (const P expected : backward) {
        back();
        EXPECT_EQ(current(), expected);
    }
    // Back on the welcome panel there is nowhere further back to go, and the sections are disabled
    // again.
    EXPECT_EQ(frame.button(FrameWindow::Button::Back).State(), QxButton::DisabledState);
    EXPECT_EQ(frame.sectionButton(Section::General).State(), QxButton::DisabledState);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// No button is clicked first, so the trees, one for each menu type, must have been filled by
// Form_Load(). Entry 0 is the custom model and entry 1 a closed folder, whose first child has the
// path folder, backslash, child.
TEST_F(WizardWindowTest, TheModelTreesAreReadWhenTheFormLoads)
{
    auto &models = static_cast<StyleModelPanel &>(form->panelWidget(P::StyleModel));
    for (const int menuType : {0, 1}) {
        QTreeWidget &tree = models.tree(menuType);
        ASSERT_GE(tree.topLevelItemCount(), 2);
        EXPECT_EQ(tree.topLevelItem(0)->text(0), GetResText(3024));
        EXPECT_EQ(StyleModelPanel::ImageOf(*tree.topLevelItem(0)), StyleModelPanel::EntryImage::Custom);
        EXPECT_EQ(StyleModelPanel::ImageOf(*tree.topLevelItem(1)), StyleModelPanel::EntryImage::FolderClose);
        ASSERT_GE(tree.topLevelItem(1)->childCount(), 1);
        EXPECT_EQ(StyleModelPanel::FullPath(*tree.topLevelItem(1)->child(0)),
                  tree.topLevelItem(1)->text(0) + QStringLiteral("\\") + tree.topLevelItem(1)->child(0)->text(0));
    }
}

TEST_F(WizardWindowTest, TheModelPanelsKeysWorkTheShownTree)
{
    // Four steps: Project, SiteSettings, MenuType, StyleModel. The second of them creates the
    // project.
    next();
    next();
    next();
    next();
    ASSERT_EQ(current(), P::StyleModel);
    auto &models = static_cast<StyleModelPanel &>(form->panelWidget(P::StyleModel));
    QTreeWidget &tree = models.tree(0);
    EXPECT_TRUE(tree.isVisible());
    EXPECT_FALSE(models.tree(1).isVisible());
    EXPECT_EQ(StyleModelPanel::FullPath(*tree.currentItem()), QStringLiteral("Moderni\\Essenziale"))
        << "a new project starts on the first model";
    QTreeWidgetItem *folder = tree.topLevelItem(1);

    QTest::keyClick(&tree, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(folder->isExpanded());
    EXPECT_EQ(StyleModelPanel::ImageOf(*folder), StyleModelPanel::EntryImage::FolderOpen);
    QTest::keyClick(&tree, Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(folder->isExpanded());
    EXPECT_EQ(StyleModelPanel::ImageOf(*folder), StyleModelPanel::EntryImage::FolderClose);

    tree.setCurrentItem(folder->child(0));
    // Read after the child became current, because that may itself open the folder. The checks
    // compare with this state instead of assuming one.
    const bool shown = folder->isExpanded();
    QTest::keyClick(&tree, Qt::Key_Space);
    EXPECT_NE(folder->isExpanded(), shown) << "Space on a model toggles its folder";
    QTest::keyClick(&tree, Qt::Key_Space);
    EXPECT_EQ(folder->isExpanded(), shown);

    // The folder is closed first, so that it would visibly open if the shortcut also answered with
    // Shift held.
    QTest::keyClick(&tree, Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(&tree, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(folder->isExpanded()) << "with Shift it is not the shortcut";
}

TEST_F(WizardWindowTest, F1OpensThePanelsHelpTopic)
{
    // The steps add up, since the form is not reset between rounds: help is asked for after 0, 1
    // and 5 clicks in all.
    for (const int steps : {0, 1, 4}) {
        for (int i = 0; i < steps; ++i)
            next();
        // The fixture does not wait for the window to become active, so there may be no focus
        // widget; the key then goes to the form.
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : form;
        QTest::keyClick(focus, Qt::Key_F1);
        HelpWindow *help = OpenHelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->source().fileName(), QStringLiteral("%1.html").arg(number(current())));
        // Closed before the next round, so that OpenHelpWindow() cannot return the window of the
        // previous topic.
        ShowHelp(CloseAllHelp);
    }
    EXPECT_TRUE(prompter.shown().isEmpty()) << "every panel has its page";
}

TEST_F(WizardWindowTest, TheTestMenuTicksOneScope)
{
    QMenu &menu = form->testMenu();
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_TRUE(menu.actions().at(0)->isChecked());
    EXPECT_EQ(form->testScope(), SiteTesting::TestScope::WholeSite);
    menu.actions().at(1)->trigger();
    EXPECT_FALSE(menu.actions().at(0)->isChecked());
    EXPECT_EQ(form->testScope(), SiteTesting::TestScope::CurrentPage);
    // The two items behave like radio buttons: triggering the ticked one again must not clear it,
    // or no scope would be chosen.
    menu.actions().at(1)->trigger();
    EXPECT_TRUE(menu.actions().at(1)->isChecked()) << "choosing the ticked item changes nothing";
}

TEST_F(WizardWindowTest, ThePanelsHelpLinesAreTheirTexts)
{
    // The text's number is 6000 plus the panel's, so panel 9 shows text 6009. Renumbering a panel
    // means moving its text as well.
    for (const P each : PanelTable::AllPanels())
        EXPECT_EQ(form->panelWidget(each).caption().text(), GetResText(6000 + number(each)));
}

} // namespace
