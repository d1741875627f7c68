#include "game/save/save_door.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <iterator>
#include <string_view>
#include <system_error>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/text.h"
#include "core/textbase.h"
#include "framework/game_lock.h"
#include "game/ai_thread.h"
#include "game/gra.h"
#include "platform/presentation.h"

namespace {

// The first argument of a program started as a read-back; the rest are, in
// order: the parent's process id, the folder, the name it is read as, what
// the running game has ("events", "computer", "here": the saves lie in the
// working folder; or "-") and the language of the texts.
constexpr std::string_view kReadBackSwitch = "--save-read-back";
constexpr int kReadBackArgs = 7;

// The read-back's report: its exit code and, on fd 3, the refusal.
constexpr int kReportFd = 3;
// A code of its own for "not read back": a loader that ends the process
// otherwise (a sanitizer's report, a stray exit) says the save is bad.
constexpr int kReadBackLoaded = 0, kReadBackRefused = 1, kNotReadBack = 75;

// The longest refusal the read-back hands back; a loader's message is one line.
constexpr std::size_t kMaxReadBackRefusal = 64 * 1024;

// Whether this program answers read-backs, and with what.
struct sReadBackProgram {
  bool answers = false;
  sReadBackLibraries libraries;
};

sReadBackProgram& readBackProgram() {
  static sReadBackProgram program;
  return program;
}

void dropReadBackLine(std::wstring_view) {}

void writeReadBackReport(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool readBackHas(std::string_view words, std::string_view word) {
  for (std::size_t at = 0; at <= words.size();) {
    const std::size_t end = std::min(words.find(',', at), words.size());
    if (words.substr(at, end - at) == word) return true;
    at = end + 1;
  }
  return false;
}

// The read-back itself, in the started program: loads the folder and ends
// the process with how it went; returns only when it cannot read back.
int readBackHere(char** argv, const sReadBackLibraries& libraries) {
  // It ends with the game, and holds none of its files but the pipe: a save
  // lock the game holds is given back when the game ends, not when a
  // read-back it left behind does.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  int parent = 0;
  if (!vsk::parseInt(argv[2], parent) || ::getppid() != parent) return kNotReadBack;
  struct stat report {};
  if (::fstat(kReportFd, &report) != 0 || !S_ISFIFO(report.st_mode)) return kNotReadBack;
  ::syscall(SYS_close_range, static_cast<unsigned>(kReportFd + 1), ~0u, 0u);
  // No log file (the game's stays the game's), no window, no lock: the
  // process has one thread.
  vsk::startToolServices(&dropReadBackLine, false);
  vsk::setPresentation(nullptr);
  vsk::setGameLockOn(false);

  const std::string_view has = argv[5];
  const bool events = readBackHas(has, "events"), computer = readBackHas(has, "computer");
  if ((events && !libraries.installEvents) || (computer && !libraries.installComputerPlayers)) return kNotReadBack;
  if (computer) libraries.installComputerPlayers();
  vsk::setSavesInUserFolder(!readBackHas(has, "here"));
  // The game's texts as the game has them; a folder without them loads the
  // save all the same (what the loader names is named by its keys).
  textBase().setLanguage(vsk::fromUtf8(argv[6]));
  std::wstring noTexts;
  static_cast<void>(textBase().load("lang_LANGID.db", true, &noTexts));

  const sLoadRequest request{std::filesystem::path(argv[3]), load_mode::kSavedGame, std::filesystem::path(argv[4])};
  std::string refusal;
  try {
    const vsk::FatalErrorsThrow throws;
    // The game is left as it is: the process ends at once (_exit).
    static_cast<void>(loadGame(request, events ? libraries.installEvents : nullptr));
  } catch (const vsk::FatalError& e) {
    refusal = vsk::toUtf8(e.message());
  } catch (const std::exception& e) {
    refusal = vsk::toUtf8(vsk::format(textBase().getText("save_loader_failed_%s"), std::string_view(e.what())));
  } catch (...) {
    refusal = vsk::toUtf8(textBase().getText("save_loader_failed"));
  }
  if (refusal.size() > kMaxReadBackRefusal) refusal.resize(kMaxReadBackRefusal);
  writeReadBackReport(kReportFd, refusal);
  // Nothing of the program is ended in order: the game it loaded, the
  // program's statics and a leak check at exit are no concern of the save.
  ::_exit(refusal.empty() ? kReadBackLoaded : kReadBackRefused);
}

// The running program's own file, as the read-back starts it.
std::string readBackProgramName() {
  std::error_code ec;
  const std::filesystem::path own = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("/proc/self/exe") : own.string();
}

std::filesystem::path readBackPath(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.lexically_normal();
}

// Starts the read-back of `folder` with its report written into `reportFd`;
// its process id, or -1 with errno set.
pid_t startReadBack(const std::filesystem::path& folder, const std::filesystem::path& namedAs,
                    void (*installEvents)(cGra&), int reportFd) {
  std::string has;
  const auto add = [&](const char* word) {
    if (!has.empty()) has += ',';
    has += word;
  };
  if (installEvents) add("events");
  if (computerPlayerHooks().create) add("computer");
  if (!vsk::savesInUserFolder()) add("here");
  if (has.empty()) has = "-";
  const std::string name = readBackProgramName();
  const std::string parent = std::to_string(::getpid());
  const std::string folderArg = readBackPath(folder).string();
  const std::string namedArg = readBackPath(namedAs).string();
  const std::string language = textBase().getLanguage();
  const char* args[] = {name.c_str(), kReadBackSwitch.data(), parent.c_str(), folderArg.c_str(),
                        namedArg.c_str(), has.c_str(), language.c_str(), nullptr};
  static_assert(std::size(args) == kReadBackArgs + 1);

  posix_spawn_file_actions_t files;
  posix_spawnattr_t attributes;
  if (int e = ::posix_spawn_file_actions_init(&files)) return errno = e, -1;
  if (int e = ::posix_spawnattr_init(&attributes)) {
    ::posix_spawn_file_actions_destroy(&files);
    return errno = e, -1;
  }
  // The pipe as fd 3 (dup2 clears its close-on-exec), standard input and
  // output from /dev/null, standard error the game's; nothing else.
  int steps = ::posix_spawn_file_actions_adddup2(&files, reportFd, kReportFd);
  if (!steps) steps = ::posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  if (!steps) steps = ::posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  if (!steps) steps = ::posix_spawn_file_actions_addclosefrom_np(&files, kReportFd + 1);
#endif
  // Every signal as a new program has it: the game's ignored ones (SIGPIPE,
  // SIGXFSZ) and its blocked ones are not the read-back's.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  if (!steps) steps = ::posix_spawnattr_setsigmask(&attributes, &none);
  if (!steps) steps = ::posix_spawnattr_setsigdefault(&attributes, &all);
  if (!steps) steps = ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = -1;
  if (!steps)
    steps = ::posix_spawn(&child, "/proc/self/exe", &files, &attributes, const_cast<char* const*>(args), environ);
  ::posix_spawnattr_destroy(&attributes);
  ::posix_spawn_file_actions_destroy(&files);
  if (steps) return errno = steps, -1;
  return child;
}

}  // namespace

std::optional<int> runSaveReadBackIfAsked(int argc, char** argv, const sReadBackLibraries& libraries) {
  if (argc < 2 || !argv || !argv[1] || argv[1] != kReadBackSwitch) {
    readBackProgram() = {true, libraries};
    return std::nullopt;
  }
  if (argc != kReadBackArgs) return kNotReadBack;
  return readBackHere(argv, libraries);
}

sSaveReadBack readSaveBack(const std::filesystem::path& folder, const std::filesystem::path& namedAs,
                           void (*installEvents)(cGra&)) {
  sSaveReadBack result;
  const auto started = std::chrono::steady_clock::now();
  const auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  const sReadBackProgram& program = readBackProgram();
  if (!program.answers) {
    result.refusal = L"this program does not read saves back";
    return result;
  }
  if ((installEvents && !program.libraries.installEvents) ||
      (computerPlayerHooks().create && !program.libraries.installComputerPlayers)) {
    result.refusal = L"this program cannot load a game with the events and computer players this one has";
    return result;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    result.refusal = L"cannot start the read-back: " + vsk::errnoText(errno);
    return result;
  }
  // The write end must not be fd 3 itself, whose dup2 onto itself would
  // keep its close-on-exec.
  if (fds[1] == kReportFd) {
    const int moved = ::fcntl(fds[1], F_DUPFD_CLOEXEC, kReportFd + 1);
    ::close(fds[1]);
    fds[1] = moved;
  }
  const pid_t child = fds[1] < 0 ? -1 : startReadBack(folder, namedAs, installEvents, fds[1]);
  const int startError = errno;
  if (fds[1] >= 0) ::close(fds[1]);
  if (child < 0) {
    ::close(fds[0]);
    result.refusal = L"cannot start the read-back: " + vsk::errnoText(startError);
    return result;
  }
  // The loader's message, read as it comes, until it ends or its time is up.
  std::string message;
  bool timedOut = false;
  for (;;) {
    const double left = kReadBackSeconds - seconds();
    if (left <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left * 1000) + 1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (message.size() < kMaxReadBackRefusal)
      message.append(buffer, std::min(static_cast<std::size_t>(n), kMaxReadBackRefusal - message.size()));
  }
  ::close(fds[0]);
  if (timedOut) ::kill(child, SIGKILL);
  int status = 0;
  pid_t ended = -1;
  while ((ended = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  const int waitError = errno;
  result.seconds = seconds();
  if (timedOut) {
    result.refusal = vsk::format("the read-back did not end within %i s", kReadBackSeconds);
    return result;
  }
  // How it ended is unknown (a game that lets its children go unwaited):
  // nothing says the save loads.
  if (ended != child) {
    result.refusal = L"the read-back's end could not be seen: " + vsk::errnoText(waitError);
    return result;
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == kNotReadBack) {
    result.refusal = L"the program could not read the save back";
    return result;
  }
  result.checked = true;
  if (code == kReadBackLoaded) return result;
  if (!message.empty()) {
    // The loader named the folder as it was given it.
    result.refusal = vsk::fromUtf8(message);
    const std::wstring given = vsk::shownPath(readBackPath(folder)), asCalled = vsk::shownPath(folder);
    if (given != asCalled)
      for (std::size_t at = result.refusal.find(given); at != std::wstring::npos;
           at = result.refusal.find(given, at + asCalled.size()))
        result.refusal.replace(at, given.size(), asCalled);
  }
  else if (WIFSIGNALED(status))
    result.refusal = vsk::format(textBase().getText("save_read_back_signal_%i"), WTERMSIG(status));
  else
    result.refusal = vsk::format(textBase().getText("save_read_back_code_%i"), code);
  return result;
}
