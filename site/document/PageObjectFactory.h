#pragma once

#include "PageObject.h"

#include <functional>
#include <memory>

// Which class makes a new page object of each kind.  The page-object library
// registers its classes at start-up (RegisterPageObjectKinds, called by the
// program and by that library's tests); the site only asks by kind number.

using PageObjectMaker = std::function<std::unique_ptr<PageObject>()>;

// Sets the maker of kind objType (0 to 8); an empty maker takes the kind away.
// Another number is an invalid call.
void RegisterPageObjectKind(qint32 objType, PageObjectMaker maker);

// A new object of kind objType with its class's defaults, or none for a kind
// outside 0 to 8 or one nobody registered.
std::unique_ptr<PageObject> CreatePageObject(qint32 objType);
