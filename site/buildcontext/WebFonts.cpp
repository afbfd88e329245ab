#include "WebFonts.h"

#include "AppFolders.h"
#include "TypedHtmlStyle.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <array>

namespace {

struct Face
{
    const char *file;     // in the program's folder of web fonts
    const char *fullName; // the visitor's own face, by its full name
    const char *psName;   // and by its PostScript name
    bool bold;
    bool italic;
};

struct Family
{
    const char *name; // as pages name it
    const char *licence;
    std::array<Face, 4> faces;
    int faceCount;
    // The face's line metrics, given outright: an engine left to read them
    // from the font rounds them its own way (Chromium each to the nearest
    // pixel, Firefox its ascent and descent up and without the line gap),
    // but takes given ones as they stand.
    const char *metrics;
};

// Each face's own ascent, descent and line gap, in percent of its size: the
// horizontal header's, or the typographic ones where the file asks for them
// (Tahoma: a line of 1.0 em, which a browser would not take from the same
// face loaded as a web font unless told).
constexpr const char *LiberationSansMetrics =
    "ascent-override: 90.5273%; descent-override: 21.1914%; line-gap-override: 3.2715%";
constexpr const char *LiberationSerifMetrics =
    "ascent-override: 89.1113%; descent-override: 21.6309%; line-gap-override: 4.2480%";
constexpr const char *LiberationMonoMetrics =
    "ascent-override: 83.2520%; descent-override: 30.0293%; line-gap-override: 0%";
constexpr const char *DejaVuSansMetrics =
    "ascent-override: 92.8223%; descent-override: 23.5840%; line-gap-override: 0%";
constexpr const char *TahomaMetrics = "ascent-override: 76.46%; descent-override: 20.65%; line-gap-override: 2.88%";

constexpr const char *Liberation = "Liberation-LICENSE.txt";
constexpr const char *DejaVu = "DejaVu-LICENSE.txt";
constexpr const char *Wine = "WineTahoma-LICENSE.txt";

// The families the program's fontconfig file pins, each to its free face of
// the same metrics.  Tahoma has no bold face of its own there (the browsers
// and the measurer embolden the regular one), so it has none here either.
const Family Families[] = {
    {"Arial", Liberation,
     {{{"LiberationSans-Regular.woff2", "Arial", "ArialMT", false, false},
       {"LiberationSans-Bold.woff2", "Arial Bold", "Arial-BoldMT", true, false},
       {"LiberationSans-Italic.woff2", "Arial Italic", "Arial-ItalicMT", false, true},
       {"LiberationSans-BoldItalic.woff2", "Arial Bold Italic", "Arial-BoldItalicMT", true, true}}},
     4,
     LiberationSansMetrics},
    {"Helvetica", Liberation,
     {{{"LiberationSans-Regular.woff2", "Helvetica", "Helvetica", false, false},
       {"LiberationSans-Bold.woff2", "Helvetica Bold", "Helvetica-Bold", true, false},
       {"LiberationSans-Italic.woff2", "Helvetica Oblique", "Helvetica-Oblique", false, true},
       {"LiberationSans-BoldItalic.woff2", "Helvetica Bold Oblique", "Helvetica-BoldOblique", true, true}}},
     4,
     LiberationSansMetrics},
    {"Times New Roman", Liberation,
     {{{"LiberationSerif-Regular.woff2", "Times New Roman", "TimesNewRomanPSMT", false, false},
       {"LiberationSerif-Bold.woff2", "Times New Roman Bold", "TimesNewRomanPS-BoldMT", true, false},
       {"LiberationSerif-Italic.woff2", "Times New Roman Italic", "TimesNewRomanPS-ItalicMT", false, true},
       {"LiberationSerif-BoldItalic.woff2", "Times New Roman Bold Italic", "TimesNewRomanPS-BoldItalicMT", true,
        true}}},
     4,
     LiberationSerifMetrics},
    {"Courier New", Liberation,
     {{{"LiberationMono-Regular.woff2", "Courier New", "CourierNewPSMT", false, false},
       {"LiberationMono-Bold.woff2", "Courier New Bold", "CourierNewPS-BoldMT", true, false},
       {"LiberationMono-Italic.woff2", "Courier New Italic", "CourierNewPS-ItalicMT", false, true},
       {"LiberationMono-BoldItalic.woff2", "Courier New Bold Italic", "CourierNewPS-BoldItalicMT", true, true}}},
     4,
     LiberationMonoMetrics},
    {"Verdana", DejaVu,
     {{{"DejaVuSans.woff2", "Verdana", "Verdana", false, false},
       {"DejaVuSans-Bold.woff2", "Verdana Bold", "Verdana-Bold", true, false},
       {"DejaVuSans-Oblique.woff2", "Verdana Italic", "Verdana-Italic", false, true},
       {"DejaVuSans-BoldOblique.woff2", "Verdana Bold Italic", "Verdana-BoldItalic", true, true}}},
     4,
     DejaVuSansMetrics},
    {"Tahoma", Wine, {{{"WineTahoma.woff2", "Tahoma", "Tahoma", false, false}}}, 1, TahomaMetrics},
    // The free faces by their own names, as a text written on Linux names
    // them (a word processor's default font, say).
    {"Liberation Sans", Liberation,
     {{{"LiberationSans-Regular.woff2", "Liberation Sans", "LiberationSans", false, false},
       {"LiberationSans-Bold.woff2", "Liberation Sans Bold", "LiberationSans-Bold", true, false},
       {"LiberationSans-Italic.woff2", "Liberation Sans Italic", "LiberationSans-Italic", false, true},
       {"LiberationSans-BoldItalic.woff2", "Liberation Sans Bold Italic", "LiberationSans-BoldItalic", true, true}}},
     4,
     LiberationSansMetrics},
    {"Liberation Serif", Liberation,
     {{{"LiberationSerif-Regular.woff2", "Liberation Serif", "LiberationSerif", false, false},
       {"LiberationSerif-Bold.woff2", "Liberation Serif Bold", "LiberationSerif-Bold", true, false},
       {"LiberationSerif-Italic.woff2", "Liberation Serif Italic", "LiberationSerif-Italic", false, true},
       {"LiberationSerif-BoldItalic.woff2", "Liberation Serif Bold Italic", "LiberationSerif-BoldItalic", true,
        true}}},
     4,
     LiberationSerifMetrics},
    {"Liberation Mono", Liberation,
     {{{"LiberationMono-Regular.woff2", "Liberation Mono", "LiberationMono", false, false},
       {"LiberationMono-Bold.woff2", "Liberation Mono Bold", "LiberationMono-Bold", true, false},
       {"LiberationMono-Italic.woff2", "Liberation Mono Italic", "LiberationMono-Italic", false, true},
       {"LiberationMono-BoldItalic.woff2", "Liberation Mono Bold Italic", "LiberationMono-BoldItalic", true, true}}},
     4,
     LiberationMonoMetrics},
    {"DejaVu Sans", DejaVu,
     {{{"DejaVuSans.woff2", "DejaVu Sans", "DejaVuSans", false, false},
       {"DejaVuSans-Bold.woff2", "DejaVu Sans Bold", "DejaVuSans-Bold", true, false},
       {"DejaVuSans-Oblique.woff2", "DejaVu Sans Oblique", "DejaVuSans-Oblique", false, true},
       {"DejaVuSans-BoldOblique.woff2", "DejaVu Sans Bold Oblique", "DejaVuSans-BoldOblique", true, true}}},
     4,
     DejaVuSansMetrics},
    {"MS Sans Serif", Wine, {{{"WineTahoma.woff2", "MS Sans Serif", "MSSansSerif", false, false}}}, 1, TahomaMetrics},
    {"Microsoft Sans Serif", Wine,
     {{{"WineTahoma.woff2", "Microsoft Sans Serif", "MicrosoftSansSerif", false, false}}},
     1,
     TahomaMetrics},
};

constexpr size_t FamilyCount = std::size(Families);

QString quoted(const char *text)
{
    return QLatin1Char('"') + QLatin1String(text) + QLatin1Char('"');
}

} // namespace

