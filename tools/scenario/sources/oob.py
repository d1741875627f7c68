"""Land and air forces of 3 September 1939, our own reading of public
historical figures, with the reasoning beside each table.

Scale
-----
Land (types 0-6):
- 1 infantry corps (type 1) is about 3 infantry divisions.
- 0 infantry division stands for one division where a country fielded few,
  and for mountain, colonial and garrison divisions.
- 4 armoured division is one panzer or armoured division, or 2-3 tank
  brigades.
- 2 mechanized division is a motorised or light division, or a cavalry corps
  (2-3 cavalry brigades).
- 6 airborne is Germany's air-landing troops or the Soviet airborne brigades.
- Mechanized and armoured corps (types 3, 5) did not exist in 1939.
Strength 100 for a mobilised formation, 70-90 where mobilisation was
incomplete (Poland, reservists, neutrals on a peace footing).  Level 1,
higher for the best, never above max(1, artillery technology) (tanks
technology for armour; a country without tanks technology has no armour).
Experience 0 except a few veterans.

Air (types 20-22): a full air unit of 10 strength points
("MaximumStrengthOfAirUnits") is about 250 front-line aircraft, so one point
is about 25.  20 fighters; 21 dive bombers and the light and medium bombers
flying army support; 22 the long-range bomber forces.  Level at most
max(1, aircraft technology).

Anchors
-------
A city name, or a border stretch given by its two end cities: the
country's land hexes beside another country's land near the line between
them.  Formations that name the same stretch are spread along it in source
order.  Each formation stands on the nearest free hex of its own country.

Rows: (type, name, level, strength, experience, anchor, commander,
commissioned), the last two optional.  A formation still being raised has
its commissioning month (year, month) and waits in the reserve pool.
Forces off the map (Far East, East Africa, India) are left out.
"""


def u(t, name, level, strength, anchor, commander=None, exp=0, when=None):
    return (t, name, level, strength, exp, anchor, commander, when)


def corps(names, level, strength, anchor, t=1):
    return [u(t, n, level, strength, anchor) for n in names]


# Border stretches.
POMERANIA = ("Stettin", "Danzig")
EAST_PRUSSIA = ("Konigsberg", "Bialystok")
SILESIA = ("Breslau", "Katowice")
SLOVAK_BORDER = ("Brno", "Krakow")
SAAR_RHINE = ("Saarbrucken", "Stuttgart")
EIFEL = ("Cologne", "Saarbrucken")

LAND = {}
AIR = {}

# United Kingdom: 4 regular and 2 territorial divisions ready at home on
# 3 September (the BEF crossed from the 4th), 2 divisions and the Mobile
# Division in Egypt, 2 divisions in Palestine, garrisons at Malta and
# Gibraltar.  The BEF's I and II Corps are counters of their own; the 3rd
# Division, under its new commander, is the corps' strongest part.
# -> 16 counters on the map; the 1st Canadian Division (landed December) and
# the 1st Cavalry Division (Palestine, January 1940) are raised.
LAND["United Kingdom"] = [
    u(1, "BEF I Corps", 1, 100, "Portsmouth", "John Gort"),
    u(1, "BEF II Corps", 1, 100, "Portsmouth", "Alan Brooke"),
    u(0, "3rd Infantry Division", 1, 100, "Portsmouth", "Bernard Montgomery"),
    u(4, "1st Armoured Division", 1, 90, "Bristol"),
    u(1, "Eastern Command", 1, 80, "London"),
    u(1, "Northern Command", 1, 80, "Manchester"),
    u(0, "52nd Lowland Division", 1, 80, "Glasgow"),
    u(0, "53rd Welsh Division", 1, 80, "Cardiff"),
    u(0, "Northern Ireland District", 1, 70, "Belfast"),
    u(0, "British Troops in Egypt", 1, 100, "Cairo", "Archibald Wavell"),
    u(4, "7th Armoured Division", 1, 90, "Mersa Matruh"),
    u(0, "4th Indian Division", 1, 90, "Alexandria"),
    u(0, "7th Infantry Division", 1, 90, "Jerusalem", "Richard O'Connor"),
    u(0, "8th Infantry Division", 1, 90, "Haifa"),
    u(0, "Malta Garrison", 1, 70, "Valletta"),
    u(0, "Gibraltar Garrison", 1, 70, "Gibraltar"),
    u(0, "1st Canadian Division", 1, 100, "Portsmouth", when=(1939, 12)),
    u(2, "1st Cavalry Division", 1, 90, "Haifa", when=(1940, 1)),
]
# United Kingdom: Fighter Command about 600 fighters (3 counters), Bomber
# Command's Wellingtons, Whitleys and Hampdens about 500 (3, long range), the
# Battles of the Advanced Air Striking Force about 160 (1), and in the Middle
# East about 150 fighters and 150 bombers (2).  Malta had no fighters yet.
AIR["United Kingdom"] = [
    u(20, "No. 11 Group", 2, 10, "London", "Hugh Dowding"),
    u(20, "No. 12 Group", 2, 8, "Birmingham"),
    u(20, "No. 13 Group", 1, 6, "Newcastle"),
    u(22, "No. 3 Group", 1, 8, "Manchester"),
    u(22, "No. 4 Group", 1, 6, "Hull"),
    u(22, "No. 5 Group", 1, 6, "Liverpool"),
    u(21, "Advanced Air Striking Force", 1, 6, "Bristol"),
    u(20, "Middle East Fighters", 1, 6, "Cairo"),
    u(21, "Middle East Bombers", 1, 6, "Alexandria"),
]

