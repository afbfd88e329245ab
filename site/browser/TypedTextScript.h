#pragma once

#include <QJsonObject>
#include <QString>

// The script that measures pages holding typed text in the measuring
// browsers, as the program's data holds it ("measuring/typed-text.js" in
// the program's folder): a function of the page and of a request, a string
// of JSON that says what to read of it, that gives its readings as a string
// of JSON.
namespace TypedTextScript {

// The function's source; empty when the program's folder lacks it.
[[nodiscard]] QString function();

// The request as the function takes it.
[[nodiscard]] QString requestText(const QJsonObject &request);

// An expression that calls the function on a page.
[[nodiscard]] QString call(const QString &page, const QJsonObject &request);

} // namespace TypedTextScript
