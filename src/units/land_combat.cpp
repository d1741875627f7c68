// The land battle: action points, odds, dice, losses from the combat-results
// tables, retreat or surrender, overrun, and what the battle leaves behind
// (floating texts, relations losses, two reports, the combat-result record).
//
// A unit that may die in the battle is copied first (name, country, hex,
// values) and its plan slot is emptied before it is killed, so nothing reads
// a deleted unit and a plan held by the turn state is never dropped under
// the battle's feet (the turn state drops a plan whose defender leaves).
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/textbase.h"
#include "framework/random.h"
#include "framework/settings.h"
#include "framework/sounds.h"
#include "platform/presentation.h"
#include "rules/consts.h"
#include "units/air_common.h"
#include "units/attack_plan.h"
#include "units/combat_result.h"
#include "units/composition.h"
#include "units/land_combat_rules.h"
#include "units/land_common.h"
#include "units/land_rules.h"
#include "units/unit.h"
#include "units/unit_host.h"
#include "units/unit_steps.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/turn_report.h"
#include "world/world_host.h"

namespace lcr = land_combat_rules;
using air_common::text;
using land_common::rulesOf;

namespace {

constexpr const wchar_t* kCombatAppearance = L"land combat";
constexpr int kDefenderEffect = 6;
constexpr int kAttackerEffect = 5;

template <class... A>
std::wstring textf(std::string_view key, const A&... args) {
  return vsk::format(std::wstring_view(textBase().getText(key)), args...);
}

void log(const std::wstring& line) { vsk::logLine(line); }

std::vector<sLandBattleRecord::Factor> recordFactors(const std::vector<sOddsFactor>& factors,
                                                     const std::wstring& armouredUnits) {
  std::vector<sLandBattleRecord::Factor> out;
  for (const sOddsFactor& f : factors) {
    sLandBattleRecord::Factor r;
    r.key = oddsFactorNames(f.kind).report;
    r.value = f.value;
    r.onUnits = f.onUnits;
    if (f.kind == sOddsFactor::kArmourAgainstCity) r.units = armouredUnits;
    out.push_back(std::move(r));
  }
  return out;
}

// "Attack modifiers: effectiveness 109%, ..." and the line that multiplies
// the side's strength by them.
std::wstring sideLines(const sLandBattleRecord::Side& side, bool attack, float defenceValue) {
  std::wstring factors;
  for (const sLandBattleRecord::Factor& f : side.factors) {
    if (!factors.empty()) factors += L", ";
    if (std::string_view(f.key) == "combatresult_factor_armour_against_city")
      factors += textf(f.key, factorPercentText(f.onUnits), f.units, factorPercentText(f.value));
    else if (std::string_view(f.key) == "combatresult_factor_on_the_ground")
      factors += textf(f.key, factorPercentText(f.value), defenceValue);
    else
      factors += textf(f.key, factorPercentText(f.value));
  }
  return textf(attack ? "combatresult_land_battle_att_info" : "combatresult_land_battle_def_info", factors) +
         L"\n" +
         textf(attack ? "combatresult_land_battle_att_strength" : "combatresult_land_battle_def_strength", side.strength,
               factorPercentText(side.modifiers()), side.effective);
}

void combatFlyText(std::wstring_view shown, const cUnit* unit, int column, int row) {
  if (cUnitHost* host = unitHost()) host->addFlyingText(kCombatAppearance, shown, unit, column, row, 0.0f);
}

void waitIfAdded() {
  if (cUnitHost* host = unitHost()) host->waitForFlyingTexts(true);
}

std::wstring localizedCountryName(int id) {
  const cCountry* c = countryById(id);
  return c ? c->getLocalizedName() : std::wstring();
}

bool isComputerPlayed(int countryId) {
  const cCountry* c = countryById(countryId);
  return c && !c->isHumanControlled() && c->pbemPlayerId <= 0;
}

void addLosses(int a, int b, float amount) {
  cWorldHost* host = worldHost();
  if (host && host->getRelations().isCountryId(a) && host->getRelations().isCountryId(b))
    host->getRelations().addLosses(a, b, amount);
}

void addCombatLosses(int a, int b, const sComposition& losses) {
  cWorldHost* host = worldHost();
  if (host && host->getRelations().isCountryId(a) && host->getRelations().isCountryId(b))
    host->getRelations().addCombatLosses(a, b, losses);
}

const cConsts& combatGlobalRules() {
  if (cWorldHost* host = worldHost())
    if (const cConsts* r = host->getGlobalRules()) return *r;
  static const cConsts zeros;
  return zeros;
}

// What the battle keeps of a unit that may die.
struct sUnitCopy {
  std::wstring name;
  int countryId = -1;
  int x = -1;
  int y = -1;
};

sUnitCopy copyOf(const cUnit& u) { return {u.name, u.countryId, u.hexX, u.hexY}; }

// Takes the unit's plan reference away first, then kills it.
void killUnit(cJednostka*& slot) {
  cJednostka* unit = slot;
  slot = nullptr;
  unit->kill();
}

// Moves the retreating defender to (x, y) and takes the hex when its
// controller is at war with the defender's country.
void retreatTo(cJednostka& unit, cMap& map, int x, int y) {
  const actions::UnitStepScope step(actions::UnitStep::kRetreat, "retreat");
  cHex* from = map.getHex(unit.hexX, unit.hexY);
  cHex* to = map.getHex(x, y);
  if (from->unit == &unit) from->setUnit(nullptr);
  to->setUnit(&unit);
  unit.hexX = x;
  unit.hexY = y;
  const int own = unit.countryId;
  if (to->controller != 0 && land_common::atWar(own, to->controller)) {
    const int owner = to->owner;
    if (owner != to->controller && owner != own && owner != 0 && land_common::allied(own, owner))
      to->setController(owner);
    else
      to->setController(own);
  }
}

// The retreat direction: a qualifying direction scores for every occupied
// slot k != i: 100 opposite, 10 two sides away, 1 next to it. A higher score
// wins; an equal one wins on a coin flip. When no direction wins, the first
// qualifying one is taken.
int chooseRetreatDirection(const sAttackPlan& plan, const cJednostka& unit, const cMap& map) {
  int best = -1, bestScore = 0, firstQualifying = -1;
  for (int i = 0; i < sAttackPlan::kSlots; ++i) {
    if (!map.hasNeighbour(unit.hexX, unit.hexY, i)) continue;
    const cHex* n = map.getNeighbour(unit.hexX, unit.hexY, i);
    if (n->unit || n->controller == 0 || !land_common::mayEnterController(unit.countryId, n->controller)) continue;
    if (firstQualifying < 0) firstQualifying = i;
    int score = 0;
    for (int k = 0; k < sAttackPlan::kSlots; ++k) {
      if (k == i || !plan.attackers[k] || !map.hasNeighbour(plan.targetX, plan.targetY, k)) continue;
      const int apart = std::abs(k - i);
      if (apart == 3)
        score += 100;
      else if (apart == 2 || apart == 4)
        score += 10;
      else
        score += 1;
    }
    log(vsk::format("Retreat direction %i: score %i", i, score));
    if (score > bestScore || (score == bestScore && vsk::randomInt(1, 2) == 1)) {
      best = i;
      bestScore = score;
    }
  }
  return best >= 0 ? best : firstQualifying;
}

// One battle as it is fought: the plan, its result and what each step leaves
// to the next. attackerLines and defenderLines are the texts of the
// attacker's and the defender's reports.
class cLandBattle {
 public:
  cLandBattle(sAttackPlan& plan, sCombatResultInfo& result, cJednostka* def, cMap& map)
      : plan(plan), result(result), def(def), map(map), d(copyOf(*def)), airDefender(def->isAir()) {}

