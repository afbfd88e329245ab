#pragma once

#include <QString>

// How a built page shows the HTML an author typed into a text when it opens
// blocks of its own: the text stands in a division of ClassName, and the
// site's style sheet holds the rules below (the box ends with the text; a
// list's bullets are as high as its lines).  The measurer lays the text out
// with the same rules, so that the box it measures is the box pages show.
namespace TypedHtmlStyle {

inline const QString ClassName = QStringLiteral("QxTyped");

// Every box holds its content in a table of FrameClassName, which a typed
// rule for tables gives no margin, nor another width than the box's: the
// box is as high as its content is measured, and the table fills it.
inline const QString FrameClassName = QStringLiteral("QxFrame");
// The table of a typed text's box is of TypedFrameClassName too, which the
// rules keep laid out by the box's width: its paragraphs wrap at the box's
// width whatever else it holds, and what cannot wrap (a long line of
// preformatted text, a wide table) overflows the table, and the box scrolls
// sideways to it (BoxOverflow), its scroll bar counted in its height.
inline const QString TypedFrameClassName = QStringLiteral("QxTypedFrame");
// The class attribute of a box's table.
[[nodiscard]] QString frameClasses(bool typed);
inline const QString BoxOverflow = QStringLiteral("overflow-x: auto; overflow-y: hidden;");

// The attribute that marks, in a page the browsers measure, the block whose
// children are the boxes read.
inline const QString MeasuredBoxesAttribute = QStringLiteral("data-lumbra-boxes");

// The face the rules draw preformatted text and code in.
inline constexpr QLatin1String MonospacedFamily("Courier New");

// How deep below the division of ClassName the block that ends the text
// may lie, which the rules pick by its place: a paragraph in a list's last
// item in a division.  The content of a table's cells keeps its margins in
// the cell, and stands deeper than this.
inline constexpr int EndDepth = 4;

// The rules, each ending with CR LF.
[[nodiscard]] QString rules();

// css (the model's style sheet, the site's rules for its titles, menus and
// footer) with every rule kept from typed text: a pasted page that uses one
// of the site's class names (a "footer", say) keeps its own look, as the
// measurer, which has none of these rules, lays it out.  Comments, blanks
// and the blocks of at-rules other than @media and @supports stay as they
// are.
[[nodiscard]] QString outsideTypedText(const QString &css);

} // namespace TypedHtmlStyle
