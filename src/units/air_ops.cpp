// Air operations: the air fight, the interception of an air unit on its
// mission, reconnaissance of a hex and of a sea zone, and the nuclear
// bombardment. Each fills the caller's combat-result record.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log.h"
#include "core/numbers.h"
#include "core/textbase.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "framework/sounds.h"
#include "platform/presentation.h"
#include "rules/consts.h"
#include "units/air_common.h"
#include "units/air_rules.h"
#include "units/combat_result.h"
#include "units/land_common.h"
#include "units/unit.h"
#include "units/unit_host.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/turn_report.h"
#include "world/world_host.h"

using air_common::countryName;
using air_common::flyText;
using air_common::text;
using land_common::rulesOf;

namespace {

constexpr float kTextDelayStep = 600.0f;
constexpr int kSupplyOfCarrier = 30;
constexpr int kReportAirFightAttacker = 2;
constexpr int kReportAirFightDefender = 3;
constexpr const char* kAppearanceAirCombat = "air combat";
constexpr const char* kAppearanceRecon = "recon";
constexpr const char* kAppearanceNuclear = "nuclear bombardment";

cRelations* relations() {
  cWorldHost* host = worldHost();
  return host ? &host->getRelations() : nullptr;
}

// The relations table records losses only between countries it holds.
bool validPair(int a, int b) {
  const cRelations* r = relations();
  return r && a >= 1 && b >= 1 && a <= r->count() && b <= r->count();
}

void addAirLosses(int by, int to, float amount) {
  if (validPair(by, to)) relations()->addLosses(by, to, amount);
}

void addAirCombatLosses(int by, int to, const sComposition& losses) {
  if (validPair(by, to)) relations()->addCombatLosses(by, to, losses);
}

int truncF(float v) { return vsk::truncateToInt(static_cast<double>(v)); }

void gainExperience(cUnit& unit, float points) { unit.addExperience(truncF(points)); }

int navyTechnology(const cUnit& unit) {
  const cCountry* c = land_common::countryOf(unit);
  return c ? c->techLevel[kTechNavy] : 0;
}

// The loss of men and equipment since `before`, entered in the relations
// table as dealt by `by`; appended with its heading to `details` when there
// is one.
void noteCompositionLoss(const sComposition& before, const sComposition& after, int by, int to, const char* headingKey,
                         std::wstring& details) {
  sComposition loss;
  after.minus(loss, before);
  addAirCombatLosses(by, to, loss);
  if (loss.isEmpty()) return;
  details += text(headingKey);
  details += formatComposition(loss, false);
  details += L"\n";
}

sComposition compositionOf(const cUnit* unit) {
  const auto* j = dynamic_cast<const cJednostka*>(unit);
  return j ? j->getComposition() : sComposition{};
}

}  // namespace

// ---------------------------------------------------------------------------
// Air fight

