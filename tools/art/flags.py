"""Country flags and roundels: data/gfx/Flags/<name>.png, 128 x 128, the flag
in (0,0)-(128,85), the roundel in (0,90)-(38,128)."""
import math

import kit

FW, FH = 128, 85
ROUNDEL_CENTRE = (19.0, 109.0)
ROUNDEL_RADIUS = 18.0
MAX_NAME = 120


def is_safe_name(name):
    """The project's rule for a name that becomes a file name: not empty, at
    most 120 characters, no leading dot, no control characters, no path
    separators or ':', no surrogates and no replacement character."""
    if not name or len(name) > MAX_NAME or name[0] == ".":
        return False
    for ch in name:
        c = ord(ch)
        if c < 0x20 or c == 0x7F or ch in "/\\:" or 0xD800 <= c <= 0xDFFF or c == 0xFFFD:
            return False
    return True


def country_names(countries_csv):
    """Column 3 of every data record of a scenario's countries.csv."""
    with open(countries_csv, "rb") as f:
        text = f.read().decode("utf-8")
    names = []
    for line in text.replace("\r\n", "\n").split("\n"):
        if not line or line.startswith("#"):
            continue
        fields = line.split(";")
        if len(fields) > 2 and fields[2]:
            names.append(fields[2])
    return names


def flag_file_name(name):
    if not is_safe_name(name):
        raise ValueError("refused country name %r: not a valid file name" % name)
    return name + ".png"


def _bands(ctx, d):
    colours = [kit.rgba(c) for c in d["colours"]]
    weights = d.get("weights", [1] * len(colours))
    total = float(sum(weights))
    pos = 0.0
    for c, w in zip(colours, weights):
        kit.set_colour(ctx, c)
        if d["dir"] == "h":
            y0, y1 = FH * pos / total, FH * (pos + w) / total
            ctx.rectangle(0, math.floor(y0), FW, math.ceil(y1) - math.floor(y0))
        else:
            x0, x1 = FW * pos / total, FW * (pos + w) / total
            ctx.rectangle(math.floor(x0), 0, math.ceil(x1) - math.floor(x0), FH)
        ctx.fill()
        pos += w


def _nordic(ctx, d):
    kit.set_colour(ctx, kit.rgba(d["field"]))
    ctx.rectangle(0, 0, FW, FH)
    ctx.fill()
    cx, cy, t = 46, FH / 2, 18
    kit.set_colour(ctx, kit.rgba(d["cross"]))
    ctx.rectangle(cx - t / 2, 0, t, FH)
    ctx.rectangle(0, cy - t / 2, FW, t)
    ctx.fill()
    if "inner" in d:
        t2 = 9
        kit.set_colour(ctx, kit.rgba(d["inner"]))
        ctx.rectangle(cx - t2 / 2, 0, t2, FH)
        ctx.rectangle(0, cy - t2 / 2, FW, t2)
        ctx.fill()


def _union(ctx, d):
    blue, white, red = kit.rgba("012169"), kit.rgba("FFFFFF"), kit.rgba("C8102E")
    kit.set_colour(ctx, blue)
    ctx.rectangle(0, 0, FW, FH)
    ctx.fill()
    ctx.set_line_cap(1)
    for width, colour in ((17, white), (6, red)):
        ctx.set_line_width(width)
        kit.set_colour(ctx, colour)
        ctx.move_to(0, 0)
        ctx.line_to(FW, FH)
        ctx.move_to(FW, 0)
        ctx.line_to(0, FH)
        ctx.stroke()
    kit.set_colour(ctx, white)
    ctx.rectangle(FW / 2 - 14, 0, 28, FH)
    ctx.rectangle(0, FH / 2 - 14, FW, 28)
    ctx.fill()
    kit.set_colour(ctx, red)
    ctx.rectangle(FW / 2 - 8, 0, 16, FH)
    ctx.rectangle(0, FH / 2 - 8, FW, 16)
    ctx.fill()


