#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

#include <optional>

// GIF output (Qt reads GIF but cannot write it).  Gradients need more than a
// fixed palette, so the colours are reduced by median cut to at most 255
// entries; one palette index is kept for transparency alone, so no visible
// colour is ever merged into it.
namespace GifWriter {

// Writes image to path as a GIF89a.  Pixels whose alpha is below one half
// are transparent; so are pixels of exactly transparentColour (its alpha is
// ignored) when one is given.  Throws AppError when the image is empty, too
// large for the format, or the file cannot be written.
void save(const QImage &image, const QString &path,
          std::optional<QRgb> transparentColour = std::nullopt);

// The same picture as the bytes of a GIF file.
QByteArray encode(const QImage &image, std::optional<QRgb> transparentColour = std::nullopt);

} // namespace GifWriter
