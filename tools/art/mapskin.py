"""The map skin "Normal": terrain.png, others.png, eyecandies.png and the
skin's text files (sprites_depth.csv, appearance.csv), and the scenario's
eyecandies.csv."""
import math

import cairo
from PIL import Image

import kit
from kit import CELL, PITCH, HEX, HEX_CENTRE

WEATHERS = ["fair", "snow", "mud"]
TERRAINS = ["water", "plain", "forest", "rough", "swamp", "hill", "mountain", "desert"]


# --- terrain.png ----------------------------------------------------------

def hex_mask(grow=1.0):
    c = kit.Canvas(CELL, CELL)
    kit.hex_path(c.ctx, grow=grow)
    c.ctx.set_source_rgba(1, 1, 1, 1)
    c.ctx.fill()
    return c.image().getchannel("A")


_MASK = None


def mask():
    global _MASK
    if _MASK is None:
        _MASK = hex_mask(1.0)
    return _MASK


def ground(r, dark, light, cells=6):
    """A hex filled with noise between two colours, one pixel of bleed."""
    n = kit.noise_tile(r, CELL, CELL, 0, 255, cells)
    a = Image.new("RGBA", (CELL, CELL), kit.to255(kit.rgba(dark)))
    b = Image.new("RGBA", (CELL, CELL), kit.to255(kit.rgba(light)))
    img = Image.composite(b, a, n)
    img.putalpha(mask())
    return img


def clip_hex(ctx, grow=0.0):
    kit.hex_path(ctx, grow=grow)
    ctx.clip()


def random_point_in_hex(r, margin=8.0):
    while True:
        x = r.uniform(30, 137)
        y = r.uniform(36, 134)
        if kit.inside_hex(x, y, margin):
            return x, y


def detail_layer(style, r, colours):
    c = kit.Canvas(CELL, CELL)
    ctx = c.ctx
    clip_hex(ctx)
    d = kit.rgba(colours["detail"])
    if style == "waves":
        ctx.set_line_width(1.6)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        for _ in range(r.randint(5, 8)):
            x, y = random_point_in_hex(r, 4)
            w = r.uniform(10, 22)
            kit.set_colour(ctx, kit.with_alpha(d, r.uniform(0.35, 0.7)))
            ctx.move_to(x - w, y)
            ctx.curve_to(x - w / 2, y - 4, x - w / 4, y - 4, x, y)
            ctx.curve_to(x + w / 4, y + 3, x + w / 2, y + 3, x + w, y)
            ctx.stroke()
    elif style == "grass":
        ctx.set_line_width(1.2)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        for _ in range(r.randint(22, 32)):
            x, y = random_point_in_hex(r, 3)
            kit.set_colour(ctx, kit.with_alpha(d, r.uniform(0.4, 0.8)))
            for k in (-1, 0, 1):
                ctx.move_to(x + 2 * k, y)
                ctx.line_to(x + 3 * k + r.uniform(-1, 1), y - r.uniform(3, 6))
            ctx.stroke()
    elif style == "reeds":
        pool = kit.rgba(colours["pool"])
        for _ in range(r.randint(3, 5)):
            x, y = random_point_in_hex(r, 14)
            rx, ry = r.uniform(9, 18), r.uniform(4, 8)
            ctx.save()
            ctx.translate(x, y)
            ctx.scale(rx, ry)
            ctx.arc(0, 0, 1, 0, 2 * math.pi)
            ctx.restore()
            kit.set_colour(ctx, kit.with_alpha(pool, 0.85))
            ctx.fill()
        ctx.set_line_width(1.3)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        for _ in range(r.randint(14, 22)):
            x, y = random_point_in_hex(r, 4)
            kit.set_colour(ctx, kit.with_alpha(d, r.uniform(0.6, 0.95)))
            for k in (-1, 0, 1):
                ctx.move_to(x + 1.5 * k, y)
                ctx.line_to(x + 2.5 * k, y - r.uniform(5, 9))
            ctx.stroke()
    elif style == "dunes":
        ctx.set_line_width(2.0)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        for _ in range(r.randint(4, 7)):
            x, y = random_point_in_hex(r, 6)
            w = r.uniform(14, 30)
            kit.set_colour(ctx, kit.with_alpha(d, r.uniform(0.45, 0.8)))
            ctx.move_to(x - w, y + 3)
            ctx.curve_to(x - w / 2, y - 6, x + w / 2, y - 6, x + w, y + 3)
            ctx.stroke()
    return c.image()


def base_cell(name, style, weather, variant):
    colours = style[WEATHERS[weather]]
    r = kit.rng("terrain", name, weather, variant)
    img = ground(r, colours["dark"], colours["light"])
    img.alpha_composite(detail_layer(style["detail"], r, colours))
    return img


