"""Borders of 1 September 1939.

Every land hex takes the country of its centre: first the hand-drawn areas in
OVERRIDES (the first that contains the point and whose modern outline matches
wins), then the modern outline (gmt-dcw) through MODERN.  Areas are lon/lat
rings; they may spill over into land that belongs to the same country anyway,
because each is limited to the modern outlines it lists.
"""

# Modern country code -> country key of 1939.
MODERN = {
    "GB": "United Kingdom", "IM": "United Kingdom", "GG": "United Kingdom",
    "JE": "United Kingdom", "GI": "United Kingdom", "MT": "United Kingdom",
    "CY": "United Kingdom", "EG": "United Kingdom", "IL": "United Kingdom",
    "PS": "United Kingdom", "JO": "United Kingdom", "KW": "United Kingdom",
    "IE": "Ireland",
    "FR": "France", "MC": "France", "DZ": "France", "TN": "France",
    "MA": "France", "SY": "France", "LB": "France",
    "BE": "Belgium", "NL": "Netherlands", "LU": "Luxembourg",
    "DE": "Germany", "AT": "Germany", "CZ": "Germany",
    "PL": "Poland",
    "LT": "Lithuania", "LV": "Latvia", "EE": "Estonia",
    "FI": "Finland", "AX": "Finland",
    "SE": "Sweden", "NO": "Norway", "SJ": "Norway",
    "DK": "Denmark", "FO": "Denmark", "IS": "Iceland",
    "ES": "Spain", "AD": "Spain", "EH": "Spain",
    "PT": "Portugal",
    "IT": "Italy", "SM": "Italy", "VA": "Italy", "AL": "Italy", "LY": "Italy",
    "CH": "Switzerland", "LI": "Switzerland",
    "SI": "Yugoslavia", "HR": "Yugoslavia", "BA": "Yugoslavia",
    "RS": "Yugoslavia", "ME": "Yugoslavia", "XK": "Yugoslavia",
    "MK": "Yugoslavia",
    "GR": "Greece", "BG": "Bulgaria", "RO": "Romania", "HU": "Hungary",
    "SK": "Slovakia",
    "RU": "Soviet Union", "BY": "Soviet Union", "UA": "Soviet Union",
    "MD": "Soviet Union", "GE": "Soviet Union", "AM": "Soviet Union",
    "AZ": "Soviet Union", "KZ": "Soviet Union", "TM": "Soviet Union",
    "UZ": "Soviet Union",
    "TR": "Turkey", "IQ": "Iraq", "IR": "Iran", "SA": "Saudi Arabia",
}

