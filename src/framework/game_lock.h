#pragma once
// The game lock: a recursive lock over everything a frame draws, with its
// rule checked by the code.
//
// The main thread's frame render holds it for a whole frame; the worker takes
// it once for each action (GameAction: each change the frame reads) and never
// while it waits. The
// network lock is always taken after it, never before. With a source file,
// acquiring logs "AC:<file>:<step> (thread: <id>)" before it waits and
// releasing logs "RC:..." (the step is a fixed label of the place that
// takes it, never a source line, so the game's log does not move with the
// code around it); a release that is not the outermost one logs
// "LCS przy C != 1". While the switch is off an acquire takes nothing (it
// returns false) and a release returns at once. A thread gives back only what
// it took.
//
// The rule: while the worker thread exists and the switch is on, the state
// the frame draws (the hexes' units and control, the units' strength and
// place, the ships' hit points, the sea zones' shown ships and counts, the
// unit, fleet and convoy lists, the attack plan) changes on the worker only
// inside an action (GameAction, which holds the lock), on the main thread
// while the game is in the worker's hands only under the game lock, and
// freely on the main thread while the game is in its hands: from a human
// country's turn (and while a game is built and loaded) until the main thread
// hands the game to the worker with state 9. Every mutator of that state
// calls checkGameWrite naming the field, a plain field of it is a GameField
// and a list of it a GameList, whose every write does; a write against the
// rule logs and prints "game lock rule broken: <what> written ..." naming the
// thread, and aborts. Debug and sanitizer builds only: release builds compile
// the check out.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <list>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/round_times.h"

namespace vsk {

bool acquireGameLock(const char* sourceFile, const char* sourceStep);
void releaseGameLock(const char* sourceFile, const char* sourceStep);
// Gives back one take of this thread whatever the switch says now (a guard's
// release: what was taken is given back even when the switch went off since).
void giveBackGameLock(const char* sourceFile, const char* sourceStep);
// On after start-up, off after the main loop.
void setGameLockOn(bool on);
bool gameLockOn();
int gameLockCount();
// How many takes the calling thread holds.
int gameLockHeldHere();

// Sets aside every take of the calling thread for a scope and takes them
// again after it: a thread that waits for the other one waits without the
// lock, whatever action it is in the middle of.
class GameLockSetAside {
 public:
  GameLockSetAside();
  ~GameLockSetAside();
  GameLockSetAside(const GameLockSetAside&) = delete;
  GameLockSetAside& operator=(const GameLockSetAside&) = delete;

 private:
  int held_;
};

// The worker waits for the main thread (a move it animates, a dialog, the
// flying texts, the sea-battle screen, a pause): for the scope the calling
// thread's takes of the game lock are set aside and the wait is timed as
// that part of the round, the timing ending before the lock is taken back.
class WorkerWaitsFor {
 public:
  explicit WorkerWaitsFor(RoundPart part);
  WorkerWaitsFor(const WorkerWaitsFor&) = delete;
  WorkerWaitsFor& operator=(const WorkerWaitsFor&) = delete;

 private:
  GameLockSetAside aside_;
  RoundTimes::Timer timer_;
};

// Holds the game lock for a scope when it took it: a guard made while the
// switch is off holds nothing and gives nothing back; one that took the lock
// always gives it back.
class GameLockGuard {
 public:
  GameLockGuard(const char* file = nullptr, const char* step = nullptr)
      : file_(file), step_(step), took_(acquireGameLock(file, step)) {}
  ~GameLockGuard() {
    if (took_) giveBackGameLock(file_, step_);
  }
  GameLockGuard(const GameLockGuard&) = delete;
  GameLockGuard& operator=(const GameLockGuard&) = delete;
  bool took() const { return took_; }

 private:
  const char* file_;
  const char* step_;
  bool took_;
};

// The game lock for a scope unless the calling thread holds it already (or
// `wanted` is false): for the player's move range, marked on the hexes on the
// main thread alone and inside a larger change that holds the lock, where a
// nested take would log a line at its release. The worker's changes are
// actions (GameAction).
class GameLockUnlessHeld {
 public:
  explicit GameLockUnlessHeld(bool wanted = true) {
    if (wanted && gameLockHeldHere() == 0) lock_.emplace();
  }

 private:
  std::optional<GameLockGuard> lock_;
};

// One named change of the drawn state (the actions of game/actions.h): holds
// the game lock for its scope, taken once (a scope opened inside another
// action, or by a thread that holds the lock already, takes nothing more),
// and marks the calling thread as inside an action, the only place where
// the worker writes what the frame draws. A wait inside an action sets the
// lock aside (GameLockSetAside) and stays inside the action. An action given
// a source file takes the lock as a named take does, nested or not: it logs
// "AC:<file>:<step>" before it waits and "RC:..." (and the nested-release
// line) when it gives the lock back.
class GameAction {
 public:
  explicit GameAction(const char* name, const char* sourceFile = nullptr, const char* sourceStep = nullptr);
  // An action made wholly of steps that each take the lock under their own
  // source name: it marks the thread as inside the action and takes nothing
  // itself, so that each step's take is the outermost one and logs no
  // nested release. A write between the steps breaks the rule.
  struct TakenByItsSteps {};
  GameAction(const char* name, TakenByItsSteps);
  ~GameAction();
  GameAction(const GameAction&) = delete;
  GameAction& operator=(const GameAction&) = delete;

