"""Navies of 3 September 1939: ships and squadrons in their fleets at their
bases, our own reading of public historical figures.

Scale
-----
- One counter per battleship, battlecruiser or carrier.  Special kinds:
  0 light carrier, 1 escort carrier, 2 fleet carrier, 3 small battleship (the
  old battleships laid down before 1920, the pocket battleships and the
  coastal-defence ships), 4 battlecruiser, 5 super battleship; 11 none (a
  modern battleship).
- A counter is a squadron of 3-4 cruisers (6 heavy, 7 light) or a flotilla
  of about 10 submarines (9 coastal, 10 long range).
- Destroyers are folded into their fleets.  No cargo or amphibious ships at
  the start.
- HP = max HP = "SpecialNavalUnitTypes/HP_<kind>" for a special kind, else
  the type's "MaximumStrengthOfNavalUnits".
Types: 40 carrier, 41 battleship, 42 cruiser, 43 submarine.

Every fleet starts in a port of its own country, the raiders then at sea
included, so the first end of impulse has no sea battle.  Submarine
flotillas sail as raiders (formation 1), every other fleet is regular (0).
A base the map lacks maps to the nearest port of its country: Scapa Flow to
Inverness, Rosyth to Edinburgh, Portland to Portsmouth, Harwich to Hull,
Blyth to Newcastle, Dundee to Edinburgh, Piraeus to Athens, Den Helder to
Amsterdam, Karlskrona to Stockholm, Horten to Oslo.

Fleets: (name, port, formation).  Ships: (name, type, kind, fleet,
commissioned, commander); a ship still building has no fleet and its
commissioning month (year, month), at most a year ahead.
"""

LC, EC, FC, SB, BC, XB = 0, 1, 2, 3, 4, 5
HC, LCR, AC, CS, LS = 6, 7, 8, 9, 10
NONE = 11


def s(name, t, kind, fleet, when=None, commander=None):
    return (name, t, kind, fleet, when, commander)


FLEETS = {}
SHIPS = {}

