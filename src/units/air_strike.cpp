// Air strikes on a hex: the interception, the strike on the unit standing
// there (a land unit answers through its slot 5), the strategic bombardment
// of a city, the strike on a port or a sea zone, the nuclear strike on a
// city, and the interceptor of a reconnaissance.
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
#include "units/unit_host.h"
#include "world/hex_geometry.h"
#include "framework/sounds.h"
#include "platform/presentation.h"
#include "rules/consts.h"
#include "units/air_common.h"
#include "units/air_rules.h"
#include "units/combat_result.h"
#include "units/land_common.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/world_host.h"

using air_common::countryName;
using air_common::text;
using land_common::rulesOf;

namespace {

constexpr const char* kAppearanceAirStrike = "air strike";
constexpr float kStrikeTextDelayStep = 600.0f;
constexpr int kReportAirStrike = 8;
constexpr int kReportCityBombedAttacker = 12;
constexpr int kReportCityBombedDefender = 13;

int truncD(double v) { return vsk::truncateToInt(v); }

void strikeFlyText(std::wstring_view text, int column, int row, float delay) {
  air_common::flyText(kAppearanceAirStrike, text, nullptr, column, row, delay);
}

cRelations* strikeRelations() {
  cWorldHost* host = worldHost();
  return host ? &host->getRelations() : nullptr;
}

bool validStrikePair(int a, int b) {
  const cRelations* r = strikeRelations();
  return r && a >= 1 && b >= 1 && a <= r->count() && b <= r->count();
}

void addStrikeLosses(int by, int to, float amount) {
  if (validStrikePair(by, to)) strikeRelations()->addLosses(by, to, amount);
}

int strikeNavyTechnology(int countryId) {
  const cCountry* c = countryById(countryId);
  return c ? c->techLevel[kTechNavy] : 0;
}

sWezelGrafuMorz* seaNode(int id) {
  cUnitHost* host = unitHost();
  cSeaGraph* graph = host ? host->getSeaGraph() : nullptr;
  return graph && graph->isValidId(id) ? &graph->node(id) : nullptr;
}

float strikerStanding(cUnit& attacker) { return air_common::standing(attacker); }

// How the attacker ends a strike: its side's heading line says what the whole
// strike cost it (the unit's fire, the city's flak and the ships in a port
// each take their part, which the details name), and its details close with
// what it has left.
void closeStrikeForAttacker(sCombatResultInfo& result, const std::wstring& typeName, const std::wstring& name,
                            int countryId, bool ship, float before, float left) {
  result.attackerText += air_common::lossLine(name, countryId, std::max(0.0f, before - left), ship);
  if (result.flag(sCombatResultInfo::kAttackerDestroyed)) result.attackerText += text("report_unit_killed") + L"\n";
  result.attackDetails +=
      vsk::format(text("report_strike_attacker_left"), typeName, name, static_cast<double>(left)) + L"\n";
}

// What the strike did to both sides, as the box heads them: the attacker's
// loss, then the target's. Each report of a strike on a unit gives it under
// its heading, before the side's own details.
std::wstring strikeOutcome(const sCombatResultInfo& result) {
  return result.attackerText + result.defenderText + L"\n";
}

std::wstring strikeReportHeader(const cUnit& attacker, const cUnit& defender, int tx, int ty) {
  return vsk::format("\n%s (%s) bombed %s (%s) on hex (%d, %d)\n\n", attacker.name, countryName(attacker.countryId),
                     defender.name, countryName(defender.countryId), tx, ty);
}

}  // namespace

// ---------------------------------------------------------------------------
// A land unit attacked from the air (slot 5)

namespace {

// One strike on a land unit, by an air unit or a ship: the strike's
// factors, the dice and the losses of both sides, then the lines of the
// result they leave.
class cLandUnitStrike {
 public:
  cLandUnitStrike(cJednostkaLadowa& unit, sCombatResultInfo& result, cUnit& attacker, const cHex& target)
      : unit(unit),
        result(result),
        attacker(attacker),
        target(target),
        airA(dynamic_cast<cJednostkaLotnicza*>(&attacker)),
        shipA(dynamic_cast<cJednostkaMorska*>(&attacker)),
        aCountry(attacker.countryId),
        dCountry(unit.countryId),
        aRules(rulesOf(attacker)),
        dRules(rulesOf(unit)),
        global(air_common::globalRules()) {}

