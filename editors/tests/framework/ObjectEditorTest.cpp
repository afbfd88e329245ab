#include "ObjectEditor.h"

#include "BoxStyle.h"
#include "BuildContext.h"
#include "ByteWriter.h"
#include "CurrentFolder.h"
#include "EditorHostFixture.h"
#include "HTMLObject.h"
#include "NumberBox.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "UiTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An editor of an HTML-code object with what the framework offers: two
// panels, a text box and a number box on the first, a list with a delete
// action on the second.
class SampleEditor : public ObjectEditorOf<HTMLObject>
{
public:
    SampleEditor(Site &site, QWidget *parent)
        : ObjectEditorOf(site, parent)
        , code(new QLineEdit)
        , height(new NumberBox(QStringLiteral("Height")))
        , items(new QListWidget)
    {
        addPanel(QStringLiteral("Generale"), 6055);
        addPanel(QStringLiteral("Impostazioni"), 6155);
        code->setObjectName(QStringLiteral("txtText"));
        placeOnPanel(0, *code, {0, 1500, 6000, 300});
        placeOnPanel(0, *height, {0, 2100, 900, 300});
        height->setRange(HTMLObject::MinHeight, HTMLObject::MaxHeight);
        placeOnPanel(1, *items, {0, 1500, 3000, 1500});
        items->addItems({QStringLiteral("uno"), QStringLiteral("due"), QStringLiteral("tre")});
        setDeleteAction([this] { delete items->currentItem(); },
                        [this] { return items->currentItem() != nullptr; });
    }

    QLineEdit *code;
    NumberBox *height;
    QListWidget *items;
    // Whether any of the editor could be seen in the client area while it
    // was being filled.
    bool seenWhileLoading = true;
    QList<int> refreshed;

protected:
    void LoadControls() override
    {
        seenWhileLoading = geometry().intersects(parentWidget()->rect());
        code->setText(copy().Text());
        height->setValue(copy().Height());
    }
    bool StoreControls() override
    {
        copy().setText(code->text());
        copy().setHeight(static_cast<qint16>(height->value()));
        return !code->text().isEmpty();
    }
    void RefreshPanel(int k) override { refreshed.append(k); }
};

// All of a model object that an editor could change: its record (its own
// fields and its box), its markup and its rebuild mark.
QByteArray stateOf(const PageObject &object)
{
    ByteWriter file;
    object.PutInFile(file);
    QByteArray state = file.take();
    state += object.HTMLCode().toUtf8();
    state += object.ReBuild() ? "+" : "-";
    return state;
}

class ObjectEditorTest : public EditorHostFixture
{
protected:
    ObjectEditorTest()
    {
        object.setText(QStringLiteral("<b>prima</b>"));
        object.setHeight(200);
        object.setFilled(true);
        object.Aspect()->setTitle(QStringLiteral("Titolo"));
        BuildContext context(CurrentFolder::path(), BuildContext::Kind::Test);
        EXPECT_TRUE(object.Build_HTML(context));
        object.setReBuild(false);
    }

    EditorTable::MakerScope maker{QStringLiteral("HTMLObject"), EditorTable::MakerOf<SampleEditor>()};
    HTMLObject &object = place<HTMLObject>(QStringLiteral("7_00"));
};

TEST_F(ObjectEditorTest, IsNeverSeenBeforeItIsFilled)
{
    SampleEditor *editor = open<SampleEditor>(object);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->seenWhileLoading);
    EXPECT_EQ(editor->geometry(), clientArea.rect());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->code->text(), QStringLiteral("<b>prima</b>"));
    EXPECT_EQ(editor->height->box().text(), QStringLiteral("200"));
}

TEST_F(ObjectEditorTest, EscAfterManyEditsLeavesTheModelExactlyAsItWas)
{
    const QByteArray before = stateOf(object);
    SampleEditor *editor = open<SampleEditor>(object);
    ASSERT_NE(editor, nullptr);
    editor->code->setText(QStringLiteral("altro"));
    editor->height->setValue(900);
    QTest::mouseClick(&editor->panelButton(1), Qt::LeftButton);
    editor->items->setCurrentRow(0);
    QTest::keyClick(editor->items, Qt::Key_Delete);
    QTest::keyClick(editor->items, Qt::Key_Escape);
    EXPECT_FALSE(hosting.IsHosting());
    EXPECT_EQ(stateOf(object), before);
    EXPECT_FALSE(wizard.ProjectModified());
}

TEST_F(ObjectEditorTest, OkStoresTheControlsWithFilledAndReBuild)
{
    SampleEditor *editor = open<SampleEditor>(object);
    ASSERT_NE(editor, nullptr);
    editor->code->setText(QString());
    editor->height->setValue(300);
    ASSERT_TRUE(ok());
    EXPECT_EQ(object.Text(), QString());
    EXPECT_EQ(object.Height(), 300);
    EXPECT_FALSE(object.Filled());
    EXPECT_TRUE(object.ReBuild());
    EXPECT_EQ(object.HTMLCode(), QString());
    // The box came back as the copy had it.
    EXPECT_EQ(object.Aspect()->Title(), QStringLiteral("Titolo"));
    EXPECT_TRUE(wizard.ProjectModified());
}

