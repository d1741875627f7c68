#pragma once
// Whether a convoy into a city group would find units of the country to
// supply: its own land or air unit on one of the group's cities, or on a hex
// joined to them over land the country or an ally holds.
#include <cstddef>
#include <utility>
#include <vector>

class cCountry;
class cMap;
struct sTopographyGroup;

// The country's units' hexes are found once, and the walk's scratch is
// kept between groups: ask it about any number of groups while no unit
// moves and no hex changes hands, and make a new one after a change.
class cUnitsToSupply {
 public:
  explicit cUnitsToSupply(const cCountry& country);
  bool inGroup(const sTopographyGroup& group);

 private:
  int countryId_;
  const cMap* map_ = nullptr;
  std::vector<std::size_t> unitHexes_;  // sorted hex indices
  std::vector<char> seen_;              // by hex index, all clear between walks
  std::vector<std::pair<int, int>> walk_;
};
