#pragma once

#include "FontChoice.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The font chooser ("Carattere"): a family, a style and a size, each a box
// over its list, and a sample of the font.  It opens on the font it is given
// and its OK gives back exactly what the boxes show (FontChoice); OK stays
// unavailable while the family box names no family of the list or the size
// box holds no size, and a line under the families says which.  Annulla,
// Esc and the title-bar button leave without a choice.
class FontChooser : public QDialog
{
    Q_OBJECT
public:
    FontChooser(const QFont &initial, QWidget *owner);

    // The font the boxes show.
    QFont chosenFont() const { return m_choice.font(); }

    QLineEdit &familyBox() const { return *m_familyBox; }
    QListWidget &familyList() const { return *m_familyList; }
    QLineEdit &styleBox() const { return *m_styleBox; }
    QListWidget &styleList() const { return *m_styleList; }
    QLineEdit &sizeBox() const { return *m_sizeBox; }
    QListWidget &sizeList() const { return *m_sizeList; }
    QLabel &sample() const { return *m_sample; }
    // Why OK is unavailable; empty while it is not.
    QLabel &notice() const { return *m_notice; }
    QPushButton &okButton() const { return *m_ok; }

private:
    void layOut();
    void connectControls();
    void showChoice();
    void familyTyped(const QString &text);
    void sizeTyped(const QString &text);
    void styleChosen(int row);
    void refresh();

    FontChoice m_choice;
    QLineEdit *m_familyBox;
    QListWidget *m_familyList;
    QLineEdit *m_styleBox;
    QListWidget *m_styleList;
    QLineEdit *m_sizeBox;
    QListWidget *m_sizeList;
    QLabel *m_sample;
    QLabel *m_notice;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