  // The strength of the striker, its level and supply; the target's
  // terrain, weather, city, fort and trenches; logged, then their product.
  void weighStrike() {
    float f = 0;
    int levelIndex = 0, supply = 0;
    if (airA) {
      const int full = air_rules::maxStrength(aRules, unit_type::kTacticalBomber);
      f = full > 0 ? static_cast<float>(airA->strength) / static_cast<float>(full) : 0.0f;
      levelIndex = airA->level - 1;
      supply = airA->supplyLevel;
    } else if (shipA) {
      f = shipA->maxHp > 0 ? static_cast<float>(shipA->hp) / static_cast<float>(shipA->maxHp) : 0.0f;
      levelIndex = strikeNavyTechnology(aCountry) - 1;
      supply = 30;
    }
    strengthF = 100.0f * f;
    levelF = static_cast<float>(air_rules::strikeLevelFactor(aRules, levelIndex));
    supplyF = static_cast<float>(air_rules::strikeSupplyFactor(aRules, supply));
    terrainF = static_cast<float>(air_rules::strikeTerrainFactor(dRules, target.terrain));
    weatherF = static_cast<float>(air_rules::strikeWeatherFactor(dRules, target.weather));
    cityF = target.city ? static_cast<float>(air_rules::strikeCityFactor(dRules)) : 100.0f;
    fortF = 100.0f - static_cast<float>(target.fortLevel) * static_cast<float>(air_rules::strikeFortPenalty(dRules));
    if (fortF <= 0.0f) {
      // A fort beyond what the rules allow: logged, and the strike goes on
      // against a fort factor of 0.
      vsk::logFormat(text("error:_fort_in_hex_(%i,%i)_is_%i_which_exceeds_max._allowed_value!"), target.x, target.y,
                     static_cast<int>(target.fortLevel));
      fortF = 0.0f;
    }
    enforcementF = 100.0f - air_rules::trenchBonusMultiplier(dRules) * static_cast<float>(unit.trenchBonusMultiplier);
    vsk::logFormat(
      "Modifiers: Strength(%.1f) Level(%.0f) Supply(%.0f) Terrain(%.0f) Weather(%.0f) City(%.0f) Fort(%.0f) Enforcement(%.0f)",
      static_cast<double>(strengthF), static_cast<double>(levelF), static_cast<double>(supplyF),
      static_cast<double>(terrainF), static_cast<double>(weatherF), static_cast<double>(cityF),
      static_cast<double>(fortF), static_cast<double>(enforcementF));
    e = strengthF * levelF / 100.0f * supplyF / 100.0f * terrainF / 100.0f * weatherF / 100.0f * cityF / 100.0f *
        fortF / 100.0f * enforcementF / 100.0f;
    if (e < 1.0f) e = 1.0f;
    vsk::logFormat("Attack effectiveness = %.1f", static_cast<double>(e));
  }

  // The dice, the attacker's first; the defender's loss in value, by its
  // level and never below the rules' minimum strength.
  void rollDefenderLoss() {
    dieA = vsk::randomInt(1, 6);
    dieB = vsk::randomInt(1, 6);
    q = air_rules::strikeDefenderLoss(global, dieB) * e / 100.0f;
    if (airA && airA->rollDoubleDamageToLandUnit()) q *= 2.0f;
    if (unit.type != unit_type::kMulberry)
      m = unit.isCorps() ? air_rules::strikeLevelModifierLarge(global, unit.level)
                         : air_rules::strikeLevelModifierSmall(global, unit.level);
    q = q + q * static_cast<float>(m) / 100.0f;

    const int minimum = air_rules::minimumStrengthAfterStrike(dRules);
    maxValue = unit.getMaxStrengthValue();
    const int p = maxValue > 0.0f ? truncD((unit.getStrengthValue() - q) * 100.0f / maxValue) : 0;
    if (unit.strength <= minimum)
      q = 0.0f;
    else if (p < minimum)
      q = maxValue * static_cast<float>(unit.strength - minimum) / 100.0f;
    addStrikeLosses(aCountry, dCountry, q);
    vsk::logFormat("Obronca: D6=%i Straty=%.2f", dieB, static_cast<double>(q));
  }

  // The column of the defender's level less its weakness: the attacker's
  // loss, and the defender's effectiveness and trenches.
  void rollAttackerLoss() {
    const int penalty = (100 - unit.strength) / 20;
    const int column = std::clamp(unit.level - penalty, 1, 5);
    vsk::logFormat("Wyznaczenie kolumny. Poziom obroncy(%i)-Kara(%i) = KOLUMNA %i", unit.level, penalty, column);

    x = air_rules::strikeAttackerLoss(global, column, dieA);
    if (airA && airA->rollAvoidAirCombatDamage()) x = 0;
    if (airA) x = air_common::lossWithin(x, airA->strength);
    else if (shipA) x = air_common::lossWithin(x, shipA->hp);
    vsk::logFormat(L"Atakujacy: D6=%i, stracone pkty si\u0142y = %i", dieA, x);

    const float effectLoss = static_cast<float>(air_rules::strikeEffectivenessLoss(aRules, column, dieB));
    if (airA)
      unit.airStrikeEffect += effectLoss;
    else
      unit.shoreBombardmentEffect += effectLoss;
    unit.trenchBonusMultiplier = std::max(0, unit.trenchBonusMultiplier + air_rules::fortsOrDigModifier(aRules));
    unit.updateEffectiveness();
  }

