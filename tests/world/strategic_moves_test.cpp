// City groups, strategic-move permission, railroad destinations and the
// "topography.csv" file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/paths.h"
#include "core/text.h"
#include "world/hex_geometry.h"
#include "world/supply_fixture.h"

namespace vsk::test {
namespace {

std::vector<std::wstring> namesOf(const sTopographyGroup& g) {
  std::vector<std::wstring> out;
  for (const cCity* c : g.cities) out.push_back(c->name);
  return out;
}
std::vector<std::vector<std::wstring>> namesOf(const tTopographyList& list) {
  std::vector<std::vector<std::wstring>> out;
  for (const auto& g : list) out.push_back(namesOf(g));
  return out;
}

// Row 0: alliance 1 (countries 1 and 2) with one Axis hex; row 1: the
// neutral country 4.
class GroupWorld : public SupplyWorld {
 public:
  GroupWorld()
      : SupplyWorld({{.alliance = 1}, {.alliance = 4}, {.alliance = 2}, {.alliance = 0}},
                    "p1 p1= p2 p3 p1= p1 p1\n"
                    "p4 p4  p4 p4 p4  p4 p4\n") {
    a = city(0, 0, cCity::kSupply);
    a->name = L"A";
    b = city(1, 0);
    b->name = L"B";
    c = city(2, 0);
    c->name = L"C";
    d = city(3, 0, cCity::kSupply);
    d->name = L"D";
    e = city(4, 0, cCity::kResources);
    e->name = L"E";
    f = city(5, 0, cCity::kPort);
    f->name = L"F";
    g = city(0, 1, cCity::kSupply);
    g->name = L"G";
    h = city(6, 1);
    h->name = L"H";
  }
  cCity *a, *b, *c, *d, *e, *f, *g, *h;
};

using Names = std::vector<std::vector<std::wstring>>;

TEST(CityGroups, AllianceCountryAndRailGroups) {
  GroupWorld w;
  tTopographyList list;
  // The Axis hex splits the row; F forms a group of one (its free neighbour
  // holds only a resources city, which never joins).
  w.calc.buildCityGroups(1, 0, list, false);
  EXPECT_EQ(namesOf(list), (Names{{L"A", L"B", L"C"}, {L"F"}}));
  w.calc.buildCityGroups(2, 0, list, false);
  EXPECT_EQ(namesOf(list), (Names{{L"D"}}));
  // A country alone: C is held by its ally.
  w.calc.buildCityGroups(-1, 1, list, false);
  EXPECT_EQ(namesOf(list), (Names{{L"A", L"B"}, {L"F"}}));
  // Railroad only: A starts a group without a railroad on its own hex and
  // joins B over the railroad; C, off the railroad, starts its own.
  w.calc.buildCityGroups(1, 0, list, true);
  EXPECT_EQ(namesOf(list), (Names{{L"A", L"B"}, {L"C"}, {L"F"}}));
}

TEST(StrategicMoves, ManagerListsAndRailConnection) {
  GroupWorld w;
  tTopographyList rail;
  w.calc.buildCityGroups(1, 0, rail, true);
  w.moves.setRailTopography(1, rail);
  EXPECT_EQ(w.moves.getGroups(1).size(), 3u);
  EXPECT_TRUE(w.moves.getGroups(99).empty());
  EXPECT_TRUE(w.moves.areConnected(1, w.a, w.b));
  EXPECT_FALSE(w.moves.areConnected(1, w.a, w.c));
  EXPECT_FALSE(w.moves.areConnected(1, w.a, w.d));  // D is in no group
  // Both hexes need a railroad: A's has none.
  EXPECT_FALSE(areCitiesRailConnected(w.a, w.b, 1));
  w.hex(0, 0).railroad = 1;
  EXPECT_TRUE(areCitiesRailConnected(w.a, w.b, 1));
  w.moves.rebuild();
  EXPECT_FALSE(areCitiesRailConnected(w.a, w.b, 1));
  EXPECT_EQ(w.moves.topography.size(), 4u);
}

// The line each question writes names both cities as they are, whether the
// line fits the short buffer it is put together in or not, and with no name
// for a missing city.
TEST(StrategicMoves, RailConnectionLineNamesBothCities) {
  GroupWorld w;
  tTopographyList rail;
  w.calc.buildCityGroups(1, 0, rail, true);
  w.moves.setRailTopography(1, rail);
  static std::vector<std::wstring>* lines = nullptr;
  std::vector<std::wstring> logged;
  lines = &logged;
  vsk::setLogSink([](std::wstring_view line) { lines->emplace_back(line); });
  // The line is 23 characters longer than the two names; 256 fill the buffer.
  const struct {
    std::size_t lengthA, lengthB;
  } cases[] = {{1, 1}, {0, 5}, {116, 117}, {117, 116}, {117, 117}, {300, 2}, {2, 400}};
  for (const auto& c : cases) {
    w.a->name = std::wstring(c.lengthA, L'a');
    w.b->name = std::wstring(c.lengthB, L'b');
    if (c.lengthB > 0) w.b->name.front() = L'\u0105';
    logged.clear();
    EXPECT_TRUE(w.moves.areConnected(1, w.a, w.b));
    EXPECT_EQ(logged, (std::vector<std::wstring>{L" Szukam polaczenia " + w.a->name + L" - " + w.b->name + L" ",
                                                 L"Znalazlem raz", L"Znalazlem dwa"}))
        << c.lengthA << " + " << c.lengthB;
  }
  logged.clear();
  EXPECT_FALSE(w.moves.areConnected(1, nullptr, w.c));
  EXPECT_EQ(logged, (std::vector<std::wstring>{L" Szukam polaczenia  - C ", L"Znalazlem raz"}));
  vsk::setLogSink(nullptr);
}

TEST(StrategicMoves, CanMoveStrategically) {
  GroupWorld w;
  tTopographyList overland;
  w.calc.buildCityGroups(1, 0, overland, false);
  w.moves.setTopography(1, overland);
  w.cityGroups = {{w.g, w.h}};
  cJednostkaLadowa* unit = w.land(1, 1, 0);
  cJednostkaLotnicza* plane = w.air(1, 2, 0);
  cJednostkaLadowa* neutral = w.land(4, 1, 1);
  neutral->supplySourceX = 0;
  neutral->supplySourceY = 1;

  struct Case {
    const char* what;
    cJednostka* unit;
    int sourceX, sourceY, freeze;
    cCity* target;
    bool expected;
  };
  const Case cases[] = {
      {"same group", unit, 0, 0, 0, w.b, true},
      {"held by an ally", unit, 0, 0, 0, w.c, true},
      {"enemy-held target", unit, 0, 0, 0, w.d, false},
      {"other group", unit, 0, 0, 0, w.f, false},
      {"frozen", unit, 0, 0, 1, w.b, false},
      {"no source", unit, -1, -1, 0, w.b, false},
      {"source hex without city", unit, 6, 0, 0, w.b, false},
      {"source off the map", unit, 7, 0, 0, w.b, false},
      {"air unit, any friendly city", plane, 0, 0, 0, w.f, true},
      {"air unit, enemy city", plane, 0, 0, 0, w.d, false},
      {"air unit without source", plane, -1, -1, 0, w.f, false},
      {"neutral, world group", neutral, 0, 1, 0, w.h, true},
      {"neutral, foreign city", neutral, 0, 1, 0, w.a, false},
  };
  for (const Case& k : cases) {
    k.unit->supplySourceX = k.sourceX;
    k.unit->supplySourceY = k.sourceY;
    if (auto* l = dynamic_cast<cJednostkaLadowa*>(k.unit)) l->freezeTime = k.freeze;
    EXPECT_EQ(w.moves.canMoveStrategically(k.unit, k.target), k.expected) << k.what;
  }
  w.cityGroups.clear();
  EXPECT_FALSE(w.moves.canMoveStrategically(neutral, w.h)) << "neutral without world groups";
}

// A railroad net: countries 1 and 2 allied, 3 the enemy.
//   (0,0) (1,0) (2,0) (3,0)      rail, rail, rail, rail (ally)
//   (0,1) (1,1) (2,1) (3,1)      none, rail, rail (enemy), rail + a unit
class RailWorld : public SupplyWorld {
 public:
  RailWorld()
      : SupplyWorld({{.alliance = 1}, {.alliance = 1}, {.alliance = 2}},
                    "p1= p1= p1= p2=\n"
                    "p1  p1= p3= p1=\n") {
    currentCountry = 1;
  }
};

TEST(StrategicMoves, MarkDestinationsCountsAndMarks) {
  RailWorld w;
  cJednostkaLadowa* unit = w.land(1, 0, 0);
  w.land(1, 3, 1);
  // Counting walks the net depth first; a hex pushed twice before it is
  // taken counts once.
  EXPECT_EQ(w.moves.markDestinations(unit, false), 4);
  EXPECT_TRUE(w.map.getMarkedHexes().empty());
  // Marking counts each free hex once, and the shown marks leave the count
  // as it was.
  EXPECT_EQ(w.moves.markDestinations(unit, true), 4);
  EXPECT_EQ(w.moves.markDestinations(unit, false), 4);
  std::vector<std::pair<int, int>> marked;
  for (const cHex* h : w.map.getMarkedHexes()) {
    EXPECT_EQ(h->marks, mark::kStrategicMove);
    EXPECT_EQ(h->markValue, -1);
    marked.emplace_back(h->x, h->y);
  }
  std::sort(marked.begin(), marked.end());
  EXPECT_EQ(marked, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {2, 0}, {3, 0}}));
  // Off the railroad: nothing, and the old marks are gone.
  cJednostkaLadowa* off = w.land(1, 0, 1);
  EXPECT_EQ(w.moves.markDestinations(off, true), 0);
  EXPECT_TRUE(w.map.getMarkedHexes().empty());
}

