"""The tutorial scenario's files, cut from the written Europe1939 files
(standard library only): the map window of sources/tutorial.py, its cities,
sea zones and ports, the units of the active countries inside it, the
lesson's markers.csv and tutorial.csv, and its pictures (pictures() needs
PIL).

Countries keep their IDs: every country stays in countries.csv, and only the
ones the lesson names are active.
"""
import os
import struct

from sources import tutorial as src

RECORD = 59
HEAD = 268


class CutError(Exception):
    pass


def _read(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def _lines(data):
    """The lines of a CR LF file, the last one without a break when it has none."""
    return data.decode("utf-8").split("\r\n")


def _join(lines):
    return "\r\n".join(lines).encode("utf-8")


class Window:
    def __init__(self, left, top, width, height):
        if left % 2:
            raise CutError("the window's left column %d is odd: the hexes would change neighbours" % left)
        self.left, self.top, self.width, self.height = left, top, width, height

    def inside(self, c, r):
        return self.left <= c < self.left + self.width and self.top <= r < self.top + self.height

    def cut(self, c, r):
        return c - self.left, r - self.top

    def cut_or_none(self, c, r):
        """A hex pair of the source as the window's, -1 -1 kept, None outside."""
        if (c, r) == (-1, -1):
            return (-1, -1)
        return self.cut(c, r) if self.inside(c, r) else None


def _data_rows(lines):
    """(index, fields) of every line that is not a comment or empty."""
    for i, line in enumerate(lines):
        if line and not line.startswith("#"):
            yield i, line.split(";")


def _filter(lines, fn):
    """The lines with every data line passed through fn (fields -> fields or
    None to drop it); comment lines and empty lines stay where they are."""
    out = []
    for line in lines:
        if line and not line.startswith("#"):
            f = fn(line.split(";"))
            if f is not None:
                out.append(";".join(f))
        else:
            out.append(line)
    return out


def _country_ids(countries_csv):
    ids = {}
    for _, f in _data_rows(_lines(countries_csv)):
        ids[f[2]] = int(f[0])
    return ids


class Cut:
    """Everything cut from one Europe1939 folder."""

    def __init__(self, europe):
        self.europe = europe
        self.w = Window(*src.WINDOW)
        self.country_id = _country_ids(_read(europe, "countries.csv"))
        missing = [k for k in src.ACTIVE if k not in self.country_id]
        if missing:
            raise CutError("no country named %s in Europe1939" % ", ".join(missing))
        self.active = {self.country_id[k] for k in src.ACTIVE}
        self.files = {}
        self._sea_nodes()
        self._map()
        self._cities()
        self._units()
        self._copies()

    # ------------------------------------------------------------ sea ----
    def _sea_nodes(self):
        """Sea zones with water in the window and ports inside it, renumbered
        from 1; a zone whose centre lies outside gets hexes of its own water
        inside."""
        data = _read(self.europe, "map.ksx")
        width, height = struct.unpack_from("<HH", data, 264)
        self.src_map = (data, width, height)
        water = {}
        for r in range(self.w.top, self.w.top + self.w.height):
            for c in range(self.w.left, self.w.left + self.w.width):
                rec = data[HEAD + RECORD * (r * width + c):]
                node = struct.unpack_from("<H", rec, 3)[0]
                if rec[0] == 0 and node:
                    water.setdefault(node, []).append(self.w.cut(c, r))
        lines = _lines(_read(self.europe, "sea_nodes.csv"))
        out = [line for line in lines if line.startswith("#")]
        self.node_map = {}
        for _, f in _data_rows(lines):
            old, size = int(f[0]), int(f[2])
            main = self.w.cut_or_none(int(f[4]), int(f[5]))
            player = self.w.cut_or_none(int(f[6]), int(f[7]))
            enemy = self.w.cut_or_none(int(f[8]), int(f[9]))
            own = water.get(old, [])
            if main is None and size == 0 and own:
                main = own[0]  # a zone whose centre lies outside: a hex of its own water inside
            if main is None:
                continue
            # Unit places outside go to hexes of the node's own water inside.
            spare = [h for h in own if h != main] or own or [main]
            player = player if player is not None else spare[0]
            enemy = enemy if enemy is not None else spare[min(1, len(spare) - 1)]
            new = len(self.node_map) + 1
            self.node_map[old] = new
            out.append("%d;%s;%s;%s;%d;%d;%d;%d;%d;%d;" % ((new, f[1], f[2], f[3]) + main + player + enemy))
        self.files["sea_nodes.csv"] = _join(out)
        lines = _lines(_read(self.europe, "sea_edges.csv"))
        out = [line for line in lines if line.startswith("#")]
        for _, f in _data_rows(lines):
            a, b = int(f[0]), int(f[1])
            if a not in self.node_map or b not in self.node_map:
                continue
            gate = self.w.cut_or_none(int(f[2]), int(f[3])) or (-1, -1)
            out.append("%d;%d;%d;%d" % ((self.node_map[a], self.node_map[b]) + gate))
        out.append("")
        self.files["sea_edges.csv"] = _join(out)

    # ------------------------------------------------------------ map ----
    def _map(self):
        data, width, _ = self.src_map
        head = bytearray(data[:HEAD])
        struct.pack_into("<HH", head, 264, self.w.width, self.w.height)
        out = bytearray(head)
        for r in range(self.w.top, self.w.top + self.w.height):
            for c in range(self.w.left, self.w.left + self.w.width):
                at = HEAD + RECORD * (r * width + c)
                rec = bytearray(data[at:at + RECORD])
                node = struct.unpack_from("<H", rec, 3)[0]
                struct.pack_into("<H", rec, 3, self.node_map.get(node, 0))
                if rec[0] == 0 and node and node not in self.node_map:
                    raise CutError("water at (%d, %d) of a sea node the window drops" % (c, r))
                out += rec
        self.files["map.ksx"] = bytes(out)

    # --------------------------------------------------------- cities ----
    def _cities(self):
        lines = _lines(_read(self.europe, "cities.csv"))
        out = [line for line in lines if line.startswith("#")]
        for _, f in _data_rows(lines):
            at = self.w.cut_or_none(int(f[1]), int(f[2]))
            if at is None or at == (-1, -1):
                continue
            out.append(";".join([f[0], str(at[0]), str(at[1])] + f[3:]))
        self.files["cities.csv"] = _join(out)
        lines = _lines(_read(self.europe, "cities_diagram.csv"))
        out = [line for line in lines if line.startswith("#")]
        for _, f in _data_rows(lines):
            a = self.w.cut_or_none(int(f[0]), int(f[1]))
            b = self.w.cut_or_none(int(f[2]), int(f[3]))
            if a is None or b is None:
                continue
            out.append("%d;%d;%d;%d;%s" % (a + b + (f[4],)))
        out.append("")
        self.files["cities_diagram.csv"] = _join(out)

    # ---------------------------------------------------------- units ----
    def _keep_unit(self, f, x):
        return int(f[2]) in self.active and self.w.inside(int(f[x]), int(f[x + 1]))

    def _cut_pair(self, f, x):
        at = self.w.cut_or_none(int(f[x]), int(f[x + 1])) or (-1, -1)
        f[x], f[x + 1] = str(at[0]), str(at[1])

    def _units(self):
        self.leaders = set()
        count = [0]

        def next_id():
            count[0] += 1
            return str(count[0])

        # Land units: hex 3-4, supply source 11-12, transporter 14,
        # commander 15, AI order and targets 19-23, last hex 30-31.
        def land(f):
            if not self._keep_unit(f, 3) or f[14] != "-1":
                return None
            f[0] = next_id()
            for x in (3, 11, 22, 30):
                self._cut_pair(f, x)
            f[19], f[20], f[21] = "0", "-1", "-1"
            if f[15] != "-1":
                self.leaders.add(int(f[15]))
            return f
        self.files["land_units.csv"] = _join(_filter(_lines(_read(self.europe, "land_units.csv")), land))

        # Air units: hex 3-4, commander 8, supply source 11-12.
        def air(f):
            if not self._keep_unit(f, 3):
                return None
            f[0] = next_id()
            for x in (3, 11):
                self._cut_pair(f, x)
            if f[8] != "-1":
                self.leaders.add(int(f[8]))
            return f
        count[0] = 0
        self.files["air_units.csv"] = _join(_filter(_lines(_read(self.europe, "air_units.csv")), air))

        # Fleets at a kept sea node, and their ships.
        fleet_map = {}

        def fleet(f):
            if int(f[2]) not in self.active or int(f[3]) not in self.node_map:
                return None
            fleet_map[int(f[0])] = len(fleet_map) + 1
            f[0], f[3] = str(fleet_map[int(f[0])]), str(self.node_map[int(f[3])])
            f[6], f[7], f[8], f[9] = "0", "-1", "-1", "-1"
            return f
        self.files["fleets.csv"] = _join(_filter(_lines(_read(self.europe, "fleets.csv")), fleet))

        def ship(f):
            if int(f[4]) not in fleet_map:
                return None
            f[0], f[4] = next_id(), str(fleet_map[int(f[4])])
            if f[7] != "-1":
                self.leaders.add(int(f[7]))
            return f
        count[0] = 0
        self.files["naval_units.csv"] = _join(_filter(_lines(_read(self.europe, "naval_units.csv")), ship))

        # Commanders: only those leading a unit of the window stay assigned.
        def commander(f):
            if f[6] == "2" and int(f[0]) not in self.leaders:
                f[6] = "0"
            return f
        self.files["commanders.csv"] = _join(_filter(_lines(_read(self.europe, "commanders.csv")), commander))

    # --------------------------------------------------------- copies ----
    def _copies(self):
        for name in ("relations.csv", "losses.csv", "unit_names.csv", "convoys.csv", "flags.txt", "consts.ini",
                     "consts_Germany.ini"):
            self.files[name] = _read(self.europe, name)
        lines = _lines(_read(self.europe, "countries.csv"))
        out = []
        for line in lines:
            f = line.split(";")
            if line and not line.startswith("#"):
                f[1] = "1" if int(f[0]) in self.active else "0"
            out.append(";".join(f))
        self.files["countries.csv"] = _join(out)
        self.files["event_files.txt"] = b"; The tutorial has no scripted events.\r\n"
        # The decorations of the lesson's map skin, where Europe1939 places them.
        lines = _lines(_read(self.europe, "eyecandies.csv"))
        out = ["# Map decorations of the tutorial: column;row;layer key;fair column;row;snow column;row;"
               "mud column;row"]
        for _, f in _data_rows(lines):
            at = self.w.cut_or_none(int(f[0]), int(f[1]))
            if at is not None and at != (-1, -1):
                out.append(";".join([str(at[0]), str(at[1])] + f[2:]))
        out.append("")
        self.files["eyecandies_Natural.csv"] = _join(out)


def ai_data():
    """The computer players' parameters: Europe1939's defaults for every
    country, without its departures (they name sea zones and cities of the
    whole map)."""
    import writers
    from sources import ai, countries

    class Defaults:
        DEFAULTS = ai.DEFAULTS
        DEPARTURES = []

    return writers.ai_data_file(countries.POLITICS, Defaults)


def info_ini():
    entries = dict(src.INFO)
    keys = sorted(set(entries) | {k.split("/")[0] for k in entries}, key=lambda k: k.encode())
    lines = []
    for k in keys:
        if "/" not in k:
            lines.append("")
            lines.append("[%s]" % k)
        else:
            lines.append("%s = %s" % (k.split("/", 1)[1], entries[k]))
    return "".join(line + "\r\n" for line in lines).encode("utf-8")


def step_key(number):
    return "tutorial_step_%02d" % number


def _number(v):
    return ("%d" % v) if float(v) == int(v) else ("%g" % v)


def lesson_files():
    """markers.csv and tutorial.csv of the lesson."""
    names = {name for name, _ in src.MARKERS}
    out = ["# name;picture;flag;left;right;top;bottom;left2;right2;top2;bottom2"]
    for name, (left, top, right, bottom) in src.MARKERS:
        out.append("%s;%s;0;%d;%d;%d;%d;0;0;0;0" % (name, src.MARKER_PICTURE, left, right, top, bottom))
    markers = "\r\n".join(out + [""]).encode("ascii")
    out = ["# key;swallow;kind;control;hex x;hex y;camera;camera x;camera y"]
    for number, (kind, marker, control, (hx, hy), swallow, camera, (cx, cy)) in enumerate(src.STEPS, 1):
        if kind == src.TEXT:
            if number not in src.TEXTS:
                raise CutError("text step %d has no text" % number)
            key = step_key(number)
        else:
            if marker not in names:
                raise CutError("step %d names no marker %r" % (number, marker))
            key = marker
        out.append("%s;%d;%d;%d;%d;%d;%d;%s;%s" % (key, swallow, kind, control, hx, hy, camera, _number(cx),
                                                   _number(cy)))
    extra = set(src.TEXTS) - {n for n, s in enumerate(src.STEPS, 1) if s[0] == src.TEXT}
    if extra:
        raise CutError("texts of steps that show none: %s" % sorted(extra))
    return {"markers.csv": markers, "tutorial.csv": "\r\n".join(out + [""]).encode("ascii")}


LANG_HEAD = "# The tutorial's steps (tools/scenario/sources/tutorial.py writes them)"


def lang_lines():
    """The ENG.txt lines of the lesson's texts, in step order."""
    return [LANG_HEAD] + ["%s\t%s" % (step_key(n), src.TEXTS[n]) for n in sorted(src.TEXTS)]


def with_lang_lines(text):
    """ENG.txt's text with the lesson's block in place of the old one (or at
    the end when it has none)."""
    lines = text.split("\n")
    if LANG_HEAD in lines:
        at = lines.index(LANG_HEAD)
        end = at
        while end < len(lines) and lines[end] != "":
            end += 1
        lines[at:end] = lang_lines()
    else:
        if lines and lines[-1] == "":
            lines.pop()
        lines += [""] + lang_lines() + [""]
    return "\n".join(lines)


def files(europe):
    """Every text and data file of the tutorial folder, {name: bytes}."""
    out = dict(Cut(europe).files)
    out["Info.ini"] = info_ini()
    out["ai_data.csv"] = ai_data()
    out.update(lesson_files())
    w = Window(*src.WINDOW)
    for name, at in (("unit hex", src.UNIT_HEX), ("move hex", src.MOVE_HEX)):
        if not (0 <= at[0] < w.width and 0 <= at[1] < w.height):
            raise CutError("the lesson's %s %s is off the map" % (name, at))
    return out
