#pragma once

#include <QString>

class PageObject;
class classPage;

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
void ValidateLoadedPage(const classPage &page);
// An object as read from a file: a valid key; error 10000 otherwise.
void ValidateLoadedObject(const PageObject &object);
