"""The computer players' parameters of the bundled scenario ("ai_data.csv").

One block per country, in country ID order, with the defaults every country
gets when it is built; the file holds only what the game's writer gives for
them. A country plays differently from the defaults only through an entry
of DEPARTURES: its key (as in countries.py), the parameter as the file names
it, the value (a number, a list for the fixed arrays and the lists, as the
file lists them), and the reason.

The pieces of the computer opponent that read a parameter fill it here.
"""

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
DEPARTURES = [
    ("Germany", "MakesSeaInvasions", 1,
     "plans landings across the Baltic and the North Sea once Norway is no longer its current target"),
    ("United Kingdom", "MakesSeaInvasions", 1, "returns to the continent by sea"),
    ("Germany", "ExtraCitiesToGarrison", [42, 34, 38, 31],
     "Berlin and Hamburg keep a garrison whoever holds them"),
    ("United Kingdom", "ExtraCitiesToGarrison", [25, 34, 23, 29, 23, 34],
     "London, Liverpool and Portsmouth keep a garrison whoever holds them"),
]
