/*
 * Builds the HTML of the preview page as one string: a body rule that sets the back colour and, on
 * request, one scroll-bar declaration per colour, followed by a tall block.
 */
#include "ScrollbarPreviewPage.h"

#include "StringRoutines.h"

namespace ScrollbarPreviewPage {

namespace {

// As the built site's style sheet writes them, the last one with its
// capital C.
const char *const Properties[] = {
    "scrollbar-face-color:",   "scrollbar-arrow-color:",     "scrollbar-track-color:",
    "scrollbar-shadow-color:", "scrollbar-highlight-color:", "scrollbar-3dlight-color:",
    "scrollbar-darkshadow-Color:",
};

} // namespace

QString Property(int index)
{
    // An index outside the seven gives an empty string instead of reading past the array; the
    // limit must follow the array's length.
    return index >= 0 && index < 7 ? QString::fromLatin1(Properties[index]) : QString();
}

QString Text(bool custom, const Colours &colours)
{
    QString page = QStringLiteral("<html>") + CRLF + QStringLiteral("<head>") + CRLF
                   + QStringLiteral("<script language=JavaScript>document.oncontextmenu=new Function(\"return "
                                    "false\")</script>")
                   + QStringLiteral("<style type=\"text/css\">") + QStringLiteral("body {") + CRLF
                   + QStringLiteral("background-color:#F8F8F8; margin:0px; padding: 0px; border: 0px solid;");
    if (custom) {
        // The base rule ends in a semicolon and its brace is closed only in the return, so these
        // declarations still fall inside the body's rule.
        for (int i = 0; i < 7; ++i)
            page += Property(i) + ColorToHTML(colours[static_cast<size_t>(i)]) + QLatin1Char(';');
    }
    return page + QStringLiteral("}") + QStringLiteral("</style>") + QStringLiteral("</head>")
           + QStringLiteral("<body><div style=\"height:300px\"></div></body></html>");
}

} // namespace ScrollbarPreviewPage
