/*
 * Writes the running game out as a saved-game folder, all of it or nothing. A name is trimmed,
 * checked and turned into a path first; then saveAll stages the whole set through a
 * SaveFolderTransaction, adds what the caller's extra writes, has the staged folder read back, and
 * only then commits it over the old one. The steps take the game from the global gGra, so a game
 * with a map must be loaded. Failures come back as false with failure_ holding the text for the
 * player, and refused_ is set when a refused save was kept aside.
 */
#include "game/save/saver.h"

#include <system_error>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/paths.h"
#include "core/save_folder.h"
#include "core/text.h"
#include "core/textbase.h"
#include "game/ai_thread.h"
#include "game/save/fleet_files.h"
#include "game/gra.h"
#include "game/pbem_data.h"
#include "game/reports.h"
#include "game/save/save_door.h"
#include "game/shown_ships.h"
#include "platform/presentation.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/countries_file.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/strategic_moves.h"

namespace {

// The folder as an absolute path, else (empty, or no absolute path to be had)
// as given.
std::filesystem::path absoluteElseAsGiven(const std::filesystem::path& folder) {
  // An empty path stands for a refused name and has to come back empty: savePBEMGame tells a
  // refusal by it.
  if (folder.empty()) return folder;
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(folder, ec);
  return ec ? folder : full;
}

// Cuts spaces, tabs, carriage returns and line feeds from both ends and leaves those inside: "  My
// game\n" gives "My game", and a text of blanks alone gives an empty string. The result is a copy,
// so it outlives the view passed in.
std::wstring trimmed(std::wstring_view text) {
  const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::wstring(text);
}

// The folder of a save of that kind and name, without touching the disk;
// empty for a refused name.
std::filesystem::path saveFolderPath(const wchar_t* kind, std::wstring_view name, const char* what) {
  // The trimmed text is both what is checked and what becomes the folder, so " Rome " and "Rome"
  // name the same save.
  const std::wstring clean = trimmed(name);
  if (!vsk::checkSafeName(clean, what)) return {};
  return vsk::getMyGamesFolder() / vsk::fsPath(kind) / vsk::fsPath(clean);
}

}  // namespace

bool writeSaveFile(const std::filesystem::path& folder, std::wstring_view fileName, std::string_view bytes) {
  const std::filesystem::path path = folder / vsk::fsPath(fileName);
  vsk::logLine(L"Opening file for writing...");
  vsk::logLine(vsk::shownPath(path));
  if (!vsk::writeWholeFile(path, bytes)) {
    vsk::logLine(L"Error opening file for writing");
    return false;
  }
  // Reached only after all the bytes were written, not merely once the file was opened.
  vsk::logLine(L"File opened OK");
  return true;
}

// Runs after the last file is staged and before the commit, while the old save is still in place.
// Only a refusal by the read-back gives false; a read-back turned off, one that could not be done
// and one that loaded all let the commit go on.
bool cGameSaver::readBackPasses(vsk::SaveFolderTransaction& transaction, const std::filesystem::path& target) {
  if (!readBackEachSave) return true;
  if (beforeReadBack) beforeReadBack(transaction.folder());
  const sSaveReadBack back = readSaveBack(transaction.folder(), target, readBackEvents);
  // Tested before the refusal text, because an unchecked result carries a text too: there it says
  // why no check took place, not that the save is bad.
  if (!back.checked) {
    // A save that could not be read back is kept: nothing says it is bad.
    vsk::logFormat("WARNING: the save in %s was not read back (%s); it is kept unchecked", vsk::shownPath(target),
                   back.refusal);
    return true;
  }
  if (back.refusal.empty()) {
    vsk::logFormat("The save was read back in %.2f s", back.seconds);
    return true;
  }
  // The refusal names the files where they will be kept.
  const std::wstring staged = vsk::shownPath(transaction.folder());
  const std::wstring kept = vsk::shownPath(transaction.refusedFolder());
  std::wstring refusal = back.refusal;
  // The search goes on behind the inserted path, so a kept path that itself contains the staged
  // one is not replaced again without end. With a match at 5 and a kept path of 14 characters, the
  // next search starts at 19.
  for (std::size_t at = refusal.find(staged); at != std::wstring::npos; at = refusal.find(staged, at + kept.size()))
    refusal.replace(at, staged.size(), kept);
  std::wstring why = refusal;
  if (why.starts_with(L"ERROR: ")) why.erase(0, 7);
  refused_ = transaction.keepAside(vsk::toUtf8(refusal));
  // An empty refused_ means there is no kept folder to point to, so the message then gives the
  // reason alone.
  failure_ = refused_.empty() ? vsk::format(textBase().getText("save_refused_%s"), why)
                              : vsk::format(textBase().getText("save_refused_%s_kept_in_%s"), why,
                                            vsk::shownPath(refused_));
  vsk::logFormat("ERROR: the save in %s was refused when read back, and the last save stays: %s", vsk::shownPath(target),
                 refusal);
  return false;
}