# France: about 110 divisions mobilised; in metropolitan France 2 light
# mechanized divisions (DLM), light cavalry and motorised divisions, the tank
# battalions of the armies, the Maginot line's fortress divisions; 10
# divisions in North Africa, 3 in the Levant.  Corps of 3 divisions,
# colonial divisions singly.  -> 43 counters; the armoured divisions (DCR)
# raised from January 1940 wait in the pool.
LAND["France"] = (
    corps(["Colonial Corps", "VI Corps", "XX Corps", "XXIV Corps", "XII Corps", "XVII Corps", "XIII Corps",
           "VIII Corps", "XLIII Fortress Corps"], 2, 100, ("Metz", "Strasbourg"))
    + [u(1, "Army Group 2 Reserve", 2, 100, ("Metz", "Strasbourg"), "Alphonse Georges"),
       u(4, "Tanks of the 5th Army", 1, 100, ("Metz", "Strasbourg"), "Charles de Gaulle")]
    + [u(1, "7th Army I Corps", 2, 100, ("Lille", "Luxembourg"), "Henri Giraud")]
    + corps(["7th Army XVI Corps", "1st Army III Corps", "1st Army IV Corps", "1st Army V Corps",
             "9th Army II Corps", "9th Army XI Corps", "2nd Army X Corps", "2nd Army XVIII Corps"], 2, 100,
            ("Lille", "Luxembourg"))
    + [u(4, "1st Light Mechanized Division", 1, 100, ("Lille", "Luxembourg")),
       u(4, "2nd Light Mechanized Division", 1, 100, ("Lille", "Luxembourg")),
       u(2, "1st and 4th Light Cavalry Divisions", 1, 100, ("Lille", "Luxembourg")),
       u(2, "2nd and 3rd Light Cavalry Divisions", 1, 100, ("Metz", "Strasbourg")),
       u(2, "1st Motorised Infantry Division", 2, 100, "Lille"),
       u(2, "5th Motorised Infantry Division", 2, 100, "Nancy")]
    + corps(["Army of the Alps XIV Corps", "Army of the Alps XV Corps"], 1, 100, ("Lyon", "Toulon"))
    + [u(0, "Alpine Fortified Sector", 1, 100, ("Lyon", "Toulon")),
       u(0, "Pyrenees Division", 1, 80, "Toulouse"),
       u(1, "General Reserve I", 2, 100, "Paris"),
       u(1, "General Reserve II", 1, 90, "Orleans"),
       u(1, "General Reserve III", 1, 90, "Dijon"),
       u(0, "Series B Division", 1, 80, "Nancy"),
       u(1, "XIX Corps", 1, 100, "Algiers"),
       u(1, "Mareth Corps", 1, 100, ("Tunis", "Tripoli")),
       u(0, "Tunisian Division", 1, 100, "Bizerte"),
       u(0, "Oran Division", 1, 90, "Oran"),
       u(0, "Moroccan Division", 1, 90, "Casablanca"),
       u(0, "Rabat Division", 1, 90, "Rabat"),
       u(1, "Army of the Levant", 1, 100, "Beirut"),
       u(0, "Damascus Division", 1, 90, "Damascus"),
       u(0, "Aleppo Division", 1, 90, "Aleppo"),
       u(4, "1st Armoured Division (DCR)", 1, 100, "Paris", when=(1940, 1)),
       u(4, "2nd Armoured Division (DCR)", 1, 100, "Paris", when=(1940, 1)),
       u(4, "3rd Armoured Division (DCR)", 1, 100, "Paris", when=(1940, 3))]
)
# France: about 1,200 modern front-line aircraft in France (fighters 550,
# bombers 450 mostly obsolete, reconnaissance), 150 in North Africa.
AIR["France"] = [
    u(20, "Groupement de chasse 21", 1, 8, "Nancy"),
    u(20, "Groupement de chasse 23", 1, 7, "Metz"),
    u(20, "Groupement de chasse 25", 1, 6, "Paris"),
    u(21, "Groupement de bombardement 6", 1, 6, "Dijon"),
    u(21, "Groupement de bombardement 9", 1, 5, "Orleans"),
    u(21, "Groupement de bombardement 10", 1, 5, "Lyon"),
    u(22, "Groupement de bombardement lourd", 1, 4, "Toulouse"),
    u(21, "Air Force of North Africa", 1, 6, "Algiers"),
]

