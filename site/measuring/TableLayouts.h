#pragma once

#include <litehtml/os_types.h>
#include <litehtml/types.h>

#include <QtGlobal>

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
    // changed) is forgotten.  The layout may lay out about WorkPerElement
    // boxes and words for each of the document's elements (its boxes and
    // words) before tables answer new widths from what they have.
    static void startLayout(qint64 elements);

    // A box is laid out: work is the boxes and words it lays out itself.
    static void charge(qint64 work);

    // The layout has done the work it may: a table asked for a width it
    // was not laid out for answers with the box of the nearest narrower
    // width it was (its content is then no lower than at the width asked),
    // so that tables nested in the cells of tables, each asked for more
    // widths than the one around it, are not laid out for every one.
    [[nodiscard]] static bool spent();

    // What the current layout may still lay out.
    [[nodiscard]] static qint64 workLeft();

    // Whether this table may be laid out for another width in this layout:
    // a table that holds a long text may be laid out a few times, however
    // often the tables around it ask it for another width; then it answers
    // as when the layout is spent.
    [[nodiscard]] bool mayLayOutAgain() const;

    // The work of laying this table out once, its cells and what they hold.
    void chargeLayout(qint64 work);

    // The request is the table's latest, to be placed at (x, y); what an
    // earlier request alike gave in this layout, placed there, if any: one
    // for the same width, or for a width the table overflowed when this one
    // is narrower than the table.
    [[nodiscard]] std::optional<Laid> recall(Request request, int x, int y);

    // What the widest request narrower than this one gave in this layout,
    // placed at (x, y), if any.
    [[nodiscard]] std::optional<Laid> recallNarrower(Request request, int x, int y) const;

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
    [[nodiscard]] std::map<Request, Laid>::const_iterator overflowedAlike(Request request) const;

    unsigned m_layout = 0;
    qint64 m_work = 0;
    std::map<Request, Laid> m_laid;
    Request m_contentFor;
    Placed m_latest;
};
