#pragma once

#include <QComboBox>
#include <QString>

class QFocusEvent;

// A box of an editor's font toolbar (FontNameBox, FontSizeBox): an editable
// list that shows what the editor's selection has.  Its text asks for
// something only when an entry is picked (activated) or, as each box says,
// Enter is pressed; never by leaving the box, even when its text is an entry
// of the list.  What was typed and left (Tab, a click on another control)
// gives way to the selection's value again.
class FontToolbarBox : public QComboBox
{
    Q_OBJECT
public:
    // The selection's value as the editor shows it; "" for a selection that
    // mixes values.
    void showSelectionValue(const QString &value);

protected:
    explicit FontToolbarBox(QWidget *parent);

    void focusOutEvent(QFocusEvent *event) override;

private:
    QString m_shownValue;
};
