/*
 * Checks how an editor is opened over the main form, stored and closed again, with the real wizard
 * engine and hosting but doubles for the frame, the panels and the box editor. Most tests call
 * openBox(), type into the double's fields and then leave in one of three ways: PopUp_GetData
 * stores and keeps the editor open, PopUp_Unload closes without storing, and a section jump does
 * both. A table of cases then fixes when a changed box forces its object to be rebuilt. The last
 * test puts a recorder in place of the hosting to see which editor each button of the advanced
 * panel asks for.
 */
#include "EditorHosting.h"

#include "AdvancedPanel.h"
#include "AppFolders.h"
#include "BoxStyle.h"
#include "ColorValues.h"
#include "EditedObject.h"
#include "EditorTable.h"
#include "FakePageObject.h"
#include "HostedEditor.h"
#include "HostedEditorDoubles.h"
#include "HostingRig.h"
#include "PanelWizard.h"
#include "QStringPrinter.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "UiTexts.h"
#include "WizardDoubles.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace {

using P = PanelNumber;
constexpr int EditorMissingText = 1150;

// The hosting over the wizard's engine with scripted panels, in a client
// area of the frame's size that holds the main form.
class EditorHostingTest : public ::testing::Test, protected HostingRig
{
protected:
    EditorHostingTest()
    {
        showPageGrid();
        object.setPage(&wizard.site()->PageHome());
    }
    // The editor goes before the object it edits.
    ~EditorHostingTest() override { closeEditor(); }

    BoxStyle &box() { return *object.Aspect(); }
    void openBox() { wizard.OpenEditor(EditedObject::BoxOf(object)); }

    FakePageObject object{0, QStringLiteral("0_01")};
    BoxEditorMaker boxEditors;
    // Registers the double as the editor for boxes as long as the scope lives. It is declared
    // after the maker it uses, so it is undone first.
    EditorTable::MakerScope boxMaker{QStringLiteral("BoxStyle"), boxEditors.maker()};
};

// ---------------------------------------------------------------- opening

TEST_F(EditorHostingTest, AnObjectOfAClassOutsideTheTableOpensNothing)
{
    // Such an object is ignored without a word, unlike one whose class is known but has no editor
    // yet, which brings a warning.
    FakePageObject unknown(42);
    wizard.OpenEditor(EditedObject(unknown));
    EXPECT_FALSE(hosting.IsHosting());
    EXPECT_FALSE(frame.locked);
    EXPECT_FALSE(frame.popupButtons);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(EditorHostingTest, AnEditorNotBuiltYetIsMissingAndTheFrameStaysUsable)
{
    wizard.OpenEditor(EditedObject(wizard.site()->MenuMain()));
    EXPECT_FALSE(hosting.IsHosting());
    // The attempt must leave no lock behind, and the main form must not have been hidden for an
    // editor that never came.
    EXPECT_FALSE(frame.locked);
    EXPECT_FALSE(frame.popupButtons);
    EXPECT_FALSE(mainForm.isHidden());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, GetResText(EditorMissingText));
    EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Warning);
}

TEST_F(EditorHostingTest, OpeningShowsTheFilledEditorInPlaceOfTheMainForm)
{
    box().setTitle(QStringLiteral("Notizie"));
    openBox();
    ASSERT_TRUE(hosting.IsHosting());
    BoxEditorDouble &editor = *boxEditors.last;
    EXPECT_EQ(hosting.HostedForm(), &editor);
    EXPECT_EQ(editor.setDataCalls, 1);
    EXPECT_EQ(editor.title->text(), QStringLiteral("Notizie"));
    EXPECT_EQ(editor.titleLabel().text(), GetResText(5571));
    EXPECT_EQ(editor.explanationLabel().text(), GetResText(6071));
    EXPECT_EQ(editor.geometry(), QRect(QPoint(0, 0), clientArea.size()));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(mainForm.isHidden());
    EXPECT_TRUE(frame.popupButtons);
    EXPECT_FALSE(frame.locked) << "the opening unlocks the frame again";
    // The one number 5571 is the editor's title text, its help context and the topic that Help
    // opens.
    EXPECT_EQ(hosting.HelpContext(), 5571);
    wizard.Help();
    EXPECT_EQ(helpTopics, QList<int>{5571});
}

TEST_F(EditorHostingTest, ASecondClickWhileTheEditorOpensMakesNoSecondEditor)
{
    // The click arrives while the opening yields to the message loop.
    boxEditors.whileMaking = [this] {
        // A timer of 0 set while the editor is being made is due as soon as the opening handles
        // events, which is when a second click would come through.
        QTimer::singleShot(0, &clientArea, [this] { openBox(); });
    };
    openBox();
    EXPECT_EQ(boxEditors.made, 1);
    EXPECT_TRUE(hosting.IsHosting());
    boxEditors.whileMaking = nullptr;
    openBox();
    EXPECT_EQ(boxEditors.made, 1) << "nor a click under an open editor";
}

