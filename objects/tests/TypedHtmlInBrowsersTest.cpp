// Text boxes that keep the HTML their author typed, built into a page and
// opened as its visitors open it, in Chromium and in Firefox: each box is
// as high as the taller of the two lays its content out, and neither cuts
// it.  The samples are the blocks whose margins a browser treats in a way
// of its own at the top and the end of a table cell, which is where a built
// box holds its content, and the shapes of real pages that a measure of
// our own once took wrong; beside them, the everyday layout of pasted pages
// (floats, captions, galleries, columns, flex and grid), built in every
// model in a wide box and a narrow one, each no more than a line higher
// than the taller browser.

#include "BuiltPageCheck.h"
#include "BuildTestSite.h"
#include "PageObjectKinds.h"
#include "PhpServer.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "TestEnvironment.h"
#include "TextObject.h"
#include "TypedBoxReadings.h"
#include "TypedHtmlStyle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using BuiltPageCheck::Browser;

struct TypedSample
{
    const char *name;
    int points;
    // As typed, one line of the editor to a line.
    const char *typed;
    // Enter was pressed after the last line.
    bool enterAfterLast = true;
    // A form ends it, and keeps the margin below it as room for its fields.
    bool formAtEnd = false;
    // What it holds below what it shows that shows nothing (a table's
    // padding and spacing, a line of what a browser hides), in pixels.
    int blankBelow = 0;
    // Drawn in faces the site carries whatever it names: both browsers lay
    // it out alike.
    bool drawnAlike = false;
};

// Divisions nested deeper than a browser follows them, as a paste can bring.
const std::string DeepDivisions = [] {
    std::string typed;
    for (int i = 0; i < 516; ++i)
        typed += "<div> ";
    return typed + "fondo";
}();

// Tables nested in tables, as an old page laid out with them can bring.
const std::string NestedTables = [] {
    std::string typed;
    for (int i = 0; i < 60; ++i)
        typed += "<table border=1 width=100%><tr><td>cella</td><td>";
    typed += "dentro";
    for (int i = 0; i < 60; ++i)
        typed += "</td></tr></table>";
    return typed;
}();

// Six hundred lines that each start a paragraph, an item or a row without
// ending the one before, something inline open in it, as a paste of
// sloppy markup brings them.
std::string sloppyLines(const char *opening, const char *line)
{
    std::string typed = opening;
    for (int i = 1; i <= 600; ++i)
        typed += QString::fromUtf8(line).arg(i).toStdString() + (i < 600 ? "\n" : "");
    return typed;
}

const std::string SloppyParagraphsOfSpans = sloppyLines("", "<p><span>Riga %1");
const std::string SloppyParagraphsOfFonts = sloppyLines("", "<p><font face=Arial>Riga %1");
const std::string SloppyItemsOfLinks = sloppyLines("<ul>", "<li><a href=pagina%1.html>Riga %1");
// (A table's lines are as high as its font makes them, which differs with
// the visitor's fonts: six hundred rows would add up what they differ by.)
const std::string SloppyRowsOfSpans = sloppyLines("<table border=1 style=\"line-height:16px\">", "<tr><td><span>Riga %1");

// Three hundred rows of a table left open, as the paste of a list of
// names brings them.
std::string rowsOfSpans(const char *table)
{
    std::string typed = table;
    for (int i = 1; i <= 300; ++i)
        typed += "\n<tr><td><span>cella " + std::to_string(i);
    return typed;
}

const std::string RowsOfSpans = rowsOfSpans("<table>");
const std::string BorderedRowsOfSpans = rowsOfSpans("<table border=1>");
const std::string RowsInArial = rowsOfSpans("<table style=\"font:10pt Arial\">");

// Below the text of a table's last row: the cell's padding and the
// table's spacing.
constexpr int TableRoomBelow = 3;
// A line of the page's font, in either browser.
constexpr int BlankLine = 20;

// Formatting closed in the wrong order, over and over.
const std::string Misnested = [] {
    std::string typed;
    for (int i = 0; i < 20; ++i)
        typed += "<b><i>x</b></i> ";
    return typed;
}();

// A hundred short lines of a program's listing, as documentation pages
// hold them.
std::string shortLines(const char *opening)
{
    std::string typed = opening;
    for (int i = 1; i <= 100; ++i)
        typed += "riga " + std::to_string(i) + (i < 100 ? "\n" : "</pre>");
    return typed;
}

const std::string HundredLines = shortLines("<pre>");
const std::string HundredLinesInCourier = shortLines("<pre style=\"font-family:Courier New\">");

// Listings in a table cell in a quotation, one after another.
const std::string ListingsInQuotedCells = [] {
    std::string typed;
    for (int i = 0; i < 12; ++i)
        typed += "<blockquote><table><tr><td><pre>uno\ndue</pre></td></tr></table></blockquote>";
    return typed;
}();

// A word far longer than a line, as a pasted address or key brings it.
const std::string LongWord(1500, 'a');
const std::string LongWordBrokenAnywhere = "<p style=\"word-break:break-all\">" + LongWord + "</p>";
const std::string LongWordWrappedAnywhere = "<p style=\"overflow-wrap:anywhere\">" + LongWord + "</p>";

// A paragraph that takes several lines of a box, whose lines a face of
// other widths breaks elsewhere.
const std::string Story =
    "Il borgo sorge su una collina che guarda il mare: le case di pietra, la piazza con la fontana e la chiesa "
    "romanica raccontano otto secoli di storia, e ogni estate la festa del paese riempie le vie di musica. Si arriva "
    "in auto dalla statale o in treno fino alla stazione della valle, da cui parte un autobus ogni ora.";

// Sixty short lines of a listing, each ended by a break: a face of another
// line height adds up its difference line after line.
std::string brokenLines(const char *opening, const char *closing)
{
    std::string typed = opening;
    for (int i = 1; i <= 60; ++i)
        typed += "riga " + std::to_string(i) + " = valore;<br>";
    return typed + closing;
}

// The generic families, each named where a pasted page names it: a style
// attribute, a style sheet (after a face the site does not carry), a
// font's face, the font shorthand, and the rarer families in a row.
const std::string SerifInAStyle = "<p style=\"font-family:serif\">" + Story + "</p>";
const std::string SansSerifInASheet =
    "<style>.senzaGrazie { font-family: \"Segoe UI\", sans-serif }</style><p class=\"senzaGrazie\">" + Story + " "
    + Story + "</p>";
const std::string MonospaceInAFace = brokenLines("<div><font face=\"monospace\">", "</font></div>");
const std::string MonospaceInAShorthand = brokenLines("<div style=\"font: 13px monospace\">", "</div>");
const std::string OtherGenericFamilies = "<p style=\"font-family:cursive\">" + Story
                                         + "</p><p style=\"font-family:fantasy\">" + Story
                                         + "</p><p style=\"font-family:system-ui\">" + Story + "</p>";

// A rule of the text for tables, which reaches the table of the page's box
// that holds the text too, and the boxes it wraps in rows as wide as that
// table.  (A rule for every table would reach every box of the page: this
// one picks the table whose cell holds this text.)
const std::string TableRuleOfTheText = [] {
    std::string typed = "<style>table:has(> tbody > tr > td > ." + TypedHtmlStyle::ClassName.toStdString()
                        + " .tabellaStretta) { width: 50% }</style><div class=\"tabellaStretta\" "
                          "style=\"display:flex; flex-wrap:wrap\">";
    for (int i = 0; i < 12; ++i)
        typed += "<div style=\"width:90px; height:40px; background:#4080C0\"></div>";
    return typed + "</div>";
}();

// A style sheet that gives tables margins and their cells borders, as a
// documentation page's does, reaching the table of the box too (picked
// here by what it holds, as above).
const std::string TableMarginsOfTheText = [] {
    const std::string table = "table:has(> tbody > tr > td > ." + TypedHtmlStyle::ClassName.toStdString() + " .margini)";
    return "<style>" + table + ", .margini table { border-collapse: collapse; margin-top: 0.5em; margin-bottom: 0.5em }"
           + table + " > tbody > tr > td, .margini td { border: thin solid silver; padding: 0 1ex }</style>"
           + "<div class=\"margini\"><table><tr><td>Orari</td><td>9-13 e 15-19</td></tr></table><p>" + Story
           + "</p></div>";
}();

// Addresses longer than the box is wide, as a manual lists them: Chromium
// keeps each whole and widens the box's table to the longest, Firefox
// breaks them after their slashes and lays the text out in the box.
const std::string LongAddresses = "<p>" + Story
                                  + "</p><p>Vedi <a href=\"http://www.example.org/\">http://www.example.org/"
                                    "documentazione/manuali/programmi/stampa/formati-supportati.html</a> e "
                                    "<a href=\"http://www.example.org/\">http://www.example.org/archivio/"
                                    "pubblicazioni/anno-duemilaventi/relazione-finale-del-progetto.html</a>.</p><p>"
                                  + Story + "</p>";

// Terms of a manual's definition list that begin with a word in code
// (after a comment, as a generator leaves one), each line a little
// taller in Firefox than in Chromium.
const std::string TermsInCode = [] {
    std::string typed = "<dl style=\"font-size:16px; line-height:18px\">";
    for (int i = 0; i < 24; ++i)
        typed += "<dt> <!-- flag --><code>c-format</code></dt><dd><p>Per le stringhe del formato del linguaggio C.</p></dd>";
    return typed + "</dl>";
}();

// A search box that the page hides and its script shows, as a generated
// manual's side column has it.
const std::string SearchBoxItsScriptShows =
    "<div id=\"cerca\" style=\"display: none\"><h3>Cerca</h3><form action=\"cerca.html\"><input type=\"text\" "
    "name=\"q\"> <input type=\"submit\" value=\"Vai\"></form></div><script>document.getElementById('cerca')"
    ".style.display = \"block\"</script><p>"
    + Story + "</p>";

// A list of bugs whose lines a release's notes join with no-break spaces,
// longer than the box is wide: Chromium keeps each whole and widens the
// box's table to the longest, Firefox breaks it between the signs of
// "C++" and after a slash or a bar that a letter follows.
const std::string JoinedBugLines = [] {
    const char *const bugs[] = {"445504  Usare C++ con le variabili di condizione d&agrave; un falso avviso sui mutex "
                                "bloccati da due thread insieme",
                                "446139  DRD/Helgrind con std::shared_timed_mutex::try_lock_until d&agrave; falsi "
                                "positivi|negativi"};
    std::string typed = "<p>" + Story + "</p><p>";
    for (const char *bug : bugs)
        typed += QString::fromUtf8(bug).replace(QLatin1Char(' '), QStringLiteral("&nbsp;")).toStdString() + "<br>";
    return typed + "</p><p>" + Story + "</p><p>" + Story + "</p>";
}();

// A generated page's title area, a table of a row with a height and no
// cell, which Chromium lays out as high as the row and Firefox with no
// height, above terms that Firefox makes taller than Chromium: the box
// holds the taller of the two, not both.
const std::string EmptyTitleAreaAndTerms = "<div id=\"titlearea\"><table cellspacing=\"0\" cellpadding=\"0\"><tbody>"
                                           "<tr style=\"height: 56px;\"></tr></tbody></table></div>"
                                           + TermsInCode;

// A manual's list of contents, each entry a link in code longer than the
// box is wide with an entry of its own below it, as a documentation tool
// writes them.
const std::string ContentsOfCodeLinks = [] {
    std::string typed = "<ul style=\"font-size:16px; line-height:18px\">";
    for (int i = 0; i < 20; ++i) {
        const std::string n = std::to_string(i);
        typed += "<li><a href=\"#f" + n + "\"><code>assert.notDeepStrictEqual(valore_effettivo, valore_atteso[, "
                 "messaggio_di_errore])</code></a><ul><li><a href=\"#d" + n
                 + "\">Dettagli del confronto</a></li></ul></li>";
    }
    return typed + "</ul>";
}();

