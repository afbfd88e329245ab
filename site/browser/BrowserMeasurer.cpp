#include "BrowserMeasurer.h"

#include "AppError.h"
#include "FileRoutines.h"
#include "TypedHtmlStyle.h"
#include "WebFonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// Debian's headless shell, run as it is (the script in /usr/bin starts it
// without replacing itself).
const char *const DebianShell = "/usr/lib/chromium/chromium-headless-shell";
const char *const ShellName = "chromium-headless-shell";

// The window the pages are laid out in: what a length of the window (vh,
// vw) is measured against.
constexpr int WindowWidth = 1100;
constexpr int WindowHeight = 900;

// What the browser may take to start and open its page, in processor time
// of all its processes: several times what a busy machine takes.
constexpr qint64 StartingProcessorNanoseconds = qint64(60) * 1000000000;

// The most processor time a browser that ended while it waited is seen to
// use for the text it was handed: two ticks of the system's clock.
constexpr qint64 IdleEndNanoseconds = 20000000;

// How often what the browser uses is read while it works.
constexpr int WatchIntervalMs = 50;

// Where the measured page finds the site's own faces: the style sheet a
// built site carries, and its font files, from the program's folder.  Made
// when asked: MeasuredFolder::Origin belongs to another file, whose
// constants may not be made yet when this file's are (the build's order
// decides), and the address would then lose its origin, and the measured
// page its faces.
QString fontsAddress()
{
    return MeasuredFolder::Origin + QStringLiteral("lumbra-fonts/");
}
const QString FontSheetName = QStringLiteral("fonts.css");

// Firefox places a line on a sixtieth of a pixel, and a line of a
// fractional height (14.625 pixels for letters of 13 pixels at a line
// height of 1.125) can come out up to half a sixtieth taller than Chromium
// has it: over a long text of lines of some 17 pixels, a pixel every 2,000.
constexpr int FirefoxPixelEvery = 2000;

// The id of the link to the site's faces.
const QString FacesId = QStringLiteral("lumbraFaces");

// The id of the box the measured table stands in.
const QString MeasuredId = QStringLiteral("lumbraMeasured");

