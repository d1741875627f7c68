"""Shared helpers of the art kit: sources, colours, cairo canvases, text,
seeded noise and byte-stable PNG output.

Every picture is drawn from the sources alone: no clock, no ordering taken
from dicts filled at run time or from the file system, one seeded
random.Random per picture, fonts named by file.
"""
import io
import math
import os
import random
import tomllib
import zlib

import cairo
from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.join(HERE, "sources")

# PNG output: a fixed zlib level; PIL writes no time or text chunks unless
# asked to. Levels 1-3 compress without lazy matching, which the game's
# decoder inflates in about half the time of level 6 (GUI.png 33 ms against
# 59) for a quarter more bytes: the pictures are decoded at every start.
PNG_LEVEL = 3

# Fonts by file (Debian 12: fonts-dejavu-core and fonts-liberation2).
FONTS = {
    "sans": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "sans-bold": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "condensed-bold": "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
    "serif-bold": "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
    "liberation": "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "liberation-bold": "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
}

# Map cells: a 166 x 166 cell, pitch 167 in the skin pictures; the hex.
PITCH = 167
CELL = 166
HEX = [(30, 85), (54, 36), (113, 36), (137, 85), (113, 134), (54, 134)]
HEX_CENTRE = (83.5, 85.0)
# Side k (0 north, 1 north-east, ... 5 north-west) runs between these corners.
SIDE_CORNERS = [(1, 2), (2, 3), (3, 4), (4, 5), (5, 0), (0, 1)]


def load_source(name):
    with open(os.path.join(SOURCES, name + ".toml"), "rb") as f:
        return tomllib.load(f)


_PALETTE = None


def palette():
    global _PALETTE
    if _PALETTE is None:
        _PALETTE = load_source("palette")
    return _PALETTE


def rgba(text):
    """'RRGGBB' or 'RRGGBBAA' to four floats 0..1."""
    text = text.strip().lstrip("#")
    r, g, b = int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16)
    a = int(text[6:8], 16) if len(text) == 8 else 255
    return (r / 255.0, g / 255.0, b / 255.0, a / 255.0)


def col(section, key):
    return rgba(palette()[section][str(key)])


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shade(c, f):
    return (min(1.0, c[0] * f), min(1.0, c[1] * f), min(1.0, c[2] * f), c[3])


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


def rng(*key):
    """One generator per picture (or per cell), seeded from a stable text."""
    seed = zlib.crc32("/".join(str(k) for k in key).encode("utf-8"))
    return random.Random(seed)


class Canvas:
    """A cairo ARGB surface with a context; converts to a PIL image."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        self.ctx = cairo.Context(self.surface)
        self.ctx.set_antialias(cairo.ANTIALIAS_GRAY)

    def image(self):
        self.surface.flush()
        data = bytes(self.surface.get_data())
        return Image.frombuffer("RGBA", (self.w, self.h), data, "raw", "BGRa",
                                self.surface.get_stride(), 1).copy()


def set_colour(ctx, c):
    ctx.set_source_rgba(*c)


def hex_path(ctx, ox=0.0, oy=0.0, grow=0.0, scale=1.0):
    """The hex polygon of a cell at (ox, oy); grow moves every side outwards."""
    cx, cy = HEX_CENTRE
    ctx.new_path()
    for i, (x, y) in enumerate(HEX):
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        k = (d + grow) / d if d else 1.0
        px = ox + cx + dx * k * scale
        py = oy + cy + dy * k * scale
        if i == 0:
            ctx.move_to(px, py)
        else:
            ctx.line_to(px, py)
    ctx.close_path()


def side_points(k, inset=0.0):
    """End points of hex side k, moved `inset` pixels towards the centre."""
    i, j = SIDE_CORNERS[k]
    (x0, y0), (x1, y1) = HEX[i], HEX[j]
    cx, cy = HEX_CENTRE
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    d = math.hypot(cx - mx, cy - my)
    ux, uy = (cx - mx) / d, (cy - my) / d
    return (x0 + ux * inset, y0 + uy * inset), (x1 + ux * inset, y1 + uy * inset)


def side_mid(k):
    (x0, y0), (x1, y1) = side_points(k)
    return ((x0 + x1) / 2, (y0 + y1) / 2)


def inside_hex(x, y, margin=0.0):
    """True when (x, y) lies inside the hex polygon, `margin` pixels in."""
    n = len(HEX)
    cx, cy = HEX_CENTRE
    for i in range(n):
        (x0, y0), (x1, y1) = HEX[i], HEX[(i + 1) % n]
        # Inward normal of the side.
        nx, ny = -(y1 - y0), x1 - x0
        ln = math.hypot(nx, ny)
        nx, ny = nx / ln, ny / ln
        if (cx - x0) * nx + (cy - y0) * ny < 0:
            nx, ny = -nx, -ny
        if (x - x0) * nx + (y - y0) * ny < margin:
            return False
    return True


def noise_tile(r, w, h, lo, hi, cells=8):
    """A smooth grey noise picture (mode 'L'): random values on a coarse grid,
    scaled up bilinearly; values lo..hi."""
    gw, gh = max(2, w // cells), max(2, h // cells)
    data = bytes(r.randint(lo, hi) for _ in range(gw * gh))
    small = Image.frombytes("L", (gw, gh), data)
    return small.resize((w, h), Image.BILINEAR)


_FONT_CACHE = {}


def font(name, size):
    key = (name, size)
    if key not in _FONT_CACHE:
        _FONT_CACHE[key] = ImageFont.truetype(FONTS[name], size)
    return _FONT_CACHE[key]


def text(img, xy, s, name, size, fill, anchor="mm", shadow=None, stroke=0, stroke_fill=None):
    """Draws text on a PIL image with a font named by file."""
    d = ImageDraw.Draw(img)
    f = font(name, size)
    if shadow:
        d.text((xy[0] + 1, xy[1] + 1), s, font=f, fill=shadow, anchor=anchor)
    d.text(xy, s, font=f, fill=fill, anchor=anchor, stroke_width=stroke, stroke_fill=stroke_fill)


def to255(c):
    return tuple(int(round(v * 255)) for v in c)


def png_bytes(img):
    buf = io.BytesIO()
    img.save(buf, format="PNG", compress_level=PNG_LEVEL, optimize=False)
    return buf.getvalue()


def paste_cell(sheet, img, c, r, pitch=PITCH):
    """Puts a CELL x CELL picture into cell (c, r) of a skin picture."""
    sheet.alpha_composite(img, (pitch * c + 1, pitch * r + 1))


def rounded_rect(ctx, x, y, w, h, r):
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def bevel(ctx, x, y, w, h, base, radius=3.0, depth=0.25, pressed=False):
    """A raised (or pressed) panel with a vertical gradient and a rim."""
    top = shade(base, 1.0 + depth if not pressed else 1.0 - depth)
    bottom = shade(base, 1.0 - depth if not pressed else 1.0 + depth * 0.5)
    g = cairo.LinearGradient(0, y, 0, y + h)
    g.add_color_stop_rgba(0, *top)
    g.add_color_stop_rgba(1, *bottom)
    rounded_rect(ctx, x + 0.5, y + 0.5, w - 1, h - 1, radius)
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_line_width(1.0)
    set_colour(ctx, shade(base, 0.45))
    ctx.stroke()
