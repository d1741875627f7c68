#!/usr/bin/python3
"""Draws the cities each country held against time from vsk-history's
cities.csv: one panel per country, one line per seed, as a PNG.

    plot.py <cities.csv> <out.png> [--countries "Germany,France,..."]

Drawn with Pillow alone (python3-pil), in the DejaVu font when it is there.
"""
import argparse
import csv
import sys

from PIL import Image, ImageDraw, ImageFont

MAJORS = ["Germany", "France", "United Kingdom", "Soviet Union", "Italy", "Poland"]
# Ten colours that tell apart on white (the Tableau set), then again.
COLOURS = ["#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
           "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"]
PANEL_W, PANEL_H = 560, 330
MARGIN_L, MARGIN_R, MARGIN_T, MARGIN_B = 56, 16, 34, 40


def font(size):
    for path in ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                 "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"):
        try:
            return ImageFont.truetype(path, size)
        except OSError:
            continue
    return ImageFont.load_default()


def when(row):
    """The date as a fractional year (the game's months have 30 days)."""
    return int(row["year"]) + (int(row["month"]) - 1) / 12 + (int(row["day"]) - 1) / 360


def read(path):
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f, delimiter=";"))
    if not rows:
        sys.exit(f"plot.py: {path} holds no impulse")
    series = {}  # seed -> [(when, row)]
    for row in rows:
        series.setdefault(int(row["seed"]), []).append((when(row), row))
    return series


def nice_step(top):
    for step in (1, 2, 5, 10, 20, 25, 50, 100, 200):
        if top / step <= 6:
            return step
    return 500


def panel(draw, x0, y0, name, series, t0, t1, fonts):
    small, title = fonts
    left, top = x0 + MARGIN_L, y0 + MARGIN_T
    right, bottom = x0 + PANEL_W - MARGIN_R, y0 + PANEL_H - MARGIN_B
    most = max((int(row[name]) for seq in series.values() for _, row in seq), default=0)
    step = nice_step(max(most, 1))
    ymax = max(step, -(-most // step) * step)

    def px(t, v):
        x = left + (t - t0) / (t1 - t0) * (right - left)
        y = bottom - v / ymax * (bottom - top)
        return x, y

    draw.text((x0 + PANEL_W / 2, y0 + 8), name, fill="black", font=title, anchor="mt")
    for v in range(0, ymax + 1, step):
        _, y = px(t0, v)
        draw.line([(left, y), (right, y)], fill="#e4e4e4")
        draw.text((left - 6, y), str(v), fill="black", font=small, anchor="rm")
    for year in range(int(t0) + (t0 > int(t0)), int(t1) + 1):
        x, _ = px(year, 0)
        draw.line([(x, top), (x, bottom)], fill="#e4e4e4")
        draw.text((x, bottom + 6), str(year), fill="black", font=small, anchor="mt")
    draw.rectangle([left, top, right, bottom], outline="black")
    for i, seed in enumerate(sorted(series)):
        points = [px(t, int(row[name])) for t, row in series[seed]]
        colour = COLOURS[i % len(COLOURS)]
        if len(points) > 1:
            draw.line(points, fill=colour, width=2)
        else:
            draw.ellipse([points[0][0] - 2, points[0][1] - 2, points[0][0] + 2, points[0][1] + 2], fill=colour)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("table")
    parser.add_argument("png")
    parser.add_argument("--countries", default=",".join(MAJORS))
    args = parser.parse_args()
    series = read(args.table)
    first = next(iter(series.values()))[0][1]
    countries = [c.strip() for c in args.countries.split(",") if c.strip() in first]
    if not countries:
        sys.exit("plot.py: none of the countries is in the table")
    t0 = min(t for seq in series.values() for t, _ in seq)
    t1 = max(t for seq in series.values() for t, _ in seq)
    t1 = max(t1, t0 + 1 / 12)
    columns = 2 if len(countries) > 1 else 1
    rows = -(-len(countries) // columns)
    width = columns * PANEL_W
    fonts = (font(13), font(17))
    # The legend under the panels, wrapped to the width.
    measure = ImageDraw.Draw(Image.new("RGB", (1, 1)))
    heading = "Cities held (resource sites left out), one line per seed:"
    items, x, line = [], 16 + measure.textlength(heading, font=fonts[0]) + 16, 0
    for i, seed in enumerate(sorted(series)):
        label = f"seed {seed}"
        step = 28 + measure.textlength(label, font=fonts[0]) + 14
        if x + step > width - 8:
            x, line = 16, line + 1
        items.append((x, line, COLOURS[i % len(COLOURS)], label))
        x += step
    line_h = 24
    legend_h = (line + 1) * line_h + 16
    image = Image.new("RGB", (width, rows * PANEL_H + legend_h), "white")
    draw = ImageDraw.Draw(image)
    for i, name in enumerate(countries):
        panel(draw, (i % columns) * PANEL_W, (i // columns) * PANEL_H, name, series, t0, t1, fonts)
    top = rows * PANEL_H + 8 + line_h / 2
    draw.text((16, top), heading, fill="black", font=fonts[0], anchor="lm")
    for x, line, colour, label in items:
        y = top + line * line_h
        draw.line([(x, y), (x + 22, y)], fill=colour, width=3)
        draw.text((x + 28, y), label, fill="black", font=fonts[0], anchor="lm")
    image.save(args.png)


if __name__ == "__main__":
    main()
