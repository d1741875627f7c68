// The world readers on damaged input: the map file and its text form,
// countries, relations and losses, commanders, cities, the cities diagram and
// the sea graph. Each reader reads its damaged file against the valid rest of
// the bundled scenario, and what it accepted is put to a first use.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/fatal.h"
#include "core/paths.h"
#include "core/text.h"
#include "fuzz/harness.h"
#include "rules/consts.h"
#include "world/city.h"
#include "world/city_graph.h"
#include "world/country/commander.h"
#include "world/country/countries_file.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/invariants.h"
#include "world/map.h"
#include "world/map_text.h"
#include "world/sea_graph.h"
#include "world/strategic_moves.h"
#include "world/world_host.h"

namespace {

namespace fs = std::filesystem;

// Relative to the repository root: every use goes through fuzz::readRepoFile or fuzz::repoPath,
// not the working directory.
const fs::path kScenario = "data/scenarios/Europe1939";

std::string scenarioFile(const char* name) { return fuzz::readRepoFile(kScenario / name); }

// What a reader accepted keeps the world's invariants.
void expectConsistent(const sWorldView& view) {
  // The view's pointers come in a fixed order: map, countries, relations, cities, commanders, sea
  // graph. A caller gives what its test loaded and passes null, or leaves off, the rest. Only the
  // first problem found is printed.
  std::vector<std::wstring> problems;
  if (!vsk::checkWorldInvariants(view, problems)) ADD_FAILURE() << "accepted, yet " << vsk::toUtf8(problems[0]);
}

// The bundled scenario's world, loaded from its valid files; installed as the
// world host while it lives.
class ScenarioWorld : public cWorldHost {
 public:
  explicit ScenarioWorld(bool withSeaGraph = false) {
    // The guard turns a fatal error of the loaders into an exception for the length of the
    // constructor, and the empty log sink swallows their lines. Failures are reported with
    // ADD_FAILURE, because the ASSERT macros return a value and cannot be used in a constructor.
    vsk::FatalErrorsThrow throws;
    vsk::setLogSink([](std::wstring_view) {});
    std::wstring error;
    if (!parseCountries(scenarioFile("countries.csv"), sCountriesFileOptions{}, countries, error))
      ADD_FAILURE() << "countries.csv";
    // Installed once the countries are read and before the other files, so that code asking for
    // the world host during those reads finds this world.
    setWorldHost(this);
    const int n = static_cast<int>(countries.size());
    if (!relations.parse(scenarioFile("relations.csv"), scenarioFile("losses.csv"), nullptr, n, error))
      ADD_FAILURE() << "relations.csv";
    if (!map.parseMapFile(scenarioFile("map.ksx"), error)) ADD_FAILURE() << "map.ksx";
    vsk::readCitiesFile(fuzz::repoPath(kScenario / "cities.csv"), map, cities);
    // The copy is taken after the map and the cities but before either sea file, so restoreHexes()
    // also drops whatever reading sea nodes writes into the hexes, even in a world made with its
    // own sea graph.
    hexes = map.hexes;
    seaGraph.setMap(&map);
    if (withSeaGraph) {
      seaGraph.readSeaNodesFile(fuzz::repoPath(kScenario / "sea_nodes.csv"), map, cities);
      seaGraph.readSeaEdgesFile(fuzz::repoPath(kScenario / "sea_edges.csv"));
    }
    vsk::setLogSink(nullptr);
  }
  ~ScenarioWorld() override {
    // The host is withdrawn before the countries and cities are deleted, so nobody can reach freed
    // objects through it.
    setWorldHost(nullptr);
    for (cCountry* c : countries) delete c;
    for (cCity* c : cities) delete c;
  }
  // The object owns its countries and cities through raw pointers and is registered by address; a
  // copy would delete them a second time.
  ScenarioWorld(const ScenarioWorld&) = delete;
  ScenarioWorld& operator=(const ScenarioWorld&) = delete;

