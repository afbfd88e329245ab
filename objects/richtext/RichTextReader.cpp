/*
 * Turns RTF source into paragraphs of text, line break, picture and object items, each with its
 * formatting worked out. A parser pulls tokens one by one and keeps a stack of brace groups; the
 * destination of the innermost group decides whether a token goes to the document, to a table or
 * to a picture or object being gathered. Fonts and colours are looked up when an item is appended,
 * so a table counts only for what follows it. Closing a brace brings back the outer formatting and
 * completes a picture, object or field instruction that ends there.
 */
#include "RichTextReader.h"

#include "Cp1252.h"
#include "RtfTokenizer.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <map>
#include <vector>

namespace {

using RtfToken = RtfTokenizer::Token;
using TokenType = RtfTokenizer::Type;

// Deeper groups are read as skipped: no text nests that deep, and the
// reader's memory stays bounded by it.
constexpr int MaxGroupDepth = 4096;
// The font character set of symbol fonts, whose bytes are not letters.
constexpr int SymbolCharset = 2;
// In a symbol font this byte is the bullet, while in Windows-1252 it is a middle dot, so hex() has
// to look at the font first.
constexpr int SymbolBulletByte = 0xB7;
constexpr char16_t Bullet = 0x2022;
// The character the editor's dialect keeps for a line break inside a paragraph.
constexpr char16_t LineBreakCharacter = 0x0B;
// The style of a paragraph that names none.
constexpr int NormalStyle = 0;

// Where the words and characters of a group go. A new group starts with the destination of the
// group around it, and destinationWord() may then change it, so the change lasts until the closing
// brace.
enum class Destination {
    Body,          // text of the document
    ListText,      // the number or bullet of a list paragraph, as text
    Skip,          // read and dropped
    FontTable,
    ColourTable,
    StyleSheet,
    Picture,
    Object,        // an object's own words; its text means nothing
    ObjectClass,
    ObjectResult,  // an object's presentation: its picture counts
    FieldInstruction, // a field's instruction: a hyperlink's address
    Shape,         // a drawing shape: its text box and picture count
};

// The character formatting of a group, by the numbers the text uses.
struct CharState
{
    int fontNumber = -1; // -1: the default font
    int halfPoints = RichTextFormat::StoredDefaultHalfPoints;
    // A position in the colour table, resolved by format() when an item is appended, so a style
    // may name a colour before the colour table has been read.
    int colourIndex = 0;
    bool bold = false;
    bool italic = false;
    RichTextUnderline underline = RichTextUnderline::None;
    RichTextOffset offset = RichTextOffset::None;
    // Unlike the fields above, this and the hyperlink survive "\plain" and a change of style.
    qint16 linkId = 0;
    // Set by endGroup() on the group that holds the field instruction; the groups opened after it,
    // such as the field's result, get it as part of their copy.
    QString hyperlink;
    // While set, bodyText() and lineBreak() add nothing.
    bool hidden = false;
};

// One entry of the brace stack. It is copied whole when a brace opens and dropped when the brace
// closes, which is how formatting set inside braces ends with them.
struct Group
{
    CharState chars;
    RichTextAlignment alignment = RichTextAlignment::Left;
    // The paragraph style, whose character formatting "\plain" goes back to.
    int paragraphStyle = NormalStyle;
    Destination destination = Destination::Body;
    // How many characters stand in for a "\u" character that a reader
    // without Unicode shows instead.
    int unicodeFallback = 1;
    // "\*" came: the next word names a group the reader may skip.
    bool optional = false;
    // Where the opening token begins in the source; endGroup() cuts the RTF of a picture or object
    // out from here.
    qsizetype start = 0;
};

// One font of the font table. Text finds it by its number, not by its position, as the numbers
// need not be consecutive.
struct FontEntry
{
    int number = 0;
    QString name;
    int charset = 0;
    bool named = false; // its ";" came
};

// Groups whose content is dropped even without "\*" in front. "nonshppict" has to be here, or a
// picture that also comes as "shppict" would show twice. Dropping "objdata" loses nothing, as an
// object keeps its whole RTF source.
const QSet<QString> &skippedDestinations()
{
    static const QSet<QString> words = {
        QStringLiteral("info"), QStringLiteral("header"),
        QStringLiteral("headerl"), QStringLiteral("headerr"), QStringLiteral("headerf"),
        QStringLiteral("footer"), QStringLiteral("footerl"), QStringLiteral("footerr"),
        QStringLiteral("footerf"), QStringLiteral("footnote"), QStringLiteral("annotation"),
        QStringLiteral("pn"), QStringLiteral("pnseclvl"),
        QStringLiteral("pntxta"), QStringLiteral("pntxtb"), QStringLiteral("listtable"),
        QStringLiteral("listoverridetable"), QStringLiteral("revtbl"), QStringLiteral("rsidtbl"),
        QStringLiteral("filetbl"), QStringLiteral("xe"), QStringLiteral("tc"), QStringLiteral("txe"),
        QStringLiteral("rxe"), QStringLiteral("template"), QStringLiteral("objdata"),
        QStringLiteral("nonshppict"), QStringLiteral("shprslt"), QStringLiteral("do"),
        QStringLiteral("pgdsctbl"), QStringLiteral("themedata"), QStringLiteral("datastore"),
        QStringLiteral("latentstyles"), QStringLiteral("colorschememapping"),
    };
    return words;
}

// charWord() turns each of these into a Single underline. A test for the prefix "ul" would not do,
// because "ulnone" has it too and switches the underline off.
const QSet<QString> &underlineWords()
{
    static const QSet<QString> words = {
        QStringLiteral("ul"),        QStringLiteral("uld"),        QStringLiteral("uldash"),
        QStringLiteral("uldashd"),   QStringLiteral("uldashdd"),   QStringLiteral("uldb"),
        QStringLiteral("ulhwave"),   QStringLiteral("ulldash"),    QStringLiteral("ulth"),
        QStringLiteral("ulthd"),     QStringLiteral("ulthdash"),   QStringLiteral("ulthdashd"),
        QStringLiteral("ulthdashdd"), QStringLiteral("ulthldash"), QStringLiteral("ululdbwave"),
        QStringLiteral("ulw"),       QStringLiteral("ulwave"),
    };
    return words;
}

// Words that stand for one character.
char16_t characterWord(const QString &name)
{
    // The cell words give a tab, so a table row of plain cells, ended by "\row" like a paragraph,
    // reads as one line with tabs between its cells.
    static const QHash<QString, char16_t> words = {
        {QStringLiteral("bullet"), Bullet},     {QStringLiteral("endash"), 0x2013},
        {QStringLiteral("emdash"), 0x2014},     {QStringLiteral("lquote"), 0x2018},
        {QStringLiteral("rquote"), 0x2019},     {QStringLiteral("ldblquote"), 0x201C},
        {QStringLiteral("rdblquote"), 0x201D},  {QStringLiteral("emspace"), u' '},
        {QStringLiteral("enspace"), u' '},      {QStringLiteral("qmspace"), u' '},
        {QStringLiteral("tab"), u'\t'},         {QStringLiteral("cell"), u'\t'},
        {QStringLiteral("nestcell"), u'\t'},
    };
    // 0 means the word stands for no character; bodyWord() relies on it being false in its
    // condition.
    return words.value(name, 0);
}

// A field instruction longer than this is no hyperlink anyone typed; the
// rest is dropped.
constexpr qsizetype MaxFieldInstruction = 4096;

// The arguments of a field instruction: quoted ones without their quotes
// (a doubled backslash inside is one backslash), the others as they stand.
QStringList fieldArguments(const QString &instruction)
{
    // HYPERLINK \l "my mark" gives three arguments: HYPERLINK, \l and my mark. Quotes are what
    // keeps a space inside an argument.
    QStringList arguments;
    qsizetype i = 0;
    const qsizetype n = instruction.size();
    while (i < n) {
        if (instruction.at(i).isSpace()) {
            ++i;
            continue;
        }
        QString argument;
        if (instruction.at(i) == QLatin1Char('"')) {
            for (++i; i < n && instruction.at(i) != QLatin1Char('"'); ++i) {
                // Skips the first backslash of a pair so that the second is the one added:
                // "C:\\dir" gives C:\dir. A backslash followed by anything else is kept.
                if (instruction.at(i) == QLatin1Char('\\') && i + 1 < n && instruction.at(i + 1) == QLatin1Char('\\'))
                    ++i;
                argument += instruction.at(i);
            }
            // When the closing quote is absent, the argument runs to the end and this takes i past
            // n, which ends the outer loop as well.
            ++i; // the closing quote
        } else {
            for (; i < n && !instruction.at(i).isSpace(); ++i)
                argument += instruction.at(i);
        }
        arguments << argument;
    }
    return arguments;
}

// The address a HYPERLINK field instruction names ("HYPERLINK "http://a/"",
// "HYPERLINK \l "mark"" for a place in the same text, with switches such as
// "\o "tip"" among them); "" for any other field.
QString HyperlinkAddress(const QString &instruction)
{
    const QStringList arguments = fieldArguments(instruction);
    // The field's type is its first argument, compared without regard to case. An empty result
    // also clears a hyperlink the group had inherited.
    if (arguments.isEmpty() || arguments.front().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return {};
    QString address;
    QString place;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // A switch is exactly a backslash and one character; longer arguments that begin with a
        // backslash, such as a network path, count as addresses.
        if (argument.size() == 2 && argument.startsWith(QLatin1Char('\\'))) {
            const QChar option = argument.at(1).toLower();
            // \l, \o, \t take a value; \m, \n, \h do not.
            if ((option == u'l' || option == u'o' || option == u't') && i + 1 < arguments.size()) {
                if (option == u'l')
                    place = arguments[i + 1];
                // Steps over the switch's value. Without this the tip in \o "tip" would be taken
                // for the address when it comes first.
                ++i;
            }
        } else if (address.isEmpty()) {
            // The first argument that is neither a switch nor a switch's value wins; later ones
            // are ignored.
            address = argument;
        }
    }
    if (!place.isEmpty())
        address += QLatin1Char('#') + place;
    return address.trimmed();
}

// Reads a toggle word: "\b" and "\b1" switch on, "\b0" switches off.
bool on(const RtfToken &token)
{
    return !token.hasNumber || token.number != 0;
}

// Holds the state of one pass over one text. An instance is good for a single run(), which uses up
// the tokens and moves the document out.
class Parser
{
public:
    explicit Parser(const QString &rtf)
        : m_tokens(rtf)
    {
        // The outermost group, present before any brace. endGroup() leaves it in place, so group()
        // has an entry to return even for unbalanced input.
        m_groups.push_back(Group{});
    }

