/*
 * Composes the Italian sentences that explain a text's height or the reach of its style rules.
 * heightBoundReason chooses the cause from how the height was found and closes with its pixels;
 * the other two put the detail they are given into a fixed sentence.
 */
#include "TextHeightRows.h"

namespace TextHeightRows {

QString heightBoundReason(const RenderHost::DivSize &height)
{
    QString why;
    switch (height.found) {
    case RenderHost::DivSize::Found::MeasuringEnded:
        why = QStringLiteral("la misura dell'HTML del testo si è interrotta");
        if (!height.failure.isEmpty())
            why += QStringLiteral(" (") + height.failure + QLatin1Char(')');
        break;
    case RenderHost::DivSize::Found::NoBrowser: {
        // The packages missing, where the measuring process named them.
        const QStringList packages = height.failure.isEmpty()
                                         ? QStringList{QString::fromLatin1(RenderHost::BrowserPackage)}
                                         : height.failure.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        why = packages.size() == 1
                  ? QStringLiteral("per misurare l'HTML del testo serve il pacchetto %1, che non è installato")
                        .arg(packages.front())
                  : QStringLiteral("per misurare l'HTML del testo servono i pacchetti %1, che non sono installati")
                        .arg(packages.join(QStringLiteral(" e ")));
        break;
    }
    // A height that was laid out would get the too-costly sentence as well, so ask only about one
    // whose bounded() is true.
    case RenderHost::DivSize::Found::LaidOut:
    case RenderHost::DivSize::Found::TooCostly:
        why = QStringLiteral("impaginare l'HTML del testo costerebbe troppo");
        break;
    }
    // arg() applies to this last piece alone, so a "%1" inside the browser's own words stays as it
    // is.
    return why + QStringLiteral(": il riquadro è alto %1 pixel, quanto basta a contenerlo tutto").arg(height.pixels);
}

QString oneBrowserReason(const QString &withoutFirefox)
{
    return QStringLiteral("l'HTML del testo è stato misurato solo con Chromium, non con Firefox, "
                          "che può impaginarlo più alto: ")
           + withoutFirefox;
}

QString rulesReachOutReason(const QStringList &selectors)
{
    return QStringLiteral("le regole di stile dell'HTML del testo valgono anche fuori dal suo riquadro (%1): "
                          "cambiano l'aspetto degli altri riquadri e del resto della pagina")
        .arg(selectors.join(QStringLiteral(", ")));
}

} // namespace TextHeightRows
