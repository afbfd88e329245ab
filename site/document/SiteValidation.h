#pragma once

#include <QString>
#include <QtGlobal>

class ByteReader;
class PageObject;

// Checks of the values a project file hands to the model.  Page and object
// keys become file and element names of the built site, and the grid size
// divides the page, so a damaged file must be refused when it is read, not
// when it is built.

// "home", or "pg" or "lv" followed by one or more digits.
bool IsValidPageKey(const QString &key);
// A kind number 0 to 8, "_" and two or more digits.
bool IsValidObjectKey(const QString &key);

// An object as read from a file: a valid key, a cell that is not negative
// and a span of one or more columns and rows, as the layout editor places
// objects; error 10000 otherwise.
void ValidateLoadedObject(const PageObject &object);

// A count read from a file, before that many records are read: negative, or
// more records than the bytes left could hold at recordSize bytes at least
// each, fails with error 10000, so a damaged count is refused at once.
void ValidateLoadedCount(const ByteReader &file, qint32 count, qint64 recordSize);
// Refuses the file being read: error 10000 (invalid file format).
[[noreturn]] void RefuseLoadedFile();