# United Kingdom: in home waters and the Mediterranean 12 battleships and
# battlecruisers in commission (Queen Elizabeth and Valiant rebuilding), 5
# carriers, about 35 cruisers and 40 submarines; the China, East Indies,
# America and South Atlantic stations are off the map.  Valiant rejoins in
# December; Illustrious, the Didos and the Fijis commission in 1940.
# -> 38 counters on the map, 5 in the pool.
FLEETS["United Kingdom"] = [
    ("Home Fleet", "Inverness", 0),
    ("Northern Patrol", "Edinburgh", 0),
    ("Humber Force", "Hull", 0),
    ("Channel Force", "Portsmouth", 0),
    ("Western Approaches", "Plymouth", 0),
    ("Mediterranean Fleet", "Alexandria", 0),
    ("North Atlantic Command", "Gibraltar", 0),
    ("2nd Submarine Flotilla", "Edinburgh", 1),
    ("6th Submarine Flotilla", "Newcastle", 1),
    ("3rd Submarine Flotilla", "Hull", 1),
    ("5th Submarine Flotilla", "Portsmouth", 1),
    ("1st Submarine Flotilla", "Valletta", 1),
]
SHIPS["United Kingdom"] = [
    s("HMS Nelson", 41, NONE, "Home Fleet"),
    s("HMS Rodney", 41, NONE, "Home Fleet"),
    s("HMS Royal Oak", 41, SB, "Home Fleet"),
    s("HMS Royal Sovereign", 41, SB, "Home Fleet"),
    s("HMS Ramillies", 41, SB, "Home Fleet"),
    s("HMS Hood", 41, BC, "Home Fleet"),
    s("HMS Renown", 41, BC, "Home Fleet"),
    s("HMS Repulse", 41, BC, "Home Fleet"),
    s("HMS Ark Royal", 40, FC, "Home Fleet"),
    s("HMS Furious", 40, FC, "Home Fleet"),
    s("2nd Cruiser Squadron", 42, LCR, "Home Fleet"),
    s("18th Cruiser Squadron", 42, LCR, "Home Fleet"),
    s("1st Cruiser Squadron (Home)", 42, HC, "Home Fleet"),
    s("7th Cruiser Squadron", 42, LCR, "Northern Patrol"),
    s("12th Cruiser Squadron", 42, LCR, "Northern Patrol"),
    s("Humber Cruisers", 42, LCR, "Humber Force"),
    s("HMS Resolution", 41, SB, "Channel Force"),
    s("HMS Revenge", 41, SB, "Channel Force"),
    s("Channel Cruisers", 42, LCR, "Channel Force"),
    s("HMS Courageous", 40, FC, "Western Approaches"),
    s("HMS Hermes", 40, LC, "Western Approaches"),
    s("Western Approaches Cruisers", 42, LCR, "Western Approaches"),
    s("HMS Warspite", 41, SB, "Mediterranean Fleet", commander="Andrew Cunningham"),
    s("HMS Barham", 41, SB, "Mediterranean Fleet"),
    s("HMS Malaya", 41, SB, "Mediterranean Fleet"),
    s("HMS Glorious", 40, FC, "Mediterranean Fleet"),
    s("1st Cruiser Squadron", 42, HC, "Mediterranean Fleet"),
    s("3rd Cruiser Squadron", 42, LCR, "Mediterranean Fleet"),
    s("7th Cruiser Squadron (Mediterranean)", 42, LCR, "Mediterranean Fleet"),
    s("Mediterranean AA Cruisers", 42, LCR, "Mediterranean Fleet"),
    s("13th Cruiser Squadron", 42, LCR, "North Atlantic Command"),
    s("Gibraltar Heavy Cruisers", 42, HC, "North Atlantic Command"),
    s("2nd Flotilla (T class)", 43, LS, "2nd Submarine Flotilla"),
    s("2nd Flotilla (O class)", 43, LS, "2nd Submarine Flotilla"),
    s("6th Flotilla (S class)", 43, CS, "6th Submarine Flotilla"),
    s("3rd Flotilla (H class)", 43, CS, "3rd Submarine Flotilla"),
    s("5th Flotilla", 43, CS, "5th Submarine Flotilla"),
    s("1st Flotilla (P and R class)", 43, LS, "1st Submarine Flotilla"),
    s("HMS Valiant", 41, SB, None, (1939, 12)),
    s("HMS Illustrious", 40, FC, None, (1940, 5)),
    s("Dido Class Cruisers", 42, LCR, None, (1940, 7)),
    s("Fiji Class Cruisers", 42, LCR, None, (1940, 8)),
    s("U Class Submarines", 43, CS, None, (1940, 6)),
]

# France: 7 battleships and battlecruisers, the carrier Bearn, 7 heavy and
# 11 light cruisers, about 75 submarines; the Force de Raid at Brest, the
# old battleships at Brest and Toulon.  Richelieu commissions in June 1940.
# -> 23 counters, 2 in the pool.
FLEETS["France"] = [
    ("Force de Raid", "Brest", 0),
    ("2nd Squadron", "Brest", 0),
    ("1st Squadron", "Toulon", 0),
    ("Bizerte Squadron", "Bizerte", 0),
    ("Brest Submarines", "Brest", 1),
    ("Toulon Submarines", "Toulon", 1),
    ("Bizerte Submarines", "Bizerte", 1),
    ("Oran Submarines", "Oran", 1),
    ("Cherbourg Submarines", "Cherbourg", 1),
]
SHIPS["France"] = [
    s("Dunkerque", 41, BC, "Force de Raid"),
    s("Strasbourg", 41, BC, "Force de Raid"),
    s("4th Cruiser Division", 42, LCR, "Force de Raid"),
    s("Bearn", 40, LC, "2nd Squadron"),
    s("Courbet", 41, SB, "2nd Squadron"),
    s("Paris", 41, SB, "2nd Squadron"),
    s("Bretagne", 41, SB, "1st Squadron"),
    s("Provence", 41, SB, "1st Squadron"),
    s("Lorraine", 41, SB, "1st Squadron"),
    s("1st Cruiser Division", 42, HC, "1st Squadron"),
    s("3rd Cruiser Division", 42, HC, "1st Squadron"),
    s("3rd Light Cruiser Division", 42, LCR, "1st Squadron"),
    s("2nd Cruiser Division", 42, HC, "Bizerte Squadron"),
    s("Colonial Cruisers", 42, LCR, "Bizerte Squadron"),
    s("Brest Submarine Flotilla I", 43, LS, "Brest Submarines"),
    s("Brest Submarine Flotilla II", 43, LS, "Brest Submarines"),
    s("Brest Submarine Flotilla III", 43, CS, "Brest Submarines"),
    s("Toulon Submarine Flotilla I", 43, LS, "Toulon Submarines"),
    s("Toulon Submarine Flotilla II", 43, CS, "Toulon Submarines"),
    s("Bizerte Submarine Flotilla I", 43, CS, "Bizerte Submarines"),
    s("Bizerte Submarine Flotilla II", 43, LS, "Bizerte Submarines"),
    s("Oran Submarine Flotilla", 43, CS, "Oran Submarines"),
    s("Cherbourg Submarine Flotilla", 43, CS, "Cherbourg Submarines"),
    s("Richelieu", 41, NONE, None, (1940, 6)),
    s("Submarines of 1940", 43, LS, None, (1940, 3)),
]

