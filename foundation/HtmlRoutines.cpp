#include "HtmlRoutines.h"

#include "PathRoutines.h"
#include "PluginAddresses.h"
#include "StringRoutines.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Markup characters first, "&" before the others, so that no entity written
// here is escaped again.
const std::array<std::pair<const char16_t *, const char16_t *>, 4> markupEntities = {{
    {u"&", u"&amp;"},
    {u"<", u"&lt;"},
    {u">", u"&gt;"},
    {u"\"", u"&quot;"},
}};

const std::array<std::pair<const char16_t *, const char16_t *>, 11> letterEntities = {{
    {u"\u2019", u"'"},
    {u"\u00E0", u"&agrave;"},
    {u"\u00E8", u"&egrave;"},
    {u"\u00E9", u"&eacute;"},
    {u"\u00EC", u"&igrave;"},
    {u"\u00F2", u"&ograve;"},
    {u"\u00F9", u"&ugrave;"},
    {u"\u00A3", u"&pound;"},
    {u"\u00E7", u"&ccedil;"},
    {u"\u00B0", u"&deg;"},
    {u"\u00A7", u"&sect;"},
}};

template <std::size_t N>
void replaceAll(QString &text, const std::array<std::pair<const char16_t *, const char16_t *>, N> &table)
{
    for (const auto &[find, replacement] : table)
        text = ReplaceText(text, QString::fromUtf16(find), QString::fromUtf16(replacement));
}

QString trueFalse(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

bool isQuickTime(const QString &file)
{
    const QString ext = GetFileExt(file);
    return ext == QLatin1String("mov") || ext == QLatin1String("qt");
}

// A player is a box on a line of text: left on the baseline it keeps the
// font's descent below it, and the object's box, which is exactly the
// player's height, would hide those pixels.  Aligned to the top of its line
// the player makes the line exactly as tall as itself.
const QLatin1StringView OffTheBaseline(" style=\"vertical-align:top\"");

QString quickTimeHTML(const QString &file, const QString &w, const QString &h, bool loop, bool showControls,
                      QLatin1StringView style)
{
    return QStringLiteral("<object classid=\"clsid:02BF25D5-8C17-4B23-BC80-D3488ABDDC6B\" width=\"") + w
           + QStringLiteral("\" height=\"") + h + QLatin1Char('"') + style + QStringLiteral(" codebase=\"")
           + QLatin1String(PluginAddresses::QuickTimeCodebase) + QStringLiteral("\">") + CRLF
           + QStringLiteral("<param name=\"src\" value=\"") + file + QStringLiteral("\">") + CRLF
           + QStringLiteral("<param name=\"autoplay\" value=\"true\">") + CRLF
           + QStringLiteral("<param name=\"loop\" value=\"") + trueFalse(loop) + QStringLiteral("\">") + CRLF
           + QStringLiteral("<param name=\"controller\" value=\"") + trueFalse(showControls)
           + QStringLiteral("\">") + CRLF
           + QStringLiteral("<embed src=\"") + file + QStringLiteral("\" width=\"") + w
           + QStringLiteral("\" height=\"") + h + QLatin1Char('"') + style
           + QStringLiteral(" autoplay=\"true\" controller=\"")
           + trueFalse(showControls) + QStringLiteral("\" pluginspage=\"")
           + QLatin1String(PluginAddresses::QuickTimePluginsPage) + QStringLiteral("\"> </embed>") + CRLF
           + QStringLiteral("</object>");
}

// hidden is a yes-or-no attribute in current browsers: written at all, even
// as hidden="false", it hides the player.  So only a hidden player has it.
QString embedHTML(const QString &file, const QString &w, qint16 height, bool loop, bool showControls,
                  QLatin1StringView style)
{
    return QStringLiteral("<embed width=\"") + w + QStringLiteral("\" height=\"") + QString::number(height)
           + QLatin1Char('"') + style + QStringLiteral(" src=\"") + file + QStringLiteral("\" loop=\"")
           + trueFalse(loop)
           + QStringLiteral("\" showcontrols=\"") + trueFalse(showControls) + QStringLiteral("\" autostart=\"true\"")
           + (height == 0 ? QStringLiteral(" hidden=\"true\"") : QString())
           + QStringLiteral(" showpositioncontrols=\"false\"></embed>");
}

QString playerHTML(const QString &file, qint16 width, qint16 height, bool loop, bool showControls,
                   QLatin1StringView style)
{
    const QString w = QString::number(width);
    if (isQuickTime(file))
        return quickTimeHTML(file, w, QString::number(height), loop, showControls, style);
    return embedHTML(file, w, height, loop, showControls, style);
}

// The formats every current browser plays, by extension.
const std::array<QLatin1StringView, 4> browserVideos{
    QLatin1StringView("mp4"), QLatin1StringView("m4v"), QLatin1StringView("webm"), QLatin1StringView("ogv")};
const std::array<QLatin1StringView, 5> browserSounds{QLatin1StringView("mp3"), QLatin1StringView("m4a"),
                                                     QLatin1StringView("ogg"), QLatin1StringView("oga"),
                                                     QLatin1StringView("wav")};

template <std::size_t N>
bool hasExtension(const QString &file, const std::array<QLatin1StringView, N> &extensions)
{
    const QString ext = GetFileExt(file);
    return std::find(extensions.cbegin(), extensions.cend(), ext) != extensions.cend();
}

} // namespace

