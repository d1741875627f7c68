#include "core/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/save_folder.h"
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

std::wstring shownPath(const std::filesystem::path& path) { return escapedText(widePath(path)); }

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

namespace {
// Why the last readWholeFile of this thread failed, and of which path.
struct ReadFailure {
  std::filesystem::path path;
  std::wstring why;  // empty: the file is missing
};
thread_local ReadFailure t_readFailure;

bool readFailed(const std::filesystem::path& path, std::wstring why) {
  t_readFailure = {path, std::move(why)};
  return false;
}

const wchar_t* const kLinkRefused = L"it is a link; a saved game's files are read only from its own folder";

std::wstring whyNotAFile(mode_t mode) {
  if (S_ISDIR(mode)) return L"it is a folder, not a file";
  if (S_ISFIFO(mode)) return L"it is a FIFO (a named pipe), not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return L"it is a device, not a file";
  if (S_ISSOCK(mode)) return L"it is a socket, not a file";
  if (S_ISLNK(mode)) return kLinkRefused;
  return L"it is not a file";
}

std::wstring whyOpenFailed(int error) {
  if (error == ENOENT) return {};
  if (error == ELOOP) return kLinkRefused;
  if (error == ENAMETOOLONG) return L"the path is too long";
  return errnoText(error);
}

std::wstring whyTooLarge(std::uintmax_t size, std::uintmax_t most = kMaxDataFileSize) {
  if (most < kMaxDataFileSize)
    return format("it is %hs bytes long, more than a game writes in it (at most %hs)",
                  groupedThousands(static_cast<long long>(size)), groupedThousands(static_cast<long long>(most)));
  return format("it is %llu bytes long, larger than any game file (at most %llu)",
                static_cast<unsigned long long>(size), static_cast<unsigned long long>(kMaxDataFileSize));
}

// What a game writes into a save at most, file by file. The map has at most
// 100 x 100 hexes (cMap::kMaxSize) and one unit a hex; the flags are 60,000.
// Each bound stands well above what a game can write, so that a hand-edited
// file (comments, blanks) still loads, and low enough that no reader, not
// even one that turns each line into an object, holds more than a small
// multiple of it. Files with a count of their own kept by their readers
// (reports.dat, pbem_chat.cbf) and the record files of cities and
// countries keep kMaxSavedFileSize.
struct SavedFileBound {
  std::string_view name;  // a file name, or a prefix ending in '*'
  std::uintmax_t bytes;
};
constexpr std::uintmax_t kKiB = 1024, kMiB = 1024 * 1024;
constexpr SavedFileBound kSavedFileBounds[] = {
    {"Info.ini", 1 * kMiB},                 // the scenario's texts and the save's keys
    {"consts_*", 1 * kMiB},                 // a country's rules: the whole rules file is 37 KB
    {"PlayerDefinedPlaces.txt", 64 * kKiB},  // ten places
    {"flags.txt", 2 * kMiB},                 // 60,000 flags of at most 20 bytes
    {"fow.dat", 128 * kKiB},                 // 8 bytes a hex
    {"map.ksx", 1 * kMiB},                   // 59 bytes a hex
    {"temporary_visible.csv", 8 * kMiB},     // a line of a unit on a hex, for each country
    {"airship_attacks.csv", 8 * kMiB},       // the reports of one impulse
    {"ai_data.csv", 8 * kMiB},               // a few hundred keys a country
    {"cities_diagram.csv", 8 * kMiB},        // a line a city (a city a hex)
    {"cities_convoy_info.csv", 8 * kMiB},
    {"cities_supply_info.csv", 8 * kMiB},
    {"sea_nodes.csv", 8 * kMiB},
    {"rail_topography.csv", 8 * kMiB},       // a line a hex
    {"topography.csv", 8 * kMiB},
    // The records a save holds at most (world/saved_counts.h), a line of a
    // unit under 1.5 KiB even with a name of 99 four-byte characters.
    {"land_units.csv", 32 * kMiB},          // 20,000 units
    {"air_units.csv", 8 * kMiB},            // 5,000 units
    {"naval_units.csv", 8 * kMiB},          // 5,000 ships
    {"fleets.csv", 8 * kMiB},               // 5,000 fleets
    {"convoys.csv", 8 * kMiB},              // 5,000 convoys with their routes
    {"commanders.csv", 4 * kMiB},           // 2,000 commanders
};
}  // namespace

