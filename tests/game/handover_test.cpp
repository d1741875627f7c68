#include <gtest/gtest.h>

#include <limits>

#include "core/paths.h"
#include "world/hex_geometry.h"
#include "game/gra.h"
#include "game/save/saver.h"
#include "game_fixture.h"
#include "units/attack_plan.h"
#include "units/unit.h"
#include "world/map.h"
#include "world/map_drawing.h"

using namespace vsk::test;

namespace {

struct RecordingSaver : cGameSaver {
  std::vector<std::wstring> calls;
  bool saveGame(std::wstring_view name, bool silent) override {
    calls.push_back(vsk::format("save %s %d", name, silent ? 1 : 0));
    return true;
  }
  bool savePBEMGame() override {
    calls.push_back(vsk::format("pbem save %s", gGra ? gGra->pbemGameName : std::wstring()));
    return true;
  }
  void recordPlayedTurn(int id, std::wstring_view name) override {
    calls.push_back(vsk::format("repo %d %s", id, name));
  }
};

struct HandOver : ::testing::Test {
  LogCapture log;
  vsk::FatalErrorsThrow fatal;
  RecordingPresentation screen;
  cGra game;
  RecordingSaver* saver = new RecordingSaver();

  HandOver() {
    delete game.saver;
    game.saver = saver;  // the game owns it
    game.setMap(makeMap(4, 3, 1, {3}));
  }
};

TEST_F(HandOver, ToTheComputerHidesSidePanelsAndToTheHumanRestoresDiplomacy) {
  screen.hidden[static_cast<int>(vsk::Panel::Diplomacy)] = false;
  screen.dialogs = 2;
  handOverToAI();
  EXPECT_EQ(game.getGameState(), game_state::kComputerTurn);
  EXPECT_TRUE(screen.has(L"ai look"));
  EXPECT_TRUE(screen.has(L"close dialogs"));
  for (vsk::Panel p : {vsk::Panel::Hex, vsk::Panel::Unit, vsk::Panel::Attack, vsk::Panel::Diplomacy})
    EXPECT_TRUE(screen.isPanelHidden(p));

  handOverToHuman();
  EXPECT_EQ(game.getGameState(), game_state::kHumanInput);
  EXPECT_TRUE(screen.has(L"human look"));
  EXPECT_FALSE(screen.isPanelHidden(vsk::Panel::Diplomacy));  // as it was before
}

TEST_F(HandOver, HumanEndOfTurnToTheComputer) {
  addCountries(game, {{.alliance = 2, .strength = 10, .human = true}, {.alliance = 1, .strength = 5},
                      {.alliance = 0, .strength = -1, .special = 1}});
  game.temp.beginCountryTurn(game.countries[0]);
  auto* moved = new cJednostkaLadowa();
  moved->countryId = 1;
  moved->startingActionPoints = 6;
  moved->actionPoints = 2;
  moved->turnsSinceParadrop = 4;
  auto* rested = new cJednostkaLadowa();
  rested->countryId = 1;
  rested->startingActionPoints = rested->actionPoints = 6;
  rested->turnsSinceParadrop = 4;
  auto* foreign = new cJednostkaLadowa();
  foreign->countryId = 2;
  foreign->turnsSinceParadrop = 4;
  game.landUnits = {moved, rested, foreign};

  game.setGameState(game_state::kHumanInput);  // the player's turn
  endHumanTurn();

  EXPECT_EQ(moved->turnsSinceParadrop, 0);
  EXPECT_EQ(rested->turnsSinceParadrop, 5);
  EXPECT_EQ(foreign->turnsSinceParadrop, 4);
  EXPECT_TRUE(game.countries[0]->finishedTurn);
  EXPECT_EQ(game.temp.lastHumanCountry, game.countries[0]);
  EXPECT_EQ(game.temp.currentCountry, game.countries[1]);
  EXPECT_EQ(game.getGameState(), game_state::kComputerTurn);
  ASSERT_EQ(saver->calls.size(), 1u);
  EXPECT_EQ(saver->calls[0], L"save autosave 1");
  EXPECT_TRUE(log.contains(L"---- Game state = 3"));
}

TEST_F(HandOver, HumanEndOfTurnToAnotherHuman) {
  addCountries(game, {{.alliance = 2, .strength = 10, .human = true}, {.alliance = 1, .strength = 5, .human = true},
                      {.alliance = 0, .strength = -1, .special = 1}});
  game.cities.clear();
  addCity(game, 1, 1, cCity::kSupply, 3, 5);
  for (int x = 0; x < 3; ++x) game.map->getHex(x, 1)->controller = 2;
  game.map->getHex(0, 0)->visibility = 4;
  game.map->getHex(3, 0)->visibility = 0;
  game.temp.beginCountryTurn(game.countries[0]);

  game.setGameState(game_state::kHumanInput);  // the player's turn
  endHumanTurn();

  EXPECT_EQ(game.temp.currentCountry, game.countries[1]);
  EXPECT_EQ(game.map->getHex(0, 0)->visibility, 0);  // full fog reset
  EXPECT_EQ(game.map->getHex(3, 0)->visibility, 1);  // sea is seen
  EXPECT_TRUE(screen.has(L"center 1,1 0"));          // glide to the main city
  EXPECT_TRUE(screen.has(L"banner 2"));
  EXPECT_EQ(game.getGameState(), game_state::kCameraGlide);
}

// Players of one screen each find the diplomacy panel as they left it: the
// one the player before left open is not open for the next.
TEST_F(HandOver, EachPlayerOfOneScreenFindsTheDiplomacyPanelAsHeLeftIt) {
  addCountries(game, {{.alliance = 2, .strength = 10, .human = true}, {.alliance = 1, .strength = 5, .human = true},
                      {.alliance = 0, .strength = -1, .special = 1}});
  game.cities.clear();
  addCity(game, 1, 1, cCity::kSupply, 3, 5);
  const auto diplomacyOpen = [&] { return !screen.isPanelHidden(vsk::Panel::Diplomacy); };
  game.temp.beginCountryTurn(game.countries[0]);
  game.setGameState(game_state::kHumanInput);
  screen.hidden[static_cast<int>(vsk::Panel::Diplomacy)] = false;  // the first player opens it
  endHumanTurn();
  ASSERT_EQ(game.temp.currentCountry, game.countries[1]);
  EXPECT_FALSE(diplomacyOpen()) << "the second player finds it as at his first turn";

  // The second player ends, the computer plays, the first player is back.
  game.temp.lastHumanCountry = game.countries[1];
  handOverToAI();
  game.temp.beginCountryTurn(game.countries[0]);
  game.temp.restoreSidePanels();
  EXPECT_TRUE(diplomacyOpen()) << "the first player's own, as he left it";
  game.temp.lastHumanCountry = game.countries[0];
  handOverToAI();
  game.temp.beginCountryTurn(game.countries[1]);
  game.temp.restoreSidePanels();
  EXPECT_FALSE(diplomacyOpen()) << "and closed again for the second";
}

TEST_F(HandOver, NothingHappensAfterTheGameIsOver) {
  addCountries(game, {{.alliance = 2, .human = true}, {.alliance = 0, .strength = -1, .special = 1}});
  game.temp.beginCountryTurn(game.countries[0]);
  game.gameOver = true;
  endHumanTurn();
  EXPECT_FALSE(game.countries[0]->finishedTurn);
  EXPECT_TRUE(saver->calls.empty());
  EXPECT_EQ(game.getGameState(), game_state::kBuilt);
}

TEST_F(HandOver, NoNextCountryIsFatal) {
  addCountries(game, {{.alliance = 2, .human = true}});  // no dummy country
  game.temp.beginCountryTurn(game.countries[0]);
  game.setGameState(game_state::kHumanInput);  // the player's turn
  EXPECT_THROW(endHumanTurn(), vsk::FatalError);
}

TEST_F(HandOver, PbemHandOverToTheOtherPlayer) {
  game.pbemGame = true;
  game.pbemGameName = L"duel";
  game.pbemPlayers = {{1, L"Anna", L"anna@example.org"}, {2, L"Björn", L"bjorn@example.org"}};
  addCountries(game, {{.alliance = 2, .human = true, .pbemPlayer = 1}, {.alliance = 1, .human = true, .pbemPlayer = 2},
                      {.alliance = 0, .strength = -1, .special = 1}});
  game.temp.beginCountryTurn(game.countries[0]);

  game.setGameState(game_state::kHumanInput);  // the player's turn
  endHumanTurn();

  EXPECT_EQ(game.getGameState(), game_state::kEndOfTurn);  // stays: the other player goes on
  EXPECT_TRUE(game.pbemTurnHandedOver);  // the player can only leave
  ASSERT_EQ(saver->calls.size(), 3u);
  // Saved first: a turn is recorded as played only once it is saved.
  EXPECT_EQ(saver->calls[1], L"pbem save duel");
  EXPECT_EQ(saver->calls[2], L"repo 1 duel");
  EXPECT_TRUE(screen.hasPrefix(L"text dialog 684 [pbem_turn_end_title] pbem_turn_end_message"));
  EXPECT_FALSE(screen.hasPrefix(L"banner"));
}

TEST_F(HandOver, PbemPlayerWithoutRecordGetsThePlaceholderText) {
  game.pbemGame = true;
  game.pbemGameName = L"duel";
  game.pbemPlayers = {{1, L"Anna", L"anna@example.org"}};  // player 7 missing
  addCountries(game, {{.alliance = 2, .human = true, .pbemPlayer = 1}, {.alliance = 1, .human = true, .pbemPlayer = 7},
                      {.alliance = 0, .strength = -1, .special = 1}});
  EXPECT_EQ(game.findPbemPlayer(7), nullptr);
  EXPECT_EQ(game.findPbemPlayer(0), nullptr);
  EXPECT_EQ(game.findPbemPlayer(1)->name, L"Anna");
  game.temp.beginCountryTurn(game.countries[0]);
  game.setGameState(game_state::kHumanInput);  // the player's turn
  endHumanTurn();
  EXPECT_TRUE(screen.hasPrefix(L"text dialog 684"));
  EXPECT_TRUE(log.contains(L"no PBEM player with ID 7"));
}

TEST_F(HandOver, PbemDummyCountryIsNeverHumanSoTheComputerTakesIt) {
  game.pbemGame = true;
  addCountries(game, {{.alliance = 2, .human = true, .pbemPlayer = 1},
                      {.alliance = 0, .strength = -1, .human = true, .special = 1, .pbemPlayer = 1}});
  // A PBEM neutral is never human: the dummy goes to the computer.
  game.temp.beginCountryTurn(game.countries[0]);
  gEventCheckRequested = false;
  game.setGameState(game_state::kHumanInput);  // the player's turn
  endHumanTurn();
  EXPECT_EQ(game.temp.currentCountry, game.countries[1]);
  EXPECT_EQ(game.getGameState(), game_state::kComputerTurn);
}

TEST_F(HandOver, OccupancyCheckReportsMisplacedUnits) {
  auto* misplaced = new cJednostkaLadowa();
  misplaced->setName(L"Lost");
  misplaced->countryId = 1;
  misplaced->placeOnHex(2, 2);
  game.landUnits.push_back(misplaced);
  game.map->getHex(0, 0)->unit = misplaced;
  auto* atSea = new cJednostkaLadowa();
  atSea->placeOnHex(3, 1);
  game.landUnits.push_back(atSea);
  game.map->getHex(3, 1)->unit = atSea;
  addCountries(game, {{.alliance = 2}});

  checkHexOccupancy();
  EXPECT_TRUE(log.contains(
      L"DBGINF: hex (0, 0) is occupied by unit Lost owned by C1 which location field is different: (2, 2)"));
  EXPECT_TRUE(log.contains(L"DBGINF: sea hex (3, 1) is occupied by unit"));
  EXPECT_TRUE(screen.hasPrefix(L"warning [DBG WARNING] DBGINF: sea hex"));
  game.map->getHex(0, 0)->unit = nullptr;
  game.map->getHex(3, 1)->unit = nullptr;
}

TEST(FogOfWar, ResetAndDiscovery) {
  LogCapture log;
  cGra game;
  game.setMap(makeMap(9, 9, 1, {8}));
  const int values[] = {0, 2, 3, 4, 6};
  for (int i = 0; i < 5; ++i) game.map->getHex(i, 0)->visibility = values[i];

  game.temp.resetMap(false);
  const int kept[] = {0, 2, 0, 4, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(game.map->getHex(i, 0)->visibility, kept[i]) << i;
  EXPECT_EQ(game.map->getHex(8, 4)->visibility, 1);
  game.temp.resetMap(true);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(game.map->getHex(i, 0)->visibility, 0);

  const auto before = LogCapture::lines().size();
  game.temp.discoverHexesInRange(4, 4, 0, 3);
  EXPECT_EQ(LogCapture::lines().size(), before);  // range 0: nothing, not even a line
  game.temp.discoverHexesInRange(6, 4, 2, 3);
  EXPECT_TRUE(log.contains(L"cTemp::discoverHexesInRange(6, 4, 2, 3)"));
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      const cHex* h = game.map->getHex(x, y);
      const int expected = h->isSea() ? 1 : (vsk::hexDistance(6, 4, x, y) <= 2 ? 3 : 0);
      EXPECT_EQ(h->visibility, expected) << x << "," << y;
    }

  // Ranges at the ends of the int range: everything, or nothing.
  game.temp.discoverHexesInRange(4, 4, std::numeric_limits<int>::max(), 6);
  EXPECT_EQ(game.map->getHex(0, 0)->visibility, 6);
  EXPECT_EQ(game.map->getHex(7, 8)->visibility, 6);
  EXPECT_EQ(game.map->getHex(8, 8)->visibility, 1);
  game.temp.discoverHexesInRange(4, 4, std::numeric_limits<int>::min(), 5);
  EXPECT_EQ(game.map->getHex(4, 4)->visibility, 6);
}

TEST(DeletedUnits, LeaveNoPointerInTheTurnState) {
  LogCapture log;
  cGra game;
  auto* attacker = new cJednostkaLadowa();
  auto* other = new cJednostkaLadowa();
  auto* defender = new cJednostkaLadowa();
  game.landUnits = {attacker, other, defender};
  cJednostka* slots[6] = {attacker, nullptr, other, nullptr, nullptr, nullptr};
  game.temp.setAttackPlan(defender, 3, 3, slots);
  game.temp.selectedUnit = attacker;
  game.temp.undo.unit = attacker;
  game.temp.undo.hexes.push_back({1, 1, 2, 0, 0});
  game.temp.movingUnit.unit = attacker;

  attacker->kill();
  EXPECT_EQ(game.temp.selectedUnit, nullptr);
  EXPECT_EQ(game.temp.undo.unit, nullptr);
  EXPECT_TRUE(game.temp.undo.hexes.empty());
  EXPECT_EQ(game.temp.movingUnit.unit, nullptr);
  ASSERT_NE(game.temp.attackPlan, nullptr);
  EXPECT_EQ(game.temp.attackPlan->attackers[0], nullptr);
  EXPECT_EQ(game.temp.attackPlan->attackers[2], other);
  EXPECT_EQ(game.landUnits.size(), 2u);

  defender->kill();  // the plan's target is gone with it
  EXPECT_EQ(game.temp.attackPlan, nullptr);
}

}  // namespace

