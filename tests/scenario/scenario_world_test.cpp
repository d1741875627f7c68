// The bundled scenario's world files, read through the game's own loaders:
// they load without an error or a warning, hold what the tables promise and
// are written back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/ini.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/version.h"
#include "world/city.h"
#include "world/city_graph.h"
#include "world/country/commander.h"
#include "world/country/countries_file.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/invariants.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/world_host.h"
#include "support/save_columns.h"

namespace {

namespace fs = std::filesystem;

// A VSK_SOURCE_DIR set in the environment wins over the path compiled in under the same name, so a
// built test program can be pointed at another source tree. A variable that is set but empty still
// counts and gives the relative path data/scenarios/Europe1939.
fs::path scenarioFolder() {
  const char* root = std::getenv("VSK_SOURCE_DIR");
  return fs::path(root ? root : VSK_SOURCE_DIR) / "data" / "scenarios" / "Europe1939";
}

std::string readBytes(const fs::path& path) {
  // Binary mode keeps every "\r\n" as it stands on disk; the byte-for-byte comparisons below and
  // the line search in recordCount depend on it. A file that cannot be opened gives an empty
  // string, not an error.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Records of a ';'-separated file: lines that are neither empty nor comments.
int recordCount(const fs::path& path) {
  const std::string text = readBytes(path);
  int n = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    // Lines must end in "\r\n"; the last one may lack it and then ends with the text. For
    // "#a\r\nb" the first pass finds end 2, skips the comment and sets start to 4; the second
    // finds no line end, takes end 5, counts "b" and moves start to 7, past the end: one record.
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (end > start && text[start] != '#') ++n;
    start = end + 2;
  }
  return n;
}

// The log sink is a plain function that gets nothing but the line, so the lines are kept outside
// any object. They belong to the world built last, since each ScenarioWorld clears them before it
// loads.
std::vector<std::string>& logged() {
  static std::vector<std::string> lines;
  return lines;
}
void collect(std::wstring_view line) { logged().push_back(vsk::toUtf8(line)); }

// The scenario's world, loaded once for all tests in the order of the game
// loader: countries, relations, commanders, map, cities, cities graph, sea
// graph.
class ScenarioWorld : public cWorldHost {
 public:
  ScenarioWorld() {
    const fs::path dir = scenarioFolder();
    logged().clear();
    vsk::setLogSink(&collect);
    {
      // The guard lives until the end of this block, so it covers the reading of the files and is
      // gone before the tests run.
      vsk::FatalErrorsThrow throws;
      sCountriesFileOptions options;
      options.scenarioName = L"Europe1939";
      loadCountries(dir, options, countries);
      // The host is published while the world is still half built, so that code run by the later
      // steps can ask for it. The countries are already there, but getMap() gives null until the
      // map is made below.
      setWorldHost(this);
      // The relations are sized by the number of countries, so the countries must be loaded first.
      relations.load(dir, static_cast<int>(countries.size()));
      loadCommanders(dir, commanders);
      map = std::make_unique<cMap>(dir);
      vsk::readCitiesFile(dir / "cities.csv", *map, cities);
      // The graph is built from the finished list of cities before the diagram file is read into
      // it. Building it earlier would leave it without the cities that the links join.
      cityGraph.build(cities);
      cityGraph.readCitiesDiagramFile(dir / "cities_diagram.csv", *map);
      seaGraph.setMap(map.get());
      seaGraph.readSeaNodesFile(dir / "sea_nodes.csv", *map, cities);
      seaGraph.readSeaEdgesFile(dir / "sea_edges.csv");
      map->computeSeaZoneBorders();
    }
    vsk::setLogSink(nullptr);
  }
  ~ScenarioWorld() override {
    // The host is cleared first so that nobody can reach this world while its objects are deleted.
    // The countries, commanders and cities are plain pointers owned here; the map and the graphs
    // free themselves.
    setWorldHost(nullptr);
    for (cCountry* c : countries) delete c;
    for (cCommander* c : commanders) delete c;
    for (cCity* c : cities) delete c;
  }

  cMap* getMap() override { return map.get(); }
  std::vector<cCountry*>& getCountries() override { return countries; }
  cRelations& getRelations() override { return relations; }
  cSeaGraph* getSeaGraph() override { return &seaGraph; }
  std::vector<cCity*>* getCities() override { return &cities; }
  cCityGraph* getCityGraph() override { return &cityGraph; }

