// Air units: ranges, target and destination marks, panel hints, costs,
// split, removal, rebase and the computer opponent's queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <vector>

#include "core/fatal.h"
#include "units/air_fixture.h"
#include "world/map.h"

namespace air_test {
namespace {

TEST(AirUnitTest, RangesScaleByAircraftTechnologyAndClampTheElement) {
  struct Case {
    int type, technology, attack, rebase;
  };
  const Case cases[] = {
      {20, 0, 4, 6},    // technology 0 reads element 1, not the rule before it
      {20, 1, 4, 6},
      {21, 3, 7, 12},   // 5 x 1.5 = 7.5 truncates to 7
      {22, 4, 16, 20},
      {22, 9, 16, 20},  // beyond 5 reads element 5
      {40, 5, 0, 0},    // not an air type
  };
  AirWorld w("p1 p1", {1});
  auto* u = w.air(1, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " technology " << c.technology);
    u->type = c.type;
    w.country(1).techLevel[kTechAircraft] = c.technology;
    EXPECT_EQ(u->getRange(), c.attack);
    EXPECT_EQ(u->getRebaseRange(), c.rebase);
  }
}

// Country 1 and its ally 3 against country 2; a hex without a controller;
// sea zones 1 (two hexes) and 2 (one hex).
constexpr const char* kFront =
    "p1 p1 p2 ~#1\n"
    "p1 p3 p2 ~#1\n"
    "p  p1 p1 ~#2\n";

struct Front : AirWorld {
  Front() : AirWorld(kFront, {1, 2, 1}) {
    war(1, 2);
    seaZones(2);
  }
};

TEST(AirMarksTest, RebaseNeedsFullActionPointsAndSupplyAndMarksFriendlyFreeLand) {
  Front w;
  auto* u = w.air(1, 0, 0);
  w.land(2, 2, 1);
  w.land(1, 2, 2);
  // Free land held by 1 or its ally 3: (1,0), (0,1), (1,1), (1,2); not the
  // hex without a controller, nor the enemy's.
  struct Case {
    int ap, supply, expected;
  };
  const Case cases[] = {{2, 50, 4}, {1, 50, 0}, {2, 24, 0}, {2, 25, 4}};
  for (const Case& c : cases) {
    u->actionPoints = c.ap;
    u->supplyLevel = c.supply;
    EXPECT_EQ(u->markRebaseHexes(false), c.expected) << c.ap << " " << c.supply;
  }
  EXPECT_EQ(u->computeMoveRange(false), 4);
  EXPECT_TRUE(w.hex(1, 1).marks & mark::kRebase);
  EXPECT_FALSE(w.hex(1, 1).marks & mark::kRebaseShade);
  EXPECT_TRUE(w.hex(2, 0).marks & mark::kRebaseShade);
  EXPECT_FALSE(w.hex(2, 0).marks & mark::kRebase);
  EXPECT_TRUE(w.hex(0, 0).marks & mark::kRebaseShade);  // its own hex is taken
}

TEST(AirMarksTest, TargetsOfEachMissionSkipHexesWithoutController) {
  vsk::FatalErrorsThrow fatal;  // a relations test with country 0 would end the run
  Front w;
  auto* fighter = w.air(1, 0, 0);
  auto* enemyAir = w.air(2, 2, 0);
  auto* enemyLand = w.land(2, 2, 1);
  enemyAir->visibility = 3;

  // Two enemy land hexes and each of the two sea zones once.
  EXPECT_EQ(fighter->markReconHexes(false), 4);
  EXPECT_EQ(fighter->markReconHexes(true), 4);
  EXPECT_TRUE(w.hex(2, 1).marks & mark::kRecon);
  EXPECT_TRUE(w.hex(3, 0).marks & mark::kSeaZone);
  EXPECT_TRUE(w.hex(3, 1).marks & mark::kSeaZone);
  EXPECT_FALSE(w.hex(0, 2).marks & mark::kRecon);
  fighter->reconDone = true;
  EXPECT_EQ(fighter->markReconHexes(false), 0);

  EXPECT_EQ(fighter->markAirFightTargets(false), 1);
  enemyAir->visibility = 2;  // not seen
  EXPECT_EQ(fighter->markAirFightTargets(false), 0);

  auto* bomber = w.air(1, 1, 0, unit_type::kStrategicBomber);
  EXPECT_EQ(bomber->markNuclearTargets(true), 2);
  EXPECT_TRUE(w.hex(2, 0).marks & mark::kNuclear);
  bomber->actionPoints = 0;
  EXPECT_EQ(bomber->markNuclearTargets(false), 0);

  // Bombardment: the seen enemy land unit, and the enemy city under the
  // unseen air unit.
  bomber->actionPoints = 2;
  w.city(2, 0);
  EXPECT_EQ(bomber->markBombardmentTargets(false), 2);
  enemyLand->visibility = 2;
  EXPECT_EQ(bomber->markBombardmentTargets(false), 1);
}

TEST(AirMarksTest, SeaZonesAreBombardedWithinTheShipRangeWithoutTechnologyFactor) {
  Front w;
  w.game.seaGraph.node(1).shipCounts[sWezelGrafuMorz::kRowEnemy][1] = 1;  // a spotted battleship
  w.country(1).techLevel[kTechAircraft] = 5;  // attack range x2 would reach the sea from column 0
  auto* far = w.air(1, 0, 1, unit_type::kTacticalBomber);
  auto* near = w.air(1, 1, 1, unit_type::kTacticalBomber);
  EXPECT_EQ(far->markBombardmentTargets(false), 0);
  // Both hexes of zone 1 count; zone 2 shows no enemy ship.
  EXPECT_EQ(near->markBombardmentTargets(true), 2);
  EXPECT_TRUE(w.hex(3, 0).marks & mark::kBombardedZone);
  EXPECT_FALSE(w.hex(3, 2).marks & mark::kBombardedZone);
  EXPECT_TRUE(near->isSeaNodeInShipStrikeRange(2));
  EXPECT_FALSE(far->isSeaNodeInShipStrikeRange(1));
  // The list of nodes in reach answers as the question per node does.
  for (const auto* air : {near, far}) {
    const std::vector<int> nodes = air->seaNodesInShipStrikeRange();
    EXPECT_TRUE(std::is_sorted(nodes.begin(), nodes.end()));
    for (int node = 0; node <= 3; ++node)
      EXPECT_EQ(std::count(nodes.begin(), nodes.end(), node), air->isSeaNodeInShipStrikeRange(node) ? 1 : 0) << node;
  }
  std::set<int> zones;
  near->collectStrikeTargets(zones);
  EXPECT_EQ(zones, (std::set<int>{1, 2}));
}

// The marks and the click's test of a hex are one rule: on every hex of the
// map a strike's test accepts what its marks show and nothing else. The
// water beside a port is no sea-zone target (its ships are struck through
// the city); an empty enemy city is one.
TEST(AirMarksTest, EveryHexIsMarkedExactlyWhenTheStrikesTestTakesIt) {
  Front w;
  w.game.seaGraph.node(2).kind = sWezelGrafuMorz::kPort;
  for (int node : {1, 2}) w.game.seaGraph.node(node).shipCounts[sWezelGrafuMorz::kRowEnemy][1] = 1;
  w.city(2, 0);
  auto* bomber = w.air(1, 1, 1, unit_type::kStrategicBomber);
  struct Mission {
    const char* what;
    std::uint32_t marks;
    std::function<int()> mark;
    std::function<bool(const cHex&)> test;
  };
  const Mission missions[] = {
      {"strike", mark::kBombardment | mark::kBombardedZone, [&] { return bomber->markBombardmentTargets(true); },
       [&](const cHex& h) { return bomber->isBombardmentTarget(h); }},
      {"nuclear", mark::kNuclear, [&] { return bomber->markNuclearTargets(true); },
       [&](const cHex& h) { return bomber->isNuclearTarget(h); }},
  };
  for (const Mission& m : missions) {
    SCOPED_TRACE(m.what);
    EXPECT_GT(m.mark(), 0);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ((w.hex(x, y).marks & m.marks) != 0, m.test(w.hex(x, y))) << x << "," << y;
  }
  bomber->markBombardmentTargets(true);
  EXPECT_TRUE(w.hex(2, 0).marks & mark::kBombardment) << "the empty enemy city";
  EXPECT_TRUE(w.hex(3, 0).marks & mark::kBombardedZone) << "the sea zone with an enemy ship";
  EXPECT_FALSE(w.hex(3, 2).marks & mark::kBombardedZone) << "the port's water";
}

TEST(AirMarksTest, DeployHexesCountAHexNextToTwoCitiesTwice) {
  AirWorld w("p1 p1 p1", {1, 2});
  auto* u = new cJednostkaLotnicza();
  u->setType(unit_type::kFighter);
  u->countryId = 1;
  w.game.reservePool.push_back(u);
  cCity* west = w.city(0, 0);
  w.city(2, 0);
  EXPECT_EQ(u->markAttackableHexes(true), 4);
  EXPECT_TRUE(w.hex(1, 0).marks & mark::kAttack);
  w.land(1, 1, 0);
  EXPECT_EQ(u->markAttackableHexes(false), 2);
  // At war, a city needs half the maximum supply and no convoy flag.
  w.war(1, 2);
  west->supplyByCountry[0] = 24;
  EXPECT_EQ(u->markAttackableHexes(false), 1);
  west->supplyByCountry[0] = 25;
  west->convoyByCountry[0] = true;
  EXPECT_EQ(u->markAttackableHexes(false), 1);
}

TEST(AirUnitTest, PanelHintsFollowTheRowOrder) {
  Texts texts({{"unitpanel_levelup_hint_no_technology", L"need %i %s"},
               {"unitpanel_levelup_hint_not_enough_pp", L"cost %.2f short %.2f"},
               {"unitpanel_levelup_icon_hint", L"cost %.2f left %.2f"}});
  Front w;
  auto* u = w.air(1, 0, 0);
  std::wstring hint;
  const auto levelUp = [&] {
    const bool ok = u->canLevelUp(&hint);
    return std::make_pair(ok, hint);
  };
  w.country(1).techLevel[kTechAircraft] = 5;
  u->level = 5;
  EXPECT_EQ(levelUp(), std::make_pair(false, std::wstring(L"unitpanel_levelup_hint_max_level")));
  u->level = 2;
  w.country(1).techLevel[kTechAircraft] = 2;
  EXPECT_EQ(levelUp(), std::make_pair(false, std::wstring(L"need 3 research_aircraft")));
  w.country(1).techLevel[kTechAircraft] = 5;
  u->actionPoints = 1;
  EXPECT_EQ(levelUp(), std::make_pair(false, std::wstring(L"unitpanel_levelup_hint_not_full_ap_or_frozen")));
  u->actionPoints = 2;
  // Cost at level 2: 10 x 1.5 x (1.3 - 1.15) = 2.25 PP.
  w.country(1).productionPoints = 2;
  EXPECT_EQ(levelUp(), std::make_pair(false, std::wstring(L"cost 2.25 short 0.25")));
  w.country(1).productionPoints = 5;
  EXPECT_EQ(levelUp(), std::make_pair(true, std::wstring(L"cost 2.25 left 2.75")));

  struct Row {
    const char* what;
    std::function<void()> setUp;
    std::function<bool(std::wstring*)> ask;
    bool answer;
    const wchar_t* key;
  };
  const auto reinforce = [&](std::wstring* h) { return u->canReinforce(h); };
  const auto strategic = [&](std::wstring* h) { return u->canMoveStrategically(h); };
  const auto rebase = [&](std::wstring* h) { return u->canRebase(h); };
  const auto recon = [&](std::wstring* h) { return u->canRecon(h); };
  const auto fight = [&](std::wstring* h) { return u->canAirFight(h); };
  const Row rows[] = {
      {"reinforce, ap spent", [&] { u->actionPoints = 1; }, reinforce, false,
       L"unitpanel_strength_icon_hint_other_action_performed_or_no_ap"},
      {"reinforce, full", [&] { u->actionPoints = 2; }, reinforce, false, L"unitpanel_strength_icon_hint_max_strength"},
      {"reinforce, no supply", [&] { u->strength = 7, u->turnsWithoutSupply = 1; }, reinforce, false,
       L"unitpanel_strength_icon_hint_no_supply"},
      {"reinforce", [&] { u->turnsWithoutSupply = 0; }, reinforce, true, L"unitpanel_strength_icon_hint"},
      {"strategic, no source", [] {}, strategic, false,
       L"unitpanel_strategic_move_icon_hint_no_supply_source_or_peace-time_supply"},
      {"strategic, no supply", [&] { u->supplySourceX = u->supplySourceY = 0, u->supplyLevel = 0; }, strategic, false,
       L"unitpanel_strategic_move_icon_out_of_supply"},
      {"strategic, ap spent", [&] { u->supplyLevel = 50, u->actionPoints = 1; }, strategic, false,
       L"unitpanel_strategic_move_icon_hint_not_full_ap_or_frozen"},
      // Paid in production points: the strategic move points do not count.
      {"strategic, PP below the cost", [&] { u->actionPoints = 2, w.country(1).productionPoints = 2.9,
                                             w.country(1).strategicMovePoints = 99; },
       strategic, false, L"unitpanel_strategic_move_icon_hint_no_pp"},
      {"strategic, PP equal to the cost, no SMP", [&] { w.country(1).productionPoints = 3,
                                                        w.country(1).strategicMovePoints = 0; },
       strategic, true, L"unitpanel_strategic_move_icon_hint_pp"},
      {"fight, no target", [] {}, fight, false, L"unitpanel_airfight_icon_hint_no_target"},
      {"fight", [&] { w.air(2, 2, 1)->visibility = 4; }, fight, true, L"unitpanel_airfight_icon_hint"},
      {"fight, no ap", [&] { u->actionPoints = 0; }, fight, false, L"unitpanel_airfight_icon_hint_not_enough_ap_or_frozen"},
      {"rebase, no ap", [] {}, rebase, false, L"unitpanel_rebase_icon_hint_not_enough_ap_or_frozen"},
      {"rebase, ap spent", [&] { u->actionPoints = 1; }, rebase, false, L"unitpanel_rebase_icon_hint_not_enough_ap"},
      {"rebase", [&] { u->actionPoints = 2; }, rebase, true, L"unitpanel_rebase_icon_hint"},
      {"recon", [] {}, recon, true, L"unitpanel_recon_icon_hint"},
      {"recon, done", [&] { u->reconDone = true; }, recon, false, L"unitpanel_recon_icon_hint_already_performed"},
      {"recon, no ap", [&] { u->actionPoints = 0; }, recon, false, L"unitpanel_recon_icon_hint_not_enough_ap"},
  };
  for (const Row& r : rows) {
    r.setUp();
    EXPECT_EQ(r.ask(&hint), r.answer) << r.what;
    EXPECT_EQ(hint, r.key) << r.what;
    EXPECT_EQ(r.ask(nullptr), r.answer) << r.what;  // no buffer: only the answer
  }

  auto* bomber = w.air(1, 1, 0, unit_type::kStrategicBomber);
  EXPECT_FALSE(bomber->canNuclearAttack(&hint));
  EXPECT_EQ(hint, L"unitpanel_nuclear_icon_hint_no_nuclear_bomb");
  w.country(1).nuclearBombs = 1;
  EXPECT_TRUE(bomber->canNuclearAttack(&hint));
  EXPECT_FALSE(u->canNuclearAttack(&hint));
  EXPECT_EQ(hint, L"unitpanel_nuclear_icon_hint_not_strategic_bomber");
  EXPECT_FALSE(u->canBombard(&hint));
  EXPECT_EQ(hint, L"unitpanel_bombardment_icon_hint_not_bomber_unit");
  EXPECT_FALSE(bomber->canSplit(&hint));
  EXPECT_EQ(hint, L"unitpanel_split_icon_hint_split_not_possible_for_air_units");
}

TEST(AirUnitTest, LevelUpAndSplitCostsInSinglePrecision) {
  AirWorld w("p1", {1});
  auto* u = w.air(1, 0, 0);
  // value(L) = 10 x 1.5 x (1 + 15 L / 100): an integer quotient would make
  // the step from level 2 to 3 cost nothing.
  const float expected[] = {2.25f, 2.25f, 2.25f};
  for (int level = 1; level <= 3; ++level) {
    u->level = level;
    EXPECT_NEAR(u->getLevelUpCost(), expected[level - 1], 1e-5) << level;
  }
  u->level = 3;  // 15 x (2 x 15 / 100 + 1) x 0.5
  EXPECT_NEAR(u->getSplitCost(), 9.75f, 1e-5);

  w.country(1).productionPoints = 10;
  u->levelUp(false);
  EXPECT_EQ(u->level, 4);
  EXPECT_EQ(u->actionPoints, 0);
  EXPECT_NEAR(w.country(1).productionPoints, 10 - 2.25, 1e-5);
  w.country(1).productionPoints = 10;
  u->levelUp(true);
  EXPECT_EQ(u->level, 5);
  EXPECT_NEAR(w.country(1).productionPoints, 10 - 2.25, 1e-5);
  EXPECT_TRUE(w.log.contains(L"[AI]: " + w.country(1).getLocalizedName() + L" - upgrading " + u->name + L" (level up)"));
}

TEST(AirUnitTest, SplitRemovalReservePoolAndActionPoints) {
  AirWorld w("p1 p1 p1", {1, 2});
  auto* u = w.air(1, 0, 0);
  u->level = 2;
  u->splitAmount = 4;
  u->splitName = std::wstring(150, L'x');
  w.country(1).productionPoints = 100;
  const float cost = u->getSplitCost();
  u->split(2, 0);
  EXPECT_EQ(u->strength, 6);
  EXPECT_EQ(u->actionPoints, 0);
  auto* part = dynamic_cast<cJednostkaLotnicza*>(w.hex(2, 0).unit);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->id, u->id + 1);
  EXPECT_EQ(part->strength, 4);
  EXPECT_EQ(part->level, 2);
  EXPECT_EQ(part->name.size(), 99u);
  EXPECT_EQ(part->supplyLevel, 50);
  EXPECT_EQ(part->visibility, 6);
  EXPECT_EQ(part->actionPoints, 0);
  EXPECT_EQ(w.game.airUnits.back(), part);
  EXPECT_DOUBLE_EQ(w.country(1).productionPoints, 100 - static_cast<double>(cost));

