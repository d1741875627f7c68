#include "core/log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "core/fatal.h"
#include "core/paths.h"
#include "core/text.h"

namespace vsk {

int currentThreadId() {
  thread_local const int id = static_cast<int>(::syscall(SYS_gettid));
  return id;
}

}  // namespace vsk

namespace {

void putUnit(std::string& out, unsigned unit) {
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>((unit >> 8) & 0xFF));
}

void putAscii(std::string& out, std::string_view ascii) {
  for (char c : ascii) putUnit(out, static_cast<unsigned char>(c));
}

void putInt(std::string& out, long long v) {
  char buf[24];
  int n = 0;
  const bool neg = v < 0;
  unsigned long long u = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  do {
    buf[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u);
  if (neg) putUnit(out, '-');
  while (n) putUnit(out, static_cast<unsigned char>(buf[--n]));
}

// The text's code units up to its first NUL.
void putText(std::string& out, std::wstring_view text) {
  for (wchar_t wc : text) {
    auto c = static_cast<unsigned long>(wc);
    if (c == 0) break;
    if (c < 0x10000) {
      putUnit(out, (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFDu : static_cast<unsigned>(c));
    } else if (c <= 0x10FFFF) {
      c -= 0x10000;
      putUnit(out, static_cast<unsigned>(0xD800 + (c >> 10)));
      putUnit(out, static_cast<unsigned>(0xDC00 + (c & 0x3FF)));
    } else {
      putUnit(out, 0xFFFD);
    }
  }
}

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

cConsoleLog::cConsoleLog() : path_(vsk::getMyGamesFolder() / "ConsoleOut.txt") { open(false); }

cConsoleLog::cConsoleLog(std::filesystem::path file) : explicitPath_(true), path_(std::move(file)) { open(false); }

cConsoleLog::cConsoleLog(NoFile) : noFile_(true) {}

cConsoleLog::~cConsoleLog() { closeFile(); }

// Opens without truncating, takes the exclusive lock and only then empties the
// file, so a second running instance cannot wipe the first one's log: it finds
// the file locked and logs nothing.
void cConsoleLog::open(bool withBom) {
  const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
  if (withBom) writeAll(fd_, "\xFF\xFE", 2);
}

void cConsoleLog::closeFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void cConsoleLog::restart() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (noFile_) return;
  closeFile();
  if (!explicitPath_) path_ = vsk::getMyGamesFolder() / "ConsoleOut.txt";
  open(true);
}

void cConsoleLog::write(std::string_view utf8Text) {
  if (!enabled_.load(std::memory_order_relaxed)) return;
  write(std::wstring_view(vsk::fromUtf8(utf8Text)));
}

void cConsoleLog::write(std::wstring_view text) {
  if (!enabled_.load(std::memory_order_relaxed)) return;
  waiting_.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard<std::mutex> lock(mutex_);
  // The second number: how many threads were waiting for the log besides us.
  const int waiting = waiting_.fetch_sub(1, std::memory_order_relaxed) - 1;
  if (fd_ < 0) return;
  line_.clear();
  putAscii(line_, "[thread: ");
  putInt(line_, vsk::currentThreadId());
  putAscii(line_, ", ");
  putInt(line_, waiting);
  putAscii(line_, "]   ");
  putText(line_, text);
  putAscii(line_, "\r\n");
  writeAll(fd_, line_.data(), line_.size());
  if (line_.capacity() > 65536) std::string().swap(line_);
}

namespace {

std::recursive_mutex& networkLock() {
  static std::recursive_mutex lock;
  return lock;
}

void logNetworkLock(const char* tag, const char* sourceFile, int sourceLine) {
  // The file name is widened character by character.
  std::wstring file;
  for (const char* p = sourceFile; *p; ++p) file.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
  vsk::logLine(vsk::format("%s:%s:%d (network, thread: %d)", tag, file, sourceLine, vsk::currentThreadId()));
}

}  // namespace

void enterNetworkLock(const char* sourceFile, int sourceLine) {
  if (sourceFile) logNetworkLock("ECS", sourceFile, sourceLine);
  networkLock().lock();
}

void leaveNetworkLock(const char* sourceFile, int sourceLine) {
  if (sourceFile) logNetworkLock("LCS", sourceFile, sourceLine);
  networkLock().unlock();
}
