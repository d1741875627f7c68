"""Countries on 1 September 1939, in ID order (ID 1 first).

Alliance: 0 neutral; 1, 2, 3 member of the Allies, Axis, Comintern; 4, 5, 6
leader.  Orientation: 0 firm democracy, 1 nationalist regime, 2 communist
regime, 3 pro-allied, 4 pro-axis, 5 pro-communist.  Zone: 0 none, 1 allied,
2 axis, 3 comintern.  Power: 1 major, 2 minor, 3 other.  Region: 1 Africa,
2 Asia, 3 Europe.

tech: artillery, tanks, land-warfare doctrine, aircraft, submarines, navy,
nuclear.  doctrine: months (cumulated) to doctrine levels 1 to 5.
weather: winter battle, winter move, mud battle, mud move (per cent of the
weather penalty the country's units suffer).
colours: four ARGB colours.
"""

# key, alliance, orientation, zone, alliance entry, political strength,
# power, region
POLITICS = [
    ("United Kingdom", 4, 0, 1, 100, 90, 1, 3),
    ("France", 1, 0, 1, 100, 80, 1, 3),
    ("Poland", 1, 3, 1, 100, 60, 2, 3),
    ("Germany", 5, 1, 2, 100, 100, 1, 3),
    ("Slovakia", 2, 1, 2, 100, 20, 3, 3),
    ("Soviet Union", 6, 2, 3, 100, 95, 1, 3),
    ("Italy", 0, 1, 2, 60, 85, 1, 3),
    ("Spain", 0, 1, 2, 10, 50, 2, 3),
    ("Portugal", 0, 3, 1, 0, 25, 3, 3),
    ("Ireland", 0, 0, 0, 0, 15, 3, 3),
    ("Belgium", 0, 0, 1, 0, 40, 2, 3),
    ("Netherlands", 0, 0, 1, 0, 40, 2, 3),
    ("Luxembourg", 0, 0, 1, 0, 5, 3, 3),
    ("Denmark", 0, 0, 0, 0, 20, 3, 3),
    ("Norway", 0, 0, 1, 0, 25, 3, 3),
    ("Sweden", 0, 0, 0, 0, 35, 2, 3),
    ("Finland", 0, 0, 0, 0, 30, 2, 3),
    ("Iceland", 0, 0, 1, 0, 3, 3, 3),
    ("Estonia", 0, 3, 3, 0, 10, 3, 3),
    ("Latvia", 0, 3, 3, 0, 10, 3, 3),
    ("Lithuania", 0, 3, 3, 0, 12, 3, 3),
    ("Switzerland", 0, 0, 0, 0, 30, 3, 3),
    ("Hungary", 0, 4, 2, 15, 45, 2, 3),
    ("Romania", 0, 3, 1, 0, 50, 2, 3),
    ("Bulgaria", 0, 4, 2, 10, 35, 2, 3),
    ("Yugoslavia", 0, 3, 0, 0, 45, 2, 3),
    ("Greece", 0, 3, 1, 0, 40, 2, 3),
    ("Turkey", 0, 3, 1, 0, 55, 2, 2),
    ("Iraq", 0, 3, 1, 0, 20, 3, 2),
    ("Iran", 0, 4, 0, 0, 25, 3, 2),
    ("Saudi Arabia", 0, 3, 0, 0, 10, 3, 2),
    ("Dummy", 0, 0, 0, 0, -1, 3, 3),
]

