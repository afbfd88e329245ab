#include "TypedFragment.h"

#include "GumboTree.h"
#include "ShownAttributes.h"
#include "TypedParse.h"
#include "TypedToken.h"

#include <QByteArray>

#include <algorithm>
#include <optional>

namespace {

using Segment = TypedFragment::Segment;
using Blocks = TypedFragment::Blocks;

// The typed text stands in a body of its own: a page without a doctype, as
// the site's pages are (quirks mode: a paragraph holds a table), after
// something of the page (a frameset typed first must not take its place).
const QByteArray BodyStart = QByteArrayLiteral("<body><wbr>");
constexpr qsizetype BodyStartElements = 1;

// "<" made text for the parser: a character that changes no state of its.
constexpr QChar NoTag = QLatin1Char('_');

// The name the parser, which runs no scripts, is given for a <noscript>
// whose content a browser that runs them reads as raw text: the parser
// reads a <noembed>'s alike.  As long as "noscript", so that every place
// of the text keeps its character.
const QString RawNoscriptName = QStringLiteral("noembed ");

// What the parser is given of the typed text: the tags it is to read as
// text made text, the <noscript> tags that hold raw text renamed, the
// attributes it need not be shown blanked.
QString parsedText(const QString &typed, const TypedParse::Found &found)
{
    QString parsed = typed;
    ShownAttributes::blank(parsed, found.unshownAttributes);
    for (const qsizetype at : found.readAsText)
        parsed[at] = NoTag;
    for (const qsizetype at : found.rawNoscripts) {
        const qsizetype name = at + (parsed[at + 1] == QLatin1Char('/') ? 2 : 1);
        parsed.replace(name, RawNoscriptName.size(), RawNoscriptName);
    }
    return parsed;
}

// The parsed text in UTF-8 after the body's start, and for every byte the
// index in the typed text of the character it belongs to (-1: none typed).
struct Source
{
    QByteArray bytes = BodyStart;
    std::vector<qsizetype> indexes;

    explicit Source(const QString &parsed)
    {
        bytes.reserve(BodyStart.size() + parsed.size() * 3);
        indexes.reserve(size_t(BodyStart.size() + parsed.size() * 3 + 1));
        indexes.assign(size_t(BodyStart.size()), -1);
        for (qsizetype i = 0; i < parsed.size();) {
            char32_t code = parsed[i].unicode();
            qsizetype units = 1;
            if (QChar::isHighSurrogate(code) && i + 1 < parsed.size() && parsed[i + 1].isLowSurrogate()) {
                code = QChar::surrogateToUcs4(parsed[i], parsed[i + 1]);
                units = 2;
            } else if (QChar::isSurrogate(code)) {
                code = QChar::ReplacementCharacter;
            }
            const qsizetype before = bytes.size();
            appendUtf8(code);
            indexes.insert(indexes.end(), size_t(bytes.size() - before), i);
            i += units;
        }
        indexes.push_back(parsed.size());
    }

    void appendUtf8(char32_t code)
    {
        if (code < 0x80) {
            bytes += char(code);
        } else if (code < 0x800) {
            bytes += char(0xC0 | (code >> 6));
            bytes += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            bytes += char(0xE0 | (code >> 12));
            bytes += char(0x80 | ((code >> 6) & 0x3F));
            bytes += char(0x80 | (code & 0x3F));
        } else {
            bytes += char(0xF0 | (code >> 18));
            bytes += char(0x80 | ((code >> 12) & 0x3F));
            bytes += char(0x80 | ((code >> 6) & 0x3F));
            bytes += char(0x80 | (code & 0x3F));
        }
    }

