"""GUI.png: the dialog skin (every rectangle of the toolkit's default element
table), the hint-box frame and the broken-railroad marker."""
import math

import cairo

import kit


def group_box(g):
    """Bounding box (left, top, right, bottom) of a group."""
    if "rect" in g:
        return list(g["rect"])
    if "rects" in g:
        rs = g["rects"]
        return [min(r[0] for r in rs), min(r[1] for r in rs), max(r[2] for r in rs), max(r[3] for r in rs)]
    x0, y0, cw, ch, nx, ny = g["grid"]
    return [x0, y0, x0 + cw * nx, y0 + ch * ny]


def group_rects(g):
    """Every element rectangle of a group."""
    if "rect" in g:
        return [list(g["rect"])]
    if "rects" in g:
        return [list(r) for r in g["rects"]]
    x0, y0, cw, ch, nx, ny = g["grid"]
    return [[x0 + i * cw, y0 + j * ch, x0 + (i + 1) * cw, y0 + (j + 1) * ch] for j in range(ny) for i in range(nx)]


def _c(name):
    return kit.col("ui", name)


NINE = {
    # edge colour, fill colour, edge width, corner radius
    "hint": ("brass", "steel_dark", 2.0, 4.0),
    "list": ("steel_light", "steel_dark", 1.5, 3.0),
    "edit": ("steel_light", "ink", 1.5, 2.0),
    "frame0": ("brass", "steel", 3.0, 10.0),
    "frame1": ("olive_light", "olive_dark", 2.5, 7.0),
    "frame2": ("steel_light", "steel_dark", 1.5, 3.0),
}


def draw_nine(ctx, g, l, t, r, b):
    edge, fill, width, radius = NINE[g["style"]]
    w, h = r - l, b - t
    kit.rounded_rect(ctx, l + width / 2, t + width / 2, w - width, h - width, radius)
    # Dialog frames and lists are opaque: the map's counters must not show
    # through a dialog or its list; the hint box lets a little through.
    kit.set_colour(ctx, kit.with_alpha(_c(fill), 0.92 if g["style"] == "hint" else 1.0))
    ctx.fill_preserve()
    ctx.set_line_width(width)
    kit.set_colour(ctx, _c(edge))
    ctx.stroke()
    if g["style"] in ("frame0", "frame1"):
        # An inner hairline, inside the corner cells only so edges stretch.
        _, _, cw, ch, _, _ = g["grid"]
        inset = width + 3
        kit.rounded_rect(ctx, l + inset, t + inset, w - 2 * inset, h - 2 * inset, max(1.0, radius - 3))
        ctx.set_line_width(1.0)
        kit.set_colour(ctx, kit.with_alpha(_c(edge), 0.45))
        ctx.stroke()


def draw_caption(ctx, g, l, t, r, b):
    grad = cairo.LinearGradient(0, t, 0, b)
    grad.add_color_stop_rgba(0, *_c("olive_light"))
    grad.add_color_stop_rgba(1, *_c("olive_dark"))
    ctx.rectangle(l, t, r - l, b - t)
    ctx.set_source(grad)
    ctx.fill()
    ctx.move_to(l, b - 0.5)
    ctx.line_to(r, b - 0.5)
    ctx.set_line_width(1.0)
    kit.set_colour(ctx, _c("brass"))
    ctx.stroke()


def draw_button(ctx, g, l, t, r, b):
    kit.bevel(ctx, l + 1, t + 1, r - l - 2, b - t - 2, _c("olive"), radius=5.0, pressed=g.get("pressed", False))


def draw_check(ctx, g, l, t, r, b):
    for i, (x0, y0, x1, y1) in enumerate(g["rects"]):
        kit.bevel(ctx, x0 + 3, y0 + 3, x1 - x0 - 6, y1 - y0 - 6, _c("steel"), radius=2.0, pressed=True)
        if i == 1:
            ctx.move_to(x0 + 7, y0 + 13)
            ctx.line_to(x0 + 11, y0 + 18)
            ctx.line_to(x0 + 19, y0 + 7)
            ctx.set_line_width(2.5)
            kit.set_colour(ctx, _c("brass_light"))
            ctx.stroke()


def draw_radio(ctx, g, l, t, r, b):
    for i, (x0, y0, x1, y1) in enumerate(g["rects"]):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        ctx.arc(cx, cy, 9, 0, 2 * math.pi)
        kit.set_colour(ctx, _c("steel_dark"))
        ctx.fill_preserve()
        ctx.set_line_width(1.5)
        kit.set_colour(ctx, _c("steel_light"))
        ctx.stroke()
        if i == 1:
            ctx.arc(cx, cy, 4.5, 0, 2 * math.pi)
            kit.set_colour(ctx, _c("brass_light"))
            ctx.fill()


def draw_combo(ctx, g, l, t, r, b):
    kit.bevel(ctx, l + 1, t + 1, r - l - 2, b - t - 2, _c("steel"), radius=4.0)
    x0, y0, x1, y1 = g["rects"][2]
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    ctx.move_to(cx - 6, cy - 3)
    ctx.line_to(cx + 6, cy - 3)
    ctx.line_to(cx, cy + 4)
    ctx.close_path()
    kit.set_colour(ctx, _c("brass_light"))
    ctx.fill()


def draw_highlight(ctx, g, l, t, r, b):
    ctx.rectangle(l, t, r - l, b - t)
    kit.set_colour(ctx, kit.with_alpha(_c("brass"), 0.55))
    ctx.fill()


def draw_hover(ctx, g, l, t, r, b):
    ctx.rectangle(l, t, r - l, b - t)
    kit.set_colour(ctx, (1, 1, 1, 0.16))
    ctx.fill()


def draw_track(ctx, g, l, t, r, b):
    cy = (t + b) / 2
    kit.rounded_rect(ctx, l + 1, cy - 3, r - l - 2, 6, 3)
    kit.set_colour(ctx, _c("steel_dark"))
    ctx.fill_preserve()
    ctx.set_line_width(1.0)
    kit.set_colour(ctx, _c("steel_light"))
    ctx.stroke()


def draw_thumb(ctx, g, l, t, r, b):
    for i, (x0, y0, x1, y1) in enumerate(g["rects"]):
        kit.bevel(ctx, x0, y0 + 1, x1 - x0, y1 - y0 - 2, _c("brass"), radius=2.0, pressed=i == 1)


