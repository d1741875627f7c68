#!/usr/bin/python3
"""Generates every picture of the game's art from the readable sources in
tools/art/sources/ and writes them under data/ (and the review sheet
docs/art-sheet.png).

    tools/art/generate.py           # rewrite the art
    tools/art/generate.py --check   # regenerate into a temporary folder and
                                    # compare every byte with the committed art

Needs Debian's python3-cairo and python3-pil (`make art` installs them).
The same sources give the same bytes on Debian 12.
"""
import argparse
import multiprocessing
import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import kit  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MAP_SKIN = "data/gfx/[MapSkin]Normal"
# The flat-coloured map skin that tutorials load by name: its own terrain,
# the rest drawn from the same sources as Normal's.
MODERN_SKIN = "data/gfx/[MapSkin]Modern"
UNIT_SKIN = "data/gfx/[UnitsSkin]Counters"
FLAGS = "data/gfx/Flags"
SCENARIO = "data/scenarios/Europe1939"
SHEET = "docs/art-sheet.png"
# The icon `make install` puts in the desktop's icon theme (by size, and
# scalable), named after the application id there.
ICONS = "packaging/icons"
# Folders whose every file comes from the kit: a file the kit does not make
# there is reported by --check.
OWNED = [MAP_SKIN, MODERN_SKIN, UNIT_SKIN, FLAGS, "data/gfx/Units images", ICONS]


def job_terrain():
    import mapskin
    return [(MAP_SKIN + "/terrain.png", kit.png_bytes(mapskin.terrain_png()))]


def job_others():
    import mapskin
    data = kit.png_bytes(mapskin.others_png())
    return [(MAP_SKIN + "/others.png", data), (MODERN_SKIN + "/others.png", data)]


def job_modern_terrain():
    import mapskin
    return [(MODERN_SKIN + "/terrain.png", kit.png_bytes(mapskin.terrain_png(flat=True)))]


def job_tutorial_markers():
    import markers
    return [(markers.marker_file(), kit.png_bytes(markers.markers_png()))]


def job_map_files():
    import mapskin
    decorations = kit.png_bytes(mapskin.eyecandies_png())
    return [(folder + name, data) for folder in (MAP_SKIN, MODERN_SKIN)
            for name, data in (("/eyecandies.png", decorations),
                               ("/sprites_depth.csv", mapskin.sprites_depth_csv()),
                               ("/appearance.csv", mapskin.appearance_csv()))] + [
            (SCENARIO + "/eyecandies.csv", mapskin.eyecandies_csv())]


def job_units():
    import units
    return [(UNIT_SKIN + "/units.png", kit.png_bytes(units.units_png())),
            (UNIT_SKIN + "/info.png", kit.png_bytes(units.info_png())),
            (UNIT_SKIN + "/land_units.csv", units.unit_file("land")),
            (UNIT_SKIN + "/air_units.csv", units.unit_file("air")),
            (UNIT_SKIN + "/naval_units.csv", units.unit_file("naval")),
            (UNIT_SKIN + "/countries.csv", units.skin_countries_csv())]


def job_flags():
    import flags
    csv = os.path.join(ROOT, SCENARIO, "countries.csv")
    return [(FLAGS + "/" + name, kit.png_bytes(img)) for name, img in flags.flags(csv)]


def job_explosions():
    import effects
    return [("data/gfx/explosions.png", kit.png_bytes(effects.explosions_png()))]


def job_gui():
    import gui
    return [("data/gfx/GUI.png", kit.png_bytes(gui.gui_png()))]


def job_screens():
    import screens
    out = [("data/gfx/cur.png", kit.png_bytes(screens.cursor_png())),
           ("data/gfx/console.png", kit.png_bytes(screens.console_png())),
           ("data/gfx/logof.png", kit.png_bytes(screens.logo_png("f"))),
           ("data/gfx/logog.png", kit.png_bytes(screens.logo_png("g"))),
           ("data/gfx/Units images/default.png", kit.png_bytes(screens.unit_image_png()))]
    for name, picture in screens.unit_pictures():
        out.append(("data/gfx/Units images/" + name, kit.png_bytes(picture)))
    for name, title, subtitle in screens.WALLPAPERS:
        out.append(("data/gfx/" + name, kit.png_bytes(screens.wallpaper_png(name, title, subtitle))))
    return out


def job_icons():
    import screens
    out = [("%s/voskara-%d.png" % (ICONS, n), kit.png_bytes(screens.icon_png(n))) for n in screens.ICON_SIZES]
    out.append((ICONS + "/voskara.svg", screens.icon_svg()))
    return out


JOBS = [job_icons, job_terrain, job_modern_terrain, job_tutorial_markers, job_others, job_gui, job_units, job_flags, job_explosions, job_map_files, job_screens]


def _run(job):
    return job()


def generate(jobs_count):
    """Every output file as {relative path: bytes}."""
    if jobs_count > 1:
        with multiprocessing.get_context("fork").Pool(jobs_count) as pool:
            parts = pool.map(_run, JOBS)
    else:
        parts = [job() for job in JOBS]
    files = {}
    for part in parts:
        for path, data in part:
            if path in files:
                raise SystemExit("two pictures named %s" % path)
            files[path] = data
    import sheet
    files[SHEET] = kit.png_bytes(sheet.art_sheet(files))
    return files


def write(files, root):
    for path in sorted(files):
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(files[path])


def check(files):
    """Writes into a temporary folder and compares byte for byte."""
    bad = []
    with tempfile.TemporaryDirectory() as tmp:
        write(files, tmp)
        for path in sorted(files):
            with open(os.path.join(tmp, path), "rb") as f:
                fresh = f.read()
            committed = os.path.join(ROOT, path)
            if not os.path.isfile(committed):
                bad.append("missing: " + path)
                continue
            with open(committed, "rb") as f:
                if f.read() != fresh:
                    bad.append("differs: " + path)
    for folder in OWNED:
        full = os.path.join(ROOT, folder)
        if not os.path.isdir(full):
            continue
        for name in sorted(os.listdir(full)):
            rel = folder + "/" + name
            if rel not in files:
                bad.append("not made by the art kit: " + rel)
    return bad


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--check", action="store_true", help="compare with the committed art instead of writing")
    ap.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1), help="worker processes")
    args = ap.parse_args()
    start = time.monotonic()
    files = generate(args.jobs)
    if args.check:
        bad = check(files)
        for line in bad:
            print(line)
        if bad:
            print("The art is not what tools/art/generate.py makes: run `make art` and commit.")
            return 1
        print("art reproducible: %d files in %.1f s" % (len(files), time.monotonic() - start))
        return 0
    write(files, ROOT)
    total = sum(len(d) for d in files.values())
    print("wrote %d files, %.2f MiB, in %.1f s" % (len(files), total / 1048576.0, time.monotonic() - start))
    return 0


if __name__ == "__main__":
    sys.exit(main())
