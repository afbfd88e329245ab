#include "MeasuringDocument.h"

#include "IndexedRules.h"
#include "MeasuredNumbers.h"
#include "MeasuringWork.h"
#include "ParserInputs.h"
#include "ShortcutWord.h"
#include "StyleRuleIndex.h"
#include "TableGridCost.h"
#include "TableSpans.h"

#include <litehtml/el_cdata.h>
#include <litehtml/el_comment.h>
#include <litehtml/el_space.h>
#include <litehtml/el_text.h>

#include <gumbo.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The parse of the page create is making a document of, on this thread,
// until the engine asks for its root, and where it leaves formatting out.
// The parse is freed once the elements are made of it: the engine styles
// them next, which costs more than the parse for each, and would otherwise
// find no room that the parse freed.
struct PendingPage
{
    GumboOptions options;
    GumboOutput *output;
    int mergedFromDepth;
    // The engine's own style sheet, which every page takes whole.
    const litehtml::css *masterSheet;
};
thread_local PendingPage *pendingPage = nullptr;

void freeParse(PendingPage &page)
{
    if (page.output)
        gumbo_destroy_output(&page.options, page.output);
    page.output = nullptr;
}

// What the engine parses itself: a page of nothing but its root, which
// takeRoot hands it with the page's own content.
const char *const StandIn = "<html></html>";

// Characters the engine lays out one by one, each a word of its own.
constexpr char32_t CjkFirst = 0x4E00;
constexpr char32_t CjkLast = 0x9FCC;

// The root of the page.  The engine's parse of the stand-in page offers it
// that page's empty head and body too, which it does not take.
// Each style sheet is applied to the page through an index of its rules
// (StyleRuleIndex), at a cost counted before: a sheet of the page whose
// rules would cost more than the measurement may spend is left out, and
// the measurement is spent (MeasuringWork); the engine's own sheet is
// always applied, at a cost bounded by each element's.
class PageRoot final : public IndexedRules<litehtml::html_tag>
{
public:
    PageRoot(const std::shared_ptr<litehtml::document> &doc, const litehtml::css *masterSheet)
        : IndexedRules(doc)
        , m_masterSheet(masterSheet)
    {
    }

    bool appendChild(const litehtml::element::ptr &) override { return false; }

    void adopt(const litehtml::element::ptr &child) { html_tag::appendChild(child); }

    void apply_stylesheet(const litehtml::css &sheet) override
    {
        const StyleRuleIndex index(sheet);
        const qint64 cost = costOfRules(index);
        if (&sheet == m_masterSheet)
            MeasuringWork::charge(cost);
        else if (!MeasuringWork::affords(cost))
            return;
        const StyleRuleIndex::Scope scope(index);
        IndexedRules::apply_stylesheet(sheet);
    }

    // The engine builds the grids of the page's tables here, once styled: a
    // page whose grids would cost more than the measurement may spend builds
    // none, and is given its bound height.
    void init() override
    {
        if (MeasuringWork::affords(TableGridCost::of(shared_from_this())))
            IndexedRules::init();
    }

private:
    qint64 costOfRules(const StyleRuleIndex &index)
    {
        qint64 cost = 0;
        std::vector<litehtml::element::ptr> pending{shared_from_this()};
        while (!pending.empty()) {
            const litehtml::element::ptr element = pending.back();
            pending.pop_back();
            cost += index.costFor(*element);
            for (size_t i = 0; i < element->get_children_count(); ++i)
                pending.push_back(element->get_child(int(i)));
        }
        return cost;
    }

