#pragma once

#include <QString>

// A stored rich text around body, with the font table (Arial, Times New
// Roman) and colour table (black, red) the text editor's tests refer to.
inline QString withTables(const QString &body)
{
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl\r\n{\\f0\\fswiss Arial;}\r\n{\\f1\\froman Times New Roman;}"
                          "\r\n}\r\n{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n")
           + body + QStringLiteral("}");
}
