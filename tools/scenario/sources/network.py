"""Railroads, forts and weather zones."""

# Land links of the cities graph that reach further than its 12 hexes: two
# cities whose areas touch along a road the armies marched, with no city
# between them on the map.  (city, city, the road).
LONG_LAND_LINKS = [
    ("Tripoli", "Benghazi",
     "the coast road round the Gulf of Sirte, along which both armies advanced and fell back in 1941-1943"),
]

# Railroads: chains of cities; the track follows the cheapest land route
# between consecutive cities.
RAILROADS = [
    ["London", "Birmingham", "Manchester", "Glasgow"],
    ["London", "Portsmouth"], ["London", "Bristol", "Cardiff"], ["Bristol", "Plymouth"],
    ["Birmingham", "Liverpool"], ["Manchester", "Hull"], ["Manchester", "Newcastle", "Edinburgh", "Glasgow"],
    ["Edinburgh", "Inverness"],
    ["Paris", "Lille", "Brussels", "Antwerp", "Rotterdam", "Amsterdam"],
    ["Paris", "Le Havre"], ["Paris", "Cherbourg"], ["Paris", "Orleans", "Nantes", "Brest"],
    ["Orleans", "Bordeaux", "Toulouse", "Marseille"], ["Paris", "Dijon", "Lyon", "Marseille", "Toulon"],
    ["Paris", "Nancy", "Strasbourg"], ["Paris", "Metz"], ["Nancy", "Metz", "Luxembourg", "Liege", "Brussels"],
    ["Lyon", "Geneva", "Bern", "Zurich"], ["Dijon", "Bern"], ["Zurich", "Stuttgart"],
    ["Lyon", "Turin", "Milan", "Venice", "Trieste", "Ljubljana", "Zagreb", "Belgrade"],
    ["Turin", "Genoa", "La Spezia", "Florence", "Rome", "Naples", "Reggio Calabria"],
    ["Milan", "Bologna", "Florence"], ["Bologna", "Venice"], ["Naples", "Bari", "Taranto"],
    ["Messina", "Palermo"], ["Messina", "Syracuse"],
    ["Milan", "Zurich"], ["Innsbruck", "Munich"], ["Venice", "Innsbruck"],
    ["Berlin", "Hamburg", "Bremen", "Wilhelmshaven"], ["Hamburg", "Kiel"], ["Hamburg", "Lubeck", "Rostock"],
    ["Berlin", "Hanover", "Dusseldorf", "Cologne", "Liege"], ["Hanover", "Bremen"], ["Dusseldorf", "Essen"],
    ["Essen", "Hanover"], ["Cologne", "Frankfurt", "Nuremberg", "Munich"],
    ["Frankfurt", "Saarbrucken", "Metz"], ["Frankfurt", "Stuttgart", "Munich", "Linz", "Vienna"],
    ["Stuttgart", "Strasbourg"], ["Berlin", "Magdeburg", "Hanover"], ["Berlin", "Leipzig", "Nuremberg"],
    ["Leipzig", "Dresden", "Prague", "Pilsen", "Nuremberg"], ["Prague", "Brno", "Vienna", "Graz", "Ljubljana"],
    ["Berlin", "Stettin", "Danzig", "Konigsberg", "Memel"], ["Berlin", "Breslau", "Katowice"],
    ["Berlin", "Poznan", "Warsaw", "Brest-Litovsk", "Pinsk"], ["Breslau", "Poznan"], ["Poznan", "Gdynia"],
    ["Warsaw", "Lodz", "Katowice", "Krakow", "Przemysl", "Lwow"], ["Warsaw", "Lublin", "Lwow"],
    ["Warsaw", "Bialystok", "Wilno", "Kaunas", "Konigsberg"], ["Wilno", "Minsk"], ["Brest-Litovsk", "Minsk"],
    ["Kaunas", "Riga", "Tallinn", "Leningrad"], ["Riga", "Libau"], ["Riga", "Pskov", "Leningrad"],
    ["Vienna", "Bratislava", "Budapest", "Szeged", "Belgrade", "Nis", "Sofia", "Plovdiv", "Istanbul"],
    ["Budapest", "Debrecen", "Cluj"], ["Budapest", "Kassa", "Przemysl"], ["Brno", "Bratislava"],
    ["Nis", "Skopje", "Salonika", "Larissa", "Athens"], ["Belgrade", "Sarajevo", "Split"], ["Zagreb", "Split"],
    ["Belgrade", "Timisoara", "Cluj", "Iasi", "Kishinev", "Odessa"], ["Cernauti", "Iasi"], ["Lwow", "Cernauti"],
    ["Bucharest", "Ploesti", "Cluj"], ["Bucharest", "Constanta"], ["Bucharest", "Galati", "Kishinev"],
    ["Bucharest", "Varna"], ["Sofia", "Varna"], ["Nis", "Bor"],
    ["Istanbul", "Ankara", "Erzurum"], ["Ankara", "Adana", "Aleppo", "Mosul", "Baghdad"],
    ["Izmir", "Ankara"], ["Samsun", "Ankara"],
    ["Aleppo", "Damascus", "Amman"], ["Damascus", "Beirut", "Haifa", "Jerusalem"], ["Mosul", "Kirkuk", "Baghdad"],
    ["Haifa", "Port Said", "Cairo"], ["Port Said", "Suez", "Cairo", "Alexandria", "Mersa Matruh"],
    ["Tunis", "Bizerte"], ["Tunis", "Constantine", "Algiers", "Oran", "Rabat", "Casablanca"],
    ["Tripoli"], ["Benghazi", "Derna"],
    ["Madrid", "Zaragoza", "Barcelona"], ["Madrid", "Valencia"], ["Madrid", "Cartagena"], ["Madrid", "Seville", "Cadiz"],
    ["Seville", "Malaga"], ["Madrid", "Valladolid", "Bilbao"], ["Valladolid", "Ferrol"], ["Madrid", "Lisbon", "Porto"],
    ["Barcelona", "Toulouse"], ["Bilbao", "Bordeaux"],
    ["Copenhagen", "Aarhus", "Esbjerg"], ["Aarhus", "Hamburg"], ["Malmo", "Gothenburg", "Oslo", "Trondheim"],
    ["Malmo", "Stockholm", "Gothenburg"], ["Stockholm", "Sundsvall", "Lulea", "Kiruna", "Narvik"],
    ["Oslo", "Bergen"], ["Oslo", "Kristiansand"], ["Helsinki", "Tampere", "Oulu"], ["Helsinki", "Turku"],
    ["Helsinki", "Viipuri", "Leningrad"], ["Tampere", "Viipuri"],
    ["Leningrad", "Novgorod", "Kalinin", "Moscow"], ["Leningrad", "Petrozavodsk", "Murmansk"],
    ["Leningrad", "Vologda", "Arkhangelsk"], ["Vologda", "Kotlas"], ["Moscow", "Yaroslavl", "Vologda"],
    ["Moscow", "Gorky", "Kazan"], ["Moscow", "Ryazan", "Kuibyshev"], ["Moscow", "Smolensk", "Minsk"],
    ["Smolensk", "Vitebsk", "Pskov"], ["Vitebsk", "Minsk"], ["Minsk", "Gomel", "Bryansk", "Moscow"],
    ["Moscow", "Tula", "Orel", "Kursk", "Kharkov", "Dnepropetrovsk", "Krivoi Rog", "Nikolayev", "Odessa"],
    ["Kharkov", "Stalino", "Rostov"], ["Moscow", "Voronezh", "Rostov", "Krasnodar", "Novorossiysk"],
    ["Voronezh", "Saratov", "Kuibyshev"], ["Saratov", "Stalingrad", "Astrakhan"], ["Voronezh", "Stalingrad"],
    ["Kiev", "Zhitomir", "Minsk"], ["Kiev", "Kharkov"], ["Kiev", "Vinnitsa", "Odessa"], ["Kiev", "Gomel"],
    ["Zhitomir", "Lwow"], ["Vinnitsa", "Lwow"], ["Dnepropetrovsk", "Zaporozhye", "Sevastopol"],
    ["Zaporozhye", "Stalino"], ["Rostov", "Maikop"], ["Krasnodar", "Maikop", "Grozny", "Baku"],
    ["Baku", "Tbilisi", "Batumi"], ["Tbilisi", "Yerevan"],
]

