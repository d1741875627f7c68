#pragma once
// The split's rule (defined in actions_units.cpp, beside the action that
// makes it, actions::split): how much of a unit may split off, the strength
// that makes, and the name the new unit gets when the player types none.
// Queries: they change nothing. The split dialog shows them and the action
// keeps to them.
#include <string>

class cJednostka;

// What the player orders a split to make: the share of the unit's maximum
// strength the new unit takes, in whole per cent, and the name he typed
// (empty: the split numbers the new unit from the game's generator).
struct sSplitOrder {
  int percent = 0;
  std::wstring name;
};

namespace split_rules {

// The percentages a split may take, `minimum` to `maximum`: at least one
// tenth of the maximum strength (an air unit 11 %), and as much again left
// to the unit. `splittable` is false for a unit too weak for any (or
// without a maximum strength); its range is then the minimum alone.
struct sRange {
  int minimum = 0;
  int maximum = 0;
  bool splittable = false;
};
sRange percentRange(cJednostka& unit);

// The strength a split of `percent` takes off the unit: the percentage of a
// land unit; for an air unit, whose strength counts points, the points at
// that share of its maximum rounded to the nearest (computed in double).
int amount(cJednostka& unit, int percent);
int airAmount(float maxStrength, int percent);

// The name of the number: "<number> <the country's name of the type>".
std::wstring numberedName(const cJednostka& unit, int number);
// The name the split gives a new unit the player named nothing: the
// game's next draw of 0..89, read without drawing it.
std::wstring offeredName(const cJednostka& unit);

}  // namespace split_rules
