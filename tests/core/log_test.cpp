#include "core/log.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/text.h"
#include "test_files.h"

using namespace vsk;

namespace {

std::string prefix(int waiting = 0) {
  return toUtf16le(format(L"[thread: %d, %d]   ", currentThreadId(), waiting));
}

}  // namespace

TEST(ConsoleLog, FirstAndRestartedFileBytes) {
  TempDir dir;
  const auto path = dir.path() / "ConsoleOut.txt";
  {
    std::ofstream(path) << "old content of an earlier run";
  }
  cConsoleLog log(path);
  log.write(L"Running Voskara");
  log.write("");
  log.write(L"two\r\nlines \u0141\U0001F600");
  log.write("Seed: %d, ai seed: %d", 7, -3);
  log.write(std::wstring(L"cut\0here", 8));
  log.setEnabled(false);
  log.write(L"not written");
  log.write("not %s either", "written");
  log.setEnabled(true);
  log.flush();

  const std::string first = prefix() + toUtf16le(L"Running Voskara\r\n") + prefix() + toUtf16le(L"\r\n") + prefix() +
                            toUtf16le(L"two\r\nlines \u0141\U0001F600\r\n") + prefix() +
                            toUtf16le(L"Seed: 7, ai seed: -3\r\n") + prefix() + toUtf16le(L"cut\r\n");
  EXPECT_EQ(readFile(path), first);
  EXPECT_EQ(first.substr(0, 4), std::string("[\0t", 3) + '\0');

  log.restart();
  log.write(L"after the end of turn");
  log.flush();
  EXPECT_EQ(readFile(path), "\xFF\xFE" + prefix() + toUtf16le(L"after the end of turn\r\n"));
}

// A second instance finds the file locked: it writes nothing and does not wipe
// the first one's lines.
TEST(ConsoleLog, SecondInstanceLeavesTheFirstOnesLogAlone) {
  TempDir dir;
  const auto path = dir.path() / "ConsoleOut.txt";
  cConsoleLog first(path);
  first.write(L"first");
  {
    cConsoleLog second(path);
    EXPECT_FALSE(second.isOpen());
    second.write(L"second");
    second.restart();
    EXPECT_FALSE(second.isOpen());
  }
  first.write(L"still first");
  first.flush();
  EXPECT_EQ(readFile(path), prefix() + toUtf16le(L"first\r\n") + prefix() + toUtf16le(L"still first\r\n"));

  cConsoleLog unwritable(dir.path() / "no such folder" / "ConsoleOut.txt");
  EXPECT_FALSE(unwritable.isOpen());
  unwritable.write(L"goes nowhere");
  unwritable.restart();
}

TEST(ConsoleLog, TwoThreadsNeverInterleaveWithinALine) {
  TempDir dir;
  const auto path = dir.path() / "ConsoleOut.txt";
  constexpr int kLines = 2000;
  {
    cConsoleLog log(path);
    auto run = [&log](wchar_t tag) {
      for (int i = 0; i < kLines; ++i) log.write(L"%c line %d %s", tag, i, std::wstring(static_cast<size_t>(i % 50), tag));
    };
    std::thread a(run, L'A'), b(run, L'B');
    a.join();
    b.join();
  }
  const std::wstring text = fromUtf16le(readFile(path));
  std::map<wchar_t, int> next{{L'A', 0}, {L'B', 0}};
  size_t pos = 0, lines = 0;
  while (pos < text.size()) {
    const size_t end = text.find(L"\r\n", pos);
    ASSERT_NE(end, std::wstring::npos);
    const std::wstring line = text.substr(pos, end - pos);
    pos = end + 2;
    ++lines;
    const size_t body = line.find(L"]   ");
    ASSERT_EQ(line.rfind(L"[thread: ", 0), 0u) << testing::PrintToString(toUtf8(line));
    ASSERT_NE(body, std::wstring::npos);
    const std::wstring msg = line.substr(body + 4);
    const wchar_t tag = msg[0];
    ASSERT_TRUE(tag == L'A' || tag == L'B');
    const int i = next[tag]++;
    EXPECT_EQ(msg, format(L"%c line %d %s", tag, i, std::wstring(static_cast<size_t>(i % 50), tag)));
  }
  EXPECT_EQ(lines, 2u * kLines);
}

