"""Placeholders of the front end: cursor, console, the two logos, the six
wallpapers and the default unit picture."""
import math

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
    ("wallpaper_preferences.png", "Voskara", "Settings"),
    ("wallpaper_scenario.png", "Voskara", "Scenarios"),
    ("wallpaper_scenariosettings.png", "Voskara", "Scenario settings"),
    ("wallpaper_loading.png", "Voskara", "Loading"),
    ("wallpaper_pause.png", "Voskara", "Paused"),
]


def wallpaper_png(name, title, subtitle):
    c = _backdrop(1024, 768, name, (0.16, 0.18, 0.14, 1), (0.06, 0.07, 0.08, 1))
    ctx = c.ctx
    ctx.move_to(0, 118.5)
    ctx.line_to(1024, 118.5)
    ctx.set_line_width(1.0)
    kit.set_colour(ctx, kit.with_alpha(kit.col("ui", "brass"), 0.6))
    ctx.stroke()
    img = c.image()
    kit.text(img, (40, 64), title, "serif-bold", 54, kit.to255(kit.col("ui", "brass_light")), anchor="lm",
             shadow=(0, 0, 0, 200))
    kit.text(img, (44, 104), subtitle, "sans", 20, kit.to255(kit.col("ui", "text")), anchor="lm")
    return img


def logo_png(kind):
    c = _backdrop(600, 400, "logo" + kind, (0.10, 0.11, 0.10, 1), (0.03, 0.03, 0.04, 1))
    ctx = c.ctx
    if kind == "g":
        star(ctx, 300, 150, 70, 28)
        kit.set_colour(ctx, kit.col("ui", "brass"))
        ctx.fill_preserve()
        ctx.set_line_width(3)
        kit.set_colour(ctx, (0.2, 0.15, 0.05, 1))
        ctx.stroke()
    else:
        kit.hex_path(ctx, 300 - 83.5 * 1.4, 150 - 85 * 1.4, scale=1.4)
        ctx.set_line_width(6)
        kit.set_colour(ctx, kit.col("ui", "steel_light"))
        ctx.stroke()
    img = c.image()
    if kind == "g":
        kit.text(img, (300, 290), "VOSKARA", "serif-bold", 64, kit.to255(kit.col("ui", "brass_light")),
                 shadow=(0, 0, 0, 220))
        kit.text(img, (300, 345), "grand strategy 1939-1945", "sans", 20, kit.to255(kit.col("ui", "text")))
    else:
        kit.text(img, (300, 150), "V", "serif-bold", 90, kit.to255(kit.col("ui", "text")))
        kit.text(img, (300, 300), "a Voskara production", "sans", 24, kit.to255(kit.col("ui", "text")))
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
