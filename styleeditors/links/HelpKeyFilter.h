#pragma once

#include <QObject>

class QWidget;

// F1 anywhere in a window opens its help topic: the window sees the key
// before the control that has the focus, whatever that control does with
// keys.  Made by the window after its controls; it belongs to the window.
class HelpKeyFilter : public QObject
{
    Q_OBJECT
public:
    HelpKeyFilter(QWidget &window, int topic);

    int topic() const { return m_topic; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_topic;
};
