// The names a save uses on the way, and the folder calls of the save and its
// recovery.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/save_folder_internal.h"

namespace vsk::save_folder {

namespace {
bool endsWithSuffix(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
}  // namespace

// Works from the end of the entry: ".Foo.old12" loses its digits, then its suffix and its leading
// dot, giving target "Foo", kAside and 12. Without digits the number is 0.
std::optional<Leftover> parseLeftover(std::string_view entry) {
  if (entry.size() < 2 || entry.front() != '.') return std::nullopt;
  if (endsWithSuffix(entry, kLockSuffix)) {
    // A lock entry needs a name between dot and suffix: ".lock" and "..lock" are refused,
    // ".x.lock" gives "x".
    if (entry.size() <= 1 + kLockSuffix.size()) return std::nullopt;
    return Leftover{std::string(entry.substr(1, entry.size() - 1 - kLockSuffix.size())), LeftoverKind::kLock, 0};
  }
  std::size_t end = entry.size();
  while (end > 0 && entry[end - 1] >= '0' && entry[end - 1] <= '9') --end;
  const std::string_view digits = entry.substr(end), stem = entry.substr(0, end);
  // At most six digits keeps the sum below at 999999 or less, so it cannot overflow.
  if (digits.size() > kMaxLeftoverDigits) return std::nullopt;
  LeftoverKind kind;
  if (endsWithSuffix(stem, kStagingSuffix))
    kind = LeftoverKind::kStaging;
  else if (endsWithSuffix(stem, kAsideSuffix))
    kind = LeftoverKind::kAside;
  else
    return std::nullopt;
  // The staging suffix's length serves both kinds here and in the return, as ".new" and ".old" are
  // equally long; a suffix of another length would need its own arithmetic.
  if (stem.size() <= 1 + kStagingSuffix.size()) return std::nullopt;
  unsigned number = 0;
  for (char c : digits) number = number * 10 + static_cast<unsigned>(c - '0');
  return Leftover{std::string(stem.substr(1, stem.size() - 1 - kStagingSuffix.size())), kind, number};
}

std::string lockFileName(const std::string& name) { return "." + name + std::string(kLockSuffix); }

std::string freshLeftoverName(int parentFd, const std::string& name, LeftoverKind kind) {
  const std::string base = "." + name + std::string(kind == LeftoverKind::kAside ? kAsideSuffix : kStagingSuffix);
  std::vector<std::string> entries;
  listFolder(parentFd, entries);
  bool any = false;
  // Starting at 1 makes the first numbered name end in 2: beside a lone ".Foo.new" (number 0)
  // comes ".Foo.new2", beside ".Foo.old3" comes ".Foo.old4".
  unsigned highest = 1;
  for (const std::string& entry : entries)
    if (const auto leftover = parseLeftover(entry); leftover && leftover->target == name && leftover->kind == kind) {
      any = true;
      highest = std::max(highest, leftover->number);
    }
  return any ? base + std::to_string(highest + 1) : base;
}

FdGuard::~FdGuard() {
  if (fd >= 0) ::close(fd);
}

std::optional<FileId> idOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// A link yields its own identity, not its target's, so a link put under the staging name never
// compares equal to the staging folder.
std::optional<FileId> idAt(int folderFd, const std::string& name) {
  struct stat st {};
  if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// A dangling link counts as existing, since the name is taken.
bool existsAt(int folderFd, const std::string& name) {
  struct stat st {};
  return ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

int openFolderAt(int parentFd, const std::string& name) {
  return ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The folder is listed through a description of its own, so the caller's
// descriptor keeps its position.
bool listFolder(int folderFd, std::vector<std::string>& out) {
  const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return false;
  // On success the stream owns listFd, and closedir closes it; only a failed fdopendir leaves it
  // to be closed here.
  DIR* dir = ::fdopendir(listFd);
  if (!dir) {
    // close may overwrite errno, which the caller reads as the reason.
    const int error = errno;
    ::close(listFd);
    errno = error;
    return false;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") out.emplace_back(name);
  }
  ::closedir(dir);
  return true;
}

int moveEntry(int fromFd, const std::string& from, int toFd, const std::string& to) {
  if (::renameat2(fromFd, from.c_str(), toFd, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Only these two can mean that the flag is unsupported; another error, such as EEXIST, is final.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: look first.
  if (existsAt(toFd, to)) return EEXIST;
  // A plain rename would replace a file or an empty folder, hence the look before it.
  return ::renameat(fromFd, from.c_str(), toFd, to.c_str()) == 0 ? 0 : errno;
}

std::filesystem::path withoutTrailingSeparator(const std::filesystem::path& path) {
  std::filesystem::path out = path.lexically_normal();
  // Normalizing keeps a final separator, leaving an empty filename where callers expect the save's
  // NAME. The root "/" is its own parent and stays as it is.
  if (out.filename().empty() && out.has_parent_path()) out = out.parent_path();
  return out;
}

}  // namespace vsk::save_folder
