#pragma once

#include "HeadlessChromium.h"
#include "HeadlessFirefox.h"
#include "TypedHtmlStyle.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// The program's blank measuring page with blocks in its body, as the
// measurer's callers measure them, read in the browsers: Chromium, and
// Firefox as a visitor runs it.  Header only, for the tests of the site.
namespace MeasuringPageInBrowsers {

inline const QString &blankPage()
{
    static const QString path = QStringLiteral(LUMBRA_SOURCE_DIR "/data/res/_blank.html");
    return path;
}

// A block of content in a box of style, whose id is "m%1": as a page's box
// holds content, in a table cell, whose quirks drop the default margins of
// paragraphs, lists and headings at its edges (inBoxCell), or plainly.
inline QString block(const QString &style, const QString &content, bool inBoxCell)
{
    if (inBoxCell)
        return QStringLiteral("<div id=\"m%1\" style=\"overflow:hidden; ") + style
               + QStringLiteral("\"><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\"><tr><td>")
               + content + QStringLiteral("</td></tr></table></div>");
    return QStringLiteral("<div id=\"m%1\" style=\"") + style + QStringLiteral("\">") + content
           + QStringLiteral("</div>");
}

// The blank measuring page with the blocks in its body and a script that
// writes what the browser measured into the page once its pictures loaded.
// It has the rules the site's style sheet gives typed HTML, as every page
// of a site has.
inline QString measuringPage(const QStringList &blocks, bool height)
{
    QFile file(blankPage());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QString page = QString::fromUtf8(file.readAll());
    page.replace(QStringLiteral("</head>"),
                 QStringLiteral("<style>") + TypedHtmlStyle::rules() + QStringLiteral("</style></head>"));
    QString body;
    for (int i = 0; i < blocks.size(); ++i)
        body += blocks[i].arg(i);
    body += QStringLiteral(
                "<script>window.onload=function(){var r=[];for(var i=0;i<%1;i++){var e=document.getElementById('m'+i);"
                "r.push(%2);}document.body.setAttribute('data-result',r.join(','));};</script>")
                .arg(blocks.size())
                .arg(height ? QStringLiteral("e.offsetHeight") : QStringLiteral("e.offsetWidth"));
    page.replace(QStringLiteral("<body></body>"), QStringLiteral("<body>") + body + QStringLiteral("</body>"));
    return page;
}

// A browser's document once its scripts ran, as HeadlessChromium::dumpDom
// gives it; "" and error set when the browser did not finish.
using DomOf = QString (*)(const QString &pagePath, QString *error);

// Firefox as a visitor runs it, with the machine's fonts: it draws fields
// in its own field font, which the program's font set-up would pin.
inline QString visitorsFirefoxDom(const QString &pagePath, QString *error)
{
    HeadlessFirefox::Options options;
    options.visitorFonts = true;
    const HeadlessFirefox::Page page = HeadlessFirefox::load(pagePath, options);
    *error = page.error;
    return page.error.isEmpty() ? page.dom : QString();
}

// What the browser measured of each block of the page, written in folder.
inline QList<int> browserMeasures(const QString &folder, const QString &page, QString *error,
                                  DomOf domOf = HeadlessChromium::dumpDom)
{
    const QString path = folder + QStringLiteral("/measure.html");
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(page.toUtf8());
    out.close();
    const QString dom = domOf(path, error);
    const auto m = QRegularExpression(QStringLiteral("data-result=\"([0-9,]*)\"")).match(dom);
    QList<int> values;
    if (!m.hasMatch()) {
        if (error->isEmpty())
            *error = QStringLiteral("no result in the page: ") + dom.left(300);
        return values;
    }
    for (const QString &v : m.captured(1).split(QLatin1Char(',')))
        values << v.toInt();
    return values;
}

} // namespace MeasuringPageInBrowsers
