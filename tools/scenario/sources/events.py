"""Scripted events of the scenario, 1939 to 1945.

Each event belongs to a country, fires at most once (its flag, the flag with
the event's own ID, is 0 until it fires; option n sets it to n, so that later
events can ask which option was taken), may wait for a date range and a
condition, and offers options, each a list of effects.  Visible events of a
human player's country show the event dialog; the computer picks an option
by the chanceAI weights.

Names stand for the numbers the game reads: C("Germany") is the country's
ID, City("Paris") the two coordinates of the city's hex, Sea("Barents Sea")
the sea-graph node of a sea zone or of a port city, Ship("HMS Hood") the
unit ID of a ship of the order of battle, Commander("Georgy Zhukov") the ID
of a commander.  Hex(x, y) is a hex given by its
coordinates.  Region(...) gives one "HexStripe" effect per column run of a
country's land inside a rectangle (checked against the map when the files
are written).

Unit types: 0 infantry division, 1 infantry corps, 2 motorised division,
3 motorised corps, 4 armoured division, 5 armoured corps, 6 airborne;
20 fighters, 21 tactical bombers, 22 strategic bombers; 40 carrier,
41 battleship, 42 cruisers, 43 submarines, 44 transport, 45 landing ship.
A land unit's strength is on the order of battle's scale: 100 is a full
formation (an air unit's 10).  Alliances: 1 Allies, 2 Axis, 3 Comintern.  Technologies: 0 artillery,
1 tanks, 2 land doctrine, 3 aircraft, 4 submarines, 5 navy, 6 nuclear.
"""


class C(str):
    """A country by its name."""


class City(str):
    """A city's hex by the city's name (two parameters)."""


class Sea(str):
    """A sea-graph node by the name of its sea zone or port city."""


class Ship(str):
    """A ship of the order of battle by its name (its unit ID)."""


class Commander(str):
    """A commander of commanders.csv by name (the commander's ID)."""


class Hex(tuple):
    """A hex by its coordinates (two parameters)."""

    def __new__(cls, x, y):
        return tuple.__new__(cls, (x, y))


class Region:
    """The hexes of `owner` inside columns x0..x1 and rows y0..y1, handed to
    `to` by one stripe effect per column run."""

    def __init__(self, method, owner, to, x0, x1, y0, y1):
        self.method, self.owner, self.to = method, owner, to
        self.x0, self.x1, self.y0, self.y1 = x0, x1, y0, y1


def fx(method, *params, s=()):
    """An effect: the method, its numeric parameters, its texts."""
    return ("effect", method, params, tuple(s))


def cmp(method, *params, op="equals", value=1):
    """A comparison of a condition method's value with a constant."""
    return ("expression", method, params, op, value)


def AND(*items):
    return ("and", items)


def OR(*items):
    return ("or", items)


def option(title, chance, *effects, tooltip=""):
    return {"title": title, "chance": chance, "effects": list(effects), "tooltip": tooltip}


def event(eid, country, title, description, options, begin=None, end=None, when=None, visible=0, once=None,
          guard=True):
    """`guard`: the event's flag keeps it from firing twice (see above).
    `once`: 1 examines the event at most once per event check, 2 at most once
    per impulse (its two checks, at the dummy country's turn and at the end
    of the impulse, count as one); by default a guarded event 1 and a
    repeating one 2, so that it acts and draws its chance once an impulse."""
    if once is None:
        once = 1 if guard else 2
    return {"id": eid, "country": country, "title": title, "description": description, "options": options,
            "begin": begin, "end": end, "when": when, "visible": visible, "once": once, "guard": guard}


def at_war(a, b):
    return cmp("Country.HasWarWithCountry", C(a), C(b))


def at_peace(a, b):
    return cmp("Country.HasWarWithCountry", C(a), C(b), value=0)


def held_by_alliance(city, alliance):
    return cmp("Hex.ControlledByAliance", City(city), alliance)


def flag_is(eid, value):
    return cmp("Flag.GetValue", eid, value=value)


def inactive(country):
    return cmp("Country.IsActive", C(country), value=0)


def deployed_against(country, target, hexes, per_cent):
    """At least `per_cent` of the country's land units on the map stand
    within `hexes` hexes of the target's land."""
    return cmp("Country.GetShareOfLandUnitsNearCountry", C(country), C(target), hexes, op="greaterOrEqual",
               value=per_cent)


def fewer_units(country, unit_type, count):
    return cmp("Country.GetUnitCount", C(country), unit_type, op="less", value=count)


def occupied_by_alliance(hex_or_city, alliance):
    """A unit stands on the hex and the hex is the alliance's."""
    return cmp("Hex.OccupiedAndControlledByAlliance", hex_or_city, alliance)


def ships_in(country, sea, ship_type, op="greaterOrEqual", value=1):
    return cmp("Country.GetShipsAmountInSeaZone", C(country), Sea(sea), ship_type, op=op, value=value)


# The flag of event 1100, which counts the impulses the Soviet Union has been
# at war with Germany: the Soviet mobilisation (the call-ups, the evacuation,
# the armies from the Far East) runs on the time the war has lasted, sooner
# where the front has broken, not on one city a player may give up or spare.
WAR_IN_THE_EAST = 1100


# The most the counter reaches: about a year and a half of war.
WAR_IN_THE_EAST_LONGEST = 60


def war_in_the_east_for(impulses):
    return cmp("Flag.GetValue", WAR_IN_THE_EAST, op="greaterOrEqual", value=impulses)


# The hexes around Stalingrad's (84, 36) on land.
STALINGRAD_RING = ((84, 35), (85, 36), (85, 37), (84, 37), (83, 37), (83, 36))

# Russia west of the Volga, for the weather of the eastern front: first
# column, first row, last column, last row, as the weather effects read them.
RUSSIA = (58, 10, 90, 45)

# Italy beaten: at war with the Allies and either invaded in Sicily or the
# south, or out of Africa, its last ports there (Tripoli, Benghazi, Tobruk)
# in enemy hands: the state of July 1943, when the army had been lost in
# Tunisia and the Allies stood in Sicily.  The invader may be the Allies or
# the Comintern, whichever army has come.
def _held_by_italys_enemies(city):
    return OR(held_by_alliance(city, 1), held_by_alliance(city, 3))


ITALY_BEATEN = (
    cmp("Country.IsActive", C("Italy")), at_war("Italy", "United Kingdom"),
    OR(*[_held_by_italys_enemies(city) for city in ("Palermo", "Messina", "Syracuse", "Reggio Calabria", "Taranto",
                                                     "Bari", "Naples", "Cagliari")],
       AND(*[_held_by_italys_enemies(city) for city in ("Tripoli", "Benghazi", "Tobruk")])))

# The armistice's effects but the land: Italy out of the war, its army
# disarmed, its fleet sailing to Malta.
ITALY_LEAVES = [
    fx("Country.MakePeace", C("Italy"), 0),
    fx("Country.ChangeOwnershipOfAllNavalUnits", C("Italy"), C("United Kingdom")),
    fx("Country.KillAllLandUnits", C("Italy")),
    fx("Country.KillAllUnitsInReserve", C("Italy")),
    fx("Country.KillAllAirUnits", C("Italy")),
    fx("Country.RemoveConvoy", C("Italy"), 0, -1, -1, -1, -1),
    fx("Country.SetOrientation", C("Italy"), 3)]

# Northern Bukovina and Bessarabia, ceded to the Soviet Union in June 1940.
BESSARABIA = [Region("HexStripe.ChangeControllerAndOwner", "Romania", "Soviet Union", 59, 60, 40, 42),
              Region("HexStripe.ChangeControllerAndOwner", "Romania", "Soviet Union", 63, 66, 40, 46)]

# France's empire on the map: French North Africa (Morocco and Algeria west
# of Tunisia, then Tunisia) and the mandate of Syria and Lebanon.
FRENCH_NORTH_AFRICA_WEST = (0, 31, 54, 80)
TUNISIA = (32, 40, 54, 80)
LEVANT = (74, 90, 54, 68)
VICHY_EMPIRE = [Region("HexStripe.ChangeControllerAndOwner", "France", "France", *area)
                for area in (FRENCH_NORTH_AFRICA_WEST, TUNISIA, LEVANT)]

# Operation Barbarossa (1022, and 1094 when the army's deployment lags): the
# war on the Soviet Union and the computer's conduct of it.
BARBAROSSA = [fx("Country.DeclareWarOnCountry", C("Germany"), C("Soviet Union")),
              fx("AI.AddCountryToPress", C("Germany"), C("Soviet Union")),
              fx("AI.RemoveDoNotAttackCity", C("Germany"), City("Istanbul")),
              fx("Country.SetMaxUnitCountOnFront", C("Germany"), 60),
              fx("Country.SetMinRatioToPatchFront", C("Germany"), 0.8),
              fx("Country.SetMaxCoveringUnitDistance", C("Germany"), 4),
              fx("Country.SetMaxSafeMoveCost", C("Germany"), 6),
              fx("AI.SetDesiredStrategicMovementPoints", C("Germany"), 12)]

