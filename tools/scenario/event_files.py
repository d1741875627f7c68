"""Writes the scenario's scripted events: the XML files under events/ and the
list file event_files.txt, from sources/events.py over the written world
files (country IDs, city hexes, sea nodes and ship IDs come from the same
files the game reads).  Needs only Python's standard library.

A name that the world does not know, a hex off the map or on water, an
event ID outside 1000..60000 or used twice stops the generator before it
writes a file (forces.GenerationError).
"""
import os
from xml.sax.saxutils import escape, quoteattr

import forces
from sources import events as src

LIST_FILE = "event_files.txt"
FOLDER = "events"
# The files, each with the events whose begin year is at most its last year.
FILES = [("europe1939_1939-1941.xml", 1941), ("europe1939_1942-1945.xml", 1945)]


class Names:
    """The world's names and numbers the events refer to."""

    def __init__(self, world):
        self.world = world
        self.nodes = {}
        for f in forces._records(os.path.join(world.folder, "sea_nodes.csv")):
            name = f[1]
            if int(f[2]) > 0:  # a port: the node is named after its city
                for city, hex_ in world.cities.items():
                    if hex_ == (int(f[4]), int(f[5])):
                        name = city
            self.nodes[name] = int(f[0])
        self.commanders = {}
        for f in forces._records(os.path.join(world.folder, "commanders.csv")):
            self.commanders.setdefault(f[1], int(f[0]))
        self.ships = {}
        for f in forces._records(os.path.join(world.folder, "naval_units.csv")):
            self.ships.setdefault(f[1], int(f[0]))

    def country(self, name, what):
        if name not in self.world.country_id:
            raise forces.GenerationError("%s: no country %s" % (what, name))
        return self.world.country_id[name]

    def hex(self, x, y, what):
        if not (0 <= x < self.world.width and 0 <= y < self.world.height) or (x, y) not in self.world.land:
            raise forces.GenerationError("%s: hex (%d, %d) is no land hex of the map" % (what, x, y))
        return [x, y]

    def params(self, values, what):
        out = []
        for v in values:
            if isinstance(v, src.C):
                out.append(self.country(v, what))
            elif isinstance(v, src.City):
                out.extend(self.world.city_hex(v, what))
            elif isinstance(v, src.Hex):
                out.extend(self.hex(v[0], v[1], what))
            elif isinstance(v, src.Sea):
                if v not in self.nodes:
                    raise forces.GenerationError("%s: no sea zone or port %s" % (what, v))
                out.append(self.nodes[v])
            elif isinstance(v, src.Commander):
                if v not in self.commanders:
                    raise forces.GenerationError("%s: no commander %s" % (what, v))
                out.append(self.commanders[v])
            elif isinstance(v, src.Ship):
                if v not in self.ships:
                    raise forces.GenerationError("%s: no ship %s in the order of battle" % (what, v))
                out.append(self.ships[v])
            else:
                out.append(v)
        return out

    def stripes(self, region, what):
        """One stripe effect per column run of the owner's land in the region."""
        owner = self.country(region.owner, what)
        to = self.country(region.to, what)
        out = []
        for x in range(region.x0, region.x1 + 1):
            y = region.y0
            while y <= region.y1:
                if self.world.controller((x, y)) != owner:
                    y += 1
                    continue
                first = y
                while y <= region.y1 and self.world.controller((x, y)) == owner:
                    y += 1
                out.append((region.method, [x, first, y - first, to], ()))
        if not out:
            raise forces.GenerationError("%s: %s holds no hex in the region" % (what, region.owner))
        return out


def _number(v):
    if isinstance(v, bool) or not isinstance(v, (int, float)):
        raise forces.GenerationError("parameter %r is no number" % (v,))
    return "%d" % v if isinstance(v, int) or float(v).is_integer() else repr(float(v))


def _effect_xml(method, params, texts):
    attrs = ["method=%s" % quoteattr(method)]
    attrs += ["param%d=\"%s\"" % (i, _number(p)) for i, p in enumerate(params)]
    attrs += ["paramString%d=%s" % (i, quoteattr(t)) for i, t in enumerate(texts)]
    if len(params) > 10 or len(texts) > 4:
        raise forces.GenerationError("effect %s has too many parameters" % method)
    return "<effect %s/>" % " ".join(attrs)