  // Gives 0 for an unknown name, which is no valid id because ids start at 1. The wstring makes
  // this a comparison of text and not of addresses.
  int idOf(const wchar_t* name) const {
    for (const cCountry* c : countries)
      if (std::wstring(c->name) == name) return c->id;
    return 0;
  }
  const cCity* city(const wchar_t* name) const {
    for (const cCity* c : cities)
      if (c->name == name) return c;
    return nullptr;
  }
  // The node is found through the hex of the city, not through the node's own name, so it works
  // for ports but not for open sea zones. An unknown city gives -1; callers should demand a result
  // above 0.
  int portNode(const wchar_t* name) const {
    const cCity* c = city(name);
    return c ? seaGraph.findNodeIdAtHex(c->x, c->y) : -1;
  }

  // A country with id n stands at index n - 1; the tests index by this rule and CountriesOf1939
  // checks it.
  std::vector<cCountry*> countries;
  cRelations relations;
  std::vector<cCommander*> commanders;
  std::unique_ptr<cMap> map;
  std::vector<cCity*> cities;
  cCityGraph cityGraph;
  // Declared after the map whose pointer it holds, so it is destroyed before the map is.
  cSeaGraph seaGraph;
};

// One world serves all tests of this fixture, because loading it for each would repeat all the
// file reading. A test must therefore leave it unchanged; one that alters the map builds a
// ScenarioWorld of its own, as the annexation test does.
class Scenario : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { world_ = new ScenarioWorld(); }
  static void TearDownTestSuite() {
    delete world_;
    world_ = nullptr;
  }
  // Any other ScenarioWorld takes over the host when built and leaves it null when destroyed, so
  // the shared world is set again before each test.
  void SetUp() override { setWorldHost(world_); }
  ScenarioWorld& w() { return *world_; }
  static ScenarioWorld* world_;
};
ScenarioWorld* Scenario::world_ = nullptr;

TEST_F(Scenario, InvariantsHoldOnTheBundledWorld) {
  const sWorldView view{w().map.get(), &w().countries, &w().relations, &w().cities, &w().commanders, &w().seaGraph};
  std::vector<std::wstring> problems;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(vsk::checkWorldInvariants(view, problems));
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  // Each problem becomes a failure of its own, so one run shows the whole list and not just that
  // the check failed.
  for (const auto& p : problems) ADD_FAILURE() << vsk::toUtf8(p);
  RecordProperty("invariants_us", static_cast<int>(micros));
}

TEST_F(Scenario, LoadsWithoutErrorsOrWarnings) {
  for (const std::string& line : logged()) {
    std::string upper = line;
    // The upper-case copy lets "Error" and "error" match too. The characters pass as unsigned char
    // because toupper is undefined for negative values, which UTF-8 bytes above 127 can be.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
    EXPECT_EQ(upper.find("ERROR"), std::string::npos) << line;
    EXPECT_EQ(upper.find("WARNING"), std::string::npos) << line;
    EXPECT_EQ(line.find("Blad"), std::string::npos) << line;
  }
}

TEST_F(Scenario, EveryRecordOfTheFilesIsLoaded) {
  const fs::path dir = scenarioFolder();
  EXPECT_EQ(static_cast<int>(w().countries.size()), recordCount(dir / "countries.csv"));
  EXPECT_EQ(static_cast<int>(w().commanders.size()), recordCount(dir / "commanders.csv"));
  EXPECT_EQ(static_cast<int>(w().cities.size()), recordCount(dir / "cities.csv"));
  EXPECT_EQ(static_cast<int>(w().seaGraph.size()), recordCount(dir / "sea_nodes.csv"));
  std::size_t cityEdges = 0, seaEdges = 0;
  // Edges are summed over the lists of all nodes, so a link that can be used both ways counts
  // twice. The totals match only if each record of the file yields exactly one entry, in one
  // direction.
  for (const auto& n : w().cityGraph.nodes()) cityEdges += n.edges.size();
  for (const auto& n : w().seaGraph.nodes()) seaEdges += n.edges.size();
  EXPECT_EQ(static_cast<int>(cityEdges), recordCount(dir / "cities_diagram.csv"));
  EXPECT_EQ(static_cast<int>(seaEdges), recordCount(dir / "sea_edges.csv"));
  EXPECT_EQ(w().map->getWidth(), 100);
  EXPECT_EQ(w().map->getHeight(), 80);
  // Sanity floor: a grand campaign, not a stub.
  EXPECT_GE(w().countries.size(), 30u);
  EXPECT_GE(w().cities.size(), 200u);
  EXPECT_GE(w().seaGraph.size(), 100u);
}

