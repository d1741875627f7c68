// Changes of control: captures and their records, railroad repair,
// annexation, absorption of cut-off land, stripes and transfers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/services.h"
#include "sea_world_fixture.h"
#include "support/world_picture.h"

namespace {

using vsk::test::WorldPicture;

void setRule(cCountry& c, const char* key, float v) {
  auto ref = c.rules.find(key);
  ASSERT_TRUE(ref) << key;
  if (ref->type == cConsts::kFloat)
    ref->slot.setFloat(v);
  else
    ref->slot.setInt(static_cast<int>(v));
}

int controllerAt(WorldPicture& w, int x, int y) { return w.hex(x, y).controller; }

// The neighbour (1, 0) of the entered hex (1, 1) falls only when nothing
// holds it.
TEST(Territory, NeighbourFallsOnlyWhenUndefended) {
  struct Case {
    const char* what;
    const char* neighbour;  // token of (1, 0)
    bool enemyOnIt, enemyBesideIt, city, repairPending;
    bool taken;
  };
  const Case cases[] = {
      {"undefended", "p2", false, false, false, false, true},
      {"railroad", "p2=", false, false, false, false, false},
      {"pending repair", "p2", false, false, false, true, false},
      {"city", "p2", false, false, true, false, false},
      {"enemy unit on it", "p2", true, false, false, false, false},
      {"enemy unit beside it", "p2", false, true, false, false, false},
      {"held by a country at peace", "p3", false, false, false, false, false},
      {"no controller", "p0", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorldPicture w({{}, {}, {}}, std::string("p3 ") + c.neighbour + " p3\np3 p2 p3\np3 p3 p3\n");
    w.war(1, 2);
    if (c.enemyOnIt) w.addLandUnit(2, 1, 0);
    if (c.enemyBesideIt) w.addLandUnit(2, 2, 0);
    if (c.city) w.addCity(1, 0);
    if (c.repairPending) w.hex(1, 0).railRepairCounter = 2;
    w.map.captureHex(1, 1, 1);
    EXPECT_EQ(controllerAt(w, 1, 1), 1);
    EXPECT_EQ(controllerAt(w, 1, 0), c.taken ? 1 : c.neighbour[1] - '0');
    ASSERT_EQ(w.captures.size(), c.taken ? 2u : 1u);
    // Owners stay: captured land returns at peace.
    EXPECT_EQ(w.hex(1, 1).owner, 2);
  }
}

TEST(Territory, CaptureRecordsFiveIntsAndSpreadsFromAHexNotAtWar) {
  WorldPicture w({{}, {}, {}}, "p3 p2 p3\np3 p3= p3\np3 p3 p3\n");
  w.war(1, 2);
  w.hex(1, 1).railRepairCounter = 0;
  // The entered hex is held by a country at peace with the capturer: it
  // stays, but its undefended enemy neighbour falls.
  w.map.captureHex(1, 1, 1);
  EXPECT_EQ(controllerAt(w, 1, 1), 3);
  EXPECT_EQ(controllerAt(w, 1, 0), 1);
  ASSERT_EQ(w.captures.size(), 1u);
  EXPECT_EQ(w.captures[0].x, 1);
  EXPECT_EQ(w.captures[0].y, 0);
  EXPECT_EQ(w.captures[0].previousController, 2);

  // An enemy railroad hex: the record keeps the railroad and counter it had.
  w.war(1, 3);
  w.captures.clear();
  w.map.captureHex(1, 1, 1);
  ASSERT_GE(w.captures.size(), 1u);
  const sUndoHex& r = w.captures[0];
  EXPECT_EQ((std::vector<int>{r.x, r.y, r.previousController, r.previousRailroad, r.previousRepairCounter}),
            (std::vector<int>{1, 1, 3, 1, 0}));
  EXPECT_EQ(w.hex(1, 1).railroad, 0);
  EXPECT_EQ(w.hex(1, 1).railRepairCounter, 3);
}

// A destroyed railroad counts 3, 2, 1, 0 and returns at 0; a roll at or
// below the controller's chance for the weather ends it early.
TEST(Territory, RailroadRepairCountsDownOrEndsOnARoll) {
  struct Case {
    int weather;
    int chance[3];
    std::vector<int> rolls;     // one per call that rolls
    std::vector<int> counters;  // after each call
  };
  const Case cases[] = {
      {0, {0, 0, 0}, {1, 1}, {2, 1, 0}},
      {1, {100, 40, 0}, {41, 40}, {2, 0}},
      {2, {100, 100, 0}, {1, 1}, {2, 1, 0}},
      // A weather code outside 0..2 rolls against the fair-weather chance.
      {7, {30, 100, 100}, {31, 30}, {2, 0}},
      {-1, {0, 100, 100}, {1, 1}, {2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weather);
    WorldPicture w({{}, {}}, "p2 p1=\n");
    w.war(1, 2);
    for (int k = 0; k < 3; ++k)
      setRule(w.country(2), ("Railroads/RepairChanceForWeather[" + std::to_string(k + 1) + "]").c_str(),
              static_cast<float>(c.chance[k]));
    w.hex(1, 0).weather = c.weather;
    w.hex(1, 0).setController(2);
    ASSERT_EQ(w.hex(1, 0).railroad, 0);
    ASSERT_EQ(w.hex(1, 0).railRepairCounter, 3);
    std::vector<test::ScriptedDice::Roll> rolls;
    for (int r : c.rolls) rolls.push_back({r, 1, 100});
    test::ScriptedDice dice(rolls);
    for (std::size_t i = 0; i < c.counters.size(); ++i) {
      w.map.repairRailroads();
      EXPECT_EQ(w.hex(1, 0).railRepairCounter, c.counters[i]) << "call " << i;
    }
    EXPECT_EQ(w.hex(1, 0).railroad, 128);  // the picture code of a railroad with no railroad beside it
    EXPECT_EQ(dice.used(), c.rolls.size());
  }
}

// A hex of an unknown weather code draws as fair weather does, so the snow
// hex after it draws the roll meant for it.
TEST(Territory, RailRepairOfAnUnknownWeatherDrawsAgainstTheFairChance) {
  WorldPicture w({{}, {}}, "p2 p2\n");
  setRule(w.country(2), "Railroads/RepairChanceForWeather[1]", 30);
  setRule(w.country(2), "Railroads/RepairChanceForWeather[2]", 5);
  setRule(w.country(2), "Railroads/RepairChanceForWeather[3]", 0);
  for (int x = 0; x < 2; ++x) {
    w.hex(x, 0).railroad = 0;
    w.hex(x, 0).railRepairCounter = 2;
  }
  w.hex(0, 0).weather = 7;
  w.hex(1, 0).weather = 1;  // snow
  test::ScriptedDice dice({{10, 1, 100}, {10, 1, 100}});
  w.map.repairRailroads();
  EXPECT_EQ(dice.used(), 2u);
  EXPECT_EQ(w.hex(0, 0).railRepairCounter, 0);  // 10 <= 30
  EXPECT_NE(w.hex(0, 0).railroad, 0);
  EXPECT_EQ(w.hex(1, 0).railRepairCounter, 1);  // 10 > 5
  EXPECT_EQ(w.hex(1, 0).railroad, 0);
}

TEST(Territory, AnnexationGivesTheLoserLandToTheWinnerAndOccupiedLandBack) {
  // Loser 1, winner 2, country 3 at war with 1; 4 neutral.
  WorldPicture w({{}, {}, {}, {}}, "p1 p1/3 p3/1 p2/1 p3 p1\n");
  w.war(1, 2);
  w.war(1, 3);
  auto* enemy = w.addLandUnit(2, 0, 0);
  auto* own = w.addLandUnit(1, 1, 0);
  w.map.annexCountry(1, 2);
  const int expected[6][2] = {{2, 2}, {3, 3}, {3, 3}, {2, 2}, {3, 3}, {2, 2}};
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(w.hex(x, 0).controller, expected[x][0]) << x;
    EXPECT_EQ(w.hex(x, 0).owner, expected[x][1]) << x;
  }
  EXPECT_EQ(w.hex(2, 0).originalOwner, 1);  // kept
  EXPECT_EQ(w.hex(0, 0).unit, enemy);       // the winner's unit stays
  EXPECT_EQ(w.hex(1, 0).unit, nullptr);     // the loser's goes to its reserve
  ASSERT_EQ(w.reservePool.size(), 1u);
  EXPECT_EQ(w.reservePool[0], own);
}

TEST(Territory, AnnexationFindingAUnitNeitherAlliedNorAtWarIsFatal) {
  WorldPicture w({{}, {}, {}, {}}, "p1 p2\n");
  w.war(1, 2);
  w.addLandUnit(4, 0, 0);
  vsk::FatalErrorsThrow throws;
  EXPECT_THROW(w.map.annexCountry(1, 2), vsk::FatalError);
}

// A pocket of 5 x 5 hexes of country 1 without a city inside country 2's
// land: one ring per call.
TEST(Territory, CutOffLandIsAbsorbedOneRingPerCall) {
  std::string picture;
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 7; ++x) picture += (x >= 1 && x <= 5 && y >= 1 && y <= 5) ? "p1 " : "p2 ";
    picture += "\n";
  }
  WorldPicture w({{}, {}}, picture);
  w.war(1, 2);
  w.addCity(0, 0);
  const auto count1 = [&] {
    int n = 0;
    for (const cHex& h : w.map.hexes) n += h.controller == 1;
    return n;
  };
  std::vector<int> left;
  for (int call = 0; call < 3; ++call) {
    w.map.absorbUnsuppliedHexes();
    left.push_back(count1());
  }
  EXPECT_EQ(left, (std::vector<int>{9, 1, 0}));
}