def draw_separator(ctx, g, l, t, r, b):
    x0, y0, cw, ch, _, _ = g["grid"]
    cx = x0 + cw / 2
    # Header cell: a bevelled strip; below it a thin line.
    kit.bevel(ctx, x0, y0, cw, ch, _c("steel"), radius=0.0)
    ctx.move_to(cx + 0.5, y0 + ch)
    ctx.line_to(cx + 0.5, y0 + 3 * ch)
    ctx.set_line_width(1.0)
    kit.set_colour(ctx, _c("steel_light"))
    ctx.stroke()
    sort = g.get("sort")
    if sort:
        cy = y0 + ch / 2
        d = -1 if sort == "up" else 1
        ctx.move_to(cx - 5, cy - 2.5 * d)
        ctx.line_to(cx + 5, cy - 2.5 * d)
        ctx.line_to(cx, cy + 3 * d)
        ctx.close_path()
        kit.set_colour(ctx, _c("brass_light"))
        ctx.fill()


def draw_scroll(ctx, g, l, t, r, b):
    x0, y0, cw, ch, _, _ = g["grid"]
    # Track (middle cell), then the two arrow buttons.
    ctx.rectangle(x0 + 4, y0 + ch, cw - 8, ch)
    kit.set_colour(ctx, _c("steel_dark"))
    ctx.fill()
    for j, d in ((0, -1), (2, 1)):
        y = y0 + j * ch
        kit.bevel(ctx, x0 + 1, y + 1, cw - 2, ch - 2, _c("steel"), radius=3.0)
        cx, cy = x0 + cw / 2, y + ch / 2
        ctx.move_to(cx - 6, cy - 3 * d)
        ctx.line_to(cx + 6, cy - 3 * d)
        ctx.line_to(cx, cy + 4 * d)
        ctx.close_path()
        kit.set_colour(ctx, _c("brass_light"))
        ctx.fill()


def draw_scroll_thumb(ctx, g, l, t, r, b):
    kit.bevel(ctx, l + 3, t + 1, r - l - 6, b - t - 2, _c("olive_light"), radius=4.0)


def draw_tab(ctx, g, l, t, r, b):
    base = _c("olive_light") if g.get("selected") else _c("olive_dark")
    ctx.move_to(l + 0.5, b)
    ctx.line_to(l + 0.5, t + 5)
    ctx.curve_to(l + 0.5, t + 1, l + 2, t + 0.5, l + 6, t + 0.5)
    ctx.line_to(r - 6, t + 0.5)
    ctx.curve_to(r - 2, t + 0.5, r - 0.5, t + 1, r - 0.5, t + 5)
    ctx.line_to(r - 0.5, b)
    grad = cairo.LinearGradient(0, t, 0, b)
    grad.add_color_stop_rgba(0, *kit.shade(base, 1.2))
    grad.add_color_stop_rgba(1, *base)
    ctx.set_source(grad)
    ctx.fill_preserve()
    ctx.set_line_width(1.0)
    kit.set_colour(ctx, _c("brass") if g.get("selected") else _c("steel_light"))
    ctx.stroke()


def draw_progress(ctx, g, l, t, r, b):
    filled = g.get("filled", False)
    kit.rounded_rect(ctx, l + 0.5, t + 4.5, r - l - 1, b - t - 9, 3)
    if filled:
        grad = cairo.LinearGradient(0, t, 0, b)
        grad.add_color_stop_rgba(0, *_c("brass_light"))
        grad.add_color_stop_rgba(1, *_c("brass"))
        ctx.set_source(grad)
    else:
        kit.set_colour(ctx, _c("steel_dark"))
    ctx.fill_preserve()
    ctx.set_line_width(1.0)
    kit.set_colour(ctx, _c("steel_light"))
    ctx.stroke()


def draw_broken_rail(ctx, g, l, t, r, b):
    # Drawn at the hex position like a map cell: local (83, 85) is the hex centre.
    ctx.save()
    ctx.translate(l, t)
    cx, cy = 83.5, 85.0
    ctx.set_line_width(2.0)
    kit.set_colour(ctx, _c("rail"))
    for a in (0.3, 2.5, 4.4):
        x0, y0 = cx + math.cos(a) * 10, cy + math.sin(a) * 10
        x1, y1 = cx + math.cos(a + 0.2) * 30, cy + math.sin(a + 0.2) * 30
        ctx.move_to(x0, y0)
        ctx.line_to(x1, y1)
    ctx.stroke()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_width(7.0)
    kit.set_colour(ctx, (0.1, 0.05, 0.05, 0.8))
    for s in (1, -1):
        ctx.move_to(cx - 16, cy - 16 * s)
        ctx.line_to(cx + 16, cy + 16 * s)
    ctx.stroke()
    ctx.set_line_width(4.5)
    kit.set_colour(ctx, _c("red"))
    for s in (1, -1):
        ctx.move_to(cx - 16, cy - 16 * s)
        ctx.line_to(cx + 16, cy + 16 * s)
    ctx.stroke()
    ctx.restore()


def draw_ornament(ctx, g, l, t, r, b):
    # The event dialog's plaque behind the flag and around the picture: a
    # brass-edged steel panel with rivets in the corners; it is stretched.
    w, h = r - l, b - t
    kit.rounded_rect(ctx, l + 2, t + 2, w - 4, h - 4, 8.0)
    kit.set_colour(ctx, _c("steel_dark"))
    ctx.fill_preserve()
    ctx.set_line_width(3.0)
    kit.set_colour(ctx, _c("brass"))
    ctx.stroke()
    kit.rounded_rect(ctx, l + 8, t + 8, w - 16, h - 16, 4.0)
    ctx.set_line_width(1.0)
    kit.set_colour(ctx, kit.with_alpha(_c("brass"), 0.5))
    ctx.stroke()
    for x, y in ((l + 5.5, t + 5.5), (r - 5.5, t + 5.5), (l + 5.5, b - 5.5), (r - 5.5, b - 5.5)):
        ctx.arc(x, y, 2.0, 0, 2 * math.pi)
        kit.set_colour(ctx, _c("brass"))
        ctx.fill()


def _icon_base(ctx, l, t):
    kit.rounded_rect(ctx, l + 3, t + 3, 54, 54, 8.0)
    kit.set_colour(ctx, _c("steel_dark"))
    ctx.fill_preserve()
    ctx.set_line_width(2.0)
    kit.set_colour(ctx, _c("brass"))
    ctx.stroke()


def _burst(ctx, cx, cy, r):
    ctx.move_to(cx + r, cy)
    for i in range(1, 16):
        a = i * math.pi / 8
        rr = r if i % 2 == 0 else r * 0.45
        ctx.line_to(cx + rr * math.cos(a), cy + rr * math.sin(a))
    ctx.close_path()
    kit.set_colour(ctx, _c("red"))
    ctx.fill()


