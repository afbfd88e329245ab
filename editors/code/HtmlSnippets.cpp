/*
 * Builds and checks pieces of HTML as plain strings, keeping no state between calls.
 */
#include "HtmlSnippets.h"

#include "StringRoutines.h"

#include <algorithm>

namespace HtmlSnippets {

Insertion InsertAt(const QString &code, int position, const QString &snippet)
{
    // A position outside the code is moved to its nearest end: "X" put into "ab" at 5 gives "abX"
    // with the caret at 3.
    const int at = std::clamp(position, 0, static_cast<int>(code.size()));
    return {code.left(at) + snippet + code.mid(at), at + static_cast<int>(snippet.size())};
}

QString HitCounter(int style, int digits, const QString &programFolder, const QString &pageKey,
                   const QString &pageExt)
{
    const QString s = QString::number(style);
    const QString d = QString::number(digits);
    // Style and digit count are each written twice, in the webbot comment and in the picture's
    // address; the two places must agree. Style 0 with 5 digits ends the address in
    // "|Image=0|Digits=5".
    return QStringLiteral(R"(<!--webbot bot="HitCounter" u-custom i-digits=")") + d
           + QStringLiteral(R"(" i-image=")") + s
           + QStringLiteral(R"(" PREVIEW="&lt;strong&gt;[contatore visite]&lt;/strong&gt;" i-resetvalue=")")
           + QString::number(CounterResetValue) + QStringLiteral(R"(" startspan --><img src=")") + programFolder
           + QStringLiteral("/fpcount.exe/?Page=") + pageKey + QLatin1Char('.') + pageExt
           + QStringLiteral("|Image=") + s + QStringLiteral("|Digits=") + d
           + QStringLiteral(R"(" alt="Hit Counter"><!--webbot bot="HitCounter" endspan i-checksum="35222" -->)");
}

bool BracketsMatch(const QString &code)
{
    return CountString(code, QStringLiteral("<")) == CountString(code, QStringLiteral(">"));
}

} // namespace HtmlSnippets
