// The computer player's purchases: the queue of requests kept with the
// country (level-ups, research, new units, operational points), the choice
// of one new request when the queue is empty. The new units are the
// purchase action's (actions::purchasedUnit), as the player's are.
#include <algorithm>
#include <list>
#include <vector>

#include "ai/ai_rules.h"
#include "ai/country_ai.h"
#include "core/format.h"
#include "core/fatal.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "game/actions.h"
#include "game/gra.h"
#include "game/operational_points.h"
#include "game/purchase_rules.h"
#include "units/land_rules.h"
#include "units/naval_rules.h"
#include "units/unit_cast.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/hex.h"
#include "world/map.h"

namespace {

// Request kinds of the purchase queue.
enum : int {
  kPurchaseAmphibiousPoint = 0,
  kPurchaseTransportPoints = 1,
  kPurchaseAirLevel = 2,
  kPurchaseLandLevel = 3,
  kPurchaseResearch = 4,
  kPurchaseLandUnit = 5,
  kPurchaseAirUnit = 6,
  kPurchaseNavalUnit = 7,
  kPurchaseStrategicPoint = 10,
};

constexpr int kPurchaseResearchAreas[6] = {0, 1, 3, 4, 5, 6};

void dropRequests(std::list<int>& queue, int kind) { queue.remove(kind); }

bool unmovedWithPoints(const cJednostka& u) { return u.actionPoints == u.startingActionPoints && u.actionPoints > 0; }

// Whether an enemy holds a city of the country's own land (first owned by
// it): a country fighting on its own soil buys the army that can win it
// back before aircraft and ships.
bool homelandInvaded(const cGra& game, int countryId) {
  for (const cCity* c : game.cities) {
    if (!c || c->type == cCity::kResources || c->getOriginalOwnerId() != countryId) continue;
    const int controller = c->getControllerId();
    if (controller != countryId && game.relations.isAtWarIfKnown(countryId, controller)) return true;
  }
  return false;
}

// What the computer buys of a unit type, at the level of its new units.
actions::Purchase computerPurchase(const cCountry& c, int type) {
  return {.type = type, .level = purchase_rules::computerUnitLevel(c, type)};
}

// The amphibious points the country's invasion force, waiting in its ports,
// lacks, and the sea transport points its units waiting for a ship to a
// front lack. A point request buys these and no more: bought to the last
// production point, the points of a war of losses went into landing craft
// while the army went unreplaced.
int amphibiousPointsLacking(const cGra& game, const cCountry& c) {
  long long need = 0;
  for (const cJednostkaLadowa* u : game.landUnits)
    if (u && u->countryId == c.id && u->hexX >= 0 && u->aiOrder == ai_order::kInvasionReady)
      need += land_rules::amphibiousInvasionCost(c.rules, u->type);
  return static_cast<int>(std::clamp<long long>(need - c.amphibiousPoints, 0, 1000000));
}

int transportPointsLacking(const cGra& game, const cCountry& c) {
  long long need = 0;
  for (const cJednostkaLadowa* u : game.landUnits)
    if (u && u->countryId == c.id && u->hexX >= 0 && u->aiOrder == ai_order::kAtTransportPort &&
        u->type >= 0 && u->type <= 6)
      need += c.rules.intAt(naval_rules::seaTransportCostSlot(u->type));
  return static_cast<int>(std::clamp<long long>(need - c.transportPoints, 0, 1000000));
}

// The places for new units: a unit bought waits in the reserve until it is
// put on a hex its country holds (a ship into one of its ports), so the units
// waiting never outnumber the land hexes the country holds. However many
// points a country has (a save or an event may give it a billion), one
// purchase step buys no more units than that.
std::size_t placesForNewUnits(const cGra& game, int countryId) {
  std::size_t hexes = 0;
  if (const cMap* map = game.map)
    for (const cHex& hex : map->hexes) hexes += hex.isLand() && hex.controller == countryId;
  std::size_t waiting = 0;
  for (const cJednostka* u : game.reservePool) waiting += u && u->countryId == countryId;
  for (const cJednostkaMorska* u : game.navalReservePool) waiting += u && u->countryId == countryId;
  return hexes > waiting ? hexes - waiting : 0;
}

}  // namespace