def draw_combat_icons(ctx, g, l, t, r, b):
    # One outcome per cell, drawn in light strokes on a dark plate.
    for i, (cl, ct, cr, cb) in enumerate(group_rects(g)):
        _icon_base(ctx, cl, ct)
        cx, cy = cl + 30, ct + 30
        ctx.set_line_width(4.0)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        kit.set_colour(ctx, _c("text"))
        if i == 0:  # destroyed: a cross
            for s in (1, -1):
                ctx.move_to(cx - 14, cy - 14 * s)
                ctx.line_to(cx + 14, cy + 14 * s)
            kit.set_colour(ctx, _c("red"))
            ctx.stroke()
        elif i == 1:  # surrender: a white flag
            ctx.move_to(cx - 12, cy + 18)
            ctx.line_to(cx - 12, cy - 18)
            ctx.stroke()
            ctx.rectangle(cx - 10, cy - 18, 24, 16)
            kit.set_colour(ctx, _c("paper"))
            ctx.fill()
        elif i == 2:  # retreat: an arrow back
            ctx.move_to(cx + 16, cy)
            ctx.line_to(cx - 14, cy)
            ctx.move_to(cx - 4, cy - 10)
            ctx.line_to(cx - 14, cy)
            ctx.line_to(cx - 4, cy + 10)
            ctx.stroke()
        elif i == 3:  # city hit: houses and a burst
            for x, hgt in ((cx - 16, 16), (cx - 4, 24), (cx + 8, 12)):
                ctx.rectangle(x, cy + 16 - hgt, 10, hgt)
            ctx.fill()
            _burst(ctx, cx + 10, cy - 10, 9)
        elif i == 4:  # port hit: an anchor and a burst
            ctx.move_to(cx, cy - 14)
            ctx.line_to(cx, cy + 14)
            ctx.move_to(cx - 9, cy - 8)
            ctx.line_to(cx + 9, cy - 8)
            ctx.stroke()
            ctx.arc(cx, cy + 2, 12, 0.15 * math.pi, 0.85 * math.pi)
            ctx.stroke()
            _burst(ctx, cx + 13, cy - 13, 8)
        else:  # ships hit: a hull and a burst
            ctx.move_to(cx - 20, cy + 4)
            ctx.line_to(cx + 20, cy + 4)
            ctx.line_to(cx + 14, cy + 14)
            ctx.line_to(cx - 14, cy + 14)
            ctx.close_path()
            ctx.fill()
            ctx.rectangle(cx - 6, cy - 4, 12, 8)
            ctx.fill()
            _burst(ctx, cx + 8, cy - 12, 9)


def draw_investment(ctx, g, l, t, r, b):
    # Three pips per cell, as many lit as the level of the cell.
    for level, (cl, ct, cr, cb) in enumerate(group_rects(g)):
        kit.rounded_rect(ctx, cl + 1, ct + 1, 58, 28, 5.0)
        kit.set_colour(ctx, _c("steel_dark"))
        ctx.fill()
        for i in range(3):
            ctx.arc(cl + 15 + i * 15, ct + 15, 5.5, 0, 2 * math.pi)
            kit.set_colour(ctx, _c("brass_light") if i < level else _c("steel_light"))
            ctx.fill()


def draw_convoy_picture(ctx, g, l, t, r, b):
    # A faint plaque with a merchant ship on the waves and an escort behind:
    # the dialog stretches it behind its controls.
    cx, cy = (l + r) / 2, (t + b) / 2
    ctx.push_group()
    ctx.arc(cx, cy, 70, 0, 2 * math.pi)
    ctx.set_line_width(3.0)
    kit.set_colour(ctx, _c("brass"))
    ctx.stroke()
    kit.set_colour(ctx, _c("steel_light"))
    ctx.move_to(cx - 50, cy - 2)
    ctx.line_to(cx - 10, cy - 2)
    ctx.line_to(cx - 16, cy + 6)
    ctx.line_to(cx - 46, cy + 6)
    ctx.close_path()
    ctx.fill()
    kit.set_colour(ctx, _c("olive_light"))
    ctx.move_to(cx - 40, cy + 14)
    ctx.line_to(cx + 48, cy + 14)
    ctx.line_to(cx + 38, cy + 34)
    ctx.line_to(cx - 30, cy + 34)
    ctx.close_path()
    ctx.fill()
    ctx.rectangle(cx - 8, cy - 2, 26, 16)
    ctx.fill()
    kit.set_colour(ctx, _c("brass"))
    ctx.rectangle(cx + 4, cy - 16, 7, 14)
    ctx.fill()
    ctx.set_line_width(2.5)
    kit.set_colour(ctx, _c("text"))
    for k in range(3):
        y = cy + 42 + k * 7
        ctx.move_to(cx - 48 + k * 6, y)
        for i in range(6):
            ctx.rel_curve_to(4, -4, 10, -4, 14, 0)
        ctx.stroke()
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(0.25)


def draw_purchase_cells(ctx, g, l, t, r, b):
    # The backdrop of a preview unit, and one sign per kind of points.
    for i, (cl, ct, cr, cb) in enumerate(group_rects(g)):
        kit.rounded_rect(ctx, cl + 3, ct + 3, 94, 94, 10.0)
        kit.set_colour(ctx, _c("steel_dark"))
        ctx.fill_preserve()
        ctx.set_line_width(2.5)
        kit.set_colour(ctx, _c("brass"))
        ctx.stroke()
        cx, cy = cl + 50, ct + 50
        ctx.set_line_width(5.0)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        kit.set_colour(ctx, _c("text"))
        if i == 0:  # unit backdrop: a faint ring
            ctx.arc(cx, cy, 34, 0, 2 * math.pi)
            kit.set_colour(ctx, kit.with_alpha(_c("brass"), 0.35))
            ctx.stroke()
        elif i == 1:  # SMP: a rail track with an arrow
            for y in (cy - 8, cy + 8):
                ctx.move_to(cx - 30, y)
                ctx.line_to(cx + 24, y)
            ctx.stroke()
            ctx.move_to(cx + 18, cy - 20)
            ctx.line_to(cx + 34, cy)
            ctx.line_to(cx + 18, cy + 20)
            kit.set_colour(ctx, _c("brass_light"))
            ctx.stroke()
        elif i == 2:  # AIP: a landing craft on the beach
            ctx.move_to(cx - 30, cy + 10)
            ctx.line_to(cx + 20, cy + 10)
            ctx.line_to(cx + 30, cy - 6)
            ctx.stroke()
            kit.set_colour(ctx, kit.col("land", "sand"))
            ctx.rectangle(cx - 34, cy + 18, 68, 10)
            ctx.fill()
        else:  # STP: a cargo ship with a crate
            ctx.move_to(cx - 32, cy + 4)
            ctx.line_to(cx + 32, cy + 4)
            ctx.line_to(cx + 22, cy + 20)
            ctx.line_to(cx - 22, cy + 20)
            ctx.close_path()
            ctx.fill()
            kit.set_colour(ctx, _c("brass"))
            ctx.rectangle(cx - 12, cy - 16, 24, 18)
            ctx.fill()


