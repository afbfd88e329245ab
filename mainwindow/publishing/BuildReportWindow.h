#pragma once

#include "BuildReport.h"

#include <QDialog>

class Prompter;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The build report as a window: its heading beside a warning sign, a list
// with a line for each row (kind, object, file, reason) that the user can
// read at leisure, the chosen row whole below it, and "OK".
class BuildReportWindow : public QDialog
{
    Q_OBJECT
public:
    explicit BuildReportWindow(const BuildReport &report, QWidget *owner = nullptr);

    QLabel &heading() const { return *m_heading; }
    QTreeWidget &list() const { return *m_list; }
    // The chosen row's kind, object, file and reason, whole.
    QLabel &details() const { return *m_details; }
    QPushButton &okButton() const { return *m_ok; }

    // Shows a report that holds rows through the prompter, modal over owner;
    // an empty report shows nothing.  Whether a report was shown.
    static bool Show(const BuildReport &report, Prompter &prompter, QWidget *owner = nullptr);

private:
    void showDetails(const QTreeWidgetItem *row);

    QLabel *m_heading;
    QTreeWidget *m_list;
    QLabel *m_details;
    QPushButton *m_ok;
};
