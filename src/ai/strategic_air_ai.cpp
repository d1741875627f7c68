// The computer player's strategic air war: bombing enemy cities, dropping
// airborne divisions on them, and the nuclear strike.
#include <algorithm>
#include <vector>

#include "ai/country_ai.h"
#include "core/delays.h"
#include "core/format.h"
#include "core/numbers.h"
#include "world/hex_geometry.h"
#include "game/actions.h"
#include "game/gra.h"
#include "game/rule_slot.h"
#include "platform/presentation.h"
#include "units/air_rules.h"
#include "units/combat_result.h"
#include "units/unit_cast.h"
#include "world/city.h"
#include "world/city_graph.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

constexpr int kParadropTextLayout = 684;

// True for a play-by-mail player as well as a human at the controls; a null country counts as
// nobody watching.
bool strategicWatching(const cCountry* c) { return c && (c->pbemPlayerId > 0 || c->isHumanControlled()); }

// A delay of exactly 0 switches the result display off altogether.
void strategicShowResult(const sCombatResultInfo& report) {
  const float delay = getDelay(kDelayAICombatResult);
  if (delay != 0.0f) vsk::presentation().showCombatResult(report, delay);
}

}  // namespace

// More victory points come first, then more production, then less assigned strength. Cities with
// (5, 2, 10), (5, 2, 4) and (3, 9, 0) sort as second, first, third. Full ties compare false both
// ways, as a sort needs, and the stable sort then keeps the cities' own order.
bool compareDropTargets(const cCity* a, const cCity* b) {
  if (a->victoryPoints != b->victoryPoints) return a->victoryPoints > b->victoryPoints;
  if (a->productionPoints != b->productionPoints) return a->productionPoints > b->productionPoints;
  return a->assignedStrength < b->assignedStrength;
}

// Each fit bomber picks its own target, the most productive enemy city it can reach, and bombs it
// at once. Several bombers may therefore strike the same city, each seeing the production left by
// the strikes before it.
void cCountryAI::strategicBombing() {
  cMap* map = game_.map;
  if (!map || !country) return;
  static const int superioritySlot = ruleSlot("AirSuperiority/SuperiorityNeededToPerformStrategicBombardmentByAI");
  const float needed = game_.rules.floatAt(superioritySlot);
  // Integer division rounds down: with a maximum of 15, a bomber of strength 7 still flies.
  const int halfStrength = air_rules::maxStrength(country->rules, unit_type::kStrategicBomber) / 2;
  std::vector<cUnit*> lost;
  // The loop walks a copy, so a change to ownAirUnits during a strike cannot upset it. Destroyed
  // bombers are only noted in lost and killed after the loop, which keeps the copied pointers
  // usable.
  const std::list<cUnit*> bombers = ownAirUnits;
  for (cUnit* u : bombers) {
    auto* bomber = asAir(u);
    if (bomber->type != unit_type::kStrategicBomber || bomber->getStrength() < halfStrength ||
        bomber->actionPoints < 1)
      continue;
    const int reach = bomber->getRange();
    cCity* target = nullptr;
    for (cCity* city : game_.cities) {
      if (city->productionPoints <= 0) continue;
      // The cheap comparison comes before the war, superiority and distance tests. A city becomes
      // the target only after passing them all, so a richer city out of reach does not displace a
      // poorer one within it. Equal production keeps the earlier city.
      if (target && city->productionPoints <= target->productionPoints) continue;
      if (!country->isAtWarWith(city->getControllerId())) continue;
      const float ratio = country->getAirSuperiorityRatio(city->x, city->y);
      // A ratio of -1 passes whatever the threshold; any other value must be at least the needed
      // one.
      if (ratio != -1.0f && ratio < needed) continue;
      // The limit is exclusive: a range of 10 covers cities up to 9 hexes away.
      if (vsk::hexDistance(bomber->hexX, bomber->hexY, city->x, city->y) >= reach) continue;
      target = city;
    }
    if (!target || !map->isInside(target->x, target->y)) continue;
    sCombatResultInfo report;
    actions::bombCity(*target, *bomber, *map->getHex(target->x, target->y), report);
    if (report.flag(sCombatResultInfo::kAttackerDestroyed)) lost.push_back(bomber);
    if (strategicWatching(game_.getCountry(target->getControllerId()))) strategicShowResult(report);
  }
  for (auto it = lost.rbegin(); it != lost.rend(); ++it) actions::kill(**it);
  if (!lost.empty()) buildUnitLists();
}