std::wstring cGameSaver::failureLine() const { return failure_.empty() ? std::wstring() : L"\n" + failure_; }

bool cGameSaver::saveAll(const std::filesystem::path& target,
                         const std::function<bool(const std::filesystem::path&)>& extra) {
  // Both results of the save before are dropped first, so that failure() and refusedSave() speak
  // of this one only.
  failure_.clear();
  refused_.clear();
  cGra* g = gGra;
  if (!g || !g->map) {
    failure_ = textBase().getText("save_no_game");
    return false;
  }
  // Every file goes into a fresh folder beside the old save, which is
  // replaced only once the whole set is written and flushed.
  vsk::SaveFolderTransaction transaction(target, faultHook);
  if (!transaction.ok()) {
    failure_ = transaction.failure();
    vsk::logFormat("ERROR: the game could not be saved in %s", vsk::shownPath(target));
    return false;
  }
  const std::filesystem::path& folder = transaction.folder();
  const auto file = [&](const wchar_t* name, const std::string& bytes) { return writeSaveFile(folder, name, bytes); };
  // Writes the country table first, then the rules of each country. Only kFailed ends the step;
  // any other outcome of saveCountryFile lets the loop go on.
  const auto countriesStep = [&] {
    if (!file(L"countries.csv", countriesCsvText(g->countries, g->pbemGame))) return false;
    // A country's own rules that cannot be written would be lost: the save fails.
    for (cCountry* c : g->countries)
      if (c->rules.saveCountryFile(vsk::widePath(folder), &c->name, g->rules) == cConsts::FileWrite::kFailed) {
        // The file is named under the target, the folder the player knows, although the write went
        // into the staged one.
        vsk::logFormat("ERROR: the rules of %s could not be written to %s", c->name,
                                 vsk::shownPath(target / vsk::fsPath(L"consts_" + c->name + L".ini")));
        return false;
      }
    return true;
  };
  const auto cmpLosses = [&] {
    vsk::logLine(L"Opening file \"cmplosses.dat\" for writing...");
    const std::string block = g->relations.writeCmpLosses();
    // An empty block means there is nothing to write, which counts as success and makes no file.
    return block.empty() || file(L"cmplosses.dat", block);
  };
  const auto autoEvents = [&] {
    // A game without an events owner passes this step without a file.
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
      [&] { return file(L"war_notices.csv", g->warNotices.fileText()); },
      [&] { return file(L"lost_countries.csv", g->lostCountries.fileText()); },
      [&] {
        const auto memory = computerPlayerHooks().memoryText;
        // The hook is a function that may be unset; without it there is no memory to save and the
        // step succeeds.
        return !memory || file(L"ai_memory.csv", memory(*g));
      },
  };
  // The common way out for a failed write or commit. The transaction's own message is preferred,
  // as it is the more exact one; the general text naming the target is used only when the
  // transaction has none.
  const auto failed = [&] {
    failure_ = !transaction.failure().empty()
                   ? transaction.failure()
                   : vsk::format(textBase().getText("save_failed_in_%s"), vsk::shownPath(target));
    vsk::logFormat("ERROR: the game could not be saved in %s; the folder is as it was",
                             vsk::shownPath(target));
    return false;
  };
  // The order of the list is the order of writing, and no step after the first failed one is run.
  for (const auto& step : steps)
    if (!step()) return failed();
  // Comes before the read-back and the commit, so what the caller adds is checked and replaced
  // together with the set.
  if (extra && !extra(folder)) return failed();
  // Returns directly instead of through failed(), which would overwrite the refusal already put
  // into failure_.
  if (!readBackPasses(transaction, target)) return false;
  if (!transaction.commit()) return failed();
  vsk::logFormat("The game was saved in %s", vsk::shownPath(target));
  return true;
}