#include "world/sea_graph.h"

namespace {

TEST(TurnState, AttackPlanIsDroppedOnceACombinedAttackHasBeenMade) {
  LogCapture log;
  cGra game;
  cJednostkaLadowa a, b, d;
  struct Case {
    const char* what;
    int attackers;
    bool attackerAttacked, defenderAttacked;
    bool kept;
  };
  const Case cases[] = {
      {"fresh combined plan", 2, false, false, true},
      {"an attacker already attacked", 2, true, false, false},
      {"the defender was already attacked", 2, false, true, false},
      {"a single attacker is never dropped", 1, true, true, true},
  };
  for (const Case& c : cases) {
    a.attacked = c.attackerAttacked;
    d.wasAttacked = c.defenderAttacked;
    cJednostka* slots[6] = {&a, c.attackers > 1 ? &b : nullptr};
    game.temp.setAttackPlan(&d, 1, 1, slots);
    game.temp.checkAttackPlan();
    EXPECT_EQ(game.temp.attackPlan != nullptr, c.kept) << c.what;
  }
  game.temp.clearAttackPlan();
}

TEST(TurnState, PointedHexHandsTheSeaNodeToTheTooltip) {
  LogCapture log;
  struct HoverRecorder : RecordingPresentation {
    void setHoverable(cHoverable* h) override {
      last = h;
      ++calls_;
    }
    cHoverable* last = reinterpret_cast<cHoverable*>(1);
    int calls_ = 0;
  } screen;
  cGra game;
  game.setMap(makeMap(3, 1, 1, {2}));
  sWezelGrafuMorz zone;
  game.seaGraph.addNode(zone);
  game.map->getHex(2, 0)->seaNodeId = 1;
  game.map->getHex(1, 0)->seaNodeId = 7;  // no such node
  game.temp.setPointedHex(game.map->getHex(2, 0));
  EXPECT_EQ(screen.last, &game.seaGraph.node(1));
  game.temp.setPointedHex(game.map->getHex(2, 0));  // the same hex: nothing new
  EXPECT_EQ(screen.calls_, 1);
  game.temp.setPointedHex(game.map->getHex(1, 0));
  EXPECT_EQ(screen.last, nullptr);
  game.temp.setPointedHex(game.map->getHex(0, 0));
  EXPECT_EQ(screen.last, nullptr);
  EXPECT_EQ(game.temp.pointedHex, game.map->getHex(0, 0));
}

}  // namespace

