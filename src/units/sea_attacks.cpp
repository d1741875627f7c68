// Attacks on the ships and the port of one sea-graph node: the interceptor
// of an air attack, bombardment, the nuclear strike on a port and the attacks
// of enemy fleets and raiders on a passing convoy.
#include <algorithm>
#include <set>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/textbase.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "framework/settings.h"
#include "rules/consts.h"
#include "units/air_common.h"
#include "units/combat_result.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/land_common.h"
#include "units/naval_rules.h"
#include "units/unit.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/world_host.h"

using air_common::countryName;
using air_common::text;
using land_common::atWar;

namespace {

// Null for an unknown country, so a caller has to test the answer before it reads a rule.
const cConsts* attackRulesOf(int countryId) {
  const cCountry* c = countryById(countryId);
  return c ? &c->rules : nullptr;
}
// A missing country and a negative slot both read as 0, so the term drops out of the caller's sum
// instead of stopping the attack.
int countryRuleInt(int countryId, int slot) {
  const cConsts* r = attackRulesOf(countryId);
  return r && slot >= 0 ? r->intAt(slot) : 0;
}
// Without a host or global rules the answer is 0. Used as a modifier in convoyInterceptionChance,
// that brings the whole chance to 0.
float globalFloat(int slot) {
  const cWorldHost* h = worldHost();
  const cConsts* r = h ? h->getGlobalRules() : nullptr;
  return r ? r->floatAt(slot) : 0.0f;
}
// The relation is read from the first country's record. The second ID is held to 1..countryCount()
// before it is passed on, so an ID of 0 or below counts as not at war.
bool countryAtWarWith(int a, int b) {
  const cCountry* c = countryById(a);
  return c && b >= 1 && b <= countryCount() && c->isAtWarWith(b);
}
// The same ID passes before any lookup, so a country counts as its own ally even when its record
// can't be found.
bool alliedOrSame(int a, int b) {
  if (a == b) return true;
  const cCountry* c = countryById(a);
  return c && b >= 1 && b <= countryCount() && c->isAlliedWith(b);
}

void report(int kind, int countryId, const std::wstring& body, int column = -1, int row = -1) {
  if (cWorldHost* h = worldHost()) h->addTurnReport(kind, countryId, body, column, row);
}
void flyingText(std::wstring_view appearance, const std::wstring& body, const cUnit* unit, int column, int row,
                float delay) {
  if (cWorldHost* h = worldHost()) h->addFlyingText(appearance, body, unit, column, row, delay);
}

// The list is a snapshot of pointers. Killing a ship can delete its fleet, so the attacks below
// gather the sunk ships and kill them only after walking such a list.
std::vector<cFleet*> fleetsAt(const sWezelGrafuMorz& node) {
  std::vector<cFleet*> out;
  node.collectFleets(out);
  return out;
}

constexpr int kBombardmentEffect = 8;
constexpr int kReportAirAttackOnNode = 16;
constexpr int kReportConvoyAttacker = 18;
constexpr int kReportShipLost = 34;
constexpr int kReportConvoyOwner = 37;

}  // namespace

// ---------------------------------------------------------------------------
// Interceptor

