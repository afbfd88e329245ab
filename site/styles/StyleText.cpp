/*
 * Turns a Font into CSS text; CssFontShorthand() takes its size from WholePoints(), so both round
 * alike.
 */
#include "StyleText.h"

#include "Numeric.h"

QString WholePoints(const Font &font)
{
    return QString::number(static_cast<qint64>(Numeric::roundHalfEven(font.size)));
}

QString CssFontShorthand(const Font &font)
{
    QString text;
    if (font.italic)
        text += QStringLiteral("italic ");
    if (font.bold)
        text += QStringLiteral("bold ");
    // The family name has to come last in the shorthand.
    return text + WholePoints(font) + QStringLiteral("pt ") + font.name;
}
