/*
 * Works out what the toolbars show for a selection, and converts between those values and what the
 * buttons and the size box use. The function of walks the text fragments the selection overlaps,
 * has the bridge translate each character format and folds the results together through Gathering;
 * a second walk over the paragraphs settles the alignment. The remaining functions depend on their
 * arguments alone.
 */
#include "TextSelectionState.h"

#include "Numeric.h"
#include "TextDocumentBridge.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

using Flag = TextSelectionState::Flag;
using Offset = TextSelectionState::Offset;

Flag flagOf(bool on)
{
    return on ? Flag::On : Flag::Off;
}

// Never gives Mixed, which arises only when Gathering compares several formats.
Offset offsetOf(RichTextOffset offset)
{
    switch (offset) {
    case RichTextOffset::Superscript:
        return Offset::Superscript;
    case RichTextOffset::Subscript:
        return Offset::Subscript;
    case RichTextOffset::None:
        break;
    }
    return Offset::None;
}

// Folds one more character's format into the state made from the first.
class Gathering
{
public:
    explicit Gathering(TextSelectionState &state) : m_state(state) {}

    // The first format fills the state and later ones can only turn a field to mixed, never back:
    // bold, plain, bold gives On, Mixed, Mixed. The link is not compared, so it stays that of the
    // first format.
    void add(const RichTextFormat &format)
    {
        TextSelectionState &s = m_state;
        if (!m_any) {
            m_any = true;
            s.fontName = format.fontName;
            s.halfPoints = format.halfPoints;
            s.bold = flagOf(format.bold);
            s.italic = flagOf(format.italic);
            s.underline = flagOf(format.underline != RichTextUnderline::None);
            s.offset = offsetOf(format.offset);
            s.colour = format.colour;
            s.linkId = format.linkId;
            return;
        }
        // An emptied field is skipped from then on, so a later fragment cannot fill it again.
        if (s.fontName && *s.fontName != format.fontName)
            s.fontName.reset();
        if (s.halfPoints && *s.halfPoints != format.halfPoints)
            s.halfPoints.reset();
        mix(s.bold, flagOf(format.bold));
        mix(s.italic, flagOf(format.italic));
        mix(s.underline, flagOf(format.underline != RichTextUnderline::None));
        if (s.offset != Offset::Mixed && s.offset != offsetOf(format.offset))
            s.offset = Offset::Mixed;
        // An empty colour already means the automatic one, so mixing needs its own flag. Without
        // it, an automatic fragment would match the colour emptied by an earlier difference.
        if (!s.colourMixed && s.colour != format.colour) {
            s.colourMixed = true;
            s.colour.reset();
        }
    }

    bool any() const { return m_any; }

private:
    static void mix(Flag &flag, Flag other)
    {
        if (flag != other)
            flag = Flag::Mixed;
    }

    // The caller's state, written in place; it must outlive this object.
    TextSelectionState &m_state;
    bool m_any = false;
};

} // namespace

// The cursor must belong to the bridge's document, because its positions are looked up there.
TextSelectionState TextSelectionState::of(const QTextCursor &cursor, const QTextCharFormat &caretFormat,
                                          const TextDocumentBridge &bridge)
{
    TextSelectionState state;
    state.hasSelection = cursor.hasSelection();
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    Gathering gathering(state);
    const QTextDocument &document = bridge.document();
    if (state.hasSelection) {
        for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // Keeps fragments that share at least one character with the selection. For a
                // selection from 5 to 8, a fragment at 2 of length 3 ends at 5 and is left out;
                // one starting at 7 counts, one starting at 8 does not.
                if (fragment.position() < to && fragment.position() + fragment.length() > from)
                    gathering.add(bridge.format(fragment.charFormat()));
            }
        }
    }
    // A selection of paragraph marks alone shows what typing would.
    if (!gathering.any())
        gathering.add(bridge.format(caretFormat));

    const QTextBlock first = document.findBlock(from);
    // Unlike the character walk, this includes a paragraph at whose very start the selection ends.
    // Without a selection both ends find the same block, and its alignment stands.
    const QTextBlock last = document.findBlock(to);
    state.alignment = TextDocumentBridge::alignmentOf(first.blockFormat());
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (TextDocumentBridge::alignmentOf(block.blockFormat()) != state.alignment) {
            state.alignment.reset();
            break;
        }
        if (block == last)
            break;
    }
    return state;
}

// Subscript goes straight to superscript, with no normal step between.
RichTextOffset TextSelectionState::AfterSuperscript(Offset offset)
{
    if (offset == Offset::Mixed || offset == Offset::Superscript)
        return RichTextOffset::None;
    return RichTextOffset::Superscript;
}

RichTextOffset TextSelectionState::AfterSubscript(Offset offset)
{
    if (offset == Offset::Mixed || offset == Offset::Subscript)
        return RichTextOffset::None;
    return RichTextOffset::Subscript;
}

// An odd number has a half point left over: 21 gives 21 / 2 = 10 and the text "10,5".
QString TextSelectionState::SizeText(std::optional<int> halfPoints)
{
    if (!halfPoints)
        return {};
    if (*halfPoints % 2 == 0)
        return QString::number(*halfPoints / 2);
    return QString::number(*halfPoints / 2) + QStringLiteral(",5");
}

std::optional<int> TextSelectionState::SizeFromText(const QString &text)
{
    QString number = text.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double points = number.toDouble(&ok);
    if (!ok || number.isEmpty())
        return std::nullopt;
    // The limits are tested after rounding, so "1638,4" is taken as 1638. "10,5" rounds to 10 and
    // gives 20 half-points, "11,5" rounds to 12 and gives 24.
    const double whole = Numeric::roundHalfEven(points);
    if (whole < 1 || whole > LargestPoints)
        return std::nullopt;
    return int(whole) * 2;
}

QString TextSelectionState::ProperCase(const QString &name)
{
    QString out;
    out.reserve(name.size());
    bool wordStart = true;
    for (const QChar c : name) {
        out += wordStart ? c.toUpper() : c.toLower();
        // Only a blank starts a new word: "COMIC SANS-SERIF" becomes "Comic Sans-serif".
        wordStart = c == QLatin1Char(' ');
    }
    return out;
}