  // 3. The reports and the sound.
  void openReports() {
    attackerReport.type = sReport::kLandBattleAttacker;
    defenderReport.type = sReport::kLandBattleDefender;
    attackerReport.parameter = defenderReport.parameter = 1;
    attackerReport.column = defenderReport.column = d.x;
    attackerReport.row = defenderReport.row = d.y;
    result.hexX = d.x;
    result.hexY = d.y;
    if (def->visibility == 5 || def->visibility == 6) vsk::presentation().playSound(vsk::kSoundLandCombat);
  }

  // 4. Experience, before any loss.
  void gainExperience() {
    plan.rollCommanderExperience();
    plan.awardCombatExperience();
    result.kind = sCombatResultInfo::kLandBattle;
    result.defenderCountry = d.countryId;
  }

  // 5. Action points; the battle's attacker country is the last slot's. False
  // without an attacker.
  bool payActionPoints() {
    for (cJednostka* a : plan.attackers) {
      if (!a) continue;
      const cCountry* c = land_common::countryOf(*a);
      const int doctrine = c ? c->getTechLevel(kTechDoctrine) : 0;
      a->addActionPoints(-land_rules::attackCost(rulesOf(*a), doctrine));
      if (a->actionPoints < 0) a->setActionPoints(0);
      attackerCountry = a->countryId;
    }
    if (attackerCountry < 0) return false;
    result.attackerCountry = attackerCountry;
    attackerCount = plan.countAttackers();
    return true;
  }

