#pragma once

#include <QComboBox>
#include <QStringList>

class QKeyEvent;

// The size box of an editor's font toolbar: an editable list of sizes in
// points.  Its text asks for a size only when an entry is picked
// (activated) or Enter is pressed (entered), never by leaving the box; the
// editor then applies it or shows the selection's size again.  A size typed
// and left (Tab, a click on another control) asks for nothing, so the box
// shows the selection's size again.  Only digits and the comma can be typed
// or pasted (a point becomes the comma); any other key beeps and leaves the
// box as it was, a selected text included.  Nothing is completed while
// typing: "1" asks for 1 point, never for the list's "10".
class FontSizeBox : public QComboBox
{
    Q_OBJECT
public:
    explicit FontSizeBox(const QStringList &sizes, QWidget *parent = nullptr);

    // The selection's size, as the editor shows it; "" for a selection of
    // mixed sizes.
    void showSize(const QString &size);

signals:
    void entered(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool tookKey(QKeyEvent &event);

    QString m_shownSize;
};
