#pragma once
// A small world in memory, drawn as a text picture, for world tests.
//
//   WorldPicture w({{.alliance = 1}, {.alliance = 2}},
//                  "p1 p1 f2\n"
//                  "~  p1= m2\n");
//
// One line per row, one whitespace-separated token per hex:
//   terrain  '~' water, 'p' plain, 'f' forest, 'r' rough, 's' swamp,
//            'h' hill, 'm' mountain, 'd' desert
//   digits   the controller (also owner and original owner), 0 when absent
//   '='      a railroad (code 1)
//   'c'      coastal flag
//   '/'N     the owner, when it differs from the controller
//   '#'N     the sea-node ID
// Countries get IDs 1..N in the order given; the picture's world becomes the
// installed world host for the lifetime of the object.
#include <initializer_list>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "units/unit.h"
#include "world/city.h"
#include "world/city_graph.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/map.h"
#include "world/world_host.h"

namespace vsk::test {

struct CountrySpec {
  int alliance = 0;
  int orientation = 0;
  const wchar_t* name = nullptr;  // "C<id>" when null
  bool active = true;
};

class WorldPicture;

// Units of a picture: killing one or sending it to the reserve takes it out
// of the picture's lists and off its hex, as the game does with its own.
// `value` is what the unit's effective strength answers.
class PictureLandUnit : public cJednostkaLadowa {
 public:
  explicit PictureLandUnit(WorldPicture& world) : world_(world) {}
  void kill() override;
  void moveToReservePool() override;
  float getEffectiveStrengthValue() override { return value; }
  float value = 1;

 private:
  WorldPicture& world_;
};

class PictureAirUnit : public cJednostkaLotnicza {
 public:
  explicit PictureAirUnit(WorldPicture& world) : world_(world) {}
  void kill() override;
  void moveToReservePool() override;

 private:
  WorldPicture& world_;
};

class WorldPicture : public cWorldHost {
 public:
  WorldPicture(std::initializer_list<CountrySpec> countrySpecs, std::string_view picture = "p1");
  ~WorldPicture() override;
  WorldPicture(const WorldPicture&) = delete;
  WorldPicture& operator=(const WorldPicture&) = delete;

  cMap* getMap() override { return &map; }
  std::vector<cCountry*>& getCountries() override { return countries; }
  cRelations& getRelations() override { return relations; }
  bool isPbemGame() const override { return pbem; }
  const std::list<cFleet*>* getFleets() const override { return &fleets; }
  bool isFogOfWarOn() const override { return fog; }
  cSeaGraph* getSeaGraph() override { return seaGraph; }
  std::list<cJednostkaLadowa*>* getLandUnits() override { return &landUnits; }
  std::list<cJednostkaLadowa*>* getLandUnitsOnCargoShips() override { return &landUnitsOnCargoShips; }
  std::list<cJednostkaLadowa*>* getLandUnitsOnAmphibiousShips() override { return &landUnitsOnAmphibiousShips; }
  std::list<cJednostkaLotnicza*>* getAirUnits() override { return &airUnits; }
  std::list<cJednostkaMorska*>* getNavalUnits() override { return &navalUnits; }
  void removeFromAirUnits(cJednostkaLotnicza* u) override { airUnits.remove(u); }
  std::vector<cCity*>* getCities() override { return &cities; }
  std::vector<cJednostka*>* getReservePool() override { return &reservePool; }
  std::vector<cJednostkaMorska*>* getNavalReservePool() override { return &navalReservePool; }
  cCityGraph* getCityGraph() override { return &cityGraph; }
  std::vector<sUndoHex>* getCaptureRecord() override { return &captures; }
  const std::list<std::vector<cCity*>>* getCityGroups() const override { return &cityGroups; }
  const std::vector<cCity*>* getNearestCityGrid() const override { return &nearestCity; }
  bool killOneLandUnitOfCountry(int countryId) override;
  bool killOneCarriedUnitOfCountry(int countryId) override;
  bool killOneCarriedUnitOfCountry2(int countryId) override;
  bool killOneAirUnitOfCountry(int countryId) override;
  bool killOneNavalUnitOfCountry(int countryId) override;

  cHex& hex(int column, int row) { return *map.getHex(column, row); }
  cCountry& country(int id) { return *countries.at(static_cast<std::size_t>(id - 1)); }
  // Both directions at war.
  void war(int a, int b);

  // Units and cities owned by the picture; a unit placed at (-1, -1) stands
  // on no hex. A city goes onto its hex.
  PictureLandUnit* addLandUnit(int countryId, int column, int row, int type = unit_type::kInfantryDivision);
  PictureAirUnit* addAirUnit(int countryId, int column, int row, int type = unit_type::kFighter);
  cJednostkaMorska* addNavalUnit(int countryId, int type = unit_type::kBattleship);
  cCity* addCity(int column, int row, int type = cCity::kNormal, int victoryPoints = 0, float productionPoints = 0);
  // Takes a unit out of every list and pool and off its hex (not deleted).
  void detach(cUnit* unit);

  cMap map;
  std::vector<cCountry*> countries;
  cRelations relations;
  bool pbem = false;
  bool fog = false;
  cSeaGraph* seaGraph = nullptr;  // not owned
  std::list<cFleet*> fleets;      // not owned
  std::list<cJednostkaLadowa*> landUnits;
  std::list<cJednostkaLadowa*> landUnitsOnCargoShips;
  std::list<cJednostkaLadowa*> landUnitsOnAmphibiousShips;
  std::list<cJednostkaLotnicza*> airUnits;
  std::list<cJednostkaMorska*> navalUnits;
  std::vector<cJednostka*> reservePool;
  std::vector<cJednostkaMorska*> navalReservePool;
  std::vector<cCity*> cities;
  cCityGraph cityGraph;
  std::vector<sUndoHex> captures;
  std::list<std::vector<cCity*>> cityGroups;
  std::vector<cCity*> nearestCity;  // row * width + column

 private:
  cWorldHost* previous_ = nullptr;
};

// Parses one picture into a map (no countries involved); false on a bad token.
bool drawMap(cMap& map, std::string_view picture);

// Fills `map` with a w x h map in which every field of the map-file record
// is in use (terrain, rivers, railroads, flags, chances, weather, owners,
// sea nodes); the same map every time.
void buildSampleMap(cMap& map, int w = 7, int h = 5);

}  // namespace vsk::test
