/*
 * Drives the page transition editor with clicks and keys and checks that its list, duration
 * controls, preview page and player agree. Each test passes a PageTransition to open(), which
 * creates the editor and so must run before a control is looked up. SetData carries the stored
 * values into the controls and loads the first page, a click in the list loads another, and
 * GetData writes the result back. One duration appears as half seconds in the style and the bar,
 * seconds in the box and the tag, and milliseconds in the player.
 */
#include "EditedObject.h"
#include "NumberBar.h"
#include "PageTransition.h"
#include "PageTransitionEditor.h"
#include "PreviewFolder.h"
#include "PreviewView.h"
#include "StyleEditorTesting.h"
#include "TransitionPlayer.h"
#include "TransitionShapes.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace StyleEditorTesting;
using Load = PreviewView::Load;

class PageTransitionEditorTest : public testing::Test
{
protected:
    // May be called again within a test: it replaces both the editor and the spy. The spy is
    // attached before SetData so that the opening page is counted too; attached later, the counts
    // below would be one short.
    void open(PageTransition &effect)
    {
        editor = std::make_unique<PageTransitionEditor>();
        editor->resize(604, 372);
        editor->setTexts(QStringLiteral("Effetto di comparsa della pagina"),
                         QStringLiteral("Scegli l'effetto di entrata per la visualizzazione della pagina corrente."));
        editor->show();
        shown = std::make_unique<QSignalSpy>(&view(), &PreviewView::pageShown);
        editor->SetData(EditedObject(effect));
    }

    QListWidget &list() { return child<QListWidget>(*editor, "lstPageEff"); }
    QLineEdit &duration() { return child<QLineEdit>(*editor, "txtPageEffTime"); }
    NumberBar &bar() { return child<NumberBar>(*editor, "vsbPageEffTime"); }
    PreviewView &view() { return child<PreviewView>(*editor, "wbrBrowser"); }
    TransitionPlayer &player() { return child<TransitionPlayer>(*editor, "transitionPlayer"); }
    QString page() { return shownPage(view()); }
    static bool showsPicture(const QString &page, int picture)
    {
        return page.contains(QStringLiteral("/res/QxPv%1.jpg\" galleryimg=\"no\">").arg(picture));
    }
    // Clicks the row instead of setting it as current: setting a row that is already current emits
    // no change, and a second click on one entry has to play it again.
    void choose(int row)
    {
        const QRect place = list().visualItemRect(list().item(row));
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, place.center());
    }

    std::unique_ptr<PageTransitionEditor> editor;
    std::unique_ptr<QSignalSpy> shown;
};

TEST_F(PageTransitionEditorTest, TheListHoldsTheTwentySixTransitions)
{
    PageTransition effect;
    open(effect);
    ASSERT_EQ(list().count(), 26);
    EXPECT_EQ(list().item(0)->text(), QStringLiteral(" 0 - Nessuno"));
    EXPECT_EQ(list().item(6)->text(), QStringLiteral(" 6 - Basso verso l'alto"));
    EXPECT_EQ(list().item(10)->text(), QStringLiteral("10 - Veneziana verticale"));
    EXPECT_EQ(list().item(25)->text(), QStringLiteral("25 - Casuale"));
}

TEST_F(PageTransitionEditorTest, OpeningShowsTheStoredTransitionOnPictureOne)
{
    PageTransition effect;
    // Time 4 is four half seconds: 2,0 in the box, Duration=2 in the tag, 2000 ms in the player.
    // Entry 7 becomes Transition=5, since the tag counts from entry 2.
    effect.setIndex(7);
    effect.setTime(4);
    open(effect);
    EXPECT_EQ(list().currentRow(), 7);
    EXPECT_EQ(duration().text(), QStringLiteral("2,0"));
    ASSERT_EQ(shown->count(), 1);
    const QString text = page();
    EXPECT_TRUE(text.contains(
        QStringLiteral("<head><meta http-equiv=\"Page-Enter\" content=\"revealTrans(Duration=2,Transition=5)\">")));
    EXPECT_TRUE(showsPicture(text, 1));
    EXPECT_TRUE(PreviewFolder::process().holds(view().location()));
    EXPECT_TRUE(player().isPlaying());
    EXPECT_EQ(player().shape(), TransitionShapes::ForIndex(7));
    EXPECT_EQ(player().durationMs(), 2000);
}

TEST_F(PageTransitionEditorTest, NoTransitionShowsThePictureWithoutATag)
{
    PageTransition effect;
    open(effect);
    EXPECT_FALSE(page().contains(QStringLiteral("Page-Enter")));
    EXPECT_TRUE(showsPicture(page(), 1));
    EXPECT_FALSE(player().isPlaying());
    // The sample picture is drawn: the page is not blank.
    EXPECT_LT(pixelsOf(view().rendered(), qRgb(0xFF, 0xFF, 0xFF)), view().width() * view().height() / 2);
}

