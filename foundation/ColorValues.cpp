#include "ColorValues.h"

#include "AppError.h"

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

QString ColorToHTML(Colour colour)
{
    if (colour == NoColor)
        return {};
    // Only the low three bytes are a colour; a system-colour value keeps them.
    const int bytes[3] = {RedOf(colour), GreenOf(colour), BlueOf(colour)};
    QString html(7, QLatin1Char('#'));
    for (int i = 0; i < 3; ++i) {
        html[1 + 2 * i] = QLatin1Char(hexDigits[bytes[i] >> 4]);
        html[2 + 2 * i] = QLatin1Char(hexDigits[bytes[i] & 0xF]);
    }
    return html;
}

Colour HTMLToColor(const QString &html)
{
    if (html.isEmpty())
        return NoColor;
    // Only the last six characters count, so the "#" is optional.  They are
    // RRGGBB; the value is BBGGRR.  A shorter text goes through the same
    // shuffle of its last two, third and fourth, and first two characters.
    const QStringView t = QStringView(html).right(6);
    const QStringView parts[3] = {t.right(2), t.mid(2, 2), t.left(2)};
    Colour value = 0;
    for (const QStringView part : parts) {
        for (const QChar c : part) {
            const int digit = hexDigitValue(c);
            if (digit < 0)
                throw AppError(AppError::TypeMismatch);
            value = value * 16 + static_cast<Colour>(digit);
        }
    }
    return value;
}

QColor ToQColor(Colour colour)
{
    if (colour == NoColor)
        return QColor(Qt::transparent);
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

Colour FromQColor(const QColor &color)
{
    if (!color.isValid() || color.alpha() == 0)
        return NoColor;
    return RGBColour(color.red(), color.green(), color.blue());
}
