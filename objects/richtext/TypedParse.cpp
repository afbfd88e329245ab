/*
 * Replays HTML tree construction over a typed text without building the tree: it tracks the
 * elements held open and records which '<' are to be read as text, with the places of some tags.
 * The run goes from one '<' to the next, gives the text before it and then the tag to process,
 * which picks the rules for pictures and formulas or those of the current insertion mode. A rule
 * that has to leave its mode changes the open elements or the mode and hands the same token to
 * process again. The state around a tag is saved first, so that one that nests too deep or breaks
 * the parser can be undone and its '<' read as text. What is built is weighed against a budget
 * that grows with the text; past it, the rest is read as text.
 */
#include "TypedParse.h"

#include "OpenElements.h"
#include "ShownAttributes.h"
#include "TypedToken.h"

#include <QHash>
#include <QSet>

#include <gumbo.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Lookups in these sets compare exactly, so the names are written in lower case (foreignobject
// too), and a token's name has to come in lower case to be found.
QSet<QString> setOf(std::initializer_list<const char *> names)
{
    QSet<QString> set;
    for (const char *name : names)
        set.insert(QString::fromLatin1(name));
    return set;
}

// Formatting a parser reopens where it was left open.
const QSet<QString> Formatting =
    setOf({"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"});
// Start tags that close a paragraph open around them.
const QSet<QString> ClosingParagraph =
    setOf({"address", "article", "aside", "blockquote", "center", "details", "dir", "div", "dl", "fieldset",
           "figcaption", "figure", "footer", "header", "hgroup", "main", "menu", "nav", "ol", "p", "section",
           "summary", "ul"});
// End tags that close their element with whatever it holds.
const QSet<QString> BlockEnds =
    setOf({"address", "article", "aside", "blockquote", "button", "center", "details", "dir", "div", "dl", "fieldset",
           "figcaption", "figure", "footer", "header", "hgroup", "listing", "main", "menu", "nav", "ol", "pre",
           "section", "summary", "ul"});
// Kept as one set because a heading's end tag closes whichever heading is open: in <h1>a</h3> the
// h1 is closed.
const QSet<QString> Headings = setOf({"h1", "h2", "h3", "h4", "h5", "h6"});
// A picture's elements that hold HTML.
const QSet<QString> SvgHoldingHtml = setOf({"foreignobject", "desc", "title"});
// Inside these, text and start tags follow the HTML rules, but for mglyph and malignmark, which
// stay part of the formula.
const QSet<QString> MathTextIntegration = setOf({"mi", "mo", "mn", "ms", "mtext"});
// Tags that end a picture or a formula they stand in.
const QSet<QString> ForeignBreakouts =
    setOf({"b",  "big", "blockquote", "body", "br",      "center", "code", "dd",   "div", "dl",   "dt",     "em",
           "embed", "h1", "h2",       "h3",   "h4",      "h5",     "h6",   "head", "hr",  "i",    "img",    "li",
           "listing", "menu", "meta", "nobr", "ol",      "p",      "pre",  "ruby", "s",   "small", "span",  "strong",
           "strike", "sub", "sup",    "table", "tt",     "u",      "ul",   "var"});
// Start tags that a body ignores, but that end a cell or a caption they are typed in.
const QSet<QString> TableParts = setOf({"caption", "col", "colgroup", "tbody", "td", "tfoot", "th", "thead", "tr"});
const QSet<QString> TableSections = setOf({"tbody", "tfoot", "thead"});
const QSet<QString> Cells = setOf({"td", "th"});
// What a table's parts close back to.
const QSet<QString> TableContext = setOf({"table", "template", "html"});
// Here and in the row's set, template and html are where the clearing stops when the table's own
// element is not open, as in a template that starts with a row.
const QSet<QString> TableBodyContext = setOf({"tbody", "tfoot", "thead", "template", "html"});
const QSet<QString> RowContext = setOf({"tr", "template", "html"});
// Either of the two closes the other: a dd typed in an open dt ends it.
const QSet<QString> DefinitionItems = setOf({"dd", "dt"});
// The blocks an item looks past for the item before it, which it closes.
const QSet<QString> PassedByItems = setOf({"address", "div", "p"});
// What stands in a document's head: inserted where typed, in a body too.
const QSet<QString> HeadVoids = setOf({"base", "basefont", "bgsound", "link", "meta"});
// Formatting left open is reopened before one of these, as before text; the plain ones below leave
// it closed.
const QSet<QString> InlineVoids = setOf({"area", "br", "embed", "img", "keygen", "wbr", "input"});
const QSet<QString> PlainVoids = setOf({"param", "source", "track", "menuitem"});

// Asks gumbo's own list of tags, so that the answer is the one the parser goes by. Characters
// outside Latin-1 turn into question marks, which no known tag has, so such a name stays unknown.
bool isUnknown(const QString &name)
{
    return gumbo_tag_enum(name.toLatin1().constData()) == GUMBO_TAG_UNKNOWN;
}

// A piece of the typed text as the rules take it. It holds places in the text rather than a copy,
// and no attributes: a rule that needs those reads them again from the start of the tag.
struct Token
{
    enum class Kind { Characters, StartTag, EndTag };
    Kind kind = Kind::Characters;
    // Empty for characters, so a rule that tells tokens apart by name has to look at the kind as
    // well.
    QString name;
    // Where it starts and ends in the typed text.
    qsizetype at = 0;
    // One past the last character: end - at is the length of the tag as typed, which becomes the
    // weight of its element.
    qsizetype end = 0;
    // Counts in pictures and formulas alone. An HTML tag typed as <b/> opens its element like <b>.
    bool selfClosing = false;
    // Characters: blanks only.
    bool blank = false;

    // These tests look at the kind along with the name, so a start tag and an end tag of one name
    // do not match the same test.
    [[nodiscard]] bool isStart(QLatin1StringView tag) const { return kind == Kind::StartTag && name == tag; }
    [[nodiscard]] bool isEnd(QLatin1StringView tag) const { return kind == Kind::EndTag && name == tag; }
    [[nodiscard]] bool startIn(const QSet<QString> &names) const
    {
        return kind == Kind::StartTag && names.contains(name);
    }
    [[nodiscard]] bool endIn(const QSet<QString> &names) const { return kind == Kind::EndTag && names.contains(name); }
};

// The rules of HTML tree construction, as far as what a parser builds and
// how deep go, applied token by token to the elements it holds open: a tag
// that turns out to nest too deep, or to break the parser, is taken back
// and read as text.
class TreeBuilder
{
    using Element = ParsedElement;
    using Space = ParsedElement::Space;
    using Mode = InsertionMode;
    using Scope = OpenElements::Scope;

public:
    // Both are kept by reference and have to outlive the builder.
    TreeBuilder(const QString &typed, TypedParse::Found &found);

    // Meant for one call: it starts from the state the constructor leaves and appends to what was
    // found.
    void run();

private:
    // --- Tokens
    void giveText(qsizetype from, qsizetype to);
    // False when the tag was taken back; its '<' is then text, and the caller goes on right after
    // that character.
    bool giveTag(const Token &token);
    // Returns where reading goes on after the raw text; m_raw has to be set.
    qsizetype readRawText(qsizetype from);
    void noteUnshownAttributes(qsizetype lessThan);
    void cutFrom(qsizetype at);
    [[nodiscard]] bool inForeignContent() const;
    // A character data section read here would break the parser.
    [[nodiscard]] bool breaksTable() const;
    [[nodiscard]] qsizetype budget() const;

    // --- Tree construction, by the rules that apply where it stands
    void process(const Token &token);
    [[nodiscard]] bool foreignRulesApply(const Token &token) const;
    void byMode(const Token &token);
    void inBody(const Token &token);
    void inBodyStart(const Token &token);
    void inBodyEnd(const Token &token);
    // What a start or end tag in a body does, by the tag's name.
    using Rule = void (TreeBuilder::*)(const Token &);
    // One table for start tags and one for end tags, each built once, at the first tag that asks
    // for it.
    static QHash<QString, Rule> bodyStartRules();
    static QHash<QString, Rule> bodyEndRules();
    void ignore(const Token &token);
    void startOrdinary(const Token &token);
    void startBlock(const Token &token);
    void startHeading(const Token &token);
    void startPreformatted(const Token &token);
    void startForm(const Token &token);
    void startListItem(const Token &token);
    void startPlainText(const Token &token);
    void startButton(const Token &token);
    void startFormatting(const Token &token);
    void startLink(const Token &token);
    void startNobr(const Token &token);
    void startObject(const Token &token);
    void startTable(const Token &token);
    void startInlineVoid(const Token &token);
    void startPlainVoid(const Token &token);
    void startRule(const Token &token);
    void startIndex(const Token &token);
    void startRawElement(const Token &token);
    void startExample(const Token &token);
    void startSelect(const Token &token);
    void startOption(const Token &token);
    void startRuby(const Token &token);
    void startForeign(const Token &token);
    void endBlock(const Token &token);
    void endForm(const Token &token);
    void endParagraph(const Token &token);
    void endListItem(const Token &token);
    void endHeading(const Token &token);
    void endObject(const Token &token);
    void inHead(const Token &token);
    void inTable(const Token &token);
    void inCaption(const Token &token);
    void inColumnGroup(const Token &token);
    void inTableBody(const Token &token);
    void inRow(const Token &token);
    void inCell(const Token &token);
    void inSelect(const Token &token);
    void inSelectInTable(const Token &token);
    void inTemplate(const Token &token);
    void inFrameset(const Token &token);
    void inForeign(const Token &token);

