#pragma once

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SetupWizard;
class SetupProgressBar;
class QGroupBox;

// The installer's wizard window: a fixed dialog that shows what its
// SetupWizard holds (pages, header, texts, progress, buttons) and passes the
// user's clicks to it.  It keeps no rules of its own.
class SetupWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SetupWindow(SetupWizard &wizard, QWidget *parent = nullptr);

    // Controls by role, for tests.
    QPushButton *nextButton() const { return m_next; }
    QPushButton *prevButton() const { return m_prev; }
    QPushButton *exitButton() const { return m_exit; }
    QPushButton *chooseButton() const { return m_choose; }
    QLineEdit *pathBox() const { return m_path; }
    QCheckBox *shellBox() const { return m_shell; }
    SetupProgressBar *progressBar() const { return m_status; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void refresh();

    SetupWizard &m_wizard;
    QLabel *m_logo;
    QFrame *m_caption;
    QLabel *m_icon;
    QLabel *m_title;
    QLabel *m_section;
    QLabel *m_bigTitle;
    QLabel *m_sideText;
    QLabel *m_pageText;
    QPlainTextEdit *m_licence;
    QGroupBox *m_destination;
    QLineEdit *m_path;
    QPushButton *m_choose;
    QLabel *m_statusLine;
    SetupProgressBar *m_status;
    QLabel *m_file;
    QCheckBox *m_shell;
    QLabel *m_copyrights;
    QPushButton *m_prev;
    QPushButton *m_next;
    QPushButton *m_exit;
    bool m_waitCursor = false;
};

// The progress bar of the installing page: a dark blue bar growing from the
// left with the percentage centred on it, white on the bar and dark blue
// beside it.
class SetupProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit SetupProgressBar(QWidget *parent);
    void setPercent(int percent);
    int percent() const { return m_percent; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_percent = 0;
};
