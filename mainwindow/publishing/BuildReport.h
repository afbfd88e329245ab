#pragma once

#include "BuildContext.h"

#include <QList>
#include <QString>
#include <QStringList>

class Site;

// What the user is told at the end of a Test, an export, the build for an
// upload or the grouping of a project's files, when not everything went
// well: a heading and one row for each file that could not be written or
// copied and each object whose content could not be built.  The rows speak
// the author's language: an object by its kind and place on the page the
// author knows by its title, why in words (ErrorWords), not by numbers.
class BuildReport
{
public:
    struct Row
    {
        // What the row is about ("Errore", "Icona del sito", "File di un oggetto" ...).
        QString kind;
        // The page object concerned, as ObjectDescription tells it, or "".
        QString object;
        // The file, or what broke the site.
        QString file;
        // Why, in words; "" when the row says it all.
        QString reason;

        bool operator==(const Row &) const = default;
    };

    BuildReport() = default;
    BuildReport(QString heading, QList<Row> rows);

    // The last build of site: what broke it, then what it went without.
    // The heading says the build failed (text 8) or ended with problems.
    static BuildReport OfBuild(const Site &site, bool built);
    // The last grouping of site: the files that could not be copied, and
    // the texts the saved project file could not hold whole.
    static BuildReport OfGrouping(const Site &site, const QStringList &lostCharacters);

    // The name of a warning's kind as the report shows it.
    static QString KindName(BuildContext::WarningKind kind);
    // A page object named as the build names it ("pg002/2_01"), as the
    // author knows it: its kind, its row and column on the page, and the
    // page's title ("Oggetto Immagine, riga 1, colonna 2, della pagina
    // \"Chi siamo\"").  A name the site does not hold stays as it is.
    static QString ObjectDescription(const Site &site, const QString &objectName);

    const QString &heading() const { return m_heading; }
    const QList<Row> &rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.isEmpty(); }

private:
    QString m_heading;
    QList<Row> m_rows;
};