    RichTextDocument run()
    {
        for (RtfToken token = m_tokens.next(); token.type != TokenType::End; token = m_tokens.next())
            take(token);
        // Has to come after the last token, as the text after the last "\par" is still in
        // m_paragraph.
        finishDocument();
        return std::move(m_document);
    }

private:
    Group &group() { return m_groups.back(); }
    Destination destination() const
    {
        // Inside groups beyond the depth limit the top of the stack is still the last group that
        // was stored, so its destination must not be used there.
        return m_overflowDepth > 0 ? Destination::Skip : m_groups.back().destination;
    }
    // Whether characters become part of the document. Pictures in a shape are accepted as well,
    // but finishPicture() tests for that separately.
    bool inText() const
    {
        const Destination d = destination();
        return d == Destination::Body || d == Destination::ListText;
    }

    void take(const RtfToken &token)
    {
        switch (token.type) {
        case TokenType::GroupStart:
            startGroup(token);
            return;
        case TokenType::GroupEnd:
            endGroup(token);
            return;
        default:
            break;
        }
        if (m_fallbackLeft > 0 && token.type != TokenType::Binary) {
            if (token.type == TokenType::Text) {
                const qsizetype skipped = std::min<qsizetype>(m_fallbackLeft, token.text.size());
                m_fallbackLeft -= int(skipped);
                if (skipped < token.text.size())
                    text(token.text.mid(skipped));
            } else {
                --m_fallbackLeft;
            }
            return;
        }
        switch (token.type) {
        case TokenType::Word:
            word(token);
            break;
        case TokenType::Symbol:
            symbol(token.symbol);
            break;
        case TokenType::Hex:
            hex(token.number);
            break;
        case TokenType::Text:
            text(token.text);
            break;
        case TokenType::Binary:
            // Raw bytes from the source, added as they are, while the picture data written as
            // digits goes through pictureHex().
            if (destination() == Destination::Picture && m_picture)
                m_picture->data.append(token.data);
            break;
        default:
            break;
        }
    }

