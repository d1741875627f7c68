/*
 * Exercises the central game object end to end: its lifetime, pause and music, victory points and
 * score, lookups by ID, unit removal, panels and drawing. Constructing a local cGra sets the
 * global gGra and the world host, and destroying it clears both, so each test works with a single
 * live game. Helpers fill that game with countries, a map and cities, while units, fleets and
 * commanders are created with new and put into its lists by hand. What the game does outwardly is
 * read back as strings, from the captured log or from the calls a recording presentation or
 * renderer has stored.
 */
#include "game/gra.h"

#include <gtest/gtest.h>

#include <limits>

#include "game_fixture.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/country/commander.h"
#include "world/world_host.h"

using namespace vsk::test;

namespace {

TEST(Game, NewGameDefaultsAndTheCurrentGamePointer) {
  // Declared outside the inner block so that it still listens while the game is destroyed; the
  // last two checks read lines written by the destructor.
  LogCapture log;
  EXPECT_EQ(gGra, nullptr);
  {
    cGra game;
    EXPECT_EQ(gGra, &game);
    EXPECT_EQ(worldHost(), &game);
    EXPECT_EQ(game.getGameState(), game_state::kBuilt);
    EXPECT_EQ(game.lastMonthProcessed, -666);
    EXPECT_EQ(game.getTutorial(), nullptr);
    EXPECT_EQ(game.eventFlags.size(), 60000u);
    EXPECT_EQ(log.count(L"Game state"), 0);  // the constructor writes state 0 silently
  }
  EXPECT_EQ(gGra, nullptr);
  EXPECT_EQ(worldHost(), nullptr);
  EXPECT_TRUE(log.contains(L"---- Game state = 15"));
  EXPECT_TRUE(log.contains(L"---- Destroying done"));
}

// Adds the input and music requests to the recorded calls, so that their order can be compared as
// one list of strings.
struct InputRecorder : RecordingPresentation {
  void installGameInput() override { calls.push_back(L"game input"); }
  void installPausedInput() override { calls.push_back(L"paused input"); }
  void stopSpecificMusic() override { calls.push_back(L"stop music"); }
  bool switchToPlaylist(int id) override {
    calls.push_back(vsk::format("playlist %d", id));
    // Answers true for one chosen playlist only, which lets a test decide at which request the
    // search for music ends.
    return id == accepted;
  }
  int accepted = -1;
};

TEST(Game, PauseResumeAndMusic) {
  LogCapture log;
  InputRecorder screen;
  cGra game;
  game.pauseGame();
  EXPECT_EQ(game.getGameState(), game_state::kPaused);
  EXPECT_EQ(screen.calls.back(), L"paused input");
  game.resumeGame();
  EXPECT_EQ(game.getGameState(), game_state::kHumanInput);
  EXPECT_TRUE(log.contains(L"---- Game state = 2"));
  EXPECT_TRUE(log.contains(L"---- Game state = 7"));

  // A computer country stands first, so the choice of music has to pass over it to reach a human
  // one.
  addCountries(game, {{.human = false}, {.alliance = 1, .human = true}, {.alliance = 2, .human = true}});
  screen.calls.clear();
  screen.accepted = 3;
  game.selectMusicForHumanCountry();
  // The whole list is compared: the old music stops first, playlist 2 is refused, 3 is accepted,
  // and nothing may be asked after that.
  EXPECT_EQ(screen.calls, (std::vector<std::wstring>{L"stop music", L"playlist 2", L"playlist 3"}));
  screen.calls.clear();
  // Now playlists 2 and 3 are both refused, and the final request the game falls back to is -1.
  screen.accepted = -1;
  game.selectMusicForHumanCountry();
  EXPECT_EQ(screen.calls.back(), L"playlist -1");
}

TEST(Game, AllianceLeaderLookup) {
  LogCapture log;
  cGra game;
  // IDs follow the position from 1, so country 2 is the first of the two in alliance 5 and country
  // 4 is the one in alliance 4.
  addCountries(game, {{.alliance = 2}, {.alliance = 5}, {.alliance = 5}, {.alliance = 4}, {.alliance = 0}});
  struct Case {
    int alliance;
    int leaderId;  // 0: none
  };
  // Alliances 1 and 4 share a leader, and so do 2 and 5. Asking for 2 gives country 2, of alliance
  // 5, although country 1 is itself in alliance 2. Values outside the known alliances, such as -1
  // and 7, give none.
  const Case cases[] = {{0, 0}, {7, 0}, {-1, 0}, {1, 4}, {4, 4}, {2, 2}, {5, 2}, {3, 0}, {6, 0}};
  for (const Case& c : cases) {
    const cCountry* leader = game.getAllianceLeader(c.alliance);
    EXPECT_EQ(leader ? leader->id : 0, c.leaderId) << "alliance " << c.alliance;
  }
}

TEST(Game, VictoryPointsAndScore) {
  LogCapture log;
  // Turns a fatal error into an exception, which the EXPECT_THROW checks at the end depend on.
  vsk::FatalErrorsThrow fatal;
  cGra game;
  EXPECT_EQ(game.countAllianceVictoryPoints(7), -1);
  EXPECT_EQ(game.countAllianceVictoryPoints(2), 0);  // no cities
  addCountries(game, {{.alliance = 5}, {.alliance = 2}, {.alliance = 1}, {.alliance = 0}, {.alliance = 0}});
  EXPECT_EQ(game.computeCountryScore(5), 0);  // neither units nor cities

  game.setMap(makeMap(5, 1));
  // A city counts for the controller of its hex. Country 1 holds the cities worth 10 and 1,
  // country 2 the 5, country 3 the 7, and the neutral country 4 the 100.
  const int controllers[] = {1, 2, 3, 4, 1};
  for (int x = 0; x < 5; ++x) game.map->getHex(x, 0)->controller = static_cast<std::uint8_t>(controllers[x]);
  addCity(game, 0, 0, 0, 10, 2.5f);
  addCity(game, 1, 0, 1, 5, 1);
  addCity(game, 2, 0, 1, 7, 1);
  addCity(game, 3, 0, 1, 100, 1);
  addCity(game, 4, 0, 4, 1, 4.25f);
  // 10 + 1 from country 1 in alliance 5 and 5 from country 2 in alliance 2: both alliances belong
  // to one side, so asking for either gives 16.
  EXPECT_EQ(game.countAllianceVictoryPoints(2), 16);
  EXPECT_EQ(game.countAllianceVictoryPoints(5), 16);
  EXPECT_EQ(game.countAllianceVictoryPoints(4), 7);
  EXPECT_EQ(game.countAllianceVictoryPoints(3), 0);  // neutrals never count
  EXPECT_EQ(game.countCountryVictoryPoints(1), 11);

  // Land units count with their combat value: 20 at full strength.
  game.countries[0]->rules.find("MaxStrengthOfLandUnitsOnLevels/UnitType0[1]")->slot.setFloat(20.0f);
  auto* land = new cJednostkaLadowa();
  land->countryId = 1;
  land->setType(0);
  // Strength is a percentage of the 20 set above: 20 * 40 / 100 = 8. The pooled unit below, at 3,
  // adds 0.6, while the plane's strength and the ship's hp count as they are.
  land->strength = 40;
  auto* pooled = new cJednostkaLadowa();
  pooled->countryId = 1;
  pooled->setType(0);
  pooled->strength = 3;
  auto* plane = new cJednostkaLotnicza();
  plane->countryId = 1;
  plane->setType(20);
  plane->strength = 6;
  auto* ship = new cJednostkaMorska();
  ship->countryId = 1;
  ship->hp = 9;
  // Lies in the same pool as country 1's ship but must not raise its score. It belongs to country
  // 2, whose score is 50 + 5 + 1 = 56.
  auto* foreignShip = new cJednostkaMorska();
  foreignShip->countryId = 2;
  foreignShip->hp = 50;
  // The units are spread over four lists because the score has to gather them from each, the
  // reserve pools included.
  game.landUnits = {land};
  game.reservePool = {pooled};
  game.airUnits = {plane};
  game.navalReservePool = {ship, foreignShip};
  // 8 + 0.6 + 6 + 9 + (10 + 2.5) + (1 + 4.25) = 41.35
  EXPECT_EQ(game.computeCountryScore(1), 41);
  // The scores of the game's end come from one walk: each country keeps its own.
  EXPECT_EQ(game.computeCountryScores({2, 1, 5, 3, 2}), (std::vector<int>{56, 41, 0, 8, 56}));

  game.map->getHex(2, 0)->controller = 0;
  EXPECT_THROW(game.countAllianceVictoryPoints(1), vsk::FatalError);
  EXPECT_TRUE(log.contains(L"City City2_0 is not controlled by any country (controller id = 0)! (Counting alliance VPs)"));
  // Country 1 never held the city at (2, 0), yet its count fails as well: the controller of a city
  // is checked before asking whose it is.
  EXPECT_THROW(game.countCountryVictoryPoints(1), vsk::FatalError);
  EXPECT_TRUE(log.contains(L"ERROR: City City2_0 is not controlled by any country"));
  EXPECT_THROW(game.computeCountryScore(1), vsk::FatalError);
}

TEST(Game, TalliesOfHugeVictoryPointsSaturate) {
  cGra game;
  addCountries(game, {{.alliance = 5}, {.alliance = 0}});
  game.setMap(makeMap(3, 1));
  game.map->getHex(2, 0)->controller = 2;
  // The tallies must stop at the ends of the int range. Two cities of 2147483647 points add up to
  // 4294967294, which would read as -2 if it wrapped in 32 bits.
  const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
  addCity(game, 0, 0, 0, most, 1);
  addCity(game, 1, 0, 1, most, 1);
  // Stands on the hex given to country 2, so this lowest value must not pull down the totals of
  // country 1.
  addCity(game, 2, 0, 1, least, 0);
  EXPECT_EQ(game.countAllianceVictoryPoints(2), most);
  EXPECT_EQ(game.countCountryVictoryPoints(1), most);
  EXPECT_EQ(game.computeCountryScore(1), most);
  // Hands all three cities to country 2 at the lowest value, to test the lower bound in the same
  // way.
  for (int x = 0; x < 3; ++x) {
    game.map->getHex(x, 0)->controller = 2;
    game.cities[static_cast<std::size_t>(x)]->victoryPoints = least;
  }
  EXPECT_EQ(game.countCountryVictoryPoints(2), least);
  EXPECT_EQ(game.computeCountryScore(2), least);
}

TEST(Game, LookupsById) {
  LogCapture log;
  cGra game;
  auto* c = new cCommander();
  c->id = 4;
  game.commanders.push_back(c);
  EXPECT_EQ(game.findCommanderById(4), c);
  // The number of lines is noted first, since only an unchanged count shows that the lookup of a
  // negative ID logs nothing.
  const auto before = LogCapture::lines().size();
  EXPECT_EQ(game.findCommanderById(-1), nullptr);
  EXPECT_EQ(LogCapture::lines().size(), before);  // negative: no line
  EXPECT_EQ(game.findCommanderById(9), nullptr);
  EXPECT_TRUE(log.contains(L"Commander with ID=9 not found"));

  EXPECT_FALSE(game.isLandUnitIdUsed(1));
  auto* carried = new cJednostkaLadowa();
  carried->id = 11;
  auto* pooledAir = new cJednostkaLotnicza();
  pooledAir->id = 12;
  pooledAir->setType(21);
  // Carried units are not in landUnits, but their IDs are taken all the same; missing them could
  // give one ID to two units.
  game.landUnitsOnAmphibiousShips.push_back(carried);
  // The reserve pool mixes land and air units, so each ID check has to look at the kind of unit
  // too.
  game.reservePool.push_back(pooledAir);
  EXPECT_TRUE(game.isLandUnitIdUsed(11));
  EXPECT_FALSE(game.isLandUnitIdUsed(12));  // an air unit in the pool
  EXPECT_TRUE(game.isAirUnitIdUsed(12));
  EXPECT_FALSE(game.isAirUnitIdUsed(11));

  EXPECT_FALSE(game.countryHasReadyUnits(1));
  pooledAir->countryId = 1;
  // A unit counts as ready only at 0 turns left; here the country matches but the wait of 2 turns
  // still rules it out.
  pooledAir->availableInTurns = 2;
  EXPECT_FALSE(game.countryHasReadyUnits(1));
  pooledAir->availableInTurns = 0;
  EXPECT_TRUE(game.countryHasReadyUnits(1));

  auto fleet = [&](int node, int country, int formation, bool moved, bool active) {
    auto* f = new cFleet();
    f->seaNodeId = node;
    f->countryId = country;
    f->formation = formation;
    f->hasMoved = moved;
    f->isActive = active;
    game.fleets.push_back(f);
    return f;
  };
  fleet(3, 1, 0, true, false);
  // Two fleets match in full and the later one is expected. Each fleet added after it differs in
  // one property (formation, moved, active or country), so being last in the list is not enough.
  cFleet* last = fleet(3, 1, 0, true, false);
  fleet(3, 1, 1, true, false);
  fleet(3, 1, 0, false, false);
  fleet(3, 1, 0, true, true);
  fleet(3, 2, 0, true, false);
  EXPECT_EQ(game.findTransportFleet(3, 1), last);
  EXPECT_EQ(game.findTransportFleet(4, 1), nullptr);

  auto* ship = new cJednostkaMorska();
  ship->id = 77;
  game.navalUnits.push_back(ship);
  EXPECT_EQ(game.findNavalUnitById(77), ship);
  EXPECT_EQ(game.findNavalUnitById(78), nullptr);
}

// The world's lookups read the game's own members: they follow a map and
// countries put in place after the game was made.
TEST(Game, WorldLookupsFollowTheGamesMapAndCountries) {
  cGra game;
  // With no map or countries yet, the lookups answer null or 0 instead of failing.
  EXPECT_EQ(currentMap(), nullptr);
  EXPECT_EQ(countryCount(), 0);
  EXPECT_EQ(countryById(1), nullptr);
  addCountries(game, {{.alliance = 1}, {.alliance = 2}});
  game.map = makeMap(3, 2);
  EXPECT_EQ(currentMap(), game.map);
  EXPECT_EQ(countryCount(), 2);
  EXPECT_EQ(countryById(2), game.countries[1]);
  EXPECT_EQ(countryById(3), nullptr);
  // Assigning the member directly frees nothing, so the test deletes the old map itself before
  // putting the new one in.
  delete game.map;
  game.map = makeMap(4, 4);
  // Appends to the two countries already there, so the new one gets ID 3.
  addCountries(game, {{}});
  EXPECT_EQ(currentMap(), game.map);
  EXPECT_EQ(currentMap()->getWidth(), 4);
  EXPECT_EQ(countryById(3), game.countries[2]);
}

TEST(Game, ClampedElement) {
  // An empty list has no last element to fall back on and gives 0; otherwise an index past the
  // end, such as 9 of 3 elements, gives the last one.
  EXPECT_EQ(clampedElement({}, 3), 0);
  EXPECT_EQ(clampedElement({5, 6, 7}, 0), 5);
  EXPECT_EQ(clampedElement({5, 6, 7}, 2), 7);
  EXPECT_EQ(clampedElement({5, 6, 7}, 9), 7);
}

TEST(Game, HasHumanAndPlayerCountries) {
  LogCapture log;
  cGra game;
  addCountries(game, {{.alliance = 1, .human = true, .active = false, .pbemPlayer = 2}, {.alliance = 2, .pbemPlayer = 1}});
  EXPECT_FALSE(game.hasHumanCountry());  // the human one is inactive
  EXPECT_FALSE(game.hasActiveCountryOfPlayer(2));
  // Country 2 is not human, yet it counts for player 1: this check asks for an active country and
  // the player's number, not for the human flag.
  EXPECT_TRUE(game.hasActiveCountryOfPlayer(1));
  game.countries[0]->isActive = true;
  EXPECT_TRUE(game.hasHumanCountry());
}

TEST(Game, ReservePoolTakesUnitsOffTheMap) {
  LogCapture log;
  cGra game;
  game.setMap(makeMap(3, 3));
  auto* u = new cJednostkaLadowa();
  u->placeOnHex(1, 2);
  // Unit and hex point at each other, as do unit and commander below, and the selection points at
  // the unit too. Moving to the pool has to cut every one of these links.
  game.map->getHex(1, 2)->unit = u;
  game.landUnits.push_back(u);
  auto* commander = new cCommander();
  game.commanders.push_back(commander);
  commander->assignUnit(u);
  u->setCommander(commander);
  game.temp.selectedUnit = u;

  u->moveToReservePool();
  EXPECT_TRUE(game.landUnits.empty());
  ASSERT_EQ(game.reservePool.size(), 1u);
  EXPECT_EQ(game.map->getHex(1, 2)->unit, nullptr);
  EXPECT_EQ(u->hexX, -1);
  EXPECT_TRUE(u->inReserve);
  EXPECT_EQ(u->commander, nullptr);
  EXPECT_EQ(commander->unit, nullptr);
  EXPECT_EQ(game.temp.selectedUnit, nullptr);
}

TEST(Game, ShipsDieWithOrWithoutTheirCargo) {
  LogCapture log;
  cGra game;
  auto* fleet = new cFleet();
  game.fleets.push_back(fleet);
  // A second ship keeps the fleet (the last ship of a fleet takes it along).
  auto* keeper = new cJednostkaMorska();
  fleet->addUnit(keeper);
  game.navalUnits.push_back(keeper);
  // Both ways run on the same game. The first pass has to empty the cargo list, or the count of 1
  // in the second would be wrong.
  for (bool withCargo : {true, false}) {
    auto* ship = new cJednostkaMorska();
    auto* cargo = new cJednostkaLadowa();
    ship->carriedUnit = cargo;
    cargo->transporter = ship;
    fleet->addUnit(ship);
    game.navalUnits.push_back(ship);
    game.landUnitsOnCargoShips.push_back(cargo);
    ship->kill(withCargo);
    EXPECT_EQ(game.navalUnits, std::list<cJednostkaMorska*>{keeper});
    EXPECT_EQ(fleet->getUnitCount(), 1);
    if (withCargo) {
      EXPECT_TRUE(game.landUnitsOnCargoShips.empty());
    } else {
      ASSERT_EQ(game.landUnitsOnCargoShips.size(), 1u);
      // The cargo outlives its ship, so its pointer to the carrier must be cleared or it would
      // dangle.
      EXPECT_EQ(cargo->transporter, nullptr);
    }
  }
}

}  // namespace