    // --- Steps the rules share
    void insertTyped(const Token &token, Space space = Space::Html);
    Element typedElement(const Token &token, Space space);
    // Inserts it; too deep, the tag it is made of is text.
    void insertElement(Element element);
    void insertImplied(QLatin1StringView name);
    void insertTypedFormatting(const Token &token);
    void insertTemplate(const Token &token);
    void startRawText(const Token &token, TypedToken::RawText kind);
    void endTemplate();
    void reconstructFormatting();
    void adoptionAgency(const Token &token);
    // Clones what lies between the formatting element and the block above
    // it; where the formatting element's clone goes in the list.
    size_t cloneBetween(qint64 formatting, size_t furthest, size_t bookmark);
    void moveIntoBlock(const Element &formatting, qint64 furthestId, size_t bookmark);
    void anyOtherEndTag(const Token &token);
    void closeParagraph();
    void closeParagraphInButtonScope();
    void closeCell();
    void closeCaption();
    void resetMode();
    // The rules in a list box open at that place of the open elements.
    [[nodiscard]] Mode selectMode(size_t select) const;
    [[nodiscard]] Element::Attributes attributesOf(const Token &token) const;
    Element made(const QString &name, Space space, qsizetype weight);
    Element cloned(const Element &element);

    // --- A tag that nests too deep, or would break the parser, is taken back
    void beginTag();
    void takeBackTag();
    // The page's html and body, which the text stands in.
    static Element pageElement(const QString &name, qint64 id);
    // Negative, so that they meet neither the ids given out from 1 on nor the 0 that stands for no
    // form.
    static constexpr qint64 HtmlId = -1;
    static constexpr qint64 BodyId = -2;

    // What stood before a tag under way.
    struct Before
    {
        Mode mode = Mode::InBody;
        qint64 form = 0;
        qint64 nextId = 0;
        qsizetype built = 0;
        qsizetype elements = 0;
        // For the lists in m_found it is enough to keep their lengths: a tag under way only
        // appends to them, so cutting them back undoes it. The lists for tags read as text and for
        // unshown attributes are not here, as they are written once the tag's fate is known.
        size_t forgetting = 0;
        size_t rawNoscripts = 0;
        qsizetype formAt = -1;
        size_t formEnds = 0;
    };

    const QString &m_typed;
    TypedParse::Found &m_found;
    // The open elements and the list of formatting to reopen. An element that stands in both has
    // the same id in both, and that id is what ties them together.
    OpenElements m_elements;
    // Picks the rules for HTML content. It has to fit the open elements: a rule that closes a
    // table part or a list box sets it anew, directly or through resetMode.
    Mode m_mode = Mode::InBody;
    // The form the parser fills (its id; 0: none), and where its start tag stands.
    qint64 m_form = 0;
    // Means something while m_form is not 0; it is paired with the end tag's place in formEnds.
    qsizetype m_formAt = -1;
    // Grows with each element made or cloned, so two open elements of one name can be told apart,
    // and an element can be found again after places in the list have shifted.
    qint64 m_nextId = 1;
    // The raw text a tag just opened.
    struct Raw
    {
        QString name;
        TypedToken::RawText kind;
    };
    // Set by a rule while its tag is processed and taken up by the run right after, so none is
    // pending when the next tag starts.
    std::optional<Raw> m_raw;
    // A line feed right after the tag just read is no text (<pre>).
    bool m_skipLineFeed = false;
    // The tag under way opens an element deeper than a browser follows.
    bool m_tooDeep = false;
    // The tag under way would have the parser close the page's body, after
    // which it stops making sense of the page (and of itself).
    bool m_broken = false;
    Before m_before;
};

TreeBuilder::TreeBuilder(const QString &typed, TypedParse::Found &found)
    : m_typed(typed)
    , m_found(found)
    // The page around the text: a body, which holds something of the
    // page's before it.
    , m_elements(pageElement(QStringLiteral("html"), HtmlId), pageElement(QStringLiteral("body"), BodyId))
{
}

// Does not go through made(), so the page's own elements take no id from the count and add nothing
// to what the text built.
ParsedElement TreeBuilder::pageElement(const QString &name, qint64 id)
{
    Element element;
    element.id = id;
    element.name = name;
    return element;
}

// Reopened and cloned formatting can build far more than was typed: a <b> weighs its 3 characters,
// and 3 more each time it is reopened. The bound grows linearly with the text, and the floor
// leaves room for short ones.
qsizetype TreeBuilder::budget() const
{
    return TypedParse::BuiltPerCharacter * m_typed.size() + TypedParse::BuiltFloor;
}

// --- Tokens -------------------------------------------------------------------

void TreeBuilder::run()
{
    qsizetype text = 0; // where the text not yet given to the tree starts
    // The next search starts past this '<' and not before the text still to give. In <b>x<i> the
    // first tag moves text to 3, so the search finds the '<' at 4; a tag read as text sets text
    // back to its own start, and at + 1 keeps the loop moving on.
    for (qsizetype at = m_typed.indexOf(QLatin1Char('<')); at >= 0;
         at = m_typed.indexOf(QLatin1Char('<'), std::max(at + 1, text))) {
        // Looked at once per '<', so the tag before may have gone past the budget; the cut falls
        // at the next one. The text before the cut is still given after the loop.
        if (m_found.built > budget()) {
            cutFrom(at);
            break;
        }
        // Asked anew at each '<', since the tag before may have opened or ended a picture or a
        // formula.
        const TypedToken read = TypedToken::at(
            m_typed, at, inForeignContent() ? TypedToken::Content::Foreign : TypedToken::Content::Html);
        // A '<' that opens nothing stays in the run of text: in "a < b<i>" the characters 0 to 5
        // are given in one piece when the i is reached.
        if (read.kind == TypedToken::Kind::Text)
            continue;
        // Goes before the tag, because text can reopen formatting or leave a column group, and the
        // tag has to find the elements as they stand after that.
        giveText(text, at);
        if (!read.complete()) {
            text = m_typed.size(); // a tag or a comment the text ends in makes nothing
            break;
        }
        text = read.end;
        // Comments and character data build nothing, and reopen nothing.
        if (read.kind == TypedToken::Kind::CharacterData && breaksTable()) {
            // Only the '<' of the section turns into text: what follows it is searched again, so
            // tags typed inside the section count.
            m_found.readAsText.push_back(at);
            text = at;
        } else if (read.kind == TypedToken::Kind::StartTag || read.kind == TypedToken::Kind::EndTag) {
            const Token token{read.kind == TypedToken::Kind::StartTag ? Token::Kind::StartTag : Token::Kind::EndTag,
                              read.name, at, read.end, read.selfClosing};
            if (!giveTag(token)) {
                m_found.readAsText.push_back(at);
                text = at;
            } else {
                // Noted after the tag is accepted, since taking a tag back does not undo this
                // list.
                noteUnshownAttributes(at);
                if (m_raw)
                    text = readRawText(read.end);
            }
        }
        // Skips one line feed at most, and only right after the tag: for <pre> followed by a line
        // feed and x, text moves from 5 to 6. It looks at text, not at the end of the tag, and the
        // flag is dropped whether or not a line feed was there.
        if (m_skipLineFeed && text < m_typed.size() && m_typed[text] == QLatin1Char('\n'))
            ++text;
        m_skipLineFeed = false;
    }
    giveText(text, m_typed.size());
}

// Asks with an empty piece of text in place of the section: for characters, foreignRulesApply
// looks at nothing but their kind. Outside the three table modes named here the section does no
// harm and is skipped.
bool TreeBuilder::breaksTable() const
{
    // The parser keeps a character data section in a picture's element
    // that holds HTML for later, and stops at an assertion when text that
    // follows it goes to a table's rules.
    return !foreignRulesApply({Token::Kind::Characters, {}, 0, 0, false, false})
           && (m_mode == Mode::InTable || m_mode == Mode::InTableBody || m_mode == Mode::InRow);
}

// Goes by the namespace alone: true in a picture's title as well, though the text in it follows
// the HTML rules.
bool TreeBuilder::inForeignContent() const
{
    return m_elements.current().space != Space::Html;
}

// An empty run gives no token, so it reopens nothing. The run counts as blank as a whole: a single
// other character among blanks makes a table treat all of it as text.
void TreeBuilder::giveText(qsizetype from, qsizetype to)
{
    if (from >= to)
        return;
    bool blank = true;
    for (qsizetype at = from; at < to && blank; ++at)
        blank = TypedToken::isBlank(m_typed[at]);
    process({Token::Kind::Characters, {}, from, to, false, blank});
}