# Poland: 39 infantry divisions, 11 cavalry brigades and 2 motorised
# brigades, mobilisation half complete on 1 September.  Armies of 2 to 6
# divisions as corps counters, strength 70-90; cavalry brigades in pairs as
# cavalry corps; no armour (tanks technology 0).  -> 21 counters.
LAND["Poland"] = [
    u(1, "Army Modlin", 1, 80, ("Bialystok", "Gdynia")),
    u(1, "Operational Group Narew", 1, 75, ("Bialystok", "Gdynia")),
    u(2, "Nowogrodzka Cavalry Brigade", 1, 85, ("Bialystok", "Gdynia"), "Wladyslaw Anders"),
    u(1, "Army Pomorze North", 1, 85, ("Gdynia", "Poznan")),
    u(1, "Army Pomorze South", 1, 85, ("Gdynia", "Poznan")),
    u(2, "Pomorska Cavalry Brigade", 1, 85, ("Gdynia", "Poznan")),
    u(0, "Coastal Defence Gdynia", 1, 90, "Gdynia"),
    u(1, "Army Poznan North", 1, 85, "Poznan", "Tadeusz Kutrzeba"),
    u(1, "Army Poznan South", 1, 85, "Poznan"),
    u(2, "Wielkopolska Cavalry Brigade", 1, 85, "Poznan"),
    u(1, "Army Lodz North", 1, 80, ("Poznan", "Katowice")),
    u(1, "Army Lodz South", 1, 80, ("Poznan", "Katowice")),
    u(2, "Wolynska Cavalry Brigade", 1, 85, ("Poznan", "Katowice")),
    u(1, "Army Krakow North", 1, 85, "Katowice"),
    u(1, "Army Krakow South", 1, 85, "Krakow"),
    u(2, "10th Motorised Cavalry Brigade", 1, 90, "Krakow"),
    u(0, "Operational Group Silesia", 1, 90, "Katowice"),
    u(1, "Army Karpaty", 1, 70, ("Krakow", "Przemysl")),
    u(1, "Army Prusy North", 1, 70, "Lodz"),
    u(1, "Army Prusy South", 1, 70, "Warsaw"),
    u(2, "Warsaw Armoured-Motorised Brigade", 1, 80, "Warsaw"),
]
# Poland: about 400 combat aircraft: the Pursuit Brigade and the army
# fighter squadrons about 160, the Bomber Brigade and army bombers about 150.
AIR["Poland"] = [
    u(20, "Pursuit Brigade", 1, 6, "Warsaw"),
    u(21, "Bomber Brigade", 1, 6, "Lodz"),
]

# Germany: 98 divisions mobilised, about 60 against Poland (in Pomerania,
# East Prussia, Silesia and Slovakia), 43 mostly reserve divisions in the
# west.  Panzer divisions singly, the light and motorised divisions as
# mechanized divisions, infantry by corps (3 divisions), the western corps of
# reservists at 80-90.  German forces stand behind the 1 September border.
# -> 45 counters; the SS divisions formed in October and November wait in the
# pool, and the new waves of the winter after them.
LAND["Germany"] = [
    # Army Group North: 4th Army in Pomerania.
    u(1, "II Corps", 2, 100, POMERANIA, "Fedor von Bock"),
    u(1, "III Corps", 2, 100, POMERANIA),
    u(4, "3rd Panzer Division", 2, 100, POMERANIA, "Heinz Guderian"),
    u(2, "2nd Motorised Division", 2, 100, POMERANIA),
    u(2, "20th Motorised Division", 2, 100, POMERANIA),
    u(0, "Brigade Eberhardt", 1, 90, "Danzig"),
    # 3rd Army in East Prussia.
    u(1, "I Corps", 2, 100, EAST_PRUSSIA),
    u(1, "XXI Corps", 2, 100, EAST_PRUSSIA),
    u(1, "XXVI Corps", 1, 100, EAST_PRUSSIA),
    u(1, "Corps Wodrig", 1, 100, EAST_PRUSSIA),
    u(4, "Panzer Division Kempf", 2, 100, EAST_PRUSSIA),
    u(4, "10th Panzer Division", 2, 100, EAST_PRUSSIA),
    u(0, "Border Guard East Prussia", 1, 70, "Konigsberg"),
    # Army Group South: 8th and 10th Armies in Silesia.
    u(1, "X Corps", 2, 100, SILESIA),
    u(1, "XIII Corps", 2, 100, SILESIA, "Gerd von Rundstedt"),
    u(1, "IV Corps", 2, 100, SILESIA, "Walther von Reichenau"),
    u(1, "XI Corps", 2, 100, SILESIA),
    u(4, "1st Panzer Division", 2, 100, SILESIA),
    u(4, "4th Panzer Division", 2, 100, SILESIA),
    u(2, "13th Motorised Division", 2, 100, SILESIA),
    u(2, "29th Motorised Division", 2, 100, SILESIA),
    u(2, "2nd Light Division", 2, 100, SILESIA, "Hermann Hoth"),
    u(2, "3rd Light Division", 2, 100, SILESIA),
    u(2, "1st Light Division", 2, 100, SILESIA),
    u(1, "VII Corps", 1, 100, "Breslau"),
    # 14th Army in Upper Silesia and facing Slovakia.
    u(1, "VIII Corps", 2, 100, SLOVAK_BORDER),
    u(1, "XVII Corps", 2, 100, SLOVAK_BORDER),
    u(1, "XVIII Corps", 2, 100, SLOVAK_BORDER),
    u(4, "2nd Panzer Division", 2, 100, SLOVAK_BORDER, "Ewald von Kleist"),
    u(4, "5th Panzer Division", 2, 100, SLOVAK_BORDER),
    u(2, "4th Light Division", 2, 100, SLOVAK_BORDER),
    u(0, "1st Mountain Division", 2, 100, SLOVAK_BORDER),
    # Air-landing troops (7th Flieger and 22nd Air Landing Divisions).
    u(6, "7th Flieger Division", 2, 100, "Berlin"),
    # Army Group C: the western screen.
    u(1, "IX Corps", 1, 90, SAAR_RHINE),
    u(1, "XII Corps", 1, 90, SAAR_RHINE, "Wilhelm von Leeb"),
    u(1, "XXIV Corps", 1, 90, SAAR_RHINE),
    u(1, "XXX Corps", 1, 80, SAAR_RHINE),
    u(1, "XXV Corps", 1, 80, SAAR_RHINE),
    u(1, "XXXIII Corps", 1, 80, SAAR_RHINE),
    u(1, "VI Corps", 1, 90, EIFEL),
    u(1, "XXVII Corps", 1, 80, EIFEL),
    u(1, "XXIII Corps", 1, 80, EIFEL),
    u(0, "Landwehr Division Rhine", 1, 80, "Cologne"),
    u(0, "Landwehr Division Baden", 1, 80, "Stuttgart"),
    u(0, "Border Guard North Sea", 1, 70, "Hamburg"),
    u(2, "SS-Verfuegungs-Division", 1, 100, "Munich", when=(1939, 10)),
    u(0, "SS-Polizei-Division", 1, 90, "Munich", when=(1939, 10)),
    u(2, "SS-Totenkopf-Division", 1, 100, "Munich", when=(1939, 11)),
]
# Germany: the army grew from 98 divisions in September 1939 to 157 in May
# 1940: the 6th to 9th waves of infantry divisions (about 45) came in over
# the winter.  As corps of 3 divisions named by corps commands of May 1940,
# reservists at 90, in the pool from the month the wave was called up.
LAND["Germany"] += [u(1, name, 1, 90, anchor, when=when) for name, anchor, when in (
    ("V Corps", "Stuttgart", (1939, 10)), ("XXVIII Corps", "Cologne", (1939, 11)),
    ("XXXVIII Corps", "Frankfurt", (1940, 1)), ("XXXIX Corps", "Cologne", (1940, 1)),
    ("XL Corps", "Hanover", (1940, 2)), ("XLI Corps", "Frankfurt", (1940, 2)),
    ("XLII Corps", "Stuttgart", (1940, 2)), ("XLIII Corps", "Cologne", (1940, 3)),
    ("XLIV Corps", "Munich", (1940, 3)), ("XXXVI Corps", "Hanover", (1940, 3)),
    ("XXXI Corps", "Hamburg", (1940, 3)), ("XXXIV Corps", "Breslau", (1940, 4)),
    ("XXXV Corps", "Konigsberg", (1940, 4)), ("XXXVII Corps", "Munich", (1940, 4)),
    ("XLV Corps", "Stuttgart", (1940, 4)))]
