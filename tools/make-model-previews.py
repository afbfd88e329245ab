#!/usr/bin/env python3
"""Renders the models' preview pictures ("QxPrev.jpg") with headless Chromium.

    tools/make-model-previews.py [--keep DIR]

For every model and colour variant under data/Models it fills the model's
template the way the site build does (head block, style sheet, menu table,
"arrays.js", "settings.js", one page with two boxes), copies the variant's
files and the site script next to it, takes a screenshot and shrinks it to
the size of the model chooser's preview.  The model's own preview is its
first variant's.  With --keep the sample sites stay in DIR for a look in a
browser; otherwise they go to a temporary folder that is removed.
Run tools/make-program-pictures.py first: the variants' files come from it.
"""

import argparse
import configparser
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, 'data')
MODELS = os.path.join(DATA, 'Models')
RES = os.path.join(DATA, 'res')
CUSTOM_MODEL = 'Modello personalizzato'
PREVIEW_SIZE = '308x245'       # the model chooser's picture box
SCREEN = (1024, 815)           # same proportions, a common window
CRLF = '\r\n'

MENU = [  # title, target, kind: page or level (with its entries)
    ('Home Page', 'home.html', None),
    ('Chi siamo', 'pg001.html', None),
    ('Prodotti', 'pg003.html', [('Novit\u00e0', 'pg003.html', 0), ('Catalogo', 'pg004.html', 0),
                               ('Accessori', '', 1)]),
    ('Servizi', 'pg006.html', [('Assistenza', 'pg006.html', 0), ('Consulenza', 'pg007.html', 0)]),
    ('Contatti', 'pg008.html', None),
]
SUB_LEVEL = ('arMenu1_3', [('Borse', 'pg005.html', 0), ('Cinture', 'pg009.html', 0)])

TEXT_BOX = ('<div style="font: 10pt Verdana, Arial, sans-serif; color:#333333; line-height: 1.5">'
            '<b style="font-size: 12pt">Benvenuti nel nostro sito</b><br><br>'
            'Da oltre vent\'anni realizziamo prodotti artigianali con materiali scelti e '
            'lavorazioni curate in ogni dettaglio. In queste pagine trovate il catalogo, '
            'le novit\u00e0 della stagione e tutti i servizi dedicati ai clienti.<br><br>'
            'Per informazioni, preventivi e appuntamenti potete scriverci o passare a '
            'trovarci in negozio: saremo lieti di accogliervi.</div>')
IMAGE_BOX = '<img src="images/qxpv0.jpg" width="{w}" height="{h}" border="0" style="border-radius: 3px">'


def read_settings(model_folder):
    ini = configparser.ConfigParser(interpolation=None)
    ini.optionxform = str
    path = os.path.join(model_folder, 'Settings.ini')
    if os.path.exists(path):
        ini.read(path, encoding='cp1252')

    def get(section, key, default):
        value = ini.get(section, key, fallback='').strip() if ini.has_section(section) else ''
        return value or default
    return get


def main_css(get, menu_type):
    width = 120
    return (f'#qxTitle{CRLF}{{font: bold 10pt Arial; color:#000000; ; margin-bottom: 5px}}{CRLF}'
            f'.mainMenu{CRLF}{{position: relative; cursor:hand; width:{width}px;padding:3px; '
            f'background-color: {get("Main Menu", "BackCol", "")};font:{get("Main Menu", "FntSize", "8")}pt '
            f'{get("Main Menu", "FntName", "Arial")}; color:{get("Main Menu", "FntCol", "#000000")}; '
            f'text-align:left; }}{CRLF}'
            f'.footer, a.footer:hover, a.footer:visited, a.footer:link{CRLF}'
            f'{{font: {get("Footer", "FntSize", "8")}pt {get("Footer", "FntName", "Arial")}{CRLF}'
            f'; text-decoration: none; color:{get("Footer", "FntCol", "#000000")};}}{CRLF}'
            f'#qxToolTip{CRLF}{{position:absolute; visibility:hide; z-index:200}}{CRLF}')


def settings_js(get, menu_type):
    main = [f'mainFntCol = "{get("Main Menu", "FntCol", "#000000")}";',
            f'mainFntOverCol = "{get("Main Menu", "FntOverCol", "#000000")}";',
            f'mainBackCol = "{get("Main Menu", "BackCol", "")}";',
            f'mainOverCol = "{get("Main Menu", "BackOverCol", "")}";']
    level = [f'menuType = {menu_type};', f'menuWidth = {get("Level Menu", "Width", "120")};',
             'childOverTop = 0;', 'childOverLeft = 1;', 'secondsVisible = 1;',
             f'borWid = {get("Level Menu", "BorWid", "1")};',
             f'borCol = "{get("Level Menu", "BorCol", "#000000")}";',
             f'fntCol = "{get("Level Menu", "FntCol", "#000000")}";',
             f'fntOverCol = "{get("Level Menu", "FntOverCol", "#FFFFFF")}";',
             f'backCol = "{get("Level Menu", "BackCol", "#FFFFFF")}";',
             f'overCol = "{get("Level Menu", "BackOverCol", "#000000")}";',
             f'fntSiz = "{get("Level Menu", "FntSize", "8")}pt";', 'fntSty = "normal";',
             'fntWeight = "normal";', f'fntFam = "{get("Level Menu", "FntName", "Arial")}";',
             f'opacity = {get("Level Menu", "Alpha", "95")};', 'imgSrc = "images/ar_menu0.gif";']
    return CRLF.join(main) + CRLF + CRLF.join(level) + CRLF