namespace {

TEST(HandOverHeadless, AWholeImpulseOfHumanTurnsRunsWithoutAWindow) {
  LogCapture log;
  vsk::FatalErrorsThrow fatal;
  cGra game;  // the headless presentation answers every request at once
  // A world made in the test, of no scenario: no loader could read its save.
  game.saver->readBackEachSave = false;
  game.setMap(makeMap(5, 5, 1, {4}));
  addCountries(game, {{.alliance = 5, .strength = 9, .human = true}, {.alliance = 4, .strength = 9, .human = true},
                      {.alliance = 0, .strength = -1, .special = 1}});
  game.temp.beginCountryTurn(game.temp.getNextCountry(game.countries));
  game.setGameState(game_state::kHumanInput);  // the player's turn
  endHumanTurn();
  EXPECT_EQ(game.temp.currentCountry, game.countries[1]);
  endHumanTurn();  // the dummy country is the computer's
  EXPECT_EQ(game.temp.currentCountry, game.countries[2]);
  EXPECT_EQ(game.getGameState(), game_state::kComputerTurn);
  // Each human end of turn saved the autosave.
  EXPECT_EQ(log.count(L"The game was saved in " + vsk::widePath(vsk::getMyGamesFolder() / "Saves" / "autosave")), 2);
  EXPECT_FALSE(log.contains(L"could not be saved"));
}

}  // namespace

#include "units/fleet.h"
#include "world/country/commander.h"

namespace {

TEST(DeletedUnits, LeaveNoPointerInHexesFleetsCargoOrTheSeaGraph) {
  LogCapture log;
  cGra game;
  game.setMap(makeMap(3, 3));
  auto* land = new cJednostkaLadowa();
  land->placeOnHex(1, 1);
  game.landUnits.push_back(land);
  delete land;  // deleted directly, not through its kill operation
  EXPECT_EQ(game.map->getHex(1, 1)->unit, nullptr);
  EXPECT_TRUE(game.landUnits.empty());

  // A loader's template copy shares its original's commander; deleting the
  // copy leaves the commander with the original.
  auto* led = new cJednostkaLadowa();
  game.landUnits.push_back(led);
  auto* commander = new cCommander();
  game.commanders.push_back(commander);
  commander->assignUnit(led);
  led->setCommander(commander);
  delete new cJednostkaLadowa(*led);
  EXPECT_EQ(commander->unit, led);
  EXPECT_EQ(led->commander, commander);

  auto* fleet = new cFleet();
  game.fleets.push_back(fleet);
  auto* ship = new cJednostkaMorska();
  auto* cargo = new cJednostkaLadowa();
  ship->carriedUnit = cargo;
  cargo->transporter = ship;
  fleet->addUnit(ship);
  sWezelGrafuMorz node;
  game.seaGraph.addNode(node);
  game.seaGraph.node(1).shownOwnShip = ship;
  game.seaGraph.node(1).shownEnemyShip = ship;
  game.landUnitsOnCargoShips.push_back(cargo);
  delete ship;
  EXPECT_EQ(fleet->getUnitCount(), 0);
  EXPECT_EQ(cargo->transporter, nullptr);
  EXPECT_EQ(game.seaGraph.node(1).shownOwnShip, nullptr);
  EXPECT_EQ(game.seaGraph.node(1).shownEnemyShip, nullptr);

  auto* ship2 = new cJednostkaMorska();
  ship2->carriedUnit = cargo;
  cargo->transporter = ship2;
  game.navalUnits.push_back(ship2);
  game.landUnitsOnCargoShips.clear();
  delete cargo;
  EXPECT_EQ(ship2->carriedUnit, nullptr);
}

}  // namespace

