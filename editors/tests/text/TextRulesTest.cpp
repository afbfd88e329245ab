// The rules behind the text editor's toolbars and keys, without the editor.

#include "RichTextReader.h"
#include "RtfFixtures.h"
#include "TextDocumentBridge.h"
#include "TextSelectionState.h"
#include "TextShortcuts.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

using Flag = TextSelectionState::Flag;
using Offset = TextSelectionState::Offset;

} // namespace

// Checks static functions of TextSelectionState and TextShortcuts against tables of inputs and
// expected results. Only the first test needs a document: RTF goes through RichTextReader and
// TextDocumentBridge into a QTextDocument, and cursors over it are summed up by
// TextSelectionState::of. The other tests pass in plain values and build no document. No test
// leaves state behind for another, so their order does not matter.
TEST(TextSelectionState, TheSelectionsFormatsAndTheirMixedStates)
{
    // 0 "pia" 3 "no" 5 "forte" 10 | 11 "centro" 17 | 18 "link" 22
    const QString rtf = withTables("\\pard\\plain \\f0\\fs20 pia\\b\\i no\\f1\\fs28\\up10\\cf1 forte\\par\r\n"
                                   "\\qc\\plain\\f0\\fs20 centro\\par\r\n"
                                   "\\ql \\ATXht5 \\ATXul1280 link\\ATXul0 \\ATXht0");
    QTextDocument document;
    TextDocumentBridge bridge(document);
    // Loading has to come before the cursors below, because their positions are offsets into the
    // loaded text; each paragraph end takes one position too.
    bridge.load(RichTextReader::read(rtf));

    struct Case
    {
        const char *what;
        // Cursor positions lie between characters, so from 0 to 3 covers exactly "pia".
        int from, to;
        TextSelectionState expected;
    };
    // Builds a whole expected state, so that one comparison covers all these fields. An empty
    // optional stands for a value that differs within the selection, while colour 0 is a real
    // value and link 0 means no link.
    const auto state = [](std::optional<QString> font, std::optional<int> half, Flag bold, Flag italic,
                          Flag underline, Offset offset, bool colourMixed, std::optional<Colour> colour,
                          std::optional<RichTextAlignment> alignment, qint16 link) {
        TextSelectionState s;
        s.hasSelection = true;
        s.fontName = font;
        s.halfPoints = half;
        s.bold = bold;
        s.italic = italic;
        s.underline = underline;
        s.offset = offset;
        s.colourMixed = colourMixed;
        s.colour = colour;
        s.alignment = alignment;
        s.linkId = link;
        return s;
    };
    const QString arial = QStringLiteral("Arial");
    // From 1 to 5 takes "ia" and "no": bold and italic differ, but font and size (20 half-points)
    // agree. From 8 to 13 crosses the paragraph end at 10, so left meets centred and the alignment
    // is empty. The link has no underline code in the RTF, yet its underline counts as On.
    const Case cases[] = {
        {"plain text", 0, 3,
         state(arial, 20, Flag::Off, Flag::Off, Flag::Off, Offset::None, false, 0, RichTextAlignment::Left, 0)},
        {"plain then bold italic", 1, 5,
         state(arial, 20, Flag::Mixed, Flag::Mixed, Flag::Off, Offset::None, false, 0, RichTextAlignment::Left, 0)},
        {"sizes, fonts, colours and raise mixed", 4, 7,
         state(std::nullopt, std::nullopt, Flag::On, Flag::On, Flag::Off, Offset::Mixed, true, std::nullopt,
               RichTextAlignment::Left, 0)},
        {"two alignments", 8, 13,
         state(std::nullopt, std::nullopt, Flag::Mixed, Flag::Mixed, Flag::Off, Offset::Mixed, true, std::nullopt,
               std::nullopt, 0)},
        {"a link: its id and its underline", 19, 21,
         state(arial, 20, Flag::Off, Flag::Off, Flag::On, Offset::None, false, 0, RichTextAlignment::Left, 5)},
        {"a selection starting in plain text has no link", 16, 20,
         state(arial, 20, Flag::Off, Flag::Off, Flag::Mixed, Offset::None, false, 0, std::nullopt, 0)},
    };
    for (const Case &c : cases) {
        QTextCursor cursor(&document);
        cursor.setPosition(c.from);
        // KeepAnchor leaves the anchor at from. The format passed on is then that of the character
        // before to: for 16 to 20 it is a link character's, and the expected link is still 0.
        cursor.setPosition(c.to, QTextCursor::KeepAnchor);
        EXPECT_EQ(TextSelectionState::of(cursor, cursor.charFormat(), bridge), c.expected) << c.what;
    }

    QTextCursor caret(&document);
    // Without KeepAnchor the anchor moves along, so nothing is selected; position 20 has link
    // characters on both sides.
    caret.setPosition(20);
    const TextSelectionState atCaret = TextSelectionState::of(caret, caret.charFormat(), bridge);
    EXPECT_FALSE(atCaret.hasSelection);
    EXPECT_EQ(atCaret.linkId, 5) << "the caret inside a link";
    EXPECT_EQ(atCaret.underline, Flag::On);
}

