// Every checked action: where its test run refuses, its execution refuses
// for the same reason and changes nothing of the game (its digest) nor the
// points of the country in turn. The table is held against the actions'
// headers: an action declared there without a case here fails the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "game/actions.h"
#include "game/game_digest.h"
#include "units/air_fixture.h"
#include "units/combat_result.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/map.h"

namespace air_test {
namespace {

using actions::Mode;
using actions::Result;

// Every action the headers declare in the checked shape.
std::set<std::string> declaredActions() {
  std::set<std::string> names;
  const std::filesystem::path folder = std::filesystem::path(VSK_SOURCE_DIR) / "src" / "game";
  const std::regex declaration(R"(^Result (\w+)\()");
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("actions", 0) != 0 || entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
      if (std::regex_search(line, m, declaration)) names.insert(m[1]);
  }
  return names;
}

// Country 1 in turn, human, at war with 2; country 2 holds a land unit, an
// air unit and a fleet with a battleship and a loaded transport in sea
// zone 1, and a port city of its own.
struct Refusals : AirWorld {
  Refusals() : AirWorld("p1 p1 p2 p2\n~#1 ~#1 ~#1 p2", {1, 2}) {
    war(1, 2);
    seaZones(1);
    game.setGameState(game_state::kHumanInput);
    country(1).productionPoints = 0.0;
    own = land(1, 0, 0);
    ownAir = air(1, 1, 0, unit_type::kStrategicBomber);
    enemy = land(2, 2, 0);
    enemyAir = air(2, 3, 0, unit_type::kTacticalBomber);
    enemyCargo = land(2, 3, 1);
    fleet = new cFleet();
    fleet->id = 1;
    fleet->countryId = 2;
    fleet->seaNodeId = 1;
    fleet->name = L"F";
    game.fleets.push_back(fleet);
    battleship = ship(unit_type::kBattleship);
    transport = ship(unit_type::kCargoShip);
    game.landUnits.remove(enemyCargo);
    hex(3, 1).setUnit(nullptr);
    game.landUnitsOnAmphibiousShips.push_back(enemyCargo);
    transport->carriedUnit = enemyCargo;
    enemyCargo->transporter = transport;
    inland = city(0, 0);
    port = city(2, 0, 10, cCity::kPort);
    otherPort = city(3, 1, 10, cCity::kPort);
    foreignCommander.countryId = 2;
    foreignCommander.state = cCommander::kNotAssigned;
  }
  cJednostkaMorska* ship(int type) {
    auto* s = new cJednostkaMorska();
    s->setType(type);
    s->countryId = 2;
    s->hp = s->maxHp = 10;
    s->name = L"S";
    fleet->addUnit(s);
    game.navalUnits.push_back(s);
    return s;
  }
  // The country in turn's points as the player reads them.
  std::vector<double> points() {
    const cCountry& c = country(1);
    return {c.productionPoints, static_cast<double>(c.diplomaticPoints), static_cast<double>(c.strategicMovePoints),
            static_cast<double>(static_cast<int>(c.transportPoints)), static_cast<double>(c.amphibiousPoints)};
  }

