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

# (country key, parameter, value, reason)
DEPARTURES = [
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
]
