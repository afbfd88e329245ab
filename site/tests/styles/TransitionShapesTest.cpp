/*
 * Checks page transitions at three levels: the shape each list index stands for, the CSS built
 * from that shape, and what Chromium keeps of that CSS. Two tables hold the expected results by
 * index, one as shapes and one as pieces of CSS text. Random is resolved with a number the caller
 * passes in, so the tests can fix its outcome and compare it with an ordinary index. The browser
 * test puts the CSS of each playing transition in a style sheet of its own and lets a script
 * report the rules it reads back.
 */
#include "TransitionShapes.h"

#include "PageTransition.h"

#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

// A named namespace keeps the shapes' names, brought in below, out of the
// files compiled together with this one.
namespace TransitionShapesTest {

using namespace TransitionShapes;

// Parts of the shape that a row leaves out take Shape's defaults. Only the strips rows give a
// number, which is how many strips the page is cut into.
struct Case
{
    int index;
    Shape shape;
};

// Every transition of the editor's list, and what it plays.
const Case cases[] = {
    {0, {}},
    {1, {Kind::Fade}},
    {2, {Kind::Box, Direction::In}},
    {3, {Kind::Box, Direction::Out}},
    {4, {Kind::Circle, Direction::In}},
    {5, {Kind::Circle, Direction::Out}},
    {6, {Kind::Wipe, Direction::Up}},
    {7, {Kind::Wipe, Direction::Down}},
    {8, {Kind::Wipe, Direction::Right}},
    {9, {Kind::Wipe, Direction::Left}},
    {10, {Kind::Strips, Direction::Right, Axis::Vertical, 6}},
    {11, {Kind::Strips, Direction::Down, Axis::Horizontal, 6}},
    {12, {Kind::Strips, Direction::Right, Axis::Vertical, 12}},
    {13, {Kind::Strips, Direction::Down, Axis::Horizontal, 12}},
    {14, {Kind::Fade}},
    {15, {Kind::Split, Direction::In, Axis::Vertical}},
    {16, {Kind::Split, Direction::Out, Axis::Vertical}},
    {17, {Kind::Split, Direction::In, Axis::Horizontal}},
    {18, {Kind::Split, Direction::Out, Axis::Horizontal}},
    {19, {Kind::Wipe, Direction::UpRight}},
    {20, {Kind::Wipe, Direction::DownRight}},
    {21, {Kind::Wipe, Direction::UpLeft}},
    {22, {Kind::Wipe, Direction::DownLeft}},
    {23, {Kind::Strips, Direction::Down, Axis::Horizontal, 24}},
    {24, {Kind::Strips, Direction::Right, Axis::Vertical, 24}},
    {25, {Kind::Random}},
};

TEST(TransitionShapes, EachTransitionHasItsShape)
{
    // A transition added without a row here would otherwise go untested, so a different count
    // stops the test before the loop.
    ASSERT_EQ(std::size(cases), size_t(Count));
    for (const Case &c : cases)
        EXPECT_EQ(ForIndex(c.index), c.shape) << "index " << c.index;
}

TEST(TransitionShapes, IndexesOutsideTheListPlayNothing)
{
    EXPECT_EQ(ForIndex(-1).kind, Kind::None);
    // The last valid index is 25, so 26 is the first one past the end.
    EXPECT_EQ(ForIndex(26).kind, Kind::None);
    EXPECT_EQ(ForIndex(1000).kind, Kind::None);
}

TEST(TransitionShapes, RandomPicksOneOfTheRevealTransitionsEachTime)
{
    // Every reveal transition but "Casuale" itself can come up, and only they.
    for (quint32 number = 0; number < 23; ++number)
        EXPECT_EQ(Resolve(RandomIndex, number), ForIndex(2 + int(number))) << number;
    // 23 transitions can be picked, indexes 2 to 24, and the number wraps around them: 22 gives
    // 24, and 23 starts again at 2.
    EXPECT_EQ(Resolve(RandomIndex, 23), ForIndex(2));
    // The largest number must still end at a definite shape. Random itself stays out of the picks,
    // since it has nothing of its own to draw.
    EXPECT_NE(Resolve(RandomIndex, 0xFFFFFFFFu).kind, Kind::Random);
    // The others do not depend on the number.
    EXPECT_EQ(Resolve(8, 7), ForIndex(8));
    // Index 0 stays without a transition whatever the number is.
    EXPECT_EQ(Resolve(0, 7).kind, Kind::None);
}

TEST(TransitionShapes, TheDurationIsHalfSeconds)
{
    EXPECT_EQ(DurationMs(0), 0);
    // A negative time counts as none, so it never reaches the CSS as a negative duration.
    EXPECT_EQ(DurationMs(-3), 0);
    EXPECT_EQ(DurationMs(1), 500);
    EXPECT_EQ(DurationMs(3), 1500);
    // 600 half seconds make 300000 ms, more than 16 bits can hold, so the product needs a wider
    // type than the qint16 of an index.
    EXPECT_EQ(DurationMs(600), 300000);
}

} // namespace TransitionShapesTest