namespace {

// The attacker of an air fight, an air unit or a carrier's aircraft, with
// what it fights with: its strength (a carrier's hit points), its level
// from 0 (a carrier's navy technology) and its supply.
struct sAirFightAttacker {
  cJednostkaLotnicza* air = nullptr;
  cJednostkaMorska* ship = nullptr;
  int strength = 0, level = 0, supply = 0;
};

// The attacker read; an air unit pays an action point for the fight.
sAirFightAttacker airFightAttacker(cUnit& attacker) {
  sAirFightAttacker a;
  a.air = dynamic_cast<cJednostkaLotnicza*>(&attacker);
  a.ship = dynamic_cast<cJednostkaMorska*>(&attacker);
  if (a.air) {
    a.strength = a.air->strength;
    a.level = a.air->level - 1;
    a.supply = a.air->supplyLevel;
    a.air->addActionPoints(-1);
  } else if (a.ship) {
    a.strength = a.ship->hp;
    a.level = navyTechnology(*a.ship) - 1;
    a.supply = kSupplyOfCarrier;
  }
  return a;
}

// Both sides gain their experience; the fight is heard when either is seen.
// The result names the kind, the countries and the units.
void openAirFight(sCombatResultInfo& result, cJednostkaLotnicza& defender, cUnit& attacker) {
  gainExperience(defender, air_rules::experienceAirCombat(rulesOf(defender)));
  gainExperience(attacker, air_rules::experienceAirCombat(rulesOf(attacker)));
  if (defender.visibility != 0 || attacker.visibility != 0) vsk::presentation().playSound(vsk::kSoundAirToAirCombat);
  result.kind = sCombatResultInfo::kAirFight;
  result.attackerCountry = attacker.countryId;
  result.defenderCountry = defender.countryId;
  // The sides by country, as every combat heads them; each loss line names
  // its unit.
  result.attackerUnits = air_common::attackingSide(attacker.countryId);
  result.defenderUnits = air_common::defendingSide(defender.countryId);
}

// The losses of an air fight's two sides.
struct sAirFightLosses {
  int attacker = 0, defender = 0;
};

// The column of the sides' supply, level and strength, one die for both, the
// air-combat tables' losses (either side may avoid its own), none more than
// its side has; entered in the relations table and logged.
sAirFightLosses rollAirFight(cJednostkaLotnicza& defender, cUnit& attacker, const sAirFightAttacker& a) {
  const int aCountry = attacker.countryId;
  const int dCountry = defender.countryId;
  const cConsts& g = air_common::globalRules();
  const int aShift = air_rules::airCombatShift(g, a.supply);
  const int dShift = air_rules::airCombatShift(g, defender.supplyLevel);
  vsk::logFormat("%s (strength:%i, level:%i, supply:%i) airfight with %s (strength:%i, level:%i, supply: %i)",
                 attacker.name, a.strength, a.level, aShift, defender.name, defender.strength, defender.level, dShift);
  const long long raw =
      static_cast<long long>(aShift) + a.level + a.strength - dShift - defender.level - defender.strength;
  const int column = static_cast<int>(std::clamp<long long>(raw, -4, 4));
  const int die = vsk::randomInt(1, 6);
  int aLoss = air_rules::airCombatAttackerLoss(g, column, die);
  if (a.air && a.air->rollAvoidAirCombatDamage()) aLoss = 0;
  int dLoss = air_rules::airCombatDefenderLoss(g, column, die);
  if (defender.rollAvoidAirCombatDamage()) dLoss = 0;
  if (a.air) aLoss = air_common::lossWithin(aLoss, a.air->strength);
  else if (a.ship) aLoss = air_common::lossWithin(aLoss, a.ship->hp);
  dLoss = air_common::lossWithin(dLoss, defender.strength);
  addAirLosses(aCountry, dCountry, static_cast<float>(dLoss));
  addAirLosses(dCountry, aCountry, static_cast<float>(aLoss));
  vsk::logFormat("Column = %+i, D6=%i, att losses=%i, def losses=%i", column, die, aLoss, dLoss);
  return {aLoss, dLoss};
}

// The attacker takes its loss (shown for an air unit); one left without
// strength or hit points is marked destroyed.
void hitAirFightAttacker(sCombatResultInfo& result, const sAirFightAttacker& a, int aLoss) {
  if (a.air) {
    if (aLoss != 0)
      flyText(kAppearanceAirCombat, vsk::format("-%.1f", static_cast<double>(aLoss)), nullptr, a.air->hexX,
              a.air->hexY, 0);
    a.air->addStrength(-aLoss);
    if (a.air->getStrengthValue() <= 0.1f) {
      result.attackDetails += text("report_unit_killed");
      result.setFlag(sCombatResultInfo::kAttackerDestroyed);
    }
  } else if (a.ship) {
    a.ship->addHP(-aLoss);
    if (a.ship->hp < 1) {
      result.attackDetails += text("report_unit_killed");
      result.setFlag(sCombatResultInfo::kAttackerDestroyed);
    }
  }
  result.attackerLosses += static_cast<float>(aLoss);
  if (a.air) result.attackerText += air_common::lossLine(*a.air, static_cast<float>(aLoss));
  else if (a.ship) result.attackerText += air_common::lossLine(*a.ship, static_cast<float>(aLoss));
}

// The defender named in its details, then its loss, shown after the
// attacker's.
void hitAirFightDefender(sCombatResultInfo& result, cJednostkaLotnicza& defender, int dLoss, int hx, int hy,
                         float delay) {
  result.defenceDetails +=
      vsk::format(text("report_air_fight"), defender.getTypeName(), defender.name, countryName(defender.countryId));

  if (dLoss > 0)
    flyText(kAppearanceAirCombat, vsk::format("-%.1f", static_cast<double>(dLoss)), &defender, hx, hy, delay);
  defender.addStrength(-dLoss);
  result.defenderLosses += static_cast<float>(dLoss);
  result.defenderText += air_common::lossLine(defender, static_cast<float>(dLoss));
}

// The reports of the two countries, each naming the other side.
void reportAirFight(const cJednostkaLotnicza& defender, const cUnit& attacker, const sAirFightLosses& losses, int hx,
                    int hy) {
  const int aCountry = attacker.countryId;
  const int dCountry = defender.countryId;
  air_common::addReport(kReportAirFightAttacker, aCountry,
                        vsk::format(text("air_combat_attacked"), attacker.name, defender.name, countryName(dCountry),
                                    static_cast<double>(losses.attacker), static_cast<double>(losses.defender)),
                        hx, hy);
  air_common::addReport(kReportAirFightDefender, dCountry,
                        vsk::format(text("air_combat_was_attacked"), defender.name, attacker.name,
                                    countryName(aCountry), static_cast<double>(losses.attacker),
                                    static_cast<double>(losses.defender)),
                        hx, hy);
}

// A defender without strength is destroyed (and killed: nothing of it is
// read after); an air attacker marked destroyed is killed, a carrier below
// 1 hit point is flagged and left to the caller.
void closeAirFight(sCombatResultInfo& result, cJednostkaLotnicza& defender, const sAirFightAttacker& a, int hx,
                   int hy, float delay) {
  if (defender.getStrengthValue() <= 0.1f) {
    flyText(kAppearanceAirCombat, text("destroyed_!_"), nullptr, hx, hy, delay);
    result.defenceDetails += text("report_unit_killed");
    result.setFlag(sCombatResultInfo::kDefenderDestroyed);
    result.defenceDetails += L"\n";
    defender.kill();  // this unit is gone: nothing of it is read below
  } else {
    result.defenceDetails += L"\n";
  }
  if (a.air && result.flag(sCombatResultInfo::kAttackerDestroyed)) a.air->kill();
}

}  // namespace