// Runs the tag first and judges it afterwards, so the rules need no checks of their own: they go
// on to their end even when the tag already nests too deep.
bool TreeBuilder::giveTag(const Token &token)
{
    beginTag();
    process(token);
    if (!m_tooDeep && !m_broken && !m_elements.broken())
        return true;
    takeBackTag();
    return false;
}

qsizetype TreeBuilder::readRawText(qsizetype from)
{
    // Copied out and reset first, so that the next tag does not find it and read raw text again.
    const Raw raw = *m_raw;
    m_raw.reset();
    if (raw.kind == TypedToken::RawText::Endless) {
        // What follows <plaintext> is text of the element it stands in.
        giveText(from, m_typed.size());
        return m_typed.size();
    }
    // The element's text and its end tag change nothing but the element.
    const qsizetype end = TypedToken::rawTextEnd(m_typed, from, raw.name, raw.kind);
    // The raw element is still on top, as nothing was given to the tree since its tag, so this
    // closes that element and no other.
    m_elements.pop();
    if (end == m_typed.size())
        return end;
    const TypedToken endTag = TypedToken::at(m_typed, end);
    // The text ends within the end tag, as in <style>x</style without its last character: nothing
    // is left to read.
    if (!endTag.complete())
        return m_typed.size();
    // The start tag was noted when it was opened, so the list goes start, end, start, end; a
    // noscript whose end tag is missing leaves its start last without an end.
    if (raw.name == QLatin1String("noscript"))
        m_found.rawNoscripts.push_back(end);
    return endTag.end;
}

void TreeBuilder::noteUnshownAttributes(qsizetype lessThan)
{
    const std::vector<std::pair<qsizetype, qsizetype>> unshown = ShownAttributes::unshownAt(m_typed, lessThan);
    m_found.unshownAttributes.insert(m_found.unshownAttributes.end(), unshown.begin(), unshown.end());
}

// Expects at to be the place of a '<'. Lists that one and those after it, whether or not they
// would have opened a tag, so that nothing behind the cut is taken for markup.
void TreeBuilder::cutFrom(qsizetype at)
{
    m_found.cutAt = at;
    for (; at >= 0; at = m_typed.indexOf(QLatin1Char('<'), at + 1))
        m_found.readAsText.push_back(at);
}

// --- Tree construction -------------------------------------------------------

void TreeBuilder::process(const Token &token)
{
    if (foreignRulesApply(token))
        inForeign(token);
    else
        byMode(token);
}

// Goes by the element on top. In a formula's mi, a b follows the HTML rules and an mglyph does
// not; in a picture's title or foreignobject, text and start tags follow the HTML rules, while an
// end tag goes to the foreign ones, which look for the element to close.
bool TreeBuilder::foreignRulesApply(const Token &token) const
{
    const Element &node = m_elements.current();
    // Settles two cases at once: in HTML content no token takes the foreign rules, and in a
    // picture or a formula an end tag takes them whatever element is on top.
    if (node.space == Space::Html || token.kind == Token::Kind::EndTag)
        return node.space != Space::Html;
    if (node.space == Space::MathMl && MathTextIntegration.contains(node.name))
        return token.kind == Token::Kind::StartTag
               && (token.name == QLatin1String("mglyph") || token.name == QLatin1String("malignmark"));
    // An svg may start in annotation-xml whatever its encoding says; other tags need the encoding
    // that sets holdsHtml.
    if (node.space == Space::MathMl && node.name == QLatin1String("annotation-xml") && token.isStart(QLatin1String("svg")))
        return false;
    return !node.holdsHtml;
}

void TreeBuilder::byMode(const Token &token)
{
    // There is no default: a mode added to InsertionMode needs its own case here, or its tokens
    // would fall out of the switch and do nothing.
    switch (m_mode) {
    case Mode::InBody:
        return inBody(token);
    case Mode::InTable:
        return inTable(token);
    case Mode::InCaption:
        return inCaption(token);
    case Mode::InColumnGroup:
        return inColumnGroup(token);
    case Mode::InTableBody:
        return inTableBody(token);
    case Mode::InRow:
        return inRow(token);
    case Mode::InCell:
        return inCell(token);
    case Mode::InSelect:
        return inSelect(token);
    case Mode::InSelectInTable:
        return inSelectInTable(token);
    case Mode::InTemplate:
        return inTemplate(token);
    case Mode::InFrameset:
        return inFrameset(token);
    }
}

void TreeBuilder::inBody(const Token &token)
{
    switch (token.kind) {
    case Token::Kind::Characters:
        // Text builds no element and has no weight of its own; what it does to the open elements
        // is to bring back formatting that was closed around it.
        reconstructFormatting();
        break;
    case Token::Kind::StartTag:
        inBodyStart(token);
        break;
    case Token::Kind::EndTag:
        inBodyEnd(token);
        break;
    }
}

void TreeBuilder::inBodyStart(const Token &token)
{
    // Built at the first call rather than with the sets above, which are complete by then.
    static const QHash<QString, Rule> rules = bodyStartRules();
    const auto rule = rules.constFind(token.name);
    (this->*(rule != rules.constEnd() ? *rule : &TreeBuilder::startOrdinary))(token);
}

void TreeBuilder::inBodyEnd(const Token &token)
{
    static const QHash<QString, Rule> rules = bodyEndRules();
    const auto rule = rules.constFind(token.name);
    (this->*(rule != rules.constEnd() ? *rule : &TreeBuilder::anyOtherEndTag))(token);
}

// A later add replaces the rule an earlier one gave the same name. Names left out are ordinary
// elements.
QHash<QString, TreeBuilder::Rule> TreeBuilder::bodyStartRules()
{
    QHash<QString, Rule> rules;
    auto add = [&](const QSet<QString> &names, Rule rule) {
        for (const QString &name : names)
            rules.insert(name, rule);
    };
    add(HeadVoids + setOf({"noframes", "script", "style", "template", "title"}), &TreeBuilder::inHead);
    // A body's attributes go to the page's; the rest means nothing here.
    add(TableParts + setOf({"html", "body", "frameset", "frame", "head"}), &TreeBuilder::ignore);
    add(ClosingParagraph, &TreeBuilder::startBlock);
    add(Headings, &TreeBuilder::startHeading);
    add(setOf({"pre", "listing"}), &TreeBuilder::startPreformatted);
    add(setOf({"form"}), &TreeBuilder::startForm);
    add(setOf({"li", "dd", "dt"}), &TreeBuilder::startListItem);
    add(setOf({"plaintext"}), &TreeBuilder::startPlainText);
    add(setOf({"button"}), &TreeBuilder::startButton);
    add(Formatting, &TreeBuilder::startFormatting);
    // a and nobr are in Formatting too, so these two have to come after it to replace its rule.
    add(setOf({"a"}), &TreeBuilder::startLink);
    add(setOf({"nobr"}), &TreeBuilder::startNobr);
    add(setOf({"applet", "marquee", "object"}), &TreeBuilder::startObject);
    add(setOf({"table"}), &TreeBuilder::startTable);
    add(InlineVoids + setOf({"image"}), &TreeBuilder::startInlineVoid);
    add(PlainVoids, &TreeBuilder::startPlainVoid);
    add(setOf({"hr"}), &TreeBuilder::startRule);
    add(setOf({"isindex"}), &TreeBuilder::startIndex);
    add(setOf({"textarea", "iframe", "noembed", "noscript"}), &TreeBuilder::startRawElement);
    add(setOf({"xmp"}), &TreeBuilder::startExample);
    add(setOf({"select"}), &TreeBuilder::startSelect);
    add(setOf({"optgroup", "option"}), &TreeBuilder::startOption);
    add(setOf({"rb", "rp", "rt", "rtc"}), &TreeBuilder::startRuby);
    add(setOf({"math", "svg"}), &TreeBuilder::startForeign);
    return rules;
}

// Names left out go to anyOtherEndTag. The end tag p is missing from BlockEnds because it has a
// rule of its own, which makes a paragraph when none is open.
QHash<QString, TreeBuilder::Rule> TreeBuilder::bodyEndRules()
{
    QHash<QString, Rule> rules;
    auto add = [&](const QSet<QString> &names, Rule rule) {
        for (const QString &name : names)
            rules.insert(name, rule);
    };
    // What follows is read in the body all the same.
    add(setOf({"body", "html"}), &TreeBuilder::ignore);
    add(BlockEnds, &TreeBuilder::endBlock);
    add(setOf({"form"}), &TreeBuilder::endForm);
    add(setOf({"p"}), &TreeBuilder::endParagraph);
    add(setOf({"li", "dd", "dt"}), &TreeBuilder::endListItem);
    add(Headings, &TreeBuilder::endHeading);
    add(Formatting, &TreeBuilder::adoptionAgency);
    add(setOf({"applet", "marquee", "object"}), &TreeBuilder::endObject);
    // startInlineVoid does not ask for the token's kind, so </br> makes a br, with a weight of 5.
    add(setOf({"br"}), &TreeBuilder::startInlineVoid); // a line break, of the end tag alone
    add(setOf({"template"}), &TreeBuilder::inHead);
    return rules;
}

