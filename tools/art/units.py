"""The unit skin "Counters": units.png, info.png and the appearance files."""
import math

import cairo
from PIL import Image

import kit

CW, CH = 128, 100
INK = (0.10, 0.10, 0.10, 1)


# --- symbols ------------------------------------------------------------------

def nato_box(ctx, corps):
    x, y, w, h = 34, 22, 60, 40
    ctx.rectangle(x, y, w, h)
    kit.set_colour(ctx, (1, 1, 1, 0.55))
    ctx.fill_preserve()
    ctx.set_line_width(3.2 if corps else 2.2)
    kit.set_colour(ctx, INK)
    ctx.stroke()
    if corps:
        ctx.rectangle(x + 3.5, y + 3.5, w - 7, h - 7)
        ctx.set_line_width(1.0)
        ctx.stroke()
    return x, y, w, h


def cross(ctx, x, y, w, h):
    ctx.move_to(x, y)
    ctx.line_to(x + w, y + h)
    ctx.move_to(x + w, y)
    ctx.line_to(x, y + h)
    ctx.set_line_width(2.2)
    ctx.stroke()


def track(ctx, x, y, w, h):
    kit.rounded_rect(ctx, x + w * 0.2, y + h * 0.3, w * 0.6, h * 0.4, h * 0.2)
    ctx.set_line_width(2.2)
    ctx.stroke()


def canopy(ctx, x, y, w, h):
    cx = x + w / 2
    ctx.move_to(cx - w * 0.28, y + h * 0.22)
    ctx.curve_to(cx - w * 0.2, y + h * 0.02, cx - w * 0.05, y + h * 0.02, cx, y + h * 0.22)
    ctx.curve_to(cx + w * 0.05, y + h * 0.02, cx + w * 0.2, y + h * 0.02, cx + w * 0.28, y + h * 0.22)
    ctx.set_line_width(2.0)
    ctx.stroke()


def level_pips(ctx, level):
    for i in range(level):
        x = 64 - (level - 1) * 5 + i * 10
        ctx.arc(x, 69, 3.0, 0, 2 * math.pi)
        kit.set_colour(ctx, INK)
        ctx.fill()


def cell_canvas(scale):
    """A counter cell of 128 x 100, or the same drawing scaled for a picture."""
    c = kit.Canvas(round(CW * scale), round(CH * scale))
    if scale != 1:
        c.ctx.scale(scale, scale)
    return c


def land_cell(symbol, level, corps, scale=1):
    c = cell_canvas(scale)
    ctx = c.ctx
    x, y, w, h = nato_box(ctx, corps)
    kit.set_colour(ctx, INK)
    if symbol in ("infantry", "mechanised", "airborne"):
        cross(ctx, x, y, w, h)
    if symbol in ("mechanised", "armour"):
        track(ctx, x, y, w, h)
    if symbol == "airborne":
        canopy(ctx, x, y, w, h)
    level_pips(ctx, level)
    return c.image()


def plane(ctx, cx, cy, s, kind):
    """A top view of an aircraft: fighter, tactical or strategic bomber."""
    span = {"fighter": 0.9, "tactical": 1.1, "strategic": 1.45}[kind] * s
    body = {"fighter": 0.75, "tactical": 0.9, "strategic": 1.05}[kind] * s
    ctx.new_path()
    # Fuselage.
    ctx.move_to(cx, cy - body * 0.55)
    ctx.curve_to(cx + s * 0.08, cy - body * 0.45, cx + s * 0.07, cy + body * 0.4, cx, cy + body * 0.5)
    ctx.curve_to(cx - s * 0.07, cy + body * 0.4, cx - s * 0.08, cy - body * 0.45, cx, cy - body * 0.55)
    ctx.close_path()
    # Wings.
    wy = cy - body * 0.08
    ctx.move_to(cx - span / 2, wy + s * 0.05)
    ctx.line_to(cx - s * 0.06, wy - s * 0.1)
    ctx.line_to(cx + s * 0.06, wy - s * 0.1)
    ctx.line_to(cx + span / 2, wy + s * 0.05)
    ctx.line_to(cx + span / 2, wy + s * 0.12)
    ctx.line_to(cx - span / 2, wy + s * 0.12)
    ctx.close_path()
    # Tail.
    ty = cy + body * 0.42
    ctx.move_to(cx - s * 0.22, ty)
    ctx.line_to(cx + s * 0.22, ty)
    ctx.line_to(cx + s * 0.22, ty + s * 0.07)
    ctx.line_to(cx - s * 0.22, ty + s * 0.07)
    ctx.close_path()
    kit.set_colour(ctx, INK)
    ctx.fill()
    if kind != "fighter":
        engines = 2 if kind == "tactical" else 4
        for i in range(engines):
            off = (i - (engines - 1) / 2) * span / (engines + 1)
            if abs(off) < s * 0.1:
                continue
            ctx.rectangle(cx + off - s * 0.035, wy - s * 0.2, s * 0.07, s * 0.22)
        ctx.fill()


