/*
 * Drives the grid with HTMLObject and VideoObject to show that an object's kind and content
 * survive what happens to its frame. Drops and drags work on the frames, StorePageGrid carries the
 * result into the page, and the tests then look the objects up by key. Copy takes the selected
 * frame's object, and paste goes to the cell last clicked with the right button.
 */
#include "GridFixture.h"
#include "HTMLObject.h"
#include "PageObjectKinds.h"
#include "VideoObject.h"

#include <gtest/gtest.h>

namespace {

// The grid over the program's own page-object kinds where they exist (the
// fixture's doubles stand in for the others and are dropped with it).
class GridWithRealObjects : public GridFixture
{
protected:
    // GridFixture's constructor has run by now, so these kinds are registered after whatever the
    // fixture set up.
    GridWithRealObjects() { RegisterPageObjectKinds(); }

    // Five units inside the corner is well clear of the picture in the frame's middle, so the
    // press selects and starts no drag.
    void Select(int frame) { Click(QPointF(grid.Frame(frame).rect.x() + 5, grid.Frame(frame).rect.y() + 5)); }
};

TEST_F(GridWithRealObjects, ADroppedKindBecomesTheProgramsObjectAndIsCopiedWhole)
{
    SetUpGrid(2, 2);
    DropKind(ObjKind::HTML, Centre(0, 0));
    grid.StorePageGrid();
    auto *html = dynamic_cast<HTMLObject *>(&page.Objects().Item(QStringLiteral("7_00")));
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(html->Page(), &page);
    EXPECT_FALSE(html->Filled());
    html->setText(QStringLiteral("<p>Orari di apertura</p>"));
    html->setHeight(300);
    html->setFilled(true);
    html->Aspect()->setTitle(QStringLiteral("Orari"));

    Select(0);
    commands.CopyObject();
    html->setText(QStringLiteral("cambiato dopo la copia"));
    Click(Centre(1, 1), Qt::RightButton);
    commands.PasteObject();

    // The key 7_00 is in use, so the copy takes the next number, 7_01.
    auto *pasted = dynamic_cast<HTMLObject *>(&page.Objects().Item(QStringLiteral("7_01")));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Text(), "<p>Orari di apertura</p>") << "the clipboard holds a copy, not the object";
    EXPECT_EQ(pasted->Height(), 300);
    EXPECT_TRUE(pasted->Filled());
    EXPECT_EQ(pasted->Aspect()->Title(), "Orari");
    EXPECT_NE(pasted->Aspect(), html->Aspect());
    EXPECT_EQ(pasted->Index(), 3);
    EXPECT_TRUE(grid.Frame(3).filled);
}

TEST_F(GridWithRealObjects, SwappedObjectsKeepTheirKindsAndContent)
{
    SetUpGrid(2, 2);
    DropKind(ObjKind::HTML, Centre(0, 0));
    DropKind(ObjKind::Video, Centre(1, 1));
    // The dropped objects have to be in the page before the HTML one can be given its text.
    grid.StorePageGrid();
    static_cast<HTMLObject &>(page.Objects().Item(QStringLiteral("7_00"))).setText(QStringLiteral("codice"));

    DragFrame(0, Centre(1, 1));
    grid.StorePageGrid();
    auto *html = dynamic_cast<HTMLObject *>(&page.Objects().Item(QStringLiteral("7_00")));
    ASSERT_NE(html, nullptr);
    // Keys stay with their objects in a swap; only the cell indexes change places, here 0 and 3.
    EXPECT_EQ(html->Index(), 3);
    EXPECT_EQ(html->Text(), "codice");
    auto *video = dynamic_cast<VideoObject *>(&page.Objects().Item(QStringLiteral("3_00")));
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->Index(), 0);
}

} // namespace
