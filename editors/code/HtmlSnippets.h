#pragma once

#include <QString>

// The rules of the HTML-code editor that need no window: the snippets its
// toolbar inserts, where they go, and the check of the tag brackets on Ok.
namespace HtmlSnippets {

// What "Link" and "Image" insert.
inline const QString LinkSnippet = QStringLiteral(R"(<a href="#"></a>)");
inline const QString ImageSnippet = QStringLiteral(R"(<img src="#" height="" width="" border="0">)");

// A snippet inserted at the caret: the code's first position characters,
// the snippet, then the rest.  A selection is not replaced (it follows the
// snippet); the caret goes right after the snippet.
struct Insertion
{
    QString code;
    int caret = 0;

    bool operator==(const Insertion &) const = default;
};
Insertion InsertAt(const QString &code, int position, const QString &snippet);

// The fixed reset value the hit counter's snippet carries.
inline constexpr int CounterResetValue = 123;

// The hit counter of the web server's counter program for a page: digit
// style (0 to 4), number of digits, the folder of the counter program as
// typed, and the page's key and file extension ("html" or "php").
QString HitCounter(int style, int digits, const QString &programFolder, const QString &pageKey,
                   const QString &pageExt);

// Whether the code holds as many "<" as ">"; their order and places do not
// matter.
bool BracketsMatch(const QString &code);

} // namespace HtmlSnippets
