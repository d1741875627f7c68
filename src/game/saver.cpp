#include "game/saver.h"

#include <system_error>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/paths.h"
#include "core/textbase.h"
#include "game/ai_thread.h"
#include "game/fleet_files.h"
#include "game/gra.h"
#include "game/pbem_data.h"
#include "game/reports.h"
#include "game/shown_ships.h"
#include "platform/presentation.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/countries_file.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/strategic_moves.h"

namespace {

std::wstring trimmed(std::wstring_view text) {
  const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::wstring(text);
}

// The folder of a save of that kind and name, without touching the disk;
// empty for a refused name.
std::filesystem::path saveFolderPath(const wchar_t* kind, std::wstring_view name, const char* what) {
  const std::wstring clean = trimmed(name);
  if (!vsk::checkSafeName(clean, what)) return {};
  return vsk::getMyGamesFolder() / vsk::fsPath(kind) / vsk::fsPath(clean);
}

// base/<kind>/<name> with the name checked and the folders made; empty when
// the name is refused, the name is a link or a folder cannot be made.
std::filesystem::path saveFolder(const wchar_t* kind, std::wstring_view name, const char* what, bool create) {
  const std::filesystem::path folder = saveFolderPath(kind, name, what);
  if (folder.empty()) return {};
  std::error_code ec;
  std::filesystem::create_directories(folder.parent_path(), ec);
  // A link under the save's name (unpacked with a folder from someone else)
  // would take the save, and the removal of its rules files, elsewhere.
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(folder, ec))) {
    vsk::logLine(vsk::format("ERROR: %s is a link; the game saves only into a folder of its own",
                             vsk::widePath(folder)));
    return {};
  }
  if (create && !std::filesystem::is_directory(folder, ec)) {
    std::filesystem::create_directory(folder, ec);
    if (ec) {
      vsk::logLine(vsk::format("ERROR: cannot create the folder %s", vsk::widePath(folder)));
      return {};
    }
  }
  return folder;
}

}  // namespace

bool writeSaveFile(const std::filesystem::path& folder, std::wstring_view fileName, std::string_view bytes) {
  const std::filesystem::path path = folder / vsk::fsPath(fileName);
  vsk::logLine(L"Opening file for writing...");
  vsk::logLine(vsk::widePath(path));
  if (!vsk::writeWholeFile(path, bytes)) {
    vsk::logLine(L"Error opening file for writing");
    return false;
  }
  vsk::logLine(L"File opened OK");
  return true;
}

bool cGameSaver::saveAll(const std::filesystem::path& folder) {
  cGra* g = gGra;
  if (!g || !g->map) return false;
  const auto file = [&](const wchar_t* name, const std::string& bytes) { return writeSaveFile(folder, name, bytes); };
  const auto countriesStep = [&] {
    if (!file(L"countries.csv", countriesCsvText(g->countries, g->pbemGame))) return false;
    // A country's own rules that cannot be written would be lost: the save fails.
    for (cCountry* c : g->countries)
      if (c->rules.saveCountryFile(vsk::widePath(folder), &c->name, g->rules) == cConsts::FileWrite::kFailed) {
        vsk::logLine(vsk::format("ERROR: the rules of %s could not be written to %s", c->name,
                                 vsk::widePath(folder / vsk::fsPath(L"consts_" + c->name + L".ini"))));
        return false;
      }
    return true;
  };
  const auto cmpLosses = [&] {
    vsk::logLine(L"Opening file \"cmplosses.dat\" for writing...");
    const std::string block = g->relations.writeCmpLosses();
    return block.empty() || file(L"cmplosses.dat", block);
  };
  const auto autoEvents = [&] {
    return !g->eventsOwner || file(L"auto_events.csv", g->eventsOwner->autoEventsFileText());
  };
  const auto mapStep = [&] {
    if (g->map->save(folder)) return true;
    vsk::logLine(L"Error opening file for writing");
    return false;
  };
  const auto topography = [&] { return !g->strategicMoves || g->strategicMoves->writeTopographyFile(folder); };

  // The save set, in order; the first file that cannot be written ends it.
  const std::vector<std::function<bool()>> steps = {
      [&] { return writePlayerDefinedPlaces(folder); },
      [&] { return writeAIData(folder); },
      [&] { return writeAirUnits(folder); },
      [&] { return file(L"cities.csv", vsk::citiesFileText(g->cities)); },
      [&] { return file(L"sea_nodes.csv", g->seaGraph.seaNodesFileText()); },
      [&] { return writeCitiesSupplyInfo(folder); },
      [&] { return writeCitiesConvoyInfo(folder); },
      [&] { return file(L"cities_diagram.csv", g->cityGraph.citiesDiagramFileText()); },
      [&] { return file(L"commanders.csv", commandersCsvText(g->commanders)); },
      [&] { return writeConvoys(vsk::widePath(folder)); },
      countriesStep,
      [&] { return writeFlags(folder); },
      [&] { return file(L"fleets.csv", fleetsCsvText(g->fleets)); },
      [&] { return writeLandUnits(folder); },
      [&] { return file(L"losses.csv", g->relations.lossesCsvText(g->countries)); },
      mapStep,
      [&] { return writeInfoIni(folder); },
      [&] { return writeNavalUnits(folder); },
      [&] { return file(L"relations.csv", g->relations.relationsCsvText(g->countries)); },
      topography,
      [&] { return writeUnitNames(folder); },
      [&] { return writeAirshipAttacks(folder); },
      [&] { return writeTemporaryVisible(folder); },
      [&] { return writeFOW(folder); },
      cmpLosses,
      [&] { return file(L"reports.dat", g->reports->serialize()); },
      autoEvents,
      [&] { return file(L"convoy_passages.csv", g->seaGraph.convoyPassagesFileText()); },
      [&] { return file(L"shown_ships.csv", shownShipsFileText(*g)); },
      [&] {
        const auto memory = computerPlayerHooks().memoryText;
        return !memory || file(L"ai_memory.csv", memory(*g));
      },
  };
  for (const auto& step : steps)
    if (!step()) {
      vsk::logLine(vsk::format("ERROR: the game could not be saved in %s", vsk::widePath(folder)));
      return false;
    }
  return true;
}

