/*
 * Checks that the names EditedObject gives and the names in the editor table agree. The
 * parameterised test opens each sort of object once and compares its topic and text numbers; the
 * second test goes through the page object kinds by number and then tries names the table must
 * refuse. Between them they reach all nineteen entries.
 */
#include "EditorTable.h"

#include "EditedObject.h"
#include "FakePageObject.h"
#include "HostedEditorDoubles.h"
#include "QStringPrinter.h"
#include "Site.h"
#include "UiTexts.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

struct TableCase
{
    const char *name;
    // A function rather than a finished object, because an EditedObject only points at its model,
    // and the Site and page object it needs don't exist until the test body runs.
    std::function<EditedObject(Site &, PageObject &)> edited;
    const char *className;
    int helpContext;
    int explanationText;
};

class EditorClasses : public ::testing::TestWithParam<TableCase>
{
};

TEST_P(EditorClasses, NameTheEditorsTopicAndTexts)
{
    const TableCase &row = GetParam();
    Site site;
    // Kind 0 is "TextObject", the class name the "PageObject" row expects.
    FakePageObject text(0);
    const EditedObject edited = row.edited(site, text);
    EXPECT_EQ(edited.ClassName(), QString::fromLatin1(row.className));
    const EditorTable::Entry *entry = EditorTable::Find(edited.ClassName());
    // ASSERT rather than EXPECT: the lines below dereference entry, so the test has to stop here
    // when it is null.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->helpContext, row.helpContext);
    EXPECT_EQ(entry->explanationText, row.explanationText);
    // The numbers must also have a text behind them, not merely match the row.
    EXPECT_TRUE(HasResText(entry->helpContext));
    EXPECT_TRUE(HasResText(entry->explanationText));
}

// One row for each public constructor of EditedObject and one for BoxOf, eleven in all. The lambda
// at the end names the cases after the row, as in
// "EveryOpener/EditorClasses.NameTheEditorsTopicAndTexts/Box", so row names must be unique and
// hold only letters and digits. A new constructor needs a row here.
INSTANTIATE_TEST_SUITE_P(
    EveryOpener, EditorClasses,
    ::testing::Values(
        TableCase{"PageObject", [](Site &, PageObject &o) { return EditedObject(o); }, "TextObject", 5550, 6050},
        TableCase{"Box", [](Site &, PageObject &o) { return EditedObject::BoxOf(o); }, "BoxStyle", 5571, 6071},
        TableCase{"Effect", [](Site &s, PageObject &) { return EditedObject(s.PageHome().Effect()); },
                  "PageTransition", 5570, 6070},
        TableCase{"MainMenu", [](Site &s, PageObject &) { return EditedObject(s.MenuMain()); }, "MenuButtonStyle",
                  5580, 6080},
        TableCase{"LevelMenu", [](Site &s, PageObject &) { return EditedObject(s.MenuLevel()); }, "MenuLevelStyle",
                  5584, 6084},
        TableCase{"SubMenu", [](Site &s, PageObject &) { return EditedObject(s.MenuSub()); }, "SubMenuStyle", 5585,
                  6085},
        TableCase{"Links", [](Site &s, PageObject &) { return EditedObject(s.LinkStyle()); }, "LinkStyle", 5581, 6081},
        TableCase{"Title", [](Site &s, PageObject &) { return EditedObject(s.PagesTitle()); }, "TitleBarStyle", 5582,
                  6082},
        TableCase{"ScrollBar", [](Site &s, PageObject &) { return EditedObject(s.ScrollBarStyle()); },
                  "ScrollbarStyle", 5583, 6083},
        TableCase{"Intro", [](Site &s, PageObject &) { return EditedObject(s.PageIntro()); }, "IntroPage", 5586, 6086},
        TableCase{"Reserved", [](Site &s, PageObject &) { return EditedObject(s.PagesLocked()); }, "ReservedArea", 5587,
                  6087}),
    [](const ::testing::TestParamInfo<TableCase> &info) { return std::string(info.param.name); });

TEST(EditorTable, NamesEveryKindOfPageObjectAndNothingElse)
{
    // The position in this list is the kind number, so the order has to match that of the array in
    // EditedObject.cpp.
    const QStringList kinds{"TextObject",      "ImageObject", "FlashObject", "VideoObject", "TableObject",
                            "GalleryObject", "SlideShowObject", "HTMLObject",  "FormObject"};
    for (int kind = 0; kind < kinds.size(); ++kind) {
        FakePageObject object(kind);
        EXPECT_EQ(EditedObject(object).ClassName(), kinds[kind]);
        ASSERT_NE(EditorTable::Find(kinds[kind]), nullptr);
        // The topics of the page object kinds run on from 5550: kind 6, "SlideShowObject", has
        // 5556.
        EXPECT_EQ(EditorTable::Find(kinds[kind])->helpContext, 5550 + kind);
    }
    // 42 lies outside the known kinds, so the class name is empty, and the empty name must find no
    // entry.
    FakePageObject unknown(42);
    EXPECT_EQ(EditedObject(unknown).ClassName(), QString());
    EXPECT_EQ(EditorTable::Find(QString()), nullptr);
    EXPECT_EQ(EditorTable::Find(QStringLiteral("boxstyle")), nullptr) << "names match with their case";
    // "Page" isn't in the table, so setMaker must refuse it even with a usable maker, and the next
    // line checks that nothing was stored.
    EXPECT_FALSE(EditorTable::setMaker(QStringLiteral("Page"), EditorTable::MakerOf<BoxEditorDouble>()));
    EXPECT_FALSE(EditorTable::MakerFor(QStringLiteral("Page")));
}

} // namespace
