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

void cJednostkaLotnicza::airFight(sCombatResultInfo* result, cUnit* attacker, cHex* hex) {
  if (!result || !attacker) return;
  air_common::waitForTexts();
  // The counters show both units' strength: on the worker this runs inside
  // the air battle's or the strike's action.
  const int hx = hex ? hex->x : hexX.get();
  const int hy = hex ? hex->y : hexY.get();
  if (hex) hex->startCombatEffect(4);

  auto* airA = dynamic_cast<cJednostkaLotnicza*>(attacker);
  auto* shipA = dynamic_cast<cJednostkaMorska*>(attacker);
  const sComposition defenderBefore = getComposition();
  const sComposition attackerBefore = compositionOf(airA);

  int aStrength = 0, aLevel = 0, aSupply = 0;
  if (airA) {
    aStrength = airA->strength;
    aLevel = airA->level - 1;
    aSupply = airA->supplyLevel;
    airA->addActionPoints(-1);
  } else if (shipA) {
    aStrength = shipA->hp;
    aLevel = navyTechnology(*shipA) - 1;
    aSupply = kSupplyOfCarrier;
  }
  gainExperience(*this, air_rules::experienceAirCombat(rulesOf(*this)));
  gainExperience(*attacker, air_rules::experienceAirCombat(rulesOf(*attacker)));
  if (visibility != 0 || attacker->visibility != 0) vsk::presentation().playSound(vsk::kSoundAirToAirCombat);

  const int aCountry = attacker->countryId;
  const int dCountry = countryId;
  result->kind = sCombatResultInfo::kAirFight;
  result->attackerCountry = aCountry;
  result->defenderCountry = dCountry;
  result->attackerUnits = attacker->name;
  result->defenderUnits = name;

  const cConsts& g = air_common::globalRules();
  const int aShift = air_rules::airCombatShift(g, aSupply);
  const int dShift = air_rules::airCombatShift(g, supplyLevel);
  vsk::logFormat("%s (strength:%i, level:%i, supply:%i) airfight with %s (strength:%i, level:%i, supply: %i)",
                 attacker->name, aStrength, aLevel, aShift, name, strength, level, dShift);
  const long long raw = static_cast<long long>(aShift) + aLevel + aStrength - dShift - level - strength;
  const int column = static_cast<int>(std::clamp<long long>(raw, -4, 4));
  const int die = vsk::randomInt(1, 6);
  int aLoss = air_rules::airCombatAttackerLoss(g, column, die);
  if (airA && airA->rollAvoidAirCombatDamage()) aLoss = 0;
  int dLoss = air_rules::airCombatDefenderLoss(g, column, die);
  if (rollAvoidAirCombatDamage()) dLoss = 0;
  if (airA) aLoss = air_common::lossWithin(aLoss, airA->strength);
  else if (shipA) aLoss = air_common::lossWithin(aLoss, shipA->hp);
  dLoss = air_common::lossWithin(dLoss, strength);
  addAirLosses(aCountry, dCountry, static_cast<float>(dLoss));
  addAirLosses(dCountry, aCountry, static_cast<float>(aLoss));
  vsk::logFormat("Column = %+i, D6=%i, att losses=%i, def losses=%i", column, die, aLoss, dLoss);

  flyText(kAppearanceAirCombat, text("air_combat"), nullptr, hx, hy, 0);
  const float delay = kTextDelayStep;

  if (airA) {
    if (aLoss != 0)
      flyText(kAppearanceAirCombat, vsk::format("-%.1f", static_cast<double>(aLoss)), nullptr, airA->hexX, airA->hexY, 0);
    airA->addStrength(-aLoss);
    if (airA->getStrengthValue() <= 0.1f) {
      result->attackDetails += text("report_unit_killed");
      result->setFlag(sCombatResultInfo::kAttackerDestroyed);
    }
  } else if (shipA) {
    shipA->addHP(-aLoss);
    if (shipA->hp < 1) {
      result->attackDetails += text("report_unit_killed");
      result->setFlag(sCombatResultInfo::kAttackerDestroyed);
    }
  }
  result->attackerLosses += static_cast<float>(aLoss);
  result->attackerText += vsk::format(text("report_looses_air_fight"), static_cast<double>(aLoss)) + L"\n";
  result->defenceDetails +=
      vsk::format(text("report_air_fight"), getTypeName(), name, countryName(dCountry));

  if (dLoss > 0) flyText(kAppearanceAirCombat, vsk::format("-%.1f", static_cast<double>(dLoss)), this, hx, hy, delay);
  addStrength(-dLoss);
  result->defenderLosses += static_cast<float>(dLoss);
  result->defenderText += vsk::format(text("report_looses_air_fight"), static_cast<double>(dLoss)) + L"\n";

  air_common::addReport(kReportAirFightAttacker, aCountry,
                        vsk::format(text("air_combat_attacked"), attacker->name, name, countryName(dCountry),
                                    static_cast<double>(aLoss), static_cast<double>(dLoss)),
                        hx, hy);
  air_common::addReport(kReportAirFightDefender, dCountry,
                        vsk::format(text("air_combat_was_attacked"), name, attacker->name, countryName(aCountry),
                                    static_cast<double>(aLoss), static_cast<double>(dLoss)),
                        hx, hy);

  noteCompositionLoss(defenderBefore, getComposition(), aCountry, dCountry, "air_combat_detailed_losses_air_fight",
                      result->defenceDetails);
  if (airA)
    noteCompositionLoss(attackerBefore, airA->getComposition(), dCountry, aCountry,
                        "air_combat_detailed_losses_air_fight", result->attackDetails);

  if (getStrengthValue() <= 0.1f) {
    flyText(kAppearanceAirCombat, text("destroyed_!_"), nullptr, hx, hy, delay);
    result->defenceDetails += text("report_unit_killed");
    result->setFlag(sCombatResultInfo::kDefenderDestroyed);
    result->defenceDetails += L"\n";
    kill();  // this unit is gone: nothing of it is read below
  } else {
    result->defenceDetails += L"\n";
  }
  // A carrier below 1 hit point is flagged and left to the caller.
  if (airA && result->flag(sCombatResultInfo::kAttackerDestroyed)) airA->kill();
  air_common::waitForTextsIfAdded();
}

