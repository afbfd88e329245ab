#!/usr/bin/python3
"""Lists a corpus of real HTML pages for the check of typed HTML in browsers
(objects/tests/RealPagesInBrowsersTest.cpp): pages that real generators
wrote, not we.

- The HTML documentation of installed Debian packages, each made by its
  own generator (Sphinx, Doxygen, DocBook, gtk-doc, AsciiDoc, rustdoc,
  texinfo, SQLite's and ExifTool's own, hand-written pages...), with the
  pages users met in the field among them.
- Pages that real converters make from small sources of our own, which this
  tool writes: Markdown through pandoc, cmark and Markdown.pl,
  reStructuredText through docutils, Mallard through yelp-build, a document
  with pictures, lists and tables through LibreOffice's HTML export, a small
  git repository through gitweb; and Perl's own modules through pod2html.
  In the whole corpus a package or converter that is not installed is
  skipped, and said so.

Some pages are wider than a text box: tables of many columns (ExifTool's
tags, our Markdown's timetable), lines of code that do not break (rustdoc's
sources, gitweb's file, our Mallard), a panorama.

It writes into the folder given (--out): manifest.tsv, one line a page
("package<TAB>generator<TAB>path"), and the converted pages under
converted/.  It installs nothing unless asked (--install: the packages of
the whole corpus, with apt-get).  --sample N lists N pages of the packages
that CI installs (tools/debian-packages.txt), spread over their sources: a
package of that list or a converter it brings that is missing, or that
gives no page, fails the sample (exit code 1), since CI installs them all.

    tools/typed-corpus.py --out /tmp/corpus               # the whole corpus
    tools/typed-corpus.py --out /tmp/corpus --sample 20   # CI's sample
    tools/typed-corpus.py --install                       # installs the rest
    tools/typed-corpus.py --check                         # checks them all
    tools/typed-corpus.py --check --readings readings.tsv # and keeps the readings
    tools/typed-corpus.py --check --builds-only --heights heights.tsv

--check runs the check over the whole corpus (build/bin/objects_tests,
LUMBRA_CORPUS=all), its pages shared out among runs at once (--jobs, half
the processors: each run drives its own two browsers; LUMBRA_CORPUS_SHARD
gives a run its share).  --readings writes every box's height and the
browsers' readings of it in a file, --heights the height the builds measured
for it, that two checks (a quiet machine and a busy one) can be compared by;
--builds-only builds and measures the corpus and reads it in no browser
(about a fifth of the check's time).  To try a few pages,
LUMBRA_CORPUS_ONLY (here and in the check, which runs this tool) keeps
those whose manifest line a regular expression finds in:

    LUMBRA_CORPUS=all LUMBRA_CORPUS_ONLY='gitweb|CanonRaw' \
        build/bin/objects_tests --gtest_filter='RealPagesInBrowsers.*'
"""

import argparse
import base64
import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

# The pages a package holds that are taken at most: the corpus stays spread
# over its generators rather than filled by the largest manual.
PAGES_PER_PACKAGE = 24


class Source:
    """Installed pages of one package: where they lie and who made them.
    met: pages that users met in the field, which the corpus always holds
    while the package has them."""

    def __init__(self, package, generator, patterns, met=()):
        self.package = package
        self.generator = generator
        self.patterns = patterns
        self.met = met


