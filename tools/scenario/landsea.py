"""Land, water and countries of every hex."""
import numpy as np
from matplotlib.path import Path

import geo
from sources import borders, terrain as tsrc


def _to_lonlat(points):
    pts = np.array(points, dtype=float)
    return geo.px_to_lonlat(pts[:, 0], pts[:, 1])


def land_and_water(cache_dir):
    """terrain grid: 0 water, 1 land; lake grid: True for kept lake water."""
    water_all = geo.Mask(cache_dir, "0/1/0/1/0")   # lakes are water
    ocean = geo.Mask(cache_dir, "0/1/1/1/1")       # only the ocean is water
    land = np.zeros((geo.HEIGHT, geo.WIDTH), dtype=np.int8)
    lake = np.zeros((geo.HEIGHT, geo.WIDTH), dtype=bool)
    offsets = np.array(geo.hex_samples(0, 1)) - np.array(geo.cell_origin(0, 1))
    origins = np.array([geo.cell_origin(c, r) for r in range(geo.HEIGHT)
                        for c in range(geo.WIDTH)], dtype=float)
    pts = origins[:, None, :] + offsets[None, :, :]
    lon, lat = geo.px_to_lonlat(pts[..., 0], pts[..., 1])
    wfrac = (1.0 - water_all.at(lon, lat)).mean(axis=1).reshape(geo.HEIGHT, geo.WIDTH)
    ofrac = (1.0 - ocean.at(lon, lat)).mean(axis=1).reshape(geo.HEIGHT, geo.WIDTH)
    clon = lon[:, 0].reshape(geo.HEIGHT, geo.WIDTH)
    clat = lat[:, 0].reshape(geo.HEIGHT, geo.WIDTH)
    for r in range(geo.HEIGHT):
        for c in range(geo.WIDTH):
            if wfrac[r, c] < 0.5:
                land[r, c] = 1
            elif ofrac[r, c] >= 0.5 * wfrac[r, c]:
                land[r, c] = 0
            else:
                # Lake water: keep only the large lakes that matter.
                keep = any(w <= clon[r, c] <= e and s <= clat[r, c] <= n
                           for _, (w, s, e, n) in tsrc.LAKES)
                land[r, c] = 0 if keep else 1
                lake[r, c] = keep
    for lon, lat in tsrc.FORCE_WATER:
        h = geo.lonlat_to_hex(lon, lat)
        land[h[1], h[0]] = 0
    for lon, lat in tsrc.FORCE_LAND:
        h = geo.lonlat_to_hex(lon, lat)
        land[h[1], h[0]] = 1
        lake[h[1], h[0]] = False
    return land, lake


def _paths_for(cache_dir, code):
    out = []
    for seg in geo.country_outline(cache_dir, code):
        if len(seg) < 3:
            continue
        if seg[:, 0].max() - seg[:, 0].min() > 180:
            # An outline across the 180th meridian: keep it in 0..360.
            seg = seg.copy()
            seg[seg[:, 0] < 0, 0] += 360
        out.append(Path(seg))
    return out


def countries(cache_dir, land):
    """Country key of every land hex (None for water)."""
    centres = []
    for r in range(geo.HEIGHT):
        for c in range(geo.WIDTH):
            centres.append(geo.hex_center(c, r))
    centres = np.array(centres)
    lon, lat = geo.px_to_lonlat(centres[:, 0], centres[:, 1])
    pts = np.column_stack([lon, lat])
    modern = np.array([None] * len(pts), dtype=object)
    for code in borders.MODERN:
        for path in _paths_for(cache_dir, code):
            hit = path.contains_points(pts) | path.contains_points(pts + [360.0, 0.0])
            modern[hit & (modern == None)] = code  # noqa: E711
    result = np.array([None] * len(pts), dtype=object)
    for name, country, codes, ring in borders.OVERRIDES:
        hit = Path(np.array(ring)).contains_points(pts)
        for i in np.nonzero(hit)[0]:
            if result[i] is None and modern[i] in codes:
                result[i] = country
    for i, code in enumerate(modern):
        if result[i] is None and code is not None:
            result[i] = borders.MODERN[code]
    grid = result.reshape(geo.HEIGHT, geo.WIDTH)
    # Land hexes whose centre falls outside every outline (coasts, islands
    # the low-resolution outlines miss) take the most common neighbour.
    for _ in range(20):
        changed = False
        for r in range(geo.HEIGHT):
            for c in range(geo.WIDTH):
                if land[r, c] and grid[r, c] is None:
                    votes = {}
                    for _, (nc, nr) in geo.neighbours(c, r):
                        k = grid[nr, nc]
                        if k is not None and land[nr, nc]:
                            votes[k] = votes.get(k, 0) + 1
                    if votes:
                        grid[r, c] = max(sorted(votes), key=lambda k: votes[k])
                        changed = True
        if not changed:
            break
    # Islands with no land neighbour: the nearest hex that has a country.
    known = [(c, r) for r in range(geo.HEIGHT) for c in range(geo.WIDTH)
             if grid[r, c] is not None]
    for r in range(geo.HEIGHT):
        for c in range(geo.WIDTH):
            if land[r, c] and grid[r, c] is None:
                kc, kr = min(known, key=lambda h: (h[0] - c) ** 2 + (h[1] - r) ** 2)
                grid[r, c] = grid[kr, kc]
    for lon_, lat_, country in borders.PLACES:
        h = geo.lonlat_to_hex(lon_, lat_)
        grid[h[1], h[0]] = country
    for c, r, country in borders.HEXES:
        grid[r, c] = country
    for r in range(geo.HEIGHT):
        for c in range(geo.WIDTH):
            if not land[r, c]:
                grid[r, c] = None
    return grid
