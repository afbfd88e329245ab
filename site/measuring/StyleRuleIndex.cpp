/*
 * Narrows a sheet's rules to those an element could match. The constructor files each rule's
 * position once, under an id, a class or a tag that its last part asks for, or else with the rules
 * tried on any element. A query gathers the files for the element's own tag, ids and classes, and
 * gives either a smaller sheet in the original order or the summed cost of trying those rules.
 * Scope makes one index current for the thread, and inUseFor hands it out for its own sheet.
 */
#include "StyleRuleIndex.h"

#include "MeasuringWork.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace {

thread_local const StyleRuleIndex *indexInUse = nullptr;

// A rule's declarations are parsed again for every element it picks: a
// long block costs a unit more for each this many characters.
constexpr qint64 DeclarationCharactersPerUnit = 64;

// The engine's sheet holds nothing but its rules, which a sheet of some of
// them is filled with in place.
static_assert(std::is_standard_layout_v<litehtml::css>);
static_assert(sizeof(litehtml::css) == sizeof(litehtml::css_selector::vector));

// Reaching the vector this way rests on the two assertions above: standard layout puts the first
// member at the sheet's own address, and equal size leaves no room for another.
litehtml::css_selector::vector &rulesOf(litehtml::css &sheet)
{
    return *std::launder(reinterpret_cast<litehtml::css_selector::vector *>(&sheet));
}

std::string asciiLowered(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

bool separatesWords(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool holdsSeparator(const std::string &text)
{
    return std::any_of(text.begin(), text.end(), separatesWords);
}

// The words of an attribute's value between blanks.
std::vector<std::string> wordsOf(const char *value)
{
    std::vector<std::string> words;
    std::string word;
    // A null value gives no words, and runs of blanks make no empty ones.
    for (const char *c = value; c && *c; ++c) {
        if (!separatesWords(*c)) {
            word += *c;
            continue;
        }
        if (!word.empty())
            words.push_back(asciiLowered(word));
        word.clear();
    }
    if (!word.empty())
        words.push_back(asciiLowered(word));
    return words;
}

enum class Filing { Any, Id, Class, Tag };

// Where a rule is filed, and under which key: by the id its last part asks
// for, else by a class it asks for, else by its tag.
Filing filingOf(const litehtml::css_selector &rule, std::string &key)
{
    const litehtml::css_element_selector &last = rule.m_right;
    // An id with a blank in it is passed over: wordsOf splits the element's value at blanks, so
    // such a key would never be looked up and the rule would be lost.
    for (const litehtml::css_attribute_selector &asked : last.m_attrs) {
        if (asked.condition != litehtml::select_equal || asked.val.empty() || holdsSeparator(asked.val)
            || asciiLowered(asked.attribute) != "id")
            continue;
        key = asciiLowered(asked.val);
        return Filing::Id;
    }
    for (const litehtml::css_attribute_selector &asked : last.m_attrs) {
        if (asked.condition != litehtml::select_equal || asked.class_val.empty() || asciiLowered(asked.attribute) != "class")
            continue;
        // One class is enough for a key: a rule for .a.b is filed under a alone, since an element
        // without a cannot match it.
        const std::string &first = asked.class_val.front();
        if (first.empty() || holdsSeparator(first))
            continue;
        key = asciiLowered(first);
        return Filing::Class;
    }
    if (!last.m_tag.empty() && last.m_tag != "*") {
        key = asciiLowered(last.m_tag);
        return Filing::Tag;
    }
    return Filing::Any;
}

qint64 costOfTrying(const litehtml::css_selector &rule)
{
    qint64 parts = 1;
    for (const litehtml::css_selector *left = rule.m_left.get(); left; left = left->m_left.get())
        ++parts;
    // Two parts with 200 characters of declarations cost 40 * (2 + 200 / 64) = 40 * 5 = 200, the
    // division dropping its remainder.
    return MeasuringWork::RuleTried * (parts + qint64(rule.m_style.size()) / DeclarationCharactersPerUnit);
}

} // namespace

StyleRuleIndex::StyleRuleIndex(const litehtml::css &sheet)
    : m_sheet(sheet)
{
    const litehtml::css_selector::vector &rules = sheet.selectors();
    for (std::size_t place = 0; place < rules.size(); ++place) {
        std::string key;
        Filed *filed = &m_anyElement;
        switch (filingOf(*rules[place], key)) {
        case Filing::Id: filed = &m_byId[key]; break;
        case Filing::Class: filed = &m_byClass[key]; break;
        case Filing::Tag: filed = &m_byTag[key]; break;
        case Filing::Any: break;
        }
        filed->places.push_back(place);
        filed->cost += costOfTrying(*rules[place]);
    }
}

template <class Visit>
void StyleRuleIndex::visitFiled(const litehtml::element &element, const Visit &visit) const
{
    const auto under = [&](const Files &files, const std::string &key) {
        const auto found = files.find(key);
        if (found != files.end())
            visit(found->second);
    };
    visit(m_anyElement);
    if (const char *tag = element.get_tagName())
        under(m_byTag, asciiLowered(tag));
    for (const std::string &id : wordsOf(element.get_attr("id")))
        under(m_byId, id);
    for (const std::string &name : wordsOf(element.get_attr("class")))
        under(m_byClass, name);
}

std::vector<std::size_t> StyleRuleIndex::placesFor(const litehtml::element &element) const
{
    std::vector<std::size_t> places;
    visitFiled(element, [&](const Filed &filed) { places.insert(places.end(), filed.places.begin(), filed.places.end()); });
    // Files are visited out of sheet order, and a class named twice visits its file twice; sorting
    // restores the order and brings repeats together, as unique needs.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

void StyleRuleIndex::rulesFor(const litehtml::element &element, litehtml::css &rules) const
{
    const litehtml::css_selector::vector &all = m_sheet.selectors();
    litehtml::css_selector::vector &picked = rulesOf(rules);
    // The sheet passed in must not be the indexed one: this would empty the rules about to be
    // copied.
    picked.clear();
    for (const std::size_t place : placesFor(element))
        picked.push_back(all[place]);
}

qint64 StyleRuleIndex::costFor(const litehtml::element &element) const
{
    qint64 cost = 0;
    // Repeats are not dropped here, so a class named twice counts its file twice.
    visitFiled(element, [&](const Filed &filed) { cost += filed.cost; });
    return cost;
}

const StyleRuleIndex *StyleRuleIndex::inUseFor(const litehtml::css &sheet)
{
    // Sheets are compared by address, so an equal copy gets null.
    return indexInUse && &indexInUse->m_sheet == &sheet ? indexInUse : nullptr;
}

StyleRuleIndex::Scope::Scope(const StyleRuleIndex &index)
    : m_previous(indexInUse)
{
    // Only the address is kept: the index must outlive this scope.
    indexInUse = &index;
}

StyleRuleIndex::Scope::~Scope()
{
    indexInUse = m_previous;
}