// What the page is measured by, once it has loaded.  A picture of another
// site, which the visitor's browser loads and the measuring one may not,
// is given a stand-in of the size its attributes give it (without both,
// it stays the empty sign the browser draws).  A part of the text that its
// style hides and one of its scripts finds by its id (a search box that
// the script shows) is measured shown, as a visitor's browser, which runs
// the script, has it; a script that needs a library the text loads from
// elsewhere (jQuery's "$('#id')") most often finds none beside the site's
// page, and leaves the part hidden.  Once the faces the page asks for are
// in, the size is read as the page's box reads it: its border box, and
// what overflows it (the room a line keeps under a picture alone in it,
// for the letters of its font).
//
// A height is read a second time in the system's faces of the site's
// families, as a visitor whose browser draws those has the page: Chromium
// places the site's own files' letters on whole pixels, the system's to a
// fraction of one, and a table's columns and the lines in them break
// apart where these add up.  The site's Verdana is the system's DejaVu
// Sans, which Chromium does not take for it by itself.  That reading also
// lays the page out as Firefox does where it is known to be the taller:
// - a line of a face's normal height, as high as Firefox makes it (it
//   stands the letters on a whole pixel, and keeps the rest to a sixtieth
//   of one) where Chromium rounds it to whole pixels;
// - an element of another face or line height on a line (code in a
//   paragraph's text), which both browsers stand on the line's baseline
//   with half of what its line height adds to its letters above them and
//   half below: Firefox halves it exactly, Chromium puts the fraction of a
//   pixel below, so such an element sits up to a pixel lower and its line
//   comes out taller or shorter: the element raised by its own fraction
//   less its parent's;
// - a picture that cannot be read and has neither a size nor words of its
//   own, as Firefox's larger sign;
// - form fields, which Firefox draws in the visitor's own field font
//   where the page's style leaves them be: a drop-down 4 pixels taller, a
//   list box 5 to 6 pixels taller for each row it shows; a text field as
//   wide as its size in that font's digits, a button in that font with
//   narrower sides, both 2 pixels taller;
// - a word that Firefox breaks where Chromium keeps it whole (and widens
//   a table to it): after a slash that a letter or most signs follow (an
//   address, a path of words in italics too, the "/*" of a comment of
//   stars), not a digit or a closing one; after a bar, an exclamation mark
//   or a closing brace that a letter, a digit or most signs follow; before
//   a dollar, per cent or plus sign or a backslash after one of those or a
//   stop, a comma or a colon ("C++", "C:\Programmi");
// - the first line of a term or a definition of a list that begins with
//   an element (a word in code), to which Firefox gives the height of a
//   line of the term's own font, where Chromium gives such a line of a
//   quirks-mode page the element's height alone: an empty span with a
//   padding, which such a line counts, and a margin that takes its width
//   back puts the term's font in the line (a letter there would let the
//   line break before a picture);
// - a later line of a term or a definition that an element of a lower
//   line height begins (a copiable anchor's "¶" at line-height 0 after a
//   long signature) and a break does not end, which Firefox gives the
//   term's own line too, where Chromium gives it the element's: the same
//   empty span, in the term's font and line height, after the element's
//   first word;
// - the last line of each run of inline content in a list item that
//   holds blocks too (a contents entry in code, the entries below it in a
//   list of their own), and the last line of an item that shows its
//   marker, to which Firefox gives a line of the item's own font where
//   Chromium gives the elements' height alone (Chromium gives the first
//   line of every item one, Firefox that of an item with a marker): the
//   same span, after the run (but for a run that ends in a line break,
//   after which it would make a line of its own);
// - white space in an inline element after what it shows (a link whose
//   code a space follows, alone or before the next word), which Firefox
//   counts as the element's text even where the line ends at it and takes
//   it away, and so gives the line the element's own height, where
//   Chromium gives it the code's: the same span, before the space;
// - a hyphen before a digit ("2000-2021"), a quote, a bar or another
//   hyphen, a symbol before an opening bracket or "<" ("=(", "><") and a
//   stop before "<" ("<CODE>...</CODE>"), after which Chromium breaks
//   a line and Firefox does not (but for a word longer than its line): a
//   word joiner after it;
// - a space beside a letter that the system's Liberation faces kern with
//   it (" A", "The", "L ", "r " in bold), which Firefox, shaping each word
//   apart from the spaces around it, never kerns, where Chromium narrows
//   the pair by up to a tenth of the letters' size: the space in a span of
//   its own without kerning;
// - the width of each letter, which Firefox takes at the size itself and
//   rounds to a sixtieth of a pixel with the kerning of the letter after
//   it, where Chromium draws a size between two 64ths of a pixel a little
//   smaller and keeps the width whole (the system's Arial at the box's 8
//   points is a thousandth wider in Firefox, enough to break a full line
//   elsewhere): each text a letter spacing that spreads the difference over
//   its letters, in a table of the text that is as narrow as its cells let
//   it be, less half the 64th that Chromium rounds each run of text up by;
//   a table narrower than its lines has its columns shared with the runs
//   so narrowed, and kept for the lines;
// - the margins that the page's defaults give blocks at a table cell's
//   edge, which Firefox drops for the cell's first and last block alone and
//   Chromium for every block whose margin meets the edge (a paragraph in a
//   division, one after an empty paragraph): those the element's own;
// - a table's rules="none", which collapses its borders in Chromium and
//   leaves Firefox its spacing: the spacing;
// - a table whose rows hold no cell (a generated title area's), which
//   Firefox lays out with no height, whatever the rows' heights, where
//   Chromium gives it theirs;
// - over the layout with all of the above, a pixel every FirefoxPixelEvery
//   of height where a line's height falls between two sixtieths of a pixel.
// The box holds the taller reading.
const char *const MeasuringScript = R"js((async () => {
  const box = document.getElementById('%1');
  const standIns = [];
  for (const picture of box.querySelectorAll('img')) {
    const address = new URL(picture.currentSrc || picture.src, document.baseURI);
    const width = parseInt(picture.getAttribute('width')), height = parseInt(picture.getAttribute('height'));
    if (address.origin === location.origin || !/^https?:$/.test(address.protocol) || !(width > 0 && height > 0))
      continue;
    picture.removeAttribute('srcset');
    picture.src = 'data:image/svg+xml,' + encodeURIComponent(
      '<svg xmlns="http://www.w3.org/2000/svg" width="' + width + '" height="' + height + '"/>');
    standIns.push(picture.decode().catch(() => {}));
  }
  await Promise.all(standIns);
  const scripts = [...box.querySelectorAll('script')].map(script => script.text).join('\n');
  const foundByScript = id => ['"', "'"].some(mark => scripts.includes('getElementById(' + mark + id + mark + ')'));
  for (const hidden of box.querySelectorAll('[id][style]')) {
    if (hidden.style.display === 'none' && foundByScript(hidden.id))
      hidden.style.removeProperty('display');
  }
  await document.fonts.ready;
  const read = () => {
    const border = box.getBoundingClientRect();
    return %2 ? Math.max(Math.ceil(border.height), box.scrollHeight) : Math.max(Math.ceil(border.width), box.scrollWidth);
  };
  const chromium = read();
  if (!%2)
    return chromium;
  document.getElementById('%4').disabled = true;
  const sansFace = '"DejaVu Sans"';
  const verdana = /"?\bverdana\b"?/i;
  const inVerdana = [box, ...box.querySelectorAll('*')].map(element => [element, getComputedStyle(element).fontFamily])
      .filter(([, family]) => verdana.test(family));
  for (const [element, family] of inVerdana)
    element.style.setProperty('font-family', family.replace(new RegExp(verdana, 'gi'), sansFace));
  await document.fonts.ready;
  const firefoxLines = %3;
  const fontOf = (style, size = style.fontSize) => [style.fontStyle, style.fontWeight, size, style.fontFamily].join(' ');
  // The height of a probe of the given kind and style holding a letter,
  // read once for each.
  const probedHeights = new Map();
  const probedHeight = (kind, css) => {
    if (!probedHeights.has(kind + css)) {
      const probe = document.body.appendChild(document.createElement(kind));
      probe.style.cssText = css;
      probe.textContent = 'x';
      probedHeights.set(kind + css, probe.getBoundingClientRect().height);
      probe.remove();
    }
    return probedHeights.get(kind + css);
  };
  const chromiumLine = style => probedHeight('div', 'position:absolute; line-height:normal; font:' + fontOf(style));
  // The height of an inline element's letters, on which its line height is laid.
  const letterHeight = style => probedHeight('span', 'font:' + fontOf(style));
  let fractionalLines = false;
  const ownLines = [];
  for (const element of box.querySelectorAll('*')) {
    const style = getComputedStyle(element);
    if (style.lineHeight !== 'normal') {
      const sixtieths = parseFloat(style.lineHeight) * 60;
      fractionalLines ||= Math.abs(sixtieths - Math.round(sixtieths)) > 0.01;
      continue;
    }
    const face = style.fontFamily.split(',')[0].trim().replace(/^["']|["']$/g, '').toLowerCase();
    const line = firefoxLines[face]?.(parseFloat(style.fontSize), () => chromiumLine(style));
    if (line)
      ownLines.push([element, line]);
  }
  // Set once every element is read: a parent's line height would reach its
  // children, and a child in another size would lose its own font's line.
  for (const [element, line] of ownLines)
    element.style.setProperty('line-height', line + 'px');
  for (const picture of box.querySelectorAll('img')) {
    if (picture.complete && picture.naturalWidth === 0 && !picture.hasAttribute('alt') && !picture.hasAttribute('width')
        && !picture.hasAttribute('height') && !/\d/.test(picture.style.width + picture.style.height)) {
      picture.style.width = '23px';
      picture.style.height = '23px';
    }
  }
  const drawn = 'img, input, select, textarea, button, svg, video, canvas, iframe, object, embed';
  const shows = node => node.nodeType === Node.TEXT_NODE ? node.data.trim()
                      : node.nodeType === Node.ELEMENT_NODE
                        && (node.textContent.trim() || node.matches(drawn) || node.querySelector(drawn));
  const newStrut = (font = '') => {
    const strut = document.createElement('span');
    strut.style.cssText = 'padding-left:1px; margin-left:-1px; ' + font;
    return strut;
  };
  const strutBefore = (parent, node) => parent.insertBefore(newStrut(), node);
  // In a table cell of a page without a doctype, Firefox drops the margin
  // that the page's defaults give the cell's first block at its top and its
  // last block at its bottom; Chromium drops every such margin that meets
  // the cell's edge (a paragraph's in a division, one after an empty
  // paragraph).  Those Firefox keeps are set as the element's own margins,
  // which Chromium keeps too.
  const edgeMargins = [];
  const cellsOwn = {top: new WeakSet(), bottom: new WeakSet()};
  const marginsAtEdge = (parent, side, cell) => {
    const other = side === 'top' ? 'bottom' : 'top';
    const nodes = side === 'top' ? [...parent.childNodes] : [...parent.childNodes].reverse();
    for (const node of nodes) {
      if (node.nodeType === Node.TEXT_NODE ? node.data.trim() : node.nodeName === 'BR')
        return;
      if (node.nodeType !== Node.ELEMENT_NODE)
        continue;
      const style = getComputedStyle(node);
      if (style.display === 'none' || style.float !== 'none' || /^(absolute|fixed)$/.test(style.position))
        continue;
      if (!/^(block|list-item|table|flow-root)$/.test(style.display)) {
        if (shows(node))
          return;
        continue;
      }
      if (cell)
        cellsOwn[side].add(node);
      cell = false;
      edgeMargins.push([node, side]);
      const empty = node.getBoundingClientRect().height === 0;
      if (empty)
        edgeMargins.push([node, other]);
      if (/^(block|list-item)$/.test(style.display) && style.overflow === 'visible'
          && parseFloat(style.getPropertyValue('border-' + side + '-width')) === 0
          && parseFloat(style.getPropertyValue('padding-' + side)) === 0)
        marginsAtEdge(node, side, false);
      if (!empty)
        return;
    }
  };
  for (const cell of box.querySelectorAll('td, th')) {
    if (getComputedStyle(cell).display === 'table-cell') {
      marginsAtEdge(cell, 'top', true);
      marginsAtEdge(cell, 'bottom', true);
    }
  }
  const keptMargins = edgeMargins.filter(([element, side]) => !cellsOwn[side].has(element))
      .map(([element, side]) => [element, 'margin-' + side, getComputedStyle(element).getPropertyValue('margin-' + side)]);
  for (const [element, property, margin] of keptMargins) {
    if (parseFloat(margin) > 0)
      element.style.setProperty(property, margin);
  }
  const termStruts = new Map();
  for (const term of box.querySelectorAll('dt, dd')) {
    const termStyle = getComputedStyle(term);
    if (termStyle.display.startsWith('inline'))
      continue;
    const first = [...term.childNodes].find(shows);
    if (first?.nodeType === Node.ELEMENT_NODE && getComputedStyle(first).display.startsWith('inline'))
      strutBefore(term, first);
    const termLine = parseFloat(termStyle.lineHeight);
    const termFont = 'font:' + fontOf(termStyle) + '; line-height:' + termStyle.lineHeight;
    // The term's inline elements, each read once: a block within it
    // makes lines of its own.
    const inTermsLines = document.createTreeWalker(term, NodeFilter.SHOW_ELEMENT, element =>
        getComputedStyle(element).display === 'inline' ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_REJECT);
    // A line that a break ends keeps the element's own height in Firefox.
    const breakFollows = element => {
      for (let node = element; node !== term; node = node.parentElement) {
        let next = node.nextSibling;
        while (next?.nodeType === Node.TEXT_NODE && !next.data.trim())
          next = next.nextSibling;
        if (next)
          return next.nodeName === 'BR';
      }
      return false;
    };
    for (let element; (element = inTermsLines.nextNode());) {
      if (!(parseFloat(getComputedStyle(element).lineHeight) < termLine) || element.contains(first)
          || breakFollows(element))
        continue;
      const texts = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
      let text = texts.nextNode();
      while (text && !text.data.trim())
        text = texts.nextNode();
      if (text)
        termStruts.set(text, termFont);
    }
  }
  // After the element's first word, where no line breaks: before it, the
  // span would end the last line.
  for (const [text, termFont] of termStruts) {
    const wordStart = text.data.search(/\S/);
    const wordLength = text.data.slice(wordStart).search(/\s/);
    text.splitText(wordLength < 0 ? text.data.length : wordStart + wordLength).before(newStrut(termFont));
  }
  const leadingAbove = element => {
    const style = getComputedStyle(element);
    const line = parseFloat(style.lineHeight);
    if (!(line >= 0))
      return null;
    const half = (line - letterHeight(style)) / 2;
    return half - Math.floor(half);
  };
  const raised = [];
  for (const element of box.querySelectorAll('*')) {
    const style = getComputedStyle(element);
    if (style.display !== 'inline' || style.verticalAlign !== 'baseline' || element.matches(drawn + ', br'))
      continue;
    const own = leadingAbove(element), parents = leadingAbove(element.parentElement);
    if (own !== null && parents !== null && Math.abs(own - parents) > 0.001)
      raised.push([element, own - parents]);
  }
  for (const [element, shift] of raised)
    element.style.verticalAlign = shift + 'px';
  const inFlowBlock = node => {
    if (node.nodeType !== Node.ELEMENT_NODE)
      return false;
    const style = getComputedStyle(node);
    return !/^(inline|none|contents)/.test(style.display) && style.float === 'none'
        && !/^(absolute|fixed)$/.test(style.position);
  };
  const inFlow = node => node.nodeType === Node.TEXT_NODE ? node.data.trim()
                       : node.nodeType === Node.ELEMENT_NODE && getComputedStyle(node).display !== 'none';
  const inFlowFrom = node => {
    while (node && !inFlow(node))
      node = node.previousSibling;
    return node;
  };
  const endsInBreak = node => {
    for (let last = node; last; last = inFlowFrom(last.lastChild)) {
      if (last.nodeName === 'BR')
        return true;
    }
    return false;
  };
  for (const item of box.querySelectorAll('li')) {
    const children = [...item.childNodes];
    const style = getComputedStyle(item);
    if (style.display !== 'list-item')
      continue;
    const marked = style.listStyleType !== 'none' || style.listStyleImage !== 'none';
    const holdsBlocks = children.some(inFlowBlock);
    let runEnd = null;
    for (const node of [...children, null]) {
      if (node === null || inFlowBlock(node)) {
        if (runEnd && !endsInBreak(runEnd) && (marked || holdsBlocks))
          strutBefore(item, runEnd.nextSibling);
        runEnd = null;
      } else if (shows(node)) {
        runEnd = node;
      }
    }
  }
  // Each parent's children once, and what comes before a space judged once:
  // a text of many spaces between hidden parts costs no more than its length.
  const countedSpaces = [];
  for (const parent of box.querySelectorAll('*')) {
    let before = null, judged = null, spacesCount;
    for (const child of parent.childNodes) {
      if (child.nodeType === Node.TEXT_NODE && /^[ \t\n\r\f]/.test(child.data) && before && before !== judged) {
        judged = before;
        spacesCount ??= (style => style.display.startsWith('inline') && !style.whiteSpace.startsWith('pre'))(
          getComputedStyle(parent));
        if (spacesCount && shows(before) && !inFlowBlock(before) && !endsInBreak(before))
          countedSpaces.push(child);
      }
      if (inFlow(child))
        before = child;
    }
  }
  for (const text of countedSpaces)
    strutBefore(text.parentElement, text);
  for (const table of box.querySelectorAll('table')) {
    if (table.rows.length && !table.querySelector('td, th'))
      table.style.display = 'none';
  }
  const firefoxBreaks = new RegExp(String.raw`\/(?=[\p{L}*(\[{<>_~#&=+%$@\\^\x60])|[}!|](?=[\p{L}\p{N}*>_~#&=@^\x60])`
                                   + String.raw`|[!|%$+\\;:,.](?=[+%$\\])`, 'gu');
  const firefoxJoins = new RegExp(String.raw`-(?=[\p{Nd}"'\-|])|\?(?=[\-|])|["#%&*+=>\\~](?=[(<\[{])`
                                  + String.raw`|[)\],.:;](?=<)`, 'gu');
  const marks = [[firefoxBreaks, '\u200B'], [firefoxJoins, '\u2060']].map(
      ([places, mark]) => ({places, place: new RegExp(places.source, 'u'), mark}));
  const kernedSpaces = /(?<=[AFLPTVWYr\u2019\u0391\u03a4\u03a5])[ \t\n\r\f\u00a0]+|[ \t\n\r\f\u00a0]+(?=[ATVWY\u0391\u03a4\u03a5])/g;
  const kernedSpace = new RegExp(kernedSpaces.source);
  // A span of white space in a table's rows or a flexible box would stand
  // as a cell or an item of its own: only text that lines lay out gets one.
  const inLines = text => /^(inline|inline-block|block|list-item|table-cell|table-caption|flow-root)$/.test(
      getComputedStyle(text.parentElement).display);
  const notLaidOut = 'style, script, template, textarea';
  const laidOut = text => text.parentElement.closest(notLaidOut) ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT;
  const spacesToSet = [];
  const walker = document.createTreeWalker(box, NodeFilter.SHOW_TEXT, laidOut);
  for (let text = walker.nextNode(), before = '', next; text; before = text.data.slice(-1), text = next) {
    next = walker.nextNode();
    const following = next?.data[0] ?? '';
    for (const {places, place, mark} of marks) {
      if (!place.test(text.data + following))
        continue;
      const across = place.test(text.data.slice(-1) + following);
      text.data = text.data.replace(places, '$&' + mark);
      if (across)
        text.data += mark;
    }
    const around = before + text.data + following;
    if (!kernedSpace.test(around) || !inLines(text))
      continue;
    for (const space of around.matchAll(kernedSpaces)) {
      const start = Math.max(space.index - before.length, 0);
      const end = Math.min(space.index + space[0].length - before.length, text.data.length);
      if (start < end)
        spacesToSet.push({text, start, end});
    }
  }
  for (const {text, start, end} of spacesToSet.reverse()) {
    text.splitText(end);
    const space = text.splitText(start);
    const unkerned = document.createElement('span');
    unkerned.style.fontKerning = 'none';
    space.replaceWith(unkerned);
    unkerned.appendChild(space);
  }
  // Chromium draws a size between two 64ths of a pixel a little smaller
  // (19.2 px as 19.1875), Firefox at the size itself: a letter's own width
  // is read at sixteen times the size, where that step is lost.
  const Magnified = 16;
  // Each font is set once, on a canvas of its own at each size: setting a
  // canvas's font costs more than measuring letters in it.
  const faces = new Map();
  const canvasIn = font => {
    const context = document.createElement('canvas').getContext('2d');
    context.font = font;
    return context;
  };
  const faceOf = style => {
    const kerned = style.fontKerning !== 'none';
    const key = fontOf(style) + (kerned ? '' : ' unkerned');
    if (!faces.has(key)) {
      faces.set(key, {drawn: canvasIn(fontOf(style)),
                      magnified: canvasIn(fontOf(style, parseFloat(style.fontSize) * Magnified + 'px')),
                      kerned, widths: new Map(), roundings: new Map()});
    }
    return faces.get(key);
  };
  const widthsOf = (face, letters) => {
    if (!face.widths.has(letters)) {
      face.widths.set(letters, {width: face.drawn.measureText(letters).width,
                                own: face.magnified.measureText(letters).width / Magnified});
    }
    return face.widths.get(letters);
  };
  // Firefox rounds a letter's width with the kerning that the next letter
  // gives it ("re" in bold Times New Roman at 19.2 px: -0.333 px, where
  // Chromium kerns it -0.344), so a letter followed by another is read as
  // the pair less the second.  Spaces are never kerned in Firefox; the
  // site's faces kern the Latin, Greek and Cyrillic letters and the
  // punctuation around them, and other scripts' pairs, many thousands in
  // a long text, are not read.
  const kernable = /^[\u0021-\u007e\u00a1-\u052f\u1e00-\u1fff\u2010-\u205e]{2}$/u;
  const roundingOf = (face, letter, next) => {
    const kerned = next && face.kerned && kernable.test(letter + next);
    const key = kerned ? letter + next : letter;
    if (!face.roundings.has(key)) {
      let {width, own} = widthsOf(face, key);
      if (kerned) {
        const second = widthsOf(face, next);
        width -= second.width;
        own -= second.own;
      }
      face.roundings.set(key, Math.round(own * 60) / 60 - width);
    }
    return face.roundings.get(key);
  };
  // Chromium takes each run of text as wide as its letters rounded up to a
  // 64th of a pixel, Firefox as the sixtieths its letters add up to, and a
  // table's columns are as wide as their runs add up to:
  // - a table that is as narrow as its cells let it be (in a narrow box)
  //   is as wide as its runs, and the box's own table with it: a bar of
  //   links in eleven short cells came out a tenth of a pixel wider in
  //   Chromium, and a line below it that just does not fit in Firefox
  //   fitted.  Each run is narrowed by half a 64th, so that Chromium rounds
  //   it up or down, as near to Firefox's width as its steps go;
  // - a table narrower than its lines at their whole length shares its
  //   room among its columns by what their runs add up to: a column of
  //   conversion tools came out 150.016 pixels wide against Firefox's
  //   150.033, and a line in it of exactly 146.033 pixels broke where
  //   Firefox kept it whole.  The columns are shared with the runs
  //   narrowed, as near to Firefox's room as Chromium's steps go, and
  //   kept; then each line is laid in them at its whole width, as lines
  //   are elsewhere: Chromium lets a line overflow its room by a 64th, and
  //   narrowed, a line that passes its room in Firefox by a sixtieth would
  //   stay whole.
  const RunRounding = 1 / 128;
  const boxTable = box.querySelector('table');
  const typedTables = [...box.querySelectorAll('table')].filter(table => table !== boxTable);
  const widthsAs = (tables, width) => {
    const ownWidths = tables.map(table => table.style.width);
    tables.forEach(table => table.style.width = width);
    const widths = tables.map(table => table.getBoundingClientRect().width);
    tables.forEach((table, at) => table.style.width = ownWidths[at]);
    return widths;
  };
  const laidWidths = tables => tables.map(table => table.getBoundingClientRect().width);
  const widthsNow = laidWidths(typedTables);
  const leastWidths = widthsAs(typedTables, '0px');
  const squeezed = new Set(typedTables.filter((table, at) => widthsNow[at] <= leastWidths[at] + 0.01));
  // Whether a table is narrower than its lines is read again once its
  // letters are Firefox's; a table that is not so now is laid out as it is.
  const narrowerThanLines = (tables, laid) => {
    const whole = widthsAs(tables, 'max-content');
    return tables.filter((table, at) => laid[at] < whole[at] - 0.01);
  };
  const sharingAsLaid = new Set(narrowerThanLines(typedTables, widthsNow).filter(table => !squeezed.has(table)));
  const spacings = [];
  const lettersWalker = document.createTreeWalker(box, NodeFilter.SHOW_TEXT, laidOut);
  for (let text; (text = lettersWalker.nextNode());) {
    if (!text.data.trim())
      continue;
    const style = getComputedStyle(text.parentElement);
    const letters = [...(style.whiteSpace.startsWith('pre') ? text.data : text.data.replace(/[ \t\n\r\f]+/g, ' '))];
    const face = faceOf(style);
    const rounding = letters.reduce((sum, letter, at) => sum + roundingOf(face, letter, letters[at + 1]), 0);
    const table = text.parentElement.closest('table');
    const sharing = sharingAsLaid.has(table);
    const runRounding = sharing || squeezed.has(table) ? RunRounding : 0;
    if (Math.abs(rounding - runRounding) > 0.001 || sharing) {
      const ownSpacing = parseFloat(style.letterSpacing) || 0;
      const spacingLess = narrowing => (rounding - narrowing) / letters.length + ownSpacing;
      spacings.push({text, sharing, spacing: spacingLess(runRounding), whole: spacingLess(0)});
    }
  }
  const wholeOnceShared = [];
  for (const {text, sharing, spacing, whole} of spacings) {
    const letters = document.createElement('lumbra-letters');
    letters.style.letterSpacing = spacing + 'px';
    text.replaceWith(letters);
    letters.appendChild(text);
    if (sharing)
      wholeOnceShared.push({letters, whole});
  }
  const styleRules = [];
  const collectRules = rules => {
    for (const rule of rules) {
      if (rule instanceof CSSStyleRule)
        styleRules.push(rule);
      else if (rule instanceof CSSMediaRule && matchMedia(rule.conditionText).matches)
        collectRules(rule.cssRules);
    }
  };
  for (const sheet of document.styleSheets) {
    try {
      if (!sheet.disabled)
        collectRules(sheet.cssRules);
    } catch {
    }
  }
  // The elements that a rule of the page gives each property, found once
  // for all the fields, by the browser's own matching.
  const setBySheets = new Map();
  const elementsSetting = property => {
    if (!setBySheets.has(property)) {
      const elements = new Set();
      for (const rule of styleRules.filter(rule => rule.style.getPropertyValue(property))) {
        try {
          box.querySelectorAll(rule.selectorText).forEach(element => elements.add(element));
        } catch {
        }
      }
      setBySheets.set(property, elements);
    }
    return setBySheets.get(property);
  };
  const authored = (element, ...properties) => properties.some(property => element.style.getPropertyValue(property)
      || elementsSetting(property).has(element));
  // A table's rules="none" collapses its borders in Chromium, not in
  // Firefox, which keeps the spacing between its cells.
  const spacedTables = [...box.querySelectorAll('table[rules="none" i]')]
      .filter(table => !authored(table, 'border-collapse'));
  for (const table of spacedTables)
    table.style.borderCollapse = 'separate';
  // Firefox's field font, the visitor's sans-serif at ten points, and what
  // its text field adds to the width of its digits (its border, padding and
  // inner margin), as read in Firefox.
  const fieldFontSize = 40 / 3, fieldEdges = 21;
  const digitWidth = (() => {
    const context = document.createElement('canvas').getContext('2d');
    context.font = fieldFontSize + 'px ' + sansFace;
    return Math.ceil(context.measureText('0').width * 60) / 60;
  })();
  const inFieldFont = field => Math.abs(parseFloat(getComputedStyle(field).fontSize) - fieldFontSize) < 0.01
      && !authored(field, 'font-family', 'font-size');
  // What each field becomes is decided, and its height read, before any is
  // changed: one layout for all of them.
  const changes = [];
  for (const list of box.querySelectorAll('select')) {
    const rows = list.size > 1 ? list.size : list.multiple ? 4 : 0;
    if (!authored(list, 'height'))
      changes.push({field: list, taller: rows ? Math.ceil(rows * 5.5) : 4});
  }
  for (const field of box.querySelectorAll('input, button')) {
    const textField = field.localName === 'input' && /^(text|search|password|email|url|tel)$/.test(field.type);
    if (!(textField || /^(submit|reset|button)$/.test(field.type)) || !inFieldFont(field))
      continue;
    changes.push({field, taller: authored(field, 'height') ? 0 : 2,
                  width: textField && !authored(field, 'width') ? field.size * digitWidth + fieldEdges : 0,
                  button: !textField, sides: !textField && !authored(field, 'padding-left', 'padding-right')});
  }
  for (const change of changes)
    change.height = change.field.getBoundingClientRect().height;
  for (const {field, taller, height, width, button, sides} of changes) {
    if (taller || width)
      field.style.boxSizing = 'border-box';
    if (taller)
      field.style.height = height + taller + 'px';
    if (width)
      field.style.width = width + 'px';
    if (button)
      field.style.fontFamily = sansFace;
    if (sides) {
      field.style.paddingLeft = '4px';
      field.style.paddingRight = '4px';
    }
  }
  // Once all else is as Firefox has it (a field as wide as Firefox draws it
  // takes its column's room too), the columns are shared and kept.
  // The cells' widths are read in the one layout with the tables' own:
  // reading the tables' whole lengths gives that layout back unchanged.
  const candidates = [...sharingAsLaid];
  const candidateCells = candidates.length ? [...box.querySelectorAll('td, th')]
      .map(cell => ({cell, table: cell.closest('table')})).filter(({table}) => sharingAsLaid.has(table)) : [];
  const laid = laidWidths(candidates);
  const cellWidths = candidateCells.map(({cell}) => cell.getBoundingClientRect().width);
  const sharingTables = new Set(narrowerThanLines(candidates, laid));
  candidateCells.forEach(({cell, table}, at) => {
    if (sharingTables.has(table)) {
      cell.style.boxSizing = 'border-box';
      cell.style.width = cellWidths[at] + 'px';
    }
  });
  for (const {letters, whole} of wholeOnceShared)
    letters.style.letterSpacing = whole + 'px';
  const firefoxRead = read();
  const firefox = fractionalLines ? firefoxRead + Math.floor(firefoxRead / %5) : firefoxRead;
  return Math.max(firefox, chromium);
})())js";