cUnit* sWezelGrafuMorz::findInterceptor(int attackerCountryId) const {
  // Two passes share one running best: enemy carriers lying at this node, measured by their HP,
  // then enemy fighters whose strike hexes take in this node, measured by strength, level and
  // supply. The answer is null when no unit qualifies.
  vsk::logFormat("Searching for interceptor while attacking sea node: %s)", name);
  cWorldHost* host = worldHost();
  cUnit* best = nullptr;
  // Starting below 0 lets a unit of power 0 still be chosen.
  int bestPower = -1;
  auto consider = [&](cUnit* unit, int power) {
    vsk::logFormat("Possible interceptor: %s, power: %i", unit->name, power);
    // Only a greater power replaces the best, so on a tie the unit examined first stays, and a
    // carrier wins over an equally strong fighter.
    if (power > bestPower) {
      bestPower = power;
      best = unit;
      vsk::logLine(L"Interceptor above is best so far!");
    }
  };
  if (host && host->getNavalUnits())
    for (cJednostkaMorska* ship : *host->getNavalUnits()) {
      if (ship->type != unit_type::kCarrier || !ship->fleet || ship->fleet->seaNodeId != id) continue;
      // The minimum comes from the carrier's own country's rules, and a carrier exactly at it may
      // still intercept.
      if (ship->hp < countryRuleInt(ship->countryId, naval_rules::kCarrierMinimumStrength)) continue;
      if (!countryAtWarWith(ship->countryId, attackerCountryId)) continue;
      consider(ship, ship->hp);
    }
  vsk::logLine(L"Searching for interceptor from land based airunit");
  if (host && host->getAirUnits()) {
    const cConsts* global = host->getGlobalRules();
    for (cJednostkaLotnicza* air : *host->getAirUnits()) {
      if (air->type != unit_type::kFighter || !countryAtWarWith(air->countryId, attackerCountryId)) continue;
      if (!air->markShipStrikeHexes(id)) continue;
      // A fighter needs more than half of its country's maximum strength. The halving drops the
      // fraction: with a maximum of 15 the limit is 7, so strength 8 flies and 7 does not.
      if (air->strength <= countryRuleInt(air->countryId, naval_rules::kFighterMaximumStrength) / 2) continue;
      // The supply level is held to 0..50 before it picks the column of the performance table.
      // Without global rules supply neither helps nor hurts.
      const int shift = global ? global->supplyPerformance(naval_rules::kAirCombatSupplyRow,
                                                           std::clamp(air->supplyLevel, 0, 50))
                               : 0;
      // Summed as long long and then saturated, so extreme values can't wrap round into a negative
      // power. Strength 10, level 3 and a shift of -2 give 11.
      consider(air, vsk::saturateToInt(static_cast<long long>(air->strength) + air->level + shift));
    }
  }
  vsk::logLine(best ? L"Searching for interceptor finished"
                    : L"Searching for interceptor finished, no interceptor found");
  return best;
}

// ---------------------------------------------------------------------------
// Bombardment