// The same list of contents with no entry below any: each link in code
// takes two lines of the box; with its markers and, as a side menu has it,
// without.
std::string contentsOfLongCodeLinks(const std::string &list)
{
    std::string typed = list;
    for (int i = 0; i < 20; ++i) {
        typed += "<li><a href=\"#f" + std::to_string(i) + "\"><code>assert.notDeepStrictEqual(valore_effettivo, "
                 "valore_atteso[, messaggio_di_errore])</code></a></li>";
    }
    return typed + "</ul>";
}
const std::string ContentsOfLongCodeLinks = contentsOfLongCodeLinks("<ul style=\"font-size:16px; line-height:18px\">");
const std::string MenuOfLongCodeLinks =
    contentsOfLongCodeLinks("<ul style=\"font-size:16px; line-height:18px; list-style:none\">");

// A table of packages as a manual writes it: each name a link in code,
// after a line break, with a space before the link's end that the end of
// the line takes away.
const std::string PackageLinksInCells = [] {
    std::string typed = "<table style=\"font-size:16px; line-height:18px\">";
    for (int i = 0; i < 20; ++i) {
        const std::string n = std::to_string(i);
        typed += "<tr><td><a href=\"#p" + n + "\"><br><code>pacchetto-" + n
                 + "</code> </a></td><td>Un programma per la rete</td></tr>";
    }
    return typed + "</table>";
}();

// An index of a manual: each entry a link whose code ends a line of a
// narrow cell before the space that leads to the next word.
const std::string IndexOfCodeEndingLines = [] {
    std::string typed = "<table style=\"font-size:16px; line-height:18px\">";
    for (int i = 0; i < 20; ++i) {
        typed += "<tr><td style=\"width:90px\"><a href=\"#i" + std::to_string(i)
                 + "\">Capitolo <code>gettext</code> completamente</a></td><td>Un programma per la rete</td></tr>";
    }
    return typed + "</table>";
}();

// A listing whose comment opens with a line of stars longer than the box is
// wide, before the paragraphs of its page: Chromium keeps the line whole and
// widens the box's table to it, Firefox breaks it after the slash.
const std::string StarsInAListing = [] {
    std::string typed = "<div class=\"fragment\"><div class=\"line\"><span class=\"comment\">/"
                        + std::string(79, '*') + "</span></div></div>";
    for (int i = 0; i < 8; ++i)
        typed += "<p>" + Story + "</p>";
    return typed;
}();

// The side column of a project's old pages: a menu in Verdana, its search
// field of twenty letters and its button, beside the page's text.
const std::string SideMenuInVerdana = [] {
    std::string typed = "<style>.vecchie td { font-family: Verdana, Arial, Helvetica, sans-serif }</style>"
                        "<table class=\"vecchie\"><tr>"
                        "<td valign=\"top\"><form action=\"cerca.html\"><input name=\"q\" type=\"text\" "
                        "size=\"20\"><input type=\"submit\" value=\"Cerca ...\"></form><ul>";
    for (const char *entry : {"Inizio", "Introduzione", "Documentazione", "Segnalare un errore e chiedere aiuto",
                              "Come aiutare", "Scaricare il programma", "Domande frequenti", "Novit&agrave;"})
        typed += std::string("<li><a href=\"#\">") + entry + "</a></li>";
    typed += "</ul></td><td valign=\"top\">";
    for (int i = 0; i < 4; ++i)
        typed += "<p>" + Story + "</p>";
    return typed + "</td></tr></table>";
}();

// A command's manual page as npm's documentation tool writes it: a banner
// with a drawn logo, a title with its version, a contents list of options
// in code, the synopsis in a listing and options described in paragraphs.
const std::string CommandManualPage = [] {
    std::string typed =
        "<div id=\"banner\"><div id=\"logobar\"><svg class=\"logo\" role=\"img\" height=\"32\" width=\"32\" "
        "viewBox=\"0 0 700 700\"><polygon fill=\"#cb0000\" points=\"0,700 700,700 700,0 0,0\"></polygon></svg>"
        "<div class=\"title\">interfaccia da riga di comando</div></div></div><section id=\"content\">"
        "<header class=\"title\"><h1 id=\"installa\"><span>pkg-installa</span> <span class=\"version\">@11.19.1"
        "</span></h1><span class=\"description\">Installa un pacchetto</span></header><section id=\"indice\">"
        "<h2>Indice</h2><div><ul><li><a href=\"#sinossi\">Sinossi</a></li><li><a href=\"#opzioni\">Opzioni</a>"
        "</li><ul>";
    const char *const options[] = {"save", "save-exact", "global", "install-strategy", "legacy-bundling",
                                   "omit", "include", "strict-peer-deps", "package-lock", "foreground-scripts",
                                   "ignore-scripts", "dry-run", "workspace", "workspaces", "bin-links"};
    for (const char *option : options)
        typed += std::string("<li><a href=\"#") + option + "\"><code>" + option + "</code></a></li>";
    typed += "</ul></ul></div></section><h2 id=\"sinossi\">Sinossi</h2><pre><code>pkg install [&lt;specifica&gt; ...]"
             "\n\nalias: add, i, in, ins, inst, insta, instal, isnt, isnta, isntal, isntall</code></pre>"
             "<h2 id=\"opzioni\">Opzioni</h2>";
    for (const char *option : options)
        typed += std::string("<h4 id=\"") + option + "\"><code>" + option + "</code></h4><ul><li>Predefinito: "
                 "<code>false</code></li><li>Tipo: Booleano</li></ul><p>Con <code>" + option + "</code> il comando "
                 "<code>pkg install</code> salva i pacchetti installati nel file <code>package.json</code> del "
                 "progetto, tra le dipendenze che il file elenca.</p>";
    return typed + "</section>";
}();

// Form fields of every kind, each as the browsers draw them in their own
// faces and sizes.
const std::string FieldsOfEveryKind = [] {
    std::string typed;
    for (int i = 0; i < 3; ++i)
        typed += "<p>Volume <input type=\"range\"> Colore <input type=\"color\"></p>";
    return typed + "<p>Documento <input type=\"file\"></p><p>Data <input type=\"date\"></p>"
                   "<p>Avanzamento <progress value=\"3\" max=\"10\"></progress> Livello <meter value=\"0.6\">"
                   "</meter></p><p><button>Invia la richiesta di iscrizione al corso estivo di vela</button></p>"
                   "<p><textarea rows=\"6\" cols=\"40\">Note</textarea></p>";
}();

// Paragraphs in the families of emoji and of Chinese formal script, which
// each browser draws in a face of the system of its own choosing.
const std::string EmojiAndFangsong = [] {
    std::string typed;
    for (const char *family : {"emoji", "fangsong", "emoji"})
        typed += std::string("<p style=\"font-family:") + family + "\">" + Story + "</p>";
    return typed;
}();

// Pictures that cannot be shown, with neither a size nor words of their
// own, in the middle of paragraphs, as a manual whose pictures were not
// copied shows them.
const std::string UnshownPicturesWithoutSize = [] {
    std::string typed;
    for (int i = 0; i < 12; ++i)
        typed += "<p>Il pulsante <img src=\"immagini/pulsante" + std::to_string(i) + ".png\"> apre il menu.</p>";
    return typed;
}();

// A page of a manual as latex2html writes it: its navigation panels of
// pictures with their sizes, capital tags, a centred title, a list of its
// sections and the address at its end.
const std::string LatexManualPage = [] {
    const std::string panel =
        "<DIV CLASS=\"navigation\"><A NAME=\"tex2html1\" HREF=\"node2.html\"><IMG WIDTH=\"37\" HEIGHT=\"24\" "
        "ALIGN=\"BOTTOM\" BORDER=\"0\" ALT=\"next\" SRC=\"next.png\"></A> <IMG WIDTH=\"26\" HEIGHT=\"24\" "
        "ALIGN=\"BOTTOM\" BORDER=\"0\" ALT=\"up\" SRC=\"up_g.png\"> <IMG WIDTH=\"63\" HEIGHT=\"24\" "
        "ALIGN=\"BOTTOM\" BORDER=\"0\" ALT=\"previous\" SRC=\"prev_g.png\"><BR><B> Next:</B> <A NAME=\"tex2html2\" "
        "HREF=\"node2.html\">Introduzione</A><BR><BR></DIV>";
    std::string typed = panel + "<H1 ALIGN=\"CENTER\">Guida all'uso</H1><P ALIGN=\"CENTER\"><STRONG>Il gruppo di "
                                "lavoro</STRONG></P><BR><P><H2><A NAME=\"SECTION00010000000000000000\">Indice</A></H2>"
                                "<UL CLASS=\"ChildLinks\">";
    for (int i = 1; i <= 12; ++i)
        typed += "<LI><A NAME=\"tex2html" + std::to_string(10 + i) + "\" HREF=\"node" + std::to_string(i) +
                 ".html\">Capitolo " + std::to_string(i) + "</A>";
    typed += "</UL><BR><HR>";
    for (int i = 0; i < 3; ++i)
        typed += "<P>" + Story + "</P>";
    return typed + "<BR><HR>" + panel + "<ADDRESS>Il gruppo di lavoro<BR>2024-03-01</ADDRESS>";
}();

// A block of text twelve times over, enough lines for a difference in
// each to stand out in the box.
std::string twelveTimes(const std::string &block)
{
    std::string typed;
    for (int i = 0; i < 12; ++i)
        typed += block;
    return typed;
}

// Timetables, each a line that fits its column only where the spaces
// before and after its capitals are kerned with them, as Chromium kerns
// them and Firefox does not.
const std::string LinesFittingByKerning = [] {
    std::string typed = "<div style=\"width:502px; font:16px/18px 'Times New Roman', serif\"><dl>";
    for (int i = 0; i < 12; ++i) {
        typed += "<dt><b>Linea " + std::to_string(i + 1) + "</b></dt><dd style=\"margin-left:0\">Treni per Torino, "
                 "Trento, Verona, Venezia, Ancona e Ascoli: Andata e Ritorno.<br>Orari alla stazione.</dd>";
    }
    return typed + "</dl></div>";
}();

// A table of translators as a project's manual lists them, its cells
// apart on their lines and beginning with capitals.
const std::string TranslatorsTable = [] {
    std::string typed = "<table>\n";
    const char *const languages[] = {"Afrikaans", "Bulgaro", "Tedesco", "Catalano", "Vallone", "Danese"};
    const char *const translators[] = {"Anna Verdi<br/>Walter Tosi", "Bruno Neri"};
    for (int row = 0; row < 6; ++row) {
        typed += std::string("  <tr>\n    <td>") + languages[row] + "</td>\n    <td>" + translators[row % 2]
                 + "</td>\n    <td>anna at verdi dot it</td>\n    <td>" + (row % 3 ? "Versione 1.8" : "aggiornata")
                 + "</td>\n  </tr>\n";
    }
    return typed + "</table>";
}();

// A library's hours, each a line of the box's font that just fits its
// column where the letters' widths add up whole, as in Chromium, and not
// where each is rounded to a sixtieth of a pixel, as in Firefox.
const std::string HoursFittingTheirColumn =
    twelveTimes("<div style=\"width:502px; font:8pt Arial, sans-serif\">la biblioteca apre alle nove e chiude alle "
                "diciotto, il sabato mattina soltanto per la consultazione dei giornali</div>");

// The notices of a library's pages, whose years would end a line after the
// hyphen in Chromium and begin the next line whole in Firefox.
const std::string YearsInNotices =
    twelveTimes("<div style=\"width:133px; font:16px/18px 'Times New Roman', serif\">Copyright &copy; 2000-2021 "
                "Biblioteca Comunale di Lugo</div>");

// A manual page's names of variables as its converter writes them: a size
// below the page's own, and so a size above the small print around them,
// each name ending its line.
const std::string NamesAboveTheSmallPrint =
    twelveTimes("<span style=\"font:8pt Arial\">la shell cerca il comando nelle cartelle di<br><font size=\"-1\">"
                "<b>PATH</b><br><br></font><br>e lo esegue.<br></span>");

