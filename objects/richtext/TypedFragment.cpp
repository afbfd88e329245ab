#include "TypedFragment.h"

#include "GumboTree.h"
#include "NestingGuard.h"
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

// The rough reading of the nesting gives the parser room past the bound,
// as it may count a few levels fewer than the parser makes.
constexpr int GuardedNesting = 2 * TypedFragment::MaxNesting;

// "<" made text for the parser: a character that changes no state of its.
constexpr char NoTag = '_';

// The typed text in UTF-8 after the body's start, and for every byte the
// index in the typed text of the character it belongs to (-1: none typed).
struct Source
{
    QByteArray bytes = BodyStart;
    std::vector<qsizetype> indexes;

    Source(const QString &typed, const std::vector<qsizetype> &noTags)
    {
        bytes.reserve(BodyStart.size() + typed.size() * 3);
        indexes.reserve(size_t(BodyStart.size() + typed.size() * 3 + 1));
        indexes.assign(size_t(BodyStart.size()), -1);
        auto noTag = noTags.begin();
        for (qsizetype i = 0; i < typed.size();) {
            char32_t code = typed[i].unicode();
            qsizetype units = 1;
            if (QChar::isHighSurrogate(code) && i + 1 < typed.size() && typed[i + 1].isLowSurrogate()) {
                code = QChar::surrogateToUcs4(typed[i], typed[i + 1]);
                units = 2;
            } else if (QChar::isSurrogate(code)) {
                code = QChar::ReplacementCharacter;
            }
            const qsizetype before = bytes.size();
            if (noTag != noTags.end() && *noTag == i) {
                bytes += NoTag;
                ++noTag;
            } else {
                appendUtf8(code);
            }
            indexes.insert(indexes.end(), size_t(bytes.size() - before), i);
            i += units;
        }
        indexes.push_back(typed.size());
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

QString nameOf(const GumboElement &element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromLatin1(gumbo_normalized_tagname(element.tag));
    GumboStringPiece name = element.original_tag;
    gumbo_tag_from_original_text(&name);
    return QString::fromUtf8(name.data, qsizetype(name.length)).toLower();
}

Blocks blocksIn(const GumboElement *block)
{
    return block ? Blocks{true, !TypedMarkup::holdsOnlyBlocks(nameOf(*block))} : Blocks{};
}

// The parse's tree, read into the places of the typed text it covers:
// tags, comments, raw texts.  Iteratively: the tree is as deep as the text
// nests.
class TreeReading
{
public:
    TreeReading(const QString &typed, const Source &source)
        : m_typed(typed)
        , m_source(source)
    {
    }

    void read(const GumboNode &body)
    {
        std::vector<Visit> pending;
        pushChildren(pending, {&body, 0, nullptr, false, false});
        while (!pending.empty()) {
            const Visit visit = pending.back();
            pending.pop_back();
            if (visit.node->type == GUMBO_NODE_COMMENT || visit.node->type == GUMBO_NODE_CDATA)
                readText(*visit.node);
            else if (const std::optional<Visit> inside = readElement(visit))
                pushChildren(pending, *inside);
        }
    }

    // The places found, in the order of the tree.
    std::vector<Segment> places;
    // The elements left open at the end, and where they opened.
    std::vector<std::pair<qsizetype, TypedFragment::Closing>> open;
    // The content of every outermost <noscript>: where it starts and ends.
    std::vector<std::pair<qsizetype, qsizetype>> noscriptTexts;
    // The content and end tag of every outermost picture or formula.
    std::vector<std::pair<qsizetype, qsizetype>> foreignTexts;
    // The elements closed by a token that closes nothing of its own (as a
    // <select> in a select closes it), and every outermost <noscript>
    // closed by another tag than its own.
    struct Closed
    {
        qsizetype at;
        qsizetype opened;
        TypedFragment::Closing closing;
        // Whatever the tag there: a browser reads the noscript's content
        // as raw text up to its own end tag.
        bool always;
    };
    std::vector<Closed> closedByOthers;
    bool opensBlocks = false;

private:
    struct Visit
    {
        const GumboNode *node;
        int depth;
        // The innermost block around the node, and whether a <noscript> or
        // an element of a picture or formula (SVG, MathML) is.
        const GumboElement *block;
        bool inNoscript;
        bool inForeign;
    };

    // The children of an element read from inside it, last first: the
    // first is read first.
    static void pushChildren(std::vector<Visit> &pending, const Visit &parent)
    {
        const GumboVector &children = parent.node->v.element.children;
        for (unsigned i = children.length; i-- > 0;) {
            const auto &node = *static_cast<const GumboNode *>(children.data[i]);
            if (node.type == GUMBO_NODE_COMMENT || node.type == GUMBO_NODE_CDATA)
                pending.push_back({&node, parent.depth, parent.block, parent.inNoscript, parent.inForeign});
            else if (node.type == GUMBO_NODE_ELEMENT || node.type == GUMBO_NODE_TEMPLATE)
                pending.push_back({&node, parent.depth + 1, parent.block, parent.inNoscript, parent.inForeign});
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
        const Element read{node, visit, m_source};
        if (m_source.typed(element.original_tag))
            readStartTag(read);
        if (m_source.typed(element.original_end_tag))
            places.push_back({read.tags, m_source.indexOf(element.original_end_tag.data),
                              m_source.endOf(element.original_end_tag), read.shows, blocksIn(visit.block)});
        if (!m_source.typed(element.original_tag))
            return Visit{&node, visit.depth, read.block, visit.inNoscript, visit.inForeign};
        // What closes an element of a picture or a formula stands in it.
        const TypedFragment::Closing closing{closingOf(read), read.foreign ? TypedMarkup::TagKind::Silent : read.shows,
                                             blocksIn(visit.block)};
        if (read.kept && read.openAtEnd)
            open.emplace_back(openedAt(node), closing);
        else if (read.kept && !read.closedByItsTag)
            closedByOthers.push_back({read.closedAt, openedAt(node), closing, read.outermostNoscript});
        if (read.outermostNoscript)
            noscriptTexts.emplace_back(read.contentStart, read.closedAt);
        if (isRawText(element)) {
            readRawText(read);
            return std::nullopt;
        }
        if (read.outermostForeign)
            readForeign(read);
        return Visit{&node, visit.depth, read.block, visit.inNoscript || read.outermostNoscript,
                     visit.inForeign || read.outermostForeign};
    }

    // What the reading of an element needs to know of it.
    struct Element
    {
        Element(const GumboNode &of, const Visit &visit, const Source &source)
            : element(of.v.element)
            , name(nameOf(element))
            , kept(visit.depth <= TypedFragment::MaxNesting)
            , tags(kept ? Segment::Kind::Markup : Segment::Kind::ShownMarkup)
            , shows(TypedMarkup::kindOf(name))
            , around(visit.block)
            , block(shows == TypedMarkup::TagKind::Block ? &element : visit.block)
            , outermostNoscript(isHtml(element, GUMBO_TAG_NOSCRIPT) && kept && !visit.inNoscript)
            , foreign(visit.inForeign || element.tag_namespace != GUMBO_NAMESPACE_HTML)
            , outermostForeign(foreign && !visit.inForeign && kept)
            , closedByItsTag(!(of.parse_flags & GUMBO_INSERTION_IMPLICIT_END_TAG))
            , openAtEnd(!closedByItsTag && !(of.parse_flags & GUMBO_INSERTION_IMPLIED)
                        && element.end_pos.offset == unsigned(source.bytes.size()))
            , contentStart(source.typed(element.original_tag) ? source.endOf(element.original_tag) : -1)
            , closedAt(openAtEnd ? source.indexes.back() : source.indexOf(element.end_pos.offset))
        {
        }

        const GumboElement &element;
        const QString name;
        // Nested no deeper than markup is kept.
        const bool kept;
        // What its tags are written as.
        const Segment::Kind tags;
        const TypedMarkup::TagKind shows;
        // The innermost block around it, and around what it holds.
        const GumboElement *around;
        const GumboElement *block;
        const bool outermostNoscript;
        // It is, or stands in, an element of a picture or a formula.
        const bool foreign;
        const bool outermostForeign;
        // Its own end tag closed it, and nothing did.
        const bool closedByItsTag;
        const bool openAtEnd;
        // Where what it holds starts, and where it was closed.
        const qsizetype contentStart;
        const qsizetype closedAt;
    };

    void readStartTag(const Element &read)
    {
        const GumboStringPiece &tag = read.element.original_tag;
        Segment start{read.tags, m_source.indexOf(tag.data), m_source.endOf(tag), read.shows,
                      blocksIn(TypedMarkup::isVoid(read.name) ? read.around : read.block)};
        // A browser never ends <plaintext>: what it would show, as typed,
        // stands in a block that shows it alike and ends.
        if (read.kept && isHtml(read.element, GUMBO_TAG_PLAINTEXT))
            start.written = QStringLiteral("<pre") + m_typed.mid(start.start, start.end - start.start).mid(10);
        opensBlocks = opensBlocks || (read.kept && read.shows == TypedMarkup::TagKind::Block);
        places.push_back(start);
    }

    // What a picture or a formula holds, up to its end tag, is written as
    // typed: a tag of the page's own there would end it.
    void readForeign(const Element &read)
    {
        const GumboStringPiece &endTag = read.element.original_end_tag;
        foreignTexts.emplace_back(read.contentStart, read.closedByItsTag && m_source.typed(endTag)
                                                         ? m_source.endOf(endTag)
                                                         : read.closedAt);
    }

    void readRawText(const Element &read)
    {
        const Segment::Kind raw = !read.kept ? Segment::Kind::ShownMarkup
                                  : isHtml(read.element, GUMBO_TAG_PLAINTEXT) ? Segment::Kind::ShownRawText
                                                                              : Segment::Kind::RawText;
        const GumboStringPiece &endTag = read.element.original_end_tag;
        const qsizetype end = m_source.typed(endTag) ? m_source.indexOf(endTag.data) : m_typed.size();
        places.push_back({raw, read.contentStart, end});
    }

    // Where the parser opened an element: at its start tag, or, for a
    // formatting element it reopened, where what it holds starts.
    qsizetype openedAt(const GumboNode &node) const
    {
        const GumboElement &element = node.v.element;
        const bool reopened =
            node.parse_flags & (GUMBO_INSERTION_RECONSTRUCTED_FORMATTING_ELEMENT | GUMBO_INSERTION_ADOPTION_AGENCY_CLONED);
        if (reopened && element.children.length > 0) {
            const auto &first = *static_cast<const GumboNode *>(element.children.data[0]);
            const GumboSourcePosition &start =
                first.type == GUMBO_NODE_ELEMENT || first.type == GUMBO_NODE_TEMPLATE ? first.v.element.start_pos
                                                                                      : first.v.text.start_pos;
            return m_source.indexOf(start.offset);
        }
        return m_source.indexOf(element.start_pos.offset);
    }

    QString closingOf(const Element &read) const
    {
        if (isHtml(read.element, GUMBO_TAG_PLAINTEXT))
            return QStringLiteral("</pre>");
        // A script's text that opens "<!--" may leave a browser reading
        // on past "</script>"; "-->" on a line of its own returns it, and
        // is a comment to the script.
        if (isHtml(read.element, GUMBO_TAG_SCRIPT) && m_typed.indexOf(QLatin1String("<!--"), read.contentStart) >= 0)
            return QStringLiteral("\n--></script>");
        return QStringLiteral("</") + read.name + QLatin1Char('>');
    }

    const QString &m_typed;
    const Source &m_source;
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
    const std::vector<qsizetype> tooDeep = NestingGuard::tooDeep(typed, GuardedNesting);
    for (const qsizetype at : tooDeep)
        m_escapes[size_t(at)] = true;
    const Source source(typed, tooDeep);
    const GumboTree tree(source.bytes);
    TreeReading reading(typed, source);
    if (const GumboNode *body = tree.body())
        reading.read(*body);
    m_opensBlocks = reading.opensBlocks;

    std::vector<Segment> unique = everyPlaceOnce(std::move(reading.places));
    // The end tags a browser needs where the parser closed elements by
    // itself at a token the page does not get, the innermost first.
    auto &closed = reading.closedByOthers;
    std::stable_sort(closed.begin(), closed.end(), [](const auto &a, const auto &b) {
        return a.at != b.at ? a.at < b.at : a.opened > b.opened;
    });
    auto keptAt = [&](qsizetype at) {
        const auto found = std::lower_bound(unique.begin(), unique.end(), at,
                                            [](const Segment &place, qsizetype start) { return place.start < start; });
        return found != unique.end() && found->start == at && found->kind == Segment::Kind::Markup;
    };
    qsizetype reached = 0;
    auto closeAt = [&](qsizetype at, const TypedFragment::Closing &closing) {
        addGap(typed, reached, at);
        m_segments.push_back({Segment::Kind::Markup, at, at, closing.tagKind, closing.after, closing.text});
        reached = at;
    };
    auto next = closed.begin();
    auto closeUpTo = [&](qsizetype end) {
        for (; next != closed.end() && next->at <= end; ++next)
            if (next->at >= reached && (next->always || !keptAt(next->at)))
                closeAt(next->at, next->closing);
    };
    for (Segment &place : unique) {
        closeUpTo(place.start);
        addGap(typed, reached, place.start);
        m_segments.push_back(std::move(place));
        reached = m_segments.back().end;
    }
    closeUpTo(typed.size());
    addGap(typed, reached, typed.size());

    markForeign(reading.foreignTexts);
    escapeNoscriptEnds(typed, reading.noscriptTexts);
    // The element opened last is closed first (one placed before a table
    // is opened after it).
    std::stable_sort(reading.open.begin(), reading.open.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[opened, closing] : reading.open)
        m_closings.push_back(closing);
}

void TypedFragment::addGap(const QString &typed, qsizetype from, qsizetype to)
{
    // What the parse covers with no place of its own is text and the tags
    // it left out, and at the end a tag or a comment never closed.
    qsizetype text = from;
    auto add = [&](Segment::Kind kind, qsizetype start, qsizetype end) {
        if (text < start)
            m_segments.push_back({Segment::Kind::Text, text, start});
        m_segments.push_back({kind, start, end});
        text = end;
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
            add(Segment::Kind::LeftOut, at, token.end);
            at = token.end - 1;
        } else if (!token.complete() && to == typed.size()) {
            add(Segment::Kind::ShownMarkup, at, to);
            break;
        } else {
            m_escapes[size_t(at)] = true; // the parser read text there
        }
    }
    if (text < to)
        m_segments.push_back({Segment::Kind::Text, text, to});
}

void TypedFragment::escapeNoscriptEnds(const QString &typed,
                                       const std::vector<std::pair<qsizetype, qsizetype>> &noscriptTexts)
{
    // A browser with scripts reads a noscript's content as text up to the
    // first "</noscript": any other is written as text.
    for (const auto &[start, end] : noscriptTexts)
        for (qsizetype at = typed.indexOf(QLatin1String("</noscript"), start, Qt::CaseInsensitive);
             at >= 0 && at < end; at = typed.indexOf(QLatin1String("</noscript"), at + 1, Qt::CaseInsensitive))
            m_escapes[size_t(at)] = true;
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