void cJednostkaLotnicza::airFight(sCombatResultInfo* result, cUnit* attacker, cHex* hex) {
  if (!result || !attacker) return;
  air_common::waitForTexts();
  // The counters show both units' strength: on the worker this runs inside
  // the air battle's or the strike's action.
  const int hx = hex ? hex->x : hexX.get();
  const int hy = hex ? hex->y : hexY.get();
  if (hex) hex->startCombatEffect(4);

  const sComposition defenderBefore = getComposition();
  const sComposition attackerBefore = compositionOf(dynamic_cast<cJednostkaLotnicza*>(attacker));
  const sAirFightAttacker a = airFightAttacker(*attacker);
  openAirFight(*result, *this, *attacker);
  const sAirFightLosses losses = rollAirFight(*this, *attacker, a);

  flyText(kAppearanceAirCombat, text("air_combat"), nullptr, hx, hy, 0);
  const float delay = kTextDelayStep;
  hitAirFightAttacker(*result, a, losses.attacker);
  hitAirFightDefender(*result, *this, losses.defender, hx, hy, delay);
  reportAirFight(*this, *attacker, losses, hx, hy);

  const int aCountry = attacker->countryId;
  const int dCountry = countryId;
  noteCompositionLoss(defenderBefore, getComposition(), aCountry, dCountry, "air_combat_detailed_losses_air_fight",
                      result->defenceDetails);
  if (a.air)
    noteCompositionLoss(attackerBefore, a.air->getComposition(), dCountry, aCountry,
                        "air_combat_detailed_losses_air_fight", result->attackDetails);
  closeAirFight(*result, *this, a, hx, hy, delay);
  air_common::waitForTextsIfAdded();
}

