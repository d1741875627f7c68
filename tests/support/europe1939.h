#pragma once
// The bundled scenario's world in a game object: rules, countries with their
// own rules, relations, map and cities, read by the game's own loaders.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/test_files.h"
#include "game/gra.h"
#include "rules/consts.h"
#include "world/city.h"
#include "world/country/countries_file.h"
#include "world/country/country.h"
#include "world/map.h"

namespace vsk::test {

inline std::filesystem::path europe1939Folder() {
  const char* root = std::getenv("VSK_SOURCE_DIR");
  return std::filesystem::path(root ? root : VSK_SOURCE_DIR) / "data" / "scenarios" / "Europe1939";
}

// The working folder at the repository while it lives: the game's drivers
// read the scenarios below the working folder.
struct InSourceTree {
  std::filesystem::path old = std::filesystem::current_path();
  InSourceTree() { std::filesystem::current_path(europe1939Folder().parent_path().parent_path().parent_path()); }
  ~InSourceTree() { std::filesystem::current_path(old); }
  InSourceTree(const InSourceTree&) = delete;
  InSourceTree& operator=(const InSourceTree&) = delete;
};

// A copy of the bundled scenario whose files a test may change (`scenario`),
// with the user folder beside it in a temporary folder and the working folder
// at the repository while it lives.
struct EditableScenario {
  TempDir dir;
  std::filesystem::path scenario = dir.path() / "S";

  EditableScenario() {
    std::filesystem::copy(europe1939Folder(), scenario, std::filesystem::copy_options::recursive);
    setenv("XDG_DATA_HOME", (dir.path() / "home").c_str(), 1);
  }
  ~EditableScenario() {
    if (oldXdg_.empty())
      unsetenv("XDG_DATA_HOME");
    else
      setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
  }
  EditableScenario(const EditableScenario&) = delete;
  EditableScenario& operator=(const EditableScenario&) = delete;

 private:
  std::string oldXdg_ = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  InSourceTree here_;
};

inline void loadEurope1939(cGra& game) {
  const std::filesystem::path dir = europe1939Folder();
  const std::wstring pattern = (dir / "%s").wstring();
  game.rules.load(pattern, nullptr, game.rules);
  sCountriesFileOptions options;
  options.scenarioName = L"Europe1939";
  options.globalRules = &game.rules;
  options.rulesFolder = dir;
  loadCountries(dir, options, game.countries);
  game.relations.load(dir, static_cast<int>(game.countries.size()));
  game.setMap(new cMap(dir));
  vsk::readCitiesFile(dir / "cities.csv", *game.map, game.cities);
  game.cityGraph.build(game.cities);
  game.cityGraph.readCitiesDiagramFile(dir / "cities_diagram.csv", *game.map);
}

// The ID of the country with that stored name, 0 when there is none.
inline int countryIdByName(const cGra& game, std::wstring_view name) {
  for (const cCountry* c : game.countries)
    if (c->name == name) return c->id;
  return 0;
}

}  // namespace vsk::test
