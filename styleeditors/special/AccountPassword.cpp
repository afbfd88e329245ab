/*
 * Decides whether value() is more than blanks; blanks typed over a stored password hide it.
 */
#include "AccountPassword.h"

#include "StringRoutines.h"

bool AccountPassword::isSet() const
{
    return !IsBlank(value());
}
