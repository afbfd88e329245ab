#pragma once

#include <QLineEdit>

// A box that shows a chosen file, page or picture: nothing can be typed into
// it (its "..." button chooses), its text is selected when it gets the
// focus, and Backspace or Delete empties it (no choice) and says so.
class PathBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit PathBox(QWidget *parent = nullptr);

signals:
    // The user emptied the box with Backspace or Delete.
    void cleared();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
