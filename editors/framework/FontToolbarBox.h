#pragma once

#include <QComboBox>
#include <QPointer>
#include <QString>

class QFocusEvent;
class QKeyEvent;

// A box of an editor's font toolbar (FontNameBox, FontSizeBox): an editable
// list that shows what the editor's selection has.  Its text asks for
// something only when an entry is picked (activated) or, as each box says,
// Enter is pressed; never by leaving the box, even when its text is an entry
// of the list.  What was typed and left (Tab, a click on another control)
// gives way to the selection's value again.  Esc is the box's own, as it is
// a line box's in a dialog: it drops what was typed and hands the keyboard
// back to the control it came from (the text, the table's cell), never
// cancelling the editor around the box.
class FontToolbarBox : public QComboBox
{
    Q_OBJECT
public:
    // The selection's value as the editor shows it; "" for a selection that
    // mixes values.
    void showSelectionValue(const QString &value);

protected:
    explicit FontToolbarBox(QWidget *parent);

    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The keyboard moved from old to now: when it came into the box from
    // outside the editor's font boxes, the box remembers where from.
    void noteFocusChange(QWidget *old, QWidget *now);
    void returnKeyboard();

    QString m_shownValue;
    QPointer<QWidget> m_keyboardHome;
};