def draw_report_arrows(ctx, g, l, t, r, b):
    # Left-pointing (previous) then right-pointing (next) triangles, each in
    # the icon's three states: disabled, normal, hovered.
    fills = ["steel_light", "brass", "brass_light"]
    for i, (cl, ct, cr, cb) in enumerate(group_rects(g)):
        mid = (ct + cb) / 2.0
        if i < 3:
            ctx.move_to(cr - 1, ct + 4)
            ctx.line_to(cl + 1, mid)
            ctx.line_to(cr - 1, cb - 4)
        else:
            ctx.move_to(cl + 3, ct + 4)
            ctx.line_to(cr - 3, mid)
            ctx.line_to(cl + 3, cb - 4)
        ctx.close_path()
        kit.set_colour(ctx, _c(fills[i % 3]))
        ctx.fill_preserve()
        ctx.set_line_width(1.0)
        kit.set_colour(ctx, _c("ink"))
        ctx.stroke()
def _sign(ctx, kind, cx, cy, s, ink, accent):
    """One plain sign, s wide, in ink with an accent colour."""
    ctx.set_line_width(max(2.0, s * 0.06))
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    h = s / 2
    if kind == "book":
        for side in (-1, 1):
            ctx.move_to(cx, cy - h * 0.55)
            ctx.curve_to(cx + side * h * 0.4, cy - h * 0.75, cx + side * h * 0.8, cy - h * 0.7, cx + side * h * 0.9,
                         cy - h * 0.6)
            ctx.line_to(cx + side * h * 0.9, cy + h * 0.6)
            ctx.curve_to(cx + side * h * 0.8, cy + h * 0.5, cx + side * h * 0.4, cy + h * 0.45, cx, cy + h * 0.65)
            ctx.close_path()
            kit.set_colour(ctx, accent)
            ctx.fill_preserve()
            kit.set_colour(ctx, ink)
            ctx.stroke()
    elif kind == "globe":
        ctx.arc(cx, cy, h * 0.8, 0, 2 * math.pi)
        kit.set_colour(ctx, accent)
        ctx.fill_preserve()
        kit.set_colour(ctx, ink)
        ctx.stroke()
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(0.4, 1.0)
        ctx.arc(0, 0, h * 0.8, 0, 2 * math.pi)
        ctx.restore()
        ctx.stroke()
        for dy in (-0.4, 0.0, 0.4):
            w = h * 0.8 * math.sqrt(1 - dy * dy)
            ctx.move_to(cx - w, cy + dy * h * 0.8)
            ctx.line_to(cx + w, cy + dy * h * 0.8)
        ctx.stroke()
    elif kind == "people":
        for dx, r in ((-0.35, 0.22), (0.35, 0.22), (0.0, 0.27)):
            ctx.arc(cx + dx * h, cy - h * 0.35, h * r * 0.8, 0, 2 * math.pi)
            kit.set_colour(ctx, accent)
            ctx.fill_preserve()
            kit.set_colour(ctx, ink)
            ctx.stroke()
            ctx.arc(cx + dx * h, cy + h * 0.55, h * r * 1.5, math.pi, 2 * math.pi)
            ctx.close_path()
            kit.set_colour(ctx, accent)
            ctx.fill_preserve()
            kit.set_colour(ctx, ink)
            ctx.stroke()
    elif kind == "map":
        pts = [(-0.85, -0.6), (-0.3, -0.75), (0.3, -0.6), (0.85, -0.75), (0.85, 0.6), (0.3, 0.75), (-0.3, 0.6),
               (-0.85, 0.75)]
        ctx.move_to(cx + pts[0][0] * h, cy + pts[0][1] * h)
        for x, y in pts[1:]:
            ctx.line_to(cx + x * h, cy + y * h)
        ctx.close_path()
        kit.set_colour(ctx, accent)
        ctx.fill_preserve()
        kit.set_colour(ctx, ink)
        ctx.stroke()
        for x in (-0.3, 0.3):
            ctx.move_to(cx + x * h, cy - h * 0.65)
            ctx.line_to(cx + x * h, cy + h * 0.68)
        ctx.stroke()
        # A compass needle across the folds.
        ctx.move_to(cx, cy - h * 0.45)
        ctx.line_to(cx + h * 0.12, cy)
        ctx.line_to(cx, cy + h * 0.45)
        ctx.line_to(cx - h * 0.12, cy)
        ctx.close_path()
        kit.set_colour(ctx, _c("red"))
        ctx.fill()
    elif kind == "star":
        ctx.move_to(cx, cy - h * 0.8)
        for i in range(1, 10):
            a = -math.pi / 2 + i * math.pi / 5
            r = h * (0.8 if i % 2 == 0 else 0.34)
            ctx.line_to(cx + r * math.cos(a), cy + r * math.sin(a))
        ctx.close_path()
        kit.set_colour(ctx, accent)
        ctx.fill_preserve()
        kit.set_colour(ctx, ink)
        ctx.stroke()
    elif kind == "flag":
        ctx.move_to(cx - h * 0.6, cy + h * 0.8)
        ctx.line_to(cx - h * 0.6, cy - h * 0.8)
        ctx.stroke()
        ctx.move_to(cx - h * 0.6, cy - h * 0.75)
        ctx.curve_to(cx - h * 0.1, cy - h * 0.95, cx + h * 0.2, cy - h * 0.45, cx + h * 0.75, cy - h * 0.65)
        ctx.line_to(cx + h * 0.75, cy + h * 0.05)
        ctx.curve_to(cx + h * 0.2, cy + h * 0.25, cx - h * 0.1, cy - h * 0.25, cx - h * 0.6, cy - h * 0.05)
        ctx.close_path()
        kit.set_colour(ctx, accent)
        ctx.fill_preserve()
        kit.set_colour(ctx, ink)
        ctx.stroke()
    elif kind == "sword":
        ctx.move_to(cx - h * 0.6, cy + h * 0.6)
        ctx.line_to(cx + h * 0.65, cy - h * 0.65)
        ctx.stroke()
        ctx.move_to(cx - h * 0.6, cy + h * 0.2)
        ctx.line_to(cx - h * 0.2, cy + h * 0.6)
        kit.set_colour(ctx, accent)
        ctx.stroke()
    elif kind == "ship":
        ctx.move_to(cx - h * 0.85, cy + h * 0.1)
        ctx.line_to(cx + h * 0.85, cy + h * 0.1)
        ctx.line_to(cx + h * 0.6, cy + h * 0.5)
        ctx.line_to(cx - h * 0.6, cy + h * 0.5)
        ctx.close_path()
        kit.set_colour(ctx, accent)
        ctx.fill_preserve()
        kit.set_colour(ctx, ink)
        ctx.stroke()
        ctx.rectangle(cx - h * 0.3, cy - h * 0.3, h * 0.5, h * 0.4)
        ctx.stroke()
    elif kind == "gear":
        for i in range(8):
            a = i * math.pi / 4
            ctx.move_to(cx + h * 0.45 * math.cos(a), cy + h * 0.45 * math.sin(a))
            ctx.line_to(cx + h * 0.8 * math.cos(a), cy + h * 0.8 * math.sin(a))
        ctx.stroke()
        ctx.arc(cx, cy, h * 0.5, 0, 2 * math.pi)
        kit.set_colour(ctx, accent)
        ctx.fill_preserve()
        kit.set_colour(ctx, ink)
        ctx.stroke()
        ctx.arc(cx, cy, h * 0.18, 0, 2 * math.pi)
        ctx.stroke()
    else:  # question
        ctx.arc(cx, cy - h * 0.25, h * 0.38, math.pi, 2.35 * math.pi)
        ctx.line_to(cx, cy + h * 0.3)
        ctx.stroke()
        ctx.arc(cx, cy + h * 0.62, h * 0.07, 0, 2 * math.pi)
        ctx.fill()


