/*
 * Checks how sea nodes decide which enemy ships a viewing country spots, count ships by side and
 * type, choose the ship to show, and draw the result. The chance is tested alone first, then whole
 * nodes are computed with scripted dice, so the order and range of the rolls are part of what is
 * tested. In a full computation the detection rolls come first, then the pick of the shown enemy
 * ship, then the pick among own and allied ships. The drawing tests reuse the same world and
 * compare the calls a recording renderer collects.
 */
#include "world/naval_visibility.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/fatal.h"
#include "platform/recording_renderer.h"
#include "rules/consts.h"
#include "sea_world_fixture.h"
#include "world/sea_graph.h"

namespace {

using test::ScriptedDice;
using test::SeaWorld;
namespace slot = vsk::detection_slot;

// Plain aggregate, so a test names just the values it changes and the rest keep these defaults.
// applyTo writes all eight, which means a second applyTo on the same rules replaces everything and
// does not merge with the first.
struct DetectionRules {
  int basic = 30, ownMin = 20, ownOver = 5, ownBonus = 2, carrierBonus = 1, enemyMin = 10, enemyOver = 10,
      enemyBonus = 1;
  void applyTo(cConsts& rules) const {
    rules.setIntAt(slot::kBasicChance, basic);
    rules.setIntAt(slot::kOwnMinimumSize, ownMin);
    rules.setIntAt(slot::kOwnOversize, ownOver);
    rules.setIntAt(slot::kOwnBonusValue, ownBonus);
    rules.setIntAt(slot::kOwnCarrierBonus, carrierBonus);
    rules.setIntAt(slot::kEnemyMinimumSize, enemyMin);
    rules.setIntAt(slot::kEnemyOversize, enemyOver);
    rules.setIntAt(slot::kEnemyBonusValue, enemyBonus);
  }
};

// The chance is the basic value, plus a bonus for each whole step of ships above a minimum on
// either side, plus a bonus per carrier, held within 0 to 100. Own oversize: (10 - 2) / 3
// truncates to 2, times 5 gives 10, so 30 becomes 40. Enemy oversize: (6 - 1) / 2 truncates to 2,
// times 7 gives 14, so 44. Without fog of war the answer is 100 whatever the rules say, and a
// divisor of zero or less drops that bonus.
TEST(DetectionChance, Arithmetic) {
  struct Case {
    const char* what;
    DetectionRules rules;
    int own, enemies, carriers;
    bool fog;
    int chance;
  } cases[] = {
      {"basic only", {}, 20, 10, 0, true, 30},
      {"own oversize, truncated", {.ownMin = 2, .ownOver = 3, .ownBonus = 5}, 10, 0, 0, true, 40},
      {"enemy oversize, truncated", {.enemyMin = 1, .enemyOver = 2, .enemyBonus = 7}, 0, 6, 0, true, 44},
      {"carriers", {.carrierBonus = 4}, 3, 0, 3, true, 42},
      {"above 100", {.basic = 95, .carrierBonus = 4}, 2, 0, 2, true, 100},
      {"negative", {.basic = -20}, 0, 0, 0, true, 0},
      {"fog of war off", {.basic = -20}, 0, 0, 0, false, 100},
      {"own divisor 0: no bonus", {.ownMin = 0, .ownOver = 0, .ownBonus = 5}, 10, 0, 0, true, 30},
      {"enemy divisor below 0: no bonus", {.enemyMin = 0, .enemyOver = -2, .enemyBonus = 5}, 0, 9, 0, true, 30},
  };
  for (const Case& c : cases) {
    cConsts rules;
    c.rules.applyTo(rules);
    EXPECT_EQ(vsk::detectionChance(rules, c.own, c.enemies, c.carriers, c.fog), c.chance) << c.what;
  }
}

// Viewer 1 and its ally 2, enemy 3 (at war with 1), neutral 4. Node 1 is a sea
// zone, node 2 a port on (1, 1) held by the viewer.
class NavalTest : public ::testing::Test {
 protected:
  NavalTest() : world({"...", ".1.", "..3"}, {1, 1, 2, 0}) {
    world.war(1, 3);
    // The graph is given a pointer to the world's map. Members are destroyed in reverse order, so
    // world has to stay declared before graph.
    graph.setMap(&world.map);
    sWezelGrafuMorz zone;
    zone.name = L"Baltic";
    zone.mainX = 2, zone.mainY = 0;
    zone.playerUnitX = 0, zone.playerUnitY = 0;
    zone.enemyUnitX = 0, zone.enemyUnitY = 2;
    // Node ids follow the order of adding, from 1. The tests rely on the zone being 1 and the port
    // 2.
    graph.addNode(zone);
    sWezelGrafuMorz port;
    port.name = L"Gdynia";
    port.kind = sWezelGrafuMorz::kPort;
    port.sizeMax = 4, port.sizeCurrent = 3;
    port.mainX = 1, port.mainY = 1;
    port.playerUnitX = 1, port.playerUnitY = 2;
    graph.addNode(port);
    // The minimum sizes of 100 and the zero carrier bonus hold the chance at 50 for the small
    // fleets used here, so a test can script rolls without working out bonuses. The rules belong
    // to country 1, the viewer.
    DetectionRules{.basic = 50, .ownMin = 100, .carrierBonus = 0, .enemyMin = 100}.applyTo(world.countries[0]->rules);
  }
  // Rows of shipCounts are 0 for the viewer, 1 for its allies and 2 for spotted enemies; the six
  // columns are naval types 40 to 45.
  static std::vector<int> row(const sWezelGrafuMorz& n, int r) {
    return std::vector<int>(std::begin(n.shipCounts[r]), std::end(n.shipCounts[r]));
  }

