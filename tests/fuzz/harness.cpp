/*
 * Runs a reader on one input after another in the same process and sorts each result into an
 * Outcome. run() and runOne() open a Session, which readies the handlers, the crash path and the
 * log sink, then pass inputs to runCase(), which arms the alarm and turns exceptions into
 * outcomes. Signal handlers take no arguments of ours, so runCase() leaves the current input in
 * file-level globals for them; hence one session at a time, and runCase() only inside one.
 */
#include "fuzz/harness.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <string_view>

#include "core/numbers.h"

#if defined(__SANITIZE_ADDRESS__)
#define VSK_FUZZ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VSK_FUZZ_ASAN 1
#endif
#endif

#if defined(VSK_FUZZ_ASAN)
#include <sanitizer/common_interface_defs.h>

// A file that claims a huge count must not make the reader ask for gigabytes:
// under the sanitizer an allocation above 256 MiB fails (std::bad_alloc),
// and the harness reports it.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size=268435456";
}
#endif

// Undefined behaviour ends the case through abort(), where the harness can
// still save the input.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:abort_on_error=1"; }

namespace fuzz {
namespace {

constexpr unsigned kCaseSeconds = 20;

// The case being read, for the crash and hang handlers (no allocation there).
const char* g_data = nullptr;
// Borrowed, like g_data, from the string runCase() was given, so both are reset before that call
// returns; a null g_data means no case is running.
std::size_t g_size = 0;
char g_crashPath[512] = {};

std::atomic<int> g_logLines{0};

void countLine(std::wstring_view) { ++g_logLines; }

// Runs inside signal handlers, where the heap may be damaged or locked: only plain system calls,
// static text and the path prepared by Session are used.
void dumpCurrentCase() {
  if (!g_data || !g_crashPath[0]) return;
  const int fd = ::open(g_crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  std::size_t done = 0;
  while (done < g_size) {
    // write() may take fewer bytes than asked, so the loop goes on from `done`; an error leaves a
    // shorter file.
    const ssize_t n = ::write(fd, g_data + done, g_size - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  static const char kNote[] = "\nfuzz: the input being read is in ";
  [[maybe_unused]] ssize_t w = ::write(2, kNote, sizeof kNote - 1);
  w = ::write(2, g_crashPath, std::strlen(g_crashPath));
  w = ::write(2, "\n", 1);
}

// Leaves through _exit(), which skips destructors and atexit handlers: the reader was stopped at
// an arbitrary point and may hold a lock.
void onHang(int) {
  static const char kNote[] = "\nfuzz: a case ran longer than its time limit\n";
  [[maybe_unused]] ssize_t w = ::write(2, kNote, sizeof kNote - 1);
  dumpCurrentCase();
  ::_exit(3);
}

// Saves the input first, then raises the same signal with its default action, so the parent
// process sees the true cause of death.
void onCrash(int sig) {
  dumpCurrentCase();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void installHandlers() {
  static bool done = false;
  if (done) return;
  done = true;
  ::signal(SIGALRM, onHang);
  ::signal(SIGABRT, onCrash);
#if defined(VSK_FUZZ_ASAN)
  // The sanitizer handles the faults itself and calls back before it exits.
  __sanitizer_set_death_callback(dumpCurrentCase);
#else
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) ::signal(sig, onCrash);
#endif
}

// Sets up the process for the cases: handlers, counting log sink, fatal
// errors thrown; undone when the run ends.
class Session {
 public:
  // throws_ is built before this body and destroyed after the destructor's, so fatal errors are
  // thrown for the whole session.
  explicit Session(const std::string& name) {
    installHandlers();
    const std::string path = "fuzz-crash-" + name + ".bin";
    std::snprintf(g_crashPath, sizeof g_crashPath, "%s", path.c_str());
    vsk::setLogSink(&countLine);
  }
  // Sets the sink to null, not to the one before, so a test with its own sink installs it after
  // the run.
  ~Session() {
    vsk::setLogSink(nullptr);
    g_data = nullptr;
    g_size = 0;
    g_crashPath[0] = '\0';
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

 private:
  vsk::FatalErrorsThrow throws_;
};

// Unset, zero or negative gives 1; with 3, the default 300 mutations become 900.
int scale() {
  const char* s = std::getenv("VSK_FUZZ_SCALE");
  const int n = s ? vsk::cAtoi(std::string_view(s)) : 1;
  return n < 1 ? 1 : n;
}

// In its program's whole run (CTest's <program>.whole sets VSK_WHOLE_RUN) a
// reader meets one cut-off copy and one mutation in eight, the same ones as
// on its own: that run looks for what one test leaves behind for the next,
// and each case has already run in a process of its own.
int wholeRunStride() {
  const char* s = std::getenv("VSK_WHOLE_RUN");
  return s && *s && std::string_view(s) != "0" ? 8 : 1;
}

void keepFailure(const std::string& name, int index, const std::string& bytes) {
  std::ofstream out("fuzz-fail-" + name + "-" + std::to_string(index) + ".bin", std::ios::binary);
  out << bytes;
}

Outcome runCase(const std::string& name, int index, const std::string& bytes, const Reader& reader,
                bool refusalLogs) {
  g_data = bytes.data();
  g_size = bytes.size();
  // Drops lines counted earlier, so that the check below sees this case's alone.
  takeLogCount();
  std::string failure;
  // Starts as Failed, so the handlers below that only set a text need not change it.
  Outcome outcome = Outcome::Failed;
  ::alarm(kCaseSeconds);
  try {
    const bool ok = reader(bytes);
    outcome = ok ? Outcome::Accepted : Outcome::Refused;
    if (!ok && refusalLogs && takeLogCount() == 0) {
      failure = "refused without a log line";
      outcome = Outcome::Failed;
    }
  } catch (const vsk::FatalError& e) {
    outcome = Outcome::Fatal;
    if (e.message().empty()) {
      failure = "fatal error without a message";
      outcome = Outcome::Failed;
    }
  } catch (const std::bad_alloc&) {
    failure = "allocation beyond the limit (std::bad_alloc)";
  } catch (const std::exception& e) {
    failure = std::string("exception: ") + e.what();
  } catch (...) {
    failure = "exception of an unknown type";
  }
  ::alarm(0);
  g_data = nullptr;
  g_size = 0;
  if (outcome == Outcome::Failed) {
    keepFailure(name, index, bytes);
    ADD_FAILURE() << name << " case " << index << " (" << bytes.size() << " bytes): " << failure
                  << "; input kept as fuzz-fail-" << name << "-" << index << ".bin";
  }
  return outcome;
}

}  // namespace

int takeLogCount() { return g_logLines.exchange(0); }

// A refusal needs no log line here, and the kept file of a failure ends in -0.bin.
Outcome runOne(const std::string& name, const std::string& bytes, const Reader& reader) {
  Session session(name);
  return runCase(name, 0, bytes, reader, false);
}

Stats run(const std::string& name, const std::string& valid, const Options& options, const Reader& reader) {
  Stats stats;
  const auto start = std::chrono::steady_clock::now();
  {
    Session session(name);
    // Numbers only the cases that run, so with a stride of 8 the same cut has another number than
    // in a full run: cuts[8] is case 2 instead of 9.
    int index = 0;
    auto one = [&](const std::string& bytes) {
      const Outcome o = runCase(name, index++, bytes, reader, options.refusalLogs);
      ++stats.cases;
      if (o == Outcome::Accepted) ++stats.accepted;
      if (o == Outcome::Refused) ++stats.refused;
      if (o == Outcome::Fatal) ++stats.fatal;
      return o;
    };
    EXPECT_EQ(one(valid), Outcome::Accepted) << name << ": the valid input must be accepted";

    std::vector<std::size_t> cuts = cutLengths(valid, options.denseCuts, options.fields);
    if (cuts.size() > options.maxCuts) {
      // Half of them the shortest ones, then an even spread of the rest.
      const std::size_t head = std::min(options.denseCuts, options.maxCuts / 2);
      std::vector<std::size_t> kept(cuts.begin(), cuts.begin() + static_cast<std::ptrdiff_t>(head));
      const std::size_t rest = cuts.size() - head;
      const std::size_t want = options.maxCuts - head;
      // With the defaults and 500 cuts, head is 48, rest 452 and want 152, so the picks are cuts
      // 48, 50, 53 and so on up to 497. As rest exceeds want, no cut is picked twice.
      for (std::size_t i = 0; i < want; ++i) kept.push_back(cuts[head + i * rest / want]);
      cuts = std::move(kept);
    }
    const std::size_t stride = static_cast<std::size_t>(wholeRunStride());
    for (std::size_t i = 0; i < cuts.size(); i += stride) one(valid.substr(0, cuts[i]));

    Mutator m(options.seed);
    const int count = options.mutations * scale();
    for (int i = 0; i < count; ++i) {
      // Made even when it is skipped: the generator must move on by the same draws for the later
      // variants to match those of a full run.
      std::string mutated = options.kind == Kind::Text ? m.text(valid) : m.binary(valid, options.fields);
      if (static_cast<std::size_t>(i) % stride == 0) one(mutated);
    }
  }
  stats.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("fuzz %s: %d cases (%d accepted, %d refused, %d fatal) in %.0f ms\n", name.c_str(), stats.cases,
              stats.accepted, stats.refused, stats.fatal, stats.milliseconds);
  return stats;
}

std::filesystem::path repoPath(const std::filesystem::path& relative) {
  const char* root = std::getenv("VSK_SOURCE_DIR");
  return std::filesystem::path(root ? root : VSK_SOURCE_DIR) / relative;
}

std::string readRepoFile(const std::filesystem::path& relative) {
  std::ifstream in(repoPath(relative), std::ios::binary);
  EXPECT_TRUE(in) << "missing " << relative;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ScratchFolder::ScratchFolder() {
  static int counter = 0;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps apart tests run in parallel, the counter several folders within one
  // process.
  path_ = std::filesystem::temp_directory_path() /
          ("vsk_fuzz_" + std::to_string(::getpid()) + "_" + (info ? info->name() : "x") + "_" +
           std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  // With an error code a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path ScratchFolder::write(const std::string& name, const std::string& bytes) const {
  const std::filesystem::path p = path_ / name;
  // Closed on return, so the bytes are flushed before the caller opens the file.
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p;
}

}  // namespace fuzz
