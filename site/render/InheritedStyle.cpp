/*
 * Answers inherited lookups by passing over the boxes whose own styles hold none of the names
 * asked for so far. A lookup notes its name, tries the box's own value, then turns to the nearest
 * holder above. What a box found is stamped with a per-thread version, which a new name or a
 * changed style raises, so older answers are found again.
 */
#include "InheritedStyle.h"

#include <algorithm>
#include <cstring>

namespace {

thread_local std::vector<std::string> namesAsked;
// 0 is no version: nothing is found for it.
thread_local std::uint64_t currentVersion = 1;

bool isInherit(const litehtml::tchar_t *value)
{
    return litehtml::t_strcasecmp(value, "inherit") == 0;
}

} // namespace

const litehtml::tchar_t *InheritedStyle::inheritedValue(const litehtml::element &box, const litehtml::tchar_t *name,
                                                        const litehtml::tchar_t *def) const
{
    noteAsked(name);
    const litehtml::tchar_t *own = ownValue(name);
    if (own && !isInherit(own))
        return own;
    // At the top an own "inherit" is returned as it stands; def serves only a box without a value.
    if (!box.parent())
        return own ? own : def;
    const litehtml::element *holder = holderAbove(box);
    return holder ? holder->get_style_property(name, true, def) : def;
}

const litehtml::element *InheritedStyle::holderAbove(const litehtml::element &box) const
{
    if (m_holderFor == version())
        return m_holder;
    const litehtml::element::ptr parent = box.parent();
    const auto *above = dynamic_cast<const InheritedStyle *>(parent.get());
    // Null when there is no parent or it is no InheritedStyle: the climb ends there.
    if (!above || above->holdsAskedProperty())
        m_holder = parent.get();
    else
        m_holder = above->holderAbove(*parent);
    m_holderFor = version();
    return m_holder;
}

bool InheritedStyle::holdsAskedProperty() const
{
    if (m_holdsFor != version()) {
        // An own "inherit" counts as held too; the holder's get_style_property then looks further
        // up.
        m_holds = std::any_of(asked().begin(), asked().end(),
                              [this](const std::string &name) { return ownValue(name.c_str()) != nullptr; });
        m_holdsFor = version();
    }
    return m_holds;
}

void InheritedStyle::stylesChanged()
{
    ++version();
}

const std::vector<std::string> &InheritedStyle::asked()
{
    return namesAsked;
}

void InheritedStyle::noteAsked(const litehtml::tchar_t *name)
{
    if (std::find(namesAsked.begin(), namesAsked.end(), name) != namesAsked.end())
        return;
    namesAsked.emplace_back(name);
    stylesChanged();
}

std::uint64_t &InheritedStyle::version()
{
    return currentVersion;
}
