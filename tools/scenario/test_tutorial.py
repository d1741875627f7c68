"""Checks of the tutorial's cut from Europe1939 and of its lesson: a window
or a step the game could not use stops the generator before it writes.

    cd tools/scenario && python3 -m unittest -q test_tutorial
"""
import contextlib
import os
import struct
import unittest

import tutorial_files
from sources import tutorial as src

EUROPE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "scenarios", "Europe1939")


@contextlib.contextmanager
def replaced(name, value):
    old = getattr(src, name)
    setattr(src, name, value)
    try:
        yield
    finally:
        setattr(src, name, old)


def rows(data):
    return [line.split(";") for line in data.decode("utf-8").split("\r\n") if line and not line.startswith("#")]


class TheCut(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.files = tutorial_files.files(EUROPE)

    def test_the_map_is_the_window_and_every_reference_stays_on_it(self):
        left, top, width, height = src.WINDOW
        data = self.files["map.ksx"]
        self.assertEqual(struct.unpack_from("<HH", data, 264), (width, height))
        self.assertEqual(len(data), 268 + 59 * width * height)
        nodes = rows(self.files["sea_nodes.csv"])
        self.assertEqual([int(n[0]) for n in nodes], list(range(1, len(nodes) + 1)))
        for i in range(width * height):
            node = struct.unpack_from("<H", data, 268 + 59 * i + 3)[0]
            self.assertLessEqual(node, len(nodes))
        for n in nodes:
            for x, y in ((4, 5), (6, 7), (8, 9)):
                self.assertTrue(0 <= int(n[x]) < width and 0 <= int(n[y]) < height, n)
        for e in rows(self.files["sea_edges.csv"]):
            self.assertTrue(1 <= int(e[0]) <= len(nodes) and 1 <= int(e[1]) <= len(nodes), e)
        fleets = {int(f[0]) for f in rows(self.files["fleets.csv"])}
        for f in rows(self.files["fleets.csv"]):
            self.assertLessEqual(int(f[3]), len(nodes))
        for s in rows(self.files["naval_units.csv"]):
            self.assertIn(int(s[4]), fleets)

    def test_only_the_lessons_countries_play_and_keep_their_units(self):
        countries = {int(r[0]): (r[2], r[1]) for r in rows(self.files["countries.csv"])}
        active = {name for name, flag in countries.values() if flag == "1"}
        self.assertEqual(active, set(src.ACTIVE))
        ids = {i for i, (name, _) in countries.items() if name in src.ACTIVE}
        left, top, width, height = src.WINDOW
        for name in ("land_units.csv", "air_units.csv"):
            units = rows(self.files[name])
            self.assertGreater(len(units), 0, name)
            self.assertEqual([int(u[0]) for u in units], list(range(1, len(units) + 1)), name)
            for u in units:
                self.assertIn(int(u[2]), ids)
                self.assertTrue(0 <= int(u[3]) < width and 0 <= int(u[4]) < height, u[:5])
        leaders = {int(u[15]) for u in rows(self.files["land_units.csv"])} | \
            {int(u[8]) for u in rows(self.files["air_units.csv"])} | \
            {int(u[7]) for u in rows(self.files["naval_units.csv"])}
        for c in rows(self.files["commanders.csv"]):
            self.assertEqual(c[6] == "2", int(c[0]) in leaders, c)

    def test_the_lessons_hexes_hold_what_its_steps_say(self):
        land = {(int(u[3]), int(u[4])): u for u in rows(self.files["land_units.csv"])}
        air = {(int(u[3]), int(u[4])) for u in rows(self.files["air_units.csv"])}
        self.assertIn(src.UNIT_HEX, land)
        self.assertNotIn(src.MOVE_HEX, land)
        self.assertNotIn(src.MOVE_HEX, air)


class TheLesson(unittest.TestCase):
    def test_every_kind_of_step_is_used_and_texts_follow_the_step_numbers(self):
        files = tutorial_files.lesson_files()
        steps = rows(files["tutorial.csv"])
        self.assertEqual({int(s[2]) for s in steps}, {0, 1, 2, 3, 4, 666})
        for number, s in enumerate(steps, 1):
            if s[2] == "2":
                self.assertEqual(s[0], "tutorial_step_%02d" % number)
        markers = {m[0] for m in rows(files["markers.csv"])}
        self.assertTrue({s[0] for s in steps if s[2] != "2"} <= markers)

    def test_sources_the_game_could_not_use_are_refused(self):
        bad_step = (src.CONTROL, "no such marker", 1, (0, 0), False, False, (-1, -1))
        cases = [
            ("WINDOW", (35, 27, 30, 22), "odd"),
            ("STEPS", src.STEPS + [bad_step], "names no marker"),
            ("TEXTS", {k: v for k, v in src.TEXTS.items() if k != 1}, "has no text"),
            ("TEXTS", {**src.TEXTS, 3: "a hex step"}, "show none"),
            ("MOVE_HEX", (30, 0), "off the map"),
            ("ACTIVE", src.ACTIVE + ["Atlantis"], "Atlantis"),
        ]
        for name, value, message in cases:
            with self.subTest(name=name, message=message), replaced(name, value):
                with self.assertRaises(tutorial_files.CutError) as caught:
                    tutorial_files.files(EUROPE)
                self.assertIn(message, str(caught.exception))

    def test_the_texts_go_into_the_language_file_once(self):
        text = "a\tb\n\n# other\nc\td\n"
        once = tutorial_files.with_lang_lines(text)
        self.assertEqual(tutorial_files.with_lang_lines(once), once)
        self.assertEqual(once.count(tutorial_files.LANG_HEAD), 1)
        self.assertTrue(once.startswith(text))


if __name__ == "__main__":
    unittest.main()
