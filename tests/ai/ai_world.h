#pragma once
// A small running game for the computer-opponent tests: the land world of
// the unit tests (a map drawn as a picture, round rules, no delays, moves
// run at once) with its air rules, the log and a recording presentation,
// plus what the computer player reads: wars, cities with land and sea links,
// city areas and groups built as the loader builds them, sea zones with
// fleets, units placed by letter, and one computer player per country.
//
//   AiWorld w("p1 p1 p2\n~#1 p1 p2\n", {5, 4});
//   w.war(1, 2);
//   w.units("i1 . a2\n. F1 .\n");
//   cCity* berlin = w.city(0, 0); w.finishCities();
//   w.ai(1).buildUnitLists();
//
// The presentation records the pauses the computer takes (screen.pauses);
// Dice scripts the random draws.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "ai/country_ai.h"
#include "units/air_fixture.h"

class cFleet;

namespace ai_test {

// Scripted draws of the random generator (setDrawSource while alive).
using unit_test::Dice;

struct AiWorld : air_test::AirWorld {
  AiWorld(std::string_view picture, std::initializer_list<int> alliances);

  cCountryAI& ai(int countryId);
  // The computer player of the country, as the worker makes it current.
  cCountryAI& current(int countryId);

  // Units by letter, one token per hex of the picture's rows: '.' none;
  // otherwise a letter and the owner's ID: 'i' infantry division, 'c'
  // infantry corps, 'm' mechanised division, 'a' armoured division, 'p'
  // airborne, 'F' fighter, 'T' tactical bomber, 'S' strategic bomber.
  // Returns the units in picture order.
  std::vector<cUnit*> units(std::string_view picture);

  // Cities: AirWorld::city; once all are placed, finishCities builds the
  // cities graph, the city groups, the hex-to-city map and the land hops,
  // and links every pair of cities on neighbouring hexes by land.
  void finishCities();
  void landLink(const cCity* a, const cCity* b);
  void seaLink(const cCity* a, const cCity* b);
  // The country's railroad group holding all the cities (what the strategic
  // moves manager answers for areConnected).
  void railGroup(int countryId, const std::vector<cCity*>& cities);
  // The country's railway and overland groups both hold the cities: the
  // strategic moves between them are allowed.
  void connect(int countryId, const std::vector<cCity*>& cities);

  // A sea zone on the hex (x, y) and its ID; a fleet of ships of the types
  // there.
  int zone(int x, int y);
  cFleet* fleet(int countryId, int zoneId, std::initializer_list<int> types);

  // A land unit carried by a cargo ship of the country (in the game's list
  // of carried units, not on the map).
  cJednostkaLadowa* carried(int countryId);
};

}  // namespace ai_test