def overlay_cell(name, style, weather, variant):
    colours = style[WEATHERS[weather]]
    r = kit.rng("terrain", name, weather, variant)
    c = kit.Canvas(CELL, CELL)
    ctx = c.ctx
    lo, hi = style["count"]
    n = r.randint(lo, hi)
    shape = style["shape"]
    fill = kit.rgba(colours["fill"])
    light = kit.rgba(colours["light"])
    if shape == "trees":
        trunk = kit.rgba(colours["trunk"])
        pts = sorted((random_point_in_hex(r, 12) for _ in range(n)), key=lambda p: p[1])
        for x, y in pts:
            s = r.uniform(7, 10)
            kit.set_colour(ctx, trunk)
            ctx.rectangle(x - 1, y, 2, s * 0.7)
            ctx.fill()
            ctx.move_to(x, y - s * 1.3)
            ctx.line_to(x + s * 0.8, y + s * 0.4)
            ctx.line_to(x - s * 0.8, y + s * 0.4)
            ctx.close_path()
            kit.set_colour(ctx, fill)
            ctx.fill_preserve()
            ctx.set_line_width(0.8)
            kit.set_colour(ctx, kit.shade(fill, 0.6))
            ctx.stroke()
            ctx.move_to(x, y - s * 1.3)
            ctx.line_to(x - s * 0.45, y - s * 0.2)
            ctx.line_to(x + s * 0.1, y - s * 0.35)
            ctx.close_path()
            kit.set_colour(ctx, light)
            ctx.fill()
    elif shape == "rocks":
        scrub = kit.rgba(colours["scrub"])
        for _ in range(n):
            x, y = random_point_in_hex(r, 8)
            if r.random() < 0.4:
                kit.set_colour(ctx, kit.with_alpha(scrub, 0.9))
                ctx.arc(x, y, r.uniform(2.5, 4.0), 0, 2 * math.pi)
                ctx.fill()
                continue
            s = r.uniform(4, 7)
            ctx.move_to(x - s, y + s * 0.5)
            ctx.line_to(x - s * 0.4, y - s * 0.6)
            ctx.line_to(x + s * 0.5, y - s * 0.5)
            ctx.line_to(x + s, y + s * 0.5)
            ctx.close_path()
            kit.set_colour(ctx, fill)
            ctx.fill_preserve()
            ctx.set_line_width(0.8)
            kit.set_colour(ctx, kit.shade(fill, 0.6))
            ctx.stroke()
            ctx.move_to(x - s * 0.4, y - s * 0.6)
            ctx.line_to(x + s * 0.5, y - s * 0.5)
            ctx.line_to(x, y)
            ctx.close_path()
            kit.set_colour(ctx, light)
            ctx.fill()
    elif shape == "hills":
        shadow = kit.rgba(colours["shadow"])
        pts = sorted((random_point_in_hex(r, 26) for _ in range(n)), key=lambda p: p[1])
        for x, y in pts:
            w, h = r.uniform(20, 28), r.uniform(11, 16)
            ctx.move_to(x - w, y + 4)
            ctx.curve_to(x - w * 0.5, y - h, x + w * 0.5, y - h, x + w, y + 4)
            ctx.close_path()
            g = cairo.LinearGradient(x - w, 0, x + w, 0)
            g.add_color_stop_rgba(0, *light)
            g.add_color_stop_rgba(0.55, *fill)
            g.add_color_stop_rgba(1, *shadow)
            ctx.set_source(g)
            ctx.fill_preserve()
            ctx.set_line_width(1.0)
            kit.set_colour(ctx, kit.shade(shadow, 0.8))
            ctx.stroke()
    elif shape == "peaks":
        cap = kit.rgba(colours["cap"])
        pts = sorted((random_point_in_hex(r, 24) for _ in range(n)), key=lambda p: p[1])
        for x, y in pts:
            w, h = r.uniform(15, 22), r.uniform(24, 34)
            top = (x + r.uniform(-3, 3), y - h)
            ctx.move_to(x - w, y + 6)
            ctx.line_to(*top)
            ctx.line_to(x + w, y + 6)
            ctx.close_path()
            kit.set_colour(ctx, fill)
            ctx.fill_preserve()
            ctx.set_line_width(1.0)
            kit.set_colour(ctx, kit.shade(fill, 0.55))
            ctx.stroke()
            # Lit flank.
            ctx.move_to(x - w, y + 6)
            ctx.line_to(*top)
            ctx.line_to(x - w * 0.1, y + 6)
            ctx.close_path()
            kit.set_colour(ctx, light)
            ctx.fill()
            # Snow cap.
            k = 0.32
            ctx.move_to(top[0] - w * k, top[1] + h * k)
            ctx.line_to(*top)
            ctx.line_to(top[0] + w * k, top[1] + h * k)
            ctx.line_to(top[0], top[1] + h * k * 0.7)
            ctx.close_path()
            kit.set_colour(ctx, cap)
            ctx.fill()
    return c.image()


def river_mouth_cell(style, side, variant):
    """Water rows 1-2: a river mouth entering the sea hex through side k."""
    r = kit.rng("terrain", "river_mouth", side, variant)
    c = kit.Canvas(CELL, CELL)
    ctx = c.ctx
    clip_hex(ctx, 1.0)
    mx, my = kit.side_mid(side)
    cx, cy = HEX_CENTRE
    ex = mx + (cx - mx) * r.uniform(0.45, 0.6)
    ey = my + (cy - my) * r.uniform(0.45, 0.6)
    nx, ny = -(cy - my), cx - mx
    ln = math.hypot(nx, ny)
    nx, ny = nx / ln, ny / ln
    bend = r.uniform(-6, 6) + (4 if variant else -4)
    water = kit.rgba(style["water"])
    bank = kit.rgba(style["bank"])
    for width, colour in ((9, bank), (6, water)):
        ctx.move_to(mx - nx * width * 0.5, my - ny * width * 0.5)
        ctx.curve_to(mx + (ex - mx) * 0.5 + nx * bend - nx * width, my + (ey - my) * 0.5 + ny * bend - ny * width,
                     ex - nx * width * 2.2, ey - ny * width * 2.2, ex - nx * width * 2.6, ey - ny * width * 2.6)
        ctx.line_to(ex + nx * width * 2.6, ey + ny * width * 2.6)
        ctx.curve_to(ex + nx * width * 2.2, ey + ny * width * 2.2,
                     mx + (ex - mx) * 0.5 + nx * bend + nx * width, my + (ey - my) * 0.5 + ny * bend + ny * width,
                     mx + nx * width * 0.5, my + ny * width * 0.5)
        ctx.close_path()
        kit.set_colour(ctx, kit.with_alpha(colour, 0.9))
        ctx.fill()
    return c.image()


