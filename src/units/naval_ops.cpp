// What a naval unit does and suffers outside the sea battle: unloading its
// cargo, landing hexes, reconnaissance, removal, attacks from the air,
// interception of its strikes and surprise attacks.
#include <algorithm>
#include <cmath>
#include <set>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/textbase.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "units/unit_host.h"
#include "world/hex_geometry.h"
#include "platform/presentation.h"
#include "units/air_common.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/naval_rules.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/turn_report.h"

using air_common::text;

namespace {
// Carries out a ship's actions away from the sea battle and applies their results to the map, the
// fleets and the combat result handed in by the caller. Orders that depend on place start from the
// fleet's sea node, whose main hex and neighbours decide where cargo can go ashore. Combat methods
// roll against the rules block, change hit points first and then write the final losses into the
// shared result and reports. Ships that reach zero hit points are flagged or reported but stay
// allocated; kill() does the removal, undoing each link to the ship before deleting it.
const cConsts& opsRulesOf(int countryId) {
  if (const cCountry* c = countryById(countryId)) return c->rules;
  const cWorldHost* host = worldHost();
  if (const cConsts* global = host ? host->getGlobalRules() : nullptr) return *global;
  static const cConsts kNone;
  return kNone;
}

// The odds and loss tables for air strikes and interceptions come from here rather than from one
// country's rules, so both sides are judged by the same numbers. The fallback block is static,
// which keeps the returned reference valid after the call.
const cConsts& globalRules() {
  const cWorldHost* host = worldHost();
  if (const cConsts* global = host ? host->getGlobalRules() : nullptr) return *global;
  static const cConsts kNone;
  return kNone;
}

// An unknown country gives an empty name, so report texts can still be formatted.
std::wstring displayName(int countryId) {
  const cCountry* c = countryById(countryId);
  return c ? c->getLocalizedName() : std::wstring();
}

// Gives 0 for an unknown country. A caller that divides by the level has to raise it first, as
// receiveAttack does for the return fire.
int techLevel(int countryId, int track) {
  const cCountry* c = countryById(countryId);
  return c ? c->getTechLevel(track) : 0;
}

bool isVisibleState(int visibility) { return visibility == 5 || visibility == 6; }

// The question is put to the first country, and an unknown first country counts as not at war.
bool opsAtWar(int a, int b) {
  const cCountry* c = countryById(a);
  return c && c->isAtWarWith(b);
}

// The credit is dropped silently unless both countries and the host exist, so combat code can call
// this without checking them itself.
void addLossesSafely(int dealer, int victim, float amount) {
  if (cUnitHost* host = unitHost(); countryById(dealer) && countryById(victim) && host)
    host->getRelations().addLosses(dealer, victim, amount);
}

void addReport(int type, int country, const std::wstring& body) {
  cUnitHost* host = unitHost();
  if (!host) return;
  sReport report;
  report.type = type;
  report.country = country;
  report.text = body;
  host->keepReport(report);
}
}  // namespace

// ---------------------------------------------------------------------------
// Unloading

