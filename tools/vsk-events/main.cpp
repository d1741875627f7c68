// vsk-events: developer checks of a scenario's scripted events.
//
//   vsk-events check <scenario folder> [-v]
//     Loads "event_files.txt" of the folder and every event file it lists,
//     validates them and builds the events as the game does, and prints
//     "<n> events in <m> files, highest ID <k>". Exit code 0 when all is
//     well, 1 with the log's reason otherwise (-v prints the whole log). An
//     effect's parameter outside the range of the saved field it sets, a
//     name longer than its record keeps, and a parameter that names no
//     country, hex, city, port or sea node of the scenario (the map, the
//     cities and the sea nodes are read where the folder has them) are
//     refused, each named by its file, event and line.
//   vsk-events export <scenario folder>
//     The same load, then a description file next to each listed XML file.
//
// The folder is data/scenarios/<name> below the game's working folder; event
// files are named relative to that working folder, so the tool runs there.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/text.h"
#include "events/events.h"
#include "game/gra.h"
#include "world/city.h"
#include "world/country/countries_file.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace {

bool g_verbose = false;
std::vector<std::wstring> g_lines;

// A refused events file (too deeply nested, no XML) is an error of the
// scenario: said as it comes, with or without -v.
bool isError(std::wstring_view line) { return line.starts_with(L"ERROR") || line.starts_with(L"XML error"); }

void sink(std::wstring_view line) {
  g_lines.emplace_back(line);
  if (g_verbose || isError(line)) std::fprintf(stderr, "%s\n", vsk::toUtf8(line).c_str());
}

int usage() {
  std::fprintf(stderr, "usage: vsk-events check|export <scenario folder> [-v]\n");
  return 2;
}

// The map, its cities and its sea nodes, where the folder has them: what the
// effects name on them is checked against them.
void loadWorld(cGra& game, const std::filesystem::path& folder) {
  if (!std::filesystem::exists(folder / "map.ksx")) return;
  game.setMap(new cMap(folder));
  if (!std::filesystem::exists(folder / "cities.csv")) return;
  vsk::readCitiesFile(folder / "cities.csv", *game.map, game.cities);
  if (!std::filesystem::exists(folder / "sea_nodes.csv")) return;
  game.seaGraph.setMap(game.map);
  game.seaGraph.readSeaNodesFile(folder / "sea_nodes.csv", *game.map, game.cities);
}

int run(const std::string& command, std::filesystem::path folder) {
  folder = std::filesystem::absolute(folder).lexically_normal();
  if (folder.filename().empty()) folder = folder.parent_path();
  const std::filesystem::path root = folder.parent_path().parent_path().parent_path();
  if (folder.parent_path().filename() != "scenarios" || folder.parent_path().parent_path().filename() != "data") {
    std::fprintf(stderr, "%s is not a folder data/scenarios/<name>\n", folder.string().c_str());
    return 2;
  }
  std::error_code ec;
  std::filesystem::current_path(root, ec);
  if (ec) {
    std::fprintf(stderr, "cannot enter %s\n", root.string().c_str());
    return 1;
  }
  const std::string scenario = folder.filename().string();
  vsk::FatalErrorsThrow fatal;
  try {
    cGra game;
    sCountriesFileOptions options;
    options.scenarioName = vsk::fromUtf8(scenario);
    loadCountries(folder, options, game.countries);
    loadWorld(game, folder);
    installEvents(game);
    game.events->loadScenarioEvents(scenario);
    if (command == "export") game.events->exportEventDescriptions();
    // A value the game would have to hold at its field's end (and say so in
    // every game that meets it) is the scenario's fault.
    const std::vector<std::wstring>& faults = game.events->getParamRangeFaults();
    const std::vector<std::wstring> references = game.events->referenceFaults(game);
    if (command == "check" && (!faults.empty() || !references.empty())) {
      for (const std::wstring& fault : faults) std::fprintf(stderr, "ERROR: %s\n", vsk::toUtf8(fault).c_str());
      for (const std::wstring& fault : references) std::fprintf(stderr, "ERROR: %s\n", vsk::toUtf8(fault).c_str());
      if (!faults.empty()) std::fprintf(stderr, "%zu effect parameters outside their fields' ranges\n", faults.size());
      if (!references.empty())
        std::fprintf(stderr, "%zu effect parameters that name nothing\n", references.size());
      return 1;
    }
    std::printf("%zu events in %d files, highest ID %d\n", game.events->getEvents().size(),
                game.events->getDocumentCount(), game.events->getHighestId());
    return 0;
  } catch (const vsk::FatalError& e) {
    // The reason is the log's last lines before the fatal message.
    const std::size_t from = g_lines.size() > 6 ? g_lines.size() - 6 : 0;
    if (!g_verbose)
      for (std::size_t i = from; i < g_lines.size(); ++i)
        if (!isError(g_lines[i])) std::fprintf(stderr, "%s\n", vsk::toUtf8(g_lines[i]).c_str());
    std::fprintf(stderr, "%s\n", vsk::toUtf8(e.message()).c_str());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string command = argv[1];
  if (command != "check" && command != "export") return usage();
  for (int i = 3; i < argc; ++i)
    if (std::string(argv[i]) == "-v") g_verbose = true;
  vsk::startCoreServices();
  vsk::setLogSink(&sink);
  const int code = run(command, argv[2]);
  vsk::setLogSink(nullptr);
  return code;
}