  part->supplyLevel = 0;
  part->resetActionPoints();
  EXPECT_EQ(part->actionPoints, 0);
  EXPECT_EQ(part->startingActionPoints, 0);
  u->supplyLevel = 10;
  u->resetActionPoints();
  EXPECT_EQ(u->actionPoints, 2);

  w.country(2).temporarilyVisibleUnits.emplace(part, 3);
  part->kill();
  EXPECT_EQ(w.hex(2, 0).unit, nullptr);
  EXPECT_TRUE(w.country(2).temporarilyVisibleUnits.empty());
  EXPECT_EQ(w.game.airUnits.size(), 1u);

  u->moveToReservePool();
  EXPECT_TRUE(w.game.airUnits.empty());
  ASSERT_EQ(w.game.reservePool.size(), 1u);
  EXPECT_TRUE(u->inReserve);
  EXPECT_EQ(u->hexX, -1);
  EXPECT_EQ(w.hex(0, 0).unit, nullptr);
  EXPECT_TRUE(w.log.contains(L"map --> reserve pool: " + u->name));
}

TEST(AirUnitTest, RebaseByPlayerAndComputer) {
  AirWorld w("p1 p1 p1", {1});
  auto* u = w.air(1, 0, 0);
  EXPECT_EQ(u->rebase(2, 0), &w.hex(2, 0));
  EXPECT_EQ(w.hex(0, 0).unit, nullptr);
  EXPECT_EQ(w.hex(2, 0).unit, u);
  EXPECT_EQ(u->actionPoints, 0);

  // Shown to the viewer: the map follows the flight.
  w.game.temp.showActions = true;
  w.game.temp.lastHumanCountry = &w.country(1);  // someone watches
  u->rebaseAI(1, 0);
  EXPECT_EQ(w.hex(2, 0).unit, nullptr);
  EXPECT_EQ(w.hex(1, 0).unit, u);
  EXPECT_EQ(u->hexX, 1);
  EXPECT_TRUE(w.screen.has(L"center 2,0 0"));
  EXPECT_TRUE(w.screen.has(L"center 1,0 0"));
  w.screen.calls.clear();
  u->visibility = 2;
  u->rebaseAI(0, 0);
  EXPECT_EQ(w.hex(0, 0).unit, u);
  EXPECT_TRUE(w.screen.calls.empty());
}