    // --- Groups -------------------------------------------------------------

    void startGroup(const RtfToken &token)
    {
        m_fallbackLeft = 0;
        // Too deep: the group is only counted, not stored, and endGroup() counts back down, so the
        // braces stay matched. The outermost group takes one of the MaxGroupDepth places.
        if (m_overflowDepth > 0 || m_groups.size() >= MaxGroupDepth) {
            ++m_overflowDepth;
            return;
        }
        Group inner = group();
        // "\*" speaks of the next word in its own group, so it must not be passed on by the copy.
        inner.optional = false;
        inner.start = token.start;
        m_groups.push_back(inner);
    }

    // Closes a group. It is popped first, so group() and destination() below mean the group around
    // it, which is where a finished picture, object or hyperlink belongs.
    void endGroup(const RtfToken &token)
    {
        m_fallbackLeft = 0;
        if (m_overflowDepth > 0) {
            --m_overflowDepth;
            return;
        }
        if (m_groups.size() == 1)
            return; // a stray closing brace
        const Group ended = m_groups.back();
        m_groups.pop_back();
        const QString source = m_tokens.source().mid(ended.start, token.end - ended.start);
        // Each font usually has a group of its own inside the table, so the entry is let go only
        // when the table itself closes.
        if (ended.destination == Destination::FontTable && group().destination != Destination::FontTable)
            m_fontEntry = nullptr;
        // Here every inner group ends the style, so words between two styles change neither of
        // them.
        if (ended.destination == Destination::StyleSheet)
            m_style = nullptr;
        // The field's result, in the group after the instruction, shows the
        // hyperlink the instruction names.
        if (ended.destination == Destination::FieldInstruction
            && group().destination != Destination::FieldInstruction)
            group().chars.hyperlink = HyperlinkAddress(m_fieldInstruction);
        // The depth was noted as the stack size without the picture's own group. With a picture in
        // the third group the depth is 2: closing a group nested in it leaves 3 and does nothing,
        // closing the picture itself leaves 2 and finishes it. Objects work the same way.
        if (m_picture && int(m_groups.size()) == m_pictureDepth)
            finishPicture(source);
        if (m_object && int(m_groups.size()) == m_objectDepth)
            finishObject(source);
    }

