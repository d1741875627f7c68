// What the computer player and the end of impulse keep or share to save
// work, checked against a fresh computation at every use through seeded
// games of the bundled scenario: the move ranges an attack series keeps,
// and the supply sources read from one search outward from the cities per
// country.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "ai/attack_world.h"
#include "ai/country_ai.h"
#include "ai/move_range_cache.h"
#include "events/events.h"
#include "game/gra.h"
#include "game/sim.h"
#include "game/temp.h"
#include "support/europe1939.h"
#include "world/supply.h"

namespace ai_caches_test {
namespace {

using vsk::test::europe1939Folder;

using vsk::test::InSourceTree;

struct Counts {
  long long rangesKept = 0, rangesComputed = 0, rangesDiffered = 0;
  long long sourcesCompared = 0, sourcesDiffered = 0;
};

// Plays the seed's game with every check on and sums what the checks saw.
Counts playChecked(std::uint32_t seed, int impulses) {
  InSourceTree inTree;
  installComputerPlayers();
  sSimOptions options;
  options.scenario = europe1939Folder();
  options.installEvents = &installEvents;
  options.impulses = impulses;
  options.seed = seed;
  options.onGameLoaded = [](cGra& game) {
    for (cCountryAI* player : game.countryAIs)
      if (player) player->moveRangeCacheStats.check = true;
    if (!game.temp.supplyCalculator) game.temp.supplyCalculator = new cSupplyCalculator();
    game.temp.supplyCalculator->sourceCheck.check = true;
  };
  Counts counts;
  options.afterImpulse = [&counts](int, const cGra& game) {
    counts = {};
    for (const cCountryAI* player : game.countryAIs) {
      if (!player) continue;
      counts.rangesKept += player->moveRangeCacheStats.kept;
      counts.rangesComputed += player->moveRangeCacheStats.computed;
      counts.rangesDiffered += player->moveRangeCacheStats.differed;
    }
    counts.sourcesCompared = game.temp.supplyCalculator->sourceCheck.compared;
    counts.sourcesDiffered = game.temp.supplyCalculator->sourceCheck.differed;
  };
  const sSimResult result = runSimulation(options);
  EXPECT_TRUE(result.ok) << seed;
  EXPECT_EQ(result.impulses.size(), static_cast<std::size_t>(impulses)) << seed;
  return counts;
}

constexpr int kImpulses = 30;

TEST(AttackSeriesCache, KeptRangesEqualFreshOnesAfterEveryAttackOfSeededGames) {
  for (std::uint32_t seed : {1u, 5u}) {
    const Counts c = playChecked(seed, kImpulses);
    EXPECT_EQ(c.rangesDiffered, 0) << seed;
    EXPECT_GT(c.rangesKept, c.rangesComputed) << seed;  // most ranges are kept
  }
}

TEST(SupplySources, SearchesFromTheCitiesGiveEveryUnitTheWalksSourceInSeededGames) {
  for (std::uint32_t seed : {1u, 7u}) {
    const Counts c = playChecked(seed, kImpulses);
    EXPECT_EQ(c.sourcesDiffered, 0) << seed;
    EXPECT_GT(c.sourcesCompared, 1000) << seed;
  }
}

// The player's move range the plans' departures read, kept between two
// looks: after each change the kept range and its marks are those a fresh
// range gives, and the change shows in them.
TEST(AttackSeriesCache, KeptPlayerRangesFollowWhatTheyRead) {
  ai_test::AttackWorld w;
  cJednostkaLadowa* own = w.at(1, 1, 3);
  cJednostkaLadowa* other = w.at(1, 5, 5);
  cJednostkaLadowa* hidden = w.at(2, 3, 3);
  hidden->visibility = 0;
  cJednostkaLadowa* enemy = w.at(2, 6, 0);
  cJednostkaLadowa* walker = w.at(1, 0, 6);
  cMap& map = *w.game.map;
  cCountry& country = w.country(1);
  cMoveRangeCache cache(map, 1, cMoveRangeCache::stampOf(w.game, country));
  cCountryAI::sMoveRangeCacheStats stats;
  struct Look {
    std::vector<sReachableHex> range;
    std::vector<std::pair<std::uint32_t, int>> marks;
    bool operator==(const Look&) const = default;
  };
  const auto marksNow = [&] {
    std::vector<std::pair<std::uint32_t, int>> out;
    for (const cHex& h : map.hexes) out.emplace_back(h.marks, h.marks ? h.markValue : 0);
    return out;
  };
  // The kept look, after another unit's range cleared the marks; then a
  // fresh one.
  const auto look = [&] {
    cache.sync();
    cache.playerRangeFor(*other, stats);
    cache.playerRangeFor(*own, stats);
    const Look kept{own->reachableHexes, marksNow()};
    own->computeMoveRange(false);
    return std::pair{kept, Look{own->reachableHexes, marksNow()}};
  };
  auto [before, fresh] = look();
  EXPECT_EQ(before, fresh);
  const long long computed = stats.computed;
  EXPECT_EQ(look().first, before) << "nothing changed";
  EXPECT_EQ(stats.computed, computed) << "both ranges kept";
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a hidden enemy seen", [&] { hidden->visibility = 6; }},
      {"an enemy steps into the window", [&] { enemy->placeOnHex(4, 1); }},
      {"the unit spent points", [&] { own->actionPoints = 3; }},
      {"an own unit leaves a neighbour of the range", [&] { other->placeOnHex(2, 5); }},
  };
  for (const Case& c : cases) {
    c.change();
    const auto [now, fresh] = look();
    EXPECT_EQ(now, fresh) << c.what;
    EXPECT_NE(now, before) << c.what << ": the change shows in the range or its marks";
    before = now;
  }
  // An own unit moving within the windows, beside neither unit, leaves both
  // ranges as they were: kept, their marks set again.
  const long long computedBefore = stats.computed;
  walker->placeOnHex(0, 5);
  const auto [walkedKept, walkedFresh] = look();
  EXPECT_EQ(walkedKept, walkedFresh);
  EXPECT_EQ(stats.computed, computedBefore);
}

// The player's range taken from the computer's range of the same look,
// which blocks every enemy's hex: only while every enemy of the window is
// seen; a hidden one blocks nothing in the player's.
TEST(AttackSeriesCache, PlayerRangesFromTheComputersOnlyWithEveryEnemySeen) {
  for (const bool hidden : {false, true}) {
    ai_test::AttackWorld w;
    cJednostkaLadowa* own = w.at(1, 1, 3);
    cJednostkaLadowa* enemy = w.at(2, 3, 3);
    enemy->visibility = hidden ? 0 : 6;
    cMap& map = *w.game.map;
    cMoveRangeCache cache(map, 1, cMoveRangeCache::stampOf(w.game, w.country(1)));
    cCountryAI::sMoveRangeCacheStats stats;
    cache.sync();
    cache.computeFor(*own, stats);
    const std::vector<sReachableHex> computers = own->reachableHexes;
    const long long computed = stats.computed;
    cache.playerRangeFor(*own, stats);
    const std::vector<sReachableHex> given = own->reachableHexes;
    std::vector<std::uint32_t> marks;
    for (const cHex& h : map.hexes) marks.push_back(h.marks);
    own->computeMoveRange(false);
    EXPECT_EQ(given, own->reachableHexes) << hidden;
    std::vector<std::uint32_t> freshMarks;
    for (const cHex& h : map.hexes) freshMarks.push_back(h.marks);
    EXPECT_EQ(marks, freshMarks) << hidden;
    EXPECT_EQ(stats.computed == computed, !hidden) << hidden;
    EXPECT_EQ(given == computers, !hidden) << hidden;
  }
}

// The operational moves' look-ups ask whether the kept ranges still serve
// the turn and the country's wars and alliances: after any change of them
// the answer is no, as the stamp built afresh says; a change of alliance
// codes that leaves every alliance as it was keeps them. Country 1 is in
// alliance 1, country 2 in alliance 2, at war.
TEST(AttackSeriesCache, KeptRangesServeOnlyTheTurnAndRelationsTheyWereKeptUnder) {
  struct Case {
    const char* what;
    std::function<void(ai_test::AttackWorld&)> change;
    bool serves;
  };
  const Case cases[] = {
      {"a new turn", [](ai_test::AttackWorld& w) { ++w.game.turnCounter; }, false},
      {"peace with the enemy", [](ai_test::AttackWorld& w) { w.game.relations.setWar(1, 2, false); }, false},
      // What a capital taken during the moves brings: the loser's wars end
      // and it leaves its alliance.
      {"the enemy makes peace", [](ai_test::AttackWorld& w) { w.country(2).makePeace(false); }, false},
      {"the enemy in the country's alliance",
       [](ai_test::AttackWorld& w) { w.country(2).alliance = w.country(1).alliance; }, false},
      {"the enemy leads the country's alliance",
       [](ai_test::AttackWorld& w) { w.country(2).alliance = w.country(1).alliance + 3; }, false},
      {"the country joins the enemy's alliance",
       [](ai_test::AttackWorld& w) { w.country(1).alliance = w.country(2).alliance; }, false},
      {"the enemy leads its own alliance", [](ai_test::AttackWorld& w) { w.country(2).alliance += 3; }, true},
      {"the country leaves its alliance", [](ai_test::AttackWorld& w) { w.country(1).alliance = 0; }, true},
  };
  for (const Case& c : cases) {
    ai_test::AttackWorld w;
    cMap& map = *w.game.map;
    ASSERT_NE(w.country(1).alliance, w.country(2).alliance) << c.what;
    cMoveRangeCache cache(map, 1, cMoveRangeCache::stampOf(w.game, w.country(1)));
    ASSERT_TRUE(cache.servesNow(map, w.game, w.country(1))) << c.what;
    EXPECT_FALSE(cache.servesNow(map, w.game, w.country(2))) << c.what << ": another country";
    c.change(w);
    EXPECT_EQ(cache.serves(map, 1, cMoveRangeCache::stampOf(w.game, w.country(1))), c.serves) << c.what;
    EXPECT_EQ(cache.servesNow(map, w.game, w.country(1)), c.serves) << c.what;
    cache.restart(cMoveRangeCache::stampOf(w.game, w.country(1)));
    EXPECT_TRUE(cache.servesNow(map, w.game, w.country(1))) << c.what << ": after a restart";
  }
}

}  // namespace
}  // namespace ai_caches_test
