#pragma once
// The diagnostic log "ConsoleOut.txt" in the user folder, and the network lock.
//
// One line per call, UTF-16LE: "[thread: <tid>, <waiting>]   <text>" CR LF.
// The file made at start-up has no byte-order mark; restart() empties it and
// begins it with FF FE. Writing is one write(2) per line under the log's own
// lock, so lines of the two threads never interleave and a crash loses no
// line that was written; there is no flush to disk per line.
//
// The log installs itself as the vsk::logLine sink while it lives, so
// vsk::logLine(...) anywhere reaches the file.
#include <atomic>
#include <filesystem>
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

  // One line formatted with vsk::format from a format and at least one argument.
  template <class A0, class... A>
  void write(const char* fmt, const A0& a0, const A&... a) {
    if (enabled_.load(std::memory_order_relaxed)) write(std::wstring_view(vsk::format(fmt, a0, a...)));
  }
  template <class A0, class... A>
  void write(const wchar_t* fmt, const A0& a0, const A&... a) {
    if (enabled_.load(std::memory_order_relaxed)) write(std::wstring_view(vsk::format(fmt, a0, a...)));
  }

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
  void open(bool withBom);
  void closeFile();

  std::atomic<bool> enabled_{true};
  bool explicitPath_ = false;
  bool noFile_ = false;
  std::filesystem::path path_;
  int fd_ = -1;
  std::mutex mutex_;
  std::atomic<int> waiting_{0};
  std::string line_;  // scratch for one line, used under mutex_
};

// The process-wide log made by vsk::startCoreServices (core/services.h); the
// first use starts the core services when the program has not done so.
cConsoleLog& consoleLog();

// The network lock (a recursive lock; taken after the game lock). With a
// source file name, entering logs "ECS:<file>:<line> (network, thread: <tid>)"
// before it blocks, and leaving logs "LCS:..." before it releases; with a null
// name nothing is logged.
void enterNetworkLock(const char* sourceFile, int sourceLine);
void leaveNetworkLock(const char* sourceFile, int sourceLine);

namespace vsk {
// The operating system's id of the calling thread.
int currentThreadId();
}  // namespace vsk
