// Sea battles: the number of turns, the opening stage, single shots and
// their modifiers, retreats, the end report, and the generator's contacts.
// Attacks on sea nodes: bombardment, nuclear strikes, interceptors.
#include <gtest/gtest.h>

#include "core/format.h"
#include "core/text.h"
#include "game/reports.h"
#include "support/english_texts.h"
#include "units/battle_check.h"
#include "units/combat_result.h"
#include "units/land_fixture.h"
#include "units/naval_fixture.h"
#include "framework/settings.h"
#include "units/sea_battle.h"
#include "world/country/commander.h"

namespace {

using naval_test::NavalGame;
using naval_test::ScriptedDice;

// Countries 1 Allied leader, 2 Axis leader (at war with 1), 3 Allied member.
struct BattleWorld : NavalGame {
  explicit BattleWorld(std::initializer_list<vsk::test::CountryInit> countries = {{.alliance = 4},
                                                                                  {.alliance = 5},
                                                                                  {.alliance = 1}})
      : NavalGame({"...", "1.2"}, countries) {
    z = zone(L"North Sea", 1, 0);
    finishMap();
    war(1, 2);
    war(3, 2);
  }
  cJednostkaMorska* at(int country, int type, int hp, int maxHp = 10) {
    cJednostkaMorska* s = ship(country, type, hp, maxHp);
    fleet(country, z, {s});
    s->visibility = 6;
    return s;
  }
  int z;
};

std::size_t countReports(const cGra& game, int type) {
  std::size_t n = 0;
  for (const sReport& r : game.getReports().getReports()) n += r.type == type;
  return n;
}

TEST(SeaBattle, TurnsFromTheWeights) {
  struct Case {
    std::vector<int> weights;
    std::vector<ScriptedDice::Roll> rolls;
    int turns;
  } cases[] = {
      {{0, 0, 1, 0, 0}, {{1, 1, 1}}, 3},
      {{80, 75, 50, 20, 5}, {{80, 1, 230}}, 1},
      {{80, 75, 50, 20, 5}, {{81, 1, 230}}, 2},
      {{80, 75, 50, 20, 5}, {{155, 1, 230}}, 2},
      {{80, 75, 50, 20, 5}, {{156, 1, 230}}, 3},
      {{80, 75, 50, 20, 5}, {{206, 1, 230}}, 4},
      {{80, 75, 50, 20, 5}, {{225, 1, 230}}, 4},
      {{80, 75, 50, 20, 5}, {{226, 1, 230}}, 5},
      {{0, 0, 0, 0, 0}, {}, 5},  // nothing to draw from
  };
  for (const Case& c : cases) {
    BattleWorld w;
    for (int n = 1; n <= 5; ++n) w.game.rules.setIntAt(naval_rules::chanceForTurnsSlot(n), c.weights[n - 1]);
    ScriptedDice dice(c.rolls);
    EXPECT_EQ(rollSeaBattleTurns(), c.turns);
    EXPECT_EQ(dice.used(), c.rolls.size());
  }
}

TEST(SeaBattle, CarrierTriesHitsAndWhoMovesFirst) {
  BattleWorld w;
  w.country(1).setTechLevel(kTechNavy, 3);
  cJednostkaMorska* carrier = w.at(1, 40, 10);
  cJednostkaMorska* target = w.at(2, 41, 10);
  cSeaBattle::tShips s1{carrier}, s2{target};
  ScriptedDice turns({{1, 1, 1}});
  w.game.rules.setIntAt(naval_rules::chanceForTurnsSlot(1), 1);
  cSeaBattle battle(s1, s2);
  // Three tries below 90 in 1000, each taking 3 HP; no extra strike (10 of
  // |3 - 1| x 5); no cancellation (61 of 1 + 2 x 20 + 20); then the choice.
  ScriptedDice dice({{89, 0, 1000}, {0, 0, 0}, {90, 0, 1000}, {0, 0, 1000}, {0, 0, 0}, {10, 0, 100}, {61, 0, 100},
                     {0, 0, 0}, {0, 0, 0}});
  battle.openingStage();
  EXPECT_EQ(dice.used(), 9u);
  EXPECT_EQ(target->hp, 4);
  ASSERT_EQ(battle.stageRecords.size(), 2u);
  EXPECT_EQ(battle.stageRecords[0].kind, 0);
  EXPECT_EQ(battle.stageRecords[0].attacker, L"Ship1 (C1)");
  EXPECT_FLOAT_EQ(battle.stageRecords[0].damage, 3.0f);
  EXPECT_FALSE(battle.regularPartCancelled);
  EXPECT_TRUE(battle.side1MovesFirst);  // more carriers
  EXPECT_EQ(battle.selected1, carrier);
  EXPECT_EQ(battle.selected2, target);
  EXPECT_TRUE(battle.automatic);
  EXPECT_EQ(battle.countries, (std::set<int>{1, 2}));
}

TEST(SeaBattle, SubmarinesHalveTheirMultiplierOnlyAmongSubmarines) {
  for (bool onlySubs : {true, false}) {
    BattleWorld w;
    for (int c = 1; c <= 2; ++c) w.country(c).setTechLevel(kTechSubmarines, 2);
    cJednostkaMorska* sub = w.at(1, 43, 10);
    cJednostkaMorska* other = w.at(2, onlySubs ? 43 : 41, 10);
    cSeaBattle::tShips s1{sub}, s2{other};
    cSeaBattle battle(s1, s2);
    // A roll of 9 hits below 2 x 5 = 10 and 2 x 10 = 20; a roll of 19 only
    // below 20.
    std::vector<ScriptedDice::Roll> rolls{{onlySubs ? 9 : 19, 0, 1000}, {0, 0, 0}};
    if (onlySubs) {
      rolls.push_back({10, 0, 1000});  // the answer misses
      rolls.push_back({48, 0, 100});   // below 50 - 1: cancelled
      rolls.push_back({99, 0, 100});   // not below 100 - 2
    } else {
      rolls.push_back({48, 0, 100});  // below 50 - 1: cancelled (side 1 all submarines)
    }
    rolls.push_back({0, 0, 0});
    rolls.push_back({0, 0, 0});
    ScriptedDice dice(rolls);
    battle.openingStage();
    EXPECT_EQ(dice.used(), rolls.size()) << onlySubs;
    EXPECT_EQ(other->hp, 8) << onlySubs;
    EXPECT_EQ(battle.stageRecords.size(), 1u) << onlySubs;
    EXPECT_TRUE(battle.regularPartCancelled) << onlySubs;
  }
}

// The box of the first stage says where the fleets met, and that a stage
// which ends the battle ends it without an exchange of fire (a later search
// in the zone is another battle); the battle's report says the same.
TEST(SeaBattle, TheFirstStagesBoxSaysWhereAndThatNoFireFollows) {
  const vsk::test::EnglishTexts english;
  BattleWorld w;
  vsk::test::RecordingPresentation screen;
  for (int c = 1; c <= 2; ++c) w.country(c).setTechLevel(kTechSubmarines, 2);
  cJednostkaMorska* sub = w.at(1, 43, 10);
  cJednostkaMorska* other = w.at(2, 43, 10);
  cSeaBattle::tShips s1{sub}, s2{other};
  cSeaBattle battle(s1, s2);
  // As in the submarines' case above: a hit, a miss, the cancellation; then
  // whatever the end of the battle draws.
  std::vector<ScriptedDice::Roll> rolls{{9, 0, 1000}, {0, 0, 0}, {10, 0, 1000}, {48, 0, 100}, {99, 0, 100}};
  rolls.resize(rolls.size() + 40, {0, 0, 0});
  ScriptedDice dice(rolls);
  battle.run();
  ASSERT_TRUE(battle.regularPartCancelled);
  const std::wstring box = vsk::format(
      "text dialog 684 [Fleet detected] Sea battle at %s. Before the fleets exchange fire, their carriers' aircraft and "
      "submarines strike:\n\nAircraft carrier groups\n",
      battle.location);
  EXPECT_TRUE(screen.hasPrefix(box)) << vsk::toUtf8(screen.calls.empty() ? L"" : screen.calls.front());
  bool saysNoFire = false;
  for (const std::wstring& call : screen.calls)
    saysNoFire = saysNoFire || call.find(L"this battle ends without an exchange of fire.") != std::wstring::npos;
  EXPECT_TRUE(saysNoFire);
  std::vector<sReport> reports;
  w.game.getReports().copyFiltered(reports, 1, 20);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].text.find(L"this battle ends without an exchange of fire."), std::wstring::npos)
      << vsk::toUtf8(reports[0].text);
  EXPECT_NE(reports[0].text.find(L"torpedoes"), std::wstring::npos) << "the stage's hit";
  EXPECT_FALSE(battle.location.empty());
}