# Germany: about 1,200 fighters (single and twin engine), 1,180 level
# bombers, 366 dive bombers and 40 ground-attack planes; in the east
# Luftflotten 1 and 4, in the west 2 and 3.  The level bombers flew army
# support in Poland (type 21); two groups of long-range bombers in the west.
# The fighter group at Berlin has the veterans of Spain.
AIR["Germany"] = [
    u(20, "Jagdgeschwader 1", 2, 10, "Berlin", exp=10),
    u(20, "Jagdgeschwader 21", 2, 8, "Konigsberg"),
    u(20, "Zerstoerergeschwader 1", 2, 8, "Breslau"),
    u(20, "Jagdgeschwader 26", 2, 10, "Cologne"),
    u(20, "Jagdgeschwader 52", 2, 8, "Frankfurt"),
    u(21, "Stukageschwader 1", 2, 8, "Stettin"),
    u(21, "Stukageschwader 2", 2, 8, "Dresden"),
    u(21, "Kampfgeschwader 1", 2, 10, "Stettin", "Albert Kesselring"),
    u(21, "Kampfgeschwader 27", 2, 8, "Konigsberg"),
    u(21, "Kampfgeschwader 4", 2, 10, "Breslau"),
    u(21, "Kampfgeschwader 77", 2, 8, "Prague"),
    u(21, "Kampfgeschwader 51", 2, 8, "Munich", "Hugo Sperrle"),
    u(22, "Kampfgeschwader 26", 2, 8, "Hamburg"),
    u(22, "Kampfgeschwader 55", 2, 8, "Hanover"),
]

# Slovakia: the field army Bernolak, 3 divisions, beside the Germans.
LAND["Slovakia"] = [
    u(0, "1st Division Janosik", 1, 80, "Bratislava"),
    u(0, "2nd Division Skultety", 1, 80, "Bratislava"),
    u(0, "3rd Division Razus", 1, 80, "Bratislava"),
]

