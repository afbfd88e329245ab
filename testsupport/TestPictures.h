#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

// Pictures for the imaging tests and benchmarks, drawn by code.  Header only.
namespace TestPictures {

// Every pixel different and known: red from x, green from y, blue from both.
inline QImage numbered(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37) % 256, (y * 53) % 256, (x * 11 + y * 7) % 256));
    return image;
}

// A landscape as a camera takes it: a graded sky with a sun, hills, foliage
// with fine detail and a little sensor noise.  The seed varies the scene.
inline QImage photo(int width, int height, unsigned seed = 1)
{
    std::mt19937 random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor::fromHsv(200 + int(random() % 20), 160, 230));
    sky.setColorAt(0.6, QColor::fromHsv(190, 60, 250));
    painter.fillRect(image.rect(), sky);
    const double sunX = width * (0.2 + (random() % 60) / 100.0);
    QRadialGradient sun(sunX, height * 0.2, height * 0.12);
    sun.setColorAt(0, QColor(255, 250, 220));
    sun.setColorAt(1, QColor(255, 250, 220, 0));
    painter.fillRect(image.rect(), sun);
    for (int hill = 0; hill < 3; ++hill) {
        QPainterPath path;
        const double base = height * (0.55 + 0.12 * hill);
        path.moveTo(0, height);
        for (int x = 0; x <= width; x += std::max(1, width / 64))
            path.lineTo(x, base + height * 0.05 * std::sin(x * (3.0 + hill + random() % 3) / width + hill));
        path.lineTo(width, height);
        path.closeSubpath();
        painter.fillPath(path, QColor::fromHsv(90 + 20 * hill + int(random() % 15), 150, 140 - 30 * hill));
    }
    painter.end();
    // Foliage texture on the lower half and sensor noise everywhere.
    std::uniform_int_distribution<int> noise(-3, 3);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const bool foliage = y > height * 0.6;
        for (int x = 0; x < width; ++x) {
            int detail = noise(random);
            if (foliage)
                detail += int(18 * std::sin(x * 0.9 + y * 0.4) * std::cos(x * 0.23 - y * 0.71));
            const QRgb p = line[x];
            auto channel = [detail](int c) { return std::clamp(c + detail, 0, 255); };
            line[x] = qRgb(channel(qRed(p)), channel(qGreen(p)), channel(qBlue(p)));
        }
    }
    return image;
}

// Saves photo(width, height, n + 1) as JPEG to the n-th file of files, on a
// few threads: a benchmark's batch of camera photos takes long on one.
inline void savePhotos(const QStringList &files, int width, int height, int quality)
{
    constexpr int WriterThreads = 4;
    std::vector<std::thread> workers;
    for (int t = 0; t < WriterThreads; ++t) {
        workers.emplace_back([t, &files, width, height, quality] {
            for (int i = t; i < files.size(); i += WriterThreads)
                photo(width, height, static_cast<unsigned>(i + 1)).save(files[i], "JPEG", quality);
        });
    }
    for (std::thread &worker : workers)
        worker.join();
}

} // namespace TestPictures