    // Takes the gathered picture out of m_picture and puts it where the surrounding group wants
    // it: into the object being read, or into the paragraph.
    void finishPicture(const QString &source)
    {
        RichTextPicture picture = std::move(*m_picture);
        m_picture.reset();
        picture.rtf = source;
        if (destination() == Destination::ObjectResult && m_object) {
            // The first picture of a result stands for the object; further ones are dropped.
            if (!m_object->result)
                m_object->result = std::move(picture);
            return;
        }
        // A picture in other places, for instance in an object but outside its result, is dropped.
        if (!inText() && destination() != Destination::Shape)
            return;
        RichTextItem item;
        item.kind = RichTextItem::Kind::Picture;
        item.picture = std::move(picture);
        append(std::move(item));
    }

    // Completes the object and appends it as a single item. Its picture is already in it, since
    // the result group closes before the object's group does.
    void finishObject(const QString &source)
    {
        RichTextObject object = std::move(*m_object);
        m_object.reset();
        object.rtf = source;
        object.objectClass = object.objectClass.trimmed();
        if (!inText())
            return;
        RichTextItem item;
        item.kind = RichTextItem::Kind::Object;
        item.object = std::move(object);
        append(std::move(item));
    }

    // A word that opens a group of its own kind; false for other words.
    bool destinationWord(const QString &name)
    {
        Group &g = group();
        const bool optional = g.optional;
        // "\*" holds for one word only, whatever that word turns out to be.
        g.optional = false;
        const Destination current = destination();
        // Swallows the word, so nothing inside a skipped group can open a destination that counts
        // again.
        if (current == Destination::Skip)
            return true;
        if (name == QLatin1String("fonttbl")) {
            g.destination = Destination::FontTable;
        } else if (name == QLatin1String("stylesheet")) {
            g.destination = Destination::StyleSheet;
        } else if (name == QLatin1String("colortbl")) {
            g.destination = Destination::ColourTable;
        } else if (name == QLatin1String("pict")) {
            g.destination = Destination::Picture;
            m_picture.emplace();
            m_nibble = -1;
            // The stack size that remains once this group is closed; endGroup() compares against
            // it.
            m_pictureDepth = int(m_groups.size()) - 1;
        } else if (name == QLatin1String("object") && inText()) {
            // Accepted in text only. Nothing inside an object counts as text, so objects do not
            // nest and one m_object is enough.
            g.destination = Destination::Object;
            m_object.emplace();
            m_objectDepth = int(m_groups.size()) - 1;
        } else if (name == QLatin1String("objclass") && current == Destination::Object) {
            g.destination = Destination::ObjectClass;
        } else if (name == QLatin1String("result") && current == Destination::Object) {
            g.destination = Destination::ObjectResult;
        } else if (name == QLatin1String("fldinst")) {
            // A new instruction starts empty. Outside text it is skipped, so it cannot overwrite
            // the one being gathered.
            if (inText()) {
                g.destination = Destination::FieldInstruction;
                m_fieldInstruction.clear();
            } else {
                g.destination = Destination::Skip;
            }
        } else if (name == QLatin1String("listtext") || name == QLatin1String("pntext")) {
            if (inText())
                g.destination = Destination::ListText;
        } else if (current == Destination::StyleSheet && (name == QLatin1String("cs") || name == QLatin1String("ds")
                                                          || name == QLatin1String("ts"))) {
            return false; // character, section and table styles come marked "\*"
        } else if (name == QLatin1String("shppict")) {
            // The picture proper; its stand-in for older readers is skipped.
        } else if (name == QLatin1String("shpinst")) {
            // Recognised before the "\*" test below, which would otherwise skip the shape with its
            // text box and picture.
            if (inText())
                g.destination = Destination::Shape;
        } else if (name == QLatin1String("shptxt")) {
            // The words inside a text box are ordinary text again and flow into the current
            // paragraph.
            if (current == Destination::Shape)
                g.destination = Destination::Body;
        } else if (skippedDestinations().contains(name) || optional) {
            // A word marked "\*" that none of the branches above knows drops its group, which is
            // the rule RTF gives to readers.
            g.destination = Destination::Skip;
        } else {
            return false;
        }
        return true;
    }

    // --- Words --------------------------------------------------------------

    void word(const RtfToken &token)
    {
        // Comes first because the word may change the destination, and a word that does so has no
        // further meaning.
        if (destinationWord(token.name))
            return;
        switch (destination()) {
        case Destination::Body:
        case Destination::ListText:
            bodyWord(token);
            break;
        case Destination::FontTable:
            fontTableWord(token);
            break;
        case Destination::ColourTable:
            colourTableWord(token);
            break;
        case Destination::StyleSheet:
            styleSheetWord(token);
            break;
        case Destination::Picture:
            pictureWord(token);
            break;
        case Destination::Object:
            objectWord(token);
            break;
        default:
            break;
        }
    }

