#include "InheritedStyle.h"

#include <algorithm>
#include <cstring>

namespace {

thread_local std::vector<std::string> namesAsked;
// Where each asked name was last found: the engine asks by the same few
// literal names, whose addresses are compared before their characters.
thread_local std::vector<const litehtml::tchar_t *> lastAddresses;
// 0 is no version: nothing is found for it.
thread_local std::uint64_t currentVersion = 1;

constexpr std::size_t LastBit = 63;

bool isInherit(const litehtml::tchar_t *value)
{
    return litehtml::t_strcasecmp(value, "inherit") == 0;
}

} // namespace

const litehtml::tchar_t *InheritedStyle::inheritedValue(const litehtml::element &box, const litehtml::tchar_t *name,
                                                        const litehtml::tchar_t *def) const
{
    const std::size_t property = noteAsked(name);
    const litehtml::tchar_t *own = ownValue(name);
    if (own && !isInherit(own))
        return own;
    if (!styleParentOf(box))
        return own ? own : def;
    // The boxes above are followed here rather than asked in turn, each of
    // which would find the name's place again.
    Above at = holderAbove(box);
    while (at.style) {
        if (!at.style->mayHold(property)) {
            at = at.style->otherHolderAbove(*at.box);
            continue;
        }
        const litehtml::tchar_t *value = at.style->ownValue(name);
        if (value && !isInherit(value))
            return value;
        if (!at.style->styleParentOf(*at.box))
            return value ? value : def;
        at = at.style->holderAbove(*at.box);
    }
    return at.box ? at.box->get_style_property(name, true, def) : def;
}

InheritedStyle::Above InheritedStyle::holderAbove(const litehtml::element &box) const
{
    if (m_holderFor == version())
        return m_holder;
    const litehtml::element::ptr parent = styleParentOf(box);
    const auto *above = dynamic_cast<const InheritedStyle *>(parent.get());
    if (!above || above->heldProperties() != 0)
        m_holder = {parent.get(), above};
    else
        m_holder = above->holderAbove(*parent);
    m_holderFor = version();
    return m_holder;
}

litehtml::element::ptr InheritedStyle::styleParentOf(const litehtml::element &box) const
{
    if (litehtml::element::ptr kept = m_styleParent.lock())
        return kept;
    return box.parent();
}

InheritedStyle::Above InheritedStyle::otherHolderAbove(const litehtml::element &box) const
{
    if (m_otherHolderFor == version())
        return m_otherHolder;
    const std::uint64_t held = heldProperties();
    // A holder whose properties are all among this box's passes on the
    // search to its own next holder of others: the boxes it passes over
    // hold only properties of its own.
    Above at = holderAbove(box);
    while (at.style && (at.style->heldProperties() & ~held) == 0)
        at = at.style->otherHolderAbove(*at.box);
    m_otherHolder = at;
    m_otherHolderFor = version();
    return m_otherHolder;
}

std::uint64_t InheritedStyle::heldProperties() const
{
    if (m_heldFor != version()) {
        m_held = 0;
        const std::vector<std::string> &names = asked();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (i > LastBit || ownValue(names[i].c_str()) != nullptr)
                m_held |= std::uint64_t(1) << std::min(i, LastBit);
        m_heldFor = version();
    }
    return m_held;
}

bool InheritedStyle::mayHold(std::size_t property) const
{
    return property >= LastBit || (heldProperties() & (std::uint64_t(1) << property)) != 0;
}

void InheritedStyle::stylesChanged()
{
    ++version();
}

const std::vector<std::string> &InheritedStyle::asked()
{
    return namesAsked;
}

std::size_t InheritedStyle::noteAsked(const litehtml::tchar_t *name)
{
    for (std::size_t i = 0; i < lastAddresses.size(); ++i)
        if (lastAddresses[i] == name && namesAsked[i] == name)
            return i;
    for (std::size_t i = 0; i < namesAsked.size(); ++i)
        if (namesAsked[i] == name) {
            lastAddresses[i] = name;
            return i;
        }
    namesAsked.emplace_back(name);
    lastAddresses.push_back(name);
    stylesChanged();
    return namesAsked.size() - 1;
}

std::uint64_t &InheritedStyle::version()
{
    return currentVersion;
}
