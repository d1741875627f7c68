// The computer player's upkeep of its forces: replacement strength for its
// weakened land and air units, chance repairs of damaged ships, and free
// commanders appointed to the strongest units.
#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <utility>
#include <vector>

#include "ai/ai_rules.h"
#include "ai/country_ai.h"
#include "core/delays.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "game/flying_texts.h"
#include "game/actions.h"
#include "game/replacement_rules.h"
#include "game/gra.h"
#include "platform/presentation.h"
#include "units/air_rules.h"
#include "units/unit_cast.h"
#include "world/country/commander.h"
#include "world/country/country.h"

namespace {

int replacementDelayMs(int which) { return vsk::truncateToInt(static_cast<double>(getDelay(which))); }

// Points the budget buys at the point cost; a cost of 0 or less buys
// without limit (the other caps apply).
int affordableReplacementPoints(float budget, float cost) {
  if (cost <= 0.0f) return std::numeric_limits<int>::max();
  const float points = std::trunc(budget / cost);
  if (!(points > 0.0f)) return 0;
  return points >= 2.0e9f ? std::numeric_limits<int>::max() : static_cast<int>(points);
}

// Sorts the land units as the list's sort with the effective strengths
// compared (lessEffectiveStrength, or greaterEffectiveStrength when
// `greater`) would, each unit's strength worked out once. A stable sort has
// one result for an order without NaN, whatever the algorithm: the keys are
// sorted in a flat array. A NaN strength makes the comparison no order, and
// the keys go through the same merge as the list's sort.
void sortLandUnitsByEffectiveStrength(std::list<cUnit*>& units, bool greater) {
  std::vector<std::pair<float, cUnit*>> keys;
  keys.reserve(units.size());
  bool ordered = true;
  for (cUnit* u : units) {
    const float strength = asLandOrAir(u)->getEffectiveStrengthValue();
    ordered = ordered && !std::isnan(strength);
    keys.emplace_back(strength, u);
  }
  if (ordered) {
    if (greater)
      std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    else
      std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto at = units.begin();
    for (const auto& k : keys) *at++ = k.second;
    return;
  }
  std::list<std::pair<float, cUnit*>> keyed(keys.begin(), keys.end());
  if (greater)
    keyed.sort([](const auto& a, const auto& b) { return a.first > b.first; });
  else
    keyed.sort([](const auto& a, const auto& b) { return a.first < b.first; });
  auto at = units.begin();
  for (const auto& k : keyed) *at++ = k.second;
}

}  // namespace

void cCountryAI::applyReplacement(cJednostka& unit, int points) {
  if (const actions::Result test =
          actions::buyReplacements(game_, unit, points, actions::Actor::kComputer, actions::Mode::kTest);
      !test) {
    vsk::logFormat("[AI] %ls: no replacements for %s (%hs)", countryName(), unit.name, test.key());
    return;
  }
  vsk::Presentation& screen = vsk::presentation();
  const bool shown = (unit.visibility == 5 || unit.visibility == 6) && game_.temp.showActions;
  if (shown) {
    screen.centerMapOnHex(unit.hexX, unit.hexY, true);
    screen.pause(replacementDelayMs(kDelayAIReplacementBefore));
  }
  float gained = 0.0f;
  actions::buyReplacements(game_, unit, points, actions::Actor::kComputer, actions::Mode::kExecute, &gained);
  if (shown) {
    if (cFlyingTextManager* texts = game_.flyingTexts) {
      texts->waitForTexts();
      texts->addText(L"reinforce", vsk::format("+%.1f", static_cast<double>(gained)), &unit, -1, -1, 0.0f);
      texts->waitForTextsIfAdded();
    }
    screen.pause(replacementDelayMs(kDelayAIReplacementAfter));
  }
}

// The points the unit gets: as many as the budget buys at the point's
// price, within the unit's limit (the replacements' rule).
int cCountryAI::replacementPoints(cJednostka& unit, float limit) const {
  const float budget = std::min(limit, static_cast<float>(country->productionPoints));
  return std::min(affordableReplacementPoints(budget, replacement_rules::pointPrice(unit)),
                  replacement_rules::limit(game_, unit, actions::Actor::kComputer));
}

void cCountryAI::reinforceAirUnits(float ratio, float limit) {
  if (!country) return;
  ownAirUnits.sort(lessStrengthPlusLevel);  // std::list::sort is stable
  for (cUnit* u : std::vector<cUnit*>(ownAirUnits.begin(), ownAirUnits.end())) {
    auto* unit = asLandOrAir(u);
    const int type = unit->type;
    if (type < 20 || type > 22 || !unit->canReinforce(nullptr)) continue;
    const cConsts& rules = unit->getCountry() ? unit->getCountry()->rules : country->rules;
    if (!(static_cast<float>(unit->strength) <= static_cast<float>(air_rules::maxStrength(rules, type)) * ratio)) continue;
    const int points = replacementPoints(*unit, limit);
    if (points <= 0) continue;
    applyReplacement(*unit, points);
  }
}

void cCountryAI::reinforceLandUnits(float ratio, float limit) {
  if (!country) return;
  sortLandUnitsByEffectiveStrength(ownLandUnits, false);
  const int bound = static_cast<int>(ratio * 100.0f);
  for (cUnit* u : std::vector<cUnit*>(ownLandUnits.begin(), ownLandUnits.end())) {
    auto* unit = asLandOrAir(u);
    const int type = unit->type;
    if (type < 0 || type > 6 || !unit->canReinforce(nullptr)) continue;
    if (!(unit->strength < bound)) continue;
    const int points = replacementPoints(*unit, limit);
    if (points <= 0) continue;
    applyReplacement(*unit, points);
  }
}

void cCountryAI::repairShips() {
  std::list<cUnit*> ships;
  collectOwnShips(ships);
  ships.sort([](const cUnit* a, const cUnit* b) {
    return asNaval(a)->hp < asNaval(b)->hp;
  });
  for (cUnit* u : ships) {
    auto* ship = asNaval(u);
    if (ship->hp >= ship->maxHp) continue;
    const float draw = vsk::randomUnit();
    const cCountry* owner = ship->getCountry();
    const float chance = (owner ? owner->rules : game_.rules).floatAt(ai_rules::kShipRepairChance);
    if (chance >= draw) actions::repairShip(*ship, 1);
  }
}

void cCountryAI::assignCommanders() {
  if (!country) return;
  for (int kind = 0; kind < 3; ++kind) {
    std::list<cCommander*> commanders;
    collectFreeCommanders(commanders, kind);
    commanders.sort([](const cCommander* a, const cCommander* b) { return a->skill > b->skill; });
    std::list<cUnit*>& units = kind == 0 ? ownLandUnits : kind == 1 ? ownAirUnits : ownNavalUnits;
    if (kind == 0)
      sortLandUnitsByEffectiveStrength(units, true);
    else
      units.sort(kind == 1 ? greaterStrengthPlusLevel : greaterLevel);
    for (cCommander* c : commanders) {
      auto free = std::find_if(units.begin(), units.end(), [](const cUnit* u) { return u->commander == nullptr; });
      if (free == units.end()) break;
      cUnit* unit = *free;
      if (actions::assignCommander(*unit, *c, actions::Actor::kComputer)) vsk::logFormat("%s has been assigned to command %s", c->name, unit->name);
    }
  }
}
