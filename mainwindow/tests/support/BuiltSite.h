#pragma once

#include "RenderHost.h"
#include "Site.h"
#include "SiteTestPages.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QString>

#include <memory>

// A web site as the publish folder holds it after the build for an upload:
// pages pages in ten sections of the menu on a shipped model, built by the
// program's own build (pages, style sheet, scripts, menu buttons, the
// model's pictures), plus one photo per page as the page objects leave them,
// every fifth in a gallery folder one level further down.  Needs the
// program folder's models next to the executable.
namespace BuiltSite {

constexpr int Sections = 10;
constexpr int PhotoWidth = 400;
constexpr int PhotoHeight = 300;
constexpr int PhotoQuality = 85;
constexpr int GalleryEvery = 5;

// A photo-like picture: a gradient under random shapes, the same for the same number.
inline QImage photo(int number)
{
    QRandomGenerator random(quint32(number + 1));
    QImage image(PhotoWidth, PhotoHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, PhotoHeight);
    sky.setColorAt(0, QColor::fromHsv(random.bounded(360), 120, 230));
    sky.setColorAt(1, QColor::fromHsv(random.bounded(360), 200, 90));
    painter.fillRect(image.rect(), sky);
    for (int shape = 0; shape < 40; ++shape) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), random.bounded(256), random.bounded(256)));
        painter.drawEllipse(random.bounded(PhotoWidth), random.bounded(PhotoHeight), random.bounded(120),
                            random.bounded(90));
    }
    return image;
}

// Builds the site into folder (which must exist); false when the build failed.
inline bool build(const QString &folder, int pages)
{
    Site::setRenderHostMaker([](Site &) { return std::make_shared<RenderHost>(); });
    Site site;
    site.setMenuType(0);
    site.setModelPath(QStringLiteral("Moderni\\Essenziale"));
    site.setModelColor(QStringLiteral("#2E6DA4"));
    site.setTitle(QStringLiteral("Sito da pubblicare"));
    qint16 index = 0;
    int made = 0;
    for (int section = 1; section <= Sections; ++section) {
        const QString level = QStringLiteral("lv%1").arg(section, 3, 10, QLatin1Char('0'));
        AddPage(site, level, QStringLiteral("menu"), index++, QStringLiteral("Sezione %1").arg(section), false);
        for (const int last = pages * section / Sections; made < last; ++made)
            AddPage(site, QStringLiteral("pg%1").arg(made + 1, 3, 10, QLatin1Char('0')), level, index++,
                    QStringLiteral("Pagina %1").arg(made + 1));
    }
    site.setBuildTest(false);
    const bool built = site.Build_All(folder, QString());
    Site::setRenderHostMaker(nullptr);
    if (!built)
        return false;
    const QDir images(folder + QStringLiteral("/images"));
    if (!images.mkpath(QStringLiteral("galleria")))
        return false;
    for (int number = 1; number <= pages; ++number) {
        const QString name = number % GalleryEvery == 0 ? QStringLiteral("galleria/img%1.jpg").arg(number)
                                                        : QStringLiteral("foto%1.jpg").arg(number);
        if (!photo(number).save(images.filePath(name), "JPG", PhotoQuality))
            return false;
    }
    return true;
}

} // namespace BuiltSite
