#pragma once

#include <QLineEdit>

// A box that shows a chosen file, page or picture: its "..." button
// chooses, its text is selected when it gets the focus, and Backspace or
// Delete empties it (no choice) and says so.
//
// Nothing can be typed into it unless its window takes typed paths
// (takeTypedPaths).  Then a typed path is handed over (pathTyped) when the
// user leaves the box (Tab, Enter, a click elsewhere) or the window stores
// what it holds (commitTypedPath), so that the window takes or refuses it
// as it does a chosen one; until the window takes it, the box shows the
// path it held.  While a path is being typed, Backspace and Delete edit it;
// typed text left empty empties the box.
class PathBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit PathBox(QWidget *parent = nullptr);

    // Lets the user type a path into the box.
    void takeTypedPaths();
    // Hands over the path being typed, if any.
    void commitTypedPath();

signals:
    // The user emptied the box.
    void cleared();
    // The user typed path and left the box.
    void pathTyped(const QString &path);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void empty();

    // The path the box stands for, whatever is being typed over it: what
    // the window last set.
    QString m_held;
};
