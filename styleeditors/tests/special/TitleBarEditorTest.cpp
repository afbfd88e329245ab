/*
 * Checks the layout and alignment rules of the title bar's preview with fixed numbers, then the
 * editor itself working on a style. The fixture hosts the editor and loads the style before each
 * test, so a test starts from the defaults already on show. Clicks and choices change the editor
 * and its preview only; the style changes when ok() runs StorePanelData and then GetData. Answers
 * for the font and colour choosers have to be queued before the button that opens them is clicked.
 */
#include "TitleBarEditor.h"

#include "ColorButton.h"
#include "ColorValues.h"
#include "FontChoosing.h"
#include "SpecialEditors.h"
#include "TitleBarPreview.h"
#include "TitleBarStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace SpecialEditors;

// ------------------------------------------------------------ the preview

struct LayoutCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char *name;
    QSize picture;
    int titleHeight;
    int pathHeight;
    int titleTop;
    int pathTop;
};

class PreviewLayout : public ::testing::TestWithParam<LayoutCase>
{
};

// The two heights are centred without counting the gap, which is added below the title afterwards.
// Defaults: (193 - 16 - 11) / 2 = 83 for the title, then 83 + 16 + 2 = 101 for the path. Lines
// taller than the picture start above it: (40 - 40 - 20) / 2 = -10, and the path at -10 + 40 + 2 =
// 32.
TEST_P(PreviewLayout, CentresBothLinesTogetherTwoPixelsApart)
{
    const LayoutCase &c = GetParam();
    const TitleBarPreview::Lines lines = TitleBarPreview::LayOut(c.picture, c.titleHeight, c.pathHeight);
    EXPECT_EQ(lines.title, QRect(0, c.titleTop, c.picture.width(), c.titleHeight));
    EXPECT_EQ(lines.path, QRect(0, c.pathTop, c.picture.width(), c.pathHeight));
}