    qsizetype indexOf(const char *at) const { return indexes[size_t(at - bytes.constData())]; }
    qsizetype indexOf(unsigned offset) const { return indexes[offset]; }
    bool typed(const GumboStringPiece &piece) const { return piece.length > 0 && indexOf(piece.data) >= 0; }
    qsizetype endOf(const GumboStringPiece &piece) const { return indexOf(piece.data + piece.length); }
    qsizetype typedSize() const { return indexes.back(); }
};

bool isRawText(const GumboElement &element)
{
    if (element.tag_namespace != GUMBO_NAMESPACE_HTML)
        return false;
    switch (element.tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_PLAINTEXT:
        return true;
    default:
        return false;
    }
}

bool isHtml(const GumboElement &element, GumboTag tag)
{
    return element.tag_namespace == GUMBO_NAMESPACE_HTML && element.tag == tag;
}

QString gumboNameOf(const GumboElement &element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromLatin1(gumbo_normalized_tagname(element.tag));
    GumboStringPiece name = element.original_tag;
    gumbo_tag_from_original_text(&name);
    return QString::fromUtf8(name.data, qsizetype(name.length)).toLower();
}

Blocks blocksIn(const GumboElement *block)
{
    return block ? Blocks{true, !TypedMarkup::holdsOnlyBlocks(gumboNameOf(*block))} : Blocks{};
}

// The parse's tree, read into the places of the typed text it covers:
// tags, comments, raw texts.  Iteratively: the tree is as deep as the text
// nests.
class TreeReading
{
public:
    TreeReading(const QString &typed, const Source &source, const TypedParse::Found &found)
        : m_typed(typed)
        , m_source(source)
        , m_found(found)
    {
    }

    void read(const GumboNode &body)
    {
        std::vector<Visit> pending;
        pushChildren(pending, {&body, nullptr, false, false});
        while (!pending.empty()) {
            const Visit visit = pending.back();
            pending.pop_back();
            if (visit.node->type == GUMBO_NODE_COMMENT || visit.node->type == GUMBO_NODE_CDATA) {
                if (!visit.countedOnly)
                    readText(*visit.node);
                continue;
            }
            ++elements;
            if (visit.countedOnly)
                pushChildren(pending, visit);
            else if (const std::optional<Visit> inside = readElement(visit))
                pushChildren(pending, *inside);
        }
    }

    // The places found, in the order of the tree.
    std::vector<Segment> places;
    // The elements left open at the end, and where they opened.
    std::vector<std::pair<qsizetype, TypedFragment::Closing>> open;
    // The raw text of every <noscript>: where it starts and ends.
    std::vector<std::pair<qsizetype, qsizetype>> rawNoscriptTexts;
    // The content and end tag of every outermost picture or formula.
    std::vector<std::pair<qsizetype, qsizetype>> foreignTexts;
    std::vector<TypedFragment::ClosedElsewhere> closedElsewhere;
    bool opensBlocks = false;
    // The elements in the body, the one before the text's included.
    qsizetype elements = 0;

private:
    struct Visit
    {
        const GumboNode *node;
        // The innermost block around the node, and whether an element of a
        // picture or formula (SVG, MathML) is.
        const GumboElement *block;
        bool inForeign;
        // It stands in raw text, where only what the parser reopened
        // stands: counted, as built, but not written.
        bool countedOnly;
    };

    // How the parser ended an element.
    enum class Ending { ByItsTag, AtTextEnd, ByAnother };

    // What the reading of an element with a typed start tag needs to know
    // of it.
    struct ElementRead
    {
        const GumboElement *element = nullptr;
        QString name;
        TypedMarkup::TagKind shows = TypedMarkup::TagKind::Inline;
        // The innermost block around it, and around what it holds.
        const GumboElement *around = nullptr;
        const GumboElement *block = nullptr;
        // It is, or stands in, an element of a picture or a formula; it is
        // the outermost such.
        bool foreign = false;
        bool outermostForeign = false;
        Ending ending = Ending::ByItsTag;
        // Where what it holds starts, and where it was closed.
        qsizetype contentStart = 0;
        qsizetype closedAt = 0;
    };

    // The children of an element read from inside it, last first: the
    // first is read first.
    static void pushChildren(std::vector<Visit> &pending, const Visit &parent)
    {
        const GumboVector &children = parent.node->v.element.children;
        for (unsigned i = children.length; i-- > 0;) {
            const auto &node = *static_cast<const GumboNode *>(children.data[i]);
            if (node.type == GUMBO_NODE_COMMENT || node.type == GUMBO_NODE_CDATA || node.type == GUMBO_NODE_ELEMENT
                || node.type == GUMBO_NODE_TEMPLATE)
                pending.push_back({&node, parent.block, parent.inForeign, parent.countedOnly});
        }
    }

