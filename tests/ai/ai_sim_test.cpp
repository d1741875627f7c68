// The headless driver with the computer players, and what the game's
// fingerprint holds of them.
#include <gtest/gtest.h>

#include <filesystem>

#include "ai/ai_world.h"
#include "events/events.h"
#include "game/game_digest.h"
#include "game/gra.h"
#include "game/save/saver.h"
#include "game/sim.h"
#include "support/europe1939.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "world/country/country.h"
#include "world/sea_graph.h"

namespace ai_test {
namespace {

using vsk::test::europe1939Folder;

using vsk::test::InSourceTree;

// Every computer turn is logged between its first and last line, and the
// same seed plays the same game.
TEST(SimDriver, ComputerPlayersPlayEveryTurnBetweenTheirLines) {
  vsk::test::LogCapture log;
  InSourceTree here;
  installComputerPlayers();
  sSimOptions options;
  options.scenario = europe1939Folder();
  options.impulses = 2;
  options.seed = 7;
  const sSimResult first = runSimulation(options);
  ASSERT_TRUE(first.ok) << vsk::toUtf8(first.error);
  ASSERT_EQ(first.impulses.size(), 2u);
  int open = 0, turns = 0;
  {
    const std::lock_guard lock(vsk::test::LogCapture::mutex());
    for (const auto& l : vsk::test::LogCapture::lines()) {
      if (l.find(L": NEW TURN") != std::wstring::npos) {
        EXPECT_EQ(open, 0) << "a turn inside a turn";
        ++open;
        ++turns;
      } else if (l == L"[AI]: Ending turn") {
        EXPECT_EQ(open, 1);
        --open;
      }
    }
  }
  EXPECT_EQ(open, 0);
  EXPECT_GT(turns, 20) << "every active country but the dummy plays each impulse";
  EXPECT_EQ(runSimulation(options).finalDigest, first.finalDigest);
}

// The bundled campaign's supply convoys all have units to supply: no
// country sails a route into a group where none of its units stands (the
// members of an alliance once planned their leader's routes, refused at
// every impulse).
TEST(SimDriver, NoConvoyOfTheBundledCampaignLacksUnitsToSupply) {
  vsk::test::LogCapture log;
  InSourceTree here;
  installComputerPlayers();
  sSimOptions options;
  options.scenario = europe1939Folder();
  options.impulses = 2;
  options.seed = 1;
  int convoys = 0;
  std::vector<std::string> refused;
  options.afterImpulse = [&](int impulse, const cGra& game) {
    for (const cCountry* c : game.countries) {
      const std::vector<cKonwoj*>& own = game.getConvoys().getConvoys(c->id);
      const std::vector<sConvoyResult>& results = game.getConvoys().getResults(c->id);
      convoys += static_cast<int>(own.size());
      for (const sConvoyResult& r : results)
        if (r.refused && r.details.find(L"there_aren't_any_units") != std::wstring::npos)
          refused.push_back(vsk::toUtf8(c->name + L": " + r.departureName + L" to " + r.destinationName) + " at impulse " +
                            std::to_string(impulse));
    }
  };
  const sSimResult result = runSimulation(options);
  ASSERT_TRUE(result.ok) << vsk::toUtf8(result.error);
  EXPECT_GT(convoys, 0) << "the campaign sails convoys";
  EXPECT_EQ(refused, std::vector<std::string>{});
}

// Europe1939's great powers pay their upkeep from their income and buy land
// and air units within three dozen impulses (an aircraft costs a few
// impulses' savings, so the first one comes between impulses 2 and 31 with
// the seeds 1 to 7; 29 with this one). Land upkeep once grew ninefold past
// the first army-size threshold: France stood near -1800 points by impulse 12
// and no power bought an aircraft.
TEST(AiPurchaseEconomy, TheGreatPowersStayInFundsAndBuyLandAndAirUnits) {
  InSourceTree here;
  installComputerPlayers();
  sSimOptions options;
  options.scenario = europe1939Folder();
  options.impulses = 36;
  options.seed = 7;
  options.installEvents = &installEvents;
  cGra* game = nullptr;
  int firstLandId = 0, firstAirId = 0, landId = 0, airId = 0;
  options.onGameLoaded = [&](cGra& g) {
    game = &g;
    firstLandId = g.landUnitIdCounter;
    firstAirId = g.airUnitIdCounter;
  };
  double lowest = 0;
  std::string poorest;
  const sSimResult result = runSimulation(options, [&](const sSimImpulse&) {
    for (const cCountry* c : game->getCountries())
      if (c && c->isActive && c->power == 1 && c->productionPoints < lowest) {
        lowest = c->productionPoints;
        poorest = vsk::toUtf8(c->name);
      }
    landId = game->landUnitIdCounter;  // the game ends with the run
    airId = game->airUnitIdCounter;
  });
  ASSERT_TRUE(result.ok) << vsk::toUtf8(result.error);
  EXPECT_EQ(lowest, 0.0) << poorest;
  EXPECT_GT(landId, firstLandId) << "no land unit bought";
  EXPECT_GT(airId, firstAirId) << "no air unit bought";
}

// The fingerprint covers the parameters and the orders a save carries.
TEST(AiData, TheDigestCoversParametersAndOrders) {
  AiWorld w("p1 p2\n~#1 p2\n", {5, 4});
  auto* unit = w.land(1, 0, 0);
  cFleet* fleet = w.fleet(1, w.zone(0, 1), {unit_type::kCruiser});
  const auto before = gameDigest(w.game);
  const auto changed = [&](auto change, auto undo) {
    change();
    const bool differs = gameDigest(w.game) != before;
    undo();
    return differs;
  };
  EXPECT_TRUE(changed([&] { w.country(1).aiData.MaxSafeMoveCost = 7; }, [&] { w.country(1).aiData.MaxSafeMoveCost = 5; }));
  EXPECT_TRUE(changed([&] { unit->aiOrder = ai_order::kAdvance; }, [&] { unit->aiOrder = ai_order::kNone; }));
  EXPECT_TRUE(changed([&] { unit->aiUltimateTargetY = 3; }, [&] { unit->aiUltimateTargetY = -1; }));
  EXPECT_TRUE(changed([&] { fleet->aiDestinationNode = 2; }, [&] { fleet->aiDestinationNode = -1; }));
  EXPECT_TRUE(changed([&] { fleet->aiInvasionX = 2; }, [&] { fleet->aiInvasionX = -1; }));
  // The players' memory between turns, and what the play leaves on units and
  // sea zones.
  cCountryAI& ai = w.ai(1);
  EXPECT_TRUE(changed([&] { ai.lineOfDefence = {{1, 0}}; }, [&] { ai.lineOfDefence.clear(); }));
  EXPECT_TRUE(changed([&] { ai.borderingSeaZones = {1}; }, [&] { ai.borderingSeaZones.clear(); }));
  EXPECT_TRUE(changed([&] { unit->commanderInRangeId = 4; }, [&] { unit->commanderInRangeId = -1; }));
  sWezelGrafuMorz& node = w.game.seaGraph.node(fleet->seaNodeId);
  EXPECT_TRUE(changed([&] { node.shipCounts[0][2] += 1; }, [&] { node.shipCounts[0][2] -= 1; }));
  EXPECT_EQ(gameDigest(w.game), before);
}

// A value set during play in a field the file rounds is held as the file
// carries it: written and read back, the game holds the same float.
TEST(AiData, ValuesSetDuringPlayReadBackExactly) {
  const auto tmp = std::filesystem::temp_directory_path() / "vsk-ai-data-test";
  std::filesystem::create_directories(tmp);
  AiWorld w("p1 p2\n", {5, 4});
  sCountryAIData& d = w.country(1).aiData;
  d.SeaZoneToPatrolEnemyBomberMaxValue = sCountryAIData::heldAsInFile(12.345678f, 2);
  d.MinRatioToPatchFront = sCountryAIData::heldAsInFile(1.23456789f, 6);
  EXPECT_NE(d.SeaZoneToPatrolEnemyBomberMaxValue, 12.345678f);
  ASSERT_TRUE(w.game.saver->writeAIData(tmp));
  const auto digest = gameDigest(w.game);
  d = sCountryAIData();
  w.game.loadAIData(tmp);
  std::filesystem::remove_all(tmp);
  EXPECT_EQ(d.SeaZoneToPatrolEnemyBomberMaxValue, sCountryAIData::heldAsInFile(12.345678f, 2));
  EXPECT_EQ(d.MinRatioToPatchFront, sCountryAIData::heldAsInFile(1.23456789f, 6));
  EXPECT_EQ(gameDigest(w.game), digest);
}

}  // namespace
}  // namespace ai_test