def air_cell(symbol, level, scale=1):
    c = cell_canvas(scale)
    ctx = c.ctx
    x, y, w, h = 34, 22, 60, 40
    ctx.rectangle(x, y, w, h)
    kit.set_colour(ctx, (1, 1, 1, 0.55))
    ctx.fill_preserve()
    ctx.set_line_width(2.2)
    kit.set_colour(ctx, INK)
    ctx.stroke()
    plane(ctx, 64, 43, 38, symbol)
    level_pips(ctx, level)
    return c.image()


def hull(ctx, x0, x1, y, depth, bow=8.0):
    ctx.move_to(x0, y)
    ctx.line_to(x1 + bow, y)
    ctx.line_to(x1, y + depth)
    ctx.line_to(x0 + 4, y + depth)
    ctx.close_path()


def ship_cell(symbol, scale=1):
    c = cell_canvas(scale)
    ctx = c.ctx
    kit.set_colour(ctx, INK)
    y = 50
    if symbol == "carrier":
        hull(ctx, 22, 100, y, 9)
        ctx.fill()
        ctx.rectangle(18, y - 5, 92, 5)
        ctx.rectangle(80, y - 14, 8, 9)
        ctx.fill()
    elif symbol == "battleship":
        hull(ctx, 22, 98, y, 10, 10)
        ctx.fill()
        ctx.rectangle(50, y - 12, 22, 12)
        ctx.rectangle(58, y - 22, 6, 10)
        ctx.fill()
        for tx in (32, 82):
            ctx.rectangle(tx - 5, y - 6, 10, 6)
            ctx.fill()
            ctx.move_to(tx, y - 4)
            ctx.line_to(tx + (14 if tx > 60 else -14), y - 7)
            ctx.set_line_width(1.6)
            ctx.stroke()
    elif symbol == "cruiser":
        hull(ctx, 28, 94, y, 8, 8)
        ctx.fill()
        ctx.rectangle(54, y - 10, 16, 10)
        ctx.rectangle(60, y - 18, 4, 8)
        ctx.rectangle(36, y - 5, 8, 5)
        ctx.rectangle(80, y - 5, 8, 5)
        ctx.fill()
    elif symbol == "submarine":
        ctx.save()
        ctx.translate(62, y + 2)
        ctx.scale(38, 6)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.fill()
        ctx.rectangle(54, y - 10, 12, 8)
        ctx.fill()
        ctx.move_to(60, y - 10)
        ctx.line_to(60, y - 18)
        ctx.set_line_width(1.6)
        ctx.stroke()
    elif symbol == "cargo":
        hull(ctx, 26, 96, y, 11, 6)
        ctx.fill()
        ctx.rectangle(78, y - 14, 12, 14)
        ctx.fill()
        for bx in (34, 48, 62):
            ctx.rectangle(bx, y - 8, 11, 8)
        ctx.fill()
    elif symbol == "amphibious":
        ctx.move_to(28, y)
        ctx.line_to(98, y)
        ctx.line_to(98, y + 10)
        ctx.line_to(28, y + 10)
        ctx.close_path()
        ctx.fill()
        ctx.rectangle(84, y - 12, 10, 12)
        ctx.fill()
        ctx.move_to(28, y)
        ctx.line_to(18, y + 10)
        ctx.set_line_width(2.0)
        ctx.stroke()
    # Water line.
    ctx.set_line_width(1.2)
    kit.set_colour(ctx, (0.1, 0.2, 0.45, 0.8))
    ctx.move_to(14, y + 12)
    for i in range(8):
        ctx.curve_to(14 + i * 13 + 3, y + 9, 14 + i * 13 + 9, y + 15, 14 + (i + 1) * 13, y + 12)
    ctx.stroke()
    return c.image()