namespace {

TEST(Game, PanelsStartHiddenButInfoAndMinimap) {
  LogCapture log;
  RecordingPresentation screen;
  cGra game;
  game.createPanels();
  for (vsk::Panel p : {vsk::Panel::Unit, vsk::Panel::Attack, vsk::Panel::Diplomacy, vsk::Panel::Hex})
    EXPECT_TRUE(screen.isPanelHidden(p));
  EXPECT_FALSE(screen.isPanelHidden(vsk::Panel::Info));
  EXPECT_FALSE(screen.isPanelHidden(vsk::Panel::Minimap));

  // With false the call brings the Unit and Hex panels into view, while Attack and Diplomacy stay
  // hidden.
  hideSidePanels(false);
  EXPECT_FALSE(screen.isPanelHidden(vsk::Panel::Unit));
  EXPECT_FALSE(screen.isPanelHidden(vsk::Panel::Hex));
  EXPECT_TRUE(screen.isPanelHidden(vsk::Panel::Attack));
  EXPECT_TRUE(screen.isPanelHidden(vsk::Panel::Diplomacy));
}

TEST(Game, CancelMapActionClearsTheSelectionAndThePlan) {
  LogCapture log;
  RecordingPresentation screen;
  cGra game;
  game.setMap(makeMap(2, 2));
  game.map->getHex(1, 1)->addMark(1u << 6, 3);
  auto* u = new cJednostkaLadowa();
  game.landUnits.push_back(u);
  // Six empty attacker slots: the plan has a target but no attackers, and cancelling must still
  // drop it.
  cJednostka* none[6] = {};
  game.temp.setAttackPlan(u, 1, 1, none);
  game.temp.selectedUnit = u;
  game.temp.selectedHex = game.map->getHex(0, 0);
  game.temp.mapActionMode = 13;
  game.cancelMapAction();
  EXPECT_EQ(game.temp.selectedUnit, nullptr);
  EXPECT_EQ(game.temp.selectedHex, nullptr);
  EXPECT_EQ(game.temp.attackPlan, nullptr);
  EXPECT_EQ(game.temp.mapActionMode, 0);
  EXPECT_EQ(game.map->getHex(1, 1)->marks, 0u);
  EXPECT_TRUE(screen.has(L"refresh 2"));  // the attack panel
}

}  // namespace