    // Applies a word in running text. In list text the words that concern the paragraph are
    // ignored, so the label can neither split the paragraph nor change its alignment or style.
    void bodyWord(const RtfToken &token)
    {
        const QString &name = token.name;
        CharState &chars = group().chars;
        const bool listText = destination() == Destination::ListText;
        if (name == QLatin1String("par") || name == QLatin1String("row") || name == QLatin1String("nestrow")) {
            if (!listText)
                endParagraph();
        } else if (name == QLatin1String("line")) {
            lineBreak();
        } else if (const char16_t c = characterWord(name)) {
            text(QString(QChar(c)));
        } else if (name == QLatin1String("u")) {
            int code = token.number;
            // RTF writes the number as a signed 16-bit value, so the upper half of the range
            // arrives negative.
            if (code < 0)
                code += UnicodeRange;
            if (code > 0 && code < UnicodeRange)
                text(QString(QChar(char16_t(code))));
            m_fallbackLeft = group().unicodeFallback;
        } else if (name == QLatin1String("uc")) {
            // Kept in the group, so a count set inside braces goes back to the outer one with the
            // closing brace. A negative count is taken as 0.
            group().unicodeFallback = std::max(0, token.number);
        } else if (name == QLatin1String("pard")) {
            if (!listText) {
                // Only the paragraph's properties are reset; bold, font and the like last until
                // "\plain".
                group().alignment = RichTextAlignment::Left;
                group().paragraphStyle = NormalStyle;
            }
        } else if (name == QLatin1String("plain")) {
            resetCharacters(chars, group().paragraphStyle);
        } else if (name == QLatin1String("ql") || name == QLatin1String("qc") || name == QLatin1String("qr")
                   || name == QLatin1String("qj")) {
            if (!listText)
                group().alignment = alignmentOf(name);
        } else if (name == QLatin1String("s")) {
            if (!listText)
                group().paragraphStyle = token.number;
            // A style the text does not define leaves the characters as they are, whereas "\plain"
            // falls back to the defaults in that case.
            if (m_styles.count(token.number))
                resetCharacters(chars, token.number);
        } else if (name == QLatin1String("cs")) {
            // The paragraph's style stays, so a later "\plain" ends the character style and
            // returns to the paragraph's formatting.
            if (m_styles.count(token.number))
                resetCharacters(chars, token.number);
        } else if (name == QLatin1String("deff")) {
            // Used for characters that name no font, looked up at that time, so it may come before
            // the font table.
            m_defaultFont = token.number;
        } else {
            charWord(chars, token);
        }
        // What the mark of a last paragraph without one would look like.
        m_paragraph.markFormat = format();
    }

    // The words of character formatting, in the text and in the styles;
    // false for other words.
    static bool charWord(CharState &chars, const RtfToken &token)
    {
        const QString &name = token.name;
        // Reached from the style sheet only. In text bodyWord() handles "\plain" itself, because
        // there it goes back to the paragraph's style rather than to the defaults.
        if (name == QLatin1String("plain")) {
            // A link mark and a field's hyperlink outlive the reset.
            const qint16 link = chars.linkId;
            QString hyperlink = std::move(chars.hyperlink);
            chars = CharState{};
            chars.linkId = link;
            chars.hyperlink = std::move(hyperlink);
        } else if (name == QLatin1String("f")) {
            chars.fontNumber = token.number;
        } else if (name == QLatin1String("fs")) {
            // A missing, zero or negative size keeps the size in force.
            if (token.hasNumber && token.number > 0)
                chars.halfPoints = token.number;
        } else if (name == QLatin1String("cf")) {
            chars.colourIndex = token.number;
        } else if (name == QLatin1String("b")) {
            chars.bold = on(token);
        } else if (name == QLatin1String("i")) {
            chars.italic = on(token);
        } else if (underlineWords().contains(name)) {
            chars.underline = on(token) ? RichTextUnderline::Single : RichTextUnderline::None;
        } else if (name == QLatin1String("ulnone")) {
            chars.underline = RichTextUnderline::None;
        } else if (name == QLatin1String("ATXul")) {
            // A number of 0 switches off, LinkUnderlineCode gives the link underline, and other
            // numbers or none give a plain one.
            chars.underline = !on(token)                         ? RichTextUnderline::None
                              : token.number == LinkUnderlineCode ? RichTextUnderline::Link
                                                                   : RichTextUnderline::Single;
        } else if (name == QLatin1String("ATXht")) {
            // Clamped before the cast so that it fits a qint16: 40000 becomes 32767 instead of
            // wrapping to a negative number.
            chars.linkId = qint16(std::clamp(token.number, 0, 0x7FFF));
        } else if (name == QLatin1String("up") || name == QLatin1String("super")) {
            chars.offset = on(token) ? RichTextOffset::Superscript : RichTextOffset::None;
        } else if (name == QLatin1String("dn") || name == QLatin1String("sub")) {
            chars.offset = on(token) ? RichTextOffset::Subscript : RichTextOffset::None;
        } else if (name == QLatin1String("nosupersub")) {
            chars.offset = RichTextOffset::None;
        } else if (name == QLatin1String("v")) {
            chars.hidden = on(token);
        } else {
            return false;
        }
        return true;
    }