// The tag makes nothing, but it is still a tag: it is not noted as text.
void TreeBuilder::ignore(const Token &)
{
}

// Reopens first, so that the new element lies inside the formatting. In <p><b></p><span> the end
// tag closes the b with the paragraph; the span then brings back a clone of b and is opened in it.
void TreeBuilder::startOrdinary(const Token &token)
{
    reconstructFormatting();
    insertTyped(token);
}

// Does not reopen formatting: that waits for the text or the inline tag in the block. In <p>a<p>b
// the second p closes the first.
void TreeBuilder::startBlock(const Token &token)
{
    closeParagraphInButtonScope();
    insertTyped(token);
}

void TreeBuilder::startHeading(const Token &token)
{
    closeParagraphInButtonScope();
    // Looks at the top element only: <h1>a<h2> closes the h1, while in <h1><b><h2> the b is on top
    // and the h2 is nested in both.
    if (m_elements.current().in(Headings))
        m_elements.pop();
    insertTyped(token);
}

void TreeBuilder::startPreformatted(const Token &token)
{
    startBlock(token);
    m_skipLineFeed = true;
}

void TreeBuilder::startForm(const Token &token)
{
    // A form within a form makes nothing, and its tag is dropped. Forms in a template are exempt,
    // and do not touch m_form either.
    if (m_form != 0 && !m_elements.templateOpen())
        return;
    startBlock(token);
    if (!m_elements.templateOpen()) {
        // Has to follow startBlock, which puts the form on top.
        m_form = m_elements.current().id;
        m_formAt = token.at;
    }
}

// Walks down from the top element. In <ul><li>a<ul><li>b it meets the inner ul first and stops, so
// b's item is nested; in <li>a<div><li> it looks past the div and closes the first item with the
// div in it.
void TreeBuilder::startListItem(const Token &token)
{
    // Closes the item before it, unless a block stands between them.
    const QSet<QString> siblings = token.name == QLatin1String("li") ? QSet<QString>{token.name} : DefinitionItems;
    for (size_t i = m_elements.size(); i-- > 0;) {
        const Element &node = m_elements.at(i);
        if (node.in(siblings)) {
            // Copied, because node refers to an element that the pops below remove.
            const QString sibling = node.name;
            m_elements.generateImpliedEnds(sibling);
            m_elements.popUntil(sibling);
            break;
        }
        if (node.isSpecial() && !node.in(PassedByItems))
            break;
    }
    startBlock(token);
}

// The element is opened like a block, and the run gives the rest of the text to it without looking
// for tags.
void TreeBuilder::startPlainText(const Token &token)
{
    startBlock(token);
    m_raw = Raw{token.name, TypedToken::RawText::Endless};
}

void TreeBuilder::startButton(const Token &token)
{
    // A button cannot hold another: the open one is closed first, with what it holds.
    if (m_elements.inScope(token.name)) {
        m_elements.generateImpliedEnds();
        m_elements.popUntil(token.name);
    }
    startOrdinary(token);
}

void TreeBuilder::startFormatting(const Token &token)
{
    reconstructFormatting();
    insertTypedFormatting(token);
}

// The adoption agency is handed a start tag here, which is why it notes a forgotten element for
// end tags only.
void TreeBuilder::startLink(const Token &token)
{
    // A link inside a link closes it first, and the parser forgets the
    // one it is left with.
    if (m_elements.lastFormatting(token.name)) {
        adoptionAgency(token);
        // Still there when the adoption agency gave up, as when no link is in scope. It is taken
        // out of both lists, the open elements first, since its id is read from the formatting
        // entry; what stands in it stays open.
        if (const std::optional<size_t> left = m_elements.lastFormatting(token.name)) {
            if (const std::optional<size_t> open = m_elements.indexOf(m_elements.formatting()[*left].id))
                m_elements.erase(*open);
            m_elements.eraseFormatting(*left);
        }
    }
    startFormatting(token);
}

// Reopens twice when a nobr is open. In <nobr><b><nobr> the adoption agency closes the first nobr
// with the b in it, and the b has to be brought back before the new nobr is opened in it.
void TreeBuilder::startNobr(const Token &token)
{
    reconstructFormatting();
    if (m_elements.inScope(token.name)) {
        adoptionAgency(token);
        reconstructFormatting();
    }
    insertTypedFormatting(token);
}

// The marker keeps formatting from before the object from being reopened inside it; the end tag
// forgets the entries down to the marker, so formatting left open inside is not reopened after it.
void TreeBuilder::startObject(const Token &token)
{
    startOrdinary(token);
    m_elements.pushMarker();
}

void TreeBuilder::startTable(const Token &token)
{
    insertTyped(token); // a paragraph holds a table in quirks mode
    m_mode = Mode::InTable;
}

// Pushed and popped at once: it stays open for nothing, but the push puts its depth to the test
// and its weight on the count. It also makes the br of </br>, and the img of an image tag.
void TreeBuilder::startInlineVoid(const Token &token)
{
    startOrdinary(token);
    m_elements.pop();
}

void TreeBuilder::startPlainVoid(const Token &token)
{
    insertTyped(token);
    m_elements.pop();
}

void TreeBuilder::startRule(const Token &token)
{
    startBlock(token);
    m_elements.pop();
}

// Makes five elements, named after the tag: the form stays open around the rule, the label with
// the field in it, and the second rule, and is then closed. For <isindex> that adds 5 times 9 to
// what is built. m_form is left alone, as the form is closed again by the same tag.
void TreeBuilder::startIndex(const Token &token)
{
    // A form, two rules, a label and a field, of the one tag.
    if (m_form != 0 && !m_elements.templateOpen())
        return;
    startBlock(token);
    startPlainVoid(token);
    insertTyped(token);
    startPlainVoid(token);
    m_elements.pop();
    startPlainVoid(token);
    m_elements.pop();
}

// Goes in where it stands: no paragraph is closed and no formatting is reopened.
void TreeBuilder::startRawElement(const Token &token)
{
    startRawText(token, TypedToken::RawText::UpToEndTag);
    if (token.name == QLatin1String("noscript"))
        m_found.rawNoscripts.push_back(token.at);
}

void TreeBuilder::startExample(const Token &token)
{
    closeParagraphInButtonScope();
    reconstructFormatting();
    startRawText(token, TypedToken::RawText::UpToEndTag);
}

void TreeBuilder::startSelect(const Token &token)
{
    startOrdinary(token);
    // In the second mode a tag of the table closes the list box and is then read by the table's
    // rules, where the first would drop it: in <td><select><td> the second cell ends the list box.
    const bool inTable = m_mode == Mode::InTable || m_mode == Mode::InCaption || m_mode == Mode::InTableBody
                         || m_mode == Mode::InRow || m_mode == Mode::InCell;
    m_mode = inTable ? Mode::InSelectInTable : Mode::InSelect;
}

void TreeBuilder::startOption(const Token &token)
{
    // Options are not nested: one typed in another closes it when it is on top.
    if (m_elements.current().is(QLatin1String("option")))
        m_elements.pop();
    startOrdinary(token);
}

void TreeBuilder::startRuby(const Token &token)
{
    // Closes the part before: in <ruby>a<rt>b<rt>c the second rt stands beside the first, not in
    // it. Outside a ruby nothing is closed.
    if (m_elements.inScope(QStringLiteral("ruby")))
        m_elements.generateImpliedEnds();
    insertTyped(token);
}

// For svg and math the slash counts: <svg/> is opened, weighed and closed by the one tag, so what
// follows is HTML again.
void TreeBuilder::startForeign(const Token &token)
{
    reconstructFormatting();
    insertTyped(token, token.name == QLatin1String("math") ? Space::MathMl : Space::Svg);
    if (token.selfClosing)
        m_elements.pop();
}

// With no such element in scope the tag does nothing. For <div><p>a</div> the paragraph is closed
// as implied, then the div.
void TreeBuilder::endBlock(const Token &token)
{
    if (!m_elements.inScope(token.name))
        return;
    m_elements.generateImpliedEnds();
    m_elements.popUntil(token.name);
}