// Threads that find the log taken sleep until it is given back: with four
// writing at once every one of them is woken each time it waits (a lost
// wake-up hangs the test), and each line is whole and in its order.
TEST(ConsoleLog, ThreadsWaitingForTheLogAreWokenInTurn) {
  TempDir dir;
  const auto path = dir.path() / "ConsoleOut.txt";
  constexpr int kThreads = 4, kLines = 5000;
  {
    cConsoleLog log(path);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&log, t] {
        for (int i = 0; i < kLines; ++i) log.write("writer %d line %d", t, i);
      });
    for (std::thread& t : threads) t.join();
  }
  const std::wstring text = fromUtf16le(readFile(path));
  std::vector<int> next(kThreads, 0);
  int lines = 0;
  for (std::size_t pos = 0; pos < text.size(); ++lines) {
    const std::size_t end = text.find(L"\r\n", pos);
    ASSERT_NE(end, std::wstring::npos);
    int thread = 0, waiting = 0, writer = -1, line = -1;
    ASSERT_EQ(std::swscanf(text.substr(pos, end - pos).c_str(), L"[thread: %d, %d]   writer %d line %d", &thread,
                           &waiting, &writer, &line),
              4);
    ASSERT_TRUE(writer >= 0 && writer < kThreads);
    EXPECT_EQ(line, next[static_cast<std::size_t>(writer)]++);
    pos = end + 2;
  }
  EXPECT_EQ(lines, kThreads * kLines);
  EXPECT_EQ(next, std::vector<int>(kThreads, kLines));
}

// The file's room is reserved ahead of the lines written; closing the log
// gives back what the lines did not take, so the file holds no more disk
// than its lines, whose bytes are all there.
TEST(ConsoleLog, RoomReservedAheadIsGivenBackWhenTheLogCloses) {
  TempDir dir;
  const auto path = dir.path() / "ConsoleOut.txt";
  const std::wstring text(100, L'r');
  constexpr int kLines = 5000;  // about 1.1 MB: several full blocks
  {
    cConsoleLog log(path);
    for (int i = 0; i < kLines; ++i) log.write(text);
  }
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  const auto lineBytes = prefix().size() + 2 * (text.size() + 2);
  EXPECT_EQ(static_cast<std::size_t>(st.st_size), kLines * lineBytes);
  EXPECT_LE(static_cast<long long>(st.st_blocks) * 512, static_cast<long long>(st.st_size) + 64 * 1024);
}

// The file is written in blocks; a line reaches it at a flush, at once when
// it is an error, and with everything before it.
TEST(ConsoleLog, BlockReachesTheFileAtFlushErrorRestartAndClose) {
  TempDir dir;
  const auto path = dir.path() / "ConsoleOut.txt";
  const std::string one = prefix() + toUtf16le(L"one\r\n");
  const std::string error = prefix() + toUtf16le(L"ERROR: two\r\n");
  std::string expected;
  {
    cConsoleLog log(path);
    log.write(L"one");
    EXPECT_EQ(readFile(path), "");
    log.flush();
    EXPECT_EQ(readFile(path), one);
    log.write(L"one");
    log.write("ERROR: %s", "two");
    EXPECT_EQ(readFile(path), one + one + error);
    log.write(L"one");
    log.restart();
    EXPECT_EQ(readFile(path), "\xFF\xFE");
    // Many lines of many lengths pass through full blocks in order (a full
    // block keeps the lines past the file's last boundary for the next
    // write); a line longer than a block goes on its own, after the ones
    // before it.
    const std::wstring longText(70000, L'\u0141');
    for (int i = 0; i < 30000; ++i) log.write("line %d", i * 7919);
    log.write(longText);
    log.write(L"one");
    expected = "\xFF\xFE";
    for (int i = 0; i < 30000; ++i) expected += prefix() + toUtf16le(L"line " + std::to_wstring(i * 7919) + L"\r\n");
    expected += prefix() + toUtf16le(longText + L"\r\n") + one;
  }
  EXPECT_EQ(readFile(path), expected);
}

// Whatever ends the process sends the last lines to the file: an exit that
// skips stopCoreServices, a fatal error, a crash (abort).
TEST(ConsoleLog, ProcessLogKeepsItsLastLinesWhenTheProcessEnds) {
  struct Case {
    const char* name;
    void (*end)();
    int signal;  // 0: exits with code 3
  };
  const Case cases[] = {
      {"exit", [] { std::exit(3); }, 0},
      {"fatal error", [] { fatalError(L"the end", 3, true); }, 0},
      {"abort", [] { std::abort(); }, SIGABRT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir home;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      stopCoreServices();
      ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
      startCoreServices();
      logLine(L"the last line");
      c.end();
      ::_exit(9);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (c.signal) {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), c.signal);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 3);
    }
    const std::wstring text = fromUtf16le(readFile(home.path() / "Voskara" / "ConsoleOut.txt"));
    EXPECT_NE(text.find(L"]   the last line\r\n"), std::wstring::npos);
  }
}

