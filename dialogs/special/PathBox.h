#pragma once

#include <QLineEdit>

// A box that shows a chosen file or page: nothing can be typed into it, its
// "..." button chooses, and Backspace or Delete empties it (no choice).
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
