#pragma once
// The diagnostic log "ConsoleOut.txt" in the user folder, and the network lock.
//
// One line per call, UTF-16LE: "[thread: <tid>, <waiting>]   <text>" CR LF.
// The file made at start-up has no byte-order mark; restart() empties it and
// begins it with FF FE. Lines are put, whole and under the log's own lock,
// into a block that goes to the file with one write(2) when it is full (up
// to the file's last 64 KB boundary; the lines after it stay for the next
// write), so lines of the two threads never interleave. The file's room is
// reserved 4 MB ahead of its end (its size stays that of its lines) and
// what is left of it is given back when the file is closed; a process that
// ends without closing it leaves it until the next start empties the file. Nothing written is
// lost where it matters: the block goes to the file after every line that
// begins with "ERROR", at flush() (the frame loop's every pass, fatal
// errors), at restart(), in the destructor and at exit, and from the
// handler of a crash signal (core/services). There is no flush to disk
// (fsync) per line.
//
// The log installs itself as the vsk::logLine sink while it lives, so
// vsk::logLine(...) anywhere reaches the file.
#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/format.h"

class cConsoleLog {
 public:
  // Creates "ConsoleOut.txt" in getMyGamesFolder().
  cConsoleLog();
  // Creates the log at an explicit path (tests, tools).
  explicit cConsoleLog(std::filesystem::path file);
  // A log without a file: the developer tools keep the game's log untouched
  // and send their lines elsewhere through the vsk::logLine sink.
  struct NoFile {};
  explicit cConsoleLog(NoFile);
  ~cConsoleLog();
  cConsoleLog(const cConsoleLog&) = delete;
  cConsoleLog& operator=(const cConsoleLog&) = delete;

  // One line with the text as it stands (up to its first NUL). A text with its
  // own CR LF continues on the next line without a prefix.
  void write(std::wstring_view text);
  void write(std::string_view utf8Text);
  void write(const wchar_t* text) { write(std::wstring_view(text ? text : L"")); }
  void write(const char* utf8Text) { write(std::string_view(utf8Text ? utf8Text : "")); }
  // One line of the vsk::logLine sink: the whole text, a NUL in it written
  // as "\0" (as logLine shows it to every other sink).
  void writeShowingNul(std::wstring_view text);

  // One line formatted with vsk::format from a format and at least one argument.
  template <class A0, class... A>
  void write(const char* fmt, const A0& a0, const A&... a) {
    if (!enabled_.load(std::memory_order_relaxed)) return;
    const vsk::FormatArg args[] = {vsk::FormatArg(a0), vsk::FormatArg(a)..., vsk::FormatArg()};
    writeFormatted(std::string_view(fmt ? fmt : ""), args, 1 + sizeof...(A));
  }
  template <class A0, class... A>
  void write(const wchar_t* fmt, const A0& a0, const A&... a) {
    if (!enabled_.load(std::memory_order_relaxed)) return;
    const vsk::FormatArg args[] = {vsk::FormatArg(a0), vsk::FormatArg(a)..., vsk::FormatArg()};
    writeFormatted(std::wstring_view(fmt ? fmt : L""), args, 1 + sizeof...(A));
  }

  // Sends the lines written so far to the file.
  void flush();
  // The same from a signal handler: only async-signal-safe calls, no lock;
  // the block's whole lines are written (a line being put in is not), once.
  void flushFromSignal();
  // The same before the process ends without its exit (a watchdog's _Exit):
  // waits up to a second for the log, which a stuck thread may hold, and
  // then writes without it, as the crash handler does.
  void flushBeforeAbruptExit();

  // Writing on or off; the file is not touched.
  void setEnabled(bool on) { enabled_.store(on, std::memory_order_relaxed); }
  bool isEnabled() const { return enabled_.load(std::memory_order_relaxed); }

  // Closes the file and creates it again (in getMyGamesFolder() as it answers
  // now, or at the explicit path), beginning with the byte-order mark.
  void restart();

  // Whether the file is open (false when another instance holds it).
  bool isOpen() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }

 private:
  // The lock of the block: taken and given back with one atomic operation
  // each while no other thread waits for it (the general mutex's entry
  // costs several times that, and every line takes it); a thread that must
  // wait sleeps on it.
  class BlockLock {
   public:
    bool try_lock() {
      int free = 0;
      return state_.compare_exchange_strong(free, kHeld, std::memory_order_acquire, std::memory_order_relaxed);
    }
    void lock() {
      if (!try_lock()) lockWaiting();
    }
    void unlock() {
      if (state_.exchange(kFree, std::memory_order_release) == kWaitedFor) state_.notify_one();
    }

   private:
    static constexpr int kFree = 0, kHeld = 1, kWaitedFor = 2;
    void lockWaiting();
    std::atomic<int> state_{kFree};
  };

  void open(bool withBom);
  void closeFile();
  void reserveRoomFor(std::size_t bytes);
  void giveBackReservedRoom();
  template <class Ch>
  void writeFormatted(std::basic_string_view<Ch> fmt, const vsk::FormatArg* args, std::size_t count);
  int lockCounting(std::unique_lock<BlockLock>& lock);
  void putLine(std::wstring_view text, int waiting, bool showNul = false);
  // Sends the block but its last `keep` bytes, which move to its start.
  void flushLocked(std::size_t keep = 0);

  std::atomic<bool> enabled_{true};
  bool explicitPath_ = false;
  bool noFile_ = false;
  std::filesystem::path path_;
  int fd_ = -1;
  BlockLock mutex_;
  std::atomic<int> waiting_{0};
  // The block of whole lines not yet in the file; used_ counts its bytes
  // (atomic for the crash handler, which reads it without the lock).
  std::unique_ptr<char[]> block_;
  std::atomic<std::size_t> used_{0};
  // The thread writing the block (0: none), and how much of it that flush
  // has sent.
  std::atomic<pid_t> writer_{0};
  std::atomic<std::size_t> written_{0};
  // The bytes the file holds (under mutex_): where its next write begins.
  std::size_t fileBytes_ = 0;
  // How far the file's room is reserved ahead of its end (under mutex_),
  // and whether the file system reserves it at all.
  std::size_t reservedBytes_ = 0;
  bool reserves_ = true;
  std::string line_;    // a line too long for the block, used under mutex_
  // The last line's prefix, encoded (at most 37 units: two ints of 11
  // characters), and whose it was (under mutex_).
  char prefix_[96] = {};
  std::size_t prefixBytes_ = 0;
  int prefixThread_ = -1, prefixWaiting_ = -1;
  std::wstring text_;   // a formatted line's text, used under mutex_
};

// The process-wide log made by vsk::startCoreServices (core/services.h); the
// first use starts the core services when the program has not done so.
cConsoleLog& consoleLog();

// The network lock (a recursive lock; taken after the game lock). With a
// source file name, entering logs "ECS:<file>:<step> (network, thread: <tid>)"
// before it blocks, and leaving logs "LCS:..." before it releases; with a null
// name nothing is logged.
void enterNetworkLock(const char* sourceFile, const char* sourceStep);
void leaveNetworkLock(const char* sourceFile, const char* sourceStep);

namespace vsk {
// The operating system's id of the calling thread.
int currentThreadId();
}  // namespace vsk