EVENTS = [
    # ------------------------------------------------------------------ 1939
    event(1000, "Soviet Union", "The Red Army crosses into Poland",
          "Under the secret protocol of the August pact, Soviet troops occupy the eastern provinces of Poland "
          "while the Polish army fights the Germans in the west.",
          [option("Occupy the east", 100,
                  Region("HexStripe.ChangeControllerAndOwner", "Poland", "Soviet Union", 55, 60, 28, 40),
                  fx("Country.ChangeSocialUnrest", C("Poland"), 15),
                  fx("AI.AddCountryToPress", C("Soviet Union"), C("Finland")))],
          begin=(17, 9, 1939), end=(31, 12, 1939), when=AND(at_war("Germany", "Poland"))),
    event(1001, "Germany", "U-47 in Scapa Flow",
          "A U-boat slips past the blockships of Scapa Flow and sinks the battleship Royal Oak at anchor.",
          [option("Sink the Royal Oak", 100,
                  fx("Unit.KillNavalUnitByID", Ship("HMS Royal Oak")),
                  fx("Country.ChangeDiplomaticPoints", C("Germany"), 5))],
          begin=(14, 10, 1939), end=(31, 12, 1939),
          when=AND(cmp("Unit.IsNavalUnitAlive", Ship("HMS Royal Oak")))),
    event(1002, "Soviet Union", "Pacts of mutual assistance",
          "Moscow presses Estonia, Latvia and Lithuania into pacts that open their ports and airfields to the "
          "Red Army.",
          [option("Station the garrisons", 100,
                  fx("Country.SetZoneOfInfluence", C("Estonia"), 3),
                  fx("Country.SetZoneOfInfluence", C("Latvia"), 3),
                  fx("Country.SetZoneOfInfluence", C("Lithuania"), 3),
                  fx("Country.SetOrientation", C("Estonia"), 5),
                  fx("Country.SetOrientation", C("Latvia"), 5),
                  fx("Country.SetOrientation", C("Lithuania"), 5),
                  fx("Country.SetPoliticalStrength", C("Estonia"), 5),
                  fx("Country.SetDiplomaticPoints", C("Latvia"), 0),
                  fx("Country.SetSocialUnrest", C("Lithuania"), 30))],
          begin=(5, 10, 1939), end=(31, 12, 1939)),
    event(1003, "Germany", "Lessons of the Polish campaign",
          "The panzer divisions proved themselves in Poland; the army speeds up their training.",
          [option("Train for the west", 100,
                  fx("Country.ChangeMonthsToReachWarfareDoctrineLevel", C("Germany"), -2),
                  fx("Country.ChangeTechInvestment", C("Germany"), 1, 1),
                  fx("Country.ChangeTechResearchProgress", C("Germany"), 1, 5),
                  fx("AI.SetDesiredTechLevel", C("Germany"), 1, 4),
                  fx("Country.NewUnitPurchasePreferences", C("Germany"), 4, 30),
                  fx("Country.SetDesiredLandForcesStructure", C("Germany"), 5, 25),
                  fx("Country.ChangeConst", C("Germany"), 1, s=("SupplyLevels/MaximumSupply",)))],
          begin=(1, 11, 1939), end=(31, 3, 1940)),
    event(1004, "Soviet Union", "The Winter War",
          "Finland refuses to cede the Karelian isthmus. The Red Army attacks.",
          [option("Attack Finland", 100,
                  fx("Country.DeclareWarOnCountry", C("Soviet Union"), C("Finland")),
                  fx("Unit.FreezeIfOwnedByCountry", City("Leningrad"), 2, C("Soviet Union")),
                  fx("Country.SetWinterBattle", C("Finland"), 40),
                  fx("Country.SetWinterMove", C("Finland"), 50))],
          begin=(30, 11, 1939), end=(31, 1, 1940), visible=1,
          when=AND(at_peace("Soviet Union", "Finland"))),
    # ------------------------------------------------------------------ 1940
    event(1005, "Finland", "The Moscow Peace",
          "Exhausted, Finland must choose between the Soviet terms and a hopeless fight.",
          [option("Accept the Soviet terms", 95,
                  fx("Country.MakePeace", C("Finland"), 1),
                  Region("HexStripe.ChangeControllerOwnerAndOriginalOwner", "Finland", "Soviet Union",
                         59, 62, 16, 20)),
           option("Fight on", 5,
                  fx("Country.ChangeSocialUnrest", C("Finland"), 20),
                  fx("Country.ChangeWarEconomy", C("Finland"), 15))],
          # Signed once the Mannerheim line had broken and the Red Army stood
          # at Viipuri (March 1940): the Soviet terms come with a Soviet
          # breakthrough, not on a date.
          begin=(12, 3, 1940), end=(31, 12, 1940), visible=1,
          when=AND(at_war("Soviet Union", "Finland"),
                   OR(held_by_alliance("Viipuri", 3), held_by_alliance("Helsinki", 3),
                      held_by_alliance("Tampere", 3), held_by_alliance("Oulu", 3), held_by_alliance("Turku", 3)))),
    # Finland's army chose to fight on: the terms come again, harder, when
    # the Red Army holds two of its cities.
    event(1101, "Finland", "The Moscow Peace",
          "The army has fought on, but the Red Army stands deep in Finland. The Soviet terms are offered again.",
          [option("Accept the Soviet terms", 95,
                  fx("Country.MakePeace", C("Finland"), 1),
                  Region("HexStripe.ChangeControllerOwnerAndOriginalOwner", "Finland", "Soviet Union",
                         59, 62, 16, 20)),
           option("Fight on", 5,
                  fx("Country.ChangeSocialUnrest", C("Finland"), 20))],
          begin=(12, 3, 1940), end=(31, 12, 1940), visible=1,
          when=AND(flag_is(1005, 2), at_war("Soviet Union", "Finland"),
                   OR(*[AND(held_by_alliance(a, 3), held_by_alliance(b, 3))
                        for a, b in (("Viipuri", "Helsinki"), ("Viipuri", "Tampere"), ("Viipuri", "Oulu"),
                                     ("Viipuri", "Turku"), ("Helsinki", "Tampere"), ("Helsinki", "Oulu"),
                                     ("Helsinki", "Turku"), ("Tampere", "Oulu"), ("Tampere", "Turku"),
                                     ("Oulu", "Turku"))]))),
    event(1006, "Germany", "Operation Weserubung",
          "Germany seizes Denmark in a day and lands in Norway to secure the iron ore route.",
          [option("Strike north", 100,
                  # Denmark was occupied, not annexed: its land stays its
                  # own under German control.
                  fx("Country.DeclareWarOnCountry", C("Germany"), C("Denmark")),
                  fx("Country.KillAllLandUnits", C("Denmark")),
                  fx("Country.ChangeTerritoryController", C("Denmark"), C("Germany")),
                  fx("Country.SetActive", C("Denmark"), 0),
                  fx("Country.DeclareWarOnCountry", C("Germany"), C("Norway")),
                  # Group XXI came by sea and air to the ports on the first
                  # morning: Oslo by its airfield, Kristiansand, Trondheim and
                  # Narvik from the sea, each taken only where no Norwegian
                  # stands; the army, mobilising inland, was still to be
                  # beaten.
                  fx("Hex.AddLandUnitAndPassControlOverHexIfEmpty", City("Oslo"), C("Germany"), 1, 2, 100,
                     s=("Group XXI",)),
                  fx("Hex.AddLandUnitAndPassControlOverHexIfEmpty", Hex(40, 21), C("Germany"), 0, 2, 100,
                     s=("196th Infantry Division",)),
                  fx("Hex.AddLandUnitAndPassControlOverHexIfEmpty", City("Kristiansand"), C("Germany"), 0, 2, 100,
                     s=("163rd Infantry Division",)),
                  fx("Hex.AddLandUnitAndPassControlOverHexIfEmpty", City("Trondheim"), C("Germany"), 0, 2, 100,
                     s=("181st Infantry Division",)),
                  fx("Hex.AddLandUnitAndPassControlOverHexIfEmpty", City("Narvik"), C("Germany"), 0, 2, 100,
                     s=("3rd Mountain Division",)),
                  fx("AI.AddInvasionTarget", C("Germany"), City("Bergen"), 1))],
          begin=(9, 4, 1940), end=(31, 5, 1940),
          when=AND(at_peace("Germany", "Norway"), cmp("Country.IsActive", C("Denmark")), inactive("Poland"))),
    event(1007, "United Kingdom", "Avonforce sails for Narvik",
          "British and French troops embark for northern Norway.",
          [option("Land at Narvik", 100,
                  fx("SeaNode.AddLandUnit", Sea("Norwegian Sea"), 44, C("United Kingdom"), 0, 1, 80,
                     s=("24th Guards Brigade",)),
                  fx("SeaNode.AddNavalUnit", Sea("Norwegian Sea"), C("United Kingdom"), 42, 4, 0,
                     s=("Narvik Cruisers",)),
                  fx("Country.ChangeSTP", C("United Kingdom"), -5))],
          begin=(14, 4, 1940), end=(31, 5, 1940), when=AND(at_war("Germany", "Norway"))),
    event(1058, "Norway", "Norway capitulates",
          "With Oslo, Bergen and Trondheim lost, the army in the south lays down its arms; the King and the "
          "government sail for Britain and a Reich commissioner rules the occupied country.",
          [option("Capitulate", 100,
                  fx("Country.KillAllLandUnits", C("Norway")),
                  fx("Country.ChangeOwnershipOfAllNavalUnits", C("Norway"), C("United Kingdom")),
                  fx("Country.ChangeTerritoryController", C("Norway"), C("Germany")),
                  fx("Country.SetActive", C("Norway"), 0),
                  fx("AI.RemoveInvasionTarget", C("Germany"), City("Bergen")))],
          begin=(9, 4, 1940), end=(31, 12, 1945),
          when=AND(at_war("Germany", "Norway"), held_by_alliance("Oslo", 2), held_by_alliance("Bergen", 2),
                   held_by_alliance("Trondheim", 2))),
    event(1008, "United Kingdom", "The occupation of Iceland",
          "British marines land at Reykjavik to keep the island out of German hands.",
          [option("Occupy Iceland", 100,
                  fx("Country.ChangeTerritoryController", C("Iceland"), C("United Kingdom")),
                  fx("Country.SetActive", C("Iceland"), 0),
                  fx("AI.AddSeaZoneToPatrolList", C("United Kingdom"), Sea("North Atlantic"), 3))],
          # A month after Denmark, Iceland's king's country, was occupied.
          begin=(10, 5, 1940), end=(31, 12, 1941),
          when=AND(cmp("Country.IsActive", C("United Kingdom")),
                   OR(inactive("Denmark"), held_by_alliance("Copenhagen", 2)))),
    # The army moved west over the winter of 1939-40: with Poland beaten,
    # the computer gathers its free units on the Belgian border before the
    # attack, which waits for them (1009).
    event(1090, "Germany", "The deployment in the west",
          "Poland is beaten. The divisions of the east entrain for the Rhine and the Eifel.",
          [option("Deploy in the west", 100,
                  fx("AI.AddInvasionTarget", C("Germany"), City("Liege"), -1))],
          begin=(1, 3, 1940), end=(31, 12, 1940),
          when=AND(at_peace("Germany", "Belgium"), cmp("Country.IsActive", C("Luxembourg")), inactive("Poland"))),
    # Struck when the army stood in the west: on 10 May 1940, 136 of the
    # army's 157 divisions faced the Low Countries and France. The attack
    # waits for the army's deployment, not the date alone: two fifths of its
    # land units within five hexes of Belgium (the Rhineland and the Eifel),
    # or of France (Army Group C stood on the Saar and the Upper Rhine): an
    # army massed against a French salient in the Saar is in the west too,
    # and the war there goes on instead of freezing until the window closes.
    # From the attack on, the army strikes from several sides at two to one,
    # or at even odds with air support: the panzer corps broke through where
    # they had massed (Sedan, the encirclements of 1941), and an army that
    # attacks every enemy at even odds wears itself out (at any odds, the
    # German army in the east fell from 134 land units to 47 over 1942 on
    # about 300 PP an impulse: seed 9).
    event(1009, "Germany", "Fall Gelb",
          "The Wehrmacht strikes through the Low Countries and the Ardennes.",
          [option("Attack in the west", 100,
                  fx("Country.DeclareWarOnCountry", C("Germany"), C("Belgium")),
                  fx("Country.DeclareWarOnCountry", C("Germany"), C("Netherlands")),
                  fx("Country.KillAllLandUnits", C("Luxembourg")),
                  fx("Country.ChangeTerritoryController", C("Luxembourg"), C("Germany")),
                  fx("Country.SetActive", C("Luxembourg"), 0),
                  fx("AI.RemoveInvasionTarget", C("Germany"), City("Liege")),
                  fx("AI.SetOneSideAttackPreferences", C("Germany"), 3, 2, 1),
                  fx("AI.SetMultipleSideAttackPreferences", C("Germany"), 2, 1, 2))],
          begin=(10, 5, 1940), end=(31, 12, 1940),
          when=AND(at_peace("Germany", "Netherlands"), cmp("Country.IsActive", C("Luxembourg")), inactive("Poland"),
                   OR(deployed_against("Germany", "Belgium", 5, 40), deployed_against("Germany", "France", 5, 40)))),
    event(1010, "United Kingdom", "Dunkirk",
          "The British Expeditionary Force is trapped against the sea; the little ships bring it home.",
          [option("Evacuate the army", 100,
                  fx("Unit.Teleport", City("Lille"), Hex(25, 33)),
                  fx("Country.ChangeProductionPoints", C("United Kingdom"), -20))],
          begin=(26, 5, 1940), end=(30, 6, 1940),
          when=AND(held_by_alliance("Brussels", 2), cmp("Hex.OccupiedByUnitOwnedByCountry", City("Lille"),
                                                       C("United Kingdom")))),
    event(1011, "Italy", "Italy enters the war",
          "With France beaten in the field, Mussolini wants a seat at the peace table.",
          [option("Declare war on France and Britain", 75,
                  fx("Country.SetAlliance", C("Italy"), 2),
                  fx("Country.ChangeWarEconomy", C("Italy"), 10),
                  fx("AI.AddInvasionTarget", C("Italy"), City("Valletta"), 1),
                  fx("AI.SetMakesSeaInvasionsParameter", C("Italy"), 1),
                  fx("AI.SetMaxNumberOfFrontsForSeaInvasion", C("Italy"), 1)),
           option("Remain non-belligerent", 25,
                  fx("Country.ChangeAllianceEntry", C("Italy"), 15),
                  fx("Country.ChangePoliticalStrength", C("Italy"), -5))],
          begin=(10, 5, 1940), end=(31, 12, 1941), visible=1,
          when=AND(cmp("Country.GetAlliance", C("Italy"), value=0), at_war("Germany", "France"),
                   OR(held_by_alliance("Paris", 2), AND(held_by_alliance("Lille", 2), held_by_alliance("Brussels", 2)),
                      fewer_units("France", 1, 22)))),
    event(1012, "France", "The armistice",
          "Paris has fallen. Marshal Petain asks for an armistice; some want to fight on from Algiers.",
          [option("Sign the armistice", 95,
                  fx("Country.MakePeace", C("France"), 0),
                  fx("Country.SetOrientation", C("France"), 4),
                  fx("Country.KillAllLandUnits", C("France")),
                  fx("Country.KillAllUnitsInReserve", C("France")),
                  fx("Country.KillAllAirUnits", C("France")),
                  fx("Country.RemoveConvoy", C("France"), 0, -1, -1, -1, -1),
                  # The occupation: France's land passes under German
                  # control (its own still: liberated, it is France's
                  # again), and the Third Republic leaves the war.  The
                  # empire stayed with Vichy, neutral and out of the war:
                  # North Africa and the Levant are France's again.
                  fx("Country.ChangeTerritoryController", C("France"), C("Germany")),
                  *VICHY_EMPIRE,
                  fx("Country.SetActive", C("France"), 0)),
           option("Fight on from Algiers", 5,
                  fx("Country.MoveAllUnitsOfKindToReserve", C("France"), 4),
                  fx("City.SetType", City("Algiers"), 2),
                  fx("City.ChangeOwnSupply", City("Algiers"), 4),
                  fx("Country.AddConvoy", C("France"), 0, 10, City("Marseille"), City("Algiers")),
                  fx("Country.ChangeSocialUnrest", C("France"), 25))],
          # Asked for on 17 June 1940, when the front on the Somme and the
          # Aisne had broken and the army had lost about half its
          # divisions: with Paris lost, or with the north lost and the army
          # down to fewer than ten corps, wherever the front then stands.
          begin=(1, 5, 1940), end=(31, 12, 1941), visible=1,
          when=AND(at_war("Germany", "France"),
                   OR(AND(held_by_alliance("Paris", 2), fewer_units("France", 1, 24)),
                      AND(held_by_alliance("Lille", 2), fewer_units("France", 1, 10))))),
    event(1013, "Soviet Union", "The Baltic states annexed",
          "Soviet ultimatums bring new governments to Tallinn, Riga and Kaunas, which ask to join the Union.",
          [option("Annex the Baltic states", 100,
                  fx("Country.AnnexOtherCountry", C("Soviet Union"), C("Estonia")),
                  fx("Country.AnnexOtherCountry", C("Soviet Union"), C("Latvia")),
                  fx("Country.AnnexOtherCountry", C("Soviet Union"), C("Lithuania")),
                  fx("Country.SetActive", C("Estonia"), 0),
                  fx("Country.SetActive", C("Latvia"), 0),
                  fx("Country.SetActive", C("Lithuania"), 0),
                  fx("Port.ChangeSize", Sea("Tallinn"), 1))],
          begin=(15, 6, 1940), end=(31, 12, 1940),
          when=AND(cmp("Country.GetOrientation", C("Latvia"), value=5))),
    event(1014, "Romania", "Bessarabia",
          "Moscow demands Bessarabia and northern Bukovina within four days.",
          [option("Cede the provinces", 90,
                  *BESSARABIA,
                  fx("Country.SetOrientation", C("Romania"), 4),
                  fx("Country.SetZoneOfInfluence", C("Romania"), 2)),
           # With France beaten, the British and French guarantee of April
           # 1939 could bring no help: Romania renounced it on 1 July 1940
           # and turned to Germany. A Romania that fights fights alone, and
           # turned from the Allies first, it does not draw them into a war
           # with the Soviet Union, with which Britain never fought.
           option("Refuse", 10,
                  fx("Country.SetOrientation", C("Romania"), 4),
                  fx("Country.DeclareWarOnCountry", C("Soviet Union"), C("Romania")))],
          begin=(28, 6, 1940), end=(31, 12, 1940), visible=1,
          when=AND(at_peace("Soviet Union", "Romania"))),
    event(1078, "Romania", "Peace over Bessarabia",
          "The Red Army holds Bessarabia. With no help from Germany or Italy, Bucharest asks Moscow for terms.",
          [option("Cede the provinces", 95,
                  fx("Country.MakePeace", C("Romania"), 1),
                  *BESSARABIA,
                  fx("Country.SetOrientation", C("Romania"), 4),
                  fx("Country.SetZoneOfInfluence", C("Romania"), 2)),
           option("Fight on", 5,
                  fx("Country.ChangeSocialUnrest", C("Romania"), 20),
                  fx("Country.ChangeWarEconomy", C("Romania"), 15))],
          begin=(28, 6, 1940), end=(21, 6, 1941), visible=1,
          when=AND(at_war("Soviet Union", "Romania"), flag_is(1014, 2),
                   OR(held_by_alliance("Kishinev", 3), held_by_alliance("Cernauti", 3)))),
    event(1015, "United Kingdom", "Destroyers for bases",
          "Fifty old destroyers cross the Atlantic in exchange for leases on British bases.",
          [option("Man the destroyers", 100,
                  fx("Hex.AddNavalUnit", C("United Kingdom"), 43, s=("Town Class Escorts",)),
                  fx("Hex.AddAirUnit", C("United Kingdom"), -1, -1, 20, 1, 10, s=("Eagle Squadrons",)),
                  fx("Country.ChangeSTP", C("United Kingdom"), 10))],
          begin=(2, 9, 1940), end=(31, 12, 1940)),
    event(1016, "Hungary", "The Tripartite Pact: Hungary",
          "Budapest signs the pact of Germany, Italy and Japan.",
          [option("Sign the pact", 100,
                  fx("Country.SetAllianceEntry", C("Hungary"), 100),
                  # The army of 1941: the brigades became 27 light
                  # divisions in 9 corps, 4 more corps than in 1939.
                  *[fx("Hex.AddLandUnit", -1, -1, C("Hungary"), 1, 1, 70, s=(name,))
                    for name in ("III Corps", "IV Corps", "VIII Corps", "IX Corps")])],
          begin=(20, 11, 1940), end=(31, 12, 1941),
          when=AND(cmp("Country.GetAlliance", C("Hungary"), value=0))),
    event(1017, "Romania", "The Tripartite Pact: Romania",
          "General Antonescu brings Romania into the Axis.",
          [option("Sign the pact", 100,
                  fx("Country.ChangeAllianceEntry", C("Romania"), 100),
                  # The army rebuilt with the German military mission: the
                  # Third and Fourth Armies of June 1941 beside the corps of
                  # 1939.
                  *[fx("Hex.AddLandUnit", -1, -1, C("Romania"), 1, 1, 80, s=(name,))
                    for name in ("Third Army", "Fourth Army", "II Army Corps")])],
          begin=(23, 11, 1940), end=(31, 12, 1941),
          when=AND(cmp("Country.GetAlliance", C("Romania"), value=0),
                   cmp("Country.GetOrientation", C("Romania"), value=4))),
    event(1018, "Italy", "Italy invades Greece",
          "From Albania, Italian divisions march into the Epirus mountains.",
          [option("Attack Greece", 100,
                  fx("Country.DeclareWarOnCountry", C("Italy"), C("Greece")),
                  fx("Hex.ChangeFortLevel", City("Salonika"), 1))],
          begin=(28, 10, 1940), end=(30, 4, 1941),
          when=AND(cmp("Country.GetAlliance", C("Italy"), value=2), at_peace("Italy", "Greece"))),
    # ------------------------------------------------------------------ 1941
    event(1019, "Bulgaria", "The Tripartite Pact: Bulgaria",
          "Sofia joins the pact and opens its roads to the German army.",
          [option("Sign the pact", 100,
                  fx("Country.SetAlliance", C("Bulgaria"), 2))],
          begin=(1, 3, 1941), end=(31, 12, 1941),
          when=AND(cmp("Country.GetAlliance", C("Bulgaria"), value=0))),
    # The Twelfth Army crossed the Danube into Bulgaria from 2 March 1941
    # and the Second gathered in Austria and Hungary: the computer sends its
    # free units to the Yugoslav borders (Skopje's by way of Bulgaria, on the
    # road to Salonika) once Bulgaria has joined the pact, and the campaign
    # waits for them (1020).
    event(1091, "Germany", "The Balkan deployment",
          "Bulgaria has joined the pact. German divisions cross the Danube bridges towards the Yugoslav and "
          "Greek borders.",
          [option("Deploy in the Balkans", 100,
                  fx("AI.AddInvasionTarget", C("Germany"), City("Skopje"), 900),
                  fx("AI.AddInvasionTarget", C("Germany"), City("Zagreb"), 500))],
          begin=(1, 3, 1941), end=(31, 5, 1941),
          when=AND(cmp("Country.GetAlliance", C("Bulgaria"), value=2), at_peace("Germany", "Yugoslavia"))),
    event(1020, "Germany", "The Balkan campaign",
          "After the coup in Belgrade, Germany strikes Yugoslavia and Greece together.",
          [option("Invade the Balkans", 100,
                  fx("Country.DeclareWarOnCountry", C("Germany"), C("Yugoslavia")),
                  fx("Country.DeclareWarOnCountry", C("Germany"), C("Greece")),
                  fx("AI.AddDoNotAttackCity", C("Germany"), City("Istanbul")),
                  fx("AI.AddPortForObligatoryInvasion", C("Germany"), City("Heraklion"), 0))],
          begin=(6, 4, 1941), end=(15, 6, 1941),
          when=AND(at_peace("Germany", "Yugoslavia"), deployed_against("Germany", "Yugoslavia", 3, 10))),
    # The army of Epirus laid down its arms on 20-23 April 1941 with
    # Salonika lost and the Germans marching on Athens; the King and the
    # government left for Crete and Egypt, and Crete fell to the airborne
    # assault by 1 June. As Norway's: when the capital and the second city
    # are lost, not on a date.
    event(1092, "Greece", "Greece capitulates",
          "Salonika and Athens have fallen. The army in the field surrenders; the King and the government sail "
          "for Crete and Egypt, and the Axis occupies the country.",
          [option("Capitulate", 100,
                  fx("Country.KillAllLandUnits", C("Greece")),
                  fx("Country.ChangeOwnershipOfAllNavalUnits", C("Greece"), C("United Kingdom")),
                  fx("Country.ChangeTerritoryController", C("Greece"), C("Germany")),
                  fx("Country.SetActive", C("Greece"), 0),
                  fx("AI.RemovePortForObligatoryInvasion", C("Germany"), City("Heraklion")))],
          begin=(28, 10, 1940), end=(31, 12, 1945),
          when=AND(OR(at_war("Germany", "Greece"), at_war("Italy", "Greece")), held_by_alliance("Athens", 2),
                   held_by_alliance("Salonika", 2))),
    event(1021, "United Kingdom", "The hunt for the Bismarck",
          "Swordfish from the Ark Royal jam the battleship's rudder; the Home Fleet closes in.",
          [option("Sink the Bismarck", 100,
                  fx("Unit.KillNavalUnitByID", Ship("Bismarck")))],
          begin=(27, 5, 1941), end=(31, 7, 1941),
          when=AND(cmp("Unit.IsNavalUnitAlive", Ship("Bismarck")))),
    # The army moved east from February 1941, the mass of it in May and June:
    # with France beaten, the computer gathers its free units on the Soviet
    # border of 1941 before the attack, which waits for them (1022), as the
    # attacks in the west and in the Balkans do. Army Group North gathered in
    # East Prussia against Kaunas, Centre about Warsaw against Brest-Litovsk,
    # South in the Generalgouvernement against Lwow.
    event(1093, "Germany", "The deployment in the east",
          "France is beaten. The divisions of the west entrain for East Prussia and the Vistula.",
          [option("Deploy in the east", 100,
                  fx("AI.AddInvasionTarget", C("Germany"), City("Brest-Litovsk"), -1),
                  fx("AI.AddInvasionTarget", C("Germany"), City("Kaunas"), -1),
                  fx("AI.AddInvasionTarget", C("Germany"), City("Lwow"), -1))],
          begin=(1, 5, 1941), end=(31, 12, 1941),
          when=AND(at_peace("Germany", "Soviet Union"), held_by_alliance("Paris", 2))),
    # Struck when the army stood on the border from the Baltic to the Black
    # Sea (on 22 June 1941, about three quarters of the German field army),
    # not on the date alone: two fifths of its land units within four hexes
    # of Soviet land. An army that gathered there first declares by itself,
    # as the computer does once most of the units sent to a target have
    # arrived; the campaign then follows it.
    event(1022, "Germany", "Operation Barbarossa",
          "Three million men cross the Soviet border from the Baltic to the Black Sea.",
          [option("Invade the Soviet Union", 100, *BARBAROSSA)],
          begin=(22, 6, 1941), end=(31, 12, 1941), visible=1,
          when=AND(held_by_alliance("Paris", 2),
                   OR(AND(at_peace("Germany", "Soviet Union"), deployed_against("Germany", "Soviet Union", 4, 40)),
                      at_war("Germany", "Soviet Union")))),
    # The attack had to be won before the winter: postponed from 15 May to
    # 22 June 1941, it would not wait for the army past the summer. From
    # September the army strikes with what stands on the border, a quarter
    # of it at the least, and the rest follows.
    event(1094, "Germany", "Operation Barbarossa",
          "The army in the east strikes with what stands on the border; the divisions still in the west follow.",
          [option("Invade the Soviet Union", 100, *BARBAROSSA)],
          begin=(1, 9, 1941), end=(31, 12, 1941), visible=1,
          when=AND(held_by_alliance("Paris", 2), at_peace("Germany", "Soviet Union"),
                   deployed_against("Germany", "Soviet Union", 4, 25))),
    event(1023, "Soviet Union", "The Stavka reserves",
          "The Soviet high command releases the reserve armies to the front.",
          [option("Release the reserves", 100,
                  fx("Country.UnFreezeAllUnits", C("Soviet Union")),
                  fx("Unit.Unfreeze", City("Leningrad")),
                  fx("Hex.AddLandUnitWithExp", -1, -1, C("Soviet Union"), 1, 1, 100, 20,
                     s=("1st Guards Rifle Corps",)),
                  # The call-up of 23 June 1941: 5.3 million reservists.
                  # The armies of the second echelon, already moving west
                  # in June, come first and below strength (rifle
                  # divisions of 1941 had about two thirds of their men);
                  # the reserve front's armies follow (1081).
                  *[fx("Hex.AddLandUnit", -1, -1, C("Soviet Union"), 1, 1, 70, s=(name,))
                    for name in ("16th Army", "19th Army", "20th Army", "21st Army", "22nd Army")],
                  fx("Country.SetFreezeLevelForAllFreezedUnits", C("Soviet Union"), 0),
                  # The Stavka fed its reserves into every breach of a front
                  # from the Baltic to the Black Sea: the front is patched at
                  # a smaller difference of strength; a front the Red Army
                  # attacks on may take as many units as the German
                  # offensive's (the count binds only a front attacked from).
                  fx("Country.SetMaxUnitCountOnFront", C("Soviet Union"), 60),
                  fx("Country.SetMinRatioToPatchFront", C("Soviet Union"), 1.2))],
          begin=(22, 6, 1941), end=(31, 12, 1941), when=AND(at_war("Germany", "Soviet Union"))),
    event(1081, "Soviet Union", "The reserve front",
          "The armies raised from the call-up of June reach the front behind Smolensk and Kiev.",
          [option("Send them forward", 100,
                  *[fx("Hex.AddLandUnit", -1, -1, C("Soviet Union"), 1, 1, 70, s=(name,))
                    for name in ("24th Army", "28th Army", "29th Army", "30th Army", "31st Army")])],
          # From mid-July to August 1941, a month after the call-up.
          begin=(15, 7, 1941), end=(31, 12, 1941),
          when=AND(flag_is(1023, 1), at_war("Germany", "Soviet Union"))),
    event(1024, "Finland", "The Continuation War",
          "Finland joins the German attack to win back what it lost.",
          [option("Join the attack", 100,
                  fx("Country.SetAlliance", C("Finland"), 2),
                  fx("Country.DeclareWarOnCountry", C("Finland"), C("Soviet Union")))],
          begin=(25, 6, 1941), end=(31, 12, 1941),
          when=AND(at_war("Germany", "Soviet Union"), cmp("Country.GetAlliance", C("Finland"), value=0))),
    event(1025, "Soviet Union", "Persia",
          "British and Soviet troops occupy Iran to open a supply route to the Caspian.",
          [option("Occupy Iran", 100,
                  fx("Country.ChangeTerritoryController", C("Iran"), C("Soviet Union")),
                  fx("Country.SetActive", C("Iran"), 0),
                  fx("Hex.AddRailroads", City("Tabriz")),
                  fx("Country.ChangeDiplomaticPoints", C("Soviet Union"), 3))],
          begin=(25, 8, 1941), end=(31, 12, 1941), when=AND(at_war("Germany", "Soviet Union"))),
    event(1026, "Soviet Union", "Industry moves east",
          "Whole factories are dismantled and rebuilt beyond the Volga.",
          [option("Evacuate the factories", 100,
                  fx("City.ChangeProductionPoints", City("Kiev"), -2),
                  fx("City.ChangeProductionPoints", City("Kuibyshev"), 3),
                  fx("City.SetProductionPoints", City("Kazan"), 4),
                  fx("City.SetOwnSupply", City("Stalingrad"), 8),
                  fx("City.SetType", City("Kazan"), 0),
                  fx("Hex.RemoveRailroads", City("Zhitomir")),
                  fx("Country.ChangeProductionPoints", C("Soviet Union"), -20),
                  # The civilian plants turned over to armament while the war
                  # economy had stood still since the Winter War: the Soviet
                  # factories built 6,590 tanks in 1941 and 24,446 in 1942.
                  fx("Country.ChangeWarEconomy", C("Soviet Union"), 50))],
          # The evacuation council sat from 24 June 1941: the plants in the
          # enemy's path left first, and the rest over the autumn whatever
          # the front.
          begin=(1, 8, 1941), end=(31, 12, 1941),
          when=AND(at_war("Germany", "Soviet Union"),
                   OR(AND(war_in_the_east_for(1),
                          OR(held_by_alliance("Kiev", 2), held_by_alliance("Smolensk", 2),
                             held_by_alliance("Minsk", 2))),
                      war_in_the_east_for(6)))),
    event(1027, "United Kingdom", "The Arctic convoys",
          "Convoys sail from Liverpool round the North Cape to Murmansk.",
          [option("Sail the convoys", 100,
                  fx("Country.AddConvoy", C("United Kingdom"), 1, 10, City("Liverpool"), City("Murmansk")),
                  fx("AI.AddSeaZoneToPatrolList", C("United Kingdom"), Sea("Barents Sea"), 5),
                  fx("Country.ChangeDiplomaticPoints", C("Soviet Union"), 5))],
          begin=(21, 8, 1941), end=(31, 12, 1942), when=AND(at_war("Germany", "Soviet Union"))),
    event(1028, "Germany", "Rasputitsa",
          "The autumn rains turn the Russian roads into rivers of mud.",
          [option("Wait for the frost", 100,
                  fx("New.StartMudArea", *RUSSIA, 1),
                  fx("Country.SetMudMove", C("Germany"), 120),
                  fx("Country.SetMudBattle", C("Germany"), 110))],
          begin=(10, 10, 1941), end=(30, 11, 1941), when=AND(at_war("Germany", "Soviet Union"))),
    event(1029, "Germany", "General Winter",
          "The frost comes early and the army has no winter clothing.",
          [option("Hold on", 100,
                  fx("New.EndMudArea", *RUSSIA),
                  fx("New.StartWinterArea", *RUSSIA, 1),
                  fx("Country.SetWinterBattle", C("Germany"), 130),
                  fx("Country.SetWinterMove", C("Germany"), 120),
                  fx("Country.ChangeEffectivityOfAllUnits", C("Soviet Union"), 1, -20),
                  fx("Unit.Unfreeze", City("Moscow")),
                  fx("Commander.ChangeLevel", Commander("Georgy Zhukov"), 1),
                  # The counter-offensive of 5 December 1941 and the winter's
                  # general offensive: the Red Army attacks at the odds the
                  # German army took in 1940 and 1941.
                  fx("AI.SetOneSideAttackPreferences", C("Soviet Union"), 3, 2, 1),
                  fx("AI.SetMultipleSideAttackPreferences", C("Soviet Union"), 2, 2, 3))],
          begin=(5, 12, 1941), end=(31, 1, 1942), when=AND(at_war("Germany", "Soviet Union"))),
    event(1030, "United Kingdom", "Force Z",
          "Japanese aircraft sink a British capital ship off Malaya; the Empire is at war in the Far East.",
          [option("Mourn the fleet", 100,
                  fx("Unit.KillRandomNavalUnitOfKind", 41, C("United Kingdom")),
                  fx("Country.ChangeUpkeepCost", C("United Kingdom"), 0.05))],
          begin=(10, 12, 1941), end=(31, 1, 1942)),
    # ------------------------------------------------------------------ 1942
    event(1031, "United Kingdom", "Partisans in the Serbian hills",
          "Resistance fighters gather in the hills around Belgrade.",
          [option("Send supplies", 100,
                  fx("City.FirePartisans", City("Belgrade"), C("Yugoslavia"), 0, 1, 40, s=("Partisan Brigade",)),
                  fx("Flag.ChangeValue", 1031, 1))],
          begin=(1, 7, 1941), end=(31, 12, 1944), guard=False,
          when=AND(cmp("Flag.GetValue", 1031, op="less", value=3), held_by_alliance("Belgrade", 2),
                   cmp("System.GetRandomNumber", 1, 100, op="lessOrEqual", value=30))),
    event(1032, "Germany", "Spring in Russia",
          "The snow melts and the armies prepare the summer offensive.",
          [option("Prepare the offensive", 100,
                  fx("New.EndWinterArea", *RUSSIA),
                  fx("Country.SetWinterBattle", C("Germany"), 100),
                  fx("Country.SetWinterMove", C("Germany"), 100),
                  fx("Country.SetMudMove", C("Germany"), 100),
                  fx("Country.SetMudBattle", C("Germany"), 100))],
          begin=(1, 4, 1942), end=(31, 5, 1942), when=AND(flag_is(1029, 1))),
    event(1050, "Germany", "Luxembourg annexed",
          "The Grand Duchy is declared part of the Reich and its men are called up.",
          [option("Annex Luxembourg", 100,
                  fx("Country.ChangeTerritoryControllerOwnerAndOriginalOwner", C("Luxembourg"), C("Germany")),
                  fx("Commander.SetLevel", Commander("Erwin Rommel"), 6))],
          begin=(30, 8, 1942), end=(31, 12, 1942), when=AND(flag_is(1009, 1))),
    event(1033, "Germany", "The Atlantic Wall",
          "Todt Organisation labour fortifies the Channel coast.",
          [option("Fortify the coast", 100,
                  fx("Hex.ChangeFortLevel", City("Le Havre"), 2),
                  fx("Hex.ChangeFortLevel", City("Cherbourg"), 2),
                  fx("Hex.SetFortLevel", City("Brest"), 3),
                  fx("AI.SetFortLevelToHoldAtAllCost", C("Germany"), 2),
                  fx("AI.AddExtraCityToGarrison", C("Germany"), City("Cherbourg")),
                  fx("AI.RemovePortForObligatoryInvasion", C("Germany"), City("Heraklion")))],
          begin=(1, 3, 1942), end=(31, 12, 1943), when=AND(held_by_alliance("Cherbourg", 2))),
    event(1034, "Germany", "Convoy PQ 17",
          "Ordered to scatter, the merchant ships are hunted down one by one in the Barents Sea.",
          [option("Attack the convoy", 100,
                  fx("Country.DamageRandomShipsInSeaZone", C("Germany"), Sea("Barents Sea"), 0.2, 0.6),
                  fx("Country.RemoveConvoy", C("United Kingdom"), 1, City("Liverpool"), City("Murmansk")),
                  fx("AI.RemoveSeaZoneFromPatrolList", C("United Kingdom"), Sea("Barents Sea")))],
          begin=(4, 7, 1942), end=(31, 8, 1942), when=AND(flag_is(1027, 1))),
    event(1035, "United Kingdom", "Montgomery takes command",
          "A new commander arrives to lead the Eighth Army in the desert.",
          [option("Welcome him", 100,
                  fx("Commander.AddNew", C("United Kingdom"), 4, 2, s=("B. Montgomery",)),
                  fx("Country.ChangeSMP", C("United Kingdom"), 2))],
          begin=(13, 8, 1942), end=(31, 12, 1942)),
    event(1036, "United Kingdom", "Operation Torch",
          "An Anglo-American armada sails for French North Africa.",
          # The three task forces passed Gibraltar and landed at Algiers
          # (the British First Army), Oran (the American II Corps) and
          # Casablanca (Patton's Western Task Force). Each convoy is a
          # transport bound for its port, which it can enter once the
          # French there have ceased fire (1076).
          [option("Land in Algeria", 100,
                  fx("SeaNode.AddLandUnitWithDest", Sea("Gibraltar"), 44, C("United Kingdom"), 0, 1, 80,
                     Sea("Algiers"), 3, s=("First Army",)),
                  fx("SeaNode.AddLandUnitWithDest", Sea("Gibraltar"), 44, C("United Kingdom"), 1, 1, 80,
                     Sea("Oran"), 3, s=("US II Corps",)),
                  fx("SeaNode.AddLandUnitWithDest", Sea("Gibraltar"), 44, C("United Kingdom"), 4, 1, 80,
                     Sea("Casablanca"), 3, s=("Western Task Force",)),
                  fx("SeaNode.AddNavalUnit", Sea("Gibraltar"), C("United Kingdom"), 40, 6, 0,
                     s=("Force H Carrier",)),
                  fx("Country.ChangeAIP", C("United Kingdom"), 5),
                  fx("Country.SetAICarrierTargetsPriorities", 3, 2, 1, 1, 2, 3, 1, 1, 1),
                  fx("Country.ChangeAICarrierTargetsPriorities", C("United Kingdom"), 1, 4))],
          begin=(8, 11, 1942), end=(31, 12, 1942), when=AND(at_war("United Kingdom", "Italy"))),
    event(1037, "Germany", "The scuttling at Toulon",
          "The Allies are in Algiers; as German troops enter Toulon, the French fleet sinks itself at its moorings.",
          [option("Scuttle the fleet", 100,
                  fx("Country.KillAllNavalUnits", C("France")),
                  fx("Country.ChangeOwnershipOfAllAirUnits", C("France"), C("United Kingdom")))],
          begin=(1, 7, 1940), end=(31, 12, 1944), when=AND(flag_is(1012, 1), held_by_alliance("Algiers", 1))),
    event(1038, "Germany", "Stalingrad",
          "Two Soviet fronts close the ring around the Sixth Army.",
          [option("Hold the city", 100,
                  fx("Area.ChangeEffectivityOfAllUnits", 80, 33, 88, 39, 1, -30),
                  fx("Hex.KillUnit", City("Stalingrad")),
                  fx("Country.ChangePoliticalStrength", C("Germany"), -5))],
          # Uranus closed on an army standing in the city with the Red Army
          # at its flanks: an Axis unit in Stalingrad and a Soviet one beside
          # it, from the autumn of 1942 (the ring needed the winter's
          # reserves); it destroys what stands in the city, nothing elsewhere.
          begin=(19, 11, 1942), end=(28, 2, 1943),
          when=AND(occupied_by_alliance(City("Stalingrad"), 2),
                   OR(*[occupied_by_alliance(Hex(*h), 3) for h in STALINGRAD_RING]))),
    # ------------------------------------------------------------------ 1943
    # The armistice of Cassibile came when the Allies stood in Sicily, after
    # the empire in Africa and the army in Russia were lost; the army was
    # disarmed and the Germans held the north. Italy leaves the war and the
    # game, as France did, whatever its place in the Axis: its land passes to
    # the German occupier (1080 when Germany is gone).
    event(1039, "Italy", "Italy's armistice",
          "The Allies have landed in Sicily and the King has dismissed Mussolini.",
          [option("Sign the armistice", 80, *ITALY_LEAVES,
                  fx("Country.ChangeTerritoryController", C("Italy"), C("Germany")),
                  fx("Country.SetActive", C("Italy"), 0)),
           option("Fight on beside Germany", 20,
                  fx("Country.ChangeSocialUnrest", C("Italy"), 25),
                  fx("Country.SetPoliticalStrength", C("Italy"), 30),
                  fx("Country.SetUpkeepCost", C("Italy"), 1.2))],
          begin=(1, 1, 1942), end=(31, 12, 1945), visible=1,
          when=AND(cmp("Country.IsActive", C("Germany")), *ITALY_BEATEN)),
    event(1040, "Germany", "Operation Achse",
          "German troops disarm the Italian army and occupy the north.",
          [option("Occupy Italy", 100,
                  fx("Country.ChangeTerritoryController", C("Italy"), C("Germany")),
                  fx("Hex.ChangeFortLevel", Hex(41, 52), 2),
                  fx("AI.RemoveInvasionTarget", C("Italy"), City("Valletta")))],
          begin=(1, 1, 1942), end=(31, 12, 1945), when=AND(flag_is(1039, 1))),
    # ------------------------------------------------------------------ 1944
    event(1041, "Germany", "Operation Margarethe",
          "Fearing a separate peace, Germany occupies Hungary.",
          [option("Occupy Hungary", 100,
                  fx("Country.SetPoliticalStrength", C("Hungary"), 20),
                  fx("Country.SetWarEconomy", C("Hungary"), 80),
                  fx("Country.SetProductionPoints", C("Hungary"), 10),
                  fx("Unit.Freeze", City("Budapest"), 2))],
          begin=(19, 3, 1944), end=(31, 12, 1944), when=AND(cmp("Country.GetAlliance", C("Hungary"), value=2))),
    event(1042, "United Kingdom", "Operation Overlord",
          "The largest seaborne invasion in history sails for the beaches of Normandy.",
          [option("Land in Normandy", 100,
                  fx("SeaNode.AddLandingLandUnit", Sea("English Channel"), 45, C("United Kingdom"), 1, 2, 100,
                     Hex(24, 37), s=("I Corps",)),
                  fx("SeaNode.AddLandingLandUnit", Sea("English Channel"), 45, C("United Kingdom"), 1, 2, 100,
                     Hex(24, 37), s=("XXX Corps",)),
                  fx("AI.AddInvasionTarget", C("United Kingdom"), Hex(24, 37), 1),
                  fx("AI.AddPortForObligatoryInvasion", C("United Kingdom"), City("Cherbourg"), 1),
                  fx("AI.TransportUnitsToFrontsBySea", C("United Kingdom"), 1),
                  fx("Country.SetOverrideNavalSupremacy", C("United Kingdom"), 1),
                  fx("Hex.AddLandUnit", -1, -1, C("United Kingdom"), 6, 1, 80, s=("6th Airborne Division",)),
                  fx("View.CenterAt", Hex(24, 37)))],
          # The landing sails when the Allied fleet commands the Channel (no
          # German capital ship or cruiser there, and British battleships or
          # cruisers there or the Home Fleet's battleships still afloat),
          # against the beach's defenders if there are any.
          begin=(6, 6, 1944), end=(31, 8, 1944), visible=1,
          when=AND(held_by_alliance("Paris", 2), at_war("United Kingdom", "Germany"),
                   OR(ships_in("United Kingdom", "English Channel", 41),
                      ships_in("United Kingdom", "English Channel", 42),
                      cmp("Country.GetUnitCount", C("United Kingdom"), 41, op="greaterOrEqual", value=4)),
                   ships_in("Germany", "English Channel", 41, op="equals", value=0),
                   ships_in("Germany", "English Channel", 42, op="equals", value=0))),
    # The armies of the West and the Red Army met as allies (Torgau, 25 April
    # 1945). The computer declares war on whoever holds the hexes it gathers
    # its units for: where the Red Army reaches the Normandy beaches first,
    # the landing's target is dropped rather than fought for.
    event(1095, "United Kingdom", "The Red Army on the Channel",
          "Soviet troops stand on the Normandy coast. The invasion staff drops the beaches from its plans.",
          [option("Stand down", 100,
                  fx("AI.RemoveInvasionTarget", C("United Kingdom"), Hex(24, 37)),
                  fx("AI.RemovePortForObligatoryInvasion", C("United Kingdom"), City("Cherbourg")))],
          begin=(6, 6, 1944), end=(31, 12, 1945),
          when=AND(flag_is(1042, 1), cmp("Hex.ControlledByAliance", Hex(24, 37), 3))),
    event(1043, "United Kingdom", "The Mulberry harbours",
          "Prefabricated harbours are towed across the Channel to supply the armies ashore.",
          [option("Build the harbours", 100,
                  fx("Hex.AddMulberry", C("United Kingdom"), Hex(24, 37), s=("Mulberry B",)),
                  fx("Country.ChangeConst", C("United Kingdom"), 2, s=("Mulberry/MonthsRunning",)),
                  fx("Port.SetSize", Sea("Cherbourg"), 2))],
          begin=(9, 6, 1944), end=(31, 8, 1944), when=AND(flag_is(1042, 1))),
    event(1044, "Romania", "King Michael's coup",
          "The Red Army stands at Iasi. The King arrests Antonescu and asks for an armistice.",
          [option("Change sides", 85,
                  fx("Country.MakePeace", C("Romania"), 1),
                  fx("Country.DeclareWarOnCountry", C("Romania"), C("Germany")),
                  fx("Country.ChangeOwnershipOfAllNavalUnits", C("Romania"), C("Soviet Union"))),
           option("Stay with Germany", 15,
                  fx("Country.ChangeSocialUnrest", C("Romania"), 30))],
          # 23 August 1944: the Red Army had broken through at Iasi and
          # was racing for the Danube at Galati and for Ploesti, not a
          # border town lost for a week. The King turned on Antonescu after
          # the armies spent at Stalingrad and in the Crimea, not after a
          # border battle of the first summer: the war in the east has
          # lasted as long as the counter runs.
          begin=(1, 7, 1941), end=(31, 12, 1945), visible=1,
          when=AND(cmp("Country.GetAlliance", C("Romania"), value=2), at_war("Germany", "Soviet Union"),
                   war_in_the_east_for(WAR_IN_THE_EAST_LONGEST), held_by_alliance("Iasi", 3),
                   OR(held_by_alliance("Galati", 3), held_by_alliance("Constanta", 3),
                      held_by_alliance("Ploesti", 3), held_by_alliance("Bucharest", 3)))),
    event(1045, "Bulgaria", "Bulgaria leaves the Axis",
          "With Soviet armies on the Danube, Sofia seeks peace.",
          [option("Seek peace", 100,
                  fx("Country.MakePeace", C("Bulgaria"), 1),
                  fx("Country.SetOrientation", C("Bulgaria"), 5))],
          begin=(1, 7, 1941), end=(31, 12, 1945),
          # September 1944: Romania had changed sides and the Red Army stood
          # on the Danube; Bulgaria follows only with both.
          when=AND(cmp("Country.GetAlliance", C("Bulgaria"), value=2),
                   OR(AND(flag_is(1044, 1), OR(held_by_alliance("Galati", 3), held_by_alliance("Constanta", 3))),
                      held_by_alliance("Varna", 3)))),
    event(1046, "Finland", "The Moscow armistice",
          "Finland makes peace; the German troops in Finland withdraw to Norway through Lapland.",
          # The peace sends the German units on Finnish land home (as the
          # Twentieth Mountain Army withdrew to Norway); the Lapland war was
          # fought with its rearguards, not with the Reich: Finland does not
          # declare war on Germany, which would turn the German army on it.
          [option("Make peace", 100,
                  fx("Country.MakePeace", C("Finland"), 1))],
          begin=(1, 7, 1941), end=(31, 12, 1945),
          # September 1944: the siege of Leningrad broken and the Red Army
          # back on the Baltic coast, the Karelian isthmus and Viipuri
          # retaken after Finland had won them back, or the Red Army deep in
          # Finland (two cities). Viipuri lost for a week while Germany holds
          # the Baltic does not end Finland's war.
          when=AND(at_war("Finland", "Soviet Union"), flag_is(1024, 1),
                   OR(AND(flag_is(1051, 1), held_by_alliance("Viipuri", 3), held_by_alliance("Leningrad", 3),
                          held_by_alliance("Pskov", 3), OR(held_by_alliance("Tallinn", 3), held_by_alliance("Riga", 3))),
                      *[AND(held_by_alliance(a, 3), held_by_alliance(b, 3))
                        for a, b in (("Helsinki", "Tampere"), ("Helsinki", "Turku"), ("Helsinki", "Oulu"),
                                     ("Tampere", "Turku"), ("Tampere", "Oulu"), ("Turku", "Oulu"))]))),
    event(1047, "Slovakia", "The Slovak National Uprising",
          "Slovak army units rise against the Germans in the central mountains.",
          [option("Rise", 100,
                  fx("Hex.AddLandUnitAndPassControlOverHexIfEmpty", Hex(49, 41), C("Slovakia"), 0, 1, 50,
                     s=("1st Czechoslovak Army in Slovakia",)),
                  fx("Country.SetAlliance", C("Slovakia"), 3))],
          begin=(29, 8, 1944), end=(31, 10, 1944), when=AND(held_by_alliance("Krakow", 3))),
    event(1048, "United Kingdom", "Tube Alloys",
          "British atomic research joins the American project.",
          [option("Share the research", 100,
                  fx("Country.SetTechInvestment", C("United Kingdom"), 6, 2),
                  fx("Country.SetTechResearchProgress", C("United Kingdom"), 6, 10),
                  fx("Country.ChangeTechLevel", C("United Kingdom"), 3, 1),
                  fx("Country.SetTechLevel", C("United Kingdom"), 5, 4),
                  fx("Country.SetConst", C("United Kingdom"), s=("SupplyLevels/MaximumSupply", "55")))],
          begin=(1, 8, 1943), end=(31, 12, 1944)),
    event(1049, "Soviet Union", "Operation Bagration",
          "The Red Army destroys Army Group Centre in Belorussia.",
          [option("Attack", 100,
                  fx("Country.ChangeEffectivityOfAllUnits", C("Soviet Union"), 1, -15),
                  fx("Hex.AddUnitAndPassControlOverHexIfEmpty", City("Minsk"), C("Soviet Union"), 3, 2, 100,
                     s=("5th Guards Tank Army",)),
                  fx("AI.SetSeaZoneToPatrolEnemyBomberMaxValue", C("Soviet Union"), 2.5))],
          begin=(22, 6, 1944), end=(31, 8, 1944), when=AND(held_by_alliance("Minsk", 2))),
]

