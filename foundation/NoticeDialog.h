#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The notice box: an information message with a check box that turns the
// notice off for good, an Ok button and, for a notice with a help topic, a
// "?" button that opens that topic while the box stays open.  Closing it by
// its title-bar button counts as Ok: the tick is kept either way.
class NoticeDialog : public QDialog
{
    Q_OBJECT
public:
    // helpTopic below 1: no help button.
    NoticeDialog(QWidget *owner, const QString &text, int helpTopic);

    bool turnOffTicked() const;
    int helpTopic() const { return m_helpTopic; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void layOut();

    int m_helpTopic;
    QLabel *m_caption;
    QCheckBox *m_repeat;
    QPushButton *m_ok;
    QPushButton *m_help = nullptr;
};