void cCountryAI::doPurchases() {
  if (!country) return;
  std::list<int>& queue = country->aiData.PurchaseQueue;
  dropRequests(queue, kPurchaseLandLevel);
  dropRequests(queue, kPurchaseAirLevel);
  newUnitPlacesUncounted_ = true;
  // Every pass buys one thing or removes a request; prices rise, points
  // fall or the places for new units run out, so the step ends.
  for (;;) {
    sPurchaseDecision decision;
    decidePurchase(decision);
    if (!executePurchaseQueue(decision)) break;
  }
  newUnitPlaces = static_cast<std::size_t>(-1);
  newUnitPlacesUncounted_ = false;
}

void cCountryAI::decidePurchase(sPurchaseDecision& decision) {
  std::list<int>& queue = country->aiData.PurchaseQueue;
  if (!queue.empty()) return;
  if (cUnit* air = pickAirUnitToLevelUp()) {
    decision.airUnit = air;
    decision.airCost = asLandOrAir(air)->getLevelUpCost();
    queue.push_back(kPurchaseAirLevel);
    return;
  }
  cUnit* land = pickArmourUnitToLevelUp();
  if (!land) land = pickLandUnitToLevelUp();
  if (land) {
    decision.landUnit = land;
    decision.landCost = asLandOrAir(land)->getLevelUpCost();
    queue.push_back(kPurchaseLandLevel);
    return;
  }
  const int area = chooseResearchArea();
  if (area != -1) {
    decision.researchArea = area;
    decision.researchCost = purchase_rules::researchPrice(*country, area, actions::Actor::kComputer);
    queue.push_back(kPurchaseResearch);
    return;
  }
  sCountryAIData& data = country->aiData;
  if (country->strategicMovePointsMax < data.DesiredStrategicMovementPoints) {
    queue.push_back(kPurchaseStrategicPoint);
    return;
  }
  // The unit chosen waits in the queue with its price: the country saves up
  // for it, and the purchase charges it.
  const int k = chooseUnitKind();
  const auto choose = [&](int group, int type, int request) {
    data.NewUnitPurchaseData[group].type = type;
    data.NewUnitPurchaseData[group].price = purchase_rules::computerChoicePrice(*country, type);
    queue.push_back(request);
  };
  if (k >= 0 && k <= 6) choose(0, k, kPurchaseLandUnit);
  else if (k >= 7 && k <= 9) choose(1, k + 13, kPurchaseAirUnit);
  else if (k >= 10 && k <= 13) choose(2, k + 30, kPurchaseNavalUnit);
}

// Each kind of request is bought by its own step. A step reads "not
// affordable" as !(points >= price), so that a price that is no number
// waits as it always has.
bool cCountryAI::executePurchaseQueue(sPurchaseDecision& decision) {
  std::list<int>& queue = country->aiData.PurchaseQueue;
  const float points = static_cast<float>(country->productionPoints);
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    const int kind = *it;
    ePurchaseOutcome outcome = ePurchaseOutcome::kNextRequest;
    switch (kind) {
      case kPurchaseAmphibiousPoint: case kPurchaseTransportPoints: case kPurchaseStrategicPoint:
        outcome = buyOperationalPoints(kind, points);
        break;
      case kPurchaseAirLevel: case kPurchaseLandLevel: case kPurchaseResearch:
        outcome = buyLevelOrResearch(kind, decision, points);
        break;
      case kPurchaseLandUnit: case kPurchaseAirUnit: case kPurchaseNavalUnit:
        outcome = buyNewUnit(kind, points);
        break;
      default:
        break;
    }
    if (outcome != ePurchaseOutcome::kNextRequest) return outcome == ePurchaseOutcome::kGoOn;
  }
  return false;
}

// A free or unchosen request would be bought without end: it is removed and
// the step ends.
cCountryAI::ePurchaseOutcome cCountryAI::refusePurchase(int kind, const char* why) {
  vsk::logFormat("[AI] %s: purchase request %d removed (%hs)", countryName(), kind, why);
  dropRequests(country->aiData.PurchaseQueue, kind);
  return ePurchaseOutcome::kEnd;
}

