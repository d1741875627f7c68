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
#include <string>
#include <string_view>
#include <vector>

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

  cHex& hex(int column, int row) { return *map.getHex(column, row); }
  cCountry& country(int id) { return *countries.at(static_cast<std::size_t>(id - 1)); }
  // Both directions at war.
  void war(int a, int b);

  cMap map;
  std::vector<cCountry*> countries;
  cRelations relations;
  bool pbem = false;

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