  // 6. Compositions, values and factors before the battle: the attackers
  // with their values (the list the reports name), then the factors.
  std::wstring listAttackers() {
    plan.collectCompositions(attackersBefore, defenderBefore);
    bool armourPresent = false;
    for (const cJednostka* a : plan.attackers) armourPresent = armourPresent || (a && (a->type == 4 || a->type == 5));
    log(vsk::format("%s is attacked. Directions=%i, Armor present in attack=%i", d.name, attackerCount,
                    armourPresent ? 1 : 0));
    std::wstring attackerList;
    for (cJednostka* a : plan.attackers) {
      if (!a) continue;
      const float value = a->getStrengthValue();
      totalValue += value;
      result.landBattle.attack.units.push_back({a->id, a->kind, a->name, value, 0.0f, false});
      if (!attackerList.empty()) attackerList += L", ";
      attackerList += textf("combatresult_land_battle_attacker_entry", a->name, value);
      if (!result.attackerUnits.empty()) result.attackerUnits += L", ";
      result.attackerUnits += a->name;
    }
    result.defenderUnits = d.name;
    result.landBattle.defence.units.push_back({def->id, def->kind, d.name, def->getStrengthValue(), 0.0f, false});
    return attackerList;
  }

  // 7. The odds, as the attack panel showed them; the neighbours' support
  // is reported, not counted.
  void weighSides() {
    odds = plan.weighOdds(true);
    bonus = plan.getAllianceBonus(true);
    defenderValue = odds.defenderValue;
    sLandBattleRecord& r = result.landBattle;
    r.fought = true;
    r.attack.strength = odds.attackValue;
    r.attack.factors = recordFactors(odds.attackFactors(), plan.armouredAttackerNames());
    r.attack.effective = odds.attack;
    r.defence.strength = odds.defenderValue;
    r.defence.factors = recordFactors(odds.defenceFactors(), {});
    r.defence.effective = odds.defence;
    r.support = bonus;
    r.ratio = odds.shownRatio;
    r.column = odds.column;
    r.weaker = odds.weaker;
    r.overrun = odds.overrun;
  }