TEST(StrategicMoves, CollectDestinations) {
  RailWorld w;
  std::vector<cHex*> out;
  // Next to the net, off the railroad: the walk starts at the last friendly
  // railroad neighbour and collects every free hex it takes.
  cJednostkaLadowa* near = w.land(1, 0, 1);
  ASSERT_TRUE(w.moves.collectDestinations(near, out));
  for (const cHex* h : out) {
    EXPECT_NE(h->railroad, 0);
    EXPECT_EQ(h->unit, nullptr);
    EXPECT_TRUE(h->isControlledByFriendOf(1));
  }
  EXPECT_NE(std::find(out.begin(), out.end(), &w.hex(3, 0)), out.end());
  // A railroad hex of its own without a friendly railroad neighbour: false.
  SupplyWorld lone({{.alliance = 1}, {.alliance = 2}}, "p1= p2= p1");
  lone.currentCountry = 1;
  out.clear();
  EXPECT_FALSE(lone.moves.collectDestinations(lone.land(1, 0, 0), out));
  EXPECT_TRUE(out.empty());
}

// The walk lists the free hexes in the order of a plain depth-first walk
// that tests every neighbour against the map's edges, from every start of a
// map with hexes away from the edges, an ally's, an enemy's, a rail-less
// and an occupied hex.
TEST(StrategicMoves, RailroadWalkOrderAwayFromAndAtTheEdges) {
  SupplyWorld w({{.alliance = 1}, {.alliance = 1}, {.alliance = 2}},
                "p1= p1= p1= p1= p1= p1=\n"
                "p1= p1= p3= p1= p1  p1=\n"
                "p1= p1= p1= p1= p1= p1=\n"
                "p1= p2= p1= p1= p1= p1=\n"
                "p1= p1= p1= p1= p1= p1=\n");
  w.currentCountry = 1;
  w.land(1, 3, 2);
  constexpr int kW = 6, kH = 5;
  const auto plainWalk = [&](int sx, int sy) {
    std::vector<const cHex*> out;
    std::vector<char> seen(kW * kH, 0);
    std::vector<int> stack{sy * kW + sx};
    int previous = -1;
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      seen[static_cast<std::size_t>(at)] = 1;
      const cHex& hex = w.hex(at % kW, at / kW);
      if (!hex.unit) out.push_back(&hex);
      for (int d = 0; d < 6; ++d) {
        const sHexCoord n = getNeighbourCoords(at % kW, at / kW, d);
        if (n.x < 0 || n.y < 0 || n.x >= kW || n.y >= kH) continue;
        const int ni = n.y * kW + n.x;
        const cHex& nh = w.hex(n.x, n.y);
        if (ni != previous && !seen[static_cast<std::size_t>(ni)] && nh.railroad && nh.isControlledByFriendOf(1))
          stack.push_back(ni);
      }
      previous = at;
    }
    return out;
  };
  int walks = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (w.hex(x, y).unit || !w.hex(x, y).railroad || !w.hex(x, y).isControlledByFriendOf(1)) continue;
      cJednostkaLadowa* unit = w.land(1, x, y);
      std::vector<cHex*> listed;
      w.moves.collectDestinations(unit, listed);
      std::vector<const cHex*> expected = plainWalk(x, y);
      EXPECT_EQ(std::vector<const cHex*>(listed.begin(), listed.end()), expected) << "from (" << x << "," << y << ")";
      EXPECT_GT(expected.size(), 20u);
      ++walks;
      w.hex(x, y).unit = nullptr;
    }
  EXPECT_EQ(walks, 27);
}