TEST(SeaBattle, ShotChanceModifiers) {
  struct Case {
    const char* what;
    int targetType, column, visibility;
    bool active;
    int skill;
    int divide;  // of the base chance
    int minus;
  } cases[] = {
      {"plain", 41, 20, 6, true, 0, 1, 0},
      {"commander skill", 41, 20, 6, true, 2, 1, 10},
      {"carrier in column 3", 40, 3, 6, true, 0, 2, 0},
      {"carrier in column 27", 40, 27, 6, true, 0, 2, 0},
      {"carrier never shown (-1)", 40, -1, 6, true, 0, 2, 0},
      {"carrier in column 4", 40, 4, 6, true, 0, 1, 0},
      {"visible but inactive", 41, 20, 6, false, 0, 2, 0},
      {"hidden but active", 41, 20, 0, true, 0, 2, 0},
      {"floor 1", 41, 20, 6, true, 100, 0, 0},
  };
  for (const Case& c : cases)
    for (bool hit : {true, false}) {
      BattleWorld w;
      w.countryRule(naval_rules::kAvoidNavalDamagePerSkill, 5);
      cJednostkaMorska* shooter = w.at(1, 41, 10);
      cJednostkaMorska* target = w.at(2, c.targetType, 10);
      target->hexX = c.column;
      target->visibility = c.visibility;
      target->fleet->isActive = c.active;
      cCommander admiral;
      admiral.skill = c.skill;
      if (c.skill) target->commander = &admiral;
      cSeaBattle::tShips s1{shooter}, s2{target};
      cSeaBattle battle(s1, s2);
      battle.selected1 = shooter;
      battle.selected2 = target;
      battle.side1ToMove = true;
      shooter->mayFire = true;
      const int base = shooter->getSeaBattleHitChance();
      const int chance = c.divide ? (base - c.minus) / c.divide : 1;
      std::vector<ScriptedDice::Roll> rolls{{hit ? chance : chance + 1, 1, 100}};
      if (hit) rolls.push_back({100, 0, 100});  // damage 0: still a hit
      ScriptedDice dice(rolls);
      battle.fireShot();
      target->commander = nullptr;
      // A hit of 0 HP is told as a hit without damage.
      EXPECT_NE(battle.battleLog.find(hit ? L"seabattle_shot_hits_no_damage" : L"seabattle_shot_misses"),
                std::wstring::npos)
          << c.what << " " << hit;
      EXPECT_EQ(target->hp, 10) << c.what;
      EXPECT_FALSE(shooter->mayFire);
    }
}