#include "framework/gui_layout.h"
#include "game/flying_texts.h"
#include "platform/recording_renderer.h"

namespace {

TEST(Game, RenderAgesTextsClearsPanelBackgroundsAndDrawsPanels) {
  LogCapture log;
  struct PanelRecorder : RecordingPresentation {
    void renderPanels(float elapsed) override { calls.push_back(vsk::format("panels %g", elapsed)); }
  } screen;
  vsk::gfx::RecordingRenderer gfx;
  vsk::gfx::setRenderer(&gfx);
  // The layout is shared by the whole program, so both entries are kept and put back for the tests
  // that follow.
  const auto saved315 = vsk::guiLayout().rects[315], saved331 = vsk::guiLayout().rects[331];
  vsk::guiLayout().rects[315] = {10, 20, 100, 50};
  vsk::guiLayout().rects[331] = {-1, -1, -1, -1};  // not in this layout
  cGra game;
  game.flyingTexts->addText(L"Default", L"x", nullptr, 0, 0, 0);
  game.render(3.5f);
  // Restored before the ASSERT below, which can leave the test early; the renderer is also reset
  // because it is a local object.
  vsk::guiLayout().rects[315] = saved315;
  vsk::guiLayout().rects[331] = saved331;
  vsk::gfx::setRenderer(nullptr);
  EXPECT_EQ(game.flyingTexts->getCount(), 0);  // 3.5 s: the text has flown
  ASSERT_EQ(gfx.calls.size(), 1u);
  // The fill reaches 2 pixels beyond the panel on each side: 10 - 2 = 8, 20 - 2 = 18, 10 + 100 + 2
  // = 112 and 20 + 50 + 2 = 72. The entry of -1 values draws nothing, hence the single call.
  EXPECT_EQ(gfx.calls[0], L"fill 8,18-112,72 FF000000");
  EXPECT_TRUE(screen.has(L"panels 3.5"));
}

}  // namespace
