#pragma once

#include "BuiltPageCheck.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <map>
#include <optional>

// Text boxes of built pages as a browser reads them, for the checks of typed
// HTML in browsers: the site's models they are built in, the script a driver
// page (BuiltPageCheck::driverPage) reads every text box with, and its
// readings.
namespace TypedBoxReadings {

// A model of the site, with a kind of menu of each.
struct LayoutModel
{
    const char *folder;
    qint32 menuType;
    const char *path;
    const char *colour;
};

inline constexpr LayoutModel LayoutModels[] = {
    {"essenziale", 0, "Moderni\\Essenziale", "#2E6DA4"},
    {"lavagna", 0, "Moderni\\Lavagna", "#2FA3C7"},
    {"orizzonte", 1, "Moderni\\Orizzonte", "#1F5F8B"},
    {"carta", 1, "Moderni\\Carta", "#34495E"},
};

// Reads every text box of a page: the height the box has, how far down
// in it something shows (a text, a picture, a field, a rule, a border, a
// background, which the browser draws: the margins below the last of them
// show nothing; a part of a row of pixels is no row), and the height of its
// content alone, laid out again in a box and a table that take their height
// from it, with what hangs below its last line (the room a line keeps under
// a picture or a frame for the letters of its font); both above the scroll
// bar of a box that scrolls sideways.  And sideways: how far what the box
// shows reaches past its right edge where no scroll bar of the box or in it
// leads to it, and how far a paragraph outside preformatted text and tables
// reaches past that edge.
inline const char *const CollectScript = R"(
function shownBottom(box) {
  var bottom = box.getBoundingClientRect().top, d = box.ownerDocument, range = d.createRange();
  var walker = d.createTreeWalker(box, NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT);
  for (var node = walker.nextNode(); node; node = walker.nextNode()) {
    var rects = [], element = node.nodeType == Node.TEXT_NODE ? node.parentElement : node;
    if (element.checkVisibility && !element.checkVisibility()) continue;
    if (node.nodeType == Node.TEXT_NODE) {
      if (!node.data.trim()) continue;
      range.selectNodeContents(node);
      rects = range.getClientRects();
    } else {
      var style = d.defaultView.getComputedStyle(node);
      if (/^(IMG|INPUT|SELECT|TEXTAREA|BUTTON|HR|svg|VIDEO|CANVAS)$/.test(node.tagName) || parseFloat(style.borderBottomWidth) > 0
          || style.backgroundColor != 'rgba(0, 0, 0, 0)')
        rects = [node.getBoundingClientRect()];
    }
    for (var i = 0; i < rects.length; ++i)
      if (rects[i].height > 0) bottom = Math.max(bottom, rects[i].bottom);
  }
  return Math.round(bottom - box.getBoundingClientRect().top);
}
function scrollsSideways(element) {
  var overflow = element.ownerDocument.defaultView.getComputedStyle(element).overflowX;
  return (overflow == 'auto' || overflow == 'scroll') && element.scrollWidth > element.clientWidth;
}
// How far past right the letters of a text reach: the spaces that end a
// line it wraps hang past its edge, and show nothing there.
function lettersPast(text, right) {
  var range = text.ownerDocument.createRange(), past = 0;
  for (var i = 0; i < text.data.length; ++i) {
    if (/\s/.test(text.data[i])) continue;
    range.setStart(text, i);
    range.setEnd(text, i + 1);
    var rects = range.getClientRects();
    for (var r = 0; r < rects.length; ++r) past = Math.max(past, rects[r].right - right);
  }
  return past;
}
// How far past the box's right edge it shows what no scroll bar of the box,
// or shown in it, leads to.
function hiddenSideways(box) {
  var d = box.ownerDocument, range = d.createRange(), edge = box.getBoundingClientRect();
  var right = edge.left + box.clientWidth, bottom = edge.top + box.clientHeight, hidden = 0;
  var walker = d.createTreeWalker(box, NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT);
  for (var node = walker.nextNode(); node; node = walker.nextNode()) {
    var element = node.nodeType == Node.TEXT_NODE ? node.parentElement : node, rects;
    if (element.checkVisibility && !element.checkVisibility()) continue;
    if (node.nodeType == Node.TEXT_NODE) {
      if (!node.data.trim()) continue;
      range.selectNodeContents(node);
      rects = range.getClientRects();
    } else if (/^(IMG|INPUT|SELECT|TEXTAREA|BUTTON|svg|VIDEO|CANVAS)$/.test(node.tagName)) {
      rects = [node.getBoundingClientRect()];
    } else continue;
    var past = 0;
    for (var i = 0; i < rects.length; ++i)
      if (rects[i].width > 0) past = Math.max(past, rects[i].right - right);
    if (past < 1) continue;
    var scroller = element;
    while (scroller && scroller != box && !scrollsSideways(scroller)) scroller = scroller.parentElement;
    var reachable = scroller && scrollsSideways(scroller);
    if (reachable && scroller != box) {
      var own = scroller.getBoundingClientRect();
      reachable = own.right <= right + 1 && own.bottom <= bottom + 1;
    }
    if (!reachable && node.nodeType == Node.TEXT_NODE) past = lettersPast(node, right);
    if (!reachable) hidden = Math.max(hidden, Math.round(past));
  }
  return hidden;
}
// How far past the box's right edge a paragraph of running text reaches.
function widestParagraph(box) {
  var right = box.getBoundingClientRect().left + box.clientWidth, past = 0;
  var paragraphs = box.getElementsByTagName('p');
  for (var i = 0; i < paragraphs.length; ++i) {
    var p = paragraphs[i];
    if (p.closest('pre, table') || !/^(normal|pre-wrap|pre-line|break-spaces)$/.test(
          p.ownerDocument.defaultView.getComputedStyle(p).whiteSpace)) continue;
    past = Math.max(past, Math.round(p.getBoundingClientRect().right - right));
  }
  return past;
}
function collect(page, d, out) {
  var blocks = d.getElementsByTagName('div');
  for (var i = 0; i < blocks.length; ++i) {
    var b = blocks[i];
    if (!/^0_\d\d+$/.test(b.id)) continue;
    var fields = b.querySelectorAll('input, select, textarea, button').length;
    var line = [page, b.id, b.clientHeight, shownBottom(b), b.scrollHeight, fields].join('|');
    var sideways = [hiddenSideways(b), widestParagraph(b)].join('|');
    var table = b.getElementsByTagName('table')[0];
    b.style.height = 'auto';
    table.removeAttribute('height');
    for (var r = 0; r < table.rows.length; ++r)
      for (var c = 0; c < table.rows[r].cells.length; ++c) table.rows[r].cells[c].removeAttribute('height');
    // Above the scroll bar of a box that scrolls sideways, as its height is
    // read (clientHeight).
    out.push(line + '|' + Math.max(b.clientHeight, b.scrollHeight) + '|' + sideways);
  }
}
)";