namespace {

// A port struck: by the attacker's aircraft against the controller's
// artillery it may lose a size. The report's line on the node.
std::wstring strikePort(sWezelGrafuMorz& node, sCombatResultInfo* result, int attackerCountry,
                        const cCountry* attackerNation, const cHex* target) {
  // A port hex without a controller has no defender: its terms are 0.
  const cCountry* defender = target ? target->getControllerCountry() : nullptr;
  // Both sides are a rule multiplied by a tech level, in long long so that a large rule can't
  // overflow. An attacker without a country record strikes with 0.
  const long long attack = static_cast<long long>(countryRuleInt(attackerCountry, naval_rules::kPortStrikeAirMultiplier)) *
                           (attackerNation ? attackerNation->getTechLevel(kTechAircraft) : 0);
  const long long defence =
      defender ? static_cast<long long>(defender->rules.intAt(naval_rules::kPortStrikeLandMultiplier)) *
                     defender->getTechLevel(kTechArtillery)
               : 0;
  // The chance is the attack's lead over the defence, held to 0..100. Multiplier 5 with aircraft
  // tech 8 gives 40, multiplier 3 with artillery tech 6 gives 18, so the chance is 22.
  const int chance = static_cast<int>(std::clamp(attack - defence, 0LL, 100LL));
  // Kept for the report line, which gives the size before and after the strike.
  const int oldSize = node.sizeCurrent;
  // One strike takes at most one size, and a port of size 1 can't shrink further. The roll has to
  // be below the chance, so a chance of 0 never succeeds.
  if (vsk::randomInt(1, 100) < chance && node.sizeCurrent > 1) {
    result->setFlag(sCombatResultInfo::kPortHit);
    --node.sizeCurrent;
  }
  return vsk::format(text("report_bombardment_port"), node.name,
                     defender ? defender->getLocalizedName() : std::wstring(), oldSize, node.sizeMax, node.sizeCurrent,
                     node.sizeMax);
}

// Ships hit: each one hit lowers the chance of the ships examined after it.
std::vector<cJednostkaMorska*> shipsHit(const sWezelGrafuMorz& node, cUnit& attacker) {
  // Walks the enemy fleets at the node and rolls once for each of their ships. Nothing is damaged
  // here: the ships are only picked, and attackHitShips deals with them afterwards.
  const int attackerCountry = attacker.countryId;
  const cConsts* rules = attackRulesOf(attackerCountry);
  std::vector<cJednostkaMorska*> hit;
  int previousChance = 0;
  for (cFleet* fleet : fleetsAt(node)) {
    if (!countryAtWarWith(attackerCountry, fleet->countryId)) continue;
    for (cJednostkaMorska* ship : fleet->units) {
      // A visibility of 5 or more takes the visible vessel's base chance, a lower one the hidden
      // vessel's. Without rules for the attacker's country the base is 0.
      long long base = rules ? rules->intAt(ship->visibility >= 5 ? naval_rules::kHitVisibleVessel
                                                                  : naval_rules::kHitHiddenVessel)
                             : 0;
      base += static_cast<long long>(rules ? rules->intAt(naval_rules::kHitPerHp) : 0) * ship->hp;
      if (attacker.isAir()) base += attacker.getPortStrikeSkillBonus();
      // The accuracy is a percentage of the whole sum so far, HP and skill parts included: a base
      // of 60 at accuracy 50 becomes 30.
      if (attacker.type == unit_type::kStrategicBomber)
        base = base * (rules ? rules->intAt(naval_rules::kStrategicBomberAccuracy) : 0) / 100;
      // The cut is a quarter of the previous ship's chance for each hit so far. With a base of 40
      // throughout and every roll a hit, the chances run 40, then 40 - 10 = 30, then 40 - 2 * 7.5
      // = 25.
      const int chance = vsk::truncateToInt(static_cast<double>(base) -
                                            static_cast<double>(hit.size()) * 0.25 * previousChance);
      // Stored after a miss as well, so the next ship's cut is measured from the ship just before
      // it, hit or not.
      previousChance = chance;
      if (vsk::randomInt(1, 100) < chance) hit.push_back(ship);
    }
  }
  return hit;
}

// The hit ships are attacked, the last one hit first; the sunk ones are
// killed once the walk is over. The answer is the hit points lost.
float attackHitShips(const sWezelGrafuMorz& node, const std::vector<cJednostkaMorska*>& hit,
                     sCombatResultInfo* result, cUnit* attacker, cHex* target, std::set<int>& victims, bool useTexts,
                     const std::wstring& actingName) {
  // Gathers three things for bombard: the HP lost as the answer, the countries struck in victims,
  // and the detail lines and flags in result.
  float totalLoss = 0;
  float delay = 0;
  std::vector<cJednostkaMorska*> sunk;
  for (auto it = hit.rbegin(); it != hit.rend(); ++it) {
    cJednostkaMorska* ship = *it;
    // Noted before the attack, so the country gets its report even if this ship is sunk. The set
    // keeps one entry for a country with several ships hit.
    victims.insert(ship->countryId);
    result->defenceDetails += L"\n";
    const int before = ship->hp;
    ship->receiveAttack(result, attacker, target);
    // HP below 0 counts as 0, so a loss never exceeds what the ship had: a ship with 5 HP driven
    // to -3 adds 5.
    totalLoss += static_cast<float>(std::max(0, before - std::max(ship->hp.get(), 0)));
    if (ship->hp < 1) {
      result->defenceDetails += vsk::format("\n%s destroyed!\n", ship->name);
      const cFleet* fleet = ship->fleet;
      // The loss is reported to the fleet's country. A ship without a fleet falls back to its own
      // country and an empty fleet name.
      report(kReportShipLost, fleet ? fleet->countryId : ship->countryId,
             vsk::format(node.isSeaZone() ? "%s\n%s;%s;%s\nSea bombardment" : "%s\n%s;%s;%s\nPort bombardment",
                         ship->name, fleet ? fleet->name : std::wstring(), actingName, node.name));
      if (useTexts)
        flyingText(L"naval bombardment", vsk::format(text("%s_sunk_!_"), ship->name), nullptr, node.enemyUnitX,
                   node.enemyUnitY, delay);
      sunk.push_back(ship);
      result->setFlag(sCombatResultInfo::kDefenderDestroyed);
    } else if (node.shownEnemyShip && useTexts) {
      flyingText(L"naval bombardment", vsk::format(text("%s_hit_!_"), ship->name), node.shownEnemyShip,
                 node.enemyUnitX, node.enemyUnitY, delay);
    }
    // Staggers the texts: the first ship's has delay 0, the second's 600, the third's 1200.
    delay += 600;
  }
  // From here on the caller's hit list may hold pointers to killed ships. The caller may still ask
  // whether it is empty, but must not look into its entries.
  for (cJednostkaMorska* ship : sunk) ship->kill(true);
  return totalLoss;
}

}  // namespace

