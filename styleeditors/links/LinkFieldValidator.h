#pragma once

#include "KeyFilterValidator.h"

// The rule of a link editor's box whose text is one of several fields of a
// link's Data, which "|" separates: besides the box's key filter, "|" is
// refused whether typed or pasted, and the user is told why (text 1160)
// once the edit is over.
class LinkFieldValidator : public KeyFilterValidator
{
    Q_OBJECT
public:
    explicit LinkFieldValidator(Mode mode, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
};
