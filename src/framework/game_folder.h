#pragma once
// The game folder: the folder the game runs in, which holds its read-only
// files ("data" and the built text base "lang_ENG.db"); every data path of
// the game is relative to it. The program looks for it
//   1. beside itself, as a build tree keeps it: when the program's folder
//      holds "data", the working folder is used when it holds "data" as well
//      (`make run`, the test runs and the window runs each start the program
//      in a folder of their own that links the data), else the program's own;
//   2. at the installed location, named relative to the program's folder so
//      that an installed tree can be moved as a whole
//      ("../share/games/voskara" beside "games/voskara").
// The user's own files never go there: they are in the user folder
// (core/paths.h), which the working folder only replaces when a setting asks
// for it and the folder is writable (framework/settings.h).
#include <filesystem>
#include <string>
#include <vector>

namespace vsk {

struct GameFolder {
  enum class Source { kNone, kWorkingFolder, kBesideProgram, kInstalled };
  Source source = Source::kNone;
  std::filesystem::path folder;              // the folder to run in; empty with kNone
  std::vector<std::filesystem::path> tried;  // the data folders looked for, in order
};

// Where the game folder is, by the rules above: `working` is the working
// folder, `program` the program's folder (empty: unknown), `installed` the
// installed game folder relative to `program`.
GameFolder findGameFolder(const std::filesystem::path& working, const std::filesystem::path& program,
                          const std::filesystem::path& installed);

// The log line that says which folder the game uses, and the fatal message
// that names the folders tried when none holds the data.
std::wstring gameFolderLogLine(const GameFolder& found);
std::wstring gameFolderMissingMessage(const GameFolder& found);

// The program's start: finds the game folder for the running program and
// makes it the working folder. Before it changes the working folder, the
// developer hooks' file names (VSK_SCREENSHOT, VSK_UI_DUMP, VSK_START_SAVE)
// that are relative are made absolute, so that they keep naming files of
// the folder the program was started in. Call it first in main(), before
// any thread starts.
GameFolder enterGameFolder(const std::filesystem::path& installed);

}  // namespace vsk
