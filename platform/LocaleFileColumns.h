#pragma once

#include <QIdentityProxyModel>

class QFileDialog;

// The columns of Qt's file chooser in the program's locale (QLocale()): the
// size and the date of a file as the program writes them, where Qt writes
// them as the system does.  An Italian program thus shows "1,5 KiB" and
// "13/12/26 16:33" on an English or German desktop; a program that keeps the
// system's locale sees no change.
class LocaleFileColumns : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Gives the dialog these columns (it owns them).
    static void attachTo(QFileDialog &dialog);

    QVariant data(const QModelIndex &index, int role) const override;

    // The columns of the chooser's file model.
    enum Column { Name = 0, Size = 1, Type = 2, Modified = 3 };
};
