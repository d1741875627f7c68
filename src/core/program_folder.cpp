/*
 * Reads the executable's link afresh on each call; a failure gives an empty path, no exception.
 */
#include "core/program_folder.h"

#include <system_error>

namespace vsk {

std::filesystem::path programFolder() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return program.parent_path();
}

}  // namespace vsk
