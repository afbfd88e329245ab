#include "StringRoutines.h"

#include <QApplication>

bool IsBlank(const QString &text)
{
    return TrimSpaces(text).isEmpty();
}

QString TrimSpaces(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

QString ReplaceText(const QString &text, const QString &find, const QString &replacement, int start)
{
    if (find.isEmpty() || find == replacement)
        return text;
    QString result = text;
    qsizetype pos = result.indexOf(find, qMax(start, 1) - 1);
    while (pos >= 0) {
        result.replace(pos, find.size(), replacement);
        // Continue behind the replacement so a replacement holding find is not scanned again.
        pos = result.indexOf(find, pos + replacement.size());
    }
    return result;
}

void InsertText(QString &text, const QString &insertion, const QString &marker, bool after)
{
    if (text.isEmpty()) {
        text = insertion;
        return;
    }
    const qsizetype pos = text.indexOf(marker, 0, Qt::CaseInsensitive);
    if (pos < 0)
        return;
    text.insert(after ? pos + marker.size() : pos, insertion);
}

QStringList SplitText(const QString &text, const QString &separator, bool skipBlank)
{
    if (text.isEmpty() || separator.isEmpty())
        return {QString()};
    if (!text.contains(separator))
        return {text};
    const QStringList parts = text.split(separator);
    QStringList pieces;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (!(skipBlank && IsBlank(parts.at(i))))
            pieces.append(parts.at(i));
    }
    // The part after the last separator only counts when it holds something,
    // so a text ending with the separator gets no empty last piece.
    if (!IsBlank(parts.last()))
        pieces.append(parts.last());
    if (pieces.isEmpty())
        pieces.append(QString());
    return pieces;
}

QString GetField(const QString &text, int n, const QString &separator)
{
    if (text.isEmpty() || n < 1)
        return {};
    if (separator.isEmpty())
        return n == 1 ? text : QString();
    // A text ending in the separator has no empty field after it.
    const QStringList fields = text.endsWith(separator) ? text.split(separator) : (text + separator).split(separator);
    const qsizetype fieldCount = fields.size() - 1;
    return n <= fieldCount ? fields.at(n - 1) : QString();
}

int CountString(const QString &text, const QString &find)
{
    if (find.isEmpty())
        return 0;
    int count = 0;
    for (qsizetype pos = text.indexOf(find); pos >= 0; pos = text.indexOf(find, pos + 1))
        ++count;
    return count;
}

int KeptKey(int keyAscii, int mode)
{
    const auto unless = [keyAscii](const char *refused) {
        for (const char *c = refused; *c; ++c)
            if (keyAscii == static_cast<unsigned char>(*c))
                return 0;
        return keyAscii;
    };
    switch (mode) {
    // Mode 0 lets the slash through: it means nothing in the pages, scripts
    // and mail scripts its texts go into, while "Nome/Cognome" and "24/7"
    // are everyday texts.
    case 0: return unless("<>\"\\");
    case 1: return unless("<>\"\\/ ,;");
    case 2: return unless("<>*?\"|,;");
    case 3:
        // A point typed for the decimal comma is the comma, never dropped:
        // "2.5" must not become 25.
        if (keyAscii == '.')
            return ',';
        return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == ',' || keyAscii == 8 ? keyAscii : 0;
    case 4: return unless("<>*\"|,;");
    default: return keyAscii;
    }
}

int FilterKey(int keyAscii, int mode)
{
    const int kept = KeptKey(keyAscii, mode);
    if (kept == 0)
        QApplication::beep();
    return kept;
}

bool IsValidEmail(const QString &address)
{
    const qsizetype at = address.indexOf(u'@');
    return address.count(u'@') == 1 && address.indexOf(u'.', at + 1) >= 0 && !address.endsWith(u'.');
}