# key: PP, DP, SMP (allowance), STP, AIP, social unrest, war economy,
#      DP growth per month, unit upkeep modifier
ECONOMY = {
    "United Kingdom": (120.0, 20, 6, 40, 4, 5.0, 40.0, 4, 1.0),
    "France": (90.0, 15, 6, 20, 2, 10.0, 45.0, 3, 1.0),
    "Poland": (30.0, 5, 3, 2, 0, 5.0, 60.0, 1, 1.0),
    "Germany": (150.0, 20, 8, 12, 2, 0.0, 60.0, 4, 1.0),
    "Slovakia": (5.0, 2, 1, 0, 0, 10.0, 40.0, 1, 1.0),
    "Soviet Union": (120.0, 15, 6, 8, 1, 10.0, 55.0, 3, 0.8),
    "Italy": (60.0, 12, 4, 15, 2, 10.0, 40.0, 3, 1.0),
    "Spain": (15.0, 6, 2, 4, 0, 30.0, 25.0, 1, 1.0),
    "Portugal": (5.0, 3, 1, 2, 0, 5.0, 20.0, 1, 1.0),
    "Ireland": (3.0, 2, 1, 1, 0, 5.0, 15.0, 1, 1.0),
    "Belgium": (12.0, 4, 2, 1, 0, 5.0, 25.0, 1, 1.0),
    "Netherlands": (12.0, 4, 2, 4, 0, 5.0, 25.0, 1, 1.0),
    "Luxembourg": (1.0, 1, 0, 0, 0, 0.0, 10.0, 0, 1.0),
    "Denmark": (5.0, 3, 1, 2, 0, 0.0, 15.0, 1, 1.0),
    "Norway": (5.0, 3, 1, 4, 0, 0.0, 15.0, 1, 1.0),
    "Sweden": (15.0, 5, 2, 3, 0, 0.0, 25.0, 1, 1.0),
    "Finland": (8.0, 4, 2, 1, 0, 0.0, 35.0, 1, 1.0),
    "Iceland": (0.0, 1, 0, 0, 0, 0.0, 10.0, 0, 1.0),
    "Estonia": (2.0, 2, 1, 0, 0, 5.0, 20.0, 1, 1.0),
    "Latvia": (2.0, 2, 1, 0, 0, 5.0, 20.0, 1, 1.0),
    "Lithuania": (2.0, 2, 1, 0, 0, 5.0, 20.0, 1, 1.0),
    "Switzerland": (8.0, 3, 1, 0, 0, 0.0, 25.0, 1, 1.0),
    "Hungary": (10.0, 5, 2, 0, 0, 10.0, 30.0, 1, 1.0),
    "Romania": (12.0, 5, 2, 1, 0, 15.0, 25.0, 1, 1.0),
    "Bulgaria": (6.0, 4, 1, 1, 0, 10.0, 25.0, 1, 1.0),
    "Yugoslavia": (10.0, 5, 2, 1, 0, 20.0, 25.0, 1, 1.0),
    "Greece": (6.0, 4, 1, 2, 0, 10.0, 25.0, 1, 1.0),
    "Turkey": (10.0, 6, 2, 2, 0, 10.0, 25.0, 2, 1.0),
    "Iraq": (3.0, 2, 1, 0, 0, 20.0, 15.0, 1, 1.0),
    "Iran": (4.0, 3, 1, 0, 0, 15.0, 15.0, 1, 1.0),
    "Saudi Arabia": (1.0, 2, 0, 0, 0, 10.0, 10.0, 1, 1.0),
    "Dummy": (0.0, 0, 0, 0, 0, 0.0, 0.0, 0, 1.0),
}