def _greece(ctx, d):
    blue, white = kit.rgba(d["blue"]), kit.rgba(d["white"])
    for i in range(9):
        kit.set_colour(ctx, blue if i % 2 == 0 else white)
        y0 = math.floor(FH * i / 9)
        ctx.rectangle(0, y0, FW, math.ceil(FH * (i + 1) / 9) - y0)
        ctx.fill()
    side = math.ceil(FH * 5 / 9)
    kit.set_colour(ctx, blue)
    ctx.rectangle(0, 0, side, side)
    ctx.fill()
    kit.set_colour(ctx, white)
    t = FH / 9
    ctx.rectangle(side / 2 - t / 2, 0, t, side)
    ctx.rectangle(0, side / 2 - t / 2, side, t)
    ctx.fill()


def _cross(ctx, d):
    kit.set_colour(ctx, kit.rgba(d["field"]))
    ctx.rectangle(0, 0, FW, FH)
    ctx.fill()
    _greek_cross(ctx, FW / 2, FH / 2, 26, kit.rgba(d["cross"]))


def _greek_cross(ctx, cx, cy, s, colour):
    t = s * 0.38
    kit.set_colour(ctx, colour)
    ctx.rectangle(cx - t / 2, cy - s / 2, t, s)
    ctx.rectangle(cx - s / 2, cy - t / 2, s, t)
    ctx.fill()


def _star(ctx, cx, cy, ro, ri, colour):
    from mapskin import star
    star(ctx, cx, cy, ro, ri)
    kit.set_colour(ctx, colour)
    ctx.fill()


def _crescent(ctx, d):
    kit.set_colour(ctx, kit.rgba(d["field"]))
    ctx.rectangle(0, 0, FW, FH)
    ctx.fill()
    c = kit.rgba(d["colour"])
    # The crescent: a disc, then the field colour over a smaller disc moved right.
    ctx.arc(48, FH / 2, 21, 0, 2 * math.pi)
    kit.set_colour(ctx, c)
    ctx.fill()
    ctx.arc(54, FH / 2, 17, 0, 2 * math.pi)
    kit.set_colour(ctx, kit.rgba(d["field"]))
    ctx.fill()
    _star(ctx, 76, FH / 2, 10, 4, c)


def _canton_star(ctx, d):
    kit.set_colour(ctx, kit.rgba(d["field"]))
    ctx.rectangle(0, 0, FW, FH)
    ctx.fill()
    _star(ctx, 22, 18, 9, 3.6, kit.rgba(d["star"]))


def _hoist_triangle(ctx, d):
    _bands(ctx, {"dir": "h", "colours": d["colours"]})
    ctx.move_to(0, 0)
    ctx.line_to(34, FH / 3)
    ctx.line_to(34, 2 * FH / 3)
    ctx.line_to(0, FH)
    ctx.close_path()
    kit.set_colour(ctx, kit.rgba(d["triangle"]))
    ctx.fill()


def _plain(ctx, d):
    kit.set_colour(ctx, kit.rgba(d["field"]))
    ctx.rectangle(0, 0, FW, FH)
    ctx.fill()


FLAGS = {"bands": _bands, "nordic": _nordic, "union": _union, "greece": _greece, "cross": _cross,
         "crescent": _crescent, "canton_star": _canton_star, "hoist_triangle": _hoist_triangle, "plain": _plain}