# The Soviet reserves, lend-lease and the Finnish front, each while the war
# in the east goes on.
EVENTS += [
    event(1051, "Finland", "Karelia retaken",
          "The Finnish army stands again on the old border and digs in.",
          [option("Hold the old border", 100,
                  fx("Hex.ChangeFortLevel", City("Viipuri"), 1),
                  fx("Country.ChangeSocialUnrest", C("Finland"), -5))],
          begin=(1, 7, 1941), end=(31, 12, 1945),
          when=AND(at_war("Finland", "Soviet Union"), held_by_alliance("Viipuri", 2))),
    event(1052, "Soviet Union", "The Siberian divisions",
          "With Japan bound south, the Far Eastern divisions ride the Trans-Siberian to the capital.",
          [option("Bring them west", 100,
                  *[fx("Hex.AddLandUnitWithExp", -1, -1, C("Soviet Union"), 1, 2, 100, 20, s=(name,))
                    for name in ("Siberian Rifle Corps I", "Siberian Rifle Corps II", "Siberian Rifle Corps III",
                                 "Far Eastern Rifle Corps", "Transbaikal Rifle Corps", "1st Shock Army")],
                  fx("Hex.AddLandUnitWithExp", -1, -1, C("Soviet Union"), 4, 1, 100, 10, s=("Siberian Tank Brigades",)),
                  fx("Hex.AddLandUnitWithExp", -1, -1, C("Soviet Union"), 2, 1, 100, 20, s=("Siberian Ski Brigades",)))],
          # Sent once Japan was known to turn south (October 1941), to the
          # capital's front first where the enemy stood before it.
          begin=(15, 10, 1941), end=(31, 3, 1942),
          when=AND(at_war("Germany", "Soviet Union"), war_in_the_east_for(3),
                   OR(held_by_alliance("Smolensk", 2), held_by_alliance("Kalinin", 2), held_by_alliance("Tula", 2),
                      held_by_alliance("Moscow", 2), war_in_the_east_for(12)))),
    event(1057, "Soviet Union", "The Red Army after the fall of France",
          "France has fallen in six weeks. The Red Army raises new rifle corps and the mechanized corps, and the "
          "decree of 26 June 1940 puts the factories on the seven-day week and ties the workers to their jobs.",
          [option("Expand the army", 100,
                  # The armament drive of 1940-41: defence took 43 per cent
                  # of the budget of 1941, and the Soviet factories built
                  # more tanks and aircraft in 1940 than the German ones.
                  fx("Country.ChangeWarEconomy", C("Soviet Union"), 40),
                  # Raised from 1940: the rifle corps below strength, the
                  # mechanized corps with about half their tanks in June 1941.
                  *[fx("Hex.AddLandUnit", -1, -1, C("Soviet Union"), 1, 1, 70, s=(name,))
                    for name in ("30th Rifle Corps", "33rd Rifle Corps", "41st Rifle Corps", "44th Rifle Corps",
                                 "53rd Rifle Corps", "69th Rifle Corps")],
                  *[fx("Hex.AddLandUnit", -1, -1, C("Soviet Union"), 5, 1, 50, s=(name,))
                    for name in ("6th Mechanized Corps", "4th Mechanized Corps", "8th Mechanized Corps",
                                 "7th Mechanized Corps")])],
          begin=(1, 5, 1940), end=(31, 12, 1941),
          when=AND(inactive("France"), at_peace("Germany", "Soviet Union"))),
    event(1054, "Soviet Union", "The Moscow defence zone",
          "Smolensk has fallen. Half a million Muscovites dig anti-tank ditches on the approaches to the capital.",
          [option("Fortify the approaches", 100,
                  fx("Hex.ChangeFortLevel", City("Moscow"), 2),
                  fx("Hex.ChangeFortLevel", City("Tula"), 1),
                  fx("Hex.ChangeFortLevel", City("Kalinin"), 1))],
          begin=(1, 7, 1941), end=(31, 12, 1942),
          when=AND(at_war("Germany", "Soviet Union"), held_by_alliance("Smolensk", 2))),
    event(1055, "Soviet Union", "Leningrad's defence lines",
          "The Luga line has broken; the city's people ring it with trenches and pillboxes.",
          [option("Ring the city", 100,
                  fx("Hex.ChangeFortLevel", City("Leningrad"), 1),
                  fx("Hex.ChangeFortLevel", City("Novgorod"), 1))],
          begin=(1, 7, 1941), end=(31, 12, 1942),
          when=AND(at_war("Germany", "Soviet Union"), held_by_alliance("Pskov", 2))),
    event(1056, "Soviet Union", "The Stalingrad perimeter",
          "The enemy is on the Don; the city on the Volga is ringed with defence lines.",
          [option("Hold the Volga", 100,
                  fx("Hex.ChangeFortLevel", City("Stalingrad"), 2),
                  fx("Hex.ChangeFortLevel", City("Voronezh"), 1))],
          begin=(1, 7, 1941), end=(31, 12, 1943),
          when=AND(at_war("Germany", "Soviet Union"), OR(held_by_alliance("Rostov", 2), held_by_alliance("Kharkov", 2)))),
    event(1053, "Soviet Union", "The second call-up",
          "New armies are raised from the reservists of the interior and sent to the front.",
          [option("Raise the reserve armies", 100,
                  *[fx("Hex.AddLandUnit", -1, -1, C("Soviet Union"), 1, 1, 90, s=(name,))
                    for name in ("10th Reserve Army", "26th Army", "33rd Army", "39th Army", "43rd Army",
                                 "49th Army", "50th Army", "57th Army")])],
          # The armies of the second wave were formed from July 1941 and
          # reached the front from August to October: three weeks of war at
          # the least where Minsk or Kiev is lost, by September anyway.
          begin=(1, 7, 1941), end=(31, 12, 1942),
          when=AND(at_war("Germany", "Soviet Union"),
                   OR(AND(war_in_the_east_for(2), OR(held_by_alliance("Minsk", 2), held_by_alliance("Kiev", 2))),
                      war_in_the_east_for(8)))),
]

