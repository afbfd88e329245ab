/*
 * Holds the state of an HTML parse as two lists of elements and one of template modes, and logs
 * what is done to them so that it can be undone. Pushes and pops of open elements go through
 * insert and erase, which write the log and leave the work to attach and detach; these two keep
 * the set of open ids and the count of templates in step with the stack. A caller starts a round
 * with beginChanges, makes its changes, looks at broken() and, if need be, calls takeBackChanges.
 * The searches walk from the newest element down, except firstSpecialAbove.
 */
#include "OpenElements.h"

namespace {

// The parser's special elements, by name: where it stops looking for the
// element an end tag closes, or the item before an item.
const QSet<QString> SpecialElements = {
    QStringLiteral("address"),  QStringLiteral("applet"),     QStringLiteral("area"),     QStringLiteral("article"),
    QStringLiteral("aside"),    QStringLiteral("base"),       QStringLiteral("basefont"), QStringLiteral("bgsound"),
    QStringLiteral("blockquote"), QStringLiteral("body"),     QStringLiteral("br"),       QStringLiteral("button"),
    QStringLiteral("caption"),  QStringLiteral("center"),     QStringLiteral("col"),      QStringLiteral("colgroup"),
    QStringLiteral("dd"),       QStringLiteral("details"),    QStringLiteral("dir"),      QStringLiteral("div"),
    QStringLiteral("dl"),       QStringLiteral("dt"),         QStringLiteral("embed"),    QStringLiteral("fieldset"),
    QStringLiteral("figcaption"), QStringLiteral("figure"),   QStringLiteral("footer"),   QStringLiteral("form"),
    QStringLiteral("frame"),    QStringLiteral("frameset"),   QStringLiteral("h1"),       QStringLiteral("h2"),
    QStringLiteral("h3"),       QStringLiteral("h4"),         QStringLiteral("h5"),       QStringLiteral("h6"),
    QStringLiteral("head"),     QStringLiteral("header"),     QStringLiteral("hgroup"),   QStringLiteral("hr"),
    QStringLiteral("html"),     QStringLiteral("iframe"),     QStringLiteral("img"),      QStringLiteral("input"),
    QStringLiteral("isindex"),  QStringLiteral("li"),         QStringLiteral("link"),     QStringLiteral("listing"),
    QStringLiteral("main"),     QStringLiteral("marquee"),    QStringLiteral("menu"),     QStringLiteral("menuitem"),
    QStringLiteral("meta"),     QStringLiteral("nav"),        QStringLiteral("noembed"),  QStringLiteral("noframes"),
    QStringLiteral("noscript"), QStringLiteral("object"),     QStringLiteral("ol"),       QStringLiteral("p"),
    QStringLiteral("param"),    QStringLiteral("plaintext"),  QStringLiteral("pre"),      QStringLiteral("script"),
    QStringLiteral("section"),  QStringLiteral("select"),     QStringLiteral("source"),   QStringLiteral("style"),
    QStringLiteral("summary"),  QStringLiteral("table"),      QStringLiteral("tbody"),    QStringLiteral("td"),
    QStringLiteral("template"), QStringLiteral("textarea"),   QStringLiteral("tfoot"),    QStringLiteral("th"),
    QStringLiteral("thead"),    QStringLiteral("title"),      QStringLiteral("tr"),       QStringLiteral("track"),
    QStringLiteral("ul"),       QStringLiteral("wbr"),        QStringLiteral("xmp"),
};
// HTML names that end a scope search; ListItem and Button add their own to these. They are looked
// up only for elements of the HTML space.
const QSet<QString> DefaultScopeLimits = {
    QStringLiteral("applet"), QStringLiteral("caption"),  QStringLiteral("html"), QStringLiteral("marquee"),
    QStringLiteral("object"), QStringLiteral("table"),    QStringLiteral("td"),   QStringLiteral("template"),
    QStringLiteral("th"),
};
// A formula's and a picture's elements that hold text or HTML.
const QSet<QString> MathLimits = {QStringLiteral("mi"), QStringLiteral("mo"), QStringLiteral("mn"), QStringLiteral("ms"),
                                  QStringLiteral("mtext"), QStringLiteral("annotation-xml")};
// Names are compared with their case, so these match only names held in lower case. "title" ends a
// scope search but is left out by isSpecial.
const QSet<QString> SvgLimits = {QStringLiteral("foreignobject"), QStringLiteral("desc"), QStringLiteral("title")};
// Elements a parser closes by itself before another starts.
const QSet<QString> ClosedBeforeOthers = {QStringLiteral("dd"), QStringLiteral("dt"),       QStringLiteral("li"),
                                          QStringLiteral("option"), QStringLiteral("optgroup"), QStringLiteral("p"),
                                          QStringLiteral("rb"), QStringLiteral("rp"),       QStringLiteral("rt"),
                                          QStringLiteral("rtc")};
// "table" is not among them, so generateAllImpliedEnds stops at the table itself.
const QSet<QString> TablePartsClosed = {QStringLiteral("caption"), QStringLiteral("colgroup"), QStringLiteral("tbody"),
                                        QStringLiteral("td"),      QStringLiteral("tfoot"),    QStringLiteral("th"),
                                        QStringLiteral("thead"),   QStringLiteral("tr")};
// Counted before the new element goes in: at three alike one is dropped, and the list holds three
// again.
constexpr int MostAlike = 3;

} // namespace