  void hitAttacker() {
    bool attackerDead = false;
    if (airA) {
      airA->addStrength(-x);
      attackerDead = airA->getStrengthValue() < 0.1f;
    } else if (shipA) {
      shipA->addHP(-x);
      attackerDead = shipA->hp < 1;
    }
    if (attackerDead) result.setFlag(sCombatResultInfo::kAttackerDestroyed);
    result.attackerLosses += static_cast<float>(x);
    addStrikeLosses(dCountry, aCountry, static_cast<float>(x));
    // The loss itself (and the attacker's end) is its side's heading line,
    // which sums the unit's fire with the city's flak and the ships' fire.
    result.attackDetails += vsk::format(text("report_bombardment_land_unit_attacker"), attacker.getTypeName(),
                                        attacker.name) +
                            L"\n";
    result.attackDetails += vsk::format(text("report_bombardment_land_unit_attacker_parameters"),
                                        static_cast<double>(strengthF), static_cast<double>(levelF),
                                        static_cast<double>(supplyF));
    result.attackDetails += L"\n\n";
  }

  void hitDefender() {
    lost = maxValue > 0.0f ? truncD(q * 100.0f / maxValue) : 0;
    valueBefore = unit.getStrengthValue();
    unit.addStrength(-lost);
    result.defenceDetails +=
        vsk::format(text("report_bombardment_land_unit"), unit.getTypeName(), unit.name, countryName(dCountry)) + L"\n";
    result.defenceDetails += vsk::format(text("report_bombardment_land_unit_parameters"), static_cast<double>(terrainF),
                                         static_cast<double>(cityF), static_cast<double>(fortF),
                                         static_cast<double>(weatherF), static_cast<double>(enforcementF),
                                         static_cast<double>(static_cast<float>(m) / 100.0f));
  }

  // Losses in men and equipment, against the compositions before the
  // strike.
  void countLossesInMen(const sComposition& defenderBefore, const sComposition& attackerBefore) {
    sComposition defenderLoss, attackerLoss;
    unit.getComposition().minus(defenderLoss, defenderBefore);
    if (airA) airA->getComposition().minus(attackerLoss, attackerBefore);
    if (validStrikePair(aCountry, dCountry)) {
      strikeRelations()->addCombatLosses(aCountry, dCountry, defenderLoss);
      strikeRelations()->addCombatLosses(dCountry, aCountry, attackerLoss);
    }
    if (!defenderLoss.isEmpty())
      result.defenceDetails += L"\nDetailed losses:\n" + formatComposition(defenderLoss, false) + L"\n";
    if (!attackerLoss.isEmpty())
      result.attackDetails += L"\nDetailed losses:\n" + formatComposition(attackerLoss, false) + L"\n";
  }

  // The defender's closing lines (a unit destroyed is killed: nothing of it
  // is read after), then, for a strike on the unit alone, the attacker's
  // closing line and the two reports.
  void close(float standingBefore) {
    const int tx = target.x, ty = target.y;
    const std::wstring header = strikeReportHeader(attacker, unit, tx, ty);
    const std::wstring attackerType = attacker.getTypeName();
    // The loss said is the fall of the unit's combat value (whole points of
    // strength), not the roll's figure before it was taken in points.
    const bool killed = unit.getStrengthValue() < 0.1f;
    std::wstring defenderLine =
        air_common::lossLine(unit, killed ? valueBefore : valueBefore - unit.getStrengthValue());
    if (killed) {
      defenderLine += text("report_unit_killed") + L"\n";
      vsk::logFormat("ERROR: land unit %s (ID=%d owned by %s) killed in air strike from unit %s (ID=%d owned by %s)",
                     unit.name, unit.id, countryName(dCountry), attacker.name, attacker.id, countryName(aCountry));
      result.setFlag(sCombatResultInfo::kDefenderDestroyed);
      unit.kill();  // this unit is gone: nothing of it is read below
      vsk::logLine(L"Defender killed");
    }
    result.defenceDetails += L"\n\n";
    result.defenderLosses += static_cast<float>(lost);
    result.defenderText += defenderLine;
    if (!result.hexStrikeUnderway) {
      // The whole strike: the attacker's closing lines and the reports.
      closeStrikeForAttacker(result, attackerType, attacker.name, aCountry, shipA != nullptr, standingBefore,
                             strikerStanding(attacker));
      const std::wstring outcome = strikeOutcome(result);
      air_common::addReport(kReportAirStrike, aCountry, header + outcome + result.attackDetails, tx, ty, 1);
      air_common::addReport(kReportAirStrike, dCountry, header + outcome + result.defenceDetails, tx, ty, 1);
    }
  }