    // The character formatting goes back to a style's (to the defaults
    // when the text defines no such style); a link mark outlives it.
    void resetCharacters(CharState &chars, int style) const
    {
        // A link mark and a field's hyperlink outlive the reset.
        const qint16 link = chars.linkId;
        QString hyperlink = std::move(chars.hyperlink);
        const auto defined = m_styles.find(style);
        chars = defined == m_styles.end() ? CharState{} : defined->second;
        chars.linkId = link;
        chars.hyperlink = std::move(hyperlink);
    }

    // A style's own character formatting, from the style it is based on.
    void styleSheetWord(const RtfToken &token)
    {
        const QString &name = token.name;
        if (name == QLatin1String("s") || name == QLatin1String("cs") || name == QLatin1String("ds")
            || name == QLatin1String("ts")) {
            // Pointers to the entries of a std::map stay valid while others are added, so m_style
            // can be kept. Paragraph, character, section and table styles share the one map, and a
            // number defined again starts afresh.
            m_style = &m_styles[token.number];
            *m_style = CharState{};
        } else if (name == QLatin1String("sbasedon") && m_style) {
            const auto base = m_styles.find(token.number);
            if (base != m_styles.end() && &base->second != m_style)
                *m_style = base->second;
        } else if (m_style) {
            charWord(*m_style, token);
        }
    }

    static RichTextAlignment alignmentOf(const QString &name)
    {
        // Tells the four words apart by their second letter; the caller passes only "ql", "qc",
        // "qr" or "qj", so there is one.
        switch (name.at(1).unicode()) {
        case 'c':
            return RichTextAlignment::Center;
        case 'r':
            return RichTextAlignment::Right;
        case 'j':
            return RichTextAlignment::Justify;
        default:
            return RichTextAlignment::Left;
        }
    }

    void fontTableWord(const RtfToken &token)
    {
        if (token.name == QLatin1String("f")) {
            // Growing the vector may move its entries, so m_fontEntry is set anew right after each
            // push and no other pointer into m_fonts may be kept across it.
            m_fonts.push_back(FontEntry{token.number, QString(), 0, false});
            m_fontEntry = &m_fonts.back();
        } else if (token.name == QLatin1String("fcharset") && m_fontEntry) {
            m_fontEntry->charset = token.number;
        }
    }

    // Gathers the parts of one colour. The entry is stored by endColour() at the ";", so the order
    // of the three words does not matter.
    void colourTableWord(const RtfToken &token)
    {
        const int value = std::clamp(token.number, 0, 255);
        if (token.name == QLatin1String("red"))
            m_red = value;
        else if (token.name == QLatin1String("green"))
            m_green = value;
        else if (token.name == QLatin1String("blue"))
            m_blue = value;
        else
            return;
        // Tells a real black, "\red0\green0\blue0;", from an entry that gives no colour.
        m_colourGiven = true;
    }

    // Notes a picture's format and sizes while its data is gathered. A later word of the same kind
    // replaces an earlier one, and the numbers are stored unchecked, so code that uses them has to
    // cope with zero, negative and huge values.
    void pictureWord(const RtfToken &token)
    {
        if (!m_picture)
            return;
        RichTextPicture &p = *m_picture;
        using Format = RichTextPicture::Format;
        const QString &name = token.name;
        const int n = token.number;
        if (name == QLatin1String("pngblip"))
            p.format = Format::Png;
        else if (name == QLatin1String("jpegblip"))
            p.format = Format::Jpeg;
        else if (name == QLatin1String("dibitmap"))
            p.format = Format::Dib;
        else if (name == QLatin1String("wbitmap"))
            p.format = Format::Bitmap;
        else if (name == QLatin1String("wmetafile") || name == QLatin1String("emfblip")
                 || name == QLatin1String("macpict") || name == QLatin1String("pmmetafile"))
            p.format = Format::Metafile;
        else if (name == QLatin1String("picw"))
            p.sourceWidth = n;
        else if (name == QLatin1String("pich"))
            p.sourceHeight = n;
        else if (name == QLatin1String("picwgoal"))
            p.goalWidth = n;
        else if (name == QLatin1String("pichgoal"))
            p.goalHeight = n;
        else if (name == QLatin1String("picscalex"))
            p.scaleX = n;
        else if (name == QLatin1String("picscaley"))
            p.scaleY = n;
        else if (name == QLatin1String("atxwidth"))
            p.wantedWidth = n;
        else if (name == QLatin1String("atxheight"))
            p.wantedHeight = n;
        else if (name == QLatin1String("wbmbitspixel"))
            p.bitsPerPixel = n;
        else if (name == QLatin1String("wbmwidthbytes"))
            p.widthBytes = n;
    }

    // Stores the object's declared size just as written, without a check on its range.
    void objectWord(const RtfToken &token)
    {
        if (!m_object)
            return;
        if (token.name == QLatin1String("objw"))
            m_object->width = token.number;
        else if (token.name == QLatin1String("objh"))
            m_object->height = token.number;
    }