// The same name can be special in one space and plain in another, so the space picks the set.
bool ParsedElement::isSpecial() const
{
    switch (space) {
    case Space::Html:
        return SpecialElements.contains(name);
    case Space::MathMl:
        return MathLimits.contains(name);
    case Space::Svg:
        // The parser misses a picture's title here.
        return SvgLimits.contains(name) && name != QLatin1String("title");
    }
    return false;
}

bool ParsedElement::sameAs(const ParsedElement &other) const
{
    // Stands in for absent attributes, so that a null pointer equals an empty list. The lists are
    // compared place by place; id and weight play no part.
    static const Attributes none;
    return name == other.name && space == other.space
           && (attributes ? *attributes : none) == (other.attributes ? *other.attributes : none);
}

OpenElements::OpenElements(ParsedElement html, ParsedElement body)
{
    // Attached without a log entry, so takeBackChanges can't remove them. They fill indexes 0 and
    // 1, the levels erase refuses to touch.
    attach(0, std::move(html));
    attach(1, std::move(body));
}

std::optional<size_t> OpenElements::indexOf(qint64 id) const
{
    // An element already closed is answered from the set, without a walk down the stack.
    if (!m_openIds.count(id))
        return std::nullopt;
    for (size_t i = m_open.size(); i-- > 0;)
        if (m_open[i].id == id)
            return i;
    return std::nullopt;
}

bool OpenElements::isScopeLimit(const ParsedElement &element, Scope scope)
{
    switch (scope) {
    case Scope::Table:
        return element.is(QLatin1String("html")) || element.is(QLatin1String("table"))
               || element.is(QLatin1String("template"));
    // The test is turned round here: whatever is not an HTML optgroup or option is a limit,
    // elements of pictures and formulas included.
    case Scope::Select:
        return !element.is(QLatin1String("optgroup")) && !element.is(QLatin1String("option"));
    case Scope::Default:
    case Scope::ListItem:
    case Scope::Button:
        break;
    }
    // Formula and picture elements are settled here by their own sets, the same for Default,
    // ListItem and Button.
    switch (element.space) {
    case ParsedElement::Space::MathMl:
        return MathLimits.contains(element.name);
    case ParsedElement::Space::Svg:
        return SvgLimits.contains(element.name);
    case ParsedElement::Space::Html:
        break;
    }
    return DefaultScopeLimits.contains(element.name)
           || (scope == Scope::ListItem && (element.name == QLatin1String("ol") || element.name == QLatin1String("ul")))
           || (scope == Scope::Button && element.name == QLatin1String("button"));
}

// The name is tested before the limit, so an element that is itself a limit can still be found:
// with html, body, table, tr open, "table" is in Table scope.
bool OpenElements::inScope(const QString &name, Scope scope) const
{
    for (size_t i = m_open.size(); i-- > 0;) {
        if (m_open[i].isHtml(name))
            return true;
        if (isScopeLimit(m_open[i], scope))
            return false;
    }
    return false;
}

