#include "core/save_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <system_error>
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

std::string stagingName(const std::string& name) { return "." + name + std::string(kStagingSuffix); }
std::string asideName(const std::string& name) { return "." + name + std::string(kAsideSuffix); }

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

// The NAME of ".NAME.new" / ".NAME.old"; empty for any other name.
std::string leftoverTarget(std::string_view entry) {
  if (entry.size() < 2 + kStagingSuffix.size() || entry.front() != '.') return {};
  const std::string_view suffix = entry.substr(entry.size() - kStagingSuffix.size());
  if (suffix != kStagingSuffix && suffix != kAsideSuffix) return {};
  return std::string(entry.substr(1, entry.size() - 1 - kStagingSuffix.size()));
}

// What a crash left of the save NAME in `parent`: the old save put back when
// it stands aside with nothing under its name, every other leftover removed.
void recoverSaveName(const std::filesystem::path& parent, const std::string& name) {
  std::error_code ec;
  const std::filesystem::path target = parent / name;
  const std::filesystem::path aside = parent / asideName(name);
  const std::filesystem::path staging = parent / stagingName(name);
  const auto asideStatus = std::filesystem::symlink_status(aside, ec);
  if (std::filesystem::exists(asideStatus)) {
    const bool targetThere = std::filesystem::exists(std::filesystem::symlink_status(target, ec));
    if (!targetThere && std::filesystem::is_directory(asideStatus)) {
      std::filesystem::rename(aside, target, ec);
      logLine(ec ? L"ERROR: cannot put back the save " + widePath(target) + L" from " + widePath(aside) + L": " +
                       errnoText(ec.value())
                 : L"The save " + widePath(target) + L" was put back as it was before an interrupted save");
    } else {
      std::filesystem::remove_all(aside, ec);
      logLine(L"Removed " + widePath(aside) + L", left by an interrupted save");
    }
  }
  if (std::filesystem::exists(std::filesystem::symlink_status(staging, ec))) {
    std::filesystem::remove_all(staging, ec);
    logLine(L"Removed " + widePath(staging) + L", a save that was not finished");
  }
}

}  // namespace

bool isSaveTransactionLeftover(std::wstring_view folderName) { return !leftoverTarget(toUtf8(folderName)).empty(); }

void recoverSaveFolders(const std::filesystem::path& parent) {
  std::error_code ec;
  std::vector<std::string> names;
  for (std::filesystem::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = leftoverTarget(it->path().filename().native());
    if (!name.empty()) names.push_back(std::move(name));
  }
  for (const std::string& name : names) recoverSaveName(parent, name);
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
  staging_ = parent / stagingName(name);
  aside_ = parent / asideName(name);
  if (name.empty() || name == "." || name == "..") {
    fail(L"cannot save into " + widePath(target_), EINVAL);
    return;
  }
  if (aside_.filename().native().size() > NAME_MAX) {
    fail(L"cannot save as " + widePath(target_), ENAMETOOLONG);
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(parent, ec);
  parentFd_ = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd_ < 0) {
    fail(L"cannot open the folder " + widePath(parent), errno);
    return;
  }
  // A link under the save's name (unpacked with a folder from someone else)
  // would take the save elsewhere; a file there is no save to replace.
  struct stat st {};
  if (::fstatat(parentFd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(st.st_mode)) {
      fail(widePath(target_) + L" is a link; the game saves only into a folder of its own", 0);
      return;
    }
    if (!S_ISDIR(st.st_mode)) {
      fail(widePath(target_) + L" is not a folder", 0);
      return;
    }
  }
  recoverSaveName(parent, name);
  const std::string staged = stagingName(name);
  if (::mkdirat(parentFd_, staged.c_str(), 0755) != 0) {
    fail(L"cannot create the folder " + widePath(staging_), errno);
    return;
  }
  stagingFd_ = ::openat(parentFd_, staged.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (stagingFd_ < 0) fail(L"cannot open the folder " + widePath(staging_), errno);
}

SaveFolderTransaction::~SaveFolderTransaction() {
  t_saveTransaction = const_cast<SaveFolderTransaction*>(outer_);
  if (stagingFd_ >= 0) ::close(stagingFd_);
  if (!committed_ && parentFd_ >= 0) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(staging_, ec))) std::filesystem::remove_all(staging_, ec);
  }
  if (parentFd_ >= 0) ::close(parentFd_);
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
  const std::wstring shown = fromUtf8(name);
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

