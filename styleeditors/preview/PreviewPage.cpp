/*
 * Builds the text of a preview page by putting a head block and a body block into a template, and
 * escapes values for HTML and for CSS. The blocks are inserted as they come, so callers escape the
 * values first.
 */
#include "PreviewPage.h"

#include "AppFolders.h"
#include "FileRoutines.h"
#include "StringRoutines.h"

namespace PreviewPage {

namespace {

const QString HeadMarker = QStringLiteral("<head>");
const QString BodyMarker = QStringLiteral("<body>");

bool plainFontCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || c.isDigit() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_')
           || (c.unicode() >= 0xA0 && c.isLetter());
}

} // namespace

QString Template()
{
    const QString page = ReadStringFromFile(AppFolders::programResource(QStringLiteral("_blank.html")));
    // WithBlocks inserts after these exact markers, so a template whose body tag has attributes is
    // passed over for the plain page.
    if (page.contains(HeadMarker, Qt::CaseInsensitive) && page.contains(BodyMarker, Qt::CaseInsensitive))
        return page;
    return QStringLiteral("<html>\r\n<head>\r\n</head>\r\n<body>\r\n</body>\r\n</html>\r\n");
}

QString WithBlocks(const QString &headBlock, const QString &bodyBlock)
{
    QString page = Template();
    InsertText(page, headBlock, HeadMarker, true);
    InsertText(page, bodyBlock, BodyMarker, true);
    return page;
}

QString AttributeText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    // One pass over the source, so the "&" of an entity just written is not escaped again.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': escaped += QStringLiteral("&amp;"); break;
        case '<': escaped += QStringLiteral("&lt;"); break;
        case '>': escaped += QStringLiteral("&gt;"); break;
        case '"': escaped += QStringLiteral("&quot;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

QString CssFontName(const QString &name)
{
    QString escaped;
    bool wordStart = true;
    for (const QChar c : name) {
        // The blank ends the escape; without it a following hex digit would be read as part of the
        // code. "3D;" becomes "\33 D\3b ".
        if (!plainFontCharacter(c) || (wordStart && c.isDigit()))
            escaped += QLatin1Char('\\') + QString::number(c.unicode(), 16) + QLatin1Char(' ');
        else
            escaped += c;
        wordStart = c == QLatin1Char(' ');
    }
    return escaped;
}

} // namespace PreviewPage