bool OpenElements::oneInScope(const QSet<QString> &names, Scope scope) const
{
    for (size_t i = m_open.size(); i-- > 0;) {
        if (m_open[i].in(names))
            return true;
        if (isScopeLimit(m_open[i], scope))
            return false;
    }
    return false;
}

std::optional<size_t> OpenElements::firstSpecialAbove(size_t index) const
{
    // Walks upwards, so the result is the special element nearest to `index`, which is not tested
    // itself.
    for (size_t i = index + 1; i < m_open.size(); ++i)
        if (m_open[i].isSpecial())
            return i;
    return std::nullopt;
}

void OpenElements::push(ParsedElement element)
{
    insert(m_open.size(), std::move(element));
}

void OpenElements::pop()
{
    // With only html and body open this asks for index 1, which erase refuses, setting m_broken.
    erase(m_open.size() - 1);
}

void OpenElements::erase(size_t index)
{
    if (index < PageLevels) {
        m_broken = true;
        return;
    }
    m_changes.push_back({Change::What::OpenErased, index, detach(index)});
}

void OpenElements::insert(size_t index, ParsedElement element)
{
    // No element is kept: undoing an insertion needs its index alone.
    m_changes.push_back({Change::What::OpenInserted, index, {}});
    attach(index, std::move(element));
}

void OpenElements::replace(size_t index, ParsedElement element)
{
    // Detach comes first: were the new element to carry the old one's id, detaching last would
    // drop that id from the set while the element is open.
    ParsedElement before = detach(index);
    attach(index, std::move(element));
    m_changes.push_back({Change::What::OpenReplaced, index, std::move(before)});
}

// Closes the match too. Without a match, the elements above body go, then the refused pop sets
// m_broken, which ends the loop. Once broken, it does nothing until the flag is cleared.
void OpenElements::popUntil(const QString &name)
{
    while (!m_broken) {
        // Asked before the pop, after which current() is another element.
        const bool found = current().isHtml(name);
        pop();
        if (found)
            return;
    }
}

void OpenElements::popUntilOneOf(const QSet<QString> &names)
{
    while (!m_broken) {
        const bool found = current().in(names);
        pop();
        if (found)
            return;
    }
}

void OpenElements::popThrough(size_t index)
{
    // With five elements open, index 3 pops two and leaves three. An index below PageLevels ends
    // with m_broken set.
    while (!m_broken && m_open.size() > index)
        pop();
}

void OpenElements::clearBackTo(const QSet<QString> &names)
{
    // Unlike popUntil, the match stays open.
    while (!m_broken && !current().in(names))
        pop();
}

void OpenElements::generateImpliedEnds(const QString &except)
{
    // Stops at the first element outside the set: an li below an open b stays open. With li, p on
    // top and "li" excepted, p goes and li stays. No test of m_broken is needed as long as the
    // page's two elements have names outside these sets.
    while (current().in(ClosedBeforeOthers) && current().name != except)
        pop();
}

void OpenElements::generateAllImpliedEnds()
{
    while (current().in(ClosedBeforeOthers) || current().in(TablePartsClosed))
        pop();
}

std::optional<size_t> OpenElements::formattingIndexOf(qint64 id) const
{
    // Looks past markers, unlike lastFormatting. Markers share the id 0, so only ids of real
    // elements make sense here.
    for (size_t i = m_formatting.size(); i-- > 0;)
        if (m_formatting[i].id == id)
            return i;
    return std::nullopt;
}

std::optional<size_t> OpenElements::lastFormatting(const QString &name) const
{
    // The test of i has to come first: it lowers i before the element is read, and stops the loop
    // before an index that has wrapped round is used.
    for (size_t i = m_formatting.size(); i-- > 0 && !m_formatting[i].isMarker();)
        if (m_formatting[i].isHtml(name))
            return i;
    return std::nullopt;
}

void OpenElements::pushFormatting(ParsedElement element)
{
    int alike = 0;
    size_t earliest = 0;
    for (size_t i = m_formatting.size(); i-- > 0 && !m_formatting[i].isMarker();)
        if (m_formatting[i].sameAs(element)) {
            ++alike;
            // The walk goes down, so the last one written is the lowest index. For marker, b, b, b
            // and another like b, `alike` is 3 and `earliest` 1.
            earliest = i;
        }
    if (alike >= MostAlike)
        eraseFormatting(earliest);
    insertFormatting(m_formatting.size(), std::move(element));
}

