// The seeds of the typed HTML fuzzer (objects/fuzz/TypedHtmlFuzzer.cpp):
// every shape of typed text that cost the writer or the measurer more than
// its length at some time, a few kilobytes each, and some of what a text
// box holds every day.  The sanitizer script runs this case only to build
// the corpus.

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// About size characters: the opening, the unit over and over, the closing.
QString filled(const QString &opening, const QString &unit, const QString &closing = {}, qsizetype size = 6000)
{
    // Room is what the opening and closing leave of the size, and never less than zero. The
    // nested-colours seed shows why some callers pass a larger size: its 500 opening tags of 25
    // characters take 12500, so the default 6000 would leave room for nothing, while 16000 leaves
    // 3500, or 500 copies of a 7-character word.
    const qsizetype room = std::max<qsizetype>(0, size - opening.size() - closing.size());
    // The division rounds down, so the text usually falls short of the size by less than one unit:
    // 17 characters of an empty script pair go 352 times into 6000 and give 5984. The outer
    // maximum puts the unit in at least once, even when that passes the size; the inner one avoids
    // dividing by zero for an empty unit.
    return opening + unit.repeated(std::max<qsizetype>(1, room / std::max<qsizetype>(1, unit.size()))) + closing;
}

// Joins what tag returns for 0 up to count - 1, in that order, for seeds whose repeats must differ
// from one another, which filled() cannot do. Three calls with <b id=%1> give ids 0, 1 and 2. A
// count of zero gives an empty text.
QString numbered(int count, const std::function<QString(int)> &tag)
{
    QString tags;
    // Counting starts at 0, so a tag that needs another range shifts the number itself: the font
    // sizes use i % 7 + 1 to stay within 1 to 7, and the colours i % 900 + 100 to have three
    // digits each time.
    for (int i = 0; i < count; ++i)
        tags += tag(i);
    return tags;
}