 private:
  cJednostkaLadowa& unit;
  sCombatResultInfo& result;
  cUnit& attacker;
  const cHex& target;
  cJednostkaLotnicza* const airA;
  cJednostkaMorska* const shipA;
  const int aCountry;
  const int dCountry;
  const cConsts& aRules;
  const cConsts& dRules;
  const cConsts& global;
  // The factors (per cent) and the attack's effectiveness.
  float strengthF = 0.0f, levelF = 0.0f, supplyF = 0.0f, terrainF = 0.0f, weatherF = 0.0f, cityF = 0.0f, fortF = 0.0f,
        enforcementF = 0.0f;
  float e = 0.0f;
  // The dice, the defender's loss in value (q) and in points (lost), its
  // level modifier (m), the attacker's loss in points (x).
  int dieA = 0, dieB = 0;
  float q = 0.0f;
  int m = 0;
  float maxValue = 0.0f;
  float valueBefore = 0.0f;  // the defender's combat value before its loss
  int lost = 0;
  int x = 0;
};

}  // namespace

void cJednostkaLadowa::receiveAttack(sCombatResultInfo* result, cUnit* attacker, cHex* target) {
  cMap* map = currentMap();
  if (!result || !attacker) return;
  if (!target && map && map->isInside(hexX, hexY)) target = map->getHex(hexX, hexY);
  if (!target) return;
  const air_common::StrikeWatch watch(*attacker, target->x, target->y, *result);
  auto* airA = dynamic_cast<cJednostkaLotnicza*>(attacker);
  const sComposition defenderBefore = getComposition();
  const sComposition attackerBefore = airA ? airA->getComposition() : sComposition{};
  vsk::logFormat("%s is bombed by %s", name, attacker->name);

  const float standingBefore = strikerStanding(*attacker);
  if (airA) result->kind = sCombatResultInfo::kAirStrikeLand;
  result->attackerCountry = attacker->countryId;
  result->defenderCountry = countryId;
  // The sides by country: an interceptor of an ally may have fought on the
  // defending side already, and each line names its own unit.
  result->attackerUnits = air_common::attackingSide(attacker->countryId);
  result->defenderUnits = air_common::defendingSide(countryId);

  cLandUnitStrike strike(*this, *result, *attacker, *target);
  strike.weighStrike();
  strike.rollDefenderLoss();
  strike.rollAttackerLoss();
  strike.hitAttacker();
  strike.hitDefender();
  strike.countLossesInMen(defenderBefore, attackerBefore);
  strike.close(standingBefore);
  vsk::logLine(L"Bombowanie skonczone");
}

// ---------------------------------------------------------------------------
// The strike on a hex

namespace {

// One strike on a hex, in the steps it takes: the interception, the strike on
// the unit standing there, the strategic bombardment of the city, the strike
// on the port or on the sea zone, and the close. What the attacker is and
// where it stands is taken at the start: once removed it is never read.
class cHexStrike {
 public:
  cHexStrike(cHex& hex, sCombatResultInfo& result, cUnit& attacker)
      : hex_(hex),
        result_(result),
        attacker_(attacker),
        air_(dynamic_cast<cJednostkaLotnicza*>(&attacker)),
        ship_(dynamic_cast<cJednostkaMorska*>(&attacker)),
        ux_(attacker.hexX),
        uy_(attacker.hexY),
        uType_(attacker.type),
        uCountry_(attacker.countryId),
        uTypeName_(attacker.getTypeName()),
        uName_(attacker.name) {}

  void run();

 private:
  cUnit* findInterceptor();
  bool intercepted(cUnit* interceptor);
  void strikeHits();
  void strikeUnit();
  void strategicBombardment();
  void portStrike();
  void seaZoneStrike();
  void close();
  void removeAttacker(const wchar_t* line);
  void fly(std::wstring_view text, int column, int row, float step);

