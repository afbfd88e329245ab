#include "BrowserStyleSheet.h"

namespace BrowserStyleSheet {

// Super- and subscripts are boxes of their own here, so that the measuring
// elements can raise and lower them (the engine does not).
// Form fields draw in 10pt (13.33 pixels) of the dialog font and never
// inherit the page's font, as in the browser; their heights and baselines
// are worked out by the measuring elements from these paddings and borders.
// Firefox frames list fields and text areas in 2 pixels above and below
// and pads a list field by a pixel, where Chromium has a 1-pixel frame and
// no padding: these fields are as high as Firefox, the taller, draws them,
// and as wide as Chromium does.
// The engine lets a field inherit its cell's vertical alignment, which the
// browser never does: a field sits on the baseline unless styled.
// The generic monospace font has a medium size of its own, 13 pixels where
// the others have 16: preformatted text is that much smaller, and so are
// its margins.
// A closed disclosure shows its summary alone.
// A list in a list (of any kind: a definition's list of points, a list of
// definitions in an item) has no margins above and below.
// A form is measured as the division that stands for it (DivMeasurer), with
// the margin a page in quirks mode gives it.
// An inline frame is a box of 300 x 150 pixels in its border unless sized,
// whatever page it shows; a picture drawn in SVG is sized by the measuring
// elements, from the proportions of its viewBox where it has one.
const char *text()
{
    return R"css(
html, address, blockquote, body, center, div, form, hr, p, pre, xmp, listing, plaintext,
ul, ol, menu, dir, dl, dd, dt, h1, h2, h3, h4, h5, h6, fieldset, legend,
article, aside, footer, header, main, nav, section, figure, figcaption, hgroup, search, details,
summary { display: block; }
details:not([open]) > :not(summary) { display: none; }
head, script, style, title, link, meta, base, noscript, noembed, template, option, optgroup,
datalist, param, area, map, object, embed, frameset, frame, applet, input[type="hidden"] { display: none; }
li { display: list-item; }
br { display: block; }
img { display: inline-block; }
body { margin: 8px; }
p { margin-top: 1em; margin-bottom: 1em; }
blockquote { margin: 1em 40px; }
center { text-align: center; }
hr { margin: 0.5em auto; border-style: inset; border-width: 1px; }
hr[size="0"], hr[size="1"] { border-bottom-width: 0; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.83em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 1em 0; font-weight: bold; }
h4 { margin: 1.33em 0; font-weight: bold; }
h5 { font-size: 0.83em; margin: 1.67em 0; font-weight: bold; }
h6 { font-size: 0.67em; margin: 2.33em 0; font-weight: bold; }
ul, menu, dir { list-style-type: disc; margin: 1em 0; padding-left: 40px; }
ol { list-style-type: decimal; margin: 1em 0; padding-left: 40px; }
ul ul, ul ol, ul dl, ul menu, ul dir, ol ul, ol ol, ol dl, ol menu, ol dir, dl ul, dl ol, dl dl, dl menu, dl dir,
menu ul, menu ol, menu dl, menu menu, menu dir, dir ul, dir ol, dir dl, dir menu,
dir dir { margin-top: 0; margin-bottom: 0; }
dl { margin: 1em 0; }
dd { margin-left: 40px; }
fieldset { margin: 0 2px; padding: 0.35em 0.75em 0.625em; border: 2px groove; }
table { display: table; border-collapse: separate; border-spacing: 2px; white-space: normal;
        line-height: normal; font-weight: normal; font-size: medium; font-style: normal; text-align: left; }
caption { display: table-caption; text-align: center; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
col { display: table-column; }
colgroup { display: table-column-group; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { font-weight: bold; text-align: center; }
b, strong { font-weight: bold; }
i, cite, em, var, address, dfn { font-style: italic; }
tt, code, kbd, samp { font-family: monospace; }
pre, xmp, listing, plaintext { font-family: monospace; font-size: 0.8125em; white-space: pre; margin: 1em 0; }
figure { margin: 1em 40px; }
big { font-size: 120%; }
small { font-size: 83%; }
sub { vertical-align: sub; font-size: 83%; display: inline-block; }
sup { vertical-align: super; font-size: 83%; display: inline-block; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
nobr { white-space: nowrap; }
div[data-form] { margin-bottom: 1em; }
marquee { display: inline-block; width: 100%; white-space: nowrap; overflow: hidden; }
input, textarea, select, button { display: inline-block; font: 10pt Arial; margin: 0; line-height: normal;
        text-align: left; text-indent: 0; white-space: nowrap; vertical-align: baseline; }
input { padding: 1px 2px; border: 2px inset; }
textarea { font-family: monospace; padding: 2px; border: 1px solid; border-width: 2px 1px; }
select { padding: 1px 0; border: 1px solid; border-width: 2px 1px; }
button, input[type="submit"], input[type="reset"], input[type="button"], input[type="file"] {
        padding: 1px 6px; border: 2px outset; text-align: center; }
input[type="checkbox"] { margin: 3px 3px 3px 4px; padding: 0; border: 0; }
input[type="radio"] { margin: 3px 3px 0 5px; padding: 0; border: 0; }
input[type="image"] { padding: 0; border: 0; }
iframe { display: inline-block; width: 300px; height: 150px; border: 2px inset; }
video, canvas { display: inline-block; width: 300px; height: 150px; }
svg { display: inline-block; }
)css";
}

} // namespace BrowserStyleSheet
