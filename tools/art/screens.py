"""The front end's pictures: cursor, console, the two logos, the six
wallpapers and the default unit picture. The wallpapers and the game's logo
are drawn over Europe1939's own map (its map file, read here), in the tones
of an old campaign map."""
import io
import math
import os
import re
import struct

import cairo
from PIL import Image

import kit
from mapskin import star


def cursor_png():
    c = kit.Canvas(32, 32)
    ctx = c.ctx
    ctx.move_to(2, 2)
    ctx.line_to(2, 24)
    ctx.line_to(8, 19)
    ctx.line_to(12, 28)
    ctx.line_to(16, 26)
    ctx.line_to(12, 17)
    ctx.line_to(20, 17)
    ctx.close_path()
    kit.set_colour(ctx, kit.col("ui", "brass_light"))
    ctx.fill_preserve()
    ctx.set_line_width(1.5)
    kit.set_colour(ctx, kit.col("ui", "ink"))
    ctx.stroke()
    return c.image()


def console_png():
    c = kit.Canvas(1024, 24)
    ctx = c.ctx
    g = cairo.LinearGradient(0, 0, 0, 24)
    g.add_color_stop_rgba(0, 0.05, 0.06, 0.07, 0.85)
    g.add_color_stop_rgba(1, 0.12, 0.14, 0.16, 0.85)
    ctx.rectangle(0, 0, 1024, 24)
    ctx.set_source(g)
    ctx.fill()
    ctx.move_to(0, 23.5)
    ctx.line_to(1024, 23.5)
    ctx.set_line_width(1.0)
    kit.set_colour(ctx, kit.col("ui", "brass"))
    ctx.stroke()
    return c.image()


def _backdrop(w, h, key, base_a, base_b):
    """A dark gradient with a faint hex grid, seeded per picture."""
    c = kit.Canvas(w, h)
    ctx = c.ctx
    g = cairo.LinearGradient(0, 0, w * 0.3, h)
    g.add_color_stop_rgba(0, *base_a)
    g.add_color_stop_rgba(1, *base_b)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(g)
    ctx.fill()
    ctx.set_line_width(1.0)
    kit.set_colour(ctx, (1, 1, 1, 0.05))
    s = 0.5
    for col in range(-1, int(w / (83 * s)) + 2):
        for row in range(-1, int(h / (98 * s)) + 2):
            ox = col * 83 * s
            oy = row * 98 * s + (49 * s if col % 2 == 0 else 0)
            kit.hex_path(ctx, ox - 30 * s, oy - 36 * s, scale=s)
            ctx.stroke()
    r = kit.rng("backdrop", key)
    for _ in range(5):
        x, y = r.uniform(0, w), r.uniform(0, h)
        rad = r.uniform(120, 300)
        gr = cairo.RadialGradient(x, y, 0, x, y, rad)
        gr.add_color_stop_rgba(0, 1, 0.9, 0.6, 0.06)
        gr.add_color_stop_rgba(1, 1, 0.9, 0.6, 0.0)
        ctx.arc(x, y, rad, 0, 2 * math.pi)
        ctx.set_source(gr)
        ctx.fill()
    return c


WALLPAPERS = [
    ("wallpaper_main.png", "Voskara", "Europe at war, 1939"),
    ("wallpaper_preferences.png", "Voskara", "Preferences"),
    ("wallpaper_scenario.png", "Voskara", "Scenarios"),
    ("wallpaper_scenariosettings.png", "Voskara", "Scenario settings"),
    ("wallpaper_loading.png", "Voskara", "Loading"),
    ("wallpaper_pause.png", "Voskara", "Paused"),
]

# The wallpapers under the scenario screens, whose frames cover the title band.
COMPACT_TITLE = ("wallpaper_scenario.png", "wallpaper_scenariosettings.png")

# Per wallpaper: the map's scale, the map pixel at the picture's centre, the
# tone (0 old paper, 1 night) and where the compass rose stands (None: none).
VIEWS = {
    "wallpaper_main.png": (0.16, (4300, 3600), 0, (820, 560)),
    "wallpaper_preferences.png": (0.11, (4100, 3900), 1, None),
    "wallpaper_scenario.png": (0.13, (3900, 3500), 0, None),
    "wallpaper_scenariosettings.png": (0.22, (4000, 3400), 0, None),
    "wallpaper_loading.png": (0.30, (4250, 3450), 0, (900, 640)),
    "wallpaper_pause.png": (0.18, (4300, 3700), 1, None),
}

