#pragma once

#include <QObject>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

// A destination folder on a panel (export, grouping): its label, the box the
// user types it into (the characters a file name cannot hold are refused
// with a beep) and the "..." button that picks it.  Every change the user
// makes, typed or picked, is reported.
class FolderField : public QObject
{
    Q_OBJECT
public:
    FolderField(QWidget &panel, const QString &caption, const QString &name, std::function<void()> changed);

    QLineEdit &box() const { return *m_box; }
    QPushButton &chooseButton() const { return *m_choose; }

private:
    // The folder picker titled with text 3007; a cancelled picker changes nothing.
    void choose();

    QLineEdit *m_box;
    QPushButton *m_choose;
    std::function<void()> m_changed;
};