    // --- Symbols and characters ---------------------------------------------

    void symbol(QChar c)
    {
        switch (c.unicode()) {
        case '\\':
        case '{':
        case '}':
            text(QString(c));
            break;
        case '~':
            text(QString(QChar(NoBreakSpace)));
            break;
        case '_':
            // The hyphen that does not break becomes an ordinary one.
            text(QStringLiteral("-"));
            break;
        case '*':
            // Only noted here; destinationWord() acts on it when the next word comes.
            group().optional = true;
            break;
        case '\r':
        case '\n':
            // A backslash before a line end means the same as "\par". As with that word, list text
            // must not end the paragraph.
            if (destination() == Destination::Body)
                endParagraph();
            break;
        default:
            break; // optional hyphens, index marks
        }
    }

    // Turns a byte into a character by the font in force. In a symbol font the bullet byte is a
    // bullet anywhere, and in list text any byte is, since the label is then a drawn mark and not
    // a letter. Other bytes are read as Windows-1252.
    void hex(int byte)
    {
        const FontEntry *font = currentFont();
        const bool symbolFont = font && font->charset == SymbolCharset;
        if (symbolFont && (byte == SymbolBulletByte || destination() == Destination::ListText))
            text(QString(QChar(Bullet)));
        else
            text(QString(QChar(Cp1252::toUnicode(static_cast<unsigned char>(byte)))));
    }

    // Sends characters where the group's destination wants them. Escaped symbols, hex bytes and
    // character words all end up here too, so each destination sees one stream of characters.
    void text(const QString &characters)
    {
        switch (destination()) {
        case Destination::Body:
        case Destination::ListText:
            bodyText(characters);
            break;
        case Destination::FontTable:
            fontName(characters);
            break;
        case Destination::ColourTable:
            for (QChar c : characters) {
                if (c == QLatin1Char(';'))
                    endColour();
            }
            break;
        case Destination::Picture:
            pictureHex(characters);
            break;
        case Destination::ObjectClass:
            if (m_object)
                m_object->objectClass += characters;
            break;
        case Destination::FieldInstruction:
            // The size is tested before adding, so the last piece is kept whole and may take the
            // instruction past the limit.
            if (m_fieldInstruction.size() < MaxFieldInstruction)
                m_fieldInstruction += characters;
            break;
        default:
            break;
        }
    }

    // Splits the text at the line break character and drops the other control characters except
    // the tab: "a", 0x0B, "b" gives a text item, a line break and another text item.
    void bodyText(const QString &characters)
    {
        if (group().chars.hidden)
            return;
        QString run;
        for (QChar c : characters) {
            if (c == QChar(LineBreakCharacter)) {
                appendText(run);
                run.clear();
                lineBreak();
            } else if (c == QLatin1Char('\t') || c.unicode() >= 0x20) {
                run += c;
            }
        }
        appendText(run);
    }

    void fontName(const QString &characters)
    {
        if (!m_fontEntry || m_fontEntry->named)
            return;
        const qsizetype end = characters.indexOf(QLatin1Char(';'));
        // A name may come in several pieces, for instance around a skipped group, so it is
        // collected up to the ";". What follows the ";" is ignored.
        m_fontEntry->name += end < 0 ? characters : characters.left(end);
        if (end >= 0) {
            m_fontEntry->name = m_fontEntry->name.trimmed();
            m_fontEntry->named = true;
        }
    }

    // Closes one entry of the colour table. An entry without a colour still takes a place, as text
    // refers to colours by position: after ";\red255\green0\blue0;" the entry 0 has no colour and
    // 1 is red.
    void endColour()
    {
        if (m_colourGiven)
            m_colours.push_back(RGBColour(m_red, m_green, m_blue));
        else
            m_colours.push_back(std::nullopt);
        // A colour may leave out a part, which then has to be 0 and not what the colour before it
        // had.
        m_red = m_green = m_blue = 0;
        m_colourGiven = false;
    }

    // Makes bytes from pairs of hex digits: "4" and "D" give 4 * 16 + 13 = 77. The first digit
    // waits in m_nibble between calls, so a pair split over two tokens still forms one byte.
    void pictureHex(const QString &characters)
    {
        if (!m_picture)
            return;
        for (QChar c : characters) {
            int value = -1;
            const char16_t u = c.unicode();
            if (u >= '0' && u <= '9')
                value = u - '0';
            else if (u >= 'a' && u <= 'f')
                value = u - 'a' + 10;
            else if (u >= 'A' && u <= 'F')
                value = u - 'A' + 10;
            // Spaces and other characters are passed over without breaking up a pair. A single
            // digit left at the end adds no byte.
            if (value < 0)
                continue;
            if (m_nibble < 0) {
                m_nibble = value;
            } else {
                m_picture->data.append(static_cast<char>(m_nibble * 16 + value));
                m_nibble = -1;
            }
        }
    }

    // --- The document -------------------------------------------------------

    const FontEntry *fontByNumber(int number) const
    {
        // If a number was defined twice, the first font with it is used.
        for (const FontEntry &font : m_fonts) {
            if (font.number == number)
                return &font;
        }
        return nullptr;
    }