  cJednostkaLadowa* own = nullptr;
  cJednostkaLotnicza* ownAir = nullptr;
  cJednostkaLadowa* enemy = nullptr;
  cJednostkaLotnicza* enemyAir = nullptr;
  cJednostkaLadowa* enemyCargo = nullptr;
  cFleet* fleet = nullptr;
  cJednostkaMorska* battleship = nullptr;
  cJednostkaMorska* transport = nullptr;
  cCity* inland = nullptr;
  cCity* port = nullptr;
  cCity* otherPort = nullptr;
  cCommander foreignCommander;
};

using Case = std::function<Result(Refusals&, Mode)>;

// One refused call of each action.
const std::map<std::string, Case>& cases() {
  static const std::map<std::string, Case> table = {
      // Diplomacy: country 1 is at war, in an alliance, without points.
      {"declareWar", [](Refusals& w, Mode m) { return actions::declareWar(w.country(1), w.country(2), m); }},
      {"declareWarAsComputer", [](Refusals& w, Mode m) { return actions::declareWarAsComputer(w.country(1), 2, m); }},
      {"exertPressure", [](Refusals& w, Mode m) { return actions::exertPressure(w.country(1), w.country(2), m); }},
      {"stageCoup", [](Refusals& w, Mode m) { return actions::stageCoup(w.country(1), w.country(2), m); }},
      {"delayAllianceEntry", [](Refusals& w, Mode m) { return actions::delayAllianceEntry(w.country(1), m); }},
      {"hasteAllianceEntry", [](Refusals& w, Mode m) { return actions::hasteAllianceEntry(w.country(1), m); }},
      {"holdElections", [](Refusals& w, Mode m) { return actions::holdElections(w.country(1), 0, m); }},
      {"changeOrientation", [](Refusals& w, Mode m) { return actions::changeOrientation(w.country(1), 0, m); }},
      // Economy: another country's units, no points, no such convoy.
      {"levelUp", [](Refusals& w, Mode m) { return actions::levelUp(w.game, *w.enemy, actions::Actor::kPlayer, m); }},
      {"deployNear", [](Refusals& w, Mode m) { return actions::deployNear(w.game, *w.enemy, 0, 0, actions::Actor::kPlayer, m); }},
      {"deployShip", [](Refusals& w, Mode m) { return actions::deployShip(w.game, *w.battleship, 1, actions::Actor::kPlayer, m); }},
      {"assignCommander",
       [](Refusals& w, Mode m) { return actions::assignCommander(*w.own, w.foreignCommander, actions::Actor::kPlayer, m); }},
      {"recallCommander", [](Refusals& w, Mode m) { return actions::recallCommander(*w.own, actions::Actor::kPlayer, m); }},
      {"investInResearch",
       [](Refusals& w, Mode m) { return actions::investInResearch(w.game, w.country(1), 99, actions::Actor::kPlayer, m); }},
      {"upgradeToCorps", [](Refusals& w, Mode m) { return actions::upgradeToCorps(w.game, *w.enemy, m); }},
      {"disband", [](Refusals& w, Mode m) { return actions::disband(w.game, *w.enemy, m); }},
      {"repairShipForOneTurn", [](Refusals& w, Mode m) { return actions::repairShipForOneTurn(w.game, *w.battleship, m); }},
      {"purchase",
       [](Refusals& w, Mode m) {
         return actions::purchase(w.game, w.country(1), {.type = 0}, actions::Actor::kPlayer, m);
       }},
      {"buildHarbour", [](Refusals& w, Mode m) { return actions::buildHarbour(w.game, w.hex(0, 0), w.country(1), m); }},
      {"buyReplacements", [](Refusals& w, Mode m) { return actions::buyReplacements(w.game, *w.enemy, 1, actions::Actor::kPlayer, m); }},
      {"addConvoy", [](Refusals& w, Mode m) { return actions::addConvoy(w.game, 1, 1, 1, m); }},
      {"moveConvoy", [](Refusals& w, Mode m) { return actions::moveConvoy(w.game, 1, 999, -1, m); }},
      {"deleteConvoy", [](Refusals& w, Mode m) { return actions::deleteConvoy(w.game, 1, 999, m); }},
      {"loadConvoy",
       [](Refusals& w, Mode m) {
         // Production points from a port the country does not hold.
         cConvoysManager& convoys = w.game.getConvoys();
         if (convoys.getConvoys(1).empty()) convoys.addSupplyConvoy(w.port, w.otherPort, 1);
         return actions::loadConvoy(w.game, *convoys.getConvoys(1).front(), cKonwoj::kProductionPoints, 1, m);
       }},
      // Units: another country's, or what is not there.
      {"moveStrategically", [](Refusals& w, Mode m) { return actions::moveStrategically(w.game, *w.enemy, 1, 0, actions::Actor::kPlayer, m); }},
      {"attack",
       [](Refusals& w, Mode m) {
         sCombatResultInfo report;
         return actions::attack(w.game, report, m);
       }},
      {"joinAttack", [](Refusals& w, Mode) { return actions::joinAttack(w.game, *w.enemy, *w.own, 0, 0); }},
      {"openAttack", [](Refusals& w, Mode m) { return actions::openAttack(w.game, *w.own, 0, 0, *w.enemy, m); }},
      {"toggleAttacker", [](Refusals& w, Mode m) { return actions::toggleAttacker(w.game, *w.own, m); }},
      {"sail", [](Refusals& w, Mode m) { return actions::sail(w.game, *w.fleet, 1, m); }},
      {"strikeHex", [](Refusals& w, Mode m) { return actions::strikeHex(w.game, *w.enemyAir, &w.hex(0, 0), nullptr, m); }},
      {"fightInTheAir",
       [](Refusals& w, Mode m) {
         sCombatResultInfo result;
         return actions::fightInTheAir(w.game, *w.ownAir, *w.enemyAir, &w.hex(1, 0), result, m);
       }},
      {"nuclearStrike",
       [](Refusals& w, Mode m) { return actions::nuclearStrike(w.game, *w.enemyAir, &w.hex(0, 0), nullptr, m); }},
      {"drop", [](Refusals& w, Mode m) { return actions::drop(w.game, *w.enemy, 1, 0, actions::Actor::kPlayer, m); }},
      {"dropFirstConvoy", [](Refusals& w, Mode m) { return actions::dropFirstConvoy(w.game, 2, m); }},
      {"addSupplyConvoy",
       [](Refusals& w, Mode m) { return actions::addSupplyConvoy(w.game, *w.inland, *w.port, 1, m); }},
      {"rebaseAtOnce", [](Refusals& w, Mode m) { return actions::rebaseAtOnce(w.game, *w.enemyAir, 1, 0, m); }},
      {"swap", [](Refusals& w, Mode m) { return actions::swap(w.game, *w.enemy, *w.own, m); }},
      {"split", [](Refusals& w, Mode m) { return actions::split(w.game, *w.enemy, nullptr, nullptr, m); }},
      {"merge", [](Refusals& w, Mode m) { return actions::merge(w.game, *w.enemy, nullptr, m); }},
      {"unloadOnto", [](Refusals& w, Mode m) { return actions::unloadOnto(w.game, *w.transport, 1, 0, m); }},
      {"landFromShip", [](Refusals& w, Mode m) { return actions::landFromShip(w.game, *w.enemyCargo, 1, 0, m); }},
      {"bombardShore",
       [](Refusals& w, Mode m) { return actions::bombardShore(w.game, *w.fleet, &w.hex(0, 0), nullptr, m); }},
      {"undoMove", [](Refusals& w, Mode m) { return actions::undoMove(w.game, *w.own, m); }},
      {"splitSelectedShips", [](Refusals& w, Mode m) { return actions::splitSelectedShips(w.game, *w.fleet, m); }},
      {"transferSelectedShips",
       [](Refusals& w, Mode m) { return actions::transferSelectedShips(w.game, *w.fleet, *w.fleet, m); }},
      {"disbandShips", [](Refusals& w, Mode m) { return actions::disbandShips(w.game, {w.battleship}, m); }},
      {"loadOntoShip", [](Refusals& w, Mode m) { return actions::loadOntoShip(w.game, *w.enemy, false, m); }},
      {"reconByAir", [](Refusals& w, Mode m) { return actions::reconByAir(w.game, *w.enemyAir, &w.hex(0, 0), nullptr, m); }},
      {"reconByShip", [](Refusals& w, Mode m) { return actions::reconByShip(w.game, *w.fleet, &w.hex(0, 0), m); }},
      {"renameUnit", [](Refusals& w, Mode m) { return actions::renameUnit(w.game, *w.enemy, L"Renamed", m); }},
      {"renameFleet", [](Refusals& w, Mode m) { return actions::renameFleet(w.game, *w.fleet, L"Renamed", m); }},
      {"setFleetFormation", [](Refusals& w, Mode m) { return actions::setFleetFormation(w.game, *w.fleet, 0, m); }},
      {"setFleetActive", [](Refusals& w, Mode m) { return actions::setFleetActive(w.game, *w.fleet, false, m); }},
      {"lockOutOfInterception",
       [](Refusals& w, Mode m) { return actions::lockOutOfInterception(w.game, *w.enemyAir, true, m); }},
  };
  return table;
}

TEST(RefusedActions, TheTableHoldsEveryActionOfTheHeaders) {
  const std::set<std::string> declared = declaredActions();
  ASSERT_GT(declared.size(), 40u) << "the headers were not read";
  for (const std::string& name : declared) EXPECT_TRUE(cases().count(name)) << name << " has no case in the table";
  for (const auto& [name, run] : cases()) EXPECT_TRUE(declared.count(name)) << name << " is no action of the headers";
}

TEST(RefusedActions, ARefusedTestRunMeansAnExecutionThatChangesNothing) {
  for (const auto& [name, run] : cases()) {
    SCOPED_TRACE(name);
    Refusals w;
    const Result tested = run(w, Mode::kTest);
    ASSERT_FALSE(tested) << "the case must be one the test run refuses";
    const std::uint64_t digest = gameDigest(w.game);
    const std::vector<double> points = w.points();
    const Result executed = run(w, Mode::kExecute);
    EXPECT_EQ(executed.reason, tested.reason);
    EXPECT_EQ(gameDigest(w.game), digest);
    EXPECT_EQ(w.points(), points);
  }
}

}  // namespace
}  // namespace air_test
