// Carrying out a land attack: the swap refusal, the order of the moves, the
// air strikes before the battle and what the viewer is shown.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ai/attack_world.h"
#include "core/delays.h"
#include "core/text.h"
#include "support/kept_delays.h"
#include "units/combat_result.h"
#include "world/map.h"

namespace ai_test {
namespace {

// A defender whose strikes are scripted: destroyed on hit n, or left at a
// strength after each hit.
// The hits are counted outside: a battle at 7:1 may remove the unit.
struct ScriptedTarget : cJednostkaLadowa {
  // Set by scriptedTarget to the counter in ExecWorld. receiveAttack dereferences it unchecked, so
  // a target built any other way must set it before its first hit.
  int* hits = nullptr;
  // Counts from 1, because receiveAttack raises the counter before comparing; the default 0
  // therefore matches no hit.
  int destroyedOnHit = 0;
  // Any value from 0 up is written to strength after every hit, not subtracted from it; -1 leaves
  // the strength alone.
  int strengthAfterHit = -1;
  bool downsAttacker = false;
  // Replaces the real damage calculation and draws no dice, so a strike changes just what the
  // script names. The caller learns the outcome from the flags on result; reaching destroyedOnHit
  // sets the flag but does not touch strength.
  void receiveAttack(sCombatResultInfo* result, cUnit* attacker, cHex* /*target*/) override {
    ++*hits;
    if (downsAttacker) {
      static_cast<cJednostka*>(attacker)->strength = 0;
      result->setFlag(sCombatResultInfo::kAttackerDestroyed);
    }
    if (*hits == destroyedOnHit) result->setFlag(sCombatResultInfo::kDefenderDestroyed);
    if (strengthAfterHit >= 0) strength = strengthAfterHit;
  }
};

// A tactical bomber whose interceptions are scripted.
struct ScriptedBomber : cJednostkaLotnicza {
  // One entry for each call of tryToIntercept, in order. Once they are used up every further
  // strike gets through, so an empty list means no interception at all.
  std::vector<bool> intercepted;
  std::size_t next = 0;
  bool tryToIntercept(cUnit* /*interceptor*/, sCombatResultInfo* /*result*/) override {
    return next < intercepted.size() && intercepted[next++];
  }
};

// Adds scripted units and a recording screen to the attack world. The hit counter lives here so
// that a test can still read it after the battle has removed the target; target itself may dangle
// by then.
struct ExecWorld : AttackWorld {
  BattleScreen screen2;
  ScriptedTarget* target = nullptr;
  int hits = 0;

