/*
 * Measures text for the previews in twips: heights through the render host, remembered by font and
 * text, and widths through Qt's font metrics on a 96 dpi image. A height is asked of the host only
 * once for the same font and text.
 */
#include "TextMeter.h"

#include "AppError.h"
#include "ErrorLog.h"
#include "PreviewPicture.h"
#include "RenderHost.h"
#include "StyleText.h"
#include "Twips.h"

#include <QFontMetricsF>
#include <QImage>

#include <cmath>

namespace {

// A surface of 96 dots per inch to measure on.
const QImage &device96()
{
    static const QImage device = [] {
        QImage made(1, 1, QImage::Format_RGB32);
        made.setDotsPerMeterX(3780);
        made.setDotsPerMeterY(3780);
        return made;
    }();
    return device;
}

} // namespace

// m_host reads m_ownHost, so m_ownHost has to stay declared before it.
TextMeter::TextMeter(RenderHost *host)
    : m_ownHost(host ? nullptr : std::make_unique<RenderHost>())
    , m_host(host ? host : m_ownHost.get())
{
}

// Defined here, where RenderHost is a complete type, as unique_ptr needs to delete it.
TextMeter::~TextMeter() = default;

int TextMeter::TextHeight(const Font &font, const QString &text)
{
    const QString style = QStringLiteral("font:") + CssFontShorthand(font);
    const QString key = style + QLatin1Char('\n') + text;
    const auto known = m_heights.constFind(key);
    if (known != m_heights.constEnd())
        return *known;
    int pixels = 0;
    try {
        pixels = m_host->GetDivSize(style, text.toHtmlEscaped(), true);
    } catch (const AppError &error) {
        // Without the measuring page (a damaged installation) the preview
        // still draws, with the height of the font as drawn.
        WriteLog(QStringLiteral("TextMeter.TextHeight"), error);
        pixels = static_cast<int>(std::lround(QFontMetricsF(PreviewFont(font), &device96()).height()));
    }
    const int twips = PixelToTwips(pixels);
    // The fallback height is remembered too, so a failed measurement is not repeated or logged
    // again for this key.
    m_heights.insert(key, twips);
    return twips;
}

int TextMeter::TextWidth(const Font &font, const QString &text) const
{
    const double pixels = QFontMetricsF(PreviewFont(font), &device96()).horizontalAdvance(text);
    return PixelToTwips(static_cast<int>(std::lround(pixels)));
}