// ---- what a built page plays in a browser --------------------------------

namespace TransitionShapesTest {

struct CssCase
{
    int index;
    const char *animated; // the picture that moves: "new", or "old" shrinking away; "" for none
    // The text between "from { " and the last " }", so it closes the first frame and opens the
    // second itself. For a fade, the full line reads "@keyframes QxPageEnter { from { opacity: 0;
    // } to { opacity: 1; } }".
    const char *keyframes;
    // Searched for inside the rule, so a row may give just the part that tells it from the others.
    const char *mask; // strips only
};

// Insets run top, right, bottom, left: index 6 starts with the top inset at 100%, so the new page
// grows upwards from the bottom edge. A circle's percentage is taken of the diagonal divided by
// the square root of 2, so the corners lie at about 70.7% and 71% covers them. The diagonal wipes
// grow a triangle from one corner to 200% of each side, so its long edge just reaches the opposite
// corner: for index 19 it runs from (200%, 100%) to (0%, -100%) through (100%, 0%). Both frames
// keep three points, because polygons blend only with equal counts.
const CssCase cssCases[] = {
    {0, "", "", ""},
    {1, "new", "opacity: 0; } to { opacity: 1;", ""},
    {2, "old", "clip-path: inset(0% 0% 0% 0%); } to { clip-path: inset(50% 50% 50% 50%);", ""},
    {3, "new", "clip-path: inset(50% 50% 50% 50%); } to { clip-path: inset(0% 0% 0% 0%);", ""},
    {4, "old", "clip-path: circle(71% at 50% 50%); } to { clip-path: circle(0% at 50% 50%);", ""},
    {5, "new", "clip-path: circle(0% at 50% 50%); } to { clip-path: circle(71% at 50% 50%);", ""},
    {6, "new", "clip-path: inset(100% 0% 0% 0%); } to { clip-path: inset(0% 0% 0% 0%);", ""},
    {7, "new", "clip-path: inset(0% 0% 100% 0%); } to { clip-path: inset(0% 0% 0% 0%);", ""},
    {8, "new", "clip-path: inset(0% 100% 0% 0%); } to { clip-path: inset(0% 0% 0% 0%);", ""},
    {9, "new", "clip-path: inset(0% 0% 0% 100%); } to { clip-path: inset(0% 0% 0% 0%);", ""},
    {10, "new", "--QxReveal: 0%; } to { --QxReveal: 100%;",
     "linear-gradient(to right, #000 var(--QxReveal), transparent var(--QxReveal)); mask-size: calc(100% / 6) 100%;"},
    {11, "new", "--QxReveal: 0%; } to { --QxReveal: 100%;",
     "linear-gradient(to bottom, #000 var(--QxReveal), transparent var(--QxReveal)); mask-size: 100% calc(100% / 6);"},
    {12, "new", "--QxReveal: 0%; } to { --QxReveal: 100%;", "to right, #000 var(--QxReveal), transparent "
                                                            "var(--QxReveal)); mask-size: calc(100% / 12) 100%;"},
    {13, "new", "--QxReveal: 0%; } to { --QxReveal: 100%;", "to bottom, #000 var(--QxReveal), transparent "
                                                            "var(--QxReveal)); mask-size: 100% calc(100% / 12);"},
    {14, "new", "opacity: 0; } to { opacity: 1;", ""},
    {15, "old", "clip-path: inset(0% 0% 0% 0%); } to { clip-path: inset(0% 50% 0% 50%);", ""},
    {16, "new", "clip-path: inset(0% 50% 0% 50%); } to { clip-path: inset(0% 0% 0% 0%);", ""},
    {17, "old", "clip-path: inset(0% 0% 0% 0%); } to { clip-path: inset(50% 0% 50% 0%);", ""},
    {18, "new", "clip-path: inset(50% 0% 50% 0%); } to { clip-path: inset(0% 0% 0% 0%);", ""},
    {19, "new",
     "clip-path: polygon(0% 100%, 0% 100%, 0% 100%); } to { clip-path: polygon(0% 100%, 200% 100%, 0% -100%);", ""},
    {20, "new", "clip-path: polygon(0% 0%, 0% 0%, 0% 0%); } to { clip-path: polygon(0% 0%, 200% 0%, 0% 200%);", ""},
    {21, "new",
     "clip-path: polygon(100% 100%, 100% 100%, 100% 100%); } to { clip-path: polygon(100% 100%, -100% 100%, "
     "100% -100%);",
     ""},
    {22, "new",
     "clip-path: polygon(100% 0%, 100% 0%, 100% 0%); } to { clip-path: polygon(100% 0%, -100% 0%, 100% 200%);", ""},
    {23, "new", "--QxReveal: 0%; } to { --QxReveal: 100%;", "mask-size: 100% calc(100% / 24);"},
    {24, "new", "--QxReveal: 0%; } to { --QxReveal: 100%;", "mask-size: calc(100% / 24) 100%;"},
    // Random, resolved with 0 to the first of the reveal transitions.
    {25, "old", "clip-path: inset(0% 0% 0% 0%); } to { clip-path: inset(50% 50% 50% 50%);", ""},
};

TEST(PageTransitionCss, EachTransitionPlaysItsShapeForTheChosenTime)
{
    for (const CssCase &c : cssCases) {
        PageTransition effect;
        effect.setIndex(static_cast<qint16>(c.index));
        effect.setTime(3);
        // The number matters only for Random, where 0 picks index 2. That is why row 25 repeats
        // the values of row 2.
        const QString css = effect.Build_CSS(0);
        if (!*c.animated) {
            EXPECT_EQ(css, QString()) << "no transition, nothing written";
            continue;
        }
        const QStringList lines = css.split("\r\n");
        // The text ends with a line break, so splitting it leaves an empty last item.
        ASSERT_EQ(lines.last(), QString()) << c.index << ": every rule ends its line";
        EXPECT_EQ(lines.first(), "@view-transition { navigation: auto; }") << c.index;
        // This rule switches off the browser's own cross-fade and blending for both pictures, so
        // that only the moving rule below animates.
        EXPECT_TRUE(lines.contains("::view-transition-old(root), ::view-transition-new(root) { animation: none; "
                                   "mix-blend-mode: normal; }"))
            << c.index;
        const QString animation = QStringLiteral("animation: QxPageEnter 1500ms linear both; }");
        // The brace right after "(root)" matters: the rule that resets both pictures also begins
        // with "::view-transition-old(root)", but a comma follows there.
        const QString moving = QStringLiteral("::view-transition-%1(root) {").arg(c.animated);
        const auto rule = std::find_if(lines.cbegin(), lines.cend(),
                                       [&](const QString &line) { return line.startsWith(moving); });
        ASSERT_NE(rule, lines.cend()) << c.index << css.toStdString();
        EXPECT_TRUE(rule->endsWith(animation)) << c.index << rule->toStdString();
        // The new picture is painted over the old one by default, so an old picture that shrinks
        // away must be raised to be seen at all.
        EXPECT_EQ(rule->contains("z-index: 1;"), QByteArray(c.animated) == "old") << c.index;
        EXPECT_TRUE(rule->contains(QString::fromLatin1(c.mask))) << c.index << rule->toStdString();
        // The search above would accept a mask in a row that expects none. This check ties
        // mask-image to exactly the rows that give one.
        EXPECT_EQ(rule->contains("mask-image"), *c.mask != 0) << c.index;
        // Here the list is searched, so a whole line must be equal, unlike the searches inside the
        // rule above.
        EXPECT_TRUE(lines.contains(QStringLiteral("@keyframes QxPageEnter { from { %1 } }").arg(c.keyframes)))
            << c.index << css.toStdString();
    }
}

TEST(PageTransitionCss, RandomPicksAShapeAndTheDurationFollowsTime)
{
    PageTransition effect;
    effect.setIndex(RandomIndex);
    effect.setTime(4);
    PageTransition same;
    same.setIndex(2 + 7); // Resolve(25, 7) is index 9
    same.setTime(4);
    // Index 9 ignores its number, so 0 serves as well as 7. Equal texts show that Random adds
    // nothing of its own to the shape it picked.
    EXPECT_EQ(effect.Build_CSS(7), same.Build_CSS(0));
    EXPECT_TRUE(effect.Build_CSS(7).contains("QxPageEnter 2000ms linear"));
    effect.setIndex(-1);
    // An index outside the list writes nothing, even though a time is still set.
    EXPECT_EQ(effect.Build_CSS(7), QString());
}

} // namespace TransitionShapesTest