  // Builds a unit of country 2 with full action points. The default strength 100 gives a single
  // full attacker column 1, which leaves room for air strikes; tests that want a battle straight
  // away pass 20, where the same attacker reaches 10/2 = 5.
  ScriptedTarget* scriptedTarget(int x, int y, int strength = 100) {
    auto* u = new ScriptedTarget();
    u->setType(unit_type::kInfantryDivision);
    u->countryId = 2;
    u->strength = strength;
    u->actionPoints = u->startingActionPoints = 6;
    u->supplyLevel = 50;
    u->visibility = 6;
    u->name = L"Target";
    u->hits = &hits;
    game.landUnits.push_back(u);
    u->placeOnHex(x, y);
    return u;
  }
  // Two action points are two strikes, since each strike costs one point even when it is
  // intercepted. The script is handed over before the unit is placed, and the defaults leave every
  // strike unopposed.
  ScriptedBomber* bomber(int x, int y, std::vector<bool> intercepted = {}) {
    auto* u = new ScriptedBomber();
    u->setType(unit_type::kTacticalBomber);
    u->countryId = 1;
    u->strength = 10;
    u->level = 1;
    u->actionPoints = u->startingActionPoints = 2;
    u->supplyLevel = 50;
    u->visibility = 6;
    u->name = L"Bomber";
    u->intercepted = std::move(intercepted);
    game.airUnits.push_back(u);
    u->placeOnHex(x, y);
    return u;
  }
  // The plan the computer player makes from the units next to the target.
  sAIAttackPlan adjacentPlan(cCountryAI& ai) {
    // The unit lists are built here, so every unit has to be on the map before the call, and
    // target must be set. Old plans are cleared so that front() is the new one; if none was made,
    // an empty plan is returned after the failed expectation instead of reading an empty list.
    ai.buildUnitLists();
    ai.attackPlans.clear();
    ai.addAdjacentPlan(target);
    EXPECT_EQ(ai.attackPlans.size(), 1u);
    return ai.attackPlans.empty() ? sAIAttackPlan{} : ai.attackPlans.front();
  }
  // Makes country 2, the defender, the viewed country and turns the showing of actions on, so that
  // screen2 has something to record.
  void watch() {
    game.temp.showActions = true;
    game.temp.lastHumanCountry = &country(2);
  }
};

// Neither unit can go first: a needs the hex b stands on and b needs the hex a stands on. The plan
// must be turned down as a whole, before anything moves or strikes.
TEST(AiAttackExec, TwoAttackersOnEachOthersHexesAreRefused) {
  ExecWorld w;
  w.target = w.scriptedTarget(3, 3);
  cJednostkaLadowa* a = w.next(1, w.target, 0);
  cJednostkaLadowa* b = w.next(1, w.target, 1);
  sAIAttackPlan p;
  p.reset();
  p.countryId = 1;
  p.target = w.target;
  // The array index is the side of the target. Unit a stands on side 0 and is sent to side 1,
  // while b is sent the opposite way; the last number of an entry is its cost.
  p.approaches[1] = {a, b->hexX, b->hexY, 1, 1};
  p.departures[0] = {a, 0, 0, 0, 1};
  p.approaches[0] = {b, a->hexX, a->hexY, 0, 1};
  p.departures[1] = {b, 6, 6, 0, 1};
  p.column = 7;
  // Set by hand so the check below can show that a refusal also takes the mark off the target's
  // hex.
  w.hex(3, 3).addMark(mark::kAiAction, -1);
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  // This is the one case here that returns false. An attack that merely ends without a battle, as
  // with a refused approach, still returns true.
  EXPECT_FALSE(ai.executeAttack(p));
  EXPECT_EQ(w.hex(3, 3).marks & mark::kAiAction, 0u);
  EXPECT_EQ(w.hex(a->hexX, a->hexY).unit, a);
  EXPECT_EQ(w.hits, 0);
}

// The hex on side 0 is taken by an own unit, so the departure has to be carried out before the
// approach; in the other order the attacker would find its hex occupied.
TEST(AiAttackExec, AUnitStepsAsideBeforeItsAttackerComes) {
  ExecWorld w;
  w.target = w.scriptedTarget(3, 3, 20);
  cJednostkaLadowa* aside = w.next(1, w.target, 0);
  // Copied now, because the unit's own coordinates change when it steps aside.
  const sHexCoord n0{aside->hexX, aside->hexY};
  cJednostkaLadowa* attacker = nullptr;
  // Looks for a start two hexes from the target that also touches the hex to be vacated, so that
  // the approach is a single step.
  for (const sHexCoord& h : w.ring(3, 3, 2))
    if (vsk::hexDistance(h.x, h.y, n0.x, n0.y) == 1) {
      attacker = w.at(1, h.x, h.y);
      break;
    }
  ASSERT_NE(attacker, nullptr);
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.collectDepartures(3, 3);
  ASSERT_EQ(ai.departureFlag(0), 1);
  sAIAttackPlan p;
  p.reset();
  p.countryId = 1;
  p.target = w.target;
  p.departures[0] = ai.departureEntry(0);
  p.approaches[0] = {attacker, n0.x, n0.y, 0, 3};
  p.column = 5;
  // Copied before the attack, so the check afterwards does not depend on the computer player still
  // holding the same departure entry.
  const sHexCoord aside2{ai.departureEntry(0).x, ai.departureEntry(0).y};
  EXPECT_TRUE(ai.executeAttack(p));
  EXPECT_EQ(aside->hexX, aside2.x);
  EXPECT_EQ(aside->hexY, aside2.y);
  EXPECT_EQ(attacker->hexX, n0.x);
  EXPECT_EQ(attacker->hexY, n0.y);
  EXPECT_TRUE(w.log.contains(L"===BATTLE END===")) << "the battle was fought";
}

// The plan starts at column 1 with two good strikes, and each case stops the bombing for a
// different reason. Points left show whether a second strike was spent: an intercepted strike
// costs its point without a hit, so the last case ends with one hit and no points.
TEST(AiAttackExec, AirStrikesEndOnADestroyedDefenderColumnSevenOrNoGoodStrikes) {
  struct Case {
    const char* what;
    int destroyedOnHit;
    int strengthAfterHit;
    std::vector<bool> intercepted;
    bool interceptor;
    int hits;
    int pointsLeft;
    bool battle;
  } cases[] = {
      {"destroyed by the first strike", 1, -1, {}, false, 1, 1, false},
      {"column 7 after the first strike", 0, 10, {}, false, 1, 1, true},
      {"no strikes left", 0, -1, {}, false, 2, 0, true},
      {"the first strike intercepted", 0, -1, {true, false}, true, 1, 0, true},
  };
  for (const Case& c : cases) {
    ExecWorld w;
    w.target = w.scriptedTarget(3, 3);
    w.target->destroyedOnHit = c.destroyedOnHit;
    // At strength 10 the defender is worth 1, so the full attacker's 10/1 is cut to 7. A second
    // strike could not improve the column, and the bomber keeps its other point.
    w.target->strengthAfterHit = c.strengthAfterHit;
    w.next(1, w.target, 0);
    ScriptedBomber* b = w.bomber(3, 0, c.intercepted);
    // An enemy fighter in range gives the attack an interceptor to try; whether it succeeds is
    // decided by the bomber's script, not by the fighter's values.
    if (c.interceptor) w.air(2, 3, 6, unit_type::kFighter, 10);
    cCountryAI& ai = w.current(1);
    sAIAttackPlan p = w.adjacentPlan(ai);
    // Both preconditions matter: from column 7, or without good strikes, the bombing would not
    // start and the hit counts would prove nothing.
    ASSERT_EQ(p.column, 1) << c.what;
    ASSERT_EQ(p.goodAirStrikes, 2) << c.what;
    EXPECT_TRUE(ai.executeAttack(p)) << c.what;
    EXPECT_EQ(w.hits, c.hits) << c.what;
    EXPECT_EQ(b->actionPoints, c.pointsLeft) << c.what;
    EXPECT_EQ(w.log.contains(L"===BATTLE END==="), c.battle) << c.what;
    EXPECT_EQ(w.log.contains(L"Obronca nie przezyl bombardowania... koniec ataku"), c.destroyedOnHit > 0) << c.what;
    // The script is {true, false}, so the same attack must log a successful interception and then
    // a failed one.
    if (c.interceptor) {
      EXPECT_TRUE(w.log.contains(L"Przechwycenie udane, nici z ataku!"));
      EXPECT_TRUE(w.log.contains(L"Przechwycenie nieudane, bombardujemy!"));
    }
  }
}

// The defender's fire brings the bomber down: it leaves the game at once,
// as a loaded game would not hold a unit without strength.
TEST(AiAttackExec, ABomberDownedByItsStrikeLeavesTheGame) {
  ExecWorld w;
  w.target = w.scriptedTarget(3, 3);
  w.target->downsAttacker = true;
  w.next(1, w.target, 0);
  w.bomber(3, 0);
  cCountryAI& ai = w.current(1);
  sAIAttackPlan p = w.adjacentPlan(ai);
  // Two strikes are due, so a single hit below can only come from the loss of the bomber.
  ASSERT_EQ(p.goodAirStrikes, 2);
  EXPECT_TRUE(ai.executeAttack(p));
  EXPECT_EQ(w.hits, 1) << "no second strike by a lost bomber";
  // Searched by name, since a pointer to the bomber could not be used once it has left the game.
  for (const cJednostkaLotnicza* u : w.game.airUnits) EXPECT_NE(u->name, L"Bomber");
}

// The result dialog depends on its own delay, while centring and pauses depend on whether the
// viewer sees the target. Visibility 2 is too low for that, so nothing at all reaches the screen
// although the attack is carried out.
TEST(AiAttackExec, WhatTheViewerSees) {
  struct Case {
    const char* what;
    int targetVisibility;
    float resultDelay;
    bool centred;
    std::size_t dialogs;
  } cases[] = {
      {"shown, with the result dialog", 6, 500, true, 1},
      {"shown, result delay 0", 6, 0, true, 0},
      {"an unseen target", 2, 500, false, 0},
  };
  vsk::test::KeptDelays kept;
  for (const Case& c : cases) {
    ExecWorld w;
    w.watch();
    // Delays are set outside the world, so a fresh ExecWorld does not reset them and each case
    // writes all three. The values 7 and 9 differ so that the recorded pauses tell which setting
    // they came from.
    setDelay(kDelayAICombatBefore, 7);
    setDelay(kDelayAICombatAfter, 9);
    setDelay(kDelayAICombatResult, c.resultDelay);
    w.target = w.scriptedTarget(3, 3, 20);
    w.target->visibility = c.targetVisibility;
    w.next(1, w.target, 0);
    cCountryAI& ai = w.current(1);
    sAIAttackPlan p = w.adjacentPlan(ai);
    EXPECT_TRUE(ai.executeAttack(p)) << c.what;
    EXPECT_EQ(w.screen2.has(L"center 3,3 1"), c.centred) << c.what;
    EXPECT_EQ(w.screen2.results.size(), c.dialogs) << c.what;
    // Three pauses use the "before" delay, the third being the one ahead of the battle, and the
    // last uses the "after" delay. The 500 of the result delay appears as a dialog, not as a
    // pause.
    if (c.centred)
      EXPECT_EQ(w.screen2.pauses, (std::vector<int>{7, 7, 7, 9})) << c.what;
    else
      EXPECT_TRUE(w.screen2.pauses.empty()) << c.what;
    EXPECT_EQ(w.hex(3, 3).marks & mark::kAiAction, 0u) << c.what;
  }
}

// The viewed country that sees the target sees its attackers after the
// battle, whether the battle was shown to it (the setting, a human defender)
// or not: the game the computer plays never depends on who watches. Without
// a viewed country, or with the target out of its sight, nothing is revealed.
TEST(AiAttackExec, TheAttackersAreRevealedAlikeWhoeverWatches) {
  // An attacker starts at visibility 0 and ends at 6 when revealed. The second row is the telling
  // one: nothing was shown, yet the attacker must be revealed just as in the first.
  struct Case {
    const char* what;
    bool viewer;
    bool alliesShown;
    bool humanDefender;
    int targetVisibility;
    int attackerAfter;
  } cases[] = {
      {"shown by the setting", true, true, false, 6, 6},
      {"not shown: the setting off", true, false, false, 6, 6},
      {"shown to a human defender", true, false, true, 5, 6},
      {"a target out of the viewer's sight", true, true, false, 2, 0},
      {"nobody viewing", false, true, false, 6, 0},
  };
  for (const Case& c : cases) {
    ExecWorld w;
    w.game.temp.showActions = c.alliesShown;
    w.game.temp.lastHumanCountry = c.viewer ? &w.country(2) : nullptr;
    w.country(2).humanControlled = c.humanDefender;
    w.target = w.scriptedTarget(3, 3, 20);
    w.target->visibility = c.targetVisibility;
    cJednostkaLadowa* attacker = w.next(1, w.target, 0);
    attacker->visibility = 0;
    cCountryAI& ai = w.current(1);
    sAIAttackPlan p = w.adjacentPlan(ai);
    ASSERT_TRUE(ai.executeAttack(p)) << c.what;
    ASSERT_TRUE(w.log.contains(L"===BATTLE END===")) << c.what;
    EXPECT_EQ(attacker->visibility, c.attackerAfter) << c.what;
  }
}

// The pause between the attackers' moves and the battle lasts a second, or
// the player's "before a computer attack" where that is shorter; the battle
// is fought whatever its length.
TEST(AiAttackExec, ThePauseBeforeTheBattleFollowsThePlayersSetting) {
  // The first two pauses take the setting in full and only the third is capped: 20000 gives 20000,
  // 20000, 1000, while 400 gives 400 three times.
  struct Case {
    float before;
    int battlePause;
  } cases[] = {{1000, 1000}, {0, 0}, {400, 400}, {20000, 1000}};
  vsk::test::KeptDelays kept;
  for (const Case& c : cases) {
    ExecWorld w;
    w.watch();
    setDelay(kDelayAICombatBefore, c.before);
    // With these two at 0 no "after" pause is recorded and no dialog opens, so the list holds just
    // the three pauses in question. A "before" of 0 is still recorded, as three zeros.
    setDelay(kDelayAICombatAfter, 0);
    setDelay(kDelayAICombatResult, 0);
    w.target = w.scriptedTarget(3, 3, 20);
    w.next(1, w.target, 0);
    cCountryAI& ai = w.current(1);
    sAIAttackPlan p = w.adjacentPlan(ai);
    EXPECT_TRUE(ai.executeAttack(p)) << c.before;
    const int before = static_cast<int>(c.before);
    EXPECT_EQ(w.screen2.pauses, (std::vector<int>{before, before, c.battlePause})) << c.before;
    EXPECT_EQ(w.log.count(L"===BATTLE END==="), 1) << c.before;
  }
}

TEST(AiAttackExec, ARefusedApproachEndsWithoutBattle) {
  ExecWorld w;
  w.target = w.scriptedTarget(3, 3);
  const sHexCoord n0 = getNeighbourCoords(3, 3, 0);
  cJednostkaLadowa* attacker = nullptr;
  for (const sHexCoord& h : w.ring(3, 3, 2))
    if (vsk::hexDistance(h.x, h.y, n0.x, n0.y) == 1) {
      attacker = w.at(1, h.x, h.y);
      break;
    }
  ASSERT_NE(attacker, nullptr);
  // The start hex is kept by value, because the check is that the unit is found there again after
  // its move was refused.
  const int x = attacker->hexX, y = attacker->hexY;
  // Called while the computer's move is waited for; it switches the game to another state, which
  // ends the move before the unit arrives.
  w.game.temp.computerMoveWaiter = [&] { w.game.writeGameStateSilently(game_state::kComputerMove - 1); };
  sAIAttackPlan p;
  p.reset();
  p.countryId = 1;
  p.target = w.target;
  p.approaches[0] = {attacker, n0.x, n0.y, 0, 3};
  p.column = 5;
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  EXPECT_TRUE(ai.executeAttack(p));
  EXPECT_EQ(w.hex(x, y).unit, attacker);
  EXPECT_FALSE(w.log.contains(L"===BATTLE END==="));
  // The target has to count as spent although no battle took place, or the series would plan the
  // same refused attack again.
  EXPECT_TRUE(ai.isSpentTarget(w.target));
}

// vsk-sim --war tallies each attack by the defending country; a defender
// destroyed in the battle is freed before the results are tallied.
TEST(AiAttackExec, TheTallyNamesTheCountryOfADefenderDestroyedInTheBattle) {
  ExecWorld w;
  w.target = w.scriptedTarget(3, 3, 1);
  for (int d = 0; d < 3; ++d) w.next(1, w.target, d);
  cCountryAI& ai = w.current(1);
  std::map<std::string, long long> tally;
  // The computer player keeps a bare pointer to this local map, so the map must outlive the
  // attack.
  ai.attackTally = &tally;
  sAIAttackPlan p = w.adjacentPlan(ai);
  EXPECT_TRUE(ai.executeAttack(p));
  // Looked up by name, because w.target may already point to freed memory.
  bool targetGone = true;
  for (const cJednostkaLadowa* u : w.game.landUnits) targetGone = targetGone && u->name != L"Target";
  ASSERT_TRUE(targetGone) << "the defender at strength 1 is destroyed";
  const std::string pair = vsk::toUtf8(w.country(1).name) + ">" + vsk::toUtf8(w.country(2).name) + "|";
  EXPECT_EQ(tally[pair + "fought"], 1);
  // The dice decide whether the defender is destroyed or surrenders, so the sum is checked.
  // Indexing a key that was not tallied yields 0 and not an error.
  EXPECT_EQ(tally[pair + "destroyed"] + tally[pair + "surrendered"], 1);
  // The "?" key is where a fight would land if the defender's country were read too late. count is
  // used because indexing would create the entry.
  EXPECT_EQ(tally.count(vsk::toUtf8(w.country(1).name) + ">?|fought"), 0u);
}

}  // namespace
}  // namespace ai_test
