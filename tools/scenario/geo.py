"""Geography of the hex grid: projection, hex geometry and the GMT extracts.

The map uses a Lambert conformal conic projection (central meridian 20 E,
origin 50 N, standard parallels 40 N and 60 N) on a sphere.  Hexes are laid
out in map pixels exactly as the game draws them: column c, row r occupies the
cell (83c, 98r), even columns 49 pixels lower, with the hex corners at
(0,49) (24,0) (83,0) (107,49) (83,98) (24,98) of the cell.
"""
import os
import subprocess

import numpy as np

WIDTH = 100
HEIGHT = 80

R_EARTH = 6371.0
LON0, LAT0, PAR1, PAR2 = np.radians([20.0, 50.0, 40.0, 60.0])
_N = np.log(np.cos(PAR1) / np.cos(PAR2)) / np.log(
    np.tan(np.pi / 4 + PAR2 / 2) / np.tan(np.pi / 4 + PAR1 / 2))
_F = np.cos(PAR1) * np.tan(np.pi / 4 + PAR1 / 2) ** _N / _N
_RHO0 = R_EARTH * _F / np.tan(np.pi / 4 + LAT0 / 2) ** _N

# Kilometres per map pixel: one column step (83 pixels) is 53 km, so a hex is
# about 62.6 km from its north side to its south side.
KM_PER_PX = 53.0 / 83.0
# Centre of hex (0, 0) ... placed by the projected position of the first column
# and of the top row of odd columns.
X_FIRST_KM = -2690.0
Y_TOP_KM = 2440.0

HEX_CORNERS = [(0, 49), (24, 0), (83, 0), (107, 49), (83, 98), (24, 98)]
# Side k of a hex runs between these two corners (0 north ... 5 north-west).
SIDE_CORNERS = [(1, 2), (2, 3), (3, 4), (4, 5), (5, 0), (0, 1)]


def project(lon, lat):
    lon = np.radians(np.asarray(lon, dtype=float))
    lat = np.radians(np.asarray(lat, dtype=float))
    rho = R_EARTH * _F / np.tan(np.pi / 4 + lat / 2) ** _N
    theta = _N * (lon - LON0)
    return rho * np.sin(theta), _RHO0 - rho * np.cos(theta)


def unproject(x, y):
    x = np.asarray(x, dtype=float)
    y = np.asarray(y, dtype=float)
    dy = _RHO0 - y
    rho = np.sign(_N) * np.sqrt(x * x + dy * dy)
    theta = np.arctan2(x, dy)
    lat = 2 * np.arctan((R_EARTH * _F / rho) ** (1 / _N)) - np.pi / 2
    lon = LON0 + theta / _N
    return np.degrees(lon), np.degrees(lat)


def km_to_px(x, y):
    px = (np.asarray(x) - X_FIRST_KM) / KM_PER_PX + 53.5
    py = (Y_TOP_KM - np.asarray(y)) / KM_PER_PX + 49.0
    return px, py


def px_to_km(px, py):
    x = (np.asarray(px) - 53.5) * KM_PER_PX + X_FIRST_KM
    y = Y_TOP_KM - (np.asarray(py) - 49.0) * KM_PER_PX
    return x, y


def lonlat_to_px(lon, lat):
    return km_to_px(*project(lon, lat))


def px_to_lonlat(px, py):
    return unproject(*px_to_km(px, py))


def cell_origin(c, r):
    return 83 * c, 98 * r + (49 if c % 2 == 0 else 0)


def hex_center(c, r):
    ox, oy = cell_origin(c, r)
    return ox + 53.5, oy + 49.0


def neighbour(c, r, d):
    even = c % 2 == 0
    if d == 0:
        return c, r - 1
    if d == 1:
        return (c + 1, r) if even else (c + 1, r - 1)
    if d == 2:
        return (c + 1, r + 1) if even else (c + 1, r)
    if d == 3:
        return c, r + 1
    if d == 4:
        return (c - 1, r + 1) if even else (c - 1, r)
    return (c - 1, r) if even else (c - 1, r - 1)


def inside(c, r):
    return 0 <= c < WIDTH and 0 <= r < HEIGHT