  cHex& hex_;
  sCombatResultInfo& result_;
  cUnit& attacker_;
  cJednostkaLotnicza* const air_;
  cJednostkaMorska* const ship_;
  const int ux_, uy_, uType_, uCountry_;
  const std::wstring uTypeName_, uName_;
  float standingPastInterception_ = 0;  // what the strike itself starts from
  int defenderCountry_ = 0;
  float delay_ = 0;
  bool attackerGone_ = false;
  // A land unit struck leaves the air-strike reports to the close, so that
  // they hold the city's and the port's part too.
  std::wstring reportHeader_;
  int reportDefender_ = 0;
};

// Floats a text at the running delay, which then grows by step.
void cHexStrike::fly(std::wstring_view text, int column, int row, float step) {
  strikeFlyText(text, column, row, delay_);
  delay_ += step;
}

// A carrier lost in the strike sinks as in a sea battle: it leaves its fleet,
// and what it carries goes down with it.
void cHexStrike::removeAttacker(const wchar_t* line) {
  vsk::logLine(line);
  attackerGone_ = true;
  if (ship_)
    ship_->kill(true);
  else
    attacker_.kill();
}

// The defender's country and its interceptor: on land the country of the unit
// on the hex or the hex's controller, at sea the sea zone's choice.
cUnit* cHexStrike::findInterceptor() {
  if (hex_.isLand()) {
    defenderCountry_ = hex_.unit ? hex_.unit->countryId : hex_.controller;
    if (const cCountry* dc = countryById(defenderCountry_)) return dc->findInterceptor(hex_.x, hex_.y);
  } else if (sWezelGrafuMorz* node = seaNode(hex_.seaNodeId)) {
    return node->findInterceptor(attacker_.countryId);
  }
  return nullptr;
}

// The interception: true when it stopped the strike.
bool cHexStrike::intercepted(cUnit* interceptor) {
  if (!interceptor || !attacker_.tryToIntercept(interceptor, &result_)) return false;
  hex_.startCombatEffect(3);
  fly(text("air_strike_intercepted"), hex_.x, hex_.y, kStrikeTextDelayStep);
  if (result_.flag(sCombatResultInfo::kAttackerDestroyed)) {
    vsk::logLine(L"Przechwycenie przy bombowaniu heksa udane, ataker zabijany");
  } else if (air_) {
    air_->addActionPoints(-1);
  } else if (ship_) {
    ship_->airstrikeDone = true;
  }
  return true;
}

// A strike that got through: the attacker's experience, sound and action, and
// the record's kind and sides.
void cHexStrike::strikeHits() {
  hex_.startCombatEffect(0);
  attacker_.addExperience(truncD(air_rules::experienceAirStrike(rulesOf(attacker_))));
  if (attacker_.isVisible())
    vsk::presentation().playSound(uType_ == unit_type::kStrategicBomber || uType_ == unit_type::kCarrier
                                      ? vsk::kSoundStrategicBombardment
                                      : vsk::kSoundAirStrike);
  if (air_) {
    air_->addActionPoints(-1);
    result_.kind = hex_.isLand() ? sCombatResultInfo::kAirStrikeLand : sCombatResultInfo::kAirStrikeSeaZone;
  } else {
    if (ship_) ship_->airstrikeDone = true;
    result_.kind = hex_.isLand() ? sCombatResultInfo::kCarrierStrikeLand : sCombatResultInfo::kCarrierStrikeSeaZone;
  }
  result_.attackerCountry = attacker_.countryId;
  result_.defenderCountry = defenderCountry_;
  // The unit, the city and the port struck leave the attacker's closing
  // lines (and a struck land unit its reports) to the close.
  result_.hexStrikeUnderway = true;
  // The sides head the box as a strike on a unit heads it (which names them
  // again); a strike on a port or a sea zone has no unit to do it.
  result_.attackerUnits = air_common::attackingSide(attacker_.countryId);
  if (defenderCountry_ > 0) result_.defenderUnits = air_common::defendingSide(defenderCountry_);
}

// The strike on the unit standing on a land hex.
void cHexStrike::strikeUnit() {
  if (!hex_.unit) {
    result_.defenceDetails += text("report_bombardment_no_unit") + L"\n";
    return;
  }
  cUnit* d = hex_.unit;
  d->visibility = std::max(d->visibility, 3);
  if (cCountry* viewer = countryById(attacker_.countryId)) viewer->temporarilyVisibleUnits.emplace(d, 3);
  result_.defenceDetails += text("report_bombardment_affected_unit") + L"\n";
  auto* dj = dynamic_cast<cJednostka*>(d);
  const int effBefore = dj ? dj->effectiveness : 0;
  const float valueBefore = dj ? dj->getStrengthValue() : 0.0f;
  if (dynamic_cast<cJednostkaLadowa*>(d)) {
    reportHeader_ = strikeReportHeader(attacker_, *d, hex_.x, hex_.y);
    reportDefender_ = d->countryId;
  }
  d->receiveAttack(&result_, &attacker_, &hex_);
  if (result_.flag(sCombatResultInfo::kAttackerDestroyed))
    removeAttacker(L"Attacker zabity podczas nalotu na hex (jednostke na heksie)");
  if (result_.flag(sCombatResultInfo::kDefenderDestroyed)) {
    strikeFlyText(text("destroyed_!_"), hex_.x, hex_.y, delay_);
    delay_ *= 2.0f;
  } else if (dj) {
    if (dj->effectiveness != effBefore)
      fly(vsk::format("%i%%", dj->effectiveness - effBefore), hex_.x, hex_.y, kStrikeTextDelayStep);
    if (dj->getStrengthValue() != valueBefore)
      fly(vsk::format("%.1f", static_cast<double>(dj->getStrengthValue() - valueBefore)), hex_.x, hex_.y,
          kStrikeTextDelayStep);
  }
}

// A strategic bomber that got through bombs the city on the hex.
void cHexStrike::strategicBombardment() {
  cCity* city = hex_.city;
  if (!city) {
    result_.defenceDetails += text("report_bombardment_no_city") + L"\n";
    return;
  }
  result_.defenceDetails += text("report_bombardment_affected_city") + L"\n";
  const float before = city->productionPoints;
  city->strategicBombardment(&result_, &attacker_, &hex_);
  if (result_.flag(sCombatResultInfo::kAttackerDestroyed)) {
    fly(text("destroyed_!_"), ux_, uy_, kStrikeTextDelayStep);
    removeAttacker(L"Attacker zabity podczas nalotu na hex (miasto na heksie)");
  }
  if (city->productionPoints != before)
    fly(vsk::shownPoints(static_cast<double>(city->productionPoints - before)) + L" PP", hex_.x, hex_.y,
        kStrikeTextDelayStep);
}

// The strike on the port of a coastal city. Only a city's hex says it has
// no port: a field army's hex was never one.
void cHexStrike::portStrike() {
  if (!(hex_.city && hex_.city->isPort() && hex_.seaNodeMarker != 0)) {
    if (hex_.city) result_.defenceDetails += text("report_bombardment_no_port") + L"\n";
    return;
  }
  result_.defenceDetails += text("report_bombardment_port_affected") + L"\n";
  sWezelGrafuMorz* node = seaNode(hex_.seaNodeMarker);
  if (!node || !node->isPort()) return;
  const int before = node->sizeCurrent;
  node->bombard(&result_, &attacker_, &hex_);
  if (node->sizeCurrent != before)
    fly(vsk::format("%.1f ", static_cast<double>(node->sizeCurrent - before)) + text("port_size"), hex_.x, hex_.y,
        kStrikeTextDelayStep);
  if (result_.flag(sCombatResultInfo::kAttackerDestroyed)) {
    strikeFlyText(text("destroyed_!_"), ux_, uy_, delay_);
    removeAttacker(L"Attacker zabity podczas nalotu na hex (port na heksie)");
  }
}

// The strike on the sea zone of a sea hex.
void cHexStrike::seaZoneStrike() {
  result_.defenceDetails += text("report_bombardment_sea_zone_affected") + L"\n";
  sWezelGrafuMorz* node = seaNode(hex_.seaNodeId);
  if (!node || !node->isSeaZone()) return;
  node->bombard(&result_, &attacker_, &hex_);
  if (result_.flag(sCombatResultInfo::kAttackerDestroyed))
    removeAttacker(L"Attacker zabity podczas nalotu na hex (sea zone na heksie)");
}

// The attacker's closing line, and the reports a struck land unit left to the
// end.
void cHexStrike::close() {
  const bool attackerLost = attackerGone_ || result_.flag(sCombatResultInfo::kAttackerDestroyed);
  closeStrikeForAttacker(result_, uTypeName_, uName_, uCountry_, ship_ != nullptr, standingPastInterception_,
                         attackerLost ? 0.0f : strikerStanding(attacker_));
  if (!result_.hexStrikeUnderway) return;
  result_.hexStrikeUnderway = false;
  if (reportHeader_.empty()) return;
  const std::wstring outcome = strikeOutcome(result_);
  air_common::addReport(kReportAirStrike, uCountry_, reportHeader_ + outcome + result_.attackDetails, hex_.x, hex_.y,
                        1);
  air_common::addReport(kReportAirStrike, reportDefender_, reportHeader_ + outcome + result_.defenceDetails, hex_.x,
                        hex_.y, 1);
}

void cHexStrike::run() {
  air_common::waitForTexts();
  // Inside the strike's action on the worker (its waits for the texts set
  // the lock aside).
  cUnit* interceptor = findInterceptor();
  strikeFlyText(text("air_strike"), hex_.x, hex_.y, 0);
  delay_ = kStrikeTextDelayStep;
  if (intercepted(interceptor)) {
    air_common::waitForTextsIfAdded();
    return;
  }
  // An interception that failed told its own loss in its line.
  standingPastInterception_ = strikerStanding(attacker_);
  const air_common::StrikeWatch watch(attacker_, hex_.x, hex_.y, result_);
  strikeHits();
  if (hex_.isLand()) {
    strikeUnit();
    if (!attackerGone_ && uType_ == unit_type::kStrategicBomber) strategicBombardment();
    if (!attackerGone_) portStrike();
  } else {
    seaZoneStrike();
  }
  close();
  air_common::waitForTextsIfAdded();
}

}  // namespace

