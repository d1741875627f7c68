#pragma once
// The supply calculation of every end of impulse: the supply each city offers
// to each country, then a source city and a supply level for every land and
// air unit, with the country's convoys executed between a first and a final
// choice of sources. Three later steps can raise unit supply further:
// artificial harbours, ships and tactical bombers. The calculator also builds
// the city groups that strategic movement uses.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

#include "world/strategic_moves.h"

class cCity;
class cCountry;
class cHex;
class cJednostka;
class cMap;

// One int per hex of the map (row * width + column), reused by the group
// builder and the source searches.
struct sMapIntGrid {
  std::vector<int> cells;
  int width = 0;
  int height = 0;

  // Width and height from the current map; the cells start at 0.
  void allocate();
  void allocate(int w, int h);
  void clear();
  bool isInside(int column, int row) const { return column >= 0 && row >= 0 && column < width && row < height; }
  int& at(int column, int row) { return cells[static_cast<std::size_t>(row) * width + column]; }
  bool allZero() const;
};

// A unit and the city it draws supply from (none when it reaches no city),
// with the movement cost between them.
struct sSupplySource {
  cJednostka* unit = nullptr;
  cCity* city = nullptr;
  int distance = 0;
};

using tSupplySourceList = std::vector<sSupplySource>;

class cSupplyCalculator {
 public:
  cSupplyCalculator() = default;

  // The whole calculation of an end of impulse.
  void calculate();
  // Every city's offers and convoy flags sized to the countries, all 0.
  void resetCityTables();
  void supplyCountry(int countryId);
  // Appends one source per land and air unit of the alliance (1..3), or of
  // the country when alliance is -1.
  void determineUnitSources(int alliance, int countryId, tSupplySourceList& outList, bool byDistance);
  sSupplySource findSourceByDistance(cJednostka* unit, int alliance, int countryId);
  sSupplySource findSourceBySupply(cJednostka* unit, int alliance, int countryId);
  bool canExtendSearch(int column, int row, int alliance, int countryId, int label);

  // City groups of an alliance (1..3) or of a country (alliance -1), overland
  // or joined by railroad only.
  void buildCityGroups(int alliance, int countryId, tTopographyList& outList, bool railOnly);
  void floodCityGroup(cCity* startCity, int alliance, int countryId, sTopographyGroup& outGroup, bool railOnly);
  bool isFreeHexOfAlliance(int column, int row, int alliance, bool railOnly);
  bool isFreeHexOfCountry(int column, int row, int countryId, bool railOnly);

  // The steps after the calculation: harbours, ships, bombers.
  void supplyFromMulberries();
  void spreadHarbourSupply(int column, int row, int harbourColumn, int harbourRow);
  void supplyFromShips();
  std::vector<cHex*> findShipSupplyHexes(int column, int row, int range, int countryId);
  void supplyFromAirUnits();

  sMapIntGrid grid;
  tTopographyList allianceGroups[3];      // overland, alliances 1..3
  tTopographyList allianceRailGroups[3];  // railroad, alliances 1..3
  tTopographyList neutralGroups;
  tTopographyList neutralRailGroups;
  tSupplySourceList allianceSources[3];
  tSupplySourceList neutralSources;

  // Called in place of the convoy manager when set (tests watch the order of
  // the steps with it).
  std::function<void(int countryId, const tTopographyList& groups, const tSupplySourceList& sources)> convoyHook;

  // With `check` set (tests, vsk-sim --check-caches) every unit's sources,
  // read from its country's searches outward from the cities, are also
  // found by the walk from the unit and compared (the final city itself;
  // the first city's group); a difference is logged and the walk's answer
  // is used.
  struct sSourceCheck {
    bool check = false;
    long long compared = 0;
    long long differed = 0;
  } sourceCheck;