TEST(TextSelectionState, ButtonsOnMixedAndPlainSelections)
{
    EXPECT_TRUE(TextSelectionState::Toggled(Flag::Off));
    EXPECT_FALSE(TextSelectionState::Toggled(Flag::On));
    EXPECT_TRUE(TextSelectionState::Toggled(Flag::Mixed)) << "a mixed selection becomes all bold";
    struct Case
    {
        Offset now;
        RichTextOffset sup, sub;
    };
    // Pressing the button of the present state clears it, and pressing the other one switches
    // straight over. Mixed goes to None with both buttons, unlike Toggled, which turns a mixed
    // flag on.
    const Case cases[] = {
        {Offset::None, RichTextOffset::Superscript, RichTextOffset::Subscript},
        {Offset::Superscript, RichTextOffset::None, RichTextOffset::Subscript},
        {Offset::Subscript, RichTextOffset::Superscript, RichTextOffset::None},
        {Offset::Mixed, RichTextOffset::None, RichTextOffset::None},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TextSelectionState::AfterSuperscript(c.now), c.sup) << int(c.now);
        EXPECT_EQ(TextSelectionState::AfterSubscript(c.now), c.sub) << int(c.now);
    }
}

TEST(TextSelectionState, SizeBoxTexts)
{
    struct Case
    {
        const char *typed;
        std::optional<int> halfPoints;
    };
    // The typed number is rounded to whole points, a half going to the even neighbour, and then
    // doubled: "10,5" gives 10 points or 20, "11,5" gives 12 or 24, "10,6" gives 11 or 22. "0,4"
    // rounds to 0 and is refused like "0"; 1638 is the largest size accepted.
    const Case cases[] = {
        {"8", 16}, {"12", 24}, {" 72 ", 144}, {"10,5", 20}, {"11,5", 24}, {"10,6", 22}, {"1638", 3276},
        {"1639", std::nullopt}, {"0", std::nullopt}, {"0,4", std::nullopt}, {"", std::nullopt}, {",", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextSelectionState::SizeFromText(QString::fromLatin1(c.typed)), c.halfPoints) << c.typed;
    EXPECT_EQ(TextSelectionState::SizeText(20), QStringLiteral("10"));
    // Showing a size keeps the half point that typing rounds away, so the two functions are not
    // inverses: 21 shows as "10,5", which reads back as 20.
    EXPECT_EQ(TextSelectionState::SizeText(21), QStringLiteral("10,5"));
    EXPECT_EQ(TextSelectionState::SizeText(std::nullopt), QString());
    EXPECT_EQ(TextSelectionState::ProperCase(QStringLiteral("times NEW roman")), QStringLiteral("Times New Roman"));
}

TEST(TextShortcuts, KeysOfTheTextBox)
{
    using Kind = TextShortcuts::Reaction::Kind;
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        Kind kind;
        const char *command;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // Commands need Ctrl alone: with Shift or Alt added, Ctrl+G becomes Own. Bold is on G, while
    // Ctrl+B gives Nothing. Tab is Blank with or without Shift, but Own with Ctrl.
    const Case cases[] = {
        {Qt::Key_Z, ctrl, Kind::Command, "Undo"},
        {Qt::Key_L, ctrl, Kind::Command, "Link"},
        {Qt::Key_G, ctrl, Kind::Command, "Bold"},
        {Qt::Key_I, ctrl, Kind::Command, "Italic"},
        {Qt::Key_U, ctrl, Kind::Command, "Under"},
        {Qt::Key_B, ctrl, Kind::Nothing, ""},
        {Qt::Key_K, ctrl, Kind::Nothing, ""},
        {Qt::Key_Y, ctrl, Kind::Nothing, ""},
        {Qt::Key_C, ctrl, Kind::Own, ""},
        {Qt::Key_X, ctrl, Kind::Own, ""},
        {Qt::Key_V, ctrl, Kind::Own, ""},
        {Qt::Key_A, ctrl, Kind::Own, ""},
        {Qt::Key_G, ctrl | Qt::ShiftModifier, Kind::Own, ""},
        {Qt::Key_G, ctrl | Qt::AltModifier, Kind::Own, ""},
        {Qt::Key_G, Qt::NoModifier, Kind::Own, ""},
        {Qt::Key_Left, ctrl, Kind::Own, ""},
        {Qt::Key_Tab, Qt::NoModifier, Kind::Blank, ""},
        {Qt::Key_Tab, Qt::ShiftModifier, Kind::Blank, ""},
        {Qt::Key_Tab, ctrl, Kind::Own, ""},
        {Qt::Key_Return, Qt::NoModifier, Kind::Own, ""},
    };
    for (const Case &c : cases) {
        const TextShortcuts::Reaction reaction = TextShortcuts::reactionTo(c.key, c.modifiers);
        EXPECT_EQ(reaction.kind, c.kind) << c.key << " " << int(c.modifiers);
        // Checked for every kind, so a reaction other than Command must also leave its command
        // empty.
        EXPECT_EQ(reaction.command, QString::fromLatin1(c.command)) << c.key;
    }
}
