#include "game/save/save_door.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <exception>
#include <memory>

#include "core/fatal.h"
#include "core/format.h"
#include "core/paths.h"
#include "core/text.h"
#include "framework/game_lock.h"
#include "game/gra.h"
#include "platform/presentation.h"

namespace {

void dropLine(std::wstring_view) {}

// The longest refusal the child hands back; a loader's message is one line.
constexpr std::size_t kMaxRefusalBytes = 64 * 1024;

void writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// The child: loads the folder and ends, exit code 0 when it loaded, 1 with
// the refusal written into `out` when it did not.
[[noreturn]] void readBackInChild(const sLoadRequest& request, void (*installEvents)(cGra&), int out,
                                  pid_t parent) {
  // The child ends with the parent, and holds none of its files: a save
  // lock the parent holds is given back when the parent ends, not when a
  // child it left behind does.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(2);
  if (out != 3) {
    if (::dup2(out, 3) < 0) ::_exit(2);
    out = 3;
  }
  ::syscall(SYS_close_range, 4u, ~0u, 0u);
  // The parent's log file, its flush, its window and its notices stay the
  // parent's: nothing of them is used here, and nothing is flushed at the
  // end (_exit).
  vsk::setLogFlush(nullptr);
  vsk::setLogSink(&dropLine, false);
  vsk::setFatalNoticeHook(nullptr);
  vsk::setFatalThreadsHook(nullptr);
  vsk::setFatalShutdownHook(nullptr);
  vsk::setPresentation(nullptr);
  vsk::setGameLockOn(false);
  std::string refusal;
  try {
    const vsk::FatalErrorsThrow throws;
    // The game is left as it is: the process ends at once.
    static_cast<void>(loadGame(request, installEvents));
  } catch (const vsk::FatalError& e) {
    refusal = vsk::toUtf8(e.message());
  } catch (const std::exception& e) {
    refusal = std::string("the loader failed: ") + e.what();
  } catch (...) {
    refusal = "the loader failed";
  }
  if (refusal.size() > kMaxRefusalBytes) refusal.resize(kMaxRefusalBytes);
  writeAll(out, refusal);
  ::_exit(refusal.empty() ? 0 : 1);
}

}  // namespace

sSaveReadBack readSaveBack(const std::filesystem::path& folder, const std::filesystem::path& namedAs,
                           void (*installEvents)(cGra&)) {
  sSaveReadBack result;
  const auto started = std::chrono::steady_clock::now();
  const auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    result.refusal = L"cannot start the read-back: " + vsk::errnoText(errno);
    return result;
  }
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) readBackInChild({folder, load_mode::kSavedGame, namedAs}, installEvents, fds[1], parent);
  ::close(fds[1]);
  if (child < 0) {
    const int error = errno;
    ::close(fds[0]);
    result.refusal = L"cannot start the read-back: " + vsk::errnoText(error);
    return result;
  }
  // The child's message, read as it comes, until it ends or its time is up.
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
    if (message.size() < kMaxRefusalBytes) message.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  if (timedOut) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  result.seconds = seconds();
  if (timedOut) {
    result.refusal = vsk::format("the read-back did not end within %i s", kReadBackSeconds);
    return result;
  }
  result.checked = true;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return result;
  if (!message.empty())
    result.refusal = vsk::fromUtf8(message);
  else if (WIFSIGNALED(status))
    result.refusal = vsk::format("the loader ended by signal %i", WTERMSIG(status));
  else
    result.refusal = vsk::format("the loader ended with code %i", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return result;
}