# Soviet Union: the western districts held about 60 rifle divisions, 8
# cavalry divisions and 20 tank brigades; partial mobilisation began on 7
# September for the march into Poland.  Rifle corps of 3 divisions, cavalry
# corps, tank brigades in pairs, airborne brigades; strength 90 on the Polish
# front, 80 elsewhere.  Forces in the Far East are left out.  -> 54 counters;
# 4 rifle corps raised that autumn wait in the pool, and the expansion of
# 1940-41 after them.
BELORUSSIA = ("Wilno", "Pinsk")
UKRAINE = ("Pinsk", "Cernauti")
LAND["Soviet Union"] = (
    corps(["3rd Rifle Corps", "4th Rifle Corps", "11th Rifle Corps", "16th Rifle Corps", "23rd Rifle Corps",
           "24th Rifle Corps", "5th Rifle Corps", "10th Rifle Corps", "2nd Rifle Corps"], 1, 90, BELORUSSIA)
    + [u(2, "3rd Cavalry Corps", 1, 90, BELORUSSIA),
       u(2, "6th Cavalry Corps", 1, 90, BELORUSSIA),
       u(4, "15th Tank Corps", 1, 90, BELORUSSIA),
       u(4, "21st and 22nd Tank Brigades", 1, 90, BELORUSSIA),
       u(6, "214th Airborne Brigade", 1, 90, "Minsk")]
    + [u(1, "8th Rifle Corps", 1, 90, UKRAINE, "Semyon Timoshenko")]
    + corps(["15th Rifle Corps", "17th Rifle Corps", "36th Rifle Corps", "37th Rifle Corps", "49th Rifle Corps",
             "13th Rifle Corps", "6th Rifle Corps", "45th Rifle Corps", "35th Rifle Corps"], 1, 90, UKRAINE)
    + [u(2, "2nd Cavalry Corps", 1, 90, UKRAINE),
       u(2, "4th Cavalry Corps", 1, 90, UKRAINE),
       u(2, "5th Cavalry Corps", 1, 90, UKRAINE),
       u(4, "25th Tank Corps", 1, 90, UKRAINE),
       u(4, "23rd and 26th Tank Brigades", 1, 90, UKRAINE),
       u(6, "204th Airborne Brigade", 1, 90, "Kiev")]
    + corps(["14th Rifle Corps", "55th Rifle Corps"], 1, 80, ("Kishinev", "Odessa"))
    + [u(2, "Odessa Cavalry Corps", 1, 80, ("Kishinev", "Odessa"))]
    + corps(["19th Rifle Corps", "50th Rifle Corps"], 1, 80, ("Leningrad", "Viipuri"))
    + [u(1, "1st Rifle Corps", 1, 80, "Petrozavodsk"),
       u(4, "10th Tank Corps", 1, 80, "Leningrad"),
       u(0, "104th Rifle Division", 1, 80, "Murmansk"),
       u(0, "Arkhangelsk Rifle Division", 1, 70, "Arkhangelsk")]
    + corps(["47th Rifle Corps", "51st Rifle Corps", "52nd Rifle Corps"], 1, 80, ("Pskov", "Riga"))
    + [u(1, "Moscow Rifle Corps", 2, 90, "Moscow"),
       u(2, "1st Moscow Motor Rifle Division", 2, 90, "Moscow"),
       u(1, "Kharkov Rifle Corps", 1, 80, "Kharkov"),
       u(1, "Orel Rifle Corps", 1, 80, "Orel"),
       u(1, "North Caucasus Rifle Corps", 1, 80, "Rostov"),
       u(1, "Transcaucasus Rifle Corps", 1, 80, "Tbilisi"),
       u(0, "Armenian Rifle Division", 1, 80, "Yerevan"),
       u(0, "Baku Rifle Division", 1, 70, "Baku"),
       u(1, "Volga Rifle Corps", 1, 70, "Kazan"),
       u(1, "Kalinin Rifle Corps", 1, 80, "Kalinin"),
       u(1, "Smolensk Rifle Corps", 1, 80, "Smolensk"),
       u(1, "Zhitomir Rifle Corps", 1, 80, "Zhitomir"),
       u(1, "26th Rifle Corps", 1, 100, "Moscow", when=(1939, 11)),
       u(1, "28th Rifle Corps", 1, 100, "Kharkov", when=(1939, 12)),
       u(1, "31st Rifle Corps", 1, 100, "Orel", when=(1940, 2)),
       u(1, "34th Rifle Corps", 1, 100, "Kazan", when=(1940, 4))]
    # The expansion under the conscription law of 1 September 1939: the Red
    # Army grew from about 100 to 303 divisions by June 1941, with the 29
    # mechanized corps formed from July 1940 (most at half their tanks).
    # The rifle corps raised by the summer of 1940 wait here; the rest and
    # the mechanized corps come with the event "The Red Army after the fall
    # of France".
    + [u(1, name, 1, 90, anchor, when=when) for name, anchor, when in (
        ("62nd Rifle Corps", "Minsk", (1940, 6)), ("63rd Rifle Corps", "Kiev", (1940, 6)),
        ("66th Rifle Corps", "Smolensk", (1940, 8)), ("67th Rifle Corps", "Zhitomir", (1940, 8)))]
)
# Soviet Union: about 5,000 aircraft in the western districts, many
# obsolete; fighters I-15 and I-16, SB bombers for army support, DB-3
# long-range bombers.  Counted at the front-line strength of 1939.
AIR["Soviet Union"] = [
    u(20, "Belorussian Fighter Brigades", 1, 10, "Minsk"),
    u(20, "Kiev Fighter Brigades", 1, 10, "Kiev"),
    u(20, "Leningrad Fighter Brigades", 1, 8, "Leningrad"),
    u(20, "Moscow Air Defence", 1, 8, "Moscow"),
    u(20, "Odessa Fighter Brigade", 1, 6, "Odessa"),
    u(21, "Belorussian Bomber Brigades", 1, 10, "Vitebsk"),
    u(21, "Kiev Bomber Brigades", 1, 10, "Zhitomir"),
    u(21, "Vinnitsa Bomber Brigade", 1, 8, "Vinnitsa"),
    u(21, "Smolensk Bomber Brigade", 1, 8, "Smolensk"),
    u(21, "Leningrad Bomber Brigade", 1, 8, "Novgorod"),
    u(21, "Kharkov Bomber Brigade", 1, 6, "Kharkov"),
    u(22, "1st Long-Range Bomber Corps", 1, 8, "Kursk"),
    u(22, "2nd Long-Range Bomber Corps", 1, 8, "Voronezh"),
    u(22, "3rd Long-Range Bomber Corps", 1, 6, "Kalinin"),
    u(20, "Transcaucasus Fighter Brigade", 1, 4, "Tbilisi"),
]