WebFonts::WebFonts()
    : m_used(FamilyCount, false)
{
}

void WebFonts::noteText(const QString &text)
{
    // The site's rules for typed text name the face its code and listings
    // are drawn in: a site carries it where a page holds typed text.
    static const QString typedRules = TypedHtmlStyle::rules();
    static const QString typedText = QStringLiteral("class=\"") + TypedHtmlStyle::ClassName + QLatin1Char('"');
    const QString named = text.contains(typedRules) ? QString(text).remove(typedRules) : text;
    const bool holdsTypedText = text.contains(typedText);
    for (size_t i = 0; i < FamilyCount; ++i) {
        if (m_used[i])
            continue;
        const QLatin1String family(Families[i].name);
        m_used[i] = named.contains(family, Qt::CaseInsensitive)
                    || (holdsTypedText && family == TypedHtmlStyle::MonospacedFamily);
    }
}

void WebFonts::noteEvery()
{
    m_used.assign(FamilyCount, true);
}

void WebFonts::noteStyleSheet(const QString &css)
{
    static const QRegularExpression declared(QStringLiteral("font-family:\\s*\"([^\"]+)\""));
    QSet<QString> names;
    for (auto it = declared.globalMatch(css); it.hasNext();)
        names.insert(it.next().captured(1).toLower());
    for (size_t i = 0; i < FamilyCount; ++i) {
        if (names.contains(QString::fromLatin1(Families[i].name).toLower()))
            m_used[i] = true;
    }
}