_MAP = None


def europe_map():
    """Width, height and (terrain, controller) per hex of Europe1939's map."""
    global _MAP
    if _MAP is None:
        path = os.path.join(kit.HERE, "..", "..", "data", "scenarios", "Europe1939", "map.ksx")
        with open(path, "rb") as f:
            data = f.read()
        w, h = struct.unpack_from("<HH", data, 264)
        hexes = [(data[268 + 59 * i], data[268 + 59 * i + 6]) for i in range(w * h)]
        _MAP = (w, h, hexes)
    return _MAP


def _tone(rgb, tone):
    """A terrain colour as an old map shows it: towards sepia paper, or the
    blue of a night table for tone 1."""
    paper = (0.86, 0.79, 0.62) if tone == 0 else (0.20, 0.25, 0.30)
    return tuple(a * 0.35 + b * 0.65 for a, b in zip(rgb, paper))


def map_sea(tone):
    deep = kit.rgba(kit.palette()["sea"]["deep"])[:3]
    return tuple(a * 0.45 + b * 0.55 for a, b in zip(deep, (0.62, 0.66, 0.62) if tone == 0 else (0.08, 0.10, 0.14)))


def draw_map(ctx, scale, centre, w, h, tone, keep=None):
    """Europe1939's hexes, land in toned terrain colours, water darker, the
    borders between controllers as ink lines. keep(x, y): only the hexes whose
    centre on the picture it accepts are drawn, over the caller's own sea."""
    mw, mh, hexes = europe_map()
    pal = kit.palette()
    sea = map_sea(tone)
    if keep is None:
        ctx.rectangle(0, 0, w, h)
        kit.set_colour(ctx, sea + (1,))
        ctx.fill()
    ox, oy = w / 2 - centre[0] * scale, h / 2 - centre[1] * scale
    grow = 0.6 / scale
    for r in range(mh):
        for c in range(mw):
            t, owner = hexes[r * mw + c]
            if not t:
                continue
            x0, y0 = 83 * c, 98 * r + (49 if c % 2 == 0 else 0)
            if not (-120 < ox + x0 * scale < w + 20 and -120 < oy + y0 * scale < h + 20):
                continue
            if keep and not keep(ox + (x0 + 53.5) * scale, oy + (y0 + 49) * scale):
                continue
            kit.hex_path(ctx, ox + (x0 + 53.5) * scale - 83.5, oy + (y0 + 49) * scale - 85, grow=grow, scale=scale)
            kit.set_colour(ctx, _tone(kit.rgba(pal["terrain"][str(t)])[:3], tone) + (1,))
            ctx.fill()
    ink = (0.28, 0.20, 0.12, 0.75) if tone == 0 else (0.75, 0.80, 0.85, 0.45)
    kit.set_colour(ctx, ink)
    ctx.set_line_width(max(1.0, 9 * scale))
    corners = [(24, 0), (83, 0), (107, 49), (83, 98), (24, 98), (0, 49)]
    for r in range(mh):
        for c in range(mw):
            t, owner = hexes[r * mw + c]
            if not t:
                continue
            even = c % 2 == 0
            for k, (nc, nr) in enumerate(((c, r - 1), (c + 1, r) if even else (c + 1, r - 1),
                                          (c + 1, r + 1) if even else (c + 1, r))):
                if not (0 <= nc < mw and 0 <= nr < mh):
                    continue
                nt, nowner = hexes[nr * mw + nc]
                if not nt or nowner == owner:
                    continue
                x0, y0 = 83 * c, 98 * r + (49 if even else 0)
                if keep and not keep(ox + (x0 + 53.5) * scale, oy + (y0 + 49) * scale):
                    continue
                a, b = corners[k], corners[k + 1]
                ctx.move_to(ox + (x0 + a[0]) * scale, oy + (y0 + a[1]) * scale)
                ctx.line_to(ox + (x0 + b[0]) * scale, oy + (y0 + b[1]) * scale)
    ctx.stroke()


def _vignette(ctx, w, h, strength):
    g = cairo.RadialGradient(w / 2, h / 2, min(w, h) * 0.35, w / 2, h / 2, max(w, h) * 0.75)
    g.add_color_stop_rgba(0, 0, 0, 0, 0)
    g.add_color_stop_rgba(1, 0, 0, 0, strength)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(g)
    ctx.fill()


