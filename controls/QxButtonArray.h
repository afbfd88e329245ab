#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QxButton;

// A control array of image buttons: buttons that share a role and differ
// by index, such as the wizard's section buttons or an editor's tab
// buttons.  Option-style members form one group: turning one on turns the
// others off.  Their clicks arrive here with the index.
class QxButtonArray : public QObject
{
    Q_OBJECT
public:
    explicit QxButtonArray(QObject *parent = nullptr);

    // Adds a button under index (unique in the array).
    void add(QxButton &button, int index);
    // The member of that index; nullptr when there is none.
    QxButton *item(int index) const;
    QList<QxButton *> members() const;
    int count() const { return static_cast<int>(members().size()); }

signals:
    void Click(int index);
    void DblClick(int index);

private:
    void turnOthersOff(const QxButton &chosen);

    QList<QPointer<QxButton>> m_members;
};
