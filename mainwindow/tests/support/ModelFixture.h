#pragma once

#include "SiteBuildFixture.h"
#include "TestEnvironment.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>

// A program folder of its own with a small models list and model folders:
//   vertical:   the custom model; folder "Moderni" with "Essenziale" (five
//               colour variants, each with its preview, made in no sorted
//               order), "Lavagna" (three variants) and "Senza" (neither
//               preview nor variants); an empty folder "Vuota";
//   horizontal: the custom model; folder "Moderni" with "Carta" (two variants).
class ModelFixture
{
public:
    static inline const QStringList essenzialeVariants{QStringLiteral("#A3402D"), QStringLiteral("#FFFFFF"),
                                                       QStringLiteral("#2E6DA4"), QStringLiteral("#000000"),
                                                       QStringLiteral("#2F7D4F")};
    // The four swatches Essenziale shows.
    static inline const QStringList essenzialeSwatches{QStringLiteral("#000000"), QStringLiteral("#2E6DA4"),
                                                       QStringLiteral("#2F7D4F"), QStringLiteral("#A3402D")};

    static inline const QStringList lavagnaSwatches{QStringLiteral("#2FA3C7"), QStringLiteral("#C74B7A"),
                                                    QStringLiteral("#E08A1E")};

    ModelFixture()
    {
        program.write(QStringLiteral("Models.ini"), "[Vertical]\r\nModerni;1\r\nEssenziale;2\r\nLavagna;2\r\nSenza;2\r\nVuota;1\r\n"
                                                    "[Horizontal]\r\nModerni;1\r\nCarta;2\r\n");
        preview(QStringLiteral("Vertical/Modello personalizzato"), Qt::white);
        preview(QStringLiteral("Horizontal/Modello personalizzato"), Qt::white);
        preview(QStringLiteral("Vertical/Moderni/Essenziale"), Qt::gray);
        for (const QString &variant : essenzialeVariants)
            preview(QStringLiteral("Vertical/Moderni/Essenziale/") + variant, QColor(variant));
        for (const QString &variant : lavagnaSwatches)
            preview(QStringLiteral("Vertical/Moderni/Lavagna/") + variant, QColor(variant));
        QDir(modelsFolder()).mkpath(QStringLiteral("Vertical/Moderni/Senza"));
        QDir(modelsFolder()).mkpath(QStringLiteral("Vertical/Vuota"));
        for (const char *variant : {"#B8442E", "#34495E"})
            preview(QStringLiteral("Horizontal/Moderni/Carta/") + QString::fromLatin1(variant), QColor(variant));
        preview(QStringLiteral("Horizontal/Moderni/Carta"), Qt::gray);
    }

    QString modelsFolder() const { return program.path() + QStringLiteral("/Models"); }
    QString folderOf(const QString &menuFolder, const QString &model) const
    {
        return modelsFolder() + QLatin1Char('/') + menuFolder + QLatin1Char('/') + model;
    }

    TestFolder program;
    ProgramFolderScope scope{program.path()};

private:
    void preview(const QString &folder, const QColor &colour) const
    {
        QDir(modelsFolder()).mkpath(folder);
        QImage picture(16, 12, QImage::Format_RGB32);
        picture.fill(colour);
        picture.save(modelsFolder() + QLatin1Char('/') + folder + QStringLiteral("/QxPrev.jpg"), "JPG");
    }
};
