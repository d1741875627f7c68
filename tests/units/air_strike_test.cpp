// Air strikes: a land unit attacked from the air, the strike on a hex, the
// strategic bombardment of a city and the interceptor of a reconnaissance.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <regex>

#include "core/fatal.h"
#include "core/format.h"
#include "core/text.h"
#include "core/textbase.h"
#include "support/english_texts.h"
#include "units/air_fixture.h"
#include "units/air_rules.h"
#include "units/battle_check.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/naval_rules.h"
#include "world/map.h"

namespace air_test {
namespace {

const std::string kStrike = "CRTInAirStrikeForDiceRolls/";
const std::string kModifiers = "AirStrikeEffectivenessModifiers/";
constexpr int kSlotFortsOrDig = 780;
constexpr int kSlotLevelModSmall = 781;
constexpr int kSlotLevelModLarge = 786;

// Every factor 100; the defender loses 6 combat value on a 6, the attacker 1
// strength point per column on any die, the defender's air-strike effect
// rises by 4; the minimum strength a strike leaves is 20.
struct Strike : AirWorld {
  explicit Strike(std::string_view picture = "p1 p2 p2") : AirWorld(picture, {1, 2}) {
    war(1, 2);
    for (int l = 1; l <= 5; ++l) rule(kModifiers + "AttackerLevel" + std::to_string(l), 100);
    for (const char* t : {"Plain", "Forest", "Rough", "Swamp", "Hills", "Mountain", "Desert"})
      rule(kModifiers + "DefenderTerrain" + t, 100);
    rule(kModifiers + "DefenderTerrainCity", 50);
    rule(kModifiers + "WeatherClear", 100);
    rule(kModifiers + "PercentagePenaltyForEachFortLevel", 20);
    rule("Trenches/TrenchBonusMultiplier", 0);
    rule("AirStrike/MinLandUnitBaseStrengthAfterAirStrike", 20);
    for (int d = 1; d <= 6; ++d) {
      rule(el(kStrike + "DefenderLosses", d), d == 6 ? 6.0 : 0.0);
      for (int c = 1; c <= 5; ++c) {
        rule(el(kStrike + "AttackerLossesColumn" + std::to_string(c), d), c);
        rule(el(kStrike + "DefenderEffectivenessLossesColumn" + std::to_string(c), d), 4);
      }
    }
    for (cConsts* r : blocks()) {
      r->setIntAt(kSlotFortsOrDig, -5);
      for (int l = 0; l < 5; ++l) {
        r->setIntAt(kSlotLevelModSmall + l, 0);
        r->setIntAt(kSlotLevelModLarge + l, 50);
      }
    }
  }
  std::vector<cConsts*> blocks() {
    std::vector<cConsts*> out{&game.rules};
    for (cCountry* c : game.countries) out.push_back(&c->rules);
    return out;
  }
};

// A division of level 1 has a full combat value of 12; level 5 has 20.
TEST(AirStrikeTest, LandUnitLossesColumnsAndTheMinimumStrength) {
  struct Case {
    const char* what;
    int level, strength, type;
    int expectedStrength;
    float attackerLoss;
  };
  const Case cases[] = {
      {"full division: Q 6 of 12", 1, 100, 0, 50, 1},
      {"level 5 at 30: column 5 - 3 = 2", 5, 30, 0, 20, 2},
      {"the strike leaves exactly the minimum", 1, 45, 0, 20, 1},
      {"at the minimum: nothing lost", 1, 20, 0, 20, 1},
      {"corps of 13: Q 9 x 1.5 (large level modifier)", 1, 100, 1, 31, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Strike w;
    auto* bomber = w.air(1, 0, 0, unit_type::kTacticalBomber);
    auto* d = w.land(2, 1, 0, 6, c.type);
    d->level = c.level;
    d->strength = c.strength;
    d->trenchBonusMultiplier = 3;
    Dice dice({{2, 1, 6}, {6, 1, 6}});
    sCombatResultInfo r;
    d->receiveAttack(&r, bomber, &w.hex(1, 0));
    EXPECT_EQ(r.kind, sCombatResultInfo::kAirStrikeLand);
    EXPECT_EQ(d->strength, c.expectedStrength);
    EXPECT_FLOAT_EQ(r.attackerLosses, c.attackerLoss);
    EXPECT_EQ(bomber->strength, 10 - static_cast<int>(c.attackerLoss));
    // Effect and entrenchment drop whatever the loss.
    EXPECT_FLOAT_EQ(d->airStrikeEffect, 4);
    EXPECT_EQ(d->trenchBonusMultiplier, 0);
    EXPECT_EQ(w.reportsOfType(8, 1), 1);
    EXPECT_EQ(w.reportsOfType(8, 2), 1);
  }
}

TEST(AirStrikeTest, EffectivenessFloorAndTheFortFault) {
  vsk::FatalErrorsThrow fatal;
  Strike w;
  auto* bomber = w.air(1, 0, 0, unit_type::kTacticalBomber);
  auto* d = w.land(2, 1, 0);
  // A fort of 5 x 20 % leaves a factor of 0: logged, and E is floored at 1 %.
  w.hex(1, 0).fortLevel = 5;
  Dice dice({{1, 1, 6}, {6, 1, 6}});
  sCombatResultInfo r;
  d->receiveAttack(&r, bomber, &w.hex(1, 0));
  EXPECT_TRUE(w.log.contains(L"Attack effectiveness = 1.0"));
  EXPECT_TRUE(w.log.contains(L"Obronca: D6=6 Straty=0.06"));
  EXPECT_EQ(d->strength, 100);  // trunc(0.06 x 100 / 12) = 0
  const auto fortLine = std::find_if(w.log.lines().begin(), w.log.lines().end(), [](const std::wstring& l) {
    return l.find(L"error:_fort_in_hex_") != std::wstring::npos;
  });
  EXPECT_NE(fortLine, w.log.lines().end());

  // Terrain and weather codes outside their tables count as 100.
  w.hex(1, 0).fortLevel = 0;
  w.hex(1, 0).terrain = 9;
  w.hex(1, 0).weather = 7;
  Dice again({{1, 1, 6}, {6, 1, 6}});
  sCombatResultInfo r2;
  d->receiveAttack(&r2, bomber, &w.hex(1, 0));
  EXPECT_TRUE(w.log.contains(L"Attack effectiveness = 90.0"));  // the bomber lost 1 of 10
}

TEST(AirStrikeTest, CarrierStrikeRaisesTheShoreBombardmentEffectAndKeepsItsKind) {
  Strike w;
  auto* ship = w.carrier(1, 10, 10);
  w.country(1).techLevel[kTechNavy] = 1;
  auto* d = w.land(2, 1, 0);
  Dice dice({{2, 1, 6}, {6, 1, 6}});
  sCombatResultInfo r;
  r.kind = sCombatResultInfo::kCarrierStrikeLand;
  d->receiveAttack(&r, ship, &w.hex(1, 0));
  EXPECT_EQ(r.kind, sCombatResultInfo::kCarrierStrikeLand);
  EXPECT_FLOAT_EQ(d->shoreBombardmentEffect, 4);
  EXPECT_FLOAT_EQ(d->airStrikeEffect, 0);
  EXPECT_EQ(ship->hp, 9);
  EXPECT_EQ(d->strength, 50);
}

TEST(AirStrikeTest, DefenderKilledAndAttackerDestroyedAreBothReported) {
  Strike w;
  w.rule("AirStrike/MinLandUnitBaseStrengthAfterAirStrike", 0);
  w.rule(el(kStrike + "AttackerLossesColumn1", 2), 10);
  auto* bomber = w.air(1, 0, 0, unit_type::kTacticalBomber);
  auto* d = w.land(2, 1, 0);
  d->strength = 10;  // 1.2 of combat value: the 6 takes it all
  Dice dice({{2, 1, 6}, {6, 1, 6}});
  sCombatResultInfo r;
  d->receiveAttack(&r, bomber, &w.hex(1, 0));
  EXPECT_TRUE(r.flag(sCombatResultInfo::kDefenderDestroyed));
  EXPECT_TRUE(r.flag(sCombatResultInfo::kAttackerDestroyed));
  EXPECT_TRUE(w.game.landUnits.empty());
  EXPECT_EQ(w.hex(1, 0).unit, nullptr);
  EXPECT_TRUE(w.log.contains(L"Defender killed"));
  // The caller removes the attacker; its end is said once, under its loss.
  const auto said = [](const std::wstring& text) {
    std::size_t count = 0;
    for (std::size_t at = text.find(L"report_unit_killed"); at != std::wstring::npos;
         at = text.find(L"report_unit_killed", at + 1))
      ++count;
    return count;
  };
  EXPECT_EQ(said(r.attackerText), 1u) << vsk::toUtf8(r.attackerText);
  EXPECT_EQ(said(r.attackDetails), 0u) << vsk::toUtf8(r.attackDetails);
  EXPECT_EQ(said(r.defenderText), 1u) << vsk::toUtf8(r.defenderText);
  EXPECT_EQ(said(r.defenceDetails), 0u) << vsk::toUtf8(r.defenceDetails);
  EXPECT_EQ(w.reportsOfType(8, 2), 1);
}

// A carrier lost in its strike sinks: it leaves its fleet and the game, and
// the fleet sails on with its other ships.
TEST(AirStrikeTest, ACarrierLostInItsStrikeLeavesItsFleet) {
  Strike w;
  w.rule(el(kStrike + "AttackerLossesColumn1", 2), 10);
  auto* fleet = new cFleet();
  fleet->id = 1;
  fleet->countryId = 1;
  w.game.fleets.push_back(fleet);
  cJednostkaMorska* carrier = w.carrier(1, 1, 10);
  cJednostkaMorska* escort = w.carrier(1, 10, 10);
  for (cJednostkaMorska* s : {carrier, escort}) {
    s->fleet = fleet;
    fleet->units.push_back(s);
  }
  w.land(2, 1, 0);
  Dice dice({{2, 1, 6}, {6, 1, 6}});
  sCombatResultInfo r;
  w.hex(1, 0).airStrike(&r, carrier);
  ASSERT_TRUE(r.flag(sCombatResultInfo::kAttackerDestroyed));
  EXPECT_EQ(fleet->units, std::vector<cJednostkaMorska*>{escort});
  EXPECT_EQ(w.game.navalUnits.size(), 1u);
  EXPECT_EQ(w.game.fleets.size(), 1u);
}

TEST(AirStrikeTest, SuperiorityShiftTable) {
  struct Case {
    float ratio;
    int shift;
  };
  const Case cases[] = {{-1.0f, -4}, {0.0f, 0}, {0.99f, 0}, {1.0f, -1}, {1.49f, -1}, {1.5f, -2},
                        {2.0f, -3},  {2.99f, -3}, {3.0f, -4}, {7.0f, -4}};
  for (const Case& c : cases) EXPECT_EQ(air_rules::superiorityShift(c.ratio), c.shift) << c.ratio;
}

struct Bombing : Strike {
  Bombing() : Strike("p1 p2 p2") {
    rule(el("StrategicBombardment/BomberModifierOnLevels", 1), 100);
    rule(el("StrategicBombardment/BomberModifierOnLevels", 5), 100);
    rule(el("StrategicBombardment/StrengthLostPercentageForDiceRolls", 3), 70);
    rule(el("CRTAttackerLossesInAirCombatForDiceRolls/Column-3", 4), 2);
    rule(el("CRTAttackerLossesInAirCombatForDiceRolls/Column4", 4), 6);
  }
};

TEST(AirStrikeTest, StrategicBombardmentTakesAtMostTheCitysPoints) {
  vsk::test::EnglishTexts english;
  Bombing w;
  auto* bomber = w.air(1, 0, 0, unit_type::kStrategicBomber);
  cCity* city = w.city(1, 0, 3.5f);
  // Loss trunc(70 x 100 / 100) = 70, cut to trunc(3.5) = 3; no enemy air
  // cover (ratio -1): shift -4, column -4 + 1 - 0 = -3.
  Dice dice({{3, 1, 6}, {4, 1, 6}});
  sCombatResultInfo r;
  city->strategicBombardment(&r, bomber, &w.hex(1, 0));
  EXPECT_FLOAT_EQ(city->productionPoints, 0.5f);
  EXPECT_EQ(city->productionPointsLostToBombing, 3);
  EXPECT_TRUE(r.flag(sCombatResultInfo::kCityHit));
  EXPECT_EQ(bomber->strength, 8);
  EXPECT_FLOAT_EQ(r.attackerLosses, 2);
  EXPECT_EQ(r.kind, sCombatResultInfo::kAirStrikeLand);
  EXPECT_EQ(r.attackerCountry, 1);
  EXPECT_EQ(r.defenderCountry, 2);
  std::vector<sReport> out;
  w.game.getReports().copyFiltered(out, 2, 13);
  ASSERT_EQ(out.size(), 1u);
  // The city's report gives the bomber's loss to the flak too.
  EXPECT_EQ(out[0].text, L"Strategic bombardment\n\nCity City1 (1, 0) was attacked by " + bomber->name + L" (" +
                             w.country(1).getLocalizedName() + L") and lost 3.00 PP\n" + bomber->name + L" (" +
                             w.country(1).getLocalizedName() + L") loses 2.00 combat value\n");
  EXPECT_EQ(w.reportsOfType(12, 1), 1);
}

TEST(AirStrikeTest, StrategicBombardmentColumnClampsAndAnUncontrolledCityIsSafe) {
  vsk::FatalErrorsThrow fatal;
  Bombing w;
  // A fighter of 1 near the city gives its controller enemy cover only:
  // ratio 0, shift 0; level 5 against artillery 0 reads column 4.
  w.air(1, 0, 0, unit_type::kFighter);
  auto* bomber = w.air(1, 2, 0, unit_type::kStrategicBomber);
  bomber->level = 5;
  cCity* city = w.city(1, 0, 50);
  Dice dice({{3, 1, 6}, {4, 1, 6}});
  sCombatResultInfo r;
  city->strategicBombardment(&r, bomber, &w.hex(1, 0));
  EXPECT_FLOAT_EQ(r.attackerLosses, 6);

  // Without a controller: no cover asked for (shift -4), artillery 0, no
  // report to a country 0.
  w.rule(el("CRTAttackerLossesInAirCombatForDiceRolls/Column1", 4), 1);
  w.hex(1, 0).controller = 0;
  Dice again({{3, 1, 6}, {4, 1, 6}});
  sCombatResultInfo r2;
  city->strategicBombardment(&r2, bomber, &w.hex(1, 0));
  EXPECT_FLOAT_EQ(r2.attackerLosses, 1);
  EXPECT_EQ(r2.defenderCountry, 0);
  EXPECT_EQ(w.reportsOfType(13, 0), 0);
}

TEST(AirStrikeTest, ReconInterceptorIsTheStrictlyBestFighterAboveHalfStrength) {
  AirWorld w("p1 p2 p2 p2", {1, 2});
  w.war(1, 2);
  auto* half = w.air(2, 1, 0, unit_type::kFighter, 5);
  EXPECT_EQ(w.hex(0, 0).findInterceptor(1), nullptr);  // exactly half is not enough
  half->strength = 6;
  EXPECT_EQ(w.hex(0, 0).findInterceptor(1), half);
  auto* equal = w.air(2, 2, 0, unit_type::kFighter, 6);
  EXPECT_EQ(w.hex(0, 0).findInterceptor(1), half);  // the earlier keeps an equal power
  equal->strength = 7;
  EXPECT_EQ(w.hex(0, 0).findInterceptor(1), equal);
  equal->noInterception = true;
  EXPECT_EQ(w.hex(0, 0).findInterceptor(1), half);
  EXPECT_EQ(w.hex(0, 0).findInterceptor(2), nullptr);  // not at war with its own side
}

// A hex without a city was never a port: only a city's hex says it has none.
TEST(AirStrikeTest, StrikeOnAHexWithoutUnitCityOrPort) {
  Strike w;
  w.rule("UnitExperience/Air_PointsForAirStrike", 3.9);
  auto* bomber = w.air(1, 0, 0, unit_type::kStrategicBomber);
  sCombatResultInfo r;
  w.hex(2, 0).airStrike(&r, bomber);
  EXPECT_EQ(r.kind, sCombatResultInfo::kAirStrikeLand);
  EXPECT_EQ(r.defenderCountry, 2);
  EXPECT_EQ(r.defenceDetails, L"report_bombardment_no_unit\nreport_bombardment_no_city\n");
  EXPECT_EQ(bomber->actionPoints, 1);
  EXPECT_EQ(bomber->experience, 3);
}

TEST(AirStrikeTest, InterceptedStrikeCostsAnActionPointAndGivesNoExperience) {
  Strike w;
  w.rule("UnitExperience/Air_PointsForAirStrike", 3);
  w.rule(el("CRTDefenderLossesInAirCombatForDiceRolls/Column0", 3), 3);
  auto* bomber = w.air(1, 0, 0, unit_type::kTacticalBomber);
  w.air(2, 2, 0, unit_type::kFighter);
  auto* d = w.land(2, 1, 0);
  Dice dice({{3, 1, 6}});
  sCombatResultInfo r;
  w.hex(1, 0).airStrike(&r, bomber);
  EXPECT_EQ(r.kind, sCombatResultInfo::kInterception);
  EXPECT_TRUE(r.interceptionSucceeded);
  EXPECT_EQ(bomber->actionPoints, 1);
  EXPECT_EQ(bomber->experience, 0);
  EXPECT_EQ(d->strength, 100);
}

TEST(AirStrikeTest, StrategicBomberShotDownOverTheUnitLeavesCityAndPortAlone) {
  Bombing w;
  w.rule(el(kStrike + "AttackerLossesColumn1", 2), 10);
  auto* bomber = w.air(1, 0, 0, unit_type::kStrategicBomber);
  auto* d = w.land(2, 1, 0);
  cCity* city = w.city(1, 0, 20, cCity::kPort);
  Dice dice({{2, 1, 6}, {6, 1, 6}});
  sCombatResultInfo r;
  w.hex(1, 0).airStrike(&r, bomber);
  EXPECT_TRUE(r.flag(sCombatResultInfo::kAttackerDestroyed));
  EXPECT_TRUE(w.game.airUnits.empty());
  EXPECT_EQ(w.hex(0, 0).unit, nullptr);
  EXPECT_FLOAT_EQ(city->productionPoints, 20);
  EXPECT_EQ(r.defenceDetails.find(L"_city"), std::wstring::npos) << r.defenceDetails;
  EXPECT_EQ(r.defenceDetails.find(L"_port"), std::wstring::npos);
  EXPECT_EQ(d->strength, 75);  // the city halves the strike: 3 of 12
  EXPECT_EQ(d->visibility, 6);
  EXPECT_EQ(w.country(1).temporarilyVisibleUnits.count(d), 1u);
}

// The fighter, the unit's fire and the city's flak each take their part; the
// box and the report of the strike end with what the bomber really has, and
// every sentence stands on its own line.
TEST(AirStrikeTest, StrikeThroughAnInterceptionOverACityReportsTheBombersTrueLosses) {
  vsk::test::EnglishTexts english;
  Bombing w;
  w.rule(el("CRTDefenderLossesInAirCombatForDiceRolls/Column0", 4), 1);  // the bomber loses 1
  w.rule(el("CRTAttackerLossesInAirCombatForDiceRolls/Column0", 4), 1);  // the fighter loses 1: it fails
  auto* bomber = w.air(1, 0, 0, unit_type::kStrategicBomber);
  w.air(2, 2, 0, unit_type::kFighter);
  w.land(2, 1, 0);
  w.city(1, 0, 20);
  // Interception 4; strike 2 (the unit's fire: 1) and 6; city 3 and 4.
  Dice dice({{4, 1, 6}, {2, 1, 6}, {6, 1, 6}, {3, 1, 6}, {4, 1, 6}});
  sCombatResultInfo r;
  w.hex(1, 0).airStrike(&r, bomber);
  ASSERT_FALSE(r.flag(sCombatResultInfo::kAttackerDestroyed));
  const int lost = 10 - bomber->strength;
  ASSERT_GT(lost, 2) << "the city's flak took nothing: the case shows no fault";
  EXPECT_FLOAT_EQ(r.attackerLosses, static_cast<float>(lost));

  const std::wstring closing = vsk::format(textBase().getText("report_strike_attacker_left"), bomber->getTypeName(),
                                           bomber->name, static_cast<double>(bomber->strength));
  EXPECT_TRUE(r.attackDetails.ends_with(closing + L"\n")) << r.attackDetails;
  EXPECT_EQ(r.attackDetails.find(L"left after"), r.attackDetails.find(closing) + closing.find(L"left after"))
      << "only the closing line says what is left: " << r.attackDetails;
  // The side's heading says the strike's own loss once, after the
  // interception's 1: the two lines add up to what the bomber lost.
  EXPECT_TRUE(r.attackerText.ends_with(vsk::format(L"%s (%s) loses %.2f combat value\n", bomber->name,
                                                   w.game.getCountry(1)->getLocalizedName(),
                                                   static_cast<double>(lost - 1))))
      << r.attackerText;
  const std::wstring through = textBase().getText("report_details_interception_failed_att");
  EXPECT_NE(r.attackDetails.find(through + L"\n"), std::wstring::npos) << r.attackDetails;

  std::vector<sReport> reports;
  w.game.getReports().copyFiltered(reports, 1, 8);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].text.ends_with(closing + L"\n")) << reports[0].text;
  EXPECT_NE(reports[0].text.find(L"City1 was bombed"), std::wstring::npos) << reports[0].text;
  reports.clear();
  w.game.getReports().copyFiltered(reports, 2, 8);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].text.find(textBase().getText("report_bombardment_affected_city")), std::wstring::npos);
}

}  // namespace
}  // namespace air_test