// Runs one strike on this node: the port is struck first if there is one, then the ships are
// picked and attacked, and last the losses are written into the result and reported to the
// attacker and each country struck. The result is added to, not reset, so it can already carry
// other parts of the same strike.
void sWezelGrafuMorz::bombard(sCombatResultInfo* result, cUnit* attacker, cHex* target) {
  if (!result || !attacker) return;
  cWorldHost* host = worldHost();
  const cCountry* acting = host ? countryById(host->getCurrentCountryId()) : nullptr;
  // Texts are shown when the country whose turn it is has a human player, or when the setting asks
  // for allies' actions. That country need not be the attacker's.
  const bool useTexts = (acting && acting->isHumanControlled()) || vsk::settings().showAlliesActions;
  if (useTexts && host) host->waitForFlyingTexts(false);
  if (target) target->startCombatEffect(kBombardmentEffect);

  const int attackerCountry = attacker->countryId;
  auto* airAttacker = attacker->isAir() ? dynamic_cast<cJednostka*>(attacker) : nullptr;
  const cCountry* attackerNation = countryById(attackerCountry);
  // A sea zone gets only a line of description. A port may lose a size here, before the ships are
  // looked at.
  const std::wstring description = isSeaZone() ? vsk::format(text("report_bombardment_sea_zone"), name)
                                               : strikePort(*this, result, attackerCountry, attackerNation, target);
  result->defenceDetails += description + L"\n";
  // Given for making the strike, before it is known whether a ship is hit. A country without rules
  // gives 0.
  attacker->addExperience(
      vsk::truncateToInt(static_cast<double>(attackRulesOf(attackerCountry)
                                                 ? attackRulesOf(attackerCountry)->floatAt(naval_rules::kExperienceForAirStrike)
                                                 : 0.0f)));

  // All hit rolls are made before the first ship is attacked, so HP lost during the strike doesn't
  // change the chance of a ship examined later.
  const std::vector<cJednostkaMorska*> hit = shipsHit(*this, *attacker);
  if (hit.empty()) {
    result->defenceDetails += text(isSeaZone() ? "report_bombardment_sea_zone_no_naval_units_affected"
                                               : "report_bombardment_port_no_naval_units_affected");
  } else {
    result->setFlag(sCombatResultInfo::kNavalUnitsHit);
    result->defenceDetails += text(isSeaZone() ? "report_bombardment_sea_zone_naval_units_affected"
                                               : "report_bombardment_port_naval_units_affected");
    result->defenceDetails += L"\n";
  }

  // The ships hit fire back: the attacker's part of the strike's loss, which
  // its side's heading counts with the rest.
  const float standingBefore = air_common::standing(*attacker);
  std::set<int> victims;
  const std::wstring actingName = acting ? acting->getLocalizedName() : std::wstring();
  const float totalLoss = attackHitShips(*this, hit, result, attacker, target, victims, useTexts, actingName);

  // Measured as the drop in the attacker's standing across the whole exchange. A rise counts as no
  // loss.
  const float attackerLoss = std::max(0.0f, standingBefore - air_common::standing(*attacker));
  if (!hit.empty()) {
    const float loss = attackerLoss;
    result->attackerLosses += loss;
    // Each ship's return fire is a detail line; the figure is the side's
    // heading line's, with the rest of the strike.
    if (airAttacker && loss != 0 && useTexts)
      flyingText(L"air combat", vsk::format("-%.1f", loss), attacker, attacker->hexX, attacker->hexY, 0);
  }
  // A sea zone has no controller: its defending side is the countries whose
  // ships were struck, else those of the enemy fleets there.
  if (result->defenderUnits.empty()) {
    // The set is ordered by country ID, so when ships were struck the lowest ID comes first and
    // may become the defending country below.
    std::vector<int> sides(victims.begin(), victims.end());
    if (sides.empty())
      for (const cFleet* fleet : fleetsAt(*this))
        if (countryAtWarWith(attackerCountry, fleet->countryId) &&
            std::find(sides.begin(), sides.end(), fleet->countryId) == sides.end())
          sides.push_back(fleet->countryId);
    if (!sides.empty()) {
      result->defenderUnits = air_common::defendingSides(sides);
      // A defending country already set by the caller is kept.
      if (result->defenderCountry <= 0) result->defenderCountry = sides.front();
    }
  }
  result->defenceDetails += L"\n\n";
  result->defenderText += vsk::format(text("report_looses_sea_zone_port_bombardment"), totalLoss) + L"\n";

  // The report gives the striker's loss to the ships' fire beside theirs.
  std::wstring body = vsk::format("%s (%s) attacked %s\n\n", attacker->name, countryName(attackerCountry), name) +
                      air_common::lossLine(*attacker, attackerLoss);
  if (result->flag(sCombatResultInfo::kAttackerDestroyed)) body += text("report_unit_killed") + L"\n";
  body += L"\n" + result->defenceDetails;
  report(kReportAirAttackOnNode, attackerCountry, body);
  // The set holds a country once, so a country with three ships hit still gets a single report.
  for (int victim : victims) report(kReportAirAttackOnNode, victim, body);
  if (useTexts && host) host->waitForFlyingTexts(true);
}