// How high Firefox makes a line of each of the site's faces, by its size,
// where its height is left to the face: as read in Firefox ESR from the
// site's own faces (the table that tools/firefox-lines.py writes, %1; null
// without it), from 6 to 40 pixels in twelfths of a pixel; a size between
// two of them takes the taller.  Past the table, or without it: Arial and
// Times New Roman at their metrics to the fraction of a pixel (never lower
// than Chromium's line); Courier New and Verdana at their ascent and
// descent each rounded up; Tahoma at most 1.31 times its size.
const char *const FirefoxLines = R"((() => {
  const measured = %1;
  const metrics = size => size * 1.15;
  const roundedUp = (ascent, descent) => size => Math.ceil(size * ascent) + Math.ceil(size * descent);
  const courier = roundedUp(0.8325, 0.3003), verdana = roundedUp(0.9282, 0.2358), tahoma = size => size * 1.31;
  const faces = {'arial': ['arial', metrics], 'helvetica': ['arial', metrics], 'liberation sans': ['arial', metrics],
                 'times new roman': ['times new roman', metrics], 'liberation serif': ['times new roman', metrics],
                 'courier new': ['courier new', courier], 'liberation mono': ['courier new', courier],
                 'verdana': ['verdana', verdana], 'dejavu sans': ['verdana', verdana], 'tahoma': ['tahoma', tahoma],
                 'ms sans serif': ['tahoma', tahoma], 'microsoft sans serif': ['tahoma', tahoma]};
  const lines = {};
  for (const [face, [read, formula]] of Object.entries(faces)) {
    const rows = measured?.sixtieths[read];
    lines[face] = (size, chromiumLine) => {
      const at = rows ? Math.round((size - measured.smallest) * measured.stepsPerPixel * 100) / 100 : -1;
      return at >= 0 && Math.ceil(at) < rows.length ? Math.max(rows[Math.floor(at)], rows[Math.ceil(at)]) / 60
                                                     : Math.max(chromiumLine(), formula(size));
    };
  }
  return lines;
})())";