SOURCES = [
    Source("libjansson-doc", "Sphinx", ["/usr/share/doc/libjansson-dev/html/*.html"]),
    Source("python-babel-doc", "Sphinx", ["/usr/share/doc/python-babel-doc/html/*.html",
                                          "/usr/share/doc/python-babel-doc/html/api/*.html"]),
    Source("python-jinja2-doc", "Sphinx", ["/usr/share/doc/python-jinja2-doc/html/*.html"]),
    Source("python3.11-doc", "Sphinx", ["/usr/share/doc/python3.11/html/tutorial/*.html",
                                        "/usr/share/doc/python3.11/html/howto/*.html",
                                        "/usr/share/doc/python3.11/html/library/*.html"]),
    Source("cmake-doc", "Sphinx", ["/usr/share/doc/cmake-data/html/manual/*.html",
                                   "/usr/share/doc/cmake-data/html/command/*.html"]),
    Source("libopus-doc", "Doxygen", ["/usr/share/doc/libopus-dev/html/*.html"]),
    Source("libjsoncpp-doc", "Doxygen", ["/usr/share/doc/libjsoncpp-doc/*.html"]),
    Source("doxygen-doc", "Doxygen", ["/usr/share/doc/doxygen/html/*.html"]),
    Source("ninja-build", "DocBook (AsciiDoc)", ["/usr/share/doc/ninja-build/manual.html"]),
    Source("shared-mime-info", "DocBook (Jade)", ["/usr/share/doc/shared-mime-info/shared-mime-info-spec.html/*.html"]),
    Source("fontconfig", "DocBook (Jade)", ["/usr/share/doc/fontconfig/*.html"]),
    Source("valgrind", "DocBook", ["/usr/share/doc/valgrind/html/*.html"]),
    Source("debian-reference-it", "DocBook", ["/usr/share/debian-reference/*.it.html"]),
    Source("postgresql-doc-15", "DocBook", ["/usr/share/doc/postgresql-doc-15/html/*.html"]),
    # QuickBook's sources through BoostBook's XSL, each library's guide.
    Source("libboost1.81-doc", "BoostBook (QuickBook)", ["/usr/share/doc/libboost1.81-doc/doc/html/*/*.html"],
           met=["/usr/share/doc/libboost1.81-doc/doc/html/chrono/users_guide.html"]),
    Source("libgtk-3-doc", "gtk-doc", ["/usr/share/gtk-doc/html/gtk3/*.html"],
           met=["/usr/share/gtk-doc/html/gtk3/GtkMenuButton.html"]),
    Source("libgtk-4-doc", "gi-docgen", ["/usr/share/doc/libgtk-4-doc/gtk4/class.*.html"],
           met=["/usr/share/doc/libgtk-4-doc/gtk4/class.MenuButton.html"]),
    Source("git-doc", "AsciiDoc", ["/usr/share/doc/git-doc/*.html", "/usr/share/doc/git-doc/howto/*.html"]),
    Source("libffi-dev", "texinfo", ["/usr/share/doc/libffi8/html/*.html"]),
    Source("gettext-doc", "texinfo", ["/usr/share/doc/gettext/gettext_*.html"]),
    Source("bash-doc", "texinfo", ["/usr/share/doc/bash/bashref.html"]),
    Source("gettext-doc", "groff (manual page)", ["/usr/share/doc/gettext/*.[0-9].html"]),
    Source("bash-doc", "man2html (manual page)", ["/usr/share/doc/bash/bash.html"]),
    Source("gettext-doc", "javadoc", ["/usr/share/doc/gettext/javadoc2/*.html",
                                      "/usr/share/doc/gettext/javadoc2/gnu/gettext/*.html"]),
    # Its crates' documentation and their sources, whose long lines of code
    # are wider than a box.
    Source("cargo-doc", "rustdoc", ["/usr/share/doc/cargo/doc/*/*.html", "/usr/share/doc/cargo/doc/src/*/*.html"]),
    Source("fp-docs-3.2.2", "fpdoc", ["/usr/share/doc/fp-docs/3.2.2/rtl/*/*.html",
                                      "/usr/share/doc/fp-docs/3.2.2/fcl/*/*.html"]),
    # Free Pascal's manuals, each one page made from LaTeX.
    Source("fp-docs-3.2.2", "HeVeA (LaTeX)", [f"/usr/share/doc/fp-docs/3.2.2/{m}/{m}.html"
                                              for m in ("user", "prog", "ref", "fpdoc")]),
    Source("libogg-dev", "hand-written", ["/usr/share/doc/libogg-dev/html/*.html",
                                          "/usr/share/doc/libogg-dev/html/libogg/*.html"]),
    Source("libexpat1-dev", "hand-written", ["/usr/share/doc/libexpat1-dev/expat.html/*.html"]),
    Source("openbox", "hand-written", ["/usr/share/doc/openbox/*.html"], met=["/usr/share/doc/openbox/config.html"]),
    Source("libxslt1-dev", "XSLT (the project's own)", ["/usr/share/doc/libxslt1-dev/html/*.html"]),
    Source("apache2-doc", "XSLT (Apache's manual)", ["/usr/share/doc/apache2-doc/manual/en/*.html",
                                                      "/usr/share/doc/apache2-doc/manual/en/howto/*.html",
                                                      "/usr/share/doc/apache2-doc/manual/en/mod/*.html"],
           met=["/usr/share/doc/apache2-doc/manual/en/howto/htaccess.html"]),
    # Its tables of tags are wider than a box.
    Source("libimage-exiftool-perl", "ExifTool's own (Perl)",
           ["/usr/share/doc/libimage-exiftool-perl/html/TagNames/*.html"],
           met=["/usr/share/doc/libimage-exiftool-perl/html/TagNames/CanonRaw.html",
                "/usr/share/doc/libimage-exiftool-perl/html/TagNames/Canon.html"]),
    Source("sqlite3-doc", "SQLite's own (Tcl)", ["/usr/share/doc/sqlite3/*.html", "/usr/share/doc/sqlite3/c3ref/*.html",
                                                 "/usr/share/doc/sqlite3/syntax/*.html"]),
    Source("nodejs", "Node.js doc tool (Markdown)", ["/usr/share/doc/nodejs/api/*.html"]),
    # The npm that comes with the machine's Node.js.
    Source("nodejs", "npm's doc tool (Markdown)", ["/usr/lib/node_modules/npm/docs/output/*/*.html"],
           met=["/usr/lib/node_modules/npm/docs/output/commands/npm-install.html",
                "/usr/lib/node_modules/npm/docs/output/commands/npm-publish.html"]),
]

