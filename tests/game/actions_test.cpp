// The actions: the worker's changes of the drawn state go through them and
// pass the game lock's check, the same changes made outside them do not, and
// each refuses what it cannot do without changing anything.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/game_lock.h"
#include "framework/random.h"
#include "framework/worker_thread.h"
#include "game/actions.h"
#include "game/game_digest.h"
#include "game/game_fixture.h"
#include "game/purchase_rules.h"
#include "game/replacement_rules.h"
#include "support/game_lock.h"
#include "units/fleet.h"
#include "units/land_fixture.h"
#include "units/unit_steps.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/country_ai_data.h"

using vsk::test::LandWorld;
using vsk::test::LogCapture;

namespace {

// Runs `body` on a new thread that is the game's worker meanwhile.
void asWorker(const std::function<void()>& body) {
  std::thread worker([&] {
    setWorkerThreadId(std::this_thread::get_id());
    body();
    setWorkerThreadId(std::thread::id());
  });
  worker.join();
}

struct ActionsDeathTest : ::testing::Test {
  void SetUp() override {
#ifdef NDEBUG
    GTEST_SKIP() << "release builds compile the check out";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

// A computer move on the worker: through the action it passes the check and
// moves the unit; the unit's own move called directly aborts.
TEST_F(ActionsDeathTest, TheWorkerMovesAUnitOnlyThroughTheAction) {
  LogCapture log;
  vsk::test::GameLockOn lockOn;
  LandWorld w("p1 p1 p1 p1 p1", {1});
  cJednostkaLadowa* u = w.land(1, 0, 0, 4);
  u->computeMoveRange(true);
  EXPECT_DEATH(asWorker([&] { u->moveTo(2, 0); }), "game lock rule broken: .* outside an action");
  asWorker([&] {
    EXPECT_TRUE(actions::moveLand(*u, 2, 0));
    EXPECT_EQ(vsk::gameLockHeldHere(), 0);
  });
  EXPECT_EQ(u->hexX, 2);
  EXPECT_EQ(w.hex(2, 0).unit, u);
  EXPECT_EQ(w.hex(0, 0).unit, nullptr);
}

TEST(Actions, AMoveAlongAPathRefusesAnOccupiedOrMissingHex) {
  LogCapture log;
  LandWorld w("p1 p1 p1 p1", {1});
  cJednostkaLadowa* u = w.land(1, 0, 0, 4);
  cJednostkaLadowa* v = w.land(1, 2, 0, 4);
  u->computeMoveRange(true);
  EXPECT_FALSE(actions::moveLandAlongPath(*u, 2, 0));  // v stands there
  EXPECT_FALSE(actions::moveLandAlongPath(*u, 9, 0));  // off the map
  EXPECT_EQ(u->hexX, 0);
  EXPECT_EQ(w.hex(0, 0).unit, u);
  EXPECT_EQ(w.hex(2, 0).unit, v);
  EXPECT_TRUE(actions::moveLandAlongPath(*u, 1, 0));
  EXPECT_EQ(u->hexX, 1);
  EXPECT_EQ(w.hex(1, 0).unit, u);
  EXPECT_EQ(w.hex(0, 0).unit, nullptr);
}

// A repair never lifts a ship beyond its hull and ignores nothing to repair;
// a commander goes only to a unit without one.
TEST(Actions, RepairsAndCommandersRefuseWhatTheyCannotDo) {
  cJednostkaMorska ship;
  ship.maxHp = 5;
  const struct {
    int hp, points, after;
  } repairs[] = {{3, 1, 4}, {4, 3, 5}, {5, 1, 5}, {2, 0, 2}, {2, -2, 2}};
  for (const auto& r : repairs) {
    ship.hp = r.hp;
    actions::repairShip(ship, r.points);
    EXPECT_EQ(ship.hp, r.after) << r.hp << " + " << r.points;
  }

  LogCapture log;
  LandWorld w("p1 p1", {1, 2});
  cJednostkaLadowa* u = w.land(1, 0, 0, 4);
  cCommander first, second;
  first.countryId = second.countryId = 1;
  EXPECT_EQ(actions::recallCommander(*u, actions::Actor::kPlayer).reason, vsk::Refusal::kCommanderNone);
  EXPECT_TRUE(actions::assignCommander(*u, first, actions::Actor::kPlayer));
  EXPECT_EQ(u->commander, &first);
  EXPECT_EQ(first.state, cCommander::kAssigned);
  EXPECT_EQ(actions::assignCommander(*u, second, actions::Actor::kPlayer).reason, vsk::Refusal::kCommanderUnitLed);
  EXPECT_EQ(u->commander, &first);
  EXPECT_NE(second.state, cCommander::kAssigned);

  // Only a free commander of the unit's country and kind takes a unit; the
  // test run answers the same and changes nothing.
  cJednostkaLadowa* free = w.land(1, 1, 0, 4);
  const struct {
    const char* what;
    int country, kind, state;
    vsk::Refusal reason;
  } commanders[] = {
      {"leading another unit", 1, 0, cCommander::kAssigned, vsk::Refusal::kCommanderNotFree},
      {"on the way to headquarters", 1, 0, cCommander::kOnWayToHQ, vsk::Refusal::kCommanderNotFree},
      {"of another country", 2, 0, cCommander::kNotAssigned, vsk::Refusal::kCommanderOtherCountry},
      {"of the air force", 1, 1, cCommander::kNotAssigned, vsk::Refusal::kCommanderOtherKind},
      {"free", 1, 0, cCommander::kNotAssigned, vsk::Refusal::kNone},
  };
  for (const auto& k : commanders) {
    cCommander c;
    c.countryId = k.country;
    c.kind = k.kind;
    c.state = k.state;
    EXPECT_EQ(actions::assignCommander(*free, c, actions::Actor::kPlayer, actions::Mode::kTest).reason, k.reason) << k.what;
    EXPECT_EQ(free->commander, nullptr) << k.what;
    EXPECT_EQ(actions::assignCommander(*free, c, actions::Actor::kPlayer).reason, k.reason) << k.what;
    EXPECT_EQ(free->commander == &c, k.reason == vsk::Refusal::kNone) << k.what;
    if (free->commander) {
      EXPECT_TRUE(actions::recallCommander(*free, actions::Actor::kPlayer));
    }
    EXPECT_EQ(free->commander, nullptr) << k.what;
  }
}

// Elections and a change of orientation give only what the country is
// offered: a firm orientation's one step to its pro- orientation, or one of
// a pro- orientation's three choices (or chance among them); anything else
// is refused and changes nothing.
TEST(Actions, AnOrientationNotOfferedIsRefused) {
  LogCapture log;
  LandWorld w("p1 p1", {0});
  cCountry& c = w.country(1);
  c.diplomaticPoints = 100;
  c.politicalStrength = 40;
  using actions::Mode;
  const struct {
    const char* what;
    bool elections;
    int orientation, asked;
    vsk::Refusal reason;
  } cases[] = {
      {"a firm democracy votes pro-allied", true, kFirmDemocracy, kProAllied, vsk::Refusal::kNone},
      {"a firm democracy by chance", true, kFirmDemocracy, actions::kOrientationByChance,
       vsk::Refusal::kOrientationNotOffered},
      {"pro-allied to a firm democracy", true, kProAllied, kFirmDemocracy, vsk::Refusal::kNone},
      {"pro-allied by chance", true, kProAllied, actions::kOrientationByChance, vsk::Refusal::kNone},
      {"pro-allied to a nationalist regime", true, kProAllied, kNationalistRegime,
       vsk::Refusal::kOrientationNotOffered},
      {"pro-allied to itself", true, kProAllied, kProAllied, vsk::Refusal::kOrientationNotOffered},
      {"pro-allied to no orientation", true, kProAllied, 9, vsk::Refusal::kOrientationNotOffered},
      {"a nationalist regime turns pro-axis", false, kNationalistRegime, kProAxis, vsk::Refusal::kNone},
      {"a nationalist regime turns pro-communist", false, kNationalistRegime, kProCommunist,
       vsk::Refusal::kOrientationNotOffered},
      {"pro-axis to a nationalist regime", false, kProAxis, kNationalistRegime, vsk::Refusal::kNone},
      {"pro-axis to a communist regime", false, kProAxis, kCommunistRegime, vsk::Refusal::kOrientationNotOffered},
  };
  for (const auto& k : cases) {
    c.orientation = k.orientation;
    const auto run = [&](Mode mode) {
      return k.elections ? actions::holdElections(c, k.asked, mode) : actions::changeOrientation(c, k.asked, mode);
    };
    EXPECT_EQ(run(Mode::kTest).reason, k.reason) << k.what;
    if (k.reason == vsk::Refusal::kNone) continue;
    EXPECT_EQ(run(Mode::kExecute).reason, k.reason) << k.what;
    EXPECT_EQ(c.orientation, k.orientation) << k.what;
    EXPECT_EQ(c.diplomaticPoints, 100) << k.what;
    EXPECT_FALSE(c.DoneParliamentaryElections || c.DoneTurnInOrientation) << k.what;
  }
}

// A split takes the ships of one zone into a new fleet of the game's list; a
// zone without ships leaves the fleet and the list as they were.
TEST(Actions, AFleetSplitsOnlyWhenTheZoneHoldsShips) {
  LogCapture log;
  LandWorld w("p1 p1", {1});
  cFleet fleet;
  cJednostkaMorska a, b;
  a.assignedSeaZone = 1;
  b.assignedSeaZone = 2;
  fleet.addUnit(&a);
  fleet.addUnit(&b);
  const auto fleetsBefore = w.game.fleets.size();
  EXPECT_EQ(actions::splitFleet(w.game, fleet, 3), nullptr);
  EXPECT_EQ(fleet.units.size(), 2u);
  EXPECT_FALSE(a.selected || b.selected);
  EXPECT_EQ(w.game.fleets.size(), fleetsBefore);

  cFleet* part = actions::splitFleet(w.game, fleet, 2);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(fleet.units, (std::vector<cJednostkaMorska*>{&a}));
  EXPECT_EQ(part->units, (std::vector<cJednostkaMorska*>{&b}));
  EXPECT_EQ(w.game.fleets.back(), part);
  w.game.fleets.remove(part);
  part->removeUnit(&b);
  delete part;
}

// What the steps are for: an action made of steps (a landing, a rebase, a
// removal...) takes nothing itself, and each of its steps is then the
// outermost take of the lock, logged as a named take ("AC:<file>.cpp:<label>"
// on the way in, "RC:..." on the way out, no nested release), with the
// thread inside its action meanwhile; a quiet step inside an action that
// holds the lock takes nothing more and logs nothing.
TEST(Actions, EachUnitStepIsTheOutermostNamedTakeInsideItsAction) {
  using actions::UnitStep;
  vsk::test::GameLockOn lockOn;
  for (int i = 0; i <= static_cast<int>(UnitStep::kAirUnitRemoval); ++i) {
    const auto step = static_cast<UnitStep>(i);
    SCOPED_TRACE(i);
    LogCapture log;
    {
      const vsk::GameAction action("an action of steps", vsk::GameAction::TakenByItsSteps{});
      EXPECT_EQ(vsk::gameLockHeldHere(), 0);
      {
        const actions::UnitStepScope scope(step, "a step");
        EXPECT_EQ(vsk::gameLockHeldHere(), 1);
        EXPECT_STREQ(vsk::currentGameAction(), "an action of steps");
      }
      EXPECT_EQ(vsk::gameLockHeldHere(), 0);
    }
    const std::vector<std::wstring> lines = LogCapture::lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind(L"AC:", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(L".cpp:a step "), std::wstring::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind(L"RC:", 0), 0u) << lines[1];

    LogCapture quietLog;
    {
      const vsk::GameAction holding("an action holding the lock");
      const actions::UnitStepScope quiet(step);
      EXPECT_EQ(vsk::gameLockHeldHere(), 1);
    }
    EXPECT_TRUE(LogCapture::lines().empty());
  }
}

}  // namespace

// Who orders an action chooses its rule, whoever controls the country: each
// order is tried by the player and by the computer of a human country and of
// a computer one, and only the caller's actor changes the outcome.
TEST(Actions, TheCallerNotTheControllerChoosesTheRule) {
  using actions::Actor;
  using actions::Mode;
  using vsk::Refusal;
  using vsk::test::setRule;
  for (const bool human : {true, false})
    for (const Actor who : {Actor::kPlayer, Actor::kComputer}) {
      const bool player = who == Actor::kPlayer;
      SCOPED_TRACE(std::string(human ? "human country, " : "computer country, ") + (player ? "player" : "computer"));
      LogCapture log;
      LandWorld w("p1 p1 p2 p1 p1", {1, 2});
      cCountry& me = w.country(1);
      me.humanControlled = human;
      me.productionPoints = 100;
      me.setTechLevel(kTechArtillery, 3);
      w.game.temp.currentCountry = &me;
      w.hex(2, 0).owner = 2;

      // Replacements on enemy ground: the player's are held to the enemy
      // territory's cap and cost experience; the computer's are not.
      setRule(me.rules, "UnitExperience/ExpCostForOneReinforcementPoint_Land", 2);
      setRule(me.rules, "SupplyLevels/LandUnitMaxSupplyAtEnemyTerritory", 2);
      for (int s = 0; s < cConsts::kSupplyColumns; ++s) me.rules.setIntAt(cConsts::supplySlot(4, s), 5);
      cJednostkaLadowa* worn = w.land(1, 2, 0);
      worn->strength = 50;
      worn->experience = 20;
      EXPECT_EQ(replacement_rules::limit(w.game, *worn, who), player ? 2 : 5);
      EXPECT_EQ(actions::buyReplacements(w.game, *worn, 3, who, Mode::kTest).reason,
                player ? Refusal::kReplacementsOverLimit : Refusal::kNone);
      EXPECT_TRUE(actions::buyReplacements(w.game, *worn, 2, who));
      EXPECT_EQ(worn->strength, 52);
      EXPECT_EQ(worn->experience, player ? 16 : 20);

      // A frozen division short of supply: only the computer's drops.
      cJednostkaLadowa* para = w.land(1, 0, 0, 6, unit_type::kAirborne);
      para->freezeTime = 1;
      para->supplyLevel = 1;
      EXPECT_EQ(actions::drop(w.game, *para, actions::kAnyHex, actions::kAnyHex, who, Mode::kTest).reason,
                player ? Refusal::kDropNotFullActionPoints : Refusal::kNone);

      // A strategic move out of supply: only the computer's goes, to the hex
      // it names; it leaves the trenches as the player's would.
      cJednostkaLadowa* mover = w.land(1, 1, 0);
      mover->supplySourceX = mover->supplySourceY = 0;
      mover->supplyLevel = 0;
      mover->trenchBonusMultiplier = 2;
      const actions::Result move = actions::moveStrategically(w.game, *mover, 4, 0, who);
      EXPECT_EQ(move.reason, player ? Refusal::kStrategicMoveOutOfSupply : Refusal::kNone);
      EXPECT_EQ(mover->hexX, player ? 1 : 4);
      EXPECT_EQ(mover->trenchBonusMultiplier, player ? 2 : 0);

      // A level bought: the player's unit loses its move range, the
      // computer's keeps it.
      cJednostkaLadowa* veteran = w.land(1, 3, 0);
      veteran->computeMoveRange(true);
      ASSERT_FALSE(veteran->reachableHexes.empty());
      EXPECT_TRUE(actions::levelUp(w.game, *veteran, who));
      EXPECT_EQ(veteran->level, 2);
      EXPECT_EQ(veteran->reachableHexes.empty(), player);
    }
}

// A purchase makes one unit whoever buys it: the player's and the
// computer's purchase of the same item, from the same draw of the generator,
// leave the same game (its digest: every field a save keeps, the numbered
// name too), save for the computer's rule that its new unit waits hidden.
TEST(Actions, ThePlayerAndTheComputerBuyTheSameUnit) {
  using actions::Actor;
  using vsk::test::setRule;
  struct Case {
    const char* what;
    actions::Purchase bought;
    int group;  // the computer's choice: 0 land, 1 air, 2 naval
  };
  const Case cases[] = {
      {"infantry", {.type = 0, .level = 1}, 0},
      {"armour at the tanks research's level", {.type = 4, .level = 2}, 0},
      {"a fighter", {.type = 20, .level = 1}, 1},
      {"a battleship", {.type = 41}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The game's digest after the purchase, each game the running one (the
    // digest reads the saver's files of the running game alone).
    const auto bought = [&](Actor who) -> std::pair<std::wstring, std::uint64_t> {
      LandWorld w("p1 p1", {1});
      cCountry& me = w.country(1);
      w.game.temp.currentCountry = &me;
      me.productionPoints = 1000;
      me.setTechLevel(kTechArtillery, 1);
      me.setTechLevel(kTechTanks, 2);
      me.setTechLevel(kTechAircraft, 1);
      setRule(me.rules, "UnitsBuildTime/UnitType" + std::to_string(c.bought.type), 3);
      for (const char* type : {"0", "4"})
        setRule(me.rules, std::string("CostOfNewStrengthPointForLandUnit/UnitType") + type, 2);
      setRule(me.rules, "MaximumStrengthOfAirUnits/UnitType20", 8);
      setRule(me.rules, "CostOfNewStrengthPointForAirUnit/UnitType20", 3);
      setRule(me.rules, "MaximumStrengthOfNavalUnits/UnitType41", 12);
      setRule(me.rules, "CostOfNavalUnit/UnitType41", 100);
      me.aiData.NewUnitPurchaseData[c.group] = {c.bought.type,
                                                purchase_rules::computerChoicePrice(me, c.bought.type)};
      vsk::seedRandom(7);
      EXPECT_TRUE(actions::purchase(w.game, me, c.bought, who));
      me.productionPoints = 0;  // the price is each buyer's own rule
      cUnit* unit = nullptr;
      if (!w.game.navalReservePool.empty()) unit = w.game.navalReservePool.back();
      else if (!w.game.reservePool.empty()) unit = w.game.reservePool.back();
      if (!unit) {
        ADD_FAILURE() << "nothing bought";
        return {};
      }
      if (c.group != 2) {
        EXPECT_EQ(unit->visibility, who == Actor::kPlayer ? 6 : 0);
        unit->visibility = 6;
      }
      const std::uint64_t digest = gameDigest(w.game);
      ++unit->availableInTurns;
      EXPECT_NE(gameDigest(w.game), digest) << "the digest reads the reserve";
      return {unit->name, digest};
    };
    const auto player = bought(Actor::kPlayer);
    const auto computer = bought(Actor::kComputer);
    EXPECT_EQ(player.first, computer.first);
    EXPECT_EQ(player.second, computer.second);
  }
}