void cJednostkaMorska::unloadSeaTransport(int x, int y, int portX, int portY) {
  // Land unit and ship point at each other while loaded. This method needs the link intact for the
  // log and the cost, then cuts both ends after the cargo has its new position.
  cJednostkaLadowa* cargo = carriedUnit;
  cUnitHost* host = unitHost();
  if (!cargo || !host) return;
  if (type == unit_type::kAmphibiousShip) {
    vsk::logFormat("Unloading sea transport into friendly-controlled hex %d, %d with land unit %s [ID %d] "
                   "transported by amphibious unit %s [ID %d]",
                   x, y, cargo->name, cargo->id, name, id);
  } else if (type == unit_type::kCargoShip) {
    vsk::logFormat("Unloading sea transport into friendly-controlled hex %d, %d with land unit %s [ID %d] "
                   "transported by cargo unit %s [ID %d]",
                   x, y, cargo->name, cargo->id, name, id);
    // Landing from a cargo ship gives the owner back the transport points that this land type
    // costs. The range check keeps the slot inside the seven land-type entries; amphibious ships
    // have no such step.
    if (cCountry* c = countryById(countryId); c && cargo->type >= 0 && cargo->type <= 6)
      c->addTransportPoints(c->rules.intAt(naval_rules::seaTransportCostSlot(cargo->type)));
  } else {
    vsk::logLine(L"ERR: Trying to unload sea transport from sea unit of subtype of neither cargo nor amphibious! "
                 L"Details below");
    vsk::fatalError(vsk::format("ERR: Unloading sea transport into friendly-controlled hex %d, %d with land unit %s "
                                "[ID %d] transported by sea unit %s [ID %d] of subtype %d (INVALID SUBTYPE FOR THIS "
                                "ACTION!)",
                                x, y, cargo->name, cargo->id, name, id, type),
                    1);
    return;
  }
  // A unit that has just landed can't act again until its action points are renewed.
  cargo->setActionPoints(0);
  // A port hex without a city (the main hex of a sea zone) gives no supply.
  int supply = 0;
  cMap* map = currentMap();
  // Supply comes from the port's city, not from the landing hex. Countries are numbered from 1
  // while the array starts at 0, so country 3 reads element 2; an id outside the array leaves the
  // supply at 0.
  if (map && map->isInside(portX, portY))
    if (const cCity* city = map->getHex(portX, portY)->city)
      if (countryId >= 1 && static_cast<std::size_t>(countryId) <= city->supplyByCountry.size())
        supply = city->supplyByCountry[static_cast<std::size_t>(countryId - 1)];
  cargo->setSupplyLevel(supply);
  // Must follow setSupplyLevel, so that the effectiveness is worked out with the new supply and
  // not with the value from the voyage.
  cargo->updateEffectiveness();
  cargo->hexX = x;
  cargo->hexY = y;
  cargo->setSupplySourceX(portX);
  cargo->setSupplySourceY(portY);
  cargo->transporter = nullptr;
  // An occupied hex keeps its unit, so the caller should pick an empty one, as
  // unloadSeaTransportAI does.
  if (map && map->isInside(x, y) && !map->getHex(x, y)->unit) map->getHex(x, y)->setUnit(cargo);
  host->landCarriedUnit(cargo);
  carriedUnit = nullptr;
  cargo->revealAround(0);
}

// Finds a landing hex around the fleet's node and, unless dryRun is set, unloads there. A dry run
// changes nothing and only tells whether a hex was found.
bool cJednostkaMorska::unloadSeaTransportAI(bool dryRun) {
  if (!carriedUnit) {
    vsk::logLine(L"ERROR! Trying to unload non-existing unit from transport!");
    return false;
  }
  const sWezelGrafuMorz* node = fleet ? fleet->getSeaNode() : nullptr;
  cMap* map = currentMap();
  if (!node || !map || !map->isInside(node->mainX, node->mainY)) return false;
  const cWorldHost* host = worldHost();
  const int current = host ? host->getCurrentCountryId() : 0;
  // Friendship is tested for the country whose turn it is, not for the ship's own countryId, so
  // the answer depends on when the method is called.
  const auto fits = [&](const cHex& hex) { return hex.isLand() && hex.isControlledByFriendOf(current) && !hex.unit; };
  int tx = -1, ty = -1;
  if (fits(*map->getHex(node->mainX, node->mainY))) {
    tx = node->mainX;
    ty = node->mainY;
  } else {
    // The main hex has priority; otherwise the first suitable neighbour in direction order 0 to 5
    // wins, since a set tx ends the loop.
    for (int d = 0; d < 6 && tx < 0; ++d) {
      const cHex* n = map->getNeighbour(node->mainX, node->mainY, d);
      if (n && fits(*n)) {
        tx = n->x;
        ty = n->y;
      }
    }
  }
  if (tx < 0) return false;
  if (!dryRun) unloadSeaTransport(tx, ty, node->mainX, node->mainY);
  return true;
}