def _emblem(c, e):
    ctx = c.ctx
    colour = kit.rgba(e["colour"])
    kind = e["kind"]
    if kind == "disc":
        x, y = e["at"]
        ctx.arc(x, y, e["radius"], 0, 2 * math.pi)
        kit.set_colour(ctx, colour)
        ctx.fill_preserve()
        ctx.set_line_width(1.0)
        kit.set_colour(ctx, kit.shade(colour, 0.6))
        ctx.stroke()
    elif kind == "shield":
        x, y = FW / 2, FH / 2
        ctx.move_to(x - 10, y - 12)
        ctx.line_to(x + 10, y - 12)
        ctx.line_to(x + 10, y + 2)
        ctx.curve_to(x + 10, y + 9, x + 4, y + 12, x, y + 14)
        ctx.curve_to(x - 4, y + 12, x - 10, y + 9, x - 10, y + 2)
        ctx.close_path()
        kit.set_colour(ctx, colour)
        ctx.fill_preserve()
        ctx.set_line_width(2.0)
        kit.set_colour(ctx, kit.rgba(e["edge"]))
        ctx.stroke()
        _greek_cross(ctx, x, y, 14, (1, 1, 1, 1))
    elif kind == "sword":
        ctx.set_line_width(3.0)
        kit.set_colour(ctx, colour)
        ctx.move_to(30, 62)
        ctx.line_to(100, 62)
        ctx.stroke()
        ctx.move_to(36, 56)
        ctx.line_to(36, 68)
        ctx.stroke()
        ctx.set_line_width(1.5)
        for i in range(5):
            ctx.move_to(34 + i * 13, 30)
            ctx.curve_to(38 + i * 13, 22, 42 + i * 13, 38, 46 + i * 13, 30)
        ctx.stroke()


def _roundel(c, d):
    ctx = c.ctx
    cx, cy = ROUNDEL_CENTRE
    r = ROUNDEL_RADIUS
    kind = d["kind"]
    if kind == "rings":
        colours = [kit.rgba(x) for x in d["colours"]]
        n = len(colours)
        for i, colour in enumerate(colours):
            ctx.arc(cx, cy, r * (n - i) / n, 0, 2 * math.pi)
            kit.set_colour(ctx, colour)
            ctx.fill()
    elif kind == "cross":
        for s, t, colour in ((34, 14, (1, 1, 1, 1)), (30, 8, (0, 0, 0, 1))):
            kit.set_colour(ctx, colour)
            ctx.rectangle(cx - t / 2, cy - s / 2, t, s)
            ctx.rectangle(cx - s / 2, cy - t / 2, s, t)
            ctx.fill()
    elif kind == "star":
        ctx.arc(cx, cy, r, 0, 2 * math.pi)
        kit.set_colour(ctx, kit.rgba(d["background"]))
        ctx.fill()
        _star(ctx, cx, cy + 1, r * 0.95, r * 0.4, kit.rgba(d["colour"]))
    elif kind == "greek_cross":
        ctx.arc(cx, cy, r, 0, 2 * math.pi)
        kit.set_colour(ctx, kit.rgba(d["field"]))
        ctx.fill()
        _greek_cross(ctx, cx, cy, r * 1.2, kit.rgba(d["cross"]))
    # A thin dark rim keeps light roundels apart from the counter.
    ctx.arc(cx, cy, r - 0.5, 0, 2 * math.pi)
    ctx.set_line_width(1.0)
    kit.set_colour(ctx, (0, 0, 0, 0.6))
    ctx.stroke()


def flag_png(desc):
    c = kit.Canvas(128, 128)
    ctx = c.ctx
    ctx.save()
    ctx.rectangle(0, 0, FW, FH)
    ctx.clip()
    FLAGS[desc["flag"]["kind"]](ctx, desc["flag"])
    if "emblem" in desc["flag"]:
        _emblem(c, desc["flag"]["emblem"])
    ctx.restore()
    ctx.rectangle(0.5, 0.5, FW - 1, FH - 1)
    ctx.set_line_width(1.0)
    kit.set_colour(ctx, (0, 0, 0, 0.35))
    ctx.stroke()
    _roundel(c, desc["roundel"])
    img = c.image()
    e = desc["flag"].get("emblem")
    if e and e["kind"] == "question":
        kit.text(img, (FW / 2, FH / 2), "?", "sans-bold", 54, kit.to255(kit.rgba(e["colour"])),
                 shadow=(40, 40, 40, 255))
    return img


def flags(countries_csv):
    """(file name, picture) for every country of the scenario and unknown.png."""
    src = kit.load_source("flags")["country"]
    out = []
    names = country_names(countries_csv)
    for name in names:
        fname = flag_file_name(name)
        if name not in src:
            raise ValueError("no flag description for country %r" % name)
        out.append((fname, flag_png(src[name])))
    out.append(("unknown.png", flag_png(src["unknown"])))
    return out
