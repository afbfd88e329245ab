#pragma once

#include <litehtml/litehtml.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where a box of the measuring engine finds a property it inherits.  The
// engine looks for it in the style of every box above, one after the
// other, for every inherited property of every box and text: in boxes
// nested as deep as a browser follows them (512), hundreds of looks for
// each, each a search of a style by the property's name.  A box here
// knows which of the properties the engine has asked for inherited its
// style holds, and finds once, until styles change, the boxes above it
// that may give it something: the nearest whose style holds any of them,
// and the nearest that holds one its own style does not.  A look passes
// over the boxes between, which hold nothing it asks (text in a hundred
// bold elements, each holding a weight, finds its colour in one step).
class InheritedStyle
{
public:
    virtual ~InheritedStyle() = default;

protected:
    // The value of name, inherited: the box's own unless it has none or
    // "inherit", else the one above it, else def; as the engine's
    // get_style_property(name, true, def) gives it.
    [[nodiscard]] const litehtml::tchar_t *inheritedValue(const litehtml::element &box,
                                                          const litehtml::tchar_t *name,
                                                          const litehtml::tchar_t *def) const;

    // A style of a box of the document changed.
    static void stylesChanged();

    // The box is laid out in another parent than the one it stands in
    // (InlineShortcuts): it keeps inheriting from the one it stands in.
    void keepStyleParent(const litehtml::element::ptr &parent) { m_styleParent = parent; }

private:
    // The box's own value of name, or null.
    [[nodiscard]] virtual const litehtml::tchar_t *ownValue(const litehtml::tchar_t *name) const = 0;

    // The box the box inherits from.
    [[nodiscard]] litehtml::element::ptr styleParentOf(const litehtml::element &box) const;

    // A box above, and its own part: null for a box of the engine's own,
    // which looks above itself.
    struct Above
    {
        const litehtml::element *box = nullptr;
        const InheritedStyle *style = nullptr;
    };

    // The nearest box above box whose style may give it a value: one of
    // the engine's own, or one whose style holds a property asked for
    // inherited.  Null above the top.
    [[nodiscard]] Above holderAbove(const litehtml::element &box) const;
    // The nearest such box whose style may hold a property this box's
    // does not.
    [[nodiscard]] Above otherHolderAbove(const litehtml::element &box) const;
    // The asked properties the box's style holds, a bit for each by its
    // place in asked(); the last bit stands for it and all places past it.
    [[nodiscard]] std::uint64_t heldProperties() const;
    [[nodiscard]] bool mayHold(std::size_t property) const;

    // The properties asked for inherited so far, by the engine's own names.
    static const std::vector<std::string> &asked();
    // The place of name in asked(), where it is added if it is new.
    static std::size_t noteAsked(const litehtml::tchar_t *name);
    // Changes whenever a property is first asked for or a style changes:
    // what a box found for an older version is found again.
    static std::uint64_t &version();

    std::weak_ptr<litehtml::element> m_styleParent;
    mutable Above m_holder;
    mutable std::uint64_t m_holderFor = 0;
    mutable Above m_otherHolder;
    mutable std::uint64_t m_otherHolderFor = 0;
    mutable std::uint64_t m_held = 0;
    mutable std::uint64_t m_heldFor = 0;
};