// Counts the hexes where the cargo could go ashore, and marks them too if asked. With mark set,
// old marks are cleared before the node is looked up, so a ship without a node leaves the map
// unmarked. With mark false the map isn't touched and the call serves as a plain count.
int cJednostkaMorska::markLandingHexes(bool mark) {
  cMap* map = currentMap();
  if (!map) return 0;
  if (mark) map->clearMarks(mark::kAll, true);
  const sWezelGrafuMorz* node = fleet ? fleet->getSeaNode() : nullptr;
  if (!node) return 0;
  int count = 0;
  // At sea an amphibious ship looks for enemy coast belonging to its own node. The port branch
  // below looks instead for empty friendly land on or next to the port's main hex, the same area
  // that unloadSeaTransportAI searches.
  if (node->isSeaZone() && type == unit_type::kAmphibiousShip) {
    // The last row and the last column are never landing hexes.
    for (int row = 0; row < map->getHeight() - 1; ++row)
      for (int col = 0; col < map->getWidth() - 1; ++col) {
        cHex* hex = map->getHex(col, row);
        if (!hex->isLand() || hex->owner == 0 || !hex->isCoastalLand() || hex->seaNodeId != node->id) continue;
        // A hex without a controller counts as held by its owner: controller 0 and owner 4 give
        // holder 4, and the war test is made against country 4.
        const int holder = hex->controller != 0 ? hex->controller : hex->owner;
        if (!opsAtWar(holder, countryId)) continue;
        // An enemy unit doesn't rule the hex out, because a landing there is an attack. A unit of
        // a country not at war with the ship's does.
        if (hex->unit && !opsAtWar(hex->unit->countryId, countryId)) continue;
        ++count;
        if (mark) hex->addMark(mark::kAttack, -1);
      }
  } else if (node->isPort() && map->isInside(node->mainX, node->mainY)) {
    const auto consider = [&](cHex* hex) {
      if (!hex || !hex->isLand() || hex->unit || !hex->isControlledByFriendOf(countryId)) return;
      ++count;
      if (mark) hex->addMark(mark::kAttack, -1);
    };
    consider(map->getHex(node->mainX, node->mainY));
    for (int d = 0; d < 6; ++d) consider(map->getNeighbour(node->mainX, node->mainY, d));
  }
  return count;
}

// ---------------------------------------------------------------------------
// Reconnaissance

void cJednostkaMorska::reconHex(cHex* target) {
  if (isVisibleState(visibility)) vsk::presentation().playSound(sound_effect::kAirRecon);
  cMap* map = currentMap();
  cCountry* own = countryById(countryId);
  if (target && map) {
    const int range = std::max(0, techLevel(countryId, kTechAircraft));
    // The box is worked out in long long, so adding the range can't overflow, and is cut to the
    // map. Target column 2 with range 3 gives columns 0 to 5 on a wide enough map; the distance
    // test in the loop then drops the corners.
    const long long x0 = std::max(0LL, static_cast<long long>(target->x) - range);
    const long long x1 = std::min(static_cast<long long>(map->getWidth()) - 1, static_cast<long long>(target->x) + range);
    const long long y0 = std::max(0LL, static_cast<long long>(target->y) - range);
    const long long y1 = std::min(static_cast<long long>(map->getHeight()) - 1, static_cast<long long>(target->y) + range);
    for (long long y = y0; y <= y1; ++y)
      for (long long x = x0; x <= x1; ++x) {
        if (vsk::hexDistance(target->x, target->y, static_cast<int>(x), static_cast<int>(y)) > range) continue;
        cHex* hex = map->getHex(static_cast<int>(x), static_cast<int>(y));
        hex->visibility = 4;
        // Only units with visibility 0 are raised to 3, so one that is already better seen isn't
        // lowered. Each raised unit is also entered in the country's temporary list.
        if (hex->unit && hex->unit->visibility == 0) {
          hex->unit->visibility = 3;
          if (own) own->temporarilyVisibleUnits[hex->unit] = 3;
        }
      }
  }
  reconDone = true;
}

void cJednostkaMorska::reconSeaZone(int nodeId) {
  if (isVisibleState(visibility)) vsk::presentation().playSound(sound_effect::kAirRecon);
  cWorldHost* host = worldHost();
  cSeaGraph* graph = host ? host->getSeaGraph() : nullptr;
  if (graph && graph->isValidId(nodeId)) {
    // The flag is global, so it is switched off just for this calculation and its former value put
    // back afterwards. Returning between the two steps would leave it off for the rest of the
    // game.
    const bool hide = vsk::hideForeignShipsInPorts.exchange(false);
    graph->node(nodeId).calcNavalVisibility(false);
    vsk::hideForeignShipsInPorts.store(hide);
  }
  reconDone = true;
}

// ---------------------------------------------------------------------------
// Removal

