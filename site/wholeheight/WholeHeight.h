#pragma once

#include <QString>
#include <QtGlobal>

// A height that holds a text whole in both browsers, found without laying
// it out: what a text is given whose layout would cost more than its
// length allows, or that the measuring engine could not lay out within its
// limits.  It reads the text once, in time and memory linear in it, with
// no parse tree and no cascade, so that nothing it is given (a megabyte of
// crafted markup, a hundred thousand nested tags, tens of thousands of
// attributes on a tag, huge style sheets) makes it costly.
//
// Each element is taken at the most it may take: the largest edges,
// heights, fonts and line heights that any rule of the text's style sheets
// that may pick it gives it (every sheet counts, whatever it would cost to
// apply), and the browser's own; every line as high as the tallest font
// and line height it may hold, and as many lines as its text may need at
// the widest its characters may be; a height in percent of the text's
// cell left out, as browsers leave it out; a picture as high as its sizes,
// its file, or the proportions of an SVG picture's viewBox give it at the
// widest it may be laid out.
namespace WholeHeight {

// The height in pixels that holds content whole in both browsers inside
// <div style="blockStyle">, as DivMeasurer measures it (a bare length of
// blockStyle is pixels); at most the longest length a browser lays out.
[[nodiscard]] qint64 of(const QString &blockStyle, const QString &content);

} // namespace WholeHeight