    void readText(const GumboNode &node)
    {
        const GumboStringPiece &text = node.v.text.original_text;
        if (!m_source.typed(text))
            return;
        const qsizetype start = m_source.indexOf(text.data);
        const qsizetype end = m_source.endOf(text);
        const bool closed = node.type == GUMBO_NODE_CDATA
                                ? QStringView(m_typed).mid(start, end - start).endsWith(QLatin1String("]]>"))
                                      && end - start >= qsizetype(sizeof("<![CDATA[]]>") - 1)
                                : TypedToken::at(m_typed, start).end == end;
        places.push_back({closed ? Segment::Kind::Markup : Segment::Kind::ShownMarkup, start, end});
    }

    // Reads an element's tags; what to read inside it, if anything.
    std::optional<Visit> readElement(const Visit &visit)
    {
        const GumboNode &node = *visit.node;
        const GumboElement &element = node.v.element;
        // An end tag that closes nothing makes an element of its own: "</br>"
        // the break its author meant, "</p>" an empty paragraph, a blank
        // line nobody typed.
        if ((node.parse_flags & GUMBO_INSERTION_CONVERTED_FROM_END_TAG) && element.tag != GUMBO_TAG_BR)
            return std::nullopt;
        const bool typedStart = m_source.typed(element.original_tag);
        const GumboElement *block =
            TypedMarkup::kindOf(gumboNameOf(element)) == TypedMarkup::TagKind::Block ? &element : visit.block;
        if (!typedStart) {
            readEndTag(element, visit.block);
            return Visit{&node, block, visit.inForeign, false};
        }
        const ElementRead read = describe(node, visit);
        readStartTag(read);
        readEndTag(element, visit.block);
        readFormEnd(read);
        noteEnding(node, read);
        if (isRawText(element)) {
            readRawText(read);
            return Visit{&node, read.block, read.foreign, true};
        }
        if (read.outermostForeign)
            readForeign(read);
        return Visit{&node, read.block, read.foreign, false};
    }

    ElementRead describe(const GumboNode &node, const Visit &visit) const
    {
        ElementRead read;
        read.element = &node.v.element;
        read.name = nameOf(*read.element);
        read.shows = TypedMarkup::kindOf(read.name);
        read.around = visit.block;
        read.block = read.shows == TypedMarkup::TagKind::Block ? read.element : visit.block;
        read.foreign = visit.inForeign || read.element->tag_namespace != GUMBO_NAMESPACE_HTML;
        read.outermostForeign = read.foreign && !visit.inForeign;
        read.ending = endingOf(node);
        read.contentStart = m_source.endOf(read.element->original_tag);
        read.closedAt = read.ending == Ending::AtTextEnd ? m_source.typedSize()
                                                         : m_source.indexOf(read.element->end_pos.offset);
        return read;
    }

    Ending endingOf(const GumboNode &node) const
    {
        if (!(node.parse_flags & GUMBO_INSERTION_IMPLICIT_END_TAG))
            return Ending::ByItsTag;
        if (!(node.parse_flags & GUMBO_INSERTION_IMPLIED) && node.v.element.end_pos.offset == unsigned(m_source.bytes.size()))
            return Ending::AtTextEnd;
        return Ending::ByAnother;
    }

    // The name it was typed with: a <noscript> the parser read as a
    // <noembed> keeps its own.
    QString nameOf(const GumboElement &element) const
    {
        if (isHtml(element, GUMBO_TAG_NOEMBED) && m_source.typed(element.original_tag)
            && std::binary_search(m_found.rawNoscripts.begin(), m_found.rawNoscripts.end(),
                                  m_source.indexOf(element.original_tag.data)))
            return QStringLiteral("noscript");
        return gumboNameOf(element);
    }

    void readStartTag(const ElementRead &read)
    {
        const GumboStringPiece &tag = read.element->original_tag;
        Segment start{Segment::Kind::Markup, m_source.indexOf(tag.data), m_source.endOf(tag), read.shows,
                      blocksIn(TypedMarkup::isVoid(read.name) ? read.around : read.block)};
        // A browser never ends <plaintext>: what it would show, as typed,
        // stands in a block that shows it alike and ends.
        if (isHtml(*read.element, GUMBO_TAG_PLAINTEXT))
            start.written = QStringLiteral("<pre") + m_typed.mid(start.start, start.end - start.start).mid(10);
        opensBlocks = opensBlocks || read.shows == TypedMarkup::TagKind::Block;
        places.push_back(start);
    }

