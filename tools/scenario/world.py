"""Builds the world of the scenario from the sources: hexes, cities, sea graph
and cities graph.  Everything here is in memory; writers.py writes files."""
import heapq
import math
import sys
from collections import deque

import numpy as np
from matplotlib.path import Path

import geo
import landsea
import writers
from sources import cities as csrc
from sources import countries as ksrc
from sources import network as nsrc
from sources import rivers as rsrc
from sources import seas as ssrc
from sources import terrain as tsrc

TERRAIN_STEP = {1: 1, 2: 2, 3: 2, 4: 3, 5: 2, 6: 4, 7: 2}


def warn(text):
    print("warning: " + text, file=sys.stderr)


class Hex:
    __slots__ = ("terrain", "rivers", "sea", "variant", "country", "fort", "mud",
                 "snow", "coastal", "zone", "rail")

    def __init__(self):
        self.terrain = 0
        self.rivers = 0
        self.sea = 0
        self.variant = 0
        self.country = 0
        self.fort = 0
        self.mud = (0,) * 12
        self.snow = (0,) * 12
        self.coastal = False
        self.zone = True
        self.rail = False


class City:
    def __init__(self, name, col, row, kind, vp, pp, supply, port):
        self.name, self.col, self.row = name, col, row
        self.kind, self.vp, self.pp, self.supply, self.port = kind, vp, pp, supply, port


class Node:
    def __init__(self, ident, name, size, main, player, enemy):
        self.id, self.name, self.size = ident, name, size
        self.main, self.player, self.enemy = main, player, enemy
        self.edges = []   # (to id, gate col, gate row)