INSTANTIATE_TEST_SUITE_P(
    Heights, PreviewLayout,
    ::testing::Values(LayoutCase{"Defaults", {273, 193}, 16, 11, 83, 101},
                      LayoutCase{"OddRemainderRoundsDown", {273, 193}, 17, 11, 82, 101},
                      LayoutCase{"LargeTitleFont", {273, 193}, 80, 11, 51, 133},
                      LayoutCase{"LinesTallerThanThePicture", {100, 40}, 40, 20, -10, 32}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PreviewAlignment, EachEntryAlignsTheLinesItsWay)
{
    EXPECT_EQ(TitleBarPreview::AlignCaptions(), (QStringList{"Sinistra", "Centro", "Destra"}));
    EXPECT_EQ(TitleBarPreview::LabelAlignment(0), Qt::AlignLeft);
    EXPECT_EQ(TitleBarPreview::LabelAlignment(1), Qt::AlignHCenter);
    EXPECT_EQ(TitleBarPreview::LabelAlignment(2), Qt::AlignRight);
    // A stored style can hold 3, and -1 is the index of a list with nothing selected, so both have
    // to give a usable alignment.
    EXPECT_EQ(TitleBarPreview::LabelAlignment(3), Qt::AlignLeft) << "justified is not offered: shown left";
    EXPECT_EQ(TitleBarPreview::LabelAlignment(-1), Qt::AlignLeft);
}

// ------------------------------------------------------------- the editor

class TitleBarEditorTest : public ::testing::Test
{
protected:
    TitleBarEditorTest()
    {
        Host(editor, object());
        editor.SetData(object());
    }

    // Each call wraps the same style, so what GetData writes is what the tests read back.
    EditedObject object() { return EditedObject(style); }
    QLabel &title() { return editor.previewLine(0); }
    QLabel &path() { return editor.previewLine(1); }
    // Plays the Ok button: the style is written only if StorePanelData accepts what the editor
    // holds.
    void ok()
    {
        ASSERT_TRUE(editor.StorePanelData());
        editor.GetData(object());
    }

    // The order matters at the end of a test: members are destroyed from the last to the first, so
    // the editor goes before the style it was given and before the prompter.
    ScriptedPrompter prompter;
    PrompterScope scope{prompter};
    TitleBarStyle style;
    TitleBarEditor editor;
};

TEST_F(TitleBarEditorTest, ANewSiteShowsABoldBlackTitleAndNoPathAlignedLeft)
{
    EXPECT_TRUE(editor.visibleBox().isChecked());
    EXPECT_FALSE(editor.pathVisibleBox().isChecked());
    EXPECT_EQ(editor.fontBox().text(), "Arial, 10");
    EXPECT_EQ(editor.pathFontBox().text(), "Arial, 7");
    EXPECT_EQ(editor.colorButton().BackColor(), 0u);
    EXPECT_EQ(editor.pathColorButton().BackColor(), 0x808080u);
    EXPECT_EQ(editor.alignList().currentText(), "Sinistra");

    // Asks whether the line would show if the preview did, so the answer does not depend on the
    // window itself.
    EXPECT_TRUE(title().isVisibleTo(&editor.preview()));
    EXPECT_FALSE(path().isVisibleTo(&editor.preview()));
    EXPECT_TRUE(title().font().bold());
    EXPECT_EQ(title().font().family(), "Arial");
    EXPECT_EQ(title().palette().color(QPalette::WindowText), QColor(0, 0, 0));
    // Tested as a flag, since a label's alignment can hold a vertical part as well.
    EXPECT_TRUE(title().alignment() & Qt::AlignLeft);
    EXPECT_TRUE(path().font().italic());
}

TEST_F(TitleBarEditorTest, TheAlignmentListAlignsThePreviewAndIsStoredByItsPosition)
{
    // Entry 0 is left out because the list already stands on it, and choosing the current entry
    // again signals no change.
    const std::vector<std::pair<int, Qt::Alignment>> entries{{1, Qt::AlignHCenter}, {2, Qt::AlignRight}};
    for (const auto &[index, alignment] : entries) {
        editor.alignList().setCurrentIndex(index);
        EXPECT_TRUE(title().alignment() & alignment) << index;
        EXPECT_TRUE(path().alignment() & alignment) << index;
        ok();
        EXPECT_EQ(style.Align(), index);
    }
}

TEST_F(TitleBarEditorTest, APathFontOfItsOwnShowsItsOwnNameAndSize)
{
    QFont chosen(QStringLiteral("Times New Roman"));
    chosen.setPointSize(14);
    QFont opened;
    // Queues the answer and has the font the chooser was opened with copied into opened, which is
    // checked at the end.
    FontChoosing::ScriptChoice(prompter, chosen, &opened);
    editor.pathFontButton().click();
    EXPECT_EQ(editor.pathFontBox().text(), "Times New Roman, 14");
    EXPECT_EQ(editor.fontBox().text(), "Arial, 10") << "the title's font is another one";
    EXPECT_EQ(path().font().pointSize(), 14);
    EXPECT_EQ(opened.pointSize(), 7) << "the chooser opens on the path font";
}

TEST_F(TitleBarEditorTest, HidingTheTitleLeavesThePathWhereItWas)
{
    editor.pathVisibleBox().setChecked(true);
    // Taken while both lines show, to be compared once the title is hidden.
    const QRect before = path().geometry();
    editor.visibleBox().setChecked(false);
    EXPECT_FALSE(title().isVisibleTo(&editor.preview()));
    EXPECT_TRUE(path().isVisibleTo(&editor.preview()));
    EXPECT_EQ(path().geometry(), before);
    // The block is centred for both lines in the preview picture.
    const TitleBarPreview::Lines lines =
        TitleBarPreview::LayOut(editor.preview().size(), title().height(), path().height());
    EXPECT_EQ(path().geometry(), lines.path);
    // The lines span the whole preview, which is what lets the label's alignment move the text.
    EXPECT_EQ(title().width(), editor.preview().width());
}

TEST_F(TitleBarEditorTest, OkStoresEveryFieldFontsAndColoursIncluded)
{
    QFont chosen(QStringLiteral("Arial"));
    chosen.setPointSize(12);
    chosen.setItalic(true);
    FontChoosing::ScriptChoice(prompter, chosen);
    editor.fontButton().click();
    PickSwatch(prompter, 22);
    editor.colorButton().click();
    EXPECT_EQ(title().palette().color(QPalette::WindowText), ToQColor(editor.colorButton().BackColor()))
        << "a chosen colour shows in the preview";
    editor.pathVisibleBox().setChecked(true);
    editor.visibleBox().setChecked(false);
    ok();
    EXPECT_FALSE(style.Visible());
    EXPECT_TRUE(style.PathVisible());
    EXPECT_EQ(style.Font().name, "Arial");
    EXPECT_EQ(style.Font().size, 12);
    EXPECT_TRUE(style.Font().italic);
    // The title starts out bold and the chosen font is not, so this shows that the weight is taken
    // from the chooser too.
    EXPECT_FALSE(style.Font().bold);
    EXPECT_EQ(style.Color(), editor.colorButton().BackColor());
    // The button starts out black, so the comparison above would also hold if no colour had been
    // chosen at all.
    EXPECT_NE(style.Color(), 0u);
    EXPECT_EQ(style.PathFont().name, "Arial");
}

TEST_F(TitleBarEditorTest, AnnullaLeavesTheStyleUnchangedAfterFontsAndColoursWereChanged)
{
    // The style sheet text stands for the whole style at once; the single fields checked at the
    // end tell which one moved.
    const QString before = style.Build_CSS();
    QFont chosen(QStringLiteral("Courier New"));
    chosen.setPointSize(20);
    FontChoosing::ScriptChoice(prompter, chosen);
    editor.fontButton().click();
    FontChoosing::ScriptChoice(prompter, chosen);
    editor.pathFontButton().click();
    PickSwatch(prompter, 5);
    editor.pathColorButton().click();
    editor.alignList().setCurrentIndex(2);
    // Annulla drops the editor without GetData.
    EXPECT_EQ(style.Build_CSS(), before);
    EXPECT_EQ(style.Font().name, "Arial");
    EXPECT_EQ(style.PathFont().size, 7);
    EXPECT_EQ(style.PathColor(), 0x808080u);
    EXPECT_EQ(style.Align(), 0);
}

TEST_F(TitleBarEditorTest, AJustifiedAlignmentSelectsNothingAndIsKeptUnlessChanged)
{
    style.setAlign(3);
    // A second editor, because the fixture's own one loaded the style before its alignment was set
    // to 3. With no entry selected, GetData has to leave the stored value alone instead of writing
    // -1.
    TitleBarEditor justified;
    justified.SetData(object());
    EXPECT_EQ(justified.alignList().currentIndex(), -1);
    justified.GetData(object());
    EXPECT_EQ(style.Align(), 3);
}

TEST_F(TitleBarEditorTest, Screenshot)
{
    editor.pathVisibleBox().setChecked(true);
    editor.alignList().setCurrentIndex(1);
    // Only the existence of a picture with content is checked; its look is left to whoever opens
    // it.
    EXPECT_TRUE(QFileInfo(Screenshot(editor, QStringLiteral("title-bar-editor"))).size() > 0);
}

} // namespace
