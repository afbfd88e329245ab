#pragma once

#include <litehtml/types.h>

#include <map>
#include <optional>

// The boxes one layout of a document gave a table, by what the table was
// asked: the width it may take, and whether it was its box's second pass.
//
// A table lays out each of its cells three times: for its narrowest
// content, for its widest, and at the width it gets.  A table in a cell is
// laid out each time, so that tables nested n deep would be laid out three
// to the n times.  Asked again what it was asked before in the same
// layout, a table gives the box it gave then without laying out its
// content, which a table's surroundings cannot change; its content may
// then stand as another request left it, until the layout is settled
// (MeasuringElements::layOut).
class TableLayouts
{
public:
    struct Request
    {
        int maxWidth = 0;
        bool secondPass = false;

        auto operator<=>(const Request &) const = default;
    };

    // What a request gave: the box, placed at (x, y), and the width the
    // layout answered.
    struct Laid
    {
        litehtml::position box;
        int width = 0;
    };

    // Starts a new layout of the documents laid out on this thread: what
    // tables kept of an earlier one (before a style or the page's width
    // changed) is forgotten.
    static void startLayout();

    // The request is the table's latest, to be placed at (x, y); what an
    // earlier request alike gave in this layout, placed there, if any.
    [[nodiscard]] std::optional<Laid> recall(Request request, int x, int y);

    // The table's content was laid out for the request, placed at (x, y),
    // and gave laid.
    void keep(Request request, int x, int y, const Laid &laid);

    // The table's latest request and where it was placed, when its content
    // was last laid out for another: what settling lays it out for again.
    struct Placed
    {
        Request request;
        int x = 0;
        int y = 0;
    };
    [[nodiscard]] std::optional<Placed> unsettled() const;

private:
    unsigned m_layout = 0;
    std::map<Request, Laid> m_laid;
    Request m_contentFor;
    Placed m_latest;
};
