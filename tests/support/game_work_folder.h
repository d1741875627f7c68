#pragma once
// A working folder of a test's own in which the program starts as in the
// build's game folder: "data" and "lang_ENG.db" are links to the repository's
// data and to the string base the build made, never copies. The test program
// defines VSK_GAME_DIR (the build's game folder) and its target depends on
// vsk_lang_db, which builds the string base.
#include <filesystem>

#ifndef VSK_GAME_DIR
#error "a test program that starts the game in a folder of its own defines VSK_GAME_DIR"
#endif

namespace vsk::test {

// The string base the build made.
inline std::filesystem::path builtStringBase() { return std::filesystem::path(VSK_GAME_DIR) / "lang_ENG.db"; }

// Links the game's files into `folder`, made when missing. Without `texts`
// the string base is left out (a start without it).
inline void linkGameFiles(const std::filesystem::path& folder, bool texts = true) {
  std::filesystem::create_directories(folder);
  std::filesystem::create_symlink(std::filesystem::path(VSK_SOURCE_DIR) / "data", folder / "data");
  if (texts) std::filesystem::create_symlink(builtStringBase(), folder / "lang_ENG.db");
}

}  // namespace vsk::test
