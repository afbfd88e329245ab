/*
 * Opens the style editors through the program's own path: the wizard is asked to edit an object,
 * the registered maker builds the form and the hosting shows it. PopUp_GetData followed by
 * PopUp_Unload plays Ok, while PopUp_Unload alone plays Annulla. The tests then read the site's
 * objects and the wizard's modified mark to see what was written.
 */
#include "AppFolders.h"
#include "DialogMakers.h"
#include "EditedObject.h"
#include "EditorHosting.h"
#include "EditorTable.h"
#include "HostingRig.h"
#include "LevelMenuStyleEditor.h"
#include "LinkStyle.h"
#include "LinkStyleEditor.h"
#include "MenuLevelStyle.h"
#include "NumberBar.h"
#include "Page.h"
#include "PageTransition.h"
#include "PageTransitionEditor.h"
#include "PanelWizard.h"
#include "ScrollbarStyle.h"
#include "ScrollbarStyleEditor.h"
#include "Site.h"
#include "StyleEditorTesting.h"
#include "SubMenuStyle.h"
#include "SubMenuStyleEditor.h"
#include "WizardDoubles.h"

#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

#include <map>

namespace {

using namespace StyleEditorTesting;

// The program's hosting of the editors over the wizard's engine with
// scripted panels, with the makers the program registers at start-up.
class HostedStyleEditorsTest : public testing::Test, protected HostingRig
{
protected:
    HostedStyleEditorsTest()
    {
        showPageGrid();
        // Each scope puts an empty maker in place for its class. It has to come before
        // RegisterDialogs, so that the makers found by the tests are those that call registers and
        // not ones left by an earlier test.
        for (const char *name : {"PageTransition", "MenuLevelStyle", "SubMenuStyle", "ScrollbarStyle", "LinkStyle"})
            scopes.push_back(std::make_unique<EditorTable::MakerScope>(QString::fromLatin1(name), EditorTable::Maker()));
        RegisterDialogs();
    }
    // The editor goes before the makers are put back.
    ~HostedStyleEditorsTest() override { closeEditor(); }

    // The makers go back to what they were once the test is over.
    std::vector<std::unique_ptr<EditorTable::MakerScope>> scopes;
};

TEST_F(HostedStyleEditorsTest, EachStyleOpensItsEditorWithItsTitle)
{
    struct Case
    {
        // A function instead of an object, because the object must belong to the site of the
        // running test, which is passed in only when the case is tried.
        std::function<EditedObject(Site &)> edited;
        const char *editorClass;
        QString title;
    };
    const Case cases[] = {
        {[](Site &s) { return EditedObject(s.PageHome().Effect()); }, "PageTransitionEditor",
         QStringLiteral("Effetto di comparsa della pagina")},
        {[](Site &s) { return EditedObject(s.MenuLevel()); }, "LevelMenuStyleEditor",
         QStringLiteral("Stile menu a comparsa")},
        {[](Site &s) { return EditedObject(s.MenuSub()); }, "SubMenuStyleEditor", QStringLiteral("Stile sotto menu")},
        {[](Site &s) { return EditedObject(s.ScrollBarStyle()); }, "ScrollbarStyleEditor",
         QStringLiteral("Stile barra di scorrimento")},
        {[](Site &s) { return EditedObject(s.LinkStyle()); }, "LinkStyleEditor", QStringLiteral("Stile collegamenti")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.editorClass);
        wizard.OpenEditor(c.edited(site()));
        ASSERT_NE(hosting.HostedForm(), nullptr);
        EXPECT_STREQ(hosting.HostedForm()->metaObject()->className(), c.editorClass);
        EXPECT_EQ(hosting.HostedForm()->titleLabel().text(), c.title);
        // F1 opens the editor's topic, which the program's help holds.
        helpTopics.clear();
        // The topics are emptied before each key press, so exactly one entry means that this form
        // asked for help once.
        QTest::keyClick(hosting.HostedForm(), Qt::Key_F1);
        ASSERT_EQ(helpTopics.size(), 1);
        const QString topic = QStringLiteral("%1.html").arg(helpTopics.constFirst());
        EXPECT_TRUE(QFile::exists(AppFolders::programFolder() + QStringLiteral("/help/") + topic)) << topic.toStdString();
        QFile index(AppFolders::programFolder() + QStringLiteral("/help/index.html"));
        ASSERT_TRUE(index.open(QIODevice::ReadOnly));
        EXPECT_TRUE(index.readAll().contains(QStringLiteral("href=\"%1\"").arg(topic).toLatin1())) << topic.toStdString();
        ASSERT_TRUE(hosting.PopUp_GetData());
        hosting.PopUp_Unload(std::nullopt);
        // A form dropped with deleteLater goes only when an event loop runs, and none runs here.
        // Carrying out the pending deletions by hand gets rid of one form before the next is
        // opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(prompter.shown().isEmpty()) << "no editor is missing";
}

TEST_F(HostedStyleEditorsTest, TheTransitionEditorWritesThePageItWasOpenedOn)
{
    auto page = std::make_unique<Page>();
    page->setKey(QStringLiteral("pg001"));
    page->setTitle(QStringLiteral("Contatti"));
    // Taken before the pointer is moved into the site's list; the page stays where it is in
    // memory, so the reference remains good.
    Page &contacts = *page;
    site().Pages().Add(std::move(page));
    wizard.OpenEditor(EditedObject(contacts.Effect()));
    ASSERT_NE(hosting.HostedForm(), nullptr);
    child<QListWidget>(*hosting.HostedForm(), "lstPageEff").setCurrentRow(16);
    ASSERT_TRUE(hosting.PopUp_GetData());
    EXPECT_EQ(contacts.Effect().Index(), 16);
    // The home page has an effect of its own, and its unchanged 0 shows that the editor wrote to
    // the page it was given.
    EXPECT_EQ(site().PageHome().Effect().Index(), 0);
    EXPECT_TRUE(wizard.ProjectModified());
}

TEST_F(HostedStyleEditorsTest, AnnullaLeavesTheStyleAsItWas)
{
    wizard.OpenEditor(EditedObject(site().MenuLevel()));
    ASSERT_NE(hosting.HostedForm(), nullptr);
    // Moves the bar away from the stored 120, so a value written in spite of Annulla would show
    // below.
    child<NumberBar>(*hosting.HostedForm(), "vsbWidth").setValue(50);
    hosting.PopUp_Unload(std::nullopt);
    EXPECT_EQ(site().MenuLevel().Width(), 120);
    EXPECT_FALSE(site().MenuLevel().Custom());
    EXPECT_FALSE(wizard.ProjectModified());
}

} // namespace
