#pragma once

#include "DatabaseFinder.h"

#include <QDialog>

class QTreeWidget;
class QPushButton;

// "Current session message databases": the identities and their databases,
// for the user to pick one to open.
class DatabaseFinderDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DatabaseFinderDialog(const DatabaseFinder::Result &found, QWidget *parent = nullptr);

    // The path of the focused database when "Load" closed the dialog; ""
    // otherwise (also with an identity focused).
    QString SelectedDatabase() const;

    // Shows the dialog over the current session's databases (an error while
    // filling it goes to the error box first) and returns what
    // SelectedDatabase() gave.
    static QString SelectDatabase(QWidget *parent, const std::function<void(const QString &)> &showError);

    QTreeWidget *tree() const { return m_tree; }
    QPushButton *loadButton() const { return m_load; }
    QPushButton *okButton() const { return m_ok; }

private:
    QTreeWidget *m_tree;
    QPushButton *m_load;
    QPushButton *m_ok;
};