bool cGameSaver::saveGame(std::wstring_view name, bool silent) {
  // Cleared here as well as in saveAll, since a refused name returns before saveAll is reached.
  failure_.clear();
  const std::filesystem::path folder = saveFolderPath(L"Saves", name, "save name");
  if (folder.empty()) {
    failure_ = vsk::format(textBase().getText("save_name_refused_%s"), vsk::escapedText(trimmed(name)));
    return false;
  }
  if (!saveAll(folder)) return false;
  // Silent holds back the success dialog only; a failure is still left in failure_ for the caller
  // to show.
  if (!silent)
    vsk::presentation().showTextDialog(vsk::format(textBase().getText("save_game_successfull"), name), L"Save game",
                                       684);
  return true;
}

std::filesystem::path cGameSaver::pbemGameFolder(std::wstring_view gameName) {
  return absoluteElseAsGiven(saveFolderPath(L"PBEM Saves", gameName, "PBEM game name"));
}

std::filesystem::path cGameSaver::pbemTurnFolder(const cGra& game) {
  // A PBEM game loaded from a folder ends its turns in that folder, never in
  // one named by text that came with the folder.
  if (!game.pbemSaveFolder.empty()) return absoluteElseAsGiven(game.pbemSaveFolder);
  return pbemGameFolder(game.pbemGameName);
}

bool cGameSaver::savePBEMGame() {
  failure_.clear();
  const cGra* g = gGra;
  const std::filesystem::path folder = g ? pbemTurnFolder(*g) : std::filesystem::path();
  if (folder.empty()) {
    // With a game running, an empty folder can only come from a refused pbemGameName, because a
    // set pbemSaveFolder always gives a path. The name is escaped before it is shown.
    failure_ = g ? vsk::format(textBase().getText("pbem_game_name_refused_%s"), vsk::escapedText(g->pbemGameName))
                 : std::wstring(textBase().getText("save_no_game"));
    return false;
  }
  vsk::logFormat("Saving PBEM game in %s", vsk::shownPath(folder));
  // The chat travels with the save to the other player.
  return saveAll(folder, [](const std::filesystem::path& staged) {
    // The chat goes into the staged folder and so shares the fate of the save: if it cannot be
    // written, the whole save fails. Without PBEM data there is nothing to add and the save goes
    // on.
    const sPBEMGameData* data = vsk::presentation().pbemGameData();
    return !data || data->saveChat(staged);
  });
}

// Leaves failure_ alone, so failure() still tells of the last save, and reports trouble by a
// warning box only.
void cGameSaver::recordPlayedTurn(int pbemPlayerId, std::wstring_view gameName) {
  // A "repo.dat" that cannot be written costs the record, not the game.
  if (!writeRepoRecord(pbemPlayerId, gameName))
    vsk::presentation().warningBox(textBase().getText("pbem_repo_error_title"),
                                   textBase().getText("pbem_repo_error"));
}

bool cGameSaver::saveExists(std::wstring_view name) {
  const std::filesystem::path folder = saveFolderPath(L"Saves", name, "save name");
  std::error_code ec;
  // The link itself is looked at, not what it points to, so a dangling link under that name counts
  // as an existing save. An error of the look-up goes into ec instead of being thrown.
  return !folder.empty() && std::filesystem::exists(std::filesystem::symlink_status(folder, ec));
}