  // The reports' opening lines: the sides, the factors, the column and the
  // figures weighed.
  void writeFactors(const std::wstring& attackerList) {
    attackerLines = textf("combatresult_land_battle_attacker", d.name, localizedCountryName(d.countryId),
                          defenderValue, plan.targetX, plan.targetY, attackerList);
    defenderLines = textf("combatresult_land_battle_defender", d.name, defenderValue, plan.targetX, plan.targetY,
                          attackerList, localizedCountryName(plan.getFirstAttacker()->countryId));
    const sLandBattleRecord& r = result.landBattle;
    const std::wstring attack = sideLines(r.attack, true, odds.defenceValue);
    const std::wstring defence = sideLines(r.defence, false, odds.defenceValue);
    const std::wstring support = textf("combatresult_land_battle_support", r.support);
    const std::wstring oddsLine = textf("combatresult_land_battle_odds", r.ratio, r.column);
    result.attackDetails += attack + oddsLine;
    result.defenceDetails += defence + support;
    for (std::wstring* lines : {&attackerLines, &defenderLines}) *lines += attack + defence + support + oddsLine;
    const sAttackOdds& o = odds;
    if (o.weaker) {
      // Said before the click by the attack panel, and here again.
      const std::wstring below = text("combatresult_land_battle_weaker");
      result.defenceDetails += below;
      attackerLines += below;
      defenderLines += below;
    }
  }

  // 8. Dice; in 90 % of battles a computer side fighting a human one rolls
  // one worse.
  void rollDice() {
    die1 = vsk::randomInt(1, 6);
    die2 = vsk::randomInt(1, 6);
    if (vsk::randomUnit() > 0.1f) {
      const bool attackerComputer = isComputerPlayed(attackerCountry);
      const bool defenderComputer = isComputerPlayed(d.countryId);
      if (attackerComputer && !defenderComputer) ++die1;
      if (defenderComputer && !attackerComputer) ++die2;
      die1 = std::min(die1, 6);
      die2 = std::min(die2, 6);
    }
  }

  // 9. The column; above 7 the defender is overrun.
  void findColumn() {
    column = odds.column;
    weaker = odds.weaker;
    if (odds.overrun) {
      overrun = true;
      log(L"Defender destroyed by overrun!");
      combatFlyText(text("destroyed_!_"), nullptr, d.x, d.y);
      result.setFlag(sCombatResultInfo::kDefenderDestroyed);
      reportDefenderLoss(defenderValue, true);
      const std::wstring line = textf("combatresult_land_battle_def_destroyed_by_overrun", odds.shownRatio);
      result.defenceDetails += line;
      attackerLines += line;
      defenderLines += line;
      removeDefender();
    }
  }

  // 10. The combat-results tables of the global rules.
  void readCombatResults() {
    const cConsts& crt = combatGlobalRules();
    p = lcr::defenderLosses(crt, column, die1);
    m = lcr::attackerLosses(crt, column, die2);
  }

  // 11. The defender's losses.
  void loseDefender() {
    if (!def) return;
    m = static_cast<float>(static_cast<double>(m) * std::min(def->effectiveness, 100) / 100.0);
    if (airDefender)
      loseAirDefender();
    else
      loseLandDefender();
  }

  // 12. Retreat or surrender of a beaten land defender.
  void retreatOrSurrender() {
    const cHex* target = map.isInside(plan.targetX, plan.targetY) ? map.getHex(plan.targetX, plan.targetY) : nullptr;
    if (!def || !landDefenderCase || weaker || !target || target->city || target->fortLevel != 0 ||
        def->getStrength() > 50 || def->type == unit_type::kMulberry)
      return;
    const cConsts& rules = rulesOf(*def);
    const float base = static_cast<float>(std::max(lcr::basicRetreatChance(rules) - def->getStrength(), 1));
    const float columnModifier = lcr::retreatColumnModifier(rules, column);
    const float terrainModifier = lcr::retreatTerrainModifier(rules, target->terrain);
    const int chance = vsk::truncateToInt(static_cast<double>(columnModifier) * base * terrainModifier);
    log(vsk::format("Retreat chance: Base=%.2f%% Modifiers: Column=%.2f Terrain=%.2f. CHANCE=%i%%", base,
                    columnModifier, terrainModifier, chance));
    if (vsk::randomInt(1, 100) >= chance) {
      log(text("retreat_check_failed._defender_stands_fast."));
    } else if (def->hasEnterableNeighbourHex()) {
      const std::wstring line = textf("combatresult_land_battle_def_retreats", d.name);
      log(line);
      attackerLines += line;
      defenderLines += line;
      result.defenceDetails += line;
      result.setFlag(sCombatResultInfo::kDefenderRetreated);
      const int dir = chooseRetreatDirection(plan, *def, map);
      int nx = 0, ny = 0;
      map.getNeighbourXY(def->hexX, def->hexY, dir, nx, ny);
      retreatTo(*def, map, nx, ny);
    } else {
      log(textf("retreat_check_passed,_but_retreat_impossible._%s_surrenders!", d.name));
      combatFlyText(text("surrendered_!_"), nullptr, d.x, d.y);
      // Said in words in the box and both reports, as a retreat is.
      const std::wstring line = textf("combatresult_land_battle_def_surrenders", d.name);
      attackerLines += line;
      defenderLines += line;
      result.defenceDetails += line;
      removeDefender();
      result.setFlag(sCombatResultInfo::kDefenderSurrendered);
    }
  }