    void readEndTag(const GumboElement &element, const GumboElement *around)
    {
        const GumboStringPiece &tag = element.original_end_tag;
        if (m_source.typed(tag))
            places.push_back({Segment::Kind::Markup, m_source.indexOf(tag.data), m_source.endOf(tag),
                              TypedMarkup::kindOf(nameOf(element)), blocksIn(around)});
    }

    // The end tag that closed a form, which the parse does not keep (it
    // takes the form out of what is open wherever it stands): without it a
    // browser would keep the form open over what follows.
    void readFormEnd(const ElementRead &read)
    {
        if (!isHtml(*read.element, GUMBO_TAG_FORM) || m_source.typed(read.element->original_end_tag))
            return;
        const qsizetype start = m_source.indexOf(read.element->original_tag.data);
        const auto found = std::lower_bound(m_found.formEnds.begin(), m_found.formEnds.end(), start,
                                            [](const auto &form, qsizetype at) { return form.first < at; });
        if (found == m_found.formEnds.end() || found->first != start)
            return;
        const TypedToken endTag = TypedToken::at(m_typed, found->second);
        places.push_back({Segment::Kind::Markup, found->second, endTag.end, read.shows, blocksIn(read.around)});
    }

    // What closes an element the parser closed otherwise than by its end
    // tag, written where the parser closed it.
    void noteEnding(const GumboNode &node, const ElementRead &read)
    {
        if (read.ending == Ending::ByItsTag)
            return;
        // What closes an element of a picture or a formula stands in it.
        const TypedFragment::Closing closing{closingOf(read), read.foreign ? TypedMarkup::TagKind::Silent : read.shows,
                                             blocksIn(read.around)};
        if (read.ending == Ending::AtTextEnd)
            open.emplace_back(openedAt(node), closing);
        else
            closedElsewhere.push_back({read.closedAt, openedAt(node), closing});
    }

    // What a picture or a formula holds, up to its end tag, is written as
    // typed: a tag of the page's own there would end it.
    void readForeign(const ElementRead &read)
    {
        const GumboStringPiece &endTag = read.element->original_end_tag;
        foreignTexts.emplace_back(read.contentStart, read.ending == Ending::ByItsTag && m_source.typed(endTag)
                                                         ? m_source.endOf(endTag)
                                                         : read.closedAt);
    }

    void readRawText(const ElementRead &read)
    {
        const Segment::Kind raw =
            isHtml(*read.element, GUMBO_TAG_PLAINTEXT) ? Segment::Kind::ShownRawText : Segment::Kind::RawText;
        const GumboStringPiece &endTag = read.element->original_end_tag;
        const qsizetype end = m_source.typed(endTag) ? m_source.indexOf(endTag.data) : m_typed.size();
        places.push_back({raw, read.contentStart, end});
        if (read.name == QLatin1String("noscript"))
            rawNoscriptTexts.emplace_back(read.contentStart, end);
    }

    // Where the parser opened an element: at its start tag, or, for a
    // formatting element it reopened, where what it holds starts (past the
    // others it reopened there, in it).
    qsizetype openedAt(const GumboNode &node) const
    {
        const GumboNode *opened = &node;
        while (isReopened(*opened) && opened->v.element.children.length > 0)
            opened = static_cast<const GumboNode *>(opened->v.element.children.data[0]);
        const GumboSourcePosition &start = opened->type == GUMBO_NODE_ELEMENT || opened->type == GUMBO_NODE_TEMPLATE
                                               ? opened->v.element.start_pos
                                               : opened->v.text.start_pos;
        return m_source.indexOf(start.offset);
    }

    static bool isReopened(const GumboNode &node)
    {
        return (node.type == GUMBO_NODE_ELEMENT || node.type == GUMBO_NODE_TEMPLATE)
               && (node.parse_flags
                   & (GUMBO_INSERTION_RECONSTRUCTED_FORMATTING_ELEMENT | GUMBO_INSERTION_ADOPTION_AGENCY_CLONED));
    }