struct BoxReading
{
    int box = 0;
    int shownTo = 0;
    int content = 0;
    // The height its content takes in it (scrollHeight).
    int scrolled = 0;
    // The form fields.
    int fields = 0;
    // How far past its right edge it shows what no scroll bar in it leads
    // to, and how far a paragraph of running text reaches past it.
    int hiddenSideways = 0;
    int paragraphPast = 0;
};

struct BoxReadings
{
    QString error;
    // By page and box: "site/home.html|0_10".
    std::map<QString, BoxReading> boxes;
};

// What readings hold of box (whose reading() names it), or nothing.
template <typename Box>
const BoxReading *readingOf(const BoxReadings *readings, const Box &box)
{
    if (!readings)
        return nullptr;
    const auto found = readings->boxes.find(box.reading());
    return found == readings->boxes.end() ? nullptr : &found->second;
}

// What browser reads of the text boxes of the pages in the driver page at
// url (a driver page of CollectScript), added to readings; false, and
// readings.error set, when the driver did not finish.
inline bool readInto(BoxReadings &readings, const QString &url, BuiltPageCheck::Browser browser)
{
    const BuiltPageCheck::DriverRun run = BuiltPageCheck::runDriver(url, browser, 10000);
    const std::optional<QString> result = run.result();
    if (!result) {
        readings.error = run.whyNoResult();
        return false;
    }
    for (const QString &line : result->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char('|'));
        if (parts.size() == 9)
            readings.boxes[parts[0] + QLatin1Char('|') + parts[1]] = {parts[2].toInt(), parts[3].toInt(),
                                                                      parts[6].toInt(), parts[4].toInt(),
                                                                      parts[5].toInt(), parts[7].toInt(),
                                                                      parts[8].toInt()};
    }
    return true;
}

} // namespace TypedBoxReadings
