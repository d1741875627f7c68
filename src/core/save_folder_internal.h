#pragma once
// The pieces a save transaction and its recovery share (core/save_folder.h
// says what they do together). Every call works relative to an open folder
// and never follows a link.
//
// save_entries.cpp: the names a save uses on the way, and the folder calls.
// save_mark.cpp: the mark that says a folder is the game's.
// save_lock.cpp: the save lock of a name.
// save_recovery.cpp: what a crash left, mended.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save_folder.h"

namespace vsk::save_folder {

// --- names -------------------------------------------------------------------

inline constexpr std::string_view kStagingSuffix = ".new";
inline constexpr std::string_view kAsideSuffix = ".old";
inline constexpr std::string_view kLockSuffix = ".lock";
// The longest number a leftover's name carries (".NAME.old123456").
inline constexpr std::size_t kMaxLeftoverDigits = 6;

enum class LeftoverKind { kStaging, kAside, kLock };

struct Leftover {
  std::string target;  // the NAME of the save
  LeftoverKind kind;
  unsigned number;  // 0 for ".NAME.old", N for ".NAME.oldN"
};

// ".NAME.new" and ".NAME.old" (either with a number after it), ".NAME.lock".
std::optional<Leftover> parseLeftover(std::string_view entry);
std::string lockFileName(const std::string& name);
// ".NAME.new" or ".NAME.old" while no leftover of that kind exists, else
// one numbered above every existing one: the newest has the highest number.
std::string freshLeftoverName(int parentFd, const std::string& name, LeftoverKind kind);

// --- folder calls ----------------------------------------------------------------

struct FdGuard {
  int fd;
  ~FdGuard();
};

struct FileId {
  std::uint64_t device = 0, inode = 0;
  bool operator==(const FileId&) const = default;
};

std::optional<FileId> idOf(int fd);
std::optional<FileId> idAt(int folderFd, const std::string& name);
bool existsAt(int folderFd, const std::string& name);
// The folder `name`, opened; -1 when it is no folder.
int openFolderAt(int parentFd, const std::string& name);
// The entries but "." and ".."; false (errno set) when the folder cannot be
// listed.
bool listFolder(int folderFd, std::vector<std::string>& out);
// Renames without replacing anything: 0, or the errno (EEXIST when the new
// name is taken).
int moveEntry(int fromFd, const std::string& from, int toFd, const std::string& to);
// "a/b/" -> "a/b".
std::filesystem::path withoutTrailingSeparator(const std::filesystem::path& path);

// --- the mark ----------------------------------------------------------------------

// `name` is always the NAME of the save the folder belongs to.
// Writes the folder's mark, flushed: 0, or the errno (EEXIST when an entry
// of that name is there already).
int writeMark(int folderFd, const std::string& name);
// Whether the folder carries a mark of the save, whole or cut short.
bool carriesMark(int folderFd, const std::string& name);
// Removes the folder's mark of the save: 0, or the errno.
int removeMark(int folderFd, const std::string& name);
// Whether `entry` in the parent is a folder carrying a mark of the save.
bool markedFolderAt(int parentFd, const std::string& entry, const std::string& name);

// --- the lock ------------------------------------------------------------------------

enum class LockResult { kTaken, kBusy, kFailed };

// Takes the save lock of NAME, waiting up to `waitSeconds` while another
// game holds it. `fd` then holds it; `error` says why it was not taken.
LockResult takeSaveLock(int parentFd, const std::filesystem::path& parent, const std::string& name, int waitSeconds,
                        int& fd, int& error);
// Gives the lock back and removes its file while still held.
void releaseSaveLock(int parentFd, const std::string& name, int& fd);

// --- recovery --------------------------------------------------------------------------

// Moves what the old save standing aside as `aside` holds and the new save
// (`newFd`) lacks into the new save, then removes the rest of the game's and
// the folder: 0, or the errno of that last removal (ENOTEMPTY when
// something had to stay).
int settleAside(int parentFd, const std::filesystem::path& parent, const std::string& name, const std::string& aside,
                int newFd);
// Mends what a save of NAME left; the caller holds its lock. `staleLock`:
// the game's lock file of NAME was there before, left by a killed save.
void recoverNameLocked(int parentFd, const std::filesystem::path& parent, const std::string& name,
                       UnmarkedLeftovers notes, bool staleLock);

}  // namespace vsk::save_folder