// A museum's pages laid out in tables, as old pages are: paragraphs in a
// division of a cell, and after an empty paragraph that holds only a
// floated picture.
const std::string ParagraphsWithinCells = twelveTimes(
    "<table><tr><td><div><p>Il museo apre alle nove.</p></div></td><td><p><img src=\"foto/quadrato.png\" "
    "align=\"right\" width=\"20\" height=\"20\"></p><p>Chiude alle diciotto.</p></td></tr></table>");

// Headings of a larger size than a pixel's 64ths hold, each a line that
// just fits its column where the size is drawn a little smaller, as in
// Chromium, and not at the size itself, as in Firefox.
const std::string HeadingsFittingTheirColumn =
    twelveTimes("<h2 style=\"width:255px; font:bold 19.2px 'Times New Roman', serif\">Programma delle visite guidate</h2>");

// A tournament's headings of that size, each a line that just fits its
// column where the kerned letters' widths add up whole, as in Chromium,
// and not where each is rounded with its kerning, as in Firefox.
const std::string KernedHeadingsFittingTheirColumn =
    twelveTimes("<h2 style=\"width:238px; font:bold 19.2px 'Times New Roman', serif\">Le regole del torneo di tennis</h2>");

// A manual's tags with dots between them, where Chromium ends a line
// after the dots and Firefox takes the tags whole to the next line.
const std::string TagsWithDotsBetween =
    twelveTimes("<div style=\"width:105px; font:13px 'Courier New', monospace\">Usa &lt;CODE&gt;...&lt;/CODE&gt; come</div>");

// A manual's functions, as a converter writes them: each term ends in an
// anchor of no line height that its line cannot hold.
const std::string AnchorsEndingTerms = twelveTimes(
    "<dl><dt style=\"width:1px\">Funzione: <b>avvia</b><a href=\"#avvia\" style=\"visibility:hidden; "
    "line-height:0\"> &para;</a></dt></dl>");

// A guide's commands in code of the text's size, whose line height is a
// little lower than the text's: the code stands a fraction of a pixel
// lower in Chromium than in Firefox, and Firefox makes each line taller.
const std::string CodeOnTallerLines = twelveTimes(
    "<div style=\"font:16px/1.15 'Times New Roman', serif\">Il comando <code style=\"font:16px/1.125 'Courier New', "
    "monospace\">ls</code> elenca i file della cartella.</div>");

// A reference's terms naming several constants in code, one to a line.
const std::string ConstantsInTerms = twelveTimes(
    "<dl><dt style=\"width:1px\"><code>VERSIONE_MAGGIORE</code>, <code>VERSIONE_MINORE</code></dt></dl>");

// A guide's author and date, as a converter writes them: a table without
// rules between its cells.
const std::string AuthorsWithoutRules =
    twelveTimes("<table class=\"docinfo\" frame=\"void\" rules=\"none\"><tbody valign=\"top\"><tr><th>Autore:</th>"
                "<td>La pro loco</td></tr><tr><th>Data:</th><td>2024</td></tr></tbody></table>");

// A manual's chapter as its converter writes it: a bar of links in short
// cells, which makes the table around it as wide as itself, and the text
// below it, whose line just does not fit that width in Firefox.  Each
// cell holds a few runs of letters: rounded up in Chromium, they made the
// bar, and the line's room, a little wider.
const std::string LinesBelowABarOfLinks = twelveTimes(
    "<table style=\"width:1px\" cellpadding=\"0\" cellspacing=\"0\"><tr><td>"
    "<table cellpadding=\"1\" cellspacing=\"1\" border=\"0\"><tr><td>[<a href=\"#a\"> &lt;&lt; </a>]</td>"
    "<td>[<a href=\"#b\"> &gt;&gt; </a>]</td><td> &nbsp; </td><td> &nbsp; </td><td> &nbsp; </td>"
    "<td>[<a href=\"#c\">Top</a>]</td><td>[<a href=\"#d\">Contents</a>]</td>"
    "<td>[<a href=\"#e\">Index</a>]</td><td>[<a href=\"#f\"> ? </a>]</td></tr></table>"
    "<p style=\"text-indent:24.95px\">Il borgo sorge su una collina che</p></td></tr></table>");

// A style sheet whose comment comes right before a rule that hides a part
// of the text: the part stays hidden however the text's lines are broken.
const std::string HiddenAfterAComment = "<style>/* riassunto */.riassunto { display: none }</style><div "
                                        "class=\"riassunto\"><p>" + Story + "</p><p>" + Story + "</p></div><p>Il testo</p>";

// A pasted page whose class names the site's own parts use too: a title
// of the model's and the page's footer.
const std::string ClassNamesOfTheSite =
    "<p class=\"qm-title\">Il borgo</p><div class=\"footer\"><p class=\"qm-main\">" + Story + "</p></div>";

