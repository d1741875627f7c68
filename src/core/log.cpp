#include "core/log.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <ctime>
#include <thread>
#include <type_traits>
#include <string>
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

// A full block goes to the file up to the last multiple of kAlignBytes of
// the file's length; the lines after that point stay for the next write.
// The kernel takes writes that begin and end on such boundaries (whole
// pages, large page-cache folios) for less than half the processor time of
// as many bytes at odd offsets. The block holds kAlignBytes more than it
// writes at a time, about 1500 lines of the computer player's. Once it is
// that full, the line that crosses the next boundary sends it: only that
// line's part past the boundary stays (a full block would keep up to
// 64 KB, moved to the block's start).
constexpr std::size_t kAlignBytes = 64 * 1024;
constexpr std::size_t kBlockBytes = 5 * kAlignBytes;
// The file's room is reserved this far ahead: the kernel then writes a
// block into room it has (about a third less of its time for the log's
// bytes than when it must find room for each page as it is written).
constexpr std::size_t kReserveBytes = 4 * 1024 * 1024;
// The most bytes the prefix "[thread: <tid>, <waiting>]   " and CR LF take.
constexpr std::size_t kFrameBytes = 2 * 64;

char* putUnit(char* out, unsigned unit) {
  out[0] = static_cast<char>(unit & 0xFF);
  out[1] = static_cast<char>((unit >> 8) & 0xFF);
  return out + 2;
}

char* putAscii(char* out, std::string_view ascii) {
  for (char c : ascii) out = putUnit(out, static_cast<unsigned char>(c));
  return out;
}

char* putInt(char* out, long long v) {
  char buf[24];
  int n = 0;
  const bool neg = v < 0;
  unsigned long long u = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  do {
    buf[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u);
  if (neg) out = putUnit(out, '-');
  while (n) out = putUnit(out, static_cast<unsigned char>(buf[--n]));
  return out;
}

// Eight characters at once while each is one UTF-16 unit below 0x8000 other
// than NUL (nearly every line is: ASCII, Latin and Polish letters), which
// the signed pack narrows exactly: one test for the eight and straight
// stores.
bool putUnitBlock8(char*& out, const wchar_t*& p) {
#if defined(__SSE2__)
  static_assert(sizeof(wchar_t) == 4 && std::is_signed_v<wchar_t>);
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4));
  // 1..0x7FFF, as signed 32-bit lanes (a unit above 0x7FFFFFFF reads negative).
  const __m128i zero = _mm_setzero_si128(), limit = _mm_set1_epi32(0x8000);
  const __m128i lowOk = _mm_and_si128(_mm_cmpgt_epi32(low, zero), _mm_cmplt_epi32(low, limit));
  const __m128i highOk = _mm_and_si128(_mm_cmpgt_epi32(high, zero), _mm_cmplt_epi32(high, limit));
  if (_mm_movemask_epi8(_mm_and_si128(lowOk, highOk)) != 0xFFFF) return false;
  // Narrowed to eight 16-bit units, stored little-endian.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(low, high));
  out += 16;
  p += 8;
  return true;
#else
  bool shortUnits = true;
  for (int i = 0; i < 8; ++i) shortUnits &= static_cast<unsigned long>(p[i]) - 1 < 0x7FFF;
  if (!shortUnits) return false;
  for (int i = 0; i < 8; ++i) {
    out[2 * i] = static_cast<char>(p[i] & 0xFF);
    out[2 * i + 1] = static_cast<char>(p[i] >> 8);
  }
  out += 16;
  p += 8;
  return true;
#endif
}

// The same for sixteen: the four vectors' bits above the low fifteen and
// their zero lanes tested together.
bool putUnitBlock16(char*& out, const wchar_t*& p) {
#if defined(__SSE2__)
  const auto* in = reinterpret_cast<const __m128i*>(p);
  const __m128i a = _mm_loadu_si128(in), b = _mm_loadu_si128(in + 1);
  const __m128i c = _mm_loadu_si128(in + 2), d = _mm_loadu_si128(in + 3);
  const __m128i zero = _mm_setzero_si128();
  const __m128i high = _mm_and_si128(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)), _mm_set1_epi32(~0x7FFF));
  const __m128i nul = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(a, zero), _mm_cmpeq_epi32(b, zero)),
                                   _mm_or_si128(_mm_cmpeq_epi32(c, zero), _mm_cmpeq_epi32(d, zero)));
  if (_mm_movemask_epi8(_mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi32(high, zero), _mm_set1_epi32(-1)), nul)) != 0)
    return false;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(a, b));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_packs_epi32(c, d));
  out += 32;
  p += 16;
  return true;
#else
  return putUnitBlock8(out, p) && putUnitBlock8(out, p);
#endif
}