// The log names who sank a ship, as it names who hit one.
TEST(SeaBattle, TheShotThatSinksAShipNamesTheShooter) {
  const vsk::test::EnglishTexts english;
  BattleWorld w;
  cJednostkaMorska* shooter = w.at(1, 41, 10);
  cJednostkaMorska* target = w.at(2, 41, 1);
  shooter->name = L"Warspite";
  target->name = L"Deutschland";
  cSeaBattle::tShips s1{shooter}, s2{target};
  cSeaBattle battle(s1, s2);
  battle.selected1 = shooter;
  battle.selected2 = target;
  battle.side1ToMove = true;
  shooter->mayFire = true;
  ScriptedDice dice({{1, 1, 100}, {0, 0, 100}});  // a hit of 1 HP
  battle.fireShot();
  ASSERT_EQ(target->hp, 0);
  EXPECT_NE(battle.battleLog.find(L"Warspite sinks Deutschland: 1 HP lost"), std::wstring::npos)
      << vsk::toUtf8(battle.battleLog);
}

TEST(SeaBattle, ComputerShipRetreatsAndTheEndReportListsByShip) {
  BattleWorld w;
  w.countryRule(naval_rules::kRetreatBelowPercentage, 30);
  w.countryRule(naval_rules::kRetreatEnemyAdvantage, 0);
  w.countryRule(naval_rules::kRetreatChance, 50);
  cJednostkaMorska* hood = w.at(1, 41, 10);
  cJednostkaMorska* twinSunk = w.at(2, 42, 10);
  cJednostkaMorska* twinHit = w.at(2, 42, 10);
  cJednostkaMorska* runner = w.at(2, 42, 2);  // 20 per cent of its max HP
  twinSunk->name = twinHit->name = L"Twin";
  runner->name = L"Runner";
  cSeaBattle::tShips s1{hood}, s2{twinSunk, twinHit, runner};
  cSeaBattle battle(s1, s2);
  for (const auto* side : {&s1, &s2})
    for (const cJednostkaMorska* s : *side) battle.startingHp[s->id] = {s->hp, s->name, w.country(s->countryId).getLocalizedName()};
  battle.countries = {1, 2};
  twinSunk->hp = 0;
  twinHit->hp = 7;
  battle.removeSunkShips();
  EXPECT_EQ(s2.size(), 2u);
  EXPECT_EQ(w.game.navalUnits.size(), 3u);
  // The runner, to move, retreats (2 < 30 x 10 / 100) and succeeds (49 < 50).
  runner->mayFire = true;
  battle.side1ToMove = false;
  battle.selected1 = hood;
  battle.selected2 = runner;
  hood->mayFire = false;
  twinHit->mayFire = false;
  // Then nobody may fire: the next turn chooses ships, and none is left.
  ScriptedDice dice({{49, 1, 100}, {0, 0, 0}, {0, 0, 0}});
  battle.turnsLeft = 1;
  EXPECT_TRUE(battle.nextShot());
  EXPECT_NE(battle.battleLog.find(L"Runner (C2) tried to retreat with chance 50%: success"), std::wstring::npos);
  EXPECT_TRUE(battle.finished);
  const sReport& report = w.game.getReports().getReports().back();
  EXPECT_EQ(report.type, 20);
  EXPECT_NE(report.text.find(L"\n\nDestroyed ships:\nTwin\n"), std::wstring::npos) << vsk::toUtf8(report.text);
  EXPECT_NE(report.text.find(L"\n\nDamaged ships:\nTwin (C2) lost 3 HP\n"), std::wstring::npos);
  EXPECT_EQ(report.text.find(L"Runner\n"), std::wstring::npos);
  EXPECT_EQ(report.text.find(L"Runner (C2) lost"), std::wstring::npos);
  EXPECT_EQ(countReports(w.game, 20), 2u);
  EXPECT_TRUE(s1.empty());
  EXPECT_TRUE(s2.empty());
}

