/*
 * Converts between numbers and the text the user sees, reading leniently and writing in the
 * Italian format.
 */
#include "NumberText.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

QLocale italian(QLocale::NumberOptions options)
{
    QLocale locale(QLocale::Italian, QLocale::Italy);
    locale.setNumberOptions(options);
    return locale;
}

} // namespace

double LeadingNumber(const QString &text)
{
    // Every part is optional, so the pattern matches any text; the digits test below is what
    // rejects "abc". ",5e2x" becomes "0.5e2", which is 50, and "1.234" reads as 1.234, since a
    // point is a decimal mark here.
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*([+-]?)(\d*)(?:[.,](\d*))?(?:[eE]([+-]?\d+))?)"));
    const QRegularExpressionMatch match = number.match(text);
    const QString whole = match.captured(2);
    const QString fraction = match.captured(3);
    if (whole.isEmpty() && fraction.isEmpty())
        return 0;
    QString normal = match.captured(1) + (whole.isEmpty() ? QStringLiteral("0") : whole);
    if (!fraction.isEmpty())
        normal += QLatin1Char('.') + fraction;
    if (match.hasCaptured(4))
        normal += QLatin1Char('e') + match.captured(4);
    bool ok = false;
    const double value = normal.toDouble(&ok);
    // A number too large for a double, such as "1e999", fails the conversion and gives 0.
    return ok ? value : 0;
}

QString FormatNumber(qint64 value)
{
    return italian(QLocale::OmitGroupSeparator).toString(value);
}

QString FormatGroupedNumber(qint64 value)
{
    return italian(QLocale::DefaultNumberOptions).toString(value);
}