// An amphibious point and transport points are bought only while the
// country's units lack them, and the request goes when it cannot be paid;
// a strategic move point waits for its price.
cCountryAI::ePurchaseOutcome cCountryAI::buyOperationalPoints(int kind, float points) {
  cCountry& c = *country;
  std::list<int>& queue = c.aiData.PurchaseQueue;
  const auto buy = [&](actions::BoughtPoints lot) {
    return actions::purchase(game_, c, {.points = lot}, actions::Actor::kComputer).done();
  };
  switch (kind) {
    case kPurchaseAmphibiousPoint: {
      const float price = operationalPointsPrice(c, actions::BoughtPoints::kAmphibious);
      if (price <= 0.0f) return refusePurchase(kind, "no price");
      if (!(points >= price && amphibiousPointsLacking(game_, c) > 0 &&
            buy(actions::BoughtPoints::kAmphibious))) {
        dropRequests(queue, kind);
      }
      return ePurchaseOutcome::kGoOn;
    }
    case kPurchaseTransportPoints: {
      const float price = operationalPointsPrice(c, actions::BoughtPoints::kTransport);
      if (price <= 0.0f) return refusePurchase(kind, "no price");
      if (!(points >= price && transportPointsLacking(game_, c) > 0 &&
            buy(actions::BoughtPoints::kTransport))) {
        dropRequests(queue, kind);
      }
      return ePurchaseOutcome::kGoOn;
    }
    default: {  // kPurchaseStrategicPoint
      const float price = operationalPointsPrice(c, actions::BoughtPoints::kStrategicMove);
      if (price <= 0.0f) return refusePurchase(kind, "no price");
      if (!(points >= price) || !buy(actions::BoughtPoints::kStrategicMove))
        return ePurchaseOutcome::kNextRequest;
      dropRequests(queue, kind);
      return ePurchaseOutcome::kGoOn;
    }
  }
}

// A level-up of the unit chosen, or the research chosen, once affordable; a
// request with nothing chosen goes.
cCountryAI::ePurchaseOutcome cCountryAI::buyLevelOrResearch(int kind, sPurchaseDecision& decision, float points) {
  cCountry& c = *country;
  std::list<int>& queue = c.aiData.PurchaseQueue;
  switch (kind) {
    case kPurchaseAirLevel:
      if (decision.airUnit) {
        if (!(points >= decision.airCost)) return ePurchaseOutcome::kNextRequest;
        actions::levelUp(game_, *asLandOrAir(decision.airUnit), actions::Actor::kComputer);
      }
      break;
    case kPurchaseLandLevel:
      if (decision.landUnit) {
        if (!(points >= decision.landCost)) return ePurchaseOutcome::kNextRequest;
        actions::levelUp(game_, *asLandOrAir(decision.landUnit), actions::Actor::kComputer);
      }
      break;
    default:  // kPurchaseResearch
      if (decision.researchArea >= 0 && decision.researchArea <= 6) {
        if (!(points >= decision.researchCost) ||
            !actions::investInResearch(game_, c, decision.researchArea, actions::Actor::kComputer))
          return ePurchaseOutcome::kNextRequest;
      }
      break;
  }
  dropRequests(queue, kind);
  return ePurchaseOutcome::kGoOn;
}

// A new unit of the type chosen for its kind (land, air or naval), once
// affordable.
cCountryAI::ePurchaseOutcome cCountryAI::buyNewUnit(int kind, float points) {
  cCountry& c = *country;
  const sPurchaseChoice& choice = c.aiData.NewUnitPurchaseData[kind - kPurchaseLandUnit];
  if (choice.type == 99 || choice.price <= 0.0f) return refusePurchase(kind, "no unit type or no price");
  if (!(points >= choice.price)) return ePurchaseOutcome::kNextRequest;
  if (newUnitPlacesUncounted_) {
    newUnitPlaces = placesForNewUnits(game_, country->id);
    newUnitPlacesUncounted_ = false;
  }
  if (newUnitPlaces == 0) {
    // It waits, as an unaffordable request does.
    vsk::logFormat("[AI] %s: no place for a new unit this turn; the purchase waits", countryName());
    return ePurchaseOutcome::kNextRequest;
  }
  const actions::Result bought =
      actions::purchase(game_, c, computerPurchase(c, choice.type), actions::Actor::kComputer);
  if (bought.reason == vsk::Refusal::kUnitsAtLimit)
    return refusePurchase(kind, "the game holds as many units of the kind as a saved game keeps");
  if (!bought) return ePurchaseOutcome::kNextRequest;
  --newUnitPlaces;
  dropRequests(c.aiData.PurchaseQueue, kind);
  return ePurchaseOutcome::kGoOn;
}

// ---------------------------------------------------------------------------
// Choices

