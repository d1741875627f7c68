// Loading the global rules with 50 country files, and writing 50 country files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/log.h"
#include "core/paths.h"
#include "rules/consts.h"

namespace {

namespace fs = std::filesystem;

// Builds a scratch folder of rule files once, then times reading and writing them. The fixture
// loads the global rules from a copied consts.ini, derives fifty altered copies, saves each as a
// country file and keeps the objects. The load benchmark reads those files over copies of the
// global rules, and the write benchmark saves the kept objects into the same folder again.
void dropLine(std::wstring_view) {}

struct Fixture {
  fs::path dir;
  std::wstring pattern;
  std::vector<std::wstring> names;
  cConsts global;
  std::vector<cConsts> countries;

  Fixture() {
    consoleLog();  // start the log first: it installs its own sink
    vsk::setLogSink(&dropLine);
    dir = fs::temp_directory_path() / "vsk_rules_bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path scenario = fs::path(VSK_SOURCE_DIR) / "data" / "scenarios" / "Europe1939";
    fs::copy_file(scenario / "consts.ini", dir / "consts.ini");
    pattern = vsk::widePath(dir) + L"/%s";
    global.load(pattern, nullptr, global);
    // Fifty countries, each with a few dozen rules of its own.
    for (int i = 0; i < 50; ++i) {
      names.push_back(L"Country " + std::to_wstring(i));
      cConsts c = global;
      // The forty steps of 29 reach only 39 x 29 = 1131, below 1300, so the indexes of one country
      // are all different. For i = 49 and k = 39 the index is 13 + 2944 % 1300 = 357 and the value
      // 88.
      for (int k = 0; k < 40; ++k) c.setIntAt(13 + (i * 37 + k * 29) % 1300, i + k);
      c.setFromText("UnitComposition/UnitType0_Level1[3]", std::to_string(i).c_str());
      c.setFromText("Technology/TanksCostOfInvestment", "123.25");
      c.recomputeSupplyTable();
      c.modified = true;
      c.saveCountryFile(vsk::widePath(dir), &names.back(), global);
      countries.push_back(c);
    }
  }
  ~Fixture() { fs::remove_all(dir); }
};

Fixture& fixture() {
  // Built by the first benchmark that asks, before its timed loop, and kept until the program
  // ends.
  static Fixture f;
  return f;
}

void BM_LoadGlobalAnd50Countries(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    cConsts global;
    global.load(f.pattern, nullptr, global);
    for (const std::wstring& name : f.names) {
      cConsts c = global;
      c.load(f.pattern, &name, global);
      benchmark::DoNotOptimize(c.modified);
    }
  }
}
BENCHMARK(BM_LoadGlobalAnd50Countries)->Unit(benchmark::kMillisecond);

void BM_Write50Countries(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    for (std::size_t i = 0; i < f.names.size(); ++i) {
      // Saving from a copy keeps the fixture's countries the same for every pass.
      cConsts c = f.countries[i];
      benchmark::DoNotOptimize(c.saveCountryFile(vsk::widePath(f.dir), &f.names[i], f.global));
    }
  }
}
BENCHMARK(BM_Write50Countries)->Unit(benchmark::kMillisecond);

}  // namespace
