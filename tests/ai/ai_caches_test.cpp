// What the computer player and the end of impulse keep or share to save
// work, checked against a fresh computation at every use through seeded
// games of the bundled scenario: the move ranges an attack series keeps,
// and the supply sources read from one search outward from the cities per
// country.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "ai/country_ai.h"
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

}  // namespace
}  // namespace ai_caches_test