# Poland: the destroyers sailed for Britain on 30 August (folded away); the
# 5 submarines at Gdynia.
FLEETS["Poland"] = [("Submarine Division", "Gdynia", 1)]
SHIPS["Poland"] = [s("Polish Submarine Division", 43, CS, "Submarine Division")]

# Germany: 2 battlecruisers, 3 pocket battleships, 2 old battleships, 1 heavy
# and 6 light cruisers, 57 U-boats (about 20 ocean-going).  Graf Spee and
# Deutschland were at sea as raiders; they start in port.  Blucher and Prinz
# Eugen are folded into the Hipper squadron; Bismarck commissions in August
# 1940.  -> 14 counters, 1 in the pool.
FLEETS["Germany"] = [
    ("Battle Group", "Wilhelmshaven", 0),
    ("Panzerschiff Group", "Wilhelmshaven", 0),
    ("Baltic Forces", "Kiel", 0),
    ("U-boats West", "Wilhelmshaven", 1),
    ("U-boats Baltic", "Kiel", 1),
]
SHIPS["Germany"] = [
    s("Scharnhorst", 41, BC, "Battle Group"),
    s("Gneisenau", 41, BC, "Battle Group"),
    s("Admiral Hipper Squadron", 42, HC, "Battle Group"),
    s("Scouting Forces", 42, LCR, "Battle Group"),
    s("Deutschland", 41, SB, "Panzerschiff Group"),
    s("Admiral Graf Spee", 41, SB, "Panzerschiff Group"),
    s("Admiral Scheer", 41, SB, "Panzerschiff Group"),
    s("Schleswig-Holstein", 41, SB, "Baltic Forces"),
    s("Schlesien", 41, SB, "Baltic Forces"),
    s("Baltic Cruisers", 42, LCR, "Baltic Forces"),
    s("U-Flottille Saltzwedel", 43, LS, "U-boats West", commander="Karl Doenitz"),
    s("U-Flottille Emsmann", 43, CS, "U-boats West"),
    s("U-Flottille Wegener", 43, LS, "U-boats Baltic"),
    s("U-Flottille Weddigen", 43, CS, "U-boats Baltic"),
    s("Bismarck", 41, XB, None, (1940, 9)),
]