TEST(ConsoleLog, ProcessLogIsTheLogLineSinkAndLogsNetworkLock) {
  // A user folder of this test's own: other test processes may hold the
  // shared one's log.
  TempDir home;
  const std::string oldHome = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  stopCoreServices();
  ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  cConsoleLog& log = consoleLog();  // starts the core services
  ASSERT_TRUE(coreServicesRunning());
  ASSERT_TRUE(log.isOpen());
  EXPECT_EQ(log.path(), home.path() / "Voskara" / "ConsoleOut.txt");
  EXPECT_TRUE(logKeepsLines());  // every line, the costly ones too
  log.restart();
  logLine(L"through logLine");
  logLine(std::wstring(L"a NUL\0 inside", 13));
  enterNetworkLock(nullptr, "quiet");
  leaveNetworkLock(nullptr, "quiet");

  // The "ECS:" line is written before the thread blocks on the lock.
  std::atomic<bool> entered{false};
  enterNetworkLock("render.cpp", "frame");
  std::thread waiter([&] {
    enterNetworkLock("dialog.cpp", "push");
    entered = true;
    leaveNetworkLock("dialog.cpp", "pushed");
  });
  const std::string waitLine = toUtf16le(format(L"ECS:dialog.cpp:push (network, thread: "));
  for (int i = 0; i < 500 && readFile(log.path()).find(waitLine) == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_NE(readFile(log.path()).find(waitLine), std::string::npos);
  EXPECT_FALSE(entered);
  leaveNetworkLock("render.cpp", "framed");
  waiter.join();
  EXPECT_TRUE(entered);

  flushLog();
  const std::wstring text = fromUtf16le(readFile(log.path()).substr(2));
  const std::wstring tid = format(L"thread: %d)", currentThreadId());
  EXPECT_NE(text.find(L"]   through logLine\r\n"), std::wstring::npos);
  EXPECT_NE(text.find(L"]   a NUL\\0 inside\r\n"), std::wstring::npos);
  EXPECT_NE(text.find(L"]   ECS:render.cpp:frame (network, " + tid + L"\r\n"), std::wstring::npos);
  EXPECT_NE(text.find(L"]   LCS:render.cpp:framed (network, " + tid + L"\r\n"), std::wstring::npos);
  EXPECT_NE(text.find(L"]   LCS:dialog.cpp:pushed (network, thread: "), std::wstring::npos);
  EXPECT_EQ(text.find(L":quiet ("), std::wstring::npos);

  stopCoreServices();
  EXPECT_FALSE(coreServicesRunning());
  ::setenv("XDG_DATA_HOME", oldHome.c_str(), 1);
}

namespace {
std::wstring g_lastLine;
void keepLast(std::wstring_view line) { g_lastLine = line; }
}  // namespace

// A NUL inside a name read from a file is shown, not allowed to cut the line
// short; the fatal message carries the same text.
TEST(LogLine, NulInsideALineIsShownEscaped) {
  vsk::setLogSink(&keepLast);
  const std::wstring name(L"Ber\0lin", 7);
  vsk::logLine(L"unit " + name + L" added");
  EXPECT_EQ(g_lastLine, L"unit Ber\\0lin added");
  vsk::FatalErrorsThrow throws;
  try {
    vsk::fatalError(L"ERROR: fleets.csv line 3: fleet " + name, 1);
    ADD_FAILURE() << "returned";
  } catch (const vsk::FatalError& e) {
    EXPECT_EQ(e.message(), L"ERROR: fleets.csv line 3: fleet Ber\\0lin");
  }
  vsk::setLogSink(nullptr);
}

// A sink that drops its lines says so: a line formatted only for a log that
// keeps it is then neither formatted nor passed on, a plain line still is.
// Without a sink, standard error keeps every line.
TEST(LogLine, FormattedOnlyForALogThatKeepsIt) {
  g_lastLine.clear();
  vsk::setLogSink(&keepLast, false);
  EXPECT_FALSE(vsk::logKeepsLines());
  vsk::logFormatted("unit %s at %i", L"Panzer", 3);
  EXPECT_EQ(g_lastLine, L"");
  vsk::logLine(L"plain");
  EXPECT_EQ(g_lastLine, L"plain");
  vsk::setLogSink(&keepLast);
  EXPECT_TRUE(vsk::logKeepsLines());
  vsk::logFormatted("unit %s at %i", L"Panzer", 3);
  EXPECT_EQ(g_lastLine, L"unit Panzer at 3");
  vsk::setLogSink(nullptr, false);
  EXPECT_TRUE(vsk::logKeepsLines());
  vsk::setLogSink(nullptr);
}

// A formatted line reaches the sink whole wherever it ends against the
// formatter's own buffer: all in it, or partly already in the line's string
// (a long argument, a literal that is not ASCII).
TEST(LogLine, FormattedLinesArriveWholeAroundTheFormattersBuffer) {
  vsk::setLogSink(&keepLast);
  for (int pad = 240; pad <= 264; ++pad) {
    const std::wstring text(static_cast<std::size_t>(pad), L'y');
    vsk::logFormat("%s %d", text, pad);
    EXPECT_EQ(g_lastLine, text + L" " + std::to_wstring(pad)) << pad;
    vsk::logFormat("%s \xC5\x82 %d", text, pad);
    EXPECT_EQ(g_lastLine, text + L" \u0142 " + std::to_wstring(pad)) << pad;
  }
  vsk::setLogSink(nullptr);
}

namespace {
std::vector<std::wstring> g_lines;
// A sink that logs a line of its own for each line it is given.
void echoingSink(std::wstring_view line) {
  g_lines.emplace_back(line);
  if (line.rfind(L"echo", 0) != 0) logFormat("echo of %d characters", static_cast<int>(line.size()));
}
}  // namespace

// A formatted line goes out whole from the thread's line buffer, also when
// the sink logs a line of its own meanwhile; a long line and a NUL in an
// argument are written as logLine writes them.
TEST(LogLine, FormattedIntoTheThreadsBufferEvenWhenTheSinkLogs) {
  g_lines.clear();
  setLogSink(&echoingSink);
  logFormat("unit %s at (%i,%i) strength %f", L"Panzer", 3, -4, 2.5f);
  logFormat(L"%s", std::wstring(20000, L'x'));
  logFormat("name %s", std::wstring(L"Ber\0lin", 7));
  logFormat("after %d", 1);
  setLogSink(nullptr);
  const std::vector<std::wstring> expected = {
      L"unit Panzer at (3,-4) strength 2.500000", L"echo of 39 characters", std::wstring(20000, L'x'),
      L"echo of 20000 characters", L"name Ber\\0lin", L"echo of 13 characters", L"after 1", L"echo of 7 characters"};
  EXPECT_EQ(g_lines, expected);
}

// Text goes to the file sixteen or eight units at a time: a unit that is
// not one below 0x8000 anywhere in such a group must still take the careful
// way (replaced, split into a surrogate pair, ending the line at a NUL, or
// shown as "\0" in a line of the logLine sink).
TEST(ConsoleLog, UnitsOutsideAsciiInsideALongRun) {
  struct Case {
    wchar_t unit;
    std::string bytes;  // what the unit becomes; empty: the line ends there
  };
  const std::string shownNul = toUtf16le(L"\\0");
  const Case cases[] = {
      {static_cast<wchar_t>(0x80), std::string("\x80\0", 2)},
      {static_cast<wchar_t>(0x7FFF), std::string("\xFF\x7F", 2)},
      {static_cast<wchar_t>(0x8000), std::string("\x00\x80", 2)},
      {static_cast<wchar_t>(0xFFFF), std::string("\xFF\xFF", 2)},
      {static_cast<wchar_t>(0xD800), std::string("\xFD\xFF", 2)},
      {static_cast<wchar_t>(0x1F600), std::string("\x3D\xD8\x00\xDE", 4)},
      {static_cast<wchar_t>(0x110000), std::string("\xFD\xFF", 2)},
      {static_cast<wchar_t>(-1), std::string("\xFD\xFF", 2)},
      {L'\0', std::string()},
  };
  for (const Case& c : cases) {
    // 45 units: blocks of sixteen, sixteen and eight, and the last five
    // in a block that overlaps the one before.
    for (std::size_t at : {0u, 3u, 7u, 12u, 15u, 16u, 23u, 31u, 36u, 39u, 40u, 42u, 44u}) {
      TempDir dir;
      cConsoleLog log(dir.path() / "ConsoleOut.txt");
      std::wstring text(45, L'a');
      for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<wchar_t>(L'a' + i % 26);
      const std::wstring plain = text;
      text[at] = c.unit;
      log.write(text);
      log.writeShowingNul(text);
      log.flush();
      const std::string before = toUtf16le(plain.substr(0, at));
      const std::string rest = toUtf16le(plain.substr(at + 1));
      const std::string after = c.bytes.empty() ? "" : c.bytes + rest;
      const std::string shown = (c.bytes.empty() ? shownNul : c.bytes) + rest;
      EXPECT_EQ(readFile(dir.path() / "ConsoleOut.txt"),
                prefix() + before + after + toUtf16le(L"\r\n") + prefix() + before + shown + toUtf16le(L"\r\n"))
          << "unit " << static_cast<long>(c.unit) << " at " << at;
    }
  }
}

namespace {

cConsoleLog* g_flushedLog = nullptr;  // the log the signal handler below flushes

// A crash handler's flush, from a signal raised in the middle of a flush's
// write: the file-size limit is lifted first so that its own write goes on.
void flushLogOnFileSizeSignal(int) {
  const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
  ::setrlimit(RLIMIT_FSIZE, &none);
  g_flushedLog->flushFromSignal();
}

}  // namespace

// A crash signal that comes while a flush writes the block (here SIGXFSZ:
// the file-size limit stops the write half-way) sends only the rest of the
// block: the file holds every line once, as a flush that was not interrupted
// leaves it. Run in a child: the limit and the handler are process-wide.
TEST(ConsoleLog, ACrashDuringAFlushWritesTheRestOfTheBlockOnce) {
  TempDir dir;
  const auto fill = [](cConsoleLog& log) {
    for (int i = 0; i < 500; ++i) log.write("line %d of the block", i);
  };
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(60);
    std::string whole;
    {
      cConsoleLog reference(dir.path() / "reference.txt");
      fill(reference);
    }
    whole = readFile(dir.path() / "reference.txt");
    {
      cConsoleLog log(dir.path() / "ConsoleOut.txt");
      g_flushedLog = &log;
      fill(log);
      struct sigaction action {};
      action.sa_handler = flushLogOnFileSizeSignal;
      ::sigaction(SIGXFSZ, &action, nullptr);
      const rlimit half{static_cast<rlim_t>(whole.size() / 2), RLIM_INFINITY};
      if (::setrlimit(RLIMIT_FSIZE, &half) != 0) ::_exit(3);
      log.flush();
    }
    const std::string got = readFile(dir.path() / "ConsoleOut.txt");
    ::_exit(got == whole ? 0 : got.size() > whole.size() ? 1 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a part written twice, 2: a part lost";
}

// A crash on one thread while another flushes the block: the crash handler's
// flush (called here from a second thread at the same moment, over and
// over) and the flush together write every line once.
TEST(ConsoleLog, ACrashWhileAnotherThreadFlushesWritesTheBlockOnce) {
  TempDir dir;
  constexpr int kRounds = 300, kLines = 400;
  std::string whole;
  {
    cConsoleLog reference(dir.path() / "reference.txt");
    for (int round = 0; round < kRounds; ++round) {
      for (int i = 0; i < kLines; ++i) reference.write("round %d line %d", round, i);
      reference.flush();
    }
  }
  whole = readFile(dir.path() / "reference.txt");
  {
    cConsoleLog log(dir.path() / "ConsoleOut.txt");
    for (int round = 0; round < kRounds; ++round) {
      for (int i = 0; i < kLines; ++i) log.write("round %d line %d", round, i);
      std::atomic<int> ready{0};
      std::thread flusher([&] {
        ready.fetch_add(1);
        while (ready.load() < 2) {
        }
        log.flush();
      });
      ready.fetch_add(1);
      while (ready.load() < 2) {
      }
      for (int spin = round % 50; spin > 0; --spin) std::atomic_signal_fence(std::memory_order_seq_cst);
      log.flushFromSignal();
      flusher.join();
    }
  }
  const std::string got = readFile(dir.path() / "ConsoleOut.txt");
  EXPECT_EQ(got.size(), whole.size()) << "more: a part written twice; less: a part lost";
  EXPECT_TRUE(got == whole);
}
