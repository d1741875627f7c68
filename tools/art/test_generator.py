"""Checks of the generator itself (run by CTest as art_generator_checks)."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import flags  # noqa: E402
import gui  # noqa: E402
import kit  # noqa: E402


class CountryNamesBecomeFileNames(unittest.TestCase):
    def test_names_that_would_leave_the_flags_folder_are_refused(self):
        for bad in ["../evil", "a/b", "a\\b", "C:x", ".hidden", "", "x" * 121, "tab\there", "nul\x00",
                    "bad\ud800", "\ufffd"]:
            with self.subTest(name=bad):
                self.assertFalse(flags.is_safe_name(bad))
                with self.assertRaises(ValueError):
                    flags.flag_file_name(bad)

    def test_ordinary_names_pass(self):
        for good in ["United Kingdom", "Soviet Union", "Côte d'Ivoire", "x" * 120]:
            with self.subTest(name=good):
                self.assertEqual(flags.flag_file_name(good), good + ".png")

    def test_a_scenario_with_a_bad_name_makes_no_flags(self):
        with tempfile.TemporaryDirectory() as tmp:
            csv = os.path.join(tmp, "countries.csv")
            with open(csv, "wb") as f:
                f.write(b"#ID;IsActive?;Name\r\n1;1;France;FF0000\r\n2;1;../../outside;FF0000\r\n")
            with self.assertRaises(ValueError):
                flags.flags(csv)

    def test_a_country_without_a_description_is_an_error(self):
        with tempfile.TemporaryDirectory() as tmp:
            csv = os.path.join(tmp, "countries.csv")
            with open(csv, "wb") as f:
                f.write(b"1;1;Atlantis;FF0000\r\n")
            with self.assertRaises(ValueError):
                flags.flags(csv)


class GuiGroupsKeepApart(unittest.TestCase):
    def test_no_two_groups_of_the_dialog_skin_overlap(self):
        groups = kit.load_source("gui")["group"]
        boxes = [(g["role"], gui.group_box(g)) for g in groups]
        size = kit.load_source("gui")["size"]
        for i, (role, (l, t, r, b)) in enumerate(boxes):
            with self.subTest(group=role):
                self.assertTrue(0 <= l < r <= size[0] and 0 <= t < b <= size[1])
            for other, (ol, ot, orr, ob) in boxes[i + 1:]:
                with self.subTest(group=role, other=other):
                    self.assertFalse(l < orr and ol < r and t < ob and ot < b)


if __name__ == "__main__":
    unittest.main()