# Soviet Union: 3 old battleships, 6 cruisers, about 160 submarines of which
# 70 in the Baltic, 45 in the Black Sea, 15 in the north (the Pacific is off
# the map).  Voroshilov commissions in June 1940.
FLEETS["Soviet Union"] = [
    ("Red Banner Baltic Fleet", "Leningrad", 0),
    ("Black Sea Fleet", "Sevastopol", 0),
    ("Baltic Submarine Brigades", "Leningrad", 1),
    ("Black Sea Submarine Brigades", "Sevastopol", 1),
    ("Northern Fleet", "Murmansk", 1),
]
SHIPS["Soviet Union"] = [
    s("Marat", 41, SB, "Red Banner Baltic Fleet"),
    s("Oktyabrskaya Revolutsiya", 41, SB, "Red Banner Baltic Fleet"),
    s("Baltic Cruiser Brigade", 42, LCR, "Red Banner Baltic Fleet"),
    s("Parizhskaya Kommuna", 41, SB, "Black Sea Fleet"),
    s("Black Sea Cruiser Brigade", 42, LCR, "Black Sea Fleet"),
    s("1st Baltic Submarine Brigade", 43, CS, "Baltic Submarine Brigades"),
    s("2nd Baltic Submarine Brigade", 43, CS, "Baltic Submarine Brigades"),
    s("3rd Baltic Submarine Brigade", 43, CS, "Baltic Submarine Brigades"),
    s("4th Baltic Submarine Brigade", 43, LS, "Baltic Submarine Brigades"),
    s("5th Baltic Submarine Brigade", 43, CS, "Baltic Submarine Brigades"),
    s("6th Baltic Submarine Brigade", 43, CS, "Baltic Submarine Brigades"),
    s("1st Black Sea Submarine Brigade", 43, CS, "Black Sea Submarine Brigades"),
    s("2nd Black Sea Submarine Brigade", 43, CS, "Black Sea Submarine Brigades"),
    s("3rd Black Sea Submarine Brigade", 43, LS, "Black Sea Submarine Brigades"),
    s("4th Black Sea Submarine Brigade", 43, CS, "Black Sea Submarine Brigades"),
    s("Northern Submarine Brigade", 43, LS, "Northern Fleet"),
    s("Northern Coastal Submarines", 43, CS, "Northern Fleet"),
    s("Voroshilov", 42, LCR, None, (1940, 6)),
    s("Baltic Submarines of 1940", 43, CS, None, (1940, 3)),
    s("Black Sea Submarines of 1940", 43, CS, None, (1940, 6)),
]

# Italy: non-belligerent; 2 modernised old battleships in commission (Duilio
# and Doria rebuilding), 7 heavy and 12 light cruisers, about 105
# submarines.  Littorio and Vittorio Veneto commission in spring 1940, Duilio
# in July; Doria only in October 1940, beyond a year.  -> 20 counters, 5 in
# the pool.
FLEETS["Italy"] = [
    ("1st Squadron", "Taranto", 0),
    ("2nd Squadron", "La Spezia", 0),
    ("Naples Division", "Naples", 0),
    ("Taranto Submarines", "Taranto", 1),
    ("La Spezia Submarines", "La Spezia", 1),
    ("Naples Submarines", "Naples", 1),
    ("Messina Submarines", "Messina", 1),
    ("Cagliari Submarines", "Cagliari", 1),
    ("Dodecanese Submarines", "Rhodes", 1),
    ("Tripoli Submarines", "Tripoli", 1),
]
SHIPS["Italy"] = [
    s("Conte di Cavour", 41, SB, "1st Squadron"),
    s("Giulio Cesare", 41, SB, "1st Squadron"),
    s("1st Cruiser Division", 42, HC, "1st Squadron"),
    s("8th Cruiser Division", 42, LCR, "1st Squadron"),
    s("3rd Cruiser Division", 42, HC, "2nd Squadron"),
    s("7th Cruiser Division", 42, LCR, "2nd Squadron"),
    s("4th Cruiser Division", 42, LCR, "2nd Squadron"),
    s("2nd Cruiser Division", 42, LCR, "Naples Division"),
    s("Colonial Cruisers", 42, LCR, "Naples Division"),
    s("Taranto Submarine Group I", 43, LS, "Taranto Submarines"),
    s("Taranto Submarine Group II", 43, CS, "Taranto Submarines"),
    s("La Spezia Submarine Group I", 43, LS, "La Spezia Submarines"),
    s("La Spezia Submarine Group II", 43, CS, "La Spezia Submarines"),
    s("Naples Submarine Group I", 43, LS, "Naples Submarines"),
    s("Naples Submarine Group II", 43, CS, "Naples Submarines"),
    s("Messina Submarine Group", 43, CS, "Messina Submarines"),
    s("Cagliari Submarine Group", 43, CS, "Cagliari Submarines"),
    s("Leros Submarine Group", 43, CS, "Dodecanese Submarines"),
    s("Tripoli Submarine Group", 43, CS, "Tripoli Submarines"),
    s("Brindisi Submarine Group", 43, CS, "Taranto Submarines"),
    s("Littorio", 41, NONE, None, (1940, 5)),
    s("Vittorio Veneto", 41, NONE, None, (1940, 5)),
    s("Caio Duilio", 41, SB, None, (1940, 7)),
    s("Marcello Class Submarines", 43, LS, None, (1940, 2)),
    s("Marconi Class Submarines", 43, LS, None, (1940, 6)),
]

