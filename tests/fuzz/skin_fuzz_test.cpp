// Damaged map decorations and skin files: the readers keep every value in
// its place and never write past their tables.
#include <gtest/gtest.h>

#include "core/paths.h"
#include "framework/skins.h"
#include "framework/textures.h"
#include "fuzz/harness.h"
#include "world/map.h"

namespace {

TEST(FuzzSkin, Decorations) {
  fuzz::ScratchFolder dir;
  cMap map;
  map.allocate(100, 80);
  // The slot is shared beyond this test, so the texture loaded here is released again once the run
  // is over.
  vsk::sharedTexture(vsk::texture_slot::kDecorations).load(L"eyecandies.png", cTexture::kFromFile, 1);
  fuzz::Options o;
  o.seed = 2801;
  o.refusalLogs = false;
  fuzz::run("eyecandies", fuzz::readRepoFile("data/scenarios/Europe1939/eyecandies.csv"), o,
            [&](const std::string& b) {
              // The loader takes a folder rather than bytes, so each input is first written there
              // under the file name of the scenario's own table.
              dir.write("eyecandies.csv", b);
              return map.loadEyecandies(vsk::widePath(dir.path()), nullptr);
            });
  vsk::sharedTexture(vsk::texture_slot::kDecorations).release();
}

TEST(FuzzSkin, MapSkinFiles) {
  fuzz::Options o;
  o.seed = 2802;
  o.refusalLogs = false;
  const std::string skin = "data/gfx/[MapSkin]Normal/";
  fuzz::run("sprites_depth", fuzz::readRepoFile(skin + "sprites_depth.csv"), o, [](const std::string& b) {
    // A fresh table for each input, so no value left by an earlier one can hide what this parse
    // does.
    std::array<vsk::sSpriteDepth, vsk::kSpriteDepthCount> d;
    vsk::parseSpriteDepths(b, d);
    return true;
  });
  // Only the seed changes; the options set above, refusalLogs among them, hold for this run too.
  o.seed = 2803;
  fuzz::run("appearance", fuzz::readRepoFile(skin + "appearance.csv"), o, [](const std::string& b) {
    vsk::sMapSkin s;
    vsk::parseAppearance(b, s);
    return true;
  });
}

TEST(FuzzSkin, UnitSkinFiles) {
  const std::string skin = "data/gfx/[UnitsSkin]Counters/";
  const std::pair<const char*, vsk::UnitKind> files[] = {
      {"land_units.csv", vsk::kLandUnits}, {"air_units.csv", vsk::kAirUnits}, {"naval_units.csv", vsk::kNavalUnits}};
  std::uint64_t seed = 2804;
  for (const auto& [file, kind] : files) {
    fuzz::Options o;
    // The three files get seeds 2804, 2805 and 2806 in the order of the list, short of the 2810
    // used below; reordering the list changes which file gets which seed.
    o.seed = seed++;
    o.refusalLogs = false;
    o.mutations = 150;
    o.maxCuts = 60;
    // The init-capture gives the lambda its own copy of kind, since a structured binding cannot be
    // captured by name before C++20.
    fuzz::run(file, fuzz::readRepoFile(skin + file), o, [kind = kind](const std::string& b) {
      vsk::sUnitSkin s;
      vsk::parseUnitSets(b, kind, s);
      return true;
    });
  }
  fuzz::Options o;
  o.seed = 2810;
  o.refusalLogs = false;
  fuzz::run("country colours", fuzz::readRepoFile("data/scenarios/Europe1939/countries.csv"), o,
            [](const std::string& b) {
              (void)vsk::parseCountryColours(b, 32, true);
              return true;
            });
}

}  // namespace
