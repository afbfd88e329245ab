#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

// The window shown while the program starts: a borderless picture, centred
// on the screen and kept out of the task bar, with the program's version.
class SplashWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SplashWindow(const QString &version);

    QLabel &versionLabel() const { return *m_version; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QLabel *m_version;
};
