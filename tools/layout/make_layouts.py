#!/usr/bin/env python3
"""Writes the GUI layout tables data/GUI_<w>x<h>.csv from one design.

The design (design.csv beside this script) is the layout for a screen of
1024 x 768 pixels: the rectangle records, then the font records, in the file
syntax the game reads. Every other screen size follows from it by the
anchors below: the HUD panels keep to their edges and corners, the dialogs
and menus are centred, the map fills the rest (it is drawn over the whole
window). A block taller than the screen is squeezed to its height.

    tools/layout/make_layouts.py            # writes every size into data/
    tools/layout/make_layouts.py --check    # compares them byte for byte and
                                            # checks every screen rectangle
                                            # lies on its screen
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
DESIGN_W, DESIGN_H = 1024, 768
SIZES = [(1024, 768), (1280, 720), (1366, 768), (1600, 900), (1920, 1080)]


def ids(*spans):
    """A set of ids from single ids and inclusive (first, last) pairs."""
    out = set()
    for s in spans:
        if isinstance(s, tuple):
            out.update(range(s[0], s[1] + 1))
        else:
            out.add(s)
    return out


# Entries that are no place on the screen: source rectangles in GUI.png and
# the wallpaper (1, 3-6, 13, 14, 57, 58) and the offsets and pitches that
# dialogs add to a base rectangle (685, 687, 760, 762, 788). They never move.
FIXED = ids(1, 3, 4, 5, 6, 13, 14, 57, 58, 685, 687, 760, 762, 788)

# Entries whose x is a screen column but whose y is an offset inside a dialog
# laid out at run time: the OK button of the message box (688), the yes and
# no buttons of the question (763, 764) and the event dialog's parts, which
# the dialog stacks from its own top (781-787).
X_ONLY = ids(688, 763, 764, (781, 787))

# The event dialog's area: it centres itself on the middle of its entry's
# top and bottom; the entry keeps its top and grows with the screen.
EVENT_AREA = 780

# The edge lines of map scrolling: 4 pixels inside every edge.
SCROLL_EDGES = 291

# The pause and preferences title band runs across the whole screen.
FULL_WIDTH = ids(80)

# Drawn beside the title the wallpaper carries, which the menus stretch over
# the whole screen: the list menus' icon left of the game's name keeps its
# place on the picture (its position scales with the screen, its size stays).
ON_WALLPAPER = ids(183)

# HUD blocks, each moved as one piece to its corner.
TOP_LEFT = [
    # the unit panel with its action icons, the diplomacy panel beside it
    ids((351, 399), (973, 989)),
    ids((601, 627)),
]
HEX_PANEL, ATTACK_PANEL, MINIMAP = ids((401, 421)), ids((451, 473)), ids((310, 321))
TOP_RIGHT = [
    HEX_PANEL,
    ATTACK_PANEL,     # under the hex panel; left of the minimap on a low screen
    ids((650, 663)),  # the sea-battle screen's side panel
]
BOTTOM_LEFT = [
    # the bottom bar with its buttons and the panel switches at its end
    ids((292, 305), (328, 344), 350, 400, 450, 600, 1070),
]
BOTTOM_RIGHT = [MINIMAP]

# Full-screen menus, centred as one block (and squeezed where the screen is
# lower than the block).
MENU_BLOCKS = [
    # scenario, quick-game, tutorial and saved-game lists
    ids((182, 208), 1060, 1061, 1062, 1166),
    # scenario settings
    ids((209, 251), (265, 267), (284, 286)),
]

# Dialogs, each centred with its controls as one block: the frames that are
# dragged with their companions, the confirmations, message and question
# boxes, the PBEM and tutorial boxes.
DIALOG_BLOCKS = [ids((frame, last)) for frame, last in (
    (82, 181), (254, 260), (480, 506), (550, 578), (630, 640), (667, 673), (675, 677), (678, 680), (681, 683),
    (684, 688), (689, 693), (694, 700), (701, 707), (708, 714), (715, 721), (722, 728), (730, 734), (740, 758),
    (790, 801), (810, 828), (840, 852), (860, 871), (880, 894), (900, 928), (930, 938), (940, 958), (960, 968),
    (1010, 1025), (59, 63), (759, 764), (1040, 1046), (1090, 1100), (1110, 1114), (1120, 1124))]


def read_design(path):
    with open(path, encoding="ascii") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    head = lines.index(next(l for l in lines if l.startswith("#")))
    fonts_at = next(i for i in range(head + 1, len(lines)) if lines[i].startswith("#"))
    records = []
    for line in lines[head + 1:fonts_at]:
        f = line.split(";")
        records.append([int(v) for v in f[:5]])
    return lines[head], records, lines[fonts_at:]


def centre(d):
    return d // 2


def bounds(records, members):
    rs = [r for r in records if r[0] in members and r[0] not in FIXED and r[0] not in X_ONLY]
    return min(r[1] for r in rs), min(r[2] for r in rs), max(r[1] + r[3] for r in rs), max(r[2] + r[4] for r in rs)


def block_delta(records, members, ax, ay, w, h):
    """Moves a block by its anchor (0 left/top, 1/2 centre, 1 right/bottom),
    kept on the screen where it fits. Returns (dx, dy, squeeze)."""
    x0, y0, x1, y1 = bounds(records, members)
    if members is ATTACK_PANEL:
        # Where the minimap, moved down to the bottom, comes up to the attack
        # panel, the panel stands left of it instead.
        minimap_top = bounds(records, MINIMAP)[1] + h - DESIGN_H
        if y1 > minimap_top:
            return bounds(records, MINIMAP)[0] + w - DESIGN_W - x1, 0, None
    dx = {0: 0, 1: w - DESIGN_W, 2: centre(w - DESIGN_W)}[ax]
    dy = {0: 0, 1: h - DESIGN_H, 2: centre(h - DESIGN_H)}[ay]
    dx = max(-x0, min(dx, w - x1))
    squeeze = None
    if y1 - y0 > h:
        squeeze = (y0, y1)
        dy = -y0
    else:
        dy = max(-y0, min(dy, h - y1))
    return dx, dy, squeeze


def place(records, w, h):
    out = {}
    cx, cy = centre(w - DESIGN_W), centre(h - DESIGN_H)
    blocks = []
    for group, ax, ay in ((TOP_LEFT, 0, 0), (TOP_RIGHT, 1, 0), (BOTTOM_LEFT, 0, 1), (BOTTOM_RIGHT, 1, 1),
                          (MENU_BLOCKS, 2, 2), (DIALOG_BLOCKS, 2, 2)):
        for members in group:
            if not any(r[0] in members for r in records):
                continue
            blocks.append((members, block_delta(records, members, ax, ay, w, h)))
    for rid, x, y, rw, rh in records:
        if rid in FIXED or (w, h) == (DESIGN_W, DESIGN_H):
            out[rid] = (x, y, rw, rh)
        elif rid == SCROLL_EDGES:
            out[rid] = (x, y, w - (DESIGN_W - rw), h - (DESIGN_H - rh))
        elif rid == EVENT_AREA:
            out[rid] = (x + cx, y, rw, rh + 2 * cy)
        elif rid in X_ONLY:
            out[rid] = (x + cx, y, rw, rh)
        elif rid in FULL_WIDTH:
            out[rid] = (x, y + cy, rw + w - DESIGN_W, rh)
        elif rid in ON_WALLPAPER:
            out[rid] = (x * w // DESIGN_W, y * h // DESIGN_H, rw, rh)
        else:
            for members, (dx, dy, squeeze) in blocks:
                if rid in members:
                    if squeeze:
                        y0, y1 = squeeze
                        top = (y - y0) * h // (y1 - y0)
                        bottom = (y + rh - y0) * h // (y1 - y0)
                        out[rid] = (x + dx, top, rw, bottom - top)
                    else:
                        out[rid] = (x + dx, y + dy, rw, rh)
                    break
            else:
                out[rid] = (x + cx, y + cy, rw, rh)
    return out


def render(design, w, h):
    head, records, fonts = design
    placed = place(records, w, h)
    lines = [
        "GUI layout for a screen of %d x %d pixels, written by tools/layout/make_layouts.py from its design." % (w, h),
        "Lines up to the first line that begins with the hash sign are ignored.",
        head,
    ]
    for r in records:
        x, y, rw, rh = placed[r[0]]
        lines.append("%d;%d;%d;%d;%d" % (r[0], x, y, rw, rh))
    lines += fonts
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def off_screen(design, w, h):
    """The screen rectangles of a size that leave its screen."""
    _, records, _ = design
    placed = place(records, w, h)
    bad = []
    for rid, (x, y, rw, rh) in sorted(placed.items()):
        if rid in FIXED or rid in X_ONLY or rid == SCROLL_EDGES or rid == EVENT_AREA:
            continue
        if x < 0 or y < 0 or x + rw > w or y + rh > h:
            bad.append("%d: (%d, %d, %d, %d)" % (rid, x, y, rw, rh))
    return bad


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def new_overlaps(design, w, h):
    """Pairs of the game screen's panels that overlap at a size but not in the
    design (the parts of one block keep their places among themselves)."""
    _, records, _ = design
    placed, base = place(records, w, h), place(records, DESIGN_W, DESIGN_H)
    hud = set().union(*TOP_LEFT, HEX_PANEL, ATTACK_PANEL, *BOTTOM_LEFT, *BOTTOM_RIGHT)
    keys = sorted(k for k in placed if k in hud)
    bad = []
    for i, a in enumerate(keys):
        for b in keys[i + 1:]:
            if overlaps(placed[a], placed[b]) and not overlaps(base[a], base[b]):
                bad.append("%d/%d" % (a, b))
    return bad


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--check", action="store_true", help="compare with the files in data/ instead of writing")
    p.add_argument("--data", default=os.path.join(ROOT, "data"))
    a = p.parse_args()
    design = read_design(os.path.join(HERE, "design.csv"))
    failed = False
    for w, h in SIZES:
        name = os.path.join(a.data, "GUI_%dx%d.csv" % (w, h))
        text = render(design, w, h)
        bad = off_screen(design, w, h)
        if bad:
            print("%s: off the screen: %s" % (name, ", ".join(bad)), file=sys.stderr)
            failed = True
        bad = new_overlaps(design, w, h)
        if bad:
            print("%s: overlapping only at this size: %s" % (name, ", ".join(bad)), file=sys.stderr)
            failed = True
        if a.check:
            try:
                with open(name, "rb") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                print("%s differs from what the design gives" % name, file=sys.stderr)
                failed = True
        else:
            with open(name, "wb") as f:
                f.write(text)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
