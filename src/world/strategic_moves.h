#pragma once
// Strategic movement: where a land unit may go by railroad and an air unit by
// a strategic move, from the city groups of each country. The groups are the
// cities joined through hexes held by one country or one alliance, overland
// (the country's topography, kept in "topography.csv") or by railroad only
// (its rail topography). The supply calculation rebuilds both at every end of
// impulse; the manager answers the unit panel and the computer opponent.
#include <cstdint>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

class cCity;
class cHex;
class cJednostka;
class cMap;

// The cities of one group: the city it was started from first, the others in
// the order they were reached. Not owned.
struct sTopographyGroup {
  std::vector<cCity*> cities;

  bool contains(const cCity* city) const;
  bool operator==(const sTopographyGroup&) const = default;
};

// One country's groups, in the order they were built.
using tTopographyList = std::vector<sTopographyGroup>;

class cStrategicMovesManager {
 public:
  cStrategicMovesManager() = default;

  // Sizes both lists to the number of countries, every entry empty.
  void init();
  // Empties both lists and sizes them again (before the groups are rebuilt or
  // read from a saved game).
  void rebuild();
  // Replace the country's overland or railroad groups by a copy of `list`.
  void setTopography(int countryId, const tTopographyList& list);
  void setRailTopography(int countryId, const tTopographyList& list);

  // The country's railroad groups (empty for an unknown ID).
  const tTopographyList& getGroups(int countryId) const;
  // The country's overland groups (empty for an unknown ID).
  const tTopographyList& getTopography(int countryId) const;
  // Whether cityB's first railroad group of the country also holds cityA.
  bool areConnected(int countryId, const cCity* cityA, const cCity* cityB) const;

  // Whether the unit may move strategically to the city.
  bool canMoveStrategically(const cJednostka* unit, const cCity* targetCity) const;
  // The hexes a land unit may reach by railroad for the country of the turn;
  // with `mark` they are marked on the map as destinations.
  int markDestinations(const cJednostka* unit, bool mark);
  // Whether (column, row) is a free hex of those (the player's pick).
  bool isDestination(const cJednostka* unit, int column, int row);
  // Marks the cities an air unit may move to, with their friendly neighbours.
  void markCityDestinations(const cJednostka* unit);
  static void markTargetHex(int column, int row);
  // The free hexes a land unit may reach by railroad (computer opponent).
  bool collectDestinations(const cJednostka* unit, std::vector<cHex*>& outHexes);
  // The first hex collectDestinations lists that lies within `within` hexes
  // of (column, row). The hexes around (column, row) are looked at first: the
  // railroad is walked only when one of them may be listed, and only until
  // the first is reached.
  bool findDestinationNear(const cJednostka* unit, int column, int row, int within, int& outX, int& outY);

  // "topography.csv" in a saved-game folder. The writer reports failure with a
  // log line; the reader fills the overland groups of the countries named in
  // the file (a missing file or a bad country ID is a fatal data error).
  // The railroad groups go alongside in "rail_topography.csv", in the same
  // layout; older saves have none, and the railroad groups then stay empty
  // until the next end of impulse.
  bool writeTopographyFile(const std::filesystem::path& folder) const;
  void readTopographyFile(const std::filesystem::path& folder);
  // The bytes of "topography.csv" (and of "rail_topography.csv") for the
  // current groups.
  std::string topographyFileText() const;
  std::string railTopographyFileText() const;
  // Reads the file's bytes (the reader's work, after opening the file).
  void parseTopography(const std::string& bytes);
  void parseRailTopography(const std::string& bytes);

  std::vector<tTopographyList> topography;      // index country ID - 1
  std::vector<tTopographyList> railTopography;  // index country ID - 1

 private:
  std::string groupsFileText(const std::vector<tTopographyList>& lists) const;
  void parseGroups(const std::string& bytes, std::vector<tTopographyList>& lists, const char* fileName);
  // The railroad walk shared by markDestinations and collectDestinations;
  // it ends early when `visit` returns true.
  template <class Visit>
  void walkRailroad(int startX, int startY, int actingCountry, Visit&& visit);
  // Where collectDestinations starts the unit's walk; false when it has none.
  bool destinationsStart(const cMap& map, const cJednostka& unit, int acting, int& startX, int& startY) const;

  std::vector<std::uint32_t> visited_;  // one per hex: the last walk that took it
  std::uint32_t walkNumber_ = 0;         // the walks' count, the mark of the last
  std::vector<int> stack_;             // hex indices, reused by the walks
};

// Whether both cities' hexes carry a railroad and the two lie in one railroad
// group of the country (the game's strategic-moves manager).
bool areCitiesRailConnected(const cCity* cityA, const cCity* cityB, int countryId);