  // 13-14. The attackers' losses: shared by combat value, or the overrun's.
  void loseAttackers() {
    if (landDefenderCase)
      shareAttackerLosses();
    else if (overrun)
      loseOverrunAttackers();
    else
      finishAttackerLosses();  // an air defender inflicts none
  }

  // 15. Losses in men and equipment.
  void countLossesInMen() {
    sComposition attackersAfter, defenderAfter, attackerLoss, defenderLoss;
    plan.collectCompositions(attackersAfter, defenderAfter);
    attackersAfter.minus(attackerLoss, attackersBefore);
    defenderAfter.minus(defenderLoss, defenderBefore);
    addCombatLosses(attackerCountry, d.countryId, defenderLoss);
    addCombatLosses(d.countryId, attackerCountry, attackerLoss);
    if (vsk::settings().showLossesInMen) {
      result.defenderText += text("combatresult_land_battle_detailed_losses") + formatComposition(defenderLoss, false);
      result.attackerText += text("combatresult_land_battle_detailed_losses") + formatComposition(attackerLoss, false);
    }
  }

  // 16. A combined attack marks its units.
  void markCombinedAttack() {
    if (attackerCount <= 1) return;
    if (def) def->wasAttacked = true;
    for (cJednostka* u : plan.attackers)
      if (u) u->attacked = true;
  }

  // 17. The reports.
  void keepReports() {
    log(L"===BATTLE END===");
    if (cUnitHost* host = unitHost()) host->clearUndo();
    log(L"===UNDO WYCZYSZCZONE===");
    attackerReport.country = attackerCountry;
    attackerReport.text = attackerLines;
    defenderReport.country = d.countryId;
    defenderReport.text = defenderLines;
    if (cUnitHost* host = unitHost()) {
      host->keepReport(attackerReport);
      host->keepReport(defenderReport);
    }
    log(L"===REPORTS ADDED===");
  }

 private:
  // The plan's defender goes before the unit is killed.
  void removeDefender() {
    plan.defender = nullptr;
    def->kill();
    def = nullptr;
  }

  sLandBattleRecord::Unit& defenderRecord() { return result.landBattle.defence.units.front(); }

  // The report's loss of the defender: what its combat value fell by, its
  // whole value when it is destroyed.
  void reportDefenderLoss(float lost, bool destroyed) {
    defenderRecord().lost = lost;
    defenderRecord().destroyed = destroyed;
    result.defenderLosses += lost;
    const std::wstring line = textf("combatresult_land_battle_losses_strength", d.name, lost);
    result.defenderText += line;
    result.defenderText += textf("combatresult_land_battle_strength_lost", lost);
    defenderLines += line;
    attackerLines += line;
  }

  // An air unit on the ground loses no strength: the table's loss only
  // decides whether it is destroyed.
  void loseAirDefender() {
    log(text("air_unit_defense_check"));
    bool destroyed = false;
    if (weaker) {
      log(text("attack_was_weaker_than_1:1!_no_effect!"));
    } else {
      const double fraction = static_cast<double>(p) * 0.25 / 100.0;
      destroyed = 0.25 - fraction < 0.1;
    }
    reportDefenderLoss(destroyed ? defenderRecord().value : 0.0f, destroyed);
    if (destroyed) {
      combatFlyText(text("destroyed_!_"), nullptr, d.x, d.y);
      removeDefender();
      result.setFlag(sCombatResultInfo::kDefenderDestroyed);
      const std::wstring line = text("combatresult_land_battle_def_destroyed");
      result.defenderText += line;
      defenderLines += line;
      attackerLines += line;
    }
  }

