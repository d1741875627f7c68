"""The computer players' parameters of the bundled scenario ("ai_data.csv").

One block per country, in country ID order, with the defaults every country
gets when it is built; the file holds only what the game's writer gives for
them. A country plays differently from the defaults only through an entry
of DEPARTURES: its key (as in countries.py), the parameter as the file names
it, the value (a number, a list for the fixed arrays and the lists, as the
file lists them), and the reason.

The pieces of the computer opponent that read a parameter fill it here.
"""

from sources import seas

# Sea zones are numbered from 1 in the order of seas.ZONES.
_ZONE_IDS = {zone[0]: i + 1 for i, zone in enumerate(seas.ZONES)}


def _patrols(*names):
    """SeaZonesToPatrol as the file lists it: zone ID and value (0, regular
    fleets) for each named zone."""
    out = []
    for name in names:
        out += [_ZONE_IDS[name], 0]
    return out


# The defaults, in the order of the file's lines. Lists of cities, targets,
# zones, countries and purchases are empty by default and not written then.
DEFAULTS = {
    "MakesSeaInvasions": 0,
    "MaxNumberOfFrontsForSeaInvasion": 2,
    "DoNotAttackCities": [],
    "FortLevelToHoldAtAllCost": 5,
    "ExtraCitiesToGarrison": [],
    "CurrentTargets": [],
    "ObligatorySeaInvasionTargets": [],
    "SeaZonesToPatrol": [],
    "DesiredLandForcesStructure": [10, 20, 30, 20, 10],
    "DesiredTechLevels": [1, 1, 1, 1, 1, 1, 0],
    "DesiredStrategicMovementPoints": 0,
    "NewUnitPurchasePreferences": [10, 10, 5, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0],
    "CurrentSeaInvasionTarget": -1,
    "MultipleSideAttackPreferences": [5, 3, 4],
    "OneSideAttackPreferences": [4, 2, 2],
    "AllianceEntryPolicy": 0,
    "CountriesToPress": [],
    "TransportsUnitsToFrontsBySea": 0,
    "PurchaseQueue": [],
    # land type, price, air type, price, naval type, price (99, -1: none)
    "NewUnitPurchaseData": [99, -1.0, 99, -1.0, 99, -1.0],
    "MinRatioToPatchFront": 2.5,
    "MaxUnitCountOnFront": 15,
    "MaxCoveringUnitDistance": 3,
    "MaxSafeMoveCost": 5,
    # per cent in the file (the game keeps the fractions)
    "ShoreBombardmentSingleUse": [100.0, 100.0],
    "CarrierTargetsPriorities": [90, 80, 70, 60, 50, 40, 30, 20, 10],
    "DoNotAttackCitiesMode": 0,
    "SeaZoneToPatrolEnemyBomberMaxValue": 90.0,
    "MaxPPPerUnitInInitialReinforcement": 60.0,
    "SafeDistanceMultiplierForAirUnitWithdraw": 0.7,
    "CoastDefense_ChanceForPatrolWhenEnemyShipPresent": [75, 75, 75, 75, 100, 100],
    "OverrideNavalSupremacy": 0,
}

# (country key, parameter, value, reason); lists of cities give each city's
# hex column and row.
DEPARTURES = []

