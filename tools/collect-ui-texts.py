#!/usr/bin/env python3
"""Collects the numbered UI texts quoted in Markdown documents.

Usage:
    tools/collect-ui-texts.py [--skip-heading REGEX] [--table foundation/uitexts.txt] DOC.md...

Writes a draft table (the format of foundation/uitexts.txt) to stdout, each
entry preceded by a comment naming where it was found.  To stderr it reports
what needs a person's eye: numbers quoted with different wordings, numbers
the documents list as present but never word, worded numbers outside that
list and, with --table, entries of the reviewed table that differ from the
draft.  The draft is a starting point: the reviewed table is edited by hand.
"""

import argparse
import re
import sys
from collections import OrderedDict

QUOTED = r'"((?:[^"\\]|\\.)*)"'

# "text 1118 "...", "(text 10 "...")", "text 1002, which is "..."",
# "text 2007, "Non è ...", "UI text 5571 "..."" (not "text 3103, " - "")
SINGLE = re.compile(r'\btexts? (\d{1,4})(?:,? which is|:|,(?= "\w)| being)? \(?' + QUOTED)
# Continuation of a list: "texts 3100 "Sinistra", 3101 "Centro" ..."
FOLLOWING = re.compile(r'[,;] (\d{4}) ' + QUOTED)
# "texts 3200 to 3208: "Bombato", "Piatto", ..."
RANGE = re.compile(r'\btexts (\d{1,4}) to (\d{1,4})(?: \([^)]*\))?: ((?:' + QUOTED + r'(?:, |,? and )?)+)')
# A four-digit text number right before its quoted text, as tables and
# lists of codes give them: "| 9 | 3179 "Rettangolo ..." |", "(3103 "Alto", ...)"
BARE = re.compile(r'(?<![\w.,#-])(\d{4}) ' + QUOTED)
# A table cell of a number and its text in brackets: "| 9 ("Errore generico ..."), critical |"
BRACKETED = re.compile(r'\| (\d{1,4}) \(' + QUOTED)
# A quoted text followed by its number: ""Testo" (text 3110), "Lista" (3111)"
REVERSED = re.compile(QUOTED + r' \((?:text )?(\d{4})\)')
# A table cell of a text number and the next cell its text: "| 0 | 3150 | "Nessuno" |"
CELLS = re.compile(r'\| (\d{4}) \| ' + QUOTED + r' \|')
# Table rows whose first cells are a number and a quoted text, when the
# table follows a sentence that names the numbers as texts.
ROW = re.compile(r'^\|\s*(\d{1,4})\s*\|\s*' + QUOTED + r'\s*\|')
# "The numbers present are: 1-14, 18, 1002-1008, ..."
PRESENT = re.compile(r'The numbers present are: ([0-9, \-]+)\.')


def unescape(text):
    # In quoted UI texts \n stands for a line feed.
    return text.replace('\\"', '"').replace('\\n', '\n')


def parse_present(listing):
    numbers = set()
    for part in listing.split(','):
        part = part.strip()
        if '-' in part:
            low, high = part.split('-')
            numbers.update(range(int(low), int(high) + 1))
        elif part:
            numbers.add(int(part))
    return numbers


def sections(path, skip):
    """Yields (line number, line) of every line outside skipped sections."""
    skipping = False
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            if line.startswith('# '):
                skipping = bool(skip and re.search(skip, line))
            if not skipping:
                yield number, line.rstrip('\n')


def collect(paths, skip):
    found = OrderedDict()   # number -> {text: [places]}
    present = set()

    def add(number, text, place):
        found.setdefault(int(number), OrderedDict()).setdefault(unescape(text), []).append(place)

    for path in paths:
        rows_are_texts = False
        for lineno, line in sections(path, skip):
            place = '%s:%d' % (path.rsplit('/', 1)[-1], lineno)
            m = PRESENT.search(line)
            if m:
                present |= parse_present(m.group(1))
            for m in SINGLE.finditer(line):
                add(m.group(1), m.group(2), place)
                for f in FOLLOWING.finditer(line, m.end()):
                    add(f.group(1), f.group(2), place)
            for pattern in (BARE, BRACKETED, CELLS):
                for m in pattern.finditer(line):
                    add(m.group(1), m.group(2), place)
            for m in REVERSED.finditer(line):
                add(m.group(2), m.group(1), place)
            for m in RANGE.finditer(line):
                first, last = int(m.group(1)), int(m.group(2))
                texts = re.findall(QUOTED, m.group(3))
                if len(texts) == last - first + 1:
                    for offset, text in enumerate(texts):
                        add(first + offset, text, place)
            if re.search(r'\btexts? \d{4}', line) and not line.startswith('|'):
                rows_are_texts = True
            elif line.startswith('|'):
                m = ROW.match(line)
                if m and rows_are_texts and int(m.group(1)) >= 1000:
                    add(m.group(1), m.group(2), place)
            elif line.strip():
                rows_are_texts = False
    return found, present


def escape(text):
    return text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n')


def read_table(path):
    table = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            m = re.match(r'^(\d+)\s+"(.*)"\s*$', line)
            if m:
                text = re.sub(r'\\(.)', lambda e: '\n' if e.group(1) == 'n' else e.group(1), m.group(2))
                table[int(m.group(1))] = text
    return table


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--skip-heading', help='skip sections whose "# " heading matches')
    parser.add_argument('--table', help='reviewed table to compare with the draft')
    parser.add_argument('documents', nargs='+')
    args = parser.parse_args()

    found, present = collect(args.documents, args.skip_heading)
    for number in sorted(found):
        texts = found[number]
        for text, places in texts.items():
            print('# %s' % ', '.join(places[:4]))
            print('%d "%s"' % (number, escape(text)))

    report = sys.stderr
    for number in sorted(found):
        if len(found[number]) > 1:
            print('several wordings for %d: %s' % (number, ' | '.join(found[number])), file=report)
    if present:
        missing = sorted(present - set(found))
        print('listed but never worded: %s' % ', '.join(map(str, missing)), file=report)
        extra = sorted(set(found) - present)
        print('worded but not listed: %s' % ', '.join(map(str, extra)), file=report)
    if args.table:
        table = read_table(args.table)
        for number in sorted(found):
            if number in table and table[number] not in found[number]:
                print('table differs for %d: %r' % (number, table[number]), file=report)
        if present:
            absent = sorted(present - set(table))
            print('listed but not in the table: %s' % (', '.join(map(str, absent)) or 'none'), file=report)


if __name__ == '__main__':
    main()