TEST_F(Scenario, CountriesOf1939) {
  const auto& c = w().countries;
  for (std::size_t i = 0; i < c.size(); ++i) {
    // The lookups by c[id - 1] here and in other tests hold only while the ids follow the order of
    // the list.
    EXPECT_EQ(c[i]->id, static_cast<int>(i) + 1);
    EXPECT_TRUE(vsk::checkSafeName(c[i]->name, "country name")) << vsk::toUtf8(c[i]->name);
  }
  struct Expect {
    const wchar_t* name;
    int alliance;
  };
  for (const Expect& e : {Expect{L"United Kingdom", 4}, Expect{L"France", 1}, Expect{L"Poland", 1},
                          Expect{L"Germany", 5}, Expect{L"Soviet Union", 6}, Expect{L"Italy", 0},
                          Expect{L"Sweden", 0}}) {
    const int id = w().idOf(e.name);
    ASSERT_NE(id, 0) << vsk::toUtf8(e.name);
    EXPECT_EQ(c[id - 1]->alliance, e.alliance) << vsk::toUtf8(e.name);
  }
  int dummies = 0;
  for (const cCountry* k : c)
    if (k->specialFlags == 1) {
      // Exactly one dummy country is expected; other tests pass over it by the same flag, as it
      // needs no supply city.
      ++dummies;
      EXPECT_EQ(k->politicalStrength, -1);
      EXPECT_EQ(k->alliance, 0);
    }
  EXPECT_EQ(dummies, 1);
  // Exactly one leader per alliance.
  for (int leader : {4, 5, 6})
    EXPECT_EQ(std::count_if(c.begin(), c.end(), [&](const cCountry* k) { return k->alliance == leader; }), 1);
  // Every commander serves an existing country.
  for (const cCommander* m : w().commanders) {
    EXPECT_GE(m->countryId, 1);
    EXPECT_LE(m->countryId, static_cast<int>(c.size()));
  }
}

TEST_F(Scenario, WarsOfThirdSeptember) {
  const int uk = w().idOf(L"United Kingdom"), fr = w().idOf(L"France"), pl = w().idOf(L"Poland"),
            de = w().idOf(L"Germany"), su = w().idOf(L"Soviet Union"), it = w().idOf(L"Italy");
  for (auto [a, b] : {std::pair{de, pl}, std::pair{uk, de}, std::pair{fr, de}}) {
    // Both directions are asked, so a war entered for one side alone fails.
    EXPECT_TRUE(w().relations.isAtWar(a, b));
    EXPECT_TRUE(w().relations.isAtWar(b, a));
  }
  EXPECT_FALSE(w().relations.isAtWar(de, su));
  EXPECT_FALSE(w().relations.isAtWar(uk, it));
  EXPECT_FALSE(w().relations.isAtWar(su, pl));
}

TEST_F(Scenario, EveryLandHexHasAController) {
  const int n = static_cast<int>(w().countries.size());
  const cMap& m = *w().map;
  for (int row = 0; row < m.getHeight(); ++row)
    for (int col = 0; col < m.getWidth(); ++col) {
      const cHex& h = *m.getHex(col, row);
      if (h.isLand()) {
        // A controller out of range ends the test at once, as a broken map would otherwise report
        // thousands of hexes; the checks below it carry on. At the start owner, original owner and
        // controller are the same country.
        ASSERT_GE(h.controller, 1) << col << "," << row;
        ASSERT_LE(h.controller, n) << col << "," << row;
        EXPECT_EQ(h.owner, h.controller) << col << "," << row;
        EXPECT_EQ(h.originalOwner, h.controller) << col << "," << row;
        EXPECT_LE(h.terrain, 7) << col << "," << row;
      } else {
        // Every water hex belongs to a node of the sea graph.
        EXPECT_TRUE(w().seaGraph.isValidId(h.seaNodeId)) << col << "," << row;
      }
    }
}