void cJednostkaMorska::kill(bool killCargo) {
  vsk::logFormat(text("killing_%s_naval_unit"), name);
  cUnitHost* host = unitHost();
  if (host && host->isSeaBattleScreenUp() && hexX >= 0 && hexY >= 0)
    vsk::presentation().clearSeaBattleGridCell(hexX, hexY);

  // Remembers which of a node's two display slots held this ship, so that exactly those can be
  // filled again at the end.
  struct Shown {
    sWezelGrafuMorz* node;
    bool own, enemy;
  };
  std::vector<Shown> shown;
  cSeaGraph* graph = host ? host->getSeaGraph() : nullptr;
  if (graph)
    for (sWezelGrafuMorz& node : graph->nodes()) {
      const bool own = node.shownOwnShip == this, enemy = node.shownEnemyShip == this;
      // The pointers are cleared now, but replacements are picked only after the ship has left its
      // fleet and the host; picking here could choose the dying ship again.
      if (own) node.shownOwnShip = nullptr;
      if (enemy) node.shownEnemyShip = nullptr;
      if (own || enemy) shown.push_back({&node, own, enemy});
    }

  if (cJednostkaLadowa* cargo = carriedUnit) {
    // Both ends of the link are cut before the cargo is killed, so its removal can't reach back
    // into a ship that is half taken apart.
    carriedUnit = nullptr;
    cargo->transporter = nullptr;
    if (killCargo) {
      vsk::logFormat(text("killing_%s_carried_by_transport/amph."), cargo->name);
      cargo->kill();
    }
  }

  // The node is read before the fleet may go with its last ship.
  const int nodeId = fleet ? fleet->seaNodeId : -1;
  if (fleet) {
    // A fleet whose sole member is this ship goes with it, so no empty fleet is left behind;
    // otherwise the ship just leaves the list.
    if (fleet->units.size() == 1 && fleet->units.front() == this)
      deleteFleet(fleet);
    else
      fleet->removeUnit(this);
    fleet = nullptr;
  }

  // The commander outlives the ship and is sent back to headquarters. Admirals are shared out
  // again at the node only now, when this one is no longer tied to the ship; nodeId is used
  // because the fleet may already be gone.
  if (cCommander* own = commander) {
    own->state = cCommander::kOnWayToHQ;
    own->assignUnit(nullptr);
    commander = nullptr;
    if (graph && graph->isValidId(nodeId)) graph->node(nodeId).shareBestAdmiral(countryId);
  }

  if (host) host->detachUnit(this);
  // The ship is in no list by now, so the display slots are refilled from those that remain.
  for (const Shown& s : shown) s.node->pickShownShips(s.own, s.enemy);
  delete this;
}

// ---------------------------------------------------------------------------
// Attacks from the air