# Perl modules whose documentation pod2html turns into pages: the
# sample's first, then the rest of the whole run's.
POD_MODULES = ["Getopt/Long.pm", "Text/Wrap.pm", "File/Temp.pm", "Term/ANSIColor.pm", "Time/Local.pm",
               "File/Find.pm", "Text/Balanced.pm", "Pod/Usage.pm", "File/Copy.pm", "Benchmark.pm",
               "IO/Compress/Gzip.pm", "Memoize.pm", "Test/More.pm", "CPAN/Meta/Spec.pm", "Math/BigInt.pm",
               "Tie/File.pm", "Module/Load.pm", "HTTP/Tiny.pm", "JSON/PP.pm", "Locale/Maketext.pm"]
POD_SAMPLE = 2

def say(text):
    print(text, file=sys.stderr)


def dpkg_installed(package):
    result = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package], capture_output=True, text=True)
    return result.returncode == 0 and "install ok installed" in result.stdout


def spread(items, count):
    """count items spread evenly over items, in their order: the middle one
    of each stretch."""
    if len(items) <= count:
        return list(items)
    return [items[((2 * i + 1) * len(items)) // (2 * count)] for i in range(count)]


def installed_pages(source):
    """The pages users met that the package holds, then the others spread
    over its pages up to PAGES_PER_PACKAGE."""
    met = [p for p in source.met if os.path.isfile(p)]
    for page in sorted(set(source.met) - set(met)):
        say(f"{source.package} no longer holds {page}")
    paths = []
    for pattern in source.patterns:
        paths += sorted(p for p in glob.glob(pattern) if os.path.isfile(p) and p not in met)
    return met + spread(paths, PAGES_PER_PACKAGE - len(met))


# ---- Sources of our own, and their pictures.

def png(width, height, colour, frame):
    """A PNG picture of one colour in a frame of another, made by hand."""
    edge_row = b"\x00" + bytes(frame) * width
    inner_row = b"\x00" + bytes(frame) * 3 + bytes(colour) * (width - 6) + bytes(frame) * 3
    rows = b"".join(edge_row if y < 3 or y >= height - 3 else inner_row for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


# The panorama is wider than any box.
PICTURES = {"foto-borgo.png": (240, 160, (120, 180, 220), (40, 90, 150)),
            "mappa.png": (160, 200, (200, 220, 160), (90, 120, 60)),
            "panorama.png": (1400, 180, (230, 200, 150), (150, 110, 60))}

MARKDOWN = {
    "borgo.md": """---
title: Il borgo sulla collina
---

# Il borgo sulla collina

Il borgo sorge su una collina che guarda il mare: le case di pietra, la piazza
con la fontana e la chiesa *romanica* raccontano otto secoli di **storia**.

![La piazza al tramonto](foto-borgo.png)

## Come arrivare

1. In auto dalla statale, uscita *Borgo*.
2. In treno fino alla stazione della valle, poi l'autobus:
   - ogni ora nei giorni feriali;
   - ogni due ore la domenica.
3. A piedi dal sentiero del castello.

> Chi arriva a piedi dal sentiero vede il borgo intero, con il mare dietro.

| Mese     | Visite guidate | Prezzo |
|----------|---------------:|-------:|
| Giugno   |              4 |  8 EUR |
| Luglio   |              8 |  8 EUR |
| Agosto   |             12 | 10 EUR |

Orari
: dal lunedì al venerdì, 9-13 e 15-19.

Prenotazioni
: al numero `0123 456789` o alla [pro loco](https://example.com/proloco).

```
Borgo, piazza della Fontana 1
aperto tutto l'anno
```
""",
    "programma.md": """# Il programma della festa

## Sabato

- **10:00** apertura del mercato
- **16:00** visita guidata al castello
  ([prenota](https://example.com/visite))
- **21:00** musica in piazza

## Domenica

Una giornata intera di giochi per i bambini, con la merenda offerta
dalle famiglie del borgo.[^1]

![La mappa della festa](mappa.png){ width=160px }

---

1. Messa alle 11:00
2. Pranzo in piazza
    1. antipasti della casa
    2. pasta fatta a mano

[^1]: Se piove, i giochi si tengono nella palestra della scuola.
""",
    # Wider than any box: a table of thirteen columns, a line of code that
    # does not break, the panorama.
    "orari.md": """# Gli orari dei servizi

Gli orari di tutti i servizi del borgo, mese per mese.

![Il borgo visto dal mare](panorama.png)

| Servizio | Gennaio | Febbraio | Marzo | Aprile | Maggio | Giugno | Luglio | Agosto | Settembre | Ottobre | Novembre | Dicembre |
|----------|---------|----------|-------|--------|--------|--------|--------|--------|-----------|---------|----------|----------|
| Biblioteca | 9-13 | 9-13 | 9-13 | 9-13 e 15-19 | 9-13 e 15-19 | 9-13 e 15-19 | 9-13 | 9-13 | 9-13 e 15-19 | 9-13 e 15-19 | 9-13 | 9-13 |
| Museo del castello | chiuso | chiuso | 10-17 | 10-18 | 10-19 | 10-19 e 21-23 | 10-19 e 21-23 | 10-19 e 21-23 | 10-19 | 10-17 | chiuso | 10-17 |
| Ufficio turistico | 9-12 | 9-12 | 9-12 | 9-12 e 16-18 | 9-12 e 16-18 | 9-13 e 16-20 | 9-13 e 16-20 | 9-13 e 16-20 | 9-12 e 16-18 | 9-12 | 9-12 | 9-12 |

Gli orari si scaricano anche come tabella, con un comando solo:

    curl --output orari-del-borgo.csv "https://example.com/orari?servizi=biblioteca,museo-del-castello,ufficio-turistico,navetta&mesi=tutti&formato=csv"

Per le visite di gruppo scrivere alla pro loco.
""",
}

RESTRUCTURED = {
    "guida.rst": """=====================
Guida alla biblioteca
=====================

:Autore: La pro loco
:Data: 2024

.. contents:: Indice

Orari
=====

La biblioteca apre *tutti i giorni* tranne il lunedì; il sabato chiude
alle **13**.

.. note:: Nei mesi di luglio e agosto apre solo al mattino.

Servizi
=======

- prestito di libri e riviste;
- consultazione in sala;

  1. fino a dieci volumi al giorno,
  2. fotocopie a pagamento;

- accesso a internet.

.. image:: foto-borgo.png
   :width: 240
   :alt: La sala di lettura

Tariffe
=======

=============  ==========  ===========
Servizio       Residenti   Altri
=============  ==========  ===========
Prestito       gratis      2 EUR
Fotocopie      0,10 EUR    0,15 EUR
=============  ==========  ===========

Per le domande scrivere a ``biblioteca@example.com``::

    Biblioteca civica
    Via Roma 1, Borgo
""",
    "regolamento.rst": """Regolamento del prestito
========================

Chi può prendere in prestito
----------------------------

Ogni iscritto, presentando la tessera.  I minori di quattordici anni
con un genitore.

+------------------+-------------------------+
| Materiale        | Durata del prestito     |
+==================+=========================+
| Libri            | 30 giorni, rinnovabili  |
+------------------+-------------------------+
| Riviste          | 7 giorni                |
+------------------+-------------------------+

Ritardi
    Dopo il terzo sollecito il prestito è sospeso per un mese.

Danni
    Il libro danneggiato va ricomprato.

.. warning:: Le opere rare si consultano solo in sala.

.. figure:: mappa.png
   :width: 160

   La pianta della biblioteca.
""",
}

# A help of two topics in Mallard, which yelp-build turns into pages.
MALLARD = {
    "index.page": """<page xmlns="http://projectmallard.org/1.0/" type="guide" id="index">
  <title>Guida del borgo</title>
  <p>Tutto quello che serve per visitare il borgo e i suoi dintorni.</p>
  <section id="visite" style="2column">
    <title>Visite</title>
  </section>
  <section id="servizi">
    <title>Servizi</title>
    <list>
      <item><p>la biblioteca civica;</p></item>
      <item><p>il museo del castello.</p></item>
    </list>
  </section>
</page>
""",
    # Its line of code does not break: wider than a box.
    "prenotare.page": """<page xmlns="http://projectmallard.org/1.0/" type="topic" id="prenotare">
  <info>
    <link type="guide" xref="index#visite"/>
    <desc>Come prenotare una visita guidata al borgo.</desc>
  </info>
  <title>Prenotare una visita</title>
  <p>Le visite partono dalla piazza della Fontana, <em>con qualsiasi tempo</em>.</p>
  <steps>
    <item><p>Scegliere il giorno nel <link href="https://example.com/calendario">calendario</link>.</p></item>
    <item><p>Telefonare alla pro loco: <code>0123 456789</code>.</p></item>
    <item><p>Pagare alla partenza.</p></item>
  </steps>
  <note style="tip"><p>Il sabato i posti finiscono presto.</p></note>
  <table frame="all" rules="rows">
    <tr><td><p>Visita</p></td><td><p>Durata</p></td><td><p>Prezzo</p></td></tr>
    <tr><td><p>Castello</p></td><td><p>2 ore</p></td><td><p>8 EUR</p></td></tr>
    <tr><td><p>Borgo e mura</p></td><td><p>1 ora</p></td><td><p>5 EUR</p></td></tr>
  </table>
  <p>Chi prenota in rete può farlo con un comando solo:</p>
  <code mime="text/plain">curl "https://example.com/prenotazioni?giorno=sabato&amp;persone=4&amp;lingua=it&amp;visita=castello&amp;note=arriviamo-in-treno-dalla-valle"</code>
</page>
""",
}

# The files of a small repository of the pro loco's site, which gitweb
# shows, by their commits: its first text's line does not break and is
# wider than a box.
REPOSITORY = [
    ("Il primo testo del sito", "2024-05-01T10:00:00+02:00", {
        "LEGGIMI.txt": "Il sito del borgo\n=================\n\nLe pagine del sito della pro loco: orari, eventi e la "
                       "mappa del borgo, in una riga che nessuno ha spezzato perché il suo editor non va a capo da "
                       "solo, e che continua ancora oltre il bordo della finestra.\n"}),
    ("Gli orari dei servizi", "2024-05-02T18:30:00+02:00", {
        "orari.yaml": "biblioteca:\n  lunedi: chiuso\n  martedi: 9-13\nmuseo:\n  lunedi: chiuso\n  "
                      "domenica: 10-19\n"}),
    ("La biblioteca apre anche il lunedì", "2024-05-06T09:15:00+02:00", {
        "orari.yaml": "biblioteca:\n  lunedi: 9-13\n  martedi: 9-13\nmuseo:\n  lunedi: chiuso\n  "
                      "domenica: 10-19\n"}),
]

# The pages of the repository that gitweb makes, by their query.
GITWEB_PAGES = {"summary": "a=summary", "log": "a=log", "tree": "a=tree",
                "blob": "a=blob;f=LEGGIMI.txt;hb=HEAD", "commitdiff": "a=commitdiff;h=HEAD"}


def flat_odt():
    """A word processor's document in LibreOffice's flat format: headings,
    paragraphs, a bulleted and a numbered list, a table and the pictures
    (the panorama wider than a box)."""
    pictures = ""
    for name in PICTURES:
        width, height = PICTURES[name][:2]
        data = base64.b64encode(png(*PICTURES[name])).decode()
        pictures += f"""<text:p text:style-name="Standard"><draw:frame draw:name="{name}" text:anchor-type="as-char"
 svg:width="{width * 0.75:.0f}pt" svg:height="{height * 0.75:.0f}pt"><draw:image><office:binary-data>{data}</office:binary-data>
</draw:image></draw:frame></text:p>
"""
    rows = "".join(f"""<table:table-row><table:table-cell office:value-type="string"><text:p>{a}</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>{b}</text:p></table:table-cell></table:table-row>
""" for a, b in [("Camere", "12"), ("Letti", "30"), ("Colazione", "inclusa"), ("Parcheggio", "gratuito")])
    items = "".join(f"<text:list-item><text:p>{t}</text:p></text:list-item>" for t in
                    ["la piazza della Fontana", "la chiesa romanica", "il castello e le sue mura"])
    steps = "".join(f"<text:list-item><text:p>{t}</text:p></text:list-item>" for t in
                    ["prenotare per telefono", "versare la caparra", "portare un documento"])
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.3"
 office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles>
<style:style style:name="Grassetto" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
<text:list-style style:name="Punti"><text:list-level-style-bullet text:level="1" text:bullet-char="•"/></text:list-style>
<text:list-style style:name="Numeri"><text:list-level-style-number text:level="1" style:num-format="1" style:num-suffix="."/>
</text:list-style>
</office:automatic-styles>
<office:body><office:text>
<text:h text:outline-level="1">Albergo del Borgo</text:h>
<text:p>Un albergo di <text:span text:style-name="Grassetto">dodici camere</text:span> nel centro storico,
a due passi dalla piazza e dal mare.</text:p>
{pictures}<text:h text:outline-level="2">Da vedere</text:h>
<text:list text:style-name="Punti">{items}</text:list>
<text:h text:outline-level="2">Come prenotare</text:h>
<text:list text:style-name="Numeri">{steps}</text:list>
<text:h text:outline-level="2">In breve</text:h>
<table:table table:name="Dati"><table:table-column table:number-columns-repeated="2"/>
{rows}</table:table>
<text:p>Per informazioni: 0123 456789.</text:p>
</office:text></office:body></office:document>
"""


def write_sources(folder):
    os.makedirs(folder, exist_ok=True)
    for name, spec in PICTURES.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(png(*spec))
    for name, text in list(MARKDOWN.items()) + list(RESTRUCTURED.items()) + list(MALLARD.items()):
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)
    with open(os.path.join(folder, "albergo.fodt"), "w", encoding="utf-8") as f:
        f.write(flat_odt())


def copy_pictures(sources, folder):
    for name in PICTURES:
        shutil.copy(os.path.join(sources, name), os.path.join(folder, name))


def run(command, **kwargs):
    """Runs command; its output, or None where it failed (and said why)."""
    result = subprocess.run(command, capture_output=True, **kwargs)
    if result.returncode != 0:
        say(f"{' '.join(command)} failed: {result.stderr.decode(errors='replace').strip()[:400]}")
        return None
    return result.stdout


def converted_by_pandoc(sources, out):
    if not shutil.which("pandoc"):
        say("pandoc is not installed: no pages from Markdown (--install installs it)")
        return []
    folder = os.path.join(out, "pandoc")
    os.makedirs(folder, exist_ok=True)
    copy_pictures(sources, folder)
    pages = []
    for name in MARKDOWN:
        page = os.path.join(folder, name.replace(".md", ".html"))
        if run(["pandoc", "--standalone", "--from", "markdown", "--to", "html5", "--metadata", "lang=it",
                "--metadata", "pagetitle=" + name, "--output", page, os.path.join(sources, name)]) is not None:
            pages.append(("pandoc", "pandoc (Markdown)", page))
    return pages


def converted_by_docutils(sources, out):
    converters = [c for c in ("/usr/bin/rst2html", "/usr/bin/rst2html5") if os.path.exists(c)]
    if not converters:
        say("docutils is not installed (python3-docutils): no pages from reStructuredText")
        return []
    folder = os.path.join(out, "docutils")
    os.makedirs(folder, exist_ok=True)
    copy_pictures(sources, folder)
    pages = []
    for converter in converters:
        for name in RESTRUCTURED:
            kind = os.path.basename(converter)
            page = os.path.join(folder, name.replace(".rst", "-" + kind + ".html"))
            if run(["/usr/bin/python3", converter, "--language=it", os.path.join(sources, name), page]) is not None:
                pages.append(("python3-docutils", "docutils (reStructuredText)", page))
    return pages


def converted_by_libreoffice(sources, out):
    office = shutil.which("soffice") or shutil.which("libreoffice")
    if not office:
        say("LibreOffice is not installed: no page from its HTML export (--install installs it)")
        return []
    folder = os.path.join(out, "libreoffice")
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as profile:
        exported = run([office, "-env:UserInstallation=file://" + profile, "--headless", "--convert-to",
                        "html:HTML (StarWriter)", "--outdir", folder, os.path.join(sources, "albergo.fodt")],
                       timeout=300)
    page = os.path.join(folder, "albergo.html")
    if exported is None or not os.path.isfile(page):
        return []
    return [("libreoffice-writer-nogui", "LibreOffice HTML export", page)]


def converted_by_pod2html(out, count):
    if not shutil.which("pod2html"):
        say("pod2html is not installed (perl): no pages from Perl's documentation")
        return []
    library = subprocess.run(["perl", "-MConfig", "-e", "print $Config{privlib}"], capture_output=True,
                             text=True).stdout
    folder = os.path.join(out, "pod2html")
    os.makedirs(folder, exist_ok=True)
    pages = []
    for module in POD_MODULES[:count]:
        source = os.path.join(library, module)
        if not os.path.isfile(source):
            continue
        page = os.path.join(folder, module.replace("/", "-").replace(".pm", ".html"))
        if run(["pod2html", "--infile", source, "--outfile", page, "--cachedir", folder, "--quiet"]) is not None:
            pages.append(("perl", "pod2html", page))
    return pages


def converted_to_fragments(package, generator, converter, sources, out):
    """Our Markdown through a converter that writes the part of a page
    that the Markdown makes (no head, no body) on its output."""
    if not shutil.which(converter):
        say(f"{converter} is not installed ({package}): no {generator} pages (--install installs it)")
        return []
    folder = os.path.join(out, converter)
    os.makedirs(folder, exist_ok=True)
    copy_pictures(sources, folder)
    pages = []
    for name in MARKDOWN:
        fragment = run([converter, os.path.join(sources, name)])
        if fragment is not None:
            page = os.path.join(folder, name.replace(".md", ".html"))
            with open(page, "wb") as f:
                f.write(fragment)
            pages.append((package, generator, page))
    return pages


def converted_by_yelp(sources, out):
    if not shutil.which("yelp-build"):
        say("yelp-build is not installed (yelp-tools): no pages from Mallard (--install installs it)")
        return []
    folder = os.path.join(out, "yelp")
    os.makedirs(folder, exist_ok=True)
    if run(["yelp-build", "html", "-o", folder] + [os.path.join(sources, name) for name in MALLARD]) is None:
        return []
    pages = [os.path.join(folder, name.replace(".page", ".html")) for name in MALLARD]
    return [("yelp-tools", "yelp-build (Mallard)", page) for page in pages if os.path.isfile(page)]


GITWEB = "/usr/lib/cgi-bin/gitweb.cgi"


def commit_repository(work):
    """REPOSITORY's commits, in a new repository in work, as the same
    commits whenever they are made: no one's settings, dates of their own."""
    identity = {"GIT_AUTHOR_NAME": "Pro Loco", "GIT_AUTHOR_EMAIL": "proloco@example.com",
                "GIT_COMMITTER_NAME": "Pro Loco", "GIT_COMMITTER_EMAIL": "proloco@example.com",
                "GIT_CONFIG_GLOBAL": os.devnull, "GIT_CONFIG_NOSYSTEM": "1"}
    env = dict(os.environ, **identity)
    if run(["git", "init", "-q", "-b", "main", work], env=env) is None:
        return False
    for message, date, files in REPOSITORY:
        for name, text in files.items():
            with open(os.path.join(work, name), "w", encoding="utf-8") as f:
                f.write(text)
        dated = dict(env, GIT_AUTHOR_DATE=date, GIT_COMMITTER_DATE=date)
        if run(["git", "-C", work, "add", "--all"], env=dated) is None \
                or run(["git", "-C", work, "commit", "-q", "-m", message], env=dated) is None:
            return False
    return True


def converted_by_gitweb(out):
    """gitweb's pages of a small repository of our own, as its CGI writes
    them (past their HTTP header), beside its own pictures and style."""
    if not os.path.isfile(GITWEB) or not shutil.which("git"):
        say("gitweb is not installed: no pages of a repository (--install installs it)")
        return []
    folder = os.path.join(out, "gitweb")
    shutil.rmtree(folder, ignore_errors=True)
    projects = os.path.join(folder, "progetti")
    work = os.path.join(folder, "lavoro")
    if not commit_repository(work) or run(["git", "clone", "-q", "--bare", work,
                                           os.path.join(projects, "sito.git")]) is None:
        return []
    shutil.copytree("/usr/share/gitweb/static", os.path.join(folder, "static"))
    config = os.path.join(folder, "gitweb.conf")
    with open(config, "w", encoding="utf-8") as f:
        f.write(f"$projectroot = '{projects}';\n$git_temp = '{folder}';\n")
    cgi = dict(os.environ, GATEWAY_INTERFACE="CGI/1.1", REQUEST_METHOD="GET", SERVER_NAME="localhost",
               SCRIPT_NAME="/gitweb.cgi", GITWEB_CONFIG_SYSTEM=config, GITWEB_CONFIG=config)
    pages = []
    for name, query in GITWEB_PAGES.items():
        answer = run(["perl", GITWEB], env=dict(cgi, QUERY_STRING="p=sito.git;" + query))
        if answer is None:
            continue
        header_end = answer.find(b"\r\n\r\n")
        page = os.path.join(folder, name + ".html")
        with open(page, "wb") as f:
            f.write(answer[header_end + 4:] if header_end >= 0 else answer.split(b"\n\n", 1)[-1])
        pages.append(("gitweb", "gitweb", page))
    return pages


def ci_packages():
    """The packages CI installs: tools/debian-packages.txt, beside this tool."""
    listed = os.path.join(os.path.dirname(os.path.abspath(__file__)), "debian-packages.txt")
    with open(listed, encoding="utf-8") as f:
        return {line.split("#")[0].strip() for line in f} - {""}


# The converters of sources of our own: the package that brings each, its
# name, and what it makes of the sources in a folder (the modules: how many
# of Perl's to take).
CONVERTERS = [
    ("python3-docutils", "docutils", lambda sources, out, modules: converted_by_docutils(sources, out)),
    ("perl", "pod2html", lambda sources, out, modules: converted_by_pod2html(out, modules)),
    ("pandoc", "pandoc", lambda sources, out, modules: converted_by_pandoc(sources, out)),
    ("libreoffice-writer-nogui", "LibreOffice", lambda sources, out, modules: converted_by_libreoffice(sources, out)),
    ("cmark", "cmark", lambda sources, out, modules: converted_to_fragments("cmark", "cmark (CommonMark)", "cmark",
                                                                            sources, out)),
    ("markdown", "Markdown.pl", lambda sources, out, modules: converted_to_fragments("markdown", "Markdown.pl",
                                                                                     "markdown", sources, out)),
    ("yelp-tools", "yelp-build", lambda sources, out, modules: converted_by_yelp(sources, out)),
    ("gitweb", "gitweb", lambda sources, out, modules: converted_by_gitweb(out)),
]

# The packages of the whole corpus, which --install installs.
FULL_RUN_PACKAGES = sorted({s.package for s in SOURCES} | {c[0] for c in CONVERTERS})


def corpus(out, listed):
    """The pages of the whole corpus, or, when listed (the packages CI
    installs) is given, those that the listed packages make alone; and what
    of that is lacking: a package not installed, or a source of no page."""
    pages = []
    lacking = []
    for source in SOURCES:
        if listed is not None and source.package not in listed:
            continue
        if not dpkg_installed(source.package):
            say(f"{source.package} is not installed: no {source.generator} pages from it")
            lacking.append(f"{source.package} is not installed")
            continue
        found = installed_pages(source)
        if not found:
            lacking.append(f"{source.package} holds no {source.generator} page in {' '.join(source.patterns)}")
        pages += [(source.package, source.generator, p) for p in found]
    converted = os.path.join(out, "converted")
    sources = os.path.join(converted, "sources")
    write_sources(sources)
    modules = POD_SAMPLE if listed is not None else len(POD_MODULES)
    for package, converter, convert in CONVERTERS:
        if listed is not None and package not in listed:
            continue
        made = convert(sources, converted, modules)
        if not made:
            lacking.append(f"{converter} ({package}) made no page")
        pages += made
    return pages, lacking


def sample(pages, count):
    """count pages taken in turn from each source (a package's pages of one
    generator), each source's spread over its pages: every source of the
    sample's packages gives a page while count allows."""
    sources = {}
    for page in pages:
        sources.setdefault(page[:2], []).append(page)
    shares = {s: 0 for s in sources}
    left = count
    while left > 0 and any(shares[s] < len(sources[s]) for s in sources):
        for s in sources:
            if left > 0 and shares[s] < len(sources[s]):
                shares[s] += 1
                left -= 1
    return [page for s in sources for page in spread(sources[s], shares[s])]


def install():
    # A documentation package of a newer version than its program's (a
    # security update of Python's or PostgreSQL's) would upgrade the
    # program with it: the pages need no such upgrade of the machine.
    command = ["apt-get", "install", "-y", "-qq", "--no-install-recommends", "--no-upgrade",
               "-o", "APT::Get::Upgrade-By-Source-Package=false"] + FULL_RUN_PACKAGES
    if os.geteuid() != 0:
        command = ["sudo"] + command
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run((["sudo"] if os.geteuid() != 0 else []) + ["apt-get", "update", "-qq"], check=True, env=env)
    subprocess.run(command, check=True, env=env)


def check(jobs, kept, builds_only):
    """Runs the check of typed real pages over the whole corpus, the pages
    shared out among jobs runs at once, or their builds alone; its exit
    code.  kept: by the check's variable, the file it writes into."""
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    tests = os.path.join(root, os.environ.get("BUILD_DIR", "build"), "bin", "objects_tests")
    if not os.path.isfile(tests):
        say(f"{tests} is not built: cmake --build build --target objects_tests lumbra-measurer")
        return 1
    # The builds alone: the one test that reads no page in a browser.
    tested = "RealPagesInBrowsers." + ("TheCorpusSpansTheGenerators" if builds_only else "*")
    with tempfile.TemporaryDirectory(prefix="typed-corpus-") as logs:
        runs = []
        for share in range(1, jobs + 1):
            env = dict(os.environ, LUMBRA_CORPUS="all", LUMBRA_CORPUS_SHARD=f"{share}/{jobs}",
                       QT_QPA_PLATFORM="offscreen")
            env.update({variable: f"{path}.{share}" for variable, path in kept.items()})
            log = open(os.path.join(logs, f"{share}.log"), "w+", encoding="utf-8")
            runs.append((log, subprocess.Popen([tests, "--gtest_filter=" + tested], env=env,
                                               stdout=log, stderr=subprocess.STDOUT)))
        failed = 0
        for share, (log, process) in enumerate(runs, 1):
            failed += process.wait() != 0
            log.seek(0)
            print(f"--- share {share} of {jobs} ---\n" + log.read(), flush=True)
            log.close()
    for path in kept.values():
        merge_shares(path, jobs)
    say(f"{failed} of {jobs} shares failed" if failed else f"all {jobs} shares passed")
    return 1 if failed else 0


def merge_shares(path, jobs):
    """Joins the files the shares wrote into one, their heading once."""
    headed = False
    with open(path, "w", encoding="utf-8") as merged:
        for share in range(1, jobs + 1):
            part = f"{path}.{share}"
            if not os.path.isfile(part):
                say(f"share {share} wrote no {part}")
                continue
            with open(part, encoding="utf-8") as lines:
                heading = lines.readline()
                if not headed:
                    merged.write(heading)
                    headed = True
                merged.writelines(lines)
            os.remove(part)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", help="the folder for manifest.tsv and the converted pages")
    parser.add_argument("--sample", type=int, default=0, help="list only this many pages of CI's packages")
    parser.add_argument("--install", action="store_true", help="install the packages of the whole corpus")
    parser.add_argument("--check", action="store_true", help="run the check over the whole corpus")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2),
                        help="the check's runs at once (each with its two browsers): half the processors")
    parser.add_argument("--readings", help="a file the check writes every box's readings in")
    parser.add_argument("--heights", help="a file the check writes the height its builds measured for every box in")
    parser.add_argument("--builds-only", action="store_true",
                        help="build and measure the corpus, and read it in no browser")
    args = parser.parse_args()
    if args.install:
        install()
    if args.check:
        if args.builds_only and args.readings:
            parser.error("--builds-only reads no page in a browser: it has no readings to keep")
        kept = {variable: os.path.abspath(path) for variable, path in
                (("LUMBRA_CORPUS_READINGS", args.readings), ("LUMBRA_CORPUS_HEIGHTS", args.heights)) if path}
        sys.exit(check(max(1, args.jobs), kept, args.builds_only))
    if not args.out:
        if not args.install:
            parser.error("--out, --install or --check is needed")
        return
    os.makedirs(args.out, exist_ok=True)
    pages, lacking = corpus(os.path.abspath(args.out), ci_packages() if args.sample > 0 else None)
    if args.sample > 0:
        if lacking:
            # CI installs every package of its list: a page missing from the
            # sample is a package or converter gone, not a choice.
            say("The sample of real pages lacks what CI installs (tools/debian-packages.txt): " + "; ".join(lacking))
            sys.exit(1)
        pages = sample(pages, args.sample)
    only = os.environ.get("LUMBRA_CORPUS_ONLY")
    if only:
        pages = [page for page in pages if re.search(only, "\t".join(page))]
    with open(os.path.join(args.out, "manifest.tsv"), "w", encoding="utf-8") as manifest:
        for package, generator, path in pages:
            manifest.write(f"{package}\t{generator}\t{path}\n")
    counts = {}
    for _, generator, _ in pages:
        counts[generator] = counts.get(generator, 0) + 1
    say(f"{len(pages)} pages: " + ", ".join(f"{g} {n}" for g, n in counts.items()))


if __name__ == "__main__":
    main()
