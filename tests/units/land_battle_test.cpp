// The land battle with scripted draws: the column and its overrun, the
// dice bias, air defenders, retreat and surrender, the attackers' losses,
// the combined-attack flags, the texts, and the faults it must not have.
#include <gtest/gtest.h>

#include <cmath>

#include "core/text.h"
#include "core/textbase.h"
#include "framework/dialog_stack.h"
#include "game/flying_texts.h"
#include "game/game_fixture.h"
#include "game/reports.h"
#include "units/battle_check.h"
#include "units/combat_fixture.h"
#include "units/combat_result.h"
#include "units/unit_ops_fixture.h"
#include "support/english_texts.h"
#include "support/scoped_texts.h"
#include "world/city.h"
#include "world/country/commander.h"

using combat_test::CombatWorld;
using unit_test::Dice;

namespace {

Dice::Roll die(int v) { return {v, 1, 6}; }
Dice::Roll bias(bool on) { return {on ? 32767 : 0, 0, 32767}; }
Dice::Roll percent(int v) { return {v, 1, 100}; }
Dice::Roll coin(int v) { return {v, 1, 2}; }

constexpr const char* kPlain =
    "p2 p2 p2 p2 p2\n"
    "p2 p2 p2 p2 p2\n"
    "p2 p2 p2 p2 p2\n"
    "p2 p2 p2 p2 p2\n"
    "p2 p2 p2 p2 p2\n";

// Country 1 (Axis, human) attacks country 2 (Allies, computer); country 3
// is an ally of country 2. The defender D stands on (2, 2), the attacker A
// north of it; both are worth 10 at full strength.
struct Field {
  vsk::test::LogCapture log;
  CombatWorld w;
  cJednostkaLadowa* d;
  cJednostkaLadowa* a;
  sAttackPlan plan;
  sCombatResultInfo result;