// ---------------------------------------------------------------------------
// Nuclear strike on a port

void sWezelGrafuMorz::nuclearStrikeOnPort(sCombatResultInfo* result) {
  // The port falls to its smallest size without a roll. Then each ship lying there is rolled for,
  // whatever its country: war and alliance are not asked about.
  if (!result) return;
  sizeCurrent = 1;
  result->defenderText += text("report_nuclear_on_port_size_decreased") + std::wstring(L"\n");
  // A ship is lost on a roll of 1 to 49 out of 100. The ships are only listed at first, because
  // their names and fleets are needed for the report.
  std::vector<cJednostkaMorska*> destroyed;
  for (cFleet* fleet : fleetsAt(*this))
    for (cJednostkaMorska* ship : fleet->units)
      if (vsk::randomInt(1, 100) < 50) destroyed.push_back(ship);
  if (destroyed.empty()) {
    result->defenderText += text("report_nuclear_on_port_no_naval_units_destroyed") + std::wstring(L"\n");
  } else {
    result->setFlag(sCombatResultInfo::kDefenderDestroyed);
    result->defenderText += text("report_nuclear_on_port_destroyed_naval_units") + std::wstring(L"\n");
    cWorldHost* host = worldHost();
    const std::wstring actingName = host ? countryName(host->getCurrentCountryId()) : std::wstring();
    for (cJednostkaMorska* ship : destroyed) {
      const cFleet* fleet = ship->fleet;
      const std::wstring fleetName = fleet ? fleet->name : std::wstring();
      result->defenderText += vsk::format(" %s - %s (%s)\n", fleetName, ship->name, countryName(ship->countryId));
      report(kReportShipLost, fleet ? fleet->countryId : ship->countryId,
             vsk::format("%s\n%s;%s;%s\nNuclear hit", ship->name, fleetName, actingName, name));
    }
    // Killed after the walk: the last ship of a fleet deletes the fleet.
    for (cJednostkaMorska* ship : destroyed) ship->kill(true);
  }
  result->defenderText += L"\n";
}