    const litehtml::css *m_masterSheet;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The character whose UTF-8 starts at text[at], and its length.
char32_t characterAt(const char *text, size_t at, size_t &length)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? byte : byte & (0x3F >> (length - 1));
    for (size_t i = 1; i < length && text[at + i]; ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return code;
}

// Whether a formatting element sets nothing its parent may not set too:
// its tag and name attributes alone (which no style sheet picks).
bool onlyNamed(const GumboElement &element)
{
    for (unsigned i = 0; i < element.attributes.length; ++i) {
        const auto *attribute = static_cast<const GumboAttribute *>(element.attributes.data[i]);
        if (std::strcmp(attribute->name, "id") != 0 && std::strcmp(attribute->name, "class") != 0)
            return false;
    }
    return true;
}

// Whether element, its parent's only child, changes nothing its parent
// does not: formatting of the same tag, whose style sets properties its
// text inherits with the same values (not a size relative to the
// parent's, nor a shift of the baseline).
bool repeatsParent(const GumboElement &parent, const GumboElement &element)
{
    switch (element.tag) {
    case GUMBO_TAG_B:
    case GUMBO_TAG_STRONG:
    case GUMBO_TAG_I:
    case GUMBO_TAG_EM:
    case GUMBO_TAG_U:
    case GUMBO_TAG_S:
    case GUMBO_TAG_STRIKE:
        break;
    default:
        return false;
    }
    return parent.tag == element.tag && parent.children.length == 1 && onlyNamed(parent) && onlyNamed(element);
}

// Whether element sets nothing but what a font tag's attributes set, each
// whatever its parent sets: a face, a colour, a size (relative sizes are
// relative to the browser's default, never to the parent's).
bool onlyFontAttributes(const GumboElement &element)
{
    for (unsigned i = 0; i < element.attributes.length; ++i) {
        const char *name = static_cast<const GumboAttribute *>(element.attributes.data[i])->name;
        if (std::strcmp(name, "face") != 0 && std::strcmp(name, "color") != 0 && std::strcmp(name, "size") != 0)
            return false;
    }
    return true;
}

// Whether element, a font tag that is its font tag parent's only child,
// gives its content all its parent gives it but what it sets again: the
// parent with the element's attributes set over its own is the one the
// content needs (a face reopened in every paragraph, the parser nesting
// the faces of all the paragraphs before).
bool foldsIntoParentFont(const GumboElement &parent, const GumboElement &element)
{
    return parent.tag == GUMBO_TAG_FONT && element.tag == GUMBO_TAG_FONT && parent.children.length == 1
           && onlyFontAttributes(parent) && onlyFontAttributes(element);
}

class TreeBuilder
{
public:
    TreeBuilder(const std::shared_ptr<litehtml::document> &doc, int mergedFromDepth, const litehtml::css *masterSheet)
        : m_doc(doc)
        , m_mergedFromDepth(mergedFromDepth)
        , m_masterSheet(masterSheet)
    {
    }

    std::shared_ptr<litehtml::element> root(GumboNode *html)
    {
        auto root = std::make_shared<PageRoot>(m_doc, m_masterSheet);
        root->set_tagName("html");
        for (const auto &[name, value] : attributesOf(html->v.element))
            root->set_attr(name.c_str(), value.c_str());
        qint64 made = 0;
        const auto adopt = [&root, &made](const litehtml::element::ptr &child) {
            root->adopt(child);
            ++made;
        };
        addChildren({&html->v.element, root, true, 1}, adopt);
        while (!m_pending.empty()) {
            const Pending next = m_pending.back();
            m_pending.pop_back();
            const auto append = [&next, &made](const litehtml::element::ptr &child) {
                next.parent->appendChild(child);
                ++made;
            };
            addChildren(next, append);
        }
        MeasuringWork::charge(MeasuringWork::ElementMade * made);
        return root;
    }

private:
    // An element whose children are still to be made, the depth they
    // stand at below the root, and the element they are added to: its
    // own, or the one its content stands in where it is left out.
    struct Pending
    {
        GumboElement *node;
        litehtml::element::ptr parent;
        bool textInWords;
        int depth;
    };