// The table of Firefox's lines, as a script's value: "null" when the
// program's folder lacks it.
QString firefoxLineTable()
{
    static const QString table = [] {
        QFile file(WebFonts::programFontFolder() + QStringLiteral("/firefox-lines.json"));
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
        return QJsonDocument::fromJson(bytes).isObject() ? QString::fromUtf8(bytes) : QStringLiteral("null");
    }();
    return table;
}

// No script of the page runs: the measure reads the layout through the
// DevTools protocol, which a page's policy does not bind.
const QString ScriptsRefused = QStringLiteral("script-src 'none'");

// No folder of its own: the headless shell then keeps its profile in
// memory, and a browser killed with its measuring process leaves nothing
// on the disk.
QStringList browserArguments()
{
    QStringList arguments{QStringLiteral("--headless"),
                          QStringLiteral("--remote-debugging-pipe"),
                          QStringLiteral("--no-first-run"),
                          QStringLiteral("--no-default-browser-check"),
                          QStringLiteral("--disable-gpu"),
                          QStringLiteral("--disable-background-networking"),
                          QStringLiteral("--disable-component-update"),
                          QStringLiteral("--disable-sync"),
                          QStringLiteral("--disable-extensions"),
                          QStringLiteral("--disable-default-apps"),
                          QStringLiteral("--dns-prefetch-disable"),
                          QStringLiteral("--mute-audio"),
                          QStringLiteral("--hide-scrollbars"),
                          QStringLiteral("--force-device-scale-factor=1")};
    // Chromium's sandbox refuses to run as root.
    if (geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox");
    return arguments << QStringLiteral("about:blank");
}

QJsonObject header(const QString &name, const QString &value)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("value"), value}};
}

