// The computer player's upkeep of its forces: replacement strength for its
// weakened land and air units, chance repairs of damaged ships, and free
// commanders appointed to the strongest units.
#include <algorithm>
#include <cmath>
#include <limits>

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

}  // namespace

void cCountryAI::applyReplacement(cJednostka& unit, int points, float pointCost) {
  vsk::Presentation& screen = vsk::presentation();
  const bool shown = (unit.visibility == 5 || unit.visibility == 6) && game_.temp.showActions;
  if (shown) {
    screen.centerMapOnHex(unit.hexX, unit.hexY, true);
    screen.pause(replacementDelayMs(kDelayAIReplacementBefore));
  }
  const float gained =
      actions::reinforce(unit, points, pointCost > 0.0f ? country : nullptr,
                         vsk::Points{static_cast<double>(static_cast<float>(points) * pointCost)}, 0);
  if (shown) {
    if (cFlyingTextManager* texts = game_.flyingTexts) {
      texts->waitForTexts();
      texts->addText(L"reinforce", vsk::format("+%.1f", static_cast<double>(gained)), &unit, -1, -1, 0.0f);
      texts->waitForTextsIfAdded();
    }
    screen.pause(replacementDelayMs(kDelayAIReplacementAfter));
  }
}

void cCountryAI::reinforceAirUnits(float ratio, float limit) {
  if (!country) return;
  ownAirUnits.sort(lessStrengthPlusLevel);  // std::list::sort is stable
  for (cUnit* u : std::list<cUnit*>(ownAirUnits)) {
    auto* unit = asLandOrAir(u);
    const int type = unit->type;
    if (type < 20 || type > 22 || !unit->canReinforce(nullptr)) continue;
    const cConsts& rules = unit->getCountry() ? unit->getCountry()->rules : country->rules;
    if (!(static_cast<float>(unit->strength) <= static_cast<float>(air_rules::maxStrength(rules, type)) * ratio)) continue;
    const float cost = rules.floatAt(ai_rules::airRepairCost(type)) *
                       (1.0f + static_cast<float>(rules.intAt(ai_rules::kLevelSurchargeAir)) *
                                   static_cast<float>(unit->level - 1) / 100.0f);
    const float budget = std::min(limit, static_cast<float>(country->productionPoints));
    const int affordable = affordableReplacementPoints(budget, cost);
    int cap = rules.supplyPerformance(ai_rules::kReplacementRowAir, unit->supplyLevel);
    if (type == 20) cap /= 2;
    const int room = (type == 20 ? 4 : 8) - unit->strength;
    const int points = std::min({affordable, cap, room});
    if (points <= 0) continue;
    applyReplacement(*unit, points, cost);
  }
}

void cCountryAI::reinforceLandUnits(float ratio, float limit) {
  if (!country) return;
  ownLandUnits.sort(lessEffectiveStrength);
  const int bound = static_cast<int>(ratio * 100.0f);
  for (cUnit* u : std::list<cUnit*>(ownLandUnits)) {
    auto* unit = asLandOrAir(u);
    const int type = unit->type;
    if (type < 0 || type > 6 || !unit->canReinforce(nullptr)) continue;
    if (!(unit->strength < bound)) continue;
    const cConsts& rules = unit->getCountry() ? unit->getCountry()->rules : country->rules;
    const float cost = rules.floatAt(ai_rules::landRepairCost(type)) * unit->getMaxStrengthValue() / 100.0f *
                       (1.0f + static_cast<float>(rules.intAt(ai_rules::kLevelSurchargeLand)) *
                                   static_cast<float>(unit->level - 1) / 100.0f);
    const float budget = std::min(limit, static_cast<float>(country->productionPoints));
    const int affordable = affordableReplacementPoints(budget, cost);
    const int cap = rules.supplyPerformance(ai_rules::kReplacementRowLand, unit->supplyLevel);
    const int points = std::min({affordable, cap, 100 - unit->strength});
    if (points <= 0) continue;
    applyReplacement(*unit, points, cost);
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
    units.sort(kind == 0 ? greaterEffectiveStrength : kind == 1 ? greaterStrengthPlusLevel : greaterLevel);
    for (cCommander* c : commanders) {
      auto free = std::find_if(units.begin(), units.end(), [](const cUnit* u) { return u->commander == nullptr; });
      if (free == units.end()) break;
      cUnit* unit = *free;
      actions::assignCommander(*unit, *c);
      vsk::logFormat("%s has been assigned to command %s", c->name, unit->name);
    }
  }
}
