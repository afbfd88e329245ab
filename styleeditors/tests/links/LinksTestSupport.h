#pragma once

#include "AppFolders.h"
#include "Page.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "QStringPrinter.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QString>
#include <QTest>
#include <QWidget>

#include <ostream>
#include <stdexcept>
#include <string>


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

// The control of a window by its object name; a test fails loudly without it.
template <typename Widget>
Widget &Child(QWidget &window, const char *name)
{
    auto *found = window.findChild<Widget *>(QString::fromLatin1(name));
    if (found == nullptr)
        throw std::runtime_error(std::string("no control ") + name);
    return *found;
}

// Clicks an option button or a check box on its mark.
inline void ClickMark(QAbstractButton &button)
{
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(6, button.height() / 2));
}

// Replaces a box's text as the user does: select it, delete it, type.
inline void Type(QLineEdit &box, const QString &text)
{
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    QTest::keyClicks(&box, text);
}

// Shows a dialog that the scripted prompter shows as an ordinary window the
// way the program shows it, modal over every other window.
inline void ShowModally(QDialog &dialog)
{
    dialog.hide();
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
}

// Clicks the entry of a kind of link (1 to 10) in the link editor's list.
inline void ChooseKind(QDialog &dialog, int kind)
{
    auto &kinds = Child<QListWidget>(dialog, "kinds");
    QTest::mouseClick(kinds.viewport(), Qt::LeftButton, {}, kinds.visualItemRect(kinds.item(kind - 1)).center());
}