  explicit Field(std::string_view picture = kPlain, int dx = 2, int dy = 2) : w(picture, {2, 1, 1}) {
    w.war(1, 2);
    w.country(1).humanControlled = true;
    d = w.land(2, dx, dy);
    a = w.landAt(1, dx, dy, 0);
    plan = w.plan(d, {{0, a}});
  }
  // Defender losses p and attacker losses m for a column and die, in the
  // global block only (the battle reads no other).
  void crt(int column, int dieValue, double p, double m) {
    const std::string odds = std::to_string(column) + "to1[" + std::to_string(dieValue) + "]";
    combat_test::setRuleIn(w.game.rules, "CRTDefenderLossesInLandCombatForDiceRolls/Odds" + odds, p);
    combat_test::setRuleIn(w.game.rules, "CRTAttackerLossesInLandCombatForDiceRolls/Odds" + odds, m);
  }
  bool fight(std::vector<Dice::Roll> rolls, std::size_t* used = nullptr) {
    Dice dice(std::move(rolls));
    const bool fought = plan.resolveLandBattle(result);
    if (used) *used = dice.used();
    return fought;
  }
  bool flew(std::wstring_view text) const {
    for (const sFlyingText& t : w.game.flyingTexts->getTexts())
      if (t.text == text) return true;
    return false;
  }
};

TEST(LandBattle, OddsAroundTheOverrunLine) {
  struct Case {
    float ratio;          // the attack over a defence of 10
    int defenderStrength; // after the battle, -1 destroyed
    int attackerStrength;
    float defenderLosses, attackerLosses;
    std::size_t draws;
  } cases[] = {
      // Column 1, weaker than 1:1: 12 % computed (1.2 lost), not inflicted;
      // the attacker still pays 0.1 x 1.2, one whole point (0.10).
      {0.99f, 100, 99, 0.0f, 0.1f, 3},
      // Column 7: 72 % inflicted; a beaten defender tries to retreat; 0.72
      // costs the attacker 7 points.
      {7.99f, 28, 93, 7.2f, 0.7f, 4},
      // Overrun: the defender dies whole, the attacker loses 5 points.
      {8.0f, -1, 95, 10.0f, 0.5f, 3},
  };
  for (const Case& c : cases) {
    Field f;
    f.w.rule("LandCombatAttackerModifiers/1DirectionAttack", c.ratio);
    f.w.rule("LandCombatAttackerModifiers/PercentageOverrunLossesForAttackers", 5);
    for (int col = 1; col <= 7; ++col) {
      f.crt(col, 2, 10 * col + 2, 0.0);
      f.crt(col, 3, 0.0, 0.1);
    }
    // The countries' own tables would say otherwise.
    f.w.forAll([&](cConsts& r) {
      if (&r != &f.w.game.rules)
        for (int col = 1; col <= 7; ++col)
          combat_test::setRuleIn(r, "CRTDefenderLossesInLandCombatForDiceRolls/Odds" + std::to_string(col) + "to1[2]", 99);
    });
    std::size_t used = 0;
    ASSERT_TRUE(f.fight({die(2), die(3), bias(false), percent(1)}, &used)) << c.ratio;
    EXPECT_EQ(used, c.draws) << c.ratio;
    if (c.defenderStrength < 0) {
      EXPECT_EQ(f.plan.defender, nullptr);
      EXPECT_TRUE(f.result.flag(sCombatResultInfo::kDefenderDestroyed));
      EXPECT_TRUE(f.log.contains(L"Defender destroyed by overrun!"));
      EXPECT_EQ(f.w.hex(2, 2).unit, nullptr);
      EXPECT_NEAR(f.w.game.relations.getLosses(2, 1), 0.5f, 1e-5);
    } else {
      EXPECT_EQ(f.d->strength, c.defenderStrength) << c.ratio;
      EXPECT_FALSE(f.result.flag(sCombatResultInfo::kDefenderDestroyed));
      EXPECT_NEAR(f.w.game.relations.getLosses(1, 2), c.defenderLosses, 1e-5) << c.ratio;
    }
    EXPECT_EQ(f.a->strength, c.attackerStrength) << c.ratio;
    EXPECT_NEAR(f.result.defenderLosses, c.defenderLosses, 1e-5) << c.ratio;
    EXPECT_NEAR(f.result.attackerLosses, c.attackerLosses, 1e-5) << c.ratio;
    EXPECT_EQ(f.result.kind, sCombatResultInfo::kLandBattle);
    EXPECT_EQ(f.result.attackerCountry, 1);
    EXPECT_EQ(f.result.defenderCountry, 2);
    EXPECT_EQ(f.result.hexX, 2);
    EXPECT_EQ(f.result.hexY, 2);
    EXPECT_EQ(f.a->actionPoints, 5);
  }
}

TEST(LandBattle, DiceBiasFavoursTheHumanSideInNineBattlesOfTen) {
  struct Case {
    const char* what;
    bool attackerHuman, defenderHuman;
    int attackerPbem, defenderPbem;
    bool biasOn;
    int die2;
    int defenderStrength, attackerStrength;
  } cases[] = {
      {"human on computer: die 2 + 1", true, false, 0, 0, true, 3, 80, 80},
      {"human on computer, no bias draw", true, false, 0, 0, false, 3, 80, 85},
      {"die 2 stays at most 6", true, false, 0, 0, true, 6, 80, 70},
      {"computer on computer", false, false, 0, 0, true, 3, 80, 85},
      {"human on human", true, true, 0, 0, true, 3, 80, 85},
      {"computer on human: die 1 + 1", false, true, 0, 0, true, 3, 70, 78},
      {"a PBEM player is no computer", false, false, 1, 0, true, 3, 80, 80},
      {"PBEM against PBEM", false, false, 1, 2, true, 3, 80, 85},
  };
  for (const Case& c : cases) {
    Field f;
    f.w.country(1).humanControlled = c.attackerHuman;
    f.w.country(2).humanControlled = c.defenderHuman;
    f.w.country(1).pbemPlayerId = c.attackerPbem;
    f.w.country(2).pbemPlayerId = c.defenderPbem;
    // Column 1: a die of n costs the defender 10 n % and the attacker
    // 0.25 n times the defender's lost value.
    for (int n = 1; n <= 6; ++n) f.crt(1, n, 10 * n, 0.25 * n);
    std::size_t used = 0;
    ASSERT_TRUE(f.fight({die(2), die(c.die2), bias(c.biasOn)}, &used)) << c.what;
    EXPECT_EQ(used, 3u) << c.what;
    EXPECT_EQ(f.d->strength, c.defenderStrength) << c.what;
    EXPECT_EQ(f.a->strength, c.attackerStrength) << c.what;
  }
}

// It loses no strength otherwise, and its report says so: it loses 0, or its
// whole value.
TEST(LandBattle, AnAirDefenderIsDestroyedOnlyAboveSixty) {
  struct Case {
    int p;
    float airValue;  // the defence value of the air unit
    bool destroyed;
  } cases[] = {{60, 10, false}, {65, 10, true}, {65, 20, false}};
  for (const Case& c : cases) {
    Field f;
    f.w.game.landUnits.remove(f.d);
    f.w.hex(2, 2).unit = nullptr;
    delete f.d;
    cJednostkaLotnicza* air = f.w.airOn(2, 2, 2);
    f.plan.defender = air;
    const float value = air->getStrengthValue();
    f.w.rule("AirUnitAttackedByLandUnit/EffectiveStrenghtModifier", c.airValue);
    f.crt(1, 4, c.p, 3.0);
    ASSERT_TRUE(f.fight({die(4), die(4), bias(false)}));
    EXPECT_EQ(f.result.flag(sCombatResultInfo::kDefenderDestroyed), c.destroyed) << c.p;
    EXPECT_EQ(f.plan.defender == nullptr, c.destroyed) << c.p;
    if (!c.destroyed) {
      EXPECT_EQ(air->strength, 10) << c.p;
    }
    EXPECT_NEAR(f.result.defenderLosses, c.destroyed ? value : 0.0f, 1e-6) << c.p;
    EXPECT_EQ(f.result.landBattle.defence.units.at(0).lost, f.result.defenderLosses) << c.p;
    EXPECT_EQ(f.a->strength, 100) << "an air defender inflicts nothing";
    EXPECT_EQ(f.result.attackerLosses, 0.0f);
    EXPECT_EQ(f.w.game.reports->getCount(), 2);
  }
}

TEST(LandBattle, OnlyABeatenWeakDefenderInTheOpenTriesToRetreat) {
  struct Case {
    const char* what;
    int strength;
    bool city, fort, harbour;
    bool retreats;
  } cases[] = {
      {"strength 50", 50, false, false, false, true},
      {"strength 51", 51, false, false, false, false},
      {"in a city", 50, true, false, false, false},
      {"fortified", 50, false, true, false, false},
      {"an artificial harbour", 50, false, false, true, false},
  };
  for (const Case& c : cases) {
    Field f;
    if (c.harbour) {
      f.w.game.landUnits.remove(f.d);
      f.w.hex(2, 2).unit = nullptr;
      delete f.d;
      auto* h = new cMulberry();
      h->setType(unit_type::kMulberry);
      h->countryId = 2;
      f.w.game.landUnits.push_back(h);
      h->placeOnHex(2, 2);
      f.d = h;
      f.plan.defender = h;
      f.w.rule("Mulberry/MulberryStrength", 20);
    }
    f.d->strength = c.strength;
    if (c.city) {
      auto* city = new cCity();
      city->x = city->y = 2;
      f.w.game.cities.push_back(city);
      f.w.hex(2, 2).city = city;
    }
    if (c.fort) f.w.hex(2, 2).fortLevel = 1;
    f.w.rule("LandCombatAttackerModifiers/1DirectionAttack", 0.5f);  // ratio 1:1 or a little above
    f.w.rule("LandUnitRetreat/BasicRetreatChance", 100);
    std::size_t used = 0;
    ASSERT_TRUE(f.fight({die(1), die(1), bias(false), percent(1)}, &used)) << c.what;
    EXPECT_EQ(used, c.retreats ? 4u : 3u) << c.what;
    EXPECT_EQ(f.result.flag(sCombatResultInfo::kDefenderRetreated), c.retreats) << c.what;
    EXPECT_EQ(f.w.hex(2, 2).unit == nullptr, c.retreats) << c.what;
  }
}

TEST(LandBattle, RetreatChanceAndDirectionAwayFromTheAttackers) {
  const vsk::test::EnglishTexts english;
  {
    Field g;
    g.d->strength = 40;
    g.w.rule("LandUnitRetreat/BasicRetreatChance", 70);
    g.w.rule("LandUnitRetreat/AfterBattleRetreatModifierColumn2", 2);
    g.w.rule("LandUnitRetreat/PlainRetreatModifier", 0.5);
    ASSERT_TRUE(g.fight({die(1), die(1), bias(false), percent(30)}));
    EXPECT_TRUE(g.log.contains(L"Retreat chance: Base=30.00% Modifiers: Column=2.00 Terrain=0.50. CHANCE=30%"));
    EXPECT_FALSE(g.result.flag(sCombatResultInfo::kDefenderRetreated)) << "a roll of 30 stands fast";
  }
  // South of the defender lies a hex held by the attacker and owned by the
  // defender's ally: the retreat takes it for the ally.
  Field f(
      "p2 p2 p2 p2 p2\n"
      "p2 p2 p2 p2 p2\n"
      "p2 p2 p2 p2 p2\n"
      "p2 p2 p1/3 p2 p2\n"
      "p2 p2 p2 p2 p2\n");
  f.w.war(1, 3);
  f.d->strength = 40;
  f.w.rule("LandUnitRetreat/BasicRetreatChance", 70);              // 70 - 40 = 30
  f.w.rule("LandUnitRetreat/AfterBattleRetreatModifierColumn2", 2);  // 60 (10 on 4: column 2)
  f.w.rule("LandUnitRetreat/PlainRetreatModifier", 0.5);            // 30
  ASSERT_TRUE(f.fight({die(1), die(1), bias(false), percent(29)}));
  EXPECT_TRUE(f.result.flag(sCombatResultInfo::kDefenderRetreated));
  EXPECT_EQ(f.w.hex(2, 2).unit, nullptr);
  EXPECT_EQ(f.w.hex(2, 3).unit, f.d);
  EXPECT_EQ(f.d->hexX, 2);
  EXPECT_EQ(f.d->hexY, 3);
  EXPECT_EQ(f.w.hex(2, 3).controller, 3);
  EXPECT_TRUE(f.log.contains(L"Retreat direction 3: score 100"));
  const std::wstring said = L"\n" + f.d->name + L" retreats!\n";
  EXPECT_NE(f.result.defenceDetails.find(said), std::wstring::npos) << vsk::toUtf8(f.result.defenceDetails);
  for (const sReport& r : f.w.game.reports->getReports())
    EXPECT_NE(r.text.find(said), std::wstring::npos) << vsk::toUtf8(r.text);
}

TEST(LandBattle, RetreatWithNoWinningDirectionTakesTheFirstQualifyingOne) {
  // A landing from the sea: the one attacker stands in slot 0 without a
  // neighbour there, so every direction scores 0 and coin flips decide.
  std::vector<int> qualifying;
  {
    Field f(kPlain, 2, 0);
    for (int d = 0; d < 6; ++d)
      if (f.w.game.map->hasNeighbour(2, 0, d)) qualifying.push_back(d);
  }
  ASSERT_GE(qualifying.size(), 3u);
  struct Case {
    int winningFlip;  // index of the first flip that comes up 1; -1 none
    int direction;
  } cases[] = {{-1, qualifying[0]}, {2, qualifying[2]}};
  for (const Case& c : cases) {
    Field g(kPlain, 2, 0);
    g.w.hex(g.a->hexX, g.a->hexY).unit = nullptr;
    g.a->placeOnHex(4, 4);
    g.d->strength = 40;
    g.w.rule("LandUnitRetreat/BasicRetreatChance", 100);
    std::vector<Dice::Roll> rolls = {die(1), die(1), bias(false), percent(1)};
    for (std::size_t i = 0; i < qualifying.size(); ++i)
      rolls.push_back(coin(static_cast<int>(i) == c.winningFlip ? 1 : 2));
    std::size_t used = 0;
    ASSERT_TRUE(g.fight(rolls, &used));
    EXPECT_EQ(used, rolls.size());
    const sHexCoord n = getNeighbourCoords(2, 0, c.direction);
    EXPECT_EQ(g.d->hexX, n.x) << c.winningFlip;
    EXPECT_EQ(g.d->hexY, n.y) << c.winningFlip;
  }
}

// A surrender is said in words in the box and both reports, as a retreat
// is, beside the white flag.
TEST(LandBattle, ADefenderWithNowhereToGoSurrenders) {
  const vsk::test::EnglishTexts english;
  Field f(
      "~ p1 ~\n"
      "~ p2 ~\n"
      "~ ~  ~\n",
      1, 1);
  f.d->strength = 40;
  f.w.rule("LandUnitRetreat/BasicRetreatChance", 100);
  ASSERT_TRUE(f.fight({die(1), die(1), bias(false), percent(1)}));
  EXPECT_TRUE(f.result.flag(sCombatResultInfo::kDefenderSurrendered));
  EXPECT_EQ(f.plan.defender, nullptr);
  EXPECT_EQ(f.w.hex(1, 1).unit, nullptr);
  EXPECT_TRUE(f.flew(textBase().getText("surrendered_!_")));
  EXPECT_TRUE(f.log.contains(L"surrenders"));
  ASSERT_EQ(f.w.game.reports->getCount(), 2);
  const std::wstring said = L"\n" + f.result.landBattle.defence.units.front().name + L" surrenders!\n";
  EXPECT_NE(f.result.defenceDetails.find(said), std::wstring::npos) << vsk::toUtf8(f.result.defenceDetails);
  for (const sReport& r : f.w.game.reports->getReports())
    EXPECT_NE(r.text.find(said), std::wstring::npos) << vsk::toUtf8(r.text);
}

TEST(LandBattle, AnAirborneAttackerAddsNoStrengthButSharesTheLosses) {
  Field f;
  cJednostkaLadowa* para = f.w.landAt(1, 2, 2, 1, unit_type::kAirborne);
  f.plan.setAttacker(1, para);
  f.crt(1, 5, 50, 0.4);  // W = 5, F = 2: one each
  std::size_t used = 0;
  ASSERT_TRUE(f.fight({die(5), die(5), bias(false), percent(1)}, &used));
  EXPECT_EQ(used, 4u);
  EXPECT_EQ(f.d->strength, 50);  // ratio 10 : 10 (the paratroopers add nothing)
  EXPECT_EQ(f.a->strength, 90);
  EXPECT_EQ(para->strength, 90);
  EXPECT_NEAR(f.result.attackerLosses, 2.0f, 1e-5);
  EXPECT_NEAR(f.w.game.relations.getLosses(2, 1), 2.0f, 1e-5);
}

TEST(LandBattle, CombinedAttackFlagsOnlyWithMoreThanOneAttacker) {
  for (int attackers : {1, 2}) {
    Field f;
    cJednostkaLadowa* second = nullptr;
    if (attackers == 2) {
      second = f.w.landAt(1, 2, 2, 3);
      f.plan.setAttacker(3, second);
      f.w.rule("LandCombatAttackerModifiers/2DirectionAttack", 0.5);
    }
    ASSERT_TRUE(f.fight({die(1), die(1), bias(false)}));
    EXPECT_EQ(f.d->wasAttacked, attackers > 1);
    EXPECT_EQ(f.a->attacked, attackers > 1);
    if (second) {
      EXPECT_TRUE(second->attacked);
    }
  }
}

TEST(LandBattle, NothingToFightWithoutDefenderOrAttackers) {
  Field f;
  f.plan.clearSlot(0);
  EXPECT_FALSE(f.fight({}));
  EXPECT_EQ(f.w.game.reports->getCount(), 0);
  EXPECT_EQ(f.result.attackerCountry, -1);
  EXPECT_EQ(f.result.defenderCountry, 2);
  f.plan.defender = nullptr;
  EXPECT_FALSE(f.fight({}));
}

TEST(LandBattle, DrawsComeInTheirOrder) {
  // Commanders (attackers, then the defender), die 1, die 2, the bias draw,
  // the retreat roll: each outcome below shows which draw it took.
  Field f;
  f.w.rule("Commander/MaximumExperience", 5);
  f.w.rule("Commander/ChanceToGainExpWhenAttacking", 50);
  f.w.rule("Commander/ChanceToGainExpWhenDefending", 50);
  f.w.rule("LandUnitRetreat/BasicRetreatChance", 100);
  auto* attackerCommander = new cCommander();
  auto* defenderCommander = new cCommander();
  f.w.game.commanders = {attackerCommander, defenderCommander};  // the game deletes them
  f.a->commander = attackerCommander;
  f.d->commander = defenderCommander;
  f.crt(1, 3, 60, 0.0);  // die 1 of 3: 60 points of the defender
  f.crt(1, 5, 0, 0.5);   // die 2 of 5: 0.5 of its lost value (6): 30 points
  std::size_t used = 0;
  ASSERT_TRUE(f.fight({percent(50), percent(51), die(3), die(5), bias(false), percent(100)}, &used));
  EXPECT_EQ(used, 6u);
  EXPECT_EQ(attackerCommander->experience, 1);
  EXPECT_EQ(defenderCommander->experience, 0);
  EXPECT_EQ(f.d->strength, 40);
  EXPECT_EQ(f.a->strength, 70);
  EXPECT_FALSE(f.result.flag(sCombatResultInfo::kDefenderRetreated));
}

// Texts that show their key and their arguments, while the answer lives.
vsk::test::ScopedTexts battleEchoTexts() {
  const std::vector<std::pair<const char*, const char*>> formats = {
      {"combatresult_land_battle_attacker", "ATT %s|%s|%.2f|%i|%i|%s;"},
      {"combatresult_land_battle_defender", "DEF %s|%.2f|%i|%i|%s|%s;"},
      {"combatresult_land_battle_attacker_entry", "%s [%.2f]"},
      {"combatresult_land_battle_att_info", "AI %s;"},
      {"combatresult_land_battle_def_info", "DI %s;"},
      {"combatresult_land_battle_att_strength", "AS %.2f %s %.2f;"},
      {"combatresult_land_battle_def_strength", "DS %.2f %s %.2f;"},
      {"combatresult_land_battle_support", "SUP %.2f;"},
      {"combatresult_land_battle_odds", "ODDS %.2f %i;"},
      {"combatresult_factor_effectiveness", "eff %s"},
      {"combatresult_factor_armour", "arm %s"},
      {"combatresult_factor_attack_on_aircraft", "air %s"},
      {"combatresult_factor_directions", "dir %s"},
      {"combatresult_factor_weather", "wea %s"},
      {"combatresult_factor_fortification", "fort %s"},
      {"combatresult_factor_river", "riv %s"},
      {"combatresult_factor_armour_against_city", "city-arm %s %s %s"},
      {"combatresult_factor_on_the_ground", "ground %s %.2f"},
      {"combatresult_factor_terrain", "ter %s"},
      {"combatresult_factor_city", "city %s"},
      {"combatresult_factor_trenches", "tr %s"},
      {"combatresult_land_battle_weaker", "BELOW;"},
      {"combatresult_land_battle_def_destroyed_by_overrun", "OVR %.2f;"},
      {"combatresult_land_battle_strength_lost", "SL %.2f;"},
      {"combatresult_land_battle_losses_strength", "LS %s %.2f;"},
      {"combatresult_land_battle_def_destroyed", "DD;"},
      {"combatresult_land_battle_unit_destroyed", "UD %s;"},
      {"combatresult_land_battle_detailed_losses", "DL;"},
      {"destroyed_!_", "DESTROYED"},
      {"C1", "Land One"},
      {"C2", "Land Two"},
  };
  std::vector<vsk::StringBaseRecord> records;
  for (auto [key, text] : formats) records.push_back({key, vsk::fromUtf8(text)});
  return vsk::test::ScopedTexts(std::move(records));
}

// Losses that ask of an attacker more than it has: each loses what it had,
// and the report and the losses table say so. A combat-results table asks
// 30 of attackers worth 10 and 2; an overrun asks 50 % of a full 10 from a
// unit of 0.10.
TEST(LandBattle, NoAttackerLosesMoreThanItHas) {
  const vsk::test::ScopedTexts texts = battleEchoTexts();
  struct Case {
    const char* what;
    bool overrun;
    int bStrength;       // the second attacker's points of a full 10
    float table;         // the relations' losses of the attackers
    float resultLosses;  // the result's
    const wchar_t* aLine;
    const wchar_t* bLine;
  } cases[] = {
      {"shared losses", false, 20, 12.0f, 12.0f, L"LS U2 10.00;", L"LS U3 2.00;"},
      {"an overrun", true, 1, 5.1f, 5.1f, L"LS U2 5.00;", L"LS U3 0.10;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Field f;
    cJednostkaLadowa* b = f.w.landAt(1, 2, 2, 1);
    b->strength = c.bStrength;
    f.plan.setAttacker(1, b);
    if (c.overrun) {
      f.w.rule("LandCombatAttackerModifiers/2DirectionAttack", 9);
      f.w.rule("LandCombatAttackerModifiers/PercentageOverrunLossesForAttackers", 50);
    }
    f.crt(1, 5, 100, 3.0);  // W = 10, F = 30 shared 10 : 2
    ASSERT_TRUE(f.fight({die(5), die(5), bias(false)}));
    EXPECT_NEAR(f.result.attackerLosses, c.resultLosses, 1e-5);
    EXPECT_NEAR(f.w.game.relations.getLosses(2, 1), c.table, 1e-5);
    EXPECT_TRUE(f.result.flag(sCombatResultInfo::kAttackerDestroyed));
    EXPECT_EQ(f.plan.attackers[1], nullptr) << "the second attacker died";
    const std::wstring report = f.w.game.reports->getReports().at(0).text;
    EXPECT_NE(report.find(c.aLine), std::wstring::npos) << vsk::toUtf8(report);
    EXPECT_NE(report.find(c.bLine), std::wstring::npos);
  }
}

TEST(LandBattle, TextsOfTheResultAndTheReports) {
  const vsk::test::ScopedTexts texts = battleEchoTexts();
  Field f;
  f.d->name = L"Def";
  f.a->name = L"Att";
  f.d->setType(unit_type::kArmouredDivision);
  // The tank is worth 0.1 of a full 5 and dies of its one lost point.
  f.w.rule("MaxStrengthOfLandUnitsOnLevels/UnitType5[1]", 5);
  cJednostkaLadowa* b = f.w.landAt(1, 2, 2, 3, unit_type::kArmouredCorps);
  b->name = L"Tank";
  b->strength = 2;
  f.plan.setAttacker(3, b);
  auto* city = new cCity();
  city->x = city->y = 2;
  f.w.game.cities.push_back(city);
  f.w.hex(2, 2).city = city;
  f.w.rule("LandCombatAttackerModifiers/ArmoredCityModifier", 0.5);
  f.w.rule("LandCombatDefenderModifiers/City", 0.5);
  f.w.rule("LandCombatDefenderModifiers/NearbyDefendersValue", 0.1);
  f.w.landAt(3, 2, 2, 5);  // an ally of the defender: bonus 1, in the attack panel's column only
  // Attack 10 + 0.1 x 0.5 against 10 x 0.5: column 2. W = 5, F = 7.5,
  // shared 10 : 0.1.
  f.crt(2, 3, 50, 1.5);
  ASSERT_TRUE(f.fight({die(3), die(3), bias(false)}));
  EXPECT_EQ(f.d->strength, 50);
  EXPECT_EQ(f.a->strength, 26);
  EXPECT_EQ(f.plan.attackers[3], nullptr);
  EXPECT_TRUE(f.result.flag(sCombatResultInfo::kAttackerDestroyed));

  // The reports give the battle's figures: attack 10.05 against defence 5,
  // column 2 (the neighbours' support is listed, not counted); armour
  // against a city is said on the tank it cuts, and what it makes of the
  // attack. Each loss is the fall of the unit's combat value: the tank's
  // share of 0.07 costs it its last point, and with it its whole 0.10.
  const std::wstring attack =
      L"AI eff 100%, arm 100%, dir 100%, wea 100%, fort 100%, riv 100%, city-arm 50% Tank 100%;\nAS 10.10 100% 10.05;";
  const std::wstring defence = L"DI eff 100%, ter 100%, city 50%, wea 100%, tr 100%;\nDS 10.00 50% 5.00;";
  EXPECT_EQ(f.result.attackDetails, attack + L"ODDS 2.01 2;");
  EXPECT_EQ(f.result.defenceDetails, defence + L"SUP 1.00;");
  // The box names each unit's own loss above its side's total, and the
  // attacker it destroyed.
  EXPECT_EQ(f.result.defenderText, L"LS Def 5.00;SL 5.00;");
  EXPECT_EQ(f.result.attackerText, L"LS Att 7.40;LS Tank 0.10;UD Tank;SL 7.50;");
  EXPECT_NEAR(f.result.attackerLosses, 7.5f, 1e-5);
  const std::vector<sReport>& reports = f.w.game.reports->getReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].type, sReport::kLandBattleAttacker);
  EXPECT_EQ(reports[0].country, 1);
  EXPECT_EQ(reports[1].type, sReport::kLandBattleDefender);
  EXPECT_EQ(reports[1].country, 2);
  for (const sReport& r : reports) {
    EXPECT_EQ(r.parameter, 1);
    EXPECT_EQ(r.column, 2);
    EXPECT_EQ(r.row, 2);
  }
  // Each report holds the whole battle: both sides, the support, the odds.
  const std::wstring battle = attack + defence + L"SUP 1.00;ODDS 2.01 2;LS Def 5.00;LS Att 7.40;LS Tank 0.10;UD Tank;";
  EXPECT_EQ(reports[0].text, L"ATT Def|Land Two|10.00|2|2|Att [10.00], Tank [0.10];" + battle);
  EXPECT_EQ(reports[1].text, L"DEF Def|10.00|2|2|Att [10.00], Tank [0.10]|Land One;" + battle);
  EXPECT_TRUE(f.flew(L"-5.0"));
  EXPECT_TRUE(f.flew(L"-7.4"));
  EXPECT_TRUE(f.flew(L"-0.1"));
  EXPECT_TRUE(f.flew(L"DESTROYED"));
  EXPECT_TRUE(f.log.contains(L"Def is attacked. Directions=2, Armor present in attack=1"));
  EXPECT_TRUE(f.log.contains(L"===BATTLE END==="));
  EXPECT_TRUE(f.log.contains(L"===REPORTS ADDED==="));
}