TEST(Territory, AUnitHoldsAndAHarbourProtectsStrictlyWithinItsRange) {
  struct Case {
    float range;
    bool protectedHex;
  };
  for (const Case c : {Case{1.0f, false}, Case{1.5f, true}}) {
    SCOPED_TRACE(c.range);
    // Country 1 holds (1..3, 0) with no city; its harbour stands at (2, 0).
    WorldPicture w({{}, {}}, "p2 p1 p1 p1 p2\n");
    w.war(1, 2);
    w.addCity(0, 0);
    w.addCity(4, 0);
    w.addLandUnit(1, 2, 0, unit_type::kMulberry);
    setRule(w.country(1), "Mulberry/SupplyGeneratedByMulberry", c.range);
    w.map.absorbUnsuppliedHexes();
    EXPECT_EQ(w.hex(1, 0).controller, c.protectedHex ? 1 : 2);
    EXPECT_EQ(w.hex(3, 0).controller, c.protectedHex ? 1 : 2);
    EXPECT_EQ(w.hex(2, 0).controller, 1);  // the harbour's own hex: a unit holds it
  }
}

TEST(Territory, StripesCheckTheirParameters) {
  std::string picture;
  for (int y = 0; y < 100; ++y) picture += "p1 p1 p1 p1 p1 p1\n";
  WorldPicture w({{}, {}}, picture);
  vsk::startCoreServices();  // before the sink: starting them takes it back
  test::logged().clear();
  vsk::setLogSink(&test::captureLog);
  auto* unit = w.addLandUnit(1, 5, 98);
  const auto stripeCount = [&] {
    int n = 0;
    for (const cHex& h : w.map.hexes) n += h.controller == 2;
    return n;
  };
  w.map.changeHexStripeControllerAndOwner(5, 98, 3, 2);
  w.map.changeHexStripeControllerAndOwner(5, 97, 3, 9);  // no such country
  w.map.changeHexStripeControllerOwnerAndOriginalOwner(6, 0, 1, 2);
  EXPECT_EQ(stripeCount(), 0);
  EXPECT_EQ(test::logged().size(), 3u);
  EXPECT_TRUE(test::wasLogged(L"hexstripe.changecontrollerandowner(5_98_3_2)"));

  w.map.changeHexStripeControllerOwnerAndOriginalOwner(5, 97, 3, 2);
  vsk::setLogSink(nullptr);
  EXPECT_EQ(stripeCount(), 3);
  for (int y = 97; y < 100; ++y) {
    EXPECT_EQ(w.hex(5, y).owner, 2);
    EXPECT_EQ(w.hex(5, y).originalOwner, 2);
  }
  EXPECT_EQ(w.hex(5, 98).unit, nullptr);
  ASSERT_EQ(w.reservePool.size(), 1u);
  EXPECT_EQ(w.reservePool[0], unit);
}

