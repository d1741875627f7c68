// The handlers of the effect table, by table position.
#include "core/fatal.h"
#include "core/format.h"
#include "events/effect_handlers.h"
#include <climits>

#include "game/gra.h"

namespace effects {

namespace {

void flagValue(const cEffectCall& call, bool change) {
  int index = 0, value = 0;
  if (!call.integer(0, index)) return;
  if (index < 0 || index >= cGra::kEventFlagCount || static_cast<std::size_t>(index) >= call.game.eventFlags.size()) {
    if (!change)
      vsk::logLine(vsk::format("ERR: Flag.SetValue arg out of range: %d, max is %d", index, cGra::kEventFlagCount));
    return;
  }
  if (!call.integer(1, value)) return;
  int& flag = call.game.eventFlags[static_cast<std::size_t>(index)];
  if (change) {
    const long long sum = static_cast<long long>(flag) + value;
    flag = sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
  } else {
    flag = value;
  }
}

}  // namespace

void runEffect(int index, const cEffectCall& call) {
  switch (index) {
    case 16: flagValue(call, false); break;  // Flag.SetValue
    case 17: flagValue(call, true); break;   // Flag.ChangeValue
    default: break;
  }
}

}  // namespace effects