void TreeBuilder::endForm(const Token &token)
{
    if (m_elements.templateOpen()) {
        // The parser ends what a form holds, but the form only when
        // nothing else is left open in it.
        if (!m_elements.inScope(token.name))
            return;
        m_elements.generateImpliedEnds();
        if (m_elements.current().is(QLatin1String("form")))
            m_elements.pop();
        return;
    }
    // Closes the form the parser fills, wherever it stands.
    const qint64 form = m_form;
    // Forgotten even when nothing is closed below, so that a later form tag can open a new one.
    // With no form, 0 is looked up, which is no element's id.
    m_form = 0;
    const std::optional<size_t> at = m_elements.indexOf(form);
    if (!at)
        return;
    // Asks for the scope by hand, since it concerns this very form, found by its id, and not the
    // nearest one of that name.
    for (size_t i = m_elements.size(); i-- > *at + 1;)
        if (OpenElements::isScopeLimit(m_elements.at(i), Scope::Default))
            return;
    m_elements.generateImpliedEnds();
    if (const std::optional<size_t> still = m_elements.indexOf(form)) {
        // Takes the form out from under what is still open in it: after <form><div></form> the div
        // stays open. That is why the pair of places is noted for this form.
        m_elements.erase(*still);
        m_found.formEnds.emplace_back(m_formAt, token.at);
    }
}

void TreeBuilder::endParagraph(const Token &token)
{
    // A lone </p> makes a paragraph with a weight of 4, closed right below, so closeParagraph
    // finds one in either case.
    if (!m_elements.inScope(token.name, Scope::Button))
        insertTyped(token); // an empty paragraph, of the end tag alone
    closeParagraph();
}

void TreeBuilder::endListItem(const Token &token)
{
    // An item is not looked for past the list it is typed in: in <li><ul></li> the end tag does
    // nothing.
    if (!m_elements.inScope(token.name, token.name == QLatin1String("li") ? Scope::ListItem : Scope::Default))
        return;
    m_elements.generateImpliedEnds(token.name);
    m_elements.popUntil(token.name);
}

void TreeBuilder::endHeading(const Token &)
{
    if (!m_elements.oneInScope(Headings, Scope::Default))
        return;
    m_elements.generateImpliedEnds();
    m_elements.popUntilOneOf(Headings);
}

void TreeBuilder::endObject(const Token &token)
{
    // The parser looks for them in table scope: past a cell, a caption,
    // another of them.
    if (!m_elements.inScope(token.name, Scope::Table))
        return;
    m_elements.generateImpliedEnds();
    m_elements.popUntil(token.name);
    m_elements.clearFormattingToMarker();
}

// Shared by the modes for bodies, tables, column groups, list boxes and templates. Tokens other
// than those named here do nothing.
void TreeBuilder::inHead(const Token &token)
{
    if (token.isEnd(QLatin1String("template"))) {
        endTemplate();
    } else if (token.kind != Token::Kind::StartTag) {
        return;
    } else if (HeadVoids.contains(token.name)) {
        insertTyped(token);
        m_elements.pop();
    } else if (token.name == QLatin1String("title")) {
        startRawText(token, TypedToken::RawText::UpToEndTag);
    } else if (token.name == QLatin1String("noframes") || token.name == QLatin1String("style")) {
        startRawText(token, TypedToken::RawText::UpToEndTag);
    } else if (token.name == QLatin1String("script")) {
        startRawText(token, TypedToken::RawText::Script);
    } else if (token.name == QLatin1String("template")) {
        insertTemplate(token);
    }
}

// Also takes what the rules for table bodies and rows do not handle. Only open elements are
// tracked, so content that a browser shows before the table is pushed above the table's parts like
// other content.
void TreeBuilder::inTable(const Token &token)
{
    const QString &name = token.name;
    if (token.kind == Token::Kind::Characters) {
        // Blanks stay where they are; other text stands before the table.
        if (!token.blank)
            inBody(token);
    } else if (token.isStart(QLatin1String("caption"))) {
        m_elements.clearBackTo(TableContext);
        m_elements.pushMarker();
        insertTyped(token);
        m_mode = Mode::InCaption;
    } else if (token.isStart(QLatin1String("colgroup"))) {
        m_elements.clearBackTo(TableContext);
        insertTyped(token);
        m_mode = Mode::InColumnGroup;
    } else if (token.isStart(QLatin1String("col"))) {
        m_elements.clearBackTo(TableContext);
        // A col needs a colgroup around it: <table><col> implies one, and the same tag is read
        // again in the new mode, which puts the col in.
        insertImplied(QLatin1String("colgroup"));
        m_mode = Mode::InColumnGroup;
        process(token);
    } else if (token.startIn(TableSections)) {
        m_elements.clearBackTo(TableContext);
        insertTyped(token);
        m_mode = Mode::InTableBody;
    } else if (token.startIn(Cells) || token.isStart(QLatin1String("tr"))) {
        m_elements.clearBackTo(TableContext);
        // Missing parts are added one at a time. For <table><td> this adds a tbody, with a weight
        // of 7, and reads the td again; the rules for table bodies add a tr, with a weight of 4,
        // and the rules for rows put in the cell.
        insertImplied(QLatin1String("tbody"));
        m_mode = Mode::InTableBody;
        process(token);
    } else if (token.isStart(QLatin1String("table"))) {
        if (!m_elements.inScope(name, Scope::Table))
            return;
        // A table typed directly in a table ends it, and the new one is opened beside it, by the
        // mode that applies there.
        m_elements.popUntil(name);
        resetMode();
        process(token);
    } else if (token.isEnd(QLatin1String("table"))) {
        if (!m_elements.inScope(name, Scope::Table))
            return;
        m_elements.popUntil(name);
        resetMode();
    } else if (token.kind == Token::Kind::EndTag
               && (TableParts.contains(name) || name == QLatin1String("body") || name == QLatin1String("html"))) {
        // Nothing to close here.
    } else if (token.isStart(QLatin1String("style")) || token.isStart(QLatin1String("script"))
               || token.isStart(QLatin1String("template")) || token.isEnd(QLatin1String("template"))) {
        inHead(token);
    } else if (token.isStart(QLatin1String("input"))) {
        // A hidden field stays in the table and reopens no formatting; any other field is read as
        // in a body. The first attribute named type decides, whatever the case of its value.
        const Element::Attributes attributes = attributesOf(token);
        const auto type = std::find_if(attributes.begin(), attributes.end(),
                                       [](const TypedToken::Attribute &a) { return a.name == QLatin1String("type"); });
        if (type != attributes.end() && type->value.compare(QLatin1String("hidden"), Qt::CaseInsensitive) == 0) {
            insertTyped(token);
            m_elements.pop();
        } else {
            inBody(token);
        }
    } else if (token.isStart(QLatin1String("form"))) {
        if (m_elements.templateOpen() || m_form != 0)
            return;
        insertTyped(token);
        // Read before the pop. The form holds nothing, yet counts as the one being filled until
        // its end tag, which then finds no open element to take out and notes no pair.
        m_form = m_elements.current().id;
        m_formAt = token.at;
        m_elements.pop();
    } else {
        // Placed before the table, read as in a body.
        inBody(token);
    }
}

// A part of the table, or the table's end tag, closes the caption first and is then read by the
// table's rules. Without an open caption such a tag is dropped.
void TreeBuilder::inCaption(const Token &token)
{
    if (token.isEnd(QLatin1String("caption"))) {
        if (m_elements.inScope(token.name, Scope::Table))
            closeCaption();
    } else if ((token.kind == Token::Kind::StartTag && TableParts.contains(token.name))
               || token.isEnd(QLatin1String("table"))) {
        if (!m_elements.inScope(QStringLiteral("caption"), Scope::Table))
            return;
        closeCaption();
        process(token);
    } else if (token.kind == Token::Kind::EndTag
               && (TableParts.contains(token.name) || token.name == QLatin1String("body")
                   || token.name == QLatin1String("html"))) {
        // Nothing to close here.
    } else {
        inBody(token);
    }
}

// Anything not named here closes the column group and is read again by the table's rules. If the
// top element is no colgroup, as in a template that starts with a col, it is dropped instead.
void TreeBuilder::inColumnGroup(const Token &token)
{
    if (token.kind == Token::Kind::Characters && token.blank)
        return;
    if (token.isStart(QLatin1String("html"))) {
        inBody(token);
    } else if (token.isStart(QLatin1String("col"))) {
        insertTyped(token);
        m_elements.pop();
    } else if (token.isStart(QLatin1String("template")) || token.isEnd(QLatin1String("template"))) {
        inHead(token);
    } else if (token.isEnd(QLatin1String("colgroup"))) {
        if (!m_elements.current().is(QLatin1String("colgroup")))
            return;
        m_elements.pop();
        m_mode = Mode::InTable;
    } else if (token.isEnd(QLatin1String("col"))) {
        // Nothing to close.
    } else if (m_elements.current().is(QLatin1String("colgroup"))) {
        m_elements.pop();
        m_mode = Mode::InTable;
        process(token);
    }
}