void cJednostkaMorska::receiveAttack(sCombatResultInfo* result, cUnit* attacker, cHex* /*target*/) {
  if (!result || !attacker) return;
  auto* carrier = dynamic_cast<cJednostkaMorska*>(attacker);
  auto* air = dynamic_cast<cJednostka*>(attacker);
  float attackValue = 0;
  if (carrier)
    attackValue = carrier->maxHp > 0 ? static_cast<float>(carrier->hp / carrier->maxHp) : 0.0f;
  else if (air)
    attackValue = air->getEffectiveStrengthValue();

  result->attackerCountry = attacker->countryId;
  result->defenderCountry = countryId;
  attacker->addExperience(
      vsk::truncateToInt(opsRulesOf(attacker->countryId).floatAt(naval_rules::kExperienceForAirStrike)));

  const cConsts& global = globalRules();
  // One hit point is always taken, and two rolls can add to it. With 5 hit points the first loss
  // leaves 4, a double loss leaves 3, and a destroying hit then takes those 3, so lost ends at 5.
  // Each later roll needs a ship that is still afloat.
  addHP(-1.0f);
  float lost = 1;
  if (hp >= 1 && vsk::randomInt(1, 100) <= global.intAt(naval_rules::kChanceForDoubleLosses)) {
    addHP(-1.0f);
    lost += 1;
  }
  if (hp >= 1 && vsk::randomInt(1, 100) <= global.intAt(naval_rules::kChanceForDestroyingShip)) {
    lost += static_cast<float>(hp);
    hp = 0;
  }
  result->defenderLosses += lost;
  const std::wstring fleetName = fleet ? fleet->name : std::wstring();
  result->defenceDetails += vsk::format(text("report_bombardment_naval_unit_loses_hp"), getTypeName(), name, fleetName,
                                        displayName(countryId), vsk::truncateToInt(lost));

  // Return fire; an attacker country without navy technology counts as 1.
  const float ownTech = static_cast<float>(techLevel(countryId, kTechNavy));
  // Raising the level to at least 1 also keeps the division below from dividing by zero.
  const float theirTech = std::max(1.0f, static_cast<float>(techLevel(attacker->countryId, kTechNavy)));
  // Level 3 against level 2 gives a factor of 1.5. With an attack value of 2 and 4 hit points
  // left, the chance is 12, so rolls 0 to 11 hit. Hit points are read after the strike: a sunk
  // ship has chance 0 and never fires. A carrier adds 1 to its factor.
  const float factor = ownTech / theirTech + (type == unit_type::kCarrier ? 1.0f : 0.0f);
  const int chance = vsk::truncateToInt(factor * attackValue * static_cast<float>(hp));
  if (vsk::randomInt(0, 100) >= chance) return;
  const std::wstring lossText =
      vsk::format(text("report_bombardment_naval_unit_attacker_losses_1_strength_point"), name, getTypeName(), fleetName,
                  displayName(countryId));
  // An attacker with nothing left loses nothing more (a strike on many
  // ships meets the fire of each).
  if (carrier) {
    if (carrier->hp <= 0) return;
    carrier->addHP(-1.0f);
    result->attackDetails += L"\n- " + lossText;
    // The attacker is only flagged here, not removed, because the caller still holds it and may go
    // on to the next ship.
    if (carrier->hp <= 0) result->setFlag(sCombatResultInfo::kAttackerDestroyed);
  } else if (air) {
    if (attacker->rollAvoidAirCombatDamage() || air->getStrength() <= 0) return;
    air->addStrength(-1);
    result->attackDetails += L"\n" + lossText;
    if (air->getStrengthValue() < 0.1f) result->setFlag(sCombatResultInfo::kAttackerDestroyed);
  }
}