  void loseLandDefender() {
    landDefenderCase = true;
    const int points = def->getStrength();
    const int lostPoints = std::min(vsk::truncateToInt(static_cast<double>(points) * p / 100.0), points);
    lostValue = static_cast<float>(static_cast<double>(def->getMaxStrengthValue()) * lostPoints / 100.0);
    float fall = 0.0f;
    if (weaker) {
      log(text("attack_was_weaker_than_1:1,_losses_will_be_calculated_for_defender_but_won't_be_inflicted!"));
    } else {
      addLosses(attackerCountry, d.countryId, lostValue);
      combatFlyText(vsk::format("-%.1f", lostValue), def, d.x, d.y);
      const float before = def->getStrengthValue();
      def->addStrength(-lostPoints);
      fall = before - def->getStrengthValue();
    }
    const bool destroyed = def->getStrengthValue() < 0.1f;
    reportDefenderLoss(destroyed ? defenderRecord().value : fall, destroyed);
    if (destroyed) {
      log(text("defender_destroyed!"));
      result.setFlag(sCombatResultInfo::kDefenderDestroyed);
      combatFlyText(text("destroyed_!_"), nullptr, d.x, d.y);
      removeDefender();
      const std::wstring line = text("combatresult_land_battle_def_destroyed");
      result.defenderText += line;
      defenderLines += line;
      attackerLines += line;
    }
  }

  // The defender's lost value is shared by the land attackers by their
  // combat value.
  void shareAttackerLosses() {
    const float shared = static_cast<float>(static_cast<double>(m) * lostValue);
    if (totalValue > 0.0f) {
      for (cJednostka*& slot : plan.attackers) {
        if (!slot || !slot->isLand()) continue;
        const float value = slot->getStrengthValue();
        // No unit loses more than it has.
        const float share =
            std::min(static_cast<float>(static_cast<double>(value) / totalValue * shared), std::max(value, 0.0f));
        const float full = slot->getMaxStrengthValue();
        const int points = full > 0.0f ? std::clamp(vsk::truncateToInt(static_cast<double>(share) * 100.0 / full), 0,
                                                    std::max(slot->getStrength(), 0))
                                       : 0;
        addLosses(d.countryId, attackerCountry, share);
        log(vsk::format("%s losses %.2f strength", slot->name, share));
        loseAttacker(slot, points);
      }
    }
    finishAttackerLosses();
  }

  // Every land attacker loses the overrun's per cent of its full strength,
  // and no unit more than it has.
  void loseOverrunAttackers() {
    const int percentage = lcr::overrunLossesPercentage(rulesOf(*plan.getFirstAttacker()));
    for (cJednostka*& slot : plan.attackers) {
      if (!slot || !slot->isLand()) continue;
      const int points = std::clamp(percentage, 0, std::max(slot->getStrength(), 0));
      const float value = static_cast<float>(static_cast<double>(points) * slot->getMaxStrengthValue() / 100.0);
      addLosses(d.countryId, attackerCountry, value);
      log(textf("combatresult_land_battle_losses_strength", slot->name, value));
      loseAttacker(slot, points);
    }
    finishAttackerLosses();
  }

  // The attackers' losses in all: what each unit's combat value fell by.
  void finishAttackerLosses() {
    float lost = 0.0f;
    for (const sLandBattleRecord::Unit& u : result.landBattle.attack.units) lost += u.lost;
    result.attackerLosses += lost;
    result.attackerText += textf("combatresult_land_battle_strength_lost", lost);
  }

