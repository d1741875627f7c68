#pragma once
// The door of every save: before a new save replaces the last one, the
// game's own loader reads it back whole, as a player's load would, so that
// the game never keeps a save it cannot load.
//
// The read-back runs in a child process, a copy of this one made by fork:
// the loader builds its game there, with the headless presentation and a
// log of its own, and nothing of the running game (its object, its screen,
// its log file, its threads) is touched. Only the calling thread lives on in
// the child, which never takes a lock another thread may hold: the game lock
// is switched off there and the log goes nowhere. Linux only, as the game.
#include <filesystem>
#include <string>

class cGra;

struct sSaveReadBack {
  // Whether the child said anything: false when it could not be started or
  // did not end within kReadBackSeconds (the save is then not checked).
  bool checked = false;
  // Empty when the save loads; else why it does not, the loader's own
  // message ("ERROR: ai_data.csv: line 5: ..."), or how the child ended.
  std::wstring refusal;
  double seconds = 0.0;  // the whole read-back, wall clock
};

inline constexpr int kReadBackSeconds = 120;

// Loads `folder` as the saved game `namedAs` (with the events `installEvents`
// gives, as the running game was loaded) and says whether it loads.
sSaveReadBack readSaveBack(const std::filesystem::path& folder, const std::filesystem::path& namedAs,
                           void (*installEvents)(cGra&));
