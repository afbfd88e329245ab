#!/usr/bin/env python3
"""Draws the pictures that ship in data/ and writes the models' colour files.

    tools/make-program-pictures.py            # rewrite them all

Writes, with ImageMagick's "convert":
  data/res/       menu arrows, sub-menu separator, e-mail icon, slide-show
                  buttons, the two page-transition sample pictures;
  data/Flags/     a few language flags for the intro page;
  data/Models/... each colour variant's pictures and its "model.css" (made
                  from tools/model-styles/<model>.css), and the custom
                  model's drop-down arrow.
The previews ("QxPrev.jpg") come from tools/make-model-previews.py.
Run it again after changing a colour or a style; the output is the same for
the same input, so the committed files only change when the drawing does.
"""

import colorsys
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, 'data')
RES = os.path.join(DATA, 'res')
STYLES = os.path.join(ROOT, 'tools', 'model-styles')
CUSTOM_MODEL = 'Modello personalizzato'

# Menu type folder, model path, style file, the model's own arrow colour for
# its drop-down levels, and its colour variants.
MODELS = [
    ('Vertical', 'Moderni/Essenziale', 'essenziale', '#555555', ['#2E6DA4', '#2F7D4F', '#A3402D']),
    ('Vertical', 'Moderni/Lavagna', 'lavagna', '#CFCFCF', ['#E08A1E', '#2FA3C7', '#C74B7A']),
    ('Horizontal', 'Moderni/Orizzonte', 'orizzonte', '#555555', ['#1F5F8B', '#6B3FA0', '#2F7D6D']),
    ('Horizontal', 'Moderni/Carta', 'carta', '#555555', ['#B8442E', '#34495E', '#8A6D1E']),
]


def convert(*args):
    subprocess.run(['convert', *args], check=True)