const TypedSample TypedSamples[] = {
    {"list", 10, "<ul><li>uno</li><li>due</li></ul>"},
    {"numbered list", 10, "<ol><li>uno</li><li>due</li></ol>"},
    {"preformatted", 10, "<pre>riga uno\nriga due</pre>"},
    {"block quote", 10, "<blockquote>Una citazione da ricordare</blockquote>"},
    {"three paragraphs", 10, "<p>Primo paragrafo.</p><p>Secondo paragrafo.</p><p>Terzo paragrafo.</p>"},
    {"centred title, paragraph", 12,
     "<p align=center><b>Offerta della settimana</b></p><p>Tutti i prodotti a met&agrave; prezzo fino a sabato.</p>"},
    {"form with a list and a check box", 10,
     "<form><select><option>Roma</option><option>Milano</option></select> <input type=checkbox> s&igrave;</form>", true,
     true},
    {"a form, then a paragraph", 10, "<form action=\"x.php\"><input type=checkbox name=a></form><p>dopo</p>"},
    {"heading 1", 10, "<h1>Titolo</h1>"},
    {"heading 2, then text", 10, "<h2>Sezione</h2>testo che segue"},
    {"heading 3, paragraph", 10, "<h3>Sezione</h3><p>Un paragrafo.</p>"},
    {"nested lists", 10, "<ul><li>uno<ul><li>a</li><li>b</li></ul></li><li>due<ol><li>c</li></ol></li></ul>"},
    {"paragraph after a table", 10,
     "<table border=1><tr><td>a</td><td>b</td></tr></table><p>Dopo la tabella.</p>"},
    {"text, list, text", 10, "Prima<ul><li>uno</li><li>due</li></ul>dopo"},
    {"list typed on lines", 10, "<ul>\n<li>uno</li>\n<li>due</li>\n</ul>"},
    {"paragraphs typed on lines", 10, "<p>Primo paragrafo.</p>\n<p>Secondo paragrafo.</p>"},
    {"definitions", 10, "<dl><dt>Orari</dt><dd>9-13 e 15-19</dd></dl>"},
    {"rule", 10, "sopra<hr>sotto"},
    {"divisions", 10, "<div>uno</div><div>due</div>"},
    {"inline markup", 10, "Testo <b>grassetto</b>, <i>corsivo</i> e <u>sottolineato</u>."},
    {"centred", 10, "<center>al centro</center>"},
    {"paragraph without margins", 10, "<p style=\"margin:0\">senza margini</p>testo"},
    {"large font", 10, "<font size=5>Grande</font> e piccolo"},
    {"list at 12pt", 12, "<ul><li>uno</li><li>due</li><li>tre</li></ul>"},
    {"heading and list at 12pt", 12, "<h2>Servizi</h2><ul><li>consegna</li><li>montaggio</li></ul>"},
    // As the editor keeps them: typed over several lines in its own 8 points,
    // the last line without Enter unless said.
    {"heading, paragraph, list on lines", 8,
     "<h2>Servizi</h2>\n<p>Offriamo:</p>\n<ul>\n<li>consegna</li>\n<li>montaggio</li>\n</ul>", false},
    {"numbered list on lines", 8, "<ol>\n<li>uno</li>\n<li>due</li>\n<li>tre</li>\n</ol>", false},
    {"table on lines", 8, "<table border=1>\n<tr><td>a</td><td>b</td></tr>\n<tr><td>c</td><td>d</td></tr>\n</table>",
     false},
    {"paragraphs on lines", 8, "<p>Primo paragrafo.</p>\n<p>Secondo paragrafo.</p>", false},
    {"a line, then a list", 8, "Ecco la lista:\n<ul>\n<li>uno</li>\n<li>due</li>\n</ul>", false},
    {"a list, then a line", 8, "<ul>\n<li>uno</li>\n</ul>\nTesto dopo la lista.", false},
    {"lines around a table", 8, "Prima\n<table border=1><tr><td>a</td></tr></table>\nDopo", false},
    {"heading, paragraph, Enter", 8, "<h3>Orari</h3>\n<p>Dal luned&igrave; al venerd&igrave;.</p>", true},
    {"list with an empty line", 8, "<ul>\n<li>uno</li>\n\n<li>due</li>\n</ul>", false},
    {"definitions on lines", 8, "<dl>\n<dt>Orari</dt>\n<dd>9-13</dd>\n</dl>", false},
    {"paragraph over two lines", 8, "<p>riga uno\nriga due</p>", false},
    {"quotation, then a line", 8, "<blockquote>Citazione</blockquote>\ntesto", false},
    {"list items without end tags, Enter", 8, "<ul>\n<li>uno\n<li>due\n</ul>", true},
    // Blocks ending in blocks, whose bottom margins meet at the text's end.
    {"paragraph ending a quotation", 10, "<blockquote><p>Una citazione da ricordare</p></blockquote>"},
    {"list ending a division", 10, "<div><ul><li>uno</li><li>due</li></ul></div>"},
    {"paragraphs in list items", 10, "<ul><li><p>uno</p></li><li><p>due</p></li></ul>"},
    {"list, then a comment", 10, "<ul><li>uno</li><li>due</li></ul><!-- fine dell'elenco -->"},
    // A margin the author sets at the end: in the paragraph's style it
    // outweighs the site's rule and stays below the text; a style sheet of
    // the text's own weighs less.
    {"a margin set in a style attribute at the end", 10, "<p>uno</p><p style=\"margin-bottom:20px\">due</p>", true,
     false, 20},
    {"a margin of the text's own rule at the end", 10,
     "<style>p.nota { margin-bottom: 40px; }</style><p class=\"nota\">nota</p>"},
    // A picture carried in its address, 80 x 20, given only a width.
    {"picture in its address, width only", 10,
     "Logo <img src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAFAAAAAUCAIAAACVui2AAAAAMElEQVR42u3PAQ0AAAgDoCeyma0"
     "Mag4nGwVI9bwSYWFhYWFhYWFhYWFhYWFhYeHrFsaiyiqjgjOMAAAAAElFTkSuQmCC\" width=100>"},
    // Markup that does not stand on its own: it leaves a table open, closes
    // the division it stands in, or keeps a script's or a style sheet's
    // text over several lines.  The boxes after them come next.
    {"a table cell left open", 10, "<table border=1><tr><td>cella aperta"},
    {"the end of a division typed", 10, "<p>uno</p></div><p>due</p>"},
    {"a script on lines", 8,
     "Prima dello script\n<script>\nvar riga = 'prima';\nwindow.scriptDigitato = riga + '|seconda';\n</script>", false},
    {"a style sheet on lines", 8,
     "<style>\n.stileDigitato { color: rgb(1, 2, 3) }\n</style>\n<span class=\"stileDigitato\">colorato</span>", false},
    // Markup whose tags a browser finds where a quote or a comment seems to
    // hide them, raw texts that a browser reads on past their typed end,
    // and nesting deeper than it follows.
    {"an apostrophe in a value, a division", 10, "<img alt=l'ape src=a.gif><div>testo"},
    {"an apostrophe in a class", 10, "<p class=it's>testo</p>"},
    {"a comment ended by --!>, a division", 10, "<!-- nota --!><div>testo"},
    {"a quote in an attribute's name", 10, "<i a\"></div>\">x</i>"},
    {"plain text to the end", 10, "<plaintext>uno</div>\n<b>due"},
    {"noscript ended in a comment", 10, "<noscript><!-- </noscript><div> --></noscript>dopo"},
    {"noscript ended in a value", 10, "<noscript><span title=\"</noscript><div>\"></span></noscript>dopo"},
    {"noscript ended in a title", 10, "<noscript><b title=\"</noscript><div>\">x</b></noscript>"},
    {"noscript of a division", 10, "<noscript><div>x</div></noscript>dopo"},
    {"a script left open in a comment", 10, "<script><!--<script>"},
    // (Firefox makes the line of a picture alone as high as the picture,
    // Chromium as high as a line of the text's font; the box holds the
    // line Firefox would make of that font.)
    {.name = "character data in a picture", .points = 10,
     .typed = "<svg width=\"40\" height=\"12\" style=\"vertical-align:bottom\"><text y=\"10\" font-size=\"10\">"
              "<![CDATA[a<b]]></text></svg>",
     .blankBelow = 1},
    // Pictures drawn in SVG: 300 x 150 unless sized; the HTML elements in
    // them that a browser takes out, and what they hold, follow them.
    {"a picture of a circle", 10, "<svg><circle r=5>"},
    {"a paragraph in a picture", 10, "<svg><p>x"},
    {"a style sheet left open in a picture", 10, "<svg><style></svg><div>x"},
    {"a division in a picture's foreign object", 10, "<svg><foreignObject><div>x"},
    {"a picture sized by its attributes", 10,
     "<svg width=\"120\" height=\"40\"><rect width=\"10\" height=\"10\"/></svg>dopo"},
    {"a picture sized by its style", 10, "prima <svg style=\"width:50px; height:70px\"></svg> dopo"},
    {"a break, a rule and a picture", 10,
     "<br/><hr><img src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAFAAAAAUCAIAAACVui2AAAAAMElEQVR42u3PAQ0AAAgDoCeyma0"
     "Mag4nGwVI9bwSYWFhYWFhYWFhYWFhYWFhYeHrFsaiyiqjgjOMAAAAAElFTkSuQmCC\">"},
    {"divisions 516 deep", 10, DeepDivisions.c_str()},
    {"tables 60 deep", 10, NestedTables.c_str()},
    {"600 paragraphs of spans", 10, SloppyParagraphsOfSpans.c_str(), false},
    {"600 paragraphs of fonts", 10, SloppyParagraphsOfFonts.c_str(), false},
    {"600 items of links", 10, SloppyItemsOfLinks.c_str(), false},
    {"600 rows of spans", 10, SloppyRowsOfSpans.c_str(), false},
    {"misnested formatting", 10, Misnested.c_str()},
    // Pictures drawn in SVG whose viewBox gives the proportions of a side
    // left out: as wide as the box without either side.
    {"a picture of proportions alone", 10, "<svg viewBox=\"0 0 100 50\"></svg>"},
    {"a picture of a width and proportions", 10, "<svg viewBox=\"0 0 300 30\" width=300>"},
    {"a picture of a styled width and proportions", 10, "<svg style=\"width:100px\" viewBox=\"0 0 10 20\">"},
    // Rows whose lines take the normal line height of a table in a page
    // without a doctype, which Firefox lays out a fraction of a pixel
    // taller than Chromium, row after row; a picture Firefox draws larger
    // than Chromium when it cannot be read.
    {.name = "300 rows of spans", .points = 10, .typed = RowsOfSpans.c_str(), .enterAfterLast = false, .blankBelow = TableRoomBelow},
    {.name = "300 bordered rows of spans", .points = 10, .typed = BorderedRowsOfSpans.c_str(),
     .enterAfterLast = false},
    {.name = "300 rows of spans in 10pt Arial", .points = 10, .typed = RowsInArial.c_str(), .enterAfterLast = false, .blankBelow = TableRoomBelow},
    {.name = "a break, a rule and a missing picture", .points = 10, .typed = "<br/><hr><img src=\"a.gif\">"},
    // A line that holds a noscript alone, which a browser that runs scripts
    // hides: a blank line.
    {.name = "a line of a noscript alone", .points = 10, .typed = "<noscript><p>x</noscript>",
     .blankBelow = BlankLine},
    {"a frame never closed", 10, "<iframe src=\"home.html\">"},
    {"a video and its words for old browsers", 10,
     "<video src=\"film.mp4\" controls>Il browser non mostra il video.</video>"},
    {"a video of a given size", 10, "<video src=\"film.mp4\" width=\"320\" height=\"240\"></video>"},
    {"a canvas", 10, "<canvas>Disegno</canvas>"},
    // The shapes of pasted documentation and page builders: listings,
    // words broken anywhere, frames and blocks sized against their box or
    // the window, tables of data, columns, computed lengths, margins of a
    // share of the box's width, a missing picture no wider than its box, a
    // style sheet in a picture left open.
    {"a hundred short lines preformatted", 10, HundredLines.c_str()},
    {"a hundred short lines preformatted in Courier New", 10, HundredLinesInCourier.c_str()},
    {.name = "listings in table cells in quotations", .points = 10, .typed = ListingsInQuotedCells.c_str(),
     .blankBelow = TableRoomBelow + 2},
    {"a long word broken anywhere", 10, LongWordBrokenAnywhere.c_str()},
    {"a long word wrapped anywhere", 10, LongWordWrappedAnywhere.c_str()},
    {"a frame half as high as its box", 10, "<iframe src=\"home.html\" height=\"50%\"></iframe>"},
    {"a table of data with its caption, head and foot", 10,
     "<table border=1><caption>Orari</caption><thead><tr><th>Giorno</th><th>Ore</th></tr></thead><tfoot><tr><td "
     "colspan=2>Chiuso a Natale</td></tr></tfoot><tbody><tr><td>Luned&igrave;</td><td>9-13</td></tr><tr><td>"
     "Marted&igrave;</td><td>9-13 e 15-19</td></tr></tbody></table>"},
    // (Firefox balances the columns taller than Chromium.)
    {.name = "two columns", .points = 10,
     .typed = "<div style=\"column-count:2\"><p>Primo paragrafo, che va a capo pi&ugrave; volte nella colonna "
              "stretta.</p><p>Secondo paragrafo.</p><p>Terzo paragrafo, ancora un po' pi&ugrave; lungo degli altri "
              "due.</p></div>", .blankBelow = BlankLine},
    {"lengths computed", 10,
     "<div style=\"height:calc(100px + 2em); padding:min(10px, 2vw) max(5px, 1em); line-height:clamp(10px, 2em, "
     "30px); background:#EEF2F6\">uno</div><div style=\"height:var(--alto, 300px); background:#EEF2F6\">due</div>"},
    {"a block as high as the window", 10, "<div style=\"min-height:100vh; background:#EEF2F6\">in alto</div>"},
    // (The last card keeps the margin its style gives it.)
    {.name = "margins of a share of the box's width", .points = 10,
     .typed = "<p style=\"margin-top:20%\">sotto</p><div style=\"margin:1%; border:1px solid #ddd\">scheda</div>"
              "<div style=\"margin:1%; border:1px solid #ddd\">scheda</div>",
     .blankBelow = 5},
    {.name = "a missing picture no wider than its box", .points = 10,
     .typed = "<img src=\"manca.jpg\" style=\"max-width:100%; height:auto\"> dopo"},
    {"a style sheet in a picture left open", 10,
     "<svg width=\"10\" height=\"10\"><style>.alto { height: 300px; background: #EEF2F6 }</style><div "
     "class=\"alto\">alto</div>"},
    {.name = "a serif family in a paragraph's style", .points = 10, .typed = SerifInAStyle.c_str(),
     .drawnAlike = true},
    {.name = "a sans-serif family after a face the site lacks, in a style sheet", .points = 10,
     .typed = SansSerifInASheet.c_str(), .drawnAlike = true},
    {.name = "a monospaced family in a font's face", .points = 10, .typed = MonospaceInAFace.c_str(),
     .drawnAlike = true},
    {.name = "a monospaced family in the font shorthand", .points = 10, .typed = MonospaceInAShorthand.c_str(),
     .drawnAlike = true},
    {.name = "the cursive, fantasy and system families", .points = 10, .typed = OtherGenericFamilies.c_str(),
     .drawnAlike = true},
    {"a rule of the text for the table of its box", 10, TableRuleOfTheText.c_str()},
    {"class names of the site's own parts", 10, ClassNamesOfTheSite.c_str()},
    {"margins of the text's tables, borders of their cells", 10, TableMarginsOfTheText.c_str()},
    {.name = "addresses longer than the box is wide", .points = 10, .typed = LongAddresses.c_str()},
    {.name = "terms of definitions that begin with code", .points = 10, .typed = TermsInCode.c_str()},
    // (Chromium keeps the title area's height below what Firefox shows.)
    {.name = "an empty title area above terms in code", .points = 10, .typed = EmptyTitleAreaAndTerms.c_str(),
     .blankBelow = 9},
    // (Firefox draws the fields in its own field font, taller than Chromium.)
    {.name = "a search box that its script shows", .points = 10, .typed = SearchBoxItsScriptShows.c_str()},
    // (The same page pasted into a box further down the page: its script
    // shows the search box above, which comes first by its id, and its own
    // stays hidden.)
    {.name = "the search box's page pasted again below", .points = 10, .typed = SearchBoxItsScriptShows.c_str()},
    {.name = "bug lines joined by no-break spaces", .points = 10, .typed = JoinedBugLines.c_str()},
    {.name = "contents of links in code, each with an entry below", .points = 10,
     .typed = ContentsOfCodeLinks.c_str()},
    {.name = "contents of links in code taking two lines each", .points = 10,
     .typed = ContentsOfLongCodeLinks.c_str()},
    {"a menu of links in code taking two lines each, with no markers", 10, MenuOfLongCodeLinks.c_str()},
    // (Firefox's line of the link's font reaches below the code's letters.)
    {.name = "packages in cells, links in code ending in a space", .points = 10,
     .typed = PackageLinksInCells.c_str(), .blankBelow = 2},
    {.name = "an index of links whose code ends a line", .points = 10, .typed = IndexOfCodeEndingLines.c_str(), .blankBelow = TableRoomBelow},
    {.name = "a line of stars in a listing above paragraphs", .points = 10, .typed = StarsInAListing.c_str()},
    {.name = "a side menu in Verdana with a search field", .points = 10, .typed = SideMenuInVerdana.c_str()},
    {"a style sheet whose comment comes before a rule that hides a part", 10, HiddenAfterAComment.c_str()},
    {.name = "timetables whose lines fit only where the spaces beside capitals are kerned", .points = 10,
     .typed = LinesFittingByKerning.c_str()},
    {.name = "a table of translators whose cells begin with capitals", .points = 10, .typed = TranslatorsTable.c_str(),
     .blankBelow = TableRoomBelow},
    {.name = "lines of the box's font that just fit their column", .points = 10,
     .typed = HoursFittingTheirColumn.c_str()},
    {.name = "notices whose years follow a hyphen at the end of a line", .points = 10,
     .typed = YearsInNotices.c_str()},
    {.name = "names of variables a size above the small print around them", .points = 10,
     .typed = NamesAboveTheSmallPrint.c_str(), .enterAfterLast = false},
    {.name = "paragraphs in divisions of cells, and after empty ones", .points = 10,
     .typed = ParagraphsWithinCells.c_str(), .blankBelow = TableRoomBelow},
    {.name = "headings of a size between two 64ths that just fit their column", .points = 10,
     .typed = HeadingsFittingTheirColumn.c_str()},
    {.name = "kerned headings that just fit their column", .points = 10,
     .typed = KernedHeadingsFittingTheirColumn.c_str()},
    {.name = "tags with dots between them at the end of a line", .points = 10, .typed = TagsWithDotsBetween.c_str()},
    {.name = "terms ending in an anchor of no line height", .points = 10, .typed = AnchorsEndingTerms.c_str()},
    {.name = "code a little lower than the lines of its text", .points = 10, .typed = CodeOnTallerLines.c_str()},
    {.name = "terms of constants in code, one to a line", .points = 10, .typed = ConstantsInTerms.c_str()},
    {.name = "authors and dates in tables without rules", .points = 10, .typed = AuthorsWithoutRules.c_str(), .blankBelow = TableRoomBelow},
    {.name = "lines below a bar of links in short cells", .points = 10, .typed = LinesBelowABarOfLinks.c_str()},
    {.name = "a command's manual page as npm's tool writes it", .points = 10, .typed = CommandManualPage.c_str()},
    {.name = "form fields of every kind", .points = 10, .typed = FieldsOfEveryKind.c_str(), .enterAfterLast = false},
    {.name = "paragraphs in the emoji and fangsong families", .points = 10, .typed = EmojiAndFangsong.c_str()},
    {.name = "pictures not shown, without a size or words", .points = 10, .typed = UnshownPicturesWithoutSize.c_str()},
    {"a rule five pixels high", 10, "<p>sopra</p><hr size=5><p>sotto</p>"},
    {.name = "a manual's page as latex2html writes it", .points = 10, .typed = LatexManualPage.c_str()},
    {"a line after them", 10, "Testo dopo"},
};

