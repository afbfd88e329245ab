#pragma once

#include <QString>

// Text number of the program's Italian string table with every "%1"
// replaced by argument; "ErrRes: " and the number when there is none.
QString GetResText(int number, const QString &argument = QString());

// Whether the string table holds the number.
bool HasResText(int number);