// A cell without a row gets one: the tr is implied and the tag read again. Tags that end the
// section close it and go back to the table's rules.
void TreeBuilder::inTableBody(const Token &token)
{
    if (token.isStart(QLatin1String("tr"))) {
        m_elements.clearBackTo(TableBodyContext);
        insertTyped(token);
        m_mode = Mode::InRow;
    } else if (token.startIn(Cells)) {
        m_elements.clearBackTo(TableBodyContext);
        insertImplied(QLatin1String("tr"));
        m_mode = Mode::InRow;
        process(token);
    } else if (token.endIn(TableSections)) {
        if (!m_elements.inScope(token.name, Scope::Table))
            return;
        // The section is known to be open in this table, so after the clearing it is on top, and
        // the pop closes the section itself.
        m_elements.clearBackTo(TableBodyContext);
        m_elements.pop();
        m_mode = Mode::InTable;
    } else if ((token.kind == Token::Kind::StartTag
                && (token.name == QLatin1String("caption") || token.name == QLatin1String("col")
                    || token.name == QLatin1String("colgroup") || TableSections.contains(token.name)))
               || token.isEnd(QLatin1String("table"))) {
        if (!m_elements.oneInScope(TableSections, Scope::Table))
            return;
        m_elements.clearBackTo(TableBodyContext);
        m_elements.pop();
        m_mode = Mode::InTable;
        process(token);
    } else if (token.kind == Token::Kind::EndTag
               && (token.name == QLatin1String("body") || token.name == QLatin1String("caption")
                   || token.name == QLatin1String("col") || token.name == QLatin1String("colgroup")
                   || token.name == QLatin1String("html") || Cells.contains(token.name)
                   || token.name == QLatin1String("tr"))) {
        // Nothing to close here.
    } else {
        inTable(token);
    }
}

// Same pattern for a row: a cell is opened in it, a tag that belongs further out closes it and is
// read again, and the rest goes to the table's rules.
void TreeBuilder::inRow(const Token &token)
{
    if (token.startIn(Cells)) {
        m_elements.clearBackTo(RowContext);
        insertTyped(token);
        m_mode = Mode::InCell;
        // Keeps formatting opened outside the cell from being reopened in it; whatever closes the
        // cell forgets the entries down to this marker.
        m_elements.pushMarker();
    } else if (token.isEnd(QLatin1String("tr"))) {
        if (!m_elements.inScope(token.name, Scope::Table))
            return;
        m_elements.clearBackTo(RowContext);
        m_elements.pop();
        m_mode = Mode::InTableBody;
    } else if ((token.kind == Token::Kind::StartTag && TableParts.contains(token.name) && !Cells.contains(token.name))
               || token.isEnd(QLatin1String("table"))) {
        if (!m_elements.inScope(QStringLiteral("tr"), Scope::Table))
            return;
        m_elements.clearBackTo(RowContext);
        m_elements.pop();
        m_mode = Mode::InTableBody;
        process(token);
    } else if (token.endIn(TableSections)) {
        // Both have to be open in this table: the row is closed here, and the section when the tag
        // is read again.
        if (!m_elements.inScope(token.name, Scope::Table) || !m_elements.inScope(QStringLiteral("tr"), Scope::Table))
            return;
        m_elements.clearBackTo(RowContext);
        m_elements.pop();
        m_mode = Mode::InTableBody;
        process(token);
    } else if (token.kind == Token::Kind::EndTag
               && (token.name == QLatin1String("body") || token.name == QLatin1String("caption")
                   || token.name == QLatin1String("col") || token.name == QLatin1String("colgroup")
                   || token.name == QLatin1String("html") || Cells.contains(token.name))) {
        // Nothing to close here.
    } else {
        inTable(token);
    }
}

void TreeBuilder::inCell(const Token &token)
{
    if (token.endIn(Cells)) {
        // The names have to match: </th> does not close a td.
        if (!m_elements.inScope(token.name, Scope::Table))
            return;
        m_elements.generateImpliedEnds();
        m_elements.popUntil(token.name);
        m_elements.clearFormattingToMarker();
        m_mode = Mode::InRow;
    } else if (token.kind == Token::Kind::StartTag && TableParts.contains(token.name)) {
        if (!m_elements.oneInScope(Cells, Scope::Table))
            return;
        // Sets the mode for rows before the tag is read again. For <td>a<td>b the first cell is
        // closed, and the rules for rows open the second.
        closeCell();
        process(token);
    } else if (token.kind == Token::Kind::EndTag
               && (token.name == QLatin1String("body") || token.name == QLatin1String("caption")
                   || token.name == QLatin1String("col") || token.name == QLatin1String("colgroup")
                   || token.name == QLatin1String("html"))) {
        // Nothing to close here.
    } else if (token.kind == Token::Kind::EndTag
               && (token.name == QLatin1String("table") || TableSections.contains(token.name)
                   || token.name == QLatin1String("tr"))) {
        // Checked before the cell is closed: an end tag for a part that is not open must leave the
        // cell as it is.
        if (!m_elements.inScope(token.name, Scope::Table))
            return;
        closeCell();
        process(token);
    } else {
        inBody(token);
    }
}

// A list box takes few tags: one not named here, such as b, makes no element and is dropped, but
// is not noted as text. Text changes nothing.
void TreeBuilder::inSelect(const Token &token)
{
    const QString &name = token.name;
    if (token.isStart(QLatin1String("option"))) {
        if (m_elements.current().is(QLatin1String("option")))
            m_elements.pop();
        insertTyped(token);
    } else if (token.isStart(QLatin1String("optgroup"))) {
        if (m_elements.current().is(QLatin1String("option")))
            m_elements.pop();
        if (m_elements.current().is(QLatin1String("optgroup")))
            m_elements.pop();
        insertTyped(token);
    } else if (token.isEnd(QLatin1String("optgroup"))) {
        // The option is closed along with the group only when it stands directly in it; the size
        // is checked before the element below the top is looked at.
        if (m_elements.current().is(QLatin1String("option")) && m_elements.size() > 1
            && m_elements.at(m_elements.size() - 2).is(QLatin1String("optgroup")))
            m_elements.pop();
        if (m_elements.current().is(QLatin1String("optgroup")))
            m_elements.pop();
    } else if (token.isEnd(QLatin1String("option"))) {
        if (m_elements.current().is(QLatin1String("option")))
            m_elements.pop();
    } else if (token.isEnd(QLatin1String("select")) || token.isStart(QLatin1String("select"))) {
        // A select typed in a list box acts as its end tag and opens no new one.
        if (!m_elements.inScope(QStringLiteral("select"), Scope::Select))
            return;
        m_elements.popUntil(QStringLiteral("select"));
        resetMode();
    } else if (token.kind == Token::Kind::StartTag
               && (name == QLatin1String("input") || name == QLatin1String("keygen")
                   || name == QLatin1String("textarea"))) {
        // A field cannot stand in a list box: the box is closed, and the tag is read again where
        // the box stood.
        if (!m_elements.inScope(QStringLiteral("select"), Scope::Select))
            return;
        m_elements.popUntil(QStringLiteral("select"));
        resetMode();
        process(token);
    } else if (token.isStart(QLatin1String("script")) || token.isStart(QLatin1String("template"))
               || token.isEnd(QLatin1String("template"))) {
        inHead(token);
    }
}

void TreeBuilder::inSelectInTable(const Token &token)
{
    const bool tablePart = token.kind != Token::Kind::Characters
                           && (token.name == QLatin1String("caption") || token.name == QLatin1String("table")
                               || TableSections.contains(token.name) || token.name == QLatin1String("tr")
                               || Cells.contains(token.name));
    if (!tablePart)
        return inSelect(token);
    // A start tag closes the list box in any case; an end tag does so only when the part it names
    // is open in this table.
    if (token.kind == Token::Kind::EndTag && !m_elements.inScope(token.name, Scope::Table))
        return;
    // resetMode has to see the elements without the select: for a box in a cell it finds the cell,
    // and the tag is then read by the cell's rules.
    m_elements.popUntil(QStringLiteral("select"));
    resetMode();
    process(token);
}

// The first tag that is not one of the head's decides how the template's content is read. For
// <template><tr> that is the mode for table bodies, which opens the row. Text leaves the choice
// open.
void TreeBuilder::inTemplate(const Token &token)
{
    if (token.kind == Token::Kind::Characters)
        return inBody(token);
    if (token.kind == Token::Kind::EndTag) {
        if (token.name == QLatin1String("template"))
            inHead(token);
        return;
    }
    const QString &name = token.name;
    if (HeadVoids.contains(name) || name == QLatin1String("noframes") || name == QLatin1String("script")
        || name == QLatin1String("style") || name == QLatin1String("template") || name == QLatin1String("title"))
        return inHead(token);
    Mode mode = Mode::InBody;
    if (name == QLatin1String("caption") || name == QLatin1String("colgroup") || TableSections.contains(name))
        mode = Mode::InTable;
    else if (name == QLatin1String("col"))
        mode = Mode::InColumnGroup;
    else if (name == QLatin1String("tr"))
        mode = Mode::InTableBody;
    else if (Cells.contains(name))
        mode = Mode::InRow;
    // Replaced rather than added to, so that there stays one mode for each open template;
    // resetMode comes back to the one kept here.
    m_elements.popTemplateMode();
    m_elements.pushTemplateMode(mode);
    m_mode = mode;
    process(token);
}

