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

// The font-name and size boxes of the text and table editors as their user
// leaves them after typing: Tab asks for nothing, so the box shows the
// selection's font again, and a later change of the font takes what the
// boxes show, not what was typed; Esc drops the typing and hands the
// keyboard back to the text or the table, the editor staying open.

namespace {

enum class FontEditor { Text, Table };
enum class FontBox { Name, Size };

class FontToolbarBoxes : public EditorHostFixture
{
protected:
    FontToolbarBoxes() { RegisterEditors(); }

    // An editor opened on an object whose first characters (cell) are in
    // Arial (Tahoma) of 10 points, with those characters (that cell)
    // selected.
    struct Opened
    {
        QComboBox *name = nullptr;
        QComboBox *size = nullptr;
        QAction *bold = nullptr;
        // The selection's font name and size in points.
        std::function<std::pair<QString, double>()> selectionFont;
        // Where the keyboard is while the text (the table) is worked on.
        QWidget *home = nullptr;
    };

    Opened openEditor(FontEditor kind)
    {
        if (kind == FontEditor::Table) {
            auto &table = place<TableObject>(QStringLiteral("4_00"));
            table.Grid().Cell(0, 0).Font.size = 10;
            auto *editor = open<TableEditor>(table);
            if (!editor)
                return {};
            return {&editor->fontNameBox(), &editor->fontSizeBox(), editor->button(QStringLiteral("Bold")),
                    [editor] {
                        const ::Font font = editor->grid().model().Font();
                        return std::pair{font.name, font.size};
                    },
                    &editor->grid()};
        }
        auto &text = place<TextObject>(QStringLiteral("0_00"));
        text.setText(withTables("\\pard\\plain \\f0\\fs20 uno\\par"));
        auto *editor = open<TextEditor>(text);
        if (!editor)
            return {};
        QTextCursor first = editor->textBox().textCursor();
        first.setPosition(0);
        first.setPosition(3, QTextCursor::KeepAnchor);
        editor->textBox().setTextCursor(first);
        return {&editor->fontNameBox(), &editor->fontSizeBox(), editor->action(QStringLiteral("Bold")),
                [editor] {
                    QTextCursor at(&editor->bridge().document());
                    at.setPosition(1);
                    const RichTextFormat format = editor->bridge().format(at.charFormat());
                    return std::pair{format.fontName, format.halfPoints / 2.0};
                },
                &editor->textBox()};
    }

    // A click into the box, then its text selected and typed over: the keys
    // go where the click put the focus.
    static QWidget *typeInto(QComboBox &box, const QString &typed)
    {
        QTest::mouseClick(box.lineEdit(), Qt::LeftButton);
        QWidget *focused = QApplication::focusWidget();
        EXPECT_TRUE(focused == &box || focused == box.lineEdit());
        QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focused, typed);
        return focused;
    }
};

struct LeftBoxCase
{
    const char *name;
    FontEditor editor;
    FontBox box;
    const char *typed;
    Qt::Key leavingKey;
};

void PrintTo(const LeftBoxCase &c, std::ostream *out)
{
    *out << c.name;
}

class FontBoxLeftWithTab : public FontToolbarBoxes, public testing::WithParamInterface<LeftBoxCase>
{
};