MENU_PICTURES = ["book", "globe", "people", "map"]
ICONS = ["star", "flag", "book", "sword", "ship", "globe", "map", "gear", "people", "question"]


def draw_menu_pictures(ctx, g, l, t, r, b):
    # Rows: disabled, normal, mouse-over; columns: the four buttons' signs.
    for i, (cl, ct, cr, cb) in enumerate(group_rects(g)):
        state, kind = i // 4, MENU_PICTURES[i % 4]
        w, h = cr - cl, cb - ct
        plate = {0: _c("steel_dark"), 1: _c("olive_dark"), 2: _c("olive")}[state]
        edge = {0: _c("steel_light"), 1: _c("brass"), 2: _c("brass_light")}[state]
        kit.rounded_rect(ctx, cl + 4, ct + 4, w - 8, h - 8, 14.0)
        kit.set_colour(ctx, plate)
        ctx.fill_preserve()
        ctx.set_line_width(3.0 if state == 2 else 2.0)
        kit.set_colour(ctx, edge)
        ctx.stroke()
        ink = _c("steel_light") if state == 0 else _c("ink")
        accent = _c("steel") if state == 0 else (_c("brass_light") if state == 2 else _c("paper"))
        _sign(ctx, kind, cl + w / 2, ct + h / 2, min(w, h) * 0.7, ink, accent)


def draw_icon_sheet(ctx, g, l, t, r, b):
    for i, (cl, ct, cr, cb) in enumerate(group_rects(g)):
        kit.rounded_rect(ctx, cl + 4, ct + 4, cr - cl - 8, cb - ct - 8, 16.0)
        grad = cairo.LinearGradient(0, ct, 0, cb)
        grad.add_color_stop_rgba(0, *_c("steel"))
        grad.add_color_stop_rgba(1, *_c("steel_dark"))
        ctx.set_source(grad)
        ctx.fill_preserve()
        ctx.set_line_width(3.0)
        kit.set_colour(ctx, _c("brass"))
        ctx.stroke()
        _sign(ctx, ICONS[i], (cl + cr) / 2, (ct + cb) / 2, 84, _c("ink"), _c("paper"))
def _action_symbol(ctx, name, cx, cy, u):
    """One action's sign around (cx, cy); u is the unit of length (a 98-pixel
    cell has u = 1)."""
    ctx.set_line_width(5.0 * u)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    if name == "upgrade":  # a double chevron up
        for dy in (8, -10):
            ctx.move_to(cx - 20 * u, cy + (dy + 12) * u)
            ctx.line_to(cx, cy + dy * u - 8 * u)
            ctx.line_to(cx + 20 * u, cy + (dy + 12) * u)
        ctx.stroke()
    elif name == "level_up":  # a star
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = (26 if i % 2 == 0 else 11) * u
            (ctx.move_to if i == 0 else ctx.line_to)(cx + rr * math.cos(a), cy + rr * math.sin(a))
        ctx.close_path()
        ctx.fill()
    elif name == "supply":  # a crate with an arrow to it
        ctx.rectangle(cx - 2 * u, cy - 12 * u, 24 * u, 24 * u)
        ctx.stroke()
        ctx.move_to(cx - 28 * u, cy)
        ctx.line_to(cx - 10 * u, cy)
        ctx.move_to(cx - 16 * u, cy - 7 * u)
        ctx.line_to(cx - 9 * u, cy)
        ctx.line_to(cx - 16 * u, cy + 7 * u)
        ctx.stroke()
    elif name == "commander":  # a peaked cap
        ctx.move_to(cx - 24 * u, cy + 6 * u)
        ctx.curve_to(cx - 20 * u, cy - 22 * u, cx + 20 * u, cy - 22 * u, cx + 24 * u, cy + 6 * u)
        ctx.close_path()
        ctx.fill()
        ctx.move_to(cx - 26 * u, cy + 12 * u)
        ctx.line_to(cx + 14 * u, cy + 12 * u)
        ctx.stroke()
    elif name == "replacements":  # a plus
        ctx.move_to(cx - 22 * u, cy)
        ctx.line_to(cx + 22 * u, cy)
        ctx.move_to(cx, cy - 22 * u)
        ctx.line_to(cx, cy + 22 * u)
        ctx.stroke()
    elif name == "disband":  # a cross
        ctx.move_to(cx - 18 * u, cy - 18 * u)
        ctx.line_to(cx + 18 * u, cy + 18 * u)
        ctx.move_to(cx + 18 * u, cy - 18 * u)
        ctx.line_to(cx - 18 * u, cy + 18 * u)
        ctx.stroke()
    elif name == "undo":  # an arrow turning back
        ctx.arc_negative(cx + 2 * u, cy + 4 * u, 18 * u, 0.2 * math.pi, -0.9 * math.pi)
        ctx.stroke()
        ctx.move_to(cx - 26 * u, cy - 14 * u)
        ctx.line_to(cx - 16 * u, cy - 2 * u)
        ctx.line_to(cx - 6 * u, cy - 14 * u)
        ctx.stroke()
    elif name == "rail":  # a track with an arrow
        for y in (cy - 8 * u, cy + 8 * u):
            ctx.move_to(cx - 28 * u, y)
            ctx.line_to(cx + 20 * u, y)
        ctx.stroke()
        ctx.move_to(cx + 14 * u, cy - 18 * u)
        ctx.line_to(cx + 28 * u, cy)
        ctx.line_to(cx + 14 * u, cy + 18 * u)
        ctx.stroke()
    elif name in ("landing", "ship"):  # a hull; the landing craft with a ramp
        ctx.move_to(cx - 28 * u, cy)
        ctx.line_to(cx + 28 * u, cy)
        ctx.line_to(cx + 18 * u, cy + 16 * u)
        ctx.line_to(cx - 18 * u, cy + 16 * u)
        ctx.close_path()
        ctx.fill()
        if name == "ship":
            ctx.rectangle(cx - 10 * u, cy - 16 * u, 20 * u, 14 * u)
            ctx.fill()
        else:
            ctx.move_to(cx + 28 * u, cy)
            ctx.line_to(cx + 34 * u, cy + 22 * u)
            ctx.stroke()
    elif name == "nuclear":  # three blades round a dot
        for i in range(3):
            a = -math.pi / 2 + i * 2 * math.pi / 3
            ctx.move_to(cx, cy)
            ctx.arc(cx, cy, 24 * u, a - 0.5, a + 0.5)
            ctx.close_path()
            ctx.fill()
        ctx.arc(cx, cy, 5 * u, 0, 2 * math.pi)
        ctx.fill()
    elif name == "parachute":  # a canopy with lines
        ctx.arc(cx, cy - 4 * u, 24 * u, math.pi, 2 * math.pi)
        ctx.close_path()
        ctx.fill()
        for x in (-22, 0, 22):
            ctx.move_to(cx + x * u, cy - 4 * u)
            ctx.line_to(cx, cy + 22 * u)
        ctx.set_line_width(2.5 * u)
        ctx.stroke()
    elif name == "rebase":  # a plane's silhouette
        ctx.move_to(cx, cy - 26 * u)
        ctx.line_to(cx, cy + 24 * u)
        ctx.move_to(cx - 26 * u, cy + 2 * u)
        ctx.line_to(cx + 26 * u, cy + 2 * u)
        ctx.move_to(cx - 10 * u, cy + 20 * u)
        ctx.line_to(cx + 10 * u, cy + 20 * u)
        ctx.stroke()
    elif name == "recon":  # an eye
        ctx.move_to(cx - 28 * u, cy)
        ctx.curve_to(cx - 10 * u, cy - 20 * u, cx + 10 * u, cy - 20 * u, cx + 28 * u, cy)
        ctx.curve_to(cx + 10 * u, cy + 20 * u, cx - 10 * u, cy + 20 * u, cx - 28 * u, cy)
        ctx.stroke()
        ctx.arc(cx, cy, 7 * u, 0, 2 * math.pi)
        ctx.fill()
    elif name == "harbour":  # a pier into the water
        ctx.rectangle(cx - 24 * u, cy - 4 * u, 48 * u, 8 * u)
        ctx.fill()
        for x in (-16, 0, 16):
            ctx.move_to(cx + x * u, cy + 4 * u)
            ctx.line_to(cx + x * u, cy + 20 * u)
        ctx.stroke()
    else:
        _panel_symbol(ctx, name, cx, cy, u)