# Spain: the cruisers of the Civil War, a few submarines.
FLEETS["Spain"] = [("Cruiser Division", "Ferrol", 0), ("Cartagena Base", "Cartagena", 0),
                   ("Spanish Submarines", "Cartagena", 1)]
SHIPS["Spain"] = [
    s("Canarias Division", 42, HC, "Cruiser Division"),
    s("Cervera Division", 42, LCR, "Cartagena Base"),
    s("Spanish Submarine Flotilla", 43, CS, "Spanish Submarines"),
]

# The Netherlands: the cruisers of the East Indies are off the map; at home
# Tromp and Sumatra and the O-class submarines.
FLEETS["Netherlands"] = [("Home Squadron", "Amsterdam", 0), ("Dutch Submarines", "Amsterdam", 1)]
SHIPS["Netherlands"] = [
    s("Tromp Group", 42, LCR, "Home Squadron"),
    s("Dutch Submarine Division", 43, CS, "Dutch Submarines"),
]

# Denmark: the coastal-defence ship Niels Juel with Peder Skram.
FLEETS["Denmark"] = [("Danish Squadron", "Copenhagen", 0)]
SHIPS["Denmark"] = [s("Niels Juel", 41, SB, "Danish Squadron")]

# Norway: the coastal-defence ships Eidsvold and Norge (Tordenskjold and
# Harald Haarfagre folded in), and the B-class submarines.
FLEETS["Norway"] = [("Norwegian Squadron", "Bergen", 0), ("Norwegian Submarines", "Kristiansand", 1)]
SHIPS["Norway"] = [
    s("Eidsvold", 41, SB, "Norwegian Squadron"),
    s("Norge", 41, SB, "Norwegian Squadron"),
    s("Norwegian Submarine Division", 43, CS, "Norwegian Submarines"),
]

# Sweden: 3 Sverige-class coastal-defence ships, the cruiser Gotland with
# Fylgia, about 15 submarines.
FLEETS["Sweden"] = [("Coastal Fleet", "Stockholm", 0), ("Swedish Submarines", "Stockholm", 1)]
SHIPS["Sweden"] = [
    s("Sverige", 41, SB, "Coastal Fleet"),
    s("Gustaf V", 41, SB, "Coastal Fleet"),
    s("Drottning Victoria", 41, SB, "Coastal Fleet"),
    s("Gotland Group", 42, LCR, "Coastal Fleet"),
    s("Swedish Submarine Flotilla", 43, CS, "Swedish Submarines"),
]

# Finland: the coastal-defence ships Vainamoinen and Ilmarinen.
FLEETS["Finland"] = [("Finnish Coastal Fleet", "Helsinki", 0)]
SHIPS["Finland"] = [
    s("Vainamoinen", 41, SB, "Finnish Coastal Fleet"),
    s("Ilmarinen", 41, SB, "Finnish Coastal Fleet"),
]

# Yugoslavia: the cruiser Dalmacija and 4 submarines.
FLEETS["Yugoslavia"] = [("Yugoslav Squadron", "Split", 0), ("Yugoslav Submarines", "Split", 1)]
SHIPS["Yugoslavia"] = [
    s("Dalmacija Group", 42, LCR, "Yugoslav Squadron"),
    s("Yugoslav Submarine Division", 43, CS, "Yugoslav Submarines"),
]

# Greece: the armoured cruiser Averof with Helle, 6 submarines.
FLEETS["Greece"] = [("Greek Squadron", "Athens", 0), ("Greek Submarines", "Athens", 1)]
SHIPS["Greece"] = [
    s("Averof Group", 42, LCR, "Greek Squadron"),
    s("Greek Submarine Division", 43, CS, "Greek Submarines"),
]

# Turkey: the battlecruiser Yavuz, 2 old cruisers, about 10 submarines.
FLEETS["Turkey"] = [("Turkish Fleet", "Istanbul", 0), ("Turkish Submarines", "Istanbul", 1)]
SHIPS["Turkey"] = [
    s("Yavuz", 41, BC, "Turkish Fleet"),
    s("Hamidiye Group", 42, LCR, "Turkish Fleet"),
    s("Turkish Submarine Flotilla", 43, CS, "Turkish Submarines"),
]