# Italy: non-belligerent; 67 divisions on paper, many below strength.  On
# the French Alps and the Yugoslav border, in the Po valley, the south and
# the islands; 14 divisions in Libya (5th Army in Tripolitania, 10th in
# Cyrenaica); the corps in Albania.  The Littorio division has the veterans
# of Spain.  -> 31 counters.
LAND["Italy"] = [
    u(1, "I Corps", 1, 90, "Turin"),
    u(1, "II Corps", 1, 90, "Turin"),
    u(1, "IV Corps", 1, 90, "Genoa"),
    u(0, "Taurinense Alpine Division", 1, 100, "Turin"),
    u(0, "Cuneense Alpine Division", 1, 100, "Genoa"),
    u(1, "V Corps", 1, 90, "Trieste"),
    u(1, "XI Corps", 1, 90, "Trieste"),
    u(0, "Julia Alpine Division", 1, 100, "Venice"),
    u(2, "Celere Corps", 1, 90, "Milan"),
    u(4, "132nd Armoured Division Ariete", 1, 90, "Milan"),
    u(4, "133rd Armoured Division Littorio", 1, 90, "Bologna", exp=10),
    u(2, "101st Motorised Division Trieste", 1, 90, "Bologna"),
    u(2, "102nd Motorised Division Trento", 1, 90, "Florence"),
    u(1, "III Corps", 1, 80, "Milan"),
    u(1, "VIII Corps", 1, 80, "Rome"),
    u(0, "Granatieri di Sardegna Division", 1, 100, "Rome"),
    u(1, "VII Corps", 1, 80, "Naples"),
    u(1, "IX Corps", 1, 80, "Bari"),
    u(1, "XII Corps", 1, 80, "Palermo"),
    u(1, "XIII Corps", 1, 80, "Cagliari"),
    u(1, "X Corps", 1, 90, "Tripoli"),
    u(1, "XX Corps", 1, 90, ("Tripoli", "Tunis"), "Italo Gariboldi"),
    u(1, "XXIII Corps", 1, 90, ("Tripoli", "Tunis")),
    u(1, "XXI Corps", 1, 90, "Benghazi"),
    u(1, "XXII Corps", 1, 90, "Tobruk"),
    u(0, "1st Libyan Division", 1, 80, "Derna"),
    u(0, "2nd Libyan Division", 1, 80, "Tobruk"),
    u(1, "XXVI Corps", 1, 90, "Tirana"),
    u(4, "131st Armoured Division Centauro", 1, 80, "Durazzo"),
    u(0, "Arezzo Division", 1, 80, "Tirana"),
    u(0, "Dodecanese Garrison", 1, 80, "Rhodes"),
]
# Italy: about 1,700 front-line aircraft: fighters (CR.32, CR.42, G.50) about
# 600, SM.79 and BR.20 bombers about 900, in Libya about 300.
AIR["Italy"] = [
    u(20, "1st Fighter Stormo", 2, 8, "Turin"),
    u(20, "4th Fighter Stormo", 2, 8, "Rome"),
    u(20, "53rd Fighter Stormo", 1, 6, "Milan"),
    u(21, "8th Bomber Stormo", 2, 8, "Bologna"),
    u(21, "11th Bomber Stormo", 1, 8, "Naples"),
    u(21, "30th Bomber Stormo", 1, 8, "Palermo"),
    u(22, "Bomber Division Aquila", 1, 6, "Bari"),
    u(21, "5th Air Squadron Libya", 1, 8, "Tripoli", "Italo Balbo"),
    u(20, "Libya Fighters", 1, 5, "Benghazi"),
]

# Spain: the army of the Civil War, cut back from 60 to about 24 divisions;
# corps at the Pyrenees, Madrid, Galicia, the Levant and Andalusia, the Army
# of Africa in Morocco with the veterans.
LAND["Spain"] = [
    u(1, "Navarre Corps", 1, 90, "Bilbao"),
    u(1, "Aragon Corps", 1, 90, "Zaragoza"),
    u(1, "Catalonia Corps", 1, 90, "Barcelona"),
    u(1, "Madrid Corps", 1, 90, "Madrid"),
    u(1, "Galicia Corps", 1, 80, "Ferrol"),
    u(1, "Levant Corps", 1, 80, "Valencia"),
    u(1, "Andalusia Corps", 1, 90, "Seville"),
    u(0, "Spanish Legion", 1, 100, "Ceuta", exp=10),
    u(0, "Army of Africa Melilla", 1, 90, "Melilla", exp=10),
    u(0, "Castile Division", 1, 80, "Valladolid"),
]
AIR["Spain"] = [
    u(20, "Fighter Regiment", 1, 5, "Madrid"),
    u(21, "Bomber Regiment", 1, 5, "Seville"),
]

# Portugal: a small army on a peace footing.
LAND["Portugal"] = [
    u(0, "1st Military Region Division", 1, 70, "Lisbon"),
    u(0, "Porto Division", 1, 70, "Porto"),
    u(0, "Alentejo Division", 1, 70, ("Lisbon", "Seville")),
]

# Ireland: 2 brigades of the Defence Forces, expanded on the emergency.
LAND["Ireland"] = [
    u(0, "1st Irish Brigade", 1, 70, "Dublin"),
    u(0, "2nd Irish Brigade", 1, 70, "Cork"),
]

# Belgium: mobilised from 25 August, 22 divisions in 7 corps and the cavalry
# corps; no armour.  Small country: 5 corps and the cavalry.
LAND["Belgium"] = [
    u(1, "I Corps", 1, 100, ("Antwerp", "Liege")),
    u(1, "II Corps", 1, 100, ("Antwerp", "Liege")),
    u(1, "III Corps", 1, 100, "Liege"),
    u(1, "IV Corps", 1, 100, "Brussels"),
    u(2, "Cavalry Corps", 1, 100, "Brussels"),
    u(0, "Chasseurs Ardennais", 1, 100, ("Liege", "Luxembourg")),
]
AIR["Belgium"] = [u(20, "Aeronautique Militaire", 1, 4, "Brussels")]