TEST_F(Scenario, CitiesStandOnLandInsideTheMap) {
  std::set<std::pair<int, int>> seen;
  for (const cCity* c : w().cities) {
    ASSERT_TRUE(w().map->isInside(c->x, c->y)) << vsk::toUtf8(c->name);
    const cHex& h = *w().map->getHex(c->x, c->y);
    EXPECT_TRUE(h.isLand()) << vsk::toUtf8(c->name);
    // The link must hold both ways: the city names its hex and the hex points back to that very
    // city.
    EXPECT_EQ(h.city, c) << vsk::toUtf8(c->name);
    // insert reports false in second when the pair is already in the set, which means that an
    // earlier city has the same hex.
    EXPECT_TRUE(seen.insert({c->x, c->y}).second) << vsk::toUtf8(c->name) << " shares its hex";
    EXPECT_FALSE(w().cityGraph.nodes()[static_cast<std::size_t>(c->graphNodeIndex)].edges.empty())
        << vsk::toUtf8(c->name) << " has no link in the cities graph";
  }
  // Every country but the dummy holds a supply city.
  for (const cCountry* k : w().countries) {
    if (k->specialFlags == 1) continue;
    EXPECT_TRUE(std::any_of(w().cities.begin(), w().cities.end(),
                            [&](const cCity* c) { return c->isSupplySource() && c->getControllerId() == k->id; }))
        << vsk::toUtf8(k->name);
  }
}

TEST_F(Scenario, EveryPortCityHasItsSeaNode) {
  for (const cCity* c : w().cities) {
    if (!c->isPort()) continue;
    // Ids of sea nodes start at 1, so anything below that means no node was found. The test stops
    // here because node() needs a valid id.
    const int id = w().seaGraph.findNodeIdAtHex(c->x, c->y);
    ASSERT_GT(id, 0) << vsk::toUtf8(c->name);
    const sWezelGrafuMorz& node = w().seaGraph.node(id);
    EXPECT_TRUE(node.isPort()) << vsk::toUtf8(c->name);
    EXPECT_EQ(node.name, c->name);
    EXPECT_TRUE(w().map->getHex(c->x, c->y)->isCoastalLand()) << vsk::toUtf8(c->name);
    const int zone = w().seaGraph.getSeaZoneOfPort(id);
    ASSERT_GT(zone, 0) << vsk::toUtf8(c->name) << " reaches no sea zone";
    // The port's harbour hex is water next to the city.
    const cHex& harbour = *w().map->getHex(node.playerUnitX, node.playerUnitY);
    EXPECT_TRUE(harbour.isSea()) << vsk::toUtf8(c->name);
    // getAdjacentDirection gives 0 for hexes that do not touch, so any other value means the
    // harbour lies beside the city.
    EXPECT_NE(cMap::getAdjacentDirection(c->x, c->y, node.playerUnitX, node.playerUnitY), 0) << vsk::toUtf8(c->name);
  }
  // Gates stand on land somebody holds.
  for (const sWezelGrafuMorz& n : w().seaGraph.nodes())
    for (const sSeaEdge& e : n.edges)
      if (e.gateX != -1) {
        // A gateX of -1 marks a link without a gate; such links are skipped because they have no
        // hex to look up.
        const cHex& gate = *w().map->getHex(e.gateX, e.gateY);
        EXPECT_TRUE(gate.isLand() && gate.controller != 0) << vsk::toUtf8(n.name);
      }
}