def anchor(ctx, x, y, s):
    ctx.set_line_width(max(1.4, s * 0.16))
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.arc(x, y - s * 0.75, s * 0.2, 0, 2 * math.pi)
    ctx.stroke()
    ctx.move_to(x, y - s * 0.55)
    ctx.line_to(x, y + s)
    ctx.move_to(x - s * 0.45, y - s * 0.2)
    ctx.line_to(x + s * 0.45, y - s * 0.2)
    ctx.stroke()
    ctx.arc(x, y + s * 0.15, s * 0.85, math.pi * 0.15, math.pi * 0.85)
    ctx.stroke()


def harbour_cell(scale=1):
    c = cell_canvas(scale)
    ctx = c.ctx
    x, y, w, h = nato_box(ctx, False)
    kit.set_colour(ctx, INK)
    anchor(ctx, 64, 40, 14)
    return c.image()


def unidentified_cell():
    c = kit.Canvas(CW, CH)
    ctx = c.ctx
    kit.rounded_rect(ctx, 8, 8, 112, 84, 10)
    kit.set_colour(ctx, (0.55, 0.55, 0.55, 1))
    ctx.fill_preserve()
    ctx.set_line_width(3)
    kit.set_colour(ctx, (0.2, 0.2, 0.2, 1))
    ctx.stroke()
    img = c.image()
    kit.text(img, (64, 52), "?", "sans-bold", 56, (245, 245, 245, 255), shadow=(30, 30, 30, 255))
    return img


def background_cell(kind):
    c = kit.Canvas(CW, CH)
    ctx = c.ctx
    kit.rounded_rect(ctx, 2, 2, CW - 4, CH - 4, 8)
    g = cairo.LinearGradient(0, 0, 0, CH)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(1, 0.80, 0.80, 0.80, 1)
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_line_width(2.5)
    kit.set_colour(ctx, (0.35, 0.35, 0.35, 1))
    ctx.stroke()
    if kind == "air":
        # A light wing band across the top.
        ctx.rectangle(6, 12, CW - 12, 4)
        kit.set_colour(ctx, (0.7, 0.7, 0.7, 1))
        ctx.fill()
    elif kind == "naval":
        ctx.move_to(6, CH - 18)
        for i in range(8):
            ctx.curve_to(6 + i * 14.5 + 4, CH - 22, 6 + i * 14.5 + 10, CH - 14, 6 + (i + 1) * 14.5, CH - 18)
        ctx.set_line_width(2)
        kit.set_colour(ctx, (0.65, 0.65, 0.65, 1))
        ctx.stroke()
    return c.image()