// Takes the divisions one at a time: each either drops on the best city it can reach, or counts
// one more turn of rest and walks towards a front.
void cCountryAI::paratroopDrops() {
  cMap* map = game_.map;
  if (!map || !country) return;
  static const int intervalSlot = ruleSlot("Paratroopers/NumberOfTurnsBetweenParadrop");
  const int interval = country->rules.intAt(intervalSlot);

  // The divisions are taken first: a division lost in its drop leaves the
  // game's list while the others are still to come.
  std::vector<cJednostkaLadowa*> divisions;
  for (cJednostkaLadowa* u : game_.landUnits)
    if (u->type == unit_type::kAirborne && u->countryId == country->id && !u->inReserve && !u->transporter)
      divisions.push_back(u);
  if (divisions.empty()) return;

  std::vector<cCity*> targets;
  for (cCity* city : game_.cities)
    if (city->attackAllowed && country->isAtWarWith(city->getControllerId())) targets.push_back(city);
  // Sorted once for all divisions, so the first city that passes a division's test below is also
  // its best.
  std::stable_sort(targets.begin(), targets.end(), compareDropTargets);

  bool anyLost = false;
  for (cJednostkaLadowa* unit : divisions) {
    operationalMoveRange(*unit);
    // The drop's own test picks the target: the unit ready, the city free
    // and in reach.
    const bool ready = unit->actionPoints != 0 && actions::drop(game_, *unit, actions::kAnyHex, actions::kAnyHex,
                                                                actions::Actor::kComputer, actions::Mode::kTest);
    cCity* city = nullptr;
    // The test without a hex has already shown whether the division can drop at all; one that
    // cannot skips the test of every city.
    if (ready)
      for (cCity* c : targets)
        if (actions::drop(game_, *unit, c->x, c->y, actions::Actor::kComputer, actions::Mode::kTest)) {
          city = c;
          break;
        }
    if (city) {
      // Whoever held the city watches, also when the drop took it.
      const int holder = city->getControllerId();
      const bool watching = strategicWatching(game_.getCountry(holder));
      std::wstring report;
      bool landed = false;
      // Read before the drop, which removes a division it loses.
      const std::wstring name = unit->name;
      const int id = unit->id;
      // The drop writes its outcome to landed, which starts as false, so a division counts as lost
      // unless the drop reports a landing.
      actions::drop(game_, *unit, city->x, city->y, actions::Actor::kComputer, actions::Mode::kExecute, &report,
                    &landed);
      vsk::logFormat("[AI] %s: paradrop of %s (ID=%i) on %s, %s", countryName(), name, id,
                               city->getName(), landed ? "landed" : "lost");
      const std::wstring title = vsk::format("Paratroop drop - %.150s", city->getName());
      if (watching)
        vsk::presentation().showCountryNews(holder, report, title, kParadropTextLayout);
      if (!landed) anyLost = true;
      // The division may no longer exist here, so nothing below may touch it.
      continue;
    }
    // Not dropping (not ready, or no free enemy city in reach): a turn nearer
    // the next drop, as a player's division that rests, though this one
    // walks towards the nearest city of the fronts meanwhile.
    if (unit->turnsSinceParadrop < interval) ++unit->turnsSinceParadrop;
    // Nearest is measured in straight hex distance, not by path, and a tie keeps the city found
    // first. With no city on any front the division stays where it is.
    cCity* nearest = nullptr;
    int best = 0;
    for (const sFront& f : fronts)
      for (const sCityGraphNode* node : f.nodes) {
        cCity* c = node ? node->city : nullptr;
        if (!c) continue;
        const int d = vsk::hexDistance(unit->hexX, unit->hexY, c->x, c->y);
        if (!nearest || d < best) {
          nearest = c;
          best = d;
        }
      }
    if (nearest) actions::moveLand(*unit, nearest->x, nearest->y);
  }
  // One rebuild after the loop serves all losses.
  if (anyLost) buildUnitLists();
}

// Makes at most one strike per call: it compares every enemy land unit within reach of any of the
// country's active strategic bombers and hits the one with the highest strength value.
void cCountryAI::nuclearStrike() {
  vsk::logLine(L" AI : Zrzut bomb atomowych ");
  cMap* map = game_.map;
  if (!map || !country || country->nuclearBombs <= 0) return;
  vsk::logFormat(" -Kraj %s posiada bomby atomowe. Szukam dostepnych bombowcow...", countryName());
  const float factor = air_rules::rangeMultiplier(country->rules, country->techLevel[kTechAircraft]);
  // The same reach serves all bombers. A multiplier of 1.5 on a basic range of 8 gives 12, and
  // here, unlike in strategicBombing, a target exactly 12 hexes away is still in reach.
  const float reach = factor * static_cast<float>(air_rules::basicAttackRange(country->rules, unit_type::kStrategicBomber));
  cJednostkaLotnicza* chosenBomber = nullptr;
  cJednostkaLadowa* target = nullptr;
  float best = 0;
  for (cJednostkaLotnicza* bomber : game_.airUnits) {
    if (bomber->type != unit_type::kStrategicBomber || bomber->countryId != country->id || bomber->inReserve) continue;
    vsk::logFormat(" --%s jest do dyspozycji. Szukam celow w zasiegu...", bomber->name);
    for (cJednostkaLadowa* land : game_.landUnits) {
      vsk::logFormat(" ---%s", land->name);
      if (land->inReserve || !country->isAtWarWith(land->countryId)) continue;
      if (static_cast<float>(vsk::hexDistance(bomber->hexX, bomber->hexY, land->hexX, land->hexY)) > reach) continue;
      vsk::logFormat(" ----%s jest w zasięgu %s", land->name, bomber->name);
      const float value = land->getStrengthValue();
      // Starting from 0, a unit whose strength value is 0 is never chosen. As only a greater value
      // replaces the best, the first bomber to find the winning target keeps it.
      if (value > best) {
        best = value;
        target = land;
        chosenBomber = bomber;
        vsk::logFormat(" -----%s jest potencjalnym celem, ma sile %i", land->name, vsk::truncateToInt(value));
      }
    }
    vsk::logLine(L" --Skacze do nastepnej");
  }
  vsk::logLine(L" -Koniec poszukiwan");
  // Target and bomber are set together, so a target that is not null also means there is a bomber
  // to use.
  if (!target || !map->isInside(target->hexX, target->hexY)) return;
  vsk::logLine(L" Bedzie atak");
  sCombatResultInfo report;
  actions::nuclearStrike(game_, *chosenBomber, map->getHex(target->hexX, target->hexY), &report,
                         actions::Mode::kExecute, actions::Actor::kComputer);
  vsk::presentation().refreshPanel(vsk::Panel::Unit);
  vsk::logLine(L" Po ataku");
  strategicShowResult(report);
  // The strike may have removed units, so the lists are rebuilt whatever its result.
  buildUnitLists();
}