# Vichy's empire after the armistice: the Levant taken by the British and
# the Free French, North Africa changing sides after the landings, each
# only where the armistice was signed.
EVENTS += [
    event(1075, "United Kingdom", "Operation Exporter",
          "German aircraft have used the airfields of Vichy Syria. British, Australian and Free French troops "
          "march into Syria and Lebanon, which surrender after five weeks.",
          [option("Occupy the Levant", 100,
                  Region("HexStripe.ChangeControllerAndOwner", "France", "United Kingdom", *LEVANT))],
          begin=(8, 6, 1941), end=(31, 12, 1943),
          # Exporter followed the German flights to Iraq by way of Greece
          # and the Dodecanese, and marched from Palestine with the troops
          # there: an Axis air route across the Eastern Mediterranean and
          # British units standing in Palestine.
          when=AND(flag_is(1012, 1), cmp("Country.IsActive", C("United Kingdom")),
                   at_war("United Kingdom", "Germany"),
                   OR(occupied_by_alliance(City("Haifa"), 1), occupied_by_alliance(City("Jerusalem"), 1)),
                   OR(held_by_alliance("Athens", 2), held_by_alliance("Heraklion", 2)))),
    event(1076, "United Kingdom", "The French army of Africa changes sides",
          "Admiral Darlan orders a cease-fire in Morocco and Algeria, which join the Allies; German and Italian "
          "troops fly into Tunisia.",
          [option("Take Morocco and Algeria", 100,
                  Region("HexStripe.ChangeControllerAndOwner", "France", "United Kingdom", *FRENCH_NORTH_AFRICA_WEST),
                  Region("HexStripe.ChangeControllerAndOwner", "France", "Italy", *TUNISIA))],
          begin=(8, 11, 1942), end=(31, 12, 1943),
          # Darlan's cease-fire came two days after the landings: the Torch
          # convoys at Gibraltar or in Algiers' waters, or an Allied unit
          # in Algiers, Oran or Casablanca. (The ports stay closed to the
          # convoys while Vichy holds them.)
          when=AND(flag_is(1012, 1), flag_is(1036, 1), at_war("United Kingdom", "Italy"),
                   OR(*[ships_in("United Kingdom", sea, 44)
                        for sea in ("Gibraltar", "Alboran Sea", "Balearic Sea", "Algiers")],
                      *[occupied_by_alliance(City(city), 1) for city in ("Algiers", "Oran", "Casablanca")]))),
]

