#pragma once

#include <QByteArray>
#include <QString>

// Whether the Flash and the video editor take a file, chosen with "..." or
// typed: the refusals the build would report for it at the next Test, said
// at once, and those of files no player can play however they are named.
// A refusal is an error number (AppError) that ErrorWords tells in words;
// 0 takes the file.
//
// Both refuse a path without its own folder (the build looks for it from
// the site's folder, where it would be missing, whatever the editor shows),
// a file that does not exist, a folder or anything else that is no regular
// file, and one that cannot be opened.  Then each asks what the build asks
// of its file: the Flash editor the signature of an animation, the video
// editor a name of a video or a sound.  The video editor also looks at the
// file's start: it must start as a video or a sound of a format it offers
// does (a text, or a file of nothing but zeros, never does).  Only the
// file's first 64 KB are read, whatever its size.
namespace MediaFileJudge {

// The bytes of a file's start that are looked at.
inline constexpr qint64 LookBytes = 64 * 1024;

[[nodiscard]] int FlashRefusal(const QString &path);
[[nodiscard]] int VideoRefusal(const QString &path);

// Whether look, a file's start, is the start of a video or a sound of one
// of the formats the video editor offers: MP4 and QuickTime, WebM, Ogg,
// AVI and WAVE, Windows Media, MPEG (programs, video, transport streams,
// and its audio, with or without an ID3 tag or zeros before it) and MIDI.
[[nodiscard]] bool StartsAsVideoOrSound(const QByteArray &look);

} // namespace MediaFileJudge