# Netherlands: mobilised on 28 August, 4 corps of 2 divisions, the Light
# Division and the border troops.
LAND["Netherlands"] = [
    u(1, "I Corps", 1, 100, "Rotterdam"),
    u(1, "II Corps", 1, 100, ("Amsterdam", "Essen")),
    u(1, "III Corps", 1, 100, ("Rotterdam", "Essen")),
    u(2, "Light Division", 1, 100, "Rotterdam"),
    u(0, "Peel Division", 1, 90, ("Rotterdam", "Liege")),
]
AIR["Netherlands"] = [u(20, "Luchtvaartafdeling", 1, 3, "Amsterdam")]

# Luxembourg: the Corps of Gendarmes and Volunteers, a few hundred men: one
# counter far below strength.
LAND["Luxembourg"] = [u(0, "Corps des Gendarmes et Volontaires", 1, 30, "Luxembourg")]

# Denmark: 2 small divisions on a peace footing.
LAND["Denmark"] = [
    u(0, "Zealand Division", 1, 70, "Copenhagen"),
    u(0, "Jutland Division", 1, 70, "Aarhus"),
]

# Norway: 6 small divisions, a neutrality guard of one battalion each; the
# 1st Division stood at Halden on the Swedish border, the 2nd mobilised
# north of Oslo; the 6th, the strongest, stood in the north between Narvik
# and the Swedish border, and the garrisons of Trondheim and Narvik were a
# few companies.
LAND["Norway"] = [
    u(0, "1st and 2nd Divisions", 1, 70, ("Oslo", "Stockholm")),
    u(0, "3rd and 4th Divisions", 1, 70, "Bergen"),
    u(0, "5th and 6th Divisions", 1, 70, ("Narvik", "Kiruna")),
]

# Sweden: 4 army divisions and the Norrland forces, partly called up.
LAND["Sweden"] = [
    u(0, "I Army Division", 1, 80, "Malmo"),
    u(0, "II Army Division", 1, 80, "Stockholm"),
    u(0, "III Army Division", 1, 80, "Gothenburg"),
    u(0, "IV Army Division", 1, 80, "Sundsvall"),
    u(0, "Norrland Division", 1, 80, "Lulea"),
    u(0, "Upper Norrland Group", 1, 70, "Kiruna"),
]
AIR["Sweden"] = [u(20, "Flygvapnet", 1, 3, "Stockholm")]

# Finland: the field army was called up only in October; on 3 September the
# covering troops and the peace-time divisions.
LAND["Finland"] = [
    u(1, "II Corps", 1, 70, ("Viipuri", "Leningrad")),
    u(1, "III Corps", 1, 70, ("Viipuri", "Leningrad")),
    u(0, "IV Corps", 1, 70, "Viipuri"),
    u(0, "North Finland Group", 1, 70, "Oulu"),
    u(0, "Lapland Group", 1, 70, "Petsamo"),
    u(0, "Helsinki Garrison", 1, 70, "Helsinki"),
    # The field army called up in October 1939 (the "extra refresher
    # training"): 9 divisions on the isthmus and north of Lake Ladoga, 3
    # more in reserve, as corps counters.
    u(1, "Army of the Isthmus II Corps", 1, 100, ("Viipuri", "Leningrad"), when=(1939, 10)),
    u(1, "Army of the Isthmus III Corps", 1, 100, ("Viipuri", "Leningrad"), when=(1939, 10)),
    u(1, "IV Corps Ladoga", 1, 100, "Viipuri", when=(1939, 10)),
    u(1, "Reserve Corps", 1, 90, "Helsinki", when=(1939, 10)),
]
AIR["Finland"] = [u(20, "Finnish Air Force", 1, 3, "Tampere")]

# Iceland had no armed forces: no counter.

# The Baltic states: small armies on a peace footing.
LAND["Estonia"] = [
    u(0, "1st and 2nd Estonian Divisions", 1, 70, "Tallinn"),
    u(0, "3rd Estonian Division", 1, 70, ("Tallinn", "Pskov")),
]
LAND["Latvia"] = [
    u(0, "Vidzeme and Kurzeme Divisions", 1, 70, "Riga"),
    u(0, "Latgale Division", 1, 70, ("Riga", "Pskov")),
]
LAND["Lithuania"] = [
    u(0, "1st and 2nd Lithuanian Divisions", 1, 70, "Kaunas"),
    u(0, "3rd Lithuanian Division", 1, 70, ("Kaunas", "Konigsberg")),
]

# Switzerland: general mobilisation on 2 September, 3 army corps of 9
# divisions and the mountain brigades.
LAND["Switzerland"] = [
    u(1, "1st Army Corps", 1, 100, "Geneva"),
    u(1, "2nd Army Corps", 1, 100, "Bern"),
    u(1, "3rd Army Corps", 1, 100, "Zurich"),
    u(0, "Mountain Brigades", 1, 100, "Bern"),
]
AIR["Switzerland"] = [u(20, "Swiss Fighter Wing", 1, 4, "Zurich")]

# Hungary: 7 mixed corps of small brigades, each about a division, and the
# mobile corps of cavalry and motorised brigades.
LAND["Hungary"] = [
    u(0, "I Corps", 1, 80, "Budapest"),
    u(0, "II Corps", 1, 80, "Budapest"),
    u(0, "VI Corps", 1, 80, "Debrecen"),
    u(0, "VII Corps", 1, 80, "Kassa"),
    u(0, "V Corps", 1, 80, "Szeged"),
    u(2, "Mobile Corps", 1, 80, "Budapest"),
]
AIR["Hungary"] = [u(20, "Hungarian Air Force", 1, 4, "Budapest")]