// The text's code units up to its first NUL, or with each NUL as "\0"
// (`showNul`); at most 4 bytes a character.
char* putText(char* out, std::wstring_view text, bool showNul) {
  const wchar_t* p = text.data();
  const wchar_t* const end = p + text.size();
  // Whether the eight units before p went in by a block, a unit each.
  bool afterBlock = false;
  while (p != end) {
    const auto left = end - p;
    if (left >= 16 && putUnitBlock16(out, p)) {
      afterBlock = true;
      continue;
    }
    if (left >= 8 && putUnitBlock8(out, p)) {
      afterBlock = true;
      continue;
    }
    if (afterBlock && left < 8) {
      // The text's last eight units as a block that overlaps the one
      // before: its first units are written again, the same.
      char* at = out - 2 * (8 - left);
      const wchar_t* from = end - 8;
      if (putUnitBlock8(at, from)) return at;
    }
    afterBlock = false;
    auto c = static_cast<unsigned long>(*p++);
    if (c < 0x80 && c != 0) {
      out[0] = static_cast<char>(c);
      out[1] = 0;
      out += 2;
      continue;
    }
    if (c == 0) {
      if (!showNul) break;
      out = putUnit(putUnit(out, '\\'), '0');
      continue;
    }
    if (c < 0x10000) {
      out = putUnit(out, (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFDu : static_cast<unsigned>(c));
    } else if (c <= 0x10FFFF) {
      c -= 0x10000;
      out = putUnit(out, static_cast<unsigned>(0xD800 + (c >> 10)));
      out = putUnit(out, static_cast<unsigned>(0xDC00 + (c & 0x3FF)));
    } else {
      out = putUnit(out, 0xFFFD);
    }
  }
  return out;
}

// The prefix "[thread: <tid>, <waiting>]   ".
char* putPrefix(char* out, int thread, int waiting) {
  out = putAscii(out, "[thread: ");
  out = putInt(out, thread);
  out = putAscii(out, ", ");
  out = putInt(out, waiting);
  return putAscii(out, "]   ");
}

// The room a line's encoded prefix is kept in.
constexpr std::size_t kPrefixRoom = 96;
static_assert(kPrefixRoom <= kFrameBytes);

// The whole line: prefix (already encoded; its whole room is copied, a few
// fixed moves, and the text writes over what lies past it), text, CR LF.
char* putLineBytes(char* out, const char (&prefix)[kPrefixRoom], std::size_t prefixBytes, std::wstring_view text,
                   bool showNul) {
  std::memcpy(out, prefix, kPrefixRoom);
  out = putText(out + prefixBytes, text, showNul);
  return putAscii(out, "\r\n");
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

bool beginsWithError(std::wstring_view text) { return !text.empty() && text[0] == L'E' && text.substr(0, 5) == L"ERROR"; }

// The kernel's number of the calling thread: async-signal-safe.
pid_t threadIdForLog() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

}  // namespace

// Held: marked as waited for, so that its holder wakes a sleeper when it
// gives it back; taken when it is found free, still so marked (another
// thread may sleep on it too).
void cConsoleLog::BlockLock::lockWaiting() {
  while (state_.exchange(kWaitedFor, std::memory_order_acquire) != kFree)
    state_.wait(kWaitedFor, std::memory_order_relaxed);
}

cConsoleLog::cConsoleLog() : path_(vsk::getMyGamesFolder() / "ConsoleOut.txt") { open(false); }

cConsoleLog::cConsoleLog(std::filesystem::path file) : explicitPath_(true), path_(std::move(file)) { open(false); }

cConsoleLog::cConsoleLog(NoFile) : noFile_(true) {}

cConsoleLog::~cConsoleLog() {
  std::lock_guard<BlockLock> lock(mutex_);
  flushLocked();
  closeFile();
}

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
  if (!block_) block_ = std::make_unique<char[]>(kBlockBytes);
  fd_ = fd;
  fileBytes_ = 0;
  reservedBytes_ = 0;
  if (withBom && writeAll(fd_, "\xFF\xFE", 2)) fileBytes_ = 2;
}

void cConsoleLog::closeFile() {
  if (fd_ < 0) return;
  giveBackReservedRoom();
  ::close(fd_);
  fd_ = -1;
}

// Reserves the file's room (its size unchanged) up to past `bytes` from its
// start. A file system that cannot (or a disk too full for it) is not asked
// again, and what it may have reserved goes back at once: the log never
// holds room that another file could lack.
void cConsoleLog::reserveRoomFor(std::size_t bytes) {
  if (!reserves_ || bytes <= reservedBytes_) return;
  const std::size_t from = std::max(reservedBytes_, fileBytes_);
  const std::size_t to = (bytes / kReserveBytes + 1) * kReserveBytes;
  if (::fallocate(fd_, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(from), static_cast<off_t>(to - from)) == 0) {
    reservedBytes_ = to;
  } else {
    // A part of the room may have been reserved before the call failed.
    reserves_ = false;
    reservedBytes_ = to;
    giveBackReservedRoom();
  }
}

