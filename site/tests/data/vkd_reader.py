#!/usr/bin/env python3
"""Reads a Lumbra project file (".vkd") and prints its fields as JSON.

Written from the file layout alone, as an outside check of the program's
writer: every number is little-endian with no padding; a 16-bit Boolean is
true when non-zero; a colour is an unsigned 32-bit number; a string is its
character count as a 4-byte float followed by that many Windows-1252 bytes
(nothing follows a count that is not above 0).

Page objects: the test double's record, which is the common head of every
object (Filled, Index, Key, Hor, Ver), the box-style record, then a file
name, one link record and a links record.

Usage: vkd_reader.py FILE  (exit status 1 and a message on a damaged file)
"""

import json
import struct
import sys

CURRENT_HEADER = bytes([8, 15, 3, 2, 11, 7])
PREVIOUS_HEADER = bytes([15, 3, 2, 11, 7, 8])


class Damaged(Exception):
    pass


def cp1252(data):
    # The five bytes that Windows-1252 leaves undefined map to the control
    # characters of the same number, as Windows does.
    return "".join(bytes([b]).decode("cp1252", errors="ignore") or chr(b) for b in data)


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise Damaged("read past the end at byte %d" % self.pos)
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def int16(self):
        return struct.unpack("<h", self.take(2))[0]

    def bool16(self):
        return self.int16() != 0

    def int32(self):
        return struct.unpack("<i", self.take(4))[0]

    def colour(self):
        return struct.unpack("<I", self.take(4))[0]

    def string(self):
        count = struct.unpack("<f", self.take(4))[0]
        if not count > 0:
            return ""
        return cp1252(self.take(int(round(count))))

    def font(self):
        return {"name": self.string(), "size": self.int16(),
                "bold": self.bool16(), "italic": self.bool16()}

    def fields(self, layout):
        """layout: (name, kind) pairs, read in order."""
        return {name: getattr(self, kind)() for name, kind in layout}


MAIN_MENU = [("Custom", "bool16"), ("MARGIN", "int32"), ("BorderWidth", "int16"),
             ("BorderColor", "colour"), ("BackColor", "colour"), ("BackOverColor", "colour"),
             ("SwapColor", "bool16"), ("FontColor", "colour"), ("FontOverColor", "colour"),
             ("TransparentColor", "colour"), ("Font", "font"), ("Align", "int16"),
             ("FontStyle", "int16"), ("AntiAlias", "bool16"), ("BackAsImage", "bool16"),
             ("Shape", "int16"), ("Style", "int16"), ("Border", "int16"), ("Light", "int16"),
             ("OneShape", "bool16"), ("Corner", "int16"), ("Gradient", "int16"), ("Height", "int16")]

MENU_LEVEL = [("Custom", "bool16"), ("BorderWidth", "int16"), ("BorderColor", "colour"),
              ("BackColor", "colour"), ("BackOverColor", "colour"), ("FontColor", "colour"),
              ("FontOverColor", "colour"), ("Font", "font"), ("Alpha", "int16"), ("Width", "int16")]

MENU_SUB = [("Enabled", "bool16"), ("Custom", "bool16"), ("LineWidth", "int16"),
            ("LineColor", "colour"), ("BackColor", "colour"), ("BackOverColor", "colour"),
            ("FontColor", "colour"), ("FontOverColor", "colour"), ("Font", "font"),
            ("Bullet", "string")]

LINK_STYLE = [("ActiveColor", "colour"), ("VisitedColor", "colour"), ("OverColor", "colour"),
              ("OverBackColor", "colour"), ("Underline", "bool16"), ("Icon", "string")]

SCROLL_BAR = [("Default", "bool16"), ("Face", "colour"), ("Arrow", "colour"), ("Track", "colour"),
              ("Shadow", "colour"), ("HighLight", "colour"), ("Light3d", "colour"),
              ("DarkShadow", "colour")]

TITLE_BAR = [("Color", "colour"), ("PathColor", "colour"), ("Visible", "bool16"),
             ("PathVisible", "bool16"), ("Font", "font"), ("PathFont", "font"), ("Align", "int16")]

CUSTOM = [("BodyType", "int16"), ("BodyImage", "string"), ("BodyColor", "colour"),
          ("BodyShadow", "bool16"), ("BodyShadowColor", "colour"), ("TopType", "int16"),
          ("TopImage", "string"), ("TopColor", "colour"), ("TopFont", "font"),
          ("TopFontColor", "colour"), ("TopHeight", "int16"), ("TopWidth", "int16"),
          ("MenuType", "int16"), ("MenuImage", "string"), ("MenuColor", "colour"),
          ("MainType", "int16"), ("MainImage", "string"), ("MainColor", "colour"),
          ("BottomType", "int16"), ("BottomImage", "string"), ("BottomColor", "colour"),
          ("BottomFont", "font"), ("BottomFontColor", "colour"), ("BottomHeight", "int16")]

