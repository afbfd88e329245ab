#include "ItemDialog.h"

#include "FormFieldWindow.h"
#include "GalleryItemWindow.h"
#include "HelpWindow.h"
#include "HitCounterDialog.h"
#include "ScriptedPrompter.h"
#include "SlideWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// An item dialog with one text box, whose Ok is granted only when allowed.
class SampleDialog : public ItemDialog
{
public:
    explicit SampleDialog(bool allowed)
        : ItemDialog(QStringLiteral("Opzioni"), 1000, nullptr)
        , field(new QLineEdit(this))
        , m_allowed(allowed)
    {
        setClientSize({4500, 1800});
        drawBackground({60, 60, 4380, 1080});
        place(*field, {240, 360, 3000, 300});
        placeButtons({1800, 1260, 1200, 375}, {3120, 1260, 1200, 375});
    }

    QLineEdit *field;

protected:
    bool AcceptOk() override { return m_allowed; }

private:
    bool m_allowed;
};

struct CloseCase
{
    const char *name;
    bool allowed;
    std::function<void(QDialog &)> act; // empty: the user closes the window
    const char *tag;
};

class ItemDialogClosing : public ::testing::TestWithParam<CloseCase>
{
};

TEST_P(ItemDialogClosing, ReportsOkOrCancelInItsTag)
{
    const CloseCase &row = GetParam();
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    if (row.act)
        prompter.scriptDialog(row.act);
    SampleDialog dialog(row.allowed);
    EXPECT_EQ(dialog.Tag(), ItemDialog::TagCancel);
    EXPECT_EQ(dialog.showModal(), QString::fromLatin1(row.tag));
    EXPECT_EQ(dialog.Tag(), QString::fromLatin1(row.tag));
    EXPECT_FALSE(dialog.isVisible());
}

QPushButton &ok(QDialog &dialog)
{
    return *dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"));
}

QPushButton &cancel(QDialog &dialog)
{
    return *dialog.findChild<QPushButton *>(QStringLiteral("cmdKO"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemDialogClosing,
    ::testing::Values(
        CloseCase{"Ok", true, [](QDialog &d) { QTest::mouseClick(&ok(d), Qt::LeftButton); }, "1"},
        CloseCase{"Enter", true, [](QDialog &d) { QTest::keyClick(d.findChild<QLineEdit *>(), Qt::Key_Return); }, "1"},
        CloseCase{"Annulla", true, [](QDialog &d) { QTest::mouseClick(&cancel(d), Qt::LeftButton); }, "2"},
        CloseCase{"Esc", true, [](QDialog &d) { QTest::keyClick(d.findChild<QLineEdit *>(), Qt::Key_Escape); }, "2"},
        CloseCase{"CloseBox", true, {}, "2"},
        CloseCase{"OkRefusedThenClosed", false,
                  [](QDialog &d) {
                      QTest::mouseClick(&ok(d), Qt::LeftButton);
                      EXPECT_TRUE(d.isVisible());
                  },
                  "2"}),
    [](const ::testing::TestParamInfo<CloseCase> &info) { return std::string(info.param.name); });

TEST(ItemDialog, F1OpensTheHelpTopicOfTheEditorThatUsesIt)
{
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    prompter.scriptDialog([](QDialog &d) { QTest::keyClick(d.findChild<QLineEdit *>(), Qt::Key_F1); });
    SampleDialog dialog(true);
    dialog.showModal();
    ASSERT_NE(OpenHelpWindow(), nullptr);
    EXPECT_TRUE(OpenHelpWindow()->source().toString().endsWith(QStringLiteral("/1000.html")));
    EXPECT_TRUE(prompter.shown().isEmpty());
    ShowHelp(CloseAllHelp);
}

struct ModalCase
{
    const char *name;
    std::function<std::unique_ptr<ItemDialog>()> make;
    int topic;
};

class ItemDialogHelp : public ::testing::TestWithParam<ModalCase>
{
};

// The help of F1 stands over the dialog that is modal at the time, where
// the user can read it without closing the dialog.
TEST_P(ItemDialogHelp, F1ShowsTheHelpOverTheModalDialog)
{
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    const std::unique_ptr<ItemDialog> dialog = GetParam().make();
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    ASSERT_EQ(QApplication::activeModalWidget(), dialog.get());
    QTest::keyClick(dialog.get(), Qt::Key_F1);
    HelpWindow *help = OpenHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->source().toString().endsWith(QStringLiteral("/%1.html").arg(GetParam().topic)));
    EXPECT_EQ(help->windowHandle()->transientParent(), dialog->windowHandle());
    EXPECT_TRUE(prompter.shown().isEmpty());
    ShowHelp(CloseAllHelp);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ItemDialogHelp,
    ::testing::Values(ModalCase{"Slide", [] { return std::make_unique<SlideWindow>(); }, 5556},
                      ModalCase{"Thumbnail", [] { return std::make_unique<GalleryItemWindow>(); }, 5555},
                      ModalCase{"FormField", [] { return std::make_unique<FormFieldWindow>(); }, 5558},
                      ModalCase{"HitCounter", [] { return std::make_unique<HitCounterDialog>(nullptr); }, 5557}),
    [](const ::testing::TestParamInfo<ModalCase> &info) { return std::string(info.param.name); });

} // namespace