// The generator over one zone: which fleets meet.
TEST(SeaGen, ContactTable) {
  struct Case {
    const char* what;
    std::vector<vsk::test::CountryInit> countries;
    std::vector<int> fleetCountries;  // one battleship each
    int detect1, detect2;             // detecting ability of countries 1 and 2
    bool firstInactive, secondRaiders;
    const wchar_t* announcement;      // null: no battle
  } cases[] = {
      {"allied fleets never meet", {{.alliance = 4}, {.alliance = 5}, {.alliance = 1}}, {1, 3}, 1000, 1000, false,
       false, nullptr},
      {"enemies meet at chance 1000", {{.alliance = 4}, {.alliance = 5}, {.alliance = 1}}, {1, 2}, 1000, 0, false,
       false, L"allied_fleets_have_met_enemy_formations_in_North Sea"},
      {"chance 0: no battle", {{.alliance = 4}, {.alliance = 5}, {.alliance = 1}}, {1, 2}, 0, 0, false, false,
       nullptr},
      {"an inactive fleet never searches", {{.alliance = 4}, {.alliance = 5}, {.alliance = 1}}, {1, 2}, 1000, 0, true,
       false, nullptr},
      {"but is found", {{.alliance = 4}, {.alliance = 5}, {.alliance = 1}}, {1, 2}, 0, 1000, true, false,
       L"axis_fleets_have_met_enemy_formations_in_North Sea"},
      {"no Allied leader: no alliance contacts", {{.alliance = 1}, {.alliance = 5}, {.alliance = 1}}, {1, 2}, 1000,
       1000, false, false, nullptr},
      {"a raider is detected, not met", {{.alliance = 4}, {.alliance = 5}, {.alliance = 1}}, {1, 2}, 1000, 0, false,
       true, L"allied_fleets_have_met_enemy_raider_(Ship2)_in_North Sea"},
      // Country 3 is neutral and at war with 2.
      {"a neutral at war meets its enemy", {{.alliance = 4}, {.alliance = 5}, {.alliance = 0}}, {3, 2}, 1000, 0, false,
       false, L"fleets_of_C3_have_met_enemy_formations_in_North Sea"},
      {"a neutral detects a raider at war with it", {{.alliance = 4}, {.alliance = 5}, {.alliance = 0}}, {3, 2}, 1000,
       0, false, true, L"fleets_of_C3_have_met_enemy_raider_(Ship2)_in_North Sea"},
      {"a neutral's fleet is no ally of the Allies", {{.alliance = 4}, {.alliance = 5}, {.alliance = 0}}, {3, 1}, 1000,
       1000, false, false, nullptr},
  };
  for (const Case& c : cases) {
    BattleWorld w({c.countries[0], c.countries[1], c.countries[2]});
    w.countryRule(naval_rules::kEngagementChance, 100);
    w.country(1).rules.setIntAt(naval_rules::detectingAbilitySlot(41), c.detect1);
    w.country(2).rules.setIntAt(naval_rules::detectingAbilitySlot(41), c.detect2);
    w.country(3).rules.setIntAt(naval_rules::detectingAbilitySlot(41), c.detect1);
    std::vector<cFleet*> fleets;
    for (int country : c.fleetCountries) fleets.push_back(w.at(country, 41, 10)->fleet);
    fleets[0]->isActive = !c.firstInactive;
    if (c.secondRaiders) fleets[1]->formation = cFleet::kRaiders;
    runSeaBattlesAtEndOfImpulse();
    std::size_t announcements = 0;
    bool named = false;
    for (const sReport& r : w.game.getReports().getReports())
      if (r.type == 20 && r.country == 1 && r.text.find(L"_in_") != std::wstring::npos) {
        ++announcements;
        named = named || (c.announcement && r.text == c.announcement);
      }
    if (c.announcement) {
      EXPECT_TRUE(named) << c.what;
    } else {
      EXPECT_EQ(announcements, 0u) << c.what;
    }
    EXPECT_EQ(w.game.getGameState(), 3) << c.what;
    for (const cJednostkaMorska* s : w.game.navalUnits) EXPECT_GT(s->hp, 0) << c.what;
  }
}

