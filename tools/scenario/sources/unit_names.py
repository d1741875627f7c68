"""Names of the 17 unit types, used to name new units.

Type indexes: 1-7 land types 0-6 (infantry division, infantry corps,
mechanized division, mechanized corps, armoured division, armoured corps,
airborne), 8-10 air types 20-22 (fighters, tactical bombers, strategic
bombers), 11-16 naval types 40-45 (carrier, battleship, cruiser, submarine,
transport, landing ship), 17 the artificial harbour.  The English names are
the defaults; the major countries get their own arms' names, the others keep
the defaults.
"""

DEFAULTS = [
    "Infantry Division", "Infantry Corps", "Motorized Division", "Motorized Corps", "Armored Division",
    "Armored Corps", "Airborne Division", "Fighter Group", "Tactical Bomber Group", "Strategic Bomber Group",
    "Aircraft Carrier", "Battleship", "Cruiser Squadron", "Submarine Flotilla", "Transport", "Landing Ship",
    "Artificial Harbour",
]

# country: {type index: name}
NATIONAL = {
    "United Kingdom": {
        1: "Infantry Division", 2: "Army Corps", 3: "Motor Division", 4: "Motor Corps", 5: "Armoured Division",
        6: "Armoured Corps", 7: "Airborne Division", 8: "Fighter Group", 9: "Bomber Group",
        10: "Heavy Bomber Group", 11: "Aircraft Carrier", 12: "Battleship", 13: "Cruiser Squadron",
        14: "Submarine Flotilla", 15: "Troopship", 16: "Landing Ship", 17: "Mulberry Harbour",
    },
    "France": {
        1: "Division d'infanterie", 2: "Corps d'armee", 3: "Division legere mecanique", 4: "Corps de cavalerie",
        5: "Division cuirassee", 6: "Corps cuirasse", 7: "Groupe d'infanterie de l'air", 8: "Groupe de chasse",
        9: "Groupe de bombardement", 10: "Groupe de bombardement lourd", 11: "Porte-avions", 12: "Cuirasse",
        13: "Division de croiseurs", 14: "Flottille de sous-marins", 15: "Transport", 16: "Navire de debarquement",
        17: "Port artificiel",
    },
    "Germany": {
        1: "Infanterie-Division", 2: "Armeekorps", 3: "Infanterie-Division (mot.)", 4: "Armeekorps (mot.)",
        5: "Panzer-Division", 6: "Panzerkorps", 7: "Fallschirmjaeger-Division", 8: "Jagdgeschwader",
        9: "Kampfgeschwader", 10: "Fernkampfgeschwader", 11: "Flugzeugtraeger", 12: "Schlachtschiff",
        13: "Kreuzergeschwader", 14: "U-Flottille", 15: "Transporter", 16: "Landungsschiff",
        17: "Kuenstlicher Hafen",
    },
    "Italy": {
        1: "Divisione di fanteria", 2: "Corpo d'armata", 3: "Divisione motorizzata", 4: "Corpo d'armata celere",
        5: "Divisione corazzata", 6: "Corpo d'armata corazzato", 7: "Divisione paracadutisti", 8: "Stormo caccia",
        9: "Stormo bombardamento", 10: "Stormo bombardamento pesante", 11: "Portaerei", 12: "Corazzata",
        13: "Divisione incrociatori", 14: "Flottiglia sommergibili", 15: "Trasporto", 16: "Mezzo da sbarco",
        17: "Porto artificiale",
    },
    "Soviet Union": {
        1: "Rifle Division", 2: "Rifle Corps", 3: "Motorized Division", 4: "Mechanized Corps",
        5: "Tank Division", 6: "Tank Corps", 7: "Airborne Brigade", 8: "Fighter Regiment",
        9: "Bomber Regiment", 10: "Long-Range Bomber Corps", 11: "Aircraft Carrier", 12: "Battleship",
        13: "Cruiser Brigade", 14: "Submarine Brigade", 15: "Transport", 16: "Landing Ship",
        17: "Artificial Harbour",
    },
    "Poland": {
        1: "Dywizja Piechoty", 2: "Korpus", 3: "Brygada Kawalerii", 4: "Korpus Zmotoryzowany",
        5: "Dywizja Pancerna", 6: "Korpus Pancerny", 7: "Brygada Spadochronowa", 8: "Brygada Poscigowa",
        9: "Brygada Bombowa", 10: "Dywizjon Bombowy", 11: "Lotniskowiec", 12: "Pancernik", 13: "Dywizjon Krazownikow",
        14: "Dywizjon Okretow Podwodnych", 15: "Transportowiec", 16: "Okret Desantowy", 17: "Port Sztuczny",
    },
}