TEST(Territory, TransferTakesOnlyControlledHexesAndRefusesUnknownCountries) {
  WorldPicture w({{}, {}, {}}, "p1 p3/1 p1/3 p2\n");
  test::logged().clear();
  vsk::setLogSink(&test::captureLog);
  w.map.transferCountryHexes(1, 4);
  w.map.transferCountryHexes(0, 2);
  EXPECT_EQ(test::logged().size(), 2u);
  EXPECT_EQ(w.hex(0, 0).controller, 1);
  w.map.transferCountryHexes(1, 2);
  vsk::setLogSink(nullptr);
  EXPECT_EQ((std::vector<int>{w.hex(0, 0).controller, w.hex(1, 0).controller, w.hex(2, 0).controller}),
            (std::vector<int>{2, 3, 2}));
  EXPECT_EQ(w.hex(1, 0).owner, 1);  // only owned by 1: untouched
  EXPECT_EQ(w.hex(2, 0).originalOwner, 2);
}

TEST(Territory, PeaceReturnsOccupiedHexesButNotUnownedOnes) {
  WorldPicture w({{}, {}, {}}, "p1/2 p2/1 p3/2 p1/0\n");
  w.hex(3, 0).owner = 0;
  w.map.returnOccupiedHexes(1);
  EXPECT_EQ((std::vector<int>{w.hex(0, 0).controller, w.hex(1, 0).controller, w.hex(2, 0).controller,
                              w.hex(3, 0).controller}),
            (std::vector<int>{2, 1, 3, 1}));
}

}  // namespace
