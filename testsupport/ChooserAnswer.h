#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QTimer>

// Answers the next file chooser shown while test lives, as a user does:
// types fileName and Enter; first notes the folders the chooser remembers.
// For the tests of what Qt's own choosers keep between runs.  Header only.
inline void answerChooser(QObject &test, const QString &fileName, QStringList &remembered)
{
    QTimer::singleShot(0, &test, [&test, fileName, &remembered] {
        auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *name = chooser ? chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        if (name == nullptr || !name->isVisible()) {
            answerChooser(test, fileName, remembered);
            return;
        }
        remembered = chooser->history();
        QTest::keyClicks(name, fileName);
        // A completion list open under the box has the keyboard: Enter
        // closes it, and a second Enter reaches the box.
        if (QWidget *completions = QApplication::activePopupWidget())
            QTest::keyClick(completions, Qt::Key_Return);
        QTest::keyClick(name, Qt::Key_Return);
    });
}
