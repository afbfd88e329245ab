#pragma once

#include <QSize>
#include <QString>

// The pictures a measured text names, as the browser shows them: only a
// picture's header is read, and nothing outside the current folder.
namespace MeasuredPictures {

// A picture that cannot be read shows as the browser's broken-picture
// sign, as large as the taller browser draws it: Firefox's square of 24
// pixels (Chromium's is 16).
inline constexpr int BrokenPictureSize = 24;

// The size of the picture that src names, as the browser shows it (turned
// as its camera asked): the one its "data:" address carries, or the file of
// the current folder the browsers are served for it (MeasuredFolder, which
// finds "pic.png?v=3" as "pic.png"); invalid when it names none that can be
// read.
[[nodiscard]] QSize sizeOf(const QString &src);

} // namespace MeasuredPictures
