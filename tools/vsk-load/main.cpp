// vsk-load: loads a scenario or a saved game as the game does, without a
// window, and prints its date, turn, turns left, the counts of every unit
// list and pool and the next free IDs.
//
//   vsk-load <folder> [--mode N] [--save <dir>] [-v]
//
// Mode 0 (a new game from a scenario, the default) to 7 (a saved quick
// game). With --save the loaded game is written into <dir> as a save. The
// tool runs in the game's working folder: the rules, sea edges and events of
// the scenario named by the folder's Info.ini come from data/scenarios there.
// As the game does at its start, it first mends what an interrupted save
// left (in the user's save folders and beside the folder it loads). Exit
// code 0, 1 for a fatal data error or a failed save (the reason on standard
// error), 2 for a usage error.
#include <cstdio>
#include <filesystem>
#include <string>

#include "ai/country_ai.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/save_folder.h"
#include "core/services.h"
#include "core/text.h"
#include "events/events.h"
#include "game/gra.h"
#include "game/save/save_door.h"
#include "game/save/saver.h"
#include "units/fleet.h"

namespace {

bool g_verbose = false;

void sink(std::wstring_view line) {
  if (g_verbose) std::fprintf(stderr, "%s\n", vsk::toUtf8(line).c_str());
}

int usage() {
  std::fprintf(stderr, "usage: vsk-load <folder> [--mode N] [--save <dir>] [-v]\n");
  return 2;
}

void print(const std::wstring& line) { std::printf("%s\n", vsk::toUtf8(line).c_str()); }

}  // namespace

int main(int argc, char** argv) {
  // A save of this program is read back by this program (game/save/save_door.h).
  if (auto code = runSaveReadBackIfAsked(argc, argv, {&installEvents, &installComputerPlayers})) return *code;
  std::string folder, saveTo;
  int mode = load_mode::kNewGame;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--mode" && i + 1 < argc) {
      if (!vsk::parseInt(argv[++i], mode) || mode < 0 || mode > 7 || mode == 2) return usage();
    } else if (a == "--save" && i + 1 < argc) {
      saveTo = argv[++i];
    } else if (a == "-v") {
      g_verbose = true;
    } else if (!a.empty() && a[0] != '-' && folder.empty()) {
      folder = a;
    } else {
      return usage();
    }
  }
  if (folder.empty()) return usage();
  vsk::startToolServices(&sink);

  for (const char* kind : {"Saves", "PBEM Saves"})
    vsk::recoverSaveFolders(vsk::getMyGamesFolder() / kind, vsk::UnmarkedLeftovers::kLogged);
  {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(folder), ec).lexically_normal();
    if (!ec && full.has_parent_path()) {
      const std::filesystem::path own = full.filename().empty() ? full.parent_path() : full;
      vsk::recoverSaveFolders(own.parent_path(), vsk::UnmarkedLeftovers::kLogged);
    }
  }

  sLoadRequest request;
  request.folder = std::filesystem::path(folder);
  request.mode = mode;
  installComputerPlayers();
  cGra* game = loadGame(request, &installEvents);

  const cGameDate& d = game->date;
  print(vsk::format("Date: impulse %i, %i/%i", d.impulse(), d.month(), d.year()));
  print(vsk::format("Turn: %i, turns left: %i", game->turnCounter, game->turnsLeft));
  print(vsk::format("Countries: %i, cities: %i, commanders: %i", static_cast<int>(game->countries.size()),
                    static_cast<int>(game->cities.size()), static_cast<int>(game->commanders.size())));
  print(vsk::format("Land units: %i on the map, %i on cargo ships, %i on amphibious ships",
                    static_cast<int>(game->landUnits.size()), static_cast<int>(game->landUnitsOnCargoShips.size()),
                    static_cast<int>(game->landUnitsOnAmphibiousShips.size())));
  print(vsk::format("Air units: %i, naval units: %i, fleets: %i", static_cast<int>(game->airUnits.size()),
                    static_cast<int>(game->navalUnits.size()), static_cast<int>(game->fleets.size())));
  print(vsk::format("Reserve pool: %i land and air, %i naval", static_cast<int>(game->reservePool.size()),
                    static_cast<int>(game->navalReservePool.size())));
  print(vsk::format("Next IDs: land %i, air %i, naval %i, fleet %i, convoy %i", game->landUnitIdCounter,
                    game->airUnitIdCounter, game->navalUnitIdCounter, game->fleetIdCounter, game->convoyIdCounter));
  int code = 0;
  if (!saveTo.empty()) {
    // The save's transaction makes the folder, so a kill leaves none empty.
    if (!game->saver->saveAll(std::filesystem::path(saveTo))) {
      std::fprintf(stderr, "vsk-load: could not save into %s: %s\n",
                   vsk::toUtf8(vsk::shownPath(std::filesystem::path(saveTo))).c_str(),
                   vsk::toUtf8(vsk::escapedText(game->saver->failure())).c_str());
      code = 1;
    } else {
      print(vsk::format("Saved into %s", vsk::shownPath(std::filesystem::path(saveTo))));
    }
  }
  delete game;
  return code;
}