# The last defences: each side digs in and calls up what it has left when
# the enemy is deep in its land, and only then. Germany's, on the Vistula,
# also wait for a long war in the east (the mobilisation counter's full
# count, as Romania's coup does): Lublin lies a day's march from the border
# of 1939, and a Soviet counter-attack that takes it in the first summer is
# not the Red Army of July 1944.
EVENTS += [
    event(1072, "Soviet Union", "The reserve armies of 1942",
          "The Stavka sends the reserve armies it raised over the winter to the southern front.",
          [option("Commit the reserves", 100,
                  # The 1st, 4th, 5th and 7th Reserve Armies, renamed as they
                  # went to the front in July 1942.
                  *[fx("Hex.AddLandUnit", -1, -1, C("Soviet Union"), 1, 1, 90, s=(name,))
                    for name in ("62nd Army", "63rd Army", "64th Army", "66th Army")])],
          begin=(1, 5, 1942), end=(31, 12, 1942),
          when=AND(at_war("Germany", "Soviet Union"),
                   OR(held_by_alliance("Rostov", 2), held_by_alliance("Voronezh", 2), war_in_the_east_for(30)))),
    event(1073, "Germany", "The fortified places",
          "The Red Army stands on the Vistula. The cities of the eastern marches are declared fortresses, to be "
          "held to the last man.",
          [option("Hold the fortresses", 100,
                  fx("Hex.ChangeFortLevel", City("Konigsberg"), 2),
                  fx("Hex.ChangeFortLevel", City("Breslau"), 2),
                  fx("Hex.ChangeFortLevel", City("Poznan"), 2),
                  fx("Hex.ChangeFortLevel", City("Danzig"), 1),
                  fx("Hex.ChangeFortLevel", City("Berlin"), 2))],
          begin=(1, 7, 1941), end=(31, 12, 1945),
          when=AND(at_war("Germany", "Soviet Union"), war_in_the_east_for(WAR_IN_THE_EAST_LONGEST),
                   OR(held_by_alliance("Warsaw", 3), held_by_alliance("Krakow", 3), held_by_alliance("Lublin", 3)))),
    event(1077, "Germany", "The Volksgrenadier divisions",
          "The Red Army stands on the Vistula or the Danube. The Replacement Army combs out the navy, the air force "
          "and the factories for new infantry divisions, and the armament drive is pushed to its limit.",
          [option("Raise the divisions", 100,
                  *[fx("Hex.AddLandUnit", -1, -1, C("Germany"), 1, 1, 80, s=(name,))
                    for name in ("LXIV Corps", "LXVII Corps", "LXXIV Corps", "LXXX Corps", "LXXXI Corps",
                                 "LXXXII Corps", "LXXXV Corps", "LXXXVI Corps")],
                  fx("Country.ChangeWarEconomy", C("Germany"), 20))],
          begin=(1, 7, 1941), end=(31, 12, 1945),
          when=AND(at_war("Germany", "Soviet Union"), war_in_the_east_for(WAR_IN_THE_EAST_LONGEST),
                   OR(held_by_alliance("Warsaw", 3), held_by_alliance("Krakow", 3), held_by_alliance("Lublin", 3),
                      held_by_alliance("Bucharest", 3), held_by_alliance("Budapest", 3)))),
    event(1074, "Germany", "The Volkssturm",
          "The enemy is on the soil of the Reich. Every man from sixteen to sixty not yet in uniform is called up.",
          [option("Call up the Volkssturm", 100,
                  *[fx("Hex.AddLandUnit", -1, -1, C("Germany"), 1, 1, 60, s=(name,))
                    for name in ("Volkssturm East Prussia", "Volkssturm Silesia", "Volkssturm Pomerania",
                                 "Volkssturm Brandenburg", "Volkssturm Saxony", "Volkssturm Rhineland")])],
          begin=(1, 7, 1941), end=(31, 12, 1945),
          when=AND(cmp("Country.IsActive", C("Germany")),
                   OR(held_by_alliance("Konigsberg", 3), held_by_alliance("Breslau", 3),
                      held_by_alliance("Poznan", 3), held_by_alliance("Konigsberg", 1),
                      held_by_alliance("Cologne", 1), held_by_alliance("Cologne", 3)))),
]