// ------------------------------------------------------------ Ok, Annulla

TEST_F(EditorHostingTest, OkWithARefusingEditorKeepsTheEditorAndTheModel)
{
    openBox();
    BoxEditorDouble &editor = *boxEditors.last;
    editor.title->setText(QStringLiteral("Nuovo"));
    editor.refuse = true;
    EXPECT_FALSE(hosting.PopUp_GetData());
    // A refusal leaves the model as it was, so the typed title must not have reached the box.
    EXPECT_EQ(box().Title(), QString());
    EXPECT_FALSE(wizard.ProjectModified());
    EXPECT_TRUE(hosting.IsHosting());

    wizard.Section_GoTo(P::PageMap);
    EXPECT_TRUE(hosting.IsHosting()) << "a section jump asks the editor first";
    EXPECT_EQ(wizard.CurrentPanel(), P::PageGrid);
    // One store attempt came from PopUp_GetData and one from the section jump. Both were refused,
    // so the editor and the panel under it stay.
    EXPECT_EQ(editor.storeCalls, 2);
}

TEST_F(EditorHostingTest, OkStoresMarksModifiedAndReturnsToThePanel)
{
    openBox();
    boxEditors.last->title->setText(QStringLiteral("Nuovo"));
    // Read after the editor has opened, so the difference of one further down comes from closing
    // it alone.
    const int entered = panel(P::PageGrid).entered;
    ASSERT_TRUE(hosting.PopUp_GetData());
    EXPECT_EQ(box().Title(), QStringLiteral("Nuovo"));
    EXPECT_TRUE(wizard.ProjectModified());
    EXPECT_EQ(frame.save, QxButton::NormalState);
    EXPECT_TRUE(hosting.IsHosting()) << "the caller closes the editor";

    hosting.PopUp_Unload(std::nullopt);
    EXPECT_FALSE(hosting.IsHosting());
    EXPECT_FALSE(mainForm.isHidden());
    EXPECT_EQ(mainForm.geometry(), QRect(QPoint(0, 0), clientArea.size()));
    EXPECT_FALSE(frame.popupButtons);
    EXPECT_FALSE(frame.locked);
    EXPECT_EQ(panel(P::PageGrid).entered, entered + 1) << "the grid is drawn again";
    EXPECT_EQ(hosting.HelpContext(), 0);
}

TEST_F(EditorHostingTest, OkOnAnEditorThatChangedNothingStillMarksModified)
{
    // Ok does not compare old and new values: storing counts as a change even when the user typed
    // nothing.
    openBox();
    ASSERT_TRUE(wizard.PopUp_GetData());
    EXPECT_TRUE(wizard.ProjectModified());
}

TEST_F(EditorHostingTest, ASectionJumpStoresTheEditorAndShowsTheSectionsPanel)
{
    openBox();
    boxEditors.last->border->setText(QStringLiteral("2"));
    wizard.Section_GoTo(P::Advanced);
    EXPECT_FALSE(hosting.IsHosting());
    EXPECT_EQ(wizard.CurrentPanel(), P::Advanced);
    EXPECT_EQ(box().BorderWidth(), 2);
    // The jump stores the editor that covers the panel; storing the grid as well would be a
    // second, needless step.
    EXPECT_EQ(panel(P::PageGrid).stored, 0) << "the panel under the editor is not stored again";
}

TEST_F(EditorHostingTest, AnnullaAndEscDropWhatWasTyped)
{
    // The button's way out and the Esc key must have the same effect. Esc is sent to the title
    // field, so it also has to find its way from there to the editor.
    for (const bool byKey : {false, true}) {
        box().setTitle(QStringLiteral("Prima"));
        openBox();
        BoxEditorDouble &editor = *boxEditors.last;
        editor.title->setText(QStringLiteral("Dopo"));
        if (byKey)
            QTest::keyClick(editor.title, Qt::Key_Escape);
        else
            hosting.PopUp_Unload(std::nullopt);
        EXPECT_FALSE(hosting.IsHosting()) << byKey;
        EXPECT_EQ(box().Title(), QStringLiteral("Prima"));
        EXPECT_FALSE(wizard.ProjectModified());
        EXPECT_EQ(frame.save, QxButton::DisabledState) << "Save keeps its state";
        EXPECT_FALSE(frame.popupButtons);
        // Closing only schedules the deletion, and no event loop runs here to carry it out.
        // Sending the deferred deletes by hand makes the search below see the final state.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(clientArea.findChildren<HostedEditor *>().size(), 0) << "the editor and its copy are gone";
    }
}