# Fortified borders: (name, level, country, facing countries, box west,
# south, east, north).  Every hex of the country inside the box that borders
# a facing country is fortified.
FORT_LINES = [
    ("Maginot Line", 4, "France", ["Germany"], (5.5, 47.4, 8.5, 49.7)),
    ("Siegfried Line", 3, "Germany", ["France", "Luxembourg", "Belgium"], (5.5, 47.4, 9.0, 51.0)),
    ("Mannerheim Line", 2, "Finland", ["Soviet Union"], (27.5, 60.0, 31.5, 61.3)),
    ("Metaxas Line", 2, "Greece", ["Bulgaria"], (22.5, 40.8, 26.5, 42.0)),
]

# Fortified cities: (city, level).
FORT_CITIES = [
    ("Gibraltar", 5), ("Valletta", 3), ("Sevastopol", 2), ("Leningrad", 1), ("Tobruk", 1),
]

# Weather zones: (name, ring of lon/lat points, mud chances Jan..Dec, snow
# chances Jan..Dec).  Painted in order, later zones over earlier ones; land
# outside every zone (deserts) is not in a weather zone.
_Z = (0,) * 12
WEATHER_ZONES = [
    ("Atlantic Europe", [(-12.0, 43.0), (12.0, 43.0), (16.0, 55.0), (12.0, 59.5), (-12.0, 61.0)],
     (20, 20, 15, 10, 5, 0, 0, 0, 5, 10, 20, 20), (10, 10, 5, 0, 0, 0, 0, 0, 0, 0, 5, 10)),
    ("Central Europe", [(9.0, 44.0), (24.0, 44.0), (24.0, 56.0), (9.0, 56.0)],
     (15, 15, 25, 20, 5, 0, 0, 0, 5, 15, 25, 15), (40, 35, 15, 0, 0, 0, 0, 0, 0, 5, 15, 35)),
    ("Russia", [(22.0, 44.0), (60.0, 44.0), (60.0, 60.0), (22.0, 60.0)],
     (5, 5, 35, 50, 15, 0, 0, 0, 10, 45, 35, 5), (85, 80, 45, 5, 0, 0, 0, 0, 0, 10, 45, 80)),
    ("Far north", [(4.0, 59.5), (60.0, 59.5), (60.0, 75.0), (4.0, 75.0)],
     (0, 0, 5, 30, 40, 10, 0, 0, 15, 30, 10, 0), (100, 100, 85, 45, 10, 0, 0, 0, 15, 50, 85, 100)),
    ("Iceland", [(-30.0, 62.0), (-10.0, 62.0), (-10.0, 68.0), (-30.0, 68.0)],
     (5, 5, 10, 20, 15, 0, 0, 0, 10, 20, 10, 5), (70, 70, 50, 20, 0, 0, 0, 0, 5, 25, 50, 70)),
    ("Caucasus and Anatolia", [(26.0, 36.5), (50.0, 36.5), (50.0, 44.0), (26.0, 44.0)],
     (20, 20, 25, 15, 5, 0, 0, 0, 0, 10, 20, 20), (35, 30, 15, 0, 0, 0, 0, 0, 0, 5, 10, 30)),
    ("Balkans", [(13.0, 39.5), (29.0, 39.5), (29.0, 45.5), (13.0, 45.5)],
     (20, 20, 25, 15, 5, 0, 0, 0, 0, 10, 20, 20), (25, 20, 10, 0, 0, 0, 0, 0, 0, 0, 10, 20)),
    ("Mediterranean", [(-12.0, 30.0), (37.0, 30.0), (37.0, 39.5), (29.0, 39.5), (13.0, 43.5), (-12.0, 43.5)],
     (15, 15, 10, 5, 0, 0, 0, 0, 0, 5, 15, 15), _Z),
    ("Alps", [(5.8, 44.2), (16.0, 46.2), (16.0, 47.7), (5.8, 46.6)],
     (15, 15, 25, 25, 10, 0, 0, 0, 5, 15, 20, 15), (75, 70, 50, 20, 0, 0, 0, 0, 5, 20, 50, 70)),
]
