#pragma once

#include "ProcessRunner.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdlib>

// ImageMagick as the reference for standard picture operations, and the
// measure that compares a picture with its reference.  Header only.
namespace ImageMagick {

// The distribution's own program comes first (ProcessRunner::tool), as a
// user's script on this system would call it; a program of the same name
// that a local installation puts earlier on PATH would behave and take time
// its own way.
inline QString program(const QString &name)
{
    return ProcessRunner::tool(name);
}

// Runs ImageMagick's program name, stopping it after timeoutMs (a batch of
// camera photos in a benchmark needs far longer than a test's picture).
inline ProcessRunner::Outcome run(const QString &name, const QStringList &arguments,
                                  int timeoutMs = ProcessRunner::HangMs)
{
    return ProcessRunner::run(program(name), arguments, {}, timeoutMs);
}

// identify -format <format> <file>, its answer trimmed; "" when it failed.
inline QString identify(const QString &format, const QString &file)
{
    const ProcessRunner::Outcome outcome = run(QStringLiteral("identify"), {QStringLiteral("-format"), format, file});
    return outcome.succeeded() ? QString::fromUtf8(outcome.out).trimmed() : QString();
}

// The mean difference of two pictures of one size over every channel of
// every pixel, 0 to 255; -1 when their sizes differ.
inline double meanChannelDifference(const QImage &first, const QImage &second)
{
    if (first.size() != second.size() || first.isNull())
        return -1;
    const QImage a = first.convertToFormat(QImage::Format_RGB32);
    const QImage b = second.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace ImageMagick
