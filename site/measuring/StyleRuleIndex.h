#pragma once

#include <litehtml/litehtml.h>

#include <QtGlobal>

#include <string>
#include <unordered_map>
#include <vector>

// The rules of a style sheet filed by what the last part of their selector
// asks of the element it picks: an id, a class, a tag, or nothing of these.
// The engine tries every rule of a sheet on every element, which a page of
// a thousand class rules and a thousand paragraphs pays a million times; an
// element is offered here only the rules that may pick it (those of its id,
// its classes and its tag, and those that ask none of them), in the sheet's
// order, and the engine decides as before whether each does.  Ids, classes
// and tags are compared without regard to case, which keeps every rule the
// engine may find to pick the element whatever case it compares in.
//
// An index is in use while the sheet it was made of is applied to a
// document (Scope): the elements that take their rules through it
// (IndexedRules) find it by the sheet they are given.
class StyleRuleIndex
{
public:
    explicit StyleRuleIndex(const litehtml::css &sheet);
    StyleRuleIndex(const StyleRuleIndex &) = delete;
    StyleRuleIndex &operator=(const StyleRuleIndex &) = delete;

    // The rules that may pick element, in the sheet's order, as a sheet of
    // their own.
    void rulesFor(const litehtml::element &element, litehtml::css &rules) const;

    // What trying the rules that may pick element costs (MeasuringWork):
    // more for a rule of more parts, or with a long text of declarations.
    [[nodiscard]] qint64 costFor(const litehtml::element &element) const;

    // The index of sheet while it is being applied on this thread, or null.
    [[nodiscard]] static const StyleRuleIndex *inUseFor(const litehtml::css &sheet);

    // Makes index the one in use for its sheet until the scope ends.
    class Scope
    {
    public:
        explicit Scope(const StyleRuleIndex &index);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        const StyleRuleIndex *m_previous;
    };

private:
    // Rules filed under one key: their places in the sheet, in order, and
    // what trying them all costs.
    struct Filed
    {
        std::vector<std::size_t> places;
        qint64 cost = 0;
    };
    using Files = std::unordered_map<std::string, Filed>;

    // The places in the sheet of the rules that may pick element, in order.
    [[nodiscard]] std::vector<std::size_t> placesFor(const litehtml::element &element) const;
    // The rules filed under each of element's keys, once for each key.
    template <class Visit>
    void visitFiled(const litehtml::element &element, const Visit &visit) const;

    const litehtml::css &m_sheet;
    Filed m_anyElement;
    Files m_byId;
    Files m_byClass;
    Files m_byTag;
};
