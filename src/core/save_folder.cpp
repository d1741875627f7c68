#include "core/save_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/fatal.h"
#include "core/paths.h"
#include "core/text.h"

namespace vsk {

namespace {

thread_local SaveFolderTransaction* t_saveTransaction = nullptr;

constexpr std::string_view kStagingSuffix = ".new";
constexpr std::string_view kAsideSuffix = ".old";
constexpr std::string_view kLockSuffix = ".lock";
// The longest number a leftover's name carries (".NAME.old123456").
constexpr std::size_t kMaxLeftoverDigits = 6;

bool endsWithText(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

enum class LeftoverKind { kStaging, kAside, kLock };

struct SaveLeftover {
  std::string target;  // the NAME of the save
  LeftoverKind kind;
  unsigned number;  // 0 for ".NAME.old", N for ".NAME.oldN"
};

// ".NAME.new", ".NAME.old" (either with a number after it) and ".NAME.lock":
// the names a save of NAME uses on the way.
std::optional<SaveLeftover> parseLeftover(std::string_view entry) {
  if (entry.size() < 2 || entry.front() != '.') return std::nullopt;
  if (endsWithText(entry, kLockSuffix)) {
    if (entry.size() <= 1 + kLockSuffix.size()) return std::nullopt;
    return SaveLeftover{std::string(entry.substr(1, entry.size() - 1 - kLockSuffix.size())), LeftoverKind::kLock, 0};
  }
  std::size_t end = entry.size();
  while (end > 0 && entry[end - 1] >= '0' && entry[end - 1] <= '9') --end;
  const std::string_view digits = entry.substr(end), stem = entry.substr(0, end);
  if (digits.size() > kMaxLeftoverDigits) return std::nullopt;
  LeftoverKind kind;
  if (endsWithText(stem, kStagingSuffix))
    kind = LeftoverKind::kStaging;
  else if (endsWithText(stem, kAsideSuffix))
    kind = LeftoverKind::kAside;
  else
    return std::nullopt;
  if (stem.size() <= 1 + kStagingSuffix.size()) return std::nullopt;
  unsigned number = 0;
  for (char c : digits) number = number * 10 + static_cast<unsigned>(c - '0');
  return SaveLeftover{std::string(stem.substr(1, stem.size() - 1 - kStagingSuffix.size())), kind, number};
}

std::string lockFileName(const std::string& name) { return "." + name + std::string(kLockSuffix); }

// "a/b/" -> "a/b": the folder's own name as its last component.
std::filesystem::path withoutTrailingSeparator(const std::filesystem::path& path) {
  std::filesystem::path out = path.lexically_normal();
  if (out.filename().empty() && out.has_parent_path()) out = out.parent_path();
  return out;
}

struct FdGuard {
  int fd;
  ~FdGuard() {
    if (fd >= 0) ::close(fd);
  }
};

struct FileId {
  std::uint64_t device = 0, inode = 0;
  bool operator==(const FileId&) const = default;
};

std::optional<FileId> idOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::optional<FileId> idAt(int folderFd, const std::string& name) {
  struct stat st {};
  if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool existsAt(int folderFd, const std::string& name) {
  struct stat st {};
  return ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The mark of a folder a save made or set aside: a small file written into
// it first, naming the folder's own device and inode. A folder that merely
// has a leftover's name (".holiday.new", a folder copied from elsewhere with
// its mark) carries no valid mark, and recovery leaves it alone.
constexpr const char* kMarkName = kSaveMarkName;
constexpr std::string_view kMarkHeading = "Voskara save folder\n";
constexpr off_t kMarkMaxSize = 128;

std::string markText(const FileId& id) {
  return std::string(kMarkHeading) + std::to_string(id.device) + " " + std::to_string(id.inode) + "\n";
}

// Writes the folder's mark, flushed: 0, or the errno (EEXIST when an entry
// of that name is there already). The mark takes its name whole: it is
// written as a file without a name, which is linked in once flushed, so a
// process killed on the way leaves no mark cut short (which recovery could
// not tell from another program's file). Where the file system has no
// unnamed files, it is written under its name.
int writeMark(int folderFd) {
  const auto id = idOf(folderFd);
  if (!id) return errno;
  const std::string text = markText(*id);
  if (const int fd = ::openat(folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644); fd >= 0) {
    int error = writeAllToDescriptor(fd, text);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (error == 0) {
      const std::string self = "/proc/self/fd/" + std::to_string(fd);
      if (::linkat(AT_FDCWD, self.c_str(), folderFd, kMarkName, AT_SYMLINK_FOLLOW) != 0) error = errno;
    }
    ::close(fd);
    // Without /proc the file is written under its name below.
    if (error != ENOENT) return error;
  }
  const int fd = ::openat(folderFd, kMarkName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int error = writeAllToDescriptor(fd, text);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ::unlinkat(folderFd, kMarkName, 0);
  return error;
}

// Whether the open folder carries its own valid mark.
bool carriesMark(int folderFd) {
  const int fd = ::openat(folderFd, kMarkName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  FdGuard guard{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMarkMaxSize) return false;
  char bytes[kMarkMaxSize + 1];
  const ssize_t n = ::read(fd, bytes, sizeof bytes);
  const auto id = idOf(folderFd);
  return n > 0 && id && std::string_view(bytes, static_cast<std::size_t>(n)) == markText(*id);
}

// Removes the folder's mark when it is its own valid one: 0, or the errno.
int removeMark(int folderFd) {
  if (!carriesMark(folderFd)) return 0;
  if (::unlinkat(folderFd, kMarkName, 0) != 0 && errno != ENOENT) return errno;
  return ::fsync(folderFd) == 0 ? 0 : errno;
}

// The folder `name` in the parent, opened without following a link; -1 when
// it is no folder.
int openFolderAt(int parentFd, const std::string& name) {
  return ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Whether `name` in the parent is a folder carrying its own valid mark.
bool markedFolderAt(int parentFd, const std::string& name) {
  const int fd = openFolderAt(parentFd, name);
  FdGuard guard{fd};
  return fd >= 0 && carriesMark(fd);
}

// The entries of an open folder but "." and ".."; false (errno set) when it
// cannot be listed. The folder is listed through a description of its own.
bool listFolder(int folderFd, std::vector<std::string>& out) {
  const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return false;
  DIR* dir = ::fdopendir(listFd);
  if (!dir) {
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

// Renames an entry without replacing what stands under the new name: 0, or
// the errno (EEXIST when something is there).
int moveEntry(int fromFd, const std::string& from, int toFd, const std::string& to) {
  if (::renameat2(fromFd, from.c_str(), toFd, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: look first.
  if (existsAt(toFd, to)) return EEXIST;
  return ::renameat(fromFd, from.c_str(), toFd, to.c_str()) == 0 ? 0 : errno;
}

// A name for a new leftover of NAME of that kind: ".NAME.new" while no such
// leftover exists, else one numbered above every existing one (so the
// newest old save standing aside is the one with the highest number).
std::string freshLeftoverName(int parentFd, const std::string& name, LeftoverKind kind) {
  const std::string base = "." + name + std::string(kind == LeftoverKind::kAside ? kAsideSuffix : kStagingSuffix);
  std::vector<std::string> entries;
  listFolder(parentFd, entries);
  bool any = false;
  unsigned highest = 1;
  for (const std::string& entry : entries)
    if (const auto leftover = parseLeftover(entry); leftover && leftover->target == name && leftover->kind == kind) {
      any = true;
      highest = std::max(highest, leftover->number);
    }
  return any ? base + std::to_string(highest + 1) : base;
}

enum class LockResult { kTaken, kBusy, kFailed };

// Takes the save lock of NAME in the folder: an flock on ".NAME.lock" (made
// when missing, no link followed) that is, once held, still the file under
// that name (its last holder removes it). Waits up to `waitSeconds` while
// another game holds it. `fd` holds the lock; `error` says why it failed.
LockResult takeSaveLock(int parentFd, const std::filesystem::path& parent, const std::string& name, int waitSeconds,
                        int& fd, int& error) {
  const std::string file = lockFileName(name);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
  bool saidWaiting = false;
  for (;;) {
    fd = ::openat(parentFd, file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
      error = errno;
      return LockResult::kFailed;
    }
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      error = S_ISREG(held.st_mode) ? errno : EINVAL;
      ::close(fd);
      fd = -1;
      return LockResult::kFailed;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int e = errno;
      if (e == EINTR) continue;
      if (e != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
        error = e;
        ::close(fd);
        fd = -1;
        return e == EWOULDBLOCK ? LockResult::kBusy : LockResult::kFailed;
      }
      if (!saidWaiting) {
        logLine(L"Another game is saving " + shownPath(parent / name) + L"; waiting for it");
        saidWaiting = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (idOf(fd) == idAt(parentFd, file)) return LockResult::kTaken;
    // The holder before removed the file while this one waited: the lock
    // is the one under the name now.
    ::close(fd);
    fd = -1;
  }
}

// Gives the lock back; the file goes first, while it is still held. The
// game's lock files are empty: a file of that name with something in it is
// someone else's, and stays.
void releaseSaveLock(int parentFd, const std::string& name, int& fd) {
  if (fd < 0) return;
  const std::string file = lockFileName(name);
  struct stat st {};
  if (const auto held = idOf(fd); held && held == idAt(parentFd, file) && ::fstat(fd, &st) == 0 && st.st_size == 0)
    ::unlinkat(parentFd, file.c_str(), 0);
  ::close(fd);
  fd = -1;
}

// The rules files of the game's own in a save: the new save writes its own
// whole, so the old save's are never carried over.
bool isGameRulesFile(const std::string& entry) {
  return entry == "Info.ini" || (entry.size() > 11 && entry.compare(0, 7, "consts_") == 0 && endsWithText(entry, ".ini"));
}

// Settles an old save standing aside (`aside` in the parent) beside the new
// save (`newFd`): every entry the new save lacks (a PBEM game's players, the
// player's own files and folders, hidden or not) is moved into it by
// rename, but the old save's rules files; what is left that is the game's
// (files the new save holds anew, the old rules files) is removed, and the
// folder once it is empty. Logs each entry it could not move. 0, or the
// errno of the removal of the folder (ENOTEMPTY when something had to stay).
int settleAside(int parentFd, const std::filesystem::path& parent, const std::string& aside, int newFd) {
  const std::filesystem::path shownAside = parent / aside;
  const int asideFd = ::openat(parentFd, aside.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (asideFd < 0) return errno;
  FdGuard guard{asideFd};
  std::vector<std::string> entries;
  if (!listFolder(asideFd, entries)) return errno;
  bool moved = false;
  // The folder's own mark is never carried, and goes last: while anything
  // stays, the folder is still the game's to settle at the next start.
  const bool marked = carriesMark(asideFd);
  bool stays = false;
  for (const std::string& entry : entries) {
    if (marked && entry == kMarkName) continue;
    const bool rules = isGameRulesFile(entry);
    if (!rules && !existsAt(newFd, entry)) {
      // A link (symbolic, or a file with more than one name) makes a folder
      // the loader refuses: it is not carried, and removing it removes no
      // data (the file it names, or its other name, stays).
      struct stat link {};
      if (::fstatat(asideFd, entry.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 &&
          (S_ISLNK(link.st_mode) || (S_ISREG(link.st_mode) && link.st_nlink > 1))) {
        logLine(L"WARNING: " + shownPath(shownAside / entry) +
                L" is a link; it is not carried into the new save (what it names is untouched)");
        if (::unlinkat(asideFd, entry.c_str(), 0) != 0 && errno != ENOENT) {
          logLine(L"WARNING: cannot remove " + shownPath(shownAside / entry) + L": " + errnoText(errno));
          stays = true;
        }
        continue;
      }
      if (const int error = moveEntry(asideFd, entry, newFd, entry); error != 0) {
        logLine(L"WARNING: " + shownPath(shownAside / entry) + L" stays where it is; it could not be moved into the "
                                                                  L"new save: " +
                errnoText(error));
        stays = true;
      } else {
        moved = true;
      }
      continue;
    }
    // The game's own file, which the new save replaced. A folder under such
    // a name is no file of the game's: it stays.
    struct stat st {};
    if (::fstatat(asideFd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
      logLine(L"WARNING: " + shownPath(shownAside / entry) + L" stays where it is; the new save holds a file of that name");
      stays = true;
      continue;
    }
    if (::unlinkat(asideFd, entry.c_str(), 0) != 0 && errno != ENOENT) {
      logLine(L"WARNING: cannot remove " + shownPath(shownAside / entry) + L": " + errnoText(errno));
      stays = true;
    }
  }
  if (marked && !stays) ::unlinkat(asideFd, kMarkName, 0);
  if (moved && ::fsync(newFd) != 0)
    logLine(L"WARNING: the save beside " + shownPath(shownAside) + L" could not be flushed: " + errnoText(errno));
  return ::unlinkat(parentFd, aside.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

void noteUnmarked(const std::filesystem::path& parent, const std::string& entry) {
  logLine(shownPath(parent / entry) +
          L" is left alone: it carries no mark of a save of this game (another program's folder, or one left by an "
          L"earlier version)");
}

// Mends what a save of NAME left in the parent; the caller holds its lock.
// Only folders carrying their own mark are the game's: the others under a
// leftover's name are left alone (and logged with `notes`), but for an
// empty one beside the game's own lock file left by a save that was killed
// (`staleLock`): a save stopped between making its folder and marking it,
// or between removing the old save's mark and the old save's empty folder,
// leaves it, and removing an empty folder removes nothing.
void recoverNameLocked(int parentFd, const std::filesystem::path& parent, const std::string& name,
                       UnmarkedLeftovers notes, bool staleLock) {
  std::vector<std::string> entries;
  if (!listFolder(parentFd, entries)) return;
  std::vector<std::pair<unsigned, std::string>> asides;
  std::vector<std::string> stagings;
  for (const std::string& entry : entries)
    if (const auto leftover = parseLeftover(entry); leftover && leftover->target == name) {
      if (leftover->kind == LeftoverKind::kLock) continue;
      if (!markedFolderAt(parentFd, entry)) {
        if (staleLock && ::unlinkat(parentFd, entry.c_str(), AT_REMOVEDIR) == 0) {
          logLine(L"Removed " + shownPath(parent / entry) + L", an empty folder left by an interrupted save");
          continue;
        }
        if (notes == UnmarkedLeftovers::kLogged) noteUnmarked(parent, entry);
        continue;
      }
      if (leftover->kind == LeftoverKind::kAside) asides.emplace_back(leftover->number, entry);
      if (leftover->kind == LeftoverKind::kStaging) stagings.push_back(entry);
    }
  std::sort(asides.begin(), asides.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  const std::filesystem::path target = parent / name;
  struct stat st {};
  bool targetThere = ::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (!targetThere) {
    // A crash between the two renames: the newest old save standing aside
    // is the save of that name.
    for (auto it = asides.begin(); it != asides.end(); ++it) {
      struct stat asideStat {};
      if (::fstatat(parentFd, it->second.c_str(), &asideStat, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(asideStat.st_mode))
        continue;
      if (const int error = moveEntry(parentFd, it->second, parentFd, name); error != 0) {
        logLine(L"ERROR: cannot put back the save " + shownPath(target) + L" from " + shownPath(parent / it->second) +
                L": " + errnoText(error));
      } else {
        logLine(L"The save " + shownPath(target) + L" was put back as it was before an interrupted save");
        if (const int put = openFolderAt(parentFd, name); put >= 0) {
          removeMark(put);
          ::close(put);
        }
        asides.erase(it);
        targetThere = ::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
      }
      break;
    }
  }
  const int newFd = targetThere && S_ISDIR(st.st_mode) ? openFolderAt(parentFd, name) : -1;
  FdGuard newGuard{newFd};
  // A save stopped right after its swap leaves its mark in the new save.
  if (newFd >= 0 && carriesMark(newFd))
    if (const int error = removeMark(newFd); error != 0)
      logLine(L"WARNING: cannot remove the mark of an interrupted save from " + shownPath(target) + L": " +
              errnoText(error));
  for (const auto& [number, aside] : asides) {
    const std::filesystem::path shown = parent / aside;
    if (newFd < 0) {
      logLine(L"WARNING: " + shownPath(shown) + L", left by an interrupted save, is left as it is: " + shownPath(target) +
              L" is no save folder to put it back in");
      continue;
    }
    if (const int error = settleAside(parentFd, parent, aside, newFd); error != 0)
      logLine(L"ERROR: cannot remove " + shownPath(shown) + L", left by an interrupted save: " + errnoText(error) +
              L"; it is left as it is");
    else
      logLine(L"Removed " + shownPath(shown) + L", left by an interrupted save");
  }
  for (const std::string& staging : stagings) {
    const std::filesystem::path path = parent / staging;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    if (ec)
      logLine(L"ERROR: cannot remove " + shownPath(path) + L", a save that was not finished: " + errnoText(ec.value()) +
              L"; it is left as it is");
    else
      logLine(L"Removed " + shownPath(path) + L", a save that was not finished");
  }
}

}  // namespace

bool isSaveTransactionLeftover(std::wstring_view folderName) { return parseLeftover(toUtf8(folderName)).has_value(); }

void recoverSaveFolders(const std::filesystem::path& parent, UnmarkedLeftovers notes) {
  const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return;
  FdGuard guard{parentFd};
  std::vector<std::string> entries;
  if (!listFolder(parentFd, entries)) return;
  // Only the names with something of the game's to mend are locked: a lock
  // file (stale after a crash), a marked leftover, a save holding the mark
  // of a save stopped after its swap. The others are only noted. An empty
  // lock file, as the game's are, is one a save that did not end left: it
  // is seen here, before this recovery's own locks make one.
  std::set<std::string> names, staleLocks;
  for (const std::string& entry : entries) {
    const auto leftover = parseLeftover(entry);
    if (!leftover) continue;
    if (leftover->kind == LeftoverKind::kLock) {
      names.insert(leftover->target);
      struct stat st {};
      if (::fstatat(parentFd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
        staleLocks.insert(leftover->target);
    } else if (markedFolderAt(parentFd, entry) || markedFolderAt(parentFd, leftover->target)) {
      names.insert(leftover->target);
    }
  }
  if (notes == UnmarkedLeftovers::kLogged)
    for (const std::string& entry : entries)
      if (const auto leftover = parseLeftover(entry);
          leftover && leftover->kind != LeftoverKind::kLock && !names.count(leftover->target))
        noteUnmarked(parent, entry);
  for (const std::string& name : names) {
    int lockFd = -1, error = 0;
    switch (takeSaveLock(parentFd, parent, name, 0, lockFd, error)) {
      case LockResult::kBusy:
        logLine(L"Another game is saving " + shownPath(parent / name) + L": its folders are left alone");
        continue;
      case LockResult::kFailed:
        logLine(L"ERROR: cannot mend what a save left of " + shownPath(parent / name) + L": cannot take its lock " +
                shownPath(parent / lockFileName(name)) + L": " + errnoText(error));
        continue;
      case LockResult::kTaken:
        break;
    }
    recoverNameLocked(parentFd, parent, name, notes, staleLocks.count(name) > 0);
    releaseSaveLock(parentFd, name, lockFd);
  }
}

namespace {
// The folder by a full path ("." names its folder by its own name).
std::filesystem::path fullFolderPath(const std::filesystem::path& target) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(target, ec);
  return withoutTrailingSeparator(ec ? target : full);
}
}  // namespace

SaveFolderTransaction::SaveFolderTransaction(std::filesystem::path target, StepHook hook)
    : target_(fullFolderPath(target)), hook_(std::move(hook)), outer_(t_saveTransaction) {
  t_saveTransaction = this;
  const std::string name = target_.filename().native();
  std::filesystem::path parent = target_.parent_path();
  if (parent.empty()) parent = ".";
  if (name.empty() || name == "." || name == "..") {
    fail(L"cannot save into " + shownPath(target_), EINVAL);
    return;
  }
  // The longest name the save uses on the way (".NAME.old123456") must be a
  // name the system takes.
  if (1 + name.size() + kAsideSuffix.size() + kMaxLeftoverDigits > NAME_MAX) {
    fail(L"cannot save as " + shownPath(target_), ENAMETOOLONG);
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(parent, ec);
  parentFd_ = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd_ < 0) {
    fail(L"cannot open the folder " + shownPath(parent), errno);
    return;
  }
  int error = 0;
  switch (takeSaveLock(parentFd_, parent, name, kLockWaitSeconds, lockFd_, error)) {
    case LockResult::kBusy:
      fail(L"cannot save as " + shownPath(target_) + L": another game has been saving under that name for " +
               std::to_wstring(kLockWaitSeconds) + L" s",
           0);
      return;
    case LockResult::kFailed:
      fail(L"cannot lock " + shownPath(parent / lockFileName(name)), error);
      return;
    case LockResult::kTaken:
      break;
  }
  // A link under the save's name (unpacked with a folder from someone else)
  // would take the save elsewhere; a file there is no save to replace.
  struct stat st {};
  if (::fstatat(parentFd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(st.st_mode)) {
      fail(shownPath(target_) + L" is a link; the game saves only into a folder of its own", 0);
      return;
    }
    if (!S_ISDIR(st.st_mode)) {
      fail(shownPath(target_) + L" is not a folder", 0);
      return;
    }
  }
  recoverNameLocked(parentFd_, parent, name, UnmarkedLeftovers::kQuiet, /*staleLock=*/false);
  stagedName_ = freshLeftoverName(parentFd_, name, LeftoverKind::kStaging);
  staging_ = parent / stagedName_;
  if (::mkdirat(parentFd_, stagedName_.c_str(), 0755) != 0) {
    fail(L"cannot create the folder " + shownPath(staging_), errno);
    return;
  }
  stagingFd_ = ::openat(parentFd_, stagedName_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (stagingFd_ < 0) {
    fail(L"cannot open the folder " + shownPath(staging_), errno);
    return;
  }
  const auto id = idOf(stagingFd_);
  if (!id) {
    fail(L"cannot open the folder " + shownPath(staging_), errno);
    return;
  }
  stagingDevice_ = id->device;
  stagingInode_ = id->inode;
  // The mark goes in first: recovery removes only a folder that carries it.
  if (const int error = writeMark(stagingFd_); error != 0) {
    fail(L"cannot write into the folder " + shownPath(staging_), error);
    return;
  }
}

bool SaveFolderTransaction::stagingIsOurs() const {
  return stagingFd_ >= 0 && idAt(parentFd_, stagedName_) == FileId{stagingDevice_, stagingInode_};
}

SaveFolderTransaction::~SaveFolderTransaction() {
  t_saveTransaction = const_cast<SaveFolderTransaction*>(outer_);
  // Only the folder this transaction made goes, and only while its lock is
  // held: a folder of that name that is not it is someone else's.
  if (!committed_ && stagingIsOurs()) {
    std::error_code ec;
    std::filesystem::remove_all(staging_, ec);
    if (ec)
      logLine(L"WARNING: cannot remove " + shownPath(staging_) + L" (removed at the next start): " +
              errnoText(ec.value()));
  }
  if (stagingFd_ >= 0) ::close(stagingFd_);
  if (parentFd_ >= 0) {
    releaseSaveLock(parentFd_, target_.filename().native(), lockFd_);
    ::close(parentFd_);
  }
}

bool SaveFolderTransaction::fail(std::wstring_view what, int error) {
  if (!failure_.empty()) return false;
  failure_ = std::wstring(what);
  if (error != 0) failure_ += L": " + errnoText(error);
  logLine(L"ERROR: " + failure_);
  return false;
}

bool SaveFolderTransaction::writeFile(const std::string& name, std::string_view bytes) {
  if (!ok()) return false;
  const std::wstring shown = escapedText(fromUtf8(name));
  if (hook_)
    if (const int injected = hook_(name)) return fail(L"cannot write " + shown, injected);
  // A writer that writes one file twice replaces its own earlier copy.
  if (::unlinkat(stagingFd_, name.c_str(), 0) != 0 && errno != ENOENT) return fail(L"cannot write " + shown, errno);
  const int fd = ::openat(stagingFd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return fail(L"cannot write " + shown, errno);
  int error = writeAllToDescriptor(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlinkat(stagingFd_, name.c_str(), 0);
    return fail(L"cannot write " + shown, error);
  }
  return true;
}

bool SaveFolderTransaction::writeIfInside(const std::filesystem::path& path, std::string_view bytes, bool& ok) {
  const std::filesystem::path folder = withoutTrailingSeparator(path.parent_path());
  const std::string name = path.filename().native();
  if (name.empty() || name == "." || name == "..") return false;
  for (SaveFolderTransaction* t = t_saveTransaction; t; t = const_cast<SaveFolderTransaction*>(t->outer_)) {
    if (t->stagingFd_ < 0 || folder != t->staging_.lexically_normal()) continue;
    ok = t->writeFile(name, bytes);
    return true;
  }
  return false;
}

bool SaveFolderTransaction::commit() {
  if (!ok() || committed_) return false;
  const auto step = [&](const char* name) { return hook_ ? hook_(name) : 0; };
  if (int e = step("sync"); e != 0 || ::fsync(stagingFd_) != 0)
    return fail(L"cannot write " + shownPath(staging_), e != 0 ? e : errno);
  // Only the folder this save made and filled takes the name.
  if (!stagingIsOurs())
    return fail(L"cannot replace " + shownPath(target_) + L": its new folder " + shownPath(staging_) +
                    L" was replaced by another program",
                0);
  const std::string name = target_.filename().native();
  const std::filesystem::path parent = target_.parent_path();
  std::string aside;
  int oldFd = -1;
  struct stat st {};
  if (::fstatat(parentFd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (!S_ISDIR(st.st_mode)) return fail(shownPath(target_) + L" is not a folder of its own", 0);
    oldFd = ::openat(parentFd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (oldFd < 0) return fail(L"cannot read the folder " + shownPath(target_), errno);
    aside = freshLeftoverName(parentFd_, name, LeftoverKind::kAside);
  }
  FdGuard oldGuard{oldFd};
  // The old save is marked before it steps aside, so that recovery knows it
  // for the game's; the mark leaves it when it is put back or settled.
  bool oldMarked = false;
  if (oldFd >= 0) {
    int e = step("aside");
    if (e == 0) {
      e = writeMark(oldFd);
      oldMarked = e == 0;
      if (e == EEXIST) {
        logLine(L"WARNING: " + shownPath(target_ / kMarkName) +
                L" is not the game's; a crash during this save would leave the old save aside for the player to mend");
        e = 0;
      }
    }
    if (e == 0) e = moveEntry(parentFd_, name, parentFd_, aside);
    if (e == 0 && idAt(parentFd_, aside) != idOf(oldFd)) {
      // Another program put a folder under the name meanwhile: it goes back.
      moveEntry(parentFd_, aside, parentFd_, name);
      if (oldMarked) removeMark(oldFd);
      return fail(L"cannot replace " + shownPath(target_) + L": it was replaced by another program", 0);
    }
    if (e != 0) {
      if (oldMarked) removeMark(oldFd);
      return fail(L"cannot replace " + shownPath(target_), e);
    }
  }
  if (int e = step("swap"); e != 0 || (e = moveEntry(parentFd_, stagedName_, parentFd_, name)) != 0) {
    if (oldFd >= 0) {
      if (const int back = moveEntry(parentFd_, aside, parentFd_, name); back != 0)
        logLine(L"ERROR: cannot put back the save " + shownPath(target_) + L" from " + shownPath(parent / aside) +
                L" (put back at the next start): " + errnoText(back));
      else if (oldMarked)
        removeMark(oldFd);
    }
    return fail(L"cannot replace " + shownPath(target_), e);
  }
  committed_ = true;
  if (::fsync(parentFd_) != 0)
    logLine(L"WARNING: the folder above " + shownPath(target_) + L" could not be flushed: " + errnoText(errno));
  // The finished save carries no mark (recovery removes one a crash left).
  if (const int error = removeMark(stagingFd_); error != 0)
    logLine(L"WARNING: cannot remove the mark of the save from " + shownPath(target_) + L": " + errnoText(error));
  if (oldFd >= 0) {
    // What the old save holds that this one did not write moves in; the
    // rest of it goes.
    int error = step("remove-old");
    if (error == 0) error = settleAside(parentFd_, parent, aside, stagingFd_);
    if (error != 0)
      logLine(L"WARNING: cannot remove " + shownPath(parent / aside) + L" (settled at the next start): " +
              errnoText(error));
  }
  return true;
}

}  // namespace vsk