    QString closingOf(const ElementRead &read) const
    {
        if (isHtml(*read.element, GUMBO_TAG_PLAINTEXT))
            return QStringLiteral("</pre>");
        // A script's text that opens "<!--" may leave a browser reading
        // on past "</script>"; "-->" on a line of its own returns it, and
        // is a comment to the script.
        if (isHtml(*read.element, GUMBO_TAG_SCRIPT)
            && QStringView(m_typed).mid(read.contentStart, read.closedAt - read.contentStart).contains(QLatin1String("<!--")))
            return QStringLiteral("\n--></script>");
        return QStringLiteral("</") + read.name + QLatin1Char('>');
    }

    const QString &m_typed;
    const Source &m_source;
    const TypedParse::Found &m_found;
};

// Every place once, in the order of the text, the kept one where tags were
// read twice (a formatting element the parser reopens has its first start
// tag).
std::vector<Segment> everyPlaceOnce(std::vector<Segment> places)
{
    std::stable_sort(places.begin(), places.end(), [](const Segment &a, const Segment &b) { return a.start < b.start; });
    std::vector<Segment> unique;
    for (Segment &place : places) {
        if (!unique.empty() && unique.back().start == place.start && unique.back().end == place.end) {
            if (place.kind == Segment::Kind::Markup)
                unique.back().kind = Segment::Kind::Markup;
        } else if (unique.empty() || place.start >= unique.back().end) {
            unique.push_back(std::move(place));
        }
    }
    return unique;
}

} // namespace

TypedFragment::TypedFragment(const QString &typed)
    : m_escapes(size_t(typed.size()), false)
{
    const TypedParse parse(typed);
    const TypedParse::Found &found = parse.found();
    readAsText(found.readAsText);
    m_forgetting = found.forgetting;
    const Source source(parsedText(typed, found));
    const GumboTree tree(source.bytes);
    TreeReading reading(typed, source, found);
    if (const GumboNode *body = tree.body())
        reading.read(*body);
    m_opensBlocks = reading.opensBlocks;
    m_parseCost = {tree.figures().peakBytes, tree.figures().blocks, reading.elements - BodyStartElements,
                   found.elements, found.cutAt};

    placeSegments(typed, everyPlaceOnce(std::move(reading.places)), std::move(reading.closedElsewhere));
    markForeign(reading.foreignTexts);
    escapeRawNoscripts(typed, reading.rawNoscriptTexts);
    // The element opened last is closed first (one placed before a table
    // is opened after it); of those opened at one place, the innermost.
    std::reverse(reading.open.begin(), reading.open.end());
    std::stable_sort(reading.open.begin(), reading.open.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[opened, closing] : reading.open)
        m_closings.push_back(closing);
}

void TypedFragment::readAsText(const std::vector<qsizetype> &places)
{
    for (const qsizetype at : places)
        m_escapes[size_t(at)] = true;
}

void TypedFragment::placeSegments(const QString &typed, std::vector<Segment> places,
                                  std::vector<ClosedElsewhere> closed)
{
    // The end tags a browser needs where the parser closed elements by
    // itself at a token the page does not get, the innermost first.
    std::stable_sort(closed.begin(), closed.end(), [](const ClosedElsewhere &a, const ClosedElsewhere &b) {
        return a.at != b.at ? a.at < b.at : a.opened > b.opened;
    });
    auto markupAt = [&](qsizetype at) {
        const auto found = std::lower_bound(places.begin(), places.end(), at,
                                            [](const Segment &place, qsizetype start) { return place.start < start; });
        return found != places.end() && found->start == at && found->kind == Segment::Kind::Markup;
    };
    qsizetype reached = 0;
    auto next = closed.begin();
    auto closeUpTo = [&](qsizetype end) {
        for (; next != closed.end() && next->at <= end; ++next) {
            if (next->at < reached || markupAt(next->at))
                continue;
            addGap(typed, reached, next->at);
            m_segments.push_back({Segment::Kind::Markup, next->at, next->at, next->closing.tagKind,
                                  next->closing.after, next->closing.text});
            reached = next->at;
        }
    };
    for (Segment &place : places) {
        closeUpTo(place.start);
        addGap(typed, reached, place.start);
        m_segments.push_back(std::move(place));
        reached = m_segments.back().end;
    }
    closeUpTo(typed.size());
    addGap(typed, reached, typed.size());
}

