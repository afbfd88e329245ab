#!/usr/bin/python3
"""Reads how high Firefox makes a line of each of the site's own faces, by
its size, where the line's height is left to the face (line-height:
normal), and writes the table the measurer of typed HTML lays such lines
out by (data/fonts/web/firefox-lines.json).

Firefox places a line of text so that its letters stand on a whole pixel,
and keeps the rest to a sixtieth of one: a line comes out up to a fifth of
a pixel taller than the face's own metrics, more at some sizes than at
others, and Chromium rounds it its own way.  No formula follows it closely
enough over a long text, so the table holds what Firefox ESR shows.

It needs a site that Lumbra built (its res/fonts.css and res/fonts/, the
faces a visitor's browser loads) and Firefox ESR with Node.js and the
browser driver of tools/browser-driver (tools/setup.sh installs them):

    tools/firefox-lines.py --site /path/to/built/site

Sizes run from 6 to 40 pixels in twelfths of a pixel (a point is four
thirds of a pixel), each the mean of ten lines, in sixtieths of a pixel
rounded up.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

FACES = ["Arial", "Times New Roman", "Courier New", "Verdana", "Tahoma"]
SMALLEST = 6
LARGEST = 40
STEPS_PER_PIXEL = 12
LINES = 10

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DRIVER = os.path.join(ROOT, "tools", "browser-driver", "browser-session.mjs")
TABLE = os.path.join(ROOT, "data", "fonts", "web", "firefox-lines.json")


def sizes():
    return [SMALLEST + step / STEPS_PER_PIXEL for step in range((LARGEST - SMALLEST) * STEPS_PER_PIXEL + 1)]


def page():
    lines = "<br>".join(["x"] * LINES)
    rows = [f"<p data-face=\"{face}\" style=\"margin:0; font:{size:.6f}px '{face}'\">{lines}</p>"
            for face in FACES for size in sizes()]
    return ("<html><head><link rel=\"stylesheet\" href=\"res/fonts.css\"></head><body>"
            + "\n".join(rows) + "</body></html>")


# Once the faces are in, each paragraph's height, in sixtieths of a pixel
# a line, rounded up; by face, in the order of the sizes.
PROBE = """(async () => {
  await document.fonts.ready;
  const table = {};
  for (const paragraph of document.querySelectorAll('p[data-face]')) {
    const face = paragraph.dataset.face.toLowerCase();
    (table[face] ||= []).push(Math.ceil(paragraph.getBoundingClientRect().height / %d * 60 - 0.001));
  }
  return JSON.stringify(table);
})()""" % LINES


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True, help="a site Lumbra built (holds res/fonts.css)")
    parser.add_argument("--firefox", default="/usr/bin/firefox-esr")
    arguments = parser.parse_args()
    fonts = os.path.join(arguments.site, "res")
    if not os.path.isfile(os.path.join(fonts, "fonts.css")):
        sys.exit(f"{fonts}/fonts.css: no site's faces there")
    with tempfile.TemporaryDirectory() as folder:
        shutil.copytree(fonts, os.path.join(folder, "res"))
        with open(os.path.join(folder, "lines.html"), "w") as out:
            out.write(page())
        request = {"url": "file://" + os.path.join(folder, "lines.html"), "timeoutMs": 300000,
                   "startMs": 120000, "steps": [{"probe": PROBE}]}
        environment = dict(os.environ)
        environment.pop("FONTCONFIG_FILE", None)
        run = subprocess.run(["node", DRIVER, "firefox", arguments.firefox, "file-access"],
                             input=json.dumps(request) + "\n", capture_output=True, text=True, env=environment)
        answer = json.loads(run.stdout.splitlines()[0]) if run.stdout else {}
        if not answer.get("probes"):
            sys.exit(f"Firefox read nothing: {answer.get('error', '')} {run.stderr}")
    table = {"smallest": SMALLEST, "stepsPerPixel": STEPS_PER_PIXEL,
             "sixtieths": json.loads(answer["probes"][0])}
    with open(TABLE, "w") as out:
        json.dump(table, out, separators=(",", ":"))
        out.write("\n")
    print(f"{TABLE}: {len(FACES)} faces, {len(sizes())} sizes each")


if __name__ == "__main__":
    main()