// Fights one round between this ship, as the striking side, and the unit that tries to stop it.
// Returns true when the strike is stopped: the ship is sunk or loses more than the interceptor. A
// fighter that is wiped out is killed here, while a sunk ship is only flagged.
bool cJednostkaMorska::tryToIntercept(cUnit* interceptor, sCombatResultInfo* result) {
  if (!interceptor || !result) return false;
  auto* fighter = interceptor->type == unit_type::kFighter ? dynamic_cast<cJednostkaLotnicza*>(interceptor) : nullptr;
  auto* carrier = interceptor->type == unit_type::kCarrier ? dynamic_cast<cJednostkaMorska*>(interceptor) : nullptr;
  int first = 0, second = 0;
  if (fighter) {
    first = fighter->strength;
    second = fighter->level;
  } else if (carrier) {
    first = carrier->hp;
    second = techLevel(carrier->countryId, kTechNavy);
  }
  if (isVisibleState(visibility) || isVisibleState(interceptor->visibility))
    vsk::presentation().playSound(sound_effect::kAirToAirCombat);
  interceptor->addExperience(
      vsk::truncateToInt(opsRulesOf(interceptor->countryId).floatAt(naval_rules::kExperienceForInterception)));
  result->kind = sCombatResultInfo::kInterception;
  vsk::logFormat("%s tries to intercept %s", interceptor->name, name);

  const long long raw = static_cast<long long>(techLevel(interceptor->countryId, kTechNavy)) + hp - second - first;
  // Differences beyond 4 either way use the outermost column of the loss tables, so 7 reads column
  // 4. The sum is made in long long and cut before it becomes an int.
  const int column = static_cast<int>(std::clamp(raw, -4LL, 4LL));
  const int die = vsk::randomInt(1, 6);
  const cConsts& global = globalRules();
  // The roles are reversed between table and result: the interceptor takes the table's attacker
  // loss, but is entered as the defender in the result, since the ship is the one on its way to
  // strike.
  float interceptorLosses = static_cast<float>(naval_rules::airCombatAttackerLoss(global, column, die));
  float shipLosses = static_cast<float>(naval_rules::airCombatDefenderLoss(global, column, die));

  if (fighter) {
    interceptorLosses =
        static_cast<float>(air_common::lossWithin(vsk::truncateToInt(interceptorLosses), fighter->strength));
    fighter->addStrength(-vsk::truncateToInt(interceptorLosses));
  } else if (carrier) {
    const int before = carrier->hp;
    carrier->addHP(-interceptorLosses);
    carrier->applyMinimumHealth();
    // The loss is measured from the hit points really gone, because the minimum health may give
    // some back. With 10 hit points, a loss of 4 and a minimum of 8, the carrier ends at 8 and the
    // loss is 2. The ship's own loss is found the same way.
    interceptorLosses = static_cast<float>(before - carrier->hp);
  }
  {
    const int before = hp;
    addHP(-shipLosses);
    applyMinimumHealth();
    shipLosses = static_cast<float>(before - hp);
  }

  // Credited only after both losses are final, so the relations and the reports carry the same
  // figures.
  addLossesSafely(countryId, interceptor->countryId, interceptorLosses);
  addLossesSafely(interceptor->countryId, countryId, shipLosses);
  result->setFlag(sCombatResultInfo::kInterceptionFought);
  result->attackerCountry = countryId;
  result->attackerLosses += shipLosses;
  result->attackerUnits = air_common::attackingSide(countryId);
  result->attackerText += air_common::lossLine(*this, shipLosses);
  result->defenderCountry = interceptor->countryId;
  result->defenderLosses += interceptorLosses;
  result->defenderUnits = air_common::defendingSide(interceptor->countryId);
  result->defenderText += air_common::lossLine(*interceptor, interceptorLosses);
  const int interceptorLeft = std::max(0, fighter ? fighter->strength.get() : carrier ? carrier->hp.get() : 0);
  result->attackDetails += vsk::format(text("report_details_interception_att"), name, displayName(countryId), shipLosses,
                                       static_cast<double>(std::max(0, hp.get())), interceptorLosses) +
                           L"\n";
  result->defenceDetails += vsk::format(text("report_details_interception"), interceptor->name,
                                        displayName(interceptor->countryId), interceptorLosses,
                                        static_cast<double>(interceptorLeft), shipLosses) +
                            L"\n";

  const auto succeeded = [&] {
    result->interceptionSucceeded = true;
    result->attackDetails += text("report_details_interception_succeeded_att");
    result->defenceDetails += text("report_details_interception_succeeded");
    return true;
  };
  // Tested before the ship's own state, so a wiped-out fighter means a failed interception
  // whatever it did to the ship. All texts with its name are built before kill().
  if (fighter && fighter->getStrengthValue() < 0.1f) {
    result->setFlag(sCombatResultInfo::kDefenderDestroyed);
    result->defenceDetails += text("report_unit_killed") + std::wstring(L"\n") + text("report_details_interception_failed");
    result->attackDetails += text("report_details_interception_failed_att");
    fighter->kill();
    return false;
  }
  if (hp < 1) {
    result->setFlag(sCombatResultInfo::kAttackerDestroyed);
    result->attackDetails += text("report_unit_killed") + std::wstring(L"\n");
    return succeeded();
  }
  // Equal losses aren't enough: 2 against 2 lets the strike go on, 3 against 2 stops it.
  if (shipLosses > interceptorLosses) return succeeded();
  result->defenceDetails += text("report_details_interception_failed");
  result->attackDetails += text("report_details_interception_failed_att");
  return false;
}

// ---------------------------------------------------------------------------
// Surprise attack