class Advisor : public cAirRebaseAdvisor {
 public:
  int getDistanceToNearestEnemyLandUnit(int x, int y) override { return 100 * x + y; }
  int countEnemyLandUnitsNear(int, int, int range) override { return range; }
};

TEST(AirUnitTest, ComputerQueriesWeakestEnemyAndRebaseCandidates) {
  AirWorld w(
      "p1 p1 p1 p1 p2 p2\n"
      "p1 p1 p1 p1 p2 p2\n"
      "p1 p1 p1 p1 p2 p2\n",
      {1, 2});
  w.war(1, 2);
  auto* u = w.air(1, 1, 1);
  auto* strong = w.air(2, 4, 0, unit_type::kFighter, 9);
  auto* weak = w.air(2, 5, 1, unit_type::kFighter, 6);
  auto* tie = w.air(2, 4, 2, unit_type::kFighter, 6);
  w.air(2, 5, 2, unit_type::kTacticalBomber, 1);
  (void)strong;
  (void)tie;
  EXPECT_EQ(u->findWeakestEnemyAirInRange(unit_type::kFighter), weak);  // the first of equal scores
  EXPECT_EQ(u->findWeakestEnemyAirInRange(unit_type::kStrategicBomber), nullptr);

  // A city of 1 at distance 1 (less than rebase range 6 - 2); the enemy's
  // city is no base.
  w.city(0, 0);
  w.city(5, 0);
  Advisor ai;
  std::vector<sRebaseCandidate> out{{9, 9, 9, 9}};
  u->collectRebaseCandidates(out, &ai);
  ASSERT_FALSE(out.empty());
  for (const sRebaseCandidate& c : out) {
    EXPECT_EQ(w.hex(c.x, c.y).controller, 1);
    EXPECT_EQ(w.hex(c.x, c.y).unit, nullptr);
    EXPECT_EQ(c.distanceToEnemy, 100 * c.x + c.y);
    EXPECT_EQ(c.enemiesNear, 4);
  }
}

