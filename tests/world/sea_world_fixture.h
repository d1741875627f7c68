#pragma once
// A small world for the city, sea-graph and naval tests: a map drawn as text,
// countries by alliance code, wars, fleets of ships by type, and the log lines
// written while the world lives.
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/fatal.h"
#include "framework/random.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/map.h"
#include "world/world_host.h"

namespace test {

inline std::vector<std::wstring>& logged() {
  static std::vector<std::wstring> lines;
  return lines;
}
inline void captureLog(std::wstring_view line) { logged().emplace_back(line); }
inline bool wasLogged(std::wstring_view text) {
  for (const auto& l : logged())
    if (l.find(text) != std::wstring::npos) return true;
  return false;
}

// Scripted draws of randomInt(a, b): each entry is the value wanted.
class ScriptedDice : public vsk::DrawSource {
 public:
  struct Roll {
    int value, a, b;
  };
  explicit ScriptedDice(std::vector<Roll> rolls) : rolls_(std::move(rolls)) { vsk::setDrawSource(this); }
  ~ScriptedDice() override { vsk::setDrawSource(nullptr); }
  int nextDraw() override {
    if (next_ >= rolls_.size()) throw std::runtime_error("more dice rolled than scripted");
    const Roll& r = rolls_[next_++];
    const int n = r.b - r.a + 1;
    // The smallest draw d with a + d * n / 32768 == value.
    return static_cast<int>(((static_cast<long long>(r.value - r.a) * 32768) + n - 1) / n);
  }
  std::size_t used() const { return next_; }

 private:
  std::vector<Roll> rolls_;
  std::size_t next_ = 0;
};

// The map: one string per row, one character per column. '.' is sea; a digit
// is land held (controlled and owned) by that country, '#' land held by nobody.
class SeaWorld : public cWorldHost {
 public:
  SeaWorld(const std::vector<std::string>& picture, const std::vector<int>& alliances) {
    logged().clear();
    vsk::setLogSink(&captureLog);
    const int h = static_cast<int>(picture.size());
    const int w = h ? static_cast<int>(picture[0].size()) : 0;
    map.allocate(w, h);
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col) {
        cHex* hex = map.getHex(col, row);
        const char c = picture[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
        hex->terrain = c == '.' ? kTerrainWater : kTerrainPlain;
        if (c >= '0' && c <= '9') hex->controller = hex->owner = static_cast<std::uint8_t>(c - '0');
      }
    for (std::size_t i = 0; i < alliances.size(); ++i) {
      auto* c = new cCountry();
      c->id = static_cast<int>(i) + 1;
      c->alliance = alliances[i];
      countries.push_back(c);
    }
    relations.reset(static_cast<int>(alliances.size()));
    setWorldHost(this);
  }
  ~SeaWorld() override {
    setWorldHost(nullptr);
    vsk::setLogSink(nullptr);
    for (cFleet* f : fleets) delete f;
    for (cCity* c : cities) delete c;
    for (cCountry* c : countries) delete c;
  }

  cMap* getMap() override { return &map; }
  std::vector<cCountry*>& getCountries() override { return countries; }
  cRelations& getRelations() override { return relations; }
  const std::list<cFleet*>* getFleets() const override { return &fleets; }
  bool isFogOfWarOn() const override { return fog; }

  void war(int a, int b) {
    relations.setWar(a, b, true);
    relations.setWar(b, a, true);
  }

  cFleet* addFleet(int country, int node, const std::vector<int>& types) {
    auto* f = new cFleet();
    f->countryId = country;
    f->id = static_cast<int>(fleets.size()) + 1;
    f->seaNodeId = node;
    for (int type : types) f->addUnit(addShip(country, type));
    fleets.push_back(f);
    return f;
  }
  cJednostkaMorska* addShip(int country, int type) {
    ships.push_back(std::make_unique<cJednostkaMorska>());
    cJednostkaMorska* s = ships.back().get();
    s->countryId = country;
    s->type = type;
    s->visibility = 0;
    return s;
  }
  // A unit standing on a hex (a ship serves: the tests read only its country).
  cUnit* placeUnit(int country, int col, int row) {
    cJednostkaMorska* u = addShip(country, 41);
    map.getHex(col, row)->unit = u;
    return u;
  }
  cCity* addCity(const std::wstring& name, int col, int row, int type = cCity::kNormal) {
    auto* c = new cCity();
    c->name = name;
    c->x = col;
    c->y = row;
    c->type = type;
    map.getHex(col, row)->city = c;
    cities.push_back(c);
    return c;
  }
  void setController(int col, int row, int country) {
    map.getHex(col, row)->controller = static_cast<std::uint8_t>(country);
  }

  cMap map;
  std::vector<cCountry*> countries;
  cRelations relations;
  std::list<cFleet*> fleets;
  std::vector<std::unique_ptr<cJednostkaMorska>> ships;
  std::vector<cCity*> cities;
  bool fog = true;
};

// A scratch folder of its own for the running test (tests run in parallel).
inline std::filesystem::path scratchFolder(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
  auto dir = std::filesystem::temp_directory_path() / ("vsk_world_" + name + "_" + test);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace test
