// Country jobs and diplomacy on the bundled scenario's own world: Poland's
// surrender and Germany's war on Belgium.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "core/fatal.h"
#include "support/english_texts.h"
#include "support/europe1939.h"
#include "world/country/diplomacy.h"
#include "world/country/relations.h"

namespace {

// Loads the bundled scenario for each test, sets off one diplomatic event in it and reads the
// outcome back from the relations table, the countries and the map. wars() reduces that table to a
// set of ordered pairs, so a test can take a snapshot before the event and compare the whole set
// after it. Loading must come before id(), which looks countries up in the loaded game.
class CountryJobsEurope1939 : public ::testing::Test {
 protected:
  void SetUp() override {
    vsk::FatalErrorsThrow throws;
    vsk::test::loadEurope1939(game);
    const auto dir = vsk::test::europe1939Folder();
    game.seaGraph.readSeaNodesFile(dir / "sea_nodes.csv", *game.map, game.cities);
    game.seaGraph.readSeaEdgesFile(dir / "sea_edges.csv");
  }
  // A missing name fails the test without stopping it: EXPECT_GT lets the function return the bad
  // ID.
  int id(const wchar_t* name) const {
    const int found = vsk::test::countryIdByName(game, name);
    EXPECT_GT(found, 0) << "no country " << name;
    return found;
  }
  // Every pair at war, both ways, lower ID first.
  std::set<std::pair<int, int>> wars() const {
    std::set<std::pair<int, int>> out;
    const int n = game.relations.count();
    // Cells (5, 2) and (2, 5) both give {2, 5}, so a war flagged on one side only looks complete
    // here.
    for (int a = 1; a <= n; ++a)
      for (int b = 1; b <= n; ++b)
        if (game.relations.cell(a, b).atWar) out.insert({std::min(a, b), std::max(a, b)});
    return out;
  }

  const vsk::test::EnglishTexts english;
  cGra game;
};

TEST_F(CountryJobsEurope1939, PolandSurrendersWithoutCasualties) {
  const int poland = id(L"Poland"), germany = id(L"Germany"), slovakia = id(L"Slovakia");
  cCountry& c = *game.getCountry(poland);
  // Zero losses are the precondition: each enemy then ends with a figure of 1, and 1 / (1 + 1) is
  // the report's 50.00%.
  ASSERT_EQ(game.relations.getTotalLossesOf(poland), 0.0f);
  sReportTexts report;
  vsk::FatalErrorsThrow throws;
  c.surrender(report);
  EXPECT_EQ(report.title, L"Poland surrenders to Germany");
  EXPECT_EQ(report.text, L"Distribution of effort in the victory over Poland:\nGermany: 50.00%\nSlovakia: 50.00%");
  EXPECT_EQ(game.relations.getLosses(germany, poland), 1.0f);
  EXPECT_EQ(game.relations.getLosses(slovakia, poland), 1.0f);
  EXPECT_FALSE(c.isActive);
  EXPECT_FALSE(c.isAtWarWithAnyone());
  const cMap& map = *game.map;
  int polish = 0;
  for (int y = 0; y < map.getHeight(); ++y)
    for (int x = 0; x < map.getWidth(); ++x) {
      const cHex* h = map.getHex(x, y);
      polish += h->controller == poland || h->owner == poland;
    }
  EXPECT_EQ(polish, 0);
}

TEST_F(CountryJobsEurope1939, GermanyDeclaresWarOnBelgium) {
  const int uk = id(L"United Kingdom"), france = id(L"France"), poland = id(L"Poland"), germany = id(L"Germany"),
            slovakia = id(L"Slovakia"), belgium = id(L"Belgium");
  // Must be taken before the declaration. The loops add 4 x 2 = 8 pairs; those already at war
  // merge, and a new war between other countries would break the comparison.
  auto expected = wars();
  for (int allied : {uk, france, poland, belgium})
    for (int axis : {germany, slovakia}) expected.insert({std::min(allied, axis), std::max(allied, axis)});
  vsk::FatalErrorsThrow throws;
  EXPECT_EQ(diplomacy::declareWar(germany, belgium, false), 5);
  const cCountry& b = *game.getCountry(belgium);
  EXPECT_EQ(b.alliance, 1);
  EXPECT_EQ(b.allianceEntry, 100);
  EXPECT_EQ(wars(), expected);
  // The set comparison cannot see one-sided flags, so each cell is checked against its mirror.
  for (int k = 1; k <= game.relations.count(); ++k) {
    EXPECT_FALSE(game.relations.cell(k, k).atWar);
    for (int j = 1; j <= game.relations.count(); ++j)
      EXPECT_EQ(game.relations.cell(k, j).atWar, game.relations.cell(j, k).atWar) << k << " " << j;
  }
}

}  // namespace