def arrays_js():
    def block(name, entries):
        lines = [f'"{t}","{target}",{flag},' for t, target, flag in entries]
        lines[-1] = lines[-1][:-1]
        return f'{name} = new Array({CRLF}' + CRLF.join(lines) + f'{CRLF}){CRLF}'
    text, level = '', 0
    for _, _, entries in MENU:
        if entries:
            level += 1
            text += block(f'arMenu{level}', entries) + CRLF
    return text + block(*SUB_LEVEL) + CRLF


def menu_html(menu_type, span):
    lines = ['', f'<table cellspacing="0" cellpadding="0" width="{span + (len(MENU) if menu_type else 1) * 120}">']
    if menu_type:
        lines += ['   <tr>', f'      <td width="{span}"></td>']
    height = '' if menu_type else ' height="0" valign="top"'
    level = 0
    for i, (title, target, entries) in enumerate(MENU, 1):
        if entries:
            level += 1
            attrs = (f' id="ID_elmenu{level}" onclick="javascript:window.location=\'{target}\';"'
                     f' onmouseover="popUp(\'elmenu{level}\',event)" onmouseout="popDown(\'elmenu{level}\')"')
            content = ('<img src="images/ar_menu.gif" border="0" vspace="3" align="right">' if not menu_type
                       else '') + title
        else:
            attrs = (f' id="ID_elpage{i}" onclick="javascript:window.location=\'{target}\';"'
                     f' onmouseover="chgPageStl(1,{i})" onmouseout="chgPageStl(0,{i})"')
            content = title
        if not menu_type:
            lines += ['   <tr>', f'      <td width="{span}"{height}></td>']
        lines += [f'      <td width="120"{height}>', f'<div class="mainMenu"{attrs}>{content}</div>', '      </td>']
        if not menu_type:
            lines.append('   </tr>')
    if menu_type:
        lines.append('   </tr>')
    lines.append('</table>')
    return CRLF.join(lines) + CRLF


def head_block():
    lines = ['<meta http-equiv="content-type" content="text/html; charset=iso-8859-1">',
             '<meta name="generator" content="Lumbra">', '',
             '<link rel="stylesheet" href="res/main.css">',
             '<script type="text/javascript" src="res/settings.js"></script>',
             '<script type="text/javascript" src="res/arrays.js"></script>',
             '<script type="text/javascript" src="res/engine.js"></script>']
    return CRLF + ''.join(('   ' + l if l else '') + CRLF for l in lines)


def page_content(width):
    col = round((width - 10) / 2)
    img_w, img_h = col - 2, round((col - 2) * 0.75)
    boxes = [(0, 0, col, 260, TEXT_BOX), (col + 10, 0, col, img_h, IMAGE_BOX.format(w=img_w, h=img_h))]
    area = max(260, img_h) + 10
    html = f'{CRLF}<div align="left" id="qxTitle" style="width:{width}">Chi siamo</div>{CRLF}'
    html += f'<div style="height:{area}px; width:{width}px; position: relative">{CRLF}<div id="qxToolTip"></div>{CRLF}{CRLF}'
    for n, (left, top, w, h, inner) in enumerate(boxes):
        html += (f'<div id="0_0{n}" style="position: absolute; overflow: hidden; height:{h}px; width:{w}px; '
                 f'top: {top}px; left: {left}px;">{CRLF}{inner}{CRLF}</div>{CRLF}{CRLF}')
    return html + f'{CRLF}</div>{CRLF}'


