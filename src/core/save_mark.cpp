// The mark of a folder a save made or set aside: a small file written into
// it first, naming the save NAME the folder belongs to (".NAME.new", NAME
// while it is replaced, ".NAME.old"). Recovery touches only a folder under a
// leftover's name whose mark names that save. A folder that merely has a leftover's
// name, or holds a mark copied from another save's folder, is not the game's.
//
// The mark names the save, not the folder's inode: a copy of the user folder
// (a backup put back, a new machine) keeps every name and changes every
// inode, and so does a file system whose inode numbers do not last (FAT,
// some network file systems). Marks of earlier versions named the folder's
// inode, once after the device number; they are still read, by their inode.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/paths.h"
#include "core/save_folder_internal.h"

namespace vsk::save_folder {

namespace {

constexpr std::string_view kMarkHeading = "Voskara save folder\n";
constexpr std::string_view kMarkSaveWord = "save ";
// The heading, the word and the longest NAME a save takes, with room.
constexpr off_t kMarkMaxSize = 512;

std::string markText(const std::string& name) {
  return std::string(kMarkHeading) + std::string(kMarkSaveWord) + name + "\n";
}
std::string earlierMarkText(std::uint64_t inode) {
  return std::string(kMarkHeading) + std::to_string(inode) + "\n";
}
bool isStartOf(std::string_view text, const std::string& whole) {
  return text.size() <= whole.size() && whole.compare(0, text.size(), text) == 0;
}

bool allDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Whether `text` is the mark of a folder of the save `name` (the folder's
// inode `inode`). Besides the whole mark, it may be an earlier version's
// ("<inode>" or "<device> <inode>"), or any of them cut short by a kill
// while it was written where the file system has no unnamed files: a start
// of what the game writes.
bool isMarkOf(std::string_view text, const std::string& name, std::uint64_t inode) {
  if (isStartOf(text, markText(name))) return true;
  const std::string own = earlierMarkText(inode);
  if (isStartOf(text, own)) return true;
  if (text.size() < kMarkHeading.size()) return false;  // no start of the heading, or it would be a start of `own`
  if (text.substr(0, kMarkHeading.size()) != kMarkHeading) return false;
  const std::string_view rest = text.substr(kMarkHeading.size());
  const std::size_t space = rest.find(' ');
  if (!allDigits(rest.substr(0, space)) || space == 0) return false;
  if (space == std::string_view::npos) return true;  // cut inside the device number
  // After the device: the inode, whole with its line end, or cut short.
  const std::string_view after = rest.substr(space + 1);
  const std::string inodeLine = std::to_string(inode) + "\n";
  return after.size() <= inodeLine.size() && inodeLine.compare(0, after.size(), after) == 0;
}

}  // namespace

// The mark takes its name whole: it is written as a file without a name,
// which is linked in once flushed. Where the file system has no unnamed
// files, or there is no /proc to link it from, it is written under its name,
// and a kill on the way leaves it cut short (which still counts as the
// game's).
int writeMark(int folderFd, const std::string& name) {
  const std::string text = markText(name);
  if (const int fd = ::openat(folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644); fd >= 0) {
    int error = writeAllToDescriptor(fd, text);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (error == 0) {
      const std::string self = "/proc/self/fd/" + std::to_string(fd);
      if (::linkat(AT_FDCWD, self.c_str(), folderFd, kSaveMarkName, AT_SYMLINK_FOLLOW) != 0) error = errno;
    }
    ::close(fd);
    if (error != ENOENT) return error;
  }
  const int fd = ::openat(folderFd, kSaveMarkName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int error = writeAllToDescriptor(fd, text);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ::unlinkat(folderFd, kSaveMarkName, 0);
  return error;
}

bool carriesMark(int folderFd, const std::string& name) {
  const int fd = ::openat(folderFd, kSaveMarkName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  FdGuard guard{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMarkMaxSize) return false;
  char bytes[kMarkMaxSize + 1];
  const ssize_t n = ::read(fd, bytes, sizeof bytes);
  const auto id = idOf(folderFd);
  return n >= 0 && id && isMarkOf(std::string_view(bytes, static_cast<std::size_t>(n)), name, id->inode);
}

int removeMark(int folderFd, const std::string& name) {
  if (!carriesMark(folderFd, name)) return 0;
  if (::unlinkat(folderFd, kSaveMarkName, 0) != 0 && errno != ENOENT) return errno;
  return ::fsync(folderFd) == 0 ? 0 : errno;
}

bool markedFolderAt(int parentFd, const std::string& entry, const std::string& name) {
  const int fd = openFolderAt(parentFd, entry);
  FdGuard guard{fd};
  return fd >= 0 && carriesMark(fd, name);
}

}  // namespace vsk::save_folder