TEST_P(FontBoxLeftWithTab, ShowsTheSelectionsFontAgainAndAppliesNothing)
{
    const LeftBoxCase &c = GetParam();
    const Opened opened = openEditor(c.editor);
    ASSERT_NE(opened.name, nullptr);
    QComboBox &box = c.box == FontBox::Name ? *opened.name : *opened.size;
    const QString shownName = opened.name->currentText();
    const QString shownSize = opened.size->currentText();
    const std::pair<QString, double> font = opened.selectionFont();
    ASSERT_EQ(shownSize, QStringLiteral("10"));

    QWidget *focused = typeInto(box, QString::fromLatin1(c.typed));
    ASSERT_EQ(box.currentText(), QString::fromLatin1(c.typed));
    QTest::keyClick(focused, c.leavingKey, c.leavingKey == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);

    ASSERT_FALSE(box.hasFocus() || box.lineEdit()->hasFocus()) << "the key left the box";
    EXPECT_EQ(opened.name->currentText(), shownName);
    EXPECT_EQ(opened.size->currentText(), shownSize);
    EXPECT_EQ(opened.selectionFont(), font);
    opened.bold->trigger();
    EXPECT_EQ(opened.selectionFont().second, shownSize.toDouble()) << "a change of the font takes the size shown";
    EXPECT_EQ(opened.selectionFont().first, font.first);
    EXPECT_EQ(box.currentText(), c.box == FontBox::Name ? shownName : shownSize);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FontBoxLeftWithTab,
    testing::Values(LeftBoxCase{"TextListedSize", FontEditor::Text, FontBox::Size, "14", Qt::Key_Tab},
                    LeftBoxCase{"TextOtherSize", FontEditor::Text, FontBox::Size, "17", Qt::Key_Tab},
                    LeftBoxCase{"TextSizeShiftTab", FontEditor::Text, FontBox::Size, "17", Qt::Key_Backtab},
                    LeftBoxCase{"TextListedName", FontEditor::Text, FontBox::Name, "Verdana", Qt::Key_Tab},
                    LeftBoxCase{"TextUnknownName", FontEditor::Text, FontBox::Name, "Qwerty", Qt::Key_Tab},
                    LeftBoxCase{"TableListedSize", FontEditor::Table, FontBox::Size, "14", Qt::Key_Tab},
                    LeftBoxCase{"TableOtherSize", FontEditor::Table, FontBox::Size, "17", Qt::Key_Tab},
                    LeftBoxCase{"TableSizeShiftTab", FontEditor::Table, FontBox::Size, "17", Qt::Key_Backtab},
                    LeftBoxCase{"TableListedName", FontEditor::Table, FontBox::Name, "Verdana", Qt::Key_Tab},
                    LeftBoxCase{"TableUnknownName", FontEditor::Table, FontBox::Name, "Qwerty", Qt::Key_Tab}),
    [](const testing::TestParamInfo<LeftBoxCase> &info) { return std::string(info.param.name); });

struct EscBoxCase
{
    const char *name;
    FontEditor editor;
    FontBox box;
};

void PrintTo(const EscBoxCase &c, std::ostream *out)
{
    *out << c.name;
}

class FontBoxEsc : public FontToolbarBoxes, public testing::WithParamInterface<EscBoxCase>
{
};

// Esc is the box's own, as a line box's in a dialog: the editor around it
// stays, with nothing of the typing applied.
TEST_P(FontBoxEsc, DropsTheTypingAndHandsTheKeyboardBackWithTheEditorOpen)
{
    const EscBoxCase &c = GetParam();
    const Opened opened = openEditor(c.editor);
    ASSERT_NE(opened.name, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), opened.home) << "the keyboard starts on the text (the table)";
    const QString shownName = opened.name->currentText();
    const QString shownSize = opened.size->currentText();
    const std::pair<QString, double> font = opened.selectionFont();
    QComboBox &box = c.box == FontBox::Name ? *opened.name : *opened.size;
    QWidget *focused = typeInto(box, c.box == FontBox::Name ? QStringLiteral("Verdana") : QStringLiteral("17"));

    QTest::keyClick(focused, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(hosting.IsHosting()) << "the editor stays open";
    EXPECT_EQ(QApplication::focusWidget(), opened.home);
    EXPECT_EQ(opened.name->currentText(), shownName);
    EXPECT_EQ(opened.size->currentText(), shownSize);
    EXPECT_EQ(opened.selectionFont(), font);
    cancel();
    EXPECT_FALSE(wizard.ProjectModified());
}

INSTANTIATE_TEST_SUITE_P(Cases, FontBoxEsc,
                         testing::Values(EscBoxCase{"TextName", FontEditor::Text, FontBox::Name},
                                         EscBoxCase{"TextSize", FontEditor::Text, FontBox::Size},
                                         EscBoxCase{"TableName", FontEditor::Table, FontBox::Name},
                                         EscBoxCase{"TableSize", FontEditor::Table, FontBox::Size}),
                         [](const testing::TestParamInfo<EscBoxCase> &info) { return std::string(info.param.name); });

} // namespace
