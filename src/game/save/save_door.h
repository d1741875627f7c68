#pragma once
// The door of every save: before a new save replaces the last one, the
// game's own loader reads it back whole, as a player's load would, so that
// the game never keeps a save it cannot load.
//
// The read-back runs in a fresh process: the running program's own file
// (/proc/self/exe) started again in its read-back mode, never a copy of the
// running process, which would inherit whatever lock another thread held at
// that moment. It keeps the working folder (the rules and data) and the
// environment (the user folder) of the game, gets the staged folder as an
// absolute path on its command line, holds no file of the game but the pipe
// it reports on, writes no log, opens no window and ends with the game. Every
// program that can save therefore starts with runSaveReadBackIfAsked; a
// program that has not called it cannot read a save back, and its saves are
// kept unchecked (logged). Linux only, as the game.
#include <filesystem>
#include <optional>
#include <string>

class cGra;

struct sSaveReadBack {
  // Whether the loader said anything: false when it could not be started or
  // did not end within kReadBackSeconds (the save is then not checked).
  bool checked = false;
  // Empty when the save loads; else why it does not, the loader's own
  // message ("ERROR: ai_data.csv: line 5: ..."), or how the loader ended.
  std::wstring refusal;
  double seconds = 0.0;  // the whole read-back, wall clock
};

inline constexpr int kReadBackSeconds = 120;

// Loads `folder` as the saved game `namedAs` (with the events `installEvents`
// gives, and the computer players when the running game has them, as the
// running game was loaded) and says whether it loads.
sSaveReadBack readSaveBack(const std::filesystem::path& folder, const std::filesystem::path& namedAs,
                           void (*installEvents)(cGra&));

// What the program links above the game: the events library's installEvents
// and the computer opponent's installComputerPlayers, or null.
struct sReadBackLibraries {
  void (*installEvents)(cGra&) = nullptr;
  void (*installComputerPlayers)() = nullptr;
};

// The first call of every main that can save. Started as a read-back, the
// program loads the folder it was given and ends there (_exit: 0 it loads,
// 1 refused, the loader's message on the pipe); the exit code comes back
// only when the read-back cannot be done (75). Otherwise nothing is done but
// to note that this program answers read-backs with those libraries:
// nullopt, and main goes on.
std::optional<int> runSaveReadBackIfAsked(int argc, char** argv, const sReadBackLibraries& libraries);
