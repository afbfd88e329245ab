#pragma once

#include <litehtml/litehtml.h>

#include <cstdint>
#include <string>
#include <vector>

// Where a box of the measuring engine finds a property it inherits.  The
// engine looks for it in the style of every box above, one after the
// other, for every inherited property of every box and text: in blocks
// nested as deep as a browser follows them (512), hundreds of looks for
// each.  A box here looks only at the boxes above it whose styles hold a
// property that the engine has asked for inherited (the others have none
// to give), and finds them once until styles change.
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

private:
    // The box's own value of name, or null.
    [[nodiscard]] virtual const litehtml::tchar_t *ownValue(const litehtml::tchar_t *name) const = 0;

    // The nearest box above box whose style may give it a value: a box of
    // the engine's own, which looks above itself, or one whose style holds
    // a property asked for inherited.  Null above the top.
    [[nodiscard]] const litehtml::element *holderAbove(const litehtml::element &box) const;
    [[nodiscard]] bool holdsAskedProperty() const;

    // The properties asked for inherited so far, by the engine's own names.
    static const std::vector<std::string> &asked();
    static void noteAsked(const litehtml::tchar_t *name);
    // Changes whenever a property is first asked for or a style changes:
    // what a box found for an older version is found again.
    static std::uint64_t &version();

    mutable const litehtml::element *m_holder = nullptr;
    mutable std::uint64_t m_holderFor = 0;
    mutable bool m_holds = false;
    mutable std::uint64_t m_holdsFor = 0;
};