// The pictures the everyday layouts show, as the site's folder holds them
// next to its pages: a portrait, the photo of an article, a panorama, a
// thumbnail, a square, a landscape and a drawing.
struct LayoutPicture
{
    const char *file;
    int width;
    int height;
};

const LayoutPicture LayoutPictures[] = {
    {"foto/ritratto.png", 100, 200}, {"foto/articolo.jpg", 120, 160}, {"foto/panorama.jpg", 1000, 500},
    {"foto/miniatura.png", 150, 100}, {"foto/quadrata.png", 100, 100}, {"foto/paesaggio.jpg", 200, 133},
    {"foto/pianta.svg", 200, 150},
};

#define STORY                                                                                                          \
    "Il borgo sorge su una collina che guarda il mare: le case di pietra, la piazza con la fontana e la chiesa "      \
    "romanica raccontano otto secoli di storia, e ogni estate la festa del paese riempie le vie di musica."
#define DIRECTIONS                                                                                                     \
    "Si arriva in auto dalla statale o in treno fino alla stazione della valle, da cui parte un autobus ogni ora; "   \
    "il parcheggio &egrave; gratuito e il centro si gira a piedi in mezz'ora."
// A line of ninety characters that no browser breaks.
#define NINETY_CHARACTERS                                                                                              \
    "Borgo,piazza_della_Fontana_1:aperto_tutto_l'anno,dalle_9_alle_19;prenotazioni_al_numero_0123456789_o_pro_loco"
// The rules a blog's theme gives its pictures, pasted with the post.
#define BLOG_RULES                                                                                                     \
    "<style>\n.alignleft { float: left; margin: 0.5em 1.5em 0.5em 0; }\n"                                            \
    ".alignright { float: right; margin: 0.5em 0 0.5em 1.5em; }\n"                                                    \
    ".wp-caption { max-width: 100%; border: 1px solid #ddd; padding: 4px; text-align: center; }\n"                    \
    ".wp-caption img { max-width: 100%; height: auto; }\n.wp-caption-text { font-size: 12px; margin: 4px 0; }\n"      \
    "</style>\n"
#define THUMBNAIL "src=\"foto/miniatura.png\" width=\"150\" height=\"100\""
// The address of another site, whose pictures the measurer cannot read and
// the visitor's browser loads: the site of the test's server.
#define ANOTHER_SITE "http://altro.sito/"
#define FLEX_BOX "<div style=\"width:90px; height:40px; background:#4080C0\"></div>"
#define GALLERY_ITEM(n)                                                                                                \
    "<dl class=\"gallery-item\" style=\"float:left; margin-top:10px; text-align:center; width:33%\">"                 \
    "<dt class=\"gallery-icon\"><a href=\"#\"><img " THUMBNAIL " style=\"border:2px solid #cfcfcf\" alt=\"\"></a></dt>" \
    "<dd class=\"gallery-caption\" style=\"margin-left:0\">Foto " n "</dd></dl>\n"
#define INLINE_THUMBNAIL(n)                                                                                            \
    "<div style=\"display:inline-block; width:150px; margin:4px; vertical-align:top; text-align:center\">"            \
    "<img " THUMBNAIL "><br>Foto " n "</div>\n"
#define FLEX_THUMBNAIL(n)                                                                                              \
    "<figure style=\"margin:0; flex:1 1 150px\"><img src=\"foto/miniatura.png\" alt=\"\" "                           \
    "style=\"width:100%; height:auto\"><figcaption>Foto " n "</figcaption></figure>\n"
#define GRID_THUMBNAIL "<img src=\"foto/miniatura.png\" alt=\"\" style=\"width:100%; height:auto; display:block\">\n"
#define CARD(title)                                                                                                    \
    "<div style=\"border:1px solid #ddd; border-radius:8px; padding:12px\"><h3 style=\"margin-top:0\">" title        \
    "</h3><p style=\"margin-bottom:0\">Su prenotazione, tutti i giorni tranne il luned&igrave;.</p></div>\n"
#define WIKI_CELL "style=\"border:1px solid #a2a9b1; padding:0.2em 0.4em\""
#define WIKI_ROW(year, people) "<tr><td " WIKI_CELL ">" year "</td><td " WIKI_CELL ">" people "</td></tr>\n"
#define LINK_ITEM(page, text) "<li><a href=\"https://example.com/" page "\">" text "</a></li>\n"

// A reference manual's table of tools, as its converter writes it: five
// columns that share less room than their lines ask for.  In the wide box
// of the model Essenziale two lines of the last column are exactly as
// wide as the room Firefox gives them, to a sixtieth of a pixel; Chromium
// shares the room in 64ths of a pixel and takes each run of letters a
// little wider: measured so, each took two lines where both browsers show
// one.
#define TOOLS_HEAD                                                                                                     \
    "<tr><th>pacchetto</th><th>popcon</th><th>dimensione</th><th>parola chiave</th><th>descrizione</th></tr>\n"
#define TOOL_ROW(package, popcon, size, keyword, description)                                                          \
    "<tr><td><code>" package "</code></td><td>" popcon "</td><td>" size "</td><td>" keyword "</td><td>" description   \
    "</td></tr>\n"