// A human country keeps its view at the end of its turn and gets it back,
// zoom included, when its turn comes again; requests from the worker reach
// the view on the main thread's next frame.
TEST_F(HandOver, EachHumanCountryGetsItsOwnViewBack) {
  const float savedFactor = mapZoomFactor, savedScale = mapScale, savedTarget = mapTargetScale;
  game.setMap(makeMap(40, 30, 1));
  addCountries(game, {{.alliance = 2, .strength = 10, .human = true}, {.alliance = 1, .strength = 5, .human = true},
                      {.alliance = 0, .strength = -1, .special = 1}});
  mapZoomFactor = 0.25f;
  game.map->startView();
  game.updateMap(100.0f);
  game.map->setViewPosition(1500, 1200);
  game.temp.beginCountryTurn(game.countries[0]);
  game.setGameState(game_state::kHumanInput);  // the player's turn
  endHumanTurn();
  EXPECT_FLOAT_EQ(game.countries[0]->savedViewX, 1500);
  EXPECT_FLOAT_EQ(game.countries[0]->savedViewY, 1200);
  EXPECT_FLOAT_EQ(game.countries[0]->savedViewZoom, 0.25f);
  EXPECT_EQ(game.countries[1]->savedViewZoom, -100.0f);  // never stored: the main city as before

  mapZoomFactor = 0.0f;
  game.map->startView();
  game.map->setViewPosition(900, 700);
  game.temp.beginCountryTurn(game.countries[0]);
  game.temp.centerOnCountry(true);
  game.updateMap(100.0f);
  EXPECT_FLOAT_EQ(game.map->viewX, 1500);
  EXPECT_FLOAT_EQ(game.map->viewY, 1200);
  EXPECT_FLOAT_EQ(mapZoomFactor, 0.25f);
  EXPECT_EQ(game.getGameState(), game_state::kHumanInput);  // the glide arrived

  requestMapCentring(3, 50, false);  // out of the map: only its warning
  requestMapCentring(10, 8, true);   // the latest request wins
  game.updateMap(100.0f);
  EXPECT_FLOAT_EQ(game.map->viewX, 10 * 83);
  EXPECT_FLOAT_EQ(game.map->viewY, 8 * 98);
  mapZoomFactor = savedFactor;
  mapScale = savedScale;
  mapTargetScale = savedTarget;
}

#include "core/paths.h"
#include "game/ai_thread.h"
#include "support/scoped_texts.h"
#include "world/country/diplomacy.h"

