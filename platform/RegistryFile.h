#pragma once

#include "RegistryTree.h"

#include <QByteArray>
#include <QString>

// The text form of a registry tree, as Wine keeps its hives ("user.reg"),
// so that one reader serves the store's own files and a Wine prefix:
//
//   [Software\\Tarsk\\Vudezuvoza\\1.x\\Position]
//   "Left"=dword:00000064
//   "File 0"="/home/anna/Posta/Inbox.dbx"
//   @="the key's default value"
//
// Key and value names and texts escape "\" and their closing quote with a
// backslash, characters below 32 as C or octal escapes and characters from
// 127 on as "\x" and their UTF-16 code in hexadecimal, so that the file is
// plain ASCII.  Text values of the expanding kind are written str(2):"...".
namespace RegistryFile {

// The whole file: a comment line naming what it holds, then one section per
// key, each after its parent.
[[nodiscard]] QByteArray serialize(const RegistryTree &tree, const QString &title);

// Reads a file in that form.  Wine's own lines (its header, "#time=" and
// other "#" lines, ";" comments, timestamps after a key, values continued
// over several lines) are understood or skipped; a line that makes no sense
// is skipped, so that one damaged line loses only itself.
[[nodiscard]] RegistryTree parse(const QByteArray &text);

} // namespace RegistryFile