  cMap* getMap() override { return &map; }
  std::vector<cCountry*>& getCountries() override { return countries; }
  cRelations& getRelations() override { return relations; }
  // While useSeaGraph() has a case's graph in `graph`, world code that asks for the sea graph
  // works on that one; otherwise it gets the member, which stays unread unless the constructor was
  // told to load it.
  cSeaGraph* getSeaGraph() override { return graph ? graph : &seaGraph; }

  // The map's hexes as the valid files left them.
  void restoreHexes() { map.hexes = hexes; }

  std::vector<cCountry*> countries;
  cRelations relations;
  cMap map;
  // The snapshot behind restoreHexes(); a case may change map.hexes but must leave this alone.
  std::vector<cHex> hexes;
  std::vector<cCity*> cities;
  cSeaGraph seaGraph;
  cSeaGraph* graph = nullptr;  // the graph under test, when not the valid one
};

// A small map with every layer and two sets of weather chances.
std::string smallMapText() {
  // Every layer must have five rows of six values, matching the size line. At 6 x 5 = 30 hexes the
  // map stays under the limit of 100 in useMap(), so it also takes the trip through the text form.
  return "size 6 5\n"
         "layer terrain\n~~ppff\n~prrsh\n~pmmdd\n~~pphh\n~~~ppp\n"
         "layer controller\n0 0 1 1 2 2\n0 1 1 2 2 2\n0 1 1 3 3 3\n0 0 1 3 3 3\n0 0 0 3 3 3\n"
         "layer river\n0 0 1 2 4 0\n0 8 16 32 0 0\n0 0 0 3 0 0\n0 0 0 0 0 0\n0 0 0 0 0 7\n"
         "layer seanode\n1 2 0 0 0 0\n1 0 0 0 0 0\n2 0 0 0 0 0\n2 3 0 0 0 0\n3 3 3 0 0 0\n"
         "layer fort\n0 0 0 1 0 2\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n"
         "layer rail\n0 0 1 1 1 0\n0 0 1 0 0 0\n0 0 1 0 0 0\n0 0 1 1 1 1\n0 0 0 0 0 0\n"
         "chances c1 10 10 20 0 0 0 0 0 10 30 40 50 60 50 30 0 0 0 0 0 0 10 30 60\n"
         "layer chances\n- - c1 c1 c1 c1\n- c1 c1 c1 c1 c1\n- c1 c1 - - -\n- - c1 c1 c1 c1\n- - - c1 c1 c1\n";
}

// What the game and the map tool do with a map they accepted: the text form
// and back for a small map (the text form refuses some byte values the binary
// file keeps),
// the sea-zone borders, weather and the neighbours of every hex.
void useMap(cMap& map) {
  // The limit goes by the size the reader accepted, so a damaged size field can push the small map
  // past it. The result of reading the text back is ignored: a refusal is allowed here.
  if (map.getWidth() * map.getHeight() <= 100) {
    const std::string text = vsk::mapToText(map);
    cMap again;
    std::string error;
    (void)vsk::mapFromText(text, again, error);
  }
  map.computeSeaZoneBorders();
  map.rollWeather(0);
  for (int row = 0; row < map.getHeight(); ++row)
    for (int col = 0; col < map.getWidth(); ++col) {
      // The sea node id is taken just as the reader accepted it, so the coastal lookup is asked
      // about hexes without a sea node (0) as well as about any damaged value that got through.
      map.getHex(col, row)->updateBorderFlags();
      (void)map.getCoastalHexes(map.getHex(col, row)->seaNodeId);
    }
}

TEST(FuzzWorld, MapFile) {
  const std::vector<fuzz::BinaryField> header = {{264, 2}, {266, 2}, {260, 4}, {4, 1}};
  // True stands for accepted and false for refused. A refusal must come with an error text; an
  // accepted map must pass the invariants before it is put to use.
  auto read = [](const std::string& b) {
    cMap map;
    std::wstring error;
    if (!map.parseMapFile(b, error)) {
      EXPECT_FALSE(error.empty());
      return false;
    }
    expectConsistent(sWorldView{&map});
    useMap(map);
    return true;
  };
  // The binary input is made from the text map: read it, then write it out with
  // serializeMapFile(). If the text no longer parses there is nothing valid to damage, hence the
  // ASSERT.
  cMap small;
  std::string error;
  ASSERT_TRUE(vsk::mapFromText(smallMapText(), small, error)) << error;
  fuzz::Options o;
  o.kind = fuzz::Kind::Binary;
  o.refusalLogs = false;  // the error text is the caller's to log
  o.fields = header;
  o.seed = 201;
  o.mutations = 400;
  o.denseCuts = 300;
  o.maxCuts = 330;
  fuzz::run("map_small", small.serializeMapFile(), o, read);

  // The same options go on to the bundled map, so the kind, the fields and refusalLogs carry over.
  // Only the seed and the amount of work change: 20 mutations instead of 400, and at most 16 cuts
  // instead of 330.
  o.seed = 202;
  o.mutations = 20;
  o.denseCuts = 8;
  o.maxCuts = 16;
  fuzz::run("map_scenario", scenarioFile("map.ksx"), o, read);
}

TEST(FuzzWorld, MapText) {
  fuzz::Options o;
  o.seed = 203;
  o.mutations = 400;
  o.refusalLogs = false;
  fuzz::run("map_text", smallMapText(), o, [](const std::string& b) {
    cMap map;
    std::string error;
    if (!vsk::mapFromText(b, map, error)) {
      EXPECT_FALSE(error.empty());
      return false;
    }
    useMap(map);
    return true;
  });
}

// The countries a file gave, as the game's world while they live.
class CountriesWorld : public cWorldHost {
 public:
  // Registered from construction, so the host is in place while the countries are parsed and
  // questioned. Each case makes its own, and the destructor frees what was read, also when the
  // file was refused.
  CountriesWorld() { setWorldHost(this); }
  ~CountriesWorld() override {
    setWorldHost(nullptr);
    for (cCountry* c : countries) delete c;
  }
  CountriesWorld(const CountriesWorld&) = delete;
  CountriesWorld& operator=(const CountriesWorld&) = delete;
  // There is no map in this world, so whatever runs under it must cope with a null one.
  cMap* getMap() override { return nullptr; }
  std::vector<cCountry*>& getCountries() override { return countries; }
  cRelations& getRelations() override { return relations; }