// The check of battles against the units (vsk-sim --check-battles and the
// whole-game test) passes the battle as fought and finds each kind of report
// that is not what the battle did.
TEST(LandBattle, TheBattleCheckFindsEachFigureThatIsNotWhatTheBattleDid) {
  Field f;
  f.a->id = 1;
  f.d->id = 2;
  cLandBattleCheck check;
  f.w.game.landBattleProbe = &check;
  f.crt(1, 3, 50, 1.0);  // 10 against 10: the defender loses 5, the attacker as much
  ASSERT_TRUE(f.fight({die(3), die(3), bias(false), percent(100)}));  // it stands fast
  f.w.game.landBattleProbe = nullptr;
  ASSERT_EQ(check.battles, 1);
  ASSERT_EQ(check.faultCount, 0) << (check.faults.empty() ? "" : check.faults.front());
  ASSERT_NEAR(f.result.attackerLosses, 5.0f, 1e-5);
  struct Case {
    const char* what;
    void (*change)(sCombatResultInfo&);
    const char* found;
  } cases[] = {
      {"the attackers' total left at 0", [](sCombatResultInfo& r) { r.attackerLosses = 0.0f; }, "the attackers' total"},
      {"a loss the unit did not have", [](sCombatResultInfo& r) { r.landBattle.attack.units[0].lost += 0.03f; },
       "reported loss"},
      {"a factor that did not multiply the side",
       [](sCombatResultInfo& r) { r.landBattle.defence.factors.push_back({"x", 0.5f, 1.0f, {}}); },
       "defence: strength"},
      {"another ratio than the panel's", [](sCombatResultInfo& r) { r.landBattle.ratio = 1.5f; }, "the panel's"},
      {"a unit said destroyed that stands", [](sCombatResultInfo& r) { r.landBattle.defence.units[0].destroyed = true; },
       "reported destroyed"},
  };
  for (const Case& c : cases) {
    sCombatResultInfo changed = f.result;
    c.change(changed);
    const int before = check.faultCount;
    check.battleEnded(f.plan, changed);
    ASSERT_GT(check.faultCount, before) << c.what;
    EXPECT_NE(check.faults[static_cast<std::size_t>(before)].find(c.found), std::string::npos)
        << c.what << ": " << check.faults[static_cast<std::size_t>(before)];
  }
}