// The layout pasted pages hold every day, as blog engines, newspapers,
// encyclopaedias and word processors write it: a picture beside the text
// (floated, or by align), a picture with a caption, a gallery of
// thumbnails (floats, inline blocks, flex, grid), two columns, a
// quotation, a table of data, lists of links, and the blocks a browser
// gives margins of its own.  Each is built in the site's four models, in
// a wide box and a narrow one.
const TypedSample EverydayLayouts[] = {
    // Lines that cannot wrap, wider than any box: the paragraphs beside
    // them still wrap at the box's width.
    {"a paragraph and preformatted text wider than the box", 10,
     "<p>" STORY "</p>\n<pre>" NINETY_CHARACTERS "</pre>"},
    {"a table row wider than the box", 10,
     "<p>" DIRECTIONS "</p>\n<table border=\"1\"><tr><td style=\"white-space:nowrap\">" NINETY_CHARACTERS
     "</td><td>fine</td></tr></table>"},
    {"a long address in a paragraph", 10,
     "<p>" STORY " <a href=\"#\">https://example.com/il-borgo/la-piazza/la-fontana/la-chiesa-romanica/il-belvedere/"
     "le-panchine-all-ombra-dei-tigli.html</a></p>"},
    {"picture floated left in a paragraph", 10,
     "<p><img src=\"foto/ritratto.png\" width=\"100\" height=\"200\" style=\"float:left\">Testo accanto alla foto.</p>"},
    {"picture floated right, with margins", 10,
     "<div><img src=\"foto/articolo.jpg\" width=\"120\" height=\"160\" style=\"float:right; margin:0 0 8px 8px\">"
     "Un articolo con la sua foto a destra.</div>"},
    {"a floated box, then a paragraph", 10,
     "<div style=\"float:left; width:100px; height:300px; background:#C04040\"></div><p>testo</p>"},
    {"list items floated side by side", 10,
     "<ul><li style=\"float:left; width:45%\">uno</li><li style=\"float:left; width:45%\">due</li>"
     "<li style=\"float:left; width:45%\">tre</li></ul>"},
    {"figure with a caption", 10,
     "<figure><img src=\"foto/quadrata.png\" width=\"100\" height=\"100\"><figcaption>Didascalia</figcaption></figure>"},
    {"picture no wider than its box", 10,
     "<img src=\"foto/panorama.jpg\" width=\"1000\" height=\"500\" style=\"max-width:100%; height:auto\">"},
    {"picture of another site, no wider than its box", 10,
     "<img src=\"" ANOTHER_SITE "foto/panorama.jpg\" width=\"1000\" height=\"500\" style=\"max-width:100%; "
     "height:auto\">"},
    {"twelve boxes in a wrapping flex", 10,
     "<div style=\"display:flex; flex-wrap:wrap\">" FLEX_BOX FLEX_BOX FLEX_BOX FLEX_BOX FLEX_BOX FLEX_BOX FLEX_BOX
         FLEX_BOX FLEX_BOX FLEX_BOX FLEX_BOX FLEX_BOX "</div>"},
    {"a grid of two columns", 10,
     "<div style=\"display:grid; grid-template-columns:1fr 1fr\"><div>uno</div><div>due</div><div>tre</div>"
     "<div>quattro</div></div>"},
    {"blog: picture at the left", 10,
     BLOG_RULES "<p><img class=\"alignleft size-medium wp-image-42\" src=\"foto/paesaggio.jpg\" alt=\"\" width=\"200\" "
                "height=\"133\">" STORY "</p>\n<p>" DIRECTIONS "</p>"},
    {"blog: captioned picture at the right", 10,
     BLOG_RULES "<div id=\"attachment_7\" style=\"width: 160px\" class=\"wp-caption alignright\"><img "
                "class=\"size-full wp-image-7\" " THUMBNAIL " alt=\"Il porto\"><p class=\"wp-caption-text\">Il porto "
                "al tramonto</p></div>\n<p>" STORY "</p>"},
    {"blog: picture block with a caption", 10,
     "<figure class=\"wp-block-image size-large\"><img src=\"foto/panorama.jpg\" alt=\"\" width=\"1000\" "
     "height=\"500\" style=\"max-width:100%; height:auto\"/><figcaption class=\"wp-element-caption\">Le colline al "
     "mattino</figcaption></figure>\n<p>" STORY "</p>"},
    {"encyclopedia: thumbnail at the right", 10,
     "<div class=\"thumb tright\" style=\"float:right; clear:right; margin:0.5em 0 1.3em 1.4em\"><div "
     "class=\"thumbinner\" style=\"width:152px; border:1px solid #c8ccd1; padding:3px; background-color:#f8f9fa; "
     "font-size:94%; text-align:center; overflow:hidden\"><a href=\"#\" class=\"image\"><img alt=\"\" " THUMBNAIL
     " class=\"thumbimage\" style=\"border:1px solid #c8ccd1\"></a><div class=\"thumbcaption\" style=\"line-height:1.4em; "
     "padding:3px; font-size:94%; text-align:left\">Il castello visto dal fiume in una stampa dell'Ottocento.</div>"
     "</div></div>\n<p>" STORY "</p>\n<p>" DIRECTIONS "</p>"},
    {"newspaper: photo and caption beside the article", 10,
     "<h2>In piazza la festa del borgo</h2>\n<figure style=\"float:left; width:150px; margin:0 16px 8px 0\"><img "
     THUMBNAIL " alt=\"\"><figcaption style=\"font-size:12px; color:#666\">La piazza gremita (foto d'archivio)"
     "</figcaption></figure>\n<p>" STORY "</p>\n<p>" DIRECTIONS "</p>"},
    {"word processor: picture at the left", 10,
     "<p class=MsoNormal><span style='mso-no-proof:yes'><img width=120 height=160 src=\"foto/articolo.jpg\" "
     "align=left hspace=12 alt=\"Immagine 1\"></span>" STORY "<o:p></o:p></p>"},
    {"online document: picture in its line", 10,
     "<p><span style=\"overflow: hidden; display: inline-block; margin: 0px 0px; border: 0px solid #000000; width: "
     "120px; height: 160px;\"><img alt=\"\" src=\"foto/articolo.jpg\" style=\"width: 120px; height: 160px; "
     "margin-left: 0px; margin-top: 0px;\"></span>Testo accanto alla foto.</p>"},
    {"gallery of floated thumbnails", 10,
     "<div id=\"gallery-1\" class=\"gallery gallery-columns-3\">\n" GALLERY_ITEM("1") GALLERY_ITEM("2") GALLERY_ITEM("3")
     "<br style=\"clear: both\">\n" GALLERY_ITEM("4") GALLERY_ITEM("5") "<br style=\"clear: both\">\n</div>"},
    {"gallery of thumbnails in lines", 10,
     INLINE_THUMBNAIL("1") INLINE_THUMBNAIL("2") INLINE_THUMBNAIL("3") INLINE_THUMBNAIL("4") INLINE_THUMBNAIL("5")},
    {"gallery of thumbnails in a flex", 10,
     "<div style=\"display:flex; flex-wrap:wrap; gap:10px\">\n" FLEX_THUMBNAIL("1") FLEX_THUMBNAIL("2")
     FLEX_THUMBNAIL("3") FLEX_THUMBNAIL("4") FLEX_THUMBNAIL("5") "</div>"},
    {"gallery of thumbnails in a grid", 10,
     "<div style=\"display:grid; grid-template-columns:repeat(auto-fill, minmax(140px, 1fr)); gap:8px\">\n"
     GRID_THUMBNAIL GRID_THUMBNAIL GRID_THUMBNAIL GRID_THUMBNAIL GRID_THUMBNAIL "</div>"},
    {"two columns in a flex", 10,
     "<div style=\"display:flex; gap:20px\">\n<div style=\"flex:1\"><h3>Chi siamo</h3><p>" STORY "</p></div>\n"
     "<div style=\"flex:1\"><h3>Dove siamo</h3><p>" DIRECTIONS "</p></div>\n</div>"},
    {"two columns of floats", 10,
     "<div style=\"float:left; width:48%\"><h3>Chi siamo</h3><p>" STORY "</p></div>\n<div style=\"float:right; "
     "width:48%\"><h3>Dove siamo</h3><p>" DIRECTIONS "</p></div>\n<div style=\"clear:both\"></div>"},
    {"a side column and the article in a flex", 10,
     "<div style=\"display:flex; gap:16px\">\n<aside style=\"flex:0 0 120px; background:#EEF2F6; padding:8px\">"
     "<b>In breve</b><br>Festa: 15 agosto<br>Ingresso libero</aside>\n<main style=\"flex:1\"><p style=\"margin-top:0\">"
     STORY "</p><p>" DIRECTIONS "</p></main>\n</div>"},
    {"a grid with a heading across its columns", 10,
     "<div style=\"display:grid; grid-template-columns:120px 1fr; gap:8px 16px\">\n<h3 style=\"grid-column:1 / -1; "
     "margin:0\">Il programma</h3>\n<b>Mattina</b><span>Visita guidata al castello e alla chiesa romanica.</span>\n"
     "<b>Pomeriggio</b><span>" DIRECTIONS "</span>\n<b>Sera</b><span>Musica in piazza.</span>\n</div>"},
    {"cards in a grid of three columns", 10,
     "<div style=\"display:grid; grid-template-columns:repeat(3, 1fr); gap:16px\">\n" CARD("Visite") CARD("Degustazioni")
     CARD("Escursioni") "</div>"},
    {"cards in a wrapping flex", 10,
     "<div style=\"display:flex; flex-wrap:wrap; gap:20px\">\n<div style=\"flex:1 1 200px; border:1px solid #ddd; "
     "padding:16px\"><h3 style=\"margin-top:0\">Visite</h3><p>" STORY "</p></div>\n<div style=\"flex:1 1 200px; "
     "border:1px solid #ddd; padding:16px\"><h3 style=\"margin-top:0\">Come arrivare</h3><p>" DIRECTIONS
     "</p></div>\n</div>"},
    {"quotation with its source", 10,
     "<blockquote class=\"wp-block-quote\"><p>" STORY "</p><cite>Guida del borgo, 1998</cite></blockquote>\n"
     "<p>Testo dopo la citazione.</p>"},
    {"table of data", 10,
     "<table class=\"wikitable\" style=\"border-collapse:collapse; border:1px solid #a2a9b1; "
     "background-color:#f8f9fa\">\n<caption>Abitanti censiti</caption>\n<tr><th " WIKI_CELL ">Anno</th><th " WIKI_CELL
     ">Abitanti</th></tr>\n" WIKI_ROW("1901", "1&nbsp;204") WIKI_ROW("1951", "2&nbsp;310") WIKI_ROW("2001", "1&nbsp;877")
     "</table>"},
    {"list of links", 10,
     "<ul>\n" LINK_ITEM("storia", "La storia del borgo") LINK_ITEM("chiesa", "La chiesa romanica")
     LINK_ITEM("festa", "La festa d'estate") LINK_ITEM("dormire", "Dove dormire") LINK_ITEM("mangiare", "Dove mangiare")
     "</ul>"},
    {"links in a wrapping flex list", 10,
     "<ul style=\"list-style:none; margin:0; padding:0; display:flex; flex-wrap:wrap; gap:8px 16px\">\n"
     LINK_ITEM("home", "Home") LINK_ITEM("storia", "La storia") LINK_ITEM("chiesa", "La chiesa")
     LINK_ITEM("festa", "La festa") LINK_ITEM("dormire", "Dove dormire") LINK_ITEM("mangiare", "Dove mangiare")
     LINK_ITEM("contatti", "Contatti") "</ul>"},
    {"thumbnails in a list", 10,
     "<ul class=\"galleria\">\n<li><a href=\"#\"><img " THUMBNAIL " alt=\"\"></a></li>\n<li><a href=\"#\"><img " THUMBNAIL
     " alt=\"\"></a></li>\n</ul>"},
    {"definitions holding lists", 10,
     "<dl>\n<dt>Orari</dt>\n<dd><ul><li>dal luned&igrave; al venerd&igrave;: 9-13</li><li>sabato: 9-12</li></ul></dd>\n"
     "<dt>Prezzi</dt>\n<dd><ol><li>intero: 8 euro</li><li>ridotto: 5 euro</li></ol></dd>\n</dl>\n<p>" DIRECTIONS "</p>"},
    {"questions and answers", 10,
     "<details><summary>Come si arriva?</summary><p>" DIRECTIONS "</p></details>\n<details open><summary>Quando "
     "&egrave; la festa?</summary><p>A met&agrave; agosto.</p></details>"},
    {"definitions, a fieldset and an address", 10,
     "<dl><dt>Orari</dt><dd>9-13 e 15-19</dd></dl>\n<fieldset><legend>Contatti</legend>Telefono 0123 456789"
     "</fieldset>\n<address>Via Roma 1, Borgo</address>"},
    {"an article with its header and sections", 10,
     "<article>\n<header><h1>Il borgo in festa</h1><p><time datetime=\"2024-08-15\">15 agosto 2024</time></p>"
     "</header>\n<p>" STORY "</p>\n<section><h1>Il programma</h1><p>" DIRECTIONS "</p></section>\n</article>"},
    {"a table of tools whose lines fill their column", 10,
     "<table border=\"1\">\n" TOOLS_HEAD
     TOOL_ROW("libc6", "V:930, I:999", "12977", "set di caratteri", "convertitore della codifica del testo tra "
              "localizzazioni usando <code>iconv</code>(1), incluso in ogni sistema e adatto a quasi tutti i file di testo "
              "(essenziale)")
     TOOL_ROW("recode", "V:3, I:22", "767", "codifica e fine riga", "convertitore della codifica del testo tra "
              "localizzazioni (versatile, pi&ugrave; alias e funzionalit&agrave;)")
     TOOL_ROW("tofrodos", "V:1, I:8", "51", "fine riga", "trasforma i dati con <code>unix2dos</code>(1)")
     TOOL_ROW("dos2unix", "V:1, I:9", "52", "fine riga", "trasforma i dati con <code>dos2unix</code>(1)")
     "</table>"},
    {"a float taller than its text, then a cleared paragraph", 10,
     "<p><img src=\"foto/ritratto.png\" width=\"100\" height=\"200\" style=\"float:right\">Breve.</p>\n"
     "<p style=\"clear:both\">Sotto la foto.</p>"},
    // (Firefox draws the fields taller than Chromium.)
    {"a drawing shown in an object, above a form", 10,
     "<p>La pianta della sala:</p>\n<object type=\"image/svg+xml\" data=\"foto/pianta.svg\"></object>\n"
     "<form>\n<p>Tavolo <select size=\"6\"><option>1</option><option>2</option><option>3</option></select></p>\n"
     "<p>Nome <input name=\"nome\"></p>\n<p>Note <textarea rows=\"3\"></textarea></p>\n"
     "<p><button>Prenota</button></p>\n</form>"},
};

// The site's models, each built with the everyday layouts.
using TypedBoxReadings::LayoutModel;
using TypedBoxReadings::LayoutModels;

QString rtfEscaped(QString text)
{
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('{'), QStringLiteral("\\{"))
        .replace(QLatin1Char('}'), QStringLiteral("\\}"));
}

// The editor's text: the typed lines in Arial at the sample's size, another
// site's address that of anotherSite.
QString typedRtf(const TypedSample &sample, const QString &anotherSite)
{
    const QString typed = QString::fromUtf8(sample.typed).replace(QStringLiteral(ANOTHER_SITE), anotherSite);
    const QStringList lines = rtfEscaped(typed).split(QLatin1Char('\n'));
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl\r\n{\\f0\\fswiss Arial;}\r\n}\r\n"
                          "{\\colortbl\\red0\\green0\\blue0;}\r\n\\f0\\fs%1 ")
               .arg(sample.points * 2)
           + lines.join(QStringLiteral("\\par\r\n")) + (sample.enterAfterLast ? QStringLiteral("\\par}") : QStringLiteral("}"));
}

QString typedBoxKey(size_t sample)
{
    return QStringLiteral("0_%1").arg(sample + 10);
}

// The page of the typed samples, and the page of each model's everyday
// layouts, under the test's folder.
const QString TypedPage = QStringLiteral("site/home.html");

QString layoutPage(const LayoutModel &model)
{
    return QString::fromLatin1(model.folder) + QStringLiteral("/home.html");
}

// The everyday layouts stand in three columns, a wide box over two of them
// in a row of its own, then a narrow one in a column (the boxes of a row
// are as high as its highest).
constexpr qint16 LayoutColumns = 3;
constexpr qint16 WideBox = 2;

QString layoutBoxKey(size_t layout, bool wide)
{
    return QStringLiteral("0_%1").arg(2 * layout + (wide ? 10 : 11));
}

const char *const TypedHtmlCollect = TypedBoxReadings::CollectScript;

// A page with every text box outlined, for a picture.
const char *TypedHtmlOutlines = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head>
<body style="margin:0"><iframe id="page" src="%1" width="1100" height="%2" style="border:0"></iframe>
<script>
window.onload = function () {
  var blocks = document.getElementById('page').contentDocument.getElementsByTagName('div');
  for (var i = 0; i < blocks.length; ++i)
    if (/^0_\d\d+$/.test(blocks[i].id)) blocks[i].style.outline = '1px solid #E04040';
};
</script></body></html>)";

using TypedBoxReadings::BoxReading;
using TypedBoxReadings::BoxReadings;
using TypedBoxReadings::readingOf;

// A box the tests read: where it stands, what it holds and how to name it.
struct TypedBox
{
    QString page;
    QString key;
    const TypedSample *sample;
    std::string name;
    // One of the everyday layouts, whose blocks and floats leave what room
    // their author gave them, and whose lines a browser may break as its
    // own text layout has it (EverydayLayouts).
    bool everyday = false;

    QString reading() const { return page + QLatin1Char('|') + key; }
};