// The kept bases of a rebase step give what a fresh walk gives, for each
// unit and country that reads them, and the enemy count is asked only of
// the hexes far enough from the enemy.
TEST(AirUnitTest, RebaseCandidatesFromKeptBasesFollowWhatTheyRead) {
  AirWorld w(
      "p1 p1 p1 p1 p2 p2 p2\n"
      "p1 p1 p1 p1 p2 p2 p2\n"
      "p1 p1 p1 p1 p2 p2 p2\n",
      {1, 2});
  w.war(1, 2);
  w.city(0, 0);
  w.city(2, 2);
  w.city(6, 1);
  struct Counting : Advisor {
    int counts = 0;
    int countEnemyLandUnitsNear(int x, int y, int range) override {
      ++counts;
      return Advisor::countEnemyLandUnitsNear(x, y, range);
    }
  } ai;
  const auto fresh = [&](cJednostkaLotnicza* u, int farEnough = INT_MIN) {
    std::vector<sRebaseCandidate> out;
    u->collectRebaseCandidates(out, &ai, farEnough);
    return out;
  };
  sRebaseBases bases;
  const auto kept = [&](cJednostkaLotnicza* u, int farEnough = INT_MIN) {
    std::vector<sRebaseCandidate> out;
    u->collectRebaseCandidates(out, &ai, farEnough, &bases);
    return out;
  };
  auto* u = w.air(1, 1, 1);
  const std::vector<sRebaseCandidate> all = fresh(u);
  ASSERT_GT(all.size(), 10u);  // the hexes of both own cities
  EXPECT_EQ(kept(u), all);
  EXPECT_EQ(kept(u), all);  // read again from the listed bases

  // A hex taken after the listing is no candidate.
  w.air(1, all.front().x, all.front().y);
  const std::vector<sRebaseCandidate> afterTaken = fresh(u);
  EXPECT_LT(afterTaken.size(), all.size());
  EXPECT_EQ(kept(u), afterTaken);

  // A city added to the game, and another country's unit, start the bases
  // afresh.
  w.city(3, 0);
  EXPECT_EQ(kept(u), fresh(u));
  EXPECT_GT(kept(u).size(), afterTaken.size());
  auto* enemy = w.air(2, 5, 1);
  const std::vector<sRebaseCandidate> theirs = fresh(enemy);
  ASSERT_FALSE(theirs.empty());
  EXPECT_EQ(kept(enemy), theirs);
  for (const sRebaseCandidate& c : theirs) EXPECT_EQ(w.hex(c.x, c.y).controller, 2);

  // Far enough: the hexes nearer the enemy are left out unasked.
  const int farEnough = 101;  // the advisor's distance is 100 x + y
  std::vector<sRebaseCandidate> expected = fresh(u);
  std::erase_if(expected, [&](const sRebaseCandidate& c) { return c.distanceToEnemy < farEnough; });
  ASSERT_FALSE(expected.empty());
  ai.counts = 0;
  EXPECT_EQ(kept(u, farEnough), expected);
  EXPECT_EQ(ai.counts, static_cast<int>(expected.size()));
}

}  // namespace
}  // namespace air_test