// Slot 5: only a carrier's aircraft fight an air unit.
void cJednostkaLotnicza::receiveAttack(sCombatResultInfo* result, cUnit* attacker, cHex* target) {
  if (attacker && attacker->type == unit_type::kCarrier) airFight(result, attacker, target);
}

// ---------------------------------------------------------------------------
// Interception (slot 1), run on the intercepted unit

namespace {

// The unit that intercepts, a fighter or a carrier's aircraft, with its
// strength (a carrier's hit points) and its level (a carrier's navy
// technology).
struct sInterceptor {
  cJednostkaLotnicza* fighter = nullptr;
  cJednostkaMorska* carrier = nullptr;
  int strength = 0, level = 0;
};

sInterceptor interceptorOf(cUnit& interceptor) {
  sInterceptor i;
  i.fighter = interceptor.type == unit_type::kFighter ? dynamic_cast<cJednostkaLotnicza*>(&interceptor) : nullptr;
  i.carrier = interceptor.type == unit_type::kCarrier ? dynamic_cast<cJednostkaMorska*>(&interceptor) : nullptr;
  if (i.fighter) {
    i.strength = i.fighter->strength;
    i.level = i.fighter->level;
  } else if (i.carrier) {
    i.strength = i.carrier->hp;
    i.level = navyTechnology(*i.carrier);
  }
  return i;
}

// What an interception cost: the interceptor's loss and what it has left,
// and the intercepted unit's loss.
struct sInterceptionLosses {
  float interceptor = 0, interceptorLeft = 0, intercepted = 0;
};

// The interceptor attacks: the column is its advantage, and it takes the
// attacker's losses of the air-combat tables, the intercepted unit the
// defender's. Both sides take them.
sInterceptionLosses fightInterception(cJednostkaLotnicza& unit, const sInterceptor& i) {
  const long long raw = static_cast<long long>(i.level) + i.strength - unit.level - unit.strength;
  const int column = static_cast<int>(std::clamp<long long>(raw, -4, 4));
  const int die = vsk::randomInt(1, 6);
  const cConsts& g = air_common::globalRules();
  float iLoss = static_cast<float>(air_rules::airCombatAttackerLoss(g, column, die));
  // Neither side loses more than it has.
  const float uLoss =
      static_cast<float>(air_common::lossWithin(air_rules::airCombatDefenderLoss(g, column, die), unit.strength));
  float iRemaining = 0;
  if (i.fighter) {
    iLoss = static_cast<float>(air_common::lossWithin(truncF(iLoss), i.fighter->strength));
    i.fighter->addStrength(-truncF(iLoss));
    iRemaining = static_cast<float>(i.fighter->strength);
  } else if (i.carrier) {
    const int before = i.carrier->hp;
    i.carrier->addHP(-iLoss);
    i.carrier->applyMinimumHealth();
    iLoss = static_cast<float>(before - i.carrier->hp);
    iRemaining = static_cast<float>(i.carrier->hp);
  }
  unit.addStrength(-truncF(uLoss));
  return {iLoss, iRemaining, uLoss};
}

// The losses in the relations table, and the result: the intercepted unit's
// side as the attacker, the interceptor's as the defender, with their
// losses, details and losses in men.
void recordInterception(sCombatResultInfo& result, cJednostkaLotnicza& unit, cUnit& interceptor,
                        const sInterceptor& i, const sInterceptionLosses& losses, const sComposition& ownBefore,
                        const sComposition& fighterBefore) {
  const float iLoss = losses.interceptor;
  const float uLoss = losses.intercepted;
  const int uCountry = unit.countryId;
  const int iCountry = interceptor.countryId;
  addAirLosses(uCountry, iCountry, iLoss);
  addAirLosses(iCountry, uCountry, uLoss);

  result.setFlag(sCombatResultInfo::kInterceptionFought);
  result.attackerCountry = uCountry;
  result.attackerLosses += uLoss;
  result.attackerUnits = air_common::attackingSide(uCountry);
  result.attackerText += air_common::lossLine(unit, uLoss);
  result.defenderCountry = iCountry;
  result.defenderLosses += iLoss;
  result.defenderUnits = air_common::defendingSide(iCountry);
  result.defenderText += air_common::lossLine(interceptor, iLoss);
  result.attackDetails += vsk::format(text("report_details_interception_att"), unit.name, countryName(uCountry),
                                      static_cast<double>(uLoss), static_cast<double>(std::max(0, unit.strength.get())),
                                      static_cast<double>(iLoss)) +
                          L"\n";
  result.defenceDetails += vsk::format(text("report_details_interception"), interceptor.name, countryName(iCountry),
                                       static_cast<double>(iLoss), static_cast<double>(std::max(0, truncF(losses.interceptorLeft))),
                                       static_cast<double>(uLoss)) +
                           L"\n";
  noteCompositionLoss(ownBefore, unit.getComposition(), iCountry, uCountry, "air_combat_detailed_losses",
                      result.attackDetails);
  if (i.fighter)
    noteCompositionLoss(fighterBefore, i.fighter->getComposition(), uCountry, iCountry, "air_combat_detailed_losses",
                        result.defenceDetails);
}

// A fighter's interception is reported to both countries, at the fighter.
void reportInterception(const cJednostkaLotnicza& unit, const cJednostkaLotnicza& fighter,
                        const sInterceptionLosses& losses) {
  const int uCountry = unit.countryId;
  const int iCountry = fighter.countryId;
  const int ix = fighter.hexX, iy = fighter.hexY;
  air_common::addReport(kReportAirFightAttacker, iCountry,
                        vsk::format(text("air_combat_intercepted"), fighter.name, unit.name, countryName(uCountry),
                                    static_cast<double>(losses.interceptor), static_cast<double>(losses.intercepted)),
                        ix, iy);
  air_common::addReport(kReportAirFightDefender, uCountry,
                        vsk::format(text("air_combat_was_intercepted"), unit.name, fighter.name, countryName(iCountry),
                                    static_cast<double>(losses.interceptor), static_cast<double>(losses.intercepted)),
                        ix, iy);
}

// A fighter shot down is killed and the interception failed, unless the
// intercepted unit fell too: then it does not fly on either. True when the
// interception succeeded.
bool endWithFighterDown(sCombatResultInfo& result, cJednostkaLotnicza& unit, cJednostkaLotnicza& fighter,
                        bool ownDown) {
  fighter.kill();
  result.setFlag(sCombatResultInfo::kDefenderDestroyed);
  result.defenceDetails += text("report_unit_killed") + L"\n";
  result.defenceDetails += text("report_details_interception_failed") + L"\n";
  result.attackDetails += text("report_details_interception_failed_att") + L"\n";
  if (!ownDown) {
    vsk::logLine(L"Intercepcja nieudana, przechwytujacy zabity");
    return false;
  }
  // Both fell: the intercepted unit is worth nothing either and does
  // not fly on.
  vsk::logLine(L"Intercepcja: przechwytujacy i ataker zabici");
  result.interceptionSucceeded = true;
  result.setFlag(sCombatResultInfo::kAttackerDestroyed);
  result.attackDetails += text("report_unit_killed") + L"\n";
  unit.kill();
  return true;
}

// The outcome: the intercepted unit shot down, or beaten (it lost more than
// the interceptor), succeeds; otherwise the interception failed. True when
// it succeeded.
bool endInterception(sCombatResultInfo& result, cJednostkaLotnicza& unit, const sInterceptionLosses& losses,
                     bool ownDown) {
  if (ownDown) {
    result.interceptionSucceeded = true;
    result.setFlag(sCombatResultInfo::kAttackerDestroyed);
    result.attackDetails += text("report_unit_killed") + L"\n";
    result.attackDetails += text("report_details_interception_succeeded_att") + L"\n";
    result.defenceDetails += text("report_details_interception_succeeded") + L"\n";
    vsk::logLine(L"Intercepcja udana, ataker zabity");
    unit.kill();
    return true;
  }
  if (losses.intercepted > losses.interceptor) {
    result.attackDetails += text("report_details_interception_succeeded_att") + L"\n";
    result.defenceDetails += text("report_details_interception_succeeded") + L"\n";
    result.interceptionSucceeded = true;
    vsk::logLine(L"Intercepcja udana");
    return true;
  }
  result.defenceDetails += text("report_details_interception_failed") + L"\n";
  result.attackDetails += text("report_details_interception_failed_att") + L"\n";
  vsk::logLine(L"Intercepcja nieudana");
  return false;
}

}  // namespace

