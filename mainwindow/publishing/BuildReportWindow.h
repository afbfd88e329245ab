#pragma once

#include "BuildReport.h"

#include <QDialog>

class Prompter;
class QLabel;
class QPushButton;
class QTreeWidget;

// The build report as a window: its heading beside a warning sign, a list
// with a line for each row (kind, object, file, reason) that the user can
// read at leisure, and "OK".
class BuildReportWindow : public QDialog
{
    Q_OBJECT
public:
    explicit BuildReportWindow(const BuildReport &report, QWidget *owner = nullptr);

    QLabel &heading() const { return *m_heading; }
    QTreeWidget &list() const { return *m_list; }
    QPushButton &okButton() const { return *m_ok; }

    // Shows a report that holds rows through the prompter, modal over owner;
    // an empty report shows nothing.  Whether a report was shown.
    static bool Show(const BuildReport &report, Prompter &prompter, QWidget *owner = nullptr);

private:
    QLabel *m_heading;
    QTreeWidget *m_list;
    QPushButton *m_ok;
};