void HTMLEncode(QString &text, bool keepMarkup)
{
    if (!keepMarkup)
        replaceAll(text, markupEntities);
    replaceAll(text, letterEntities);
}

QString HTMLEncoded(const QString &text)
{
    QString encoded = text;
    HTMLEncode(encoded, false);
    return encoded;
}

QString HTMLEncodedLines(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    return HTMLEncoded(text).replace(lineBreak, QStringLiteral("<br>"));
}

QString VAlignName(qint16 code)
{
    switch (code) {
    case 0: return QStringLiteral("top");
    case 1: return QStringLiteral("middle");
    case 2: return QStringLiteral("bottom");
    default: return {};
    }
}

QString HAlignName(qint16 code)
{
    switch (code) {
    case 0: return QStringLiteral("left");
    case 1: return QStringLiteral("center");
    case 2: return QStringLiteral("right");
    case 3: return QStringLiteral("justify");
    default: return {};
    }
}

QString GetVideoHTML(const QString &file, qint16 width, qint16 height, bool loop, bool showControls)
{
    return playerHTML(file, width, height, loop, showControls, QLatin1StringView());
}

bool IsBrowserSound(const QString &file)
{
    return hasExtension(file, browserSounds);
}

bool IsBrowserMedia(const QString &file)
{
    return IsBrowserSound(file) || hasExtension(file, browserVideos);
}

QString GetMediaHTML(const QString &file, qint16 width, qint16 height, bool loop, bool showControls)
{
    if (!IsBrowserMedia(file))
        return playerHTML(file, width, height, loop, showControls, OffTheBaseline);
    // The plug-in's player inside is shown only by a browser that knows no
    // video or audio element.
    const QString player = GetVideoHTML(file, width, height, loop, showControls);
    // Autoplay, as the plug-in's player starts by itself.
    const QString options = QStringLiteral(" autoplay") + (loop ? QStringLiteral(" loop") : QString())
                            + (showControls ? QStringLiteral(" controls") : QString());
    QString element;
    QString open;
    if (IsBrowserSound(file)) {
        // A sound without controls shows nothing, as the hidden player did;
        // its control bar takes the player's size.
        element = QStringLiteral("audio");
        open = QStringLiteral("<audio src=\"") + file + QLatin1Char('"');
        if (showControls && height > 0)
            open += QStringLiteral(" style=\"width:%1px; height:%2px; vertical-align:top;\"").arg(width).arg(height);
    } else {
        element = QStringLiteral("video");
        open = QStringLiteral("<video src=\"") + file + QStringLiteral("\" width=\"%1\" height=\"%2\"")
                                                               .arg(width)
                                                               .arg(height)
               + OffTheBaseline;
    }
    return open + options + QLatin1Char('>') + CRLF + player + CRLF + QStringLiteral("</") + element
           + QLatin1Char('>');
}
