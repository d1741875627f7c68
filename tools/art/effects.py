"""explosions.png: nine kinds of burst, 26 frames each."""
import math

import cairo
from PIL import Image

import kit

FRAMES = 26
SIZE = 64


def frame(kind, f, sparks):
    c = kit.Canvas(SIZE, SIZE)
    ctx = c.ctx
    t = f / (FRAMES - 1.0)
    cx, cy = 32.0, 32.0
    rmax = 30.0 * kind["size"]
    grow = 1.0 - (1.0 - min(1.0, t * 1.6)) ** 2
    fade = 1.0 if t < 0.35 else max(0.0, 1.0 - (t - 0.35) / 0.65)
    core, fire, smoke = kit.rgba(kind["core"]), kit.rgba(kind["fire"]), kit.rgba(kind["smoke"])
    # Smoke puffs that drift outwards and linger.
    for (a, d, s) in sparks["smoke"]:
        rr = rmax * (0.25 + 0.55 * grow) * d
        x, y = cx + math.cos(a) * rr, cy + math.sin(a) * rr - 6 * t
        ctx.arc(x, y, s * (0.4 + 0.8 * grow) * kind["size"], 0, 2 * math.pi)
        kit.set_colour(ctx, kit.with_alpha(smoke, 0.55 * min(1.0, t * 3) * (1.05 - t) ** 0.7))
        ctx.fill()
    # Fire ball.
    r = max(1.0, rmax * grow)
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    g.add_color_stop_rgba(0, *kit.with_alpha(core, fade))
    g.add_color_stop_rgba(0.45, *kit.with_alpha(fire, 0.9 * fade))
    g.add_color_stop_rgba(1, *kit.with_alpha(fire, 0.0))
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.set_source(g)
    ctx.fill()
    # Shock ring.
    if kind["ring"]:
        rr = 4 + (SIZE / 2 - 5) * min(1.0, t * 1.3)
        ctx.arc(cx, cy, rr, 0, 2 * math.pi)
        ctx.set_line_width(2.5)
        kit.set_colour(ctx, kit.with_alpha(core, 0.8 * max(0.0, 1.0 - t * 1.2)))
        ctx.stroke()
    # Sparks flying out.
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_width(1.5)
    for (a, v) in sparks["sparks"]:
        d0 = 3 + v * 26 * t
        d1 = d0 + 4
        kit.set_colour(ctx, kit.with_alpha(core, max(0.0, 1.0 - t * 1.4)))
        ctx.move_to(cx + math.cos(a) * d0, cy + math.sin(a) * d0)
        ctx.line_to(cx + math.cos(a) * d1, cy + math.sin(a) * d1)
        ctx.stroke()
    return c.image()


def explosions_png():
    src = kit.load_source("explosions")
    sheet = Image.new("RGBA", (FRAMES * SIZE, 9 * SIZE), (0, 0, 0, 0))
    for kind in src["kind"]:
        r = kit.rng("explosion", kind["row"])
        sparks = {
            "sparks": [(r.uniform(0, 2 * math.pi), r.uniform(0.5, 1.0)) for _ in range(kind["sparks"])],
            "smoke": [(r.uniform(0, 2 * math.pi), r.uniform(0.2, 1.0), r.uniform(5, 9)) for _ in range(7)],
        }
        for f in range(FRAMES):
            sheet.alpha_composite(frame(kind, f, sparks), (f * SIZE, kind["row"] * SIZE))
    return sheet
