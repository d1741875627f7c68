#!/usr/bin/python3
"""Writes the files of the bundled scenario: the world from the sources in
sources/ and the shoreline, river and border databases of GMT, then the
order of battle of 3 September 1939 over it.

    tools/scenario/generate.py               # writes data/scenarios/Europe1939
    tools/scenario/generate.py --render      # also renders docs/map.png and docs/oob.png
    tools/scenario/generate.py --units-only  # only the unit files and commanders.csv,
                                             # over the world files already written
    tools/scenario/generate.py --check       # compares those files with the committed ones
                                             # and writes nothing (standard library only)
    tools/scenario/generate.py --events-only # only the scripted events (event_files.txt and
                                             # events/), over the files already written
    tools/scenario/generate.py --tutorial-only # only data/scenarios/Tutorial, cut from the
                                             # written Europe1939 (tutorial_files.py)
    tools/scenario/generate.py --links-only  # only the cities graph's long land links
                                             # (network.LONG_LAND_LINKS) over the written
                                             # cities_diagram.csv (standard library only)

Every run also writes the tutorial, and --check compares it.

The scripted events come from sources/events.py (event_files.py), the computer
players' parameters (ai_data.csv) from sources/ai.py.
"""
import argparse
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import event_files  # noqa: E402
import forces  # noqa: E402
import tutorial_files  # noqa: E402
import writers  # noqa: E402
from sources import ai, countries, network, unit_names  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
WORLD_FILES = ["map.ksx", "countries.csv", "relations.csv", "losses.csv", "cities.csv", "cities_diagram.csv",
               "sea_nodes.csv", "sea_edges.csv", "Info.ini"]


def _read(path):
    with open(path, "rb") as f:
        return f.read()


def build_forces(world_folder, rules_folder):
    """The order of battle over the world files of world_folder and the rules
    of rules_folder; exits with the reason when the sources are not valid."""
    w = forces.World(world_folder, rules_folder)
    try:
        return w, forces.build(w)
    except forces.GenerationError as e:
        sys.exit("generate.py: %s; no file written" % e)


def _events(world, out):
    try:
        return event_files.event_files(world, os.path.basename(os.path.normpath(out)))
    except forces.GenerationError as e:
        sys.exit("generate.py: %s; no file written" % e)


