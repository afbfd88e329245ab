#pragma once

#include "StyleRuleIndex.h"

#include <litehtml/litehtml.h>

#include <cstring>
#include <utility>

// An element of the measuring engine that takes a style sheet's rules
// through the sheet's index when one is in use (StyleRuleIndex): it is
// offered only the rules that may pick it, and its children the whole
// sheet, each taking its own.  What the engine does with the rules it is
// offered is its own doing, ::before and ::after included.
template <class Base>
class IndexedRules : public Base
{
public:
    using Base::Base;

    void apply_stylesheet(const litehtml::css &sheet) override
    {
        const StyleRuleIndex *index = StyleRuleIndex::inUseFor(sheet);
        if (!index) {
            Base::apply_stylesheet(sheet);
            return;
        }
        litehtml::css own;
        index->rulesFor(*this, own);
        // The engine tries the rules on the element and then on its
        // children: it is given the element alone, with what it made
        // before and after the content at the previous sheet taken away
        // as it takes them away itself.
        this->remove_before_after();
        litehtml::elements_vector children;
        children.swap(this->m_children);
        Base::apply_stylesheet(own);
        std::swap(children, this->m_children);
        placeAround(children);
        for (const litehtml::element::ptr &child : this->m_children)
            child->apply_stylesheet(sheet);
    }

private:
    static bool named(const litehtml::element::ptr &element, const char *name)
    {
        const char *tag = element->get_tagName();
        return tag && std::strcmp(tag, name) == 0;
    }

    // What the engine made before and after the content, now in made,
    // placed around the content.
    void placeAround(const litehtml::elements_vector &made)
    {
        for (const litehtml::element::ptr &element : made) {
            if (named(element, "::before"))
                this->m_children.insert(this->m_children.begin(), element);
            else if (named(element, "::after"))
                this->m_children.push_back(element);
        }
    }
};