bool cJednostkaLotnicza::tryToIntercept(cUnit* interceptor, sCombatResultInfo* result) {
  if (!interceptor || !result) return false;
  const sInterceptor i = interceptorOf(*interceptor);
  const sComposition ownBefore = getComposition();
  const sComposition fighterBefore = compositionOf(i.fighter);
  if (isVisible() || interceptor->isVisible()) vsk::presentation().playSound(vsk::kSoundAirToAirCombat);
  gainExperience(*interceptor, air_rules::experienceInterception(rulesOf(*interceptor)));
  result->kind = sCombatResultInfo::kInterception;
  vsk::logFormat(text("air_combat_tries_to_intercept"), interceptor->name, name);

  const sInterceptionLosses losses = fightInterception(*this, i);
  recordInterception(*result, *this, *interceptor, i, losses, ownBefore, fighterBefore);
  const bool ownDown = getStrengthValue() <= 0.1f;
  if (i.fighter) {
    reportInterception(*this, *i.fighter, losses);
    if (i.fighter->getStrengthValue() <= 0.1f) return endWithFighterDown(*result, *this, *i.fighter, ownDown);
  }
  return endInterception(*result, *this, losses, ownDown);
}

// ---------------------------------------------------------------------------
// Reconnaissance

void cJednostkaLotnicza::recon(int x, int y, sCombatResultInfo* result) {
  cMap* map = currentMap();
  if (!result || !map || !map->isInside(x, y)) return;
  addActionPoints(-1);
  reconDone = true;
  air_common::waitForTexts();
  cHex* target = map->getHex(x, y);
  cUnit* interceptor = target->findInterceptor(countryId);
  const float valueBefore = getStrengthValue();
  const int ownCountry = countryId;
  if (interceptor && tryToIntercept(interceptor, result)) {
    flyText(kAppearanceRecon, text("recon_intercepted"), nullptr, x, y, 0);
    target->startCombatEffect(3);
    if (!result->flag(sCombatResultInfo::kAttackerDestroyed)) {
      const float change = getStrengthValue() - valueBefore;
      if (change != 0.0f) flyText(kAppearanceRecon, vsk::format("%.1f", static_cast<double>(change)), nullptr, x, y, 600);
    }
    air_common::waitForTextsIfAdded();
    return;
  }
  air_common::playSoundIfVisible(*this, vsk::kSoundAirRecon);
  flyText(kAppearanceRecon, text("recon_successfull"), nullptr, x, y, 0);
  const float change = getStrengthValue() - valueBefore;
  if (change != 0.0f) flyText(kAppearanceRecon, vsk::format("%.1f", static_cast<double>(change)), nullptr, x, y, 600);
  result->kind = sCombatResultInfo::kReconnaissance;
  const cCountry* own = land_common::countryOf(*this);
  const int reach = own ? own->techLevel[kTechAircraft] : 0;
  cCountry* viewer = countryById(ownCountry);
  air_common::forEachHexInRange(*map, x, y, reach, [&](cHex& h) {
    h.visibility = 4;
    if (cUnit* u = h.unit; u && u->visibility != 5 && u->visibility != 6) {
      u->visibility = std::max(u->visibility, 3);
      if (viewer) viewer->temporarilyVisibleUnits.emplace(u, 3);
    }
    return true;
  });
  air_common::waitForTextsIfAdded();
}

