#pragma once

#include <QString>

// Text number of the program's Italian string table with every "%1"
// replaced by argument; "ErrRes: " and the number when there is none.
QString GetResText(int number, const QString &argument = QString());

// A message about a file: its path, a blank line, then the text.
inline QString FileMessage(const QString &path, const QString &text)
{
    return path + QStringLiteral("\r\r") + text;
}

// Whether the string table holds the number.
bool HasResText(int number);