namespace air_test {
namespace {

// The result's two boxes are the two sides: each is headed by its country and
// each loss line names the unit that took it, so the interceptor's losses do
// not read as the struck unit's.
TEST(AirStrikeTest, EachLossLineOfTheReportNamesItsOwnUnit) {
  vsk::test::EnglishTexts english;
  Bombing w;
  w.rule(el("CRTDefenderLossesInAirCombatForDiceRolls/Column0", 4), 1);  // the bomber loses 1
  w.rule(el("CRTAttackerLossesInAirCombatForDiceRolls/Column0", 4), 1);  // the fighter loses 1: it fails
  auto* bomber = w.air(1, 0, 0, unit_type::kStrategicBomber);
  auto* fighter = w.air(2, 2, 0, unit_type::kFighter);
  auto* corps = w.land(2, 1, 0);
  w.city(1, 0, 20);
  Dice dice({{4, 1, 6}, {2, 1, 6}, {6, 1, 6}, {3, 1, 6}, {4, 1, 6}});
  sCombatResultInfo r;
  w.hex(1, 0).airStrike(&r, bomber);
  ASSERT_FALSE(r.flag(sCombatResultInfo::kAttackerDestroyed));
  const auto line = [&](const char* key, const cUnit& u, double loss) {
    return vsk::format(textBase().getText(key), u.name, w.game.getCountry(u.countryId)->getLocalizedName(), loss) +
           L"\n";
  };
  const std::wstring c1 = w.game.getCountry(1)->getLocalizedName(), c2 = w.game.getCountry(2)->getLocalizedName();
  EXPECT_EQ(r.attackerUnits, L"Attacking side: " + c1);
  EXPECT_EQ(r.defenderUnits, L"Defending side: " + c2);
  const std::wstring interceptionLine = line("report_unit_loses_combat_value", *fighter, 1.0);
  ASSERT_TRUE(r.defenderText.starts_with(interceptionLine)) << r.defenderText;
  const std::wstring rest = r.defenderText.substr(interceptionLine.size());
  EXPECT_TRUE(rest.starts_with(corps->name + L" (" + c2 + L") loses ")) << rest;
  const std::wstring interceptedLine = line("report_unit_loses_combat_value", *bomber, 1.0);
  ASSERT_TRUE(r.attackerText.starts_with(interceptedLine)) << r.attackerText;
  EXPECT_TRUE(r.attackerText.substr(interceptedLine.size()).starts_with(bomber->name + L" (" + c1 + L") loses "))
      << "the strike's own loss, once: " << r.attackerText;
}

// A strike's box reads its figures of strength in one form (two decimals;
// per cents whole), names the defender's terms as the land battle does, says
// "no port" only on a city's hex, and is headed by both sides also where no
// unit stood to head it.
TEST(AirStrikeTest, AStrikeBoxReadsItsFiguresInOneFormUnderBothSides) {
  vsk::test::EnglishTexts english;
  Bombing w;
  // Every figure in a loss line, with its unit when it has one.
  const auto figuresOf = [](const std::wstring& text) {
    std::vector<std::wstring> out;
    const std::wregex figure(L"\\d+(\\.\\d+)?(%| HP| PP)?");
    for (auto it = std::wsregex_iterator(text.begin(), text.end(), figure); it != std::wsregex_iterator(); ++it)
      out.push_back(it->str());
    return out;
  };
  const std::wstring c1 = w.game.getCountry(1)->getLocalizedName(), c2 = w.game.getCountry(2)->getLocalizedName();
  {
    SCOPED_TRACE("a field army");
    auto* bomber = w.air(1, 0, 0, unit_type::kTacticalBomber);
    w.land(2, 1, 0);
    sCombatResultInfo r;
    w.hex(1, 0).airStrike(&r, bomber);
    const std::wstring box = r.attackerText + L"\n" + r.attackDetails + L"\n" + r.defenderText + L"\n" + r.defenceDetails;
    SCOPED_TRACE(vsk::toUtf8(box));
    for (const std::wstring* part : {&r.attackerText, &r.defenderText}) {
      // The loss lines: "<unit> (<country>) loses <figure> combat value".
      for (const std::wstring& f : figuresOf(part->substr(std::min(part->find(L") loses "), part->size()))))
        EXPECT_TRUE(f.ends_with(L"HP") || std::regex_match(f, std::wregex(L"\\d+\\.\\d\\d"))) << vsk::toUtf8(f);
    }
    EXPECT_NE(r.attackDetails.find(L"came under the unit's fire"), std::wstring::npos);
    EXPECT_TRUE(std::regex_search(r.attackDetails, std::wregex(L"has \\d+\\.\\d\\d left after the strike")));
    EXPECT_NE(r.defenceDetails.find(L"fortification "), std::wstring::npos);
    EXPECT_NE(r.defenceDetails.find(L"trenches "), std::wstring::npos);
    EXPECT_EQ(box.find(L"entrenchment"), std::wstring::npos);
    EXPECT_EQ(box.find(L"No port on the hex."), std::wstring::npos);
    EXPECT_EQ(r.attackerUnits, L"Attacking side: " + c1);
    EXPECT_EQ(r.defenderUnits, L"Defending side: " + c2);
  }
  {
    SCOPED_TRACE("an empty city without a port");
    Bombing v;
    auto* bomber = v.air(1, 0, 0, unit_type::kTacticalBomber);
    v.city(1, 0, 5.0f);
    sCombatResultInfo r;
    v.hex(1, 0).airStrike(&r, bomber);
    EXPECT_NE(r.defenceDetails.find(L"No port on the hex."), std::wstring::npos) << vsk::toUtf8(r.defenceDetails);
    EXPECT_EQ(r.attackerUnits, L"Attacking side: " + c1);
    EXPECT_EQ(r.defenderUnits, L"Defending side: " + c2);
  }
}

}  // namespace
}  // namespace air_test