QString escapedAttribute(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('"'), QStringLiteral("&quot;"));
}

// The page of one text: the blank page's head, with the address its names
// are relative to and the rules the site gives typed text, then the text
// in a table cell in a box that hides what overflows it, as a page's box
// holds it: the box has the size, and its table fills its width by an
// attribute, so that a rule of the text for tables reaches it as it
// reaches the table of the page's box.
// The page links the site's own faces, as a built page does, for the
// first reading; the second reads it in the system's faces of the same
// widths (Liberation for Times New Roman, Arial and Courier New), as a
// visitor's browser that draws them has it.
QString measuredPage(const QString &pageStart, const QString &base, const QString &style, const QString &content,
                     bool height)
{
    static const QRegularExpression head(QStringLiteral("<head[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = head.match(pageStart);
    const QString ownHead = QStringLiteral("<base href=\"") + base + QStringLiteral("\"><link id=\"") + FacesId
                            + QStringLiteral("\" rel=\"stylesheet\" href=\"") + fontsAddress() + FontSheetName
                            + QStringLiteral("\"><style>") + TypedHtmlStyle::rules() + QStringLiteral("</style>");
    QString page = pageStart;
    page.insert(match.hasMatch() ? match.capturedEnd() : 0, ownHead);
    return page + QStringLiteral("<div id=\"") + MeasuredId + QStringLiteral("\" style=\"position:absolute; overflow:hidden; ")
           + escapedAttribute(style) + QStringLiteral("\"><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\"")
           + (height ? QStringLiteral(" width=\"100%\"") : QString()) + QStringLiteral("><tr><td valign=\"top\">")
           + content + QStringLiteral("</td></tr></table></div></body></html>");
}

} // namespace

BrowserMeasurer::BrowserMeasurer() = default;

BrowserMeasurer::~BrowserMeasurer()
{
    stop();
}

QString BrowserMeasurer::program()
{
    const QByteArray chosen = qgetenv("LUMBRA_MEASURING_BROWSER");
    if (qEnvironmentVariableIsSet("LUMBRA_MEASURING_BROWSER"))
        return QFileInfo(QString::fromLocal8Bit(chosen)).isExecutable() ? QString::fromLocal8Bit(chosen) : QString();
    if (QFileInfo(QString::fromLatin1(DebianShell)).isExecutable())
        return QString::fromLatin1(DebianShell);
    return QStandardPaths::findExecutable(QString::fromLatin1(ShellName));
}

QString BrowserMeasurer::pageStart(const QString &blankPage)
{
    auto known = m_pageStarts.find(blankPage);
    if (known != m_pageStarts.end())
        return known->second;
    if (!FileExists(blankPage))
        throw AppError(AppError::FileNotFound, AppError::standardDescription(AppError::FileNotFound)
                                                   + QStringLiteral(": ") + blankPage);
    const QString page = ReadStringFromFile(blankPage);
    static const QRegularExpression body(QStringLiteral("<body[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = body.match(page);
    const QString start = match.hasMatch() ? page.left(match.capturedEnd()) : QStringLiteral("<html><head></head><body>");
    return m_pageStarts.emplace(blankPage, start).first->second;
}

BrowserMeasurer::Measure BrowserMeasurer::measure(const QString &blankPage, const QString &folder,
                                                  const QString &style, const QString &content, bool height,
                                                  const Limits &limits)
{
    const QString start = pageStart(blankPage);
    const Measure first = measuredOnce(start, folder, style, content, height, limits);
    // A browser that ended while it waited, and so did next to nothing for
    // the text (what its ending processes hand on, a few ticks of the
    // system's clock), costs the text nothing: it is measured once more,
    // in a new one.
    if (first.outcome == Outcome::Ended && first.processorNanoseconds <= IdleEndNanoseconds)
        return measuredOnce(start, folder, style, content, height, limits);
    return first;
}

BrowserMeasurer::Measure BrowserMeasurer::measuredOnce(const QString &pageStart, const QString &folder,
                                                      const QString &style, const QString &content, bool height,
                                                      const Limits &limits)
{
    Measure measure;
    if (endedWhileIdle())
        stop();
    if (!m_pipe.started()) {
        if (program().isEmpty())
            return measure;
        if (this->start() != Step::Done) {
            stop();
            return measure;
        }
    }
    m_folder = MeasuredFolder(folder);
    const ProcessGroupUsage before = ProcessGroupUsage::of(m_pipe.group());
    m_processorMost = limits.processorNanoseconds > 0 ? before.processorNanoseconds + limits.processorNanoseconds : 0;
    m_memoryMost = limits.memoryBytes > 0 ? before.residentBytes + limits.memoryBytes : 0;
    m_lastProcessor = before.processorNanoseconds;
    const Step step = measured(measuredPage(pageStart, MeasuredFolder::textBase(++m_texts), style, content, height), height,
                               measure.pixels);
    // A browser that ended has taken its processes' time with it, as soon
    // as they are gone: what it used is then what was last read while it
    // worked.
    const qint64 after = std::max(ProcessGroupUsage::of(m_pipe.group()).processorNanoseconds, m_lastProcessor);
    measure.processorNanoseconds = std::max<qint64>(0, after - before.processorNanoseconds);
    m_folder = MeasuredFolder();
    switch (step) {
    case Step::Done:
        measure.outcome = Outcome::Measured;
        break;
    case Step::PastLimit:
        measure.outcome = Outcome::PastLimit;
        stop();
        break;
    case Step::Ended:
        measure.outcome = Outcome::Ended;
        stop();
        break;
    }
    return measure;
}

bool BrowserMeasurer::endedWhileIdle()
{
    if (!m_pipe.started())
        return false;
    const bool open = m_pipe.drain([this](const QJsonObject &message) {
        if (message.contains(QStringLiteral("method")))
            handleEvent(message);
    });
    return !open || m_crashed || m_pipe.ended();
}

BrowserMeasurer::Step BrowserMeasurer::start()
{
    stop();
    if (!m_pipe.start(program(), browserArguments()))
        return Step::Ended;
    m_processorMost = ProcessGroupUsage::of(m_pipe.group()).processorNanoseconds + StartingProcessorNanoseconds;
    m_memoryMost = 0;
    QJsonObject reply;
    Step step = command(QStringLiteral("Target.createTarget"), {{QStringLiteral("url"), QStringLiteral("about:blank")}},
                        reply);
    if (step != Step::Done)
        return step;
    const QString target = reply.value(QStringLiteral("targetId")).toString();
    step = command(QStringLiteral("Target.attachToTarget"),
                   {{QStringLiteral("targetId"), target}, {QStringLiteral("flatten"), true}}, reply);
    if (step != Step::Done)
        return step;
    m_session = reply.value(QStringLiteral("sessionId")).toString();
    const QJsonArray everyRequest{QJsonObject{{QStringLiteral("urlPattern"), QStringLiteral("*")}}};
    for (const auto &[method, params] :
         std::initializer_list<std::pair<QString, QJsonObject>>{
             {QStringLiteral("Page.enable"), {}},
             {QStringLiteral("Fetch.enable"), {{QStringLiteral("patterns"), everyRequest}}},
             {QStringLiteral("Emulation.setDeviceMetricsOverride"),
              {{QStringLiteral("width"), WindowWidth},
               {QStringLiteral("height"), WindowHeight},
               {QStringLiteral("deviceScaleFactor"), 1},
               {QStringLiteral("mobile"), false}}}}) {
        step = command(method, params, reply);
        if (step != Step::Done)
            return step;
    }
    m_loaded = false;
    step = command(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), MeasuredFolder::Origin}}, reply);
    if (step != Step::Done)
        return step;
    m_frame = reply.value(QStringLiteral("frameId")).toString();
    return m_frame.isEmpty() ? Step::Ended : waitForLoad();
}

