#pragma once

#include "ScrollingPreview.h"
#include "ScrollingTextDialog.h"

#include <QDialog>
#include <QTimer>

class NumberBar;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Impostazioni RollOver": the modal window of a text object's scrolling
// text, the program's ScrollingTextDialog.  A small box animates the word
// "Anteprima" as the chosen settings would move the text (ScrollingPreview),
// every 100 ms while the window is shown.  Ok (also Enter) keeps what the
// controls show; Annulla, Esc and the close box do not.  F1 opens the text
// object editor's help topic.
class ScrollingTextWindow : public QDialog, public ScrollingTextDialog
{
    Q_OBJECT
public:
    static constexpr int HelpTopic = 5550;
    static constexpr int PreviewText = 3041;
    static constexpr int TickMs = 100;

    explicit ScrollingTextWindow(QWidget *owner = nullptr);

    QString showModal(QWidget *owner, Controls &controls) override;

    // The controls as the caller sets and reads them.
    void setControls(const Controls &controls);
    Controls controls() const;

    // "1" after Ok; "2" when loaded and after Annulla, Esc or closing.
    const QString &Tag() const { return m_tag; }

    const ScrollingPreview &preview() const { return m_preview; }
    ScrollingPreview::Box previewBox() const;
    bool timerRunning() const { return m_timer.isActive(); }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void layOut();
    void directionChosen();
    // Draws the preview; Restart::Yes begins the movement again.
    void DrawPreview(ScrollingPreview::Restart restart);
    void confirm();

    QString m_tag = QStringLiteral("2");
    ScrollingPreview m_preview;
    QTimer m_timer;
    QCheckBox *m_enabled;
    QLabel *m_heightLabel;
    QLineEdit *m_height;
    NumberBar *m_heightBar;
    QButtonGroup *m_modes;
    QComboBox *m_direction;
    QCheckBox *m_stop;
    QLabel *m_speedLabel;
    QLineEdit *m_speed;
    NumberBar *m_speedBar;
    QWidget *m_previewBox;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
