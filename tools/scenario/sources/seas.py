"""Sea zones, their links and the gates of the straits.

ZONES: name, main hex position (lon, lat) and the seed positions from which
the zone grows over the water hexes (every water hex joins the zone whose seed
is nearest over water).  Zones are numbered from 1 in this order; the ports of
the port cities follow them.

LINKS: pairs of zones joined both ways; a link through a strait names the
city whose hex is the gate (only its holder and its allies pass).

PORT_LINKS: ports that reach a second zone besides the one they touch first,
with the city whose hex gates that second link (None for an open link).
"""

ZONES = [
    ("North Atlantic", (-24.0, 58.0), [(-28.0, 60.0), (-20.0, 56.0), (-14.0, 58.5), (-30.0, 66.0)]),
    ("Norwegian Sea", (2.0, 66.0), [(0.0, 66.0), (6.0, 64.5), (12.0, 69.5), (-8.0, 68.0)]),
    ("Barents Sea", (38.0, 71.0), [(32.0, 71.0), (40.0, 70.0), (48.0, 69.5), (25.0, 71.5)]),
    ("White Sea", (38.0, 65.8), [(38.0, 65.8), (35.0, 66.5)]),
    ("Northern North Sea", (1.5, 59.0), [(1.5, 59.0), (-1.0, 60.0), (4.0, 61.5), (-4.0, 59.5)]),
    ("Southern North Sea", (3.5, 54.5), [(3.5, 54.5), (6.0, 55.5), (2.0, 53.0), (0.5, 55.5)]),
    ("English Channel", (-2.0, 50.1), [(-2.0, 50.1), (0.5, 50.3), (-5.0, 49.3)]),
    ("Irish Sea", (-5.0, 53.8), [(-5.0, 53.8), (-5.5, 55.5), (-5.0, 52.0)]),
    ("Western Approaches", (-11.5, 49.5), [(-11.5, 49.5), (-13.0, 53.0), (-9.0, 47.0), (-11.0, 55.0)]),
    ("Bay of Biscay", (-5.0, 45.5), [(-5.0, 45.5), (-3.0, 44.0), (-8.0, 44.5)]),
    ("Portuguese Coast", (-13.0, 40.0), [(-12.0, 40.0), (-11.0, 37.0), (-16.0, 43.0)]),
    ("Moroccan Coast", (-12.5, 33.0), [(-11.0, 33.0), (-14.0, 29.5), (-8.0, 34.5), (-20.0, 31.0)]),
    ("Skagerrak", (9.5, 57.9), [(9.5, 57.9), (11.5, 57.0), (12.0, 56.2)]),
    ("Western Baltic", (14.5, 55.0), [(14.5, 55.0), (11.5, 54.6), (16.5, 55.5), (13.0, 54.2)]),
    ("Central Baltic", (19.5, 57.0), [(19.5, 57.0), (18.0, 55.5), (20.5, 58.5), (23.5, 57.7)]),
    ("Gulf of Bothnia", (20.5, 62.5), [(20.5, 62.5), (23.0, 65.0), (19.5, 60.5)]),
    ("Gulf of Finland", (25.5, 59.8), [(25.5, 59.8), (28.0, 60.0), (23.0, 59.4)]),
    ("Alboran Sea", (-3.0, 36.2), [(-3.0, 36.2), (-1.0, 36.5)]),
    ("Balearic Sea", (3.5, 38.8), [(3.5, 38.8), (1.5, 39.5), (6.5, 38.0), (0.5, 37.6)]),
    ("Ligurian Sea", (6.0, 42.5), [(5.0, 42.5), (8.5, 43.7), (3.8, 41.6)]),
    ("Tyrrhenian Sea", (12.0, 40.0), [(12.0, 40.0), (13.0, 39.0), (11.0, 42.0)]),
    ("Strait of Sicily", (12.0, 36.5), [(12.0, 36.8), (11.3, 35.5), (14.0, 35.4)]),
    ("Gulf of Sidra", (18.0, 33.5), [(18.0, 33.0), (16.0, 33.8), (20.5, 33.8), (13.5, 33.8)]),
    ("Ionian Sea", (18.5, 37.5), [(18.5, 37.5), (19.0, 35.5), (21.0, 36.5), (17.5, 39.5)]),
    ("Adriatic Sea", (15.5, 42.8), [(15.5, 42.8), (13.5, 44.5), (18.5, 41.5)]),
    ("Aegean Sea", (25.0, 38.8), [(25.0, 38.8), (25.0, 40.3), (25.5, 36.5), (23.7, 37.6)]),
    ("Eastern Mediterranean", (30.0, 33.5), [(30.0, 33.5), (33.5, 33.0), (25.5, 34.0), (34.0, 35.8)]),
    ("Sea of Marmara", (28.2, 40.75), [(28.2, 40.75)]),
    ("Western Black Sea", (30.5, 43.5), [(30.5, 43.5), (30.5, 45.5), (29.5, 42.0)]),
    ("Eastern Black Sea", (36.5, 43.0), [(36.5, 43.0), (40.0, 42.5), (34.0, 44.2)]),
    ("Sea of Azov", (36.5, 46.0), [(36.5, 46.0)]),
    ("Red Sea", (33.5, 28.0), [(33.5, 28.0), (35.5, 26.5)]),
    ("Caspian Sea", (50.5, 42.0), [(50.5, 42.0), (51.0, 40.0), (50.0, 44.5), (51.5, 38.0)]),
    ("Lake Ladoga", (31.5, 60.8), [(31.5, 60.8)]),
    ("Lake Onega", (35.3, 61.7), [(35.3, 61.7)]),
]