// The room reserved past the file's end goes back: cut to the size the file
// has, which frees the blocks beyond it.
void cConsoleLog::giveBackReservedRoom() {
  struct stat st {};
  if (reservedBytes_ > 0 && ::fstat(fd_, &st) == 0) (void)::ftruncate(fd_, st.st_size);
  reservedBytes_ = 0;
}

void cConsoleLog::restart() {
  std::lock_guard<BlockLock> lock(mutex_);
  if (noFile_) return;
  flushLocked();
  closeFile();
  if (!explicitPath_) path_ = vsk::getMyGamesFolder() / "ConsoleOut.txt";
  open(true);
}

void cConsoleLog::flush() {
  std::lock_guard<BlockLock> lock(mutex_);
  flushLocked();
}

void cConsoleLog::flushLocked(std::size_t keep) {
  const std::size_t used = used_.load(std::memory_order_relaxed);
  if (used == 0) return;
  if (fd_ < 0) {
    used_.store(0, std::memory_order_release);
    return;
  }
  if (keep >= used) return;
  const std::size_t upTo = used - keep;
  // The block is written by the one thread that holds writer_: this flush,
  // or a crash handler that came first and takes the block whole.
  pid_t none = 0;
  if (writer_.compare_exchange_strong(none, threadIdForLog(), std::memory_order_acq_rel)) {
    reserveRoomFor(fileBytes_ + upTo);
    // What the write has sent is counted as it goes: a crash signal on this
    // thread between two writes sends only the rest.
    written_.store(0, std::memory_order_relaxed);
    std::size_t done = 0;
    while (done < upTo && used_.load(std::memory_order_acquire) != 0) {
      const ssize_t n = ::write(fd_, block_.get() + done, upTo - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        break;
      }
      done += static_cast<std::size_t>(n);
      written_.store(done, std::memory_order_release);
    }
    fileBytes_ += done;
    if (keep > 0 && done == upTo && used_.load(std::memory_order_acquire) != 0) {
      // The kept lines move to the block's start (they lie past the part
      // written, which is larger: no overlap). Signals wait meanwhile: a
      // crash handler on this thread would find the block half moved.
      sigset_t all, before;
      sigfillset(&all);
      pthread_sigmask(SIG_SETMASK, &all, &before);
      std::memcpy(block_.get(), block_.get() + upTo, keep);
      written_.store(0, std::memory_order_relaxed);
      used_.store(keep, std::memory_order_release);
      writer_.store(0, std::memory_order_release);
      pthread_sigmask(SIG_SETMASK, &before, nullptr);
      return;
    }
    // Emptied before it is given back, so that no handler sends it again.
    used_.store(0, std::memory_order_release);
    writer_.store(0, std::memory_order_release);
  }
}

