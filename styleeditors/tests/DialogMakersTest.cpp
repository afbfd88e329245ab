/*
 * Checks the registered dialogs inside the real program window. The fixture builds the frame and
 * the form on a new project; the two editor tests then go to a panel, open an editor the way a
 * user does, look at the editor being hosted, change one value and confirm through the host. The
 * last test looks only at the help pages that belong to those editors.
 */
#include "DialogMakers.h"

#include "AdvancedPanel.h"
#include "BoxStyle.h"
#include "BoxStyleEditor.h"
#include "BuildTestSite.h"
#include "EditorHosting.h"
#include "EditorTable.h"
#include "FrameWindow.h"
#include "HTMLObject.h"
#include "LayoutPanels.h"
#include "MainMenuStyleEditor.h"
#include "MenuButtonStyle.h"
#include "NumberBar.h"
#include "PageGrid.h"
#include "PageGridPanel.h"
#include "PageGridView.h"
#include "PageObjectKinds.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "StyleEditorTesting.h"
#include "UiTexts.h"
#include "WizardWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace StyleEditorTesting;

namespace {

// The program's frame and main form with the registered dialogs, on a new
// project with a horizontal menu whose home page holds an HTML-code object.
class DialogMakersTest : public ::testing::Test
{
protected:
    DialogMakersTest()
    {
        RegisterPageObjectKinds();
        RegisterDialogs();
        form = new WizardWindow(frame, LayoutPanels());
        frame.Load();
        EXPECT_TRUE(form->Form_Load());
        frame.show();
        form->wizard().ShowPanel(PanelNumber::Project);
        form->wizard().Panels_GoNext();
        Site &site = *form->wizard().site();
        site.setMenuType(1);
        auto object = std::make_unique<HTMLObject>();
        object->setKey(QStringLiteral("7_00"));
        object->setIndex(0);
        object->setHor(1);
        object->setVer(1);
        object->setFilled(true);
        object->setPage(&site.PageHome());
        object->Aspect()->setTitle(QStringLiteral("Orari"));
        // A grid of one row and one column, so the object's place 1,1 is the very cell that
        // clickCell() reaches as column 0, row 0.
        site.PageHome().setRows(1);
        site.PageHome().setCols(1);
        site.PageHome().Objects().Add(std::move(object));
    }
    // The members are destroyed only after this body, so the hosted editor is unloaded while the
    // frame and the prompter still exist. Objects released with deleteLater() would wait for an
    // event loop, so their deletion is carried out here.
    ~DialogMakersTest() override
    {
        form->editorHosting().PopUp_Unload(std::nullopt);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The editors' makers stay for the other tests of this program only
        // where they registered them themselves.
        EditorTable::setMaker(QStringLiteral("BoxStyle"), nullptr);
        EditorTable::setMaker(QStringLiteral("MenuButtonStyle"), nullptr);
    }

    HostedEditor *hosted() const { return form->editorHosting().HostedForm(); }
    // The cast relies on the form's PageGrid panel being a PageGridPanel.
    PageGridPanel &grid() { return static_cast<PageGridPanel &>(form->panelWidget(PanelNumber::PageGrid)); }
    // Clicks the middle of the first cell with hand-made events: a move, a press and a release.
    // The cell's centre is in the grid's own coordinates and ViewPoint() turns it into the view's.
    // The move names no button, and the release reports none as still held, as Qt does for a real
    // click.
    void clickCell()
    {
        PageGridView &view = grid().view();
        const GridGeometry geometry = grid().grid().Geometry();
        const QPoint at = view.ViewPoint(QPointF(geometry.CellCentreX(0), geometry.CellCentreY(0)));
        for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, view.mapToGlobal(at), button,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&view, &event);
        }
    }

    // Members are built in this order and destroyed in reverse: the prompter and both scopes stand
    // before the frame is made and outlast it.
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    RenderHostScope hostScope;
    FrameWindow frame;
    WizardWindow *form = nullptr;
};

} // namespace

