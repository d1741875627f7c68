#!/usr/bin/env python3
"""Writes the player's guide the main menu's picture buttons open: four
HTML pages in data/docs, from the texts below and from the game's own
sources (the keys from data/lang/ENG.txt, playing by e-mail from
docs/pbem.md, the credits from tools/media/credits.py).

    tools/docs/make_guide.py            # writes data/docs/*.html
    tools/docs/make_guide.py --check    # compares them byte for byte
"""
import argparse
import html
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "media"))
import credits  # noqa: E402

PAGES = [("guide.html", "Playing"), ("keys.html", "Keys"), ("pbem.html", "Playing by e-mail"),
         ("about.html", "Credits and licences")]

STYLE = """body { font-family: sans-serif; max-width: 46em; margin: 2em auto; padding: 0 1em;
  background: #f4efe2; color: #222; line-height: 1.45; }
nav { border-bottom: 1px solid #998; padding-bottom: .5em; margin-bottom: 1em; }
nav a { margin-right: 1.2em; }
h1 { font-size: 1.6em; } h2 { font-size: 1.2em; margin-top: 1.5em; }
table { border-collapse: collapse; } td { padding: .2em .8em .2em 0; vertical-align: top; }
td.key { font-weight: bold; white-space: nowrap; }
pre, code { background: #e8e1cf; }"""

# The guide: (heading, paragraphs); a paragraph that is a list is a list of
# items. Button and tab names are the game's own.
GUIDE = [
    ("Starting", [
        "From the main menu, <b>New game</b> lists the scenarios and your saved games; choose Europe 1939 "
        "and Start, then make the countries you want to play human on the Countries tab and press OK. "
        "<b>Quick game</b> plays one alliance against the computer at once, and <b>Tutorial</b> walks "
        "you through a first turn.",
    ]),
    ("A turn", [
        "The game is played in impulses: in each one every country acts once, the Axis first, then the "
        "Allies, the Comintern and the neutral countries. The date and the turn stand under the minimap.",
        ["Click a unit to select it: the unit panel shows its strength, supply and action points, and "
         "the hexes it can reach are marked. Click a marked hex to move there.",
         "Click an enemy unit next to your selected unit to plan an attack; the attack panel shows the "
         "odds, and more of your units can join the attack before it is carried out.",
         "Air units strike, fight and scout from the unit panel's icons; fleets are moved at sea "
         "from the fleet box of their sea zone.",
         "The info panel at the bottom opens the purchase (P), research (T), reports (R), units manager "
         "(U) and convoys (C) windows. Units bought wait in the units manager until you deploy them.",
         "End the turn with the end-of-turn button or Q. The computer countries then play theirs; the "
         "next impulse begins when every country has acted."],
        "Supply runs from your cities along the railroads and the land you hold: units cut off lose "
        "strength. Cities give production points for purchases and research.",
    ]),
    ("Landings", [
        "A land unit in a port goes to sea from the unit panel: <b>Sea transport</b> carries it to a "
        "friendly port for transport points, <b>Amphibious transport</b> puts it on a landing ship for "
        "sea invasion points (the info panel shows how many you have). The ship joins a fleet in "
        "the port; the fleets dialog (click the port or sea zone) moves the fleet.",
        "In a sea zone beside the coast, select the landing ship in the fleets dialog, press unload and "
        "click a marked coastal hex. On your own or an ally's land the unit simply goes ashore; on the "
        "enemy's coast it makes an amphibious assault and fights the defenders of the hex.",
        "A landing may fail: the more the enemy's ships in that sea zone outweigh yours, the likelier. "
        "A failed landing costs the fleet the rest of its turn; its report gives both sides' naval power "
        "there and the chance of failure they made. Bring warships with the landing fleet, or clear the "
        "sea zone first.",
    ]),
    ("Air missions", [
        "Air units act from the icons of the unit panel, against targets within their range; each "
        "mission takes action points, and the marked hexes show where it may go.",
        ["<b>Bomb a target</b>: a strike on the units of a hex, or on the fleets of a sea zone. "
         "Strategic bombers striking a city cut its production: the hex panel shows what the city "
         "would give without the bombing losses.",
         "<b>Attack an enemy air unit</b>: fighters engage the enemy's air units in range.",
         "<b>Reconnoitre</b>: a flight over a hex or sea zone shows what stands there; with advanced "
         "reconnaissance (Gameplay preferences) your units see only what reconnaissance finds.",
         "<b>Airborne assault</b>: an airborne division with all its action points, enough supply "
         "and a few turns of rest since its last drop jumps onto a hex in range of an air base.",
         "<b>Rebase</b> moves an air unit to another airfield; strategic bombers can also drop a "
         "nuclear bomb once the country has one."],
        "Enemy fighters in range may intercept a mission: the report after it gives both sides' "
        "losses and whether the mission got through.",
    ]),
    ("Convoys", [
        "Cities cut off from your supply sources over land, islands and ports overseas, are supplied by "
        "sea. The convoys window (C) lists your standing convoys in their order of sailing: New picks a "
        "departure port and then a destination on the map, Up and Down change the order, Delete removes "
        "one. With <b>Auto convoys</b> (or convoys handled by the game in the Gameplay preferences) the "
        "game plans supply convoys for you.",
        "Convoys sail at the end of every impulse and spend sea transport points; production-point "
        "convoys carry production from a port you hold to another. Enemy fleets and raiders in the sea "
        "zones on the way sink part of the cargo. After the impulse a window lists each convoy's "
        "result; one that cannot sail says why (an enemy port, no sea route, no transport points), and "
        "the same failure is not reported again until something changes.",
    ]),
    ("The end of the game", [
        "The game ends at the end of an impulse when only one major alliance is left, when every "
        "human country has been annexed, when no alliance is left, or when the scenario's time has run "
        "out. A window gives the reason, the result and each alliance's and country's score; in a game "
        "by e-mail it says who has won.",
        "After OK the map stays on the screen for a last look, but no turn is played any more: the "
        "buttons of the info panel do nothing and the status line says so. Esc opens the pause menu, "
        "where <b>Abandon game</b> returns to the menus (save first if you want to keep the end).",
    ]),
    ("Saving", [
        "Esc opens the pause menu: resume, save the game, change the preferences, abandon the game "
        "for another one or quit. Saved games are listed under New game, on the saved-games tab.",
    ]),
    ("The preferences", [
        "<b>Preferences</b> on the main menu, Esc then Preferences in a game, or F1 open them. Each "
        "change takes effect at once; OK keeps it. A new screen size or window mode takes effect at "
        "the next start.",
        ["<b>General</b>: the screen size (every size the game has a layout for that fits your "
         "desktop), window or full screen, and a frame-rate limit.",
         "<b>Gameplay</b>: the fog of war, reconnaissance, how long messages of each kind stay "
         "on the screen, sea battles and convoys handled by the game.",
         "<b>Units</b>: the unit pictures and names, and whether the allies' moves are shown.",
         "<b>Map</b>: grid, weather, city names, borders and their colour, ownership.",
         "<b>Interface</b>: the end-of-turn question, side panels that open by themselves, "
         "animations.",
         "<b>Audio</b>: the music and sound volumes."],
        "The preferences live in Settings.ini in your user folder, ~/.local/share/Voskara, beside "
        "your saved games and the game's log ConsoleOut.txt.",
    ]),
]