RESERVED_AREA = [("Description", "string"), ("PageToJump", "string"), ("Font", "font"),
                 ("FontColor", "colour"), ("BackColor", "colour"), ("BtnFontColor", "colour"),
                 ("BtnBackColor", "colour"), ("User0", "string"), ("Psw0", "string"),
                 ("User1", "string"), ("Psw1", "string")]

INTRO_PAGE = [("Default", "bool16"), ("Color", "colour"), ("FileName", "string"),
              ("Time", "int16"), ("Width", "int16"), ("Height", "int16"), ("Sound", "string"),
              ("DoLoop", "bool16")] + [pair for n in range(4) for pair in
                                       ((f"LangEnabled{n}", "bool16"), (f"LangFile{n}", "string"))]

BOX_STYLE = [("BackColor", "colour"), ("BorderColor", "colour"), ("BorderWidth", "int16"),
             ("Title", "string"), ("TitleFont", "font"), ("TitleBackColor", "colour"),
             ("TitleForeColor", "colour"), ("TitleAlign", "int16"), ("TitleAsImage", "bool16"),
             ("TitleShape", "int16"), ("TitleStyle", "int16"), ("TitleBorder", "int16"),
             ("TitleLight", "int16"), ("Description", "string"), ("DescriptionFont", "font"),
             ("DescriptionColor", "colour"), ("DescriptionAlign", "int16"),
             ("AlignHorizontal", "int16"), ("AlignVertical", "int16")]

LINK = [("Action", "int32"), ("Data", "string"), ("id", "int16"), ("Description", "string"),
        ("BackgColor", "colour"), ("TextColor", "colour"), ("BorderColor", "colour"),
        ("DoFade", "bool16"), ("TextSize", "int16")]


def read_count(r, smallest_record):
    count = r.int16()
    if count < 0 or count * smallest_record > len(r.data) - r.pos:
        raise Damaged("count %d cannot fit in the bytes left" % count)
    return count


def read_object(r):
    obj = {"ObjType": r.int32()}
    obj.update(r.fields([("Filled", "bool16"), ("Index", "int16"), ("Key", "string"),
                         ("Hor", "int16"), ("Ver", "int16")]))
    obj["Aspect"] = r.fields(BOX_STYLE)
    obj["FileName"] = r.string()
    obj["Link"] = r.fields(LINK)
    obj["Links"] = [r.fields(LINK) for _ in range(read_count(r, 24))]
    return obj


def read_page(r):
    page = r.fields([("Key", "string"), ("Parent", "string"), ("Index", "int16"),
                     ("Title", "string"), ("Child", "bool16"), ("Hidden", "bool16"),
                     ("IsSingle", "bool16")])
    page["Effect"] = r.fields([("Index", "int16"), ("Time", "int16")])
    page.update(r.fields([("Rows", "int16"), ("Cols", "int16"), ("Locked", "bool16")]))
    page["Objects"] = [read_object(r) for _ in range(read_count(r, 4))]
    return page


def read_site(r):
    site = r.fields([("Title", "string"), ("AuthorName", "string"), ("AuthorEmail", "string"),
                     ("Description", "string"), ("Keywords", "string"), ("Note", "string"),
                     ("Icon", "string"), ("MenuType", "int32"), ("ModelPath", "string"),
                     ("ModelColor", "string"), ("ExportFolder", "string"),
                     ("GroupFolder", "string")])
    site["MenuMain"] = r.fields(MAIN_MENU)
    site["MenuLevel"] = r.fields(MENU_LEVEL)
    site["MenuSub"] = r.fields(MENU_SUB)
    site["LinkStyle"] = r.fields(LINK_STYLE)
    site["ScrollBarStyle"] = r.fields(SCROLL_BAR)
    site["PagesTitle"] = r.fields(TITLE_BAR)
    site["Custom"] = r.fields(CUSTOM)
    site.update(r.fields([("FTPAddress", "string"), ("FTPLogin", "string"),
                          ("FTPSavePassword", "bool16")]))
    site["FTPPasswordPresent"] = site["FTPSavePassword"]
    site["FTPPassword"] = r.string() if site["FTPSavePassword"] else ""
    site["PagesLocked"] = r.fields(RESERVED_AREA)
    site["PageIntro"] = r.fields(INTRO_PAGE)
    site["PageHome"] = read_page(r)
    site["Pages"] = [read_page(r) for _ in range(read_count(r, 32))]
    return site


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], "rb") as f:
        data = f.read()
    r = Reader(data)
    try:
        if r.string().encode("latin-1") != CURRENT_HEADER:
            raise Damaged("not a project file of the current layout")
        site = read_site(r)
    except (Damaged, struct.error, UnicodeEncodeError) as e:
        print("damaged: %s" % e, file=sys.stderr)
        return 1
    json.dump({"site": site, "trailing": len(data) - r.pos}, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