bool TypedFragment::forgetsFormatting(qsizetype at) const
{
    return std::binary_search(m_forgetting.begin(), m_forgetting.end(), at);
}

void TypedFragment::addGap(const QString &typed, qsizetype from, qsizetype to)
{
    // What the parse covers with no place of its own is text and the tags
    // it left out, and at the end a tag or a comment never closed.
    qsizetype text = from;
    auto add = [&](Segment segment) {
        if (text < segment.start)
            m_segments.push_back({Segment::Kind::Text, text, segment.start});
        text = segment.end;
        m_segments.push_back(std::move(segment));
    };
    for (qsizetype at = typed.indexOf(QLatin1Char('<'), from); at >= 0 && at < to;
         at = typed.indexOf(QLatin1Char('<'), at + 1)) {
        if (m_escapes[size_t(at)])
            continue;
        const TypedToken token = TypedToken::at(typed, at);
        if (token.kind == TypedToken::Kind::Text) {
            // Text only as the text ends there ("<", "</"): before an end
            // tag written after it, a tag or a comment.
            if (typed.size() - at <= 2 && typed.indexOf(QLatin1Char('>'), at) < 0)
                m_escapes[size_t(at)] = true;
            continue;
        }
        if (token.complete() && token.end <= to) {
            // A "<" typed before it would start a tag with what follows it.
            if (at > 0 && typed[at - 1] == QLatin1Char('<'))
                m_escapes[size_t(at - 1)] = true;
            // An end tag that makes the parser forget a formatting element
            // does so in a browser too: without it, the browser reopens
            // the element further on.
            if (token.kind == TypedToken::Kind::EndTag && forgetsFormatting(at))
                add({Segment::Kind::Markup, at, token.end, TypedMarkup::kindOf(token.name), {}});
            else
                add({Segment::Kind::LeftOut, at, token.end});
            at = token.end - 1;
        } else if (!token.complete() && to == typed.size()) {
            add({Segment::Kind::ShownMarkup, at, to});
            break;
        } else {
            m_escapes[size_t(at)] = true; // the parser read text there
        }
    }
    if (text < to)
        m_segments.push_back({Segment::Kind::Text, text, to});
}

bool TypedFragment::needsNoMending() const
{
    if (!m_closings.empty() || m_parseCost.cutAt >= 0 || std::find(m_escapes.begin(), m_escapes.end(), true) != m_escapes.end())
        return false;
    return std::none_of(m_segments.begin(), m_segments.end(), [](const Segment &segment) {
        return segment.kind == Segment::Kind::LeftOut || segment.kind == Segment::Kind::ShownMarkup
               || segment.kind == Segment::Kind::ShownRawText || !segment.written.isEmpty();
    });
}

void TypedFragment::escapeRawNoscripts(const QString &typed,
                                       const std::vector<std::pair<qsizetype, qsizetype>> &texts)
{
    // A browser that runs scripts reads a <noscript>'s content as text up
    // to the first "</noscript"; one that runs none reads it as markup,
    // which must end there too: markup that stands on its own up to there
    // is written as typed, any other as text.  (A <noscript> in it would
    // be left open.)
    for (const auto &[start, end] : texts) {
        const QString content = typed.mid(start, end - start);
        if (!content.contains(QLatin1String("<noscript"), Qt::CaseInsensitive) && TypedFragment(content).needsNoMending())
            continue;
        for (qsizetype at = typed.indexOf(QLatin1Char('<'), start); at >= 0 && at < end;
             at = typed.indexOf(QLatin1Char('<'), at + 1))
            m_escapes[size_t(at)] = true;
    }
}

void TypedFragment::markForeign(std::vector<std::pair<qsizetype, qsizetype>> &texts)
{
    std::sort(texts.begin(), texts.end());
    auto text = texts.begin();
    for (Segment &segment : m_segments) {
        while (text != texts.end() && text->second <= segment.start)
            ++text;
        if (text != texts.end() && text->first <= segment.start && segment.start < text->second) {
            segment.foreign = true;
            if (segment.kind == Segment::Kind::Markup)
                segment.tagKind = TypedMarkup::TagKind::Silent;
        }
    }
}