cUnit* cCountryAI::pickAirUnitToLevelUp() {
  for (cUnit* u : ownAirUnits) {
    auto* air = asLandOrAir(u);
    if (air->level < 5 && unmovedWithPoints(*air) &&
        actions::levelUp(game_, *air, actions::Actor::kComputer, actions::Mode::kTest))
      return u;
  }
  return nullptr;
}

cUnit* cCountryAI::pickArmourUnitToLevelUp() {
  for (cUnit* u : ownLandUnits) {
    if (u->type != 4 && u->type != 5) continue;
    auto* land = asLandOrAir(u);
    if (land->level < 5 && unmovedWithPoints(*land) &&
        actions::levelUp(game_, *land, actions::Actor::kComputer, actions::Mode::kTest))
      return u;
  }
  return nullptr;
}

cUnit* cCountryAI::pickLandUnitToLevelUp() {
  if (!country) return nullptr;
  std::vector<cJednostkaLadowa*> byLevel[5];
  for (cUnit* u : ownLandUnits) {
    auto* land = dynamic_cast<cJednostkaLadowa*>(u);
    if (!land || u->type == 4 || u->type == 5) continue;
    if (land->level >= 1 && land->level <= 5) byLevel[land->level - 1].push_back(land);
  }
  const int top = std::clamp(country->techLevel[kTechArtillery], 1, 5);
  const int* desired = country->aiData.DesiredLandForcesStructure;
  float desiredSum = 0, countSum = 0;
  for (int n = 1; n <= top; ++n) {
    desiredSum += static_cast<float>(std::max(desired[n - 1], 0));
    countSum += static_cast<float>(byLevel[n - 1].size());
  }
  if (desiredSum == 0.0f) desiredSum = 0.00001f;
  if (countSum == 0.0f) countSum = 0.00001f;
  for (int n = top; n >= 2; --n) {
    const float wanted = static_cast<float>(std::max(desired[n - 1], 0)) / desiredSum;
    const float actual = static_cast<float>(byLevel[n - 1].size()) / countSum;
    if (!(wanted > actual)) continue;
    for (cJednostkaLadowa* land : byLevel[n - 2])
      if (land->level < 5 && (unmovedWithPoints(*land) || land->freezeTime > 0) &&
          actions::levelUp(game_, *land, actions::Actor::kComputer, actions::Mode::kTest))
        return land;
  }
  return nullptr;
}

int cCountryAI::chooseResearchArea() {
  if (!country) return -1;
  const cConsts& rules = country->rules;
  for (int area : kPurchaseResearchAreas) {
    const int level = country->techLevel[area];
    if (level >= rules.intAt(ai_rules::researchMaxLevel(area)) || level >= country->aiData.DesiredTechLevels[area])
      continue;
    const int needed = rules.intAt(ai_rules::researchProgressNeeded(area));
    if (needed <= 0) continue;
    const float x = static_cast<float>(country->techProgress[area]) / static_cast<float>(needed);
    const int i = country->techInvestment[area];
    if ((x < 0.25f && i < 3) || (x >= 0.25f && x < 0.5f && i < 2) || (x >= 0.5f && x < 0.75f && i < 1)) return area;
  }
  return -1;
}

int cCountryAI::chooseUnitKind() {
  if (!country) return -1;
  const int* weights = country->aiData.NewUnitPurchasePreferences;
  // Kinds 0-6 are land units, 7-9 air and 10-13 naval ones. With its own
  // land invaded a country draws among its land kinds alone, if it buys any.
  int kinds = 14;
  if (homelandInvaded(game_, country->id) && std::any_of(weights, weights + 7, [](int w) { return w > 0; }))
    kinds = 7;
  float total = 0;
  int lastPositive = -1;
  for (int k = 0; k < kinds; ++k)
    if (weights[k] > 0) {
      total += static_cast<float>(weights[k]);
      lastPositive = k;
    }
  if (lastPositive < 0) {
    vsk::logFormat("[AI] %s: no unit purchase preference above 0, nothing bought", countryName());
    return -1;
  }
  const float roll = static_cast<float>(vsk::crtRand()) / 32767.0f;
  float running = 0;
  for (int k = 0; k < kinds; ++k) {
    if (weights[k] <= 0) continue;
    running += static_cast<float>(weights[k]);
    if (roll <= running / total) return k;
  }
  // Rounding may leave the last share just below 1.
  return lastPositive;
}
