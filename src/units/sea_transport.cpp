#include "units/unit.h"

// Least form until sea transport lands: no port.
bool cUnit::findAdjacentFriendlyPort(int& outColumn, int& outRow) const {
  outColumn = -1;
  outRow = -1;
  return false;
}