def custom_placeholders(template, menu_type):
    top_width = 776
    body = [(' [QX_BODY_BG]', ' bgcolor="#FFFFFF"'), (' [QX_BODY_SHADOW]', ''),
            (' [QX_TOP_BG]', ' bgcolor="#C0C0C0"'),
            ('[QX_TOP_CONTENT]', '   <blockquote>   <span style="color:#000000; font:16pt Tahoma;">[QX_TITLE]</span>   </blockquote>'),
            (' [QX_TOP_HEIGHT]', ' height="100"'), (' [QX_TOP_WIDTH]', f' width="{top_width}"'),
            (' [QX_MENU_BG]', ' bgcolor="#C0C0C0"'), (' [QX_MAIN_BG]', ' bgcolor="#FFFFFF"'),
            (' [QX_MAIN_WIDTH]', f' width="{top_width - 130}"'), (' [QX_BOTTOM_BG]', ' bgcolor="#C0C0C0"'),
            (' [QX_BOTTOM_HEIGHT]', ' height="20"'), (' [QX_BOTTOM_FONT]', ' style="color:#000000; font:8pt Tahoma;"')]
    for key, value in body:
        template = template.replace(key, value)
    widths = (top_width - 20, 5) if menu_type else (top_width - 145, 5)
    return template, widths


def build_sample(model_folder, variant, menu_type, site):
    custom = os.path.basename(model_folder) == CUSTOM_MODEL
    os.makedirs(os.path.join(site, 'images'), exist_ok=True)
    os.makedirs(os.path.join(site, 'res'), exist_ok=True)
    with open(os.path.join(model_folder, 'index.html'), encoding='cp1252', newline='') as f:
        template = f.read()
    get = read_settings('' if custom else model_folder)
    if custom:
        template, (width, span) = custom_placeholders(template, menu_type)
    else:
        width = int(get('Model', 'ContentWidth', '776'))
        span = int(get('Model', 'MenuSpan', '0'))
    template = template.replace('[QX_TITLE]', 'Bottega Aurora')
    template = template.replace('[QX_NOTE]', '<span class="footer">&copy; Bottega Aurora - Via dei Mille 12, Bologna</span>')
    template = template.replace('[QX_EMAIL]', '<a class="footer" href="mailto:info@example.com">'
                                '<img src="images/qx_email.gif" width="17" height="14" border="0"> info@example.com</a>')
    head = template.lower().find('<head>') + len('<head>')
    template = template[:head] + head_block() + template[head:]
    template = template.replace('[QX_MENU]', menu_html(menu_type, span))
    page = template.replace('[QX_CONTENT]', page_content(width))

    def write(name, text):
        with open(os.path.join(site, name), 'w', encoding='cp1252', newline='') as f:
            f.write(text + CRLF)
    write('res/main.css', main_css(get, menu_type))
    write('res/settings.js', settings_js(get, menu_type))
    write('res/arrays.js', arrays_js())
    write('pg001.html', page)
    source = os.path.join(model_folder, variant) if variant else model_folder
    for name in os.listdir(source):
        if os.path.isfile(os.path.join(source, name)) and name != 'QxPrev.jpg' and name != 'index.html':
            shutil.copy(os.path.join(source, name), os.path.join(site, 'images', name.lower()))
    for name, folder in (('engine.js', 'res'), ('ar_menu.gif', 'images'), ('qx_email.gif', 'images'),
                         ('QxPv0.jpg', 'images')):
        shutil.copy(os.path.join(RES, name), os.path.join(site, folder, name.lower()))
    return os.path.join(site, 'pg001.html')


def screenshot(page, picture):
    profile = tempfile.mkdtemp()
    try:
        subprocess.run(['chromium', '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic',
                        '--no-first-run', '--disable-background-networking', '--disable-component-update',
                        '--disable-sync', '--hide-scrollbars', f'--user-data-dir={profile}',
                        f'--screenshot={picture}', f'--window-size={SCREEN[0]},{SCREEN[1]}',
                        'file://' + page], check=True, capture_output=True, timeout=60)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def shrink(png, jpg):
    subprocess.run(['convert', png, '-resize', PREVIEW_SIZE + '!', '-strip', '-quality', '90', jpg], check=True)


def models():
    for menu_type, kind in ((0, 'Vertical'), (1, 'Horizontal')):
        base = os.path.join(MODELS, kind)
        for folder, subfolders, files in sorted(os.walk(base)):
            if 'index.html' in files:
                yield menu_type, folder, sorted(d for d in subfolders if d.startswith('#'))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--keep', help='folder that keeps the sample sites')
    args = parser.parse_args()
    work = args.keep or tempfile.mkdtemp()
    try:
        for menu_type, folder, variants in models():
            for variant in variants or ['']:
                name = os.path.relpath(os.path.join(folder, variant), MODELS).replace(os.sep, '_')
                site = os.path.join(work, name.replace('#', '').replace(' ', '_'))
                page = build_sample(folder, variant, menu_type, site)
                png = os.path.join(site, 'shot.png')
                screenshot(page, png)
                shrink(png, os.path.join(folder, variant, 'QxPrev.jpg'))
                print(os.path.relpath(os.path.join(folder, variant, 'QxPrev.jpg'), ROOT))
            if variants:
                shutil.copy(os.path.join(folder, variants[0], 'QxPrev.jpg'), os.path.join(folder, 'QxPrev.jpg'))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
