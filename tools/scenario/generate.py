#!/usr/bin/python3
"""Writes the world files of the bundled scenario from the sources in
sources/ and the shoreline, river and border databases of GMT.

    tools/scenario/generate.py            # writes data/scenarios/Europe1939
    tools/scenario/generate.py --render   # also renders docs/map.png
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import render  # noqa: E402
import world as worldmod  # noqa: E402
import writers  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(ROOT, "data", "scenarios", writers.SCENARIO))
    ap.add_argument("--render", action="store_true", help="also write docs/map.png")
    ap.add_argument("--cache", default=os.path.join(HERE, ".cache"), help="folder for GMT extracts")
    args = ap.parse_args()
    args.cache = os.path.abspath(args.cache)
    os.makedirs(args.cache, exist_ok=True)
    w = worldmod.World(args.cache)
    w.build()
    writers.mark_river_mouths(w)
    writers.write_all(w, args.out)
    land = sum(1 for r in range(w.hexes.__len__()) for h in w.hexes[r] if h.terrain)
    print("countries %d, cities %d, sea nodes %d (zones %d), land hexes %d" % (
        len(w.country_keys), len(w.cities), len(w.nodes),
        sum(1 for n in w.nodes if n.size == 0), land))
    render.render_minimap(args.out, os.path.join(args.out, "minimap.png"))
    if args.render:
        render.render_folder(args.out, os.path.join(ROOT, "docs", "map.png"))


if __name__ == "__main__":
    main()