void TreeBuilder::inFrameset(const Token &token)
{
    // Only where a picture's or a formula's element of that name stands.
    if (token.isStart(QLatin1String("frameset"))) {
        insertTyped(token);
    } else if (token.isStart(QLatin1String("frame"))) {
        insertTyped(token);
        m_elements.pop();
    } else if (token.isStart(QLatin1String("noframes"))) {
        inHead(token);
    } else if (token.isEnd(QLatin1String("frameset")) && !m_elements.current().is(QLatin1String("html"))) {
        m_elements.pop();
        resetMode();
    }
}

void TreeBuilder::inForeign(const Token &token)
{
    if (token.kind == Token::Kind::Characters)
        return;
    if (token.kind == Token::Kind::StartTag) {
        bool breaksOut = ForeignBreakouts.contains(token.name);
        // A font tag ends the picture when it has one of these three attributes; without them it
        // is an element of the picture.
        if (token.name == QLatin1String("font")) {
            const Element::Attributes attributes = attributesOf(token);
            breaksOut = std::any_of(attributes.begin(), attributes.end(), [](const TypedToken::Attribute &a) {
                return a.name == QLatin1String("color") || a.name == QLatin1String("face")
                       || a.name == QLatin1String("size");
            });
        }
        // A picture's or a formula's html or template, which the parser
        // takes for the page's further on, and is lost.
        if (token.name == QLatin1String("html") || token.name == QLatin1String("template")) {
            // The open elements are not touched: giveTag sees the flag and takes the tag back, so
            // that it is read as text.
            m_broken = true;
            return;
        }
        if (breaksOut) {
            // Ends the picture or formula, up to what holds HTML.
            while (m_elements.current().space != Space::Html && !m_elements.current().holdsHtml
                   && !(m_elements.current().space == Space::MathMl && MathTextIntegration.contains(m_elements.current().name)))
                m_elements.pop();
            // The top element now lets in HTML, so the tag takes the rules of the mode: for
            // <svg><g><p> the g and the svg are closed, and the p is opened where the picture
            // stood.
            return process(token);
        }
        // The new element belongs to the same namespace as the one it stands in.
        insertTyped(token, m_elements.current().space);
        if (token.selfClosing)
            m_elements.pop();
        return;
    }
    // Looks down through the picture's elements for one of that name, in any case of letters. In
    // <svg><g></b> neither the g nor the svg matches, the element below is HTML, and the tag goes
    // to the mode's rules.
    for (size_t i = m_elements.size() - 1; i > 0; --i) {
        const Element &node = m_elements.at(i);
        if (node.name.compare(token.name, Qt::CaseInsensitive) == 0) {
            m_elements.popThrough(i);
            return;
        }
        // Calls byMode and not process: the top element is still the picture's, so process would
        // come straight back here.
        if (m_elements.at(i - 1).space == Space::Html)
            return byMode(token);
    }
}

// --- Shared steps --------------------------------------------------------------

ParsedElement::Attributes TreeBuilder::attributesOf(const Token &token) const
{
    return TypedToken::attributesAt(m_typed, token.at);
}

// Typed and implied elements are made here, so that each gets an id of its own and is counted. The
// name is looked up as unknown for HTML alone, since only the HTML end tag rule asks for it.
ParsedElement TreeBuilder::made(const QString &name, Space space, qsizetype weight)
{
    Element element;
    element.id = m_nextId++;
    element.name = name;
    element.space = space;
    element.weight = weight;
    element.unknown = space == Space::Html && isUnknown(name);
    m_found.built += weight;
    ++m_found.elements;
    return element;
}

// Keeps the weight of the tag it came from and shares its attributes, but takes a new id. The
// caller has to put the clone into the lists in place of the old element, or the two would no
// longer match by id.
ParsedElement TreeBuilder::cloned(const Element &element)
{
    Element clone = element;
    clone.id = m_nextId++;
    m_found.built += clone.weight;
    ++m_found.elements;
    return clone;
}

void TreeBuilder::insertTyped(const Token &token, Space space)
{
    insertElement(typedElement(token, space));
}

ParsedElement TreeBuilder::typedElement(const Token &token, Space space)
{
    // The weight is the length of the tag as typed, attributes included, so a clone of a long font
    // tag costs as much as the tag did.
    Element element = made(token.name == QLatin1String("image") ? QStringLiteral("img") : token.name, space,
                           token.end - token.at);
    if (space == Space::Svg)
        element.holdsHtml = SvgHoldingHtml.contains(element.name);
    if (space == Space::MathMl && element.name == QLatin1String("annotation-xml")) {
        const Element::Attributes attributes = attributesOf(token);
        element.holdsHtml = std::any_of(attributes.begin(), attributes.end(), [](const TypedToken::Attribute &a) {
            return a.name == QLatin1String("encoding")
                   && (a.value.compare(QLatin1String("text/html"), Qt::CaseInsensitive) == 0
                       || a.value.compare(QLatin1String("application/xhtml+xml"), Qt::CaseInsensitive) == 0);
        });
    }
    return element;
}

// Pushes even past the limit and sets the flag; giveTag undoes the whole tag afterwards.
void TreeBuilder::insertElement(Element element)
{
    m_elements.push(std::move(element));
    if (m_elements.depth() > TypedParse::MaxNesting)
        m_tooDeep = true;
}

// The depth is not tested here: the callers read the typed tag again, and its element goes in
// deeper than this one and is tested. The weight is that of the bare tag, the name and two
// brackets.
void TreeBuilder::insertImplied(QLatin1StringView name)
{
    m_elements.push(made(QString(name), Space::Html, name.size() + 2));
}

void TreeBuilder::insertTypedFormatting(const Token &token)
{
    Element element = typedElement(token, Space::Html);
    Element::Attributes attributes = attributesOf(token);
    // Sorted, so that two tags with the same attributes in a different order hold equal lists.
    // They are shared as constant, so clones need no copies of their own.
    std::sort(attributes.begin(), attributes.end());
    element.attributes = std::make_shared<const Element::Attributes>(std::move(attributes));
    // The same element goes into both lists, with one id: through it an entry is known to be open,
    // or to be in need of reopening.
    insertElement(element);
    m_elements.pushFormatting(std::move(element));
}

// Adds an element, a marker and a template mode; endTemplate takes away the same three.
void TreeBuilder::insertTemplate(const Token &token)
{
    insertTyped(token);
    m_elements.pushMarker();
    m_mode = Mode::InTemplate;
    m_elements.pushTemplateMode(Mode::InTemplate);
}

// Leaves the mode as it is: the run reads up to the end tag and pops the element before another
// token is processed.
void TreeBuilder::startRawText(const Token &token, TypedToken::RawText kind)
{
    insertTyped(token);
    m_raw = Raw{token.name, kind};
}

void TreeBuilder::endTemplate()
{
    if (!m_elements.templateOpen())
        return;
    m_elements.generateAllImpliedEnds();
    m_elements.popUntil(QStringLiteral("template"));
    m_elements.clearFormattingToMarker();
    m_elements.popTemplateMode();
    // Comes after the template's mode is dropped, so that a template around this one is read on
    // with its own mode.
    resetMode();
}

// Goes back from the end of the list to the first entry that is closed and has no marker or open
// entry after it, then reopens from there on, in the order typed. In <p><b><i>x</p><p>y both are
// closed with the first paragraph; y steps back from i to b, then clones b and i in it.
void TreeBuilder::reconstructFormatting()
{
    if (m_elements.formatting().empty() || m_elements.formatting().back().isMarker() || m_elements.isOpen(m_elements.formatting().back()))
        return;
    size_t first = m_elements.formatting().size() - 1;
    while (first > 0 && !m_elements.formatting()[first - 1].isMarker() && !m_elements.isOpen(m_elements.formatting()[first - 1]))
        --first;
    for (size_t i = first; i < m_elements.formatting().size(); ++i) {
        Element clone = cloned(m_elements.formatting()[i]);
        m_elements.push(clone);
        // The clone takes the entry's place, so the next call finds it open; otherwise the same
        // formatting would be reopened with each piece of text.
        m_elements.replaceFormatting(i, std::move(clone));
    }
}

