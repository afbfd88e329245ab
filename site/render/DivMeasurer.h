#pragma once

#include <QString>

#include <memory>

namespace litehtml {
class context;
}
class MeasuringContainer;

// Measures a piece of HTML as the visitors' browser lays it out in a block
// <div style="«style»">«content»</div> in the body of the program's blank
// page, in quirks mode (the page has no doctype: a length without a unit is
// pixels, tables do not inherit the font size, a line without text of its
// block is as high as what it holds), as a page's box holds it: in a table
// cell, whose quirks drop the default margins of paragraphs, lists and
// headings at its edges (MeasuringMargins), and which holds the floats in
// it.  A CSS layout engine (litehtml)
// does the layout on Qt's fonts and the pinned font set; no script runs and
// no outside resource is loaded: a picture without sizes (or with only one
// of them) is measured from the local file it names under the current
// folder, or from the data its "data:" address carries.
class DivMeasurer
{
public:
    // blankPage: the page whose head gives the base styles.  Throws
    // AppError(FileNotFound) when it cannot be read.
    explicit DivMeasurer(const QString &blankPage);
    ~DivMeasurer();
    DivMeasurer(const DivMeasurer &) = delete;
    DivMeasurer &operator=(const DivMeasurer &) = delete;

    // The block's height (height true) or width in pixels, borders and
    // padding included.  A block whose width is too small for its content
    // grows to its widest line that holds no blank, so a width of 0 gives
    // that line's width.
    int measure(const QString &style, const QString &content, bool height) const;

    // A size measured, and whether it is the height that holds the content
    // whole (WholeHeight) rather than its layout: the content would have
    // cost more to lay out than its length allows (MeasuringWork).  A
    // bound width is the page's.
    struct Size
    {
        int pixels = 0;
        bool bounded = false;
    };
    [[nodiscard]] Size measured(const QString &style, const QString &content, bool height) const;

    // The width of the measuring page's window: the block's width when its
    // style sets none.
    static constexpr int PageWidth = 1024;

private:
    QString m_pageStart; // the blank page up to and with <body ...>
    QString m_pageEnd;   // from </body> on
    std::unique_ptr<litehtml::context> m_context;
    std::unique_ptr<MeasuringContainer> m_container;
};
