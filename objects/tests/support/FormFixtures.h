#pragma once

#include "FormObject.h"

#include <QString>
#include <QStringList>

// Form fields for the e-mail form's tests.  Header only.

// A field with a caption, a kind, whether it must be filled, and its options.
inline FormFieldItem field(const QString &caption, FormFieldType type, bool needed, const QStringList &options = {})
{
    FormFieldItem item;
    item.setDescription(caption);
    item.setItemType(type);
    item.setNeeded(needed);
    item.setSubItem(options);
    return item;
}