bool cGameSaver::saveGame(std::wstring_view name, bool silent) {
  const std::filesystem::path folder = saveFolder(L"Saves", name, "save name", false);
  if (folder.empty()) return false;
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) {
    deleteIniFiles(folder);
  } else {
    std::filesystem::create_directory(folder, ec);
    if (ec) {
      vsk::logLine(vsk::format("ERROR: cannot create the folder %s", vsk::widePath(folder)));
      return false;
    }
  }
  if (!saveAll(folder)) return false;
  if (!silent)
    vsk::presentation().showTextDialog(vsk::format(textBase().getText("save_game_successfull"), name), L"Save game",
                                       684);
  return true;
}

std::filesystem::path cGameSaver::pbemGameFolder(std::wstring_view gameName) {
  const std::filesystem::path folder = saveFolderPath(L"PBEM Saves", gameName, "PBEM game name");
  std::error_code ec;
  const std::filesystem::path full = folder.empty() ? folder : std::filesystem::absolute(folder, ec);
  return ec ? folder : full;
}

bool cGameSaver::savePBEMGame(std::wstring_view gameName) {
  // A PBEM game loaded from its folder saves back into that folder, never
  // into one named by text that came with the folder.
  const cGra* g = gGra;
  const std::filesystem::path folder = g && !g->pbemSaveFolder.empty()
                                           ? g->pbemSaveFolder
                                           : saveFolder(L"PBEM Saves", gameName, "PBEM game name", true);
  if (folder.empty()) return false;
  // The loaded folder may have been replaced by a link since the load.
  std::error_code ec;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(folder, ec))) {
    vsk::logLine(vsk::format("ERROR: %s is a link; the game saves only into a folder of its own",
                             vsk::widePath(folder)));
    return false;
  }
  // Stale rule files of an earlier turn would bring back a reverted rule.
  deleteIniFiles(folder);
  vsk::logLine(vsk::format("Saving PBEM game in %s", vsk::widePath(folder)));
  if (!saveAll(folder)) return false;
  // The chat travels with the save to the other player.
  if (const sPBEMGameData* data = vsk::presentation().pbemGameData()) return data->saveChat(folder);
  return true;
}

void cGameSaver::recordPlayedTurn(int pbemPlayerId, std::wstring_view gameName) {
  // A "repo.dat" that cannot be written costs the record, not the game.
  if (!writeRepoRecord(pbemPlayerId, gameName))
    vsk::presentation().warningBox(textBase().getText("pbem_repo_error_title"),
                                   textBase().getText("pbem_repo_error"));
}

bool cGameSaver::saveExists(std::wstring_view name) {
  const std::filesystem::path folder = saveFolder(L"Saves", name, "save name", false);
  std::error_code ec;
  return !folder.empty() && std::filesystem::exists(folder, ec);
}

int cGameSaver::deleteIniFiles(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return ec.value();
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) return ec.value();
    const std::filesystem::path& path = it->path();
    const std::string name = path.filename().string();
    if (name.empty() || name.front() == '.' || path.extension() != ".ini") continue;
    // A link is removed itself, never followed; directories stay.
    const auto status = it->symlink_status(ec);
    if (ec) return ec.value();
    if (std::filesystem::is_directory(status)) continue;
    std::filesystem::remove(path, ec);
    if (ec) return ec.value();
  }
  return 0;
}
