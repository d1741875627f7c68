"""docs/art-sheet.png: every picture of the kit scaled down, with its cell
grid, labels and roles, for review."""
import io

from PIL import Image, ImageDraw

import kit
import mapskin

W = 2000
BG = (36, 38, 42, 255)
CHECKER = ((70, 74, 80, 255), (56, 60, 66, 255))
TEXT = (235, 232, 220, 255)
DIM = (170, 170, 160, 255)
GRID = (255, 220, 120, 150)


def _decode(data):
    return Image.open(io.BytesIO(data)).convert("RGBA")


def _checker(w, h, step=8):
    cols, rows = w // step + 2, h // step + 2
    data = bytes(((x + y) % 2) * 255 for y in range(rows) for x in range(cols))
    mask = Image.frombytes("L", (cols, rows), data).resize((cols * step, rows * step), Image.NEAREST)
    mask = mask.crop((0, 0, w, h))
    return Image.composite(Image.new("RGBA", (w, h), CHECKER[1]), Image.new("RGBA", (w, h), CHECKER[0]), mask)


def _thumb(img, scale):
    w, h = max(1, int(img.width * scale)), max(1, int(img.height * scale))
    t = img.resize((w, h), Image.LANCZOS)
    base = _checker(w, h)
    base.alpha_composite(t)
    return base


class Page:
    def __init__(self):
        self.parts = []
        self.y = 0

    def add(self, img):
        self.parts.append((self.y, img))
        self.y += img.height

    def render(self):
        out = Image.new("RGBA", (W, self.y), BG)
        for y, img in self.parts:
            out.alpha_composite(img, (0, y))
        return out