def flat_base_cell(style, weather):
    """The flat skin's base: the hex in the middle of its ground colours."""
    colours = style[WEATHERS[weather]]
    c = kit.Canvas(CELL, CELL)
    kit.hex_path(c.ctx, grow=1.0)
    kit.set_colour(c.ctx, kit.mix(kit.rgba(colours["dark"]), kit.rgba(colours["light"]), 0.5))
    c.ctx.fill()
    return c.image()


def flat_overlay_cell(name, style, weather):
    """The flat skin's overlay: a tint of the terrain over the base and one
    plain sign of it in the middle."""
    colours = style[WEATHERS[weather]]
    fill, light = kit.rgba(colours["fill"]), kit.rgba(colours["light"])
    c = kit.Canvas(CELL, CELL)
    ctx = c.ctx
    kit.hex_path(ctx, grow=1.0)
    kit.set_colour(ctx, kit.with_alpha(fill, 0.45))
    ctx.fill()
    cx, cy = HEX_CENTRE
    kit.set_colour(ctx, fill)
    if name == "forest":
        for dx, dy in ((-16, 6), (16, 6), (0, -10)):
            ctx.arc(cx + dx, cy + dy, 13, 0, 2 * math.pi)
            ctx.fill()
    elif name == "rough":
        for dx, dy in ((-18, 8), (14, 10), (0, -12)):
            ctx.move_to(cx + dx - 9, cy + dy + 6)
            ctx.line_to(cx + dx, cy + dy - 7)
            ctx.line_to(cx + dx + 9, cy + dy + 6)
            ctx.close_path()
            ctx.fill()
    elif name == "hill":
        ctx.arc(cx, cy + 14, 30, math.pi, 2 * math.pi)
        ctx.close_path()
        ctx.fill()
        kit.set_colour(ctx, light)
        ctx.arc(cx - 6, cy + 14, 16, math.pi, 1.5 * math.pi)
        ctx.line_to(cx - 6, cy + 14)
        ctx.close_path()
        ctx.fill()
    else:  # mountain
        ctx.move_to(cx - 34, cy + 22)
        ctx.line_to(cx, cy - 28)
        ctx.line_to(cx + 34, cy + 22)
        ctx.close_path()
        ctx.fill()
        kit.set_colour(ctx, kit.rgba(colours["cap"]))
        ctx.move_to(cx - 11, cy - 12)
        ctx.line_to(cx, cy - 28)
        ctx.line_to(cx + 11, cy - 12)
        ctx.close_path()
        ctx.fill()
    return c.image()


