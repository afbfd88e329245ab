#pragma once

#include "HelpBook.h"

#include <QPointer>
#include <QWidget>

class QPushButton;
class QTextBrowser;

// The program's help window: the pages of the help folder in a browser with
// Indietro and Avanti through the pages seen and Sommario for the table of
// contents.  Links lead only to pages of the help folder.  Its title is
// "Guida di" and the program's name, which desktops that add the program's
// name to titles see is already there.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(HelpBook book, QWidget *parent = nullptr);

    // Shows the page of a topic (one that exists).
    void showTopic(int topic);
    void showContents();

    QUrl source() const;
    QTextBrowser &browser() const;

    // Keeps the window above owner's window, and usable while that window
    // is modal; once owner hides, above the program's main window.
    void stayOver(QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HelpBook m_book;
    QPointer<QWidget> m_owner;
    QTextBrowser *m_browser;
    QPushButton *m_back;
    QPushButton *m_forward;
    QPushButton *m_contents;
};

// Where a help window of the wanted size goes: over the owner window (the
// middle of the screen without one), no larger than the screen's available
// area leaves room for, and moved inside that area.  frame is what the
// window manager adds around the window (title bar and borders).
QRect HelpWindowPlace(const QRect &available, const QRect &owner, const QSize &wanted, const QMargins &frame);

// What ShowHelp takes to close the help.
inline constexpr int CloseAllHelp = -1;

// Opens the help window at a topic, or closes it with CloseAllHelp.  A topic
// without a page is reported with its path, a blank line and text 12.  The
// window stands over the modal window open at the time (a dialog's F1), or
// else over the program's main window.
void ShowHelp(int topic);

// The open help window; nullptr when none is open.
HelpWindow *OpenHelpWindow();