std::uintmax_t savedFileBound(const std::filesystem::path& fileName) {
  const std::string name = fileName.filename().string();
  for (const SavedFileBound& b : kSavedFileBounds) {
    const bool prefix = !b.name.empty() && b.name.back() == '*';
    const std::string_view stem = prefix ? b.name.substr(0, b.name.size() - 1) : b.name;
    if (prefix ? std::string_view(name).substr(0, stem.size()) == stem : name == stem) return b.bytes;
  }
  return kMaxSavedFileSize;
}

std::wstring whyUnreadable(const std::filesystem::path& path) {
  if (!t_readFailure.path.empty() && t_readFailure.path == path) return t_readFailure.why;
  // No read of it failed on this thread: what stands under the name says.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return whyOpenFailed(errno);
  if (!S_ISREG(st.st_mode)) return whyNotAFile(st.st_mode);
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxDataFileSize) return whyTooLarge(static_cast<std::uintmax_t>(st.st_size));
  return L"it could not be read";
}

void fatalCannotOpen(const std::filesystem::path& path) {
  const std::wstring why = whyUnreadable(path);
  fatalError(L"ERROR: cannot open " + shownPath(path) + (why.empty() ? L" (is it missing?)" : L": " + why), 1);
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

namespace {
thread_local const UntrustedFolder* t_untrusted = nullptr;

// Whether `inner` is `outer` or lies below it, comparing the paths as written.
bool isWithin(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  const std::filesystem::path a = inner.lexically_normal(), b = outer.lexically_normal();
  auto ai = a.begin();
  for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
    if (bi->empty()) continue;  // the trailing separator of "folder/"
    if (ai == a.end() || *ai != *bi) return false;
  }
  return true;
}
}  // namespace

namespace {
// "a/b/." and "a/b/" -> "a/b": the folder named by its own last component,
// so that opening it without following a link catches a linked folder.
std::filesystem::path ownFolderSpelling(const std::filesystem::path& folder) {
  std::filesystem::path out = folder.lexically_normal();
  while ((out.filename().empty() || out.filename() == ".") && out.has_parent_path() && out != out.parent_path())
    out = out.parent_path();
  return out;
}

void logLinkRefused(const std::filesystem::path& path) {
  const int error = errno;
  logLine(L"ERROR: " + shownPath(path) + L" is a link; a saved game's files are read only from its own folder");
  errno = error;
}
}  // namespace

UntrustedFolder::UntrustedFolder(const std::filesystem::path& folder) : folder_(folder), outer_(t_untrusted) {
  t_untrusted = this;
  if (folder.empty()) return;
  const std::filesystem::path own = ownFolderSpelling(folder);
  fd_ = ::open(own.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat linkStat {};
  isLink_ = fd_ < 0 && ::lstat(own.c_str(), &linkStat) == 0 && S_ISLNK(linkStat.st_mode);
  struct stat st {};
  if (fd_ >= 0 && ::fstat(fd_, &st) == 0) {
    device_ = static_cast<std::uint64_t>(st.st_dev);
    inode_ = static_cast<std::uint64_t>(st.st_ino);
  }
}

UntrustedFolder::~UntrustedFolder() {
  t_untrusted = outer_;
  if (fd_ >= 0) ::close(fd_);
}

bool UntrustedFolder::contains(const std::filesystem::path& path) {
  for (const UntrustedFolder* f = t_untrusted; f; f = f->outer_)
    if (!f->folder_.empty() && isWithin(path, f->folder_)) return true;
  return false;
}

namespace {
// Opens `relative` (one or more components, none of them "..") below the
// folder's descriptor without following a link at any step; -1 (logged as
// a link when one is met) otherwise. A file with more than one link is
// refused as a link: it is someone else's file under a name of the folder.
int openBelowFolder(int folderFd, const std::filesystem::path& relative, const std::filesystem::path& shown) {
  std::vector<std::string> parts;
  for (const auto& part : relative) {
    const std::string text = part.native();
    if (text.empty() || text == ".") continue;
    if (text == "..") {
      logLine(L"ERROR: " + shownPath(shown) + L" lies outside the saved game's folder");
      errno = EACCES;
      return -1;
    }
    parts.push_back(text);
  }
  if (parts.empty()) {
    errno = EISDIR;
    return -1;
  }
  int dir = folderFd;
  const auto closeDir = [&] {
    if (dir != folderFd) ::close(dir);
  };
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const int next = ::openat(dir, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int error = errno;
    closeDir();
    dir = next;
    if (dir < 0) {
      if (error == ELOOP || error == ENOTDIR) logLinkRefused(shown);
      errno = error == ENOTDIR ? ELOOP : error;
      return -1;
    }
  }
  const int fd = ::openat(dir, parts.back().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  const int error = errno;
  closeDir();
  if (fd < 0) {
    if (error == ELOOP) logLinkRefused(shown);
    errno = error;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1) {
    logLinkRefused(shown);
    ::close(fd);
    errno = ELOOP;
    return -1;
  }
  return fd;
}
}  // namespace

bool UntrustedFolder::openInside(const std::filesystem::path& path, int& fd) {
  fd = -1;
  for (const UntrustedFolder* f = t_untrusted; f; f = f->outer_) {
    if (f->folder_.empty()) continue;
    std::filesystem::path relative;
    if (isWithin(path, f->folder_)) {
      relative = path.lexically_normal().lexically_relative(ownFolderSpelling(f->folder_));
      if (f->fd_ < 0) {
        // The folder could not be opened as a folder of its own.
        if (f->isLink_) logLinkRefused(f->folder_);
        errno = f->isLink_ ? ELOOP : ENOENT;
        return true;
      }
    } else if (f->fd_ >= 0) {
      // The same folder by another spelling, or through a link to it.
      std::filesystem::path parent = path.parent_path();
      if (parent.empty()) parent = ".";
      const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (parentFd < 0) continue;
      struct stat st {};
      const bool same = ::fstat(parentFd, &st) == 0 && static_cast<std::uint64_t>(st.st_dev) == f->device_ &&
                        static_cast<std::uint64_t>(st.st_ino) == f->inode_;
      ::close(parentFd);
      if (!same) continue;
      relative = path.filename();
    } else {
      continue;
    }
    fd = openBelowFolder(f->fd_, relative, path);
    return true;
  }
  return false;
}

std::filesystem::path findLinkInFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(ownFolderSpelling(folder), ec))) return folder;
  std::filesystem::directory_iterator it(folder, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::error_code statusError;
    if (it->is_symlink(statusError)) return it->path();
    if (it->is_regular_file(statusError) && it->hard_link_count(statusError) > 1 && !statusError) return it->path();
  }
  return {};
}