def terrain_png(flat=False):
    """The terrain sheet; flat: the flat-coloured variant of the same styles."""
    styles = kit.load_source("terrain")
    sheet = Image.new("RGBA", (12 * PITCH, 12 * PITCH), (0, 0, 0, 0))
    for t, name in enumerate(TERRAINS):
        style = styles[name]
        for w in range(3):
            if name == "water" and w > 0:
                continue
            for v in range(6):
                if flat:
                    img = flat_base_cell(style, w) if style["kind"] == "base" else flat_overlay_cell(name, style, w)
                elif style["kind"] == "base":
                    img = base_cell(name, style, w, v)
                else:
                    img = overlay_cell(name, style, w, v)
                kit.paste_cell(sheet, img, 6 * (t // 4) + v, 3 * (t % 4) + w)
    for v in range(2):
        for k in range(6):
            kit.paste_cell(sheet, river_mouth_cell(styles["river_mouth"], k, v), k, 1 + v)
    return sheet


# --- others.png -------------------------------------------------------------

def hex_fill(ctx, colour, grow=1.0):
    kit.hex_path(ctx, grow=grow)
    kit.set_colour(ctx, colour)
    ctx.fill()


def side_line(ctx, k, inset=0.0):
    (x0, y0), (x1, y1) = kit.side_points(k, inset)
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)


def draw_river(ctx, it):
    r = kit.rng("others", "river", it["side"], it["variant"])
    (x0, y0), (x1, y1) = kit.side_points(it["side"])
    nx, ny = -(y1 - y0), x1 - x0
    ln = math.hypot(nx, ny)
    nx, ny = nx / ln, ny / ln
    b1, b2 = r.uniform(-5, 5), r.uniform(-5, 5)
    pts = [(x0, y0), (x0 + (x1 - x0) / 3 + nx * b1, y0 + (y1 - y0) / 3 + ny * b1),
           (x0 + 2 * (x1 - x0) / 3 + nx * b2, y0 + 2 * (y1 - y0) / 3 + ny * b2), (x1, y1)]
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for width, colour in ((7.0, kit.col("sea", "river_bank")), (4.5, kit.col("sea", "river"))):
        ctx.move_to(*pts[0])
        ctx.curve_to(*pts[1], *pts[2], *pts[3])
        ctx.set_line_width(width)
        kit.set_colour(ctx, colour)
        ctx.stroke()


def draw_alliance(ctx, it):
    c = kit.col("alliance", it["code"])
    hex_fill(ctx, kit.with_alpha(c, 1.0))
    if it["code"] >= 4:
        # A leader's hexes carry a fine diagonal hatch.
        ctx.save()
        clip_hex(ctx, 1.0)
        ctx.set_line_width(1.0)
        kit.set_colour(ctx, kit.with_alpha(kit.shade(c, 1.35), 0.5))
        for x in range(-166, 166, 9):
            ctx.move_to(x, 166)
            ctx.line_to(x + 166, 0)
        ctx.stroke()
        ctx.restore()


def draw_tint_fill(ctx, it):
    hex_fill(ctx, (1, 1, 1, 0.38), grow=0.0)


def draw_tint_ring(ctx, it):
    kit.hex_path(ctx, grow=-5.0)
    ctx.set_line_width(8.0)
    kit.set_colour(ctx, (1, 1, 1, 0.7))
    ctx.stroke()


def draw_grid(ctx, it):
    kit.hex_path(ctx)
    ctx.set_line_width(1.2)
    kit.set_colour(ctx, kit.col("ui", "grid"))
    ctx.stroke()


def draw_land_border(ctx, it):
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    side_line(ctx, it["side"])
    ctx.set_line_width(5.0)
    kit.set_colour(ctx, (1, 1, 1, 0.95))
    ctx.stroke()


def draw_sea_border(ctx, it):
    side_line(ctx, it["side"])
    ctx.set_line_width(2.0)
    ctx.set_dash([6.0, 4.0])
    kit.set_colour(ctx, (0.85, 0.92, 1.0, 0.8))
    ctx.stroke()
    ctx.set_dash([])


def draw_fog(ctx, it):
    hex_fill(ctx, kit.col("ui", "fog"))


def draw_arrow(ctx, it):
    # The attacker stands beyond side k; the arrow points from that side
    # towards the centre.
    mx, my = kit.side_mid(it["direction"])
    cx, cy = HEX_CENTRE
    dx, dy = cx - mx, cy - my
    ln = math.hypot(dx, dy)
    ux, uy = dx / ln, dy / ln
    nx, ny = -uy, ux
    sx, sy = mx - ux * 12, my - uy * 12
    tx, ty = mx + ux * 26, my + uy * 26
    shaft, head = 5.0, 12.0
    pts = [(sx + nx * shaft, sy + ny * shaft), (tx - ux * 14 + nx * shaft, ty - uy * 14 + ny * shaft),
           (tx - ux * 14 + nx * head, ty - uy * 14 + ny * head), (tx, ty),
           (tx - ux * 14 - nx * head, ty - uy * 14 - ny * head), (tx - ux * 14 - nx * shaft, ty - uy * 14 - ny * shaft),
           (sx - nx * shaft, sy - ny * shaft)]
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    kit.set_colour(ctx, kit.col("ui", "red"))
    ctx.fill_preserve()
    ctx.set_line_width(1.5)
    kit.set_colour(ctx, (0.2, 0.05, 0.05, 1))
    ctx.stroke()


def _house(ctx, x, y, s, wall, roof):
    ctx.rectangle(x - s, y - s * 0.8, 2 * s, s * 1.4)
    kit.set_colour(ctx, wall)
    ctx.fill_preserve()
    ctx.set_line_width(0.8)
    kit.set_colour(ctx, kit.shade(wall, 0.5))
    ctx.stroke()
    ctx.move_to(x - s * 1.2, y - s * 0.8)
    ctx.line_to(x, y - s * 1.8)
    ctx.line_to(x + s * 1.2, y - s * 0.8)
    ctx.close_path()
    kit.set_colour(ctx, roof)
    ctx.fill()


def draw_city_marker(ctx, it):
    r = kit.rng("others", "city", it["variant"], it["weather"])
    w = it["weather"]
    ground = [(0.72, 0.70, 0.62, 0.85), (0.90, 0.92, 0.95, 0.9), (0.50, 0.42, 0.32, 0.85)][w]
    roofs = [[(0.70, 0.30, 0.22, 1)], [(0.96, 0.97, 1.0, 1)], [(0.45, 0.28, 0.20, 1)]][w]
    wall = [(0.92, 0.88, 0.78, 1), (0.78, 0.76, 0.72, 1), (0.70, 0.64, 0.52, 1)][w]
    ctx.save()
    ctx.translate(83.5, 85)
    ctx.scale(1.0, 0.8)
    ctx.arc(0, 0, 30 + 2 * it["variant"], 0, 2 * math.pi)
    ctx.restore()
    kit.set_colour(ctx, ground)
    ctx.fill()
    pts = []
    for _ in range(7 + it["variant"]):
        a = r.uniform(0, 2 * math.pi)
        d = r.uniform(0, 22)
        pts.append((83.5 + math.cos(a) * d, 88 + math.sin(a) * d * 0.7))
    for x, y in sorted(pts, key=lambda p: p[1]):
        _house(ctx, x, y, r.uniform(3.5, 5.0), wall, roofs[0])


def draw_resource_marker(ctx, it):
    w = it["weather"]
    ground = [(0.55, 0.48, 0.40, 0.9), (0.88, 0.90, 0.94, 0.9), (0.42, 0.34, 0.26, 0.9)][w]
    ctx.save()
    ctx.translate(83.5, 85)
    ctx.scale(1.0, 0.75)
    ctx.arc(0, 0, 26, 0, 2 * math.pi)
    ctx.restore()
    kit.set_colour(ctx, ground)
    ctx.fill()
    # Derrick.
    ctx.set_line_width(2.2)
    kit.set_colour(ctx, (0.2, 0.18, 0.16, 1))
    ctx.move_to(72, 100)
    ctx.line_to(83.5, 62)
    ctx.line_to(95, 100)
    ctx.move_to(76, 88)
    ctx.line_to(91, 88)
    ctx.move_to(79, 76)
    ctx.line_to(88, 76)
    ctx.stroke()


def draw_underlay(ctx, it):
    r = kit.rng("others", "underlay", it["variant"])
    c = kit.col("land", "underlay")
    hex_fill(ctx, kit.with_alpha(c, 0.55), grow=4.0 + r.uniform(0, 1.5))
    hex_fill(ctx, kit.with_alpha(kit.shade(c, 0.85), 0.9), grow=1.5)


def draw_weather(ctx, it):
    r = kit.rng("others", "weather", it["weather"], it["variant"])
    w = it["weather"]
    ctx.save()
    clip_hex(ctx)
    if w == 0:
        # Fair: a faint warm light in the upper left.
        g = cairo.RadialGradient(60, 55, 5, 60, 55, 90)
        g.add_color_stop_rgba(0, 1, 0.98, 0.85, 0.10)
        g.add_color_stop_rgba(1, 1, 0.98, 0.85, 0.0)
        ctx.set_source(g)
        ctx.paint()
    elif w == 1:
        for _ in range(26):
            x, y = random_point_in_hex(r, 2)
            ctx.arc(x, y, r.uniform(0.8, 1.8), 0, 2 * math.pi)
            kit.set_colour(ctx, (1, 1, 1, r.uniform(0.6, 0.95)))
            ctx.fill()
    else:
        ctx.set_line_width(1.4)
        for _ in range(12):
            x, y = random_point_in_hex(r, 4)
            ctx.move_to(x - 4, y)
            ctx.line_to(x + 4, y + r.uniform(-1, 1))
            kit.set_colour(ctx, (0.30, 0.22, 0.14, 0.45))
            ctx.stroke()
    ctx.restore()


def _rail(ctx, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    ln = math.hypot(dx, dy)
    ux, uy = dx / ln, dy / ln
    nx, ny = -uy, ux
    ctx.set_line_width(2.0)
    kit.set_colour(ctx, kit.col("ui", "rail_tie"))
    t = 3.0
    while t < ln:
        px, py = x0 + ux * t, y0 + uy * t
        ctx.move_to(px - nx * 4.5, py - ny * 4.5)
        ctx.line_to(px + nx * 4.5, py + ny * 4.5)
        t += 7.0
    ctx.stroke()
    ctx.set_line_width(1.3)
    kit.set_colour(ctx, kit.col("ui", "rail"))
    for s in (-2.2, 2.2):
        ctx.move_to(x0 + nx * s, y0 + ny * s)
        ctx.line_to(x1 + nx * s, y1 + ny * s)
    ctx.stroke()


def draw_rail_half(ctx, it):
    cx, cy = HEX_CENTRE
    mx, my = kit.side_mid(it["direction"])
    _rail(ctx, cx, cy, mx, my)


def draw_rail_sprite(ctx, it):
    a, b = it["directions"]
    cx, cy = HEX_CENTRE
    (ax, ay), (bx, by) = kit.side_mid(a), kit.side_mid(b)
    # A curve through the hex from side a to side b, sampled as rail pieces.
    steps = 16
    prev = (ax, ay)
    for i in range(1, steps + 1):
        t = i / steps
        x = (1 - t) ** 2 * ax + 2 * (1 - t) * t * cx + t * t * bx
        y = (1 - t) ** 2 * ay + 2 * (1 - t) * t * cy + t * t * by
        _rail(ctx, prev[0], prev[1], x, y)
        prev = (x, y)


def draw_fort(ctx, it):
    f = it["level"]
    n = f + 2
    cx, cy = HEX_CENTRE
    for i in range(n):
        a = math.pi * (0.15 + 0.7 * i / max(1, n - 1))
        x, y = cx + math.cos(a) * 36, cy + 10 + math.sin(a) * 26
        ctx.rectangle(x - 5, y - 5, 10, 10)
    kit.set_colour(ctx, (0.42, 0.40, 0.36, 1))
    ctx.fill_preserve()
    ctx.set_line_width(1.0)
    kit.set_colour(ctx, (0.15, 0.15, 0.14, 1))
    ctx.stroke()
    kit.rounded_rect(ctx, cx - 16, cy + 34, 32, 14, 3)
    kit.set_colour(ctx, (0.15, 0.15, 0.14, 0.85))
    ctx.fill()


def draw_sea_zone(ctx, it):
    cx, cy = HEX_CENTRE
    ctx.arc(cx, cy, 18, 0, 2 * math.pi)
    kit.set_colour(ctx, (0.85, 0.92, 1.0, 0.35))
    ctx.fill_preserve()
    ctx.set_line_width(2.0)
    kit.set_colour(ctx, (0.9, 0.95, 1.0, 0.9))
    ctx.stroke()
    _anchor(ctx, cx, cy, 10, (0.92, 0.96, 1.0, 0.95))


def _anchor(ctx, x, y, s, colour):
    ctx.set_line_width(max(1.2, s * 0.18))
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    kit.set_colour(ctx, colour)
    ctx.arc(x, y - s * 0.75, s * 0.22, 0, 2 * math.pi)
    ctx.stroke()
    ctx.move_to(x, y - s * 0.5)
    ctx.line_to(x, y + s)
    ctx.move_to(x - s * 0.5, y - s * 0.2)
    ctx.line_to(x + s * 0.5, y - s * 0.2)
    ctx.stroke()
    ctx.arc(x, y + s * 0.1, s * 0.85, math.pi * 0.15, math.pi * 0.85)
    ctx.stroke()


def draw_port(ctx, it):
    cx, cy = 83.5, 120
    kit.rounded_rect(ctx, cx - 22, cy - 10, 44, 20, 4)
    kit.set_colour(ctx, (0.12, 0.20, 0.36, 0.9))
    ctx.fill()
    _anchor(ctx, cx - 12, cy, 7, (0.95, 0.95, 1.0, 1))
    # Size shown as bars.
    n = it["size"]
    for i in range(n):
        x = cx - 2 + i * 2.6
        h = 4 + i * 0.9
        ctx.rectangle(x, cy + 6 - h, 1.6, h)
    kit.set_colour(ctx, kit.col("ui", "brass_light"))
    ctx.fill()


def draw_coastal(ctx, it):
    # The rectangle is 176 x 176 from (1840, 840); local origin is the hex
    # position, so the hex ring sits where the hex is.
    kit.hex_path(ctx, grow=-3.0)
    ctx.set_line_width(3.0)
    ctx.set_dash([5.0, 3.0])
    kit.set_colour(ctx, (0.2, 0.85, 0.95, 0.9))
    ctx.stroke()
    ctx.set_dash([])


def draw_mark(ctx, it):
    style = it["style"]
    kind, _, colour = style.partition(":")
    if kind == "selection":
        kit.hex_path(ctx, grow=-3.0)
        ctx.set_line_width(5.0)
        kit.set_colour(ctx, (1, 0.88, 0.25, 1))
        ctx.stroke()
        kit.hex_path(ctx, grow=-7.5)
        ctx.set_line_width(1.5)
        kit.set_colour(ctx, (0.3, 0.25, 0.05, 0.8))
        ctx.stroke()
        return
    if kind == "ring_pulse":
        for g, a in ((-3.0, 1.0), (-9.0, 0.6), (-15.0, 0.3)):
            kit.hex_path(ctx, grow=g)
            ctx.set_line_width(3.0)
            kit.set_colour(ctx, (1, 0.55, 0.1, a))
            ctx.stroke()
        return
    c = kit.rgba(colour)
    if kind == "fill":
        hex_fill(ctx, kit.with_alpha(c, 0.35), grow=0.0)
        kit.hex_path(ctx, grow=-2.0)
        ctx.set_line_width(2.0)
        kit.set_colour(ctx, kit.with_alpha(c, 0.85))
        ctx.stroke()
    elif kind == "ring":
        kit.hex_path(ctx, grow=-4.0)
        ctx.set_line_width(3.0)
        kit.set_colour(ctx, kit.with_alpha(c, 0.9))
        ctx.stroke()
    elif kind == "target":
        hex_fill(ctx, kit.with_alpha(c, 0.22), grow=0.0)
        cx, cy = HEX_CENTRE
        ctx.set_line_width(2.5)
        kit.set_colour(ctx, kit.with_alpha(c, 0.95))
        ctx.arc(cx, cy, 20, 0, 2 * math.pi)
        ctx.stroke()
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            ctx.move_to(cx + dx * 12, cy + dy * 12)
            ctx.line_to(cx + dx * 28, cy + dy * 28)
        ctx.stroke()


def _element_box(ctx, w, h, fill, edge):
    kit.rounded_rect(ctx, 1, 1, w - 2, h - 2, min(w, h) * 0.2)
    kit.set_colour(ctx, fill)
    ctx.fill_preserve()
    ctx.set_line_width(1.5)
    kit.set_colour(ctx, edge)
    ctx.stroke()


def draw_city_base(ctx, it, w, h):
    cx, cy = w / 2, h / 2
    ctx.arc(cx, cy, w * 0.30, 0, 2 * math.pi)
    kit.set_colour(ctx, (0.95, 0.93, 0.86, 1))
    ctx.fill_preserve()
    ctx.set_line_width(3.0)
    kit.set_colour(ctx, (0.15, 0.13, 0.12, 1))
    ctx.stroke()
    ctx.arc(cx, cy, w * 0.14, 0, 2 * math.pi)
    kit.set_colour(ctx, (0.70, 0.15, 0.12, 1))
    ctx.fill()


def draw_city_fort_frame(ctx, level, w, h):
    if level == 0:
        ctx.rectangle(2, 2, w - 4, h - 4)
        ctx.set_line_width(1.0)
        kit.set_colour(ctx, (0.3, 0.3, 0.3, 0.35))
        ctx.stroke()
        return
    _element_box(ctx, w, h, (0.30, 0.30, 0.28, 0.95), (0.1, 0.1, 0.1, 1))
    for i in range(level):
        x = 3 + i * (w - 6) / 5.0
        ctx.rectangle(x + 0.5, 5, (w - 6) / 5.0 - 1.5, h - 10)
    kit.set_colour(ctx, (0.85, 0.82, 0.72, 1))
    ctx.fill()


def draw_city_port(ctx, it, w, h):
    _element_box(ctx, w, h, (0.14, 0.26, 0.50, 0.95), (0.05, 0.1, 0.2, 1))
    _anchor(ctx, w / 2, h / 2, w * 0.32, (1, 1, 1, 1))


def draw_city_supply(ctx, it, w, h):
    _element_box(ctx, w, h, (0.25, 0.55, 0.25, 0.95), (0.05, 0.2, 0.05, 1))
    ctx.rectangle(w * 0.22, h * 0.35, w * 0.56, h * 0.4)
    kit.set_colour(ctx, (0.95, 0.9, 0.7, 1))
    ctx.fill()
    ctx.move_to(w * 0.22, h * 0.35)
    ctx.line_to(w * 0.5, h * 0.18)
    ctx.line_to(w * 0.78, h * 0.35)
    ctx.close_path()
    ctx.fill()


def draw_city_resources(ctx, it, w, h):
    _element_box(ctx, w, h, (0.45, 0.30, 0.55, 0.95), (0.15, 0.05, 0.2, 1))
    ctx.move_to(w * 0.5, h * 0.18)
    ctx.line_to(w * 0.8, h * 0.5)
    ctx.line_to(w * 0.5, h * 0.82)
    ctx.line_to(w * 0.2, h * 0.5)
    ctx.close_path()
    kit.set_colour(ctx, (0.95, 0.9, 1.0, 1))
    ctx.fill()


def star(ctx, cx, cy, ro, ri, points=5):
    for i in range(points * 2):
        a = -math.pi / 2 + i * math.pi / points
        rr = ro if i % 2 == 0 else ri
        x, y = cx + math.cos(a) * rr, cy + math.sin(a) * rr
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


def draw_city_vp(ctx, it, w, h):
    star(ctx, w / 2, h / 2 + 1, w * 0.48, w * 0.2)
    kit.set_colour(ctx, kit.col("ui", "brass"))
    ctx.fill_preserve()
    ctx.set_line_width(1.2)
    kit.set_colour(ctx, (0.3, 0.22, 0.05, 1))
    ctx.stroke()


CELL_DRAWERS = {
    "river": draw_river, "alliance": draw_alliance, "tint_fill": draw_tint_fill, "tint_ring": draw_tint_ring,
    "grid": draw_grid, "land_border": draw_land_border, "sea_border": draw_sea_border, "fog": draw_fog,
    "arrow": draw_arrow, "city_marker": draw_city_marker, "resource_marker": draw_resource_marker,
    "underlay": draw_underlay, "weather": draw_weather, "rail_half": draw_rail_half,
    "rail_sprite": draw_rail_sprite, "fort": draw_fort, "sea_zone": draw_sea_zone, "port": draw_port,
    "coastal": draw_coastal, "mark": draw_mark,
}
ELEMENT_DRAWERS = {
    "city_base": draw_city_base, "city_port": draw_city_port, "city_supply": draw_city_supply,
    "city_resources": draw_city_resources, "city_vp": draw_city_vp,
}


def item_rect(it):
    if "cell" in it:
        c, r = it["cell"]
        return [PITCH * c + 1, PITCH * r + 1, PITCH * c + PITCH, PITCH * r + PITCH]
    return list(it["rect"])


def others_png():
    table = kit.load_source("others")
    w, h = table["size"]
    sheet = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    for it in table["item"]:
        if "draw" not in it:
            continue
        l, t, rr, b = item_rect(it)
        kind = it["draw"]
        if kind in CELL_DRAWERS:
            c = kit.Canvas(rr - l, b - t)
            CELL_DRAWERS[kind](c.ctx, it)
            sheet.alpha_composite(c.image(), (l, t))
        elif kind == "city_fort":
            fw, fh = rr - l, b - t
            for level in range(it["levels"]):
                c = kit.Canvas(fw, fh)
                draw_city_fort_frame(c.ctx, level, fw, fh)
                sheet.alpha_composite(c.image(), (l, t + level * fh))
        else:
            c = kit.Canvas(rr - l, b - t)
            ELEMENT_DRAWERS[kind](c.ctx, it, rr - l, b - t)
            sheet.alpha_composite(c.image(), (l, t))
    return sheet


# --- eyecandies.png ---------------------------------------------------------

def eyecandies_png():
    src = kit.load_source("eyecandies")
    decos = src["decoration"]
    sheet = Image.new("RGBA", (PITCH * len(decos), PITCH * 3), (0, 0, 0, 0))
    for i, d in enumerate(decos):
        for w in range(3):
            c = kit.Canvas(CELL, CELL)
            DECO_DRAWERS[d["draw"]](c.ctx, d, w, kit.rng("eyecandy", d["name"], w))
            kit.paste_cell(sheet, c.image(), i, w)
    return sheet


def deco_forest(ctx, d, w, r):
    """A dense old forest in place of the forest overlay."""
    fill = [(0.16, 0.34, 0.20, 1), (0.22, 0.32, 0.28, 1), (0.26, 0.30, 0.16, 1)][w]
    light = [(0.30, 0.50, 0.30, 1), (0.94, 0.96, 0.98, 1), (0.38, 0.40, 0.22, 1)][w]
    pts = sorted((random_point_in_hex(r, 10) for _ in range(30)), key=lambda p: p[1])
    for x, y in pts:
        s = r.uniform(8, 12)
        ctx.arc(x, y, s * 0.8, 0, 2 * math.pi)
        kit.set_colour(ctx, fill)
        ctx.fill()
        ctx.arc(x - s * 0.25, y - s * 0.25, s * 0.4, 0, 2 * math.pi)
        kit.set_colour(ctx, light)
        ctx.fill()


def deco_windmill(ctx, d, w, r):
    body = [(0.92, 0.88, 0.80, 1), (0.85, 0.86, 0.90, 1), (0.70, 0.62, 0.50, 1)][w]
    x, y = 100, 70
    ctx.move_to(x - 7, y + 22)
    ctx.line_to(x - 4, y - 6)
    ctx.line_to(x + 4, y - 6)
    ctx.line_to(x + 7, y + 22)
    ctx.close_path()
    kit.set_colour(ctx, body)
    ctx.fill_preserve()
    ctx.set_line_width(1.0)
    kit.set_colour(ctx, (0.3, 0.25, 0.2, 1))
    ctx.stroke()
    ctx.set_line_width(2.0)
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        ctx.move_to(x, y - 6)
        ctx.line_to(x + math.cos(a) * 18, y - 6 + math.sin(a) * 18)
    ctx.stroke()


def deco_oasis(ctx, d, w, r):
    pool = [(0.25, 0.55, 0.75, 1), (0.80, 0.88, 0.95, 1), (0.35, 0.40, 0.35, 1)][w]
    ctx.save()
    ctx.translate(80, 95)
    ctx.scale(22, 10)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    kit.set_colour(ctx, pool)
    ctx.fill()
    for x, y in ((62, 80), (98, 78), (84, 70)):
        ctx.set_line_width(2.0)
        kit.set_colour(ctx, (0.45, 0.32, 0.18, 1))
        ctx.move_to(x, y + 14)
        ctx.curve_to(x - 2, y + 6, x + 1, y + 2, x, y)
        ctx.stroke()
        kit.set_colour(ctx, (0.20, 0.50, 0.20, 1))
        for k in range(5):
            a = math.pi + k * math.pi / 4
            ctx.move_to(x, y)
            ctx.line_to(x + math.cos(a) * 10, y + math.sin(a) * 5 + 3)
        ctx.stroke()


def deco_castle(ctx, d, w, r):
    stone = [(0.70, 0.66, 0.58, 1), (0.80, 0.82, 0.86, 1), (0.55, 0.50, 0.42, 1)][w]
    x, y = 70, 72
    ctx.rectangle(x - 16, y, 32, 20)
    for tx in (x - 16, x + 8):
        ctx.rectangle(tx, y - 14, 8, 34)
    kit.set_colour(ctx, stone)
    ctx.fill_preserve()
    ctx.set_line_width(1.0)
    kit.set_colour(ctx, (0.25, 0.22, 0.2, 1))
    ctx.stroke()
    ctx.rectangle(x - 3, y + 10, 6, 10)
    kit.set_colour(ctx, (0.2, 0.16, 0.12, 1))
    ctx.fill()


DECO_DRAWERS = {"forest": deco_forest, "windmill": deco_windmill, "oasis": deco_oasis, "castle": deco_castle}


# --- text files ---------------------------------------------------------------

def csv_text(lines):
    return "".join(line + "\r\n" for line in lines).encode("utf-8")


def sprites_depth_csv():
    src = kit.load_source("skin")
    lines = ["# Map drawing layers in role order: key (0..39, larger in front);role"]
    for layer in src["depth"]["layer"]:
        lines.append("%d;%s" % (layer["key"], layer["role"]))
    return csv_text(lines)


def appearance_csv():
    src = kit.load_source("skin")
    ap = src["appearance"]
    lines = ["; City appearance of the map skin: the action-points text style (#AP),",
             "; then one block per zoom threshold, each ended by a line beginning with '#'.",
             "; Block lines: threshold; six parts (source x;y;w;h in others.png, then",
             "; placement x;y;w;h from the hex position): base, fortification, port,",
             "; supply, resources, victory points; three text styles (label;x;y;w;h;",
             "; face;height;weight step;shadow r;g;b;text r;g;b): victory points,",
             "; production points, name (also the sea-zone label)."]
    a = ap["ap"]
    lines.append("#AP;%s;%s;%d;%d;%s;%s" % (";".join(str(v) for v in a["rect"]), a["face"], a["height"], a["weight_step"],
                                              ";".join(str(v) for v in a["shadow"]), ";".join(str(v) for v in a["text"])))
    parts = ["base", "fort", "port", "supply", "resources", "vp"]
    sources = ap["source"]
    for block in ap["block"]:
        lines.append("%d" % block["threshold"])
        for p in parts:
            lines.append(";".join(str(v) for v in sources[p]))
            lines.append(";".join(str(v) for v in block[p]))
        for label in ("vp_text", "pp_text", "name_text"):
            s = block[label]
            lines.append("%s;%s;%s;%d;%d;%s;%s" % (label, ";".join(str(v) for v in s["rect"]), s["face"], s["height"],
                                                  s["weight_step"], ";".join(str(v) for v in s["shadow"]),
                                                  ";".join(str(v) for v in s["text"])))
        lines.append("#")
    return csv_text(lines)


def eyecandies_csv():
    src = kit.load_source("eyecandies")
    index = {d["name"]: i for i, d in enumerate(src["decoration"])}
    lines = ["# Map decorations of Europe1939: column;row;layer key;fair column;row;snow column;row;mud column;row"]
    for p in src["place"]:
        i = index[p["decoration"]]
        lines.append("%d;%d;%d;%d;0;%d;1;%d;2" % (p["column"], p["row"], p["key"], i, i, i))
    return csv_text(lines)