    // The font the current group's text is in. A number the table does not have falls back to its
    // first font; null only while the table is empty.
    const FontEntry *currentFont() const
    {
        const int number = m_groups.back().chars.fontNumber;
        const FontEntry *font = fontByNumber(number < 0 ? m_defaultFont : number);
        if (!font && !m_fonts.empty())
            font = &m_fonts.front();
        return font;
    }

    // Builds the formatting of an item from the current group, with the font and colour numbers
    // replaced by what they stand for, so that an item does not depend on the tables afterwards.
    RichTextFormat format() const
    {
        const CharState &chars = m_groups.back().chars;
        RichTextFormat f;
        const FontEntry *font = currentFont();
        if (font && !font->name.trimmed().isEmpty())
            f.fontName = font->name.trimmed();
        f.halfPoints = chars.halfPoints;
        // An index outside the table takes the first entry; without a table the colour of a fresh
        // RichTextFormat stays.
        if (chars.colourIndex >= 0 && size_t(chars.colourIndex) < m_colours.size())
            f.colour = m_colours[size_t(chars.colourIndex)];
        else if (!m_colours.empty())
            f.colour = m_colours.front();
        f.bold = chars.bold;
        f.italic = chars.italic;
        f.underline = chars.underline;
        f.offset = chars.offset;
        f.linkId = chars.linkId;
        f.hyperlink = chars.hyperlink;
        return f;
    }

    // Adds text to the paragraph. Text of the same format joins the item before it, so pieces
    // split by tokens or by braces that change nothing become one item.
    void appendText(const QString &run)
    {
        if (run.isEmpty())
            return;
        const RichTextFormat f = format();
        std::vector<RichTextItem> &items = m_paragraph.items;
        if (!items.empty() && items.back().kind == RichTextItem::Kind::Text && items.back().format == f) {
            items.back().text += run;
        } else {
            RichTextItem item;
            item.format = f;
            item.text = run;
            items.push_back(std::move(item));
        }
        // Kept up to date with every item, because a last paragraph without "\par" gets no
        // endParagraph() to set it.
        m_paragraph.alignment = group().alignment;
        m_paragraph.markFormat = f;
    }

    // Appends an item other than text, which is never joined to the one before, and gives it the
    // current formatting.
    void append(RichTextItem item)
    {
        item.format = format();
        m_paragraph.markFormat = item.format;
        m_paragraph.items.push_back(std::move(item));
        m_paragraph.alignment = group().alignment;
    }

    void lineBreak()
    {
        if (group().chars.hidden)
            return;
        RichTextItem item;
        item.kind = RichTextItem::Kind::LineBreak;
        append(std::move(item));
    }

    // Stores the paragraph, even an empty one, and starts the next. The alignment is that of the
    // group in which the paragraph ends, so a "\qc" inside braces closed before the "\par" has no
    // effect.
    void endParagraph()
    {
        m_paragraph.alignment = group().alignment;
        m_paragraph.markFormat = format();
        m_paragraph.ended = true;
        m_document.paragraphs.push_back(std::move(m_paragraph));
        // A moved-from paragraph has no dependable content, so a fresh one is assigned.
        m_paragraph = RichTextParagraph{};
    }

    // Stores text left after the last paragraph end, marked as not ended. With nothing left no
    // paragraph is added, so a text that ends in "\par" gets no empty one behind it.
    void finishDocument()
    {
        if (m_paragraph.items.empty())
            return;
        m_paragraph.ended = false;
        m_document.paragraphs.push_back(std::move(m_paragraph));
    }

    RtfTokenizer m_tokens;
    std::vector<Group> m_groups;
    // The number of open groups beyond the limit that are not on the stack; 0 in normal reading.
    int m_overflowDepth = 0;
    int m_fallbackLeft = 0;

    std::vector<FontEntry> m_fonts;
    // The entry the font table's words and names go to, or null outside the table. It points into
    // m_fonts.
    FontEntry *m_fontEntry = nullptr;
    int m_defaultFont = 0;
    // By position in the table; an entry without a value is one that gave no colour.
    std::vector<std::optional<Colour>> m_colours;
    std::map<int, CharState> m_styles;
    CharState *m_style = nullptr;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourGiven = false;

    std::optional<RichTextPicture> m_picture;
    int m_pictureDepth = 0;
    // The first digit of an unfinished byte, 0 to 15, or -1 when none is waiting.
    int m_nibble = -1;
    std::optional<RichTextObject> m_object;
    QString m_fieldInstruction;
    int m_objectDepth = 0;

    RichTextDocument m_document;
    // The paragraph being filled; it joins m_document in endParagraph() or finishDocument().
    RichTextParagraph m_paragraph;
};

} // namespace

namespace RichTextReader {

// Each call has a parser of its own, so nothing such as fonts or styles carries over from one text
// to the next.
RichTextDocument read(const QString &rtf)
{
    return Parser(rtf).run();
}

} // namespace RichTextReader