# key: tech levels (7), months to doctrine levels 1-5 (cumulated)
TECH = {
    "United Kingdom": ((1, 1, 1, 2, 1, 3, 0), (6, 18, 30, 42, 60)),
    "France": ((2, 1, 1, 1, 1, 2, 0), (12, 30, 48, 66, 84)),
    "Poland": ((1, 0, 1, 1, 0, 1, 0), (12, 30, 48, 66, 84)),
    "Germany": ((2, 2, 2, 2, 2, 2, 0), (8, 20, 36, 54, 72)),
    "Slovakia": ((0, 0, 0, 0, 0, 0, 0), (18, 36, 54, 72, 90)),
    "Soviet Union": ((2, 1, 0, 1, 1, 1, 0), (18, 30, 42, 54, 72)),
    "Italy": ((1, 1, 1, 2, 2, 2, 0), (12, 30, 48, 66, 84)),
    "Spain": ((1, 0, 1, 1, 0, 1, 0), (12, 30, 48, 66, 84)),
    "Portugal": ((0, 0, 0, 0, 0, 1, 0), (18, 36, 54, 72, 90)),
    "Ireland": ((0, 0, 0, 0, 0, 0, 0), (18, 36, 54, 72, 90)),
    "Belgium": ((1, 0, 1, 1, 0, 0, 0), (12, 30, 48, 66, 84)),
    "Netherlands": ((1, 0, 0, 1, 1, 1, 0), (18, 36, 54, 72, 90)),
    "Luxembourg": ((0, 0, 0, 0, 0, 0, 0), (18, 36, 54, 72, 90)),
    "Denmark": ((0, 0, 0, 0, 0, 1, 0), (18, 36, 54, 72, 90)),
    "Norway": ((0, 0, 0, 0, 0, 1, 0), (18, 36, 54, 72, 90)),
    "Sweden": ((1, 1, 1, 1, 1, 1, 0), (12, 30, 48, 66, 84)),
    "Finland": ((1, 0, 1, 1, 0, 0, 0), (12, 30, 48, 66, 84)),
    "Iceland": ((0, 0, 0, 0, 0, 0, 0), (18, 36, 54, 72, 90)),
    "Estonia": ((0, 0, 0, 0, 0, 0, 0), (18, 36, 54, 72, 90)),
    "Latvia": ((0, 0, 0, 0, 0, 0, 0), (18, 36, 54, 72, 90)),
    "Lithuania": ((0, 0, 0, 0, 0, 0, 0), (18, 36, 54, 72, 90)),
    "Switzerland": ((1, 0, 1, 1, 0, 0, 0), (12, 30, 48, 66, 84)),
    "Hungary": ((1, 0, 1, 1, 0, 0, 0), (12, 30, 48, 66, 84)),
    "Romania": ((1, 0, 1, 1, 0, 0, 0), (12, 30, 48, 66, 84)),
    "Bulgaria": ((1, 0, 1, 0, 0, 0, 0), (12, 30, 48, 66, 84)),
    "Yugoslavia": ((1, 0, 1, 0, 0, 0, 0), (12, 30, 48, 66, 84)),
    "Greece": ((1, 0, 1, 0, 0, 1, 0), (12, 30, 48, 66, 84)),
    "Turkey": ((1, 0, 1, 0, 0, 1, 0), (12, 30, 48, 66, 84)),
    "Iraq": ((0, 0, 0, 0, 0, 0, 0), (18, 36, 54, 72, 90)),
    "Iran": ((0, 0, 0, 0, 0, 0, 0), (18, 36, 54, 72, 90)),
    "Saudi Arabia": ((0, 0, 0, 0, 0, 0, 0), (18, 36, 54, 72, 90)),
    "Dummy": ((0, 0, 0, 0, 0, 0, 0), (18, 36, 54, 72, 90)),
}

WEATHER = {
    "Soviet Union": (50.0, 60.0, 80.0, 80.0),
    "Finland": (40.0, 50.0, 90.0, 90.0),
    "Norway": (70.0, 70.0, 100.0, 100.0),
    "Sweden": (70.0, 70.0, 100.0, 100.0),
}
DEFAULT_WEATHER = (100.0, 100.0, 100.0, 100.0)

# Map and flag colours: fill, border, text, counter.
COLOURS = {
    "United Kingdom": 0xFFC8A040, "France": 0xFF4060C0, "Poland": 0xFFD0707A,
    "Germany": 0xFF707070, "Slovakia": 0xFF8A9AA8, "Soviet Union": 0xFFB03030,
    "Italy": 0xFF4E8A4E, "Spain": 0xFFD89058, "Portugal": 0xFF78A060,
    "Ireland": 0xFF60B070, "Belgium": 0xFFC0A070, "Netherlands": 0xFFE08840,
    "Luxembourg": 0xFF90B0D0, "Denmark": 0xFFC87878, "Norway": 0xFF9890C8,
    "Sweden": 0xFF5C8CC8, "Finland": 0xFFE8E8E8, "Iceland": 0xFFA0C8E0,
    "Estonia": 0xFF6898B0, "Latvia": 0xFFA05060, "Lithuania": 0xFFB8B050,
    "Switzerland": 0xFFD04848, "Hungary": 0xFF88A878, "Romania": 0xFFC8C060,
    "Bulgaria": 0xFF70A090, "Yugoslavia": 0xFF8070A8, "Greece": 0xFF68A8D8,
    "Turkey": 0xFFB86848, "Iraq": 0xFF98B870, "Iran": 0xFF68B8A0,
    "Saudi Arabia": 0xFF90A850, "Dummy": 0xFF808080,
}