namespace {

// The hand-over between players of one screen. The screen records the
// covering banner with the fog of war of hex (0, 0) at that moment: the next
// player's fog is worked out only behind the cover.
struct HotseatScreen : RecordingPresentation {
  cGra* game = nullptr;
  void showHandOverScreen(int id) override {
    calls.push_back(vsk::format("hand-over screen %d fog %d", id, game->map->getHex(0, 0)->visibility));
    game->temp.handOverCoverFor.store(id);  // up until the player confirms
  }
};

struct Hotseat : ::testing::Test {
  LogCapture log;
  vsk::FatalErrorsThrow fatal;
  HotseatScreen screen;
  cGra game;
  Hotseat() {
    screen.game = &game;
    delete game.saver;
    game.saver = new RecordingSaver();
    game.setMap(makeMap(4, 3, 1, {3}));
  }
};

TEST(HotseatHandOver, TheTurnPassesBehindACoverOnlyBetweenPlayersOfOneScreen) {
  LogCapture log;
  vsk::FatalErrorsThrow fatal;
  HotseatScreen screen;
  struct Case {
    const char* what;
    std::initializer_list<CountryInit> countries;  // the last is the dummy country
    int from, to;                                 // 1-based: who ends, who is handed the turn
    bool throughComputer;                         // the worker hands the turn over
    bool pbem;
    const wchar_t* shown;
  };
  const CountryInit dummy{.alliance = 0, .strength = -1, .special = 1};
  const Case cases[] = {
      {"human to human at once",
       {{.alliance = 2, .strength = 10, .human = true}, {.alliance = 1, .strength = 5, .human = true}, dummy},
       1, 2, false, false, L"hand-over screen 2 fog 4"},
      {"human to human after the computer",
       {{.alliance = 2, .strength = 10, .human = true}, {.alliance = 1, .strength = 5},
        {.alliance = 1, .strength = 3, .human = true}, dummy},
       1, 3, true, false, L"hand-over screen 3 fog 4"},
      {"one human player",
       {{.alliance = 5, .strength = 10, .human = true}, {.alliance = 4, .strength = 5}, dummy},
       1, 1, true, false, L"banner 1"},
      {"the other human country is out of the game",
       {{.alliance = 5, .strength = 10, .human = true}, {.alliance = 4, .strength = 5},
        {.alliance = 1, .strength = 3, .human = true, .active = false}, dummy},
       1, 1, true, false, L"banner 1"},
      {"a PBEM player's two countries",
       {{.alliance = 2, .strength = 10, .human = true, .pbemPlayer = 1}, {.alliance = 1, .strength = 5},
        {.alliance = 1, .strength = 3, .human = true, .pbemPlayer = 1}, dummy},
       1, 3, true, true, L"banner 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cGra game;
    screen.game = &game;
    delete game.saver;
    game.saver = new RecordingSaver();
    game.setMap(makeMap(4, 3, 1, {3}));
    addCountries(game, c.countries);
    game.pbemGame = c.pbem;
    game.temp.firstHumanTurnPending = false;  // the game is under way
    game.turnsLeft = 50;  // two alliances with leaders and time left: the impulse's end goes on
    game.temp.lastHumanCountry = game.countries[static_cast<std::size_t>(c.from - 1)];
    screen.calls.clear();
    game.map->getHex(0, 0)->visibility = 4;  // what the player who ends has discovered
    if (c.throughComputer) {
      game.countries[static_cast<std::size_t>(c.from - 1)]->finishedTurn = true;
      game.temp.beginCountryTurn(game.countries[1]);
      runComputerTurns(game);
    } else {
      game.temp.beginCountryTurn(game.countries[static_cast<std::size_t>(c.from - 1)]);
      game.setGameState(game_state::kHumanInput);  // the player's turn
      endHumanTurn();
    }
    EXPECT_EQ(game.temp.currentCountry, game.countries[static_cast<std::size_t>(c.to - 1)])
        << (game.temp.currentCountry ? game.temp.currentCountry->id : 0);
    EXPECT_TRUE(screen.has(c.shown)) << (screen.calls.empty() ? std::wstring() : screen.calls.back());
    int banners = 0;
    for (const auto& call : screen.calls)
      banners += call.rfind(L"banner", 0) == 0 || call.rfind(L"hand-over screen", 0) == 0;
    EXPECT_EQ(banners, 1) << "one banner per hand-over";
    EXPECT_EQ(game.map->getHex(0, 0)->visibility, 0) << "the next player's own fog of war";
  }
}

// Before the first human turn of a game that several players share, the
// cover comes up too: the computer may have played first.
TEST_F(Hotseat, TheFirstHumanTurnOfASharedScreenIsCoveredToo) {
  addCountries(game, {{.alliance = 2, .strength = 10}, {.alliance = 1, .strength = 5, .human = true},
                      {.alliance = 1, .strength = 3, .human = true}, {.alliance = 0, .strength = -1, .special = 1}});
  EXPECT_TRUE(game.temp.firstHumanTurnPending);
  game.temp.lastHumanCountry = game.countries[1];  // whose view the computer's turn shows
  game.temp.beginCountryTurn(game.countries[0]);
  runComputerTurns(game);
  EXPECT_EQ(game.temp.currentCountry, game.countries[1]);
  EXPECT_TRUE(screen.hasPrefix(L"hand-over screen 2"));
  EXPECT_FALSE(game.temp.firstHumanTurnPending);
}

// The message at the end of a PBEM turn names the folder to send, in full.
TEST_F(Hotseat, ThePbemHandOverNamesTheFolderToSend) {
  vsk::test::ScopedTexts texts({{"pbem_turn_end_message", L"%s: send it to %s (%s) for %s. The folder:\\n%s"}});
  game.pbemGame = true;
  game.pbemGameName = L"duel";
  game.pbemPlayers = {{1, L"Anna", L"anna@example.org"}, {2, L"Bjorn", L"bjorn@example.org"}};
  addCountries(game, {{.alliance = 2, .human = true, .pbemPlayer = 1}, {.alliance = 1, .human = true, .pbemPlayer = 2},
                      {.alliance = 0, .strength = -1, .special = 1}});
  game.temp.beginCountryTurn(game.countries[0]);
  game.setGameState(game_state::kHumanInput);  // the player's turn
  endHumanTurn();
  const std::filesystem::path folder = cGameSaver::pbemGameFolder(L"duel");
  ASSERT_TRUE(folder.is_absolute());
  EXPECT_EQ(folder.filename(), "duel");
  EXPECT_TRUE(screen.has(vsk::format("text dialog 684 [pbem_turn_end_title] duel: send it to Bjorn (bjorn@example.org) for "
                                     "%s. The folder:\\n%s",
                                     game.countries[1]->getLocalizedName(), vsk::widePath(folder))))
      << (screen.calls.empty() ? std::wstring() : screen.calls.back());
}

// A war that begins against a human country is told to its player as his
// next turn begins, in one box on top of the banner (under the cover between
// players of one screen), once, with the enemy and the day the war began.
std::vector<std::wstring> noticesOf(const RecordingPresentation& screen) {
  std::vector<std::wstring> out;
  for (const auto& c : screen.calls)
    if (c.rfind(L"notice ", 0) == 0) out.push_back(c);
  return out;
}

std::wstring warNotice(const cGra& game, int human, int enemy) {
  const cGra::sShownDate d = game.shownDate();
  return vsk::format("notice [war_notice_title] %s_has_been_at_war_with_%s_since_%s",
                     game.getCountry(human)->getLocalizedName(), game.getCountry(enemy)->getLocalizedName(),
                     cGameDate::textOf(d.day, d.month, d.year));
}

TEST_F(Hotseat, AWarDeclaredDuringTheEndOfTheImpulseIsToldAtTheNextTurnOnce) {
  // C1 human (Comintern), C2 computer (Axis), the dummy.
  addCountries(game, {{.alliance = 6, .strength = 5, .human = true}, {.alliance = 5, .strength = 10},
                      {.alliance = 0, .strength = -1, .special = 1}});
  game.relations.reset(3);
  game.map->getHex(2, 1)->controller = game.map->getHex(2, 1)->owner = 2;
  for (int x : {0, 2}) addCity(game, x, 1, cCity::kSupply, 3, 5);
  game.temp.firstHumanTurnPending = false;
  game.turnsLeft = 50;
  game.temp.lastHumanCountry = game.countries[0];
  std::wstring expected;
  game.temp.onImpulseEnd = [&] {
    if (!expected.empty()) return;
    diplomacy::declareWar(2, 1, false);
    expected = warNotice(game, 1, 2);
  };
  game.convoyResultsDue = {1};  // the impulse's convoys of C1, read in its turn
  game.countries[0]->finishedTurn = true;
  game.temp.beginCountryTurn(game.countries[1]);
  runComputerTurns(game);
  ASSERT_EQ(game.temp.currentCountry, game.countries[0]);
  ASSERT_TRUE(game.countries[0]->isAtWarWith(2));
  EXPECT_EQ(noticesOf(screen), std::vector<std::wstring>{expected});
  // The banner, the convoys over it, the war on top.
  const auto at = [&](std::wstring_view call) {
    return std::find(screen.calls.begin(), screen.calls.end(), call) - screen.calls.begin();
  };
  EXPECT_LT(at(L"banner 1"), at(L"convoy results 1"));
  EXPECT_LT(at(L"convoy results 1"), at(expected));
  EXPECT_LT(at(expected), static_cast<long>(screen.calls.size()));
  EXPECT_TRUE(game.convoyResultsDue.empty());

  screen.calls.clear();
  endHumanTurn();
  runComputerTurns(game);
  ASSERT_EQ(game.temp.currentCountry, game.countries[0]);
  EXPECT_TRUE(screen.has(L"banner 1"));
  EXPECT_TRUE(noticesOf(screen).empty()) << "told once";
  EXPECT_FALSE(screen.hasPrefix(L"convoy results")) << "shown once";
}

TEST_F(Hotseat, AHumanDeclarationIsToldToTheOtherPlayerNotToHimself) {
  addCountries(game, {{.alliance = 2, .strength = 10, .human = true}, {.alliance = 0, .strength = 5, .human = true},
                      {.alliance = 0, .strength = -1, .special = 1}});
  game.relations.reset(3);
  game.temp.firstHumanTurnPending = false;
  game.temp.beginCountryTurn(game.countries[0]);
  game.setGameState(game_state::kHumanInput);  // C1's turn: its diplomacy panel declares
  ASSERT_NE(diplomacy::declareWar(1, 2, true), 0);
  const std::wstring expected = warNotice(game, 2, 1);
  endHumanTurn();
  ASSERT_EQ(game.temp.currentCountry, game.countries[1]);
  EXPECT_EQ(noticesOf(screen), std::vector<std::wstring>{expected});
  EXPECT_TRUE(screen.hasPrefix(L"hand-over screen 2"));
  EXPECT_TRUE(game.warNotices.all().empty());
}

// The calls of one kind, in order.
std::vector<std::wstring> callsOf(const RecordingPresentation& screen, std::wstring_view prefix) {
  std::vector<std::wstring> out;
  for (const auto& c : screen.calls)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

std::wstring lostNotice(const cGra& game, int lost, int taker, const cGra::sShownDate& d, bool cover, bool over) {
  return vsk::format("lost %d%s [lost_country_title] lost_country_%s_fell_to_%s_on_%s\n\n"
                     "lost_country_your_game_as_%s_is_over\n\n%s",
                     lost, cover ? L" under a cover" : L"", game.getCountry(lost)->getLocalizedName(),
                     game.getCountry(taker)->getLocalizedName(), cGameDate::textOf(d.day, d.month, d.year),
                     game.getCountry(lost)->getLocalizedName(), over ? L"lost_country_the_game_ends" : L"lost_country_watch");
}

// C1 (Axis) and C2 (Allies) share the screen; C3 leads the Allies for the
// computer. C2 has no city left and falls at the end of the impulse after
// its turn. Its player is told where its next turn would have been, after
// C1's, under his own cover, once; the computer's turns after it run behind
// C1's cover, and C1's turn begins under that cover, without a second one.
TEST_F(Hotseat, ACountryLostBetweenItsTurnsIsToldAtItsPlaceUnderItsCover) {
  addCountries(game, {{.alliance = 5, .strength = 10, .human = true}, {.alliance = 1, .strength = 5, .human = true},
                      {.alliance = 4, .strength = 8}, {.alliance = 0, .strength = -1, .special = 1}});
  game.relations.reset(4);
  game.relations.setWar(1, 2, true);
  game.relations.setWar(2, 1, true);
  addCity(game, 0, 1, cCity::kSupply, 3, 5);  // C1's; C2 holds none
  game.temp.firstHumanTurnPending = false;
  game.turnsLeft = 50;
  // C2 has just ended its turn, the last human one of the impulse.
  game.temp.lastHumanCountry = game.countries[1];
  for (int i : {0, 1, 2}) game.countries[static_cast<std::size_t>(i)]->finishedTurn = true;
  game.temp.beginCountryTurn(game.countries[3]);
  const cGra::sShownDate fell = game.shownDate();
  runComputerTurns(game);
  ASSERT_FALSE(game.countries[1]->isActive);
  ASSERT_EQ(game.temp.currentCountry, game.countries[0]);
  EXPECT_TRUE(callsOf(screen, L"lost").empty()) << "C1's turn comes first";
  EXPECT_EQ(callsOf(screen, L"hand-over screen").size(), 1u);
  EXPECT_EQ(callsOf(screen, L"hand-over screen 1").size(), 1u) << "from C2's player to C1's";
  EXPECT_EQ(game.lostCountries.all().size(), 1u);

  game.temp.handOverCoverFor.store(0);  // C1's player takes the screen
  screen.calls.clear();
  endHumanTurn();
  runComputerTurns(game);
  ASSERT_EQ(game.temp.currentCountry, game.countries[0]);
  const std::wstring told = lostNotice(game, 2, 1, fell, true, false);
  EXPECT_EQ(callsOf(screen, L"lost"), std::vector<std::wstring>{told});
  const auto at = [&](std::wstring_view call) {
    return std::find_if(screen.calls.begin(), screen.calls.end(), [&](const auto& c) { return c.rfind(call, 0) == 0; }) -
           screen.calls.begin();
  };
  EXPECT_LT(at(L"hand-over screen 2"), at(told)) << "C2's notice under its own cover";
  EXPECT_LT(at(told), at(L"hand-over screen 1")) << "C1's cover after C2's notice";
  EXPECT_EQ(callsOf(screen, L"hand-over screen").size(), 2u);
  EXPECT_TRUE(callsOf(screen, L"banner").empty()) << "C1's turn begins under the cover raised before";
  EXPECT_TRUE(game.lostCountries.all().empty());

  game.temp.handOverCoverFor.store(0);
  screen.calls.clear();
  endHumanTurn();
  runComputerTurns(game);
  ASSERT_EQ(game.temp.currentCountry, game.countries[0]);
  EXPECT_TRUE(callsOf(screen, L"lost").empty()) << "told once";
  EXPECT_TRUE(callsOf(screen, L"hand-over screen").empty()) << "one player left";
  EXPECT_EQ(callsOf(screen, L"banner"), std::vector<std::wstring>{L"banner 1"});
}

// C1 (Allies) and C2 (neutral) share the screen; C3 leads the Axis and C4
// the Allies for the computer. C2 ends the impulse's last human turn: C1's
// cover goes up for the computer's turns, and C1 falls at the impulse's end
// behind it. Its player, called once, reads one box, that his game is over
// (not the general surrender besides); then C2's cover takes the screen, and
// C2's turn begins under it, once.
TEST_F(Hotseat, ACountryFallingBehindItsOwnCoverIsToldThereInOneBox) {
  game.setMap(makeMap(4, 3, 3, {3}));  // every land hex C3's
  addCountries(game, {{.alliance = 1, .strength = 5, .human = true}, {.alliance = 0, .strength = 4, .human = true},
                      {.alliance = 5, .strength = 10}, {.alliance = 4, .strength = 8},
                      {.alliance = 0, .strength = -1, .special = 1}});
  game.relations.reset(5);
  game.relations.setWar(1, 3, true);
  game.relations.setWar(3, 1, true);
  addCity(game, 0, 1, cCity::kSupply, 3, 5);
  game.temp.firstHumanTurnPending = false;
  game.turnsLeft = 50;
  for (int i : {0, 2, 3}) game.countries[static_cast<std::size_t>(i)]->finishedTurn = true;
  game.temp.beginCountryTurn(game.countries[1]);
  game.setGameState(game_state::kHumanInput);
  const cGra::sShownDate fell = game.shownDate();
  screen.calls.clear();
  endHumanTurn();
  ASSERT_EQ(callsOf(screen, L"hand-over screen"), std::vector<std::wstring>{L"hand-over screen 1 fog 0"});
  runComputerTurns(game);
  ASSERT_FALSE(game.countries[0]->isActive);
  ASSERT_EQ(game.temp.currentCountry, game.countries[1]);
  const std::wstring told = lostNotice(game, 1, 3, fell, true, false);
  std::vector<std::wstring> met;  // the covers and the boxes of C1's fall, in order
  for (const auto& c : screen.calls)
    if (c.rfind(L"hand-over screen", 0) == 0 || c.rfind(L"lost", 0) == 0 || c.rfind(L"banner", 0) == 0 ||
        (c.rfind(L"text dialog", 0) == 0 && c.find(L"C1") != std::wstring::npos))
      met.push_back(c.substr(0, c.find(L" fog ")));
  EXPECT_EQ(met, (std::vector<std::wstring>{L"hand-over screen 1", told, L"hand-over screen 2"}));
  EXPECT_TRUE(game.lostCountries.all().empty());

  screen.calls.clear();
  game.temp.handOverCoverFor.store(0);  // C2's player takes the screen
  endHumanTurn();
  runComputerTurns(game);
  EXPECT_TRUE(callsOf(screen, L"lost").empty()) << "told once";
}

// The last human country falls: its player reads it before the game-over box.
TEST_F(Hotseat, TheLastHumanCountryLostIsToldBeforeTheGameOverBox) {
  addCountries(game, {{.alliance = 5, .strength = 10}, {.alliance = 1, .strength = 5, .human = true},
                      {.alliance = 4, .strength = 8}, {.alliance = 0, .strength = -1, .special = 1}});
  game.relations.reset(4);
  game.relations.setWar(1, 2, true);
  game.relations.setWar(2, 1, true);
  addCity(game, 0, 1, cCity::kSupply, 3, 5);
  game.temp.firstHumanTurnPending = false;
  game.turnsLeft = 50;
  game.temp.lastHumanCountry = game.countries[1];
  for (int i : {0, 1, 2}) game.countries[static_cast<std::size_t>(i)]->finishedTurn = true;
  game.temp.beginCountryTurn(game.countries[3]);
  const cGra::sShownDate fell = game.shownDate();
  runComputerTurns(game);
  ASSERT_TRUE(game.gameOver);
  const std::wstring told = lostNotice(game, 2, 1, fell, false, true);
  EXPECT_EQ(callsOf(screen, L"lost"), std::vector<std::wstring>{told});
  const auto told_at = std::find(screen.calls.begin(), screen.calls.end(), told);
  const auto over_at = std::find(screen.calls.begin(), screen.calls.end(),
                                 vsk::format("game dialog %d 0", static_cast<int>(vsk::Presentation::GameDialog::GameOver)));
  EXPECT_LT(told_at, over_at);
  EXPECT_NE(over_at, screen.calls.end());
}

// Players of one screen not all of one alliance: the computer's turns after
// C1's run behind C2's cover, on C2's map; C2's turn begins under it. Players
// of one alliance see each other's map: the cover comes at the hand-over.
TEST(HotseatHandOver, TheComputersTurnsBetweenEnemiesRunBehindTheNextPlayersCover) {
  LogCapture log;
  vsk::FatalErrorsThrow fatal;
  HotseatScreen screen;
  for (const bool enemies : {true, false}) {
    SCOPED_TRACE(enemies ? "enemies" : "allies");
    cGra game;
    screen.game = &game;
    delete game.saver;
    game.saver = new RecordingSaver();
    game.setMap(makeMap(4, 3, 1, {3}));
    addCountries(game, {{.alliance = enemies ? 5 : 4, .strength = 10, .human = true}, {.alliance = 1, .strength = 5, .human = true},
                        {.alliance = 1, .strength = 8}, {.alliance = 0, .strength = -1, .special = 1}});
    game.temp.firstHumanTurnPending = false;
    game.turnsLeft = 50;
    game.temp.lastHumanCountry = game.countries[0];
    game.temp.beginCountryTurn(game.countries[0]);
    game.setGameState(game_state::kHumanInput);
    game.map->getHex(0, 0)->visibility = 4;  // what C1 has discovered
    screen.calls.clear();
    endHumanTurn();
    ASSERT_EQ(game.temp.currentCountry, game.countries[2]) << "the computer's turn";
    if (enemies) {
      EXPECT_EQ(callsOf(screen, L"hand-over screen"), std::vector<std::wstring>{L"hand-over screen 2 fog 4"});
      EXPECT_EQ(game.map->getHex(0, 0)->visibility, 0) << "C2's map behind the cover";
      EXPECT_EQ(game.temp.lastHumanCountry, game.countries[1]) << "whose view the computer's turns show";
    } else {
      EXPECT_TRUE(callsOf(screen, L"hand-over screen").empty());
      EXPECT_EQ(game.map->getHex(0, 0)->visibility, 4);
    }
    runComputerTurns(game);
    ASSERT_EQ(game.temp.currentCountry, game.countries[1]);
    EXPECT_EQ(callsOf(screen, L"hand-over screen").size(), 1u) << "one cover per hand-over";
    EXPECT_TRUE(callsOf(screen, L"banner").empty());
  }
}

// Every turn begins with the same status line, the computer's and the first
// one after the impulse's end (which empties the line) too.
TEST_F(Hotseat, EveryTurnBeginsWithTheSameStatusLine) {
  addCountries(game, {{.alliance = 5, .strength = 10, .human = true}, {.alliance = 4, .strength = 5},
                      {.alliance = 0, .strength = -1, .special = 1}});
  game.temp.firstHumanTurnPending = false;
  game.turnsLeft = 50;
  game.temp.beginCountryTurn(game.countries[0]);
  game.setGameState(game_state::kHumanInput);
  screen.calls.clear();
  endHumanTurn();
  runComputerTurns(game);
  ASSERT_EQ(game.temp.currentCountry, game.countries[0]);
  const std::vector<std::wstring> lines = callsOf(screen, L"status");
  EXPECT_NE(std::find(lines.begin(), lines.end(), L"status [C2] New turn"), lines.end());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), L"status [C1] New turn") << "the line the player reads";
}

// A game of June 1941 in its 30th turn: C1 and C2 at war with C3, C4 the
// dummy country.
struct NoticesGame {
  cGra game;
  NoticesGame() {
    addCountries(game, {{.strength = 10, .human = true}, {.strength = 10, .human = true}, {.strength = 10}, {.special = 1}});
    game.relations.reset(4);
    game.relations.setWar(1, 3, true);
    game.relations.setWar(2, 3, true);
    game.date.set(1, 6, 1941);
    game.turnCounter = 30;
  }
};

// The notices wait in the save for a turn another machine plays; what the
// game could not have written is skipped, with a word, a handful of each kind.
TEST(WarNotices, TheFileKeepsWhatTheGameCouldHoldAndSkipsTheRest) {
  LogCapture log;
  NoticesGame g;
  cWarNotices notices;
  notices.note({1, 3, 16, 6, 1941});
  notices.note({1, 3, 22, 6, 1941});  // the same war: the first day stands
  notices.note({2, 3, 1, 9, 1939});
  cWarNotices loaded;
  loaded.read(notices.fileText(), L"war_notices.csv", g.game);
  EXPECT_EQ(loaded.all(), notices.all());
  ASSERT_EQ(loaded.all().size(), 2u);
  loaded.read("#x\r\n2;3;29;2;1940;\r\n1;3;31;5;1941;", L"war_notices.csv", g.game);
  EXPECT_EQ(loaded.all().size(), 2u) << "a leap day and the 31st of a long month stand";

  const struct {
    const char* what;
    const char* line;
  } refused[] = {
      {"no such country", "1;5;1;9;1939;"},
      {"no such country", "0;2;1;9;1939;"},
      {"the dummy country is at war with no one", "1;4;1;9;1939;"},
      {"a country at war with itself", "3;3;1;9;1939;"},
      {"no such day", "1;3;32;9;1939;"},
      {"no such day", "1;3;1;13;1939;"},
      {"no such day", "1;3;31;2;1940;"},
      {"no such day", "1;3;29;2;1941;"},
      {"no such day", "1;3;31;4;1941;"},
      {"a day outside the game's turns", "1;3;1;1;9999;"},
      {"a day outside the game's turns", "1;3;1;7;1941;"},
      {"a day outside the game's turns", "1;3;1;1;1;"},
      {"a day outside the game's turns", "1;3;30;11;1938;"},
      {"the two countries are not at war", "1;2;1;9;1939;"},
      {"five whole numbers expected", "1;3;1x;9;1939;"},
      {"five whole numbers expected", "1;3;1;9;"},
      {"more than five fields (lines ended by LF alone run together)", "1;3;1;9;1939;\n2;3;1;9;1939;\n2;3;2;9;1939;"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.line);
    loaded.read(std::string("#x\r\n") + c.line, L"war_notices.csv", g.game);
    EXPECT_TRUE(loaded.all().empty());
    EXPECT_TRUE(log.contains(vsk::format("war_notices.csv line 2: %hs; the record is skipped", c.what)));
  }
  EXPECT_EQ(notices.take(1).size(), 1u);
  EXPECT_EQ(notices.all().size(), 1u) << "only the country's own notices are taken";
}

// A damaged file of a million bad records writes a handful of lines and
// their count; the lines are counted past 65,535.
TEST(WarNotices, AMillionBadRecordsWriteAHandfulOfLines) {
  LogCapture log;
  NoticesGame g;
  std::string bytes;
  for (int i = 0; i < 1000000; ++i) bytes += "x\r";
  bytes += "1;3;1;2;1941;\r";
  for (int i = 0; i < 10; ++i) bytes += "1;3;31;2;1941;\r";
  cWarNotices loaded;
  LogCapture::lines().clear();
  loaded.read(bytes, L"war_notices.csv", g.game);
  EXPECT_EQ(loaded.all().size(), 1u);
  EXPECT_EQ(log.count(L"five whole numbers expected"), 6);
  EXPECT_TRUE(log.contains(
      L"WARNING: war_notices.csv: ... and 999,995 more lines like it (five whole numbers expected)"));
  EXPECT_EQ(log.count(L"no such day"), 6);
  EXPECT_TRUE(log.contains(L"war_notices.csv: ... and 5 more lines like it (no such day)"));
  EXPECT_TRUE(log.contains(L"war_notices.csv line 1000006: no such day"));
  EXPECT_EQ(LogCapture::lines().size(), 12u);
}

// A game of June 1941 in its 30th turn with that many countries.
struct LostCountriesGame {
  cGra game;
  explicit LostCountriesGame(int countries) {
    for (int i = 0; i < countries; ++i) addCountries(game, {{.strength = 10, .human = true}});
    game.date.set(1, 6, 1941);
    game.turnCounter = 30;
  }
};

// A lost country waits in the save for its player's next turn; a day the
// game could not have written is skipped as the war notices skip it.
TEST(LostCountries, TheFileKeepsThemAndSkipsWhatNamesNoCountryOrDay) {
  LogCapture log;
  LostCountriesGame three(3);
  for (cCountry* c : three.game.countries) c->isActive = false;  // each has left the game
  cLostCountries lost;
  lost.note({2, 1, 6, 10, 1939});
  lost.note({2, 3, 7, 10, 1939});  // a country leaves the game once
  lost.note({3, 0, 9, 4, 1940});   // none took it
  cLostCountries loaded;
  loaded.read(lost.fileText(), L"lost_countries.csv", three.game);
  EXPECT_EQ(loaded.all(), lost.all());
  ASSERT_EQ(loaded.all().size(), 2u);
  loaded.read("#x\r\n1;2;29;2;1940;\r\n2;0;1;6;1941;", L"lost_countries.csv", three.game);
  EXPECT_EQ(loaded.all().size(), 2u) << "a leap day and the game's own month stand";

  const struct {
    const char* what;
    const char* line;
  } refused[] = {
      {"no such country", "4;1;1;9;1939;"}, {"no such country", "0;2;1;9;1939;"}, {"no such country", "1;4;1;9;1939;"},
      {"a country taken by itself", "2;2;1;9;1939;"}, {"no such day", "1;2;0;9;1939;"},
      {"no such day", "1;2;1;13;1939;"}, {"no such day", "1;2;31;2;1941;"}, {"no such day", "1;2;29;2;1941;"},
      {"a day outside the game's turns", "1;2;1;1;9999;"}, {"a day outside the game's turns", "1;2;1;7;1941;"},
      {"a day outside the game's turns", "1;2;30;11;1938;"}, {"five whole numbers expected", "1;2;1;9;1939x;"},
      {"five whole numbers expected", "1;2;1;9;"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.line);
    loaded.read(std::string("#x\r\n") + c.line, L"lost_countries.csv", three.game);
    EXPECT_TRUE(loaded.all().empty());
    EXPECT_TRUE(log.contains(vsk::format("lost_countries.csv line 2: %hs; the record is skipped", c.what)));
  }
  three.game.countries[2]->isActive = true;
  loaded.read("#x\r\n3;2;1;9;1939;", L"lost_countries.csv", three.game);
  EXPECT_TRUE(loaded.all().empty());
  EXPECT_TRUE(log.contains(L"lost_countries.csv line 2: the country is still in the game; the record is skipped"));
  three.game.countries[2]->isActive = false;
  loaded.read("1;2;1;9;1939;\r\n1;3;2;9;1939;", L"lost_countries.csv", three.game);
  EXPECT_EQ(loaded.all(), (std::vector<sLostCountry>{{1, 2, 1, 9, 1939}}));
  EXPECT_TRUE(log.contains(L"lost_countries.csv line 2: the country is named twice; the record is skipped"));
  // What a file costs in log lines is bounded by the countries it can name.
  std::string many;
  for (int i = 0; i < 1000; ++i) many += "9;9;9;9;9;\r\n";
  const std::size_t before = LogCapture::lines().size();
  loaded.read(many, L"lost_countries.csv", three.game);
  EXPECT_TRUE(loaded.all().empty());
  EXPECT_EQ(LogCapture::lines().size() - before, 4u) << "three records named, then the rest skipped in one line";
  EXPECT_TRUE(log.contains(L"lost_countries.csv line 4: too many records skipped; the rest of the file is skipped"));
  // With forty countries to name, a few lines of a kind and then their count.
  LostCountriesGame forty(40);
  const std::size_t beforeForty = LogCapture::lines().size();
  loaded.read(many, L"lost_countries.csv", forty.game);
  EXPECT_EQ(LogCapture::lines().size() - beforeForty, 7u) << "five lines, the rest of the file skipped, their count";
  EXPECT_TRUE(log.contains(L"lost_countries.csv line 41: too many records skipped; the rest of the file is skipped"));
  EXPECT_TRUE(log.contains(L"and 35 more lines like it (a country taken by itself)"));
  sLostCountry taken;
  EXPECT_TRUE(lost.take(3, taken));
  EXPECT_EQ(taken, (sLostCountry{3, 0, 9, 4, 1940}));
  EXPECT_FALSE(lost.take(3, taken)) << "taken once";
  EXPECT_TRUE(lost.waits(2));
}

}  // namespace