def page(name, title, body):
    nav = " ".join('<a href="%s">%s</a>' % (f, html.escape(t)) for f, t in PAGES if f != name)
    return ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>Voskara: %s</title>\n<style>\n%s\n</style>\n</head>\n<body>\n<nav>%s</nav>\n"
            "<h1>%s</h1>\n%s</body>\n</html>\n") % (html.escape(title), STYLE, nav, html.escape(title), body)


def guide_body():
    out = []
    for heading, parts in GUIDE:
        out.append("<h2>%s</h2>\n" % html.escape(heading))
        for p in parts:
            if isinstance(p, list):
                out.append("<ul>\n%s</ul>\n" % "".join("<li>%s</li>\n" % item for item in p))
            else:
                out.append("<p>%s</p>\n" % p)
    return "".join(out)


def keys_body():
    rows = []
    with open(os.path.join(ROOT, "data", "lang", "ENG.txt"), encoding="utf-8") as f:
        for line in f:
            key, _, text = line.rstrip("\n").partition("\t")
            if key.startswith("hotkey_") and "|" in text:
                k, what = text.split("|", 1)
                rows.append('<tr><td class="key">%s</td><td>%s</td></tr>\n' % (html.escape(k), html.escape(what)))
    return ("<p>The keys of the game screen (I shows the same list in the game). During a sea battle "
            "the arrow keys move the view and the underlined letters press the buttons.</p>\n"
            "<table>\n%s</table>\n" % "".join(rows))


def markdown_body(path):
    """The few markdown forms docs/pbem.md uses: headings, numbered lists,
    indented blocks, **bold** and `code`; its own title is dropped."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out, para, items, block = [], [], [], []

    def inline(t):
        t = html.escape(t, quote=False)
        t = re.sub(r"\*\*(.+?)\*\*", r"<b>\1</b>", t)
        return re.sub(r"`(.+?)`", r"<code>\1</code>", t)

    def flush():
        if para:
            out.append("<p>%s</p>\n" % inline(" ".join(para)))
            para.clear()
        if items:
            out.append("<ol>\n%s</ol>\n" % "".join("<li>%s</li>\n" % inline(i) for i in items))
            items.clear()
        if block:
            out.append("<pre>%s</pre>\n" % html.escape("\n".join(block)))
            block.clear()

    for line in lines:
        if line.startswith("# "):
            continue
        if line.startswith("## "):
            flush()
            out.append("<h2>%s</h2>\n" % inline(line[3:]))
        elif line.startswith("    ") and not para and not items:
            block.append(line[4:])
        elif re.match(r"\d+\. ", line):
            if para or block:
                flush()
            items.append(line.split(". ", 1)[1])
        elif line.startswith("   ") and items:
            items[-1] += " " + line.strip()
        elif not line.strip():
            flush()
        else:
            if block or items:
                flush()
            para.append(line.strip())
    flush()
    return "".join(out)


def about_body():
    out = []
    for style, text in credits.ROLL:
        if style == "title":
            continue
        if style == "head":
            out.append("<h2>%s</h2>\n" % html.escape(text))
        elif style == "line":
            out.append("<p>%s</p>\n" % html.escape(text))
        elif style == "small":
            out.append("<p><i>%s</i></p>\n" % html.escape(text))
    return "".join(out)


def pages():
    return {
        "guide.html": page("guide.html", "Playing", guide_body()),
        "keys.html": page("keys.html", "Keys", keys_body()),
        "pbem.html": page("pbem.html", "Playing by e-mail",
                          markdown_body(os.path.join(ROOT, "docs", "pbem.md"))),
        "about.html": page("about.html", "Credits and licences", about_body()),
    }


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--check", action="store_true", help="compare with data/docs instead of writing")
    a = p.parse_args()
    folder = os.path.join(ROOT, "data", "docs")
    failed = False
    for name, text in sorted(pages().items()):
        data = text.encode("utf-8")
        path = os.path.join(folder, name)
        if a.check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                print("%s differs from what its sources give" % path, file=sys.stderr)
                failed = True
        else:
            os.makedirs(folder, exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
