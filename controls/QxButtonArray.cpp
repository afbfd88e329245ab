/*
 * Holds guarded pointers to its buttons and passes their signals on; lookup and group switching
 * both read the list through members().
 */
#include "QxButtonArray.h"

#include "QxButton.h"

QxButtonArray::QxButtonArray(QObject *parent)
    : QObject(parent)
{
}

void QxButtonArray::add(QxButton &button, int index)
{
    m_members.append(&button);
    button.joinArray(this, index);
    // Option-style members form one group.
    connect(&button, &QxButton::optionTurnedOn, this, [this, &button] { turnOthersOff(button); });
    // The index is fixed when the button is added, so a click carries the number passed to add.
    connect(&button, &QxButton::Click, this, [this, index] { emit Click(index); });
    connect(&button, &QxButton::DblClick, this, [this, index] { emit DblClick(index); });
}

void QxButtonArray::turnOthersOff(const QxButton &chosen)
{
    for (QxButton *other : members()) {
        if (other != &chosen && other->Index() != chosen.Index())
            other->setValue(false);
    }
}

QxButton *QxButtonArray::item(int index) const
{
    for (QxButton *button : members()) {
        if (button->Index() == index)
            return button;
    }
    return nullptr;
}

QList<QxButton *> QxButtonArray::members() const
{
    QList<QxButton *> alive;
    // A QPointer turns null when its button is destroyed; the entry stays in m_members and is
    // passed over here.
    for (const QPointer<QxButton> &button : m_members) {
        if (button)
            alive.append(button);
    }
    return alive;
}