// --- faults ----------------------------------------------------------------

TEST(LandBattle, UnitsKilledInABattleOnTheTurnStatePlanAreNeverReadAgain) {
  Field f;
  f.w.rule("LandCombatAttackerModifiers/1DirectionAttack", 9);               // overrun
  f.w.rule("LandCombatAttackerModifiers/PercentageOverrunLossesForAttackers", 100);  // the attacker dies too
  f.a->name = L"Att";
  f.d->name = L"Def";
  cJednostka* slots[6] = {f.a, nullptr, nullptr, nullptr, nullptr, nullptr};
  f.w.game.temp.setAttackPlan(f.d, 2, 2, slots);
  sAttackPlan* plan = f.w.game.temp.getAttackPlan();
  {
    Dice dice({die(1), die(1), bias(false)});
    ASSERT_TRUE(plan->resolveLandBattle(f.result));
  }
  // The turn state keeps its plan, emptied of both units.
  ASSERT_EQ(f.w.game.temp.getAttackPlan(), plan);
  EXPECT_EQ(plan->defender, nullptr);
  EXPECT_EQ(plan->countAttackers(), 0);
  EXPECT_TRUE(f.result.flag(sCombatResultInfo::kDefenderDestroyed));
  EXPECT_TRUE(f.result.flag(sCombatResultInfo::kAttackerDestroyed));
  EXPECT_TRUE(f.w.game.landUnits.empty());
  EXPECT_EQ(f.w.game.reports->getReports().at(0).country, 1);
  EXPECT_EQ(f.w.game.reports->getReports().at(1).country, 2);
  EXPECT_NEAR(f.w.game.relations.getLosses(2, 1), 10.0f, 1e-5);
}