  std::vector<cCountry*> countries;
  cRelations relations;
};

TEST(FuzzWorld, Countries) {
  fuzz::Options o;
  o.maxCuts = 80;
  o.seed = 204;
  o.mutations = 200;
  o.refusalLogs = false;
  fuzz::run("countries", scenarioFile("countries.csv"), o, [](const std::string& b) {
    CountriesWorld w;
    std::wstring error;
    const bool ok = parseCountries(b, sCountriesFileOptions{}, w.countries, error);
    // The flag and the text must agree both ways: a refusal explains itself, and an accepted file
    // leaves no error behind.
    EXPECT_EQ(ok, error.empty());
    // The table is sized to the countries actually read, before any of them is asked about
    // alliances. After a refusal that can be fewer than the bundled file has, down to none.
    w.relations.reset(static_cast<int>(w.countries.size()));
    std::wstring text;
    // The questions are put to whatever countries the parser left in the list, even after a
    // refusal; the invariants and the saving below apply to accepted files only.
    for (const cCountry* c : w.countries) {
      (void)c->getLocalizedName();
      (void)c->isAlliedWith(1);
      (void)c->isInAnyAlliance();
      (void)c->isInOwnZoneOfInfluence();
      (void)c->getTurnOrderGroup();
      (void)c->getMonthsToNextDoctrineLevel();
      for (int track = 0; track < 7; ++track) (void)c->getTechLevel(track);
      c->getAllianceText(text, true);
      c->getOrientationText(text, false);
      c->getZoneOfInfluenceText(text, false);
    }
    if (ok) {
      expectConsistent(sWorldView{nullptr, &w.countries});
      // What the saver writes of what was accepted loads back as it was.
      const std::string saved = countriesCsvText(w.countries, false);
      // The saved text is compared with a second saving, not with the damaged input, since an
      // accepted file need not be written back byte for byte. EXPECT rather than ASSERT lets the
      // code reach the deletes, and ASSERT would not compile in a lambda that returns bool.
      std::vector<cCountry*> again;
      std::wstring againError;
      EXPECT_TRUE(parseCountries(saved, sCountriesFileOptions{}, again, againError)) << vsk::toUtf8(againError);
      EXPECT_EQ(countriesCsvText(again, false), saved);
      for (cCountry* c : again) delete c;
    }
    return ok;
  });
}

// In a game each country's name also names its rules file: a damaged name
// must not lead the loader out of the folder.
TEST(FuzzWorld, CountriesWithTheirRulesFiles) {
  // The folder holds the global rules and those of one country only, so every other name, damaged
  // or not, asks for a file that is not there.
  fuzz::ScratchFolder dir;
  dir.write("consts.ini", scenarioFile("consts.ini"));
  dir.write("consts_Germany.ini", scenarioFile("consts_Germany.ini"));
  cConsts global;
  {
    vsk::FatalErrorsThrow throws;
    vsk::setLogSink([](std::wstring_view) {});
    global.load(vsk::widePath(dir.path()) + L"/%s", nullptr, cConsts());
    vsk::setLogSink(nullptr);
  }
  sCountriesFileOptions options;
  options.scenarioName = L"Europe1939";
  // The options keep a pointer to `global`, which therefore has to outlive the whole run.
  options.globalRules = &global;
  options.rulesFolder = dir.path();
  fuzz::Options o;
  o.maxCuts = 30;
  o.seed = 213;
  o.mutations = 80;
  o.refusalLogs = false;
  fuzz::run("countries_game", scenarioFile("countries.csv"), o, [&](const std::string& b) {
    std::vector<cCountry*> countries;
    std::wstring error;
    const bool ok = parseCountries(b, options, countries, error);
    EXPECT_EQ(ok, error.empty());
    // Freed whether or not the file was accepted, so countries left by a partial read do not leak.
    for (cCountry* c : countries) delete c;
    return ok;
  });
}

TEST(FuzzWorld, RelationsLossesAndCombatLosses) {
  ScenarioWorld world;
  const int n = static_cast<int>(world.countries.size());
  const std::string relations = scenarioFile("relations.csv");
  const std::string losses = scenarioFile("losses.csv");
  std::string cmp;
  {
    // The valid combat losses come from the game's own writer: a table is read from the valid
    // files, given losses for the pairs (1, 2) and (n, 1), which cover the lowest and the highest
    // country id, and written out.
    cRelations r;
    std::wstring error;
    ASSERT_TRUE(r.parse(relations, losses, nullptr, n, error));
    const int counts[5] = {1000, 20, 30, 40, 50};
    const float factors[5] = {1, 1, 1, 1, 1};
    r.addCombatLossCounts(1, 2, counts, factors);
    r.addCombatLossCounts(n, 1, counts, factors);
    cmp = r.writeCmpLosses();
  }
  // Reads the three files and asks the table what the game asks of it.
  auto read = [&](const std::string& rel, const std::string& loss, const std::string& combat) {
    cRelations r;
    std::wstring error;
    if (!r.parse(rel, loss, &combat, n, error)) {
      EXPECT_FALSE(error.empty());
      return false;
    }
    expectConsistent(sWorldView{nullptr, &world.countries, &r});
    // The shares are computed before getLossShare() is asked for them below.
    r.computeLossShares();
    // Country ids start at 1, so the loop runs to n inclusive. It also asks about a country paired
    // with itself: 1 with 1 for war and counters, n with n for the share.
    for (int a = 1; a <= n; ++a) {
      (void)r.isAtWar(a, 1);
      (void)r.getLossShare(a, n);
      (void)r.getLossCounters(1, a);
    }
    return true;
  };
  fuzz::Options o;
  o.refusalLogs = false;
  o.maxCuts = 60;
  o.seed = 205;
  o.mutations = 150;
  // Each of the three runs damages one file and keeps the other two valid, so a refusal can be
  // laid to the damaged one.
  fuzz::run("relations", relations, o, [&](const std::string& b) { return read(b, losses, cmp); });
  o.seed = 206;
  fuzz::run("losses", losses, o, [&](const std::string& b) { return read(relations, b, cmp); });
  // The combat losses are binary, unlike the two text files before them, so the kind and the
  // fields are set only for this last run.
  o.kind = fuzz::Kind::Binary;
  o.fields = {{0, 4}};
  o.seed = 207;
  o.mutations = 150;
  o.maxCuts = 40;
  fuzz::run("cmplosses", cmp, o, [&](const std::string& b) { return read(relations, losses, b); });
}

TEST(FuzzWorld, Commanders) {
  ScenarioWorld world;
  fuzz::Options o;
  o.seed = 208;
  o.mutations = 250;
  fuzz::run("commanders", scenarioFile("commanders.csv"), o, [&](const std::string& b) {
    std::vector<cCommander*> commanders;
    // A refusal arrives as a fatal error, not as a result, so the lines below run only for an
    // accepted file.
    parseCommanders(b, commanders);
    expectConsistent(sWorldView{nullptr, &world.countries, nullptr, nullptr, &commanders});
    for (const cCommander* c : commanders) {
      (void)c->getBonus(0);
      (void)c->getBonus(2);
    }
    // What the saver writes of what was accepted loads back as it was.
    const std::string saved = commandersCsvText(commanders);
    std::vector<cCommander*> again;
    // Caught here so that a refusal of the saver's own text fails the test; let through, it would
    // pass for a refusal of the damaged input.
    try {
      parseCommanders(saved, again);
      EXPECT_EQ(commandersCsvText(again), saved);
    } catch (const vsk::FatalError& e) {
      ADD_FAILURE() << "the saved commanders were refused: " << vsk::toUtf8(e.message());
    }
    for (cCommander* c : again) delete c;
    for (cCommander* c : commanders) delete c;
    return true;
  });
}

TEST(FuzzWorld, Cities) {
  ScenarioWorld world;
  fuzz::ScratchFolder dir;
  const cCountry& first = *world.countries.front();
  fuzz::Options o;
  o.maxCuts = 80;
  o.seed = 209;
  o.mutations = 200;
  fuzz::run("cities", scenarioFile("cities.csv"), o, [&](const std::string& b) {
    // Read over the cities of the case before, as a second load in a game is.
    vsk::readCitiesFile(dir.write("cities.csv", b), world.map, world.cities);
    expectConsistent(sWorldView{&world.map, &world.countries, nullptr, &world.cities});
    for (const cCity* c : world.cities) {
      // Only the search is exercised: the hex it finds is never read.
      int col, row;
      c->findDeployHex(first, col, row);
      (void)c->getTypeText();
      (void)c->isBesieged();
    }
    return true;
  });
}

TEST(FuzzWorld, Topography) {
  ScenarioWorld world;
  fuzz::ScratchFolder dir;
  // Each country's cities in one group, as a saved game holds them.
  std::string valid = "#Topography of terrain at the beginning of turn:";
  // Every record opens with its own line break, so the text ends without one. A city at 12, 7
  // becomes "City;12;7;" under the country that controls it, and a country without cities still
  // gets its empty group.
  for (const cCountry* c : world.countries) {
    valid += "\r\nCountry;" + std::to_string(c->id) + ";\r\nNew Group;";
    for (const cCity* city : world.cities)
      if (city->getControllerId() == c->id)
        valid += "\r\nCity;" + std::to_string(city->x) + ";" + std::to_string(city->y) + ";";
  }
  fuzz::Options o;
  o.seed = 212;
  o.mutations = 200;
  o.maxCuts = 60;
  o.refusalLogs = false;
  fuzz::run("topography", valid, o, [&](const std::string& b) {
    // A new manager for each case keeps groups read from one damaged file out of the next.
    cStrategicMovesManager moves;
    moves.rebuild();
    dir.write("topography.csv", b);
    moves.readTopographyFile(dir.path());
    // Reading each name follows the city pointers in the groups, so a bad pointer left by the
    // reader is actually used; then the file text is built from the same groups.
    for (const tTopographyList& list : moves.topography)
      for (const sTopographyGroup& g : list)
        for (const cCity* c : g.cities) (void)c->getName().size();
    (void)moves.topographyFileText();
    return true;
  });
}

TEST(FuzzWorld, CitiesDiagram) {
  ScenarioWorld world;
  fuzz::ScratchFolder dir;
  // These pointers stay good for the whole run, since no case here reloads the world's cities.
  const cCity* a = world.cities.front();
  const cCity* b = world.cities.back();
  fuzz::Options o;
  o.seed = 210;
  o.mutations = 120;
  o.maxCuts = 50;
  fuzz::run("cities_diagram", scenarioFile("cities_diagram.csv"), o, [&](const std::string& bytes) {
    cCityGraph graph;
    // The nodes are built from the valid cities first; the damaged diagram is then read into that
    // graph.
    graph.build(world.cities);
    graph.readCitiesDiagramFile(dir.write("cities_diagram.csv", bytes), world.map);
    std::vector<cCity*> path;
    (void)graph.findPath(a, b, a->getControllerId(), path);
    for (int i = 0; i < static_cast<int>(graph.nodes().size()); ++i) (void)graph.hasSeaLinkToFriendlyCity(i, 1);
    return true;
  });
}

// Paths, hops and borders over the graph the case built.
void useSeaGraph(ScenarioWorld& world, cSeaGraph& graph) {
  // From here getSeaGraph() returns the case's graph, so the map calls below see it too if they
  // ask the host. It is a local of the case, so the pointer must be cleared again before
  // returning.
  world.graph = &graph;
  // An empty graph gives n = 0: the paths are then asked between nodes 1 and 0, neither of which
  // exists, and the loops over ids do nothing.
  const int n = static_cast<int>(graph.size());
  std::vector<int> path;
  for (int country : {1, static_cast<int>(world.countries.size())}) {
    (void)graph.findPath(1, n, country, true, path);
    (void)graph.findPath(n, 1, country, false, path);
    // A sample of the ids keeps a case short: 1, 8, 15 and so on here, 1, 12, 23 for the ports
    // below.
    for (int id = 1; id <= n; id += 7) (void)seaHopsToFriendlyPort(graph, id, country, n);
  }
  for (int id = 1; id <= n; id += 11) (void)graph.getSeaZoneOfPort(id);
  world.map.computeSeaZoneBorders();
  world.map.markSeaZone(1, 1, true);
  world.map.clearMarks(~0u, true);
  world.graph = nullptr;
}

TEST(FuzzWorld, SeaNodes) {
  ScenarioWorld world;
  fuzz::ScratchFolder dir;
  const fs::path edges = fuzz::repoPath(kScenario / "sea_edges.csv");
  fuzz::Options o;
  o.seed = 211;
  o.mutations = 200;
  o.maxCuts = 80;
  fuzz::run("sea_nodes", scenarioFile("sea_nodes.csv"), o, [&](const std::string& b) {
    // The world is shared by all cases, so the hexes go back to the snapshot first; otherwise one
    // damaged file's sea nodes could colour the next case.
    world.restoreHexes();
    cSeaGraph graph;
    graph.setMap(&world.map);
    graph.readSeaNodesFile(dir.write("sea_nodes.csv", b), world.map, world.cities);
    // The edges are valid but were made for the undamaged nodes, so they may name nodes that the
    // damaged file lost.
    graph.readSeaEdgesFile(edges);
    expectConsistent(sWorldView{&world.map, &world.countries, nullptr, nullptr, nullptr, &graph});
    useSeaGraph(world, graph);
    return true;
  });
}

TEST(FuzzWorld, SeaEdges) {
  // `graph` is set only inside useSeaGraph(), so while a case reads its files and is checked, the
  // host still offers this world's own graph; it is loaded here to be a complete one.
  ScenarioWorld world(true);
  fuzz::ScratchFolder dir;
  const fs::path nodes = fuzz::repoPath(kScenario / "sea_nodes.csv");
  fuzz::Options o;
  o.seed = 212;
  o.mutations = 150;
  o.maxCuts = 60;
  fuzz::run("sea_edges", scenarioFile("sea_edges.csv"), o, [&](const std::string& b) {
    world.restoreHexes();
    cSeaGraph graph;
    graph.setMap(&world.map);
    graph.readSeaNodesFile(nodes, world.map, world.cities);
    graph.readSeaEdgesFile(dir.write("sea_edges.csv", b));
    expectConsistent(sWorldView{&world.map, &world.countries, nullptr, nullptr, nullptr, &graph});
    useSeaGraph(world, graph);
    return true;
  });
}

// A save folder may hold a folder where a data file belongs: each loader
// ends with a fatal data error (it used to ask for 2^63 bytes).
TEST(FuzzWorld, FolderInPlaceOfAFile) {
  ScenarioWorld world;
  fuzz::ScratchFolder dir;
  const fs::path d = dir.path();
  for (const char* name : {"countries.csv", "relations.csv", "commanders.csv", "map.ksx", "cities.csv",
                           "cities_diagram.csv", "sea_nodes.csv", "sea_edges.csv"})
    fs::create_directories(d / name);
  std::vector<cCountry*> countries;
  std::vector<cCommander*> commanders;
  std::vector<cCity*> cities;
  cRelations relations;
  cCityGraph cityGraph;
  cSeaGraph seaGraph;
  // Each entry pairs a folder name with the loader that must fail on it. The map is the odd one:
  // its constructor does the loading.
  const struct {
    const char* file;
    std::function<void()> load;
  } cases[] = {
      {"countries.csv", [&] { loadCountries(d, sCountriesFileOptions{}, countries); }},
      {"relations.csv", [&] { relations.load(d, 3); }},
      {"commanders.csv", [&] { loadCommanders(d, commanders); }},
      {"map.ksx", [&] { cMap map(d); }},
      {"cities.csv", [&] { vsk::readCitiesFile(d / "cities.csv", world.map, cities); }},
      {"cities_diagram.csv", [&] { cityGraph.readCitiesDiagramFile(d / "cities_diagram.csv", world.map); }},
      {"sea_nodes.csv", [&] { seaGraph.readSeaNodesFile(d / "sea_nodes.csv", world.map, world.cities); }},
      {"sea_edges.csv", [&] { seaGraph.readSeaEdgesFile(d / "sea_edges.csv"); }},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fuzz::runOne(c.file, "", [&](const std::string&) {
                // Reached past load() only when the loader did not fail; the outcome is then not
                // Fatal and the check names the file.
                c.load();
                return true;
              }),
              fuzz::Outcome::Fatal)
        << c.file;
}

}  // namespace