# The time the war in the east has lasted, in impulses (the flag of 1100):
# the Soviet mobilisation runs on it.
EVENTS.append(event(
    WAR_IN_THE_EAST, "Soviet Union", "The mobilisation goes on",
    "Reservists are called up, trained and formed into new divisions.",
    [option("Call them up", 100, fx("Flag.ChangeValue", WAR_IN_THE_EAST, 1))],
    begin=(1, 6, 1941), end=(31, 12, 1945), guard=False,
    when=AND(at_war("Germany", "Soviet Union"),
             cmp("Flag.GetValue", WAR_IN_THE_EAST, op="less", value=WAR_IN_THE_EAST_LONGEST))))

# Italy chose to fight on at the armistice: once the enemy has stood on its
# soil for eight more impulses (1103 counts them; about the two months from
# the landing in Sicily to the armistice of Cassibile), the King tries again
# and signs as he would have (Operation Achse follows on 1039's flag).
ITALY_FIGHTS_ON = 1103
EVENTS.append(event(
    ITALY_FIGHTS_ON, "Italy", "The enemy stands on Italian soil",
    "The army fights on, but the enemy holds his ground in the south.",
    [option("Fight on", 100, fx("Flag.ChangeValue", ITALY_FIGHTS_ON, 1))],
    begin=(1, 1, 1942), end=(31, 12, 1945), guard=False,
    when=AND(flag_is(1039, 2), cmp("Flag.GetValue", ITALY_FIGHTS_ON, op="less", value=8), *ITALY_BEATEN)))
