/*
 * Keeps one atomic flag, false until first set, that threads can write and poll without locking.
 */
#include "core/stop_request.h"

#include <atomic>

namespace vsk {

namespace {
std::atomic<bool>& flag() {
  static std::atomic<bool> requested{false};
  return requested;
}
}  // namespace

bool workerStopRequested() { return flag().load(); }
void setWorkerStopRequested(bool requested) { flag().store(requested); }

}  // namespace vsk