void cHex::airStrike(sCombatResultInfo* result, cUnit* attacker) {
  if (!result || !attacker) return;
  cHexStrike(*this, *result, *attacker).run();
}

// ---------------------------------------------------------------------------
// Cities

void cCity::strategicBombardment(sCombatResultInfo* result, cUnit* attacker, cHex* hex) {
  if (!result || !attacker || !hex) return;
  const air_common::StrikeWatch watch(*attacker, hex->x, hex->y, *result);
  auto* airU = dynamic_cast<cJednostkaLotnicza*>(attacker);
  auto* shipU = dynamic_cast<cJednostkaMorska*>(attacker);
  const int b = attacker->countryId;
  const int c = hex->controller;
  const cCountry* controllerCountry = countryById(c);
  const cConsts& bRules = rulesOf(*attacker);

  float f = 0;
  int level = 0;
  if (airU) {
    const int full = air_rules::maxStrength(bRules, unit_type::kStrategicBomber);
    f = full > 0 ? static_cast<float>(airU->strength) / static_cast<float>(full) : 0.0f;
    level = airU->level;
  } else if (shipU) {
    f = shipU->maxHp > 0 ? static_cast<float>(shipU->hp) / static_cast<float>(shipU->maxHp) : 0.0f;
    level = strikeNavyTechnology(b);
  }
  attacker->addExperience(truncD(air_rules::experienceStrategicBombing(bRules)));
  const float power = static_cast<float>(air_rules::bomberModifier(bRules, level)) * (f * 100.0f) / 100.0f;

  const int d1 = vsk::randomInt(1, 6);
  int loss = truncD(static_cast<float>(air_rules::strengthLostPercentage(bRules, d1)) * power / 100.0f);
  if (productionPoints < static_cast<float>(loss)) loss = truncD(productionPoints);

  // A city without a controller has no air cover and no artillery.
  const float n = controllerCountry ? controllerCountry->getAirSuperiorityRatio(hex->x, hex->y) : -1.0f;
  const int shift = air_rules::superiorityShift(n);
  const int artillery = controllerCountry ? controllerCountry->techLevel[kTechArtillery] : 0;
  const int column = std::clamp(shift + level - artillery, -4, 4);
  const int d2 = vsk::randomInt(1, 6);
  int bomberLoss = air_rules::airCombatAttackerLoss(bRules, column, d2);
  if (airU) bomberLoss = air_common::lossWithin(bomberLoss, airU->strength);
  else if (shipU) bomberLoss = air_common::lossWithin(bomberLoss, shipU->hp);

  const std::wstring typeName = attacker->getTypeName();
  result->attackDetails +=
      vsk::format(text("report_bombardment_city_attacker"), name, typeName, attacker->name);
  result->defenceDetails += vsk::format(text("report_bombardment_city"), name, countryName(c),
                                        static_cast<double>(productionPoints - static_cast<float>(loss))) +
                            L"\n";
  productionPointsLostToBombing = vsk::saturateToInt(static_cast<long long>(productionPointsLostToBombing) + loss);
  productionPoints -= static_cast<float>(loss);
  if (loss > 0) result->setFlag(sCombatResultInfo::kCityHit);
  result->defenderText += vsk::format(text("report_city_loses_pp"), name, countryName(c), loss) + L"\n";
  const float bomberBefore = air_common::standing(*attacker);

  bool destroyed = false;
  if (airU) {
    airU->addStrength(-bomberLoss);
    destroyed = airU->strength <= 0;
  } else if (shipU) {
    shipU->addHP(-bomberLoss);
    destroyed = shipU->hp <= 0;
  }
  if (destroyed) result->setFlag(sCombatResultInfo::kAttackerDestroyed);
  result->attackerLosses += static_cast<float>(bomberLoss);
  result->attackDetails += L"\n";
  result->kind = sCombatResultInfo::kAirStrikeLand;
  result->defenderCountry = c;
  result->attackerCountry = b;
  if (!result->hexStrikeUnderway) {
    // A city bombed on its own: the box is headed by both sides, and the
    // bomber's loss heads its side.
    result->attackerUnits = air_common::attackingSide(b);
    if (c > 0) result->defenderUnits = air_common::defendingSide(c);
    closeStrikeForAttacker(*result, typeName, attacker->name, b, shipU != nullptr, bomberBefore,
                           air_common::standing(*attacker));
  }

  // Both reports give the bomber's loss to the flak beside the city's.
  std::wstring bomberLine = L"\n" + air_common::lossLine(*attacker, bomberBefore - air_common::standing(*attacker));
  if (destroyed) bomberLine += text("report_unit_killed") + L"\n";
  if (c != 0)
    air_common::addReport(kReportCityBombedDefender, c,
                          vsk::format(text("report_city_bombed_defender"), name, x, y, attacker->name,
                                      countryName(b), loss) +
                              bomberLine,
                          x, y);
  air_common::addReport(kReportCityBombedAttacker, b,
                        vsk::format(text("report_city_bombed_attacker"), name, x, y, countryName(c),
                                    attacker->name, loss) +
                            bomberLine,
                        x, y);
}

