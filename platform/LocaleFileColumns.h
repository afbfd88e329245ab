#pragma once

#include <QStyledItemDelegate>

class QFileDialog;

// The size and date columns of Qt's file chooser in the program's locale
// (QLocale()), where Qt writes them as the system does: an Italian program
// shows "1,50 KiB" and "13/12/26 16:33" on an English or German desktop; a
// program that keeps the system's locale sees no change.  It only draws the
// columns: what the chooser selects and gives back is Qt's own.
class LocaleFileColumns : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the dialog's detailed list with these columns.
    static void attachTo(QFileDialog &dialog);

    // The columns of the chooser's file model.
    enum Column { Name = 0, Size = 1, Type = 2, Modified = 3 };
    // What the column shows of an entry of the chooser's file model.
    static QString text(const QModelIndex &index);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