// Pages of text boxes, one box a row, so that each box is as high as its
// text was measured: the typed samples in a column of one model, and the
// everyday layouts in every model, wide and narrow; built once for every
// test and served by PHP's server, each browser reading every page in one
// run.
class TypedHtmlInBrowsers : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegisterPageObjectKinds();
        s_root = new TestFolder;
        s_problems = new QStringList;
        s_boxes = new std::vector<TypedBox>;
        s_server = new PhpServer(s_root->path());
        buildTypedSamples();
        for (const LayoutModel &model : LayoutModels)
            buildEverydayLayouts(model);
        QStringList pages{TypedPage};
        for (const LayoutModel &model : LayoutModels)
            pages << layoutPage(model);
        s_root->write(QStringLiteral("driver.html"),
                      BuiltPageCheck::driverPage(pages, QString::fromUtf8(TypedHtmlCollect)).toUtf8());
    }

    static void TearDownTestSuite()
    {
        delete s_server;
        delete s_boxes;
        delete s_problems;
        delete s_root;
        s_server = nullptr;
        s_boxes = nullptr;
        s_problems = nullptr;
        s_root = nullptr;
    }

    static void buildTypedSamples()
    {
        RenderHostScope host;
        ScriptedPrompter prompter;
        PrompterScope prompterScope{prompter};
        Site site;
        site.setModelPath(QStringLiteral("Moderni\\Essenziale"));
        site.setModelColor(QStringLiteral("#2E6DA4"));
        site.setTitle(QStringLiteral("HTML scritto a mano"));
        site.setNote(QStringLiteral("Piede della pagina"));
        Page &home = site.PageHome();
        home.setCols(2);
        home.setRows(qint16(std::size(TypedSamples)));
        for (size_t i = 0; i < std::size(TypedSamples); ++i) {
            placeTypedBox(home, TypedPage, typedBoxKey(i), qint16(2 * i), TypedSamples[i], QString());
            s_boxes->back().name = TypedSamples[i].name;
        }
        build(site, QStringLiteral("site"));
    }

    static void buildEverydayLayouts(const LayoutModel &model)
    {
        RenderHostScope host;
        ScriptedPrompter prompter;
        PrompterScope prompterScope{prompter};
        Site site;
        site.setMenuType(model.menuType);
        site.setModelPath(QString::fromLatin1(model.path));
        site.setModelColor(QString::fromLatin1(model.colour));
        site.setTitle(QStringLiteral("Impaginazione di tutti i giorni"));
        site.setNote(QStringLiteral("Piede della pagina"));
        Page &home = site.PageHome();
        home.setCols(LayoutColumns);
        home.setRows(qint16(2 * std::size(EverydayLayouts)));
        const QString page = layoutPage(model);
        const QString anotherSite = s_server->base() + QString::fromLatin1(model.folder) + QLatin1Char('/');
        for (size_t i = 0; i < std::size(EverydayLayouts); ++i) {
            for (const bool wide : {true, false}) {
                const qint16 row = qint16(2 * i + (wide ? 0 : 1));
                TextObject &text = placeTypedBox(home, page, layoutBoxKey(i, wide), qint16(LayoutColumns * row),
                                                 EverydayLayouts[i], anotherSite);
                text.setHor(wide ? WideBox : 1);
                s_boxes->back().name = std::string(model.folder) + (wide ? ", wide: " : ", narrow: ")
                                       + EverydayLayouts[i].name;
                s_boxes->back().everyday = true;
            }
        }
        // The pictures stand in the folder before the build, which measures
        // the boxes that show them.
        const QString folder = QString::fromLatin1(model.folder);
        for (const LayoutPicture &picture : LayoutPictures)
            writePicture(s_root->file(folder + QLatin1Char('/') + QString::fromLatin1(picture.file)), picture);
        build(site, folder);
    }

    static TextObject &placeTypedBox(Page &page, const QString &pageFile, const QString &key, qint16 index,
                                     const TypedSample &sample, const QString &anotherSite)
    {
        TextObject &text = placeOn<TextObject>(page, key, index);
        text.setHTMLEnabled(true);
        text.setText(typedRtf(sample, anotherSite));
        s_boxes->push_back({pageFile, key, &sample, {}});
        return text;
    }

    // A picture of one colour in a darker frame, so that a screenshot shows
    // where it lies and where it is cut.
    static void writePicture(const QString &path, const LayoutPicture &picture)
    {
        QDir().mkpath(QFileInfo(path).path());
        if (path.endsWith(QLatin1String(".svg"))) {
            writeDrawing(path, picture);
            return;
        }
        QImage image(picture.width, picture.height, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 150));
        QPainter painter(&image);
        painter.fillRect(3, 3, picture.width - 6, picture.height - 6, QColor(120, 180, 220));
        painter.end();
        if (!image.save(path))
            *s_problems << QStringLiteral("cannot write ") + path;
    }

    static void writeDrawing(const QString &path, const LayoutPicture &picture)
    {
        QFile file(path);
        const QString drawing =
            QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                           "<rect width=\"%1\" height=\"%2\" fill=\"#285A96\"/>"
                           "<rect x=\"3\" y=\"3\" width=\"%3\" height=\"%4\" fill=\"#78B4DC\"/></svg>")
                .arg(picture.width)
                .arg(picture.height)
                .arg(picture.width - 6)
                .arg(picture.height - 6);
        if (!file.open(QIODevice::WriteOnly) || file.write(drawing.toUtf8()) < 0)
            *s_problems << QStringLiteral("cannot write ") + path;
    }

    static void build(Site &site, const QString &folder)
    {
        QDir(s_root->path()).mkpath(folder);
        if (!site.Build_All(s_root->file(folder), QString()))
            *s_problems << folder + QStringLiteral(": ") + site.BuildFailures().join(QStringLiteral(", "));
        site.Reset();
    }

    static const BoxReadings &readingsOf(Browser browser)
    {
        static std::map<Browser, BoxReadings> read;
        auto found = read.find(browser);
        if (found != read.end())
            return found->second;
        BoxReadings readings;
        TypedBoxReadings::readInto(readings, s_server->base() + QStringLiteral("driver.html"), browser);
        return read.emplace(browser, readings).first->second;
    }

    // The readings of browser, or why there are none.
    static const BoxReadings *readyReadings(Browser browser)
    {
        if (!BuiltPageCheck::present(browser))
            return nullptr;
        EXPECT_TRUE(s_problems->isEmpty()) << s_problems->join('\n').toStdString();
        EXPECT_FALSE(s_server->base().isEmpty()) << s_server->log().toStdString();
        const BoxReadings &readings = readingsOf(browser);
        EXPECT_TRUE(readings.error.isEmpty()) << readings.error.toStdString();
        EXPECT_EQ(readings.boxes.size(), s_boxes->size()) << BuiltPageCheck::nameOf(browser);
        return &readings;
    }

    static TestFolder *s_root;
    static QStringList *s_problems;
    static PhpServer *s_server;
    static std::vector<TypedBox> *s_boxes;
};

TestFolder *TypedHtmlInBrowsers::s_root = nullptr;
QStringList *TypedHtmlInBrowsers::s_problems = nullptr;
PhpServer *TypedHtmlInBrowsers::s_server = nullptr;
std::vector<TypedBox> *TypedHtmlInBrowsers::s_boxes = nullptr;

TEST_F(TypedHtmlInBrowsers, EveryBoxHoldsWhatTheTallerBrowserLaysOut)
{
    // Each box is as high as the taller of the two browsers lays its content
    // out: never lower, and higher by no more than the fraction of a pixel
    // the browsers round a line to (a sample) or a line (an everyday layout,
    // whose text may wrap apart in the two).  Each browser is read in its
    // own box: a box that scrolls sideways draws a scroll bar of its own
    // height in each.
    const BoxReadings *chromium = readyReadings(Browser::ChromiumVisitor);
    const BoxReadings *firefox = readyReadings(Browser::FirefoxVisitor);
    if (!chromium || !firefox)
        GTEST_SKIP() << "Chromium or Firefox is not installed";
    std::printf("%-60s %15s %15s\n", "sample", "Chromium box", "Firefox box");
    for (const TypedBox &typed : *s_boxes) {
        const BoxReading *inChromium = readingOf(chromium, typed);
        const BoxReading *inFirefox = readingOf(firefox, typed);
        if (!inChromium || !inFirefox)
            continue;
        std::printf("%-60s %6d %8d %6d %8d\n", typed.name.c_str(), inChromium->box, inChromium->content,
                    inFirefox->box, inFirefox->content);
        const int room = std::min(inChromium->box - inChromium->content, inFirefox->box - inFirefox->content);
        const std::string readings = typed.name + ": Chromium " + std::to_string(inChromium->content) + " in "
                                     + std::to_string(inChromium->box) + ", Firefox "
                                     + std::to_string(inFirefox->content) + " in " + std::to_string(inFirefox->box);
        EXPECT_GE(room, -1) << readings;
        EXPECT_LE(room, typed.everyday ? BlankLine : 2) << readings;
    }
}

TEST_F(TypedHtmlInBrowsers, WhatTheSiteDrawsInItsOwnFacesIsDrawnAlikeInBothBrowsers)
{
    // Text that names the generic families is drawn in faces the site
    // carries: Firefox, with no more than the system's faces and the
    // site's, breaks its lines where Chromium breaks them, give or take
    // the fraction of a pixel each browser rounds a line to.
    const BoxReadings *chromium = readyReadings(Browser::ChromiumVisitor);
    const BoxReadings *firefox = readyReadings(Browser::FirefoxVisitor);
    if (!chromium || !firefox)
        GTEST_SKIP() << "Chromium or Firefox is not installed";
    for (const TypedBox &typed : *s_boxes) {
        const BoxReading *inChromium = readingOf(chromium, typed);
        const BoxReading *inFirefox = readingOf(firefox, typed);
        if (typed.everyday || !typed.sample->drawnAlike || !inChromium || !inFirefox)
            continue;
        std::printf("%-60s %9d %8d\n", typed.name.c_str(), inChromium->content, inFirefox->content);
        EXPECT_LE(std::abs(inFirefox->content - inChromium->content), std::max(2.0, 0.05 * inChromium->content))
            << typed.name << ": Chromium " << inChromium->content << ", Firefox " << inFirefox->content;
    }
}

TEST_F(TypedHtmlInBrowsers, NothingIsCutInEitherBrowser)
{
    for (const Browser browser : {Browser::ChromiumVisitor, Browser::FirefoxVisitor}) {
        const BoxReadings *readings = readyReadings(browser);
        if (!readings)
            GTEST_SKIP() << BuiltPageCheck::nameOf(browser) << " is not installed";
        std::printf("%s\n%-60s %6s %8s %6s\n", BuiltPageCheck::nameOf(browser), "sample", "ours", "content", "shown");
        for (const TypedBox &typed : *s_boxes) {
            const BoxReading *box = readingOf(readings, typed);
            if (!box)
                continue;
            std::printf("%-60s %6d %8d %6d\n", typed.name.c_str(), box->box, box->content, box->shownTo);
            EXPECT_LE(box->shownTo, box->box) << BuiltPageCheck::nameOf(browser) << ", " << typed.name
                                              << ": shows down to " << box->shownTo << " px in " << box->box;
        }
    }
}

TEST_F(TypedHtmlInBrowsers, EveryParagraphWrapsInItsBoxAndWhatIsWiderScrolls)
{
    // A line that cannot wrap leaves the paragraphs beside it wrapping at
    // the box's width, and scrolls sideways in the box, to its end.
    for (const Browser browser : {Browser::ChromiumVisitor, Browser::FirefoxVisitor}) {
        const BoxReadings *readings = readyReadings(browser);
        if (!readings)
            GTEST_SKIP() << BuiltPageCheck::nameOf(browser) << " is not installed";
        for (const TypedBox &typed : *s_boxes) {
            const BoxReading *box = readingOf(readings, typed);
            if (!box)
                continue;
            EXPECT_LE(box->paragraphPast, 1) << BuiltPageCheck::nameOf(browser) << ", " << typed.name
                                             << ": a paragraph reaches " << box->paragraphPast
                                             << " px past the box's right edge";
            EXPECT_LE(box->hiddenSideways, 1) << BuiltPageCheck::nameOf(browser) << ", " << typed.name << ": shows "
                                              << box->hiddenSideways
                                              << " px past the box's right edge where nothing scrolls to it";
        }
    }
}