 private:
  // The walk from the unit. By offer it may stop once a city gives
  // `enough`, when nothing can give more.
  sSupplySource findSource(cJednostka* unit, int alliance, int countryId, bool byDistance,
                           long long enough = std::numeric_limits<long long>::max());
  // Sets every cell of the grid to 0 unless none was written since.
  void clearGrid();
  void prepareScope(int alliance, int countryId);
  static void fillScopeTable(int alliance, int countryId, std::vector<std::uint8_t>& allowed);
  void floodGroup(cCity* startCity, int alliance, int countryId, sTopographyGroup& outGroup, bool railOnly);
  void prepareStepCosts(int countryId);
  // The first choice of the country's units, for its supply convoys into
  // the groups.
  void firstChoiceFor(int alliance, int scopeAlliance, int countryId, const tTopographyList& groups,
                      tSupplySourceList& out);
  // One search outward from every supplying city the scope prepared may
  // enter, with the country's step costs: for each hex the least of the
  // moves from the hex to a city, less the city's offer when byOffer, with
  // that city and whether another city gives the same.
  void searchFromCities(int countryId, bool byOffer);
  // Its parts: every hex set back to unreached; the walk over the values
  // from lowest to below bound in one list of hexes per value, or in a
  // heap when the values span too far; one hex settled.
  void resetCitySearch();
  void searchInLists(long long lowest, long long bound);
  void searchInHeap(long long bound);
  template <class Push>
  void settleCitySearchHex(int x, int y, long long value, long long bound, Push&& push);
  // What that search gives a unit on the hex: its best first step's value
  // and city (none when no neighbour was reached).
  struct sStep {
    long long value = 0;
    cCity* city = nullptr;
    bool tied = false;
  };
  sStep bestStep(int x, int y) const;
  // The unit's final source from that search; the walk from the unit where
  // the search cannot tell (equal cities, a city beyond the supply limit).
  sSupplySource finalSource(cJednostka* unit, int scopeAlliance, int countryId);
  // The land units, then the air units, of the country, each in the order
  // of its list. A calculation indexes them once at its start: nothing it
  // runs adds or removes a unit. Outside one the lists are walked.
  void indexUnitsByCountry();
  const std::vector<cJednostka*>& unitsOf(int countryId);
  // The steps of supplyCountry.
  void supplyInPeace(cCountry& country, int maxSupply);
  void offerCitySupply(cCountry& country, const tTopographyList& groups, int alliance, int leader, int maxSupply);
  void chooseSources(int countryId, int alliance, const tTopographyList& groups, tSupplySourceList& sources);
  void supplyFromSources(cCountry& country, const tSupplySourceList& sources);
  void executeConvoys(int countryId, const tTopographyList& groups, const tSupplySourceList& sources);

  // The scope of the search in progress: which controllers it may cross and
  // the step cost of each terrain.
  std::vector<std::uint8_t> scopeAllowed_ = std::vector<std::uint8_t>(256, 0);  // index controller ID
  std::vector<std::uint8_t> cellInfo_;  // per hex, see prepareScope
  std::vector<int> scopeCities_;        // the passable hexes with a supplying city, in grid order
  std::vector<std::uint8_t> cellTerrain_;  // per hex the terrain's column and the city bit
  bool cellTerrainReady_ = false;          // cellTerrain_ read in the calculation in progress
  // What cellInfo_ was made for, and the map's write log's place then.
  struct sPreparedScope {
    bool valid = false;
    const cMap* map = nullptr;
    int alliance = 0;
    int countryId = 0;
    std::uint64_t writes = 0;
  } preparedScope_;
  // The scopes of alliances 1..3 set aside within one calculation, with what
  // each was made for (their cellInfo_ and scopeCities_).
  struct sKeptScope {
    sPreparedScope scope;
    std::vector<std::uint8_t> info;
    std::vector<int> cities;
  } keptScopes_[3];
  int stepCost_[8] = {};                // by cost column: plain .. desert, other
  std::vector<int> walk_;   // hex indices of the search in progress
  // The final choice's walks by start hex (city and distance), for the
  // country whose final choice runs: every walk of one pass reads the same
  // offers and scope, so units on one hex get the same answer.
  std::unordered_map<int, sSupplySource> finalWalks_;
  // The first choice of each alliance, kept while one calculation runs.
  tSupplySourceList firstChoice_[3];
  bool firstChoiceValid_[3] = {};
  bool inCalculation_ = false;
  std::vector<std::vector<cJednostka*>> unitsByCountry_;  // by country ID, while unitsIndexed_
  bool unitsIndexed_ = false;
  std::vector<cJednostka*> unitsOfScratch_;  // unitsOf outside a calculation
  bool gridMarked_ = true;   // a flood marked cells of the grid since it was last cleared
  std::vector<int> queue_;  // the flood's hexes in progress, column | row << 16
  std::vector<std::uint8_t> floodAllowed_;  // the flood's scope, index controller ID
  // searchFromCities: per hex the value, its city and whether it is tied.
  std::vector<long long> cityValue_;
  std::vector<cCity*> cityOf_;
  std::vector<std::uint8_t> cityTied_;
  std::vector<int> searchSeeds_;                 // the cities' hexes
  std::vector<int> searchReached_;  // the hexes given a value, the first searchReachedCount_
  std::size_t searchReachedCount_ = 0;
  // The lists of hexes by value: each list's first and last entry in the
  // pool, whose entries are pairs (column | row << 16, next entry or -1).
  std::vector<int> searchFirst_, searchLast_;
  std::vector<int> searchPool_;
  // findShipSupplyHexes: per hex whether it was queued, the hexes queued,
  // and the queue.
  std::vector<std::uint8_t> shipQueued_;
  std::vector<int> shipTouched_;
  std::vector<int> shipHeap_;
};
