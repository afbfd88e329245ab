/*
 * Shows the same sample rows twice in the windows' font, in a tree view and in a combo box's
 * drop-down, and hands both lists to one RowInk check. Each list is filled and shown before the
 * check, so it is measured as laid out.
 */
#include "TextRowDelegate.h"

#include "RowInk.h"
#include "WindowHelpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QStandardItemModel>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Descenders (g, y) and an accented capital (È) reach furthest down and up in a row.
const QStringList Rows{QStringLiteral("Cognome e luogo"), QStringLiteral("Època"), QStringLiteral("Obbligatorio y/n")};

TEST(TextRowDelegate, RowsOfTheWindowsFontShowTheirLettersWhole)
{
    QTreeView list;
    list.setFont(WindowFont());
    MakeRowList(list);
    QStandardItemModel model;
    for (const QString &text : Rows)
        model.appendRow(new QStandardItem(text));
    list.setModel(&model);
    list.resize(300, 120);
    list.show();
    RowInk::ExpectWholeRows(list);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    list.grab().save(folder + QStringLiteral("/row-list.png"));
}

TEST(TextRowDelegate, ADropDownListGetsTheSameRows)
{
    QComboBox box;
    box.setFont(WindowFont());
    box.setEditable(true);
    box.addItems(Rows);
    GiveRowsRoom(*box.view());
    box.show();
    box.showPopup();
    QAbstractItemView &list = *box.view();
    // Opening the popup makes a row current; clear it before the check.
    list.setCurrentIndex({});
    RowInk::ExpectWholeRows(list);
    box.hidePopup();
}

} // namespace