// The search from a place gives the first hex near it that the walk from
// the unit lists, or none when the walk lists none: every start, place and
// distance of a net with occupied, enemy and rail-less hexes.
TEST(StrategicMoves, DestinationNearIsTheWalksFirstNearHex) {
  SupplyWorld w({{.alliance = 1}, {.alliance = 1}, {.alliance = 2}},
                "p1= p1= p1= p2= p2= p1  p1=\n"
                "p1  p1= p3= p1= p1= p1= p1=\n"
                "p1= p1= p1  p3= p1= p1= p1=\n");
  w.currentCountry = 1;
  w.land(1, 4, 0);
  w.land(3, 3, 2);
  int found = 0;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) {
      if (w.hex(x, y).unit) continue;
      cJednostkaLadowa* unit = w.land(1, x, y);
      std::vector<cHex*> listed;
      w.moves.collectDestinations(unit, listed);
      for (int within = 0; within <= 3; ++within)
        for (int ty = 0; ty < 3; ++ty)
          for (int tx = 0; tx < 7; ++tx) {
            const auto first = std::find_if(listed.begin(), listed.end(), [&](const cHex* h) {
              return vsk::hexDistance(h->x, h->y, tx, ty) <= within;
            });
            int outX = -1, outY = -1;
            const bool near = w.moves.findDestinationNear(unit, tx, ty, within, outX, outY);
            SCOPED_TRACE(testing::Message() << "unit (" << x << "," << y << ") place (" << tx << "," << ty
                                            << ") within " << within);
            ASSERT_EQ(near, first != listed.end());
            if (!near) continue;
            ++found;
            EXPECT_EQ(outX, (*first)->x);
            EXPECT_EQ(outY, (*first)->y);
          }
      w.hex(x, y).unit = nullptr;
    }
  EXPECT_GT(found, 100);
}