TEST(LandBattle, NoDivisionByZeroOrInfinityBecomesAnInt) {
  {
    // Attackers worth nothing share no losses (no 0 / 0).
    Field f;
    f.a->strength = 0;
    f.crt(1, 1, 50, 1.0);
    ASSERT_TRUE(f.fight({die(1), die(1), bias(false)}));
    EXPECT_EQ(f.a->strength, 0);
    EXPECT_EQ(f.result.attackerLosses, 0.0f);
    EXPECT_EQ(f.d->strength, 100) << "weaker than 1:1";
  }
  {
    // An infinite ratio is an overrun.
    Field f;
    f.w.rule("LandCombatAttackerModifiers/1DirectionAttack", 3e38);
    f.w.rule("LandCombatDefenderModifiers/Plain", 0);  // a defence of 0 counts as 0.001
    ASSERT_TRUE(f.fight({die(1), die(1), bias(false)}));
    EXPECT_TRUE(f.result.flag(sCombatResultInfo::kDefenderDestroyed));
    EXPECT_EQ(f.plan.defender, nullptr);
  }
}

TEST(LandBattle, DoctrineLevelsOutsideTheTableAreClampedForTheAttackCost) {
  struct Case {
    int doctrine;
    int actionPointsLeft;  // of 6
  } cases[] = {{9, 3}, {-2, 4}, {3, 0}};
  for (const Case& c : cases) {
    Field f;
    f.w.rule("AttackCost/WarfareLevel0", 2);
    f.w.rule("AttackCost/WarfareLevel3", 8);  // more than the 6 points left: 0
    f.w.rule("AttackCost/WarfareLevel5", 3);
    f.w.country(1).techLevel[kTechDoctrine] = c.doctrine;
    ASSERT_TRUE(f.fight({die(1), die(1), bias(false)}));
    EXPECT_EQ(f.a->actionPoints, c.actionPointsLeft) << c.doctrine;
  }
}

}  // namespace