def units_png():
    src = kit.load_source("units")
    sym = src["symbols"]
    sheet = Image.new("RGBA", (1024, 1000), (0, 0, 0, 0))
    for e in sym["land"]:
        for level in range(1, 6):
            sheet.alpha_composite(land_cell(e["symbol"], level, False), (e["x"], (level - 1) * 100))
            if len(e["types"]) > 1:
                sheet.alpha_composite(land_cell(e["symbol"], level, True), (e["x"], 500 + (level - 1) * 100))
    for e in sym["air"]:
        for level in range(1, 6):
            sheet.alpha_composite(air_cell(e["symbol"], level), (e["x"], (level - 1) * 100))
    for e in sym["naval"]:
        t = e["type"]
        x = ((t - 40) // 5 + 3) * 128
        y = ((t - 40) % 5) * 100 + 500
        sheet.alpha_composite(ship_cell(e["symbol"]), (x, y))
    sheet.alpha_composite(harbour_cell(), tuple(sym["harbour"]["at"]))
    sheet.alpha_composite(unidentified_cell(), tuple(sym["unidentified"]["at"]))
    for b in sym["backgrounds"]:
        sheet.alpha_composite(background_cell(b["kind"]), tuple(b["at"]))
    return sheet


# --- info.png -------------------------------------------------------------------

def marker_frame(name, frame, w, h, size_symbols):
    c = kit.Canvas(w, h)
    ctx = c.ctx
    post = None
    if name == "decoration":
        kit.rounded_rect(ctx, 3, 3, w - 6, h - 6, 7)
        ctx.set_line_width(2)
        kit.set_colour(ctx, (1, 1, 1, 0.55))
        ctx.stroke()
        g = cairo.LinearGradient(0, 0, 0, h * 0.5)
        g.add_color_stop_rgba(0, 1, 1, 1, 0.35)
        g.add_color_stop_rgba(1, 1, 1, 1, 0.0)
        kit.rounded_rect(ctx, 4, 4, w - 8, h * 0.45, 6)
        ctx.set_source(g)
        ctx.fill()
    elif name == "experience":
        g = cairo.LinearGradient(0, 0, w, 0)
        g.add_color_stop_rgba(0, 0.85, 0.65, 0.15, 1)
        g.add_color_stop_rgba(1, 1.0, 0.92, 0.45, 1)
        ctx.rectangle(0, 1, w, h - 2)
        ctx.set_source(g)
        ctx.fill()
    elif name == "level":
        level = frame + 1
        kit.rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, 3)
        kit.set_colour(ctx, (0.12, 0.12, 0.12, 0.85))
        ctx.fill()
        for i in range(level):
            x = w / 2 - (level - 1) * 2.8 + i * 5.6
            ctx.move_to(x, 3)
            ctx.line_to(x + 2.2, h / 2)
            ctx.line_to(x, h - 3)
            ctx.line_to(x - 2.2, h / 2)
            ctx.close_path()
        kit.set_colour(ctx, kit.col("ui", "brass_light"))
        ctx.fill()
    elif name == "size":
        post = ("text", size_symbols[frame])
    elif name in ("state", "ap", "supply", "reinforce", "commander", "frozen", "may_fire", "shown"):
        bright = frame == 0
        colours = {
            "state": (0.25, 0.85, 0.25, 1), "ap": (0.30, 0.65, 1.0, 1), "supply": (1.0, 0.55, 0.1, 1),
            "reinforce": (0.95, 0.25, 0.25, 1), "commander": (0.95, 0.80, 0.25, 1), "frozen": (0.6, 0.85, 1.0, 1),
            "may_fire": (1.0, 0.35, 0.2, 1), "shown": (0.9, 0.9, 0.9, 1),
        }
        colour = colours[name]
        if not bright and name != "commander":
            colour = kit.shade(colour, 0.45)
        cx, cy, r = w / 2, h / 2, w / 2 - 2
        ctx.arc(cx, cy, r, 0, 2 * math.pi)
        kit.set_colour(ctx, (0.08, 0.08, 0.08, 0.9))
        ctx.fill()
        kit.set_colour(ctx, colour)
        if name == "state":
            ctx.arc(cx, cy, r * 0.55, 0, 2 * math.pi)
            ctx.fill()
        elif name == "ap":
            ctx.move_to(cx - r * 0.4, cy - r * 0.55)
            ctx.line_to(cx + r * 0.6, cy)
            ctx.line_to(cx - r * 0.4, cy + r * 0.55)
            ctx.close_path()
            ctx.fill()
        elif name == "supply":
            ctx.move_to(cx, cy - r * 0.65)
            ctx.line_to(cx + r * 0.6, cy + r * 0.5)
            ctx.line_to(cx - r * 0.6, cy + r * 0.5)
            ctx.close_path()
            ctx.fill()
            post = ("text-small", "!")
        elif name == "reinforce":
            ctx.rectangle(cx - r * 0.15, cy - r * 0.6, r * 0.3, r * 1.2)
            ctx.rectangle(cx - r * 0.6, cy - r * 0.15, r * 1.2, r * 0.3)
            ctx.fill()
        elif name == "commander":
            from mapskin import star
            star(ctx, cx, cy + 0.5, r * 0.75, r * 0.3)
            if frame == 1:
                ctx.set_line_width(1.2)
                ctx.stroke()
            else:
                ctx.fill()
        elif name == "frozen":
            ctx.set_line_width(1.6)
            for k in range(3):
                a = k * math.pi / 3
                ctx.move_to(cx - math.cos(a) * r * 0.7, cy - math.sin(a) * r * 0.7)
                ctx.line_to(cx + math.cos(a) * r * 0.7, cy + math.sin(a) * r * 0.7)
            ctx.stroke()
        elif name == "may_fire":
            ctx.set_line_width(1.8)
            ctx.arc(cx, cy, r * 0.5, 0, 2 * math.pi)
            ctx.move_to(cx - r * 0.8, cy)
            ctx.line_to(cx + r * 0.8, cy)
            ctx.move_to(cx, cy - r * 0.8)
            ctx.line_to(cx, cy + r * 0.8)
            ctx.stroke()
        elif name == "shown":
            ctx.save()
            ctx.translate(cx, cy)
            ctx.scale(r * 0.75, r * 0.42)
            ctx.arc(0, 0, 1, 0, 2 * math.pi)
            ctx.restore()
            ctx.fill()
            ctx.arc(cx, cy, r * 0.25, 0, 2 * math.pi)
            kit.set_colour(ctx, (0.08, 0.08, 0.08, 1))
            ctx.fill()
    img = c.image()
    if post:
        kind, s = post
        if kind == "text":
            kit.text(img, (w / 2, h / 2 + 1), s, "condensed-bold", 13 if len(s) <= 3 else 10, (20, 20, 20, 255))
        else:
            kit.text(img, (w / 2, h / 2 + 3), s, "sans-bold", 10, (20, 20, 20, 255))
    return img