void WebFonts::noteFamiliesOf(const WebFonts &other)
{
    for (size_t i = 0; i < FamilyCount; ++i)
        m_used[i] = m_used[i] || other.m_used[i];
}

QStringList WebFonts::families() const
{
    QStringList names;
    for (size_t i = 0; i < FamilyCount; ++i) {
        if (m_used[i])
            names << QString::fromLatin1(Families[i].name);
    }
    return names;
}

QString WebFonts::styleSheet(const QString &fontFolder) const
{
    QString css;
    for (size_t i = 0; i < FamilyCount; ++i) {
        if (!m_used[i])
            continue;
        const Family &family = Families[i];
        for (int k = 0; k < family.faceCount; ++k) {
            const Face &face = family.faces[size_t(k)];
            QString sources = QStringLiteral("local(") + quoted(face.fullName) + QStringLiteral("), local(")
                              + quoted(face.psName) + QLatin1Char(')');
            // The site's files have lower-case names.
            if (QFile::exists(fontFolder + QLatin1Char('/') + QLatin1String(face.file)))
                sources += QStringLiteral(", url(\"fonts/") + QString::fromLatin1(face.file).toLower()
                           + QStringLiteral("\") format(\"woff2\")");
            css += QStringLiteral("@font-face { font-family: ") + quoted(family.name)
                   + QStringLiteral("; font-style: ") + (face.italic ? QStringLiteral("italic") : QStringLiteral("normal"))
                   + QStringLiteral("; font-weight: ") + (face.bold ? QStringLiteral("700") : QStringLiteral("400"))
                   + QStringLiteral(";\r\n  src: ") + sources + QLatin1Char(';')
                   + QStringLiteral("\r\n  ") + QLatin1String(family.metrics) + QLatin1Char(';')
                   + QStringLiteral(" }\r\n");
        }
    }
    return css;
}

QStringList WebFonts::files(const QString &fontFolder) const
{
    QStringList names;
    const auto add = [&](const char *file) {
        const QString name = QString::fromLatin1(file);
        if (!names.contains(name) && QFile::exists(fontFolder + QLatin1Char('/') + name))
            names << name;
    };
    for (size_t i = 0; i < FamilyCount; ++i) {
        if (!m_used[i])
            continue;
        for (int k = 0; k < Families[i].faceCount; ++k)
            add(Families[i].faces[size_t(k)].file);
        add(Families[i].licence);
    }
    return names;
}

QString WebFonts::programFontFolder()
{
    return AppFolders::programFolder() + QStringLiteral("/fonts/web");
}
