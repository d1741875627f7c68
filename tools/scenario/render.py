#!/usr/bin/python3
"""Renders a scenario folder's map file to a PNG for review: terrain tinted by
the controller, borders between controllers, rivers, railroads, forts,
cities and sea zones.

    tools/scenario/render.py data/scenarios/Europe1939 docs/map.png [scale]
"""
import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import geo  # noqa: E402

def _palette():
    """Terrain and sea colours from the art kit's palette, so the minimap and
    the map skin agree."""
    import tomllib
    with open(os.path.join(HERE, "..", "art", "sources", "palette.toml"), "rb") as f:
        pal = tomllib.load(f)

    def rgb(text):
        return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))

    return ({int(k): rgb(v) for k, v in pal["terrain"].items()},
            [rgb(pal["sea"]["deep"]), rgb(pal["sea"]["shallow"])])


TERRAIN_RGB, SEA_RGB = _palette()
FONT_PATHS = ["/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
              "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]


def _font(size):
    for p in FONT_PATHS:
        if os.path.exists(p):
            return ImageFont.truetype(p, size)
    return ImageFont.load_default()


def read_map(path):
    data = open(path, "rb").read()
    if data[:5] != b"VSKv2":
        raise SystemExit("%s is no map file" % path)
    w, h = struct.unpack_from("<HH", data, 264)
    hexes = {}
    for i in range(w * h):
        rec = data[268 + 59 * i: 268 + 59 * (i + 1)]
        c, r = i % w, i // w
        hexes[(c, r)] = {
            "terrain": rec[0], "rivers": rec[2], "sea": struct.unpack_from("<H", rec, 3)[0],
            "controller": rec[6], "fort": rec[9], "rail": rec[37],
        }
    return w, h, hexes


def read_csv(path):
    rows = []
    with open(path, "rb") as f:
        for line in f.read().decode("utf-8").split("\r\n"):
            if line and not line.startswith("#"):
                rows.append([x for x in line.split(";") if x != ""])
    return rows


def render_folder(folder, out, scale=0.2):
    img = draw_map(folder, scale)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    img.save(out, optimize=True)


def draw_map(folder, scale=0.2):
    """The map picture of a scenario folder (an image of its own)."""
    w, h, hexes = read_map(os.path.join(folder, "map.ksx"))
    colours = {}
    for row in read_csv(os.path.join(folder, "countries.csv")):
        colours[int(row[0])] = int(row[3], 16)
    cities = [(r[0], int(r[1]), int(r[2]), int(r[3]), int(r[4])) for r in read_csv(os.path.join(folder, "cities.csv"))]
    nodes = [(int(r[0]), r[1], int(r[2]), int(r[4]), int(r[5])) for r in read_csv(os.path.join(folder, "sea_nodes.csv"))]
    zone_ids = {n[0] for n in nodes if n[2] == 0}

    W = int((83 * w + 24) * scale) + 2
    H = int((98 * h + 49) * scale) + 2
    img = Image.new("RGB", (W, H), (30, 40, 60))
    d = ImageDraw.Draw(img)

    def corners(c, r):
        ox, oy = geo.cell_origin(c, r)
        return [((ox + x) * scale, (oy + y) * scale) for x, y in geo.HEX_CORNERS]

    def centre(c, r):
        x, y = geo.hex_center(c, r)
        return x * scale, y * scale

    for (c, r), hx in hexes.items():
        if hx["terrain"] == 0:
            fill = SEA_RGB[hx["sea"] % 2] if hx["sea"] in zone_ids else (84, 122, 176)
        else:
            t = TERRAIN_RGB.get(hx["terrain"], (255, 0, 255))
            k = colours.get(hx["controller"], 0xFF000000)
            kc = ((k >> 16) & 255, (k >> 8) & 255, k & 255)
            fill = tuple(int(0.5 * a + 0.5 * b) for a, b in zip(t, kc))
        d.polygon(corners(c, r), fill=fill)

    # Sides: sea-zone borders, controller borders, rivers.
    for (c, r), hx in hexes.items():
        cs = corners(c, r)
        for k in range(6):
            i, j = geo.SIDE_CORNERS[k]
            seg = [cs[i], cs[j]]
            if hx["terrain"] and hx["rivers"] < 64 and hx["rivers"] & (1 << k):
                d.line(seg, fill=(40, 90, 200), width=max(1, int(10 * scale)))
            if k not in (1, 2, 3):
                continue
            n = geo.neighbour(c, r, k)
            if n not in hexes:
                continue
            nx = hexes[n]
            if hx["terrain"] and nx["terrain"] and hx["controller"] != nx["controller"]:
                d.line(seg, fill=(20, 20, 20), width=max(1, int(9 * scale)))
            elif (not hx["terrain"] and not nx["terrain"] and hx["sea"] != nx["sea"]
                  and hx["sea"] in zone_ids and nx["sea"] in zone_ids):
                d.line(seg, fill=(150, 180, 220), width=1)

    for (c, r), hx in hexes.items():
        if hx["rail"] and hx["terrain"]:
            for k in (1, 2, 3):
                n = geo.neighbour(c, r, k)
                if n in hexes and hexes[n]["rail"] and hexes[n]["terrain"]:
                    d.line([centre(c, r), centre(*n)], fill=(60, 40, 30), width=max(1, int(6 * scale)))
        if hx["fort"] and hx["terrain"]:
            x, y = centre(c, r)
            s = 14 * scale
            d.rectangle([x - s, y + s, x + s, y + 3 * s], fill=(90, 30, 30))

    small, big = _font(max(8, int(48 * scale))), _font(max(9, int(60 * scale)))
    for ident, name, size, mc, mr in nodes:
        if size == 0:
            x, y = centre(mc, mr)
            d.text((x, y), name, fill=(200, 220, 250), font=small, anchor="mm")
    for name, c, r, kind, vp in cities:
        x, y = centre(c, r)
        s = 16 * scale if vp >= 4 else 11 * scale
        colour = (200, 30, 30) if kind in (0, 2) else ((60, 60, 60) if kind != 4 else (120, 60, 160))
        d.ellipse([x - s, y - s, x + s, y + s], fill=colour, outline=(255, 255, 255))
        if kind in (2, 3):
            d.rectangle([x + s, y - s / 2, x + 2 * s, y + s / 2], fill=(30, 60, 200))
        if vp >= 2:
            d.text((x, y - s - 2), name, fill=(0, 0, 0), font=big if vp >= 6 else small, anchor="md")
    return img


def render_oob(folder, out, scale=0.25):
    """The scenario's units over its map for review: land units as counters
    in their country's colour with a mark of their type (infantry a cross, a
    corps two, mechanized a cross in an oval, armour an oval, airborne a
    cross under a wing), air units as triangles (fighters pointing up,
    bombers down, long-range bombers doubled), fleets as a ship outline at
    their port with the number of their counters."""
    img = draw_map(folder, scale)
    d = ImageDraw.Draw(img)
    colours = {}
    for row in read_csv(os.path.join(folder, "countries.csv")):
        colours[int(row[0])] = int(row[6], 16)
    nodes = {int(r[0]): (int(r[4]), int(r[5])) for r in read_csv(os.path.join(folder, "sea_nodes.csv"))}

    def rgb(cid):
        k = colours.get(cid, 0xFF808080)
        return ((k >> 16) & 255, (k >> 8) & 255, k & 255)

    def centre(c, r):
        x, y = geo.hex_center(c, r)
        return x * scale, y * scale

    a = 34 * scale
    line = (0, 0, 0)
    for row in read_csv(os.path.join(folder, "land_units.csv")):
        cid, c, r, t = int(row[2]), int(row[3]), int(row[4]), int(row[5])
        if c < 0:
            continue
        x, y = centre(c, r)
        box = [x - a, y - 0.7 * a, x + a, y + 0.7 * a]
        d.rectangle(box, fill=rgb(cid), outline=line, width=1)
        if t in (0, 1, 2, 3, 6):
            d.line([box[0], box[1], box[2], box[3]], fill=line)
            d.line([box[0], box[3], box[2], box[1]], fill=line)
        if t in (1, 3, 5):
            d.line([x - a, y - 0.95 * a, x + a, y - 0.95 * a], fill=line, width=2)
        if t in (2, 3, 4, 5):
            d.ellipse([x - 0.6 * a, y - 0.4 * a, x + 0.6 * a, y + 0.4 * a], outline=line, width=2)
        if t == 6:
            d.arc([x - 0.6 * a, y - 0.3 * a, x, y + 0.3 * a], 180, 360, fill=line)
            d.arc([x, y - 0.3 * a, x + 0.6 * a, y + 0.3 * a], 180, 360, fill=line)
    for row in read_csv(os.path.join(folder, "air_units.csv")):
        if len(row) < 6:
            continue
        cid, c, r, t = int(row[2]), int(row[3]), int(row[4]), int(row[5])
        if c < 0:
            continue
        x, y = centre(c, r)
        tip = -a if t == 20 else a
        for k in range(2 if t == 22 else 1):
            dy = (k * 0.5 - 0.25 * (t == 22)) * a
            d.polygon([(x, y + tip + dy), (x - a, y - tip + dy), (x + a, y - tip + dy)], fill=rgb(cid), outline=line)
    counts = {}
    for row in read_csv(os.path.join(folder, "naval_units.csv")):
        if int(row[4]) > 0:
            counts[int(row[4])] = counts.get(int(row[4]), 0) + 1
    small = _font(max(8, int(40 * scale)))
    for row in read_csv(os.path.join(folder, "fleets.csv")):
        fid, cid, node, raiders = int(row[0]), int(row[2]), int(row[3]), int(row[4])
        x, y = centre(*nodes[node])
        x += 45 * scale
        y -= 20 * scale
        hull = [(x - 1.3 * a, y), (x + 1.3 * a, y), (x + 0.9 * a, y + 0.6 * a), (x - 0.9 * a, y + 0.6 * a)]
        d.polygon(hull, fill=rgb(cid), outline=(255, 255, 255) if raiders else line)
        d.text((x, y + 0.3 * a), str(counts.get(fid, 0)), fill=line, font=small, anchor="mm")
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    img.save(out, optimize=True)


def render_minimap(folder, out, width=500):
    """The scenario's minimap picture: terrain and water only (the game lays
    the ownership colours over it), width x height in the map's proportions."""
    w, h, hexes = read_map(os.path.join(folder, "map.ksx"))
    scale = 0.1
    W = int((83 * w + 24) * scale) + 1
    H = int((98 * h + 49) * scale) + 1
    img = Image.new("RGB", (W, H), SEA_RGB[0])
    d = ImageDraw.Draw(img)
    for (c, r), hx in hexes.items():
        ox, oy = geo.cell_origin(c, r)
        pts = [((ox + x) * scale, (oy + y) * scale) for x, y in geo.HEX_CORNERS]
        d.polygon(pts, fill=TERRAIN_RGB.get(hx["terrain"], SEA_RGB[0]))
    img = img.resize((width, int(width * h / w)), Image.LANCZOS)
    img.save(out, optimize=True)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    render_folder(sys.argv[1], sys.argv[2], float(sys.argv[3]) if len(sys.argv) > 3 else 0.2)