def _condition_xml(names, item, what, indent):
    pad = "  " * indent
    if item[0] == "expression":
        _, method, params, op, value = item
        p = names.params(params, what)
        attrs = ["method=%s" % quoteattr(method)] + ["param%d=\"%s\"" % (i, _number(v)) for i, v in enumerate(p)]
        return ("%s<expression><leftOperand %s/><operator value=\"%s\"/><rightOperand constValue=\"%s\"/>"
                "</expression>\n" % (pad, " ".join(attrs), op, _number(value)))
    kind, items = item
    body = "".join(_condition_xml(names, i, what, indent + 1) for i in items)
    return "%s<%s>\n%s%s</%s>\n" % (pad, kind, body, pad, kind)


def _date(tag, d):
    return "    <%s day=\"%d\" month=\"%d\" year=\"%d\"/>\n" % (tag, d[0], d[1], d[2])


def event_xml(names, e):
    what = "event %d" % e["id"]
    out = ["  <event eventID=\"%d\" countryID=\"%d\" visibleByPlayer=\"%d\" oneTimeChecking=\"%d\">\n" % (
        e["id"], names.country(e["country"], what), e["visible"], e["once"])]
    out.append("    <title>%s</title>\n" % escape(e["title"]))
    out.append("    <description>%s</description>\n" % escape(e["description"]))
    if e["begin"]:
        out.append(_date("beginDate", e["begin"]))
    if e["end"]:
        out.append(_date("endDate", e["end"]))
    items = []
    if e["guard"]:
        items.append(src.cmp("Flag.GetValue", e["id"], value=0))
    if e["when"]:
        items.extend(e["when"][1] if e["when"][0] == "and" else [e["when"]])
    out.append("    <condition>\n%s    </condition>\n" % _condition_xml(names, ("and", items), what, 3))
    out.append("    <options>\n")
    for n, o in enumerate(e["options"], 1):
        effects = []
        for item in o["effects"]:
            if isinstance(item, src.Region):
                effects.extend(names.stripes(item, what))
            else:
                _, method, params, texts = item
                effects.append((method, names.params(params, what), texts))
        if e["guard"]:
            effects.append(("Flag.SetValue", [e["id"], n], ()))
        out.append("      <option optionID=\"%d\" chanceAI=\"%d\">\n" % (n, o["chance"]))
        out.append("        <description>%s</description>\n" % escape(o["title"]))
        if o["tooltip"]:
            out.append("        <tooltip>%s</tooltip>\n" % escape(o["tooltip"]))
        out.append("        <effects>\n")
        out.extend("          %s\n" % _effect_xml(m, p, t) for m, p, t in effects)
        out.append("        </effects>\n      </option>\n")
    out.append("    </options>\n  </event>\n")
    return "".join(out)


def event_files(world, scenario):
    """File name (relative to the scenario folder) -> bytes."""
    names = Names(world)
    seen = set()
    for e in src.EVENTS:
        if not isinstance(e["id"], int) or not 1000 <= e["id"] <= 60000 or e["id"] in seen:
            raise forces.GenerationError("event %d: ID used twice or outside 1000..60000" % e["id"])
        seen.add(e["id"])
    files = {}
    listed = ["; The scripted events of the scenario, written by tools/scenario/generate.py."]
    first_year = 0
    for name, last_year in FILES:
        chosen = [e for e in src.EVENTS if first_year < (e["begin"] or (1, 1, 1939))[2] <= last_year]
        first_year = last_year
        body = "".join(event_xml(names, e) for e in chosen)
        text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<events>\n%s</events>\n" % body
        files["%s/%s" % (FOLDER, name)] = text.encode("utf-8")
        listed.append("data\\scenarios\\%s\\%s\\%s" % (scenario, FOLDER, name))
    files[LIST_FILE] = ("\n".join(listed) + "\n").encode("utf-8")
    return files