# Purchases, research goals and strategic movement of the major powers; the
# alliance entry of the neutrals and the pressure put on them. Purchase
# weights run over land types 0-6, air types 20-22 and naval types 40-43.
# Germany's research goal and strategic movement come from its events.
DEPARTURES += [
    ("United Kingdom", "NewUnitPurchasePreferences", [10, 6, 3, 0, 3, 1, 0, 5, 2, 2, 1, 1, 1, 0],
     "an island power with the Commonwealth behind it: the navy and the air force kept strong, and an army "
     "that grew with the Indian, Australian, New Zealand, South African and Canadian divisions to fight in "
     "Africa and Italy"),
    ("United Kingdom", "DesiredTechLevels", [1, 1, 1, 3, 1, 3, 0],
     "radar, fighters and the fleet kept ahead; the money of 1939-40 went into the army's expansion "
     "(the Territorial Army doubled in 1939, some 27 divisions at home by September 1940), not into "
     "better guns, tanks and submarines"),
    ("United Kingdom", "DesiredStrategicMovementPoints", 8,
     "the railways carry the home army to the ports"),
    ("United Kingdom", "CountriesToPress", [28, 27],
     "the Anglo-Turkish treaty of October 1939 and the guarantee to Greece"),
    ("France", "NewUnitPurchasePreferences", [12, 8, 3, 0, 3, 0, 0, 3, 2, 0, 0, 0, 1, 0],
     "a mass infantry army behind the Maginot line, few armoured divisions"),
    ("France", "DesiredTechLevels", [2, 2, 1, 2, 1, 2, 0],
     "artillery and the navy kept at their level; the air force rearms late"),
    ("France", "DesiredStrategicMovementPoints", 8,
     "the dense railway net moves the reserves along the front"),
    ("Germany", "NewUnitPurchasePreferences", [8, 4, 4, 2, 5, 2, 1, 4, 4, 1, 0, 0, 0, 3],
     "panzer and motorised divisions with dive bombers; the navy builds U-boats"),
    ("Germany", "DesiredLandForcesStructure", [5, 15, 30, 30, 20],
     "a trained army: most divisions of the middle and upper levels"),
    ("Germany", "CountriesToPress", [23, 24, 25, 26],
     "Hungary, Romania, Bulgaria and Yugoslavia were pressed into the Tripartite Pact in 1940 and 1941"),
    ("Soviet Union", "NewUnitPurchasePreferences", [14, 10, 2, 1, 3, 1, 1, 3, 3, 0, 0, 0, 0, 1],
     "masses of rifle divisions; armour and aircraft in numbers, a coastal navy"),
    ("Soviet Union", "DesiredLandForcesStructure", [30, 30, 20, 15, 5],
     "a large army of poorly trained divisions after the purges"),
    ("Soviet Union", "DesiredTechLevels", [2, 2, 1, 2, 1, 1, 0],
     "artillery and tanks first"),
    ("Soviet Union", "DesiredStrategicMovementPoints", 10,
     "the distances of Russia ask for the railways"),
    ("Soviet Union", "CountriesToPress", [19, 20, 21, 24],
     "the Baltic states in 1939 and 1940, and Romania over Bessarabia in June 1940"),
    ("Italy", "NewUnitPurchasePreferences", [10, 5, 2, 0, 2, 0, 0, 3, 2, 1, 0, 0, 1, 2],
     "an infantry army with a large air force and a Mediterranean fleet"),
    ("Italy", "DesiredTechLevels", [2, 1, 1, 2, 2, 2, 0],
     "the navy and the air force kept modern, the army less so"),
    ("Italy", "DesiredStrategicMovementPoints", 6,
     "the peninsula's railways to the ports"),
    ("Italy", "AllianceEntryPolicy", 1,
     "bound to Germany by the Pact of Steel, Italy went to war in June 1940"),
    ("Italy", "CountriesToPress", [27, 26],
     "the ultimatum to Greece and the claims on Yugoslavia"),
    ("Hungary", "AllianceEntryPolicy", 1,
     "revisionist Hungary joined the Tripartite Pact in November 1940"),
    ("Bulgaria", "AllianceEntryPolicy", 1,
     "Bulgaria joined the Tripartite Pact in March 1941 for a share of Greece and Yugoslavia"),
]

# Sea zones to patrol and sea transport to the fronts.
DEPARTURES += [
    ("United Kingdom", "SeaZonesToPatrol",
     _patrols("English Channel", "Southern North Sea", "Northern North Sea", "Western Approaches", "Irish Sea",
              "Western Baltic", "Eastern Mediterranean"),
     "the Home Fleet keeps its home waters and the North Sea, and shows itself in the Baltic approaches and the "
     "Eastern Mediterranean"),
    ("Germany", "SeaZonesToPatrol",
     _patrols("Southern North Sea", "Skagerrak", "Western Baltic", "Central Baltic"),
     "the fleet holds the German Bight and the Baltic"),
    ("France", "SeaZonesToPatrol",
     _patrols("English Channel", "Bay of Biscay", "Balearic Sea", "Ligurian Sea"),
     "the fleet covers the Atlantic coast and the route to North Africa"),
    ("Italy", "SeaZonesToPatrol",
     _patrols("Tyrrhenian Sea", "Strait of Sicily", "Ionian Sea", "Adriatic Sea"),
     "the fleet holds the central Mediterranean"),
    ("Soviet Union", "SeaZonesToPatrol",
     _patrols("Gulf of Finland", "Western Black Sea"),
     "the fleets stay in their home waters"),
    ("Italy", "TransportsUnitsToFrontsBySea", 1,
     "Italy's fronts in Africa and the Balkans are reached by sea"),
    ("United Kingdom", "TransportsUnitsToFrontsBySea", 1,
     "the army in Egypt and the Middle East was sent out and kept by sea, round the Cape or through the "
     "Mediterranean"),
]

# Sea invasions, and cities garrisoned whoever holds them.
DEPARTURES += [
    ("Germany", "MakesSeaInvasions", 1,
     "plans landings across the Baltic and the North Sea once Norway is no longer its current target"),
    ("United Kingdom", "MakesSeaInvasions", 1, "returns to the continent by sea"),
    ("United Kingdom", "MaxNumberOfFrontsForSeaInvasion", 3,
     "landed in North Africa while the Eighth Army fought in Egypt, and in Italy while it fought in Sicily"),
    ("Germany", "ExtraCitiesToGarrison", [42, 34, 38, 31],
     "Berlin and Hamburg keep a garrison whoever holds them"),
    ("United Kingdom", "ExtraCitiesToGarrison", [25, 34, 23, 29, 23, 34],
     "London, Liverpool and Portsmouth keep a garrison whoever holds them"),
]
