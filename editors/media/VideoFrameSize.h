#pragma once

#include <QSize>
#include <QString>

#include <optional>

class QIODevice;

// The size a video is shown at, as its own header gives it, in the formats
// today's browsers play: MP4, M4V and QuickTime (the width and height of
// its video track, wherever the file keeps its index), WebM (its video
// track's display size, or its pixels' where it gives none) and Ogg
// Theora (its picture's size, its pixels' shape applied).  Nothing for a
// sound, a file without a video track, another format or a header that
// cannot be read.  The header is read where it lies, never the rest: no
// more than 16 MB of a file, whatever its size.
namespace VideoFrameSize {

[[nodiscard]] std::optional<QSize> Of(const QString &path);
// The same for the file open on device, from its start.
[[nodiscard]] std::optional<QSize> Of(QIODevice &device);

} // namespace VideoFrameSize
