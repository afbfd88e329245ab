#pragma once

#include <QString>

// Measures a piece of HTML as a browser lays it out in a block
// <div style="«style»">«content»</div> on the program's blank page:
// QTextDocument does the layout (no script runs, no outside resource is
// loaded); the block's own box (width, padding, border) is worked out here,
// the way a browser in quirks mode treats it (a length without a unit is
// pixels).
class DivMeasurer
{
public:
    // blankPage: the page whose <style> gives the base styles.
    explicit DivMeasurer(const QString &blankPage);

    // The block's height (height true) or width in pixels.  A block whose
    // width is too small for its content grows to its widest line that holds
    // no blank, so a width of 0 gives that line's width.
    int measure(const QString &style, const QString &content, bool height) const;

    // The width the block gets when its style sets none (the measuring
    // page's body).
    static constexpr int PageWidth = 1024;

private:
    QString m_baseStyleSheet;
};