class World:
    def __init__(self, cache_dir):
        self.cache_dir = cache_dir
        self.country_keys = [p[0] for p in ksrc.POLITICS]
        self.country_id = {k: i + 1 for i, k in enumerate(self.country_keys)}
        self.hexes = [[Hex() for _ in range(geo.WIDTH)] for _ in range(geo.HEIGHT)]
        self.cities = []
        self.nodes = []
        self.city_edges = []
        self.zone_of = {}

    def hex(self, c, r):
        return self.hexes[r][c]

    def is_land(self, c, r):
        return self.hexes[r][c].terrain != 0

    # ----------------------------------------------------------- hexes ----
    def build_hexes(self):
        land, self.lake = landsea.land_and_water(self.cache_dir)
        owners = landsea.countries(self.cache_dir, land)
        centres = np.array([geo.hex_center(c, r) for r in range(geo.HEIGHT) for c in range(geo.WIDTH)])
        lon, lat = geo.px_to_lonlat(centres[:, 0], centres[:, 1])
        pts = np.column_stack([lon, lat])
        terrain = np.full(len(pts), 1, dtype=int)
        for _, code, ring in tsrc.REGIONS:
            terrain[Path(np.array(ring)).contains_points(pts)] = code
        zone_idx = np.full(len(pts), -1, dtype=int)
        for i, (_, ring, _, _) in enumerate(nsrc.WEATHER_ZONES):
            zone_idx[Path(np.array(ring)).contains_points(pts)] = i
        for r in range(geo.HEIGHT):
            for c in range(geo.WIDTH):
                h = self.hexes[r][c]
                i = r * geo.WIDTH + c
                h.variant = (c * 7 + r * 13 + (c * r) % 5) % 6
                if not land[r, c]:
                    h.zone = False
                    continue
                key = owners[r, c]
                if key not in self.country_id:
                    raise SystemExit("hex %d,%d has no country of the table: %r" % (c, r, key))
                h.country = self.country_id[key]
                h.terrain = int(terrain[i])
                if zone_idx[i] >= 0:
                    _, _, mud, snow = nsrc.WEATHER_ZONES[zone_idx[i]]
                    h.mud, h.snow = tuple(mud), tuple(snow)
                    if h.terrain == 6:
                        h.snow = tuple(min(100, s + 15) if s else 0 for s in snow)
                else:
                    h.zone = False

    # ------------------------------------------------------- sea zones ----
    def _nearest_water(self, c, r):
        best = None
        for rr in range(geo.HEIGHT):
            for cc in range(geo.WIDTH):
                if not self.is_land(cc, rr):
                    d = (cc - c) ** 2 + (rr - r) ** 2
                    if best is None or d < best[0]:
                        best = (d, cc, rr)
        return best[1], best[2]

    def build_zones(self):
        zone_grid = [[0] * geo.WIDTH for _ in range(geo.HEIGHT)]
        queue = deque()
        for zid, (name, _, seeds) in enumerate(ssrc.ZONES, start=1):
            self.zone_of[name] = zid
            for lon, lat in seeds:
                h = geo.lonlat_to_hex(lon, lat)
                if h is None:
                    continue
                c, r = h
                if self.is_land(c, r):
                    c, r = self._nearest_water(c, r)
                if zone_grid[r][c] == 0:
                    zone_grid[r][c] = zid
                    queue.append((c, r))
        while queue:
            c, r = queue.popleft()
            for _, (nc, nr) in geo.neighbours(c, r):
                if not self.is_land(nc, nr) and zone_grid[nr][nc] == 0:
                    zone_grid[nr][nc] = zone_grid[r][c]
                    queue.append((nc, nr))
        reached = [(c, r) for r in range(geo.HEIGHT) for c in range(geo.WIDTH) if zone_grid[r][c]]
        for r in range(geo.HEIGHT):
            for c in range(geo.WIDTH):
                if not self.is_land(c, r) and zone_grid[r][c] == 0:
                    kc, kr = min(reached, key=lambda h: (h[0] - c) ** 2 + (h[1] - r) ** 2)
                    zone_grid[r][c] = zone_grid[kr][kc]
        for r in range(geo.HEIGHT):
            for c in range(geo.WIDTH):
                h = self.hexes[r][c]
                if not self.is_land(c, r):
                    h.sea = zone_grid[r][c]
                    continue
                votes = {}
                for _, (nc, nr) in geo.neighbours(c, r):
                    if not self.is_land(nc, nr):
                        z = zone_grid[nr][nc]
                        votes[z] = votes.get(z, 0) + 1
                if votes:
                    h.coastal = True
                    h.sea = max(sorted(votes), key=lambda z: votes[z])
        self.zone_grid = zone_grid

    # ---------------------------------------------------------- cities ----
    def build_cities(self):
        taken = {}
        for name, lon, lat, kind, vp, pp, supply, port in csrc.CITIES:
            if name in csrc.HEX_FIX:
                c, r = csrc.HEX_FIX[name]
            else:
                h = geo.lonlat_to_hex(lon, lat)
                if h is None:
                    warn("%s lies off the map; left out" % name)
                    continue
                c, r = h
                ok = self.is_land(c, r) and (c, r) not in taken and (
                    kind not in (2, 3) or self.hex(c, r).coastal)
                if not ok:
                    want = self.hex(c, r).country if self.is_land(c, r) else None
                    cands = []
                    for rr in range(max(0, r - 3), min(geo.HEIGHT, r + 4)):
                        for cc in range(max(0, c - 3), min(geo.WIDTH, c + 4)):
                            if not self.is_land(cc, rr) or (cc, rr) in taken:
                                continue
                            if kind in (2, 3) and not self.hex(cc, rr).coastal:
                                continue
                            px, py = geo.hex_center(cc, rr)
                            tx, ty = geo.lonlat_to_px(lon, lat)
                            d = (px - tx) ** 2 + (py - ty) ** 2
                            if want and self.hex(cc, rr).country != want:
                                d += 1e6
                            cands.append((d, cc, rr))
                    if not cands:
                        warn("%s finds no hex; left out" % name)
                        continue
                    _, c, r = min(cands)
                    warn("%s moved to hex %d,%d" % (name, c, r))
            if (c, r) in taken:
                raise SystemExit("%s and %s share hex %d,%d" % (name, taken[(c, r)], c, r))
            if not self.is_land(c, r):
                raise SystemExit("%s stands on water at %d,%d" % (name, c, r))
            taken[(c, r)] = name
            self.cities.append(City(name, c, r, kind, vp, pp, supply, port))
        self.city_at = {(ct.col, ct.row): ct for ct in self.cities}
        self.city_by_name = {ct.name: ct for ct in self.cities}

    # ------------------------------------------------------- sea graph ----
    def build_sea_graph(self):
        zone_hexes = {}
        for r in range(geo.HEIGHT):
            for c in range(geo.WIDTH):
                if not self.is_land(c, r):
                    zone_hexes.setdefault(self.hexes[r][c].sea, []).append((c, r))
        used = set()
        ports = []
        for city in self.cities:
            if city.kind not in (2, 3):
                continue
            water = [n for _, n in geo.neighbours(city.col, city.row) if not self.is_land(*n)]
            if not water:
                raise SystemExit("port %s touches no water" % city.name)
            votes = {}
            for n in water:
                z = self.hex(*n).sea
                votes[z] = votes.get(z, 0) + 1
            zone = max(sorted(votes), key=lambda z: votes[z])
            if city.name in ssrc.PORT_ZONE:
                want = self.zone_of[ssrc.PORT_ZONE[city.name]]
                if want in votes:
                    zone = want
                else:
                    warn("port %s does not touch %s" % (city.name, ssrc.PORT_ZONE[city.name]))
            mine = [n for n in water if self.hex(*n).sea == zone]
            free = [n for n in mine if n not in used] or mine
            player = free[0]
            rest = [n for n in free[1:] if n not in used]
            enemy = rest[0] if rest else player
            used.add(player)
            used.add(enemy)
            ports.append((city, zone, player, enemy))
        # Sea zones: main hex nearest to the named position, unit hexes beside it.
        for zid, (name, (lon, lat), _) in enumerate(ssrc.ZONES, start=1):
            hexes = [h for h in zone_hexes.get(zid, []) if h not in used]
            if not hexes:
                raise SystemExit("sea zone %s has no hex of its own" % name)
            tx, ty = geo.lonlat_to_px(lon, lat)

            def dist(h):
                px, py = geo.hex_center(*h)
                return (px - tx) ** 2 + (py - ty) ** 2
            hexes.sort(key=dist)
            main = hexes[0]
            near = [n for _, n in geo.neighbours(*main) if n in hexes]
            player = near[0] if near else main
            enemy = near[1] if len(near) > 1 else player
            for h in (main, player, enemy):
                used.add(h)
            self.nodes.append(Node(zid, name, 0, main, player, enemy))
        for city, zone, player, enemy in ports:
            node = Node(len(self.nodes) + 1, city.name, city.port, (city.col, city.row), player, enemy)
            node.zone = zone
            city.node = node.id
            self.nodes.append(node)
        # The sea-node reader gives a port's unit hexes to the port.
        for node in self.nodes[len(ssrc.ZONES):]:
            for c, r in (node.player, node.enemy):
                self.hex(c, r).sea = node.id
        by_name = {n.name: n for n in self.nodes}

        def gate(city_name):
            if city_name is None:
                return (-1, -1)
            ct = self.city_by_name[city_name]
            return (ct.col, ct.row)

        def link(a, b, g):
            if any(e[0] == b.id for e in a.edges):
                raise SystemExit("duplicate sea link %s-%s" % (a.name, b.name))
            a.edges.append((b.id, g[0], g[1]))
        for a, b, g in ssrc.LINKS:
            link(by_name[a], by_name[b], gate(g))
            link(by_name[b], by_name[a], gate(g))
        for node in self.nodes[len(ssrc.ZONES):]:
            zone = self.nodes[node.zone - 1]
            link(node, zone, (-1, -1))
            link(zone, node, (-1, -1))
            for other, g in ssrc.PORT_LINKS.get(node.name, []):
                if by_name[other].id == node.zone:
                    warn("port %s lies in %s already" % (node.name, other))
                    continue
                link(node, by_name[other], gate(g))
                link(by_name[other], node, gate(g))

    # ---------------------------------------------------------- cities graph
    def build_city_graph(self):
        region = {}
        queue = deque()
        for i, ct in enumerate(self.cities):
            region[(ct.col, ct.row)] = i
            queue.append((ct.col, ct.row))
        while queue:
            c, r = queue.popleft()
            for _, n in geo.neighbours(c, r):
                if self.is_land(*n) and n not in region:
                    region[n] = region[(c, r)]
                    queue.append(n)
        pairs = set()
        for (c, r), i in region.items():
            for _, n in geo.neighbours(c, r):
                j = region.get(n)
                if j is not None and j != i:
                    a, b = self.cities[i], self.cities[j]
                    if hex_distance(a.col, a.row, b.col, b.row) <= 12:
                        pairs.add((min(i, j), max(i, j)))
        edges = [[] for _ in self.cities]
        for i, j in sorted(pairs):
            edges[i].append((j, 0))
            edges[j].append((i, 0))
        ports = [i for i, ct in enumerate(self.cities) if ct.kind in (2, 3)]
        for x in ports:
            for y in ports:
                if x < y:
                    a, b = self.cities[x], self.cities[y]
                    za, zb = self.nodes[a.node - 1].zone, self.nodes[b.node - 1].zone
                    if za == zb and (x, y) not in pairs:
                        edges[x].append((y, 1))
                        edges[y].append((x, 1))
        # A port alone in its zone and without land links sails to the
        # nearest port of a neighbouring zone.
        for x in ports:
            if edges[x]:
                continue
            a = self.cities[x]
            za = self.nodes[a.node - 1].zone
            near = {e[0] for e in self.nodes[za - 1].edges}
            cands = [(hex_distance(a.col, a.row, self.cities[y].col, self.cities[y].row), y) for y in ports
                     if self.nodes[self.cities[y].node - 1].zone in near]
            if not cands:
                warn("port %s has no sea link" % a.name)
                continue
            _, y = min(cands)
            edges[x].append((y, 1))
            edges[y].append((x, 1))
        for e in edges:
            e.sort()
        self.city_edges = writers.with_long_land_links([ct.name for ct in self.cities], edges,
                                                       nsrc.LONG_LAND_LINKS)

    # ------------------------------------------------------ railroads ----
    def _route(self, a, b):
        start, goal = (a.col, a.row), (b.col, b.row)
        # Tracks keep to the countries of their two ends where they can.
        home = {self.hex(*start).country, self.hex(*goal).country}
        best = {start: 0}
        prev = {}
        heap = [(0, start)]
        while heap:
            cost, h = heapq.heappop(heap)
            if h == goal:
                break
            if cost > best[h]:
                continue
            for _, n in geo.neighbours(*h):
                if not self.is_land(*n):
                    continue
                nc = (cost + TERRAIN_STEP[self.hex(*n).terrain] + (0 if self.hex(*n).rail else 0.5)
                      + (0 if self.hex(*n).country in home else 6))
                if nc < best.get(n, 1e18):
                    best[n] = nc
                    prev[n] = h
                    heapq.heappush(heap, (nc, n))
        if goal not in best:
            return None
        path = [goal]
        while path[-1] != start:
            path.append(prev[path[-1]])
        return path

    def build_railroads(self):
        for chain in nsrc.RAILROADS:
            for name in chain:
                if name not in self.city_by_name:
                    raise SystemExit("railroad names unknown city %s" % name)
            for x, y in zip(chain, chain[1:]):
                path = self._route(self.city_by_name[x], self.city_by_name[y])
                if path is None:
                    warn("no land route for the railroad %s-%s" % (x, y))
                    continue
                for c, r in path:
                    self.hex(c, r).rail = True
            if len(chain) == 1:
                ct = self.city_by_name[chain[0]]
                self.hex(ct.col, ct.row).rail = True

    # ---------------------------------------------------------- forts ----
    def build_forts(self):
        for name, level, key, facing, (west, south, east, north) in nsrc.FORT_LINES:
            cid = self.country_id[key]
            against = {self.country_id[k] for k in facing}
            count = 0
            for r in range(geo.HEIGHT):
                for c in range(geo.WIDTH):
                    h = self.hex(c, r)
                    if h.country != cid:
                        continue
                    lon, lat = geo.px_to_lonlat(*geo.hex_center(c, r))
                    if not (west <= lon <= east and south <= lat <= north):
                        continue
                    if any(self.hex(*n).country in against for _, n in geo.neighbours(c, r)):
                        h.fort = max(h.fort, level)
                        count += 1
            if not count:
                warn("%s fortifies no hex" % name)
        for name, level in nsrc.FORT_CITIES:
            ct = self.city_by_name[name]
            h = self.hex(ct.col, ct.row)
            h.fort = max(h.fort, level)

    # ---------------------------------------------------------- rivers ----
    def build_rivers(self):
        # Corners of the hex grid, in map pixels rounded to whole numbers; each
        # side of a hex joins two corners.
        side_of = {}
        corner_pts = {}
        for r in range(geo.HEIGHT):
            for c in range(geo.WIDTH):
                ox, oy = geo.cell_origin(c, r)
                corners = [(ox + x, oy + y) for x, y in geo.HEX_CORNERS]
                for k, (i, j) in enumerate(geo.SIDE_CORNERS):
                    key = tuple(sorted((corners[i], corners[j])))
                    side_of.setdefault(key, []).append((c, r, k))
                for p in corners:
                    corner_pts[p] = True
        pts = np.array(list(corner_pts.keys()), dtype=float)
        adj = {}
        for a, b in side_of:
            adj.setdefault(a, []).append(b)
            adj.setdefault(b, []).append(a)
        grid = {}
        for i, (x, y) in enumerate(pts):
            grid.setdefault((int(x // 60), int(y // 60)), []).append(i)

        def nearest(x, y):
            best = None
            gx, gy = int(x // 60), int(y // 60)
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    for i in grid.get((gx + dx, gy + dy), []):
                        d = (pts[i][0] - x) ** 2 + (pts[i][1] - y) ** 2
                        if best is None or d < best[0]:
                            best = (d, i)
            return None if best is None else (int(pts[best[1]][0]), int(pts[best[1]][1]))

        def corner_path(a, b):
            if a == b:
                return [a]
            prev = {a: None}
            q = deque([a])
            while q:
                p = q.popleft()
                if p == b:
                    break
                for n in adj[p]:
                    if n not in prev:
                        prev[n] = p
                        q.append(n)
            out = [b]
            while out[-1] != a:
                out.append(prev[out[-1]])
            return out[::-1]

        marked = set()
        for _, course in rsrc.RIVERS:
            seg = np.array(course, dtype=float)
            px, py = geo.lonlat_to_px(seg[:, 0], seg[:, 1])
            corners = []
            for i in range(len(px)):
                if i:
                    # Densify long steps so the corner walk follows the course.
                    n = int(math.hypot(px[i] - px[i - 1], py[i] - py[i - 1]) // 12)
                    for t in range(1, n + 1):
                        f = t / (n + 1)
                        k = nearest(px[i - 1] + (px[i] - px[i - 1]) * f, py[i - 1] + (py[i] - py[i - 1]) * f)
                        if k and (not corners or corners[-1] != k):
                            corners.append(k)
                k = nearest(px[i], py[i])
                if k and (not corners or corners[-1] != k):
                    corners.append(k)
            walk = []
            for a, b in zip(corners, corners[1:]):
                p = corner_path(a, b)
                walk.extend(p if not walk else p[1:])
            for a, b in zip(walk, walk[1:]):
                marked.add(tuple(sorted((a, b))))
        for key in marked:
            sides = side_of.get(key, [])
            if len(sides) == 2 and all(self.is_land(c, r) for c, r, _ in sides):
                for c, r, k in sides:
                    self.hex(c, r).rivers |= 1 << k

    def build(self):
        self.build_hexes()
        self.build_zones()
        self.build_cities()
        self.build_sea_graph()
        self.build_city_graph()
        self.build_railroads()
        self.build_forts()
        self.build_rivers()


def hex_distance(c1, r1, c2, r2):
    def cube(c, r):
        x = c
        z = r - (c + (c & 1)) // 2
        return x, -x - z, z
    a, b = cube(c1, r1), cube(c2, r2)
    return max(abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2]))