# (name, country, modern codes it may take from, ring of lon/lat points)
OVERRIDES = [
    ("Danzig and East Prussia", "Germany", ["PL", "RU", "LT"], [
        (18.45, 55.2), (18.55, 54.45), (18.75, 54.2), (18.9, 53.9), (19.2, 53.6),
        (19.8, 53.4), (20.6, 53.15), (21.6, 53.35), (22.1, 53.55), (22.5, 53.9),
        (22.8, 54.35), (22.9, 54.85), (22.4, 55.1), (21.9, 55.6), (21.3, 56.0),
        (20.5, 56.0)]),
    ("Pomerania and Silesia", "Germany", ["PL"], [
        (13.5, 54.7), (17.9, 55.0), (17.8, 54.4), (17.7, 54.0), (17.2, 53.55),
        (16.9, 53.3), (16.5, 53.0), (16.0, 52.9), (15.8, 52.5), (15.9, 52.2),
        (16.2, 52.0), (16.4, 51.75), (17.0, 51.5), (17.6, 51.25), (18.0, 51.1),
        (18.3, 50.9), (18.6, 50.6), (18.85, 50.38), (18.9, 50.3), (18.7, 50.15),
        (18.3, 49.95), (13.5, 49.95)]),
    ("Eastern Poland", "Poland", ["BY", "UA", "LT"], [
        (22.5, 49.0), (22.7, 54.0), (23.5, 54.15), (24.3, 54.4), (24.9, 54.9),
        (25.6, 55.3), (26.6, 55.75), (27.7, 55.8), (27.6, 55.0), (27.1, 54.3),
        (27.1, 53.6), (27.4, 53.0), (28.1, 52.3), (27.9, 51.6), (27.3, 51.0),
        (27.3, 50.6), (26.7, 50.05), (26.15, 49.5), (26.3, 48.6), (25.2, 48.1),
        (24.6, 47.95), (23.0, 48.2)]),
    ("Bessarabia and Northern Bukovina", "Romania", ["MD", "UA"], [
        (24.6, 47.95), (25.3, 48.1), (26.4, 48.5), (27.8, 48.5), (28.3, 48.2),
        (29.0, 47.8), (29.15, 47.3), (29.5, 46.85), (29.9, 46.5), (30.3, 46.1),
        (30.9, 45.9), (30.8, 45.1), (28.2, 45.35), (26.0, 47.0)]),
    ("Southern Dobruja", "Romania", ["BG"], [
        (26.4, 44.2), (28.9, 44.0), (28.9, 43.4), (28.0, 43.35), (27.2, 43.65),
        (26.4, 43.95)]),
    ("Southern Slovakia and Carpathian Ruthenia", "Hungary", ["SK", "UA"], [
        (17.2, 47.75), (17.6, 48.0), (18.3, 48.1), (18.9, 48.25), (19.6, 48.35),
        (20.4, 48.7), (21.2, 48.8), (22.1, 48.85), (22.6, 49.1), (23.6, 48.95),
        (24.6, 48.4), (24.9, 47.75), (23.2, 47.95), (22.4, 48.1), (22.1, 47.6),
        (17.2, 47.6)]),
    ("Karelian Isthmus and Ladoga Karelia", "Finland", ["RU"], [
        (27.6, 60.3), (29.95, 60.12), (31.0, 60.5), (32.0, 61.0), (32.6, 61.6),
        (32.7, 62.3), (31.5, 63.0), (30.8, 63.5), (29.5, 63.5), (28.5, 61.0)]),
    ("Petsamo", "Finland", ["RU"], [
        (28.5, 68.9), (30.9, 68.9), (32.0, 69.55), (32.1, 69.95), (30.8, 70.0),
        (29.5, 69.3)]),
    ("Spanish Morocco", "Spain", ["MA"], [
        (-6.4, 35.95), (-5.3, 36.0), (-1.9, 35.25), (-2.2, 34.8), (-4.0, 34.85),
        (-5.5, 34.85), (-6.4, 35.0)]),
    ("Istria and Fiume", "Italy", ["HR", "SI"], [
        (13.4, 45.75), (14.3, 45.75), (14.6, 45.35), (14.1, 44.8), (13.5, 44.8)]),
    ("Dodecanese", "Italy", ["GR"], [
        (26.2, 37.6), (27.4, 37.6), (28.4, 36.6), (28.4, 35.8), (27.0, 35.8),
        (26.2, 36.5)]),
]

# Single places whose hex goes to a country whatever the outlines say
# (lon, lat, country): small holdings a hex would otherwise swallow.
PLACES = [
    (-5.35, 36.14, "United Kingdom"),   # Gibraltar
    (18.53, 54.52, "Poland"),           # Gdynia
    (14.45, 35.9, "United Kingdom"),    # Malta
    (6.13, 49.61, "Luxembourg"),
    (3.06, 50.63, "France"),            # Lille
    (18.65, 54.35, "Germany"),          # Danzig
    (-6.77, 62.01, "Denmark"),          # Faroe Islands
    (28.0, 36.2, "Italy"),              # Rhodes
    (27.91, 43.21, "Bulgaria"),         # Varna
    (20.15, 46.25, "Hungary"),          # Szeged
]

# Hexes given to a country by position on the grid: (column, row, country).
HEXES = [
    (48, 31, "Poland"),                 # Gdynia and the coast of the corridor
]
