#pragma once

#include "AppFolders.h"
#include "Page.h"
#include "Site.h"
#include "SiteTestPages.h"

#include <QDir>
#include <QString>
#include <QWidget>

#include <ostream>

// Test failures show texts as text.
static inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// Where the tests leave pictures of the dialogs, to be looked at:
// "screenshots" in the program folder of the build.
inline bool SaveDialogScreenshot(QWidget &window, const QString &name)
{
    const QString folder = AppFolders::programFolder() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return window.grab().save(folder + QLatin1Char('/') + name);
}

// A small page map:
//   Contatti (pg001)
//   Prodotti (lv001)
//     Sedie (pg002)
//     Tavoli (lv002)
//       Tondi (pg003, hidden, reserved)
//   Riservata (pg004, reserved)
//   Nascosta (pg005, hidden)
inline void AddSamplePages(Site &site)
{
    AddPage(site, "pg001", "menu", 0, "Contatti");
    AddPage(site, "lv001", "menu", 1, "Prodotti", false);
    AddPage(site, "pg002", "lv001", 2, "Sedie");
    AddPage(site, "lv002", "lv001", 3, "Tavoli", false);
    AddPage(site, "pg003", "lv002", 4, "Tondi", true, true).setLocked(true);
    AddPage(site, "pg004", "menu", 5, "Riservata").setLocked(true);
    AddPage(site, "pg005", "menu", 6, "Nascosta", true, true);
}
