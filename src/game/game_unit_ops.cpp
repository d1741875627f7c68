// Operations of the game object over its unit lists as a whole: killing a
// country's units one at a time, emptying its reserve pools, event
// effectiveness over many units, the ships at a sea node that join an
// action, a country's wind-up and the seeding of the auto events repository.
#include <algorithm>

#include "core/numbers.h"
#include "framework/random.h"
#include "framework/settings.h"
#include "game/auto_events_source.h"
#include "game/gra.h"
#include "game/pbem_data.h"
#include "platform/presentation.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/saved_unit_ranges.h"
#include "units/unit.h"
#include "units/unit_rules.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/map.h"

int cGra::getFogOfWarRange() const {
  // A PBEM game plays with the range chosen for it, not the local setting.
  if (pbemGame)
    if (const sPBEMGameData* data = vsk::presentation().pbemGameData()) return data->fogOfWarRange;
  return vsk::settings().fogOfWar;
}

// ---------------------------------------------------------------------------
// Kill one unit

bool cGra::killOneLandUnitOfCountry(int countryId) {
  for (cJednostkaLadowa* u : landUnits)
    if (u->countryId == countryId) {
      u->kill();
      return true;
    }
  return false;
}

namespace {
bool killCarrierOfFirst(const std::list<cJednostkaLadowa*>& carried, int countryId) {
  for (cJednostkaLadowa* u : carried)
    if (u->countryId == countryId) {
      if (cJednostkaMorska* ship = u->transporter) {
        ship->kill(true);
      } else {
        // A carried unit without its ship still leaves the game.
        u->kill();
      }
      return true;
    }
  return false;
}
}  // namespace

bool cGra::killOneCarriedUnitOfCountry(int countryId) { return killCarrierOfFirst(landUnitsOnCargoShips, countryId); }

bool cGra::killOneCarriedUnitOfCountry2(int countryId) {
  return killCarrierOfFirst(landUnitsOnAmphibiousShips, countryId);
}

bool cGra::killOneAirUnitOfCountry(int countryId) {
  for (cJednostkaLotnicza* u : airUnits)
    if (u->countryId == countryId) {
      u->kill();
      return true;
    }
  return false;
}

bool cGra::killOneNavalUnitOfCountry(int countryId) {
  for (cJednostkaMorska* u : navalUnits)
    if (u->countryId == countryId) {
      u->kill(true);
      return true;
    }
  return false;
}

// ---------------------------------------------------------------------------
// Reserve pools

void cGra::removeQueuedLandAirUnitsOfCountry(int countryId) {
  std::vector<cJednostka*> doomed;
  std::vector<cJednostka*> kept;
  for (cJednostka* u : reservePool) (u->countryId == countryId ? doomed : kept).push_back(u);
  reservePool = std::move(kept);
  for (cJednostka* u : doomed) delete u;
}

void cGra::removeQueuedNavalUnitsOfCountry(int countryId) {
  std::vector<cJednostkaMorska*> doomed;
  std::vector<cJednostkaMorska*> kept;
  for (cJednostkaMorska* u : navalReservePool) (u->countryId == countryId ? doomed : kept).push_back(u);
  navalReservePool = std::move(kept);
  for (cJednostkaMorska* u : doomed) delete u;
}

void cGra::removeConvoysOfCountry(int countryId) {
  if (convoys) convoys->removeAllConvoys(countryId);
}

// ---------------------------------------------------------------------------
// Event effectiveness

namespace {
bool inGroup(const cGra& game, int countryId, int group) {
  const cCountry* c = game.getCountry(countryId);
  return c && c->getTurnOrderGroup() == group;
}

// Adds in 64 bits, held within what the saved unit holds: event deltas add
// up over an impulse.
void addEventsEffect(cJednostkaLadowa& u, int delta) {
  u.eventsEffect = saved_range::kUnitEventsEffect.heldInt(static_cast<long long>(u.eventsEffect) + delta);
}
}  // namespace

