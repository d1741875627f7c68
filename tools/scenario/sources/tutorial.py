"""The tutorial scenario: a window of Europe1939 around the German-Polish
border, and the lesson played over it, one step a line.

Hexes are the tutorial map's own (column 0 is Europe1939's column
WINDOW[0]); texts are keys of data/lang/ENG.txt, "tutorial_step_NN" after the
step's number (the English texts are in TEXTS and go to ENG.txt).
"""

NAME = "Tutorial"

# Left column, top row, width and height of the window on Europe1939's map.
# The left column is even, so that every column keeps its half-hex offset.
WINDOW = (34, 27, 30, 22)

# The countries that play; every other one stays on the map, inactive.
ACTIVE = ["Poland", "Germany", "Dummy"]

TURNS = 8

INFO = {
    "Duration/EndDate": "1 November 1939",
    "Duration/StartDate": "3 September 1939",
    "Duration/Turns": str(TURNS),
    "General_ENG/Name": "Tutorial: the Polish campaign",
    # One line per paragraph: the scenario screens wrap it to their box.
    "General_ENG/DescriptionLine1": "September 1939 on the border of Germany and Poland. You command the "
                                    "German army; the lesson shows how to select and move units, use the "
                                    "panels and the units manager, and end a turn.",
    "General_ENG/ObjectivesLine1": "Follow the steps of the lesson to its end, then take Warsaw before November.",
    "Map/SizeX": str(WINDOW[2]),
    "Map/SizeY": str(WINDOW[3]),
    "Map/SmallUnitsSize": "1",
    "Map/LargeUnitsSize": "2",
    "Misc/Author": "Voskara team",
    "Misc/Version": "1.0",
    # The last impulse of August at turn 0: the loader's first end of impulse
    # makes the first turn played turn 1 on 3 September (see
    # writers.start_calendar; the tutorial's rules give August 4 impulses).
    "Save/GameDay": "3",
    "Save/GameMonth": "8",
    "Save/GameVersion": "1.08",
    "Save/GameYear": "1939",
    "Save/Impulse": "4",
    "Save/ScenarioName": NAME,
    "Save/Turn": "0",
}

# The marker pictures: name, rectangle (left, top, right, bottom) in the
# tutorial's picture (the art kit draws it, tools/art/sources/tutorial.toml).
MARKER_PICTURE = "data/gfx/tutorial_markers.png"
MARKERS = [
    ("hex", (0, 0, 128, 128)),
    ("button", (128, 0, 256, 128)),
    ("tab", (0, 128, 128, 192)),
    ("row", (128, 128, 256, 192)),
    ("wait", (0, 192, 64, 256)),
]

# Step kinds as the game reads them.
HEX, CONTROL, TEXT, TAB, ROW, WAIT = 0, 1, 2, 3, 4, 666

# Control ids of the game's layout.
TEXT_OK = 1124            # the tutorial text's button
UNITS_MANAGER = 337       # info panel: the units manager
UNITS_TYPE_TABS = 483     # units manager: land, air, naval
UNITS_LIST = 501          # units manager: the units of the tab
UNITS_CLOSE = 505         # units manager: close
FINISH_TURN = 343         # info panel: end of turn

# The German infantry corps on the border and the free hex it moves to,
# towards the Polish lines.
UNIT_HEX = (12, 6)
MOVE_HEX = (13, 6)

# kind, marker or text, control id, hex or tab/row index, swallow the click,
# move the camera, camera point (map pixels, -1 -1 for none).
# The first step's camera point is where the lesson opens: the front before Poznan.
START_VIEW = (1050.0, 700.0)
STEPS = [
    (TEXT, "text", TEXT_OK, (0, 0), False, False, START_VIEW),
    (TEXT, "text", TEXT_OK, (0, 0), False, False, (-1, -1)),
    (HEX, "hex", 0, UNIT_HEX, False, False, (-1, -1)),
    (TEXT, "text", TEXT_OK, (0, 0), False, False, (-1, -1)),
    (HEX, "hex", 0, MOVE_HEX, False, False, (-1, -1)),
    (WAIT, "wait", 0, (0, 0), False, False, (-1, -1)),
    (TEXT, "text", TEXT_OK, (0, 0), False, False, (-1, -1)),
    (CONTROL, "button", UNITS_MANAGER, (0, 0), False, False, (-1, -1)),
    (TEXT, "text", TEXT_OK, (0, 0), False, False, (-1, -1)),
    (TAB, "tab", UNITS_TYPE_TABS, (1, 0), False, False, (-1, -1)),
    (ROW, "row", UNITS_LIST, (0, 0), False, False, (-1, -1)),
    (CONTROL, "button", UNITS_CLOSE, (0, 0), False, True, (-1, -1)),
    (TEXT, "text", TEXT_OK, (0, 0), False, False, (-1, -1)),
    (CONTROL, "button", FINISH_TURN, (0, 0), False, False, (-1, -1)),
    (WAIT, "wait", 0, (0, 0), False, False, (-1, -1)),
    (TEXT, "text", TEXT_OK, (0, 0), False, False, (-1, -1)),
]

# The English text of each text step, by step number (from 1).
TEXTS = {
    1: "Welcome to Voskara. It is 3 September 1939 and you command the German army on the "
       "Polish border. This lesson walks you through a first turn. Press OK to go on.",
    2: "Grey hexes are German, red ones Polish; the other countries sit this lesson out. "
       "Click the marked hex to select the German III Corps that stands there.",
    4: "The corps is selected: the panel shows its strength and action points, and the hexes it "
       "can reach are marked. Click the marked hex to the north-east to move it there.",
    7: "Each country also has panels of its own. The units manager lists every unit of "
       "yours: open it with the marked button of the info panel.",
    9: "The tabs sort your units by kind. Choose the air units' tab, then the first unit "
       "of the list, then close the manager.",
    13: "When your units have moved and attacked, end the turn with the marked button (or "
        "the Q key). Poland then plays its turn.",
    16: "That is all you need to begin. Take Warsaw before November: the lesson is over, "
        "the campaign is yours.",
}
