#pragma once

#include <QByteArray>
#include <QCursor>
#include <QString>

#include <optional>

// A mouse pointer read from a Windows cursor (".cur") or icon (".ico") file,
// as the site's links show it: its first picture, with the hot spot the
// cursor file gives (an icon's is its middle).  Animated cursors (".ani")
// and anything else that cannot be read give nothing.
namespace PointerFile {

[[nodiscard]] std::optional<QCursor> Load(const QString &path);
// The same pointer from the bytes of such a file, already read.
[[nodiscard]] std::optional<QCursor> FromBytes(const QByteArray &bytes);

} // namespace PointerFile