// A crash on another thread while this block is written waits for that
// write, up to a second. A write stuck longer (a frozen file system) keeps
// the block: it is that thread's, and what it has not sent when the process
// ends is lost. No part of a block is ever written twice.
void cConsoleLog::flushFromSignal() {
  const pid_t self = threadIdForLog();
  pid_t holder = 0;
  for (int tries = 0; !writer_.compare_exchange_strong(holder, self, std::memory_order_acq_rel); ++tries) {
    if (holder == self) break;  // this thread's own flush, interrupted between two writes
    if (tries == 100) return;
    const timespec pause{0, 10 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
    holder = 0;
  }
  const bool ownFlush = holder == self;
  const std::size_t used = used_.exchange(0, std::memory_order_acquire);
  if (used > 0 && fd_ >= 0) {
    const std::size_t from = ownFlush ? written_.load(std::memory_order_acquire) : 0;
    if (from < used) writeAll(fd_, block_.get() + from, used - from);
  }
  if (!ownFlush) writer_.store(0, std::memory_order_release);
}

void cConsoleLog::flushBeforeAbruptExit() {
  std::unique_lock<BlockLock> lock(mutex_, std::defer_lock);
  for (int tries = 0; tries < 100 && !lock.try_lock(); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (lock.owns_lock())
    flushLocked();
  else
    flushFromSignal();
}

void cConsoleLog::write(std::string_view utf8Text) {
  if (!enabled_.load(std::memory_order_relaxed)) return;
  write(std::wstring_view(vsk::fromUtf8(utf8Text)));
}

void cConsoleLog::write(std::wstring_view text) {
  if (!enabled_.load(std::memory_order_relaxed)) return;
  std::unique_lock<BlockLock> lock(mutex_, std::defer_lock);
  const int waiting = lockCounting(lock);
  putLine(text, waiting);
}

void cConsoleLog::writeShowingNul(std::wstring_view text) {
  if (!enabled_.load(std::memory_order_relaxed)) return;
  std::unique_lock<BlockLock> lock(mutex_, std::defer_lock);
  const int waiting = lockCounting(lock);
  putLine(text, waiting, true);
}

template <class Ch>
void cConsoleLog::writeFormatted(std::basic_string_view<Ch> fmt, const vsk::FormatArg* args, std::size_t count) {
  std::unique_lock<BlockLock> lock(mutex_, std::defer_lock);
  const int waiting = lockCounting(lock);
  if (fd_ < 0) return;
  text_.clear();
  vsk::formatArgsTo(text_, fmt, args, count);
  putLine(text_, waiting);
  if (text_.capacity() > 16384) std::wstring().swap(text_);
}

template void cConsoleLog::writeFormatted<char>(std::string_view, const vsk::FormatArg*, std::size_t);
template void cConsoleLog::writeFormatted<wchar_t>(std::wstring_view, const vsk::FormatArg*, std::size_t);

// Takes the log's lock and answers the second number of the prefix: how many
// threads were waiting for the log besides this one. A free lock is taken at
// once and the count read (those that raised it wait behind this thread);
// a thread that must wait raises the count while it waits.
int cConsoleLog::lockCounting(std::unique_lock<BlockLock>& lock) {
  if (lock.try_lock()) return waiting_.load(std::memory_order_relaxed);
  waiting_.fetch_add(1, std::memory_order_relaxed);
  lock.lock();
  return waiting_.fetch_sub(1, std::memory_order_relaxed) - 1;
}

// Under mutex_.
void cConsoleLog::putLine(std::wstring_view text, int waiting, bool showNul) {
  if (fd_ < 0) return;
  // The prefix is encoded again only when the thread or the count of waiting
  // threads changed since the last line.
  const int thread = vsk::currentThreadId();
  if (thread != prefixThread_ || waiting != prefixWaiting_) {
    prefixThread_ = thread;
    prefixWaiting_ = waiting;
    prefixBytes_ = static_cast<std::size_t>(putPrefix(prefix_, thread, waiting) - prefix_);
  }
  const std::size_t most = kFrameBytes + 4 * text.size();
  std::size_t used = used_.load(std::memory_order_relaxed);
  if (most > kBlockBytes - used) {
    // The lines past the file's last boundary stay when the line fits
    // beside them; a line that does not goes after a whole block.
    const std::size_t past = (fileBytes_ + used) % kAlignBytes;
    const std::size_t keep = past < used && most <= kBlockBytes - past ? past : 0;
    flushLocked(keep);
    used = used_.load(std::memory_order_relaxed);
    if (most > kBlockBytes - used) {
      flushLocked();
      used = 0;
    }
  }
  if (most <= kBlockBytes) {
    char* const start = block_.get() + used;
    char* const end = putLineBytes(start, prefix_, prefixBytes_, text, showNul);
    const auto bytes = static_cast<std::size_t>(end - start);
    // The crash handler sees the line only once it is whole.
    used_.store(used + bytes, std::memory_order_release);
    if (used + bytes >= kBlockBytes - kAlignBytes) {
      const std::size_t past = (fileBytes_ + used + bytes) % kAlignBytes;
      if (past < bytes) flushLocked(past);
    }
  } else {
    // A line longer than a block goes to the file on its own.
    line_.resize(most);
    char* const end = putLineBytes(line_.data(), prefix_, prefixBytes_, text, showNul);
    const auto bytes = static_cast<std::size_t>(end - line_.data());
    if (writeAll(fd_, line_.data(), bytes)) fileBytes_ += bytes;
    std::string().swap(line_);
  }
  if (beginsWithError(text)) flushLocked();
}

namespace {

std::recursive_mutex& networkLock() {
  static std::recursive_mutex lock;
  return lock;
}

void logNetworkLock(const char* tag, const char* sourceFile, const char* sourceStep) {
  // The file name is widened character by character.
  std::wstring file;
  for (const char* p = sourceFile; *p; ++p) file.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
  vsk::logFormat("%s:%s:%hs (network, thread: %d)", tag, file, sourceStep ? sourceStep : "", vsk::currentThreadId());
}

}  // namespace

void enterNetworkLock(const char* sourceFile, const char* sourceStep) {
  if (sourceFile) logNetworkLock("ECS", sourceFile, sourceStep);
  if (!networkLock().try_lock()) {
    // About to wait: the log's lines reach its file first, so a hang shows who waits.
    vsk::flushLog();
    networkLock().lock();
  }
}

void leaveNetworkLock(const char* sourceFile, const char* sourceStep) {
  if (sourceFile) logNetworkLock("LCS", sourceFile, sourceStep);
  networkLock().unlock();
}
