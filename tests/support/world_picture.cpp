#include "support/world_picture.h"

#include <sstream>
#include <stdexcept>

#include "core/format.h"

namespace vsk::test {

namespace {

int terrainOf(char c) {
  switch (c) {
    case '~': return kTerrainWater;
    case 'p': return kTerrainPlain;
    case 'f': return kTerrainForest;
    case 'r': return kTerrainRough;
    case 's': return kTerrainSwamp;
    case 'h': return kTerrainHill;
    case 'm': return kTerrainMountain;
    case 'd': return kTerrainDesert;
    default: return -1;
  }
}

bool readNumber(std::string_view t, std::size_t& i, int& out) {
  if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
  out = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') out = out * 10 + (t[i++] - '0');
  return true;
}

bool applyToken(cHex& h, std::string_view t) {
  const int terrain = terrainOf(t[0]);
  if (terrain < 0) return false;
  h.terrain = static_cast<std::uint8_t>(terrain);
  std::size_t i = 1;
  int controller = 0;
  readNumber(t, i, controller);
  int owner = controller;
  while (i < t.size()) {
    const char c = t[i++];
    int v = 0;
    if (c == '=') {
      h.railroad = h.previousRailroad = 1;
    } else if (c == 'c') {
      h.coastal = 1;
    } else if (c == '/' && readNumber(t, i, v)) {
      owner = v;
    } else if (c == '#' && readNumber(t, i, v)) {
      h.seaNodeId = static_cast<std::uint16_t>(v);
    } else {
      return false;
    }
  }
  h.controller = static_cast<std::uint8_t>(controller);
  h.owner = h.originalOwner = static_cast<std::uint8_t>(owner);
  return true;
}

}  // namespace

bool drawMap(cMap& map, std::string_view picture) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines{std::string(picture)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream tokens(line);
    std::vector<std::string> row;
    std::string tok;
    while (tokens >> tok) row.push_back(tok);
    if (!row.empty()) rows.push_back(std::move(row));
  }
  if (rows.empty()) return false;
  const std::size_t w = rows[0].size();
  for (const auto& r : rows)
    if (r.size() != w) return false;
  map.allocate(static_cast<int>(w), static_cast<int>(rows.size()));
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < w; ++x)
      if (!applyToken(*map.getHex(static_cast<int>(x), static_cast<int>(y)), rows[y][x])) return false;
  map.buildCoastalIndex();
  return true;
}

// A small map with every field of the record in use: terrain, rivers, rails,
// flags, chances, weather, owners and sea nodes.
void buildSampleMap(cMap& m, int w, int h) {
  m.allocate(w, h);
  int i = 0;
  for (cHex& hex : m.hexes) {
    ++i;
    hex.terrain = static_cast<std::uint8_t>(i % 5 == 0 ? 0 : i % 8 == 0 ? 1 : i % 8);
    hex.reserved = static_cast<std::uint8_t>(i * 7);
    hex.riverSides = hex.isSea() ? 0 : static_cast<std::uint8_t>(i % 3 == 0 ? (1 << (i % 6)) : 0);
    hex.seaNodeId = static_cast<std::uint16_t>(i % 4 == 0 ? 300 + i : 0);
    hex.spriteVariant = static_cast<std::uint8_t>(i % 11);
    if (hex.isLand()) {
      hex.controller = static_cast<std::uint8_t>(1 + i % 3);
      hex.owner = static_cast<std::uint8_t>(1 + i % 2);
      hex.originalOwner = static_cast<std::uint8_t>(1 + (i / 2) % 3);
      hex.fortLevel = static_cast<std::uint8_t>(i % 4);
      hex.weather = i % 3;
      hex.railroad = static_cast<std::uint8_t>(i % 2);
      hex.railRepairCounter = static_cast<std::uint8_t>(i % 2 ? 0 : i % 3);
    }
    for (int mo = 0; mo < 12; ++mo) {
      hex.mudChance[mo] = static_cast<std::uint8_t>((i + mo) % 101);
      hex.winterChance[mo] = static_cast<std::uint8_t>((i * 3 + mo) % 101);
    }
    hex.coastal = static_cast<std::uint8_t>(i % 2);
    hex.weatherZone = static_cast<std::uint8_t>(i % 7 != 0);
  }
}

WorldPicture::WorldPicture(std::initializer_list<CountrySpec> specs, std::string_view picture) {
  if (!drawMap(map, picture)) throw std::invalid_argument("bad world picture");
  int id = 0;
  for (const CountrySpec& s : specs) {
    auto* c = new cCountry();
    c->id = ++id;
    c->alliance = s.alliance;
    c->orientation = s.orientation;
    c->isActive = s.active;
    c->name = s.name ? std::wstring(s.name) : vsk::format("C%i", id);
    c->skinsName = c->name;
    countries.push_back(c);
  }
  relations.reset(id);
  previous_ = worldHost();
  setWorldHost(this);
  // Border bits as the loader leaves them once the sea graph is known.
  map.computeSeaZoneBorders([](int) { return true; }, [](int) { return false; });
}

WorldPicture::~WorldPicture() {
  setWorldHost(previous_);
  for (cCountry* c : countries) delete c;
}

void WorldPicture::war(int a, int b) {
  relations.setWar(a, b, true);
  relations.setWar(b, a, true);
}

}  // namespace vsk::test