// ---------------------------------------------------------------------------
// Convoy attacks

int cSeaGraph::convoyInterceptionChance(const sConvoyResult& convoy) const {
  // The size class is judged by the cargo still afloat, so it can change as attacks take their
  // share. Of 30 points used with 12 lost, 18 are left, which is the medium class (11 to 20).
  const long long left = static_cast<long long>(convoy.stpUsed) - convoy.stpLost;
  const float modifier = globalFloat(left <= 10   ? naval_rules::kConvoySmallModifier
                                     : left <= 20 ? naval_rules::kConvoyMediumModifier
                                                  : naval_rules::kConvoyLargeModifier);
  // The base is cut to a whole number before the modifier is applied, and the product is cut
  // again: a base of 20.9 with modifier 1.5 gives 20 * 1.5 = 30.
  const int base = vsk::truncateToInt(static_cast<double>(globalFloat(naval_rules::kConvoyBaseChance)));
  return vsk::truncateToInt(static_cast<double>(static_cast<float>(base) * modifier));
}

// Lets the enemies in one node of the convoy's route take their share of its cargo. Losses add up
// in convoy.stpLost, which carries over from node to node, so the caller passes the same record
// along the whole route. A node that isn't a sea zone only gets its name in the details.
void cSeaGraph::attackConvoyInZone(int owner, int nodeId, sConvoyResult& convoy, bool lastNode) {
  if (!isValidId(nodeId)) return;
  sWezelGrafuMorz& zone = node(nodeId);
  convoy.details += L"\n>>> " + zone.name;
  cWorldHost* host = worldHost();
  if (zone.isSeaZone() && host) {
    // Read afresh at each use because every successful attack raises stpLost. It never goes below
    // 0, so it can serve as the upper limit of a damage.
    auto cargoLeft = [&] { return std::max(0LL, static_cast<long long>(convoy.stpUsed) - convoy.stpLost); };
    auto reportAttack = [&](const std::wstring& attackerName, int attackerCountry, int damage) {
      // Before the first counted turn no report is sent, though the cargo is lost all the same.
      if (host->getTurnCounter() <= 0) return;
      report(kReportConvoyAttacker, attackerCountry,
             vsk::format(text("attacked_convoys_inflicted_STP_loss"), attackerName, zone.name, damage),
             zone.playerUnitX, zone.playerUnitY);
      report(kReportConvoyOwner, owner,
             vsk::format(text("attacked_convoys_convoy_owner_STP_lost"), attackerName, zone.name, countryName(owner),
                         damage),
             zone.playerUnitX, zone.playerUnitY);
    };
    // A ship with no commander, or no ship at all, adds 0. Skill 3 under a rule of 4 adds 12 to
    // the chance.
    auto skillBonus = [](const cJednostkaMorska* ship) {
      return ship && ship->commander
                 ? static_cast<long long>(ship->commander->skill) *
                       countryRuleInt(ship->countryId, naval_rules::kConvoyDetectionPerSkill)
                 : 0LL;
    };

    // One pass per zone: the enemy fleet, then each raider, each only while
    // cargo is left.
    std::vector<cFleet*> enemies;
    for (cFleet* fleet : fleetsAt(zone))
      if (atWar(fleet->countryId, owner)) enemies.push_back(fleet);
    if (!enemies.empty() && cargoLeft() > 0) {
      // One enemy fleet is drawn for the pass, each as likely as the others. The roll runs from 1,
      // hence the subtraction for the index.
      cFleet* fleet = enemies[static_cast<std::size_t>(vsk::randomInt(1, static_cast<int>(enemies.size())) - 1)];
      // Only the commander of the fleet's first ship counts here.
      const long long chance =
          convoyInterceptionChance(convoy) + skillBonus(fleet->units.empty() ? nullptr : fleet->units.front());
      if (vsk::randomInt(1, 100) <= chance) {
        // A fleet can't take more than is afloat: a roll of 9 against 4 points left does 4.
        const int damage = static_cast<int>(std::min<long long>(fleet->rollAttackSum(), cargoLeft()));
        convoy.stpLost += std::max(damage, 0);
        convoy.details += vsk::format(text(vsk::keyForCount("attacked_by_enemy_fleet", fleet->getUnitCount()).c_str()),
                                      fleet->getUnitCount(), damage);
        reportAttack(fleet->name, fleet->countryId, damage);
      }
    }
    if (host->getNavalUnits()) {
      std::vector<cJednostkaMorska*> raiders, escorts;
      // Both lists come from one walk over all naval units. Raiders must be in a raiding fleet at
      // war with the owner. Escorts must be in an active fleet of the owner or an ally, whatever
      // its formation.
      for (cJednostkaMorska* ship : *host->getNavalUnits()) {
        if (!ship->fleet || ship->fleet->seaNodeId != nodeId) continue;
        if (ship->fleet->formation == cFleet::kRaiders && atWar(ship->countryId, owner)) raiders.push_back(ship);
        if (ship->fleet->isActive && alliedOrSame(owner, ship->countryId)) escorts.push_back(ship);
      }
      for (cJednostkaMorska* raider : raiders) {
        if (cargoLeft() <= 0) break;
        // Worked out again for each raider, as the cargo left may have dropped into another size
        // class. The raider modifier scales only the convoy's chance, and the commander's bonus is
        // added whole afterwards.
        const long long chance =
            vsk::truncateToInt(static_cast<double>(static_cast<float>(convoyInterceptionChance(convoy)) *
                                                   globalFloat(naval_rules::kConvoyRaiderModifier))) +
            skillBonus(raider);
        if (vsk::randomInt(1, 100) > chance) continue;
        int damage = raider->rollTypeValue();
        vsk::logLine(L"TEST: Atak rajder\u0102\u0142w");
        // Every escort gets its own roll against every raider that finds the convoy, and each
        // success takes one point off. A damage of 3 with four escorts and two successes becomes
        // 1.
        for (const cJednostkaMorska* escort : escorts) {
          vsk::logFormat(" Jednostka %s moze pomoc %i %i", escort->name, escort->type, escort->specialKind);
          const int value = countryRuleInt(escort->countryId,
                                    naval_rules::raiderLossReductionSlot(escort->specialKind, escort->type));
          const int roll = vsk::randomInt(1, 100);
          vsk::logFormat("Losowanie : %i Szansa : %i", roll, value);
          if (roll <= value) --damage;
          vsk::logFormat(" Damage : %i", damage);
        }
        // Enough escorts can bring the damage below 0, which would give cargo back, so it is held
        // between 0 and the cargo left.
        damage = static_cast<int>(std::min<long long>(std::max(damage, 0), cargoLeft()));
        convoy.stpLost += damage;
        convoy.details += vsk::format(text("attacked_by_enemy_raider"), damage);
        reportAttack(raider->name, raider->countryId, damage);
      }
    }
  }
  if (lastNode) convoy.details += L"\n";
}