 private:
  const char* outer_;
  const char* sourceFile_;
  const char* sourceStep_;
  bool took_;
};
// The action the calling thread is inside (its outermost), or null.
const char* currentGameAction();

// The dialog stack's own hold of the game lock for a scope: always balanced,
// logs nothing, and holds whether the switch is on or off. It counts in the
// global count but is no take of the thread (the rule's check ignores it).
class GameLockQuietHold {
 public:
  GameLockQuietHold();
  ~GameLockQuietHold();
  GameLockQuietHold(const GameLockQuietHold&) = delete;
  GameLockQuietHold& operator=(const GameLockQuietHold&) = delete;
};

void checkGameWriteNow(const char* what);
inline void checkGameWrite([[maybe_unused]] const char* what) {
#ifndef NDEBUG
  checkGameWriteNow(what);
#endif
}

// Whose hands the game is in, set with the game state (cGra::setGameState).
void setGameInMainThreadHands(bool mainThread);
bool gameInMainThreadHands();

// A field of the drawn state kept as a plain value (a unit's place, strength
// and hit points, a sea zone's shown ships and counts): it reads as its value,
// and every write through it (assignment, ++, --, +=, -=, the copy of a whole
// record) keeps the game lock's rule, naming What. Making it is no write.
template <class T, const char* What>
class GameField {
 public:
  using HeldValue = T;
  constexpr GameField() = default;
  constexpr GameField(T value) : value_(value) {}  // NOLINT: made as the value it holds
  constexpr GameField(const GameField&) = default;
  GameField& operator=(const GameField& other) { return *this = other.value_; }
  GameField& operator=(T value) {
    checkGameWrite(What);
    value_ = value;
    return *this;
  }

  constexpr operator T() const { return value_; }  // NOLINT: reads as its value
  constexpr T get() const { return value_; }
  constexpr T operator->() const
    requires std::is_pointer_v<T>
  {
    return value_;
  }

  GameField& operator+=(T delta) { return *this = static_cast<T>(value_ + delta); }
  GameField& operator-=(T delta) { return *this = static_cast<T>(value_ - delta); }
  GameField& operator++() { return *this += 1; }
  GameField& operator--() { return *this -= 1; }

 private:
  T value_{};
};

// A list of the game that the frame draws from (the unit and fleet lists).
// It holds a std::list and hands out only what reads it: const iterators and
// references, and the list itself as a const std::list&. Every change goes
// through one of its own operations, each of which keeps the game lock's
// rule naming the list, so no change can pass the check. It is not copied.
template <class T>
class GameList {
  using List = std::list<T>;

 public:
  using value_type = T;
  using size_type = typename List::size_type;
  using const_reference = typename List::const_reference;
  using reference = const_reference;
  using const_iterator = typename List::const_iterator;
  using iterator = const_iterator;
  using const_reverse_iterator = typename List::const_reverse_iterator;

  explicit GameList(const char* what) : what_(what) {}
  GameList(const GameList&) = delete;
  GameList& operator=(const GameList&) = delete;

  // Reads.
  const List& items() const { return items_; }
  operator const List&() const { return items_; }  // NOLINT: reads as the list it holds
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  const_iterator cbegin() const { return items_.cbegin(); }
  const_iterator cend() const { return items_.cend(); }
  const_reverse_iterator rbegin() const { return items_.rbegin(); }
  const_reverse_iterator rend() const { return items_.rend(); }
  bool empty() const { return items_.empty(); }
  size_type size() const { return items_.size(); }
  const_reference front() const { return items_.front(); }
  const_reference back() const { return items_.back(); }
  friend bool operator==(const GameList& a, const List& b) { return a.items_ == b; }
  // How many changes the list has had: a copy of it holds while the count
  // stays the same.
  std::uint64_t changes() const { return changes_; }

  // Changes, each checked.
  GameList& operator=(std::initializer_list<T> values) {
    check();
    items_ = values;
    return *this;
  }
  void assign(const List& values) {
    check();
    items_ = values;
  }
  // Takes the whole content of `other` (which is left empty).
  void assign(List&& values) {
    check();
    items_ = std::move(values);
  }
  void swap(List& other) {
    check();
    items_.swap(other);
  }
  void resize(size_type n) {
    check();
    items_.resize(n);
  }
  void push_back(const T& value) {
    check();
    items_.push_back(value);
  }
  void push_front(const T& value) {
    check();
    items_.push_front(value);
  }
  template <class... A>
  const_reference emplace_back(A&&... args) {
    check();
    return items_.emplace_back(std::forward<A>(args)...);
  }
  template <class... A>
  const_reference emplace_front(A&&... args) {
    check();
    return items_.emplace_front(std::forward<A>(args)...);
  }
  template <class... A>
  const_iterator insert(const_iterator pos, A&&... args) {
    check();
    return items_.insert(pos, std::forward<A>(args)...);
  }
  const_iterator erase(const_iterator pos) {
    check();
    return items_.erase(pos);
  }
  const_iterator erase(const_iterator first, const_iterator last) {
    check();
    return items_.erase(first, last);
  }
  size_type remove(const T& value) {
    check();
    return items_.remove(value);
  }
  template <class P>
  size_type remove_if(P pred) {
    check();
    return items_.remove_if(pred);
  }
  // Moves the nodes of `from` (all, or one) in before `pos`.
  void splice(const_iterator pos, List& from) {
    check();
    items_.splice(pos, from);
  }
  void splice(const_iterator pos, List& from, typename List::const_iterator it) {
    check();
    items_.splice(pos, from, it);
  }
  template <class... A>
  void sort(A&&... args) {
    check();
    items_.sort(std::forward<A>(args)...);
  }
  void pop_back() {
    check();
    items_.pop_back();
  }
  void pop_front() {
    check();
    items_.pop_front();
  }
  void clear() {
    check();
    items_.clear();
  }

 private:
  void check() {
    checkGameWrite(what_);
    ++changes_;
  }
  List items_;
  const char* what_;
  std::uint64_t changes_ = 0;
};

}  // namespace vsk
