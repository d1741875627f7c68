#pragma once
// The developer hook VSK_UI_DUMP=<file>: after each rendered frame the
// screen dump (framework/ui_dump.h) is built, and the file is rewritten
// whenever it differs from what was written last.
#include <filesystem>
#include <string>

namespace vsk {

// The dump of what is on screen now: the game's state, turn and date, the
// current menu and its controls, the dialog stack and the HUD panels. The
// caller holds the game lock.
std::string collectUiDump();

class UiDumpFile {
 public:
  explicit UiDumpFile(std::filesystem::path path) : path_(std::move(path)) {}
  // Writes the dump when it changed; false when a write failed.
  bool update();

 private:
  std::filesystem::path path_;
  std::string written_;
  bool failed_ = false;  // one log line for a file that cannot be written
};

}  // namespace vsk