void cJednostkaLotnicza::reconSeaZone(int seaNodeId, sCombatResultInfo* result) {
  if (seaNodeId <= 0 || !result) return;
  addActionPoints(-1);
  reconDone = true;
  cUnitHost* host = unitHost();
  cSeaGraph* graph = host ? host->getSeaGraph() : nullptr;
  if (!graph || !graph->isValidId(seaNodeId)) return;
  sWezelGrafuMorz& node = graph->node(seaNodeId);
  if (cUnit* interceptor = node.findInterceptor(countryId))
    if (tryToIntercept(interceptor, result)) return;
  air_common::playSoundIfVisible(*this, vsk::kSoundAirRecon);
  result->kind = sCombatResultInfo::kReconnaissance;
  // Reconnaissance sees into foreign ports too.
  const bool hidePorts = vsk::hideForeignShipsInPorts.exchange(false);
  node.calcNavalVisibilityFor(countryId, true);
  vsk::hideForeignShipsInPorts.store(hidePorts);
}

// ---------------------------------------------------------------------------
// Nuclear bombardment

// The social unrest a nuclear strike raises in the struck countries and in
// their allies, named in the strike's report.
static void raiseNuclearUnrest(const cConsts& rules, const std::vector<int>& struckCountries, sCombatResultInfo& out) {
  sCombatResultInfo* result = &out;
  const int ownersRise = air_rules::nuclearOwnersUnrest(rules);
  result->defenderText += vsk::format(text("report_nuclear_social_unrest_results_direct"), ownersRise) + L"\n";
  std::vector<int> allies;
  for (int id : struckCountries) {
    if (cCountry* c = countryById(id)) {
      c->setSocialUnrest(c->socialUnrest + static_cast<float>(ownersRise));
      result->defenderText += vsk::format(" %s\n", c->getLocalizedName());
    }
  }
  if (cUnitHost* host = unitHost())
    for (cCountry* c : host->getCountries()) {
      if (!c || std::find(struckCountries.begin(), struckCountries.end(), c->id) != struckCountries.end()) continue;
      for (int id : struckCountries)
        if (c->isAlliedWith(id)) {
          allies.push_back(c->id);
          break;
        }
    }
  if (!allies.empty()) {
    const int alliesRise = air_rules::nuclearAlliesUnrest(rules);
    result->defenderText += vsk::format(text("report_nuclear_social_unrest_results_allies"), alliesRise) + L"\n";
    for (int id : allies)
      if (cCountry* c = countryById(id)) {
        c->setSocialUnrest(c->socialUnrest + static_cast<float>(alliesRise));
        result->defenderText += vsk::format(" %s\n", c->getLocalizedName());
      }
  }
}

