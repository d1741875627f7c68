"""The scenario pictures drawn from a map file (PIL, no numpy): the
minimap (terrain and water only, the game lays the ownership over it) and
the 512 x 512 preview of the scenario lists (terrain tinted by the
controller, borders, cities and the scenario's name).

Byte-stable: no randomness, fonts named by file, PNGs at a fixed compression
level without text chunks.
"""
import io
import os
import struct
import tomllib

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
HEX_CORNERS = [(0, 49), (24, 0), (83, 0), (107, 49), (83, 98), (24, 98)]
FONTS = ["/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
         "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
         "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"]


def _rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


with open(os.path.join(HERE, "..", "art", "sources", "palette.toml"), "rb") as _f:
    _PAL = tomllib.load(_f)
TERRAIN = {int(k): _rgb(v) for k, v in _PAL["terrain"].items()}
SEA = [_rgb(_PAL["sea"]["deep"]), _rgb(_PAL["sea"]["shallow"])]


def png(img):
    out = io.BytesIO()
    img.save(out, format="PNG", compress_level=9)
    return out.getvalue()


def read_map(data):
    if data[:5] != b"VSKv2":
        raise ValueError("not a map file")
    w, h = struct.unpack_from("<HH", data, 264)
    hexes = {}
    for i in range(w * h):
        rec = data[268 + 59 * i: 268 + 59 * (i + 1)]
        hexes[(i % w, i // w)] = (rec[0], struct.unpack_from("<H", rec, 3)[0], rec[6])
    return w, h, hexes


def _origin(c, r):
    return 83 * c, 98 * r + (49 if c % 2 == 0 else 0)


def _colours(countries_csv):
    out = {}
    for line in countries_csv.decode("utf-8").split("\r\n"):
        if line and not line.startswith("#"):
            f = line.split(";")
            out[int(f[0])] = _rgb(f[3][2:8])
    return out


def _cities(cities_csv):
    out = []
    for line in cities_csv.decode("utf-8").split("\r\n"):
        if line and not line.startswith("#"):
            f = line.split(";")
            out.append((f[0], int(f[1]), int(f[2]), int(f[4])))
    return out


def _draw_hexes(d, w, h, hexes, scale, dx, dy, fill):
    for r in range(h):
        for c in range(w):
            ox, oy = _origin(c, r)
            pts = [(dx + (ox + x) * scale, dy + (oy + y) * scale) for x, y in HEX_CORNERS]
            d.polygon(pts, fill=fill(c, r, hexes[(c, r)]))


def minimap(map_data, width=500):
    """Terrain and water, width wide in the map's proportions."""
    w, h, hexes = read_map(map_data)
    scale = 0.1
    big = Image.new("RGB", (int((83 * w + 24) * scale) + 1, int((98 * h + 49) * scale) + 1), SEA[0])
    _draw_hexes(ImageDraw.Draw(big), w, h, hexes, scale, 0, 0,
                lambda c, r, hx: TERRAIN.get(hx[0], SEA[0]) if hx[0] else SEA[hx[1] % 2])
    return big.resize((width, int(width * h / w)), Image.LANCZOS)


def _mix(a, b, t):
    return tuple(int(round(x * (1 - t) + y * t)) for x, y in zip(a, b))


def preview(map_data, countries_csv, cities_csv, title, size=512):
    """The list's preview: the whole map fitted into a square with a frame,
    land tinted by its controller, borders between controllers, cities by
    their victory points and the name below."""
    w, h, hexes = read_map(map_data)
    colours = _colours(countries_csv)
    margin, band = 12, 44
    scale = min((size - 2 * margin) / (83 * w + 24), (size - 2 * margin - band) / (98 * h + 49))
    # Drawn at twice the size, then reduced: smooth edges without randomness.
    k = 2
    img = Image.new("RGB", (size * k, size * k), (24, 30, 38))
    d = ImageDraw.Draw(img)
    mw, mh = (83 * w + 24) * scale, (98 * h + 49) * scale
    dx, dy = (size - mw) / 2 * k, margin * k
    d.rectangle([dx - 3 * k, dy - 3 * k, dx + mw * k + 3 * k, dy + mh * k + 3 * k], fill=(70, 64, 52))

    def fill(c, r, hx):
        if not hx[0]:
            return SEA[hx[1] % 2]
        return _mix(TERRAIN.get(hx[0], SEA[0]), colours.get(hx[2], (128, 128, 128)), 0.55)

    _draw_hexes(d, w, h, hexes, scale * k, dx, dy, fill)
    # Borders between controllers: the side between two land hexes of two.
    sides = [(0, (1, 2)), (1, (2, 3)), (2, (3, 4))]
    for r in range(h):
        for c in range(w):
            t, _, owner = hexes[(c, r)]
            if not t:
                continue
            even = c % 2 == 0
            for direction, (a, b) in sides:
                if direction == 0:
                    n = (c, r - 1)
                elif direction == 1:
                    n = (c + 1, r) if even else (c + 1, r - 1)
                else:
                    n = (c + 1, r + 1) if even else (c + 1, r)
                other = hexes.get(n)
                if not other or not other[0] or other[2] == owner:
                    continue
                ox, oy = _origin(c, r)
                p = [(dx + (ox + HEX_CORNERS[i][0]) * scale * k, dy + (oy + HEX_CORNERS[i][1]) * scale * k)
                     for i in (a, b)]
                d.line(p, fill=(30, 26, 22), width=max(2, int(2 * k * scale * 10)))
    for name, c, r, vp in _cities(cities_csv):
        ox, oy = _origin(c, r)
        x, y = dx + (ox + 53.5) * scale * k, dy + (oy + 49) * scale * k
        rad = (1.6 + 0.35 * min(vp, 10)) * k * max(1.0, scale * 12)
        d.ellipse([x - rad, y - rad, x + rad, y + rad], fill=(245, 240, 225), outline=(30, 26, 22), width=k)
    font = None
    for path in FONTS:
        if os.path.exists(path):
            font = ImageFont.truetype(path, 26 * k)
            break
    if font is None:
        raise RuntimeError("no font for the preview's title")
    d.text((size * k / 2, (size - band / 2 - 2) * k), title, fill=(232, 220, 190), font=font, anchor="mm")
    return img.resize((size, size), Image.LANCZOS)


def tutorial_pictures(files, europe):
    """The tutorial's minimap.png and image.png from its cut files, and
    Europe1939's image.png, {name: bytes} (Europe's under "../Europe1939/")."""
    def read(name):
        with open(os.path.join(europe, name), "rb") as f:
            return f.read()

    out = {
        "minimap.png": png(minimap(files["map.ksx"])),
        "image.png": png(preview(files["map.ksx"], files["countries.csv"], files["cities.csv"], "Tutorial")),
    }
    europe_name = os.path.basename(os.path.normpath(europe))
    out["../%s/image.png" % europe_name] = png(preview(read("map.ksx"), read("countries.csv"), read("cities.csv"),
                                                     "Europe 1939"))
    return out
