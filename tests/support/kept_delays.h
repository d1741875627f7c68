#pragma once
// The delays a test sets, given back when it ends, so that they never reach
// the tests run after it in the same process.
#include "core/delays.h"

namespace vsk::test {

class KeptDelays {
 public:
  KeptDelays() {
    for (int i = 0; i < kDelayCount; ++i) kept_[i] = getDelay(i);
  }
  ~KeptDelays() { giveBack(); }
  KeptDelays(const KeptDelays&) = delete;
  KeptDelays& operator=(const KeptDelays&) = delete;

  // Every delay 0, as vsk-sim plays.
  void noneAtAll() {
    for (int i = 0; i < kDelayCount; ++i) setDelay(i, 0.0f);
  }
  // The delays as they were before this instance.
  void giveBack() {
    for (int i = 0; i < kDelayCount; ++i) setDelay(i, kept_[i]);
  }

 private:
  float kept_[kDelayCount];
};

}  // namespace vsk::test