    static litehtml::string_map attributesOf(const GumboElement &element)
    {
        litehtml::string_map attributes;
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const auto *attribute = static_cast<const GumboAttribute *>(element.attributes.data[i]);
            attributes[attribute->name] = attribute->value;
        }
        return attributes;
    }

    // The attributes the engine is given of an element: its numbers as a
    // browser reads them (MeasuredNumbers), a cell's spans as the
    // browser's table has them (TableSpans); spans mean nothing elsewhere.
    litehtml::string_map measuredAttributesOf(GumboElement &element)
    {
        litehtml::string_map attributes = attributesOf(element);
        const std::string tag = tagOf(element);
        for (auto it = attributes.begin(); it != attributes.end();) {
            if (it->first == "style") {
                it->second = MeasuredNumbers::measuredCss(it->second);
                ++it;
                continue;
            }
            MeasuredNumbers::Attribute measured = MeasuredNumbers::measuredAttribute(tag, it->first, it->second);
            if (measured.reading == MeasuredNumbers::Attribute::Reading::Dropped) {
                it = attributes.erase(it);
                continue;
            }
            if (measured.reading == MeasuredNumbers::Attribute::Reading::Replaced)
                it->second = std::move(measured.value);
            ++it;
        }
        const bool cell = element.tag == GUMBO_TAG_TD || element.tag == GUMBO_TAG_TH;
        const TableSpans::Spans *spans = cell ? m_tableSpans.of(element) : nullptr;
        attributes.erase("colspan");
        attributes.erase("rowspan");
        if (spans) {
            attributes["colspan"] = std::to_string(spans->colspan);
            attributes["rowspan"] = std::to_string(spans->rowspan);
        }
        return attributes;
    }

    // The element's tag as the engine names it: an unknown tag by the name
    // typed; "" for none.
    static std::string tagOf(GumboElement &element)
    {
        const char *known = gumbo_normalized_tagname(element.tag);
        if (known[0])
            return known;
        GumboStringPiece typed = element.original_tag;
        if (!typed.data || typed.length == 0)
            return {};
        gumbo_tag_from_original_text(&typed);
        return std::string(typed.data, typed.length);
    }

    bool mayMerge(const GumboElement &parent, const GumboElement &element, int depth) const
    {
        return m_mergedFromDepth != MeasuringDocument::KeepsAllElements && depth >= m_mergedFromDepth
               && (repeatsParent(parent, element) || foldsIntoParentFont(parent, element));
    }

    // Makes the children of pending's element, in order, hands each to add,
    // and keeps the elements among them for their own children.  Text is
    // cut into words and blanks, as the engine lays it out, unless it is a
    // script's.
    template <class Add>
    void addChildren(const Pending &pending, const Add &add)
    {
        GumboElement &element = *pending.node;
        const bool textInWords = pending.textInWords;
        const GumboVector &children = element.children;
        const size_t firstPending = m_pending.size();
        for (unsigned i = 0; i < children.length; ++i) {
            GumboNode &node = *static_cast<GumboNode *>(children.data[i]);
            switch (node.type) {
            case GUMBO_NODE_ELEMENT: {
                if (mayMerge(element, node.v.element, pending.depth)) {
                    // A font tag sets what it sets over its parent's.
                    if (foldsIntoParentFont(element, node.v.element))
                        for (const auto &[name, value] : measuredAttributesOf(node.v.element))
                            pending.parent->set_attr(name.c_str(), value.c_str());
                    m_pending.push_back({&node.v.element, pending.parent, textInWords, pending.depth});
                    break;
                }
                const std::string tag = tagOf(node.v.element);
                if (tag.empty())
                    break;
                if (isHtml(node.v.element, GUMBO_TAG_TABLE))
                    m_tableSpans.addTable(node.v.element);
                const litehtml::element::ptr child =
                    m_doc->create_element(tag.c_str(), measuredAttributesOf(node.v.element));
                add(child);
                m_pending.push_back({&node.v.element, child, textInWords && tag != "script", pending.depth + 1});
                break;
            }
            case GUMBO_NODE_TEXT:
                if (element.tag == GUMBO_TAG_STYLE)
                    addText(MeasuredNumbers::measuredCss(node.v.text.text).c_str(), add, textInWords);
                else
                    addText(node.v.text.text, add, textInWords);
                break;
            case GUMBO_NODE_WHITESPACE:
                for (const char *c = node.v.text.text; *c; ++c)
                    add(std::make_shared<ShortcutWord<litehtml::el_space>>(std::string(1, *c).c_str(), m_doc));
                break;
            case GUMBO_NODE_COMMENT:
                add(withData<litehtml::el_comment>(node.v.text.text));
                break;
            case GUMBO_NODE_CDATA:
                add(withData<litehtml::el_cdata>(node.v.text.text));
                break;
            default:
                // A template's content is no part of the page.
                break;
            }
        }
        // The first child's children are made first.
        std::reverse(m_pending.begin() + std::ptrdiff_t(firstPending), m_pending.end());
    }

