// What a crash in the middle of a save left, mended: an old save standing
// aside is put back or settled into the new save, an unfinished new folder
// goes. Only folders carrying their own mark are touched.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "core/fatal.h"
#include "core/paths.h"
#include "core/save_folder_internal.h"
#include "core/text.h"

namespace vsk {
namespace save_folder {

namespace {

// The rules files of the game's own in a save: the new save writes its own
// whole, so the old save's are never carried over.
bool isGameRulesFile(const std::string& entry) {
  return entry == "Info.ini" || (entry.size() > 11 && entry.compare(0, 7, "consts_") == 0 &&
                                 entry.compare(entry.size() - 4, 4, ".ini") == 0);
}

void noteUnmarked(const std::filesystem::path& parent, const std::string& entry) {
  logLine(shownPath(parent / entry) +
          L" is left alone: it carries no mark of a save of this game (another program's folder, or one left by an "
          L"earlier version)");
}

}  // namespace

// What the new save lacks moves in by rename: a PBEM game's players, the
// player's own files and folders, hidden or not. The old rules files do not.
// What is left of the game's goes: files the new save holds anew, the old
// rules files. Each entry that could not move is logged.
int settleAside(int parentFd, const std::filesystem::path& parent, const std::string& name, const std::string& aside,
                int newFd) {
  const std::filesystem::path shownAside = parent / aside;
  const int asideFd = ::openat(parentFd, aside.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (asideFd < 0) return errno;
  FdGuard guard{asideFd};
  std::vector<std::string> entries;
  if (!listFolder(asideFd, entries)) return errno;
  bool moved = false;
  // The folder's own mark is never carried, and goes last: while anything
  // stays, the folder is still the game's to settle at the next start.
  const bool marked = carriesMark(asideFd, name);
  bool stays = false;
  for (const std::string& entry : entries) {
    if (marked && entry == kSaveMarkName) continue;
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
  if (marked && !stays) ::unlinkat(asideFd, kSaveMarkName, 0);
  if (moved && ::fsync(newFd) != 0)
    logLine(L"WARNING: the save beside " + shownPath(shownAside) + L" could not be flushed: " + errnoText(errno));
  return ::unlinkat(parentFd, aside.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

// Only folders carrying their own mark are the game's. The others under a
// leftover's name are left alone, and logged with `notes`. One exception: an
// empty folder beside a stale lock goes. A save killed between making its
// folder and marking it leaves one, and so does a save killed between
// removing the old save's mark and its empty folder. Removing an empty
// folder removes nothing.
void recoverNameLocked(int parentFd, const std::filesystem::path& parent, const std::string& name,
                       UnmarkedLeftovers notes, bool staleLock) {
  std::vector<std::string> entries;
  if (!listFolder(parentFd, entries)) return;
  std::vector<std::pair<unsigned, std::string>> asides;
  std::vector<std::string> stagings;
  for (const std::string& entry : entries)
    if (const auto leftover = parseLeftover(entry); leftover && leftover->target == name) {
      if (leftover->kind == LeftoverKind::kLock) continue;
      if (!markedFolderAt(parentFd, entry, name)) {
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
          removeMark(put, name);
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
  if (newFd >= 0 && carriesMark(newFd, name))
    if (const int error = removeMark(newFd, name); error != 0)
      logLine(L"WARNING: cannot remove the mark of an interrupted save from " + shownPath(target) + L": " +
              errnoText(error));
  for (const auto& [number, aside] : asides) {
    const std::filesystem::path shown = parent / aside;
    if (newFd < 0) {
      logLine(L"WARNING: " + shownPath(shown) + L", left by an interrupted save, is left as it is: " + shownPath(target) +
              L" is no save folder to put it back in");
      continue;
    }
    if (const int error = settleAside(parentFd, parent, name, aside, newFd); error != 0)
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

}  // namespace save_folder

bool isSaveTransactionLeftover(std::wstring_view folderName) {
  return save_folder::parseLeftover(toUtf8(folderName)).has_value();
}

void recoverSaveFolders(const std::filesystem::path& parent, UnmarkedLeftovers notes) {
  using namespace save_folder;
  const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return;
  FdGuard guard{parentFd};
  std::vector<std::string> entries;
  if (!listFolder(parentFd, entries)) return;
  // A name is locked only when it has something of the game's to mend: a
  // lock file, a marked leftover, or a save still holding its mark (stopped
  // right after its swap). The other leftovers are only noted. An empty lock
  // file seen here, before recovery makes its own, was left by a save that
  // did not end.
  std::set<std::string> names, staleLocks;
  for (const std::string& entry : entries) {
    const auto leftover = parseLeftover(entry);
    if (!leftover) continue;
    if (leftover->kind == LeftoverKind::kLock) {
      names.insert(leftover->target);
      struct stat st {};
      if (::fstatat(parentFd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
        staleLocks.insert(leftover->target);
    } else if (markedFolderAt(parentFd, entry, leftover->target) || markedFolderAt(parentFd, leftover->target, leftover->target)) {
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

}  // namespace vsk