def draw_action_icons(ctx, g, l, t, r, b):
    # Each rectangle holds its icon three times from the top: disabled,
    # normal and pointed.
    for rect, symbol in zip(group_rects(g), g["symbols"]):
        cl, ct, cr, cb = rect
        w, h = cr - cl, (cb - ct) // 3
        u = min(w, h) / 94.0
        for state in range(3):
            top = ct + state * h
            kit.rounded_rect(ctx, cl + 3 * u, top + 3 * u, w - 6 * u, h - 6 * u, 10.0 * u)
            kit.set_colour(ctx, _c("steel_dark") if state == 0 else _c("steel"))
            ctx.fill_preserve()
            ctx.set_line_width(max(1.0, 3.0 * u))
            edge = _c("steel_light") if state == 0 else _c("brass_light") if state == 2 else _c("brass")
            kit.set_colour(ctx, edge)
            ctx.stroke()
            sign = kit.with_alpha(_c("steel_light"), 0.8) if state == 0 else _c("text_hot") if state == 2 else _c("text")
            kit.set_colour(ctx, sign)
            _action_symbol(ctx, symbol, cl + w / 2.0, top + h / 2.0, u)


def _chevron(ctx, cx, cy, u, d):
    ctx.move_to(cx - 8 * d * u, cy - 20 * u)
    ctx.line_to(cx + 10 * d * u, cy)
    ctx.line_to(cx - 8 * d * u, cy + 20 * u)
    ctx.stroke()


def _magnifier(ctx, cx, cy, u):
    ctx.arc(cx - 5 * u, cy - 5 * u, 17 * u, 0, 2 * math.pi)
    ctx.stroke()
    ctx.set_line_width(9.0 * u)
    ctx.move_to(cx + 8 * u, cy + 8 * u)
    ctx.line_to(cx + 24 * u, cy + 24 * u)
    ctx.stroke()
    ctx.set_line_width(6.0 * u)
    ctx.move_to(cx - 14 * u, cy - 5 * u)
    ctx.line_to(cx + 4 * u, cy - 5 * u)