void OpenElements::pushMarker()
{
    // A default element has the id 0, which is what makes it a marker.
    insertFormatting(m_formatting.size(), {});
}

void OpenElements::eraseFormatting(size_t index)
{
    // The element moves into the log first; the line after removes the emptied slot.
    m_changes.push_back({Change::What::FormattingErased, index, std::move(m_formatting[index])});
    m_formatting.erase(m_formatting.begin() + qsizetype(index));
}

void OpenElements::insertFormatting(size_t index, ParsedElement element)
{
    m_changes.push_back({Change::What::FormattingInserted, index, {}});
    m_formatting.insert(m_formatting.begin() + qsizetype(index), std::move(element));
}

void OpenElements::replaceFormatting(size_t index, ParsedElement element)
{
    m_changes.push_back({Change::What::FormattingReplaced, index, std::move(m_formatting[index])});
    m_formatting[index] = std::move(element);
}

void OpenElements::clearFormattingToMarker()
{
    while (!m_formatting.empty()) {
        // Read before the erasure, which moves the element away. The marker goes too; without one
        // the list ends up empty.
        const bool marker = m_formatting.back().isMarker();
        eraseFormatting(m_formatting.size() - 1);
        if (marker)
            break;
    }
}

void OpenElements::pushTemplateMode(InsertionMode mode)
{
    m_changes.push_back({Change::What::TemplateModePushed, 0, {}});
    m_templateModes.push_back(mode);
}

void OpenElements::popTemplateMode()
{
    // Nothing is logged when there is nothing to pop, or the undo would push a mode that was never
    // there.
    if (m_templateModes.empty())
        return;
    m_changes.push_back({Change::What::TemplateModePopped, 0, {}, m_templateModes.back()});
    m_templateModes.pop_back();
}

void OpenElements::beginChanges()
{
    m_changes.clear();
    // Clears the flag as well, so broken() must be asked before the next round starts.
    m_broken = false;
}

void OpenElements::takeBackChanges()
{
    // Newest first, as an index holds only for the list as it stood at that change. Insert at 3
    // into a stack of three, then erase at 2: the undo puts the erased one back at 2 and removes
    // 3, an index that does not exist before that. The steps bypass insert and erase, which would
    // add to the log being walked.
    for (auto change = m_changes.rbegin(); change != m_changes.rend(); ++change) {
        switch (change->what) {
        case Change::What::OpenInserted:
            detach(change->index);
            break;
        case Change::What::OpenErased:
            attach(change->index, std::move(change->element));
            break;
        case Change::What::OpenReplaced:
            detach(change->index);
            attach(change->index, std::move(change->element));
            break;
        case Change::What::FormattingInserted:
            m_formatting.erase(m_formatting.begin() + qsizetype(change->index));
            break;
        case Change::What::FormattingErased:
            m_formatting.insert(m_formatting.begin() + qsizetype(change->index), std::move(change->element));
            break;
        case Change::What::FormattingReplaced:
            m_formatting[change->index] = std::move(change->element);
            break;
        case Change::What::TemplateModePushed:
            m_templateModes.pop_back();
            break;
        case Change::What::TemplateModePopped:
            m_templateModes.push_back(change->mode);
            break;
        }
    }
    m_changes.clear();
    m_broken = false;
}

void OpenElements::attach(size_t index, ParsedElement element)
{
    // The id and the name are read before the element is moved into the stack.
    m_openIds.insert(element.id);
    if (element.is(QLatin1String("template")))
        ++m_openTemplates;
    m_open.insert(m_open.begin() + qsizetype(index), std::move(element));
}

ParsedElement OpenElements::detach(size_t index)
{
    ParsedElement element = std::move(m_open[index]);
    m_open.erase(m_open.begin() + qsizetype(index));
    // The set holds an id once, so this relies on no two open elements sharing one.
    m_openIds.erase(element.id);
    if (element.is(QLatin1String("template")))
        --m_openTemplates;
    return element;
}
