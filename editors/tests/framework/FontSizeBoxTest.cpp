#include "EditorHostFixture.h"
#include "EditorMakers.h"
#include "QxTable.h"
#include "RtfFixtures.h"
#include "TableEditor.h"
#include "TableGridModel.h"
#include "TableObject.h"
#include "TextDocumentBridge.h"
#include "TextEditBox.h"
#include "TextEditor.h"
#include "TextObject.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>
#include <functional>
#include <gtest/gtest.h>

// The size box of the text and table editors as its user leaves it with
// Tab after typing a size: nothing is applied, so the box shows the
// selection's size again, and a later change of the font takes that size,
// not the one typed.

namespace {

enum class SizeBoxEditor { Text, Table };

struct SizeBoxCase
{
    const char *name;
    SizeBoxEditor editor;
    const char *typed;
    Qt::Key leavingKey;
};

void PrintTo(const SizeBoxCase &c, std::ostream *out)
{
    *out << c.name;
}

class SizeBoxLeftWithTab : public EditorHostFixture, public testing::WithParamInterface<SizeBoxCase>
{
protected:
    SizeBoxLeftWithTab() { RegisterEditors(); }

    // The editor's size box, the size of its selection in points, and its
    // "Bold" button.
    struct Opened
    {
        QComboBox *box = nullptr;
        std::function<double()> selectionSize;
        QAction *bold = nullptr;
    };

    Opened openEditor(SizeBoxEditor kind)
    {
        if (kind == SizeBoxEditor::Table) {
            auto *editor = open<TableEditor>(place<TableObject>(QStringLiteral("4_00")));
            if (!editor)
                return {};
            return {&editor->fontSizeBox(), [editor] { return editor->grid().model().Font().size; },
                    editor->button(QStringLiteral("Bold"))};
        }
        auto &text = place<TextObject>(QStringLiteral("0_00"));
        text.setText(withTables("\\pard\\plain \\f0\\fs20 uno\\par"));
        auto *editor = open<TextEditor>(text);
        if (!editor)
            return {};
        QTextCursor all = editor->textBox().textCursor();
        all.setPosition(0);
        all.setPosition(3, QTextCursor::KeepAnchor);
        editor->textBox().setTextCursor(all);
        return {&editor->fontSizeBox(),
                [editor] {
                    QTextCursor first(&editor->bridge().document());
                    first.setPosition(1);
                    return editor->bridge().format(first.charFormat()).halfPoints / 2.0;
                },
                editor->action(QStringLiteral("Bold"))};
    }
};

TEST_P(SizeBoxLeftWithTab, ShowsTheSelectionsSizeAgainAndAppliesNothing)
{
    const SizeBoxCase &c = GetParam();
    const Opened opened = openEditor(c.editor);
    ASSERT_NE(opened.box, nullptr);
    QComboBox &box = *opened.box;
    const QString shown = box.currentText();
    const double size = opened.selectionSize();
    ASSERT_EQ(shown, QStringLiteral("10"));

    QTest::mouseClick(box.lineEdit(), Qt::LeftButton);
    QWidget *focused = QApplication::focusWidget();
    ASSERT_TRUE(focused == &box || focused == box.lineEdit());
    QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused, QString::fromLatin1(c.typed));
    ASSERT_EQ(box.currentText(), QString::fromLatin1(c.typed));
    QTest::keyClick(focused, c.leavingKey, c.leavingKey == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);

    ASSERT_FALSE(box.hasFocus() || box.lineEdit()->hasFocus()) << "the key left the box";
    EXPECT_EQ(box.currentText(), shown);
    EXPECT_EQ(opened.selectionSize(), size);
    opened.bold->trigger();
    EXPECT_EQ(opened.selectionSize(), shown.toDouble()) << "a change of the font takes the size shown";
    EXPECT_EQ(box.currentText(), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SizeBoxLeftWithTab,
    testing::Values(SizeBoxCase{"TextListedSize", SizeBoxEditor::Text, "14", Qt::Key_Tab},
                    SizeBoxCase{"TextOtherSize", SizeBoxEditor::Text, "17", Qt::Key_Tab},
                    SizeBoxCase{"TextShiftTab", SizeBoxEditor::Text, "17", Qt::Key_Backtab},
                    SizeBoxCase{"TableListedSize", SizeBoxEditor::Table, "14", Qt::Key_Tab},
                    SizeBoxCase{"TableOtherSize", SizeBoxEditor::Table, "17", Qt::Key_Tab}),
    [](const testing::TestParamInfo<SizeBoxCase> &info) { return std::string(info.param.name); });

} // namespace