#include "HeadlessChromium.h"
#include "TestEnvironment.h"

namespace TransitionShapesTest {

// Chromium keeps every rule of every transition: a property it did not know
// would be dropped from the rule it reads back.
TEST(PageTransitionCss, ChromiumTakesEveryRule)
{
    if (!HeadlessChromium::present())
        GTEST_SKIP() << "chromium is not installed";
    QString styles;
    // Starts at 1 because index 0 writes no CSS. Each transition gets its own style element, so
    // sheet s in the script belongs to index s + 1.
    for (int index = 1; index < Count; ++index) {
        PageTransition effect;
        effect.setIndex(static_cast<qint16>(index));
        styles += QStringLiteral("<style>\n") + effect.Build_CSS(0) + QStringLiteral("</style>\n");
    }
    TestFolder folder;
    // The script writes one line per sheet: its number, how many rules the browser kept, and the
    // kinds it recognised, in order. The pattern for the keyframes asks for two declarations, so
    // losing either frame drops "frames" from the line. The text stays PENDING if the script does
    // not run.
    folder.write("transitions.html", (R"(<!DOCTYPE html><html><head><meta charset="utf-8">)" + styles + R"(</head><body>
<pre id="out">PENDING</pre>
<script>
var lines = [];
for (var s = 0; s < document.styleSheets.length; ++s) {
  var rules = document.styleSheets[s].cssRules, kept = [];
  for (var r = 0; r < rules.length; ++r) {
    var t = rules[r].cssText;
    if (t.indexOf('::view-transition-') == 0 && t.indexOf('QxPageEnter') > 0)
      kept.push('moving' + (t.indexOf('mask-image') > 0 ? '+mask' : '') + (t.indexOf('z-index') > 0 ? '+z' : ''));
    else if (t.indexOf('@keyframes QxPageEnter') == 0 &&
             /(opacity|clip-path|--QxReveal): [^;]+;[^]*(opacity|clip-path|--QxReveal): [^;]+;/.test(t))
      kept.push('frames');
    else if (t.indexOf('@view-transition') == 0) kept.push('opt-in');
    else if (t.indexOf('@property --QxReveal') == 0) kept.push('property');
  }
  lines.push((s + 1) + ':' + rules.length + ':' + kept.join(','));
}
document.getElementById('out').textContent = 'RESULT\n' + lines.join('\n') + '\nEND';
</script></body></html>)").toUtf8());
    const HeadlessChromium::Page page = HeadlessChromium::load(folder.file("transitions.html"));
    ASSERT_TRUE(page.finished) << page.error.toStdString();
    for (int index = 1; index < Count; ++index) {
        // Resolved with 0, as in the Build_CSS call above, so index 25 is expected to look like
        // index 2.
        const Shape shape = Resolve(index, 0);
        const bool strips = shape.kind == Kind::Strips;
        const bool old = shape.direction == Direction::In && shape.kind != Kind::Strips;
        // Index 2 gives "2:4:opt-in,moving+z,frames" and index 10 gives
        // "10:5:opt-in,property,moving+mask,frames". The rule that resets both pictures is counted
        // but not named, so the number is one above the listed kinds. The line breaks at both ends
        // keep "1:4" from matching inside "11:4"; RESULT and END in the page provide them for the
        // first and last lines.
        const QString expected = QStringLiteral("\n%1:%2:opt-in,%3moving%4%5,frames\n")
                                     .arg(index)
                                     .arg(strips ? 5 : 4)
                                     .arg(strips ? QStringLiteral("property,") : QString())
                                     .arg(strips ? QStringLiteral("+mask") : QString())
                                     .arg(old ? QStringLiteral("+z") : QString());
        EXPECT_TRUE(page.dom.contains(expected)) << expected.toStdString() << page.dom.toStdString();
    }
}

} // namespace TransitionShapesTest