// Each pair is a file name and the typed text that goes into it. Names must be unique and valid as
// file names, because a second seed of the same name would overwrite the first.
std::vector<std::pair<const char *, QString>> seeds()
{
    // The one seed made from this has no tags at all: 36 characters with the newline, repeated 166
    // times.
    const QString words = QStringLiteral("Nel mezzo del cammin di nostra vita\n");
    // Small differences between the entries matter. In reopened-ids each <b> has its own id
    // because HTML reopens at most three identical formatting tags; with 300 distinct ones left
    // open, each of the 387 short paragraphs after them reopens all 300, about 116,000 elements
    // from some 6000 characters. Seeds that need as many closing tags as opening ones use
    // repeated() with equal counts, since filled() puts its closing in only once.
    return {
        {"plain", filled({}, words)},
        {"bold", filled({}, QStringLiteral("<b>x</b>"))},
        {"nested-bold", filled({}, QStringLiteral("<b>"))},
        {"nested-divisions", QStringLiteral("<div>").repeated(600) + QStringLiteral("</div>").repeated(600)},
        {"nested-tables", QStringLiteral("<table><tr><td>").repeated(150) + QStringLiteral("x")
                              + QStringLiteral("</td></tr></table>").repeated(150)},
        {"reopened-ids", filled(QStringLiteral("<p>") + numbered(300, [](int i) { return QStringLiteral("<b id=%1>").arg(i); })
                                    + QStringLiteral("</p>"),
                                QStringLiteral("<p>x</p>"))},
        {"misnested", filled({}, QStringLiteral("<b><i>x</b></i>"))},
        {"scripts", filled({}, QStringLiteral("<script></script>"))},
        {"breaks-in-divisions", filled(QStringLiteral("<div>").repeated(510), QStringLiteral("</br>"))},
        {"open-paragraphs", filled({}, QStringLiteral("<p>x"))},
        {"cells-of-one-row", filled(QStringLiteral("<table><tr>"), QStringLiteral("<td>x"))},
        {"rows-of-spans", filled(QStringLiteral("<table border=1>"), QStringLiteral("<tr><td><span>cella 1\n"))},
        {"class-rules", QStringLiteral("<style>") + numbered(150, [](int i) { return QStringLiteral(".c%1{color:red}").arg(i); })
                            + QStringLiteral("</style>") + numbered(150, [](int i) { return QStringLiteral("<p class=c%1>x").arg(i); })},
        {"rules-of-one-class", QStringLiteral("<style>") + QStringLiteral(".a{color:red}").repeated(200)
                                   + QStringLiteral("</style>") + QStringLiteral("<p class=a>x").repeated(200)},
        {"svg-pictures", filled(QStringLiteral("<span>"), QStringLiteral("<svg></svg>"))},
        {"svg-view-box", QStringLiteral("<svg viewBox=\"0 0 100 50\"></svg><svg viewBox=\"0 0 300 30\" width=300><circle r=5/></svg>"
                                        "<svg style=\"width:100px\" viewBox=\"0 0 10 20\"></svg>")},
        {"inline-frames", filled({}, QStringLiteral("<iframe></iframe>"))},
        {"pictures", filled({}, QStringLiteral("<img src=a.gif>"))},
        {"nested-colours", filled(numbered(500, [](int i) { return QStringLiteral("<span style=\"color:#%1\">").arg(i % 900 + 100); }),
                                  QStringLiteral("parola "), {}, 16000)},
        {"nested-bold-italic", filled(QStringLiteral("<b><i>").repeated(250), QStringLiteral("parola "))},
        {"faces-reopened", numbered(150, [](int i) { return QStringLiteral("<p><font face=F%1>una riga\n").arg(i); })},
        {"nested-font-sizes", filled(numbered(500, [](int i) { return QStringLiteral("<font size=%1>").arg(i % 7 + 1); }),
                                     QStringLiteral("parola "), {}, 12000)},
        {"padded-spans", filled(QStringLiteral("<span style=\"padding:1px\">").repeated(500), QStringLiteral("parola "), {}, 24000)},
        {"colspan", QStringLiteral("<table><tr><td colspan=100000000>x</td></tr></table>")},
        {"clamped-numbers", QStringLiteral("<table width=1e9 border=99999><tr><td rowspan=70000 height=99999>x<td width=-5>y</table>"
                                           "<hr size=100000><font size=99>f</font><textarea cols=100000 rows=100000></textarea>"
                                           "<ol start=-2147483648><li>a</ol><div style=\"width:1e9px; column-count:1000; "
                                           "border-width:1e9px; tab-size:1e9\">x</div>")},
        {"many-attributes", QStringLiteral("<b ") + numbered(1500, [](int i) { return QStringLiteral("a%1 ").arg(i); })
                                + QStringLiteral(">x</b>")},
        {"boxes-and-lines", QStringLiteral("<br/><hr><img src=\"a.gif\"><noscript><p>x</noscript><iframe>")},
        {"sloppy-lines", filled({}, QStringLiteral("<p><span>riga\n<p><font>riga\n<li><a>riga\n"))},
        {"lists-and-forms", QStringLiteral("<ul><li>uno<li>due<ol><li>tre</ol></ul><form><input size=10><select><option>a"
                                           "<option>b</select><textarea rows=3>t</textarea></form><dl><dt>a<dd>b</dl>")},
        {"raw-texts", QStringLiteral("<plaintext><b>x</b>\n<xmp><p></xmp><!-- c --><![CDATA[d]]><noscript><div>x</div></noscript>")},
        {"long-selectors-over-nested-divisions",
         filled(QStringLiteral("<style>section div div div div div div div div div span{color:red}</style>")
                    + QStringLiteral("<div>").repeated(300),
                QStringLiteral("<span>x</span>"))},
        {"fractional-font-sizes",
         numbered(150, [](int n) { return QStringLiteral("<span style=\"font-size:%1.%2px\">x</span>").arg(n + 1).arg(n % 10); })},
        {"row-span-in-every-row", filled(QStringLiteral("<table>"), QStringLiteral("<tr><td rowspan=65534>x"))},
        {"row-spans-to-the-end", QStringLiteral("<table><tr>") + QStringLiteral("<td rowspan=0>").repeated(250)
                                     + QStringLiteral("<tr><td>x").repeated(250)},
        {"attributes-on-an-end-tag", QStringLiteral("<b>x</b ") + numbered(1000, [](int i) { return QStringLiteral("a%1 ").arg(i); })
                                         + QStringLiteral(">y")},
        // Found by the fuzzer: a tag whose name is characters the text's
        // encoding lacks, among bold words.
        {"tag-of-a-strange-name", QStringLiteral("<b>x</b>").repeated(300) + QStringLiteral("<b")
                                      + QString(98, QChar::ReplacementCharacter) + QStringLiteral(">x</b>")
                                      + QStringLiteral("<b>x</b>").repeated(300)},
        // Found by the fuzzer: row spans side by side that end on one row,
        // and a cell that takes the column between them.
        {"row-spans-side-by-side", filled(QStringLiteral("<table>"), QStringLiteral("<tr><td rowspan=0>a<td>b<td rowspan=0>c"
                                                                                   "<tr><td rowspan=0>d<td>e<tr><td>f"))},
        {"attributes-in-foreign-raw-texts",
         QStringLiteral("<svg><style><b ") + numbered(300, [](int i) { return QStringLiteral("a%1 ").arg(i); })
             + QStringLiteral(">x</style></svg><math><style><i ") + numbered(300, [](int i) { return QStringLiteral("a%1 ").arg(i); })
             + QStringLiteral(">y</style></math><svg><title><u ") + numbered(300, [](int i) { return QStringLiteral("a%1 ").arg(i); })
             + QStringLiteral(">z</title></svg>")},
    };
}

} // namespace

// Serves as a generator more than a check: its assertions concern only the folder and the files,
// and no seed is parsed or measured here.
TEST(TypedHtmlFuzzSeeds, Shapes)
{
    const QString root = qEnvironmentVariable("LUMBRA_FUZZ_SEEDS");
    // An unset variable and an empty one are treated alike. The skip also leaves the function, so
    // an ordinary test run writes nothing to disk.
    if (root.isEmpty())
        GTEST_SKIP() << "LUMBRA_FUZZ_SEEDS is not set";
    QDir folder(root + QStringLiteral("/TypedHtmlFuzzer"));
    // The path "." makes the folder itself along with any missing parents, and succeeds when it
    // already exists, so the case can run again over an earlier corpus.
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    for (const auto &[name, text] : seeds()) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        // Opening for writing empties an existing file, so a rerun replaces each seed by name;
        // files under names no longer in the list stay where they are.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
        // Sizes above are counted in characters, but the file holds UTF-8: the 98 replacement
        // characters of tag-of-a-strange-name take three bytes each, 294 in all. The file is
        // flushed and closed when it goes out of scope at the end of each turn.
        file.write(text.toUtf8());
    }
}