EVENTS.append(event(
    1102, "Italy", "Italy's armistice",
    "The Allies still stand on Italian soil. The Grand Council turns against Mussolini; the King asks for terms.",
    [option("Sign the armistice", 95, *ITALY_LEAVES,
            fx("Country.ChangeTerritoryController", C("Italy"), C("Germany")),
            fx("Country.SetActive", C("Italy"), 0),
            fx("Flag.SetValue", 1039, 1)),
     option("Fight on to the end", 5,
            fx("Country.ChangeSocialUnrest", C("Italy"), 20))],
    begin=(1, 1, 1942), end=(31, 12, 1945), visible=1,
    when=AND(cmp("Country.IsActive", C("Germany")), flag_is(1039, 2),
             cmp("Flag.GetValue", ITALY_FIGHTS_ON, op="greaterOrEqual", value=8), *ITALY_BEATEN)))

# Italy's surrender when Germany has already fallen: its land to the Allies.
# An Italy that chose to fight on beside Germany (1039's second option) has
# no Germany left to fight beside: it may surrender all the same.
EVENTS.append(event(
    1080, "Italy", "Italy's surrender",
    "Alone after Germany's collapse, the King dismisses Mussolini and asks the Allies for terms.",
    [option("Surrender", 100, *ITALY_LEAVES,
            fx("Country.ChangeTerritoryController", C("Italy"), C("United Kingdom")),
            fx("Country.SetActive", C("Italy"), 0))],
    begin=(1, 1, 1942), end=(31, 12, 1945), visible=1,
    when=AND(inactive("Germany"), cmp("Flag.GetValue", 1039, op="notEquals", value=1), *ITALY_BEATEN)))