bool cJednostkaMorska::tryLaunchSurpriseAttack(std::wstring* out) {
  if (out) *out = text("wait...");
  const cConsts& rules = opsRulesOf(countryId);
  // The chance is in thousandths. Carriers have a base in any formation, submarines only among
  // raiders, and other types stay at 0 and drop out below.
  int chance = 0;
  if (type == unit_type::kCarrier)
    chance = rules.intAt(naval_rules::kSurpriseChanceCarrier);
  else if (type == unit_type::kSubmarine && fleet && fleet->formation == cFleet::kRaiders)
    chance = rules.intAt(naval_rules::kSurpriseChanceSubmarine);
  if (fleet) {
    const int limit = rules.intAt(fleet->formation == cFleet::kRaiders ? naval_rules::kTurnsWithoutPenaltyRaider
                                                                       : naval_rules::kTurnsWithoutPenaltyRegular);
    // The penalty for time at sea is taken once, however long the stay, while the distance penalty
    // grows with each zone. From a base of 400, a time penalty of 0.125 leaves 275, and 0.125 for
    // each of 2 zones leaves 25, so a roll of 25 or less passes.
    if (getTurnsSinceInPort() > limit)
      chance = vsk::truncateToInt(static_cast<float>(chance) -
                                  rules.floatAt(naval_rules::kTimeDetectingPenalty) * 1000.0f);
  }
  chance = vsk::truncateToInt(static_cast<float>(chance) - rules.floatAt(naval_rules::kDistanceDetectingPenalty) *
                                                               1000.0f * static_cast<float>(getZonesBeyondPortRange()));
  if (chance <= 0) return false;
  if (chance < vsk::randomInt(1, 1000)) {
    vsk::logFormat(text("%s_tries_to_launch_a_surprise_attack._check_failed."), name);
    return false;
  }
  vsk::logFormat(text("%s_tries_to_launch_a_surprise_attack._check_passed._searching_for_enemies..."), name);
  // Candidates are enemy ships afloat at the same node. Sunk ships awaiting removal are passed
  // over by the hit point test.
  std::vector<cJednostkaMorska*> enemies;
  if (cUnitHost* host = unitHost(); host && fleet)
    for (cJednostkaMorska* ship : *host->getNavalUnits())
      if (ship->hp > 0 && ship->fleet && ship->fleet->seaNodeId == fleet->seaNodeId && opsAtWar(ship->countryId, countryId))
        enemies.push_back(ship);
  // A ship without a fleet also ends here, because its list was never filled; the code below can
  // therefore use fleet without a check.
  if (enemies.empty()) {
    vsk::logLine(text("no_enemy_ships_present_in_sea_zone"));
    return false;
  }
  cJednostkaMorska* target =
      enemies[static_cast<std::size_t>(vsk::randomInt(1, static_cast<int>(enemies.size())) - 1)];
  vsk::logFormat(text("target_chosen:_%s"), target->name);

  const int hitChance = getSeaBattleHitChance();
  const int damage = rollSurpriseDamage();
  const bool fromCarrier = type == unit_type::kCarrier;
  // Whichever key is chosen, its text is formatted with the same five values in the same order:
  // ship, its country, node, target, target's country. A new key has to keep to that.
  const char* key;
  const sWezelGrafuMorz* node = fleet->getSeaNode();
  const std::wstring nodeName = node ? node->name : std::wstring();
  if (vsk::randomInt(1, 100) > hitChance) {
    key = fromCarrier ? "aircraft_from_%s_(%s)_detected_in_%s_and_attacked_%s_(%s)._attack_failed."
                      : "%s_(%s)_detected_in_%s_%s_(%s)_and_launched_surprise_attack._attack_failed.";
  } else {
    {
      target->hp -= damage;
    }
    if (target->hp < 1) {
      key = fromCarrier ? "aircraft_from_%s_(%s)_detected_in_%s_and_attacked_%s_(%s)._target_was_destroyed!"
                        : "%s_(%s)_detected_in_%s_%s_(%s)_and_launched_surprise_attack._target_was_destroyed!";
      const sWezelGrafuMorz* targetNode = target->fleet ? target->fleet->getSeaNode() : nullptr;
      // A sinking sends this extra report, its fields parted by line breaks and semicolons,
      // besides the general one below. It goes to the country of the target's fleet, or to the
      // target's own if it has no fleet.
      addReport(34, target->fleet ? target->fleet->countryId : target->countryId,
                vsk::format("%s\n%s;%s\n%s;%s\nSurprise attack", target->name,
                            target->fleet ? target->fleet->name : std::wstring(), name, displayName(countryId),
                            targetNode ? targetNode->name : std::wstring()));
    } else {
      key = fromCarrier ? "aircraft_from_%s_(%s)_detected_in_%s_and_attacked_%s_(%s)._target_was_damaged."
                        : "%s_(%s)_detected_in_%s_%s_(%s)_and_launched_surprise_attack._target_was_damaged.";
    }
  }
  const std::wstring message =
      vsk::format(text(key), name, displayName(countryId), nodeName, target->name, displayName(target->countryId));
  addReport(20, target->countryId, message);
  if (out) *out = message;
  return true;
}