// The Allies find the ships of 2 and of the neutral 3, both at war with them
// and with each other: side 2 takes the first found (country 2) only, so
// country 3 gets the announcement and no end report.
TEST(SeaGen, SideTwoNeverHoldsTwoCountriesAtWar) {
  BattleWorld w({{.alliance = 4}, {.alliance = 5}, {.alliance = 0}});
  w.war(1, 3);
  w.countryRule(naval_rules::kEngagementChance, 100);
  w.country(1).rules.setIntAt(naval_rules::detectingAbilitySlot(41), 1000);
  w.at(1, 41, 10);
  w.at(2, 41, 10);
  w.at(3, 41, 10);
  runSeaBattlesAtEndOfImpulse();
  std::vector<sReport> to2, to3;
  w.game.getReports().copyFiltered(to2, 2, 20);
  w.game.getReports().copyFiltered(to3, 3, 20);
  EXPECT_EQ(to2.size(), 2u);  // the announcement and the end report
  EXPECT_EQ(to3.size(), 1u);  // the announcement only
}

// Every draw the same: randomInt(1, 1000) gives 201, randomInt(1, 100) 21.
struct SameDraw : vsk::DrawSource {
  SameDraw() { vsk::setDrawSource(this); }
  ~SameDraw() override { vsk::setDrawSource(nullptr); }
  int nextDraw() override { return 6554; }
};