def out(*parts):
    path = os.path.join(*parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


# ------------------------------------------------------------------ colours

def rgb(hex_colour):
    h = hex_colour.lstrip('#')
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def hex_of(r, g, b):
    return '#%02X%02X%02X' % tuple(max(0, min(255, round(c * 255))) for c in (r, g, b))


def shade(hex_colour, lightness_factor=1.0, saturation_factor=1.0, lightness=None):
    h, l, s = colorsys.rgb_to_hls(*rgb(hex_colour))
    l = lightness if lightness is not None else min(1.0, l * lightness_factor)
    return hex_of(*colorsys.hls_to_rgb(h, l, min(1.0, s * saturation_factor)))


def mix(a, b, t):
    ca, cb = rgb(a), rgb(b)
    return hex_of(*(x + (y - x) * t for x, y in zip(ca, cb)))


def palette(accent):
    return {
        'ACCENT': accent,
        'ACCENT_DARK': shade(accent, 0.72),
        'ACCENT_DEEP': shade(accent, 0.5),
        'ACCENT_LIGHT': mix(accent, '#FFFFFF', 0.82),
        'ACCENT_PALE': mix(accent, '#FFFFFF', 0.93),
    }


# ----------------------------------------------------------------- drawings

def arrow(path, colour, width=8, height=9):
    convert('-size', f'{width}x{height}', 'xc:none', '+antialias', '-fill', colour,
            '-draw', f'polygon 2,1 {width - 3},{height // 2} 2,{height - 2}', path)


def separator(path):
    convert('-size', '7x2', 'xc:none', '-fill', '#C8C8C8', '-draw', 'line 3,0 3,1', path)


def email_icon(path):
    convert('-size', '17x14', 'xc:none', '+antialias',
            '-fill', '#FFFFFF', '-stroke', '#6A6A6A', '-draw', 'rectangle 1,2 15,12',
            '-fill', 'none', '-draw', 'polyline 1,2 8,8 15,2',
            '-draw', 'line 1,12 6,7', '-draw', 'line 15,12 10,7', path)


def slide_button(path, glyph):
    base = ['-size', '15x15', 'xc:none', '-fill', '#3A3F47', '-draw', 'roundrectangle 0,0 14,14 3,3',
            '-fill', '#FFFFFF', '-stroke', 'none']
    convert(*base, *glyph, path)


SLIDE_BUTTONS = {
    # Previous and next carry a bar at the end they skip to, so that next
    # is not taken for play.
    'SS_Prev.gif': ['-draw', 'rectangle 3,3 4,11', '-draw', 'polygon 11,3 5,7 11,11'],
    'SS_Next.gif': ['-draw', 'polygon 4,3 10,7 4,11', '-draw', 'rectangle 11,3 12,11'],
    'SS_Play.gif': ['-draw', 'polygon 5,3 11,7 5,11'],
    'SS_Pause.gif': ['-draw', 'rectangle 4,3 6,11', '-draw', 'rectangle 9,3 11,11'],
    'SS_Close.gif': ['-stroke', '#FFFFFF', '-strokewidth', '2', '-draw', 'line 4,4 10,10',
                     '-draw', 'line 10,4 4,10'],
    'SS_FullScreen.gif': ['-fill', 'none', '-stroke', '#FFFFFF', '-draw', 'rectangle 3,4 11,10',
                          '-fill', '#FFFFFF', '-draw', 'rectangle 3,4 11,5'],
}


def sample_picture(path, sky_top, sky_bottom, hill_near, hill_far, sun):
    convert('-size', '320x240', f'gradient:{sky_top}-{sky_bottom}',
            '-fill', sun, '-draw', 'circle 238,70 238,96',
            '-fill', hill_far, '-draw', 'ellipse 80,250 190,95 0,360',
            '-fill', hill_near, '-draw', 'ellipse 260,270 210,105 0,360',
            '-strip', '-quality', '88', path)


def flag(path, *draw):
    convert('-size', '30x20', 'xc:white', '+antialias', *draw,
            '-fill', 'none', '-stroke', '#7F7F7F', '-draw', 'rectangle 0,0 29,19', path)


def flags():
    folder = os.path.join(DATA, 'Flags')
    flag(out(folder, 'italiano.gif'), '-fill', '#009246', '-draw', 'rectangle 0,0 9,19',
         '-fill', '#CE2B37', '-draw', 'rectangle 20,0 29,19')
    flag(out(folder, 'francese.gif'), '-fill', '#0055A4', '-draw', 'rectangle 0,0 9,19',
         '-fill', '#EF4135', '-draw', 'rectangle 20,0 29,19')
    flag(out(folder, 'tedesco.gif'), '-fill', '#000000', '-draw', 'rectangle 0,0 29,6',
         '-fill', '#DD0000', '-draw', 'rectangle 0,7 29,12', '-fill', '#FFCE00', '-draw', 'rectangle 0,13 29,19')
    flag(out(folder, 'spagnolo.gif'), '-fill', '#AA151B', '-draw', 'rectangle 0,0 29,4',
         '-fill', '#F1BF00', '-draw', 'rectangle 0,5 29,14', '-fill', '#AA151B', '-draw', 'rectangle 0,15 29,19')
    flag(out(folder, 'inglese.gif'), '-fill', '#012169', '-draw', 'rectangle 0,0 29,19',
         '-stroke', '#FFFFFF', '-strokewidth', '4', '-draw', 'line 0,0 29,19', '-draw', 'line 29,0 0,19',
         '-stroke', '#C8102E', '-strokewidth', '1.5', '-draw', 'line 0,0 29,19', '-draw', 'line 29,0 0,19',
         '-stroke', '#FFFFFF', '-strokewidth', '6', '-draw', 'line 15,0 15,19', '-draw', 'line 0,10 29,10',
         '-stroke', '#C8102E', '-strokewidth', '3', '-draw', 'line 15,0 15,19', '-draw', 'line 0,10 29,10',
         '-stroke', 'none')


# ------------------------------------------------------------ model colours

def essenziale(folder, p):
    convert('-size', '120x960', f'gradient:{p["ACCENT"]}-{p["ACCENT_DEEP"]}', '-rotate', '-90',
            '-fill', '#FFFFFF10', '-draw', 'circle 860,20 860,150',
            '-fill', '#FFFFFF0C', '-draw', 'circle 760,120 760,190',
            '-strip', '-quality', '90', out(folder, 'top.jpg'))


def lavagna(folder, p):
    convert('-size', '200x4', f'gradient:{p["ACCENT"]}-{p["ACCENT_DARK"]}', '-rotate', '0',
            out(folder, 'accent.gif'))


def orizzonte(folder, p):
    convert('-size', '160x1600', f'gradient:{p["ACCENT"]}-{p["ACCENT_DEEP"]}', '-rotate', '-90',
            '-fill', '#FFFFFF0E', '-draw', 'ellipse 1250,160 420,120 0,360',
            '-fill', '#FFFFFF0A', '-draw', 'ellipse 380,-10 360,90 0,360',
            '-strip', '-quality', '90', out(folder, 'top.jpg'))


def carta(folder, p):
    convert('-size', '12x12', f'xc:{p["ACCENT_PALE"]}', '-fill', mix(p['ACCENT'], '#FFFFFF', 0.86),
            '-draw', 'point 2,2', '-draw', 'point 8,8', out(folder, 'bg.gif'))


DRAWINGS = {'essenziale': essenziale, 'lavagna': lavagna, 'orizzonte': orizzonte, 'carta': carta}


def model_css(style, p):
    with open(os.path.join(STYLES, style + '.css'), encoding='ascii') as f:
        text = f.read()
    for key in sorted(p, key=len, reverse=True):
        text = text.replace('@' + key + '@', p[key])
    return text


def model_variants():
    for menu_type, model_path, style, arrow_colour, variants in MODELS:
        for accent in variants:
            folder = os.path.join(DATA, 'Models', menu_type, *model_path.split('/'), accent)
            p = palette(accent)
            DRAWINGS[style](folder, p)
            arrow(out(folder, 'ar_menu0.gif'), arrow_colour)
            with open(out(folder, 'model.css'), 'w', encoding='ascii', newline='\r\n') as f:
                f.write(model_css(style, p))
    for menu_type in ('Vertical', 'Horizontal'):
        arrow(out(DATA, 'Models', menu_type, CUSTOM_MODEL, 'ar_menu0.gif'), '#555555')


def program_res():
    arrow(out(RES, 'ar_menu.gif'), '#8A8A8A')
    arrow(out(RES, 'ar_menu0.gif'), '#555555')
    separator(out(RES, 'mnuline.gif'))
    email_icon(out(RES, 'qx_email.gif'))
    for name, glyph in SLIDE_BUTTONS.items():
        slide_button(out(RES, name), glyph)
    sample_picture(out(RES, 'QxPv0.jpg'), '#6FA8DC', '#DCEBF7', '#4E7D3A', '#7FA86A', '#FFF2B0')
    sample_picture(out(RES, 'QxPv1.jpg'), '#F3A35C', '#FCE3C4', '#6B4A3A', '#9C6E55', '#FFFFFF')


def main():
    program_res()
    flags()
    model_variants()
    return 0


if __name__ == '__main__':
    sys.exit(main())
