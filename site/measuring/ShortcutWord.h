#pragma once

#include "InlineShortcuts.h"

#include <litehtml/litehtml.h>

#include <memory>
#include <utility>

// A word (or a blank) of the measuring engine that may be laid out in an
// element above the one it stands in (InlineShortcuts): the engine steps
// up from it through the element it is laid out in, while everything it
// takes from the element it stands in (its font, line height, blanks,
// inherited style) it still takes from that one.
template <class Base>
class ShortcutWord final : public Base, public InlineShortcuts::Taker
{
public:
    using Base::Base;

    void layOutIn(const litehtml::element::ptr &parent) override
    {
        m_styleParent = this->m_parent;
        m_laidOutAbove = true;
        this->parent(parent);
    }

    const litehtml::tchar_t *get_style_property(const litehtml::tchar_t *name, bool inherited,
                                                const litehtml::tchar_t *def = nullptr) const override
    {
        return inStyleParent([&] { return Base::get_style_property(name, inherited, def); });
    }

    void parse_styles(bool isReparse) override
    {
        inStyleParent([&] { Base::parse_styles(isReparse); });
    }

    int get_base_line() override
    {
        return inStyleParent([&] { return Base::get_base_line(); });
    }

    void draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position *clip) override
    {
        inStyleParent([&] { Base::draw(hdc, x, y, clip); });
    }

    int line_height() const override
    {
        return inStyleParent([&] { return Base::line_height(); });
    }

    litehtml::uint_ptr get_font(litehtml::font_metrics *fm = nullptr) override
    {
        return inStyleParent([&] { return Base::get_font(fm); });
    }

    litehtml::white_space get_white_space() const override
    {
        return inStyleParent([&] { return Base::get_white_space(); });
    }

private:
    // What the engine does with the element it stands in as its parent.
    template <class Asked>
    decltype(auto) inStyleParent(Asked asked) const
    {
        if (!m_laidOutAbove)
            return asked();
        auto &self = const_cast<ShortcutWord &>(*this);
        struct LaidOutParentBack
        {
            ShortcutWord &word;
            std::weak_ptr<litehtml::element> parent;
            ~LaidOutParentBack() { word.m_parent = std::move(parent); }
        } back{self, std::exchange(self.m_parent, m_styleParent)};
        return asked();
    }

    std::weak_ptr<litehtml::element> m_styleParent;
    bool m_laidOutAbove = false;
};
