"""Checks of the order-of-battle generator: sources that would give a broken
scenario stop it with a clear message before any file is written.

    cd tools/scenario && /usr/bin/python3 -m unittest -q test_forces
"""
import contextlib
import io
import os
import shutil
import tempfile
import unittest
import unittest.mock

import event_files
import forces
import generate
import writers
from sources import events as esrc
from sources import network
from sources import navy as nsrc
from sources import oob as osrc

SCENARIO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "scenarios", "Europe1939")


def files_of(folder):
    """Relative path -> bytes of every file below the folder."""
    out = {}
    for root, _, names in os.walk(folder):
        for n in names:
            path = os.path.join(root, n)
            out[os.path.relpath(path, folder)] = generate._read(path)
    return out


@contextlib.contextmanager
def patched(table, country, rows):
    """The sources with one country's rows replaced."""
    old = table.get(country)
    table[country] = rows
    try:
        yield
    finally:
        if old is None:
            del table[country]
        else:
            table[country] = old


class GeneratorRefusals(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.world = forces.World(SCENARIO)

    def refused(self, text):
        with self.assertRaises(forces.GenerationError) as e:
            forces.build(self.world)
        self.assertIn(text, str(e.exception))

    def test_refusals(self):
        cases = [
            # Two formations on Luxembourg's one hex.
            (osrc.LAND, "Luxembourg", [osrc.u(0, "A", 1, 30, "Luxembourg"), osrc.u(0, "B", 1, 30, "Luxembourg")],
             "no free hex of its own"),
            # Poland's artillery technology is 1.
            (osrc.LAND, "Poland", [osrc.u(1, "Army Modlin", 2, 80, "Warsaw")], "level 2 above 1"),
            # Poland has no tanks technology.
            (osrc.LAND, "Poland", [osrc.u(4, "Tanks", 1, 80, "Warsaw")], "armour without tanks"),
            # Corps of armour did not exist.
            (osrc.LAND, "Germany", [osrc.u(5, "Panzer Corps", 1, 100, "Berlin")], "did not exist"),
            # A commander of another country.
            (osrc.LAND, "Poland", [osrc.u(1, "Army Modlin", 1, 80, "Warsaw", "Heinz Guderian")], "serves Germany"),
            # A ship in a fleet that is not listed.
            (nsrc.SHIPS, "Greece", [nsrc.s("Averof", 42, nsrc.LCR, "Aegean Squadron")], "no fleet Aegean Squadron"),
            # A ship still building more than a year ahead.
            (nsrc.SHIPS, "Greece", [nsrc.s("Averof", 42, nsrc.LCR, None, (1940, 10))], "not within a year"),
            # A city the map lacks.
            (osrc.LAND, "Ireland", [osrc.u(0, "A", 1, 70, "Limerick")], "no city Limerick"),
            # A name that would break the row.
            (osrc.LAND, "Ireland", [osrc.u(0, "A;B", 1, 70, "Dublin")], "no ';'"),
        ]
        for table, country, rows, text in cases:
            with self.subTest(text=text), patched(table, country, rows):
                self.refused(text)

    def test_a_port_smaller_than_the_ship_needs(self):
        # Mersa Matruh is a port of size 2; a battleship needs 3.
        with patched(nsrc.FLEETS, "United Kingdom", [("Desert Squadron", "Mersa Matruh", 0)]), \
                patched(nsrc.SHIPS, "United Kingdom", [nsrc.s("HMS Barham", 41, nsrc.SB, "Desert Squadron")]):
            self.refused("port Mersa Matruh of size 2 is smaller than 3")

    def test_a_repeated_id(self):
        a = forces.Unit("Ireland", osrc.u(0, "A", 1, 70, "Dublin"))
        b = forces.Unit("Ireland", osrc.u(0, "B", 1, 70, "Cork"))
        a.id = b.id = 7
        with self.assertRaises(forces.GenerationError) as e:
            forces.check_ids([a, b], "land unit")
        self.assertIn("land unit ID 7 repeats", str(e.exception))

    def test_water_a_land_unit_could_walk_on(self):
        rules = self.world.country_rules["Germany"]
        old = rules["MovementCostForLandUnitsOnOther/UnitType5"]
        rules["MovementCostForLandUnitsOnOther/UnitType5"] = "13"  # German armoured corps reach 13
        try:
            self.refused("Germany: water costs land type 5 13 action points, not above its 13")
        finally:
            rules["MovementCostForLandUnitsOnOther/UnitType5"] = old

    def test_a_refusal_writes_nothing(self):
        with tempfile.TemporaryDirectory() as tmp:
            shutil.copytree(SCENARIO, tmp, dirs_exist_ok=True)
            before = files_of(tmp)
            rows = [osrc.u(1, "Army Modlin", 2, 80, "Warsaw")]
            with patched(osrc.LAND, "Poland", rows), self.assertRaises(SystemExit) as e:
                generate.main(["--units-only", "--out", tmp])
            self.assertIn("level 2 above 1", str(e.exception.code))
            self.assertIn("no file written", str(e.exception.code))
            self.assertEqual(before, files_of(tmp))


class EventRefusals(unittest.TestCase):
    """Events that name what the world lacks stop the generator before it
    writes an event file."""

    def test_refusals(self):
        e = esrc.event
        ok = [esrc.option("Go", 100, esrc.fx("Country.ChangeDiplomaticPoints", esrc.C("Germany"), 1))]
        cases = [
            (e(2000, "Prussia", "T", "D", ok), "no country Prussia"),
            (e(2000, "Germany", "T", "D", [esrc.option("Go", 100, esrc.fx("Hex.KillUnit", esrc.City("Danzig ")))]),
             "no city Danzig "),
            (e(2000, "Germany", "T", "D", [esrc.option("Go", 100, esrc.fx("Port.SetSize", esrc.Sea("Baltic"), 2))]),
             "no sea zone or port Baltic"),
            (e(2000, "Germany", "T", "D", [esrc.option("Go", 100, esrc.fx("Hex.KillUnit", esrc.Hex(5, 200)))]),
             "hex (5, 200) is no land hex"),
            (e(2000, "Germany", "T", "D", ok, when=esrc.AND(esrc.cmp("Unit.IsNavalUnitAlive", esrc.Ship("Yamato")))),
             "no ship Yamato"),
            (e(999, "Germany", "T", "D", ok), "outside 1000..60000"),
        ]
        with tempfile.TemporaryDirectory() as tmp:
            shutil.copytree(SCENARIO, tmp, dirs_exist_ok=True)
            before = files_of(tmp)
            world = forces.World(tmp)
            old = list(esrc.EVENTS)
            try:
                for event, text in cases:
                    with self.subTest(text=text):
                        esrc.EVENTS[:] = old + [event]
                        with self.assertRaises(SystemExit) as refusal:
                            generate._write_events(world, tmp)
                        self.assertIn(text, str(refusal.exception.code))
                        self.assertEqual(before, files_of(tmp))
            finally:
                esrc.EVENTS[:] = old

    def test_stripes_cover_only_the_owners_hexes(self):
        world = forces.World(SCENARIO)
        names = event_files.Names(world)
        region = esrc.Region("HexStripe.ChangeControllerAndOwner", "Poland", "Soviet Union", 55, 60, 28, 40)
        stripes = names.stripes(region, "test")
        self.assertTrue(stripes)
        for _, (x, first, count, to), _ in stripes:
            self.assertEqual(to, world.country_id["Soviet Union"])
            for y in range(first, first + count):
                self.assertEqual(world.controller((x, y)), world.country_id["Poland"])


class Placement(unittest.TestCase):
    def test_units_share_a_border_stretch_in_source_order(self):
        world = forces.World(SCENARIO)
        f = forces.build(world)
        pomerania = [u for u in f.land if u.country == "Germany" and u.anchor == osrc.POMERANIA]
        stretch = forces.border_stretch(world, world.country_id["Germany"], world.cities["Stettin"],
                                        world.cities["Danzig"])
        # Spread from one end of the stretch to the other, each next to it.
        self.assertGreater(len(set(u.hex for u in pomerania)), 1)
        for u in pomerania:
            self.assertEqual(world.controller(u.hex), world.country_id["Germany"])
            self.assertLessEqual(min(forces._hex_distance(u.hex, h) for h in stretch), 2, u.name)

    def test_the_check_mode_finds_no_difference(self):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            generate.main(["--check", "--out", SCENARIO])
        self.assertIn("byte for byte", out.getvalue())


class LongLandLinks(unittest.TestCase):
    def test_a_long_link_turns_a_sea_edge_into_land_both_ways(self):
        names = ["Tripoli", "Tunis", "Benghazi"]
        edges = [[(1, 0), (2, 1)], [(0, 0)], [(0, 1)]]
        links = [("Benghazi", "Tripoli", "the coast road")]
        out = writers.with_long_land_links(names, edges, links)
        self.assertEqual(out, [[(1, 0), (2, 0)], [(0, 0)], [(0, 0)]])
        self.assertEqual(edges[2], [(0, 1)], "the input stays as it was")
        self.assertEqual(writers.with_long_land_links(names, out, links), out)
        # Two cities with no edge yet get one, in order.
        self.assertEqual(writers.with_long_land_links(names, [[], [], []], [("Tunis", "Benghazi", "")]),
                         [[], [(2, 0)], [(1, 0)]])
        with self.assertRaises(SystemExit):
            writers.with_long_land_links(names, edges, [("Tripoli", "Sirte", "")])

    def test_the_written_graph_round_trips_and_holds_the_links(self):
        names, points, edges = writers.read_cities_diagram(SCENARIO)
        text = writers.cities_diagram_text(points, edges).replace("\n", "\r\n").encode("utf-8")
        self.assertEqual(text, generate._read(os.path.join(SCENARIO, "cities_diagram.csv")))
        index = {n: i for i, n in enumerate(names)}
        for a, b, _ in network.LONG_LAND_LINKS:
            self.assertIn((index[b], 0), edges[index[a]])
            self.assertIn((index[a], 0), edges[index[b]])


if __name__ == "__main__":
    unittest.main()


class StressCopy(unittest.TestCase):
    """The stress copy: three of every formation, each copy on a free hex of
    its own country or in the reserve, and the Soviet Union at war with
    Germany both ways; the source stays as it was."""

    def test_tripled_on_free_own_hexes_and_at_war(self):
        import stress
        before = files_of(SCENARIO)
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "Europe1939")
            argv = ["stress.py", "--source", SCENARIO, out]
            with unittest.mock.patch("sys.argv", argv), contextlib.redirect_stdout(io.StringIO()):
                stress.main()
            world = forces.World(out)
            hexes = set()
            for name in ("land_units.csv", "air_units.csv"):
                old, _ = stress.read_lines(os.path.join(SCENARIO, name))
                new, _ = stress.read_lines(os.path.join(out, name))
                old_units = [line.split(";") for line in old if not line.startswith("#")]
                new_units = [line.split(";") for line in new if not line.startswith("#")]
                self.assertEqual(len(new_units), 3 * len(old_units), name)
                self.assertEqual(len({u[0] for u in new_units}), len(new_units), name + ": IDs repeat")
                kinds = lambda units: sorted((u[2], u[5]) for u in units)  # noqa: E731
                self.assertEqual(kinds(new_units), sorted(kinds(old_units) * 3), name)
                for u in new_units:
                    if u[3] == "-1":
                        continue
                    h = (int(u[3]), int(u[4]))
                    self.assertNotIn(h, hexes, "%s: two units on %s" % (name, h))
                    hexes.add(h)
                    self.assertEqual(world.controller(h), int(u[2]), "%s: %s off its country" % (name, u[1]))
            relations, _ = stress.read_lines(os.path.join(out, "relations.csv"))
            rows = {int(f[0]): f for f in (line.split(";") for line in relations if not line.startswith("#"))}
            soviet, germany = world.country_id["Soviet Union"], world.country_id["Germany"]
            self.assertEqual(rows[soviet][1 + germany], "1")
            self.assertEqual(rows[germany][1 + soviet], "1")
        self.assertEqual(files_of(SCENARIO), before)