def _panel_symbol(ctx, name, cx, cy, u):
    """The signs of the game screen's panels: panel switches, the info
    panel's buttons, the minimap's modes and the unit panel's small icons."""
    ctx.set_line_width(max(1.5, 6.0 * u))
    if name == "unit":  # the infantry sign: a box crossed
        ctx.rectangle(cx - 26 * u, cy - 17 * u, 52 * u, 34 * u)
        ctx.move_to(cx - 26 * u, cy - 17 * u)
        ctx.line_to(cx + 26 * u, cy + 17 * u)
        ctx.move_to(cx + 26 * u, cy - 17 * u)
        ctx.line_to(cx - 26 * u, cy + 17 * u)
        ctx.stroke()
    elif name == "hex":  # a hex with a dot
        for i in range(6):
            a = i * math.pi / 3
            (ctx.move_to if i == 0 else ctx.line_to)(cx + 26 * u * math.cos(a), cy + 26 * u * math.sin(a))
        ctx.close_path()
        ctx.stroke()
        ctx.arc(cx, cy, 6 * u, 0, 2 * math.pi)
        ctx.fill()
    elif name == "attack":  # crossed swords
        for s in (1, -1):
            ctx.move_to(cx - 22 * s * u, cy + 22 * u)
            ctx.line_to(cx + 22 * s * u, cy - 22 * u)
            ctx.stroke()
            ctx.move_to(cx - 20 * s * u, cy + 8 * u)
            ctx.line_to(cx - 8 * s * u, cy + 20 * u)
            ctx.stroke()
    elif name == "diplomacy":  # a treaty with its seal
        ctx.rectangle(cx - 18 * u, cy - 24 * u, 36 * u, 46 * u)
        ctx.stroke()
        ctx.set_line_width(max(1.0, 3.0 * u))
        for dy in (-14, -6, 2):
            ctx.move_to(cx - 10 * u, cy + dy * u)
            ctx.line_to(cx + 10 * u, cy + dy * u)
        ctx.stroke()
        ctx.arc(cx + 14 * u, cy + 18 * u, 9 * u, 0, 2 * math.pi)
        ctx.save()
        kit.set_colour(ctx, _c("red"))
        ctx.fill()
        ctx.restore()
    elif name == "toggle":  # four small panels
        for dx in (-1, 1):
            for dy in (-1, 1):
                ctx.rectangle(cx + (dx * 11 - 8) * u, cy + (dy * 11 - 8) * u, 16 * u, 16 * u)
        ctx.fill()
    elif name == "ready":  # a call to attention
        ctx.arc(cx, cy, 24 * u, 0, 2 * math.pi)
        ctx.stroke()
        ctx.move_to(cx, cy - 14 * u)
        ctx.line_to(cx, cy + 4 * u)
        ctx.stroke()
        ctx.arc(cx, cy + 13 * u, 4 * u, 0, 2 * math.pi)
        ctx.fill()
    elif name == "previous":
        _chevron(ctx, cx, cy, u, -1)
    elif name == "next":
        _chevron(ctx, cx, cy, u, 1)
    elif name in ("zoom_in", "zoom_out"):
        _magnifier(ctx, cx, cy, u)
        if name == "zoom_in":
            ctx.move_to(cx - 5 * u, cy - 14 * u)
            ctx.line_to(cx - 5 * u, cy + 4 * u)
        ctx.stroke()
    elif name == "ownership":  # a flag on a pole
        ctx.move_to(cx - 16 * u, cy + 26 * u)
        ctx.line_to(cx - 16 * u, cy - 26 * u)
        ctx.stroke()
        ctx.rectangle(cx - 14 * u, cy - 24 * u, 36 * u, 24 * u)
        ctx.fill()
    elif name == "borders":  # a dashed border round a patch
        ctx.set_dash([8 * u, 6 * u])
        ctx.rectangle(cx - 22 * u, cy - 22 * u, 44 * u, 44 * u)
        ctx.stroke()
        ctx.set_dash([])
    elif name == "terrain":  # a mountain
        ctx.move_to(cx - 28 * u, cy + 20 * u)
        ctx.line_to(cx - 6 * u, cy - 20 * u)
        ctx.line_to(cx + 6 * u, cy)
        ctx.line_to(cx + 14 * u, cy - 10 * u)
        ctx.line_to(cx + 28 * u, cy + 20 * u)
        ctx.close_path()
        ctx.fill()
    elif name == "air":  # a plane from above
        ctx.move_to(cx, cy - 26 * u)
        ctx.line_to(cx, cy + 24 * u)
        ctx.move_to(cx - 28 * u, cy)
        ctx.line_to(cx + 28 * u, cy)
        ctx.move_to(cx - 12 * u, cy + 20 * u)
        ctx.line_to(cx + 12 * u, cy + 20 * u)
        ctx.stroke()
    elif name == "rename":  # a pencil
        ctx.set_line_width(10.0 * u)
        ctx.move_to(cx + 20 * u, cy - 20 * u)
        ctx.line_to(cx - 12 * u, cy + 12 * u)
        ctx.stroke()
        ctx.move_to(cx - 15 * u, cy + 6 * u)
        ctx.line_to(cx - 24 * u, cy + 24 * u)
        ctx.line_to(cx - 6 * u, cy + 15 * u)
        ctx.close_path()
        ctx.fill()
    elif name in ("split", "merge"):  # arrows apart or together
        d = 1 if name == "split" else -1
        for s in (-1, 1):
            tip = cx + s * (26 if d == 1 else 4) * u
            ctx.move_to(cx + s * (4 if d == 1 else 26) * u, cy)
            ctx.line_to(tip, cy)
            ctx.move_to(tip - s * d * 10 * u, cy - 10 * u)
            ctx.line_to(tip, cy)
            ctx.line_to(tip - s * d * 10 * u, cy + 10 * u)
        ctx.stroke()
    elif name == "lock":  # a padlock
        ctx.arc(cx, cy - 6 * u, 12 * u, math.pi, 2 * math.pi)
        ctx.line_to(cx + 12 * u, cy)
        ctx.move_to(cx - 12 * u, cy)
        ctx.line_to(cx - 12 * u, cy - 6 * u)
        ctx.stroke()
        ctx.rectangle(cx - 20 * u, cy, 40 * u, 26 * u)
        ctx.fill()
    elif name == "end_turn":  # a tick in a ring
        ctx.arc(cx, cy, 22 * u, 0, 2 * math.pi)
        ctx.stroke()
        ctx.move_to(cx - 11 * u, cy + 1 * u)
        ctx.line_to(cx - 3 * u, cy + 10 * u)
        ctx.line_to(cx + 12 * u, cy - 9 * u)
        ctx.stroke()
    elif name == "research":  # a flask
        ctx.move_to(cx - 7 * u, cy - 24 * u)
        ctx.line_to(cx - 7 * u, cy - 6 * u)
        ctx.line_to(cx - 22 * u, cy + 22 * u)
        ctx.line_to(cx + 22 * u, cy + 22 * u)
        ctx.line_to(cx + 7 * u, cy - 6 * u)
        ctx.line_to(cx + 7 * u, cy - 24 * u)
        ctx.stroke()
        ctx.move_to(cx - 15 * u, cy + 10 * u)
        ctx.line_to(cx + 15 * u, cy + 10 * u)
        ctx.line_to(cx + 20 * u, cy + 20 * u)
        ctx.line_to(cx - 20 * u, cy + 20 * u)
        ctx.close_path()
        ctx.fill()
    elif name == "purchase":  # a factory
        ctx.move_to(cx - 28 * u, cy + 22 * u)
        ctx.line_to(cx - 28 * u, cy - 2 * u)
        for i in range(3):
            x = cx - 28 * u + i * 14 * u
            ctx.line_to(x + 14 * u, cy - 12 * u)
            ctx.line_to(x + 14 * u, cy - 2 * u)
        ctx.line_to(cx + 14 * u, cy - 26 * u)
        ctx.line_to(cx + 24 * u, cy - 26 * u)
        ctx.line_to(cx + 24 * u, cy + 22 * u)
        ctx.close_path()
        ctx.fill()
    elif name == "reports":  # a bar chart
        for i, hgt in enumerate((18, 32, 24, 42)):
            ctx.rectangle(cx - 26 * u + i * 14 * u, cy + 22 * u - hgt * u, 10 * u, hgt * u)
        ctx.fill()
    elif name == "units":  # three unit boxes
        ctx.set_line_width(max(1.5, 4.0 * u))
        for dx, dy in ((-16, -10), (16, -10), (0, 12)):
            ctx.rectangle(cx + (dx - 13) * u, cy + (dy - 8) * u, 26 * u, 16 * u)
        ctx.stroke()
    elif name == "convoys":  # a cargo ship
        ctx.move_to(cx - 28 * u, cy + 2 * u)
        ctx.line_to(cx + 28 * u, cy + 2 * u)
        ctx.line_to(cx + 18 * u, cy + 18 * u)
        ctx.line_to(cx - 18 * u, cy + 18 * u)
        ctx.close_path()
        ctx.fill()
        ctx.rectangle(cx - 16 * u, cy - 12 * u, 12 * u, 12 * u)
        ctx.rectangle(cx + 2 * u, cy - 12 * u, 12 * u, 12 * u)
        ctx.fill()
    elif name == "options":  # a gear
        for i in range(8):
            a = i * math.pi / 4
            ctx.move_to(cx + 12 * u * math.cos(a), cy + 12 * u * math.sin(a))
            ctx.line_to(cx + 26 * u * math.cos(a), cy + 26 * u * math.sin(a))
        ctx.stroke()
        ctx.arc(cx, cy, 17 * u, 0, 2 * math.pi)
        ctx.stroke()
    elif name == "hotkeys":  # a key cap
        kit.rounded_rect(ctx, cx - 22 * u, cy - 20 * u, 44 * u, 40 * u, 6 * u)
        ctx.stroke()
        ctx.move_to(cx - 8 * u, cy - 10 * u)
        ctx.line_to(cx - 8 * u, cy + 10 * u)
        ctx.move_to(cx + 8 * u, cy - 10 * u)
        ctx.line_to(cx - 6 * u, cy)
        ctx.line_to(cx + 8 * u, cy + 10 * u)
        ctx.stroke()


