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
// Plain text of several lines as HTML text shows it: HTMLEncoded, each line
// break (CR LF, or a lone LF or CR) a "<br>".
QString HTMLEncodedLines(const QString &text);

// "top", "middle", "bottom" for 0..2; "" for any other code.
QString VAlignName(qint16 code);
// "left", "center", "right", "justify" for 0..3; "" for any other code.
QString HAlignName(qint16 code);

// The player markup for a media file as the page refers to it: a QuickTime
// object for "mov" and "qt", an embed element for everything else.
QString GetVideoHTML(const QString &file, qint16 width, qint16 height, bool loop, bool showControls);

// Whether current browsers play the file themselves, by its extension in any
// case: the videos "mp4", "m4v", "webm", "ogv" and the sounds.
bool IsBrowserMedia(const QString &file);
// Whether it is one of the sounds they play: "mp3", "m4a", "ogg", "oga",
// "wav".
bool IsBrowserSound(const QString &file);

// The player a built page shows: for a file current browsers play, a video
// (or, for a sound, an audio) element of that size that starts by itself,
// loops and shows its controls as asked, holding GetVideoHTML's player on a
// line of its own for browsers that know no such element; for any other
// file, GetVideoHTML's player alone.
QString GetMediaHTML(const QString &file, qint16 width, qint16 height, bool loop, bool showControls);