// Three raiders share the neutral's detecting ability of 600: each is
// detected at 200 in 1000 or below, so a draw of 201 finds none of them.
TEST(SeaGen, ThreeRaidersShareTheDetectingAbility) {
  BattleWorld w({{.alliance = 4}, {.alliance = 5}, {.alliance = 0}});
  w.countryRule(naval_rules::kEngagementChance, 100);
  w.country(3).rules.setIntAt(naval_rules::detectingAbilitySlot(41), 300);
  w.at(3, 41, 10);
  w.at(3, 41, 10);
  for (int k = 0; k < 3; ++k) w.at(2, 41, 10)->fleet->formation = cFleet::kRaiders;
  vsk::test::LogCapture log;
  SameDraw draws;
  runSeaBattlesAtEndOfImpulse();
  EXPECT_TRUE(log.contains(L"Szansa wykrycia 1 rajdera na North Sea wynosi 200"));
  for (const wchar_t* name : {L"Ship3", L"Ship4", L"Ship5"})
    EXPECT_TRUE(log.contains(vsk::format("check_for_raider_detection_(for_%s)_failed!", name))) << vsk::toUtf8(name);
  for (const sReport& r : w.game.getReports().getReports()) EXPECT_NE(r.type, 20);
}

// A raid's box is for the raider's player and, with the allies' naval actions
// shown, for his allies' players: the player who watches the end of the
// impulse, whichever country's turn stands then (the next impulse's first,
// here the Axis leader). A neutral reads the raid in the reports only.
TEST(SeaGen, ARaidIsShownToTheRaidersPlayerAndHisAlliesOnly) {
  const vsk::sSettings saved = vsk::settings();
  vsk::settings().showAlliesNavalActions = true;
  const struct {
    const char* what;
    int human;  // the country played by hand, who watches
    bool shown;
  } cases[] = {
      {"the raider's own player", 2, true},
      {"a player of the raider's alliance", 4, true},
      {"a neutral player", 3, false},
      {"the raided player", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BattleWorld w({{.alliance = 4}, {.alliance = 5}, {.alliance = 0}, {.alliance = 2}});
    vsk::test::RecordingPresentation screen;
    w.country(c.human).humanControlled = true;
    w.game.temp.lastHumanCountry = &w.country(c.human);
    w.game.temp.beginCountryTurn(&w.country(2));
    w.countryRule(naval_rules::kSurpriseChanceSubmarine, 1000);
    w.at(2, 43, 10)->fleet->formation = cFleet::kRaiders;
    w.at(1, 44, 10);
    SameDraw draws;
    runSeaBattlesAtEndOfImpulse();
    EXPECT_EQ(countReports(w.game, 18), 1u) << "the raid happened";
    EXPECT_EQ(screen.hasPrefix(L"text dialog 684 [Raiders]"), c.shown);
  }
  vsk::settings() = saved;
}

// Bombardment of a port: the port's damage and the lowering chance chain;
// the reports give the carrier's loss and each ship's, and the sinking, as
// the whole-game check reads them.
TEST(SeaAttack, PortBombardmentChainAndFloor) {
  const vsk::test::EnglishTexts english;
  for (int size : {3, 1}) {
    BattleWorld w;
    const int portNode = w.port(L"Kiel", 2, 1, size);
    w.country(1).setTechLevel(kTechAircraft, 2);
    w.country(2).setTechLevel(kTechArtillery, 1);
    w.countryRule(naval_rules::kPortStrikeAirMultiplier, 20);
    w.countryRule(naval_rules::kPortStrikeLandMultiplier, 10);
    w.countryRule(naval_rules::kHitVisibleVessel, 40);
    cJednostkaMorska* first = w.ship(2, 41, 1, 10);
    cJednostkaMorska* second = w.ship(2, 41, 5, 10);
    first->visibility = second->visibility = 6;
    w.fleet(2, portNode, {first, second}, L"Baltic");
    cJednostkaMorska* carrier = w.at(1, 40, 10, 10);
    sCombatResultInfo result;
    // Port: 29 below 40 - 10. Ships: 39 below 40 hits; the next one's
    // chance is 40 - 1 x 0.25 x 40 = 30, and 30 misses.
    // The sunk ship's return fire has no chance at 0 HP.
    ScriptedDice dice({{29, 1, 100}, {39, 1, 100}, {30, 1, 100}, {100, 0, 100}});
    cLandBattleCheck check;
    check.strikeBegins(*carrier, 2, 1);
    w.game.seaGraph.node(portNode).bombard(&result, carrier, w.game.map->getHex(2, 1));
    check.strikeEnded(result);
    EXPECT_EQ(check.shipStrikes, 1);
    EXPECT_EQ(check.faultCount, 0) << (check.faults.empty() ? "" : check.faults.front());
    EXPECT_EQ(dice.used(), 4u);
    EXPECT_EQ(w.game.seaGraph.node(portNode).sizeCurrent, size == 3 ? 2 : 1);
    EXPECT_EQ(result.flag(sCombatResultInfo::kPortHit), size == 3);
    EXPECT_TRUE(result.flag(sCombatResultInfo::kNavalUnitsHit));
    EXPECT_TRUE(result.flag(sCombatResultInfo::kDefenderDestroyed));
    ASSERT_EQ(w.game.navalUnits.size(), 2u);  // the first ship sank
    EXPECT_EQ(second->hp, 5);
    EXPECT_EQ(countReports(w.game, 34), 1u);
    EXPECT_EQ(countReports(w.game, 16), 2u);  // attacker and victim
  }
}

TEST(SeaAttack, NuclearStrikeLeavesSizeOneAndSinksByDice) {
  BattleWorld w;
  const int portNode = w.port(L"Kiel", 2, 1, 5);
  cJednostkaMorska* lost = w.ship(2, 41, 5, 10);
  cJednostkaMorska* kept = w.ship(2, 42, 5, 10);
  cFleet* lone = w.fleet(1, portNode, {w.ship(1, 43, 2, 2)}, L"Lone");
  w.fleet(2, portNode, {lost, kept}, L"Baltic");
  (void)lone;
  sCombatResultInfo result;
  ScriptedDice dice({{49, 1, 100}, {49, 1, 100}, {50, 1, 100}});
  w.game.seaGraph.node(portNode).nuclearStrikeOnPort(&result);
  EXPECT_EQ(w.game.seaGraph.node(portNode).sizeCurrent, 1);
  EXPECT_EQ(w.game.navalUnits.size(), 1u);
  EXPECT_EQ(w.game.navalUnits.front(), kept);
  EXPECT_EQ(w.game.fleets.size(), 1u);  // the lone fleet went with its ship
  EXPECT_EQ(countReports(w.game, 34), 2u);
  EXPECT_NE(result.defenderText.find(L" Baltic - Ship1 (C2)\n"), std::wstring::npos);
}

TEST(SeaAttack, StrongestCarrierAtWarIntercepts) {
  BattleWorld w;
  w.countryRule(naval_rules::kCarrierMinimumStrength, 3);
  w.at(2, 40, 2);              // too weak
  cJednostkaMorska* a = w.at(2, 40, 6);
  w.at(2, 40, 6);              // equal: the first stays
  w.at(3, 40, 9);              // not at war with the attacker's... ally of 1
  EXPECT_EQ(w.game.seaGraph.node(w.z).findInterceptor(1), a);
  EXPECT_EQ(w.game.seaGraph.node(w.z).findInterceptor(3), a);
  EXPECT_EQ(w.game.seaGraph.node(w.z).findInterceptor(2), w.game.navalUnits.back());
}

// A land-based fighter within reach of the zone competes with the carriers
// by strength + level + supply shift; a carrier keeps an equal power.
TEST(SeaAttack, CarrierBeatsAFighterOfEqualPower) {
  struct Case {
    const char* what;
    int strength, level, range;
    bool fighterWins;
  } cases[] = {
      {"equal power: the carrier", 5, 1, 2, false},
      {"one more: the fighter", 6, 1, 2, true},
      {"out of reach", 9, 1, 0, false},
      {"at half strength or below", 5, 4, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleWorld w;
    w.countryRule(naval_rules::kCarrierMinimumStrength, 3);
    w.countryRule(naval_rules::kFighterMaximumStrength, 10);
    for (cCountry* country : w.game.countries) vsk::test::setRule(country->rules, "RangesBasicValue/ShipsAirAttack", c.range);
    cJednostkaMorska* carrier = w.at(2, 40, 6);
    auto* fighter = new cJednostkaLotnicza();
    fighter->setType(unit_type::kFighter);
    fighter->countryId = 2;
    fighter->strength = c.strength;
    fighter->level = c.level;
    w.game.airUnits.push_back(fighter);
    fighter->placeOnHex(2, 1);  // next to the zone's hex (1, 0)
    const cUnit* expected = c.fighterWins ? static_cast<const cUnit*>(fighter) : carrier;
    EXPECT_EQ(w.game.seaGraph.node(w.z).findInterceptor(1), expected);
  }
}

}  // namespace
