#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// The value stored under name in a control's saved properties, or fallback
// when the bag has none.
template <typename T> T valueOr(const QVariantMap &bag, const char *name, const T &fallback)
{
    const QVariant value = bag.value(QString::fromLatin1(name));
    return value.isValid() ? value.value<T>() : fallback;
}
