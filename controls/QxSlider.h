#pragma once

#include "ColorValues.h"
#include "SliderTrack.h"

#include <QVariantMap>
#include <QWidget>

class QCheckBox;
class QLineEdit;

// The program's value slider: a horizontal track with a triangular thumb, a
// small box that shows and takes the value, and a check box whose caption
// names the value and whose tick says whether it is in use.  The value stays
// within Min to Max; Change follows every change of the value, whether by
// the user or by code, and every change of the tick, and a value that changes
// while the box is clear ticks it.
class QxSlider : public QWidget
{
    Q_OBJECT
public:
    explicit QxSlider(QWidget *parent = nullptr);

    bool Checked() const;
    void setChecked(bool checked);
    QString Caption() const;
    void setCaption(const QString &caption);
    int Value() const { return m_value; }
    void setValue(int value);
    int Min() const { return m_minimum; }
    void setMin(int minimum);
    int Max() const { return m_maximum; }
    void setMax(int maximum);
    Colour BackColor() const { return m_backColor; }
    void setBackColor(Colour colour);

    // The stored settings: "BackColor", "Caption", "Checked", "Value",
    // "Min" and "Max".  Reading restores them as they are, raising nothing;
    // writing leaves out the values equal to their defaults.
    void ReadProperties(const QVariantMap &bag);
    QVariantMap WriteProperties() const;

    const SliderTrack &track() const { return m_track; }
    int thumbX() const { return m_thumbX; }

signals:
    void Change();
    // A setting changed (for hosts that save the settings), by its name.
    void PropertyChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The one way every value change goes.
    void UpdateValue(int value);
    // The value within Min to Max.
    int held(int value) const;
    bool stepByKey(int key);
    void applyTypedValue();
    void measureTrack();
    void report(const char *name) { emit PropertyChanged(QString::fromLatin1(name)); }

    QLineEdit *m_box;
    QCheckBox *m_check;
    SliderTrack m_track;
    Colour m_backColor;
    int m_value = 0;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_thumbX = 0;
    int m_pressX = -1;
    bool m_dragging = false;
};
