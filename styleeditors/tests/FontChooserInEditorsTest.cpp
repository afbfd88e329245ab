// Every editor of the dialogs that opens the font chooser, opened by the
// program's hosting on a stored font: the chooser opens on that font, and
// confirming it unchanged leaves the font box, the editor's Ok and the
// site's style with the very font stored.

#include "BoxStyle.h"
#include "DialogMakers.h"
#include "EditedObject.h"
#include "FakePageObject.h"
#include "FontChoosing.h"
#include "HostingRig.h"
#include "MenuButtonStyle.h"
#include "MenuLevelStyle.h"
#include "Page.h"
#include "ReservedArea.h"
#include "StyleText.h"
#include "SubMenuStyle.h"
#include "TitleBarStyle.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// One font button of one editor: the object to open the editor on, the place where its font is
// stored, and the names by which the button and the box showing the font are found. The functions
// get the site and the page object with each call, because the table outlives any single fixture.
struct FontButton
{
    const char *editor;
    std::function<EditedObject(Site &, PageObject &)> edited;
    std::function<Font &(Site &, PageObject &)> font;
    const char *button;
    const char *box;
};

// Rows can share an editor and differ only in the font and the widgets, as the two of the title
// bar do. The last two strings must match the widgets' object names exactly, or findChild()
// returns null. The font lambdas spell out Font & because a deduced return type would be a copy,
// while the test writes through the reference.
const FontButton FontButtons[] = {
    {"title bar, title", [](Site &s, PageObject &) { return EditedObject(s.PagesTitle()); },
     [](Site &s, PageObject &) -> Font & { return s.PagesTitle().Font(); }, "cmdFont", "txtFont"},
    {"title bar, path", [](Site &s, PageObject &) { return EditedObject(s.PagesTitle()); },
     [](Site &s, PageObject &) -> Font & { return s.PagesTitle().PathFont(); }, "cmdPathFont", "txtPathFont"},
    {"main menu", [](Site &s, PageObject &) { return EditedObject(s.MenuMain()); },
     [](Site &s, PageObject &) -> Font & { return s.MenuMain().Font(); }, "cmdFont", "txtMenuFontName"},
    {"pop-up menu", [](Site &s, PageObject &) { return EditedObject(s.MenuLevel()); },
     [](Site &s, PageObject &) -> Font & { return s.MenuLevel().Font(); }, "cmdMenuFontName", "txtMenuFontName"},
    {"sub-menu", [](Site &s, PageObject &) { return EditedObject(s.MenuSub()); },
     [](Site &s, PageObject &) -> Font & { return s.MenuSub().Font(); }, "cmdFont", "txtMenuFontName"},
    {"box title", [](Site &, PageObject &o) { return EditedObject::BoxOf(o); },
     [](Site &, PageObject &o) -> Font & { return o.Aspect()->TitleFont(); }, "cmdTitleFont", "txtTitleFont"},
    {"box description", [](Site &, PageObject &o) { return EditedObject::BoxOf(o); },
     [](Site &, PageObject &o) -> Font & { return o.Aspect()->DescriptionFont(); }, "cmdDescrFont", "txtDescrFont"},
    {"reserved area", [](Site &s, PageObject &) { return EditedObject(s.PagesLocked()); },
     [](Site &s, PageObject &) -> Font & { return s.PagesLocked().Font(); }, "cmdFont", "txtFont"},
};

// The weight is set along with bold, 700 or 400, so that the two fields agree.
Font stored(const char *name, double size, bool bold, bool italic)
{
    Font font;
    font.name = QString::fromLatin1(name);
    font.size = size;
    font.bold = bold;
    font.italic = italic;
    font.weight = bold ? 700 : 400;
    return font;
}

// The fonts each button is tried on: a family of the site bold, as the title
// bar has it; another one italic; a family the program does not know, kept
// as it is named.
const Font StoredFonts[] = {stored("Arial", 10, true, false), stored("Times New Roman", 14, false, true),
                            stored("Comic Sans MS", 9, true, true)};

// The site, the wizard, the hosting and the prompter come from HostingRig. The page gets one box
// with index 1, which object() fetches and the two box rows of the table open.
class FontChooserInEditors : public testing::Test, protected HostingRig
{
protected:
    FontChooserInEditors()
    {
        RegisterDialogs();
        auto box = std::make_unique<FakePageObject>(1, QStringLiteral("1_01"));
        box->setPage(&site().PageHome());
        site().PageHome().Objects().Add(std::move(box));
        showPageGrid();
    }

    PageObject &object() { return site().PageHome().Objects().Item(1); }
};

TEST_F(FontChooserInEditors, AChooserConfirmedUnchangedKeepsTheStoredFont)
{
    for (const FontButton &entry : FontButtons) {
        for (const Font &font : StoredFonts) {
            SCOPED_TRACE(std::string(entry.editor) + ", " + font.name.toStdString());
            // Written straight into the site before the editor opens, so that loading finds it
            // there.
            entry.font(site(), object()) = font;
            wizard.OpenEditor(entry.edited(site(), object()));
            ASSERT_NE(hosting.HostedForm(), nullptr);
            QWidget &editor = *hosting.HostedForm();
            auto *button = editor.findChild<QPushButton *>(QString::fromLatin1(entry.button));
            auto *box = editor.findChild<QLineEdit *>(QString::fromLatin1(entry.box));
            ASSERT_TRUE(button && box);
            const QString caption = box->text();

            QFont opened;
            // The answer has to be ready before the click that opens the chooser. It also hands
            // out the font the chooser was opened with, which the checks below compare with the
            // stored one.
            FontChoosing::ScriptKept(prompter, &opened);
            button->click();
            EXPECT_EQ(prompter.dialogsShown().constLast(), QStringLiteral("FontChooser"));
            EXPECT_EQ(opened.family(), font.name);
            // QFont's pointSize() is a whole number and the stored size a double, so the stored
            // one is rounded for the comparison.
            EXPECT_EQ(opened.pointSize(), qRound(font.size));
            EXPECT_EQ(opened.bold(), font.bold);
            EXPECT_EQ(opened.italic(), font.italic);
            EXPECT_EQ(box->text(), caption) << "the font box";

            ASSERT_TRUE(hosting.PopUp_GetData());
            // Read from the site again after Ok and compared with the table's font, which the loop
            // leaves as it is.
            const Font &kept = entry.font(site(), object());
            EXPECT_EQ(kept.name, font.name);
            EXPECT_EQ(kept.size, font.size);
            EXPECT_EQ(kept.bold, font.bold);
            EXPECT_EQ(kept.italic, font.italic);
            EXPECT_EQ(CssFontShorthand(kept), CssFontShorthand(font)) << "what the site's style sheet writes";
            // Eight buttons with three fonts each make 24 turns. The editor is unloaded and its
            // put-off deletion carried out here, so the next turn starts without it.
            hosting.PopUp_Unload(std::nullopt);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

} // namespace