def _section(title, note, body, legend):
    """A section: a title line, the picture at the left, the legend lines at
    the right in columns."""
    line_h = 14
    cols_x = body.width + 40
    col_w = 460
    per_col = max(1, (max(body.height, 200)) // line_h)
    ncols = max(1, (W - cols_x - 20) // col_w)
    rows_needed = (len(legend) + ncols - 1) // ncols
    per_col = max(per_col, rows_needed)
    h = 50 + max(body.height, per_col * line_h) + 30
    img = Image.new("RGBA", (W, h), BG)
    kit.text(img, (20, 18), title, "sans-bold", 20, TEXT, anchor="lm")
    kit.text(img, (20, 38), note, "sans", 12, DIM, anchor="lm")
    img.alpha_composite(body, (20, 50))
    for i, line in enumerate(legend):
        c, r = divmod(i, per_col)
        kit.text(img, (cols_x + c * col_w, 50 + r * line_h + 6), line, "sans", 11, TEXT, anchor="lm")
    return img


def _grid(img, scale, pitch_x, pitch_y, ox=0, oy=0):
    d = ImageDraw.Draw(img)
    x = ox
    while x * scale <= img.width:
        d.line([(x * scale, 0), (x * scale, img.height)], fill=GRID)
        x += pitch_x
    y = oy
    while y * scale <= img.height:
        d.line([(0, y * scale), (img.width, y * scale)], fill=GRID)
        y += pitch_y


def _label(img, xy, s, size=10):
    kit.text(img, xy, s, "sans-bold", size, (255, 255, 255, 255), anchor="mm", stroke=2, stroke_fill=(0, 0, 0, 255))


def terrain_section(files):
    img = _decode(files["data/gfx/[MapSkin]Normal/terrain.png"])
    s = 0.42
    t = _thumb(img, s)
    _grid(t, s, 167, 167)
    legend = ["cell (c, r) = (167c+1, 167r+1)-(167c+167, 167r+167)", "terrain t: column 6(t/4)+variant, row 3(t mod 4)+weather", ""]
    for ti, name in enumerate(mapskin.TERRAINS):
        for w in range(3):
            if ti == 0 and w:
                continue
            c0, r = 6 * (ti // 4), 3 * (ti % 4) + w
            legend.append("cols %d-%d row %d: %s, %s (variants 0-5)" % (c0, c0 + 5, r, name, mapskin.WEATHERS[w]))
            _label(t, ((c0 * 167 + 30) * s, (r * 167 + 20) * s), "%s %s" % (name[:5], mapskin.WEATHERS[w][0]), 9)
    legend += ["cols 0-5 rows 1-2: river mouths by side k (column k), variant v mod 2 (row 1 + v)",
               "forest, rough, hill, mountain: overlays drawn over the plain base"]
    return _section("terrain.png (2004 x 2004), map skin Normal", "bases fill the hex with one pixel of bleed; overlays are transparent around their shapes", t, legend)


def others_section(files):
    img = _decode(files["data/gfx/[MapSkin]Normal/others.png"])
    s = 0.42
    t = _thumb(img, s)
    _grid(t, s, 167, 167)
    table = kit.load_source("others")
    legend = []
    d = ImageDraw.Draw(t)
    for i, it in enumerate(table["item"]):
        l, top, r, b = mapskin.item_rect(it)
        tag = str(i + 1)
        line = "%s. (%d,%d)-(%d,%d) %s" % (tag, l, top, r, b, it["role"])
        if "same_as" in it:
            line += " [shared with %s]" % it["same_as"]
        legend.append(line)
        if "same_as" not in it:
            d.rectangle([l * s, top * s, r * s - 1, b * s - 1], outline=(120, 200, 255, 160))
            _label(t, ((l + 14) * s + 4, (top + 14) * s + 4), tag, 8)
    return _section("others.png (2016 x 2004), map skin Normal",
                    "numbered rectangles; overlaps: mark bit 1 = tutorial marker, mark bit 24 = fog, marks 30-31 = city markers",
                    t, legend)


def simple_section(files, path, title, note, scale, pitch=None, labels=(), legend=()):
    img = _decode(files[path])
    t = _thumb(img, scale)
    if pitch:
        _grid(t, scale, *pitch)
    for (x, y, s) in labels:
        _label(t, (x * scale, y * scale), s, 9)
    return _section(title, note, t, list(legend))


def units_section(files):
    src = kit.load_source("units")
    sym = src["symbols"]
    labels, legend = [], []
    for e in sym["land"]:
        legend.append("x %d: %s (types %s), divisions rows 0-400%s" % (
            e["x"], e["name"], "/".join(str(t) for t in e["types"]),
            ", corps rows 500-900" if len(e["types"]) > 1 else ""))
        labels.append((e["x"] + 64, 12, e["name"][:6]))
    for e in sym["air"]:
        legend.append("x %d: type %d %s, rows (level - 1) x 100" % (e["x"], e["type"], e["name"]))
        labels.append((e["x"] + 64, 12, e["name"][:6]))
    for e in sym["naval"]:
        t = e["type"]
        x, y = ((t - 40) // 5 + 3) * 128, ((t - 40) % 5) * 100 + 500
        legend.append("(%d, %d): type %d %s" % (x, y, t, e["name"]))
        labels.append((x + 64, y + 12, str(t)))
    legend.append("(%d, %d): %s" % (*sym["harbour"]["at"], sym["harbour"]["name"]))
    legend.append("(%d, %d): %s" % (*sym["unidentified"]["at"], sym["unidentified"]["name"]))
    for b in sym["backgrounds"]:
        legend.append("(%d, %d): %s (tinted with the country colour)" % (*b["at"], b["name"]))
    return simple_section(files, "data/gfx/[UnitsSkin]Counters/units.png", "units.png (1024 x 1000), unit skin Counters",
                          "cells of 128 x 100; levels shown by pips", 0.55, (128, 100), labels, legend)


def info_section(files):
    src = kit.load_source("units")
    legend = []
    for name, m in src["markers"].items():
        if name == "size_symbols":
            continue
        legend.append("%s: (%d, %d) %d x %d, %d frame(s) downwards" % (name, *m["rect"], m["frames"]))
    legend.append("size symbols by index: " + " ".join(src["markers"]["size_symbols"]))
    return simple_section(files, "data/gfx/[UnitsSkin]Counters/info.png", "info.png (512 x 256), unit markers",
                          "a blinking marker's second frame lies directly below its first", 2.0, None, (), legend)


def flags_section(files):
    names = sorted(p for p in files if p.startswith("data/gfx/Flags/"))
    cols = 11
    cw, ch = 150, 150
    rows = (len(names) + cols - 1) // cols
    body = Image.new("RGBA", (cols * cw, rows * ch), BG)
    for i, p in enumerate(names):
        img = _decode(files[p])
        x, y = (i % cols) * cw, (i // cols) * ch
        body.alpha_composite(_thumb(img, 1.0), (x, y))
        d = ImageDraw.Draw(body)
        d.rectangle([x, y, x + 127, y + 84], outline=GRID)
        d.rectangle([x, y + 90, x + 37, y + 127], outline=GRID)
        kit.text(body, (x + 64, y + 138), p.rsplit("/", 1)[1][:-4][:20], "sans", 10, TEXT)
    legend = ["flag: (0,0)-(128,85)", "roundel: (0,90)-(38,128)", "one picture per country of Europe1939",
              "unknown.png: a country without its own"]
    return _section("Flags (128 x 128 each)", "data/gfx/Flags/<country name>.png", body, legend)


def explosions_section(files):
    src = kit.load_source("explosions")
    legend = ["row %d: %s" % (k["row"], k["role"]) for k in src["kind"]]
    legend.append("26 frames of 64 x 64, left to right")
    return simple_section(files, "data/gfx/explosions.png", "explosions.png (1664 x 576)",
                          "drawn at (48, 56) of the hex cell", 0.9, (64, 64), (), legend)


def gui_section(files):
    import gui
    img = _decode(files["data/gfx/GUI.png"])
    src = kit.load_source("gui")
    crop = img.crop((0, 1880, 530, 2048))
    s = 2.0
    t = _thumb(crop, s)
    d = ImageDraw.Draw(t)
    legend = []
    n = 0
    for g in src["group"]:
        l, top, r, b = gui.group_box(g)
        n += 1
        legend.append("%d. (%d,%d)-(%d,%d) %s" % (n, l, top, r, b, g["role"]))
        if top >= 1880 and r <= 530:
            for (x0, y0, x1, y1) in gui.group_rects(g):
                d.rectangle([x0 * s, (y0 - 1880) * s, x1 * s - 1, (y1 - 1880) * s - 1], outline=(120, 200, 255, 140))
            _label(t, ((l + 4) * s, (top - 1880 + 4) * s), str(n), 9)
    others = Image.new("RGBA", (t.width, 180), BG)
    for i, key in enumerate(("caption", "frame1", "broken")):
        box = {"caption": (17, 269, 241, 287), "frame1": (1130, 370, 1220, 460), "broken": (1237, 510, 1401, 673)}[key]
        th = _thumb(img.crop(box), 1.0)
        others.alpha_composite(th, (10 + i * 300, 10))
    body = Image.new("RGBA", (t.width, t.height + others.height), BG)
    body.alpha_composite(t)
    body.alpha_composite(others, (0, t.height))
    return _section("GUI.png (2048 x 2048)", "the corner (0,1880)-(530,2048) at 2x; below: caption, frame style 1, broken railroad",
                    body, legend)


def misc_section(files):
    paths = ["data/gfx/[MapSkin]Normal/eyecandies.png", "data/gfx/cur.png", "data/gfx/console.png",
             "data/gfx/logof.png", "data/gfx/logog.png", "data/gfx/Units images/default.png"]
    paths += sorted(p for p in files if p.startswith("data/gfx/wallpaper_"))
    x, y, row_h = 0, 0, 0
    placed = []
    for p in paths:
        img = _decode(files[p])
        s = min(1.0, 300.0 / img.width)
        t = _thumb(img, s)
        if x + t.width > 1500:
            x, y = 0, y + row_h + 24
            row_h = 0
        placed.append((x, y, t, p))
        x += t.width + 16
        row_h = max(row_h, t.height)
    body = Image.new("RGBA", (1500, y + row_h + 24), BG)
    for x, y, t, p in placed:
        body.alpha_composite(t, (x, y))
        kit.text(body, (x, y + t.height + 10), p.replace("data/gfx/", ""), "sans", 10, TEXT, anchor="lm")
    src = kit.load_source("eyecandies")
    legend = ["eyecandies.png: column %d %s (rows fair, snow, mud)" % (i, d["name"]) for i, d in enumerate(src["decoration"])]
    legend += ["wallpapers 1024 x 768, logos 600 x 400"]
    return _section("Decorations and screens", "placeholders until the menus and panels are drawn", body, legend)


def art_sheet(files):
    page = Page()
    head = Image.new("RGBA", (W, 60), BG)
    kit.text(head, (20, 30), "Voskara art sheet: every picture of tools/art, scaled down, with its grid and roles",
             "sans-bold", 24, TEXT, anchor="lm")
    page.add(head)
    for sec in (terrain_section(files), others_section(files), units_section(files), info_section(files),
                flags_section(files), explosions_section(files), gui_section(files), misc_section(files)):
        page.add(sec)
    return page.render()
