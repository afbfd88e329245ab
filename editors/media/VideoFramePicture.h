#pragma once

#include <QImage>

class QVideoFrame;

// The picture of a decoded video frame, converted by the processor.  Qt's
// own conversion (QVideoFrame::toImage) may set up an OpenGL context for it,
// which with a software renderer (a virtual X screen, say) stalls the
// player; the planar and packed formats GStreamer's decoders give are
// converted here instead, the others are left to Qt.
namespace VideoFramePicture {

[[nodiscard]] QImage of(const QVideoFrame &frame);

} // namespace VideoFramePicture
