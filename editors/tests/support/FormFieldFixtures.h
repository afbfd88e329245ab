#pragma once

#include "FormFieldItem.h"

#include <QStringList>

#include <vector>

// A form field as the user leaves it in the field dialog.
inline FormFieldItem field(const QString &caption, FormFieldType type = FormFieldText, bool needed = false,
                           bool mail = false, const QStringList &answers = {})
{
    FormFieldItem made;
    made.setDescription(caption);
    made.setItemType(type);
    made.setNeeded(needed);
    made.setMail(mail);
    made.setSubItem(answers);
    return made;
}

// The fields' captions, in their order.
inline QStringList captionsOf(const std::vector<FormFieldItem> &fields)
{
    QStringList captions;
    for (const FormFieldItem &each : fields)
        captions.append(each.Description());
    return captions;
}