def compass(ctx, cx, cy, r, colour):
    ctx.set_line_width(2.0)
    kit.set_colour(ctx, colour)
    for rr in (r, r * 0.82):
        ctx.arc(cx, cy, rr, 0, 2 * math.pi)
        ctx.stroke()
    for i in range(8):
        a = i * math.pi / 4 - math.pi / 2
        long_ = r * (0.95 if i % 2 == 0 else 0.6)
        side = r * 0.12
        ctx.move_to(cx + long_ * math.cos(a), cy + long_ * math.sin(a))
        ctx.line_to(cx + side * math.cos(a + math.pi / 2), cy + side * math.sin(a + math.pi / 2))
        ctx.line_to(cx + side * math.cos(a - math.pi / 2), cy + side * math.sin(a - math.pi / 2))
        ctx.close_path()
        kit.set_colour(ctx, kit.with_alpha(colour, 0.9 if i % 2 == 0 else 0.55))
        ctx.fill()


def wallpaper_png(name, title, subtitle):
    scale, centre, tone, rose = VIEWS[name]
    c = kit.Canvas(1024, 768)
    ctx = c.ctx
    draw_map(ctx, scale, centre, 1024, 768, tone)
    if rose:
        compass(ctx, rose[0], rose[1], 90 * (1.0 if name == "wallpaper_main.png" else 0.7),
                (0.30, 0.20, 0.10, 0.8))
    _vignette(ctx, 1024, 768, 0.65 if tone == 0 else 0.8)
    # The title band and a ruled frame.
    band = cairo.LinearGradient(0, 0, 0, 124)
    band.add_color_stop_rgba(0, 0.05, 0.06, 0.05, 0.92)
    band.add_color_stop_rgba(1, 0.08, 0.09, 0.07, 0.78)
    ctx.rectangle(0, 0, 1024, 120)
    ctx.set_source(band)
    ctx.fill()
    brass = kit.col("ui", "brass")
    ctx.set_line_width(1.0)
    kit.set_colour(ctx, kit.with_alpha(brass, 0.8))
    for y in (118.5, 122.5):
        ctx.move_to(0, y)
        ctx.line_to(1024, y)
    ctx.stroke()
    ctx.rectangle(8.5, 130.5, 1007, 629)
    kit.set_colour(ctx, kit.with_alpha(brass, 0.35))
    ctx.stroke()
    star(ctx, 984, 60, 26, 10)
    kit.set_colour(ctx, kit.with_alpha(brass, 0.9))
    ctx.fill()
    img = c.image()
    if name in COMPACT_TITLE:
        # The scenario screens' frames start 64 pixels down (layout entries
        # 184 and 211) and their icon stands at the top left (183): the title
        # keeps to the strip above the frames, right of the icon, and the
        # screens give their own caption.
        kit.text(img, (110, 32), title, "serif-bold", 30, kit.to255(kit.col("ui", "brass_light")), anchor="lm",
                 shadow=(0, 0, 0, 200))
        return img
    kit.text(img, (40, 64), title, "serif-bold", 54, kit.to255(kit.col("ui", "brass_light")), anchor="lm",
             shadow=(0, 0, 0, 200))
    kit.text(img, (44, 104), subtitle, "sans", 20, kit.to255(kit.col("ui", "text")), anchor="lm")
    return img


def logo_png(kind):
    """logog: the game's logo over its map; logof: the makers' mark."""
    c = kit.Canvas(600, 400)
    ctx = c.ctx
    if kind == "g":
        draw_map(ctx, 0.085, (4150, 3500), 600, 400, 0)
        _vignette(ctx, 600, 400, 0.85)
        ctx.rectangle(0, 215, 600, 150)
        kit.set_colour(ctx, (0.04, 0.05, 0.04, 0.72))
        ctx.fill()
        star(ctx, 300, 130, 70, 28)
        kit.set_colour(ctx, kit.col("ui", "brass"))
        ctx.fill_preserve()
        ctx.set_line_width(3)
        kit.set_colour(ctx, (0.2, 0.15, 0.05, 1))
        ctx.stroke()
    else:
        c = _backdrop(600, 400, "logo" + kind, (0.10, 0.11, 0.10, 1), (0.03, 0.03, 0.04, 1))
        ctx = c.ctx
        for i, s in enumerate((1.7, 1.4)):
            kit.hex_path(ctx, 300 - 83.5, 150 - 85, scale=s)
            ctx.set_line_width(6 if i else 2)
            kit.set_colour(ctx, kit.col("ui", "steel_light") if i else kit.col("ui", "brass"))
            ctx.stroke()
        compass(ctx, 300, 150, 60, kit.with_alpha(kit.col("ui", "brass"), 0.35))
    img = c.image()
    if kind == "g":
        kit.text(img, (300, 270), "VOSKARA", "serif-bold", 72, kit.to255(kit.col("ui", "brass_light")),
                 shadow=(0, 0, 0, 220))
        kit.text(img, (300, 330), "grand strategy in Europe, 1939-1945", "sans", 20,
                 kit.to255(kit.col("ui", "text")))
    else:
        kit.text(img, (300, 150), "V", "serif-bold", 96, kit.to255(kit.col("ui", "text")), shadow=(0, 0, 0, 220))
        kit.text(img, (300, 300), "THE VOSKARA TEAM", "sans-bold", 26, kit.to255(kit.col("ui", "brass_light")))
        kit.text(img, (300, 336), "presents", "sans", 18, kit.to255(kit.col("ui", "text")))
    return img


