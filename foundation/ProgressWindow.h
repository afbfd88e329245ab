#pragma once

#include <QWidget>

class AbortTarget;
class QLabel;
class QProgressBar;

// The small white window that shows the progress of a build, of the
// collecting of a project's files and of an upload: a status line, a
// transfer size on the right and a progress bar inside a frame.  It opens
// centred on its owner; Esc in it asks the abort target to stop.
class ProgressWindow : public QWidget
{
    Q_OBJECT
public:
    ProgressWindow(AbortTarget &abortTarget, QWidget *owner);

    void setMessage(const QString &message);
    QString message() const;
    // The bar runs from 0 to its maximum (100 unless set; an upload counts files).
    void setMaximum(int maximum);
    void setValue(int value);
    int value() const;
    int maximum() const;
    // The transfer size: sent and total bytes as whole KB, Italian grouping.
    void setTransferred(qint64 sentBytes, qint64 totalBytes);
    QString sizeText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void centreOn(const QWidget *owner);

    AbortTarget &m_abortTarget;
    QLabel *m_message;
    QLabel *m_size;
    QProgressBar *m_bar;
};

// "sent / total KB" as the upload shows it: each divided by 1024, the
// remainder dropped, grouped the Italian way ("1.234/5.678 KB").
QString TransferSizeText(qint64 sentBytes, qint64 totalBytes);