    template <class Node>
    litehtml::element::ptr withData(const char *text)
    {
        auto node = std::make_shared<Node>(m_doc);
        node->set_data(text);
        return node;
    }

    template <class Add>
    void addText(const char *text, const Add &add, bool inWords)
    {
        if (!inWords) {
            add(std::make_shared<ShortcutWord<litehtml::el_text>>(text, m_doc));
            return;
        }
        std::string word;
        const auto endWord = [&] {
            if (!word.empty())
                add(std::make_shared<ShortcutWord<litehtml::el_text>>(word.c_str(), m_doc));
            word.clear();
        };
        for (size_t at = 0; text[at];) {
            size_t length = 1;
            const char32_t c = characterAt(text, at, length);
            if (c < 0x80 && isBlank(char(c))) {
                endWord();
                add(std::make_shared<ShortcutWord<litehtml::el_space>>(std::string(1, char(c)).c_str(), m_doc));
            } else if (c >= CjkFirst && c <= CjkLast) {
                endWord();
                add(std::make_shared<ShortcutWord<litehtml::el_text>>(std::string(text + at, length).c_str(), m_doc));
            } else {
                word.append(text + at, length);
            }
            at += length;
        }
        endWord();
    }

    static bool isHtml(const GumboElement &element, GumboTag tag)
    {
        return element.tag_namespace == GUMBO_NAMESPACE_HTML && element.tag == tag;
    }

    std::shared_ptr<litehtml::document> m_doc;
    int m_mergedFromDepth;
    const litehtml::css *m_masterSheet;
    std::vector<Pending> m_pending;
    TableSpans m_tableSpans;
};

} // namespace

namespace MeasuringDocument {

litehtml::document::ptr create(const QByteArray &html, litehtml::document_container &container,
                               litehtml::context &context, int mergedFromDepth)
{
    MeasuringWork::start(html.size());
    PendingPage page{kGumboDefaultOptions, nullptr, mergedFromDepth, &context.master_css()};
    page.options.max_errors = 0;
    ParserInputs::handed(html);
    page.output = gumbo_parse_with_options(&page.options, html.constData(), size_t(html.size()));
    pendingPage = &page;
    litehtml::document::ptr doc = litehtml::document::createFromUTF8(StandIn, &container, &context);
    pendingPage = nullptr;
    freeParse(page);
    return doc;
}

std::shared_ptr<litehtml::element> takeRoot(const char *tagName, const std::shared_ptr<litehtml::document> &doc)
{
    if (!pendingPage || !pendingPage->output || !tagName || std::strcmp(tagName, "html") != 0)
        return nullptr;
    PendingPage &page = *pendingPage;
    std::shared_ptr<litehtml::element> root = TreeBuilder(doc, page.mergedFromDepth, page.masterSheet).root(page.output->root);
    freeParse(page);
    return root;
}

} // namespace MeasuringDocument