# Romania: 20-odd divisions, partly mobilised after the Soviet-German pact:
# against Hungary in Transylvania, against the Soviet Union on the Dniester,
# against Bulgaria in the Dobruja.
LAND["Romania"] = [
    u(1, "Transylvania Army Corps", 1, 80, "Cluj"),
    u(1, "Banat Army Corps", 1, 80, "Timisoara"),
    u(1, "Bukovina Army Corps", 1, 80, "Cernauti"),
    u(1, "Bessarabia North Corps", 1, 80, ("Cernauti", "Kishinev")),
    u(1, "Bessarabia South Corps", 1, 80, ("Kishinev", "Odessa")),
    u(1, "Moldavia Corps", 1, 80, "Iasi"),
    u(1, "Dobruja Corps", 1, 80, "Constanta"),
    u(0, "Royal Guard Division", 1, 90, "Bucharest"),
    u(0, "Mountain Corps", 1, 80, "Cluj"),
    u(2, "Cavalry Corps", 1, 80, "Ploesti"),
]
AIR["Romania"] = [
    u(20, "Romanian Fighter Flotilla", 1, 4, "Bucharest"),
    u(21, "Romanian Bomber Flotilla", 1, 3, "Ploesti"),
]

# Bulgaria: a small army still bound by the treaty of 1919.
LAND["Bulgaria"] = [
    u(0, "1st Sofia Division", 1, 70, "Sofia"),
    u(0, "2nd Thracian Division", 1, 70, "Plovdiv"),
    u(0, "4th Preslav Division", 1, 70, "Varna"),
    u(0, "7th Rila Division", 1, 70, ("Sofia", "Nis")),
    u(0, "Cavalry Division", 1, 70, "Plovdiv"),
]
AIR["Bulgaria"] = [u(20, "Bulgarian Air Force", 1, 2, "Sofia")]

# Yugoslavia: 30 divisions on paper, partly mobilised, facing Italy, Albania,
# Hungary and Bulgaria.
LAND["Yugoslavia"] = [
    u(1, "1st Army Group", 1, 80, "Ljubljana"),
    u(1, "Zagreb Army", 1, 80, "Zagreb"),
    u(1, "Adriatic Army", 1, 80, "Split"),
    u(1, "Belgrade Army", 1, 80, "Belgrade"),
    u(1, "Danube Army", 1, 80, ("Belgrade", "Szeged")),
    u(1, "Vardar Army", 1, 80, "Skopje"),
    u(1, "Morava Army", 1, 80, "Nis"),
    u(0, "Bosnian Division", 1, 80, "Sarajevo"),
    u(0, "Royal Guard Division", 1, 90, "Belgrade"),
    u(2, "Cavalry Division", 1, 80, "Bor"),
]
AIR["Yugoslavia"] = [
    u(20, "Yugoslav Fighter Regiment", 1, 4, "Belgrade"),
    u(21, "Yugoslav Bomber Regiment", 1, 4, "Zagreb"),
]

# Greece: the Metaxas line against Bulgaria, the Epirus front against
# Albania, garrisons of Athens and Crete.
LAND["Greece"] = [
    u(1, "A Army Corps", 1, 80, "Larissa"),
    u(0, "Metaxas Line Division", 1, 90, "Salonika"),
    u(0, "East Macedonia Division", 1, 80, ("Salonika", "Sofia")),
    u(0, "Epirus Division", 1, 80, ("Larissa", "Tirana")),
    u(0, "Athens Division", 1, 80, "Athens"),
    u(0, "Crete Division", 1, 80, "Heraklion"),
    u(0, "Cavalry Division", 1, 80, "Larissa"),
]
AIR["Greece"] = [u(20, "Greek Air Force", 1, 3, "Athens")]

# Turkey: 20-odd divisions, Thrace and the Straits held strongest; the
# Caucasus front and the Syrian border.
LAND["Turkey"] = [
    u(1, "Thrace Army I", 1, 80, "Istanbul"),
    u(1, "Thrace Army II", 1, 80, ("Istanbul", "Plovdiv")),
    u(2, "Thrace Cavalry Corps", 1, 80, ("Istanbul", "Plovdiv")),
    u(1, "Straits Corps", 1, 80, "Canakkale"),
    u(1, "Ankara Corps", 1, 80, "Ankara"),
    u(1, "Aegean Corps", 1, 80, "Izmir"),
    u(1, "Caucasus Corps I", 1, 80, "Erzurum"),
    u(1, "Caucasus Corps II", 1, 80, ("Erzurum", "Yerevan")),
    u(1, "Southern Corps", 1, 80, "Adana"),
    u(0, "Black Sea Division", 1, 70, "Samsun"),
]
AIR["Turkey"] = [u(20, "Turkish Air Force", 1, 4, "Ankara")]

# Iraq, Iran and Saudi Arabia: small armies at their capitals and borders.
LAND["Iraq"] = [
    u(0, "1st Iraqi Division", 1, 70, "Baghdad"),
    u(0, "2nd Iraqi Division", 1, 70, "Kirkuk"),
    u(0, "3rd Iraqi Division", 1, 70, "Mosul"),
]
LAND["Iran"] = [
    u(0, "Azerbaijan Division", 1, 70, "Tabriz"),
    u(0, "Kurdistan Division", 1, 70, ("Tabriz", "Mosul")),
    u(0, "Khorasan Division", 1, 70, ("Tabriz", "Baku")),
]
LAND["Saudi Arabia"] = [u(0, "Saudi Army", 1, 70, "Al Jawf")]