TEST_F(EditorHostingTest, F1InTheEditorOpensItsTopic)
{
    openBox();
    // The key is pressed in a field of the editor, so it has to travel up from there to open the
    // topic.
    QTest::keyClick(boxEditors.last->border, Qt::Key_F1);
    EXPECT_EQ(helpTopics, QList<int>{5571});
    EXPECT_TRUE(hosting.IsHosting());
}

// ------------------------------------------------------- the box's width

struct WidthCase
{
    const char *name;
    QString titleBefore;
    Colour backBefore;
    qint16 borderBefore;
    QString titleAfter;
    qint16 borderAfter;
    // Whether storing the editor must mark the object for rebuilding.
    bool rebuilt;
};

class BoxWidthRule : public EditorHostingTest, public ::testing::WithParamInterface<WidthCase>
{
};

// A box with no title, no background colour and border 0 is bare, and its width changes only when
// it becomes bare or stops being so. Going from border 1 to 3 it has a frame before and after, so
// nothing is rebuilt; going from 2 to 0 with nothing else left it becomes bare, so the object is.
// A coloured box that loses its border keeps its colour and is not rebuilt.
TEST_P(BoxWidthRule, RebuildsTheObjectOnlyWhenTheBoxWidthChanges)
{
    const WidthCase &row = GetParam();
    box().setTitle(row.titleBefore);
    box().setBackColor(row.backBefore);
    box().setBorderWidth(row.borderBefore);
    // Cleared after the setters above, so that only storing the editor can set it again.
    object.setReBuild(false);
    openBox();
    boxEditors.last->title->setText(row.titleAfter);
    boxEditors.last->border->setText(QString::number(row.borderAfter));
    ASSERT_TRUE(hosting.PopUp_GetData());
    EXPECT_EQ(object.ReBuild(), row.rebuilt);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxWidthRule,
    ::testing::Values(WidthCase{"BareBoxGetsABorder", "", NoColor, 0, "", 1, true},
                      WidthCase{"BareBoxGetsATitle", "", NoColor, 0, "Titolo", 0, true},
                      WidthCase{"BorderWidened", "", NoColor, 1, "", 3, false},
                      WidthCase{"BorderRemovedFromColouredBox", "", 0x00FFFFFF, 2, "", 0, false},
                      WidthCase{"LastFrameRemoved", "", NoColor, 2, "", 0, true},
                      WidthCase{"NothingChanged", "Titolo", NoColor, 0, "Titolo", 0, false}),
    [](const ::testing::TestParamInfo<WidthCase> &info) { return std::string(info.param.name); });

// ----------------------------------------------------------- panel 13

// The advanced-settings panel over the engine, recording what it opens.
class RecordingEditorOpener : public EditorOpener
{
public:
    // Notes the class name and opens nothing, so one click can follow another without an editor to
    // close in between.
    void OpenEditor(const EditedObject &object) override { opened.append(object.ClassName()); }
    QStringList opened;
};

TEST(AdvancedPanel, EachButtonOpensTheEditorOfItsStyleOrSpecialPage)
{
    RecordingFrame frame;
    RecordingView view;
    PanelWizard wizard(frame, view, [](int) {});
    RecordingEditorOpener opener;
    // Set before the clicks, so that each request ends in the recorder instead of in a hosting.
    wizard.setEditorOpener(opener);
    QWidget form;
    form.resize(612, 432);
    AdvancedPanel panel(wizard, &form);
    wizard.addPanel(panel);
    wizard.OpenSite(std::make_unique<Site>());
    wizard.ShowPanel(P::Advanced);
    panel.setCaption(GetResText(6013));
    form.show();
    panel.show();

    const QStringList expected{"MenuButtonStyle", "MenuLevelStyle", "SubMenuStyle", "LinkStyle",
                               "TitleBarStyle",   "ScrollbarStyle", "IntroPage",    "ReservedArea"};
    // The buttons are clicked in index order, so the recorded list must match both the classes and
    // their order.
    for (int index = 0; index < AdvancedPanel::ButtonCount; ++index)
        QTest::mouseClick(&panel.button(index), Qt::LeftButton);
    EXPECT_EQ(opener.opened, expected);
    EXPECT_EQ(panel.button(6).Caption(), QStringLiteral("Pagina Intro"));
    // The eight buttons have the indexes 0 to 7, so 8 is the first one out of range and yields no
    // object.
    EXPECT_FALSE(AdvancedPanel::EditedBy(8, *wizard.site()).has_value());
    form.grab().save(AppFolders::programFolder() + QStringLiteral("/lumbra-panel-13-advanced.png"));
}

} // namespace