TEST_F(DialogMakersTest, ThePageGridsBoxCommandOpensTheBoxStyleEditor)
{
    form->wizard().Section_GoTo(PanelNumber::PageGrid);
    ASSERT_EQ(form->wizard().CurrentPanel(), PanelNumber::PageGrid);
    clickCell();
    // The enabled command is the sign that the click reached the object's cell.
    ASSERT_TRUE(grid().tool(GridTool::Aspect).isEnabled());
    grid().tool(GridTool::Aspect).trigger();

    auto *editor = qobject_cast<BoxStyleEditor *>(hosted());
    ASSERT_NE(editor, nullptr) << "the box opens its own editor, not the missing-editor notice";
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(editor->titleLabel().text(), GetResText(5571));
    EXPECT_EQ(editor->titleBox().text(), QStringLiteral("Orari"));
    EXPECT_EQ(form->editorHosting().HelpContext(), 5571);
    screenshot(frame, QStringLiteral("lumbra-box-style-editor"));

    // Ok through the host: a border on a bare box has the object built anew.
    editor->borderWidthBar().setValue(2);
    PageObject &object = form->wizard().site()->PageHome().Objects().Item(QStringLiteral("7_00"));
    // Cleared first, so that the check below sees only what Ok does. This box has the title
    // "Orari" and is not bare, hence the flag has to stay false although the border goes to 2.
    object.setReBuild(false);
    ASSERT_TRUE(form->editorHosting().PopUp_GetData());
    EXPECT_EQ(object.Aspect()->BorderWidth(), 2);
    EXPECT_TRUE(object.Aspect()->ReBuildTitleImage());
    EXPECT_FALSE(object.ReBuild()) << "a title already gave the box its width";
}

TEST_F(DialogMakersTest, TheAdvancedPanelsFirstButtonOpensTheMainMenuStyleEditor)
{
    form->wizard().Section_GoTo(PanelNumber::Advanced);
    ASSERT_EQ(form->wizard().CurrentPanel(), PanelNumber::Advanced);
    auto &panel = static_cast<AdvancedPanel &>(form->panelWidget(PanelNumber::Advanced));
    QTest::mouseClick(&panel.button(0), Qt::LeftButton);

    auto *editor = qobject_cast<MainMenuStyleEditor *>(hosted());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(editor->MenuType(), 1) << "the site's menu type";
    EXPECT_EQ(editor->titleLabel().text(), GetResText(5580));
    EXPECT_EQ(editor->explanationLabel().text(), GetResText(6080));
    EXPECT_EQ(form->editorHosting().HelpContext(), 5580);
    screenshot(frame, QStringLiteral("lumbra-main-menu-editor"));

    // One changed margin has four effects to check after Ok: the 4 is stored, the style counts as
    // custom, its background pictures are to be made again and the project is modified.
    editor->marginBar().setValue(4);
    ASSERT_TRUE(form->editorHosting().PopUp_GetData());
    const MenuButtonStyle &style = form->wizard().site()->MenuMain();
    EXPECT_EQ(style.MARGIN(), 4);
    EXPECT_TRUE(style.Custom());
    EXPECT_TRUE(style.ReBuildBackImages());
    EXPECT_TRUE(form->wizard().ProjectModified());
}

// A topic's number is also the number of the text in the editor's title, as the two tests above
// expect, so a page is the right one when its title element holds that text. Each page is looked
// for in the help folder below the program's folder.
TEST_F(DialogMakersTest, TheHelpTopicsOfBothEditorsShip)
{
    for (int topic : {5571, 5580}) {
        const QString path = AppFolders::programFolder() + QStringLiteral("/help/%1.html").arg(topic);
        QFile page(path);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << topic;
        const QString text = QString::fromUtf8(page.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("<title>") + GetResText(topic) + QStringLiteral("</title>")))
            << topic;
    }
}