bool readWholeFile(const std::filesystem::path& path, std::string& out) {
  // Only a regular file is read, checked on the open file: a folder under a
  // data file's name (a save from someone else) would report a size of
  // 2^63 - 1, and a FIFO would block a blocking open for ever. Inside an
  // untrusted folder no link is followed. A failure keeps its reason for
  // whyUnreadable.
  int fd = -1;
  const bool untrusted = UntrustedFolder::openInside(path, fd);
  if (!untrusted) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    // A socket (ENXIO) and the like: what stands there says more.
    struct stat there {};
    if (error != ENOENT && error != ELOOP && error != ENAMETOOLONG && ::stat(path.c_str(), &there) == 0 &&
        !S_ISREG(there.st_mode))
      return readFailed(path, whyNotAFile(there.st_mode));
    return readFailed(path, whyOpenFailed(error));
  }
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return readFailed(path, errnoText(errno));
  if (!S_ISREG(st.st_mode)) return readFailed(path, whyNotAFile(st.st_mode));
  const auto size = static_cast<std::uintmax_t>(st.st_size);
  const std::uintmax_t most = untrusted ? savedFileBound(path) : kMaxDataFileSize;
  if (size > most) {
    logLine(L"ERROR: file too large to be a game file: " + shownPath(path) + L": " + whyTooLarge(size, most));
    return readFailed(path, whyTooLarge(size, most));
  }
  out.resize(static_cast<size_t>(size));
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return readFailed(path, errnoText(errno));
    if (n == 0) break;  // the file shrank while it was read
    done += static_cast<size_t>(n);
  }
  out.resize(done);
  return true;
}

std::wstring errnoText(int error) { return fromUtf8(std::generic_category().message(error)); }

int writeAllToDescriptor(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

bool writeWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  // Inside the fresh folder of a save being written the file goes straight
  // in, relative to the folder's descriptor (core/save_folder.h).
  if (bool written = false; SaveFolderTransaction::writeIfInside(path, bytes, written)) return written;
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  const auto fail = [&](const std::filesystem::path& what, int error) {
    logLine(L"ERROR: cannot write " + shownPath(what) + L": " + errnoText(error));
    return false;
  };
  // A stale temporary name (left by a crash, or planted as a link) goes
  // first: unlink removes a link itself, never its target. The new one is
  // created, never reused.
  if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return fail(tmp, errno);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return fail(tmp, errno);
  int error = writeAllToDescriptor(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(tmp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(tmp.c_str());
    return fail(path, error);
  }
  return true;
}

}  // namespace vsk
