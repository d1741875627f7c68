// The world's invariants on small broken worlds: each rule names the file,
// the record, the field and the value.
#include "world/invariants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "core/text.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace {

// Two countries, a 4 x 3 map of plain controlled by country 1 with one city,
// one commander and a two-node sea graph.
struct SmallWorld {
  // Fills the members so that the case which breaks nothing passes the check. The other cases rely
  // on that, as the first problem reported must come from their own damage.
  SmallWorld() {
    map.allocate(4, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        cHex* h = map.getHex(x, y);
        // Terrain 0 is water to the checker, as one of the cases shows, so the ground under the
        // city has to be something else.
        h->terrain = 1;
        h->controller = h->owner = h->originalOwner = 1;
      }
    // Ids start at 1 while the vector starts at 0, so countries[1] is country 2, Beta. The cases
    // reach countries through that offset.
    for (int id = 1; id <= 2; ++id) {
      auto* c = new cCountry();
      c->id = id;
      c->name = id == 1 ? L"Alpha" : L"Beta";
      countries.push_back(c);
    }
    relations.reset(2);
    auto* city = new cCity();
    city->x = 1;
    city->y = 1;
    city->name = L"Town";
    // Hex and city are linked both ways: the city holds its coordinates and the hex points back to
    // it. The case that adds a second city moves this pointer too.
    map.getHex(1, 1)->city = city;
    cities.push_back(city);
    auto* k = new cCommander();
    k->id = 1;
    k->name = L"Smith";
    k->countryId = 1;
    commanders.push_back(k);
    sea.nodes().resize(2);
    sea.nodes()[0].id = 1;
    sea.nodes()[1].id = 2;
    // The edge runs from node 1 to node 2. Its gate of (-1, -1) has to pass although it lies off
    // the map, while (9999, -9999) in a later case must be refused.
    sea.nodes()[0].edges.push_back(sSeaEdge{2, -1, -1});
  }
  // The vectors hold raw pointers and own what they point to, including the twin city that a case
  // pushes into cities.
  ~SmallWorld() {
    for (auto* c : countries) delete c;
    for (auto* c : cities) delete c;
    for (auto* c : commanders) delete c;
  }
  // Hands out addresses of the members and copies none of them, so the view must not outlive this
  // world.
  sWorldView view() const { return sWorldView{&map, &countries, &relations, &cities, &commanders, &sea}; }

  cMap map;
  std::vector<cCountry*> countries;
  cRelations relations;
  std::vector<cCity*> cities;
  std::vector<cCommander*> commanders;
  cSeaGraph sea;
};

}  // namespace

