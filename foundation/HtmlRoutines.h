#pragma once

#include <QString>
#include <QtGlobal>

// Small routines for writing HTML: entity encoding, alignment names and the
// markup of a media player.

// Encodes text in place.  Without keepMarkup "&", "<", ">" and the double
// quote become entities; in every case the typographic apostrophe becomes
// "'" and the Italian lower-case accented letters, "£", "°" and "§" their
// named entities.
void HTMLEncode(QString &text, bool keepMarkup);
// Plain text as HTML text or a double-quoted attribute value shows it:
// HTMLEncode without keepMarkup, on a copy.
QString HTMLEncoded(const QString &text);

// "top", "middle", "bottom" for 0..2; "" for any other code.
QString VAlignName(qint16 code);
// "left", "center", "right", "justify" for 0..3; "" for any other code.
QString HAlignName(qint16 code);

// The player markup for a media file as the page refers to it: a QuickTime
// object for "mov" and "qt", an embed element for everything else.
QString GetVideoHTML(const QString &file, qint16 width, qint16 height, bool loop, bool showControls);