// Slot 5: only a carrier's aircraft fight an air unit.
void cJednostkaLotnicza::receiveAttack(sCombatResultInfo* result, cUnit* attacker, cHex* target) {
  if (attacker && attacker->type == unit_type::kCarrier) airFight(result, attacker, target);
}

// ---------------------------------------------------------------------------
// Interception (slot 1), run on the intercepted unit

bool cJednostkaLotnicza::tryToIntercept(cUnit* interceptor, sCombatResultInfo* result) {
  if (!interceptor || !result) return false;
  auto* fighter = interceptor->type == unit_type::kFighter ? dynamic_cast<cJednostkaLotnicza*>(interceptor) : nullptr;
  auto* carrier = interceptor->type == unit_type::kCarrier ? dynamic_cast<cJednostkaMorska*>(interceptor) : nullptr;
  int iStrength = 0, iLevel = 0;
  if (fighter) {
    iStrength = fighter->strength;
    iLevel = fighter->level;
  } else if (carrier) {
    iStrength = carrier->hp;
    iLevel = navyTechnology(*carrier);
  }
  const sComposition ownBefore = getComposition();
  const sComposition fighterBefore = compositionOf(fighter);
  if (isVisible() || interceptor->isVisible()) vsk::presentation().playSound(vsk::kSoundAirToAirCombat);
  gainExperience(*interceptor, air_rules::experienceInterception(rulesOf(*interceptor)));
  result->kind = sCombatResultInfo::kInterception;
  vsk::logFormat(text("air_combat_tries_to_intercept"), interceptor->name, name);

  // The interceptor attacks: the column is its advantage, and it takes the
  // attacker's losses of the air-combat tables, this unit the defender's.
  const long long raw = static_cast<long long>(iLevel) + iStrength - level - strength;
  const int column = static_cast<int>(std::clamp<long long>(raw, -4, 4));
  const int die = vsk::randomInt(1, 6);
  const cConsts& g = air_common::globalRules();
  float iLoss = static_cast<float>(air_rules::airCombatAttackerLoss(g, column, die));
  // Neither side loses more than it has.
  const float uLoss =
      static_cast<float>(air_common::lossWithin(air_rules::airCombatDefenderLoss(g, column, die), strength));
  float iRemaining = 0;
  if (fighter) {
    iLoss = static_cast<float>(air_common::lossWithin(truncF(iLoss), fighter->strength));
    fighter->addStrength(-truncF(iLoss));
    iRemaining = static_cast<float>(fighter->strength);
  } else if (carrier) {
    const int before = carrier->hp;
    carrier->addHP(-iLoss);
    carrier->applyMinimumHealth();
    iLoss = static_cast<float>(before - carrier->hp);
    iRemaining = static_cast<float>(carrier->hp);
  }
  addStrength(-truncF(uLoss));

  const int uCountry = countryId;
  const int iCountry = interceptor->countryId;
  addAirLosses(uCountry, iCountry, iLoss);
  addAirLosses(iCountry, uCountry, uLoss);

  result->setFlag(sCombatResultInfo::kInterceptionFought);
  result->attackerCountry = uCountry;
  result->attackerLosses += uLoss;
  result->attackerUnits = air_common::attackingSide(uCountry);
  result->attackerText += air_common::unitLossLine("report_unit_looses_interception", *this, uLoss);
  result->defenderCountry = iCountry;
  result->defenderLosses += iLoss;
  result->defenderUnits = air_common::defendingSide(iCountry);
  result->defenderText += air_common::unitLossLine("report_unit_looses_interception", *interceptor, iLoss);
  result->attackDetails += vsk::format(text("report_details_interception_att"), name, countryName(uCountry),
                                       static_cast<double>(uLoss), std::max(0, strength.get()), static_cast<double>(iLoss)) +
                           L"\n";
  result->defenceDetails += vsk::format(text("report_details_interception"), interceptor->name, countryName(iCountry),
                                        static_cast<double>(iLoss), std::max(0, truncF(iRemaining)),
                                        static_cast<double>(uLoss)) +
                            L"\n";
  noteCompositionLoss(ownBefore, getComposition(), iCountry, uCountry, "air_combat_detailed_losses",
                      result->attackDetails);
  if (fighter)
    noteCompositionLoss(fighterBefore, fighter->getComposition(), uCountry, iCountry, "air_combat_detailed_losses",
                        result->defenceDetails);

  const bool ownDown = getStrengthValue() <= 0.1f;
  if (fighter) {
    const int ix = fighter->hexX, iy = fighter->hexY;
    air_common::addReport(kReportAirFightAttacker, iCountry,
                          vsk::format(text("air_combat_intercepted"), fighter->name, name, countryName(uCountry),
                                      static_cast<double>(iLoss), static_cast<double>(uLoss)),
                          ix, iy);
    air_common::addReport(kReportAirFightDefender, uCountry,
                          vsk::format(text("air_combat_was_intercepted"), name, fighter->name, countryName(iCountry),
                                      static_cast<double>(iLoss), static_cast<double>(uLoss)),
                          ix, iy);
    if (fighter->getStrengthValue() <= 0.1f) {
      fighter->kill();
      result->setFlag(sCombatResultInfo::kDefenderDestroyed);
      result->defenceDetails += text("report_unit_killed") + L"\n";
      result->defenceDetails += text("report_details_interception_failed") + L"\n";
      result->attackDetails += text("report_details_interception_failed_att") + L"\n";
      if (!ownDown) {
        vsk::logLine(L"Intercepcja nieudana, przechwytujacy zabity");
        return false;
      }
      // Both fell: the intercepted unit is worth nothing either and does
      // not fly on.
      vsk::logLine(L"Intercepcja: przechwytujacy i ataker zabici");
      result->interceptionSucceeded = true;
      result->setFlag(sCombatResultInfo::kAttackerDestroyed);
      result->attackDetails += text("report_unit_killed") + L"\n";
      kill();
      return true;
    }
  }
  if (ownDown) {
    result->interceptionSucceeded = true;
    result->setFlag(sCombatResultInfo::kAttackerDestroyed);
    result->attackDetails += text("report_unit_killed") + L"\n";
    result->attackDetails += text("report_details_interception_succeeded_att") + L"\n";
    result->defenceDetails += text("report_details_interception_succeeded") + L"\n";
    vsk::logLine(L"Intercepcja udana, ataker zabity");
    kill();
    return true;
  }
  if (uLoss > iLoss) {
    result->attackDetails += text("report_details_interception_succeeded_att") + L"\n";
    result->defenceDetails += text("report_details_interception_succeeded") + L"\n";
    result->interceptionSucceeded = true;
    vsk::logLine(L"Intercepcja udana");
    return true;
  }
  result->defenceDetails += text("report_details_interception_failed") + L"\n";
  result->attackDetails += text("report_details_interception_failed_att") + L"\n";
  vsk::logLine(L"Intercepcja nieudana");
  return false;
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
  const cConsts& rules = rulesOf(*this);

  std::vector<int> struckCountries;
  std::vector<cCity*> struckCities;
  bool firstUnit = true;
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
      if (city->productionPoints != before)
        flyText(kAppearanceNuclear, vsk::format("%.1f PP", static_cast<double>(city->productionPoints - before)), nullptr,
                tx, ty, delay);
      result->defenderText += cityResult.defenderText;
      if (cityResult.flag(sCombatResultInfo::kDefenderDestroyed)) result->setFlag(sCombatResultInfo::kDefenderDestroyed);
    }
  }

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
  result->defenderText += L"\n";
  if (cCountry* own = countryById(bomberCountry)) own->nuclearBombs -= 1;
  const cUnitHost* game = unitHost();
  air_common::addReport(sReport::kNuclearBombardment, sReport::kEveryCountry,
                        vsk::format("%s;%s;(%i,%i);%i", countryName(bomberCountry), countryName(target->owner), tx, ty,
                                    game ? game->getTurnCounter() : 0),
                        tx, ty);
  air_common::waitForTextsIfAdded();
}