void BrowserMeasurer::stop()
{
    m_pipe.stop();
    m_session.clear();
    m_frame.clear();
    m_crashed = false;
    m_loaded = false;
}

bool BrowserMeasurer::keepWaiting()
{
    if (m_crashed || m_pipe.ended())
        return false;
    if (m_watched.isValid() && !m_watched.hasExpired(WatchIntervalMs))
        return true;
    m_watched.start();
    const ProcessGroupUsage usage = ProcessGroupUsage::of(m_pipe.group());
    if ((m_processorMost > 0 && usage.processorNanoseconds > m_processorMost)
        || (m_memoryMost > 0 && usage.residentBytes > m_memoryMost)) {
        m_pastLimit = true;
        return false;
    }
    if (usage.processorNanoseconds != m_lastProcessor || !m_silent.isValid()) {
        m_lastProcessor = usage.processorNanoseconds;
        m_silent.start();
    }
    return !m_silent.hasExpired(SilentGuardMs);
}

BrowserMeasurer::Step BrowserMeasurer::command(const QString &method, const QJsonObject &params, QJsonObject &reply)
{
    const bool toBrowser = method.startsWith(QStringLiteral("Target."));
    const int id = m_pipe.send(method, params, toBrowser ? QString() : m_session);
    if (id == 0)
        return Step::Ended;
    QJsonObject message;
    m_pastLimit = false;
    m_silent.invalidate();
    const DevToolsPipe::Wait wait = m_pipe.reply(
        id, message, [this] { return keepWaiting(); }, [this](const QJsonObject &event) { handleEvent(event); });
    if (wait != DevToolsPipe::Wait::Message)
        return m_pastLimit ? Step::PastLimit : Step::Ended;
    if (message.contains(QStringLiteral("error")))
        return Step::Ended;
    reply = message.value(QStringLiteral("result")).toObject();
    return Step::Done;
}

