#pragma once
// The folder the running program lies in (read from /proc/self/exe, links
// resolved): where a build tree keeps the game's data and the video module
// beside the program, and what the installed program's own paths are relative
// to, so that an installed tree can be moved as a whole.
#include <filesystem>

namespace vsk {

// Empty when the system does not say.
std::filesystem::path programFolder();

}  // namespace vsk
