/*
 * Builds a small game in memory for tests and replaces its random draws with scripted ones.
 * UnitWorld sets up countries, map, wars and rules in its constructor; its helpers then allocate
 * units, fleets and commanders and append them to the game's lists, with land and air units also
 * set on their hex. Dice is the draw source for as long as it lives, so it has to exist before the
 * tested code rolls.
 */
#pragma once
// A small running game for the unit-operation tests: countries with rules of
// their own, a plain map, commanders and helpers that put units on it.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "framework/random.h"
#include "framework/settings.h"
#include "game/game_fixture.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "units/unit_rules.h"
#include "world/country/commander.h"

namespace unit_test {

// Scripted results of randomInt(a, b).
class Dice : public vsk::DrawSource {
 public:
  struct Roll {
    int value, a, b;
  };
  explicit Dice(std::vector<Roll> rolls) : rolls_(std::move(rolls)) { vsk::setDrawSource(this); }
  ~Dice() override { vsk::setDrawSource(nullptr); }
  int nextDraw() override {
    if (next_ >= rolls_.size()) throw std::runtime_error("more dice rolled than scripted");
    const Roll& r = rolls_[next_++];
    const int n = r.b - r.a + 1;
    // Rounds up, so that scaling the draw by n / 32768 and truncating gives the scripted value
    // back. For value 2 in 1..10 the result is 3277, and 3277 * 10 / 32768 truncates to 1, one
    // above a; 3276 would give 0.
    return static_cast<int>(((static_cast<long long>(r.value - r.a) * 32768) + n - 1) / n);
  }
  std::size_t used() const { return next_; }

 private:
  std::vector<Roll> rolls_;
  std::size_t next_ = 0;
};

// Countries 1 (Axis), 2 (Axis ally), 3 (Allies); country 1 at war with 3.
// A 12 x 10 map of plain land held by country 1.
struct UnitWorld {
  vsk::test::LogCapture log;
  vsk::test::RecordingPresentation screen;
  std::unique_ptr<cGra> game = std::make_unique<cGra>();
  // Copied before the constructor body changes the global settings, so the destructor can put them
  // back for the next test.
  vsk::sSettings savedSettings = vsk::settings();

  explicit UnitWorld(int width = 12, int height = 10) {
    vsk::test::addCountries(*game, {{2, 10}, {2, 5}, {1, 10}});
    game->setMap(vsk::test::makeMap(width, height, 1));
    game->seaGraph.setMap(game->map);
    game->relations.reset(3);
    game->relations.setWar(1, 3, true);
    game->relations.setWar(3, 1, true);
    for (cCountry* c : game->countries) c->rules.setIntAt(unit_rules::kMaxUnitEffectiveness, -1);
    vsk::settings().fogOfWar = 0;
    vsk::settings().advancedRecon = false;
  }
  ~UnitWorld() { vsk::settings() = savedSettings; }

  // Writes the game's rules and each country's own set, which a change to the game's alone would
  // not reach.
  void setRule(int slot, int value) {
    game->rules.setIntAt(slot, value);
    for (cCountry* c : game->countries) c->rules.setIntAt(slot, value);
  }

  cJednostkaLadowa* land(int country, int x, int y, int type = 0) {
    auto* u = new cJednostkaLadowa();
    u->countryId = country;
    u->setType(type);
    u->level = 1;
    u->strength = 100;
    u->hexX = x;
    u->hexY = y;
    // A unit off the map still joins the game's list, but no hex points to it.
    if (game->map->isInside(x, y)) game->map->getHex(x, y)->unit = u;
    game->landUnits.push_back(u);
    return u;
  }
  cJednostkaLotnicza* air(int country, int x, int y, int type = 20) {
    auto* u = new cJednostkaLotnicza();
    u->countryId = country;
    u->setType(type);
    u->level = 1;
    u->strength = 10;
    u->hexX = x;
    u->hexY = y;
    if (game->map->isInside(x, y)) game->map->getHex(x, y)->unit = u;
    game->airUnits.push_back(u);
    return u;
  }
  cJednostkaMorska* ship(int country, int type, cFleet* fleet = nullptr) {
    auto* s = new cJednostkaMorska();
    s->countryId = country;
    s->setType(type);
    s->hp = s->maxHp = 10;
    game->navalUnits.push_back(s);
    if (fleet) {
      fleet->addUnit(s);
      s->fleet = fleet;
    }
    return s;
  }
  cFleet* fleet(int country, int node) {
    auto* f = new cFleet();
    f->countryId = country;
    // Taken before the push, so the first fleet gets 1 and the second 2.
    f->id = static_cast<int>(game->fleets.size()) + 1;
    f->seaNodeId = node;
    game->fleets.push_back(f);
    return f;
  }
  cCommander* commander(int id, int country, int kind, int skill) {
    auto* c = new cCommander();
    c->id = id;
    c->countryId = country;
    c->kind = kind;
    c->skill = skill;
    game->commanders.push_back(c);
    return c;
  }
};

}  // namespace unit_test
