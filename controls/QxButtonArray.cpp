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
    connect(&button, &QxButton::Click, this, [this, index] { emit Click(index); });
    connect(&button, &QxButton::DblClick, this, [this, index] { emit DblClick(index); });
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
    for (const QPointer<QxButton> &button : m_members) {
        if (button)
            alive.append(button);
    }
    return alive;
}