TEST_F(Scenario, StraitsAreHeldByTheirOwners) {
  const int uk = w().idOf(L"United Kingdom"), de = w().idOf(L"Germany");
  const int portsmouth = w().portNode(L"Portsmouth"), alexandria = w().portNode(L"Alexandria");
  const int kiel = w().portNode(L"Kiel"), hamburg = w().portNode(L"Hamburg");
  ASSERT_GT(portsmouth, 0);
  ASSERT_GT(alexandria, 0);
  ASSERT_GT(kiel, 0);
  ASSERT_GT(hamburg, 0);
  std::vector<int> path;
  // The country is part of the question: the same link may be open to one and shut to another,
  // depending on who holds its gate.
  EXPECT_TRUE(w().seaGraph.findPath(portsmouth, alexandria, uk, true, path)) << "through Gibraltar";
  // Germany is at war with the holder of Gibraltar and Suez.
  int alboran = 0;
  // An open sea zone has no city, so portNode cannot find it and the node is looked up by its
  // name.
  for (const sWezelGrafuMorz& n : w().seaGraph.nodes())
    if (n.name == L"Alboran Sea") alboran = n.id;
  ASSERT_GT(alboran, 0);
  EXPECT_FALSE(w().seaGraph.findPath(hamburg, alboran, de, true, path));
  // The Kiel canal joins the Baltic and the North Sea for Germany.
  EXPECT_TRUE(w().seaGraph.findPath(kiel, hamburg, de, true, path));
}

TEST_F(Scenario, SeasFormOneGraphBesideTheInlandWaters) {
  const cSeaGraph& g = w().seaGraph;
  // Every link can be sailed both ways through the same gate.
  for (const sWezelGrafuMorz& n : g.nodes())
    for (const sSeaEdge& e : n.edges) {
      const auto& back = g.node(e.to).edges;
      // Comparing the gate as well as the target catches a strait that is guarded one way and
      // free, or guarded elsewhere, on the way back. Links without a gate must be so in both
      // directions.
      EXPECT_TRUE(std::any_of(back.begin(), back.end(), [&](const sSeaEdge& b) {
        return b.to == n.id && b.gateX == e.gateX && b.gateY == e.gateY;
      })) << vsk::toUtf8(n.name) << " -> " << vsk::toUtf8(g.node(e.to).name);
    }
  // Gates aside, every node is reached from the first zone but those of the
  // inland waters.
  std::vector<bool> seen(g.size() + 1, false);
  // A breadth-first search from node 1. The queue grows while it is walked, so it is read by
  // index; push_back could invalidate an iterator. The seen list has one slot more than there are
  // nodes because ids start at 1.
  std::vector<int> queue{1};
  seen[1] = true;
  for (std::size_t i = 0; i < queue.size(); ++i)
    for (const sSeaEdge& e : g.node(queue[i]).edges)
      if (!seen[static_cast<std::size_t>(e.to)]) {
        // Marked when queued, not when visited, so a node with several neighbours enters the queue
        // once.
        seen[static_cast<std::size_t>(e.to)] = true;
        queue.push_back(e.to);
      }
  const std::set<std::wstring> inland{L"Caspian Sea", L"Lake Ladoga", L"Lake Onega", L"Baku", L"Astrakhan"};
  for (const sWezelGrafuMorz& n : g.nodes())
    EXPECT_EQ(seen[static_cast<std::size_t>(n.id)], inland.count(n.name) == 0) << vsk::toUtf8(n.name);
}

TEST_F(Scenario, WrittenBackByteForByte) {
  const fs::path dir = scenarioFolder();
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both contents of the map file on a
  // failure; this way the file name alone appears.
  EXPECT_TRUE(w().map->serializeMapFile() == readBytes(dir / "map.ksx")) << "map.ksx";
  // Less the army size and level a save adds to each country.
  EXPECT_EQ(vsk::test::withoutTrailingFields(countriesCsvText(w().countries, false), 2),
            readBytes(dir / "countries.csv"));
  EXPECT_EQ(w().relations.relationsCsvText(w().countries), readBytes(dir / "relations.csv"));
  EXPECT_EQ(w().relations.lossesCsvText(w().countries), readBytes(dir / "losses.csv"));
  EXPECT_EQ(commandersCsvText(w().commanders), readBytes(dir / "commanders.csv"));
  EXPECT_EQ(vsk::citiesFileText(w().cities), readBytes(dir / "cities.csv"));
  EXPECT_EQ(w().cityGraph.citiesDiagramFileText(), readBytes(dir / "cities_diagram.csv"));
  EXPECT_EQ(w().seaGraph.seaNodesFileText(), readBytes(dir / "sea_nodes.csv"));
}

