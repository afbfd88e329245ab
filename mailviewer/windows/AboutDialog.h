#pragma once

#include "AboutTexts.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: a borderless window with the program's name, maker and
// version, a notice, the system it runs on and two links to the maker.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(const AboutTexts &texts, QWidget *parent = nullptr);

    // Fills the box for the running program and shows it modally.
    static void ShowAboutBox(AboutTexts::Language language, const QString &comment, QWidget *parent = nullptr);

    static const QUrl &MakerMailUrl();
    static const QUrl &MakerWebUrl();

    QLabel *label(const QString &name) const;
    QPushButton *okButton() const { return m_ok; }

public:
    // Esc closes the box as OK does.
    void reject() override { accept(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_copyright = nullptr;
    QLabel *m_logo = nullptr;
    QPushButton *m_ok = nullptr;
    QList<QWidget *> m_dragHandles;
};