bool SaveFolderTransaction::carryOldFiles() {
  const std::string name = target_.filename().native();
  const int oldFd = ::openat(parentFd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (oldFd < 0) return errno == ENOENT || fail(L"cannot read the folder " + widePath(target_), errno);
  const int listFd = ::dup(oldFd);
  FdGuard oldGuard{oldFd};
  DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
  if (!dir) {
    if (listFd >= 0) ::close(listFd);
    return fail(L"cannot read the folder " + widePath(target_), errno);
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string file = entry->d_name;
    if (file.empty() || file.front() == '.') continue;
    // The new save writes its rules whole; a temporary file of a writer
    // that stopped is no part of a save.
    const auto endsWith = [&](std::string_view suffix) {
      return file.size() >= suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (endsWith(".ini") || endsWith(".tmp")) continue;
    names.push_back(file);
  }
  ::closedir(dir);
  for (const std::string& file : names) {
    struct stat st {};
    if (::fstatat(stagingFd_, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;  // written anew
    const std::filesystem::path shown = target_ / file;
    const int fd = ::openat(oldFd, file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      logLine(L"WARNING: " + widePath(shown) + L" is not carried into the new save: " + errnoText(errno));
      continue;
    }
    FdGuard guard{fd};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
        static_cast<std::uintmax_t>(st.st_size) > kMaxDataFileSize) {
      logLine(L"WARNING: " + widePath(shown) + L" is not carried into the new save: not a file of its own");
      continue;
    }
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return fail(L"cannot read " + widePath(shown), errno);
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    if (!writeFile(file, bytes)) return false;
  }
  return true;
}

bool SaveFolderTransaction::commit() {
  if (!ok() || committed_) return false;
  if (!carryOldFiles()) return false;
  const auto step = [&](const char* name) { return hook_ ? hook_(name) : 0; };
  if (int e = step("sync"); e != 0 || ::fsync(stagingFd_) != 0)
    return fail(L"cannot write " + widePath(staging_), e != 0 ? e : errno);
  const std::string name = target_.filename().native();
  const std::string aside = asideName(name), staged = stagingName(name);
  struct stat st {};
  bool hadOld = false;
  if (::fstatat(parentFd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (!S_ISDIR(st.st_mode)) return fail(widePath(target_) + L" is not a folder of its own", 0);
    if (int e = step("aside"); e != 0 || ::renameat(parentFd_, name.c_str(), parentFd_, aside.c_str()) != 0)
      return fail(L"cannot replace " + widePath(target_), e != 0 ? e : errno);
    hadOld = true;
  }
  if (int e = step("swap"); e != 0 || ::renameat(parentFd_, staged.c_str(), parentFd_, name.c_str()) != 0) {
    const int error = e != 0 ? e : errno;
    if (hadOld) ::renameat(parentFd_, aside.c_str(), parentFd_, name.c_str());
    return fail(L"cannot replace " + widePath(target_), error);
  }
  committed_ = true;
  if (::fsync(parentFd_) != 0)
    logLine(L"WARNING: the folder above " + widePath(target_) + L" could not be flushed: " + errnoText(errno));
  if (hadOld) {
    std::error_code ec;
    if (step("remove-old") == 0) std::filesystem::remove_all(aside_, ec);
    if (ec) logLine(L"WARNING: cannot remove " + widePath(aside_) + L" (removed at the next start): " + errnoText(ec.value()));
  }
  return true;
}

}  // namespace vsk
