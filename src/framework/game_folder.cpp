/*
 * Picks the folder that holds the game's data and makes it the working folder, so that relative
 * data paths resolve there. enterGameFolder gathers the real paths, findGameFolder chooses among
 * them, and the GameFolder it fills then feeds the two message builders. A failed search or a
 * failed change of folder comes back as kNone, not as an exception.
 */
#include "framework/game_folder.h"

#include <cstdlib>
#include <system_error>

#include "core/paths.h"
#include "core/program_folder.h"

namespace vsk {
namespace {

// The empty check matters: an empty path joined with "data" would be the relative "data" and test
// the working folder instead. A link to a folder counts, and a lookup error counts as no data.
bool holdsData(const std::filesystem::path& folder) {
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_directory(folder / "data", ec);
}

// A folder as the log shows it: absolute, without "." or "..", links resolved
// where the folder exists.
std::filesystem::path shown(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(folder, ec);
  // This fallback works on the text alone, so links stay unresolved.
  if (ec) p = std::filesystem::absolute(folder, ec).lexically_normal();
  return p;
}

}  // namespace

GameFolder findGameFolder(const std::filesystem::path& working, const std::filesystem::path& program,
                          const std::filesystem::path& installed) {
  GameFolder found;
  if (!program.empty()) {
    found.tried.push_back(program / "data");
    if (holdsData(program)) {
      // The working folder is asked only once the program's folder has data; its own "data" alone
      // does not win over the installed location.
      const bool inWorking = holdsData(working);
      found.source = inWorking ? GameFolder::Source::kWorkingFolder : GameFolder::Source::kBesideProgram;
      found.folder = inWorking ? working : program;
      return found;
    }
    // With program "/usr/games" and installed "../share/games/voskara" this is
    // "/usr/games/../share/games/voskara"; shown() tidies it for messages.
    const std::filesystem::path there = program / installed;
    found.tried.push_back(there / "data");
    if (!installed.empty() && holdsData(there)) {
      found.source = GameFolder::Source::kInstalled;
      found.folder = there;
      return found;
    }
  } else {
    // Without the program's folder only the working folder can hold the data.
    found.tried.push_back(working / "data");
    if (holdsData(working)) {
      found.source = GameFolder::Source::kWorkingFolder;
      found.folder = working;
    }
  }
  return found;
}

std::wstring gameFolderLogLine(const GameFolder& found) {
  const wchar_t* how = L"";
  switch (found.source) {
    case GameFolder::Source::kWorkingFolder: how = L"the working folder"; break;
    case GameFolder::Source::kBesideProgram: how = L"beside the program"; break;
    case GameFolder::Source::kInstalled: how = L"installed with the program"; break;
    case GameFolder::Source::kNone: return gameFolderMissingMessage(found);
  }
  // "data" is joined after shown(), so a linked data folder appears under the game folder, not as
  // the link's target.
  return L"Game data: " + shownPath(shown(found.folder) / "data") + L" (" + how + L")";
}

std::wstring gameFolderMissingMessage(const GameFolder& found) {
  std::wstring text = L"ERROR: the game's data folder is missing; looked for";
  for (size_t i = 0; i < found.tried.size(); ++i)
    text += (i == 0 ? L" " : L", ") + shownPath(shown(found.tried[i]));
  if (found.tried.empty()) text += L" nothing (the program's folder is unknown)";
  return text + L" (reinstall the game)";
}

GameFolder enterGameFolder(const std::filesystem::path& installed) {
  std::error_code ec;
  const std::filesystem::path working = std::filesystem::current_path(ec);
  GameFolder found = findGameFolder(working, programFolder(), installed);
  if (found.source == GameFolder::Source::kBesideProgram || found.source == GameFolder::Source::kInstalled) {
    for (const char* name : {"VSK_SCREENSHOT", "VSK_UI_DUMP", "VSK_START_SAVE", "VSK_ROUND_TIMES"}) {
      const char* value = std::getenv(name);
      // An empty value counts as unset. From "/home/u", "shot.png" becomes "/home/u/shot.png".
      if (!value || !*value || std::filesystem::path(value).is_absolute()) continue;
      const std::string absolute = (working / value).string();
      setenv(name, absolute.c_str(), 1);
    }
    std::filesystem::current_path(found.folder, ec);
    if (ec) {
      // The folder that held the data a moment ago cannot be entered.
      found.tried.push_back(found.folder / "data");
      found.source = GameFolder::Source::kNone;
      // Keeps the rule that kNone goes with an empty folder.
      found.folder.clear();
    }
  }
  return found;
}

}  // namespace vsk