  SeaWorld world;
  cSeaGraph graph;
};

TEST_F(NavalTest, FullComputationRollsEveryEnemyShip) {
  cFleet* own = world.addFleet(1, 1, {40, 42});
  cFleet* ally = world.addFleet(2, 1, {41});
  cFleet* enemy = world.addFleet(3, 1, {43, 43, 44});
  cFleet* neutral = world.addFleet(4, 1, {41});
  neutral->units[0]->visibility = 3;
  // Each entry is the roll followed by the lowest and highest value it is asked for. Three
  // detection rolls against 50 come first: 10 and 50 spot, 51 does not. Then roll 1 of 0..1 picks
  // the second spotted enemy, units[2], and roll 2 of 0..2 picks the third of the viewer's and
  // ally's ships, which is the ally's.
  ScriptedDice dice({{10, 0, 100}, {51, 0, 100}, {50, 0, 100}, {1, 0, 1}, {2, 0, 2}});
  graph.node(1).calcNavalVisibilityFor(1, false);

  const sWezelGrafuMorz& n = graph.node(1);
  EXPECT_EQ(graph.viewingCountry(), 1);
  EXPECT_EQ(row(n, 0), (std::vector<int>{1, 0, 1, 0, 0, 0}));
  EXPECT_EQ(row(n, 1), (std::vector<int>{0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(row(n, 2), (std::vector<int>{0, 0, 0, 1, 1, 0})) << "a roll above the chance hides the ship";
  EXPECT_EQ(enemy->units[0]->visibility, 6);
  EXPECT_EQ(enemy->units[1]->visibility, 0);
  EXPECT_EQ(enemy->units[2]->visibility, 6) << "a roll equal to the chance spots";
  EXPECT_EQ(own->units[0]->visibility, 6);
  EXPECT_EQ(neutral->units[0]->visibility, 3) << "a neutral fleet is left alone";
  EXPECT_EQ(n.shownEnemyShip, enemy->units[2]);
  EXPECT_EQ(n.shownOwnShip, ally->units[0]);
  // Only the viewer's two ships; the ally's is counted in its own row.
  EXPECT_EQ(n.countOwnShips(), 2);
  EXPECT_EQ(n.countEnemyShipsSeen(), 2);
  EXPECT_EQ(dice.used(), 5u);
  EXPECT_TRUE(test::wasLogged(L"Calculating naval units visibility for zone Baltic (ID=1)"));
  EXPECT_TRUE(test::wasLogged(L"Chance of spotting enemy unit = 50"));
}

// A game played by computers alone has no viewer until one asks: a fleet
// moving then changes nobody's counts.
TEST_F(NavalTest, WithoutAViewerNobodyIsCounted) {
  world.addFleet(1, 1, {40});
  world.addFleet(3, 1, {43});
  // Turns a fatal error into an exception, which is what EXPECT_NO_THROW can observe.
  vsk::FatalErrorsThrow fatal;
  graph.setViewingCountry(0);
  EXPECT_NO_THROW(graph.node(1).calcNavalVisibility(false));
  EXPECT_EQ(row(graph.node(1), 0), (std::vector<int>(6, 0)));
  EXPECT_EQ(row(graph.node(1), 2), (std::vector<int>(6, 0)));
}

TEST_F(NavalTest, UpdateKeepsWhatIsSeenAndRollsTheRest) {
  world.addFleet(1, 1, {41});
  cFleet* enemy = world.addFleet(3, 1, {43, 43});
  {
    // One enemy spotted by 0 and one missed by 99, then two picks with a single candidate each.
    // This is the starting point for the update below.
    ScriptedDice dice({{0, 0, 100}, {99, 0, 100}, {0, 0, 0}, {0, 0, 0}});
    graph.node(1).calcNavalVisibilityFor(1, false);
  }
  ASSERT_EQ(enemy->units[1]->visibility, 0);
  cFleet* seenOtherwise = world.addFleet(3, 1, {42});
  seenOtherwise->units[0]->visibility = 5;
  // Only the ship still at visibility 0 is rolled for. The ship at 5 gets no roll and is not
  // counted, yet the enemy pick ranges over 0..2, so it is a candidate beside the two spotted
  // ones.
  ScriptedDice dice({{40, 0, 100}, {0, 0, 2}, {0, 0, 0}});
  graph.node(1).calcNavalVisibility(true);

  const sWezelGrafuMorz& n = graph.node(1);
  EXPECT_EQ(enemy->units[0]->visibility, 6) << "already spotted: kept without a roll";
  EXPECT_EQ(enemy->units[1]->visibility, 6) << "rolled 40 against 50";
  EXPECT_EQ(seenOtherwise->units[0]->visibility, 5);
  EXPECT_EQ(row(n, 2), (std::vector<int>{0, 0, 0, 2, 0, 0})) << "kept count plus the new sighting";
  EXPECT_EQ(row(n, 0), (std::vector<int>{0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(dice.used(), 3u);
}

TEST_F(NavalTest, AnUnspottedEnemyIsNeverShownWhateverItsState) {
  world.addFleet(1, 1, {41});
  for (int state : {2, 4}) {
    cFleet* enemy = world.addFleet(3, 1, {43});
    enemy->units[0]->visibility = state;
    // The update pass rolls 99 against 50: the ship stays unspotted.
    ScriptedDice dice({{99, 0, 100}, {0, 0, 0}});
    graph.node(1).calcNavalVisibilityFor(1, true);
    EXPECT_EQ(graph.node(1).countEnemyShipsSeen(), 0) << state;
    EXPECT_EQ(graph.node(1).shownEnemyShip, nullptr) << state;
    graph.node(1).pickShownShips(false, true);
    EXPECT_EQ(graph.node(1).shownEnemyShip, nullptr) << state;
    // Taken off the world's list before it is deleted, so the next state is tried against a single
    // enemy fleet and nothing keeps a dangling pointer there.
    world.fleets.remove(enemy);
    delete enemy;
  }
}

TEST_F(NavalTest, WithoutFogOfWarEveryEnemyIsSpotted) {
  world.fog = false;
  DetectionRules{.basic = -500}.applyTo(world.countries[0]->rules);
  cFleet* enemy = world.addFleet(3, 1, {40, 45});
  // A basic value of -500 alone would give chance 0. With fog off it is 100, so even the highest
  // roll spots. The third roll is the enemy pick; the viewer has no ships here, so no own pick
  // follows.
  ScriptedDice dice({{100, 0, 100}, {100, 0, 100}, {0, 0, 1}});
  graph.calcNavalVisibility(1, false);
  EXPECT_EQ(enemy->units[0]->visibility, 6);
  EXPECT_EQ(enemy->units[1]->visibility, 6);
  EXPECT_EQ(graph.node(1).countEnemyShipsSeen(), 2);
  EXPECT_EQ(graph.node(1).shownOwnShip, nullptr);
  EXPECT_TRUE(test::wasLogged(L"Chance of spotting enemy unit = 100"));
}

// The negative basic value is raised to 0 and a roll equal to the chance spots, so 0 still
// succeeds and 1 fails.
TEST_F(NavalTest, NegativeChanceSpotsOnlyOnARollOfZero) {
  DetectionRules{.basic = -40}.applyTo(world.countries[0]->rules);
  cFleet* enemy = world.addFleet(3, 1, {43, 43});
  ScriptedDice dice({{0, 0, 100}, {1, 0, 100}, {0, 0, 0}});
  graph.node(1).calcNavalVisibilityFor(1, false);
  EXPECT_EQ(enemy->units[0]->visibility, 6);
  EXPECT_EQ(enemy->units[1]->visibility, 0);
}

TEST_F(NavalTest, PortShowsNoEnemyAndHidesForeignShips) {
  cFleet* own = world.addFleet(1, 2, {41});
  cFleet* ally = world.addFleet(2, 2, {42});
  world.addFleet(3, 2, {43});
  {
    // The computation's own pick ranges over both ships, and roll 1 lands on the ally's. The
    // spotted enemy still counts as seen although a port never shows it.
    ScriptedDice dice({{0, 0, 100}, {1, 0, 1}});  // enemy spotted; no enemy pick in a port
    graph.calcNavalVisibility(1, false);
  }
  const sWezelGrafuMorz& port = graph.node(2);
  EXPECT_EQ(port.shownEnemyShip, nullptr);
  EXPECT_EQ(port.shownOwnShip, ally->units[0]);
  EXPECT_EQ(port.countEnemyShipsSeen(), 1);
  {
    ScriptedDice dice({{0, 0, 0}});
    graph.node(2).pickShownShips(true, true);
    EXPECT_EQ(port.shownOwnShip, own->units[0]) << "only the viewer's own ships while the switch is on";
  }
  // A global switch, put back to true at the end so that later tests start with it on.
  vsk::hideForeignShipsInPorts = false;
  {
    ScriptedDice dice({{1, 0, 1}});
    graph.node(2).pickShownShips(true, true);
    EXPECT_EQ(port.shownOwnShip, ally->units[0]);
    EXPECT_EQ(port.shownEnemyShip, nullptr);
  }
  vsk::hideForeignShipsInPorts = true;
}

TEST_F(NavalTest, RemovingAFleetLowersOnlyTheViewersCounts) {
  cFleet* own = world.addFleet(1, 1, {40, 40, 41});
  cFleet* stays = world.addFleet(1, 1, {42});
  cFleet* ally = world.addFleet(2, 1, {43});
  {
    // Five candidates: the viewer's four ships and the ally's one. Roll 0 takes the first.
    ScriptedDice dice({{0, 0, 4}});
    graph.calcNavalVisibility(1, false);
  }
  sWezelGrafuMorz& n = graph.node(1);
  n.removeFleetShips(*ally);
  EXPECT_EQ(row(n, 0), (std::vector<int>{2, 1, 1, 0, 0, 0})) << "another country's fleet changes nothing";
  // The fleet leaves the node before its ships are removed. The new pick then ranges over 0..1,
  // the two ships that stay, and roll 1 gives the ally's.
  own->seaNodeId = 2;
  ScriptedDice dice({{1, 0, 1}});
  n.removeFleetShips(*own);
  EXPECT_EQ(row(n, 0), (std::vector<int>{0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(row(n, 1), (std::vector<int>{0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(n.shownOwnShip, ally->units[0]);
  (void)stays;
}

TEST_F(NavalTest, UnknownNavalTypeIsFatal) {
  vsk::FatalErrorsThrow throws;
  // Type 46 is one past the six counted types, 40 to 45, and so has no column.
  world.addFleet(3, 1, {46});
  try {
    graph.node(1).calcNavalVisibilityFor(1, false);
    ADD_FAILURE() << "no fatal error";
  } catch (const vsk::FatalError& e) {
    EXPECT_EQ(e.exitCode(), 1);
    EXPECT_EQ(e.message(), L"ERROR: Unknown naval unit type (46) while calculating ships for node id=1");
  }
}

// --- drawing -----------------------------------------------------------------

class NavalDrawingTest : public NavalTest {
 protected:
  NavalDrawingTest() {
    vsk::gfx::setRenderer(&rec);
    auto& d = vsk::seaNodeDrawing();
    // Copied before the changes below, because the drawing settings are global and the destructor
    // puts them back. That also drops the pointer to this fixture's picture and, with the renderer
    // unset, leaves nothing aimed at destroyed members.
    saved = d;
    d.othersPicture = &others;
    d.layoutRect = [](int id, vsk::gfx::Rect& r) {
      if (id < 15 || id > 56) return false;
      // Rectangle 15 is the hover box itself. The others start at ten times their id, so a
      // recorded x tells which cell was filled: 160 is cell 16.
      r = id == 15 ? vsk::gfx::Rect{0, 0, 200, 120} : vsk::gfx::Rect{id * 10, 5, id * 10 + 9, 15};
      return true;
    };
  }
  ~NavalDrawingTest() override {
    vsk::seaNodeDrawing() = saved;
    vsk::gfx::setRenderer(nullptr);
  }
  std::vector<std::wstring> texts() const {
    std::vector<std::wstring> out;
    for (const auto& c : rec.calls)
      if (c.starts_with(L"text")) out.push_back(c);
    return out;
  }

  vsk::gfx::RecordingRenderer rec;
  vsk::gfx::RecordingRenderer::Tex others{L"others.png", 2048, 2048};
  vsk::sSeaNodeDrawing saved;
};

TEST_F(NavalDrawingTest, SeaZoneMarkerAndName) {
  graph.node(1).drawAtHex(100, 200, 0.3f, 2, 0, false, false);
  // The name is drawn twice, first in black one pixel right and down as a shadow, then in white.
  // This is why the hover tests expect two text calls for every string.
  EXPECT_EQ(rec.calls, (std::vector<std::wstring>{
                           L"sprite others.png at 100,200 z0.3 tint FFFFFFFF src 1,1838-167,2004",
                           L"text f0 \"Baltic\" 101,103-267,123 flags 105 FF000000",
                           L"text f0 \"Baltic\" 100,102-266,122 flags 105 FFFFFFFF",
                       }));
  rec.calls.clear();
  vsk::seaNodeDrawing().showSeaZoneNames = false;
  graph.node(1).drawAtHex(100, 200, 0.3f, 2, 0, false, false);
  EXPECT_EQ(rec.calls.size(), 1u);
  rec.calls.clear();
  graph.node(1).drawAtHex(100, 200, 0.3f, 2, 0, true, false);
  graph.node(1).drawAtHex(100, 200, 0.3f, 2, 0, false, true);
  EXPECT_TRUE(rec.calls.empty()) << "hidden markers and skip draw nothing";
}

TEST_F(NavalDrawingTest, PortSizeOnThePlayerUnitHex) {
  graph.node(2).drawAtHex(10, 20, 0.5f, 1, 2, false, false);
  // The source x is 502, which is 1 + 3 * 167: three steps to the right of the sea zone marker's.
  // The fixture's port has a current size of 3.
  EXPECT_EQ(rec.calls, (std::vector<std::wstring>{
                           L"sprite others.png at 10,20 z0.5 tint FFFFFFFF src 502,1838-668,2004"}));
  rec.calls.clear();
  graph.node(2).drawAtHex(10, 20, 0.5f, 1, 1, false, false);  // a port's main hex shows nothing itself
  graph.node(2).drawAtHex(10, 20, 0.5f, 1, 2, true, false);
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(NavalDrawingTest, HoverBoxRowsFollowTheNode) {
  graph.setViewingCountry(1);
  graph.node(1).shipCounts[2][3] = 4;  // spotted enemy submarines
  graph.node(1).drawHover(1000, 0);
  EXPECT_EQ(rec.calls.front(), L"fill 1000,0-1200,120 C0000000");
  auto t = texts();
  EXPECT_EQ(t.size(), 2u * (1 + 18)) << "name and three rows of six";
  EXPECT_EQ(t[1], L"text f0 \"Baltic\" 1160,5-1169,15 flags 25 FFFFFFFF");
  // Counts are laid out by type, three cells per type in the order own, allied, enemy. Type 43 is
  // column 3, so its enemy cell is 28, and with the box at 1000 the text starts at 1000 + 280.
  EXPECT_NE(std::find(t.begin(), t.end(), L"text f0 \"4\" 1280,5-1289,15 flags 25 FFFFFFFF"), t.end())
      << "enemy row of type 43 in cell 17 + 3 * 3 + 2";

  rec.calls.clear();
  graph.node(2).shipCounts[1][1] = 7;
  graph.node(2).drawHover(0, 0);  // the viewer's own port
  t = texts();
  // The viewer's own port shows the name, two rows of six for own and allied ships, and the size.
  // With no enemy row there are two cells per type.
  EXPECT_EQ(t.size(), 2u * (1 + 12 + 1));
  EXPECT_NE(std::find(t.begin(), t.end(), L"text f0 \"7\" 390,5-399,15 flags 25 FFFFFFFF"), t.end())
      << "allied row of type 41 in cell 36 + 2 * 1 + 1";
  EXPECT_EQ(t.back(), L"text f0 \"3/4\" 480,5-489,15 flags 25 FFFFFFFF");

  rec.calls.clear();
  world.setController(1, 1, 3);  // the port falls to the enemy
  graph.node(2).drawHover(0, 0);
  t = texts();
  // Under enemy control the same node switches to a single row of six and another set of cells, 49
  // for the name and 56 for the size. The switch follows the controller of the port's hex when the
  // box is drawn; the node itself was not changed.
  EXPECT_EQ(t.size(), 2u * (1 + 6 + 1));
  EXPECT_EQ(t[1], L"text f0 \"Gdynia\" 490,5-499,15 flags 25 FFFFFFFF");
  EXPECT_EQ(t.back(), L"text f0 \"3/4\" 560,5-569,15 flags 25 FFFFFFFF");

  int w = 0, h = 0;
  graph.node(1).getHoverSize(w, h);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 120);
  rec.calls.clear();
  vsk::seaNodeDrawing().hideFleetPopup = true;
  graph.node(1).drawHover(0, 0);
  EXPECT_TRUE(rec.calls.empty());
}

}  // namespace