def unit_image_png():
    """The unit picture of panels and dialogs when a unit has none."""
    c = _backdrop(256, 192, "unit image", (0.30, 0.32, 0.26, 1), (0.14, 0.15, 0.12, 1))
    ctx = c.ctx
    ctx.rectangle(78, 56, 100, 66)
    kit.set_colour(ctx, (0.95, 0.93, 0.86, 0.9))
    ctx.fill_preserve()
    ctx.set_line_width(4)
    kit.set_colour(ctx, kit.col("ui", "ink"))
    ctx.stroke()
    ctx.move_to(78, 56)
    ctx.line_to(178, 122)
    ctx.move_to(178, 56)
    ctx.line_to(78, 122)
    ctx.set_line_width(3)
    ctx.stroke()
    return c.image()


# The unit pictures of the unit panel and the fleets dialog, one per type the
# unit skin draws: the counter's own symbol, larger, on a card over a backdrop
# in the tone of its kind. The panel looks for "<type>_<level>.png", so land
# and air types (and the artificial harbour, a land unit) get one per level
# 1 to 5, with the level's pips; ships have no level and the fleets dialog
# asks for "<type>_1.png". Both show 256 x 128 of the picture.
UNIT_PICTURE_SCALE = 1.8
UNIT_PICTURE_CENTRE = (64, 46)  # the symbol's middle on a counter cell
UNIT_PICTURE_TONES = {
    "land": ((0.36, 0.39, 0.25, 1), (0.17, 0.19, 0.11, 1)),
    "air": ((0.32, 0.42, 0.52, 1), (0.13, 0.18, 0.26, 1)),
    "naval": ((0.18, 0.30, 0.46, 1), (0.06, 0.11, 0.22, 1)),
}


def _unit_picture(kind, key, cell):
    base_a, base_b = UNIT_PICTURE_TONES[kind]
    c = _backdrop(256, 128, "unit picture " + key, base_a, base_b)
    ctx = c.ctx
    kit.rounded_rect(ctx, 22, 6, 212, 116, 10)
    kit.set_colour(ctx, kit.with_alpha(kit.col("ui", "paper"), 0.92))
    ctx.fill_preserve()
    ctx.set_line_width(2.5)
    kit.set_colour(ctx, kit.col("ui", "brass"))
    ctx.stroke()
    img = c.image()
    s = UNIT_PICTURE_SCALE
    left = round(128 - UNIT_PICTURE_CENTRE[0] * s)
    top = round(64 - UNIT_PICTURE_CENTRE[1] * s)
    # The cell's empty margins may reach past the picture: cut them first.
    cut = cell.crop((max(0, -left), max(0, -top), min(cell.width, 256 - left), min(cell.height, 128 - top)))
    img.alpha_composite(cut, (max(0, left), max(0, top)))
    return img


