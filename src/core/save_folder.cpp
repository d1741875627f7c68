// The save transaction: a fresh folder beside the save, filled, flushed and
// swapped in by rename.
#include "core/save_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <system_error>
#include <utility>

#include "core/fatal.h"
#include "core/paths.h"
#include "core/save_folder_internal.h"
#include "core/text.h"

namespace vsk {

namespace {

thread_local SaveFolderTransaction* t_saveTransaction = nullptr;

// The folder by a full path ("." names its folder by its own name).
std::filesystem::path fullFolderPath(const std::filesystem::path& target) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(target, ec);
  return save_folder::withoutTrailingSeparator(ec ? target : full);
}
}  // namespace

SaveFolderTransaction::SaveFolderTransaction(std::filesystem::path target, StepHook hook)
    : target_(fullFolderPath(target)), hook_(std::move(hook)), outer_(t_saveTransaction) {
  using namespace save_folder;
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
  if (const int error = writeMark(stagingFd_, name); error != 0) {
    fail(L"cannot write into the folder " + shownPath(staging_), error);
    return;
  }
}

bool SaveFolderTransaction::stagingIsOurs() const {
  using namespace save_folder;
  return stagingFd_ >= 0 && idAt(parentFd_, stagedName_) == FileId{stagingDevice_, stagingInode_};
}

SaveFolderTransaction::~SaveFolderTransaction() {
  using namespace save_folder;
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
  using namespace save_folder;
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

std::filesystem::path SaveFolderTransaction::refusedFolder() const {
  return target_.parent_path() / ("." + target_.filename().native() + ".refused");
}

std::filesystem::path SaveFolderTransaction::keepAside(std::string_view why) {
  using namespace save_folder;
  if (!ok() || committed_ || !stagingIsOurs()) return {};
  const std::string name = target_.filename().native();
  const std::string refused = refusedFolder().filename().native();
  const std::filesystem::path parent = target_.parent_path();
  if (existsAt(parentFd_, refused)) {
    // Only a refused save the game set aside under this name is replaced.
    std::error_code ec;
    if (!markedFolderAt(parentFd_, refused, name) || std::filesystem::remove_all(parent / refused, ec) == 0 || ec) {
      logLine(L"WARNING: " + shownPath(parent / refused) + L" is in the way; the refused save is not kept");
      return {};
    }
  }
  if (!writeFile("refusal.txt", std::string(why) + "\n")) return {};
  if (const int error = moveEntry(parentFd_, stagedName_, parentFd_, refused); error != 0) {
    logLine(L"WARNING: the refused save cannot be kept as " + shownPath(parent / refused) + L": " +
            errnoText(error));
    return {};
  }
  committed_ = true;
  return parent / refused;
}

bool SaveFolderTransaction::commit() {
  using namespace save_folder;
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
      e = writeMark(oldFd, name);
      oldMarked = e == 0;
      if (e == EEXIST) {
        logLine(L"WARNING: " + shownPath(target_ / kSaveMarkName) +
                L" is not the game's; a crash during this save would leave the old save aside for the player to mend");
        e = 0;
      }
    }
    if (e == 0) e = moveEntry(parentFd_, name, parentFd_, aside);
    if (e == 0 && idAt(parentFd_, aside) != idOf(oldFd)) {
      // Another program put a folder under the name meanwhile: it goes back.
      moveEntry(parentFd_, aside, parentFd_, name);
      if (oldMarked) removeMark(oldFd, name);
      return fail(L"cannot replace " + shownPath(target_) + L": it was replaced by another program", 0);
    }
    if (e != 0) {
      if (oldMarked) removeMark(oldFd, name);
      return fail(L"cannot replace " + shownPath(target_), e);
    }
  }
  if (int e = step("swap"); e != 0 || (e = moveEntry(parentFd_, stagedName_, parentFd_, name)) != 0) {
    if (oldFd >= 0) {
      if (const int back = moveEntry(parentFd_, aside, parentFd_, name); back != 0)
        logLine(L"ERROR: cannot put back the save " + shownPath(target_) + L" from " + shownPath(parent / aside) +
                L" (put back at the next start): " + errnoText(back));
      else if (oldMarked)
        removeMark(oldFd, name);
    }
    return fail(L"cannot replace " + shownPath(target_), e);
  }
  committed_ = true;
  if (::fsync(parentFd_) != 0)
    logLine(L"WARNING: the folder above " + shownPath(target_) + L" could not be flushed: " + errnoText(errno));
  // The finished save carries no mark (recovery removes one a crash left).
  if (const int error = removeMark(stagingFd_, name); error != 0)
    logLine(L"WARNING: cannot remove the mark of the save from " + shownPath(target_) + L": " + errnoText(error));
  if (oldFd >= 0) {
    // What the old save holds that this one did not write moves in; the
    // rest of it goes.
    int error = step("remove-old");
    if (error == 0) error = settleAside(parentFd_, parent, name, aside, stagingFd_);
    if (error != 0)
      logLine(L"WARNING: cannot remove " + shownPath(parent / aside) + L" (settled at the next start): " +
              errnoText(error));
  }
  return true;
}

}  // namespace vsk