TEST(StrategicMoves, MarkCityDestinationsForAirUnit) {
  GroupWorld w;
  cJednostkaLotnicza* plane = w.air(1, 2, 0);
  plane->supplySourceX = 0;
  plane->supplySourceY = 0;
  w.land(1, 1, 0);  // B's hex is taken
  w.moves.markCityDestinations(plane);
  const auto marked = [&](int x, int y) { return (w.hex(x, y).marks & mark::kStrategicMove) != 0; };
  EXPECT_TRUE(marked(0, 0));
  EXPECT_FALSE(marked(1, 0));  // a unit stands there
  EXPECT_FALSE(marked(2, 0));  // the plane itself
  EXPECT_FALSE(marked(3, 0));  // enemy city
  EXPECT_TRUE(marked(6, 0));   // free friendly land next to F
  EXPECT_FALSE(marked(0, 1));  // neutral land next to A
}

// --- "topography.csv" ------------------------------------------------------------

class TopographyFile : public ::testing::Test {
 protected:
  TopographyFile()
      : folder(std::filesystem::temp_directory_path() /
               (std::string("vsk-topography-") + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::create_directories(folder);
  }
  ~TopographyFile() override { std::filesystem::remove_all(folder); }
  void write(const std::string& bytes) { ASSERT_TRUE(vsk::writeWholeFile(folder / "topography.csv", bytes)); }
  std::filesystem::path folder;
};

TEST_F(TopographyFile, RoundTripIsByteExact) {
  GroupWorld w;
  w.moves.setTopography(1, {{{w.a, w.b, w.c}}, {{w.f}}});
  w.moves.setTopography(3, {{{w.d}}});
  ASSERT_TRUE(w.moves.writeTopographyFile(folder));
  std::string bytes;
  ASSERT_TRUE(vsk::readWholeFile(folder / "topography.csv", bytes));
  EXPECT_EQ(bytes,
            "#Topography of terrain at the beginning of turn:\r\n"
            "Country;1;\r\nNew Group;\r\nCity;0;0;\r\nCity;1;0;\r\nCity;2;0;\r\nNew Group;\r\nCity;5;0;\r\n"
            "Country;2;\r\n"
            "Country;3;\r\nNew Group;\r\nCity;3;0;\r\n"
            "Country;4;");

  cStrategicMovesManager back;
  back.rebuild();
  back.readTopographyFile(folder);
  EXPECT_EQ(back.topography, w.moves.topography);
  EXPECT_TRUE(back.getGroups(1).empty()) << "the railroad groups wait for the next supply run";
}

TEST_F(TopographyFile, WriterReportsFailure) {
  GroupWorld w;
  EXPECT_FALSE(w.moves.writeTopographyFile(folder / "missing" / "deeper"));
}

TEST_F(TopographyFile, DamagedInput) {
  GroupWorld w;
  vsk::FatalErrorsThrow throws;
  struct Case {
    const char* what;
    std::string bytes;
    bool fatal;
    Names country1;
  };
  const std::string longCity = "City;" + std::string(600, '0') + "1;0;";
  const Case cases[] = {
      {"country ID above the count", "#\r\nCountry;5;", true, {}},
      {"country ID 0", "#\r\nCountry;x;", true, {}},
      {"unknown kind with a field", "#\r\nCountry;1;\r\nBogus;1;", true, {}},
      {"unknown kind alone", "#\r\nCountry;1;\r\nBogus\r\nNew Group;\r\nCity;0;0;", false, {{L"A"}}},
      {"group before any country", "#\r\nNew Group;\r\nCity;0;0;\r\nCountry;1;", false, {}},
      {"city before any group", "#\r\nCountry;1;\r\nCity;0;0;\r\nNew Group;", false, {{}}},
      {"city off the map", "#\r\nCountry;1;\r\nNew Group;\r\nCity;99;0;\r\nCity;-1;0;", false, {{}}},
      {"hex without a city", "#\r\nCountry;1;\r\nNew Group;\r\nCity;6;0;\r\nCity;1;0;", false, {{L"B"}}},
      {"city with a missing row", "#\r\nCountry;1;\r\nNew Group;\r\nCity;1;", false, {{}}},
      {"empty lines and LF ends", "#\n\nCountry;1;\n\nNew Group;\nCity;0;0;\n", false, {{L"A"}}},
      {"a long line is read whole", "#\r\nCountry;1;\r\nNew Group;\r\n" + longCity, false, {{L"B"}}},
      {"country ID with trailing text", "#\r\nCountry;1x;", true, {}},
      {"coordinate with trailing text names no city", "#\r\nCountry;1;\r\nNew Group;\r\nCity;1x;0;\r\nCity;1;0;",
       false, {{L"B"}}},
  };
  for (const Case& k : cases) {
    w.moves.rebuild();
    write(k.bytes);
    bool fatal = false;
    try {
      w.moves.readTopographyFile(folder);
    } catch (const vsk::FatalError&) {
      fatal = true;
    }
    EXPECT_EQ(fatal, k.fatal) << k.what;
    if (!k.fatal) {
      EXPECT_EQ(namesOf(w.moves.getTopography(1)), k.country1) << k.what;
    }
  }
  std::filesystem::remove(folder / "topography.csv");
  EXPECT_THROW(w.moves.readTopographyFile(folder), vsk::FatalError);
}

}  // namespace
}  // namespace vsk::test
