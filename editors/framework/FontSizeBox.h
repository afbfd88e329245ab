#pragma once

#include "FontToolbarBox.h"

#include <QStringList>

class QKeyEvent;

// The size box of an editor's font toolbar: a list of sizes in points.  Its
// text asks for a size when an entry is picked (activated) or Enter is
// pressed (entered), whether the list has that size or not; the editor then
// applies it or shows the selection's size again.  Only digits and the
// comma can be typed or pasted (a point becomes the comma); any other key
// beeps and leaves the box as it was, a selected text included.  Nothing is
// completed while typing: "1" asks for 1 point, never for the list's "10".
class FontSizeBox : public FontToolbarBox
{
    Q_OBJECT
public:
    explicit FontSizeBox(const QStringList &sizes, QWidget *parent = nullptr);

signals:
    void entered(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool tookKey(QKeyEvent &event);
};
