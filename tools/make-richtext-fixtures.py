#!/usr/bin/env python3
"""Writes the rich-text fixtures that a real word processor made.

Each fixture is a small document written here as HTML, opened by LibreOffice
headless and saved as RTF, with LibreOffice's own plain-text export beside it
as the text the conversion must keep.  Run once by hand when a fixture is
added; the results are committed, so neither the build nor CI needs
LibreOffice:

    tools/make-richtext-fixtures.py [OUTPUT_FOLDER]

The default folder is objects/tests/data/richtext.  Needs soffice on PATH.
"""

import base64
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = pathlib.Path(__file__).resolve().parent
DEFAULT_OUTPUT = HERE.parent / "objects" / "tests" / "data" / "richtext"


def png(width, height):
    """A small picture drawn here: a blue frame around an orange field."""
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            edge = x < 3 or y < 3 or x >= width - 3 or y >= height - 3
            row += bytes((30, 60, 160) if edge else (240, 150, 40))
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


PICTURE = "data:image/png;base64," + base64.b64encode(png(40, 24)).decode("ascii")

FIXTURES = {
    "lettera": """
<p align="center"><font face="Times New Roman" size="5" color="#1F3A93"><b>Circolo Fotografico Lumbra</b></font></p>
<p align="right"><font face="Arial" size="2"><i>Verona, 12 aprile</i></font></p>
<p><font face="Arial" size="3">Cari soci, la prossima uscita sar&agrave; al lago: <b>portate il cavalletto</b>,
<u>le batterie cariche</u> e <font color="#C00000">un impermeabile</font>.</font></p>
<p align="justify"><font face="Verdana" size="2">Perch&eacute; la luce del mattino &egrave; migliore, partiremo
alle 6. Il costo &egrave; di 12&nbsp;&euro; a testa; chi non pu&ograve; venire ci scriva: cos&igrave;
organizziamo le auto. Temperatura prevista 18&deg;C, direzione &rarr; nord, &Omega; come ultima lettera.</font></p>
<p><font face="Courier New" size="2">Formula dell'esposizione: EV = log<sub>2</sub>(N<sup>2</sup>/t)</font></p>
<p>Graffe {come queste} e una barra \\ rovescia restano testo.</p>
""",
    "elenchi": """
<p><b>Cosa portare</b></p>
<ul>
<li>Macchina fotografica</li>
<li>Obiettivi:
  <ul><li>grandangolo</li><li>teleobiettivo</li></ul>
</li>
<li>Schede di memoria</li>
</ul>
<p><b>Programma</b></p>
<ol>
<li>Ritrovo in piazza</li>
<li>Partenza in auto</li>
<li>Pranzo al sacco</li>
</ol>
<p>Fine dell'elenco.</p>
""",
    "tabella": """
<p><font face="Tahoma" size="3">Orari e <a href="http://www.example.org/iscrizione">modulo di iscrizione</a>.</font></p>
<table border="1">
<tr><td>Giorno</td><td>Ora</td><td>Luogo</td></tr>
<tr><td>Sabato</td><td>6:00</td><td>Piazza Bra</td></tr>
<tr><td>Domenica</td><td>7:30</td><td>Porta Nuova</td></tr>
</table>
<p>Il nostro logo: <img src="%s" width="40" height="24" alt="logo"> in piccolo.</p>
<p><font face="Georgia" size="4" color="#2E7D32">Arrivederci!</font></p>
""" % PICTURE,
}


def convert(soffice, source, out_dir, target):
    subprocess.run([soffice, "--headless", "--norestore", "--convert-to", target, "--outdir", str(out_dir),
                    str(source)], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_OUTPUT
    soffice = shutil.which("soffice")
    if not soffice:
        sys.exit("soffice is not installed (apt-get install libreoffice-writer-nogui)")
    output.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        for name, body in FIXTURES.items():
            source = work / (name + ".html")
            source.write_text("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + name
                              + "</title></head><body>" + body + "</body></html>", encoding="utf-8")
            # The HTML becomes a Writer document first, so the RTF is Writer's own.
            convert(soffice, source, work, "odt:writer8")
            document = work / (name + ".odt")
            convert(soffice, document, work, "rtf:Rich Text Format")
            convert(soffice, document, work, "txt:Text (encoded):UTF8")
            shutil.copy(work / (name + ".rtf"), output / (name + ".rtf"))
            shutil.copy(work / (name + ".txt"), output / (name + ".txt"))
            print("wrote", output / (name + ".rtf"))


if __name__ == "__main__":
    main()