def neighbours(c, r):
    for d in range(6):
        n = neighbour(c, r, d)
        if inside(*n):
            yield d, n


def px_to_hex(px, py):
    """The hex whose centre is nearest to a map pixel (None off the map)."""
    c0 = int((px - 53.5) // 83)
    best = None
    for c in range(c0 - 1, c0 + 3):
        r0 = int((py - 49 - (49 if c % 2 == 0 else 0)) // 98)
        for r in range(r0 - 1, r0 + 3):
            hx, hy = hex_center(c, r)
            # Scale y so that the distance matches the hex shape.
            d = (hx - px) ** 2 + ((hy - py) * 0.94) ** 2
            if best is None or d < best[0]:
                best = (d, c, r)
    _, c, r = best
    return (c, r) if inside(c, r) else None


def lonlat_to_hex(lon, lat):
    px, py = lonlat_to_px(lon, lat)
    return px_to_hex(float(px), float(py))


def hex_samples(c, r, n=6):
    """Sample points (pixels) spread over the hex's area, centre first."""
    ox, oy = cell_origin(c, r)
    pts = [(ox + 53.5, oy + 49.0)]
    for i in range(n):
        for j in range(n):
            x = ox + 12 + (i + 0.5) * 83.0 / n
            y = oy + (j + 0.5) * 98.0 / n
            # Keep points inside the hexagon (slanted sides).
            dx = abs(x - (ox + 53.5))
            dy = abs(y - (oy + 49.0))
            if dx <= 29.5 + 24.0 * (49.0 - dy) / 49.0:
                pts.append((x, y))
    return pts


# ---------------------------------------------------------------- GMT ----

REGION = "-40/70/18/80"
MASK_STEP_DEG = 0.05


def _gmt(args, cache_dir, name):
    path = os.path.join(cache_dir, name)
    if not os.path.exists(path):
        with open(path + ".tmp", "wb") as out:
            subprocess.run(["gmt"] + args, check=True, stdout=out, cwd=cache_dir)
        os.replace(path + ".tmp", path)
    return path


class Mask:
    """A land/water grid of 0.05 degrees read from gmt grdlandmask."""

    def __init__(self, cache_dir, nodes):
        nc = os.path.join(cache_dir, "mask_%s.nc" % nodes.replace("/", ""))
        if not os.path.exists(nc):
            subprocess.run(["gmt", "grdlandmask", "-R" + REGION, "-I3m", "-Dl",
                            "-N" + nodes, "-G" + nc], check=True, cwd=cache_dir)
        raw = _gmt(["grd2xyz", nc, "-ZTLc"], cache_dir,
                   "mask_%s.bin" % nodes.replace("/", ""))
        w0, e0, s0, n0 = [float(v) for v in REGION.split("/")]
        self.west, self.north = w0, n0
        self.cols = int(round((e0 - w0) / MASK_STEP_DEG)) + 1
        self.rows = int(round((n0 - s0) / MASK_STEP_DEG)) + 1
        self.grid = np.fromfile(raw, dtype=np.int8).reshape(self.rows, self.cols)

    def at(self, lon, lat):
        i = np.clip(np.rint((self.north - np.asarray(lat)) / MASK_STEP_DEG).astype(int), 0, self.rows - 1)
        j = np.clip(np.rint((np.asarray(lon) - self.west) / MASK_STEP_DEG).astype(int), 0, self.cols - 1)
        return self.grid[i, j]


def read_segments(path):
    """Multi-segment lon/lat text as written by gmt coast -M."""
    segs, cur = [], []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith(">"):
                if cur:
                    segs.append(np.array(cur))
                cur = []
                continue
            parts = line.split()
            if len(parts) >= 2:
                lon, lat = float(parts[0]), float(parts[1])
                if lon > 180:
                    lon -= 360
                cur.append((lon, lat))
    if cur:
        segs.append(np.array(cur))
    return segs


def country_outline(cache_dir, code):
    path = _gmt(["coast", "-E" + code, "-M", "-Dl"], cache_dir, "dcw_%s.txt" % code)
    return read_segments(path)