TEST_F(ObjectEditorTest, TestStoresAndKeepsTheEditorOpenAndAnnullaThenKeepsWhatTestStored)
{
    SampleEditor *editor = open<SampleEditor>(object);
    ASSERT_NE(editor, nullptr);
    editor->code->setText(QStringLiteral("uno"));
    ASSERT_TRUE(test());
    EXPECT_TRUE(hosting.IsHosting());
    EXPECT_EQ(object.Text(), QStringLiteral("uno"));
    editor->code->setText(QStringLiteral("due"));
    cancel();
    EXPECT_EQ(object.Text(), QStringLiteral("uno"));
}

TEST_F(ObjectEditorTest, OkAfterTestWritesTheSameWorkingCopyAgain)
{
    SampleEditor *editor = open<SampleEditor>(object);
    ASSERT_NE(editor, nullptr);
    editor->code->setText(QStringLiteral("uno"));
    ASSERT_TRUE(test());
    editor->height->setValue(640);
    ASSERT_TRUE(ok());
    EXPECT_EQ(object.Text(), QStringLiteral("uno"));
    EXPECT_EQ(object.Height(), 640);
}

TEST_F(ObjectEditorTest, ANumberTypedJustBeforeOkCounts)
{
    SampleEditor *editor = open<SampleEditor>(object);
    ASSERT_NE(editor, nullptr);
    editor->height->box().setFocus();
    editor->height->box().clear();
    QTest::keyClicks(&editor->height->box(), QStringLiteral("5000"));
    ASSERT_TRUE(ok());
    EXPECT_EQ(object.Height(), HTMLObject::MaxHeight);
}

TEST_F(ObjectEditorTest, PanelButtonsSwitchPanelsKeepingWhatEachHolds)
{
    SampleEditor *editor = open<SampleEditor>(object);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->CurrentPanel(), 0);
    EXPECT_TRUE(editor->panel(0).isVisible());
    EXPECT_FALSE(editor->panel(1).isVisible());
    EXPECT_TRUE(editor->panelButton(0).Value());
    EXPECT_EQ(editor->explanationLabel().text(), GetResText(6057));
    editor->code->setText(QStringLiteral("scritto"));

    QTest::mouseClick(&editor->panelButton(1), Qt::LeftButton);
    editor->grab().save(EditorScreenshotPath(QStringLiteral("object-editor-panels.png")));
    EXPECT_EQ(editor->CurrentPanel(), 1);
    EXPECT_FALSE(editor->panel(0).isVisible());
    EXPECT_TRUE(editor->panel(1).isVisible());
    EXPECT_TRUE(editor->panelButton(1).Value());
    EXPECT_FALSE(editor->panelButton(0).Value());
    EXPECT_EQ(editor->explanationLabel().text(), GetResText(6155));
    EXPECT_EQ(editor->refreshed.last(), 1);

    editor->ShowPanel(0);
    EXPECT_TRUE(editor->panel(0).isVisible());
    EXPECT_TRUE(editor->panelButton(0).Value());
    EXPECT_FALSE(editor->panelButton(1).Value());
    EXPECT_EQ(editor->code->text(), QStringLiteral("scritto"));
    EXPECT_EQ(editor->explanationLabel().text(), GetResText(6055));
    // Switching stored nothing.
    EXPECT_EQ(object.Text(), QStringLiteral("<b>prima</b>"));
}

TEST_F(ObjectEditorTest, DeleteRunsTheListsActionButNotInsideATextBox)
{
    SampleEditor *editor = open<SampleEditor>(object);
    ASSERT_NE(editor, nullptr);
    editor->ShowPanel(1);
    editor->items->setCurrentRow(1);
    QTest::keyClick(editor->items, Qt::Key_Delete);
    EXPECT_EQ(editor->items->count(), 2);

    editor->code->setText(QStringLiteral("abc"));
    editor->code->setCursorPosition(0);
    QTest::keyClick(editor->code, Qt::Key_Delete);
    EXPECT_EQ(editor->code->text(), QStringLiteral("bc"));
    EXPECT_EQ(editor->items->count(), 2);

    // Without a current item the button is disabled: nothing happens.
    editor->items->setCurrentItem(nullptr);
    QTest::keyClick(editor->items, Qt::Key_Delete);
    EXPECT_EQ(editor->items->count(), 2);
}

TEST_F(ObjectEditorTest, F1AsksForTheEditorsHelpTopic)
{
    SampleEditor *editor = open<SampleEditor>(object);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->HelpTopic(), 5557);
    QTest::keyClick(editor->code, Qt::Key_F1);
    EXPECT_EQ(helpTopics, QList<int>{5557});
    EXPECT_TRUE(hosting.IsHosting());
}

} // namespace
