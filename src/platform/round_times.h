#pragma once
// Where a round's wall time goes in the window: from the human player's end
// of turn to the hand-over back to a human player, split into the worker's
// processor time, each kind of wait of the worker and what the main thread's
// frames cost. The developer hook VSK_ROUND_TIMES=<file> switches it on (the
// frame's own, app().roundTimes()); every round then appends one line of
// "name=value" fields, separated by tabs, to the file. Off, a measuring point
// costs one relaxed load. Any thread may add; begin and end come from the
// game's end of turn and its hand-over.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vsk {

enum class RoundPart : int {
  kEndOfTurn,     // the human end of turn on the main thread (the autosave)
  kWorkerCpu,     // the worker's processor time
  kDelays,        // the worker's pauses: the delay settings, the pause before a battle
  kMoves,         // the worker waiting for a move animation
  kDialogs,       // the worker waiting for a dialog to close
  kFlyingTexts,   // the worker waiting for floating texts
  kSeaBattles,    // the worker waiting for the sea-battle screen
  kWorkerLock,    // the worker waiting for the game lock (the frame holds it)
  kFrameLock,     // the main thread waiting for the game lock (the worker holds it)
  kFrameMove,     // the frame move: the map's glides, the move animation's steps
  kRender,        // drawing a frame (its wait for the game lock included)
  kPresent,       // showing the drawn frame in the window
  kFrameWait,     // the wait for the display's refresh before a frame
  kRest,          // the loop resting: nothing to draw
  kPassEnd,       // the end of each pass (the screen dump of VSK_UI_DUMP)
  kCount
};

enum class RoundCount : int {
  kFrames,        // frames drawn
  kCentrings,     // the map centred on a hex for the computer's action
  kMovesShown,    // computer moves animated
  kMovesAtOnce,   // computer moves walked through at once
  kPauses,        // pauses the worker slept
  kCount
};

class RoundTimes {
 public:
  using Clock = std::chrono::steady_clock;

  bool on() const { return on_.load(std::memory_order_relaxed); }
  // Switches the measuring on, appending to the file.
  void start(std::filesystem::path file);

  void add(RoundPart part, Clock::duration d) {
    if (on()) parts_[index(part)].fetch_add(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
  }
  void count(RoundCount what) {
    if (on()) counts_[static_cast<std::size_t>(what)].fetch_add(1);
  }

  // The human player ended the turn (main thread): the counts start afresh.
  void beginRound();
  // The game is a human player's again: the line of the round, the label
  // first ("<date> <country>"). Nothing without a begun round.
  void endRound(std::string_view label);

  // The calling thread's processor time so far.
  static Clock::duration threadCpuTime();

  // Adds the time from its making to its end to a part, when on.
  class Timer {
   public:
    Timer(RoundTimes& times, RoundPart part) : times_(times.on() ? &times : nullptr), part_(part) {
      if (times_) began_ = Clock::now();
    }
    ~Timer() {
      if (times_) times_->add(part_, Clock::now() - began_);
    }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

   private:
    RoundTimes* times_;
    RoundPart part_;
    Clock::time_point began_{};
  };

 private:
  static std::size_t index(RoundPart p) { return static_cast<std::size_t>(p); }

  std::atomic<bool> on_{false};
  std::atomic<bool> inRound_{false};
  std::atomic<std::int64_t> began_{0};  // steady clock, microseconds
  std::array<std::atomic<std::int64_t>, static_cast<std::size_t>(RoundPart::kCount)> parts_{};
  std::array<std::atomic<std::int64_t>, static_cast<std::size_t>(RoundCount::kCount)> counts_{};
  int rounds_ = 0;
  std::filesystem::path file_;
};

}  // namespace vsk