// For <b><p>x</b>y the first round finds the p as the block, takes out the b and puts a clone of
// it into the p. The second round finds that clone with no block in it and closes it. The p is
// left open, and y stands in it without the b.
void TreeBuilder::adoptionAgency(const Token &token)
{
    // The parser mends misnested formatting: it closes the element, and
    // clones it, and formatting between, into the blocks opened in it.
    const QString &subject = token.name;
    // An element forgotten as formatting but still open is closed like any other.
    if (m_elements.current().isHtml(subject) && !m_elements.formattingIndexOf(m_elements.current().id)) {
        m_elements.pop();
        return;
    }
    constexpr int MostRounds = 8;
    for (int round = 0; round < MostRounds; ++round) {
        const std::optional<size_t> formatting = m_elements.lastFormatting(subject);
        if (!formatting)
            return; // forgotten before, or past a marker: the parser ignores it
        const Element element = m_elements.formatting()[*formatting];
        const std::optional<size_t> open = m_elements.indexOf(element.id);
        if (!open) {
            // Closes nothing, but the element is reopened no more.
            m_elements.eraseFormatting(*formatting);
            // Noted for end tags, the ones that seem to close nothing and yet change what follows.
            // Start tags of a link or a nobr come here too.
            if (token.kind == Token::Kind::EndTag)
                m_found.forgetting.push_back(token.at);
            return;
        }
        // The parser asks whether one of its name is in scope, not this one.
        if (!m_elements.inScope(subject))
            return;
        const std::optional<size_t> furthest = m_elements.firstSpecialAbove(*open);
        // No block was opened in it: the element is closed with what it holds. In <b><i>x</b> that
        // closes the i as well, but its entry stays, so the next text reopens it.
        if (!furthest) {
            m_elements.popThrough(*open);
            m_elements.eraseFormatting(*formatting);
            return;
        }
        // Kept by id, since the steps below take elements out and the block's place shifts.
        const qint64 furthestId = m_elements.at(*furthest).id;
        const size_t bookmark = cloneBetween(element.id, *furthest, *formatting);
        moveIntoBlock(element, furthestId, bookmark);
    }
}

// Goes down from the block to the formatting element. The bookmark is a place in the formatting
// list, and is moved along as entries before it are removed.
size_t TreeBuilder::cloneBetween(qint64 formatting, size_t furthest, size_t bookmark)
{
    // Between the two, the parser clones three formatting elements at
    // most, forgets the others but leaves them open, and closes the rest.
    constexpr int MostCloned = 3;
    const qint64 furthestId = m_elements.at(furthest).id;
    qint64 lastNode = furthestId;
    // Taking out the element at node moves down only those above it, so the step down still lands
    // on the next one to look at.
    for (size_t node = furthest - 1, step = 1; m_elements.at(node).id != formatting; --node, ++step) {
        const std::optional<size_t> entry = m_elements.formattingIndexOf(m_elements.at(node).id);
        if (step > MostCloned && entry) {
            m_elements.eraseFormatting(*entry);
            if (*entry < bookmark)
                --bookmark;
        } else if (!entry) {
            m_elements.erase(node);
        } else {
            Element clone = cloned(m_elements.formatting()[*entry]);
            // The first clone made, the one nearest to the block, sets the place: the formatting
            // element's clone goes right behind it, and later clones do not move it.
            if (lastNode == furthestId)
                bookmark = *entry + 1;
            lastNode = clone.id;
            // Both lists get the same clone; with different ids the entry would count as closed
            // and be reopened.
            m_elements.replaceFormatting(*entry, clone);
            m_elements.replace(node, std::move(clone));
        }
    }
    return bookmark;
}

void TreeBuilder::moveIntoBlock(const Element &formatting, qint64 furthestId, size_t bookmark)
{
    // A clone of the formatting element takes what the block holds, and
    // its place in the lists.
    Element fresh = cloned(formatting);
    // Found for certain here and in the open elements below: the caller saw it in both, and
    // cloneBetween stops before it.
    const size_t entry = *m_elements.formattingIndexOf(formatting.id);
    m_elements.eraseFormatting(entry);
    // Removing an entry in front of the bookmark shifts what follows: with the entry at 0 and the
    // bookmark at 2, the clone goes in at 1.
    if (entry < bookmark)
        --bookmark;
    m_elements.insertFormatting(std::min(bookmark, m_elements.formatting().size()), fresh);
    // Taken out first and the block looked up after, since the block stands above it and moves
    // down by one.
    m_elements.erase(*m_elements.indexOf(formatting.id));
    m_elements.insert(*m_elements.indexOf(furthestId) + 1, std::move(fresh));
}

// Unknown names match each other: if the parser knows neither foo nor bar, then in
// <foo><bar></foo> the end tag closes the bar and leaves the foo open. The search ends at the
// first block, so in <span><div></span> the tag does nothing.
void TreeBuilder::anyOtherEndTag(const Token &token)
{
    // The parser takes the names it does not know for one name here.
    const bool unknown = isUnknown(token.name);
    for (size_t i = m_elements.size(); i-- > 0;) {
        const Element &node = m_elements.at(i);
        if (node.isHtml(token.name) || (unknown && node.unknown)) {
            m_elements.generateImpliedEnds(token.name);
            m_elements.popThrough(i);
            return;
        }
        if (node.isSpecial())
            return;
    }
}

// Needs an open paragraph, which the callers see to. The p is left out of the implied ends: closed
// by them already, it would send popUntil on to one further out.
void TreeBuilder::closeParagraph()
{
    m_elements.generateImpliedEnds(QStringLiteral("p"));
    m_elements.popUntil(QStringLiteral("p"));
}

// A button bounds the search: in <p><button><p> the paragraph around the button stays open.
void TreeBuilder::closeParagraphInButtonScope()
{
    if (m_elements.inScope(QStringLiteral("p"), Scope::Button))
        closeParagraph();
}

// Needs a cell open in this table. Leaves the mode for rows, in which the callers then read their
// tag again.
void TreeBuilder::closeCell()
{
    m_elements.generateImpliedEnds();
    m_elements.popUntilOneOf(Cells);
    m_elements.clearFormattingToMarker();
    m_mode = Mode::InRow;
}

void TreeBuilder::closeCaption()
{
    m_elements.generateImpliedEnds();
    m_elements.popUntil(QStringLiteral("caption"));
    m_elements.clearFormattingToMarker();
    m_mode = Mode::InTable;
}

// Call it after the elements are closed, since it reads the mode off those still open, from the
// top down.
void TreeBuilder::resetMode()
{
    // The rules of the innermost element that has rules of its own.  The
    // parser takes an element of a picture or a formula for the HTML one
    // of its name here.
    static const QHash<QString, Mode> modes = {
        {QStringLiteral("td"), Mode::InCell},          {QStringLiteral("th"), Mode::InCell},
        {QStringLiteral("tr"), Mode::InRow},           {QStringLiteral("tbody"), Mode::InTableBody},
        {QStringLiteral("thead"), Mode::InTableBody},  {QStringLiteral("tfoot"), Mode::InTableBody},
        {QStringLiteral("caption"), Mode::InCaption},  {QStringLiteral("colgroup"), Mode::InColumnGroup},
        {QStringLiteral("table"), Mode::InTable},      {QStringLiteral("frameset"), Mode::InFrameset},
        {QStringLiteral("body"), Mode::InBody},
    };
    for (size_t i = m_elements.size(); i-- > OpenElements::PageLevels - 1;) {
        const QString &name = m_elements.at(i).name;
        if (name == QLatin1String("select")) {
            m_mode = selectMode(i);
            return;
        }
        if (name == QLatin1String("template") || (name == QLatin1String("html") && i > 0)) {
            // A formula's template, or a picture's html: the parser is lost.
            m_broken = m_elements.templateModes().empty() || name == QLatin1String("html");
            if (!m_broken)
                m_mode = m_elements.templateModes().back();
            return;
        }
        if (const auto mode = modes.constFind(name); mode != modes.constEnd()) {
            m_mode = *mode;
            return;
        }
    }
    m_mode = Mode::InBody;
}

// Looks below the select for a table, but not past a template, whose content stands apart from a
// table around it.
InsertionMode TreeBuilder::selectMode(size_t select) const
{
    for (size_t i = select; i-- > 0;) {
        if (m_elements.at(i).is(QLatin1String("template")))
            break;
        if (m_elements.at(i).is(QLatin1String("table")))
            return Mode::InSelectInTable;
    }
    return Mode::InSelect;
}

void TreeBuilder::beginTag()
{
    m_elements.beginChanges();
    // The values have to stay in the order of the fields of Before, which is filled by position.
    m_before = {m_mode, m_form, m_nextId, m_found.built, m_found.elements, m_found.forgetting.size(),
                m_found.rawNoscripts.size(), m_formAt, m_found.formEnds.size()};
    m_tooDeep = false;
    m_broken = false;
}

// Undoes whatever a rule can change: a new member that rules write to needs a place in Before and
// a line here, or a tag read as text would leave its mark.
void TreeBuilder::takeBackTag()
{
    m_elements.takeBackChanges();
    m_mode = m_before.mode;
    m_form = m_before.form;
    m_nextId = m_before.nextId;
    m_found.built = m_before.built;
    m_found.elements = m_before.elements;
    m_found.forgetting.resize(m_before.forgetting);
    m_found.rawNoscripts.resize(m_before.rawNoscripts);
    m_formAt = m_before.formAt;
    m_found.formEnds.resize(m_before.formEnds);
    // Reset rather than restored: the run uses up both of these before it gives the next tag, so
    // none was pending when this one began.
    m_raw.reset();
    m_skipLineFeed = false;
    m_tooDeep = false;
    m_broken = false;
}

} // namespace

TypedParse::TypedParse(const QString &typed)
{
    // The builder lives for this statement only; what it found stays in m_found.
    TreeBuilder(typed, m_found).run();
}