void cJednostkaLotnicza::nuclearBombardment(cHex* target, sCombatResultInfo* result) {
  cMap* map = currentMap();
  if (!target || !result || !map) return;
  const int tx = target->x, ty = target->y;
  air_common::waitForTexts();
  flyText(kAppearanceNuclear, text("nuclear_bombardment"), nullptr, tx, ty, 0);
  target->startCombatEffect(2);
  float delay = kTextDelayStep;
  air_common::playSoundIfVisible(*this, vsk::kSoundNuclearAttack);

  const int bomberCountry = countryId;
  result->kind = sCombatResultInfo::kNuclearAttack;
  result->attackerCountry = bomberCountry;
  result->defenderCountry = target->controller;
  result->attackerUnits = air_common::attackingSide(bomberCountry);
  result->attackerText += air_common::lossLine(*this, 0.0f);
  if (target->controller > 0) result->defenderUnits = air_common::defendingSide(target->controller);
  const cConsts& rules = rulesOf(*this);

  std::vector<int> struckCountries;
  std::vector<cCity*> struckCities;
  bool firstUnit = true;
  // What the strike destroyed, for its report.
  int unitsDestroyed = 0;
  long long pointsLost = 0;
  const auto shipCount = [] {
    cUnitHost* host = unitHost();
    const auto* ships = host ? host->getNavalUnits() : nullptr;
    return ships ? static_cast<int>(ships->size()) : 0;
  };
  const int shipsBefore = shipCount();
  air_common::forEachHexInRange(*map, tx, ty, air_rules::nuclearRange(rules), [&](cHex& h) {
    if (h.controller == 0) return true;
    if (std::find(struckCountries.begin(), struckCountries.end(), h.controller) == struckCountries.end())
      struckCountries.push_back(h.controller);
    if (cUnit* u = h.unit; u && u != this) {
      if (firstUnit) result->defenderText += text("report_nuclear_affected_units") + L"\n";
      firstUnit = false;
      result->defenderText += vsk::format(" %s (%s)", u->name, countryName(u->countryId)) + L"\n";
      result->setFlag(sCombatResultInfo::kDefenderDestroyed);
      flyText(kAppearanceNuclear, text("destroyed_!_"), nullptr, h.x, h.y, delay);
      u->kill();
      ++unitsDestroyed;
    }
    if (h.city) struckCities.push_back(h.city);
    return true;
  });

  delay += kTextDelayStep;
  if (!struckCities.empty()) {
    result->defenderText += text("report_nuclear_affected_cities") + L"\n";
    for (cCity* city : struckCities) {
      sCombatResultInfo cityResult;
      cityResult.attackerCountry = bomberCountry;
      cityResult.defenderCountry = -1;
      const float before = city->productionPoints;
      city->nuclearHit(&cityResult);
      pointsLost += vsk::truncateToInt(static_cast<double>(before - city->productionPoints));
      if (city->productionPoints != before)
        flyText(kAppearanceNuclear, vsk::shownPoints(static_cast<double>(city->productionPoints - before)) + L" PP", nullptr,
                tx, ty, delay);
      result->defenderText += cityResult.defenderText;
      if (cityResult.flag(sCombatResultInfo::kDefenderDestroyed)) result->setFlag(sCombatResultInfo::kDefenderDestroyed);
    }
  }

  raiseNuclearUnrest(rules, struckCountries, *result);
  result->defenderText += L"\n";
  if (cCountry* own = countryById(bomberCountry)) own->nuclearBombs -= 1;
  const cUnitHost* game = unitHost();
  air_common::addReport(sReport::kNuclearBombardment, sReport::kEveryCountry,
                        vsk::format("%s;%s;(%i,%i);%i;", countryName(bomberCountry), countryName(target->owner), tx, ty,
                                    game ? game->getTurnCounter() : 0) +
                            vsk::format(text("report_nuclear_outcome"), unitsDestroyed,
                                        std::max(0, shipsBefore - shipCount()), pointsLost),
                        tx, ty);
  air_common::waitForTextsIfAdded();
}