LINKS = [
    ("North Atlantic", "Norwegian Sea", None),
    ("North Atlantic", "Northern North Sea", None),
    ("North Atlantic", "Western Approaches", None),
    ("North Atlantic", "Irish Sea", None),
    ("Norwegian Sea", "Barents Sea", None),
    ("Norwegian Sea", "Northern North Sea", None),
    ("Barents Sea", "White Sea", None),
    ("Northern North Sea", "Southern North Sea", None),
    ("Northern North Sea", "Skagerrak", None),
    ("Southern North Sea", "English Channel", None),
    ("Southern North Sea", "Skagerrak", None),
    ("English Channel", "Western Approaches", None),
    ("Irish Sea", "Western Approaches", None),
    ("Western Approaches", "Bay of Biscay", None),
    ("Western Approaches", "Portuguese Coast", None),
    ("Bay of Biscay", "Portuguese Coast", None),
    ("Portuguese Coast", "Moroccan Coast", None),
    ("Portuguese Coast", "Alboran Sea", "Gibraltar"),
    ("Moroccan Coast", "Alboran Sea", "Gibraltar"),
    ("Skagerrak", "Western Baltic", "Copenhagen"),
    ("Western Baltic", "Central Baltic", None),
    ("Central Baltic", "Gulf of Bothnia", None),
    ("Central Baltic", "Gulf of Finland", None),
    ("Alboran Sea", "Balearic Sea", None),
    ("Balearic Sea", "Ligurian Sea", None),
    ("Balearic Sea", "Tyrrhenian Sea", None),
    ("Balearic Sea", "Strait of Sicily", None),
    ("Ligurian Sea", "Tyrrhenian Sea", None),
    ("Tyrrhenian Sea", "Strait of Sicily", None),
    ("Tyrrhenian Sea", "Ionian Sea", "Messina"),
    ("Strait of Sicily", "Ionian Sea", None),
    ("Strait of Sicily", "Gulf of Sidra", None),
    ("Gulf of Sidra", "Ionian Sea", None),
    ("Gulf of Sidra", "Eastern Mediterranean", None),
    ("Ionian Sea", "Adriatic Sea", None),
    ("Ionian Sea", "Aegean Sea", None),
    ("Ionian Sea", "Eastern Mediterranean", None),
    ("Aegean Sea", "Eastern Mediterranean", None),
    ("Aegean Sea", "Sea of Marmara", "Canakkale"),
    ("Sea of Marmara", "Western Black Sea", "Istanbul"),
    ("Western Black Sea", "Eastern Black Sea", None),
    ("Eastern Black Sea", "Sea of Azov", "Kerch"),
    ("Eastern Mediterranean", "Red Sea", "Suez"),
]

# port city -> the zone its harbour hexes belong to, where it touches two.
PORT_ZONE = {
    "Suez": "Red Sea",
    "Port Said": "Eastern Mediterranean",
    "Gibraltar": "Alboran Sea",
    "Copenhagen": "Western Baltic",
    "Istanbul": "Sea of Marmara",
    "Kiel": "Western Baltic",
}

# port city -> list of (second zone, gate city or None)
PORT_LINKS = {
    "Gibraltar": [("Portuguese Coast", None)],
    "Copenhagen": [("Skagerrak", None)],
    "Istanbul": [("Western Black Sea", None)],
    "Kiel": [("Southern North Sea", "Kiel")],
    "Port Said": [("Red Sea", "Suez")],
    "Suez": [("Eastern Mediterranean", "Suez")],
    "Messina": [("Ionian Sea", None)],
}
