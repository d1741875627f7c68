#include "core/paths.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

#include "core/fatal.h"
#include "core/text.h"

namespace vsk {

std::wstring toNativePath(std::wstring_view gamePath) {
  std::wstring out(gamePath);
  for (auto& c : out) {
    if (c == L'\\') c = L'/';
  }
  return out;
}

std::filesystem::path fsPath(std::wstring_view path) { return std::filesystem::path(toUtf8(toNativePath(path))); }

std::wstring widePath(const std::filesystem::path& path) { return fromUtf8(path.native()); }

bool isSafeName(std::wstring_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  if (name.front() == L'.') return false;
  for (wchar_t c : name) {
    if (c < 0x20 || c == 0x7F) return false;
    if (c == L'/' || c == L'\\' || c == L':') return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (c == 0xFFFD) return false;
  }
  return true;
}

bool checkSafeName(std::wstring_view name, std::string_view what) {
  if (isSafeName(name)) return true;
  // Only printable characters of the refused name reach the log.
  std::wstring shown;
  for (wchar_t c : name.substr(0, kMaxNameLength)) shown += (c < 0x20 || c == 0x7F) ? L'?' : c;
  logLine(L"ERROR: refused " + fromUtf8(what) + L" \"" + shown + L"\": not a valid file name");
  return false;
}

std::filesystem::path joinSafe(const std::filesystem::path& base, std::wstring_view component, std::string_view what) {
  if (!checkSafeName(component, what)) return {};
  return base / fsPath(component);
}

void fatalCannotOpen(const std::filesystem::path& path) {
  fatalError(L"ERROR: cannot open " + widePath(path) + L" (is it missing?)", 1);
}

std::filesystem::path userFolder() {
  std::filesystem::path root;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') {
    root = xdg;
  } else {
    const char* home = std::getenv("HOME");
    root = std::filesystem::path(home && home[0] ? home : "/tmp") / ".local" / "share";
  }
  std::filesystem::path dir = root / "Voskara";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

namespace {
std::atomic<bool> g_savesInUserFolder{true};
}  // namespace

void setSavesInUserFolder(bool on) { g_savesInUserFolder.store(on); }
bool savesInUserFolder() { return g_savesInUserFolder.load(); }

std::filesystem::path getMyGamesFolder() {
  if (g_savesInUserFolder.load()) return userFolder();
  return std::filesystem::path(".");
}

bool readWholeFile(const std::filesystem::path& path, std::string& out) {
  // Only a regular file is read: a folder under a data file's name (a save
  // from someone else) would report a size of 2^63 - 1, and a FIFO would
  // block the open for ever.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  if (size < 0) return false;
  if (static_cast<std::uintmax_t>(size) > kMaxDataFileSize) {
    logLine(L"ERROR: file too large to be a game file: " + widePath(path));
    return false;
  }
  in.seekg(0, std::ios::beg);
  out.resize(static_cast<size_t>(size));
  if (size > 0 && !in.read(out.data(), size)) return false;
  return true;
}

bool writeWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  {
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
      std::remove(tmp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace vsk