def unit_pictures():
    """(file name, picture) for every unit type of the unit skin."""
    import units
    sym = kit.load_source("units")["symbols"]
    s = UNIT_PICTURE_SCALE
    out = []
    for e in sym["land"]:
        for i, t in enumerate(e["types"]):
            for level in range(1, 6):
                cell = units.land_cell(e["symbol"], level, i > 0, s)
                out.append(("%d_%d.png" % (t, level), _unit_picture("land", "%d %d" % (t, level), cell)))
    for e in sym["air"]:
        for level in range(1, 6):
            cell = units.air_cell(e["symbol"], level, s)
            out.append(("%d_%d.png" % (e["type"], level), _unit_picture("air", "%d %d" % (e["type"], level), cell)))
    for e in sym["naval"]:
        cell = units.ship_cell(e["symbol"], s)
        out.append(("%d_1.png" % e["type"], _unit_picture("naval", "%d" % e["type"], cell)))
    harbour = sym["harbour"]["type"]
    for level in range(1, 6):
        out.append(("%d_%d.png" % (harbour, level),
                    _unit_picture("naval", "%d %d" % (harbour, level), units.harbour_cell(s))))
    return sorted(out)


# The game's icon (the desktop's menu, the window list, software centres):
# one of the map's hexes holding Europe1939's own map, rimmed in brass, with
# the logo's star. Drawn at 256 x 256 and scaled to each size, so the PNGs and
# the SVG are the same picture.
ICON_SIZES = (16, 32, 48, 64, 128, 256)


ICON_RIM = 2.3    # the outer hex, times the map's hex
ICON_INNER = 1.95  # the map's window inside the brass band


def _icon_hex(ctx, scale):
    """The hex of the map (flat top and bottom) centred in the 256 x 256 square."""
    kit.hex_path(ctx, 128 - 83.5, 128 - 85, scale=scale)


def _in_icon_window(x, y):
    """Whether a map hex centred at (x, y) lies whole inside the window (the
    band covers what a hex at the edge leaves)."""
    return kit.inside_hex(83.5 + (x - 128) / ICON_INNER, 85 + (y - 128) / ICON_INNER, margin=4.0)


def draw_icon(ctx):
    """Drawn with plain fills only (no clipping, no pictures), so that the
    SVG stays small and the same bytes each time."""
    _icon_hex(ctx, ICON_INNER)
    kit.set_colour(ctx, map_sea(0) + (1,))
    ctx.fill()
    draw_map(ctx, 0.16, (4250, 3450), 256, 256, 0, keep=_in_icon_window)
    shade_ = cairo.RadialGradient(128, 128, 40, 128, 128, 150)
    shade_.add_color_stop_rgba(0, 0, 0, 0, 0)
    shade_.add_color_stop_rgba(1, 0, 0, 0, 0.45)
    _icon_hex(ctx, ICON_INNER)
    ctx.set_source(shade_)
    ctx.fill()
    # The brass band: the outer hex less the window.
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    _icon_hex(ctx, ICON_RIM)
    ctx.new_sub_path()
    kit.hex_path(ctx, 128 - 83.5, 128 - 85, scale=ICON_INNER)
    path = ctx.copy_path()
    ctx.new_path()
    _icon_hex(ctx, ICON_RIM)
    ctx.append_path(path)
    kit.set_colour(ctx, kit.col("ui", "brass"))
    ctx.fill()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    for scale in (ICON_RIM, ICON_INNER):
        _icon_hex(ctx, scale)
        ctx.set_line_width(4)
        kit.set_colour(ctx, (0.2, 0.15, 0.05, 1))
        ctx.stroke()
    star(ctx, 128, 134, 68, 27)
    kit.set_colour(ctx, kit.col("ui", "brass_light"))
    ctx.fill_preserve()
    ctx.set_line_width(6)
    kit.set_colour(ctx, (0.2, 0.15, 0.05, 1))
    ctx.stroke()


def icon_png(size):
    c = kit.Canvas(size, size)
    c.ctx.scale(size / 256.0, size / 256.0)
    draw_icon(c.ctx)
    return c.image()


def icon_svg():
    out = io.BytesIO()
    surface = cairo.SVGSurface(out, 256, 256)
    surface.set_document_unit(cairo.SVGUnit.PX)
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_GRAY)
    draw_icon(ctx)
    surface.finish()
    # cairo numbers its ids across the process: number them afresh, so the
    # file is the same whatever was drawn before it.
    text = out.getvalue().decode("utf-8")
    names = {}
    for old in re.findall(r'id="([a-z-]+[0-9]+)"', text):
        prefix = re.match(r"[a-z-]+", old).group(0)
        names.setdefault(old, "%s%d" % (prefix, sum(1 for n in names if n.startswith(prefix)) + 1))
    text = re.sub(r'(id="|#)([a-z-]+[0-9]+)\b', lambda m: m.group(1) + names.get(m.group(2), m.group(2)), text)
    return text.encode("utf-8")