def _write_events(world, out):
    files = _events(world, out)
    os.makedirs(os.path.join(out, event_files.FOLDER), exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    print("events %d in %d files" % (len(event_files.src.EVENTS), len(files) - 1))


TUTORIAL_PICTURES = ["minimap.png", "image.png"]
ENG = os.path.join(ROOT, "data", "lang", "ENG.txt")


def _tutorial(europe, out, check):
    """Writes the tutorial folder cut from europe (or, with check, lists the
    files that differ). Its pictures need PIL: without it --check skips them."""
    try:
        files = tutorial_files.files(europe)
    except tutorial_files.CutError as e:
        sys.exit("generate.py: tutorial: %s; no file written" % e)
    try:
        import pictures
        files.update(pictures.tutorial_pictures(files, europe))
    except ImportError:
        if not check:
            sys.exit("generate.py: the tutorial's pictures need python3-pil")
    with open(ENG, "rb") as f:
        eng = f.read().decode("utf-8")
    if check:
        differ = [name for name, data in sorted(files.items())
                  if not os.path.exists(os.path.join(out, name)) or _read(os.path.join(out, name)) != data]
        if tutorial_files.with_lang_lines(eng) != eng:
            differ.append("ENG.txt")
        return differ
    os.makedirs(out, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    with open(ENG, "wb") as f:
        f.write(tutorial_files.with_lang_lines(eng).encode("utf-8"))
    print("tutorial: %d files in %s" % (len(files), out))
    return []


def main(argv=None):
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(ROOT, "data", "scenarios", writers.SCENARIO))
    ap.add_argument("--render", action="store_true", help="also write docs/map.png and docs/oob.png")
    ap.add_argument("--units-only", action="store_true", help="only the unit files over the written world")
    ap.add_argument("--check", action="store_true",
                    help="compare the unit files, commanders.csv, the events and ai_data.csv with the folder's, "
                         "write nothing")
    ap.add_argument("--events-only", action="store_true", help="only the scripted events over the written world")
    ap.add_argument("--tutorial-out", default=os.path.join(ROOT, "data", "scenarios", tutorial_files.src.NAME))
    ap.add_argument("--tutorial-only", action="store_true", help="only the tutorial, cut from the written scenario")
    ap.add_argument("--links-only", action="store_true",
                    help="only the cities graph's long land links over the written cities_diagram.csv")
    ap.add_argument("--cache", default=os.path.join(HERE, ".cache"), help="folder for GMT extracts")
    args = ap.parse_args(argv)
    if args.check:
        w, f = build_forces(args.out, args.out)
        differ = []
        expected = dict(writers.units_files(w, f, unit_names))
        expected.update(_events(w, args.out))
        expected["ai_data.csv"] = writers.ai_data_file(countries.POLITICS, ai)
        for name, data in expected.items():
            path = os.path.join(args.out, name)
            if not os.path.exists(path) or _read(path) != data:
                differ.append(name)
        names, points, edges = writers.read_cities_diagram(args.out)
        if writers.with_long_land_links(names, edges, network.LONG_LAND_LINKS) != edges:
            differ.append("cities_diagram.csv (long land links)")
        differ += ["Tutorial/" + n for n in _tutorial(args.out, args.tutorial_out, True)]
        if differ:
            sys.exit("generate.py: regenerated files differ from %s: %s" % (args.out, ", ".join(differ)))
        print("the order of battle, the events, the computer players' parameters and the tutorial regenerate "
              "byte for byte; the cities graph holds its long land links")
        return
    if args.tutorial_only:
        _tutorial(args.out, args.tutorial_out, False)
        return
    if args.links_only:
        writers.write_long_land_links(args.out, network.LONG_LAND_LINKS)
        return
    if args.events_only:
        w = forces.World(args.out)
        _write_events(w, args.out)
        return
    if args.units_only:
        w, f = build_forces(args.out, args.out)
    else:
        import render
        import world as worldmod
        args.cache = os.path.abspath(args.cache)
        os.makedirs(args.cache, exist_ok=True)
        wm = worldmod.World(args.cache)
        wm.build()
        writers.mark_river_mouths(wm)
        # The world goes to a scratch folder first: the scenario folder is
        # written only when the order of battle over it is valid as well.
        with tempfile.TemporaryDirectory() as scratch:
            writers.write_all(wm, scratch, args.out)
            w, f = build_forces(scratch, args.out)
            os.makedirs(args.out, exist_ok=True)
            for name in WORLD_FILES:
                shutil.copyfile(os.path.join(scratch, name), os.path.join(args.out, name))
        land = sum(1 for r in range(wm.hexes.__len__()) for h in wm.hexes[r] if h.terrain)
        print("countries %d, cities %d, sea nodes %d (zones %d), land hexes %d" % (
            len(wm.country_keys), len(wm.cities), len(wm.nodes),
            sum(1 for n in wm.nodes if n.size == 0), land))
        render.render_minimap(args.out, os.path.join(args.out, "minimap.png"))
        if args.render:
            render.render_folder(args.out, os.path.join(ROOT, "docs", "map.png"))
    writers.write_units(w, f, unit_names, args.out)
    with open(os.path.join(args.out, "ai_data.csv"), "wb") as out:
        out.write(writers.ai_data_file(countries.POLITICS, ai))
    _write_events(forces.World(args.out), args.out)
    _tutorial(args.out, args.tutorial_out, False)
    print("land units %d (%d in reserve), air units %d, ships %d (%d in reserve), fleets %d, commanders assigned %d" % (
        len(f.land), sum(1 for u in f.land if u.reserve), len(f.air), len(f.ships),
        sum(1 for s in f.ships if s.reserve), len(f.fleets), len(f.assigned)))
    if args.render:
        import render
        render.render_oob(args.out, os.path.join(ROOT, "docs", "oob.png"))


if __name__ == "__main__":
    main()
