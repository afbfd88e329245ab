#include "DivMeasurer.h"

#include "HeadlessChromium.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QFontMetricsF>
#include <QFont>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const QString BlankPage = QStringLiteral(LUMBRA_SOURCE_DIR "/data/res/_blank.html");

struct Sample
{
    const char *style;
    const char *content;
};

// What the callers measure: box titles and descriptions, gallery captions,
// text objects' converted rich text, labels of forms.
const Sample HeightSamples[] = {
    {"padding:0px 5px; width:300; overflow:hidden; font:8pt Tahoma", "Titolo della casella"},
    {"padding:0px 5px; width:160; overflow:hidden; font:8pt Tahoma",
     "Una descrizione un poco pi&ugrave; lunga che va a capo su diverse righe nella casella"},
    {"padding:0px 5px; width:150; overflow:hidden; font:italic bold 10pt Arial",
     "Prodotti e servizi della nostra azienda per la casa e il giardino"},
    {"padding: 3px; width:120; font: 8pt Arial", "Descrizione dell'immagine con qualche parola in pi&ugrave;"},
    {"width:120; overflow:hidden; font:8pt Arial", "Foto delle vacanze al mare"},
    {"padding:0px 5px; width:200; overflow:hidden; font:9pt Verdana",
     "Verdana &egrave; larga: questa riga si spezza prima delle altre"},
    {"padding:0px 5px; width:180; overflow:hidden; font:8pt MS Sans Serif",
     "Il carattere dei dialoghi, con un testo che occupa due righe"},
    {"padding:0px 5px; width:260; overflow:hidden; font:bold 14pt Times New Roman", "Un titolo grande"},
    {"width:400",
     "<p style=\"text-align:left\"><span style=\"font:10pt Arial; color:#000000\">Hello <b>world</b>again<br></span></p>"},
    {"width:300",
     "<p style=\"text-align:left\"><span style=\"font:10pt Arial; color:#000000\">Hello</span></p>"
     "<p style=\"text-align:center\"><span style=\"font:10pt Arial; color:#000000\"><b>Title</b></span></p>"},
    {"width:220",
     "<p style=\"text-align:left\"><span style=\"font:12pt Times New Roman; color:#000080\">Benvenuti nel "
     "nostro sito. Qui trovate le notizie della settimana e gli appuntamenti del mese.<br></span>"
     "<span style=\"font:10pt Tahoma; color:#000000\">Seconda riga in un altro carattere.<br></span></p>"},
    {"padding:0px 5px; width:300; overflow:hidden; font:8pt Tahoma", "Prima riga<br>Seconda riga<br>Terza riga"},
};

// Labels of a form: no blank inside a line, one label a line.
const Sample WidthSamples[] = {
    {"font:8pt Tahoma; width: 0px", "Nome<br>Cognome<br>Indirizzo_di_posta<br>Messaggio"},
    {"font:bold 10pt Arial; width: 0px", "Citt&agrave;<br>Codice_postale_della_localit&agrave;"},
    {"font:9pt Verdana; width: 0px", "Telefono<br>Note"},
};

// The blank measuring page with the samples in its body and a script that
// writes what the browser measured into the page.
QString measuringPage(const QString &blankPage, const QStringList &blocks, bool height)
{
    QFile file(blankPage);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QString page = QString::fromUtf8(file.readAll());
    QString body;
    for (int i = 0; i < blocks.size(); ++i)
        body += blocks[i].arg(i);
    body += QStringLiteral(
                "<script>var r=[];for(var i=0;i<%1;i++){var e=document.getElementById('m'+i);"
                "r.push(%2);}document.body.setAttribute('data-result',r.join(','));</script>")
                .arg(blocks.size())
                .arg(height ? QStringLiteral("e.offsetHeight") : QStringLiteral("e.offsetWidth"));
    page.replace(QStringLiteral("<body></body>"), QStringLiteral("<body>") + body + QStringLiteral("</body>"));
    return page;
}

QList<int> browserMeasures(const QString &page, QString *error)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("measure.html"));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(page.toUtf8());
    out.close();
    const QString dom = HeadlessChromium::dumpDom(path, error);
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

} // namespace

TEST(DivMeasurer, HeightsAgreeWithChromium)
{
    if (!HeadlessChromium::present())
        GTEST_SKIP() << "/usr/bin/chromium is not installed";
    QStringList blocks;
    for (const Sample &s : HeightSamples)
        blocks << QStringLiteral("<div id=\"m%1\" style=\"") + QString::fromUtf8(s.style) + QStringLiteral("\">")
                      + QString::fromUtf8(s.content) + QStringLiteral("</div>");
    QString error;
    const QList<int> browser = browserMeasures(measuringPage(BlankPage, blocks, true), &error);
    ASSERT_EQ(browser.size(), int(std::size(HeightSamples))) << error.toStdString();

    const DivMeasurer measurer(BlankPage);
    for (int i = 0; i < browser.size(); ++i) {
        const int ours = measurer.measure(QString::fromUtf8(HeightSamples[i].style),
                                          QString::fromUtf8(HeightSamples[i].content), true);
        const double tolerance = std::max(2.0, 0.05 * browser[i]);
        EXPECT_LE(std::abs(ours - browser[i]), tolerance)
            << "sample " << i << ": ours " << ours << ", Chromium " << browser[i];
    }
}

TEST(DivMeasurer, WidthsOfUnbreakableLinesAgreeWithChromium)
{
    if (!HeadlessChromium::present())
        GTEST_SKIP() << "/usr/bin/chromium is not installed";
    // A browser keeps a zero-width block at zero; the block that holds the
    // widest line is what the measuring page gives, so Chromium measures
    // the lines' own width.
    QStringList blocks;
    for (const Sample &s : WidthSamples)
        blocks << QStringLiteral("<div style=\"") + QString::fromUtf8(s.style)
                      + QStringLiteral("\"><span id=\"m%1\" style=\"white-space:nowrap; display:inline-block\">")
                      + QString::fromUtf8(s.content) + QStringLiteral("</span></div>");
    QString error;
    const QList<int> browser = browserMeasures(measuringPage(BlankPage, blocks, false), &error);
    ASSERT_EQ(browser.size(), int(std::size(WidthSamples))) << error.toStdString();

    const DivMeasurer measurer(BlankPage);
    for (int i = 0; i < browser.size(); ++i) {
        const int ours = measurer.measure(QString::fromUtf8(WidthSamples[i].style),
                                          QString::fromUtf8(WidthSamples[i].content), false);
        EXPECT_LE(std::abs(ours - browser[i]), 2) << "sample " << i << ": ours " << ours << ", Chromium " << browser[i];
    }
}