BrowserMeasurer::Step BrowserMeasurer::waitForLoad()
{
    m_pastLimit = false;
    m_silent.invalidate();
    while (!m_loaded) {
        QJsonObject message;
        const DevToolsPipe::Wait wait = m_pipe.next(message, [this] { return keepWaiting(); });
        if (wait != DevToolsPipe::Wait::Message)
            return m_pastLimit ? Step::PastLimit : Step::Ended;
        if (message.contains(QStringLiteral("method")))
            handleEvent(message);
    }
    return Step::Done;
}

void BrowserMeasurer::handleEvent(const QJsonObject &event)
{
    const QString method = event.value(QStringLiteral("method")).toString();
    if (method == QStringLiteral("Fetch.requestPaused"))
        serve(event.value(QStringLiteral("params")).toObject());
    else if (method == QStringLiteral("Page.loadEventFired"))
        m_loaded = true;
    else if (method == QStringLiteral("Inspector.targetCrashed") || method == QStringLiteral("Target.targetCrashed")
             || method == QStringLiteral("Target.detachedFromTarget"))
        m_crashed = true;
}

void BrowserMeasurer::serve(const QJsonObject &request)
{
    const QString id = request.value(QStringLiteral("requestId")).toString();
    const QString address = request.value(QStringLiteral("request")).toObject().value(QStringLiteral("url")).toString();
    // The site's faces stay the same for every text: the browser keeps
    // them.  A file of the text's folder may change between two texts.
    const bool siteFace = address.startsWith(fontsAddress());
    std::optional<MeasuredFolder::File> file;
    if (address == MeasuredFolder::Origin)
        file = MeasuredFolder::File{QByteArrayLiteral("<html><body></body></html>"), QStringLiteral("text/html")};
    else if (siteFace)
        file = siteFont(address.mid(fontsAddress().size()));
    else
        file = m_folder.file(address);
    if (!file) {
        m_pipe.send(QStringLiteral("Fetch.failRequest"),
                    {{QStringLiteral("requestId"), id}, {QStringLiteral("errorReason"), QStringLiteral("BlockedByClient")}},
                    m_session);
        return;
    }
    const QJsonArray headers{header(QStringLiteral("Content-Type"), file->mimeType),
                             header(QStringLiteral("Content-Security-Policy"), ScriptsRefused),
                             header(QStringLiteral("Cache-Control"),
                                    siteFace ? QStringLiteral("max-age=31536000, immutable") : QStringLiteral("no-store"))};
    m_pipe.send(QStringLiteral("Fetch.fulfillRequest"),
                {{QStringLiteral("requestId"), id},
                 {QStringLiteral("responseCode"), 200},
                 {QStringLiteral("responseHeaders"), headers},
                 {QStringLiteral("body"), QString::fromLatin1(file->bytes.toBase64())}},
                m_session);
}

