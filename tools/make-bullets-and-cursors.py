#!/usr/bin/env python3
"""Draws the pictures of the "Bullets" and "Cursors" folders that ship in data/.

    tools/make-bullets-and-cursors.py         # rewrite them all

data/Bullets/  small pictures shown before each item of the sub-menu column
               (GIF with a transparent background), drawn with ImageMagick's
               "convert";
data/Cursors/  mouse pointers for the site's links, as Windows cursor files
               (".cur": 32 by 32 pixels with alpha and a hot spot), drawn with
               "convert" and packed here.
The output is the same for the same input, so the committed files only change
when the drawing does.
"""

import os
import struct
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, 'data')

COLOURS = {
    'blu': '#1F4E8C',
    'rosso': '#B8442E',
    'verde': '#2F7D4F',
    'grigio': '#5A5A5A',
    'arancio': '#E08A1E',
}


def convert(*args):
    subprocess.run(['convert', *args], check=True)


def out(folder, name):
    path = os.path.join(DATA, folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


# ------------------------------------------------------------------ bullets

# Each bullet is 11 by 11 pixels; the drawings are ImageMagick "-draw" orders.
BULLET_SHAPES = {
    'punto': ['-draw', 'circle 5,5 5,1'],
    'quadrato': ['-draw', 'rectangle 2,2 8,8'],
    'rombo': ['-draw', 'polygon 5,1 9,5 5,9 1,5'],
    'freccia': ['-draw', 'polygon 2,1 9,5 2,9'],
    'doppia_freccia': ['-draw', 'polygon 0,1 4,5 0,9', '-draw', 'polygon 5,1 9,5 5,9'],
    'stella': ['-draw', 'polygon 5,0 6,4 10,4 7,6 8,10 5,8 2,10 3,6 0,4 4,4'],
}

BULLETS = [
    ('punto', 'blu'), ('punto', 'rosso'), ('punto', 'verde'), ('punto', 'grigio'),
    ('quadrato', 'blu'), ('quadrato', 'arancio'),
    ('rombo', 'verde'), ('rombo', 'rosso'),
    ('freccia', 'blu'), ('freccia', 'grigio'), ('freccia', 'arancio'),
    ('doppia_freccia', 'rosso'),
    ('stella', 'arancio'),
]


def bullets():
    for shape, colour in BULLETS:
        convert('-size', '11x11', 'xc:none', '+antialias', '-fill', COLOURS[colour],
                *BULLET_SHAPES[shape], out('Bullets', f'{shape}_{colour}.gif'))


# ------------------------------------------------------------------ cursors

SIZE = 32


def rgba_pixels(draw):
    """The 32 by 32 RGBA bytes of a drawing, top row first."""
    run = subprocess.run(['convert', '-size', f'{SIZE}x{SIZE}', 'xc:none', *draw, '-depth', '8', 'rgba:-'],
                         check=True, capture_output=True)
    assert len(run.stdout) == SIZE * SIZE * 4
    return run.stdout


def cursor_file(rgba, hot_x, hot_y):
    """A Windows cursor file of one 32-bit image with its AND mask."""
    rows = [rgba[y * SIZE * 4:(y + 1) * SIZE * 4] for y in range(SIZE)]
    xor = bytearray()
    mask = bytearray()
    for row in reversed(rows):  # bottom-up
        bits = 0
        for x in range(SIZE):
            r, g, b, a = row[x * 4:x * 4 + 4]
            xor += bytes((b, g, r, a))
            bits = (bits << 1) | (1 if a == 0 else 0)
        mask += bits.to_bytes(SIZE // 8, 'big')
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    directory = struct.pack('<HHH', 0, 2, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, hot_x, hot_y, len(image), 6 + 16)
    return directory + entry + image


OUTLINE = ['-stroke', '#000000', '-strokewidth', '1']

CURSORS = {
    # name: (drawing, hot spot)
    'freccia_blu.cur': (['-fill', '#1F4E8C', *OUTLINE,
                         '-draw', 'polygon 1,1 1,22 6,17 10,26 13,25 9,16 16,16'], (1, 1)),
    'freccia_rossa.cur': (['-fill', '#B8442E', *OUTLINE,
                           '-draw', 'polygon 1,1 1,22 6,17 10,26 13,25 9,16 16,16'], (1, 1)),
    'mano.cur': (['-fill', '#FFFFFF', *OUTLINE,
                  '-draw', 'roundrectangle 7,1 11,16 2,2',
                  '-draw', 'roundrectangle 11,8 15,18 2,2',
                  '-draw', 'roundrectangle 15,9 19,19 2,2',
                  '-draw', 'roundrectangle 19,10 23,20 2,2',
                  '-draw', 'roundrectangle 5,14 23,28 4,4',
                  '-stroke', 'none', '-draw', 'rectangle 8,14 22,17'], (9, 1)),
    'mirino.cur': (['-fill', 'none', '-stroke', '#1F4E8C', '-strokewidth', '2',
                    '-draw', 'circle 15,15 15,6', '-draw', 'line 15,1 15,10', '-draw', 'line 15,20 15,29',
                    '-draw', 'line 1,15 10,15', '-draw', 'line 20,15 29,15'], (15, 15)),
    'freccia_verde.cur': (['-fill', '#2F7D4F', *OUTLINE,
                           '-draw', 'polygon 1,1 1,22 6,17 10,26 13,25 9,16 16,16'], (1, 1)),
}


def cursors():
    for name, (draw, (hot_x, hot_y)) in CURSORS.items():
        with open(out('Cursors', name), 'wb') as file:
            file.write(cursor_file(rgba_pixels(draw), hot_x, hot_y))


def main():
    bullets()
    cursors()


if __name__ == '__main__':
    main()