TEST_F(Scenario, InfoIniNamesTheScenarioAndItsStart) {
  const fs::path dir = scenarioFolder();
  cIniFile ini;
  ASSERT_TRUE(ini.load((dir / "Info.ini").wstring()));
  ini.setAutoCreate(false);
  EXPECT_EQ(ini.getString("Save/ScenarioName", L"unknown"), L"Europe1939");
  // The last impulse of August at turn 0 on the 3rd: the loader's first end
  // of impulse brings a new game to turn 1 on the first impulse of September.
  EXPECT_EQ(ini.getInteger("Save/GameYear", 0), 1939);
  EXPECT_EQ(ini.getInteger("Save/GameMonth", 0), 8);
  cIniFile rules;
  ASSERT_TRUE(rules.load((dir / "consts.ini").wstring()));
  // The two defaults differ, 0 and -1, so a key missing from both files cannot pass as a match.
  EXPECT_EQ(ini.getInteger("Save/Impulse", 0), rules.getInteger("ImpulsesPerMonth/August", -1));
  // The default is -1 because 0 is the expected value; with 0 as default a missing key would pass
  // unnoticed.
  EXPECT_EQ(ini.getInteger("Save/Turn", -1), 0);
  EXPECT_EQ(ini.getInteger("Save/GameDay", 0), 3);
  EXPECT_GT(ini.getInteger("Duration/Turns", 0), ini.getInteger("Save/Turn", 0));
  EXPECT_EQ(ini.getInteger("Map/SizeX", 0), w().map->getWidth());
  EXPECT_EQ(ini.getInteger("Map/SizeY", 0), w().map->getHeight());
  // A new game refuses a scenario made for an older program version.
  EXPECT_EQ(ini.getFloat("Save/GameVersion", 1.0f), vsk::kGameVersion);
  // The store writes the file back unchanged.
  const fs::path out = fs::path(::testing::TempDir()) / "scenario_info_roundtrip.ini";
  // Changing the name sends the save to the temporary folder, so the scenario's own Info.ini stays
  // untouched and can be compared with the result.
  ini.fileName = out.wstring();
  ASSERT_TRUE(ini.save());
  EXPECT_EQ(readBytes(out), readBytes(dir / "Info.ini"));
  fs::remove(out);
}

}  // namespace

// Annexation over the whole bundled map: every hex of the loser changes, no
// other hex does.
TEST(ScenarioTerritory, PolandAnnexedByGermanyLeavesNoPolishHexAndTouchesNoOther) {
  // A world of its own, since the annexation rewrites hexes that the shared world's tests rely on.
  ScenarioWorld world;
  const int poland = world.idOf(L"Poland");
  const int germany = world.idOf(L"Germany");
  ASSERT_GT(poland, 0);
  ASSERT_GT(germany, 0);
  // A full copy of the hexes, taken before the annexation; a reference would show the changed
  // values and make the comparison below meaningless.
  const std::vector<cHex> before = world.map->hexes;
  world.map->annexCountry(poland, germany);
  int changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const cHex& was = before[i];
    const cHex& now = world.map->hexes[i];
    EXPECT_NE(now.controller, poland);
    EXPECT_NE(now.owner, poland);
    // A hex counts as the loser's if Poland either controlled or owned it, so land held by one
    // country and owned by another is included. Every other hex must keep all three of its country
    // fields.
    if (was.controller == poland || was.owner == poland) {
      ++changed;
      continue;
    }
    EXPECT_EQ(now.controller, was.controller) << i;
    EXPECT_EQ(now.owner, was.owner) << i;
    EXPECT_EQ(now.originalOwner, was.originalOwner) << i;
  }
  // Without this the test would pass on a map where Poland holds nothing.
  EXPECT_GT(changed, 0);
}

TEST(ScenarioFrontNodes, SpacingFourNodesAreControlledLand) {
  ScenarioWorld world;
  const std::vector<sHexCoord>& nodes = world.map->getFrontNodes(4);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(nodes.empty());
  for (const sHexCoord& n : nodes) {
    const cHex* h = world.map->getHex(n.x, n.y);
    EXPECT_TRUE(h->isLand());
    EXPECT_GE(h->controller, 1);
    EXPECT_LE(h->controller, static_cast<int>(world.countries.size()));
    // With a spacing of 4 the nodes lie in columns 0, 4, 8 and so on; a node in column 6 would
    // leave a remainder of 2 and fail.
    EXPECT_EQ(n.x % 4, 0);
  }
}