void cCity::nuclearHit(sCombatResultInfo* result) {
  if (!result) return;
  const cCountry* a = countryById(result->attackerCountry);
  const cConsts& rules = a ? a->rules : air_common::globalRules();
  int loss = truncD(static_cast<float>(air_rules::nuclearPermanentLoss(rules)) * productionPoints / 100.0f);
  if (productionPoints < static_cast<float>(loss)) loss = truncD(productionPoints);
  productionPoints -= static_cast<float>(loss);
  result->defenderText += vsk::format(text("report_nuclear_on_city_pp_decreased"), name, loss) + L"\n";
  if (cMap* map = currentMap(); map && map->isInside(x, y) && isPort()) {
    const cHex* h = map->getHex(x, y);
    if (h->seaNodeMarker != 0)
      if (sWezelGrafuMorz* node = seaNode(h->seaNodeMarker); node && node->isPort()) node->nuclearStrikeOnPort(result);
  }
  result->defenderText += L"\n";
}

// ---------------------------------------------------------------------------
// The interceptor of a reconnaissance

cUnit* cHex::findInterceptor(int attackingCountryId) const {
  vsk::logFormat("Searching for interceptor while attacking hex (%i, %i / land)", x, y);
  cUnit* best = nullptr;
  long long bestPower = -1;
  if (cUnitHost* host = unitHost()) {
    const cConsts& global = air_common::globalRules();
    // Range and half strength depend on the fighter's country only.
    struct Limits {
      bool known = false;
      bool atWar = false;
      int range = 0;
      int half = 0;
    };
    std::vector<Limits> byCountry(host->getCountries().size() + 1);
    for (cJednostkaLotnicza* u : *host->getAirUnits()) {
      if (u->type != unit_type::kFighter || u->noInterception) continue;
      const std::size_t c = u->countryId >= 1 && static_cast<std::size_t>(u->countryId) < byCountry.size()
                                ? static_cast<std::size_t>(u->countryId)
                                : 0;
      Limits& limits = byCountry[c];
      if (!limits.known || c == 0) {
        limits.known = true;
        limits.atWar = land_common::atWar(u->countryId, attackingCountryId);
        limits.range = u->getRange();
        limits.half = air_rules::maxStrength(rulesOf(*u), unit_type::kFighter) / 2;
      }
      if (!limits.atWar || u->strength <= limits.half) continue;
      if (vsk::hexDistance(u->hexX, u->hexY, x, y) > limits.range) continue;
      const long long power =
          static_cast<long long>(u->strength) + u->level + air_rules::airCombatShift(global, u->supplyLevel);
      vsk::logFormat("Possible interceptor: %s, power: %i", u->name, power);
      if (power > bestPower) {
        vsk::logLine(L"Interceptor above is best so far!");
        bestPower = power;
        best = u;
      }
    }
  }
  vsk::logLine(best ? L"Searching for interceptor finished" : L"Searching for interceptor finished, no interceptor found");
  return best;
}