void cGra::changeEventEffectivenessInTerritory(int originalOwnerId, int turnOrderGroup, int delta) {
  if (!map) return;
  for (cJednostkaLadowa* u : landUnits) {
    if (!map->isInside(u->hexX, u->hexY) || !inGroup(*this, u->countryId, turnOrderGroup)) continue;
    if (map->getHex(u->hexX, u->hexY)->originalOwner == originalOwnerId) addEventsEffect(*u, delta);
  }
}

void cGra::changeEventEffectivenessInArea(int x1, int y1, int x2, int y2, int turnOrderGroup, int delta) {
  for (cJednostkaLadowa* u : landUnits)
    if (u->hexX >= x1 && u->hexX <= x2 && u->hexY >= y1 && u->hexY <= y2 && inGroup(*this, u->countryId, turnOrderGroup))
      addEventsEffect(*u, delta);
}

// ---------------------------------------------------------------------------
// Ships at a sea node

float cGra::collectAlliedShipsAtNode(int countryId, int seaNodeId, std::list<cJednostkaMorska*>& out,
                                     int& transportCount) {
  out.clear();
  transportCount = 0;
  if (!seaGraph.isValidId(seaNodeId)) return 0.0f;
  // Without a current country only the given country's ships count.
  const cCountry* current = temp.currentCountry;
  float power = 0.0f;
  for (cJednostkaMorska* ship : navalUnits) {
    if (!ship->fleet || ship->fleet->seaNodeId != seaNodeId) continue;
    if (ship->countryId != countryId && !(current && current->isAlliedWith(ship->countryId))) continue;
    const cCountry* owner = getCountry(ship->countryId);
    const int chance = owner ? owner->rules.intAt(unit_rules::kAttackingShipJoinChance) : 0;
    if (vsk::randomInt(1, 100) > chance) continue;
    out.push_back(ship);
    power += ship->getPowerRating();
    if (ship->type == unit_type::kCargoShip || ship->type == unit_type::kAmphibiousShip) ++transportCount;
  }
  return power;
}

float cGra::collectEnemyShipsAtNode(int countryId, int seaNodeId, std::list<cJednostkaMorska*>& out) {
  out.clear();
  if (!seaGraph.isValidId(seaNodeId)) return 0.0f;
  const cCountry* target = getCountry(countryId);
  if (!target) return 0.0f;
  float power = 0.0f;
  for (cJednostkaMorska* ship : navalUnits) {
    if (!ship->fleet) continue;
    const int at = ship->fleet->seaNodeId;
    if (at != seaNodeId && !seaGraph.isEdgeOpen(at, seaNodeId, ship->countryId)) continue;
    if (!target->isAtWarWith(ship->countryId)) continue;
    const cCountry* owner = getCountry(ship->countryId);
    const int chance = owner ? owner->rules.intAt(unit_rules::kDefendingShipJoinChance) : 0;
    if (vsk::randomInt(1, 100) > chance) continue;
    out.push_back(ship);
    power += ship->getPowerRating();
  }
  return power;
}

// ---------------------------------------------------------------------------
// Country wind-up

void cGra::detachCommandersOfCountry(int countryId) {
  for (cCommander* c : commanders)
    if (c->countryId == countryId) c->state = cCommander::kNotAssigned;
}

void cGra::markCitiesOfOriginalOwner(int countryId) {
  for (cCity* c : cities) {
    if (c->getOriginalOwnerId() != countryId) continue;
    if (c->type == cCity::kSupply) c->type = cCity::kNormal;
    else if (c->type == cCity::kSupplyPort) c->type = cCity::kPort;
  }
}

// ---------------------------------------------------------------------------
// New game

void cGra::registerAutoEvents(const cAutoEventsList& events, cAutoEventsSink& repository) {
  for (const sAutoEventChoices& e : events.automaticEvents()) {
    if (e.options.empty()) continue;
    // The greatest weight wins, the first on ties; an event whose options
    // give none (-1 each) so enters its first option.
    const sAutoEventOptionChoice* best = &e.options.front();
    for (const sAutoEventOptionChoice& o : e.options)
      if (o.chanceAI > best->chanceAI) best = &o;
    repository.add(e.eventId, best->optionId);
  }
}
