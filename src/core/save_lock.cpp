// The save lock of a name: an flock on ".NAME.lock" beside the save, held by
// a save for its whole life and by recovery while it mends that name.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "core/fatal.h"
#include "core/paths.h"
#include "core/save_folder_internal.h"

namespace vsk::save_folder {

// The file is made when missing, no link followed. Its last holder removes
// it, so a lock is taken only while the file held is still the one under the
// name.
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
    // The holder before removed the file while this one waited.
    ::close(fd);
    fd = -1;
  }
}

// The game's lock files are empty: a file of that name with something in it
// is someone else's, and stays.
void releaseSaveLock(int parentFd, const std::string& name, int& fd) {
  if (fd < 0) return;
  const std::string file = lockFileName(name);
  struct stat st {};
  if (const auto held = idOf(fd); held && held == idAt(parentFd, file) && ::fstat(fd, &st) == 0 && st.st_size == 0)
    ::unlinkat(parentFd, file.c_str(), 0);
  ::close(fd);
  fd = -1;
}

}  // namespace vsk::save_folder
