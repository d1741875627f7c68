#pragma once
// A small running game at sea for the fleet and naval-unit tests: a map
// drawn as text, countries by alliance code, a sea graph of zones and ports,
// fleets of ships owned by the game, and the log lines written meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fatal.h"
#include "game/game_fixture.h"
#include "game/gra.h"
#include "units/fleet.h"
#include "units/naval_rules.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/sea_world_fixture.h"

namespace naval_test {

using ::test::ScriptedDice;

// The map: one string per row. '.' is sea, a digit land held (controlled and
// owned) by that country, '#' land held by nobody.
class NavalGame {
 public:
  NavalGame(const std::vector<std::string>& picture, std::initializer_list<vsk::test::CountryInit> countries) {
    vsk::test::addCountries(game, countries);
    game.relations.reset(static_cast<int>(game.countries.size()));
    const int h = static_cast<int>(picture.size());
    const int w = h ? static_cast<int>(picture[0].size()) : 0;
    auto* map = new cMap();
    map->allocate(w, h);
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col) {
        cHex* hex = map->getHex(col, row);
        const char c = picture[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
        hex->terrain = c == '.' ? kTerrainWater : kTerrainPlain;
        if (c >= '0' && c <= '9') hex->controller = hex->owner = static_cast<std::uint8_t>(c - '0');
      }
    game.setMap(map);
    game.seaGraph.setMap(map);
    // Every rule starts at 0; tests set those they read.
    for (int slot = 0; slot < cConsts::kSlotCount; ++slot) {
      game.rules.setIntAt(slot, 0);
      for (cCountry* c : game.countries) c->rules.setIntAt(slot, 0);
    }
    game.rules.setIntAt(naval_rules::kFleetMovementPoints, 2);
    game.seaGraph.setViewingCountry(1);
    for (cCountry* c : game.countries) {
      c->setTechLevel(kTechNavy, 1);
      c->setTechLevel(kTechSubmarines, 1);
      c->setTechLevel(kTechAircraft, 1);
    }
    current(1);
  }

  cCountry& country(int id) { return *game.countries[static_cast<std::size_t>(id - 1)]; }
  void current(int id) { game.temp.currentCountry = &country(id); }
  void war(int a, int b) {
    game.relations.setWar(a, b, true);
    game.relations.setWar(b, a, true);
  }
  // Sets a per-type rule for every country.
  void typeRule(int (*slot)(int), int type, int value) {
    for (cCountry* c : game.countries) c->rules.setIntAt(slot(type), value);
  }
  void countryRule(int slot, int value) {
    for (cCountry* c : game.countries) c->rules.setIntAt(slot, value);
  }
  void countryRuleF(int slot, float value) {
    for (cCountry* c : game.countries) c->rules.setFloatAt(slot, value);
  }

  // A sea zone whose main hex is (x, y); the zone's sea hexes are given.
  int zone(const wchar_t* name, int x, int y, std::vector<sHexCoord> hexes = {}) {
    sWezelGrafuMorz n;
    n.kind = sWezelGrafuMorz::kSeaZone;
    n.name = name;
    n.mainX = x;
    n.mainY = y;
    n.playerUnitX = x;
    n.playerUnitY = y;
    n.enemyUnitX = x;
    n.enemyUnitY = y;
    const int id = game.seaGraph.addNode(n).id;
    hexes.push_back({x, y});
    for (const sHexCoord& c : hexes) game.map->getHex(c.x, c.y)->seaNodeId = static_cast<std::uint16_t>(id);
    return id;
  }
  // A port of the current size on the land hex (x, y).
  int port(const wchar_t* name, int x, int y, int size) {
    sWezelGrafuMorz n;
    n.kind = sWezelGrafuMorz::kPort;
    n.name = name;
    n.sizeMax = n.sizeCurrent = size;
    n.mainX = n.playerUnitX = n.enemyUnitX = x;
    n.mainY = n.playerUnitY = n.enemyUnitY = y;
    return game.seaGraph.addNode(n).id;
  }
  // Edges both ways.
  void link(int a, int b, int gateX = -1, int gateY = -1) {
    game.seaGraph.addEdge(a, {b, gateX, gateY});
    game.seaGraph.addEdge(b, {a, gateX, gateY});
  }
  // Land hex (x, y) lies on the coast of the zone.
  void coast(int x, int y, int zoneId) { game.map->getHex(x, y)->seaNodeId = static_cast<std::uint16_t>(zoneId); }
  void finishMap() { game.map->buildCoastalIndex(); }

  cJednostkaMorska* ship(int country, int type, int hp = 1, int maxHp = 1) {
    auto* s = new cJednostkaMorska();
    s->countryId = country;
    s->setType(type);
    s->id = game.takeNextId(game.navalUnitIdCounter);
    s->name = vsk::format("Ship%d", s->id);
    s->hp = hp;
    s->maxHp = maxHp;
    return s;
  }
  cFleet* fleet(int country, int node, const std::vector<cJednostkaMorska*>& ships, const wchar_t* name = nullptr) {
    auto* f = new cFleet();
    f->countryId = country;
    f->id = game.takeNextId(game.fleetIdCounter);
    f->seaNodeId = node;
    f->name = name ? std::wstring(name) : vsk::format("Fleet%d", f->id);
    for (cJednostkaMorska* s : ships) {
      f->addUnit(s);
      game.navalUnits.push_back(s);
    }
    game.fleets.push_back(f);
    return f;
  }
  cFleet* fleetOf(int country, int node, std::initializer_list<int> types) {
    std::vector<cJednostkaMorska*> ships;
    for (int t : types) ships.push_back(ship(country, t));
    return fleet(country, node, ships);
  }
  cJednostkaLadowa* landUnit(int country, int x, int y, int strength = 10) {
    auto* u = new cJednostkaLadowa();
    u->countryId = country;
    u->setType(0);
    u->name = vsk::format("Unit%d", u->id);
    u->strength = strength;
    u->visibility = 6;
    u->placeOnHex(x, y);
    game.landUnits.push_back(u);
    return u;
  }

  vsk::test::LogCapture log;
  vsk::FatalErrorsThrow throws;
  cGra game;
};

}  // namespace naval_test
