#pragma once
// Which hexes of a map had their unit or controller written, in order of the
// writes. What is worked out from those hexes and kept (the computer's kept
// move ranges) reads the writes since its last look instead of comparing the
// whole map with a copy. The log holds a bounded tail of the writes: a reader
// that fell behind the tail, or that looked before the grid was replaced as a
// whole, is told so and looks at the whole map again.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class cHexWriteLog {
 public:
  // How many writes the log holds at most.
  static constexpr std::size_t kHeld = std::size_t{1} << 16;

  // The position after the last write noted (a reader's place).
  std::uint64_t end() const { return first_ + written_.size(); }

  // A write of the unit or controller of the hex at `index` of the grid.
  void note(int index) {
    if (written_.size() >= kHeld) {
      first_ += written_.size();
      written_.clear();
    }
    written_.push_back(index);
  }

  // The grid was filled or replaced as a whole: no earlier place holds.
  void restart() {
    first_ += written_.size() + 1;
    written_.clear();
  }

  // The hexes written from place `from` to end(), in order of the writes (a
  // hex may appear more than once); false when the log no longer holds them
  // all.
  bool since(std::uint64_t from, std::span<const int>& out) const {
    if (from < first_ || from > end()) return false;
    out = std::span<const int>(written_).subspan(static_cast<std::size_t>(from - first_));
    return true;
  }

 private:
  std::uint64_t first_ = 0;  // the place of written_[0]
  std::vector<int> written_;
};
