#pragma once

#include <QString>
#include <QtGlobal>

class ByteReader;
class PageObject;
class Page;
class Pages;

// Checks of the values a project file hands to the model.  Page and object
// keys become file and element names of the built site, and the grid size
// divides the page, so a damaged file must be refused when it is read, not
// when it is built.

// "home", or "pg" or "lv" followed by one or more digits.
bool IsValidPageKey(const QString &key);
// A kind number 0 to 8, "_" and two or more digits.
bool IsValidObjectKey(const QString &key);

// A page as read from a file: a valid key and at least one row and one
// column.  Anything else fails with error 10000 (invalid file format).
void ValidateLoadedPage(const Page &page);
// An object as read from a file: a valid key, a cell that is not negative
// and a span of one or more columns and rows, as the layout editor places
// objects; error 10000 otherwise.
void ValidateLoadedObject(const PageObject &object);

// A count read from a file, before that many records are read: negative, or
// more records than the bytes left could hold at recordSize bytes at least
// each, fails with error 10000, so a damaged count is refused at once.
void ValidateLoadedCount(const ByteReader &file, qint32 count, qint64 recordSize);
// The tree as read from a file: no page of pages is keyed "home" (the home
// page is not among them), and no chain of Parent keys runs in a circle.
// Error 10000 otherwise.  A parent that names no page is left to the callers,
// which already stop there.
void ValidateLoadedTree(const Pages &pages);