TEST_F(TypedHtmlInBrowsers, EveryBoxEndsWithWhatItShowsInBothBrowsers)
{
    // Under the last thing a box shows there is nothing (an empty paragraph
    // or a line break would add a blank line of its own, the last block's
    // margin a band as high as a line), give or take the gap below a line's
    // letters and the fraction of a pixel a browser rounds; a form keeps its
    // margin.  That is in the browser whose box it fills the closer (the
    // one that lays it out the taller, or of the thicker scroll bar); the other
    // keeps below it what the taller needs more.  And its content takes no
    // more room than the box gives it in either, give or take a pixel.  An
    // everyday layout keeps the room its blocks leave below what they show
    // (a float's margin, the paragraph of a column), as the browsers do.
    constexpr int Rounding = 3;
    constexpr int FormMargin = 16; // 1em of the page's font
    const BoxReadings *chromium = readyReadings(Browser::ChromiumVisitor);
    const BoxReadings *firefox = readyReadings(Browser::FirefoxVisitor);
    if (!chromium || !firefox)
        GTEST_SKIP() << "Chromium or Firefox is not installed";
    for (const Browser browser : {Browser::ChromiumVisitor, Browser::FirefoxVisitor}) {
        const BoxReadings *readings = browser == Browser::FirefoxVisitor ? firefox : chromium;
        const BoxReadings *other = browser == Browser::FirefoxVisitor ? chromium : firefox;
        std::printf("%s\n%-60s %6s %6s %7s\n", BuiltPageCheck::nameOf(browser), "sample", "box", "shown", "needs");
        for (const TypedBox &typed : *s_boxes) {
            const BoxReading *box = readingOf(readings, typed);
            const BoxReading *inOther = readingOf(other, typed);
            if (!box || !inOther)
                continue;
            const TypedSample &sample = *typed.sample;
            std::printf("%-60s %6d %6d %7d\n", typed.name.c_str(), box->box, box->shownTo, box->scrolled);
            if (!typed.everyday && box->box - box->content <= inOther->box - inOther->content) {
                EXPECT_LE(box->box - box->shownTo, Rounding + (sample.formAtEnd ? FormMargin : 0) + sample.blankBelow)
                    << BuiltPageCheck::nameOf(browser) << ", " << typed.name << ": the box is " << box->box
                    << " px high, what it shows ends at " << box->shownTo << " px";
            }
            EXPECT_LE(box->scrolled - box->box, 1)
                << BuiltPageCheck::nameOf(browser) << ", " << typed.name << ": the content needs " << box->scrolled
                << " px in " << box->box;
        }
    }
}

// For every text box: how many boxes and footers it holds, the room from
// its bottom to the top of the next box (the last one: of the footer), the
// scripts and style sheets in it whose text holds a line break tag, the
// text of its typed root (of the box when there is none), all of it and
// what shows of it, and the text of each of its forms in brackets.  Then what the
// typed script left and the colour the typed style sheet gave.
const char *StandAloneScript = R"js(
function collect(page, d, out) {
  var w = d.defaultView, boxes = [], all = d.getElementsByTagName('div');
  for (var i = 0; i < all.length; ++i)
    if (/^0_\d\d+$/.test(all[i].id)) boxes.push(all[i]);
  var footer = d.querySelector('span.footer');
  boxes.forEach(function (box, i) {
    var inside = box.querySelectorAll('span.footer').length;
    boxes.forEach(function (other) { if (other != box && box.contains(other)) ++inside; });
    var next = i + 1 < boxes.length ? boxes[i + 1] : footer;
    var gap = next ? Math.round(next.getBoundingClientRect().top - box.getBoundingClientRect().bottom) : -999;
    var breaks = 0;
    box.querySelectorAll('script, style').forEach(function (s) { if (/<br/i.test(s.textContent)) ++breaks; });
    var root = box.querySelector('.ROOT') || box;
    var text = function (t) { return t.replace(/\s+/g, ' ').replace(/\|/g, '/'); };
    var forms = Array.prototype.map.call(box.querySelectorAll('form'), function (f) { return '[' + f.textContent + ']'; });
    out.push([box.id, inside, gap, breaks, text(root.textContent), text(root.innerText), text(forms.join(''))].join('|'));
  });
  var styled = d.querySelector('.stileDigitato');
  out.push(['script', String(w.scriptDigitato).replace(/\|/g, '/')].join('|'));
  out.push(['style', styled ? w.getComputedStyle(styled).color : 'none'].join('|'));
}
)js";

size_t sampleNamed(const char *name)
{
    const auto found = std::find_if(std::begin(TypedSamples), std::end(TypedSamples),
                                    [&](const TypedSample &sample) { return std::strcmp(sample.name, name) == 0; });
    return size_t(found - std::begin(TypedSamples));
}

// What boxes whose raw texts or depth were mended show of their text (a
// noscript's as a browser that runs scripts reads it: as typed where it
// needs no mending).
const std::pair<const char *, const char *> ShownTexts[] = {
    {"plain text to the end", "uno</div> <b>due"},
    {"noscript ended in a comment", "dopo"},
    {"noscript ended in a value", "dopo"},
    {"noscript of a division", "<div>x</div>dopo"},
    {"character data in a picture", "a<b"},
    {"divisions 516 deep", "<div> <div> fondo"},
};

// What boxes whose noscript a browser ends at its first end tag show.
const std::pair<const char *, const char *> Shown[] = {
    {"noscript ended in a comment", "-->dopo"},
    {"noscript ended in a value", "\">dopo"},
    {"noscript ended in a title", "\">x"},
    {"noscript of a division", "dopo"},
};

// Boxes of sloppy markup, all of it markup: no tag shows as text.
const std::pair<const char *, const char *> MarkupOnly[] = {
    {"600 paragraphs of spans", "Riga 600"},
    {"600 paragraphs of fonts", "Riga 600"},
    {"600 items of links", "Riga 600"},
    {"600 rows of spans", "Riga 600"},
    {"misnested formatting", "x x"},
};

TEST_F(TypedHtmlInBrowsers, EachBoxStandsOnItsOwnInBothBrowsers)
{
    // Whatever its markup leaves open or closes, a box holds its own
    // content and nothing of the page after it: the next box and the
    // footer lie below it; a form typed whole is one, and holds what was
    // typed in it.  A typed script runs as typed, and a typed
    // style sheet gives its rules, without a line break tag in them.
    s_root->write(QStringLiteral("standalone.html"),
                  BuiltPageCheck::driverPage({QStringLiteral("site/home.html")},
                                             QString::fromUtf8(StandAloneScript)
                                                 .replace(QStringLiteral(".ROOT"),
                                                          QLatin1Char('.') + TypedHtmlStyle::ClassName))
                      .toUtf8());
    const QString divisionBox = typedBoxKey(sampleNamed("the end of a division typed"));
    for (const Browser browser : {Browser::ChromiumVisitor, Browser::FirefoxVisitor}) {
        if (!BuiltPageCheck::present(browser)) {
            ADD_FAILURE() << BuiltPageCheck::nameOf(browser) << " is not installed";
            continue;
        }
        const char *name = BuiltPageCheck::nameOf(browser);
        const BuiltPageCheck::DriverRun run =
            BuiltPageCheck::runDriver(s_server->base() + QStringLiteral("standalone.html"), browser, 10000);
        const std::optional<QString> result = run.result();
        ASSERT_TRUE(result) << name << ": " << run.error.toStdString() << run.dom.left(500).toStdString();
        std::map<QString, QStringList> lines;
        for (const QString &line : result->split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines[line.section(QLatin1Char('|'), 0, 0)] = line.split(QLatin1Char('|')).mid(1);
        for (size_t i = 0; i < std::size(TypedSamples); ++i) {
            const QStringList box = lines[typedBoxKey(i)];
            ASSERT_EQ(box.size(), 6) << name << ", " << TypedSamples[i].name;
            EXPECT_EQ(box[0], QStringLiteral("0")) << name << ", " << TypedSamples[i].name << " holds boxes or the footer";
            EXPECT_GE(box[1].toInt(), -1) << name << ", " << TypedSamples[i].name << ": what follows starts "
                                          << -box[1].toInt() << " px inside it";
            EXPECT_EQ(box[2], QStringLiteral("0")) << name << ", " << TypedSamples[i].name;
        }
        const QString divisionText = lines[divisionBox].value(3);
        EXPECT_TRUE(divisionText.contains(QStringLiteral("uno")) && divisionText.contains(QStringLiteral("due")))
            << name << ": the typed root of the box holds \"" << divisionText.toStdString() << '"';
        for (const auto &[sample, shown] : ShownTexts) {
            // The driver's result is the text of an element of its page.
            const QString text = lines[typedBoxKey(sampleNamed(sample))]
                                     .value(3)
                                     .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                                     .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                                     .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << name << ", " << sample << ": the box shows \""
                                                                 << text.toStdString() << '"';
        }
        for (const auto &[sample, shown] : Shown) {
            const QString text = lines[typedBoxKey(sampleNamed(sample))]
                                     .value(4)
                                     .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                                     .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << name << ", " << sample << ": the box shows \""
                                                                 << text.toStdString() << '"';
        }
        for (const auto &[sample, last] : MarkupOnly) {
            const QString text = lines[typedBoxKey(sampleNamed(sample))].value(3).replace(QStringLiteral("&lt;"),
                                                                                        QStringLiteral("<"));
            EXPECT_FALSE(text.contains(QLatin1Char('<'))) << name << ", " << sample << ": the box shows \""
                                                          << text.right(200).toStdString() << '"';
            EXPECT_TRUE(text.contains(QString::fromUtf8(last))) << name << ", " << sample;
        }
        // A form left open would hold what follows it, and keep the page's
        // later forms from being forms at all.
        const QString formText = lines[typedBoxKey(sampleNamed("a form, then a paragraph"))].value(5);
        EXPECT_EQ(formText, QStringLiteral("[]")) << name << ": the box's forms hold \"" << formText.toStdString() << '"';
        EXPECT_EQ(lines[QStringLiteral("script")].value(0), QStringLiteral("prima/seconda")) << name;
        EXPECT_EQ(lines[QStringLiteral("style")].value(0), QStringLiteral("rgb(1, 2, 3)")) << name;
    }
}

TEST_F(TypedHtmlInBrowsers, TheBoxesSideBySideInBothBrowsers)
{
    if (!BuiltPageCheck::present(Browser::ChromiumVisitor) || !BuiltPageCheck::present(Browser::FirefoxVisitor))
        GTEST_SKIP() << "Chromium or Firefox is not installed";
    // The typed samples' first screens, and the everyday layouts whole in a
    // model of each kind of menu.
    struct Sheet
    {
        QString page;
        QString name;
        int height;
    };
    constexpr int TypedHeight = 5000;
    constexpr int LayoutHeight = 16000;
    std::vector<Sheet> sheets{{TypedPage, QStringLiteral("typed-html"), TypedHeight}};
    for (const LayoutModel &model : {LayoutModels[0], LayoutModels[3]})
        sheets.push_back(
            {layoutPage(model), QStringLiteral("everyday-layout-") + QString::fromLatin1(model.folder), LayoutHeight});
    for (const Sheet &sheet : sheets) {
        const QString outlined = QStringLiteral("outlined-") + sheet.name + QStringLiteral(".html");
        s_root->write(outlined, QString::fromUtf8(TypedHtmlOutlines).arg(sheet.page).arg(sheet.height).toUtf8());
        const QString picture = QCoreApplication::applicationDirPath() + QLatin1Char('/') + sheet.name
                                + QStringLiteral("-chromium-firefox.png");
        EXPECT_EQ(BuiltPageCheck::sideBySide(s_server->base() + outlined, QSize(1100, sheet.height), Browser::ChromiumVisitor,
                                             Browser::FirefoxVisitor, s_root->path(), picture),
                  QString())
            << sheet.name.toStdString();
    }
}

} // namespace