std::optional<MeasuredFolder::File> BrowserMeasurer::siteFont(const QString &name)
{
    if (name == FontSheetName) {
        WebFonts fonts;
        fonts.noteEvery();
        return MeasuredFolder::File{fonts.styleSheet(WebFonts::programFontFolder()).toUtf8(), QStringLiteral("text/css")};
    }
    // The sheet names the files in lower case, as a built site holds them.
    static const QString FilesPrefix = QStringLiteral("fonts/");
    if (!name.startsWith(FilesPrefix))
        return std::nullopt;
    const QString wanted = name.mid(FilesPrefix.size());
    const QDir folder(WebFonts::programFontFolder());
    for (const QString &file : folder.entryList(QDir::Files)) {
        if (file.toLower() != wanted)
            continue;
        QFile source(folder.filePath(file));
        if (!source.open(QIODevice::ReadOnly))
            return std::nullopt;
        return MeasuredFolder::File{source.readAll(), QStringLiteral("font/woff2")};
    }
    return std::nullopt;
}

BrowserMeasurer::Step BrowserMeasurer::measured(const QString &page, bool height, int &pixels)
{
    m_loaded = false;
    QJsonObject reply;
    Step step = command(QStringLiteral("Page.setDocumentContent"),
                        {{QStringLiteral("frameId"), m_frame}, {QStringLiteral("html"), page}}, reply);
    if (step == Step::Done)
        step = waitForLoad();
    if (step != Step::Done)
        return step;
    const QString expression =
        QString::fromLatin1(MeasuringScript)
            .arg(MeasuredId, height ? QStringLiteral("true") : QStringLiteral("false"),
                 QString::fromLatin1(FirefoxLines).arg(firefoxLineTable()), FacesId,
                 QString::number(FirefoxPixelEvery));
    step = command(QStringLiteral("Runtime.evaluate"),
                   {{QStringLiteral("expression"), expression},
                    {QStringLiteral("awaitPromise"), true},
                    {QStringLiteral("returnByValue"), true}},
                   reply);
    if (step != Step::Done)
        return step;
    const QJsonValue value = reply.value(QStringLiteral("result")).toObject().value(QStringLiteral("value"));
    if (!value.isDouble())
        return Step::Ended;
    pixels = value.toInt();
    return Step::Done;
}