TEST_F(PageTransitionEditorTest, EachChoiceNavigatesAndTakesTheOtherPicture)
{
    PageTransition effect;
    open(effect);
    choose(5);
    EXPECT_TRUE(showsPicture(page(), 0));
    choose(5); // the same entry again plays again
    EXPECT_TRUE(showsPicture(page(), 1));
    choose(2);
    EXPECT_TRUE(showsPicture(page(), 0));
    // One load from opening and three from the clicks. The pictures run 1, 0, 1, 0, so a replay of
    // the same entry still changes the page.
    ASSERT_EQ(shown->count(), 4);
    for (const QList<QVariant> &signal : *shown)
        EXPECT_EQ(signal.at(0).value<Load>(), Load::Navigate);

    // The duration alone replays nothing; the next choice plays with it.
    typeAndLeave(duration(), QStringLiteral("2,5"));
    EXPECT_EQ(bar().value(), 5);
    EXPECT_EQ(shown->count(), 4);
    choose(9);
    EXPECT_TRUE(page().contains(QStringLiteral("revealTrans(Duration=2.5,Transition=7)")));
    EXPECT_EQ(player().durationMs(), 2500);
    EXPECT_EQ(player().shape(), TransitionShapes::ForIndex(9));

    // An editor opened again starts on picture one.
    open(effect);
    // Entry 9 had brought back picture one, so an alternation that outlived the old editor would
    // show picture zero here.
    EXPECT_TRUE(showsPicture(page(), 1));
}

TEST_F(PageTransitionEditorTest, TheDurationBoxShowsWhatTheBarHolds)
{
    PageTransition effect;
    open(effect);
    EXPECT_EQ(duration().text(), QStringLiteral("1,5"));
    // Typed seconds are doubled, rounded and held to 0 to 600. So 400 gives 800, held to 600 and
    // rewritten as 300,0, while 1,3 gives 2.6, rounded to 3 and rewritten as 1,5.
    const struct
    {
        const char *typed;
        int halfSeconds;
        const char *shown;
    } cases[] = {{"2,5", 5, "2,5"}, {"400", 600, "300,0"}, {"", 0, "0,0"}, {"1,3", 3, "1,5"}};
    for (const auto &c : cases) {
        typeAndLeave(duration(), QString::fromLatin1(c.typed));
        EXPECT_EQ(bar().value(), c.halfSeconds) << c.typed;
        EXPECT_EQ(duration().text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    // The last case left 1,5 in the box, so an unchanged text means that both keys were refused.
    QTest::keyClicks(&duration(), QStringLiteral("x-"));
    EXPECT_EQ(duration().text(), QStringLiteral("1,5")) << "only digits and the comma";
    // A point is the decimal comma: 2.5 seconds, never 25.
    typeAndLeave(duration(), QStringLiteral("2.5"));
    EXPECT_EQ(bar().value(), 5);
    EXPECT_EQ(duration().text(), QStringLiteral("2,5"));
    bar().setValue(7);
    EXPECT_EQ(duration().text(), QStringLiteral("3,5"));
}

TEST_F(PageTransitionEditorTest, OkStoresTheChoiceAndTheDuration)
{
    PageTransition effect;
    // Both values are out of range: 40 selects row 25 and 900 is shown as 600 half seconds.
    // Holding them for display must leave the object alone until GetData runs.
    effect.setIndex(40);
    effect.setTime(900);
    open(effect);
    EXPECT_EQ(list().currentRow(), 25) << "held to the list";
    EXPECT_EQ(duration().text(), QStringLiteral("300,0"));
    choose(14);
    bar().setValue(1);
    EXPECT_EQ(effect.Index(), 40) << "nothing reaches the page before Ok";
    editor->GetData(EditedObject(effect));
    EXPECT_EQ(effect.Index(), 14);
    EXPECT_EQ(effect.Time(), 1);
}

TEST_F(PageTransitionEditorTest, Screenshot)
{
    PageTransition effect;
    effect.setIndex(5);
    effect.setTime(2);
    open(effect);
    choose(5);
    // Halfway through the circle opening on the other picture.
    QTest::qWait(500);
    screenshot(*editor, QStringLiteral("page-transition-editor"));
    player().frameAt(0.5).save(QCoreApplication::applicationDirPath()
                               + QStringLiteral("/screenshots/page-transition-halfway.png"));
}

} // namespace
