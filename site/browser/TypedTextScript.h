#pragma once

#include <QString>

// The script that measures a typed text in the measuring browsers, as the
// program's data holds it ("measuring/typed-text.js" in the program's
// folder): a function of the text's page, the id of the box measured in it,
// and whether its height is read (else its width), that gives the size.
namespace TypedTextScript {

// The function's source; empty when the program's folder lacks it.
[[nodiscard]] QString function();

// An expression that calls the function on a text's page.
[[nodiscard]] QString call(const QString &page, const QString &boxId, bool height);

} // namespace TypedTextScript
