/*
 * Turns the times and counts gathered during a round into one line of text. start() has to come
 * first, as beginRound() and endRound() do nothing while the switch is off. beginRound() clears
 * the tallies and notes the time; endRound() reads them and appends the line. Times are held as
 * whole microseconds and become seconds only when written.
 */
#include "platform/round_times.h"

#include <cstdio>
#include <ctime>

#include "core/format.h"
#include "core/text.h"

namespace vsk {
namespace {

std::int64_t nowMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(RoundTimes::Clock::now().time_since_epoch()).count();
}

constexpr const char* kPartNames[] = {"end_of_turn", "worker_cpu", "delays",     "moves",      "dialogs",
                                      "flying_texts", "sea_battles", "worker_lock", "frame_lock", "frame_move",
                                      "render",       "present",     "frame_wait",  "rest",       "pass_end"};
constexpr const char* kCountNames[] = {"frames", "centrings", "moves_shown", "moves_at_once", "pauses"};
// Names are matched to the enumerators by position: this catches a missing or surplus name, not
// two in the wrong order.
static_assert(std::size(kPartNames) == static_cast<std::size_t>(RoundPart::kCount));
static_assert(std::size(kCountNames) == static_cast<std::size_t>(RoundCount::kCount));

}  // namespace

void RoundTimes::start(std::filesystem::path file) {
  file_ = std::move(file);
  on_.store(true);
}

void RoundTimes::beginRound() {
  if (!on()) return;
  for (auto& p : parts_) p.store(0);
  for (auto& c : counts_) c.store(0);
  began_.store(nowMicroseconds());
  inRound_.store(true);
}

void RoundTimes::endRound(std::string_view label) {
  // The exchange ends the round as it tests it, so a second call before the next beginRound()
  // writes nothing.
  if (!on() || !inRound_.exchange(false)) return;
  // 2,500,000 microseconds come out as wall=2.500.
  const double wall = static_cast<double>(nowMicroseconds() - began_.load()) / 1e6;
  std::wstring line = format("round=%d\tlabel=%hs\twall=%.3f", ++rounds_, label, wall);
  for (std::size_t i = 0; i < parts_.size(); ++i)
    line += format("\t%hs=%.3f", kPartNames[i], static_cast<double>(parts_[i].load()) / 1e6);
  for (std::size_t i = 0; i < counts_.size(); ++i)
    line += format("\t%hs=%lld", kCountNames[i], static_cast<long long>(counts_[i].load()));
  const std::string text = toUtf8(line) + "\n";
  // A developer's file, appended to line by line as the rounds end.
  if (std::FILE* f = std::fopen(file_.c_str(), "ab")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

// This clock advances only while the calling thread runs, so use the difference between two calls
// on the same thread, never one against Clock::now().
RoundTimes::Clock::duration RoundTimes::threadCpuTime() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(t.tv_sec) +
                                                     std::chrono::nanoseconds(t.tv_nsec));
}

}  // namespace vsk