namespace air_test {
namespace {

// Every strike box in the battle's words: each side headed by its countries
// (a sea zone by the owners of the ships struck), each loss once, in the
// unit a side counts (combat value, a ship's HP), with no second or third
// statement of the same figure.
TEST(AirStrikeTest, EveryKindOfStrikeTellsItsLossesInTheBattlesWords) {
  vsk::test::EnglishTexts english;
  struct Case {
    const char* what;
    std::function<sCombatResultInfo()> strike;
    const wchar_t* defendingSide;
    const wchar_t* attackerLine;
    const wchar_t* defenderLine;
  };
  const Case cases[] = {
      {"a unit on land",
       [] {
         Strike w;
         auto* bomber = w.air(1, 0, 0, unit_type::kTacticalBomber);
         bomber->name = L"KG 55";
         w.land(2, 1, 0)->name = L"Armia Pomorze";
         Dice dice({{1, 1, 6}, {6, 1, 6}});
         sCombatResultInfo r;
         w.hex(1, 0).airStrike(&r, bomber);
         return r;
       },
       L"Defending side: C2", L"KG 55 (C1) loses 1.00 combat value", L"Armia Pomorze (C2) loses 6.00 combat value"},
      {"ships in a sea zone",
       [] {
         Strike w("p1 ~#1");
         w.seaZones(1);
         for (cConsts* r : w.blocks()) {
           r->setIntAt(naval_rules::kHitVisibleVessel, 100);
           r->setIntAt(naval_rules::kChanceForDoubleLosses, 0);
           r->setIntAt(naval_rules::kChanceForDestroyingShip, 0);
         }
         auto* bomber = w.air(1, 0, 0, unit_type::kTacticalBomber);
         bomber->name = L"KG 55";
         auto* ship = new cJednostkaMorska();
         ship->countryId = 2;
         ship->setType(unit_type::kCruiser);
         ship->name = L"Wicher";
         ship->hp = ship->maxHp = 10;
         ship->visibility = 6;
         auto* fleet = new cFleet();
         fleet->countryId = 2;
         fleet->seaNodeId = 1;
         fleet->name = L"Baltic";
         fleet->addUnit(ship);
         w.game.navalUnits.push_back(ship);
         w.game.fleets.push_back(fleet);
         // Hit; no double loss, not sunk; no fire back (no navy technology).
         Dice dice({{1, 1, 100}, {100, 1, 100}, {100, 1, 100}, {50, 0, 100}});
         sCombatResultInfo r;
         w.hex(1, 0).airStrike(&r, bomber);
         return r;
       },
       L"Defending side: C2", L"KG 55 (C1) loses 0.00 combat value", L"Wicher (Baltic, C2) loses 1 HP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const sCombatResultInfo r = c.strike();
    const std::wstring attacker = r.attackerUnits + L"\n" + r.attackerText + r.attackDetails;
    const std::wstring defender = r.defenderUnits + L"\n" + r.defenderText + r.defenceDetails;
    SCOPED_TRACE(vsk::toUtf8(attacker + L"\n---\n" + defender));
    EXPECT_EQ(r.attackerUnits, L"Attacking side: C1");
    EXPECT_EQ(r.defenderUnits, c.defendingSide);
    EXPECT_EQ(r.attackerText, std::wstring(c.attackerLine) + L"\n") << "the attacker's loss, said once";
    EXPECT_NE(defender.find(c.defenderLine), std::wstring::npos);
    for (const wchar_t* old : {L"losses in the", L"lost in all", L"Losses from the ships", L"Strength lost",
                               L"Strength left"})
      EXPECT_EQ((attacker + defender).find(old), std::wstring::npos) << vsk::toUtf8(old);
    EXPECT_TRUE(std::regex_search(r.attackDetails, std::wregex(L"has \\d+\\.\\d\\d left after the strike\n$")));
  }
}

}  // namespace
}  // namespace air_test

namespace air_test {
namespace {

// Every kind of strike, checked as the whole-game check checks it: each
// report the strike keeps gives the striker's loss and the target's (the
// unit's combat value, the city's PP, each ship's HP) as the fall the units
// took, and says who was destroyed; the box's lines give the same.
TEST(AirStrikeTest, EveryStrikesReportsTellWhatHappenedToBothSides) {
  vsk::test::EnglishTexts english;
  struct Case {
    const char* what;
    std::function<void(sCombatResultInfo&, cLandBattleCheck&)> strike;
    int unitStrikes, cityStrikes, shipStrikes, destroyed;
  };
  // A cruiser of country 2 in sea zone 1, hit for 1 HP.
  const auto cruiser = [](Strike& w) {
    for (cConsts* r : w.blocks()) {
      r->setIntAt(naval_rules::kHitVisibleVessel, 100);
      r->setIntAt(naval_rules::kChanceForDoubleLosses, 0);
      r->setIntAt(naval_rules::kChanceForDestroyingShip, 0);
    }
    auto* ship = new cJednostkaMorska();
    ship->countryId = 2;
    ship->setType(unit_type::kCruiser);
    ship->name = L"Wicher";
    ship->hp = ship->maxHp = 10;
    ship->visibility = 6;
    auto* fleet = new cFleet();
    fleet->countryId = 2;
    fleet->seaNodeId = 1;
    fleet->name = L"Baltic";
    fleet->addUnit(ship);
    w.game.navalUnits.push_back(ship);
    w.game.fleets.push_back(fleet);
  };
  const Case cases[] = {
      {"a land unit on its hex",
       [](sCombatResultInfo& r, cLandBattleCheck& check) {
         Strike w;
         w.game.landBattleProbe = &check;
         auto* bomber = w.air(1, 0, 0, unit_type::kTacticalBomber);
         w.land(2, 1, 0);
         Dice dice({{1, 1, 6}, {6, 1, 6}});
         w.hex(1, 0).airStrike(&r, bomber);
       },
       1, 0, 0, 0},
      {"a land unit destroyed by a bomber its fire destroys",
       [](sCombatResultInfo& r, cLandBattleCheck& check) {
         Strike w;
         w.game.landBattleProbe = &check;
         w.rule("AirStrike/MinLandUnitBaseStrengthAfterAirStrike", 0);
         w.rule(el(kStrike + "AttackerLossesColumn1", 2), 10);
         auto* bomber = w.air(1, 0, 0, unit_type::kTacticalBomber);
         auto* d = w.land(2, 1, 0);
         d->strength = 10;
         Dice dice({{2, 1, 6}, {6, 1, 6}});
         d->receiveAttack(&r, bomber, &w.hex(1, 0));
       },
       1, 0, 0, 2},
      {"a city",
       [](sCombatResultInfo& r, cLandBattleCheck& check) {
         Bombing w;
         w.game.landBattleProbe = &check;
         auto* bomber = w.air(1, 0, 0, unit_type::kStrategicBomber);
         cCity* city = w.city(1, 0, 3.5f);
         Dice dice({{3, 1, 6}, {4, 1, 6}});
         city->strategicBombardment(&r, bomber, &w.hex(1, 0));
       },
       0, 1, 0, 0},
      {"a city and the unit on it",
       [](sCombatResultInfo& r, cLandBattleCheck& check) {
         Bombing w;
         w.game.landBattleProbe = &check;
         auto* bomber = w.air(1, 0, 0, unit_type::kStrategicBomber);
         w.land(2, 1, 0);
         w.city(1, 0, 20);
         Dice dice({{2, 1, 6}, {6, 1, 6}, {3, 1, 6}, {4, 1, 6}});
         w.hex(1, 0).airStrike(&r, bomber);
       },
       1, 1, 0, 0},
      {"ships in a sea zone",
       [&cruiser](sCombatResultInfo& r, cLandBattleCheck& check) {
         Strike w("p1 ~#1");
         w.game.landBattleProbe = &check;
         w.seaZones(1);
         cruiser(w);
         auto* bomber = w.air(1, 0, 0, unit_type::kTacticalBomber);
         // Hit; no double loss, not sunk; no fire back (no navy technology).
         Dice dice({{1, 1, 100}, {100, 1, 100}, {100, 1, 100}, {50, 0, 100}});
         w.hex(1, 0).airStrike(&r, bomber);
       },
       0, 0, 1, 0},
      {"a carrier's planes on a land unit",
       [](sCombatResultInfo& r, cLandBattleCheck& check) {
         Strike w;
         w.game.landBattleProbe = &check;
         auto* fleet = new cFleet();
         fleet->id = 1;
         fleet->countryId = 1;
         w.game.fleets.push_back(fleet);
         cJednostkaMorska* carrier = w.carrier(1, 10, 10);
         carrier->fleet = fleet;
         fleet->units.push_back(carrier);
         w.land(2, 1, 0);
         Dice dice({{2, 1, 6}, {6, 1, 6}});
         w.hex(1, 0).airStrike(&r, carrier);
       },
       1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cLandBattleCheck check;
    sCombatResultInfo r;
    c.strike(r, check);
    EXPECT_EQ(check.strikes, 1);
    EXPECT_EQ(check.faultCount, 0) << (check.faults.empty() ? "" : check.faults.front());
    EXPECT_EQ(check.unitStrikes, c.unitStrikes);
    EXPECT_EQ(check.cityStrikes, c.cityStrikes);
    EXPECT_EQ(check.shipStrikes, c.shipStrikes);
    EXPECT_EQ(check.strikersDestroyed + check.struckDestroyed, c.destroyed);
  }
}

}  // namespace
}  // namespace air_test

namespace air_test {
namespace {

// Every kind of strike says each loss once: a side's heading gives what its
// unit lost (the striker's whole strike, the unit's, the city's PP, each
// ship's HP) and no detail line of the box or of a report says it again.
// A line says a loss when it names a loss with a figure; it is the loss of
// the first unit or city the line names.
TEST(AirStrikeTest, NoStrikeSaysALossTwiceInItsBoxOrItsReports) {
  vsk::test::EnglishTexts english;
  const std::vector<std::wstring> names = {L"KG 55", L"Armia Pomorze", L"City1", L"Wicher", L"Graf Zeppelin"};
  struct Outcome {
    sCombatResultInfo box;
    std::vector<std::wstring> reports;
  };
  struct Case {
    const char* what;
    std::function<Outcome()> strike;
    std::vector<std::wstring> saidInTheBox;  // each exactly once
  };
  const auto outcome = [](Strike& w, const sCombatResultInfo& r) {
    Outcome o{r, {}};
    for (const sReport& report : w.game.getReports().getReports()) o.reports.push_back(report.text);
    return o;
  };
  // A cruiser of country 2 in sea node 1, hit for 1 HP and firing back.
  const auto cruiser = [](Strike& w) {
    for (cConsts* r : w.blocks()) {
      r->setIntAt(naval_rules::kHitVisibleVessel, 100);
      r->setIntAt(naval_rules::kChanceForDoubleLosses, 0);
      r->setIntAt(naval_rules::kChanceForDestroyingShip, 0);
    }
    w.country(2).techLevel[kTechNavy] = 1;
    auto* ship = new cJednostkaMorska();
    ship->countryId = 2;
    ship->setType(unit_type::kCruiser);
    ship->name = L"Wicher";
    ship->hp = ship->maxHp = 10;
    ship->visibility = 6;
    auto* fleet = new cFleet();
    fleet->countryId = 2;
    fleet->seaNodeId = 1;
    fleet->name = L"Baltic";
    fleet->addUnit(ship);
    w.game.navalUnits.push_back(ship);
    w.game.fleets.push_back(fleet);
  };
  const auto bomber = [](Strike& w, int type) {
    auto* b = w.air(1, 0, 0, type);
    b->name = L"KG 55";
    return b;
  };
  const Case cases[] = {
      {"a land unit",
       [&] {
         Strike w;
         auto* b = bomber(w, unit_type::kTacticalBomber);
         w.land(2, 1, 0)->name = L"Armia Pomorze";
         Dice dice({{1, 1, 6}, {6, 1, 6}});
         sCombatResultInfo r;
         w.hex(1, 0).airStrike(&r, b);
         return outcome(w, r);
       },
       {L"KG 55", L"Armia Pomorze"}},
      {"a city and the unit on it, the bomber destroyed",
       [&] {
         Bombing w;
         w.rule(el("CRTAttackerLossesInAirCombatForDiceRolls/Column-3", 4), 10);
         auto* b = bomber(w, unit_type::kStrategicBomber);
         b->strength = 8;
         w.land(2, 1, 0)->name = L"Armia Pomorze";
         w.city(1, 0, 20);
         Dice dice({{2, 1, 6}, {6, 1, 6}, {3, 1, 6}, {4, 1, 6}});
         sCombatResultInfo r;
         w.hex(1, 0).airStrike(&r, b);
         return outcome(w, r);
       },
       {L"KG 55", L"Armia Pomorze", L"City1"}},
      {"a city bombed on its own",
       [&] {
         Bombing w;
         auto* b = bomber(w, unit_type::kStrategicBomber);
         cCity* city = w.city(1, 0, 3.5f);
         Dice dice({{3, 1, 6}, {4, 1, 6}});
         sCombatResultInfo r;
         city->strategicBombardment(&r, b, &w.hex(1, 0));
         return outcome(w, r);
       },
       {L"KG 55", L"City1"}},
      {"a port and the ship in it",
       [&] {
         Strike w;
         cruiser(w);
         sWezelGrafuMorz port;
         port.kind = sWezelGrafuMorz::kPort;
         port.name = L"Gdynia";
         port.sizeMax = port.sizeCurrent = 3;
         const int portId = w.game.seaGraph.addNode(port).id;
         w.hex(1, 0).seaNodeMarker = static_cast<std::uint16_t>(portId);
         w.game.fleets.back()->seaNodeId = portId;
         w.city(1, 0, 5.0f, cCity::kPort);
         auto* b = bomber(w, unit_type::kTacticalBomber);
         // The port holds; the cruiser is hit, not sunk, and fires back.
         Dice dice({{100, 1, 100}, {1, 1, 100}, {100, 1, 100}, {100, 1, 100}, {0, 0, 100}});
         sCombatResultInfo r;
         w.hex(1, 0).airStrike(&r, b);
         return outcome(w, r);
       },
       {L"KG 55", L"Wicher"}},
      {"a ship in a sea zone",
       [&] {
         Strike w("p1 ~#1");
         w.seaZones(1);
         cruiser(w);
         auto* b = bomber(w, unit_type::kTacticalBomber);
         Dice dice({{1, 1, 100}, {100, 1, 100}, {100, 1, 100}, {0, 0, 100}});
         sCombatResultInfo r;
         w.hex(1, 0).airStrike(&r, b);
         return outcome(w, r);
       },
       {L"KG 55", L"Wicher"}},
      {"a carrier's planes on a land unit",
       [&] {
         Strike w;
         auto* fleet = new cFleet();
         fleet->id = 1;
         fleet->countryId = 1;
         w.game.fleets.push_back(fleet);
         cJednostkaMorska* carrier = w.carrier(1, 10, 10);
         carrier->name = L"Graf Zeppelin";
         carrier->fleet = fleet;
         fleet->units.push_back(carrier);
         w.land(2, 1, 0)->name = L"Armia Pomorze";
         Dice dice({{2, 1, 6}, {6, 1, 6}});
         sCombatResultInfo r;
         w.hex(1, 0).airStrike(&r, carrier);
         return outcome(w, r);
       },
       {L"Graf Zeppelin", L"Armia Pomorze"}},
      {"a shore bombardment",
       [&] {
         Strike w;
         auto* fleet = new cFleet();
         fleet->id = 1;
         fleet->countryId = 1;
         fleet->name = L"Home Fleet";
         w.game.fleets.push_back(fleet);
         auto* ship = new cJednostkaMorska();
         ship->countryId = 1;
         ship->setType(unit_type::kBattleship);
         ship->name = L"Graf Zeppelin";
         ship->hp = ship->maxHp = 10;
         ship->fleet = fleet;
         fleet->units.push_back(ship);
         w.game.navalUnits.push_back(ship);
         auto* target = w.land(2, 1, 0);
         target->name = L"Armia Pomorze";
         Dice dice({{3, 1, 6}});
         sCombatResultInfo r;
         target->resolveShoreBombardment(fleet, &r, true);
         return outcome(w, r);
       },
       {}},
  };
  // How many lines of the text say a loss of each name.
  const auto lossesSaid = [&](const std::wstring& text) {
    std::map<std::wstring, int> said;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find(L'\n', start);
      if (end == std::wstring::npos) end = text.size();
      const std::wstring line = text.substr(start, end - start);
      start = end + 1;
      const bool loss = line.find(L"lose") != std::wstring::npos || line.find(L"lost") != std::wstring::npos ||
                        line.find(L"Losses") != std::wstring::npos;
      if (!loss || !std::any_of(line.begin(), line.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) continue;
      std::size_t first = std::wstring::npos;
      const std::wstring* whose = nullptr;
      for (const std::wstring& name : names)
        if (const std::size_t at = line.find(name); at < first) first = at, whose = &name;
      if (whose) ++said[*whose];
    }
    return said;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = c.strike();
    const sCombatResultInfo& r = o.box;
    const std::wstring box = r.attackerUnits + L"\n" + r.attackerText + r.attackDetails + L"\n" + r.defenderUnits +
                             L"\n" + r.defenderText + r.defenceDetails;
    EXPECT_FALSE(o.reports.empty());
    const auto inBox = lossesSaid(box);
    for (const auto& [name, count] : inBox) EXPECT_EQ(count, 1) << vsk::toUtf8(name) << " in the box:\n" << vsk::toUtf8(box);
    for (const std::wstring& name : c.saidInTheBox)
      EXPECT_EQ(inBox.count(name), 1u) << vsk::toUtf8(name) << " lost nothing the box says:\n" << vsk::toUtf8(box);
    for (const std::wstring& report : o.reports)
      for (const auto& [name, count] : lossesSaid(report))
        EXPECT_EQ(count, 1) << vsk::toUtf8(name) << " in the report:\n" << vsk::toUtf8(report);
    const std::wstring killed = textBase().getText("report_unit_killed");
    std::size_t kills = 0;
    for (std::size_t at = box.find(killed); at != std::wstring::npos; at = box.find(killed, at + 1)) ++kills;
    EXPECT_LE(kills, 1u) << "a destruction is said once:\n" << vsk::toUtf8(box);
  }
}

}  // namespace
}  // namespace air_test