def draw_info_bar(ctx, g, l, t, r, b):
    # The info panel's bar along the bottom of the screen: a steel plate
    # with a brass top edge.
    grad = cairo.LinearGradient(0, t, 0, b)
    grad.add_color_stop_rgba(0, *_c("steel"))
    grad.add_color_stop_rgba(1, *_c("steel_dark"))
    ctx.rectangle(l, t + 2, r - l, b - t - 2)
    ctx.set_source(grad)
    ctx.fill()
    ctx.rectangle(l, t, r - l, 3)
    kit.set_colour(ctx, _c("brass"))
    ctx.fill()
    ctx.rectangle(l, t + 5, r - l, 1)
    kit.set_colour(ctx, kit.with_alpha(_c("brass"), 0.35))
    ctx.fill()


def draw_plate(ctx, g, l, t, r, b):
    # A brass-edged dark plate (behind the flag, the minimap's frame).
    w, h = r - l, b - t
    kit.rounded_rect(ctx, l + 1.5, t + 1.5, w - 3, h - 3, 6.0)
    kit.set_colour(ctx, _c("steel_dark"))
    ctx.fill_preserve()
    ctx.set_line_width(3.0)
    kit.set_colour(ctx, _c("brass"))
    ctx.stroke()
    for y in g.get("rules", []):
        ctx.rectangle(l + 6, t + y, w - 12, 1)
        kit.set_colour(ctx, kit.with_alpha(_c("brass"), 0.5))
        ctx.fill()


def draw_separator_bar(ctx, g, l, t, r, b):
    ctx.rectangle(l, t, 1, b - t)
    kit.set_colour(ctx, _c("ink"))
    ctx.fill()
    ctx.rectangle(l + 1, t, 2, b - t)
    kit.set_colour(ctx, _c("brass"))
    ctx.fill()


def draw_hourglass(ctx, g, l, t, r, b):
    # The computer's turn: an hourglass on a round plate, its sand above in
    # the first frame and below in the second.
    for i, (cl, ct, cr, cb) in enumerate(group_rects(g)):
        cx, cy = (cl + cr) / 2, (ct + cb) / 2
        ctx.arc(cx, cy, 92, 0, 2 * math.pi)
        kit.set_colour(ctx, kit.with_alpha(_c("steel_dark"), 0.9))
        ctx.fill_preserve()
        ctx.set_line_width(5.0)
        kit.set_colour(ctx, _c("brass"))
        ctx.stroke()
        ctx.set_line_width(6.0)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        for y in (-62, 62):
            ctx.move_to(cx - 40, cy + y)
            ctx.line_to(cx + 40, cy + y)
        ctx.stroke()
        ctx.move_to(cx - 32, cy - 56)
        ctx.line_to(cx - 4, cy)
        ctx.line_to(cx - 32, cy + 56)
        ctx.move_to(cx + 32, cy - 56)
        ctx.line_to(cx + 4, cy)
        ctx.line_to(cx + 32, cy + 56)
        kit.set_colour(ctx, _c("text"))
        ctx.stroke()
        kit.set_colour(ctx, _c("brass_light"))
        if i == 0:
            ctx.move_to(cx - 26, cy - 48)
            ctx.line_to(cx + 26, cy - 48)
            ctx.line_to(cx, cy - 4)
        else:
            ctx.move_to(cx - 26, cy + 50)
            ctx.line_to(cx + 26, cy + 50)
            ctx.line_to(cx, cy + 10)
        ctx.close_path()
        ctx.fill()
        ctx.rectangle(cx - 1.5, cy - 4, 3, 54 if i == 0 else 14)
        ctx.fill()


DRAWERS = {
    "nine": draw_nine, "caption": draw_caption, "button": draw_button, "check": draw_check,
    "radio": draw_radio, "combo": draw_combo, "highlight": draw_highlight, "hover": draw_hover,
    "track": draw_track, "thumb": draw_thumb, "separator": draw_separator, "scroll": draw_scroll,
    "scroll_thumb": draw_scroll_thumb, "tab": draw_tab, "progress": draw_progress,
    "broken_rail": draw_broken_rail, "ornament": draw_ornament, "combat_icons": draw_combat_icons,
    "investment": draw_investment, "convoy_picture": draw_convoy_picture, "purchase_cells": draw_purchase_cells,
    "report_arrows": draw_report_arrows,
    "menu_pictures": draw_menu_pictures, "icon_sheet": draw_icon_sheet,
    "action_icons": draw_action_icons, "info_bar": draw_info_bar, "plate": draw_plate,
    "separator_bar": draw_separator_bar, "hourglass": draw_hourglass,
}


def gui_png():
    src = kit.load_source("gui")
    w, h = src["size"]
    c = kit.Canvas(w, h)
    for g in src["group"]:
        l, t, r, b = group_box(g)
        c.ctx.save()
        c.ctx.rectangle(l, t, r - l, b - t)
        c.ctx.clip()
        DRAWERS[g["draw"]](c.ctx, g, l, t, r, b)
        c.ctx.restore()
    return c.image()
