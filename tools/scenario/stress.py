#!/usr/bin/env python3
"""Writes a stress copy of a scenario for the computer opponent's speed
checks: every land and air formation three times over, the copies on the
nearest free hexes of their country (the breadth-first walk over the
country's land that the order of battle places formations with), and the
Soviet Union at war with Germany from the start.  Standard library only.

    tools/scenario/stress.py [--source data/scenarios/Europe1939] [<out>]

<out> defaults to build/stress/Europe1939 below the repository.  The copy
keeps the scenario's Info.ini, so the game reads its rules and events from
data/scenarios/<that name> below the working folder, as for the original:
run vsk-sim from the repository with --scenario <out>.
"""
import argparse
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import forces  # noqa: E402  (the placement walk and the world reader)

REPO = os.path.dirname(os.path.dirname(HERE))
COPIES = 2  # two more of every formation: three in all

# Field positions of the unit files.
LAND_COMMANDER, LAND_RESERVE = 15, 16
AIR_COMMANDER, AIR_RESERVE = 8, 15


def read_lines(path):
    with open(path, "rb") as f:
        data = f.read().decode("utf-8")
    newline = "\r\n" if "\r\n" in data else "\n"
    lines = data.split(newline)
    if lines and lines[-1] == "":
        lines.pop()
    return lines, newline


def write_lines(path, lines, newline):
    with open(path, "wb") as f:
        f.write((newline.join(lines) + newline).encode("utf-8"))


def tripled(lines, commander_field, reserve_field, next_id, place):
    """The unit file's lines with two copies of every unit: an on-map copy
    right after the last record of the unit's section, a reserve copy
    likewise (the copies keep the sections' order of the file)."""
    out = []
    pending = []

    def flush():
        out.extend(pending)
        pending.clear()

    for line in lines:
        if line.startswith("#") or not line.strip():
            flush()
            out.append(line)
            continue
        out.append(line)
        f = line.split(";")
        on_map = f[reserve_field] == "0" and f[3] != "-1"
        for k in range(COPIES):
            g = list(f)
            g[0] = str(next_id())
            g[1] = ("%s %s" % (f[1], "BC"[k]))[:99]
            g[commander_field] = "-1"
            if on_map:
                h = place(int(f[2]), (int(f[3]), int(f[4])))
                if h is None:
                    # No room on its island or pocket: the copy waits in the
                    # reserve for its player to deploy it.
                    g[3] = g[4] = "-1"
                    g[reserve_field] = "1"
                else:
                    g[3], g[4] = str(h[0]), str(h[1])
            pending.append(";".join(g))
    flush()
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--source", default=os.path.join(REPO, "data", "scenarios", "Europe1939"))
    ap.add_argument("out", nargs="?", default=os.path.join(REPO, "build", "stress", "Europe1939"))
    args = ap.parse_args()
    src = os.path.abspath(args.source)
    out = os.path.abspath(args.out)
    if out == src:
        sys.exit("stress.py: the copy must not replace its source")
    world = forces.World(src)

    land, land_nl = read_lines(os.path.join(src, "land_units.csv"))
    air, air_nl = read_lines(os.path.join(src, "air_units.csv"))
    taken = set()
    ids = {"land": 0, "air": 0}
    for kind, lines in (("land", land), ("air", air)):
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            f = line.split(";")
            ids[kind] = max(ids[kind], int(f[0]))
            if f[3] != "-1":
                taken.add((int(f[3]), int(f[4])))

    in_reserve = [0]

    def place(country, start):
        h = forces._own_walk(world, start, country, taken)
        if h is None:
            in_reserve[0] += 1
        else:
            taken.add(h)
        return h

    def counter(kind):
        def take():
            ids[kind] += 1
            return ids[kind]
        return take

    land = tripled(land, LAND_COMMANDER, LAND_RESERVE, counter("land"), place)
    air = tripled(air, AIR_COMMANDER, AIR_RESERVE, counter("air"), place)

    relations, rel_nl = read_lines(os.path.join(src, "relations.csv"))
    soviet = world.country_id["Soviet Union"]
    germany = world.country_id["Germany"]
    for i, line in enumerate(relations):
        if line.startswith("#"):
            continue
        f = line.split(";")
        cid = int(f[0])
        other = {soviet: germany, germany: soviet}.get(cid)
        if other is not None:
            f[1 + other] = "1"
            relations[i] = ";".join(f)

    if os.path.isdir(out):
        shutil.rmtree(out)
    shutil.copytree(src, out)
    write_lines(os.path.join(out, "land_units.csv"), land, land_nl)
    write_lines(os.path.join(out, "air_units.csv"), air, air_nl)
    write_lines(os.path.join(out, "relations.csv"), relations, rel_nl)
    n_land = sum(1 for line in land if line and not line.startswith("#"))
    n_air = sum(1 for line in air if line and not line.startswith("#"))
    print("stress copy in %s: %d land and %d air units (%d copies without a free hex wait in the reserve), "
          "the Soviet Union at war with Germany" % (out, n_land, n_air, in_reserve[0]))


if __name__ == "__main__":
    main()
