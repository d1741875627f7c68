"""The tutorial's marker pictures: one sheet with a hex marker, frames that
stretch over a button, a tab header or a list row, and an hourglass for the
waits. The rectangles come from the scenario generator's lesson source
(tools/scenario/sources/tutorial.py), which writes them into markers.csv."""
import importlib.util
import math
import os


import kit

_LESSON = os.path.join(kit.HERE, "..", "scenario", "sources", "tutorial.py")
SHEET = (256, 256)
GLOW = kit.rgba("FFC83C")
EDGE = kit.rgba("7A3E08")


def lesson():
    found = importlib.util.spec_from_file_location("lesson_source", _LESSON)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def _frame(ctx, x, y, w, h, width):
    """A ring with a dark edge around its bright band, open in the middle."""
    for grow, colour, line in ((0.0, EDGE, width), (0.0, GLOW, width * 0.6)):
        kit.rounded_rect(ctx, x + width / 2 - grow, y + width / 2 - grow, w - width + 2 * grow, h - width + 2 * grow,
                         width)
        kit.set_colour(ctx, colour)
        ctx.set_line_width(line)
        ctx.stroke()


def _hex_marker(ctx, x, y, w, h):
    cx, cy, r = x + w / 2, y + h / 2, min(w, h) / 2 - 8
    ctx.new_path()
    for i in range(6):
        a = math.pi / 3 * i
        ctx.line_to(cx + r * math.cos(a), cy + r * math.sin(a) * 0.9)
    ctx.close_path()
    kit.set_colour(ctx, EDGE)
    ctx.set_line_width(10)
    ctx.stroke_preserve()
    kit.set_colour(ctx, GLOW)
    ctx.set_line_width(6)
    ctx.stroke()


def _hourglass(ctx, x, y, w, h):
    m = 10
    ctx.move_to(x + m, y + m)
    ctx.line_to(x + w - m, y + m)
    ctx.line_to(x + w / 2 + 3, y + h / 2)
    ctx.line_to(x + w - m, y + h - m)
    ctx.line_to(x + m, y + h - m)
    ctx.line_to(x + w / 2 - 3, y + h / 2)
    ctx.close_path()
    kit.set_colour(ctx, GLOW)
    ctx.fill_preserve()
    kit.set_colour(ctx, EDGE)
    ctx.set_line_width(3)
    ctx.stroke()


def markers_png():
    src = lesson()
    c = kit.Canvas(*SHEET)
    ctx = c.ctx
    for name, (left, top, right, bottom) in src.MARKERS:
        w, h = right - left, bottom - top
        if not (0 <= left < right <= SHEET[0] and 0 <= top < bottom <= SHEET[1]):
            raise ValueError("marker %s lies outside the sheet" % name)
        if name == "hex":
            _hex_marker(ctx, left, top, w, h)
        elif name == "wait":
            _hourglass(ctx, left, top, w, h)
        else:
            _frame(ctx, left, top, w, h, 12 if h >= 96 else 8)
    return c.image()


def marker_file():
    return lesson().MARKER_PICTURE