def info_png():
    src = kit.load_source("units")
    m = src["markers"]
    sheet = Image.new("RGBA", (512, 256), (0, 0, 0, 0))
    for name in ("decoration", "experience", "level", "size", "state", "commander", "ap", "supply", "reinforce",
                 "frozen", "may_fire", "shown"):
        x, y, w, h = m[name]["rect"]
        for f in range(m[name]["frames"]):
            sheet.alpha_composite(marker_frame(name, f, w, h, m["size_symbols"]), (x, y + f * h))
    return sheet


# --- appearance files -----------------------------------------------------------

LAND_PAIRS = ["decoration", "level", "size", "state", "commander", "experience", "ap", "supply", "reinforce"]
AIR_PAIRS = ["decoration", "level", "state", "commander", "ap", "supply", "reinforce"]
NAVAL_PAIRS = ["decoration", "commander", "may_fire", "shown"]


def _place(layout_rect, counter):
    """Maps a rectangle of the 128 x 100 counter layout into a zoom set's
    counter rectangle."""
    x, y, w, h = layout_rect
    cx, cy, cw, ch = counter
    sx, sy = cw / 128.0, ch / 100.0
    return [int(round(cx + x * sx)), int(round(cy + y * sy)), int(round(w * sx)), int(round(h * sy))]


def _rect(r):
    return ";".join(str(v) for v in r)


def _style_for(src, key, style_key, counter, zoom, hidden):
    """A text-style record: placement x;y;w;h, face, height, weight step,
    shadow and text colours."""
    f = src["font"]
    st = f[style_key]
    rect = [0, 0, 0, 0] if key in hidden else _place(src["layout"][key], counter)
    height = max(6, int(round(st["height"] * zoom["font_scale"])))
    return "%s;%s;%d;%d;%s;%s" % (_rect(rect), f["face"], height, st["weight_step"], _rect(st["shadow"]),
                                  _rect(st["text"]))


def unit_file(kind):
    src = kit.load_source("units")
    m, layout = src["markers"], src["layout"]
    lines = ["Game version;1.03"]
    for zoom in src["zoom"]:
        counter = zoom["counter"]
        hidden = set(zoom.get("hide", []))
        rec = [zoom["name"], str(zoom["threshold"])]

        def pair(name):
            if name in hidden:
                return [_rect(m[name]["rect"][:2] + [0, 0]), _rect([0, 0, 0, 0])]
            return [_rect(m[name]["rect"]), _rect(_place(layout[name], counter))]

        if kind == "land":
            for p in LAND_PAIRS:
                rec += pair(p)
            rec += [_style_for(src, "strength", "strength", counter, zoom, hidden), _style_for(src, "ap_number", "ap_number", counter, zoom, hidden),
                    _style_for(src, "name", "name", counter, zoom, hidden)]
            rec += [_rect(_place(layout["counter"], counter)), _rect(_place(layout["roundel"], counter))]
            rec += pair("frozen")
        elif kind == "air":
            for p in AIR_PAIRS:
                rec += pair(p)
            rec += [_style_for(src, "strength", "strength", counter, zoom, hidden), _style_for(src, "ap_number", "ap_number", counter, zoom, hidden),
                    _style_for(src, "name", "name", counter, zoom, hidden)]
            rec += [_rect(_place(layout["counter"], counter)), _rect(_place(layout["roundel"], counter))]
        else:
            for p in NAVAL_PAIRS:
                rec += pair(p)
            bx, by, bw, blw = layout["hp_bar"]
            px, py, pw, ph = _place([bx, by, bw, blw], counter)
            line_width = max(1, int(round(blw * counter[3] / 100.0)))
            rec.append(_rect([px, py, pw, line_width]))
            rec += [_style_for(src, "name", "name", counter, zoom, hidden),
                    _style_for(src, "fleet_name", "name", counter, zoom, hidden)]
            rec += [_rect(_place(layout["counter"], counter)), _rect(_place(layout["flag"], counter))]
        lines += rec
    return "".join(line + "\r\n" for line in lines).encode("utf-8")


def skin_countries_csv():
    return "Game version;1.03\r\n".encode("utf-8")