# The plants evacuated in 1941 rebuilt beyond the Volga, in the Urals and in
# Siberia, east of the map: from the spring of 1942 they built most of the
# Soviet tanks (24,446 in 1942 against 6,590 in 1941). Their output comes
# each impulse while the railway to them through Kuibyshev is held.
EVENTS.append(event(
    1079, "Soviet Union", "The factories beyond the Urals",
    "Tanks and guns roll west from Chelyabinsk, Sverdlovsk and Novosibirsk.",
    [option("Ship them to the front", 100,
            fx("Country.ChangeProductionPoints", C("Soviet Union"), 45))],
    begin=(1, 1, 1942), end=(31, 12, 1945), guard=False,
    when=AND(flag_is(1026, 1), at_war("Germany", "Soviet Union"), held_by_alliance("Kuibyshev", 3))))

# Lend-lease: a quarter's deliveries through Arkhangelsk and Murmansk or
# Persia, while the Soviet Union fights Germany and a route is open.
_LEND_LEASE = [(1, 10, 1941), (1, 1, 1942), (1, 4, 1942), (1, 7, 1942), (1, 10, 1942), (1, 1, 1943),
               (1, 4, 1943), (1, 7, 1943), (1, 10, 1943), (1, 1, 1944), (1, 4, 1944), (1, 7, 1944)]
for _i, _begin in enumerate(_LEND_LEASE):
    _d, _m, _y = _begin
    EVENTS.append(event(
        1060 + _i, "Soviet Union", "Lend-lease",
        "Trucks, aircraft, tanks, rails and food arrive from Britain and America.",
        [option("Unload the deliveries", 100,
                fx("Country.ChangeProductionPoints", C("Soviet Union"), 40 if _y == 1941 else 60))],
        begin=_begin, end=(28, _m + 2, _y),
        when=AND(at_war("Germany", "Soviet Union"), cmp("Country.IsActive", C("United Kingdom")),
                 OR(held_by_alliance("Arkhangelsk", 3), held_by_alliance("Murmansk", 3),
                    held_by_alliance("Baku", 3)))))