TEST(Invariants, EachBrokenRuleIsNamed) {
  const struct {
    const char* expected;
    // Runs on a fresh world before the check. Some values are the first one past a limit:
    // 1000000064 is the next float above 1000000000, since floats of that size lie 64 apart.
    std::function<void(SmallWorld&)> breakIt;
  } cases[] = {
      {"", [](SmallWorld&) {}},
      {"map.ksx: hex (2, 0): terrain is 255, outside 0..7", [](SmallWorld& w) { w.map.getHex(2, 0)->terrain = 255; }},
      {"map.ksx: hex (0, 2): weather is 3, outside 0..2", [](SmallWorld& w) { w.map.getHex(0, 2)->weather = 3; }},
      {"map.ksx: hex (3, 2): owner is 200, outside 0..2", [](SmallWorld& w) { w.map.getHex(3, 2)->owner = 200; }},
      {"map.ksx: hex (0, 0): sea zone is 9, outside 0..2", [](SmallWorld& w) { w.map.getHex(0, 0)->seaNodeId = 9; }},
      {"cities.csv: city Town (1, 1): Type is 99, outside 0..4", [](SmallWorld& w) { w.cities[0]->type = 99; }},
      {"cities.csv: city Town (1, 1): Production is nan, outside 0..1000000",
       [](SmallWorld& w) { w.cities[0]->productionPoints = std::nanf(""); }},
      {"cities.csv: city Town (1, 1): the hex is water", [](SmallWorld& w) { w.map.getHex(1, 1)->terrain = 0; }},
      {"cities.csv: city Town (1, 1): another city stands on the same hex",
       [](SmallWorld& w) {
         // The copy keeps the name and the coordinates, so the expected text is the same whichever
         // of the two cities is reported.
         auto* twin = new cCity(*w.cities[0]);
         w.cities.push_back(twin);
         w.map.getHex(1, 1)->city = twin;
       }},
      {"cities.csv: city Town (7, 1): the hex is outside the 4x3 map", [](SmallWorld& w) { w.cities[0]->x = 7; }},
      {"countries.csv: country 2 (Beta): Orientation is -7, outside 0..5",
       [](SmallWorld& w) { w.countries[1]->orientation = -7; }},
      {"countries.csv: country 1: the name is empty", [](SmallWorld& w) { w.countries[0]->name.clear(); }},
      {"ai_data.csv: country 2 (Beta): a ratio or a price is 1000000064, outside -1000000000..1000000000",
       [](SmallWorld& w) { w.countries[1]->aiData.MinRatioToPatchFront = 1000000064.0f; }},
      {"ai_data.csv: country 2 (Beta): DesiredTechLevels is 100, outside 0..99",
       [](SmallWorld& w) { w.countries[1]->aiData.DesiredTechLevels[3] = 100; }},
      {"relations.csv: country 2 is at war with itself", [](SmallWorld& w) { w.relations.setWar(2, 2, true); }},
      {"commanders.csv: commander 1 (Smith): country is 99, outside 1..2",
       [](SmallWorld& w) { w.commanders[0]->countryId = 99; }},
      {"commanders.csv: commander 1 (Smith): kind is 9, outside 0..2", [](SmallWorld& w) { w.commanders[0]->kind = 9; }},
      {"sea_nodes.csv: node 2: Size max is -5, outside 0..10", [](SmallWorld& w) { w.sea.nodes()[1].sizeMax = -5; }},
      {"sea_nodes.csv: node 2: Size current is 4, outside 0..3",
       [](SmallWorld& w) {
         // The upper limit of the current size is this node's own maximum, so 4 is refused with
         // 0..3 in the message.
         w.sea.nodes()[1].sizeMax = 3;
         w.sea.nodes()[1].sizeCurrent = 4;
       }},
      {"map.ksx: hex (1, 2): fort level is 200, outside 0..9", [](SmallWorld& w) { w.map.getHex(1, 2)->fortLevel = 200; }},
      {"ai_data.csv: country 1 (Alpha): ShoreBombardmentSingleUse is 2.5, outside 0..1",
       [](SmallWorld& w) { w.countries[0]->aiData.ShoreBombardmentSingleUse[1] = 2.5f; }},
      {"sea_edges.csv: node 1: an edge leads back to the node",
       [](SmallWorld& w) { w.sea.nodes()[0].edges.push_back(sSeaEdge{1, -1, -1}); }},
      {"sea_edges.csv: node 1: the gate (9999, -9999) is outside the map",
       [](SmallWorld& w) { w.sea.nodes()[0].edges[0].gateX = 9999, w.sea.nodes()[0].edges[0].gateY = -9999; }},
  };
  for (const auto& c : cases) {
    SmallWorld w;
    c.breakIt(w);
    std::vector<std::wstring> problems;
    const bool ok = vsk::checkWorldInvariants(w.view(), problems);
    if (std::string(c.expected).empty()) {
      EXPECT_TRUE(ok);
      EXPECT_TRUE(problems.empty()) << vsk::toUtf8(problems.empty() ? L"" : problems[0]);
    } else {
      EXPECT_FALSE(ok) << c.expected;
      // ASSERT leaves the test here, because problems[0] below must not be read from an empty
      // vector.
      ASSERT_FALSE(problems.empty()) << c.expected;
      // Just the first problem is compared, so a case may break further rules without failing.
      EXPECT_EQ(vsk::toUtf8(problems[0]), c.expected);
    }
  }
}