  // An attacker loses `points`: the report's line of the fall of its combat
  // value (its whole value when it is destroyed, below 0.1), the floating
  // text, and the unit's death.
  void loseAttacker(cJednostka*& slot, int points) {
    cJednostka* u = slot;
    const sUnitCopy c = copyOf(*u);
    sLandBattleRecord::Unit* record = nullptr;
    for (sLandBattleRecord::Unit& r : result.landBattle.attack.units)
      if (r.id == u->id && r.kind == u->kind) record = &r;
    const float before = u->getStrengthValue();
    u->addStrength(-points);
    const bool destroyed = u->getStrengthValue() < 0.1f;
    const float fall = destroyed ? before : before - u->getStrengthValue();
    if (record) {
      record->lost = fall;
      record->destroyed = destroyed;
    }
    // Each attacker's own loss stands in the box too, above the side's total.
    const std::wstring line = textf("combatresult_land_battle_losses_strength", c.name, fall);
    result.attackerText += line;
    attackerLines += line;
    defenderLines += line;
    combatFlyText(vsk::format("-%.1f", fall), u, c.x, c.y);
    if (destroyed) {
      const std::wstring line2 = textf("combatresult_land_battle_unit_destroyed", c.name);
      result.attackerText += line2;
      defenderLines += line2;
      attackerLines += line2;
      log(text("attacker_destroyed!"));
      combatFlyText(text("destroyed_!_"), nullptr, c.x, c.y);
      killUnit(slot);
      result.setFlag(sCombatResultInfo::kAttackerDestroyed);
    }
  }

  sAttackPlan& plan;
  sCombatResultInfo& result;
  cJednostka* def;  // null once the defender is gone
  cMap& map;
  const sUnitCopy d;
  const bool airDefender;
  sReport attackerReport, defenderReport;
  std::wstring attackerLines, defenderLines;
  int attackerCountry = -1;
  int attackerCount = 0;
  sComposition attackersBefore, defenderBefore;
  // The attackers' total value, the odds and the support reported beside them.
  float totalValue = 0.0f;
  sAttackOdds odds;
  float bonus = 0.0f, defenderValue = 0.0f;
  // The dice and the tables' losses.
  int die1 = 0, die2 = 0;
  int column = 0;
  bool weaker = false;
  bool overrun = false;
  float p = 0.0f, m = 0.0f;
  // A land defender's losses, inflicted or not.
  bool landDefenderCase = false;
  float lostValue = 0.0f;  // W, the defender's lost value
};

}  // namespace

bool sAttackPlan::resolveLandBattle(sCombatResultInfo& result) {
  // On the worker the battle is one action (its waits set the lock aside).
  // 1-2. Earlier texts first; the hexes of the battle explode.
  if (cUnitHost* host = unitHost()) host->waitForFlyingTexts(false);
  cJednostka* def = getDefendingUnit();
  cMap* map = currentMap();
  if (!def || !map) {
    waitIfAdded();
    return false;
  }
  if (map->isInside(def->hexX, def->hexY)) map->getHex(def->hexX, def->hexY)->startCombatEffect(kDefenderEffect);
  for (const cJednostka* a : attackers)
    if (a && map->isInside(a->hexX, a->hexY)) map->getHex(a->hexX, a->hexY)->startCombatEffect(kAttackerEffect);

  cLandBattleProbe* probe = unitHost() ? unitHost()->landBattleProbe : nullptr;
  if (probe && countAttackers() > 0) probe->battleBegins(*this);
  cLandBattle battle(*this, result, def, *map);
  battle.openReports();
  battle.gainExperience();
  if (!battle.payActionPoints()) {
    waitIfAdded();
    return false;
  }
  const std::wstring attackerList = battle.listAttackers();
  battle.weighSides();
  battle.writeFactors(attackerList);
  battle.rollDice();
  battle.findColumn();
  battle.readCombatResults();
  battle.loseDefender();
  battle.retreatOrSurrender();
  battle.loseAttackers();
  battle.countLossesInMen();
  battle.markCombinedAttack();
  battle.keepReports();
  if (probe) probe->battleEnded(*this, result);
  waitIfAdded();
  return true;
}
